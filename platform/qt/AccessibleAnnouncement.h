// AccessibleAnnouncement: what a drawn view's part has to say that a screen reader would not
// say of itself, such as a result that replaced a display's text. To assistive technology it
// is a notification inside the view, without extents, that shows with the text to say and
// hides again; screen readers speak a notification when it shows. AccessibleChildren makes it
// when a view first has something to say, and deletes it.
#pragma once

#include "platform/qt/AccessiblePart.h"

class AccessibleAnnouncement : public AccessiblePart {
public:
	explicit AccessibleAnnouncement(QWidget* widget) : fWidget(widget) {}

	// Hides what was said before, then shows text.
	void Say(const QString& text);
	// Hides what was said, which the next edit makes stale.
	void Hide();

	QString text(QAccessible::Text type) const override;
	QRect rect() const override { return QRect(); }
	QAccessible::Role role() const override { return QAccessible::Notification; }
	QAccessible::State state() const override;

protected:
	QWidget* Owner() const override { return fWidget; }

private:
	QWidget* fWidget;
	QString fText;
	bool fShowing = false;
};
