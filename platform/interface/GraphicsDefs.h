// Colours, patterns and drawing modes: the value types that views draw with.
#pragma once

#include "platform/support/SupportDefs.h"

// Four bytes: red, green, blue, alpha (255 is opaque).
struct rgb_color {
	uint8 red = 0;
	uint8 green = 0;
	uint8 blue = 0;
	uint8 alpha = 255;

	constexpr bool operator==(const rgb_color& other) const = default;
};

static_assert(sizeof(rgb_color) == 4);

constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	return rgb_color{red, green, blue, alpha};
}

// A view colour that asks the platform not to erase the view before Draw: the view paints all
// of itself.
inline constexpr rgb_color B_TRANSPARENT_32_BIT = {0x77, 0x74, 0x77, 0x00};
inline constexpr rgb_color B_TRANSPARENT_COLOR = B_TRANSPARENT_32_BIT;

// An 8 x 8 bit mask: a set bit takes the high colour, a clear bit the low colour.
struct pattern {
	uint8 data[8];
	constexpr bool operator==(const pattern& other) const = default;
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

// How drawn pixels combine with those already there. B_OP_COPY paints the colour as it is,
// alpha ignored; B_OP_OVER leaves the low-colour pixels of a pattern untouched.
enum drawing_mode {
	B_OP_COPY,
	B_OP_OVER,
};
