// Windows: frame and bounds, views following the window by their resizing modes, the archive
// of a window with its views rebuilt through instantiation, the close box and QuitRequested,
// and the looper's delivery of posted messages.
#include <QTest>
#include <QWidget>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "platform/app/BApplication.h"
#include "platform/interface/BDragger.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/InterfaceTestSupport.h"

namespace {

// Exercises windows together with the Qt widgets beneath them: a test builds a window, acts on it
// through its own methods or through its widget, and compares the two sides. Steps that depend on
// the windowing system wait for exposure or activation first, and results that come through the
// event loop are awaited with WaitUntil or ProcessEvents. Views handed to AddChild are not deleted
// by the tests; a view that RemoveChild took out is the test's again, to delete or to add back.
// The archive tests pass a window through a BMessage, damage that message in some cases, and check
// what is rebuilt from it.
TEST(WindowGeometry, FrameIsTheContentAreaWithBothEdges)
{
	RecordingWindow window(BRect(402, 314, 622, 454));
	const QRect geometry = QtAccess::Widget(&window)->geometry();
	// A frame includes both of its edges: 402 to 622 is 220 units but 221 pixels, which is why the
	// widget is one larger each way than the bounds.
	EXPECT_EQ(geometry, QRect(402, 314, 221, 141));
	EXPECT_EQ(window.Frame(), BRect(402, 314, 622, 454));
	EXPECT_EQ(window.Bounds(), BRect(0, 0, 220, 140));
	// A new window starts hidden, and one Hide after one Show brings it back to that.
	EXPECT_TRUE(window.IsHidden());
	window.Show();
	EXPECT_FALSE(window.IsHidden());
	window.Hide();
	EXPECT_TRUE(window.IsHidden());
}

TEST(WindowGeometry, HalfUnitFrameIsKept)
{
	RecordingWindow window(BRect(402.5f, 314, 622.5f, 454));
	window.Show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(QtAccess::Widget(&window)));
	// Qt's geometry holds whole pixels, so the half unit cannot be read back from the widget; the
	// window must keep its own frame. Waiting for exposure first gives geometry events from
	// showing the chance to overwrite it.
	EXPECT_EQ(window.Frame(), BRect(402.5f, 314, 622.5f, 454));
	EXPECT_EQ(QtAccess::Widget(&window)->width(), 221);
}

TEST(WindowTree, FindsViewsByNameAtAnyDepth)
{
	RecordingWindow window(BRect(0, 0, 100, 100));
	auto* outer = new BView(BRect(0, 0, 100, 100), "outer", B_FOLLOW_ALL_SIDES, 0);
	auto* inner = new BView(BRect(1, 1, 5, 5), "inner", B_FOLLOW_NONE, 0);
	outer->AddChild(inner);
	window.AddChild(outer);
	EXPECT_EQ(window.CountChildren(), 1);
	EXPECT_EQ(window.ChildAt(0), outer);
	// An index past the last child gives null.
	EXPECT_EQ(window.ChildAt(1), nullptr);
	EXPECT_EQ(window.FindView("outer"), outer);
	EXPECT_EQ(window.FindView("inner"), inner);
	EXPECT_EQ(window.FindView("none"), nullptr);
	EXPECT_EQ(inner->Window(), &window);
	EXPECT_EQ(inner->Parent(), outer);
	// Parent() names a view, so it is null for a view directly in the window, although Window() is
	// set.
	EXPECT_EQ(outer->Parent(), nullptr);
	// Removing the view clears its window and returns it to the caller, so a second removal finds
	// nothing and the test must delete it.
	EXPECT_TRUE(outer->RemoveChild(inner));
	EXPECT_EQ(inner->Window(), nullptr);
	EXPECT_FALSE(outer->RemoveChild(inner));
	delete inner;
}

// One view in a window that grows by 80 units across and 60 down: its frame before, and the frame
// its mode must give it.
struct ModeCase {
	const char* name;
	uint32 mode;
	BRect before;
	BRect after;
};

class ResizingModeTest : public ::testing::TestWithParam<ModeCase> {};

// The window grows from 220 x 140 to 300 x 200 units, as a user would drag it.
TEST_P(ResizingModeTest, ViewFollowsTheWindow)
{
	const ModeCase& c = GetParam();
	// 50 to 270 and 50 to 190 give bounds of 220 by 140, which the frames in the cases are written
	// against.
	RecordingWindow window(BRect(50, 50, 270, 190));
	auto* view = new RecordingView(c.before, c.name, c.mode);
	window.AddChild(view);
	window.Show();
	QWidget* widget = QtAccess::Widget(&window);
	ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
	// Showing the window has already drawn the view; clearing the record leaves only what the
	// resize causes.
	view->draws.clear();
	// 301 by 201 pixels are bounds of 300 by 200, both edges counted. Resizing the widget, not the
	// window, tests the way from Qt to the views.
	widget->resize(301, 201);
	ASSERT_TRUE(WaitUntil([&] { return window.Bounds() == BRect(0, 0, 300, 200); }));
	EXPECT_EQ(view->Frame(), c.after);
	// A QRect made from two corner points includes both, as a BRect does, so the edges carry over
	// without adding one.
	const QRect expected(QPoint(static_cast<int>(c.after.left), static_cast<int>(c.after.top)),
	                     QPoint(static_cast<int>(c.after.right), static_cast<int>(c.after.bottom)));
	EXPECT_EQ(QtAccess::Widget(view)->geometry(), expected);
	// One resize must be reported once; a repeated report fails here.
	ASSERT_EQ(window.resizes.size(), 1u);
	EXPECT_EQ(window.resizes[0], BPoint(300, 200));
	// A view that only moves must hear of no resize: "right bottom" shifts by 80 and 60 but stays
	// 7 by 7.
	const bool resized =
	    c.after.Width() != c.before.Width() || c.after.Height() != c.before.Height();
	if (resized) {
		ASSERT_EQ(view->resizes.size(), 1u);
		EXPECT_EQ(view->resizes[0], BPoint(c.after.Width(), c.after.Height()));
		// One draw over the whole bounds, not just the newly uncovered strip, onto an image that
		// has already grown: 281 by 11 for "left right, top".
		ASSERT_EQ(view->draws.size(), 1u);
		EXPECT_EQ(view->draws[0], view->Bounds());
		EXPECT_EQ(QtAccess::BackingImage(view).deviceIndependentSize(),
		          QSizeF(c.after.Width() + 1, c.after.Height() + 1));
	} else {
		EXPECT_TRUE(view->resizes.empty());
	}
}

// Following right moves both vertical edges by 80, so 213 to 220 becomes 293 to 300. Following
// left and right moves only the right edge, 210 to 290, and top and bottom likewise only the lower
// one, 130 to 190. B_FOLLOW_NONE behaves here as left and top do.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResizingModeTest,
    ::testing::Values(ModeCase{"all sides", B_FOLLOW_ALL_SIDES, BRect(0, 0, 220, 140),
                               BRect(0, 0, 300, 200)},
                      ModeCase{"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(4, 16, 50, 32),
                               BRect(4, 16, 50, 32)},
                      ModeCase{"none", B_FOLLOW_NONE, BRect(4, 16, 50, 32), BRect(4, 16, 50, 32)},
                      ModeCase{"right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
                               BRect(213, 133, 220, 140), BRect(293, 193, 300, 200)},
                      ModeCase{"left right, top", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                               BRect(10, 10, 210, 20), BRect(10, 10, 290, 20)},
                      ModeCase{"left, top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM,
                               BRect(10, 10, 20, 130), BRect(10, 10, 20, 190)},
                      ModeCase{"right, top", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(200, 0, 220, 10),
                               BRect(280, 0, 300, 10)}));

TEST(ResizingModes, NestedViewsFollowTheirParent)
{
	RecordingWindow window(BRect(50, 50, 270, 190));
	auto* outer = new RecordingView(BRect(0, 0, 220, 140), "outer", B_FOLLOW_ALL_SIDES);
	auto* handle =
	    new RecordingView(BRect(213, 133, 220, 140), "handle", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	// The handle joins its parent before that parent has a window, so adding the outer view has to
	// bring the whole subtree in.
	outer->AddChild(handle);
	window.AddChild(outer);
	window.Show();
	QWidget* widget = QtAccess::Widget(&window);
	ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
	widget->resize(301, 201);
	ASSERT_TRUE(WaitUntil([&] { return outer->Frame() == BRect(0, 0, 300, 200); }));
	// Checked without a further wait: once the outer view has its new frame, its children must
	// have theirs. The handle's frame is in its parent's coordinates and shifts by the parent's
	// growth of 80 and 60.
	EXPECT_EQ(handle->Frame(), BRect(293, 193, 300, 200));
}

// As the calculator's window archives itself: the handle leaves its view and comes back.
TEST(WindowTree, ViewRemovedAndAddedAgainIsDrawnAgain)
{
	RecordingWindow window(BRect(50, 50, 270, 190));
	auto* outer = new RecordingView(BRect(0, 0, 220, 140), "outer");
	auto* handle =
	    new RecordingView(BRect(213, 133, 220, 140), "handle", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	outer->AddChild(handle);
	window.AddChild(outer);
	window.Show();
	// No event loop is run by the test in between, so the first draw must be done when Show
	// returns.
	ASSERT_EQ(handle->draws.size(), 1u);
	ASSERT_TRUE(outer->RemoveChild(handle));
	EXPECT_EQ(handle->Window(), nullptr);
	EXPECT_EQ(window.FindView("handle"), nullptr);
	outer->AddChild(handle);
	EXPECT_EQ(handle->Window(), &window);
	// Adding to a shown window draws at once too, which makes the second draw.
	EXPECT_EQ(handle->draws.size(), 2u);
	// 213 to 220 is 7 units, hence 8 pixels with both edges.
	EXPECT_EQ(QtAccess::BackingImage(handle).deviceIndependentSize(), QSizeF(8, 8));
	// Qt hides a widget when its parent changes, so adding the view again has to show it
	// explicitly.
	EXPECT_TRUE(QtAccess::Widget(handle)->isVisibleTo(QtAccess::Widget(outer)));
}

TEST(ResizingModes, ResizeToMovesChildrenOfAView)
{
	// This window is never shown: the layout of children must not depend on it being on screen.
	RecordingWindow window(BRect(0, 0, 100, 100));
	auto* outer = new RecordingView(BRect(0, 0, 50, 50), "outer", B_FOLLOW_NONE);
	auto* corner =
	    new RecordingView(BRect(40, 40, 50, 50), "corner", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	outer->AddChild(corner);
	window.AddChild(outer);
	// The parent grows by 30 across and 20 down, so the corner's left top goes from (40, 40) to
	// (70, 60).
	outer->ResizeTo(80, 70);
	EXPECT_EQ(outer->Frame(), BRect(0, 0, 80, 70));
	EXPECT_EQ(corner->Frame(), BRect(70, 60, 80, 70));
	// Moving the parent leaves the child's frame alone, since that is relative to the parent.
	outer->MoveTo(5, 6);
	EXPECT_EQ(outer->Frame(), BRect(5, 6, 85, 76));
	EXPECT_EQ(corner->Frame(), BRect(70, 60, 80, 70));
}

// A window with a child view and a grandchild, archived deeply, flattened, unflattened and
// rebuilt through instantiation.
TEST(WindowArchive, RebuildsTheWindowAndItsViews)
{
	// A plain BWindow, because the archive is validated and rebuilt under that class name.
	BWindow window(BRect(30, 40, 250, 180), "Archived", B_TITLED_WINDOW, 0);
	auto* child = new BView(BRect(0, 0, 220, 140), "calcView", B_FOLLOW_ALL_SIDES,
	                        B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE);
	child->SetViewColor(B_TRANSPARENT_32_BIT);
	auto* grandchild = new BView(BRect(213, 133, 220, 140), "handle",
	                             B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
	child->AddChild(grandchild);
	window.AddChild(child);

	BMessage archive;
	ASSERT_EQ(window.Archive(&archive, true), B_OK);
	// Going through bytes makes sure the rebuilt window takes nothing from the first message but
	// what flattening keeps.
	std::vector<char> bytes(archive.FlattenedSize());
	ASSERT_EQ(archive.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
	BMessage restored;
	ASSERT_EQ(restored.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
	EXPECT_TRUE(validate_instantiation(&restored, "BWindow"));

	// The class is chosen from the archive, so the result is a BArchivable that the caller owns
	// and has to cast.
	std::unique_ptr<BArchivable> object(instantiate_object(&restored));
	auto* rebuilt = dynamic_cast<BWindow*>(object.get());
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(rebuilt->Frame(), BRect(30, 40, 250, 180));
	EXPECT_STREQ(rebuilt->Title(), "Archived");
	EXPECT_EQ(rebuilt->Type(), B_TITLED_WINDOW);
	// Only direct children count; the grandchild must hang below "calcView" and not appear in the
	// window a second time.
	ASSERT_EQ(rebuilt->CountChildren(), 1);
	BView* view = rebuilt->FindView("calcView");
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->Frame(), BRect(0, 0, 220, 140));
	EXPECT_EQ(view->ResizingMode(), static_cast<uint32>(B_FOLLOW_ALL_SIDES));
	EXPECT_EQ(view->Flags(), B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE);
	EXPECT_EQ(view->ViewColor(), B_TRANSPARENT_32_BIT);
	EXPECT_EQ(view->Window(), rebuilt);
	ASSERT_EQ(view->CountChildren(), 1);
	EXPECT_STREQ(view->ChildAt(0)->Name(), "handle");
	EXPECT_EQ(view->ChildAt(0)->Frame(), BRect(213, 133, 220, 140));
	EXPECT_EQ(view->ChildAt(0)->ResizingMode(),
	          static_cast<uint32>(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
}

TEST(WindowArchive, ShallowArchiveHoldsNoViews)
{
	BWindow window(BRect(0, 0, 50, 50), "Shallow", B_TITLED_WINDOW, 0);
	window.AddChild(new BView(BRect(0, 0, 50, 50), "child", B_FOLLOW_ALL_SIDES, 0));
	BMessage archive;
	ASSERT_EQ(window.Archive(&archive, false), B_OK);
	// The name must be missing altogether, which is a different result from a name with nothing
	// under it.
	type_code type = 0;
	EXPECT_EQ(archive.GetInfo("_views", &type), B_NAME_NOT_FOUND);
}

TEST(WindowArchive, ViewsOfUnknownClassesAreLeftOut)
{
	BMessage archive;
	BWindow window(BRect(0, 0, 50, 50), "Unknown", B_TITLED_WINDOW, 0);
	window.AddChild(new BView(BRect(0, 0, 50, 50), "child", B_FOLLOW_ALL_SIDES, 0));
	ASSERT_EQ(window.Archive(&archive, true), B_OK);
	BMessage child;
	ASSERT_EQ(archive.FindMessage("_views", &child), B_OK);
	// The class is changed in a message of its own, which then has to be put back into the
	// window's archive.
	child.ReplaceString("class", "NoSuchView");
	archive.ReplaceMessage("_views", &child);
	std::unique_ptr<BArchivable> object(BWindow::Instantiate(&archive));
	// An unknown child costs only that child; the window itself is still rebuilt.
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(static_cast<BWindow*>(object.get())->CountChildren(), 0);
}

TEST(WindowArchive, DamagedFramesFallBackToSaneOnes)
{
	BMessage archive;
	{
		// The window ends with this block, so the rest works from the archive alone.
		BWindow window(BRect(0, 0, 50, 50), "Damaged", B_TITLED_WINDOW, 0);
		window.AddChild(new BView(BRect(0, 0, 50, 50), "child", B_FOLLOW_ALL_SIDES, 0));
		ASSERT_EQ(window.Archive(&archive, true), B_OK);
	}
	// NaN compares false with everything, so a test for "too small" or "too large" lets it pass,
	// and 1e30 does not fit an int when converted to pixels. Each frame gets one of either kind.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	archive.ReplaceRect("_frame", BRect(0, 0, 1e30f, nan));
	BMessage child;
	ASSERT_EQ(archive.FindMessage("_views", &child), B_OK);
	child.ReplaceRect("_frame", BRect(0, 0, nan, 1e30f));
	archive.ReplaceMessage("_views", &child);
	std::unique_ptr<BArchivable> object(BWindow::Instantiate(&archive));
	auto* window = static_cast<BWindow*>(object.get());
	ASSERT_NE(window, nullptr);
	// For the window only validity is required; the view's damaged frame must collapse to exactly
	// one point at the origin.
	EXPECT_TRUE(window->Frame().IsValid());
	ASSERT_EQ(window->CountChildren(), 1);
	EXPECT_EQ(window->ChildAt(0)->Frame(), BRect(0, 0, 0, 0));
}

TEST(WindowArchive, InstantiateRefusesOtherClasses)
{
	BMessage archive;
	archive.AddString("class", "CalcView");
	// Each class accepts only archives it can stand for; a refusal gives null, so there is nothing
	// to free.
	EXPECT_EQ(BWindow::Instantiate(&archive), nullptr);
	EXPECT_EQ(BView::Instantiate(&archive), nullptr);
}

// A window holding view a with child b, and a loose view c with child d: the tree that every
// refused AddChild must leave as it is.
struct ViewTree {
	RecordingWindow window{BRect(0, 0, 100, 100)};
	// Raw pointers to views that the constructor places under an owner. Only c has neither parent
	// nor window, so the struct itself holds it.
	BView* a = new BView(BRect(0, 0, 50, 50), "a", B_FOLLOW_NONE, 0);
	BView* b = new BView(BRect(0, 0, 10, 10), "b", B_FOLLOW_NONE, 0);
	std::unique_ptr<BView> c = std::make_unique<BView>(BRect(0, 0, 50, 50), "c", B_FOLLOW_NONE, 0);
	BView* d = new BView(BRect(0, 0, 10, 10), "d", B_FOLLOW_NONE, 0);

	ViewTree()
	{
		a->AddChild(b);
		window.AddChild(a);
		c->AddChild(d);
	}
	// Looks at the links from both ends, child counts as well as parents, so that a view taken
	// from its old parent but not given to a new one is noticed.
	void ExpectUnchanged() const
	{
		EXPECT_EQ(window.CountChildren(), 1);
		EXPECT_EQ(a->Parent(), nullptr);
		EXPECT_EQ(a->Window(), &window);
		EXPECT_EQ(a->CountChildren(), 1);
		EXPECT_EQ(b->Parent(), a);
		EXPECT_EQ(b->CountChildren(), 0);
		EXPECT_EQ(c->Parent(), nullptr);
		EXPECT_EQ(c->CountChildren(), 1);
		EXPECT_EQ(d->Parent(), c.get());
		EXPECT_EQ(d->CountChildren(), 0);
	}
};

// A label for the trace and the one call that must be refused, made on a fresh tree.
struct RefusedChild {
	const char* name;
	std::function<void(ViewTree&)> add;
};

// Refused in every build: debug builds assert, release builds leave the tree as it was.
TEST(WindowTree, AddChildRefusesAViewItCannotTake)
{
	// The threadsafe style runs the test program anew for the death check instead of only forking,
	// which matters in a process that may have other threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const RefusedChild cases[] = {
	    {"null to a window", [](ViewTree& tree) { tree.window.AddChild(nullptr); }},
	    {"null to a view", [](ViewTree& tree) { tree.a->AddChild(nullptr); }},
	    {"a view to itself", [](ViewTree& tree) { tree.a->AddChild(tree.a); }},
	    {"another view's child", [](ViewTree& tree) { tree.c->AddChild(tree.b); }},
	    {"another view's child to a window", [](ViewTree& tree) { tree.window.AddChild(tree.b); }},
	    {"a window's view to a view", [](ViewTree& tree) { tree.c->AddChild(tree.a); }},
	    {"a window's view to the window", [](ViewTree& tree) { tree.window.AddChild(tree.a); }},
	    {"an ancestor to its descendant", [](ViewTree& tree) { tree.d->AddChild(tree.c.get()); }},
	};
	for (const RefusedChild& refused : cases) {
		SCOPED_TRACE(refused.name);
		// A new tree for each case keeps a change made by one from showing up in the next.
		ViewTree tree;
		// Where assertions are on, the call runs in a child process and this tree is never
		// touched. Where they are off, it runs right here, and only then does the check that
		// follows prove anything about it.
		EXPECT_DEBUG_DEATH(refused.add(tree), "AddChild takes a view");
		tree.ExpectUnchanged();
	}
}

TEST(WindowArchive, NullArchiveGivesAnEmptyWindow)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The expectations in the block count where assertions are off: a null archive then gives a
	// hidden, untitled window with a frame of its own. Otherwise the child process must end with
	// the given message.
	EXPECT_DEBUG_DEATH(
	    {
		    BWindow window(nullptr);
		    EXPECT_EQ(window.Frame(), BRect(100, 100, 300, 300));
		    EXPECT_EQ(window.CountChildren(), 0);
		    EXPECT_STREQ(window.Title(), "");
		    EXPECT_TRUE(window.IsHidden());
	    },
	    "needs an archive");
}

TEST(WindowQuit, QuitOffTheGuiThreadDoesNothing)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	bool deleted = false;
	// Allocated with new because Quit ends in the window's deletion; one on the stack would be
	// destroyed twice.
	auto* window = new RecordingWindow(BRect(10, 10, 100, 100), "Quit", &deleted);
	window->Show();
	EXPECT_DEBUG_DEATH(std::thread([window] { window->Quit(); }).join(), "GUI thread");
	// Runs the event loop so that a Quit merely queued for this thread would show itself.
	ProcessEvents();
	EXPECT_FALSE(deleted);
	EXPECT_FALSE(window->IsHidden());
	// The same call from the right thread still works after the refused one.
	window->Quit();
	ASSERT_TRUE(WaitUntil([&] { return deleted; }));
}

TEST(WindowQuit, CloseBoxAsksQuitRequestedAndARefusalKeepsTheWindow)
{
	bool deleted = false;
	auto* window = new RecordingWindow(BRect(10, 10, 100, 100), "Close", &deleted);
	window->Show();
	QWidget* widget = QtAccess::Widget(window);
	ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
	// Closing the widget is what the close box does. The answer is still a refusal here, and
	// running events afterwards gives a wrongly queued deletion time to happen.
	widget->close();
	ASSERT_TRUE(WaitUntil([&] { return window->quitRequests == 1; }));
	ProcessEvents();
	EXPECT_FALSE(deleted);
	EXPECT_FALSE(window->IsHidden());

	// A refusal must not be final: the window is asked again, and this time goes.
	window->grantQuit = true;
	widget->close();
	ASSERT_TRUE(WaitUntil([&] { return deleted; }));
}

// Ctrl+W, typed in a view of the window, asks the window as its close box does; a window that
// cannot be closed is not asked.
TEST(WindowQuit, CtrlWAsksAClosableWindowToQuit)
{
	for (const uint32 flags : {0u, uint32(B_NOT_CLOSABLE)}) {
		// On the stack, so the request must not be granted: grantQuit is left alone, and only the
		// asking is counted.
		RecordingWindow window(BRect(10, 10, 100, 100), "Ctrl+W", nullptr, flags);
		auto* view = new RecordingView(BRect(0, 0, 90, 90), "view");
		window.AddChild(view);
		view->MakeFocus(true);
		window.Show();
		QWidget* widget = QtAccess::Widget(&window);
		// Qt gives keyboard focus within the active window, so typing waits for activation.
		widget->activateWindow();
		ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
		QTest::keyClick(QtAccess::Widget(view), Qt::Key_W, Qt::ControlModifier);
		ProcessEvents();
		EXPECT_EQ(window.quitRequests, flags == 0 ? 1 : 0) << flags;
		// The key is used up in both cases, even when the window may not be closed.
		EXPECT_TRUE(view->keys.empty()) << "the key reached the view";
	}
}

TEST(WindowQuit, GrantedQuitRequestHidesAndDeletesTheWindowLater)
{
	bool deleted = false;
	auto* window = new RecordingWindow(BRect(10, 10, 100, 100), "Quit", &deleted);
	window->grantQuit = true;
	window->Show();
	// Compared relative to this count, since the application may hold other windows.
	const int32 windows = be_app->CountWindows();
	window->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(WaitUntil([&] { return deleted; }));
	EXPECT_EQ(be_app->CountWindows(), windows - 1);
}

TEST_F(ShownViewFixture, MessagesPostedDuringADispatchWaitForItsEnd)
{
	bool arrivedInside = false;
	// This runs inside the dispatch of the mouse press. The nested loop would deliver the queued
	// message there unless the window holds it back until the handler returns.
	fView->onMouseDown = [&] {
		BMessage message(four_char_code("late"));
		fWindow->PostMessage(&message, fView);
		// A nested event loop, as a pop-up menu or a drag runs one.
		QTest::qWait(50);
		arrivedInside = !fView->received.empty();
	};
	QTest::mouseClick(QtAccess::Widget(fView), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
	EXPECT_FALSE(arrivedInside);
	// Held back must not mean lost: it arrives once the press has been dealt with.
	ASSERT_TRUE(WaitUntil([&] { return !fView->received.empty(); }));
	EXPECT_EQ(fView->received[0].what, four_char_code("late"));
}

TEST_F(ShownViewFixture, PostMessageFromAnotherThreadKeepsOrder)
{
	constexpr int kCount = 200;
	std::thread poster([this] {
		for (int i = 0; i < kCount; ++i) {
			BMessage message(four_char_code("seq "));
			message.AddInt32("index", i);
			// The message dies at the end of each pass, before its delivery, so the window must
			// queue its own copy.
			fWindow->PostMessage(&message, fView);
		}
	});
	// This thread waits here and dispatches nothing, so the 200 messages are queued together and
	// delivery starts only afterwards.
	poster.join();
	ASSERT_TRUE(WaitUntil([&] { return fView->received.size() == kCount; }));
	for (int i = 0; i < kCount; ++i) {
		// -1 is not a posted index, so a message without the field fails instead of passing for
		// the first.
		int32 index = -1;
		fView->received[i].FindInt32("index", &index);
		ASSERT_EQ(index, i);
	}
}

TEST_F(ShownViewFixture, MessagesForARemovedViewAreDropped)
{
	BMessage message(four_char_code("gone"));
	fWindow->PostMessage(&message, fView);
	// The order matters: the message is already queued for the view when the view leaves, and no
	// events run in between.
	ASSERT_TRUE(fWindow->RemoveChild(fView));
	std::unique_ptr<RecordingView> removed(fView);
	// The removed view now belongs to the local pointer, so the fixture must not keep using it.
	fView = nullptr;
	ProcessEvents();
	EXPECT_TRUE(removed->received.empty());
	// A message whose target has gone is not passed to the window instead.
	EXPECT_TRUE(fWindow->received.empty());
}

TEST(Dragger, DrawsARaisedHandleInItsCornerAndFollowsIt)
{
	RecordingWindow window(BRect(50, 50, 270, 190));
	auto* target = new RecordingView(BRect(0, 0, 220, 140), "calcView");
	auto* dragger =
	    new BDragger(BRect(213, 133, 220, 140), target, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	target->AddChild(dragger);
	window.AddChild(target);
	window.Show();
	QWidget* widget = QtAccess::Widget(&window);
	ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
	EXPECT_EQ(dragger->Target(), target);
	const QImage image = QtAccess::BackingImage(dragger);
	EXPECT_EQ(image.deviceIndependentSize(), QSizeF(8, 8));
	// White at the top left and a darker grey at the bottom right make the edge look raised.
	EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
	EXPECT_EQ(image.pixel(7, 7), qRgb(128, 128, 128));
	EXPECT_EQ(image.pixel(4, 4), qRgb(64, 64, 64));
	widget->resize(301, 201);
	ASSERT_TRUE(WaitUntil([&] { return dragger->Frame() == BRect(293, 193, 300, 200); }));
	// Without a desktop to drop on, the drag of the target's archive ends at once.
	QTest::mouseClick(QtAccess::Widget(dragger), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
	// Qt passes an ignored press on to the parent widget, so the dragger has to accept it or the
	// target would see a click.
	EXPECT_TRUE(target->mouseDowns.empty());
}

TEST(LooperLock, IsRecursiveAndOwnedByTheThread)
{
	RecordingWindow window(BRect(0, 0, 10, 10));
	EXPECT_FALSE(window.IsLocked());
	window.Lock();
	window.Lock();
	EXPECT_TRUE(window.IsLocked());
	// Starts as true so that only an answer from the other thread can clear it. IsLocked tells
	// whether the calling thread holds the lock, not whether some thread does.
	bool lockedElsewhere = true;
	std::thread([&] { lockedElsewhere = window.IsLocked(); }).join();
	EXPECT_FALSE(lockedElsewhere);
	// Two locks need two unlocks; after the first the thread still holds it.
	window.Unlock();
	EXPECT_TRUE(window.IsLocked());
	window.Unlock();
	EXPECT_FALSE(window.IsLocked());
}

} // namespace
