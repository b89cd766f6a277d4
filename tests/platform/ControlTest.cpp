// Controls and menus: preferred sizes from the real Qt controls, the default button pressed by
// Enter with its message reaching the window, check box values, and pop-up menus driven
// through the real QMenu.
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/interface/BButton.h"
#include "platform/interface/BCheckBox.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BPopUpMenu.h"
#include "platform/interface/BScreen.h"
#include "platform/qt/QtAccess.h"
#include "tests/platform/InterfaceTestSupport.h"

namespace {

// The codes differ, so the what of a received message tells which control sent it.
const uint32 sOkMessage = four_char_code("okay");
const uint32 sCancelMessage = four_char_code("cncl");
const uint32 sToggleMessage = four_char_code("togl");

TEST(PreferredSize, IsTheQtControlsSizeHintInUnits)
{
	BCheckBox box(BRect(4, 16, 198, 32), "autoNumLockCheckBox", "Auto Num Lock", nullptr);
	float width = 0;
	float height = 0;
	box.GetPreferredSize(&width, &height);
	const QSize hint = QtAccess::Widget(&box)->sizeHint();
	// A frame's width is the distance from its first pixel to its last, one less than the pixel
	// count: a hint of 100 pixels is a width of 99.
	EXPECT_EQ(width, hint.width() - 1);
	EXPECT_EQ(height, hint.height() - 1);

	// The same check box with a longer label must ask for more room, so the size has to follow the
	// label and not the frame passed in.
	BCheckBox longer(BRect(0, 0, 10, 10), "longer", "Auto Num Lock and then some", nullptr);
	float longerWidth = 0;
	longer.GetPreferredSize(&longerWidth, &height);
	EXPECT_GT(longerWidth, width);
}

TEST(PreferredSize, ResizeToPreferredKeepsTheTopLeftCorner)
{
	BWindow window(BRect(30, 50, 230, 200), "Options", B_TITLED_WINDOW, 0);
	auto* box = new BCheckBox(BRect(4, 16, 198, 32), "box", "Audio Feedback", nullptr);
	window.AddChild(box);
	box->ResizeToPreferred();
	float width = 0;
	float height = 0;
	box->GetPreferredSize(&width, &height);
	EXPECT_EQ(box->Frame(), BRect(4, 16, 4 + width, 16 + height));
	// QRect takes pixel counts where BRect holds the last coordinate, hence the added 1 in each
	// direction.
	EXPECT_EQ(QtAccess::Widget(box)->geometry(), QRect(4, 16, width + 1, height + 1));
}

TEST(PreferredSize, ButtonPlacedFromItsPreferredSizeLandsThere)
{
	BWindow window(BRect(30, 50, 230, 200), "Options", B_TITLED_WINDOW, 0);
	auto* ok = new BButton(BRect(0, 0, 40, 40), "okButton", "OK", new BMessage(sOkMessage));
	ok->MakeDefault(true);
	float width = 0;
	float height = 0;
	ok->GetPreferredSize(&width, &height);
	ok->ResizeTo(width, height);
	// The size cancels out: the right edge lands on 198 - 8 = 190 and the bottom on 148 - 8 = 140,
	// whatever the font or style makes of the button. Size and place are set before AddChild and
	// must survive it.
	ok->MoveTo(198 - width - 8, 148 - height - 8);
	window.AddChild(ok);
	EXPECT_EQ(ok->Frame().RightBottom(), BPoint(190, 140));
	EXPECT_EQ(QtAccess::Widget(ok)->geometry().bottomRight(), QPoint(190, 140));
	EXPECT_GT(width, 10);
	EXPECT_GT(height, 10);
}

// A shown window with a check box, a default button and a second, ordinary button, so that tests
// can send keys to a control other than the default one. Deleting the window in TearDown takes the
// added views with it.
class DefaultButtonTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new RecordingWindow(BRect(30, 50, 230, 200), "Options");
		fBox = new BCheckBox(BRect(4, 16, 198, 32), "box", "Auto Num Lock", nullptr);
		fWindow->AddChild(fBox);
		fOk = new BButton(BRect(100, 100, 140, 130), "okButton", "OK", new BMessage(sOkMessage));
		// Called before AddChild on purpose: the button has no window yet, and the window must
		// pick up the default when the button joins.
		fOk->MakeDefault(true);
		fWindow->AddChild(fOk);
		fCancel = new BButton(BRect(40, 100, 90, 130), "cancelButton", "Cancel",
		                      new BMessage(sCancelMessage));
		fWindow->AddChild(fCancel);
		fWindow->Show();
		ASSERT_TRUE(QTest::qWaitForWindowExposed(QtAccess::Widget(fWindow)));
	}
	void TearDown() override { delete fWindow; }

	RecordingWindow* fWindow = nullptr;
	BCheckBox* fBox = nullptr;
	BButton* fOk = nullptr;
	BButton* fCancel = nullptr;
};

TEST_F(DefaultButtonTest, MadeDefaultBeforeJoiningBecomesTheWindowsDefault)
{
	EXPECT_EQ(fWindow->DefaultButton(), fOk);
	EXPECT_TRUE(fOk->IsDefault());
	EXPECT_TRUE(static_cast<QPushButton*>(QtAccess::Widget(fOk))->isDefault());
}

TEST_F(DefaultButtonTest, EnterPressesItAndItsMessageReachesTheWindow)
{
	QtAccess::Widget(fBox)->setFocus();
	// The key goes to the check box, which has no use for Return, so it has to find its way from
	// there to the default button.
	QTest::keyClick(QtAccess::Widget(fBox), Qt::Key_Return);
	// The message may arrive only after keyClick has returned, so the test waits for it; the
	// ASSERT also keeps received[0] from being read when nothing came.
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->received.empty(); }));
	EXPECT_EQ(fWindow->received[0].what, sOkMessage);
}

TEST_F(DefaultButtonTest, EnterOnAnotherFocusedButtonStillPressesTheDefault)
{
	QtAccess::Widget(fCancel)->setFocus();
	// Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so both need
	// handling. The focused Cancel button must not take the key for itself.
	QTest::keyClick(QtAccess::Widget(fCancel), Qt::Key_Enter, Qt::KeypadModifier);
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->received.empty(); }));
	EXPECT_EQ(fWindow->received[0].what, sOkMessage);
}

TEST_F(DefaultButtonTest, ClickingAButtonSendsItsMessageToTheWindow)
{
	QTest::mouseClick(QtAccess::Widget(fCancel), Qt::LeftButton);
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->received.empty(); }));
	EXPECT_EQ(fWindow->received[0].what, sCancelMessage);
}

TEST_F(DefaultButtonTest, AWindowHasOneDefaultButton)
{
	fCancel->MakeDefault(true);
	EXPECT_EQ(fWindow->DefaultButton(), fCancel);
	EXPECT_FALSE(fOk->IsDefault());
	// Giving up the default does not hand it back to OK; the window is left with none.
	fCancel->MakeDefault(false);
	EXPECT_EQ(fWindow->DefaultButton(), nullptr);
}

TEST(DefaultButtonQuit, EnterOnAQuitButtonClosesAGrantingWindow)
{
	bool deleted = false;
	// On the heap, because a granted quit deletes the window. The test follows that through the
	// flag and must not touch the window once it is set.
	auto* window = new RecordingWindow(BRect(30, 50, 230, 200), "Options", &deleted);
	window->grantQuit = true;
	auto* ok =
	    new BButton(BRect(100, 100, 140, 130), "okButton", "OK", new BMessage(B_QUIT_REQUESTED));
	ok->MakeDefault(true);
	window->AddChild(ok);
	window->Show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(QtAccess::Widget(window)));
	QTest::keyClick(QtAccess::Widget(window), Qt::Key_Return);
	ASSERT_TRUE(WaitUntil([&] { return deleted; }));
}

TEST(CheckBox, ValueFollowsSetValueAndTheUsersClicks)
{
	RecordingWindow window(BRect(0, 0, 200, 100));
	auto* box =
	    new BCheckBox(BRect(4, 16, 198, 32), "box", "Audio Feedback", new BMessage(sToggleMessage));
	window.AddChild(box);
	window.Show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(QtAccess::Widget(&window)));
	auto* widget = static_cast<QCheckBox*>(QtAccess::Widget(box));
	EXPECT_EQ(box->Value(), B_CONTROL_OFF);
	// Values are reduced to on or off: 2 reads back as B_CONTROL_ON.
	box->SetValue(2);
	EXPECT_EQ(box->Value(), B_CONTROL_ON);
	EXPECT_TRUE(widget->isChecked());
	// Gives a wrongly sent message time to arrive before the check that SetValue sent none.
	ProcessEvents();
	EXPECT_TRUE(window.received.empty());
	// Clicks near the left edge, on the indicator. The frame is 195 pixels wide, and its centre,
	// the default position, could lie beyond the label, where a QCheckBox ignores clicks.
	QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, widget->height() / 2));
	EXPECT_EQ(box->Value(), B_CONTROL_OFF);
	ASSERT_TRUE(WaitUntil([&] { return !window.received.empty(); }));
	EXPECT_EQ(window.received[0].what, sToggleMessage);
}

// Drives the open pop-up menu as a user would: highlights the item at index, then presses
// Return (or Escape for a negative index).
void ChooseInOpenMenu(int index)
{
	// Call this before Go, which returns only once the menu has closed; the timer then fires
	// inside the menu's event loop, trying again every 10 ms until the menu is visible.
	auto* timer = new QTimer(qApp);
	QObject::connect(timer, &QTimer::timeout, timer, [timer, index] {
		auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
		if (menu == nullptr || !menu->isVisible())
			return;
		// Stopped before any key is sent, so that no later tick acts on another menu, and deleted
		// later because this code runs from the timer's own signal.
		timer->stop();
		timer->deleteLater();
		if (index < 0) {
			QTest::keyClick(menu, Qt::Key_Escape);
			return;
		}
		// The index counts the QMenu's actions from 0 and must be within their range.
		menu->setActiveAction(menu->actions().at(index));
		QTest::keyClick(menu, Qt::Key_Return);
	});
	timer->start(10);
}

class PopUpMenuTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The order matters: ChooseInOpenMenu reaches About as 0 and Options as 1.
		fMenu.AddItem(fAbout =
		                  new BMenuItem("About Calculator...", new BMessage(B_ABOUT_REQUESTED)));
		fMenu.AddItem(fOptions = new BMenuItem("Options...", new BMessage(four_char_code("opts"))));
	}

	BPopUpMenu fMenu{"pop-up", false, false, B_ITEMS_IN_COLUMN};
	BMenuItem* fAbout = nullptr;
	BMenuItem* fOptions = nullptr;
};

TEST_F(PopUpMenuTest, GoReturnsTheChosenItem)
{
	ChooseInOpenMenu(1);
	EXPECT_EQ(fMenu.Go(BPoint(50, 60)), fOptions);
	ChooseInOpenMenu(0);
	EXPECT_EQ(fMenu.Go(BPoint(50, 60)), fAbout);
	// Outside radio mode a choice leaves no mark.
	EXPECT_EQ(fMenu.FindMarked(), nullptr);
}

TEST_F(PopUpMenuTest, ClosedWithoutAChoiceGoReturnsNull)
{
	ChooseInOpenMenu(-1);
	EXPECT_EQ(fMenu.Go(BPoint(50, 60)), nullptr);
}

TEST_F(PopUpMenuTest, GoOpensAtThePoint)
{
	QPoint shownAt;
	auto* timer = new QTimer(qApp);
	QObject::connect(timer, &QTimer::timeout, timer, [timer, &shownAt] {
		QWidget* menu = QApplication::activePopupWidget();
		if (menu == nullptr || !menu->isVisible())
			return;
		timer->stop();
		timer->deleteLater();
		// Read while the menu is still open, before Escape closes it.
		shownAt = menu->pos();
		QTest::keyClick(menu, Qt::Key_Escape);
	});
	timer->start(10);
	// A fractional coordinate ends up on a whole pixel: 50.4 opens at 50.
	fMenu.Go(BPoint(50.4f, 60));
	EXPECT_EQ(shownAt, QPoint(50, 60));
}

TEST_F(PopUpMenuTest, FromTheKeyboardTheFirstItemIsActiveAndFromAClickNone)
{
	// The active item's label once the menu shows, then Escape.
	const auto activeWhenShown = [this] {
		// Differs from both expected results, so a menu that never showed cannot pass for one
		// without an active item, which gives an empty string.
		QString active = QStringLiteral("(not shown)");
		auto* timer = new QTimer(qApp);
		QObject::connect(timer, &QTimer::timeout, timer, [timer, &active] {
			auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
			if (menu == nullptr || !menu->isVisible())
				return;
			timer->stop();
			timer->deleteLater();
			active = menu->activeAction() != nullptr ? menu->activeAction()->text() : QString();
			QTest::keyClick(menu, Qt::Key_Escape);
		});
		timer->start(20);
		EXPECT_EQ(fMenu.Go(BPoint(50, 60)), nullptr);
		return active;
	};
	EXPECT_EQ(activeWhenShown(), "About Calculator...");

	QWidget clicked;
	clicked.resize(40, 40);
	clicked.show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(&clicked));
	// The button stays down while the menu opens, which is what sets this run apart from the
	// keyboard one. It is released only afterwards, so that the press does not carry over into
	// later tests.
	QTest::mousePress(&clicked, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
	EXPECT_EQ(activeWhenShown(), "");
	QTest::mouseRelease(&clicked, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
}

TEST_F(PopUpMenuTest, RadioModeMarksTheChosenItemAlone)
{
	fMenu.SetRadioMode(true);
	// Marked beforehand, so the choice of Options has to remove a mark as well as set one.
	fAbout->SetMarked(true);
	ChooseInOpenMenu(1);
	EXPECT_EQ(fMenu.Go(BPoint(5, 5)), fOptions);
	EXPECT_TRUE(fOptions->IsMarked());
	EXPECT_FALSE(fAbout->IsMarked());
	EXPECT_EQ(fMenu.FindMarked(), fOptions);
}

TEST(Menu, OwnsItsItemsInOrder)
{
	BMenu menu("menu");
	auto* first = new BMenuItem("first", nullptr);
	auto* second = new BMenuItem("second", new BMessage(four_char_code("2nd ")));
	EXPECT_TRUE(menu.AddItem(first));
	EXPECT_TRUE(menu.AddItem(second));
	// Adding an item a second time, or a null one, is refused and leaves the count at 2, so no
	// item is held twice by the menu that owns it.
	EXPECT_FALSE(menu.AddItem(second));
	EXPECT_FALSE(menu.AddItem(nullptr));
	EXPECT_EQ(menu.CountItems(), 2);
	EXPECT_EQ(menu.ItemAt(1), second);
	EXPECT_EQ(second->Menu(), &menu);
	EXPECT_EQ(second->Command(), four_char_code("2nd "));
	EXPECT_EQ(menu.IndexOf(first), 0);
	EXPECT_EQ(menu.IndexOf(second), 1);
}

TEST(Screen, MainScreenFrameEndsAtTheLastPixel)
{
	const BScreen screen(B_MAIN_SCREEN_ID);
	ASSERT_TRUE(screen.IsValid());
	const QRect geometry = QGuiApplication::primaryScreen()->geometry();
	// A screen 1920 pixels wide has a frame from 0 to 1919, whose Width() is 1919.
	EXPECT_EQ(screen.Frame().Width() + 1, geometry.width());
	EXPECT_EQ(screen.Frame().Height() + 1, geometry.height());
}

} // namespace
