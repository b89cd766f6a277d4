// Implemented: the image at device resolution, aliased fills (solid and 8 x 8 patterns) and lines
// with both end points, placed on device pixels by one rounding of unit edges, antialiased text, and the copy to the screen.
#include "platform/qt/BackingImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt/LaidOutText.h"

#include <QTransform>

namespace {

QImage PatternTile(const pattern& fill, QColor high, QColor low, bool keepLow)
{
	QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
	const QRgb lowPixel = keepLow ? qRgba(0, 0, 0, 0) : low.rgba();
	for (int y = 0; y < 8; ++y) {
		for (int x = 0; x < 8; ++x) {
			const bool set = fill.data[y] & (0x80 >> x);
			tile.setPixel(x, y, set ? high.rgba() : lowPixel);
		}
	}
	return tile;
}

bool IsAxisAligned(const BackingImage::Line& line)
{
	return line.start.x() == line.end.x() || line.start.y() == line.end.y();
}

} // namespace

void BackingImage::Resize(QSize size, qreal dpr)
{
	// Beyond any screen: a bigger view keeps a clipped picture rather than gigabytes.
	constexpr int kMaxSide = 8192;
	fRatio = dpr;
	// The unit edge beyond the last unit pixel, rounded as every edge is; Qt sizes the widget's
	// device pixels the same way.
	const QSize device(std::clamp(DeviceEdge(size.width()), 0, kMaxSide),
	                   std::clamp(DeviceEdge(size.height()), 0, kMaxSide));
	fPainter.reset();
	fImage = QImage(device, kFormat);
	fImage.setDevicePixelRatio(dpr);
	fImage.fill(Qt::white);
}

void BackingImage::AskUpdate(const QRect& changed)
{
	if (changed.isEmpty())
		return;
	const QRect asked = fAsked.united(changed);
	if (asked == fAsked)
		return;
	fAsked = asked;
	fWidget->update(fAsked);
}

QImage& BackingImage::DeviceView()
{
	// bits() first gives the image pixels of its own where a copy handed out shares them.
	uchar* const pixels = fImage.bits();
	if (fDeviceView.constBits() != pixels || fDeviceView.size() != fImage.size() ||
	    fDeviceView.bytesPerLine() != fImage.bytesPerLine()) {
		fPainter.reset();
		fDeviceView =
		    QImage(pixels, fImage.width(), fImage.height(), fImage.bytesPerLine(), fImage.format());
	}
	return fDeviceView;
}

QPainter& BackingImage::DevicePainter()
{
	QImage& view = DeviceView();
	if (fPainter == nullptr) {
		fPainter = std::make_unique<QPainter>(&view);
	} else {
		fPainter->setClipping(false);
		fPainter->resetTransform();
	}
	return *fPainter;
}

void BackingImage::Fill(const QRect& rect, QColor color)
{
	PaintDevice(rect, [&](QPainter& painter) {
		painter.setCompositionMode(QPainter::CompositionMode_Source);
		painter.fillRect(DeviceRect(rect), color);
		painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
	});
}

void BackingImage::FillPattern(const QRect& rect, const pattern& fill, QColor high, QColor low,
                               bool keepLow)
{
	PaintDevice(rect, [&](QPainter& painter) {
		QBrush brush(PatternTile(fill, high, low, keepLow));
		brush.setTransform(QTransform::fromScale(DevicePixelRatio(), DevicePixelRatio()));
		painter.fillRect(DeviceRect(rect), brush);
	});
}

void BackingImage::DrawLines(const std::vector<Line>& lines)
{
	if (lines.empty())
		return;
	QRect dirty;
	for (const Line& line : lines)
		dirty |= Span(line.start, line.end);
	PaintDevice(dirty, [&](QPainter& painter) {
		for (const Line& line : lines) {
			const QColor color = QColor::fromRgba(line.color);
			if (IsAxisAligned(line)) {
				painter.fillRect(DeviceRect(Span(line.start, line.end)), color);
				continue;
			}
			// Through the centres of the end points' unit pixels, a unit wide, with square caps
			// covering both ends.
			auto centre = [&](QPoint unit) { return QRectF(DeviceRect(QRect(unit, unit))).center(); };
			painter.setPen(QPen(color, DevicePixelRatio(), Qt::SolidLine, Qt::SquareCap));
			painter.drawLine(centre(line.start), centre(line.end));
		}
	});
}

void BackingImage::DrawText(QPointF start, const LaidOutText& text, qreal scale, QColor color,
                            std::optional<QColor> background)
{
	if (scale <= 0)
		return;
	// From the text's reference pixels, baseline at 0, to units.
	const QTransform placed = QTransform::fromTranslate(start.x(), start.y()).scale(scale, scale);
	const QRectF box =
	    placed.mapRect(QRectF(0, -text.Ascent(), text.Width(), text.Ascent() + text.Descent()));
	const QRect dirty = box.toAlignedRect().adjusted(-2, -2, 2, 2);
	auto draw = [&](QPainter& painter) { PaintText(painter, placed, text, color); };
	if (background) {
		// The glyphs' ink, which a text's line box often holds with room to spare: a label
		// whose line box reaches its key's bevel still goes straight into the image. The boxes
		// are looked up only where the painting's clip is not all background: the display's
		// text, over its strip just filled, needs none.
		auto ink = [&] { return placed.mapRect(text.InkBox()); };
		PaintAgainst(dirty, ink, *background, draw);
	} else {
		Paint(dirty, draw);
	}
}

void BackingImage::PaintText(QPainter& painter, const QTransform& placed, const LaidOutText& text,
                             QColor color)
{
	// A new painter has it on already; setting it again makes the engine redo its state.
	if (!painter.testRenderHint(QPainter::TextAntialiasing))
		painter.setRenderHint(QPainter::TextAntialiasing);
	painter.setTransform(placed, true);
	painter.setPen(color);
	text.Draw(painter, QPointF(0, 0));
}

void BackingImage::PrepareGlyphs(const LaidOutText& text, qreal scale, qreal devicePixelRatio)
{
	if (scale <= 0 || devicePixelRatio <= 0 || text.Width() <= 0)
		return;
	const qreal height = text.Ascent() + text.Descent();
	const QSizeF device = QSizeF(text.Width() + height, 2 * height) * scale * devicePixelRatio;
	QImage scratch(device.toSize() + QSize(4, 4), kFormat);
	QPainter painter(&scratch);
	painter.scale(devicePixelRatio, devicePixelRatio);
	// Qt keeps a glyph for each quarter of a device pixel it may start at across. The text goes
	// once to the middle of each quarter, so that rounding cannot put two into one.
	for (int quarter = 0; quarter < 4; ++quarter) {
		const qreal offset = (quarter + 0.5) / 4 / devicePixelRatio;
		painter.save();
		PaintText(painter,
		          QTransform::fromTranslate(offset, text.Ascent() * scale).scale(scale, scale),
		          text, Qt::black);
		painter.restore();
	}
}

// Two device pixels around: glyphs are placed and hinted at the device size, which may move
// their antialiased edges a pixel beyond the outline's box.
QRect BackingImage::DeviceReach(const QRectF& units) const
{
	if (units.isEmpty())
		return QRect();
	const qreal dpr = DevicePixelRatio();
	return QTransform::fromScale(dpr, dpr).mapRect(units).toAlignedRect().adjusted(-2, -2, 2, 2);
}

// Each row's bytes against those of a row that Qt fills with the pixel: the C library compares
// many pixels at a time, where asking the image for each pixel costs a call a pixel.
bool BackingImage::Holds(const QRect& device, QRgb pixel) const
{
	if (device.isEmpty())
		return true;
	QImage row(device.width(), 1, fImage.format());
	// Without memory for the row, the answer that is always safe: not only background.
	if (row.isNull())
		return false;
	row.fill(pixel);
	const qsizetype pixelBytes = fImage.depth() / 8;
	const size_t rowBytes = size_t(device.width() * pixelBytes);
	for (int y = device.top(); y <= device.bottom(); ++y) {
		if (std::memcmp(fImage.constScanLine(y) + device.left() * pixelBytes, row.constScanLine(0),
		                rowBytes) != 0)
			return false;
	}
	return true;
}

void BackingImage::CopyCovered(const QImage& colours, const QImage& coverage, QPoint at)
{
	for (int y = 0; y < colours.height(); ++y) {
		for (int x = 0; x < colours.width(); ++x) {
			if (qAlpha(coverage.pixel(x, y)) != 0)
				fImage.setPixel(at + QPoint(x, y), colours.pixel(x, y));
		}
	}
}

// In bands of 64 device rows: Qt 6 splits a copy of 96 rows or more among the threads of its
// pool, which it would then start for the first frame, at more cost than the copy itself.
void BackingImage::CopyTo(QPainter& painter, const QRect& area)
{
	fAsked = QRect();
	constexpr int kBandRows = 64;
	const qreal dpr = DevicePixelRatio();
	const int bandUnits = std::max(1, static_cast<int>(kBandRows / dpr));
	for (int top = area.top(); top <= area.bottom(); top += bandUnits) {
		const QRect band(area.left(), top, area.width(),
		                 std::min(bandUnits, area.bottom() + 1 - top));
		const QRectF source(band.x() * dpr, band.y() * dpr, band.width() * dpr,
		                    band.height() * dpr);
		painter.drawImage(QRectF(band), fImage, source);
	}
}
