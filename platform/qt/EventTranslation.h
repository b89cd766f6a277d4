// Translation of Qt input events into the platform's messages: B_KEY_DOWN with "bytes",
// "modifiers" and, for keypad keys, "keypad"; B_MOUSE_DOWN with "where", "buttons", "modifiers"
// and "clicks"; the edit shortcuts as B_CUT, B_COPY and B_PASTE; and the pop-up menu keys.
#pragma once

#include <optional>
#include <string>

#include <Qt>

#include "platform/app/BMessage.h"

class QKeyEvent;
class QMouseEvent;

// B_CUT, B_COPY or B_PASTE for the toolkit's standard cut, copy and paste sequences (Ctrl+X,
// Shift+Delete, Ctrl+C, Ctrl+Insert, Ctrl+V, Shift+Insert, ...) and the dedicated Cut, Copy and
// Paste keys; on a layout without Latin letters Ctrl+X/C/V are the keys at those positions.
// 0 for every other key.
uint32 EditCommandFor(const QKeyEvent& event);
// The character printed on a keypad key ('0'-'9', '.', '/', '*', '-', '+'), found by the key's
// position, whatever the lock state and the layout's decimal separator; none for other keys and
// where the platform gives no position.
std::optional<char> KeypadFaceFor(const QKeyEvent& event);
// The Menu key and Shift+F10, which ask for the focus view's pop-up menu.
bool IsPopUpMenuKey(const QKeyEvent& event);
// The key's bytes: a key byte (B_BACKSPACE, B_ENTER, B_LEFT_ARROW, ...) for keys that name no
// character, else the UTF-8 of its text; empty for keys that give nothing (Shift alone).
std::string KeyBytesFor(const QKeyEvent& event);
// B_SHIFT_KEY, B_CONTROL_KEY, B_COMMAND_KEY (Alt) and B_OPTION_KEY (Super).
int32 ModifiersFor(Qt::KeyboardModifiers modifiers);
// B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON and B_TERTIARY_MOUSE_BUTTON.
int32 ButtonsFor(Qt::MouseButtons buttons);

// Empty when the key gives no bytes and is no keypad key. "bytes" is empty for a keypad key
// that types nothing, such as 5 with Num Lock off; "keypad" holds its face.
std::optional<BMessage> KeyDownMessage(const QKeyEvent& event);
// "where" is the event's position in the receiving widget, which is in view coordinates.
BMessage MouseDownMessage(const QMouseEvent& event, int32 clicks);
