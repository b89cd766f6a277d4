// Implemented: the presence of the X keyboard extension, its use, the core keyboard's modifier
// state and lock, and its named indicators, on the core keyboard's default indicator class.
#include "platform/qt/XkbRequests.h"

#include <stdlib.h>

#include <xcb/xkb.h>

// Each request with an answer is split in two: a send function returns just the cookie's sequence
// number, and its read function rebuilds the cookie from that number, waits for the reply and
// frees it. Callers can so send several requests before they wait for the first answer. A failed
// request arrives as a null reply and reads as false. Nothing here flushes, so the two setters
// take effect once the caller flushes the connection.
bool XkbRequestsExtensionPresent(xcb_connection_t* connection)
{
	// The reply belongs to xcb's cache for the connection and must not be freed, unlike the
	// replies below.
	const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
	return extension != NULL && extension->present;
}

unsigned int XkbRequestsSendUseExtension(xcb_connection_t* connection)
{
	return xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION).sequence;
}

bool XkbRequestsReadUseExtension(xcb_connection_t* connection, unsigned int sequence)
{
	const xcb_xkb_use_extension_cookie_t cookie = {sequence};
	xcb_xkb_use_extension_reply_t* reply = xcb_xkb_use_extension_reply(connection, cookie, NULL);
	const bool supported = reply != NULL && reply->supported;
	free(reply);
	return supported;
}

unsigned int XkbRequestsSendGetState(xcb_connection_t* connection)
{
	return xcb_xkb_get_state(connection, XCB_XKB_ID_USE_CORE_KBD).sequence;
}

bool XkbRequestsReadState(xcb_connection_t* connection, unsigned int sequence,
                          XkbModifierState* state)
{
	const xcb_xkb_get_state_cookie_t cookie = {sequence};
	xcb_xkb_get_state_reply_t* reply = xcb_xkb_get_state_reply(connection, cookie, NULL);
	// Without a reply *state keeps what the caller put there.
	if (reply == NULL)
		return false;
	state->held = reply->baseMods;
	state->latched = reply->latchedMods;
	state->locked = reply->lockedMods;
	free(reply);
	return true;
}

unsigned int XkbRequestsSendGetIndicator(xcb_connection_t* connection, xcb_atom_t name)
{
	return xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD,
	                                   XCB_XKB_LED_CLASS_DFLT_XI_CLASS, XCB_XKB_ID_DFLT_XI_ID, name)
	    .sequence;
}

bool XkbRequestsReadIndicatorOn(xcb_connection_t* connection, unsigned int sequence)
{
	const xcb_xkb_get_named_indicator_cookie_t cookie = {sequence};
	xcb_xkb_get_named_indicator_reply_t* reply =
	    xcb_xkb_get_named_indicator_reply(connection, cookie, NULL);
	const bool on = reply != NULL && reply->found && reply->on;
	free(reply);
	return on;
}

void XkbRequestsLockModifiers(xcb_connection_t* connection, uint8_t affect, uint8_t values)
{
	// Bits outside affect keep their state: affect 0x12 with values 0x10 locks bit 4 and unlocks
	// bit 1. The zeros leave the group and the latches alone.
	xcb_xkb_latch_lock_state(connection, XCB_XKB_ID_USE_CORE_KBD, affect, values, 0, 0, 0, 0, 0);
}

void XkbRequestsSetIndicator(xcb_connection_t* connection, xcb_atom_t name, bool on)
{
	// The 1 says that the on state is to be set; the zeros after it leave the indicator's map
	// unchanged and create no indicator for an unknown name.
	xcb_xkb_set_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD,
	                            XCB_XKB_LED_CLASS_DFLT_XI_CLASS, XCB_XKB_ID_DFLT_XI_ID, name, 1,
	                            on ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}
