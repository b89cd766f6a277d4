// The mapping from a BFont to the QFont that draws it. Qt's font engines round pixel sizes to
// whole pixels, so every font is drawn and measured at one reference pixel size and scaled to
// its own size: sizes stay fractional, and widths grow in proportion to the size.
#pragma once

#include <QFont>

class BFont;

inline constexpr int kReferencePixelSize = 64;

// The desktop's sans-serif at the font's weight and the reference size.
QFont ReferenceQFont(const BFont& font);
// What the reference size is multiplied by to give the font's size.
qreal ReferenceScale(const BFont& font);
