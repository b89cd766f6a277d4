// Implemented: holding B_PASTE and what follows it while a worker reads another X program's
// clipboard, within kFetchWait; the content as the platform's data message (the flattened
// message of this platform's programs, else "RGBColor" from application/x-color and
// "text/plain" from the first text type offered), staged for the paste's Lock; the held
// messages dispatched in order afterwards. Where Qt's clipboard answers without another
// program (this process owns the clipboard, or the platform is not X11) nothing is held.
#include "platform/qt/PasteFetch.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/app/BClipboard.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/qt/MimeMapping.h"
#include "platform/qt/QtAccess.h"
#include "platform/qt/SelectionReader.h"

namespace {

// The longest a paste may keep the keys typed after it waiting, however slowly the clipboard's
// owner answers; SelectionReader gives up sooner on an owner that stops answering.
constexpr auto kFetchWait = std::chrono::seconds(2);
// No message holds more: a longer clipboard could not be delivered, and is refused unread.
constexpr size_t kMostBytes = size_t(BMessage::kMaxFlattenedSize);

const char* const sClipboard = "CLIPBOARD";
const char* const sColorTarget = "application/x-color";
const char* const sLatin1Target = "STRING";
// Preferred first.
const std::vector<std::string> sTextTargets = {"UTF8_STRING", "text/plain;charset=utf-8",
                                               "text/plain", sLatin1Target};

std::string Utf8FromLatin1(const std::string& latin1)
{
	std::string utf8;
	utf8.reserve(latin1.size());
	for (const char c : latin1) {
		const auto byte = static_cast<unsigned char>(c);
		if (byte < 0x80) {
			utf8 += c;
		} else {
			utf8 += static_cast<char>(0xc0 | (byte >> 6));
			utf8 += static_cast<char>(0x80 | (byte & 0x3f));
		}
	}
	return utf8;
}

// application/x-color is four 16-bit channels, red, green, blue, alpha.
std::optional<rgb_color> ColorFrom(const std::string& bytes)
{
	uint16 channels[4];
	if (bytes.size() < sizeof(channels))
		return std::nullopt;
	std::memcpy(channels, bytes.data(), sizeof(channels));
	return make_color(uint8(channels[0] >> 8), uint8(channels[1] >> 8), uint8(channels[2] >> 8),
	                  uint8(channels[3] >> 8));
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
	return std::find(names.begin(), names.end(), name) != names.end();
}

// The clipboard as the paste reads it, on the worker thread: the types the view uses, each read
// only when offered; an empty message when the owner offers none of them or stops answering.
BMessage ReadClipboard(SelectionReader& reader)
{
	std::vector<std::string> wanted = {kMessageMimeType, sColorTarget};
	wanted.insert(wanted.end(), sTextTargets.begin(), sTextTargets.end());
	const std::optional<std::vector<std::string>> offered = reader.Offered(sClipboard, wanted);
	if (!offered)
		return BMessage();
	BMessage content(B_MIME_DATA);
	if (Contains(*offered, kMessageMimeType)) {
		const std::optional<std::string> flattened =
		    reader.Read(sClipboard, kMessageMimeType, kMostBytes);
		if (!flattened)
			return BMessage();
		if (content.Unflatten(flattened->data(), ssize_t(flattened->size())) == B_OK)
			return content;
		content = BMessage(B_MIME_DATA);
	}
	if (Contains(*offered, sColorTarget)) {
		const std::optional<std::string> bytes = reader.Read(sClipboard, sColorTarget, 64);
		if (!bytes)
			return BMessage();
		if (const std::optional<rgb_color> color = ColorFrom(*bytes))
			content.AddData("RGBColor", B_RGB_COLOR_TYPE, &*color, sizeof(*color));
	}
	for (const std::string& target : sTextTargets) {
		if (!Contains(*offered, target))
			continue;
		std::optional<std::string> text = reader.Read(sClipboard, target, kMostBytes);
		if (!text)
			return content;
		if (target == sLatin1Target)
			text = Utf8FromLatin1(*text);
		content.AddData("text/plain", B_MIME_TYPE, text->data(), ssize_t(text->size()));
		break;
	}
	return content;
}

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
		auto content = std::make_shared<BMessage>(ReadClipboard(reader));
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
