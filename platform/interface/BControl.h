// BControl: a view that is a real Qt control with a label and a value, and that sends its
// message to its target (by default the window it lies in) when the user operates it.
#pragma once

#include <string>

#include "platform/app/BInvoker.h"
#include "platform/interface/BView.h"

// Controls draw themselves in the desktop's style: the drawing calls of BView do nothing on
// them, and they receive no MouseDown or KeyDown hooks.
class BControl : public BView, public BInvoker {
public:
	~BControl() override;

	const char* Label() const { return fLabel.c_str(); }
	int32 Value() const { return fValue; }
	virtual void SetValue(int32 value);

	// The size the control asks for with its label in the desktop's style.
	void GetPreferredSize(float* width, float* height) override;

protected:
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
	         uint32 resizingMode, uint32 flags);

	// The target, or the window when none is set.
	BHandler* InvokeTarget() const override;
	// For subclasses that learn of a new value from their widget.
	void StoreValue(int32 value) { fValue = value; }

private:
	std::string fLabel;
	int32 fValue = B_CONTROL_OFF;
};
