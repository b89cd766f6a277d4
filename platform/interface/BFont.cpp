// Implemented: the two desktop fonts, text measurement through Qt's text layout, and the font's
// height through its metrics.
#include "platform/interface/BFont.h"

#include <QFontMetricsF>

#include <cstring>
#include <string_view>

#include "platform/qt/FontMapping.h"
#include "platform/qt/LaidOutText.h"

namespace {

// Returns a finished font so that the two below can be const; the size keeps BFont's default of
// 12.
BFont MakeFont(uint16 face)
{
	BFont font;
	font.SetFace(face);
	return font;
}

const BFont sPlainFont = MakeFont(B_REGULAR_FACE);
const BFont sBoldFont = MakeFont(B_BOLD_FACE);

} // namespace

// Points at a file-local constant with static lifetime: callers neither own it nor delete it.
const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;

float BFont::StringWidth(const char* text) const
{
	// strlen must not see null, so null becomes length 0, for which the other overload returns 0.
	return StringWidth(text, text != nullptr ? static_cast<int32>(strlen(text)) : 0);
}

// length counts bytes, not characters: a two-byte UTF-8 letter needs 2.
float BFont::StringWidth(const char* text, int32 length) const
{
	if (text == nullptr || length <= 0)
		return 0;
	// Laid out in the reference font and then scaled to units; GetHeight uses the same pair, so
	// widths and heights match.
	const LaidOutText laidOut(std::string_view(text, static_cast<size_t>(length)),
	                          ReferenceQFont(*this));
	return static_cast<float>(laidOut.Width() * ReferenceScale(*this));
}

void BFont::GetHeight(font_height* height) const
{
	const QFontMetricsF metrics(ReferenceQFont(*this));
	const qreal scale = ReferenceScale(*this);
	height->ascent = static_cast<float>(metrics.ascent() * scale);
	height->descent = static_cast<float>(metrics.descent() * scale);
	height->leading = static_cast<float>(metrics.leading() * scale);
}
