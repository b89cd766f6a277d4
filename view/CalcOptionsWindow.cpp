// CalcOptionsWindow: two check boxes, "OK" and "Cancel"; both buttons only close the dialog,
// and the destructor writes the boxes back into the record.
#include "view/CalcOptionsWindow.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/InterfaceDefs.h"
#include "view/CalcView.h"

namespace {

constexpr uint32 kControlResizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
constexpr float kButtonSpacing = 8;

// The dialogs that are open, so that a record's owner can detach them before it goes away.
std::mutex sOpenWindowsLock;
std::vector<CalcOptionsWindow*> sOpenWindows;

} // namespace

CalcOptionsWindow::CalcOptionsWindow(BRect frame, CalcOptions* options)
    : BWindow(frame, "Options", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE), fAutoNumLockBox(nullptr),
      fAudioFeedbackBox(nullptr), fOkButton(nullptr), fCancelButton(nullptr), fOptions(options)
{
	{
		std::lock_guard<std::mutex> lock(sOpenWindowsLock);
		sOpenWindows.push_back(this);
	}
	BRect inner = frame;
	inner.OffsetTo(B_ORIGIN);
	inner.InsetBy(2, 2);

	fAutoNumLockBox = AddCheckBox(BRect(4, 16, inner.right, 32), "autoNumLockCheckBox",
	                              "Auto Num Lock", options->autoNumLock);
	const float b = fAutoNumLockBox->Frame().bottom;
	fAudioFeedbackBox = AddCheckBox(BRect(4, b, inner.right, b + 16), "audioFeedbackCheckBox",
	                                "Audio Feedback", options->audioFeedback);

	const float right = inner.right - kButtonSpacing;
	const float bottom = inner.bottom - kButtonSpacing;
	fOkButton = AddButton("okButton", "OK", true, right, bottom);
	fCancelButton = AddButton("cancelButton", "Cancel", false,
	                          fOkButton->Frame().left - kButtonSpacing, bottom);
	SetCancelButton(fCancelButton);
}

CalcOptionsWindow::~CalcOptionsWindow()
{
	std::lock_guard<std::mutex> lock(sOpenWindowsLock);
	WriteBack();
	sOpenWindows.erase(std::remove(sOpenWindows.begin(), sOpenWindows.end(), this),
	                   sOpenWindows.end());
}

void CalcOptionsWindow::WriteBack()
{
	if (fOptions != nullptr) {
		fOptions->autoNumLock = fAutoNumLockBox->Value() == B_CONTROL_ON ? 1 : 0;
		fOptions->audioFeedback = fAudioFeedbackBox->Value() == B_CONTROL_ON ? 1 : 0;
		if (fOptions->audioFeedback)
			CalcView::PrepareAudioFeedback();
	}
}

void CalcOptionsWindow::WriteBackOpenDialogs()
{
	std::lock_guard<std::mutex> lock(sOpenWindowsLock);
	for (CalcOptionsWindow* window : sOpenWindows)
		window->WriteBack();
}

bool CalcOptionsWindow::QuitRequested()
{
	return true;
}

void CalcOptionsWindow::ForgetOptions(const CalcOptions* options)
{
	std::lock_guard<std::mutex> lock(sOpenWindowsLock);
	for (CalcOptionsWindow* window : sOpenWindows) {
		if (window->fOptions == options)
			window->fOptions = nullptr;
	}
}

// Adds a check box at its preferred size, keeping its top-left corner; on when flag is not 0.
BCheckBox* CalcOptionsWindow::AddCheckBox(BRect frame, const char* name, const char* label,
                                          uint8 flag)
{
	auto* box = new BCheckBox(frame, name, label, nullptr, kControlResizingMode, kControlFlags);
	if (flag != 0)
		box->SetValue(B_CONTROL_ON);
	AddChild(box);
	box->ResizeToPreferred();
	return box;
}

// Adds a button at its preferred size with its bottom-right corner at (right, bottom). The
// default button is made default before it is added, so Enter presses it once it is in.
BButton* CalcOptionsWindow::AddButton(const char* name, const char* label, bool isDefault,
                                      float right, float bottom)
{
	auto* button = new BButton(BRect(0, 0, 40, 40), name, label, new BMessage(B_QUIT_REQUESTED),
	                           kControlResizingMode, kControlFlags);
	if (isDefault)
		button->MakeDefault(true);
	float width;
	float height;
	button->GetPreferredSize(&width, &height);
	button->ResizeTo(width, height);
	button->MoveTo(right - width, bottom - height);
	AddChild(button);
	return button;
}
