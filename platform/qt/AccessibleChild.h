// AccessibleChild: the Qt accessible interface of one part that a drawn view describes (a key,
// a display): role, name, rectangle and state from the view's hooks, its actions, and for a
// text a read-only text interface without selection or caret. AccessibleChildren makes and
// deletes them; they have no QObject of their own.
#pragma once

#include <QAccessible>

#include <string>
#include <string_view>

#include "platform/interface/Accessible.h"
#include "platform/qt/AccessiblePart.h"

class BView;

class AccessibleChild : public AccessiblePart,
                        public QAccessibleActionInterface,
                        public QAccessibleTextInterface {
public:
	AccessibleChild(BView* view, int32 index);

	// The view's description of this child, read through its hook with the window locked; an
	// index the view no longer describes reads as a nameless button without actions.
	accessible_child Describe() const;
	// The child's text; empty unless it is a B_ACCESSIBLE_TEXT.
	QString CurrentText() const;
	std::string CurrentBytes() const;
	// What the child was last seen as, for telling what changed.
	const accessible_child& LastDescription() const { return fLastDescription; }
	void SetLastDescription(const accessible_child& child) { fLastDescription = child; }
	// Takes text, the child's text now, whose first keptBytes bytes are those it was last seen
	// with, and gives the change after the two texts' common start: its position, in the units of
	// CurrentText(), and the parts removed and inserted there; false when nothing changed. Only
	// what follows keptBytes is compared and converted.
	bool TakeText(std::string_view text, size_t keptBytes, int* position, QString* removed,
	              QString* inserted);

	QString text(QAccessible::Text type) const override;
	QRect rect() const override;
	QAccessible::Role role() const override;
	QAccessible::State state() const override;
	void* interface_cast(QAccessible::InterfaceType type) override;

	QStringList actionNames() const override;
	void doAction(const QString& actionName) override;
	// The keys that press it, by their names in the desktop's key bindings ("Return",
	// "BackSpace", "7").
	QStringList keyBindingsForAction(const QString& actionName) const override;

	void selection(int, int* startOffset, int* endOffset) const override;
	int selectionCount() const override { return 0; }
	void addSelection(int, int) override {}
	void removeSelection(int) override {}
	void setSelection(int, int, int) override {}
	int cursorPosition() const override { return 0; }
	void setCursorPosition(int) override {}
	QString text(int startOffset, int endOffset) const override;
	int characterCount() const override { return int(CurrentText().size()); }
	// On the screen, from the font's metrics; empty for a character that does not show.
	QRect characterRect(int offset) const override;
	int offsetAtPoint(const QPoint&) const override { return -1; }
	void scrollToSubstring(int, int) override {}
	QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
	QWidget* Owner() const override;

private:
	BView* fView;
	int32 fIndex;
	accessible_child fLastDescription;
	// The text last seen, as the view's bytes, and its length in CurrentText()'s units.
	std::string fLastText;
	qsizetype fLastLength = 0;
};
