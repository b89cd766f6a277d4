// Implemented: the accessible interface of a described part: name, description, rectangle in
// screen pixels, role (push button, text, label), state, the press action and its keys, and
// the text interface of a read-only text with its characters' rectangles. Not implemented:
// selection, caret, hit testing of characters, text attributes.
#include "platform/qt/AccessibleChild.h"

#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/interface/BView.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/Geometry.h"
#include "platform/qt/LaidOutText.h"
#include "platform/qt/QtAccess.h"
#include "platform/qt/ViewLock.h"

namespace {

// The names a key byte's keys have in the desktop's key bindings (X key names); a character is
// its own name.
QStringList KeyNames(uint8 byte)
{
	// Enter yields two names because the main and the keypad key both send its byte. A printable
	// byte such as 0x37 yields "7"; Tab, or a byte of a multi-byte character, yields no name.
	switch (byte) {
	case B_ENTER:
		return {QStringLiteral("Return"), QStringLiteral("KP_Enter")};
	case B_BACKSPACE:
		return {QStringLiteral("BackSpace")};
	case B_LEFT_ARROW:
		return {QStringLiteral("Left")};
	case B_ESCAPE:
		return {QStringLiteral("Escape")};
	case B_SPACE:
		return {QStringLiteral("space")};
	default:
		if (byte > B_SPACE && byte < B_DELETE)
			return {QString(QLatin1Char(char(byte)))};
		return {};
	}
}

} // namespace

// Records the baseline that TakeText compares with. fLastText holds UTF-8 bytes, while fLastLength
// counts the UTF-16 units that Qt's text offsets use.
AccessibleChild::AccessibleChild(BView* view, int32 index) : fView(view), fIndex(index)
{
	fLastDescription = Describe();
	fLastText = CurrentBytes();
	fLastLength = CurrentText().size();
}

// Asks the view afresh on each call, so nothing here goes stale. On failure a new default
// description is returned, not the one the view may have partly filled.
accessible_child AccessibleChild::Describe() const
{
	accessible_child child;
	ViewLock lock(fView);
	if (!fView->GetAccessibleChild(fIndex, &child))
		return accessible_child();
	return child;
}

std::string AccessibleChild::CurrentBytes() const
{
	ViewLock lock(fView);
	accessible_child child;
	if (!fView->GetAccessibleChild(fIndex, &child) || child.role != B_ACCESSIBLE_TEXT)
		return std::string();
	const BString text = fView->AccessibleChildText(fIndex);
	return std::string(text.String(), size_t(text.Length()));
}

QString AccessibleChild::CurrentText() const
{
	const std::string text = CurrentBytes();
	return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Reports the step from the remembered text to the new one as a single change reaching to the end.
// With keptBytes 0, "12+3" to "12-3" gives position 2, removed "+3" and inserted "-3". Equal texts
// return false and leave the outputs untouched.
bool AccessibleChild::TakeText(std::string_view text, size_t keptBytes, int* position,
                               QString* removed, QString* inserted)
{
	const std::string_view last = fLastText;
	// The first keptBytes bytes are taken as unchanged without comparing them, so a caller that
	// passes too many hides a change. The minimum keeps the comparison inside both texts.
	size_t common = std::min({keptBytes, last.size(), text.size()});
	common += size_t(std::mismatch(last.begin() + common, last.end(), text.begin() + common,
	                               text.end())
	                     .first -
	                 (last.begin() + common));
	if (common == last.size() && common == text.size())
		return false;
	// The change starts at a character of both.
	const auto continues = [](std::string_view bytes, size_t at) {
		return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
	};
	// Steps back over UTF-8 continuation bytes (10xxxxxx), which cannot be decoded alone. From C3
	// A9 to C3 A8 one byte matches, but the change must start at 0.
	while (common > 0 && (continues(last, common) || continues(text, common)))
		common--;
	*removed = QString::fromUtf8(last.data() + common, qsizetype(last.size() - common));
	*inserted = QString::fromUtf8(text.data() + common, qsizetype(text.size() - common));
	*position = int(fLastLength - removed->size());
	// Only the tail is replaced, and the new length is the position plus the inserted units, so
	// the unchanged start is never decoded again.
	fLastText.replace(common, std::string::npos, text.substr(common));
	fLastLength = *position + inserted->size();
	return true;
}

QWidget* AccessibleChild::Owner() const
{
	return QtAccess::Widget(fView);
}

QString AccessibleChild::text(QAccessible::Text type) const
{
	switch (type) {
	case QAccessible::Name:
		return QString::fromUtf8(Describe().name.String());
	case QAccessible::Description:
		return QString::fromUtf8(Describe().description.String());
	default:
		return QString();
	}
}

QRect AccessibleChild::rect() const
{
	const QWidget* widget = QtAccess::Widget(fView);
	const QRect frame = ToPixelRect(Describe().frame);
	return QRect(widget->mapToGlobal(frame.topLeft()), frame.size());
}

QAccessible::Role AccessibleChild::role() const
{
	switch (Describe().role) {
	case B_ACCESSIBLE_TEXT:
		return QAccessible::EditableText;
	case B_ACCESSIBLE_LABEL:
		return QAccessible::StaticText;
	default:
		return QAccessible::Button;
	}
}

QAccessible::State AccessibleChild::state() const
{
	const accessible_child child = Describe();
	QAccessible::State state;
	state.disabled = (child.state & B_ACCESSIBLE_DISABLED) != 0;
	if (child.role == B_ACCESSIBLE_TEXT) {
		state.readOnly = (child.state & B_ACCESSIBLE_READ_ONLY) != 0;
		state.editable = !state.readOnly;
	}
	// A part without a valid frame counts as invisible even while its widget shows.
	state.invisible = !QtAccess::Widget(fView)->isVisible() || !child.frame.IsValid();
	return state;
}

// The casts matter: the caller turns the void pointer back into the interface type, so it must
// point at that base. The action interface is offered for every role, and actionNames tells
// whether there is anything to do.
void* AccessibleChild::interface_cast(QAccessible::InterfaceType type)
{
	if (type == QAccessible::ActionInterface)
		return static_cast<QAccessibleActionInterface*>(this);
	if (type == QAccessible::TextInterface && Describe().role == B_ACCESSIBLE_TEXT)
		return static_cast<QAccessibleTextInterface*>(this);
	return nullptr;
}

// The one gate for pressing: keyBindingsForAction and doAction both consult it, so a disabled part
// offers no keys and ignores a press.
QStringList AccessibleChild::actionNames() const
{
	const accessible_child child = Describe();
	if ((child.actions & B_ACCESSIBLE_PRESS) == 0 || (child.state & B_ACCESSIBLE_DISABLED) != 0)
		return {};
	return {pressAction()};
}

QStringList AccessibleChild::keyBindingsForAction(const QString& actionName) const
{
	if (!actionNames().contains(actionName))
		return {};
	BString keys;
	{
		ViewLock lock(fView);
		keys = fView->AccessibleChildKeys(fIndex);
	}
	QStringList names;
	// Names do not match bytes one to one: "=" followed by B_ENTER gives "=", "Return" and
	// "KP_Enter".
	for (int32 i = 0; i < keys.Length(); i++)
		names += KeyNames(uint8(keys.String()[i]));
	return names;
}

void AccessibleChild::doAction(const QString& actionName)
{
	if (!actionNames().contains(actionName))
		return;
	ViewLock lock(fView);
	fView->PerformAccessibleAction(fIndex, B_ACCESSIBLE_PRESS);
}

// A character's box lies between two measured widths: the text from it to the end, and the text
// after it. With line.end.x 200, scale 2 and widths 30 and 20, it runs from 140 to 160.
QRect AccessibleChild::characterRect(int offset) const
{
	const accessible_child child = Describe();
	const QString text = CurrentText();
	if (!child.line || offset < 0 || offset >= text.size())
		return QRect();
	// Drawn flush right, a character starts where the rest of the line from it does. Of a long
	// line only what can show is measured: a character beyond the view's left edge has no box.
	const accessible_text_line& line = *child.line;
	const QFont font = ReferenceQFont(line.font);
	const qreal scale = ReferenceScale(line.font);
	// Widths are measured in the reference font's units, so the room is divided by the scale here
	// and the widths are multiplied by it below.
	const qreal room = line.end.x / scale;
	const auto widthFrom = [&](int from) {
		const QByteArray rest = text.mid(from).toUtf8();
		return LaidOutText::FlushRight(std::string_view(rest.constData(), size_t(rest.size())),
		                               font, room)
		    .Width();
	};
	const qreal startWidth = widthFrom(offset);
	// The character would start left of x = 0.
	if (startWidth > room)
		return QRect();
	font_height height;
	line.font.GetHeight(&height);
	// For the last character the second width is that of an empty text, which puts the right edge
	// at line.end.x. Ascent and descent come from the line's own font and need no scaling.
	const QRectF box(
	    QPointF(line.end.x - startWidth * scale, line.end.y - height.ascent),
	    QPointF(line.end.x - widthFrom(offset + 1) * scale, line.end.y + height.descent));
	const QWidget* widget = QtAccess::Widget(fView);
	return box.toAlignedRect().translated(widget->mapToGlobal(QPoint(0, 0)));
}

void AccessibleChild::selection(int, int* startOffset, int* endOffset) const
{
	*startOffset = 0;
	*endOffset = 0;
}

// A negative or too large end means the end of the text. The end is settled first because it
// bounds the start: of five characters, (3, -1) gives the last two and (4, 2) gives nothing.
QString AccessibleChild::text(int startOffset, int endOffset) const
{
	const QString text = CurrentText();
	if (endOffset < 0 || endOffset > text.size())
		endOffset = int(text.size());
	startOffset = std::clamp(startOffset, 0, endOffset);
	return text.mid(startOffset, endOffset - startOffset);
}

// The whole text is reported as one run without attributes, so a reader stepping from run to run
// is done after one.
QString AccessibleChild::attributes(int, int* startOffset, int* endOffset) const
{
	*startOffset = 0;
	*endOffset = characterCount();
	return QString();
}
