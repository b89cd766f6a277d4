// What a view tells assistive technology (screen readers) about the parts it draws itself: keys
// as buttons, a display as text. BView's accessibility hooks hand these out by index.
#pragma once

#include "platform/interface/BRect.h"
#include "platform/support/BString.h"

enum accessible_role : uint32 {
	B_ACCESSIBLE_BUTTON = 1,
	// A text; its content comes from BView::AccessibleChildText.
	B_ACCESSIBLE_TEXT,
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

struct accessible_child {
	accessible_role role = B_ACCESSIBLE_BUTTON;
	// What a listener hears; the description may add what the part does.
	BString name;
	BString description;
	// In the view's coordinates, both edges included.
	BRect frame;
	uint32 state = 0;
	uint32 actions = 0;
};
