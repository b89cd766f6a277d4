// Constants of windows, views and controls: resizing modes, view flags, window types and flags,
// workspaces, mouse buttons and the key bytes that keys without a character arrive as; the
// desktop's colours for what a window draws itself.
#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/support/SupportDefs.h"

// Resizing modes say which edge of its parent each edge of a view keeps its distance to when the
// parent is resized. Four nibbles, from the most significant: the parent edge that the view's
// top, left, bottom and right edge follow (1 top, 2 left, 3 bottom, 4 right).
enum : uint32 {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x0202,
	B_FOLLOW_RIGHT = 0x0404,
	B_FOLLOW_LEFT_RIGHT = 0x0204,
	B_FOLLOW_TOP = 0x1010,
	B_FOLLOW_BOTTOM = 0x3030,
	B_FOLLOW_TOP_BOTTOM = 0x1030,
	B_FOLLOW_ALL_SIDES = 0x1234,
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

static_assert((B_FOLLOW_LEFT | B_FOLLOW_TOP) == 0x1212 &&
              (B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM) == 0x3434);

// View flags. A view without B_WILL_DRAW never has its Draw called: the platform fills it with
// its view colour. B_FULL_UPDATE_ON_RESIZE is accepted and kept; every resize redraws the whole
// view. B_NAVIGABLE lets the keyboard move the focus to the view (controls).
enum : uint32 {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000u,
	B_WILL_DRAW = 0x20000000u,
	B_NAVIGABLE = 0x02000000u,
};

enum window_type : uint32 {
	B_TITLED_WINDOW = 1,
};

// Window flags; 0 gives a window that can be moved, resized, zoomed, minimised and closed.
enum : uint32 {
	B_NOT_RESIZABLE = 0x00000002u,
	B_NOT_CLOSABLE = 0x00000020u,
	B_NOT_ZOOMABLE = 0x00000040u,
	B_NOT_MINIMIZABLE = 0x00004000u,
};

// Workspaces: a window always opens on the desktop's current workspace.
inline constexpr uint32 B_CURRENT_WORKSPACE = 0;

// The "buttons" field of a mouse-down message.
enum : int32 {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Key bytes: the "bytes" of a key-down message for keys that name no character.
enum : uint8 {
	B_HOME = 0x01,
	B_END = 0x04,
	B_INSERT = 0x05,
	B_BACKSPACE = 0x08,
	B_TAB = 0x09,
	B_ENTER = 0x0a,
	B_RETURN = 0x0a,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,
	B_ESCAPE = 0x1b,
	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,
	B_SPACE = 0x20,
	B_DELETE = 0x7f,
};

// Values of a control.
enum : int32 {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1,
};

// The desktop's colours, as its palette gives them now: a window's background, and the text on it.
enum color_which : uint32 {
	B_PANEL_BACKGROUND_COLOR = 1,
	B_PANEL_TEXT_COLOR = 10,
};

rgb_color ui_color(color_which which);
