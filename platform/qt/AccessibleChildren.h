// AccessibleChildren: the accessible interfaces of the parts one drawn view describes, made
// when assistive technology first asks for one and kept by index, so that it sees the same
// object each time, until the part or the view goes. Tells Qt's accessibility what changed
// when the view says its children or a text changed.
#pragma once

#include <QAccessible>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/interface/Accessible.h"
#include "platform/support/SupportDefs.h"

class AccessibleAnnouncement;
class AccessibleChild;
class BView;
class QWidget;

class AccessibleChildren {
public:
	AccessibleChildren(BView* view, QWidget* widget) : fView(view), fWidget(widget) {}
	~AccessibleChildren();
	AccessibleChildren(const AccessibleChildren&) = delete;
	AccessibleChildren& operator=(const AccessibleChildren&) = delete;

	// The number the view describes now, asked through its hook with the window locked.
	int Count() const;
	// Null outside 0 ... Count() - 1.
	AccessibleChild* At(int index);
	// -1 for an interface that is none of these.
	int IndexOf(const QAccessibleInterface* child) const;

	// Drops the interfaces of parts that went, announces that the number changed, and each
	// name, description, state or frame that changed.
	void ChildrenChanged();
	// Announces the change of a text that assistive technology has seen, as the part removed
	// after their common start and the part inserted there.
	void TextChanged(int index);
	// The same for text, the part's text now, whose first keptBytes bytes did not change: what
	// the announcement costs follows the change, not the text's length.
	void TextChanged(int index, std::string_view text, size_t keptBytes);
	// After a text change: a result is presented, any other change quiets what was presented.
	void TellCause(int index, accessible_text_change cause);
	// Has assistive technology say the text of a part now, changed or not, as a notification;
	// Quiet takes back what is said before anything else changes.
	void Present(int index);
	void Quiet();
	// The notification that says it, once something was said; else null.
	QAccessibleInterface* Announcement() const;

private:
	AccessibleChild* Made(int index) const;
	void Announce(QAccessibleInterface* child, QAccessible::Event type) const;
	void AnnounceChanges(AccessibleChild* child) const;

	BView* fView;
	QWidget* fWidget;
	// One per part, as many as the view last described, holding the id of its interface or
	// 0 where none was asked for.
	std::vector<QAccessible::Id> fIds;
	QAccessible::Id fAnnouncementId = 0;
};
