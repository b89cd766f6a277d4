// A peer that takes a selection and answers as little of it as it is told, until it is killed:
// by default nothing, as a hung clipboard manager or a frozen drag source does.
//   selection_peer clipboard
//       owns CLIPBOARD; prints "owner" once it does.
//   selection_peer drop WINDOW X Y [targets | text=TEXT]
//       drags text from the root position X, Y onto the top-level WINDOW by the XDND protocol
//       and drops it there; prints "dropped" once the drop is sent, "refused" when the window
//       did not take the drag. With "targets" it answers the question for the targets it
//       offers, and then no other; with "text=TEXT" it also hands over TEXT as UTF8_STRING.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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

// Tells the requestor that its request was converted into property, or refused (XCB_NONE).
void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
	xcb_selection_notify_event_t notify = {};
	notify.response_type = XCB_SELECTION_NOTIFY;
	notify.time = request.time;
	notify.requestor = request.requestor;
	notify.selection = request.selection;
	notify.target = request.target;
	notify.property = property;
	xcb_send_event(gConnection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
	               reinterpret_cast<const char*>(&notify));
	xcb_flush(gConnection);
}

// Answers the requests for the targets when answerTargets, and for UTF8_STRING with text when
// there is one; reads and drops every other event and request, until killed.
void Answer(bool answerTargets, const std::optional<std::string>& text)
{
	const xcb_atom_t targets = Atom("TARGETS");
	const xcb_atom_t utf8 = Atom("UTF8_STRING");
	while (xcb_generic_event_t* event = xcb_wait_for_event(gConnection)) {
		std::unique_ptr<xcb_generic_event_t, FreeDeleter> owned(event);
		if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
			continue;
		const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
		if (answerTargets && request.target == targets) {
			const xcb_atom_t offered[] = {targets, utf8};
			xcb_change_property(gConnection, XCB_PROP_MODE_REPLACE, request.requestor,
			                    request.property, XCB_ATOM_ATOM, 32, 2, offered);
			Notify(request, request.property);
		} else if (text && request.target == utf8) {
			xcb_change_property(gConnection, XCB_PROP_MODE_REPLACE, request.requestor,
			                    request.property, utf8, 8, uint32_t(text->size()), text->data());
			Notify(request, request.property);
		}
	}
}

} // namespace

int main(int argc, char** argv)
{
	const std::string mode = argc > 1 ? argv[1] : "";
	const std::string answers = argc > 5 ? argv[5] : "";
	const bool answersText = answers.rfind("text=", 0) == 0;
	if (mode != "clipboard" &&
	    !(mode == "drop" && (argc == 5 || (argc == 6 && (answers == "targets" || answersText))))) {
		std::fprintf(stderr, "usage: %s clipboard | drop WINDOW X Y [targets | text=TEXT]\n",
		             argv[0]);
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
	Answer(!answers.empty(), answersText ? std::optional<std::string>(answers.substr(5))
	                                     : std::nullopt);
	return 0;
}
