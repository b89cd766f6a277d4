// BCheckBox: a check box (a QCheckBox) whose value is B_CONTROL_ON when checked; toggling it
// sends its message, when it has one, to its target.
#pragma once

#include "platform/interface/BControl.h"

class BCheckBox : public BControl {
public:
	BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	          uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BCheckBox() override;

	// Any value other than B_CONTROL_OFF checks the box and reads back as B_CONTROL_ON.
	void SetValue(int32 value) override;
};
