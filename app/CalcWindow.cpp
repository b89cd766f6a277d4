// CalcWindow: builds or restores the calculator view and its replicant handle, and keeps the
// handle out of the window's archive.
#include "app/CalcWindow.h"

#include <cstdio>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BArchivable.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BDragger.h"
#include "view/CalcView.h"

namespace {

constexpr rgb_color kBaseColor = {51, 102, 152, 255};
constexpr float kDraggerSize = 7;

BArchivableRegistrar sRegistrar("CalcWindow", CalcWindow::Instantiate);

} // namespace

CalcWindow::CalcWindow(BRect frame, const char* title, const char* calcDesc)
    : BWindow(frame, title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE), fDragger(nullptr),
      fCalcView(nullptr)
{
	frame.OffsetTo(B_ORIGIN);
	fCalcView = new CalcView(frame, calcDesc, kBaseColor);
	AddChild(fCalcView);
	AddDragger();
}

CalcWindow::CalcWindow(BMessage* archive)
    : BWindow(archive), fDragger(nullptr), fCalcView(ArchivedCalcView())
{
	if (fCalcView == nullptr)
		return;
	FillWindow();
	AddDragger();
}

CalcWindow::~CalcWindow() = default;

// The rebuilt calculator view: a CalcView named "calcView" directly in the window.
CalcView* CalcWindow::ArchivedCalcView() const
{
	auto* view = dynamic_cast<CalcView*>(FindView("calcView"));
	return view != nullptr && view->Parent() == nullptr ? view : nullptr;
}

// The view follows every edge of its window, so it fills the window; a frame stored otherwise
// (elsewhere, or of another size) would show a window without the calculator, at every start.
void CalcWindow::FillWindow()
{
	const BRect bounds = Bounds();
	if (fCalcView->Frame() == bounds)
		return;
	fCalcView->MoveTo(B_ORIGIN);
	fCalcView->ResizeTo(bounds.Width(), bounds.Height());
}

// The handle sits in the view's bottom-right corner and follows it; the view takes the focus.
void CalcWindow::AddDragger()
{
	BRect bounds = Bounds();
	BRect frame(bounds.right - kDraggerSize, bounds.bottom - kDraggerSize, bounds.right,
	            bounds.bottom);
	fDragger = new BDragger(frame, fCalcView, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
	fCalcView->AddChild(fDragger);
	fCalcView->MakeFocus(true);
}

BArchivable* CalcWindow::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "CalcWindow"))
		return nullptr;
	return new CalcWindow(archive);
}

status_t CalcWindow::Archive(BMessage* into, bool) const
{
	const bool hasDragger = fCalcView != nullptr && fDragger != nullptr;
	if (hasDragger)
		fCalcView->RemoveChild(fDragger);
	status_t status = BWindow::Archive(into, true);
	if (hasDragger)
		fCalcView->AddChild(fDragger);
	return status;
}

void CalcWindow::MessageReceived(BMessage* message)
{
	puts("window gets message!\n");
	if (message->what == B_KEY_DOWN)
		puts("key down!\n");
	else if (message->what == B_MOUSE_DOWN)
		puts("mouse down!\n");
	BWindow::MessageReceived(message);
}

// Closing the window ends the program; the window stays alive, hidden, until the
// application has stored it.
bool CalcWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	Hide();
	return false;
}

void CalcWindow::FrameResized(float, float)
{
}
