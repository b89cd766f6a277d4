// A peer that never answers, as a hung clipboard manager or a frozen drag source is: it takes a
// selection and then leaves every request for it unanswered, until it is killed.
//   silent_selection_owner clipboard
//       owns CLIPBOARD; prints "owner" once it does.
//   silent_selection_owner drop WINDOW X Y
//       drags text from the root position X, Y onto the top-level WINDOW by the XDND protocol
//       and drops it there; prints "dropped" once the drop is sent, "refused" when the window
//       did not take the drag.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct FreeDeleter {
	void operator()(void* pointer) const { std::free(pointer); }
};

xcb_connection_t* gConnection = nullptr;
xcb_window_t gWindow = XCB_NONE;

xcb_atom_t Atom(const char* name)
{
	const xcb_intern_atom_cookie_t cookie =
	    xcb_intern_atom(gConnection, 0, static_cast<uint16_t>(std::strlen(name)), name);
	std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(
	    xcb_intern_atom_reply(gConnection, cookie, nullptr));
	return reply ? reply->atom : XCB_NONE;
}

bool Own(const char* selection)
{
	const xcb_atom_t atom = Atom(selection);
	xcb_set_selection_owner(gConnection, gWindow, atom, XCB_CURRENT_TIME);
	std::unique_ptr<xcb_get_selection_owner_reply_t, FreeDeleter> owner(
	    xcb_get_selection_owner_reply(gConnection,
	                                  xcb_get_selection_owner(gConnection, atom), nullptr));
	return owner && owner->owner == gWindow;
}

void SendXdnd(xcb_window_t target, const char* type, uint32_t d1, uint32_t d2, uint32_t d3,
              uint32_t d4)
{
	xcb_client_message_event_t message = {};
	message.response_type = XCB_CLIENT_MESSAGE;
	message.format = 32;
	message.window = target;
	message.type = Atom(type);
	message.data.data32[0] = gWindow;
	message.data.data32[1] = d1;
	message.data.data32[2] = d2;
	message.data.data32[3] = d3;
	message.data.data32[4] = d4;
	xcb_send_event(gConnection, 0, target, XCB_EVENT_MASK_NO_EVENT,
	               reinterpret_cast<const char*>(&message));
	xcb_flush(gConnection);
}

// Whether the target's XdndStatus accepts the drag.
bool WaitForStatus()
{
	const xcb_atom_t status = Atom("XdndStatus");
	while (xcb_generic_event_t* event = xcb_wait_for_event(gConnection)) {
		std::unique_ptr<xcb_generic_event_t, FreeDeleter> owned(event);
		if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
			continue;
		const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
		if (message->type == status)
			return (message->data.data32[1] & 1) != 0;
	}
	return false;
}

bool Drop(xcb_window_t target, int x, int y)
{
	if (!Own("XdndSelection"))
		return false;
	constexpr uint32_t kVersion = 5;
	SendXdnd(target, "XdndEnter", kVersion << 24, Atom("UTF8_STRING"), Atom("text/plain"),
	         XCB_NONE);
	SendXdnd(target, "XdndPosition", 0, uint32_t(x) << 16 | uint32_t(y), XCB_CURRENT_TIME,
	         Atom("XdndActionCopy"));
	if (!WaitForStatus())
		return false;
	SendXdnd(target, "XdndDrop", 0, XCB_CURRENT_TIME, 0, 0);
	return true;
}

// Reads and drops everything, selection requests included, until killed.
void NeverAnswer()
{
	while (xcb_generic_event_t* event = xcb_wait_for_event(gConnection))
		std::free(event);
}

} // namespace

int main(int argc, char** argv)
{
	const std::string mode = argc > 1 ? argv[1] : "";
	if (mode != "clipboard" && !(mode == "drop" && argc == 5)) {
		std::fprintf(stderr, "usage: %s clipboard | drop WINDOW X Y\n", argv[0]);
		return 2;
	}
	gConnection = xcb_connect(nullptr, nullptr);
	if (xcb_connection_has_error(gConnection) != 0)
		return 1;
	const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(gConnection)).data;
	gWindow = xcb_generate_id(gConnection);
	xcb_create_window(gConnection, XCB_COPY_FROM_PARENT, gWindow, screen->root, 0, 0, 1, 1, 0,
	                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
	if (mode == "clipboard") {
		if (!Own("CLIPBOARD"))
			return 1;
		std::puts("owner");
	} else {
		const auto target = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
		std::puts(Drop(target, std::atoi(argv[3]), std::atoi(argv[4])) ? "dropped" : "refused");
	}
	std::fflush(stdout);
	NeverAnswer();
	return 0;
}
