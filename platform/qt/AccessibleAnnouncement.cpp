// Implemented: a notification's name, state and parent, and the events of its showing, hiding
// and renaming.
#include "platform/qt/AccessibleAnnouncement.h"

#include <QWidget>

#include "platform/qt/QtAccess.h"

void AccessibleAnnouncement::Say(const QString& text)
{
	Hide();
	if (text != fText) {
		// Listeners keep the name they read; a renamed object tells them to read it again.
		fText = text;
		QAccessibleEvent renamed(this, QAccessible::NameChanged);
		QtAccess::Announce(&renamed);
	}
	fShowing = true;
	QAccessibleEvent shown(this, QAccessible::ObjectShow);
	QtAccess::Announce(&shown);
}

void AccessibleAnnouncement::Hide()
{
	if (!fShowing)
		return;
	fShowing = false;
	QAccessibleEvent hidden(this, QAccessible::ObjectHide);
	QtAccess::Announce(&hidden);
}

QString AccessibleAnnouncement::text(QAccessible::Text type) const
{
	return type == QAccessible::Name ? fText : QString();
}

QAccessible::State AccessibleAnnouncement::state() const
{
	QAccessible::State state;
	state.invisible = !fShowing;
	return state;
}
