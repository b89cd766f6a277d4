// Implemented: beep() through Qt; modifiers() and set_keyboard_locks() on the keyboard of Qt's
// X11 display (platform/qt/X11Keyboard). Nothing here on other displays.
#include "platform/interface/KeyboardLocks.h"

#include <QApplication>

#include "platform/qt/X11Keyboard.h"

void beep()
{
	if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
		QApplication::beep();
}

uint32 modifiers()
{
	return X11KeyboardModifiers().value_or(0);
}

status_t set_keyboard_locks(uint32 locks)
{
	return SetX11KeyboardLocks(locks) ? B_OK : B_UNSUPPORTED;
}

void PrepareKeyboardLocks()
{
	PrepareX11Keyboard();
}
