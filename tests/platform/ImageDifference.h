// Comparing drawn pictures where glyphs may sit a fraction of a pixel apart.
#pragma once

#include <QImage>

// The largest difference of a colour channel between two images, 256 where their sizes differ.
// The same glyphs drawn a fraction of a pixel apart differ by up to about a quarter in their
// edges, as Qt's glyph cache keeps four positions a pixel.
int LargestDifference(const QImage& a, const QImage& b);
