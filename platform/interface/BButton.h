// BButton: a push button (a QPushButton) that sends its message to its target when pressed.
#pragma once

#include "platform/interface/BControl.h"

class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
	        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BButton() override;

	// The default button of a window looks so and is pressed by Enter when no view takes the
	// key. A window has at most one; a button made default before it joins a window becomes the
	// window's default when it joins.
	virtual void MakeDefault(bool flag);
	bool IsDefault() const { return fIsDefault; }

	void AttachedToWindow() override;

private:
	bool fIsDefault = false;
};
