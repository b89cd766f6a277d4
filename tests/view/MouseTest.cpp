// Clicks by position on the 220 x 140 view (display strip 28 high, keys 44 x 28), delivered
// as real mouse presses to the view's widget: which key each point presses, the border lines
// that press nothing, and which buttons make a primary click.
#include "tests/view/ViewInputSupport.h"
#include "tests/view/ViewTestSupport.h"

#include <QTest>

#include "platform/app/BMessage.h"
#include "platform/qt/QtAccess.h"

namespace {

struct ClickCase {
	float x;
	float y;
	const char* display; // after "1" was typed and the click
};

class ClickPositionTest : public CalcViewFixture,
                          public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickPositionTest, PressesTheKeyUnderThePointer)
{
	const ClickCase& click = GetParam();
	Press("1");
	SendMouseDown(fView, QPointF(click.x, click.y), Qt::LeftButton, Qt::LeftButton);
	EXPECT_EQ(Display(), click.display) << "click at " << click.x << ", " << click.y;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ClickPositionTest,
    ::testing::Values(
        // Row 0 starts exactly at y = display height; the strip above it drags (nothing here,
        // since the drag leaves the display alone).
        ClickCase{22, 28, "17"}, ClickCase{22, 27.99f, "1"}, ClickCase{0, 28, "17"},
        // A light line at x = key width * i belongs to column i, the dark line before it to
        // column i - 1.
        ClickCase{44, 40, "18"}, ClickCase{43.99f, 40, "17"}, ClickCase{43, 40, "17"},
        ClickCase{88, 40, "19"}, ClickCase{176, 40, "1)"},
        // The same between rows: y = 56 is the top line of row 1.
        ClickCase{22, 56, "14"}, ClickCase{22, 55.99f, "17"}, ClickCase{154, 84, "1+"},
        ClickCase{154, 83.9f, "1*"},
        // The last key reaches up to, not including, the right and bottom border lines.
        ClickCase{219.99f, 139.99f, ""}, ClickCase{175.99f, 139.99f, " 1"},
        ClickCase{66, 139, "1."}, ClickCase{110, 112, ""},
        // x = 220 and y = 140 are the border lines: nothing is pressed.
        ClickCase{220, 40, "1"}, ClickCase{220, 139, "1"}, ClickCase{100, 140, "1"},
        ClickCase{220, 140, "1"}));

class MouseButtonTest : public CalcViewFixture {};

TEST_F(MouseButtonTest, PrimaryWithSecondaryIsOnePrimaryClick)
{
	// The primary press, then the secondary button going down while the primary is held: the
	// second press joins the first, and the key is typed once.
	SendMouseDown(fView, QPointF(22, 40), Qt::LeftButton, Qt::LeftButton);
	SendMouseDown(fView, QPointF(22, 40), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
	EXPECT_EQ(Display(), "7");
}

// A press that starts with the secondary button opens the menu; the primary button going down
// while it is held types nothing.
TEST_F(MouseButtonTest, SecondaryThenPrimaryOpensTheMenuOnly)
{
	PopUpDriver driver(QString{});
	SendMouseDown(fView, QPointF(22, 40), Qt::RightButton, Qt::RightButton);
	EXPECT_TRUE(driver.Opened());
	SendMouseDown(fView, QPointF(22, 40), Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
	EXPECT_EQ(Display(), "");
}

TEST_F(MouseButtonTest, SimulatedClickPressesAKey)
{
	QTest::mouseClick(QtAccess::Widget(fView), Qt::LeftButton, {}, QPoint(110, 70));
	EXPECT_EQ(Display(), "6");
}

TEST_F(MouseButtonTest, ButtonsFieldOfTheCurrentMessageDecides)
{
	// A mouse-down message as the platform dispatches it, at a point between pixels.
	BMessage click(B_MOUSE_DOWN);
	click.AddPoint("where", BPoint(43.5f, 28.0f));
	click.AddInt32("buttons", B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON);
	QtAccess::Dispatch(fWindow, &click, fView);
	EXPECT_EQ(Display(), "7");
}

TEST_F(MouseButtonTest, EveryClickTakesTheFocus)
{
	fView->MakeFocus(false);
	ASSERT_FALSE(fView->IsFocus());
	// On the right border line: no key, but the focus all the same.
	SendMouseDown(fView, QPointF(220, 40), Qt::LeftButton, Qt::LeftButton);
	EXPECT_TRUE(fView->IsFocus());

	fView->MakeFocus(false);
	PopUpDriver driver(QString{});
	SendMouseDown(fView, QPointF(50, 50), Qt::RightButton, Qt::RightButton);
	EXPECT_TRUE(driver.Opened());
	EXPECT_TRUE(fView->IsFocus());
}

} // namespace
