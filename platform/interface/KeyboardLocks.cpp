// Implemented: beep() through Qt; modifiers() and set_keyboard_locks() through the X keyboard
// extension on Qt's own X11 connection, looked up at first use. Nothing here on other displays.
#include "platform/interface/KeyboardLocks.h"

#include <QApplication>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// What the X keyboard extension needs to know about one display, found at first use.
struct X11Keyboard {
	Display* display = nullptr;
	bool available = false;
	unsigned int numLockMask = 0;
	unsigned int scrollLockMask = 0; // 0 when no modifier carries Scroll Lock
	Atom scrollLockIndicator = 0;
};

QGuiApplication* GuiApplication()
{
	return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

// Qt's own connection to the X server, used only on the GUI thread, as Qt uses it.
Display* QtX11Display()
{
	QGuiApplication* application = GuiApplication();
	if (application == nullptr || QThread::currentThread() != application->thread() ||
	    QGuiApplication::platformName() != QLatin1String("xcb"))
		return nullptr;
	auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
	return x11 != nullptr ? x11->display() : nullptr;
}

void Probe(X11Keyboard& keyboard, Display* display)
{
	keyboard = X11Keyboard{};
	keyboard.display = display;
	int opcode, event, error;
	int major = XkbMajorVersion, minor = XkbMinorVersion;
	keyboard.available = XkbQueryExtension(display, &opcode, &event, &error, &major, &minor);
	if (!keyboard.available)
		return;
	keyboard.numLockMask = XkbKeysymToModifiers(display, XK_Num_Lock);
	keyboard.scrollLockMask = XkbKeysymToModifiers(display, XK_Scroll_Lock);
	keyboard.scrollLockIndicator = XInternAtom(display, "Scroll Lock", False);
}

// The keyboard of Qt's X11 display, or null where the display is not X11.
const X11Keyboard* Keyboard()
{
	static X11Keyboard sKeyboard;
	Display* display = QtX11Display();
	if (display == nullptr)
		return nullptr;
	if (sKeyboard.display != display)
		Probe(sKeyboard, display);
	return sKeyboard.available ? &sKeyboard : nullptr;
}

bool ScrollLockOn(const X11Keyboard& keyboard, unsigned int lockedMods)
{
	if (keyboard.scrollLockMask != 0)
		return (lockedMods & keyboard.scrollLockMask) != 0;
	Bool on = False;
	XkbGetNamedIndicator(keyboard.display, keyboard.scrollLockIndicator, nullptr, &on, nullptr,
	                     nullptr);
	return on;
}

uint32 HeldKeys(unsigned int mods)
{
	uint32 keys = 0;
	if (mods & ShiftMask)
		keys |= B_SHIFT_KEY;
	if (mods & ControlMask)
		keys |= B_CONTROL_KEY;
	if (mods & Mod1Mask)
		keys |= B_COMMAND_KEY;
	if (mods & Mod4Mask)
		keys |= B_OPTION_KEY;
	return keys;
}

} // namespace

void beep()
{
	if (GuiApplication() != nullptr)
		QApplication::beep();
}

uint32 modifiers()
{
	const X11Keyboard* keyboard = Keyboard();
	if (keyboard == nullptr)
		return 0;
	XkbStateRec state;
	if (XkbGetState(keyboard->display, XkbUseCoreKbd, &state) != Success)
		return 0;
	const unsigned int locked = state.locked_mods;
	uint32 result = HeldKeys(state.base_mods | state.latched_mods);
	if (locked & LockMask)
		result |= B_CAPS_LOCK;
	if (keyboard->numLockMask != 0 && (locked & keyboard->numLockMask))
		result |= B_NUM_LOCK;
	if (ScrollLockOn(*keyboard, locked))
		result |= B_SCROLL_LOCK;
	return result;
}

status_t set_keyboard_locks(uint32 locks)
{
	const X11Keyboard* keyboard = Keyboard();
	if (keyboard == nullptr)
		return B_UNSUPPORTED;
	unsigned int affect = LockMask | keyboard->numLockMask | keyboard->scrollLockMask;
	unsigned int values = 0;
	if (locks & B_CAPS_LOCK)
		values |= LockMask;
	if (locks & B_NUM_LOCK)
		values |= keyboard->numLockMask;
	if (locks & B_SCROLL_LOCK)
		values |= keyboard->scrollLockMask;
	XkbLockModifiers(keyboard->display, XkbUseCoreKbd, affect, values);
	// Most keymaps tie Scroll Lock to no modifier, only to its indicator.
	if (keyboard->scrollLockMask == 0) {
		XkbSetNamedIndicator(keyboard->display, keyboard->scrollLockIndicator, True,
		                     (locks & B_SCROLL_LOCK) ? True : False, False, nullptr);
	}
	XFlush(keyboard->display);
	return B_OK;
}
