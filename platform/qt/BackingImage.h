// BackingImage: a view's retained picture at device resolution. Every drawing call paints into
// it at once and then asks Qt to bring the changed area to the screen; the widget's paint
// event only copies the image. Fills and lines are placed on device pixels here: a unit edge u
// falls on the device edge round(u × ratio), so fills side by side meet without gap or overlap,
// and a line one unit wide is LineWidth() device pixels wide wherever it lies, also at
// fractional ratios, where the unit pixels themselves are one or two device pixels wide.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <optional>
#include <vector>

#include "platform/interface/GraphicsDefs.h"

class LaidOutText;

class BackingImage {
public:
	struct Line {
		QPoint start;
		QPoint end;
		QColor color;
	};

	explicit BackingImage(QWidget* widget) : fWidget(widget) {}

	// The image for a widget of size units at dpr device pixels per unit; the content is lost.
	void Resize(QSize size, qreal dpr);
	bool IsNull() const { return fImage.isNull(); }
	const QImage& Image() const { return fImage; }
	qreal DevicePixelRatio() const { return fImage.devicePixelRatio(); }
	// Device pixels across a line one unit wide: the whole device pixels in a unit, at least one.
	int LineWidth() const;

	// Rectangles and points in pixels of units, edges included.
	void Fill(const QRect& rect, QColor color);
	void FillPattern(const QRect& rect, const pattern& fill, QColor high, QColor low, bool keepLow);
	void DrawLines(const std::vector<Line>& lines);
	// Text laid out at the reference size, drawn at scale times that size with its visual start
	// at the baseline point start. With a background (B_OP_COPY), the glyphs' edges blend against
	// it rather than against the image, so drawing a text over itself changes nothing.
	void DrawText(QPointF start, const LaidOutText& text, qreal scale, QColor color,
	              std::optional<QColor> background = std::nullopt);

	// For the widget's paint event.
	void CopyTo(QPainter& painter, const QRect& area) const;

private:
	// Paints into the image, in units, then flushes dirty (units) to the screen.
	template <typename Painting> void Paint(const QRect& dirty, Painting&& painting)
	{
		if (fImage.isNull())
			return;
		{
			QPainter painter(&fImage);
			painting(painter);
		}
		fWidget->update(dirty);
	}
	// As Paint, with a painter in device pixels.
	template <typename Painting> void PaintDevice(const QRect& dirty, Painting&& painting)
	{
		if (fImage.isNull())
			return;
		{
			QImage device(fImage.bits(), fImage.width(), fImage.height(), fImage.bytesPerLine(),
			              fImage.format());
			QPainter painter(&device);
			painting(painter);
		}
		fWidget->update(dirty);
	}
	// As Paint, into a clear layer over the device pixels of dirty; each pixel the painting
	// covered then goes into the image blended against background by its coverage.
	template <typename Painting>
	void PaintAgainst(const QRect& dirty, QColor background, Painting&& painting)
	{
		const QRect device = DeviceRect(dirty) & fImage.rect();
		if (device.isEmpty())
			return;
		QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
		layer.fill(Qt::transparent);
		{
			QPainter painter(&layer);
			painter.translate(-device.topLeft());
			painter.scale(DevicePixelRatio(), DevicePixelRatio());
			painting(painter);
		}
		Blend(layer, device.topLeft(), background);
		fWidget->update(dirty);
	}
	void Blend(const QImage& layer, QPoint at, QColor background);
	int DeviceEdge(int unit) const;
	// The device pixels of a rectangle in units, edges included.
	QRect DeviceRect(const QRect& units) const;
	// The device pixels of an axis-aligned line: LineWidth() across, and along it the device
	// pixels of all its unit pixels, as a fill of them has; a point is LineWidth() square.
	QRect DeviceLine(QPoint start, QPoint end) const;

	QWidget* fWidget;
	QImage fImage;
};
