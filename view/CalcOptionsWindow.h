// CalcOptionsWindow: the dialog that switches a calculator view's two options; it writes the
// check boxes back into the view's record when it is destroyed, however it was closed.
#pragma once

#include "platform/interface/BWindow.h"

class BButton;
class BCheckBox;
struct CalcOptions;

class CalcOptionsWindow : public BWindow {
public:
	CalcOptionsWindow(BRect frame, CalcOptions* options);
	~CalcOptionsWindow() override;

	bool QuitRequested() override;

	// Called by the owner of a record before it destroys it: every open dialog on that record
	// stops short of writing into it.
	static void ForgetOptions(const CalcOptions* options);
	// Every open dialog writes its boxes into its record now, as it does when destroyed: a quit
	// calls it before the records are stored, since the dialogs close only after that.
	static void WriteBackOpenDialogs();

private:
	// With sOpenWindowsLock held.
	void WriteBack();
	BCheckBox* AddCheckBox(BRect frame, const char* name, const char* label, uint8 flag);
	BButton* AddButton(const char* name, const char* label, bool isDefault, float right,
	                   float bottom);

	BCheckBox* fAutoNumLockBox;
	BCheckBox* fAudioFeedbackBox;
	BButton* fOkButton;
	BButton* fCancelButton;
	CalcOptions* fOptions;
};
