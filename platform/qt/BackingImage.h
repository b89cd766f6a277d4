// BackingImage: a view's retained picture at device resolution. Every drawing call paints into
// it at once and then asks Qt to bring the changed area to the screen; the widget's paint
// event only copies the image.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <vector>

#include "platform/interface/GraphicsDefs.h"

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

	// Rectangles and points in pixels of units, edges included.
	void Fill(const QRect& rect, QColor color);
	void FillPattern(const QRect& rect, const pattern& fill, QColor high, QColor low, bool keepLow);
	void DrawLines(const std::vector<Line>& lines);
	// font at scale times its pixel size.
	void DrawText(QPointF baseline, const QString& text, const QFont& font, qreal scale,
	              QColor color);

	// For the widget's paint event.
	void CopyTo(QPainter& painter, const QRect& area) const;

private:
	// Paints into the image, then flushes dirty (units) to the screen.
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

	QWidget* fWidget;
	QImage fImage;
};
