// Implemented: whether an owner answers, TARGETS, a conversion into a property of a window of
// its own, whole properties and INCR transfers, each answer awaited for at most kAnswerWait and
// all of them before the caller's deadline, a cancel descriptor. Not handled: MULTIPLE,
// selections of this process.
#include "platform/qt/SelectionReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

namespace {

// A program that takes longer than this for one answer is taken for one that never answers.
constexpr auto kAnswerWait = std::chrono::milliseconds(500);

const char* const sPropertyName = "NUMILO_SELECTION";

// XCB allocates replies and events with malloc, so they must go back through free, not delete.
struct FreeDeleter {
	void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

// Failure is told only by fWindow staying XCB_NONE, which Connected() tests; fWindow is therefore
// set last, once the window and both atoms exist.
SelectionReader::SelectionReader(const char* display, int cancelFd, Clock::time_point deadline)
    : fCancelFd(cancelFd), fDeadline(deadline)
{
	int screenNumber = 0;
	fConnection = xcb_connect(display, &screenNumber);
	if (xcb_connection_has_error(fConnection) != 0)
		return;
	xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(fConnection));
	// Steps to the screen that the display string names: for ":0.1" screenNumber is 1, so one
	// step.
	for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
		xcb_screen_next(&screens);
	if (screens.rem == 0)
		return;
	const xcb_window_t window = xcb_generate_id(fConnection);
	// Without this mask no PropertyNotify would come, and WaitForNewPiece would time out on every
	// INCR transfer.
	const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
	// The window is never mapped; it only holds the property and receives the events.
	xcb_create_window(fConnection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1,
	                  0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
	                  &events);
	fProperty = Atom(sPropertyName);
	fIncrement = Atom("INCR");
	if (fProperty != XCB_NONE && fIncrement != XCB_NONE)
		fWindow = window;
}

SelectionReader::~SelectionReader()
{
	// Closing the connection also makes the server destroy the window and its property. A
	// connection that failed must be disconnected too.
	xcb_disconnect(fConnection);
}

xcb_atom_t SelectionReader::Atom(const std::string& name)
{
	const xcb_intern_atom_cookie_t cookie =
	    xcb_intern_atom(fConnection, 0, static_cast<uint16_t>(name.size()), name.data());
	Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(fConnection, cookie, nullptr));
	return reply ? reply->atom : XCB_NONE;
}

SelectionReader::Answer SelectionReader::AskForTargets(const char* selection)
{
	// The list itself is not read here; the next Convert deletes it from the window.
	const std::optional<bool> converted =
	    Connected() ? Convert(Atom(selection), Atom("TARGETS")) : std::nullopt;
	if (!converted)
		return Answer::kNone;
	return *converted ? Answer::kTargets : Answer::kRefusal;
}

std::optional<std::vector<std::string>>
SelectionReader::Offered(const char* selection, const std::vector<std::string>& wanted)
{
	if (!Connected())
		return std::nullopt;
	// Comparing with true rejects both a missing answer and a refusal.
	if (Convert(Atom(selection), Atom("TARGETS")) != true)
		return std::nullopt;
	xcb_atom_t type = XCB_NONE;
	const std::optional<std::string> targets = GetProperty(64 * 1024, &type);
	if (!targets)
		return std::nullopt;
	// The property is an array of 32-bit atoms; the division drops a trailing partial one.
	std::vector<xcb_atom_t> offered(targets->size() / sizeof(xcb_atom_t));
	std::memcpy(offered.data(), targets->data(), offered.size() * sizeof(xcb_atom_t));
	std::vector<std::string> found;
	for (const std::string& name : wanted) {
		if (std::find(offered.begin(), offered.end(), Atom(name)) != offered.end())
			found.push_back(name);
	}
	return found;
}

std::optional<std::string> SelectionReader::Read(const char* selection, const std::string& target,
                                                 size_t maxBytes)
{
	if (!Connected() || Convert(Atom(selection), Atom(target)) != true)
		return std::nullopt;
	return TakeProperty(maxBytes);
}

std::optional<bool> SelectionReader::Convert(xcb_atom_t selection, xcb_atom_t target)
{
	if (selection == XCB_NONE || target == XCB_NONE)
		return std::nullopt;
	// Removes what an earlier conversion left, so that only this answer can be read from the
	// property.
	xcb_delete_property(fConnection, fWindow, fProperty);
	xcb_convert_selection(fConnection, fWindow, selection, target, fProperty, XCB_CURRENT_TIME);
	// XCB buffers requests, and WaitFor only looks for events: unflushed, the question might never
	// reach the owner.
	xcb_flush(fConnection);
	Reply<xcb_generic_event_t> event(WaitFor(XCB_SELECTION_NOTIFY));
	if (!event)
		return std::nullopt;
	const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
	// An owner that refuses sends the notification with its property set to None.
	return notify->property == fProperty;
}

std::optional<std::string> SelectionReader::TakeProperty(size_t maxBytes)
{
	xcb_atom_t type = XCB_NONE;
	std::optional<std::string> bytes = GetProperty(maxBytes, &type);
	// For INCR, the deletion done by GetProperty has already told the owner to start sending
	// pieces.
	if (!bytes || type != fIncrement)
		return bytes;
	// An INCR transfer starts with a lower bound of its size.
	uint32_t atLeast = 0;
	if (bytes->size() >= sizeof(atLeast))
		std::memcpy(&atLeast, bytes->data(), sizeof(atLeast));
	if (atLeast > maxBytes)
		return std::nullopt;
	return TakeIncrements(maxBytes);
}

// The owner writes the next piece each time the property has been deleted, and ends with an
// empty one.
std::optional<std::string> SelectionReader::TakeIncrements(size_t maxBytes)
{
	std::string bytes;
	for (;;) {
		if (!WaitForNewPiece())
			return std::nullopt;
		xcb_atom_t type = XCB_NONE;
		// Only the room left is allowed: with maxBytes 100 and 60 bytes held, a piece of 41 ends
		// the read with nullopt.
		const std::optional<std::string> piece = GetProperty(maxBytes - bytes.size(), &type);
		if (!piece)
			return std::nullopt;
		if (piece->empty())
			return bytes;
		bytes += *piece;
	}
}

// Deleting the property raises a PropertyNotify as well, so events of that state are passed over.
// The one for the INCR property itself came before the SelectionNotify and was dropped by
// Convert's wait.
bool SelectionReader::WaitForNewPiece()
{
	for (;;) {
		Reply<xcb_generic_event_t> event(WaitFor(XCB_PROPERTY_NOTIFY));
		if (!event)
			return false;
		const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
		if (change->state == XCB_PROPERTY_NEW_VALUE && change->atom == fProperty)
			return true;
	}
}

std::optional<std::string> SelectionReader::GetProperty(size_t maxBytes, xcb_atom_t* type)
{
	const std::optional<size_t> held = PropertyLength();
	if (!held || *held > maxBytes)
		return std::nullopt;
	// The request counts in units of four bytes, rounded up: 5 bytes ask for 2.
	const auto longs = static_cast<uint32_t>((*held + 3) / 4);
	// The 1 asks for deletion, which the server does only when the reply reaches the property's
	// end.
	const xcb_get_property_cookie_t cookie =
	    xcb_get_property(fConnection, 1, fWindow, fProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
	Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(fConnection, cookie, nullptr));
	if (!reply || reply->type == XCB_NONE)
		return std::nullopt;
	*type = reply->type;
	const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
	const auto length = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
	// The property may have changed since its length was asked for, and the rounding lets up to
	// three more bytes through, so the bound is applied again.
	return std::string(data, std::min(length, maxBytes));
}

std::optional<size_t> SelectionReader::PropertyLength()
{
	// A requested length of 0 returns no data and leaves the property in place; bytes_after is
	// then its full length.
	const xcb_get_property_cookie_t cookie =
	    xcb_get_property(fConnection, 0, fWindow, fProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
	Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(fConnection, cookie, nullptr));
	if (!reply || reply->type == XCB_NONE)
		return std::nullopt;
	return static_cast<size_t>(reply->bytes_after);
}

// The caller must free the returned event. Events of other types that come meanwhile are
// discarded.
xcb_generic_event_t* SelectionReader::WaitFor(uint8_t responseType)
{
	// Each call starts a new wait, cut short by the deadline: with 200 ms left to it, the wait is
	// 200 ms, not 500.
	const Clock::time_point answerBy = std::min(Clock::now() + kAnswerWait, fDeadline);
	for (;;) {
		// The queue is emptied before poll, since XCB may have read events off the socket while it
		// waited for a reply; poll would not report those.
		while (xcb_generic_event_t* event = xcb_poll_for_event(fConnection)) {
			// The high bit marks an event sent by another client, as an owner's SelectionNotify
			// is; it is masked off to compare the type.
			if ((event->response_type & 0x7f) == responseType)
				return event;
			std::free(event);
		}
		if (xcb_connection_has_error(fConnection) != 0)
			return nullptr;
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
		    answerBy - Clock::now());
		if (left.count() <= 0)
			return nullptr;
		// poll skips a negative descriptor, so the -1 that DropMessage passes means no cancel.
		pollfd descriptors[] = {{xcb_get_file_descriptor(fConnection), POLLIN, 0},
		                        {fCancelFd, POLLIN, 0}};
		// The cast rounded down, so one more millisecond keeps poll from waking just before
		// answerBy. A signal only starts another round, with the time left worked out anew.
		if (poll(descriptors, 2, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR)
			return nullptr;
		if (descriptors[1].revents != 0)
			return nullptr;
	}
}
