// CalcWindow: the main window, whose whole content is one calculator view with the replicant
// handle in its bottom-right corner. Closing it asks the application to quit and only hides it.
#pragma once

#include "platform/interface/BWindow.h"

class BDragger;
class CalcView;

class CalcWindow : public BWindow {
public:
	CalcWindow(BRect frame, const char* title, const char* calcDesc);
	explicit CalcWindow(BMessage* archive);
	~CalcWindow() override;

	static BArchivable* Instantiate(BMessage* archive);

	// Always deep, and without the replicant handle.
	status_t Archive(BMessage* into, bool deep = true) const override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void FrameResized(float width, float height) override;

	// Null for a window rebuilt from an archive without the calculator view.
	CalcView* View() const { return fCalcView; }
	BDragger* Dragger() const { return fDragger; }

private:
	CalcView* ArchivedCalcView() const;
	void FillWindow();
	void AddDragger();

	BDragger* fDragger;
	CalcView* fCalcView;
};
