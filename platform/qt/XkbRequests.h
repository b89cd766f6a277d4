// The requests of the X keyboard extension that the keyboard locks make, for C++ units. They are
// made in C: xcb's header of the extension names a structure field "explicit", a keyword of C++.
// Each request that has an answer returns the sequence number that its read function takes.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include <xcb/xcb.h>

#ifdef __cplusplus
extern "C" {
#endif

// The modifier state of the core keyboard: held, latched and locked modifier bits.
typedef struct XkbModifierState {
	uint8_t held;
	uint8_t latched;
	uint8_t locked;
} XkbModifierState;

// Whether the server has the extension; asks for it the first time on a connection.
bool XkbRequestsExtensionPresent(xcb_connection_t* connection);

// Asks to use the extension in the version of this header; true when the server agreed.
unsigned int XkbRequestsSendUseExtension(xcb_connection_t* connection);
bool XkbRequestsReadUseExtension(xcb_connection_t* connection, unsigned int sequence);

// The modifier state; false when the server gave none.
unsigned int XkbRequestsSendGetState(xcb_connection_t* connection);
bool XkbRequestsReadState(xcb_connection_t* connection, unsigned int sequence,
                          XkbModifierState* state);

// Whether the default indicator of that name exists and is on.
unsigned int XkbRequestsSendGetIndicator(xcb_connection_t* connection, xcb_atom_t name);
bool XkbRequestsReadIndicatorOn(xcb_connection_t* connection, unsigned int sequence);

// Locks the modifiers of values and unlocks the others of affect.
void XkbRequestsLockModifiers(xcb_connection_t* connection, uint8_t affect, uint8_t values);
// Switches the default indicator of that name on or off.
void XkbRequestsSetIndicator(xcb_connection_t* connection, xcb_atom_t name, bool on);

#ifdef __cplusplus
}
#endif
