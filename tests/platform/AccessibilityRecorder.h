// Records the accessibility events the platform tells Qt of, for the in-process tests of
// accessible views: while one exists, every event lands in its list instead.
#pragma once

#include <QAccessible>
#include <QString>

#include <vector>

class AccessibilityRecorder {
public:
	struct Event {
		QAccessible::Event type = QAccessible::InvalidEvent;
		QAccessibleInterface* target = nullptr;
		// For text updates.
		int position = -1;
		QString removed;
		QString inserted;
	};

	AccessibilityRecorder();
	~AccessibilityRecorder();

	std::vector<Event> events;
	// The events of one type, in order.
	std::vector<Event> Of(QAccessible::Event type) const;
};
