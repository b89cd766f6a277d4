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
// 2. Where the shown side has no such letter, one run of the other direction is taken to reach
//    from the text's start to its end, and what shows is that run's far end next to the shown
//    side: the join of the text's two ends, each cut at a letter of the run's direction.
// 3. Otherwise where the width is enough, which keeps the levels where the text has no strong
//    letter at all: every character then has the paragraph's level.
// A text short enough is laid out whole where 1 finds no cut.
#include "platform/qt/LaidOutText.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <optional>

namespace {

// The first strong character, which sets the paragraph's direction, is looked for in this much
// of a text's start; a text without one there runs left to right. The bound keeps the look short
// on any text the display can hold.
constexpr size_t kDirectionBytes = 1 << 20;
// Of a long text at most this much of each end is looked at and laid out, and a text up to twice
// as long is laid out whole where no cut is found, which Qt's layout and drawing still do within
// a key's time. The cuts above are looked for within it.
constexpr size_t kSideBytes = 32 << 10;
// The first part tried; it grows by doubling until it is wide enough.
constexpr qsizetype kFirstWindow = 256;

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
	qsizetype cut = sides.end.size() - size;
	if (sides.end.at(cut).isLowSurrogate())
		cut--;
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
	const bool rightToLeft = IsRightToLeft(text);
	const bool whole = text.size() <= 2 * kSideBytes;
	const Sides sides = whole ? Sides{FromUtf8(text), FromUtf8(text), true}
	                          : Sides{FromUtf8(StartOf(text, kSideBytes)),
	                                  FromUtf8(EndOf(text, kSideBytes)), false};
	const qsizetype shownSideSize = rightToLeft ? sides.start.size() : sides.end.size();
	std::optional<LaidOutText> widest;
	for (qsizetype size = kFirstWindow; size < shownSideSize; size *= 2) {
		const QString part =
		    rightToLeft ? RightToLeftPart(sides, size) : LeftToRightPart(sides, size);
		widest = LaidOutText(part, font, rightToLeft);
		if (widest->Width() >= room)
			return std::move(*widest);
		size = std::max(size, part.size());
	}
	// Nothing looked at was wide enough: a text no longer than its two sides is laid out whole, a
	// longer one from the widest part.
	if (!widest || whole)
		return LaidOutText(sides.start, font, rightToLeft);
	return std::move(*widest);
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
