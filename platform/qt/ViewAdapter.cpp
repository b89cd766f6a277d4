// Implemented: paint (copy of the backing image), mouse down (one for a press of several
// buttons) and double click, key down with the edit shortcuts and the pop-up menu keys, drag
// enter/move acceptance and drops posted to the view, drops from X sources that do not answer
// given up. What a delivered key or mouse press draws is on the screen when its event returns;
// input that comes while the window fetches a paste waits behind it (PasteFetch).
// Ignored: mouse release and moves, key release, wheel, focus changes.
#include "platform/qt/ViewAdapter.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>

#include <chrono>
#include <cstdlib>

#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/AfterFirstFrame.h"
#include "platform/qt/EventTranslation.h"
#include "platform/qt/Geometry.h"
#include "platform/qt/MimeMapping.h"
#include "platform/qt/QtAccess.h"
#include "platform/qt/SelectionMessage.h"
#include "platform/qt/SelectionReader.h"

namespace {

bool CanTake(const QMimeData* data)
{
	return data != nullptr &&
	       (data->hasFormat(kMessageMimeType) || data->hasText() || data->hasColor());
}

// The longest a drop from another X program may keep this thread waiting, however slowly its
// source answers; SelectionReader gives up sooner on a source that stops answering.
constexpr auto kDropWait = std::chrono::seconds(2);
const char* const sDropSelection = "XdndSelection";

// The message a drop gives, null when it gives none; *remote is set when another program
// dropped it. A drop's data can be read only while its event lasts, on this thread, and Qt waits
// long for each answer of a source that has stopped answering and reads a text of any length
// whole. So another X program's drop is first asked for its targets through SelectionReader:
// a source that does not answer is given up, and one that answers is read there, within its
// bounds. A source that refuses questions from a window other than the drop's target, as Qt's
// own drags do, is read through Qt.
std::unique_ptr<BMessage> DropMessage(const QDropEvent& event, bool* remote)
{
	const char* display = std::getenv("DISPLAY");
	if (event.source() == nullptr && display != nullptr &&
	    QGuiApplication::platformName() == QLatin1String("xcb")) {
		SelectionReader reader(display, -1, SelectionReader::Clock::now() + kDropWait);
		switch (reader.Connected() ? reader.AskForTargets(sDropSelection)
		                           : SelectionReader::Answer::kRefusal) {
		case SelectionReader::Answer::kNone:
			return nullptr;
		case SelectionReader::Answer::kTargets: {
			*remote = true;
			BMessage message = MessageFromSelection(reader, sDropSelection);
			return message.IsEmpty() ? nullptr : std::make_unique<BMessage>(std::move(message));
		}
		case SelectionReader::Answer::kRefusal:
			break;
		}
	}
	const QMimeData* data = event.mimeData();
	if (data == nullptr)
		return nullptr;
	*remote = event.source() == nullptr && !IsFromThisProcess(*data);
	return MessageFromMimeData(*data);
}

} // namespace

ViewAdapter::ViewAdapter(BView* view) : fView(view), fImage(this), fAccessible(view, this)
{
	setAttribute(Qt::WA_OpaquePaintEvent);
	setAcceptDrops(true);
	FollowFlags();
}

void ViewAdapter::FollowFlags()
{
	setFocusPolicy(fView->Flags() & B_NAVIGABLE ? Qt::TabFocus : Qt::NoFocus);
}

void ViewAdapter::paintEvent(QPaintEvent* event)
{
	QPainter painter(this);
	fImage.CopyTo(painter, event->rect());
	FirstFrameShown();
}

void ViewAdapter::mousePressEvent(QMouseEvent* event)
{
	MouseDown(event, 1);
}

void ViewAdapter::mouseDoubleClickEvent(QMouseEvent* event)
{
	MouseDown(event, 2);
}

void ViewAdapter::MouseDown(QMouseEvent* event, int32 clicks)
{
	// A button pressed while another is held joins that press; it is no press of its own.
	if (event->buttons() & ~event->button()) {
		event->accept();
		return;
	}
	BMessage message = MouseDownMessage(*event, clicks);
	Deliver(message);
	event->accept();
}

void ViewAdapter::keyPressEvent(QKeyEvent* event)
{
	if (IsPopUpMenuKey(*event)) {
		const BRect bounds = fView->Bounds();
		BMessage message(B_POP_UP_MENU_REQUESTED);
		message.AddPoint("where", BPoint(bounds.Width() / 2, bounds.Height() / 2));
		Deliver(message);
		return;
	}
	if (const uint32 command = EditCommandFor(*event)) {
		BMessage message(command);
		Deliver(message);
		return;
	}
	std::optional<BMessage> message = KeyDownMessage(*event);
	if (!message) {
		event->ignore();
		return;
	}
	Deliver(*message);
}

void ViewAdapter::dragEnterEvent(QDragEnterEvent* event)
{
	if (CanTake(event->mimeData()))
		event->acceptProposedAction();
	else
		event->ignore();
}

void ViewAdapter::dragMoveEvent(QDragMoveEvent* event)
{
	if (CanTake(event->mimeData()))
		event->acceptProposedAction();
	else
		event->ignore();
}

void ViewAdapter::dropEvent(QDropEvent* event)
{
	bool remote = false;
	std::unique_ptr<BMessage> message = DropMessage(*event, &remote);
	if (!message || fView->Window() == nullptr) {
		event->ignore();
		return;
	}
	const BPoint dropPoint = ToBPoint(mapToGlobal(event->position()));
	message->SetDropInfo(dropPoint, B_ORIGIN, remote);
	// Posted, not dispatched: a drop that lands while the view is inside a hook (its own drag)
	// waits until that hook returns.
	fView->Window()->PostMessage(message.get(), fView);
	event->acceptProposedAction();
}

void ViewAdapter::Deliver(BMessage& message)
{
	BWindow* window = fView->Window();
	if (window == nullptr)
		return;
	if (QtAccess::HeldForPaste(window, message, fView))
		return;
	// The hook may remove the view (and this adapter) or close the window.
	const QPointer<QWidget> top = this->window();
	QtAccess::Dispatch(window, &message, fView);
	if (top)
		QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
}
