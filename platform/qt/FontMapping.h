// The mapping from a BFont to the QFont that draws it, and the paint device that fonts are
// measured on, so that one unit of font size is one pixel of em height.
#pragma once

#include <QFont>

class BFont;
class QImage;
class QPaintDevice;

// The font at exactly font.Size() pixels on a device of kFontDeviceDpi.
QFont ToQFont(const BFont& font);
// Gives image the resolution that ToQFont assumes.
void SetFontResolution(QImage& image);
// A small image of that resolution to measure text on.
const QPaintDevice* FontMeasureDevice();
