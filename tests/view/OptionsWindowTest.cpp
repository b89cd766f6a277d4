// The options dialog: its window and four controls (named for assistive technology), the
// placement of the buttons, the check boxes shown from the record and written back into it
// however the dialog ends, and a record that goes away while its dialog is still open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/qt/QtAccess.h"
#include "view/CalcOptionsWindow.h"
#include "view/CalcView.h"

namespace {

// Opens CalcOptionsWindow dialogs on CalcOptions records and checks their layout, the state their
// boxes start with and what each way of ending writes back. A dialog writes to its record when it
// ends, so the record must live that long or be dropped first through ForgetOptions. Open shows a
// dialog and lists it for TearDown; Close ends one in a chosen way and runs Qt events until its
// widget is gone, after which the dialog pointer must not be used. OpenFromView goes through a
// command to a CalcView instead, and leaves the closing to the test.
const BRect kViewFrame(30, 50, 230, 200);

// The ways a user can end the dialog. WriteBackTest runs once for each, since all of them, Cancel
// included, must write the boxes back.
enum class Ending { kOk, kCancel, kEnterOnWindow, kEnterOnCheckBox, kEscapeOnCheckBox, kCloseBox };

// Gives the text for failure messages, and for test names once the blanks are removed. The switch
// has no default, so a compiler can warn when a new enumerator is left out.
const char* EndingName(Ending ending)
{
	switch (ending) {
	case Ending::kOk:
		return "OK";
	case Ending::kCancel:
		return "Cancel";
	case Ending::kEnterOnWindow:
		return "Enter on the window";
	case Ending::kEnterOnCheckBox:
		return "Enter on a check box";
	case Ending::kEscapeOnCheckBox:
		return "Escape on a check box";
	case Ending::kCloseBox:
		return "close box";
	}
	return "";
}

class OptionsWindowTest : public ::testing::Test {
protected:
	void TearDown() override
	{
		for (CalcOptionsWindow* dialog : fOpen)
			Close(dialog, Ending::kCloseBox);
	}

	CalcOptionsWindow* Open(CalcOptions* options, BRect frame = kViewFrame)
	{
		auto* dialog = new CalcOptionsWindow(frame, options);
		dialog->Show();
		fOpen.push_back(dialog);
		return dialog;
	}

	// Null when no view has this name or the view is not a check box. Callers use the result
	// unchecked, so a renamed control crashes the test instead of failing an expectation.
	static BCheckBox* Box(BWindow* dialog, const char* name)
	{
		return dynamic_cast<BCheckBox*>(dialog->FindView(name));
	}
	static BButton* Button(BWindow* dialog, const char* name)
	{
		return dynamic_cast<BButton*>(dialog->FindView(name));
	}
	static void Toggle(BCheckBox* box)
	{
		// Clicks the Qt button behind the box, so the change takes the path of a user's click and
		// is not merely set as a value.
		qobject_cast<QAbstractButton*>(QtAccess::Widget(box))->click();
	}

	// Ends the dialog as the user would and waits until it has been destroyed.
	void Close(CalcOptionsWindow* dialog, Ending ending)
	{
		std::erase(fOpen, dialog);
		// Taken while the dialog still exists: the QPointer turns null when Qt destroys the
		// widget, which is the one sign of the end that can be read without touching the deleted
		// dialog.
		QPointer<QWidget> widget = QtAccess::Widget(dialog);
		switch (ending) {
		case Ending::kOk:
			ASSERT_TRUE(QtAccess::Press(Button(dialog, "okButton")));
			break;
		case Ending::kCancel:
			ASSERT_TRUE(QtAccess::Press(Button(dialog, "cancelButton")));
			break;
		case Ending::kEnterOnWindow:
			QTest::keyClick(widget, Qt::Key_Return);
			break;
		case Ending::kEnterOnCheckBox:
			// The key goes to the box, not to the window, so the dialog must act on it although a
			// child has the focus. Key_Enter here and Key_Return above cover both Enter keys.
			QTest::keyClick(QtAccess::Widget(Box(dialog, "audioFeedbackCheckBox")), Qt::Key_Enter);
			break;
		case Ending::kEscapeOnCheckBox:
			QTest::keyClick(QtAccess::Widget(Box(dialog, "autoNumLockCheckBox")), Qt::Key_Escape);
			break;
		case Ending::kCloseBox:
			widget->close();
			break;
		}
		// The destruction may need further events, so they are run for up to five seconds until
		// the pointer is null.
		EXPECT_TRUE(QTest::qWaitFor([&widget] { return widget.isNull(); }, 5000))
		    << EndingName(ending) << " did not end the dialog";
	}

	// A shown calculator window (the caller deletes it) and the dialog its view's "Options..."
	// opened; null when it opened none.
	static CalcOptionsWindow* OpenFromView(BWindow** window)
	{
		*window = new BWindow(BRect(300, 300, 520, 440), "calculator", B_TITLED_WINDOW, 0);
		auto* view = new CalcView((*window)->Bounds(), "7 8 9", make_color(51, 102, 152, 255));
		(*window)->AddChild(view);
		(*window)->Show();
		BMessage command(kMsgOptions);
		// Sends the command straight to the view, without going through the pop-up menu.
		QtAccess::Dispatch(*window, &command, view);
		CalcOptionsWindow* dialog = nullptr;
		for (int32 i = 0; i < be_app->CountWindows(); i++) {
			// The application's list also holds the calculator window, which the cast filters out.
			// If several dialogs are open, the last one in the list is returned.
			if (auto* found = dynamic_cast<CalcOptionsWindow*>(be_app->WindowAt(i)))
				dialog = found;
		}
		return dialog;
	}

	// A record that outlives every dialog of the test, including those TearDown closes.
	CalcOptions& Record(CalcOptions options = {})
	{
		// A deque keeps references to its elements valid when more are appended; in a vector, a
		// second Record call could move the record that an open dialog still writes to.
		fRecords.push_back(options);
		return fRecords.back();
	}

	CalcOptions fOptions;
	std::deque<CalcOptions> fRecords;
	std::vector<CalcOptionsWindow*> fOpen;
};

TEST_F(OptionsWindowTest, WindowIsATitledDialogLeftHidden)
{
	auto* dialog = new CalcOptionsWindow(kViewFrame, &fOptions);
	// Listed by hand because the test bypasses Open, which would have shown the dialog before its
	// hidden state could be checked.
	fOpen.push_back(dialog);
	EXPECT_TRUE(dialog->IsHidden()) << "the caller shows the dialog";
	EXPECT_STREQ(dialog->Title(), "Options");
	EXPECT_EQ(dialog->Type(), B_TITLED_WINDOW);
	EXPECT_EQ(dialog->Flags(), 0u);
	EXPECT_EQ(dialog->Workspaces(), uint32(B_CURRENT_WORKSPACE));
	EXPECT_EQ(dialog->Frame(), kViewFrame);
	EXPECT_TRUE(dialog->QuitRequested());
	dialog->Show();
}

TEST_F(OptionsWindowTest, ControlsReachAssistiveTechnologyByNameAndTakeTheKeyboardFocus)
{
	CalcOptionsWindow* dialog = Open(&fOptions);
	const struct {
		const char* name;
		QAccessible::Role role;
	} expected[] = {{"Auto Num Lock", QAccessible::CheckBox},
	                {"Audio Feedback", QAccessible::CheckBox},
	                {"OK", QAccessible::Button},
	                {"Cancel", QAccessible::Button}};
	ASSERT_EQ(dialog->CountChildren(), 4);
	QAccessibleInterface* window = QAccessible::queryAccessibleInterface(QtAccess::Widget(dialog));
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->text(QAccessible::Name), "Options");
	for (int32 i = 0; i < 4; i++) {
		SCOPED_TRACE(expected[i].name);
		QAccessibleInterface* control =
		    QAccessible::queryAccessibleInterface(QtAccess::Widget(dialog->ChildAt(i)));
		ASSERT_NE(control, nullptr);
		EXPECT_EQ(control->text(QAccessible::Name), expected[i].name);
		EXPECT_EQ(control->role(), expected[i].role);
		EXPECT_TRUE(control->state().focusable);
		// Besides answering for itself, the control must be a child of the window in the
		// accessibility tree, or a screen reader walking down from the window would miss it.
		EXPECT_GE(window->indexOfChild(control), 0);
	}
}

TEST_F(OptionsWindowTest, FourControlsInOrder)
{
	CalcOptionsWindow* dialog = Open(&fOptions);
	struct {
		const char* name;
		const char* label;
		bool isButton;
	} expected[] = {{"autoNumLockCheckBox", "Auto Num Lock", false},
	                {"audioFeedbackCheckBox", "Audio Feedback", false},
	                {"okButton", "OK", true},
	                {"cancelButton", "Cancel", true}};
	ASSERT_EQ(dialog->CountChildren(), 4);
	for (int32 i = 0; i < 4; i++) {
		SCOPED_TRACE(expected[i].name);
		BView* child = dialog->ChildAt(i);
		EXPECT_STREQ(child->Name(), expected[i].name);
		auto* control = dynamic_cast<BControl*>(child);
		ASSERT_NE(control, nullptr);
		EXPECT_STREQ(control->Label(), expected[i].label);
		EXPECT_EQ(control->ResizingMode(), 0x1212u);
		EXPECT_EQ(control->Flags(), 0x22000000u);
		if (expected[i].isButton) {
			ASSERT_NE(dynamic_cast<BButton*>(control), nullptr);
			ASSERT_NE(control->Message(), nullptr);
			EXPECT_EQ(control->Message()->what, B_QUIT_REQUESTED);
		} else {
			ASSERT_NE(dynamic_cast<BCheckBox*>(control), nullptr);
			EXPECT_EQ(control->Message(), nullptr);
		}
	}
	BButton* ok = Button(dialog, "okButton");
	BButton* cancel = Button(dialog, "cancelButton");
	EXPECT_NE(ok->Message(), cancel->Message()) << "each button has a message of its own";
	EXPECT_TRUE(ok->IsDefault());
	EXPECT_FALSE(cancel->IsDefault());
	EXPECT_EQ(dialog->DefaultButton(), ok);
}

TEST_F(OptionsWindowTest, ButtonsSitInTheBottomRightCorner)
{
	// Each expected corner is the frame's width and height less 10: kViewFrame spans 200 by 150,
	// which gives 190 and 140. The third frame is as wide but lies elsewhere on the screen and has
	// the same right edge, so position plays no part.
	struct {
		BRect frame;
		float right; // of "OK": the inner rectangle's right edge, less 8
		float bottom;
	} cases[] = {{kViewFrame, 190, 140},
	             {BRect(0, 0, 320, 100), 310, 90},
	             {BRect(500, 400, 700, 700), 190, 290}};
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.right + entry.bottom);
		CalcOptionsWindow* dialog = Open(&Record(), entry.frame);
		BCheckBox* first = Box(dialog, "autoNumLockCheckBox");
		BCheckBox* second = Box(dialog, "audioFeedbackCheckBox");
		BButton* ok = Button(dialog, "okButton");
		BButton* cancel = Button(dialog, "cancelButton");
		float width;
		float height;

		EXPECT_EQ(first->Frame().LeftTop(), BPoint(4, 16));
		first->GetPreferredSize(&width, &height);
		EXPECT_EQ(first->Frame().Width(), width);
		EXPECT_EQ(first->Frame().Height(), height);
		// The second box hangs on the first: its top is the bottom coordinate of the first,
		// whatever height the font gives that one.
		EXPECT_EQ(second->Frame().LeftTop(), BPoint(4, first->Frame().bottom));
		second->GetPreferredSize(&width, &height);
		EXPECT_EQ(second->Frame().Width(), width);

		ok->GetPreferredSize(&width, &height);
		EXPECT_EQ(ok->Frame(),
		          BRect(entry.right - width, entry.bottom - height, entry.right, entry.bottom));
		cancel->GetPreferredSize(&width, &height);
		// The buttons are laid out from the right: "OK" is fixed to the corner, and "Cancel" ends
		// 8 to the left of it on the same bottom line.
		EXPECT_EQ(cancel->Frame().right, ok->Frame().left - 8);
		EXPECT_EQ(cancel->Frame().bottom, entry.bottom);
		EXPECT_EQ(cancel->Frame().Width(), width);
		EXPECT_EQ(cancel->Frame().Height(), height);
		Close(dialog, Ending::kCloseBox);
	}
}

TEST_F(OptionsWindowTest, BoxesShowTheRecord)
{
	// Any nonzero flag shows as a ticked box, so 2 and 255 look the same as 1.
	struct {
		CalcOptions options;
		int32 autoNumLock;
		int32 audioFeedback;
	} cases[] = {{{1, 0}, B_CONTROL_ON, B_CONTROL_OFF},
	             {{0, 1}, B_CONTROL_OFF, B_CONTROL_ON},
	             {{0, 0}, B_CONTROL_OFF, B_CONTROL_OFF},
	             {{2, 255}, B_CONTROL_ON, B_CONTROL_ON}};
	for (auto& entry : cases) {
		// Puts both flags into one number for the failure message; {2, 255} reads 2255.
		SCOPED_TRACE(int(entry.options.autoNumLock) * 1000 + entry.options.audioFeedback);
		CalcOptionsWindow* dialog = Open(&Record(entry.options));
		EXPECT_EQ(Box(dialog, "autoNumLockCheckBox")->Value(), entry.autoNumLock);
		EXPECT_EQ(Box(dialog, "audioFeedbackCheckBox")->Value(), entry.audioFeedback);
		Close(dialog, Ending::kCloseBox);
	}
}

class WriteBackTest : public OptionsWindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(WriteBackTest, StatesAreWrittenBackWhenTheDialogEnds)
{
	// The flags start out different and both are toggled, so {1, 0} must become {0, 1}. A dialog
	// that wrote nothing, or that exchanged the two fields, would leave {1, 0} and fail.
	CalcOptions& options = Record({1, 0});
	CalcOptionsWindow* dialog = Open(&options);
	Toggle(Box(dialog, "autoNumLockCheckBox"));
	Toggle(Box(dialog, "audioFeedbackCheckBox"));
	// Lets queued events run first, so that a write triggered by the clicks would have happened
	// before the record is checked.
	QCoreApplication::processEvents();
	EXPECT_EQ(options.autoNumLock, 1) << "nothing is written while the dialog is open";
	EXPECT_EQ(options.audioFeedback, 0);
	Close(dialog, GetParam());
	EXPECT_EQ(options.autoNumLock, 0);
	EXPECT_EQ(options.audioFeedback, 1);
}

TEST_P(WriteBackTest, AnyFlagThatIsOnIsWrittenBackAsOne)
{
	// No box is touched here: the record changes from 2 to 1 merely because the dialog ends, as
	// the box remembers on or off and not the number it was set from.
	CalcOptions& options = Record({2, 2});
	CalcOptionsWindow* dialog = Open(&options);
	Close(dialog, GetParam());
	EXPECT_EQ(options.autoNumLock, 1);
	EXPECT_EQ(options.audioFeedback, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, WriteBackTest,
                         ::testing::Values(Ending::kOk, Ending::kCancel, Ending::kEnterOnWindow,
                                           Ending::kEnterOnCheckBox, Ending::kEscapeOnCheckBox,
                                           Ending::kCloseBox),
                         [](const ::testing::TestParamInfo<Ending>& info) {
	                         std::string name = EndingName(info.param);
	                         // GoogleTest does not accept blanks in a parameter name, so "Enter on
	                         // a check box" becomes "Enteronacheckbox".
	                         std::erase_if(name, [](char c) { return !std::isalnum(c); });
	                         return name;
                         });

TEST_F(OptionsWindowTest, ResizingMovesNoControl)
{
	CalcOptionsWindow* dialog = Open(&fOptions);
	std::vector<BRect> before;
	for (int32 i = 0; i < dialog->CountChildren(); i++)
		before.push_back(dialog->ChildAt(i)->Frame());
	// One size is larger than the dialog's frame and one smaller, so controls that followed the
	// right or bottom edge would move in either case.
	for (QSize size : {QSize(401, 301), QSize(120, 90)}) {
		QtAccess::Widget(dialog)->resize(size);
		EXPECT_TRUE(
		    QTest::qWaitFor([&] { return dialog->Bounds().Width() == size.width() - 1; }, 2000));
		for (int32 i = 0; i < dialog->CountChildren(); i++)
			EXPECT_EQ(dialog->ChildAt(i)->Frame(), before[i]) << dialog->ChildAt(i)->Name();
	}
}

TEST_F(OptionsWindowTest, TwoDialogsOnOneRecordTheLastToCloseWins)
{
	CalcOptions& options = Record({1, 0});
	CalcOptionsWindow* first = Open(&options);
	CalcOptionsWindow* second = Open(&options);
	Toggle(Box(first, "audioFeedbackCheckBox"));
	Toggle(Box(second, "autoNumLockCheckBox"));
	// Each dialog writes both flags from its own boxes, not just the one that was toggled. The
	// second leaves {0, 0}; the first, which still shows Auto Num Lock on, then overwrites that
	// with {1, 1}.
	Close(second, Ending::kOk);
	EXPECT_EQ(options.autoNumLock, 0);
	EXPECT_EQ(options.audioFeedback, 0);
	Close(first, Ending::kCancel);
	EXPECT_EQ(options.autoNumLock, 1);
	EXPECT_EQ(options.audioFeedback, 1);
}

TEST_F(OptionsWindowTest, ForgottenRecordIsNotWritten)
{
	CalcOptions& forgotten = Record({1, 0});
	CalcOptions& kept = Record({1, 0});
	CalcOptionsWindow* first = Open(&forgotten);
	CalcOptionsWindow* second = Open(&forgotten);
	CalcOptionsWindow* other = Open(&kept);
	for (CalcOptionsWindow* dialog : {first, second, other})
		Toggle(Box(dialog, "audioFeedbackCheckBox"));
	// One call must detach both dialogs opened on this record, and leave alone the one on the
	// other record. The forgotten record stays alive in this test, so its untouched values can be
	// read at the end.
	CalcOptionsWindow::ForgetOptions(&forgotten);
	Close(first, Ending::kOk);
	Close(second, Ending::kCloseBox);
	Close(other, Ending::kOk);
	EXPECT_EQ(forgotten.autoNumLock, 1);
	EXPECT_EQ(forgotten.audioFeedback, 0);
	EXPECT_EQ(kept.audioFeedback, 1);
}

// Opened from a view, the dialog belongs to the view's window (a transient window), Escape is
// its "Cancel" button, and the focus it opens with shows.
TEST_F(OptionsWindowTest, DialogBelongsToTheViewsWindowAndShowsItsFocus)
{
	BWindow* window = nullptr;
	CalcOptionsWindow* dialog = OpenFromView(&window);
	ASSERT_NE(dialog, nullptr) << "the view opened no dialog";

	QWidget* dialogWidget = QtAccess::Widget(dialog);
	// A widget has a window handle only once its native window exists, and the next check needs
	// it.
	ASSERT_NE(dialogWidget->windowHandle(), nullptr);
	EXPECT_EQ(dialogWidget->windowHandle()->transientParent(),
	          QtAccess::Widget(window)->windowHandle());
	EXPECT_EQ(dialogWidget->windowType(), Qt::Dialog) << "Qt tells X11 whose window a dialog is";
	EXPECT_EQ(dialog->CancelButton(), Button(dialog, "cancelButton"));
	EXPECT_TRUE(dialogWidget->testAttribute(Qt::WA_KeyboardFocusChange));
	// The calculator window was placed at 300, 300, so a dialog positioned relative to it would
	// not have this frame.
	EXPECT_EQ(dialog->Frame(), kViewFrame) << "the placement is the dialog's own";
	// The dialog is ended before its parent window is deleted; the opposite order is the subject
	// of the next test.
	Close(dialog, Ending::kEscapeOnCheckBox);
	delete window;
}

// The view's record dies with the view; the dialog it opened closes afterwards. Run under
// AddressSanitizer, a write into the freed record is reported.
TEST_F(OptionsWindowTest, ViewDestroyedWhileItsDialogIsOpen)
{
	BWindow* window = nullptr;
	CalcOptionsWindow* dialog = OpenFromView(&window);
	ASSERT_NE(dialog, nullptr) << "the view opened no dialog";
	EXPECT_FALSE(dialog->IsHidden());
	Toggle(Box(dialog, "autoNumLockCheckBox"));
	Toggle(Box(dialog, "audioFeedbackCheckBox"));

	// Takes the view and its record along, but must not take the dialog: Close still looks up and
	// presses its "OK" button afterwards.
	delete window;
	Close(dialog, Ending::kOk);
	SUCCEED() << "the dialog closed without touching the freed record";
}

} // namespace
