// BFont: a font as views draw with it: the desktop's sans-serif, regular or bold, at a size in
// units (fractional sizes allowed).
#pragma once

#include "platform/support/SupportDefs.h"

// Which properties SetFont takes from a font.
enum : uint32 {
	B_FONT_FAMILY_AND_STYLE = 0x1,
	B_FONT_SIZE = 0x2,
	B_FONT_ALL = 0xff,
};

enum : uint16 {
	B_REGULAR_FACE = 0x40,
	B_BOLD_FACE = 0x20,
};

// A font's extent around the baseline, in units: glyphs rise up to ascent above it and reach
// down to descent below it; leading is the gap between lines.
struct font_height {
	float ascent;
	float descent;
	float leading;
};

class BFont {
public:
	// The desktop's sans-serif, regular, at 12 units.
	BFont() = default;

	float Size() const { return fSize; }
	void SetSize(float size) { fSize = size; }
	uint16 Face() const { return fFace; }
	void SetFace(uint16 face) { fFace = face; }

	// The advance of the UTF-8 text in this font, in units.
	float StringWidth(const char* text) const;
	float StringWidth(const char* text, int32 length) const;
	void GetHeight(font_height* height) const;

	bool operator==(const BFont& other) const = default;

private:
	float fSize = 12;
	uint16 fFace = B_REGULAR_FACE;
};

// The desktop's sans-serif at regular and at bold weight, 12 units.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
