// Translation of Qt input events into the platform's messages: B_KEY_DOWN with "bytes" and
// "modifiers", B_MOUSE_DOWN with "where", "buttons", "modifiers" and "clicks", and the edit
// shortcuts as B_CUT, B_COPY and B_PASTE.
#pragma once

#include <optional>
#include <string>

#include <Qt>

#include "platform/app/BMessage.h"

class QKeyEvent;
class QMouseEvent;

// B_CUT for Ctrl+X and Shift+Delete, B_COPY for Ctrl+C and Ctrl+Insert, B_PASTE for Ctrl+V and
// Shift+Insert; 0 for every other key.
uint32 EditCommandFor(const QKeyEvent& event);
// The key's bytes: a key byte (B_BACKSPACE, B_ENTER, B_LEFT_ARROW, ...) for keys that name no
// character, else the UTF-8 of its text; empty for keys that give nothing (Shift alone).
std::string KeyBytesFor(const QKeyEvent& event);
// B_SHIFT_KEY, B_CONTROL_KEY, B_COMMAND_KEY (Alt) and B_OPTION_KEY (Super).
int32 ModifiersFor(Qt::KeyboardModifiers modifiers);
// B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON and B_TERTIARY_MOUSE_BUTTON.
int32 ButtonsFor(Qt::MouseButtons buttons);

// Empty when the key gives no bytes.
std::optional<BMessage> KeyDownMessage(const QKeyEvent& event);
// "where" is the event's position in the receiving widget, which is in view coordinates.
BMessage MouseDownMessage(const QMouseEvent& event, int32 clicks);
