// Implemented: making, finding and deleting the interfaces of described parts, and the change
// events (created, destroyed, reordered, name, description, state, location, text updated).
#include "platform/qt/AccessibleChildren.h"

#include <QWidget>

#include <algorithm>

#include "platform/interface/BView.h"
#include "platform/qt/AccessibleAnnouncement.h"
#include "platform/qt/AccessibleChild.h"
#include "platform/qt/QtAccess.h"
#include "platform/qt/ViewLock.h"

// Keeps one slot in fIds for each described part, where 0 marks a part that was never asked for.
// At fills slots, ChildrenChanged fits their number to the view's, and the announcing methods
// reach a part through Made, so one without an interface causes no event of its own. The
// announcement's id is held apart from the slots, since Present needs no part to have been asked
// for. Qt's registry owns the interfaces, so they are deleted by id here.
AccessibleChildren::~AccessibleChildren()
{
	for (QAccessible::Id id : fIds) {
		if (id != 0)
			QAccessible::deleteAccessibleInterface(id);
	}
	if (fAnnouncementId != 0)
		QAccessible::deleteAccessibleInterface(fAnnouncementId);
}

int AccessibleChildren::Count() const
{
	ViewLock lock(fView);
	// A negative count from the hook becomes 0, since ChildrenChanged converts the result to
	// size_t, where -1 would be a huge size.
	return std::max(0, int(fView->CountAccessibleChildren()));
}

AccessibleChild* AccessibleChildren::At(int index)
{
	const int count = Count();
	if (index < 0 || index >= count)
		return nullptr;
	// Only grows the slots; surplus ones stay until ChildrenChanged, which still has to announce
	// their parts as destroyed.
	if (fIds.size() < size_t(count))
		fIds.resize(size_t(count), 0);
	if (fIds[size_t(index)] == 0)
		fIds[size_t(index)] =
		    QAccessible::registerAccessibleInterface(new AccessibleChild(fView, index));
	return Made(index);
}

int AccessibleChildren::IndexOf(const QAccessibleInterface* child) const
{
	for (size_t index = 0; index < fIds.size(); ++index) {
		// Without the test for 0, a null child would match the first empty slot, for which Made
		// also returns null.
		if (fIds[index] != 0 && Made(int(index)) == child)
			return int(index);
	}
	return -1;
}

void AccessibleChildren::ChildrenChanged()
{
	// Nothing to tell while assistive technology has asked for none of the parts.
	if (fIds.empty())
		return;
	const size_t count = size_t(Count());
	// Taken before the resize below, which makes the two numbers equal.
	const bool countChanged = count != fIds.size();
	// With 5 slots and 3 parts left, slots 3 and 4 go and 0 to 2 are compared below; when parts
	// were added, this loop does not run.
	for (size_t index = count; index < fIds.size(); ++index) {
		if (fIds[index] == 0)
			continue;
		// Announced before the deletion, because the event refers to the interface.
		Announce(Made(int(index)), QAccessible::ObjectDestroyed);
		QAccessible::deleteAccessibleInterface(fIds[index]);
	}
	fIds.resize(count, 0);
	for (size_t index = 0; index < fIds.size(); ++index) {
		if (AccessibleChild* child = Made(int(index)))
			AnnounceChanges(child);
	}
	if (countChanged) {
		QAccessibleEvent event(fWidget, QAccessible::ObjectReorder);
		QtAccess::Announce(&event);
	}
}

void AccessibleChildren::TextChanged(int index)
{
	if (AccessibleChild* child = Made(index))
		TextChanged(index, child->CurrentBytes(), 0);
}

void AccessibleChildren::TextChanged(int index, std::string_view text, size_t keptBytes)
{
	AccessibleChild* child = Made(index);
	int position = 0;
	QString removed;
	QString inserted;
	if (child == nullptr || !child->TakeText(text, keptBytes, &position, &removed, &inserted))
		return;
	QAccessibleTextUpdateEvent event(child, position, removed, inserted);
	QtAccess::Announce(&event);
}

void AccessibleChildren::TellCause(int index, accessible_text_change cause)
{
	if (cause == B_ACCESSIBLE_TEXT_RESULT)
		Present(index);
	else
		Quiet();
}

void AccessibleChildren::Present(int index)
{
	// Also when the part was never asked for: a listener that follows only the focus hears it.
	QString text;
	{
		// The lock covers only the view's hooks; text is a copy, so the announcing below runs
		// after this lock is released.
		ViewLock lock(fView);
		accessible_child child;
		if (!fView->GetAccessibleChild(index, &child) || child.role != B_ACCESSIBLE_TEXT)
			return;
		text = QString::fromUtf8(fView->AccessibleChildText(index).String());
	}
	// Made at the first result and reused afterwards, so its creation is announced once.
	if (fAnnouncementId == 0) {
		fAnnouncementId =
		    QAccessible::registerAccessibleInterface(new AccessibleAnnouncement(fWidget));
		Announce(Announcement(), QAccessible::ObjectCreated);
	}
	static_cast<AccessibleAnnouncement*>(Announcement())->Say(text);
}

void AccessibleChildren::Quiet()
{
	if (auto* announcement = static_cast<AccessibleAnnouncement*>(Announcement()))
		announcement->Hide();
}

QAccessibleInterface* AccessibleChildren::Announcement() const
{
	return fAnnouncementId != 0 ? QAccessible::accessibleInterface(fAnnouncementId) : nullptr;
}

AccessibleChild* AccessibleChildren::Made(int index) const
{
	if (index < 0 || size_t(index) >= fIds.size() || fIds[size_t(index)] == 0)
		return nullptr;
	// The cast holds because At, which alone fills the slots, registers nothing but
	// AccessibleChild objects.
	return static_cast<AccessibleChild*>(QAccessible::accessibleInterface(fIds[size_t(index)]));
}

void AccessibleChildren::Announce(QAccessibleInterface* child, QAccessible::Event type) const
{
	QAccessibleEvent event(child, type);
	QtAccess::Announce(&event);
}

void AccessibleChildren::AnnounceChanges(AccessibleChild* child) const
{
	const accessible_child before = child->LastDescription();
	const accessible_child after = child->Describe();
	// Stored before the first event, so that a call arriving here again during an event finds no
	// old difference to repeat.
	child->SetLastDescription(after);
	if (before.name != after.name)
		Announce(child, QAccessible::NameChanged);
	if (before.description != after.description)
		Announce(child, QAccessible::DescriptionChanged);
	if (before.state != after.state) {
		QAccessible::State changed;
		// The exclusive or leaves just the bits that differ: from disabled to disabled and
		// read-only, it sets readOnly and not disabled. The flags tell what changed, not the new
		// state.
		changed.disabled = ((before.state ^ after.state) & B_ACCESSIBLE_DISABLED) != 0;
		changed.readOnly = ((before.state ^ after.state) & B_ACCESSIBLE_READ_ONLY) != 0;
		QAccessibleStateChangeEvent event(child, changed);
		QtAccess::Announce(&event);
	}
	if (before.frame != after.frame)
		Announce(child, QAccessible::LocationChanged);
}
