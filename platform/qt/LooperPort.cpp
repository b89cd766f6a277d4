// Implemented: posting a copy of a message into Qt's event queue from any thread; delivery on
// the GUI thread with the looper locked; holding back messages during a nested dispatch, and
// while a window fetches a paste.
#include "platform/qt/LooperPort.h"

#include <QCoreApplication>

#include "platform/app/BLooper.h"
#include "platform/qt/QtAccess.h"

namespace {

const QEvent::Type sMessageEventType = static_cast<QEvent::Type>(QEvent::User + 0x4e4d);

}

class LooperPort::MessageEvent : public QEvent {
public:
	explicit MessageEvent(Posted posted) : QEvent(sMessageEventType), posted(std::move(posted)) {}

	Posted posted;
};

LooperPort::LooperPort(BLooper* looper) : fLooper(looper)
{
}

void LooperPort::Post(const BMessage& message, BHandler* handler)
{
	auto event =
	    std::make_unique<MessageEvent>(Posted{std::make_unique<BMessage>(message), handler});
	QCoreApplication::postEvent(this, event.release());
}

void LooperPort::ReleaseHeldBack()
{
	std::deque<Posted> heldBack;
	heldBack.swap(fHeldBack);
	for (Posted& posted : heldBack) {
		auto event = std::make_unique<MessageEvent>(std::move(posted));
		QCoreApplication::postEvent(this, event.release());
	}
}

bool LooperPort::event(QEvent* event)
{
	if (event->type() != sMessageEventType)
		return QObject::event(event);
	Deliver(std::move(static_cast<MessageEvent*>(event)->posted));
	return true;
}

void LooperPort::Deliver(Posted posted)
{
	if (fLooper->fDispatchDepth > 0) {
		fHeldBack.push_back(std::move(posted));
		return;
	}
	BHandler* handler = posted.handler != nullptr ? posted.handler : fLooper;
	if (!fLooper->HoldsHandler(handler))
		return;
	if (QtAccess::HeldForPaste(fLooper, *posted.message, posted.handler))
		return;
	fLooper->DispatchLocked(posted.message.get(), handler);
}
