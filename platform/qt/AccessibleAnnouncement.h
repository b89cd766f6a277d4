// AccessibleAnnouncement: what a drawn view's part has to say that a screen reader would not
// say of itself, such as a result that replaced a display's text. To assistive technology it
// is a notification inside the view, without extents, that shows with the text to say and
// hides again; screen readers speak a notification when it shows. AccessibleChildren makes it
// when a view first has something to say, and deletes it.
#pragma once

#include <QAccessible>

class QWidget;

class AccessibleAnnouncement : public QAccessibleInterface {
public:
	explicit AccessibleAnnouncement(QWidget* widget) : fWidget(widget) {}

	// Hides what was said before, then shows text.
	void Say(const QString& text);
	// Hides what was said, which the next edit makes stale.
	void Hide();

	bool isValid() const override { return true; }
	QObject* object() const override { return nullptr; }
	QWindow* window() const override;
	QAccessibleInterface* childAt(int, int) const override { return nullptr; }
	QAccessibleInterface* parent() const override;
	QAccessibleInterface* child(int) const override { return nullptr; }
	int childCount() const override { return 0; }
	int indexOfChild(const QAccessibleInterface*) const override { return -1; }
	QString text(QAccessible::Text type) const override;
	void setText(QAccessible::Text, const QString&) override {}
	QRect rect() const override { return QRect(); }
	QAccessible::Role role() const override { return QAccessible::Notification; }
	QAccessible::State state() const override;

private:
	QWidget* fWidget;
	QString fText;
	bool fShowing = false;
};
