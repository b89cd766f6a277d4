// LaidOutText: UTF-8 text laid out on one line by Qt's text layout at a font's reference size,
// in the direction of its first strong character. A text drawn flush right is laid out only
// from the part that can show, so that its cost follows the view's width, not the text's length.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <string_view>

class QPainter;

class LaidOutText {
public:
	// The whole text.
	LaidOutText(std::string_view text, const QFont& font);

	// The part of a text drawn flush right that shows within room reference pixels to the left
	// of its end: laid out and drawn flush right, it gives the picture that the whole text gives
	// there. Its width is at least room, or the whole text's.
	static LaidOutText FlushRight(std::string_view text, const QFont& font, qreal room);

	// In reference pixels.
	qreal Width() const { return fWidth; }
	qreal Ascent() const { return fAscent; }
	qreal Descent() const { return fDescent; }

	// The box that holds the glyphs' outlines, in reference pixels from the baseline point the
	// line is drawn at; empty for blanks.
	QRectF InkBox() const;

	// Draws the line with its visual start at the baseline point start.
	void Draw(QPainter& painter, QPointF start) const;

private:
	LaidOutText(const QString& text, const QFont& font, bool rightToLeft);

	std::unique_ptr<QTextLayout> fLayout;
	qreal fWidth = 0;
	qreal fAscent = 0;
	qreal fDescent = 0;
};
