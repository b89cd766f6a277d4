// BackingImage: a view's retained picture at device resolution. Every drawing call paints into
// it at once and then asks Qt to bring the changed area to the screen; the widget's paint
// event only copies the image. Fills and lines are placed on device pixels here: a unit edge u
// falls on the device edge round(u × ratio), and a line one unit wide covers the device pixels
// of its unit pixels, as a fill of them does. So fills and lines side by side meet without gap
// or overlap at any ratio, and the lines along a view's edges reach its last device pixels;
// at fractional ratios a unit pixel, and so a line, is one or the other of the two whole
// numbers of device pixels around the ratio wide, by where it lies.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/interface/GraphicsDefs.h"

class LaidOutText;

class BackingImage {
public:
	struct Line {
		QPoint start;
		QPoint end;
		QRgb color; // not premultiplied
	};

	explicit BackingImage(QWidget* widget) : fWidget(widget) {}

	// The image for a widget of size units at dpr device pixels per unit; the content is lost.
	void Resize(QSize size, qreal dpr);
	bool IsNull() const { return fImage.isNull(); }
	const QImage& Image() const { return fImage; }
	qreal DevicePixelRatio() const { return fRatio; }

	// Rectangles and points in pixels of units, edges included.
	void Fill(const QRect& rect, QColor color);
	void FillPattern(const QRect& rect, const pattern& fill, QColor high, QColor low, bool keepLow);
	void DrawLines(const std::vector<Line>& lines);
	// Text laid out at the reference size, drawn at scale times that size with its visual start
	// at the baseline point start. With a background (B_OP_COPY), the glyphs' edges blend against
	// it rather than against the image, so drawing a text over itself changes nothing.
	void DrawText(QPointF start, const LaidOutText& text, qreal scale, QColor color,
	              std::optional<QColor> background = std::nullopt);

	// Has Qt rasterise the glyphs of text as DrawText draws it at scale on an image of
	// devicePixelRatio, at each quarter of a device pixel a glyph may start at, into a scratch
	// image. Qt keeps the glyphs it rasterises, so the first DrawText of them then costs what a
	// later one does. Needs no backing image, so it may run when the view that asked is gone.
	static void PrepareGlyphs(const LaidOutText& text, qreal scale, qreal devicePixelRatio);

	// For the widget's paint event, which brings all changes asked for so far to the screen.
	void CopyTo(QPainter& painter, const QRect& area);

private:
	// Every drawing is opaque, so the picture keeps no alpha: the copy to the screen is then a
	// copy of rows, where a picture with alpha is blended pixel by pixel.
	static constexpr QImage::Format kFormat = QImage::Format_RGB32;

	static void PaintText(QPainter& painter, const QTransform& placed, const LaidOutText& text,
	                      QColor color);
	// Paints into the image with a painter in device pixels, then flushes dirty (units) to the
	// screen.
	template <typename Painting> void PaintDevice(const QRect& dirty, Painting&& painting)
	{
		if (fImage.isNull())
			return;
		painting(DevicePainter());
		AskUpdate(dirty);
	}
	// As PaintDevice, in units.
	template <typename Painting> void Paint(const QRect& dirty, Painting&& painting)
	{
		PaintDevice(dirty, [&](QPainter& painter) {
			painter.scale(DevicePixelRatio(), DevicePixelRatio());
			painting(painter);
		});
	}
	// As Paint, with each pixel the painting covers blended against background rather than
	// against the image. The painting is clipped to dirty and covers nothing outside reach()
	// (units). Where the image holds only background in all of dirty, or else in reach, the
	// painting goes straight into it; elsewhere it is made twice in layers over the device
	// pixels of dirty, once over background for the colours and once over nothing for the
	// coverage. reach is only asked for when dirty does not hold background throughout.
	template <typename Painting, typename Reach>
	void PaintAgainst(const QRect& dirty, Reach&& reach, QColor background, Painting&& painting)
	{
		const QRect device = DeviceRect(dirty) & fImage.rect();
		if (device.isEmpty())
			return;
		const QRgb low = background.rgba();
		auto paintWith = [&](QPainter& painter, QPoint origin) {
			painter.setClipRect(device.translated(-origin));
			painter.translate(-origin);
			painter.scale(DevicePixelRatio(), DevicePixelRatio());
			painting(painter);
		};
		auto paintInto = [&](QImage& layer) {
			QPainter painter(&layer);
			paintWith(painter, device.topLeft());
		};
		if (Holds(device, low) || Holds(DeviceReach(reach()) & device, low)) {
			paintWith(DevicePainter(), QPoint(0, 0));
		} else {
			QImage colours(device.size(), kFormat);
			colours.fill(low);
			paintInto(colours);
			QImage coverage(device.size(), QImage::Format_ARGB32_Premultiplied);
			coverage.fill(Qt::transparent);
			paintInto(coverage);
			CopyCovered(colours, coverage, device.topLeft());
		}
		AskUpdate(dirty);
	}
	// Has Qt bring changed (units) to the screen. Qt merges a rectangle that holds everything it
	// was asked for cheaply and any other by a full region union, so the widget is asked for the
	// bounding box of all changes since its last paint event, and not at all for a change that
	// box already holds.
	void AskUpdate(const QRect& changed);
	// The image's pixels at a device pixel ratio of 1, shared, not copied: a painter on it
	// works in device pixels. It is kept from one drawing to the next, so that the paint engine
	// Qt makes for an image at its first painting serves every later one. Painted on only
	// through this reference: a copy would paint into pixels of its own.
	QImage& DeviceView();
	// A painter on DeviceView(), without clip or transform. It is begun at its first use and
	// kept, since beginning one on an image costs much of what a key draws with it, and ended
	// before the pixels it paints go away (a resize, a detach) or the image does.
	QPainter& DevicePainter();
	// The device pixels a painting confined to units may touch, antialiasing included.
	QRect DeviceReach(const QRectF& units) const;
	// Whether every pixel of device (within the image) is pixel.
	bool Holds(const QRect& device, QRgb pixel) const;
	// Copies the pixels of colours that coverage covers into the image at at.
	void CopyCovered(const QImage& colours, const QImage& coverage, QPoint at);
	// The rectangle with both points as corners, both included.
	static QRect Span(QPoint a, QPoint b)
	{
		return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
		             QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
	}
	int DeviceEdge(int unit) const { return static_cast<int>(std::floor(unit * fRatio + 0.5)); }
	// The device pixels of a rectangle in units, edges included.
	QRect DeviceRect(const QRect& units) const
	{
		return QRect(QPoint(DeviceEdge(units.left()), DeviceEdge(units.top())),
		             QPoint(DeviceEdge(units.right() + 1) - 1, DeviceEdge(units.bottom() + 1) - 1));
	}

	QWidget* fWidget;
	QImage fImage;
	QImage fDeviceView; // see DeviceView()
	// Declared after the image it paints on, so that it ends first.
	std::unique_ptr<QPainter> fPainter; // see DevicePainter()
	// What the widget was asked to update since its last paint event: see AskUpdate().
	QRect fAsked;
	// The image's ratio, kept from its last resize.
	qreal fRatio = 1;
};
