// The keyboard of Qt's X11 display: its modifier state and lock keys through the X keyboard
// extension, on Qt's own xcb connection and on the GUI thread only, as Qt uses it. On Xwayland
// the compositor owns the locks: its next modifier event undoes any lock set here, so there the
// locks are not set at all.
#pragma once

#include <optional>

#include "platform/support/SupportDefs.h"

// The modifiers() bits held and locked now; nothing where the display is not X11 (or has no
// keyboard extension) or off the GUI thread.
std::optional<uint32> X11KeyboardModifiers();

// Sets the lock keys as set_keyboard_locks() does; false where they cannot be set from here
// (no X11 display, no keyboard extension, Xwayland, another thread).
bool SetX11KeyboardLocks(uint32 locks);

// Sends what the two calls above need to know of the display's keyboard ahead, once Qt's
// application is made, so that the first call finds the answers there instead of waiting.
void PrepareX11Keyboard();
