// Implemented: edit shortcuts, key bytes for keys without a character, modifier and mouse
// button bits, the key-down and mouse-down messages. Not handled: key-up, mouse-up and mouse
// moves (no view relies on them).
#include "platform/qt/EventTranslation.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/app/AppDefs.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/KeyboardLocks.h"

namespace {

struct EditShortcut {
	Qt::KeyboardModifiers modifiers;
	int key;
	uint32 command;
};

const EditShortcut sEditShortcuts[] = {
    {Qt::ControlModifier, Qt::Key_X, B_CUT},   {Qt::ShiftModifier, Qt::Key_Delete, B_CUT},
    {Qt::ControlModifier, Qt::Key_C, B_COPY},  {Qt::ControlModifier, Qt::Key_Insert, B_COPY},
    {Qt::ControlModifier, Qt::Key_V, B_PASTE}, {Qt::ShiftModifier, Qt::Key_Insert, B_PASTE},
};

struct KeyByte {
	int key;
	uint8 byte;
};

const KeyByte sKeyBytes[] = {
    {Qt::Key_Backspace, B_BACKSPACE},
    {Qt::Key_Return, B_ENTER},
    {Qt::Key_Enter, B_ENTER},
    {Qt::Key_Tab, B_TAB},
    {Qt::Key_Escape, B_ESCAPE},
    {Qt::Key_Left, B_LEFT_ARROW},
    {Qt::Key_Right, B_RIGHT_ARROW},
    {Qt::Key_Up, B_UP_ARROW},
    {Qt::Key_Down, B_DOWN_ARROW},
    {Qt::Key_Insert, B_INSERT},
    {Qt::Key_Delete, B_DELETE},
    {Qt::Key_Home, B_HOME},
    {Qt::Key_End, B_END},
    {Qt::Key_PageUp, B_PAGE_UP},
    {Qt::Key_PageDown, B_PAGE_DOWN},
    {Qt::Key_Space, B_SPACE},
};

// The keypad flag says where a key is, not what it means.
Qt::KeyboardModifiers HeldModifiers(const QKeyEvent& event)
{
	return event.modifiers() & ~Qt::KeypadModifier;
}

} // namespace

uint32 EditCommandFor(const QKeyEvent& event)
{
	const Qt::KeyboardModifiers held = HeldModifiers(event);
	for (const EditShortcut& shortcut : sEditShortcuts) {
		if (event.key() == shortcut.key && held == shortcut.modifiers)
			return shortcut.command;
	}
	return 0;
}

std::string KeyBytesFor(const QKeyEvent& event)
{
	for (const KeyByte& entry : sKeyBytes) {
		if (event.key() == entry.key)
			return std::string(1, static_cast<char>(entry.byte));
	}
	return event.text().toStdString();
}

int32 ModifiersFor(Qt::KeyboardModifiers modifiers)
{
	int32 bits = 0;
	if (modifiers & Qt::ShiftModifier)
		bits |= B_SHIFT_KEY;
	if (modifiers & Qt::ControlModifier)
		bits |= B_CONTROL_KEY;
	if (modifiers & Qt::AltModifier)
		bits |= B_COMMAND_KEY;
	if (modifiers & Qt::MetaModifier)
		bits |= B_OPTION_KEY;
	return bits;
}

int32 ButtonsFor(Qt::MouseButtons buttons)
{
	int32 bits = 0;
	if (buttons & Qt::LeftButton)
		bits |= B_PRIMARY_MOUSE_BUTTON;
	if (buttons & Qt::RightButton)
		bits |= B_SECONDARY_MOUSE_BUTTON;
	if (buttons & Qt::MiddleButton)
		bits |= B_TERTIARY_MOUSE_BUTTON;
	return bits;
}

std::optional<BMessage> KeyDownMessage(const QKeyEvent& event)
{
	const std::string bytes = KeyBytesFor(event);
	if (bytes.empty())
		return std::nullopt;
	BMessage message(B_KEY_DOWN);
	message.AddString("bytes", bytes.c_str());
	message.AddInt32("modifiers", ModifiersFor(HeldModifiers(event)));
	return message;
}

BMessage MouseDownMessage(const QMouseEvent& event, int32 clicks)
{
	const QPointF position = event.position();
	BMessage message(B_MOUSE_DOWN);
	message.AddPoint("where",
	                 BPoint(static_cast<float>(position.x()), static_cast<float>(position.y())));
	message.AddInt32("buttons", ButtonsFor(event.buttons()));
	message.AddInt32("modifiers", ModifiersFor(event.modifiers()));
	message.AddInt32("clicks", clicks);
	return message;
}
