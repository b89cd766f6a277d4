// Implemented: one-line layout of UTF-8 text, whole or from the part of a flush-right text that
// shows, for left-to-right and right-to-left paragraphs alike.
//
// A flush-right text whose paragraph runs left to right (its first strong character does) shows
// its logical end at the right; one that runs right to left shows its logical start. What is laid
// out is the part nearest that side, grown until it is wider than the room, and cut where the
// bidirectional algorithm gives every kept character the level it has in the whole text, so that
// the cut side lies at the far left, beyond the room:
// 1. Before a left-to-right letter (a left-to-right paragraph keeps everything after it as it
//    is), or after a right-to-left letter (a right-to-left paragraph keeps everything before it).
//    Of a left-to-right paragraph, also at the part's own start when the last character before
//    it that sets or carries a direction is a left-to-right letter or there is none: what is
//    kept then sees the same left-to-right context as in the whole text.
// 2. Where the shown side has no such letter, one run of the other direction is taken to reach
//    from the text's start to its end, and what shows is that run's far end next to the shown
//    side: the join of the text's two ends, each cut at a letter of the run's direction.
// 3. Otherwise where the width is enough, which keeps the levels where the text has no strong
//    letter at all: every character then has the paragraph's level.
// Only a few times the part's length of each end of the text is looked at, the paragraph's
// direction included, so that a key costs what shows, whatever the text's length; a text short
// enough is laid out whole where 1 finds no cut.
#include "platform/qt/LaidOutText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The first strong character, which sets the paragraph's direction of a text laid out whole, is
// looked for in this much of its start; a text without one there runs left to right.
constexpr size_t kDirectionBytes = 1 << 20;
// Of a text drawn flush right this many bytes per unit of the part tried are looked at on each
// side: room for the part in any script (up to three bytes a unit), and in the common scripts for
// the letters before it that decide where it is cut. A text up to twice as long is looked at
// whole.
constexpr size_t kLookBytesPerUnit = 4;
// A part is not grown beyond this much of each side: a text whose characters are too narrow to
// fill the room with it (marks without width) shows the widest part tried.
constexpr size_t kMostLookBytes = 32 << 10;
// The part tried first holds as many units as the room takes of characters of the font's average
// width (the room has an em or two to spare), at least this many; it grows by doubling until it
// is wide enough.
constexpr qsizetype kFirstWindow = 16;

bool IsUtf8Continuation(char c)
{
	return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The last at most bytes bytes of text, from the start of a character.
std::string_view EndOf(std::string_view text, size_t bytes)
{
	size_t start = text.size() > bytes ? text.size() - bytes : 0;
	while (start < text.size() && IsUtf8Continuation(text[start]))
		start++;
	return text.substr(start);
}

// The first at most bytes bytes of text, to the end of a character.
std::string_view StartOf(std::string_view text, size_t bytes)
{
	size_t end = std::min(text.size(), bytes);
	while (end > 0 && end < text.size() && IsUtf8Continuation(text[end]))
		end--;
	return text.substr(0, end);
}

QString FromUtf8(std::string_view text)
{
	return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsRightToLeft(std::string_view text)
{
	return FromUtf8(StartOf(text, kDirectionBytes)).isRightToLeft();
}

// The bidirectional class of the character that starts at index; a low surrogate starts none.
QChar::Direction DirectionAt(const QString& text, qsizetype index)
{
	const QChar c = text.at(index);
	if (c.isLowSurrogate())
		return QChar::DirBN;
	if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
		return QChar::direction(QChar::surrogateToUcs4(c, text.at(index + 1)));
	return c.direction();
}

bool IsLeftToRightLetter(QChar::Direction direction)
{
	return direction == QChar::DirL;
}

bool IsRightToLeftLetter(QChar::Direction direction)
{
	return direction == QChar::DirR || direction == QChar::DirAL;
}

// What sets or carries a direction for the characters after it: strong letters, Arabic numbers
// (neutrals next to them count as right to left) and the explicit embeddings, overrides and
// isolates with their ends.
bool IsDirectional(QChar::Direction direction)
{
	switch (direction) {
	case QChar::DirL:
	case QChar::DirR:
	case QChar::DirAL:
	case QChar::DirAN:
	case QChar::DirLRE:
	case QChar::DirLRO:
	case QChar::DirRLE:
	case QChar::DirRLO:
	case QChar::DirPDF:
	case QChar::DirLRI:
	case QChar::DirRLI:
	case QChar::DirFSI:
	case QChar::DirPDI:
		return true;
	default:
		return false;
	}
}

// What a right-to-left paragraph lays out left to right inside it: letters and numbers.
bool IsLeftToRightRunPart(QChar::Direction direction)
{
	return direction == QChar::DirL || direction == QChar::DirEN || direction == QChar::DirAN;
}

// The last index at or before from, or the first at or after it, that starts a character of a
// class that is, or -1.
template <typename Is> qsizetype LastAtOrBefore(const QString& text, qsizetype from, Is is)
{
	for (qsizetype i = std::min(from, text.size() - 1); i >= 0; i--) {
		if (is(DirectionAt(text, i)))
			return i;
	}
	return -1;
}

template <typename Is> qsizetype FirstAtOrAfter(const QString& text, qsizetype from, Is is)
{
	for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); i++) {
		if (is(DirectionAt(text, i)))
			return i;
	}
	return -1;
}

qsizetype CharacterEnd(const QString& text, qsizetype index)
{
	return index + (text.at(index).isHighSurrogate() ? 2 : 1);
}

// The two ends of a text, as far as they are looked at; both the whole text where it is no
// longer than the two.
struct Sides {
	QString start;
	QString end;
	bool whole;
};

// Of a left-to-right paragraph, a part of at least size units at its end, cut as the file's
// comment says.
QString LeftToRightPart(const Sides& sides, qsizetype size)
{
	qsizetype cut = sides.end.size() - size;
	if (sides.end.at(cut).isLowSurrogate())
		cut--;
	const qsizetype context = LastAtOrBefore(sides.end, cut - 1, IsDirectional);
	if (context >= 0 ? IsLeftToRightLetter(DirectionAt(sides.end, context)) : true)
		return sides.end.sliced(cut);
	const qsizetype letter =
	    LastAtOrBefore(sides.end, sides.end.size() - size, IsLeftToRightLetter);
	if (letter >= 0)
		return sides.end.sliced(letter);
	const qsizetype runStart = FirstAtOrAfter(sides.start, size - 1, IsRightToLeftLetter);
	const qsizetype runEnd = LastAtOrBefore(sides.end, sides.end.size(), IsRightToLeftLetter);
	if (sides.whole)
		return sides.end;
	if (runStart >= 0 && runEnd >= 0)
		return sides.start.first(CharacterEnd(sides.start, runStart)) + sides.end.sliced(runEnd);
	return sides.end.sliced(cut);
}

// Of a right-to-left paragraph, a part of at least size units at its start, cut likewise.
QString RightToLeftPart(const Sides& sides, qsizetype size)
{
	const qsizetype letter = FirstAtOrAfter(sides.start, size - 1, IsRightToLeftLetter);
	if (letter >= 0)
		return sides.start.first(CharacterEnd(sides.start, letter));
	const qsizetype lastLetter =
	    LastAtOrBefore(sides.start, sides.start.size(), IsRightToLeftLetter);
	const qsizetype runEnd =
	    LastAtOrBefore(sides.end, sides.end.size() - size, IsLeftToRightRunPart);
	if (sides.whole)
		return sides.start;
	if (lastLetter >= 0 && runEnd >= 0)
		return sides.start.first(CharacterEnd(sides.start, lastLetter)) + sides.end.sliced(runEnd);
	qsizetype cut = size;
	if (sides.start.at(cut).isLowSurrogate())
		cut++;
	return sides.start.first(cut);
}

// The two ends of text looked at for a part of size units, or the whole text.
Sides SidesFor(std::string_view text, qsizetype size)
{
	const size_t look = kLookBytesPerUnit * size_t(size);
	if (text.size() <= 2 * look)
		return Sides{FromUtf8(text), FromUtf8(text), true};
	return Sides{FromUtf8(StartOf(text, look)), FromUtf8(EndOf(text, look)), false};
}

// The units of the first part tried for room reference pixels.
qsizetype FirstWindow(const QFont& font, qreal room)
{
	const qreal average = QFontMetricsF(font).averageCharWidth();
	if (!(average > 0) || !(room > 0))
		return kFirstWindow;
	const qreal units = std::ceil(room / average);
	return units < qreal(kFirstWindow) ? kFirstWindow : qsizetype(std::min(units, qreal(1 << 20)));
}

} // namespace

LaidOutText::LaidOutText(std::string_view text, const QFont& font)
    : LaidOutText(FromUtf8(text), font, IsRightToLeft(text))
{
}

LaidOutText::LaidOutText(const QString& text, const QFont& font, bool rightToLeft)
    : fLayout(std::make_unique<QTextLayout>(text, font))
{
	QTextOption option;
	option.setWrapMode(QTextOption::NoWrap);
	option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
	fLayout->setTextOption(option);
	fLayout->setCacheEnabled(true);
	fLayout->beginLayout();
	QTextLine line = fLayout->createLine();
	fLayout->endLayout();
	if (line.isValid()) {
		fWidth = line.naturalTextWidth();
		fAscent = line.ascent();
		fDescent = line.descent();
	}
}

LaidOutText LaidOutText::FlushRight(std::string_view text, const QFont& font, qreal room)
{
	std::optional<LaidOutText> widest;
	for (qsizetype size = FirstWindow(font, room);; size *= 2) {
		const Sides sides = SidesFor(text, size);
		const bool rightToLeft = sides.start.isRightToLeft();
		const qsizetype shownSideSize = rightToLeft ? sides.start.size() : sides.end.size();
		// The whole text is no longer than the part: laid out whole. Of a longer text nothing
		// looked at was wide enough: the widest part.
		if (size >= shownSideSize) {
			if (!widest || sides.whole)
				return LaidOutText(sides.start, font, rightToLeft);
			return std::move(*widest);
		}
		const QString part =
		    rightToLeft ? RightToLeftPart(sides, size) : LeftToRightPart(sides, size);
		widest = LaidOutText(part, font, rightToLeft);
		if (widest->Width() >= room || kLookBytesPerUnit * size_t(size) > kMostLookBytes)
			return std::move(*widest);
		size = std::max(size, part.size());
	}
}

QRectF LaidOutText::InkBox() const
{
	QRectF ink;
	for (const QGlyphRun& run : fLayout->glyphRuns()) {
		const QRawFont font = run.rawFont();
		const QList<quint32> glyphs = run.glyphIndexes();
		const QList<QPointF> positions = run.positions();
		for (qsizetype i = 0; i < std::min(glyphs.size(), positions.size()); ++i)
			ink |= font.boundingRect(glyphs[i]).translated(positions[i]);
	}
	// Glyphs without outlines (bitmaps) have no box: then the whole line box.
	if (ink.isEmpty() && !fLayout->text().trimmed().isEmpty())
		return QRectF(0, -fAscent, fWidth, fAscent + fDescent);
	return ink.translated(0, -fAscent);
}

void LaidOutText::Draw(QPainter& painter, QPointF start) const
{
	const QTextLine line = fLayout->lineAt(0);
	if (line.isValid())
		line.draw(&painter, QPointF(start.x(), start.y() - fAscent));
}
