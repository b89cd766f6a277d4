// Implemented: holding B_PASTE and what follows it while a worker reads another X program's
// clipboard, within kFetchWait; the content as the platform's data message
// (MessageFromSelection), staged for the paste's Lock; the held
// messages dispatched in order afterwards. Where Qt's clipboard answers without another
// program (this process owns the clipboard, or the platform is not X11) nothing is held.
#include "platform/qt/PasteFetch.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/app/BClipboard.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/QtAccess.h"
#include "platform/qt/SelectionMessage.h"
#include "platform/qt/SelectionReader.h"

namespace {

// The longest a paste may keep the keys typed after it waiting, however slowly the clipboard's
// owner answers; SelectionReader gives up sooner on an owner that stops answering.
constexpr auto kFetchWait = std::chrono::seconds(2);
const char* const sClipboard = "CLIPBOARD";

} // namespace

PasteFetch::PasteFetch(BWindow* window) : fWindow(window)
{
}

PasteFetch::~PasteFetch()
{
	Cancel();
	if (fCancelFd >= 0)
		close(fCancelFd);
}

bool PasteFetch::Intercept(const BMessage& message, BHandler* handler)
{
	if (message.what == B_QUIT_REQUESTED)
		return false;
	if (!fHeld.empty()) {
		fHeld.push_back({message, handler});
		return true;
	}
	if (message.what != B_PASTE || !MustFetch())
		return false;
	fHeld.push_back({message, handler});
	Start();
	return true;
}

bool PasteFetch::MustFetch()
{
	return QGuiApplication::platformName() == QLatin1String("xcb") &&
	       std::getenv("DISPLAY") != nullptr && !QGuiApplication::clipboard()->ownsClipboard();
}

void PasteFetch::GiveUp()
{
	while (fWorker.joinable()) {
		Cancel();
		DispatchPaste(BMessage());
	}
}

void PasteFetch::Start()
{
	if (fCancelFd < 0)
		fCancelFd = eventfd(0, EFD_CLOEXEC);
	const std::string display = std::getenv("DISPLAY");
	const int cancel = fCancelFd;
	const uint64_t fetch = ++fFetch;
	fWorker = std::thread([this, display, cancel, fetch] {
		SelectionReader reader(display.c_str(), cancel,
		                       SelectionReader::Clock::now() + kFetchWait);
		auto content = std::make_shared<BMessage>(MessageFromSelection(reader, sClipboard));
		QMetaObject::invokeMethod(
		    this, [this, fetch, content] { Finish(fetch, std::move(*content)); },
		    Qt::QueuedConnection);
	});
}

void PasteFetch::Cancel()
{
	if (!fWorker.joinable())
		return;
	const uint64_t one = 1;
	[[maybe_unused]] const ssize_t written = write(fCancelFd, &one, sizeof(one));
	fWorker.join();
	// Reading the count back clears the signal, which the next worker would take for its own.
	uint64_t count = 0;
	[[maybe_unused]] const ssize_t read = ::read(fCancelFd, &count, sizeof(count));
}

void PasteFetch::Finish(uint64_t fetch, BMessage content)
{
	if (fetch != fFetch || !fWorker.joinable())
		return;
	fWorker.join();
	DispatchPaste(std::move(content));
}

// The paste at the front, with content as the clipboard, then what was held behind it.
void PasteFetch::DispatchPaste(BMessage content)
{
	Held paste = std::move(fHeld.front());
	fHeld.pop_front();
	be_clipboard->Stage(std::move(content));
	Dispatch(paste);
	be_clipboard->Unstage();
	Release();
}

void PasteFetch::Release()
{
	while (!fHeld.empty()) {
		if (fHeld.front().message.what == B_PASTE && MustFetch()) {
			Start();
			break;
		}
		Held next = std::move(fHeld.front());
		fHeld.pop_front();
		Dispatch(next);
	}
	if (QWidget* widget = QtAccess::Widget(fWindow))
		QCoreApplication::sendPostedEvents(widget, QEvent::UpdateRequest);
}

void PasteFetch::Dispatch(Held& held)
{
	BHandler* handler = held.handler != nullptr ? held.handler : fWindow;
	if (fWindow->HoldsHandler(handler))
		QtAccess::Dispatch(fWindow, &held.message, handler);
}
