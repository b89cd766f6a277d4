// The keyboard's modifier state, its lock keys and the display's bell.
// On an X11 display through the X keyboard extension, on the GUI thread; on any other display
// (offscreen, Wayland), or called from another thread, modifiers() reports 0 and
// set_keyboard_locks() changes nothing and says so: a Wayland client cannot set the locks, and
// neither can an X11 client of Xwayland (the compositor resets them at its next modifier event).
#pragma once

#include "platform/support/SupportDefs.h"

// The bits of modifiers(). On X11: Shift, Control, Alt (command) and Super (option) held down,
// and the three lock keys that are on.
enum {
	B_SHIFT_KEY = 0x01,
	B_COMMAND_KEY = 0x02,
	B_CONTROL_KEY = 0x04,
	B_CAPS_LOCK = 0x08,
	B_SCROLL_LOCK = 0x10,
	B_NUM_LOCK = 0x20,
	B_OPTION_KEY = 0x40,
};

// Rings the display's bell (nothing without a GUI application).
void beep();

// The modifier keys held down now and the lock keys that are on.
uint32 modifiers();

// Turns each of B_CAPS_LOCK, B_SCROLL_LOCK and B_NUM_LOCK on where its bit is set in locks and
// off where it is clear; other bits are ignored. The keyboard's lights follow. B_OK when the
// locks were set, B_UNSUPPORTED where the display does not let this program set them.
status_t set_keyboard_locks(uint32 locks);

// For the platform's application, once Qt's is made: asks the X server ahead for what
// modifiers() and set_keyboard_locks() need to know of its keyboard, so that the first call,
// made before the first frame, finds the answers there instead of waiting for them.
void PrepareKeyboardLocks();
