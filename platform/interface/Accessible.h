// What a view tells assistive technology (screen readers) about the parts it draws itself: keys
// as buttons, a display as text. BView's accessibility hooks hand these out by index.
#pragma once

#include <optional>

#include "platform/interface/BFont.h"
#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"
#include "platform/support/BString.h"

enum accessible_role : uint32 {
	B_ACCESSIBLE_BUTTON = 1,
	// A text; its content comes from BView::AccessibleChildText.
	B_ACCESSIBLE_TEXT,
	// A text that only tells something, such as a line of an about box; its name says it.
	B_ACCESSIBLE_LABEL,
};

// State bits.
enum : uint32 {
	// A text the user cannot edit.
	B_ACCESSIBLE_READ_ONLY = 0x01,
	B_ACCESSIBLE_DISABLED = 0x02,
};

// Action bits: what BView::PerformAccessibleAction can be asked to do.
enum : uint32 {
	B_ACCESSIBLE_PRESS = 0x01,
};

// Why a text changed, for BView::AccessibleTextChanged.
enum accessible_text_change : uint32 {
	// Typed, pasted or cleared: a listener follows the change as it does in a text field.
	B_ACCESSIBLE_TEXT_EDITED = 0,
	// The outcome of a command, such as a result: a listener is told the whole text at once,
	// also when it came out as it was.
	B_ACCESSIBLE_TEXT_RESULT,
};

// How a text part draws its line, so that its characters can be found on the screen: in font,
// flush right, the line ending at end on the baseline (the view's coordinates).
struct accessible_text_line {
	BFont font;
	BPoint end;
};

struct accessible_child {
	accessible_role role = B_ACCESSIBLE_BUTTON;
	// What a listener hears; the description may add what the part does.
	BString name;
	BString description;
	// In the view's coordinates, both edges included.
	BRect frame;
	uint32 state = 0;
	uint32 actions = 0;
	// For a B_ACCESSIBLE_TEXT; without it the characters have no place.
	std::optional<accessible_text_line> line;
};
