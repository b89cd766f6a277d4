// Implemented: edit shortcuts (by position on layouts without Latin letters), the pop-up menu
// keys, key bytes for keys without a character, keypad faces, modifier and mouse button bits,
// the key-down and mouse-down messages. Not handled: key-up, mouse-up and mouse moves (no view
// relies on them).
#include "platform/qt/EventTranslation.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include <linux/input-event-codes.h>

#include <array>
#include <iterator>

#include "platform/app/AppDefs.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/KeyboardLocks.h"

namespace {

// The edit commands are the toolkit's standard key sequences (Ctrl+X, Shift+Delete, Ctrl+C,
// Ctrl+Insert, Ctrl+V, Shift+Insert and their kin on this desktop) and the keyboard's own Cut,
// Copy and Paste keys.
struct EditShortcut {
	QKeySequence::StandardKey sequence;
	Qt::Key dedicatedKey;
	uint32 command;
};

const EditShortcut sEditShortcuts[] = {
    {QKeySequence::Cut, Qt::Key_Cut, B_CUT},
    {QKeySequence::Copy, Qt::Key_Copy, B_COPY},
    {QKeySequence::Paste, Qt::Key_Paste, B_PASTE},
};

// Keys by position: on X11 and Wayland Qt's native scan code is the Linux key code plus 8.
constexpr quint32 kScanCodeOffset = 8;

// The letter keys of the edit shortcuts by position, for layouts without Latin letters.
struct LetterPosition {
	quint32 code;
	Qt::Key key;
};

const LetterPosition sLetterPositions[] = {
    {KEY_X, Qt::Key_X}, {KEY_C, Qt::Key_C}, {KEY_V, Qt::Key_V}};

// The character printed on each keypad key, by its Linux key code: it types that whatever the
// lock state and the layout. (With Num Lock off the digits and the decimal key arrive as the
// keys printed beside them, and Qt does not mark keypad keys on every platform.)
struct KeypadFace {
	quint32 code;
	char face;
};

const KeypadFace sKeypadFaces[] = {
    {KEY_KP0, '0'},        {KEY_KP1, '1'},     {KEY_KP2, '2'},    {KEY_KP3, '3'},
    {KEY_KP4, '4'},        {KEY_KP5, '5'},     {KEY_KP6, '6'},    {KEY_KP7, '7'},
    {KEY_KP8, '8'},        {KEY_KP9, '9'},     {KEY_KPDOT, '.'},  {KEY_KPSLASH, '/'},
    {KEY_KPASTERISK, '*'}, {KEY_KPMINUS, '-'}, {KEY_KPPLUS, '+'},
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

// The keypad and layout group flags say where a key is and which layout typed it, not what it
// means.
Qt::KeyboardModifiers HeldModifiers(const QKeyEvent& event)
{
	return event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

bool IsNonLatinLetter(int key)
{
	const auto character = char32_t(key);
	return QChar::isLetter(character) && QChar::script(character) != QChar::Script_Latin;
}

// The key as the shortcuts see it: on a layout without Latin letters, the Latin letter at the
// same position.
Qt::Key ShortcutKey(const QKeyEvent& event)
{
	if (IsNonLatinLetter(event.key())) {
		for (const LetterPosition& position : sLetterPositions) {
			if (event.nativeScanCode() == position.code + kScanCodeOffset)
				return position.key;
		}
	}
	return Qt::Key(event.key());
}

} // namespace

uint32 EditCommandFor(const QKeyEvent& event)
{
	// The desktop's bindings are looked up once, not built anew at every key.
	static const std::array<QList<QKeySequence>, std::size(sEditShortcuts)> bindings = [] {
		std::array<QList<QKeySequence>, std::size(sEditShortcuts)> lists;
		for (size_t index = 0; index < lists.size(); ++index)
			lists[index] = QKeySequence::keyBindings(sEditShortcuts[index].sequence);
		return lists;
	}();
	const QKeyCombination pressed(HeldModifiers(event), ShortcutKey(event));
	const QKeySequence sequence(pressed);
	for (size_t index = 0; index < bindings.size(); ++index) {
		const EditShortcut& shortcut = sEditShortcuts[index];
		if (pressed == QKeyCombination(shortcut.dedicatedKey) || bindings[index].contains(sequence))
			return shortcut.command;
	}
	return 0;
}

std::optional<char> KeypadFaceFor(const QKeyEvent& event)
{
	for (const KeypadFace& entry : sKeypadFaces) {
		if (event.nativeScanCode() == entry.code + kScanCodeOffset)
			return entry.face;
	}
	return std::nullopt;
}

bool IsPopUpMenuKey(const QKeyEvent& event)
{
	const Qt::KeyboardModifiers held = HeldModifiers(event);
	return (event.key() == Qt::Key_Menu && held == Qt::NoModifier) ||
	       (event.key() == Qt::Key_F10 && held == Qt::ShiftModifier);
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
	const std::optional<char> face = KeypadFaceFor(event);
	if (bytes.empty() && !face)
		return std::nullopt;
	BMessage message(B_KEY_DOWN);
	message.AddString("bytes", bytes.c_str());
	message.AddInt32("modifiers", ModifiersFor(HeldModifiers(event)));
	if (face)
		message.AddString("keypad", std::string(1, *face).c_str());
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
