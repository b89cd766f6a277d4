// The recorder behind the platform's accessibility listener; one at a time.
#include "tests/platform/AccessibilityRecorder.h"

#include <cassert>

#include "platform/qt/QtAccess.h"

namespace {

// Collects Qt accessibility events into the list of the one live recorder. Record is installed as
// a plain function pointer and gets only the event, so it finds its recorder through this pointer.
// The constructor therefore sets the pointer before installing the listener, and the destructor
// removes the listener before clearing it.
AccessibilityRecorder* sRecorder = nullptr;

void Record(QAccessibleEvent* event)
{
	AccessibilityRecorder::Event recorded;
	recorded.type = event->type();
	recorded.target = event->accessibleInterface();
	if (event->type() == QAccessible::TextUpdated) {
		// The type test makes this downcast valid; events of other types keep position -1 and
		// empty strings.
		const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
		recorded.position = update->changePosition();
		recorded.removed = update->textRemoved();
		recorded.inserted = update->textInserted();
	}
	sRecorder->events.push_back(recorded);
}

} // namespace

AccessibilityRecorder::AccessibilityRecorder()
{
	assert(sRecorder == nullptr && "one AccessibilityRecorder at a time");
	sRecorder = this;
	QtAccess::SetAccessibleListener(Record);
}

AccessibilityRecorder::~AccessibilityRecorder()
{
	QtAccess::SetAccessibleListener(nullptr);
	sRecorder = nullptr;
}

std::vector<AccessibilityRecorder::Event> AccessibilityRecorder::Of(QAccessible::Event type) const
{
	std::vector<Event> found;
	for (const Event& event : events) {
		if (event.type == type)
			found.push_back(event);
	}
	return found;
}
