// The calculator's default first frame drawn with plain Qt, for the bare reference programs: the
// black display strip with its text flush right, the keypad in its base colour with the bevel
// lines, and the 20 labels in the desktop's sans-serif at bold weight, at the calculator's
// sizes and places. Header only: each reference program is one source file and this.
#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QString>

namespace calculator_frame {

constexpr int kWidth = 221; // the calculator's default window, 220 x 140 units with both edges
constexpr int kHeight = 141;
constexpr int kColumns = 5;
constexpr int kRows = 4;
constexpr qreal kStripHeight = 28; // a fifth of 140
constexpr qreal kKeyWidth = 44;
constexpr qreal kKeyHeight = 28;
constexpr qreal kTextSizeRatio = 0.6;
constexpr qreal kBaselineRatio = (1 - kTextSizeRatio) / 2;
const QColor kStripColour(0, 0, 0);
const QColor kBaseColour(51, 102, 152);
const QColor kLightColour(64, 128, 190);
const QColor kDarkColour(38, 77, 114);
const char* const kLabels[] = {"7", "8", "9", "(", ")", "4", "5", "6", "*", "/",
                               "1", "2", "3", "+", "-", "0", ".", "BS", "=", "C"};

inline QFont BoldFont(qreal pixelSize)
{
	QFont font = QGuiApplication::font();
	font.setStyleHint(QFont::SansSerif);
	font.setWeight(QFont::Bold);
	font.setPixelSize(qRound(pixelSize));
	return font;
}

// The strip: rows 0 to 28, the shared row included.
inline QRect StripRect()
{
	return QRect(0, 0, kWidth, int(kStripHeight) + 1);
}

inline void PaintStrip(QPainter& painter, const QString& text)
{
	painter.fillRect(StripRect(), kStripColour);
	painter.setFont(BoldFont(kStripHeight * kTextSizeRatio));
	painter.setPen(Qt::white);
	const qreal width = painter.fontMetrics().horizontalAdvance(text);
	painter.drawText(QPointF(kWidth - 1 - width, kStripHeight - kStripHeight * kBaselineRatio),
	                 text);
}

inline void PaintKeypad(QPainter& painter)
{
	painter.fillRect(QRect(0, int(kStripHeight), kWidth, kHeight - int(kStripHeight)),
	                 kBaseColour);
	for (int c = 0; c <= kColumns; c++) {
		const int x = int(kKeyWidth * c);
		if (c > 0)
			painter.fillRect(QRect(x - 1, int(kStripHeight), 1, kHeight), kDarkColour);
		if (c < kColumns)
			painter.fillRect(QRect(x, int(kStripHeight), 1, kHeight), kLightColour);
	}
	for (int r = 0; r <= kRows; r++) {
		const int y = int(kStripHeight + kKeyHeight * r);
		painter.fillRect(QRect(0, y - 1, kWidth, 1), kDarkColour);
		if (r < kRows)
			painter.fillRect(QRect(0, y, kWidth, 1), kLightColour);
	}
	painter.setFont(BoldFont(kKeyHeight * kTextSizeRatio));
	painter.setPen(Qt::white);
	for (int i = 0; i < kColumns * kRows; i++) {
		const QString label = QString::fromLatin1(kLabels[i]);
		const qreal width = painter.fontMetrics().horizontalAdvance(label);
		const qreal x = kKeyWidth * (i % kColumns) + kKeyWidth / 2 - width / 2;
		const qreal y = kStripHeight + kKeyHeight * (i / kColumns + 1) - kKeyHeight * kBaselineRatio;
		painter.drawText(QPointF(x, y), label);
	}
}

} // namespace calculator_frame
