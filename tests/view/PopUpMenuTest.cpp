// The pop-up menu: any click without the primary button runs the real menu at the pointer, the
// Menu key and Shift+F10 at the middle of the view; the chosen item's message goes straight to
// the view, "Options..." opens a dialog each time, "About Calculator..." and a menu closed
// without a choice change nothing.
#include "tests/view/ViewInputSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <utility>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BCheckBox.h"
#include "platform/qt/QtAccess.h"

namespace {

// Notes every message that reaches MessageReceived, then handles it as the view does.
class RecordingView : public CalcView {
public:
	using CalcView::CalcView;
	void MessageReceived(BMessage* message) override
	{
		fReceived.push_back(message->what);
		CalcView::MessageReceived(message);
	}
	std::vector<uint32> fReceived;
};

class PopUpMenuTest : public CalcViewFixture {
protected:
	void SetUp() override
	{
		CalcViewFixture::SetUp();
		fRecorder = new RecordingView(BRect(0, 0, 220, 140), kDefaultDesc, kDefaultBase);
		AdoptView(fRecorder);
	}

	void TearDown() override
	{
		for (BWindow* window : OptionsWindows())
			EXPECT_TRUE(CloseAndWait(window));
		CalcViewFixture::TearDown();
	}

	// Opens the menu with a secondary click at where and chooses label (none when empty).
	void Choose(const QString& label, BPoint where = BPoint(50, 80))
	{
		PopUpDriver driver(label);
		SendMouseDown(fView, QPointF(where.x, where.y), Qt::RightButton, Qt::RightButton);
		ASSERT_TRUE(driver.Opened());
	}

	RecordingView* fRecorder = nullptr;
};

TEST_F(PopUpMenuTest, ClickWithoutThePrimaryButtonOpensTheMenuAtThePointer)
{
	struct {
		Qt::MouseButton button;
		BPoint where;
	} clicks[] = {{Qt::RightButton, BPoint(50, 80)},
	              {Qt::MiddleButton, BPoint(200, 130)},
	              {Qt::RightButton, BPoint(10, 5)}};
	for (const auto& click : clicks) {
		SCOPED_TRACE(click.where.x);
		PopUpDriver driver(QString{});
		SendMouseDown(fView, QPointF(click.where.x, click.where.y), click.button, click.button);
		ASSERT_TRUE(driver.Opened());
		// The window's content starts at (100, 100) on the screen.
		EXPECT_EQ(driver.Position(), QPoint(100 + int(click.where.x), 100 + int(click.where.y)));
		EXPECT_EQ(driver.Labels(), QStringList({"About Calculator...", "Options..."}));
	}
	EXPECT_EQ(Display(), "");
}

TEST_F(PopUpMenuTest, MenuKeyAndShiftF10OpenTheMenuAtTheFocusView)
{
	const std::pair<Qt::Key, Qt::KeyboardModifiers> menuKeys[] = {{Qt::Key_Menu, Qt::NoModifier},
	                                                              {Qt::Key_F10, Qt::ShiftModifier}};
	for (const auto& [key, modifiers] : menuKeys) {
		SCOPED_TRACE(key);
		PopUpDriver driver(QStringLiteral("Options..."));
		QTest::keyClick(QtAccess::Widget(fView), key, modifiers);
		ASSERT_TRUE(driver.Opened());
		// At the middle of the 220 × 140 view, whose window's content starts at (100, 100).
		EXPECT_EQ(driver.Position(), QPoint(100 + 110, 100 + 70));
		EXPECT_EQ(driver.Labels(), QStringList({"About Calculator...", "Options..."}));
	}
	EXPECT_EQ(OptionsWindows().size(), 2u);
	EXPECT_EQ(Display(), "");
}

TEST_F(PopUpMenuTest, OptionsTwiceOpensTwoDialogsAtTheSamePlace)
{
	Choose("Options...");
	// The item's message reached the view while the click was being handled.
	EXPECT_EQ(fRecorder->fReceived, std::vector<uint32>{kMsgOptions});
	Choose("Options...", BPoint(150, 20));
	const std::vector<BWindow*> dialogs = OptionsWindows();
	ASSERT_EQ(dialogs.size(), 2u);
	for (BWindow* dialog : dialogs) {
		EXPECT_EQ(dialog->Frame(), BRect(30, 50, 230, 200));
		EXPECT_FALSE(dialog->IsHidden());
		EXPECT_EQ(QtAccess::Widget(dialog)->geometry(), QRect(30, 50, 201, 151));
	}
	EXPECT_NE(dialogs[0], dialogs[1]);
}

TEST_F(PopUpMenuTest, OptionsDialogEditsTheViewsOwnRecord)
{
	Choose("Options...");
	const std::vector<BWindow*> dialogs = OptionsWindows();
	ASSERT_EQ(dialogs.size(), 1u);
	auto* box = dynamic_cast<BCheckBox*>(dialogs[0]->FindView("autoNumLockCheckBox"));
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->Value(), B_CONTROL_ON);
	qobject_cast<QAbstractButton*>(QtAccess::Widget(box))->click();
	EXPECT_EQ(fView->Options()->autoNumLock, 1) << "nothing is written while the dialog is open";
	ASSERT_TRUE(CloseAndWait(dialogs[0]));
	EXPECT_EQ(fView->Options()->autoNumLock, 0);
	EXPECT_EQ(fView->Options()->audioFeedback, 0);
}

TEST_F(PopUpMenuTest, AboutShowsNothing)
{
	Press("4 2");
	const QImage before = Image();
	const int32 windows = be_app->CountWindows();
	Choose("About Calculator...");
	EXPECT_EQ(fRecorder->fReceived, std::vector<uint32>{B_ABOUT_REQUESTED});
	ProcessEvents();
	EXPECT_EQ(be_app->CountWindows(), windows);
	EXPECT_EQ(Display(), "42");
	EXPECT_EQ(Image(), before);
}

TEST_F(PopUpMenuTest, ClosingWithoutAChoiceDoesNothing)
{
	Press("4 2");
	const QImage before = Image();
	const int32 windows = be_app->CountWindows();
	Choose(QString{});
	ProcessEvents();
	EXPECT_TRUE(fRecorder->fReceived.empty());
	EXPECT_EQ(be_app->CountWindows(), windows);
	EXPECT_EQ(Display(), "42");
	EXPECT_EQ(Image(), before);
}

} // namespace
