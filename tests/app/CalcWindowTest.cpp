// CalcWindow: the view and its replicant handle in a new and in a restored window, the archive
// without the handle, the trace lines of MessageReceived, and resizing.
#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QSize>

#include <memory>
#include <vector>

#include "app/CalcWindow.h"
#include "app/Numilo.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BDragger.h"
#include "platform/qt/QtAccess.h"
#include "view/CalcView.h"

namespace {

void ExpectFrame(BRect frame, float left, float top, float right, float bottom)
{
	EXPECT_FLOAT_EQ(frame.left, left);
	EXPECT_FLOAT_EQ(frame.top, top);
	EXPECT_FLOAT_EQ(frame.right, right);
	EXPECT_FLOAT_EQ(frame.bottom, bottom);
}

// A plain application per test, with a window of the default frame.
class CalcWindowTest : public AppFixture {
protected:
	// The order matters: Qt picks its platform when the application object is made, so the
	// variable comes first, and a window can only be created once the application exists.
	void SetUp() override
	{
		AppFixture::SetUp();
		setenv("QT_QPA_PLATFORM", "offscreen", 1);
		fApplication = std::make_unique<BApplication>(sAppSig);
		fWindow = new CalcWindow(BRect(402, 314, 622, 454), sCalcName, sCalcDesc);
	}
	// Takes the application down before the base fixture, in reverse of SetUp.
	void TearDown() override
	{
		fApplication.reset();
		AppFixture::TearDown();
	}

	// Instantiate wants a message it may change, hence the copy. The result is null when the
	// archive is refused. The caller owns the window, and as a local of the test it is gone before
	// TearDown ends the application.
	std::unique_ptr<CalcWindow> Restore(const BMessage& archive)
	{
		BMessage copy(archive);
		return std::unique_ptr<CalcWindow>(
		    static_cast<CalcWindow*>(CalcWindow::Instantiate(&copy)));
	}

	// Archives the window deep and under its lock. A failure is recorded with EXPECT, as the
	// function returns a value.
	BMessage Archived()
	{
		BMessage archive;
		fWindow->Lock();
		EXPECT_EQ(fWindow->Archive(&archive, true), B_OK);
		fWindow->Unlock();
		return archive;
	}

	std::unique_ptr<BApplication> fApplication;
	CalcWindow* fWindow = nullptr;
};

// The handle must be the view's one child and have the view as its target too. A failed ASSERT
// leaves only this function; the calling test goes on.
void ExpectHandleOf(CalcWindow* window)
{
	BDragger* handle = window->Dragger();
	ASSERT_NE(handle, nullptr);
	EXPECT_EQ(handle->Parent(), window->View());
	EXPECT_EQ(handle->Target(), window->View());
	EXPECT_EQ(handle->ResizingMode(), uint32(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
	EXPECT_EQ(handle->Flags(), uint32(B_WILL_DRAW));
	EXPECT_EQ(window->View()->CountChildren(), 1);
}

// A new window is hidden until Show is called. The handle takes the last 7 units of the 220 x 140
// view in both directions, hence 213 and 133.
TEST_F(CalcWindowTest, NewWindowHoldsTheFocusedViewWithItsHandleInTheCorner)
{
	EXPECT_STREQ(fWindow->Title(), "Numilo");
	EXPECT_EQ(fWindow->Type(), B_TITLED_WINDOW);
	EXPECT_EQ(fWindow->Flags(), 0u);
	EXPECT_TRUE(fWindow->IsHidden());
	ASSERT_EQ(fWindow->CountChildren(), 1);
	ASSERT_NE(fWindow->View(), nullptr);
	EXPECT_EQ(fWindow->ChildAt(0), fWindow->View());
	EXPECT_STREQ(fWindow->View()->Name(), "calcView");
	ExpectFrame(fWindow->View()->Frame(), 0, 0, 220, 140);
	const rgb_color base = fWindow->View()->BaseColor();
	EXPECT_EQ(base.red, 51);
	EXPECT_EQ(base.green, 102);
	EXPECT_EQ(base.blue, 152);
	EXPECT_EQ(base.alpha, 255);
	ExpectFrame(fWindow->Dragger()->Frame(), 213, 133, 220, 140);
	ExpectHandleOf(fWindow);
	EXPECT_EQ(fWindow->CurrentFocus(), fWindow->View());
}

TEST_F(CalcWindowTest, RestoredWindowGetsAFreshHandleInTheCornerOfItsBounds)
{
	BMessage archive = Archived();
	// The archived window was 220 x 140; the handle follows the bounds now recorded.
	ASSERT_EQ(archive.ReplaceRect("_frame", BRect(50, 60, 350, 260)), B_OK);
	std::unique_ptr<CalcWindow> restored = Restore(archive);
	ASSERT_NE(restored, nullptr);
	ExpectFrame(restored->Bounds(), 0, 0, 300, 200);
	ASSERT_NE(restored->View(), nullptr);
	// 300 - 7 = 293 and 200 - 7 = 193. A handle placed by the old size of 220 x 140 would sit at
	// 213, 133.
	ExpectFrame(restored->Dragger()->Frame(), 293, 193, 300, 200);
	ExpectHandleOf(restored.get());
	EXPECT_EQ(restored->CurrentFocus(), restored->View());
	EXPECT_NE(restored->Dragger(), fWindow->Dragger());
	EXPECT_TRUE(restored->IsHidden());
}

TEST_F(CalcWindowTest, RestoredWindowWithoutACalcViewHasNoHandleAndNoFocus)
{
	BMessage archive = Archived();
	BMessage view;
	ASSERT_EQ(archive.FindMessage("_views", &view), B_OK);
	// Only the name changes, while the archived class stays CalcView. That is enough for the
	// window not to find its view, so the view is known by its name.
	view.ReplaceString("_name", "otherView");
	archive.ReplaceMessage("_views", &view);
	std::unique_ptr<CalcWindow> restored = Restore(archive);
	ASSERT_NE(restored, nullptr);
	EXPECT_EQ(restored->CountChildren(), 1);
	EXPECT_EQ(restored->View(), nullptr);
	EXPECT_EQ(restored->Dragger(), nullptr);
	EXPECT_EQ(restored->CurrentFocus(), nullptr);
	BMessage again;
	// Archiving normally takes the handle out and puts it back; it must work as well when there is
	// none.
	EXPECT_EQ(restored->Archive(&again, true), B_OK);
}

TEST_F(CalcWindowTest, ArchiveLeavesTheHandleOutAndPutsItBack)
{
	const BMessage archive = Archived();
	BMessage view;
	ASSERT_EQ(archive.FindMessage("_views", &view), B_OK);
	type_code type;
	EXPECT_NE(view.GetInfo("_views", &type), B_OK) << "the archived view has a child";
	const char* calcDesc = nullptr;
	EXPECT_EQ(view.FindString("calcDesc", &calcDesc), B_OK);
	ASSERT_EQ(fWindow->View()->CountChildren(), 1);
	// The same handle is the view's child again after archiving, at its old place, so the live
	// window is left as it was.
	EXPECT_EQ(fWindow->View()->ChildAt(0), fWindow->Dragger());
	ExpectFrame(fWindow->Dragger()->Frame(), 213, 133, 220, 140);
	EXPECT_TRUE(validate_instantiation(const_cast<BMessage*>(&archive), "CalcWindow"));
}

// The second argument asks for an archive without children, yet the view must be in it: a window
// restored without the view would have no calculator.
TEST_F(CalcWindowTest, ArchiveIsDeepEvenWhenAskedForAShallowOne)
{
	BMessage archive;
	fWindow->Lock();
	ASSERT_EQ(fWindow->Archive(&archive, false), B_OK);
	fWindow->Unlock();
	BMessage view;
	ASSERT_EQ(archive.FindMessage("_views", &view), B_OK);
	EXPECT_TRUE(validate_instantiation(&view, "CalcView"));
}

// Tries an archive that is valid but belongs to another class, and then a message that names no
// class at all.
TEST_F(CalcWindowTest, InstantiateRefusesAViewArchive)
{
	BMessage view;
	ASSERT_EQ(fWindow->View()->Archive(&view, true), B_OK);
	EXPECT_EQ(CalcWindow::Instantiate(&view), nullptr);
	BMessage empty;
	EXPECT_EQ(CalcWindow::Instantiate(&empty), nullptr);
}

class RecordingHandler : public BHandler {
public:
	// Keeps just the code of each message and passes nothing on, so the chain ends here.
	void MessageReceived(BMessage* message) override { received.push_back(message->what); }
	std::vector<uint32> received;
};

struct TraceCase {
	const char* name;
	uint32 what;
	const char* output;
};

class MessageTraceTest : public CalcWindowTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(MessageTraceTest, PrintsTheTraceAndPassesTheMessageOn)
{
	RecordingHandler next;
	fWindow->SetNextHandler(&next);
	BMessage message(GetParam().what);
	OutputCapture capture;
	fWindow->Lock();
	// Called directly instead of posted, so the trace is printed before the capture is finished
	// and no event loop is needed.
	fWindow->MessageReceived(&message);
	fWindow->Unlock();
	const CapturedText text = capture.Finish();
	// The recorder is a local that goes away with the test body, while the window lives until
	// TearDown, so the link must be cut here.
	fWindow->SetNextHandler(nullptr);
	EXPECT_EQ(text.output, GetParam().output);
	EXPECT_EQ(text.error, "");
	// The message arrives once, also for the key and mouse codes that have a trace line of their
	// own.
	EXPECT_EQ(next.received, std::vector<uint32>{GetParam().what});
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageTraceTest,
    ::testing::Values(TraceCase{"KeyDown", B_KEY_DOWN, "window gets message!\n\nkey down!\n\n"},
                      TraceCase{"MouseDown", B_MOUSE_DOWN,
                                "window gets message!\n\nmouse down!\n\n"},
                      TraceCase{"KeyUp", B_KEY_UP, "window gets message!\n\n"},
                      TraceCase{"Other", four_char_code("abcd"), "window gets message!\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of MessageTraceTest: a posted key goes to the focused view instead of the
// window's MessageReceived, so the display changes and no trace is printed.
TEST_F(CalcWindowTest, TypedKeysReachTheViewWithoutTrace)
{
	fWindow->Show();
	BMessage key(B_KEY_DOWN);
	key.AddString("bytes", "7");
	OutputCapture capture;
	fWindow->PostMessage(&key);
	// No loop is running, so the posted key is delivered by hand, with a few rounds in case one
	// step queues another.
	for (int i = 0; i < 5; i++)
		QCoreApplication::processEvents();
	EXPECT_EQ(capture.Finish().output, "");
	EXPECT_STREQ(fWindow->View()->DisplayText().String(), "7");
}

TEST_F(CalcWindowTest, ResizingLeavesViewAndHandleFollowingTheWindow)
{
	fWindow->Show();
	// 301 x 201 pixels give bounds from 0 to 300 and 0 to 200. The view fills them, and the handle
	// moves with the corner and keeps its size of 7.
	QtAccess::DesktopResized(fWindow, QSize(301, 201));
	ExpectFrame(fWindow->Bounds(), 0, 0, 300, 200);
	ExpectFrame(fWindow->View()->Frame(), 0, 0, 300, 200);
	ExpectFrame(fWindow->Dragger()->Frame(), 293, 193, 300, 200);
}

} // namespace
