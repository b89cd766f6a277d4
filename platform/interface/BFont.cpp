// Implemented: the two desktop fonts and text measurement through Qt's font metrics.
#include "platform/interface/BFont.h"

#include <QFontMetricsF>
#include <QString>

#include <cstring>

#include "platform/qt/FontMapping.h"

namespace {

BFont MakeFont(uint16 face)
{
	BFont font;
	font.SetFace(face);
	return font;
}

const BFont sPlainFont = MakeFont(B_REGULAR_FACE);
const BFont sBoldFont = MakeFont(B_BOLD_FACE);

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;

float BFont::StringWidth(const char* text) const
{
	return StringWidth(text, text != nullptr ? static_cast<int32>(strlen(text)) : 0);
}

float BFont::StringWidth(const char* text, int32 length) const
{
	if (text == nullptr || length <= 0)
		return 0;
	const QFontMetricsF metrics(ReferenceQFont(*this));
	return static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8(text, length)) *
	                          ReferenceScale(*this));
}
