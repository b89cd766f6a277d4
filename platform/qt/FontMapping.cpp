// Implemented: BFont to QFont (the application font's family, sans-serif hint, bold or regular
// weight), fractional sizes through point sizes on a device of known resolution.
#include "platform/qt/FontMapping.h"

#include <QGuiApplication>
#include <QImage>

#include "platform/interface/BFont.h"

namespace {

// 96 dpi: QImage rounds its resolution to whole dots per inch, and 3780 dots per metre rounds
// to exactly 96, where a point is 4/3 pixel.
constexpr int sDotsPerMeter = 3780;
constexpr qreal sPointsPerPixel = 72.0 / 96.0;

} // namespace

QFont ToQFont(const BFont& font)
{
	QFont qfont = QGuiApplication::font();
	qfont.setStyleHint(QFont::SansSerif);
	qfont.setWeight(font.Face() & B_BOLD_FACE ? QFont::Bold : QFont::Normal);
	qfont.setPointSizeF(font.Size() > 0 ? font.Size() * sPointsPerPixel : sPointsPerPixel);
	return qfont;
}

void SetFontResolution(QImage& image)
{
	image.setDotsPerMeterX(sDotsPerMeter);
	image.setDotsPerMeterY(sDotsPerMeter);
}

const QPaintDevice* FontMeasureDevice()
{
	static QImage sDevice = [] {
		QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
		SetFontResolution(image);
		return image;
	}();
	return &sDevice;
}
