// The calculator end to end under GNOME's compositor: Debian's mutter nested on a private Xvfb,
// the calculator as its native Wayland client (typing, the clipboard through wl-copy and
// wl-paste, the pop-up menu, the options dialog, a restart keeping its settings) and as an X11
// client of mutter's Xwayland. Input is injected into mutter's window with xdotool.
#include "tests/e2e/CalculatorLook.h"
#include "tests/e2e/ClientProgram.h"
#include "tests/e2e/CompositorE2eFixture.h"
#include "tests/e2e/MutterSession.h"
#include "tests/e2e/StoredSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class MutterE2eTest : public CompositorE2eTest {
protected:
	void SetUp() override
	{
		fMutter = std::make_unique<MutterSession>();
		ASSERT_TRUE(fMutter->IsRunning()) << "mutter did not start:\n" << fMutter->Log();
	}

	void TearDown() override
	{
		fCalc.reset();
		fMutter.reset();
	}

	const CompositorSession& Compositor() const override { return *fMutter; }
	QPoint TitleBar() const override { return fView + QPoint(60, -12); }

	// Starts the calculator beside its sounds (a Wayland client, or a client of the given
	// environment), waits until the output shows its view and gives it the keyboard focus.
	void StartCalculator(const std::optional<QProcessEnvironment>& environment = {})
	{
		fMutter->PointOutside();
		ASSERT_NO_FATAL_FAILURE(LaunchCalculator(environment.value_or(fMutter->Environment())));
		std::optional<QPoint> found;
		ASSERT_TRUE(WaitFor([&] {
			return (found = FindDefaultView(fMutter->Screenshot())).has_value();
		})) << "the calculator's view never showed";
		fView = *found;
		ActivateCalculator();
	}

	QImage TitleBarImage() const
	{
		return fMutter->Screenshot().copy(QRect(fView + QPoint(0, -24), QSize(221, 20)));
	}

	// Sends keys and waits until the output shows a change (a menu or window opening or
	// closing).
	void KeysThatChangeTheOutput(const QString& keys) const
	{
		const QImage before = fMutter->Screenshot();
		Keys(keys);
		EXPECT_TRUE(WaitFor([&] { return fMutter->Screenshot() != before; }))
		    << "nothing changed with " << keys.toStdString();
	}

	// Presses key until the output changes, waiting for each press to show; false after a few.
	bool PressUntilTheOutputChanges(const QString& key) const
	{
		constexpr int kPresses = 5;
		constexpr int kShowMs = 2000;
		for (int i = 0; i < kPresses; ++i) {
			const QImage before = fMutter->Screenshot();
			Keys(key);
			if (WaitFor([&] { return fMutter->Screenshot() != before; }, kShowMs))
				return true;
		}
		return false;
	}

	// The two option bytes of the stored view (Auto Num Lock, Audio Feedback).
	std::string StoredOptions() const { return OptionsStoredIn(ConfigPath("Numilo_settings")); }

	std::unique_ptr<MutterSession> fMutter;
};

// Mutter keeps the clipboard's text once the calculator has ended.
TEST_F(MutterE2eTest, TypedSumIsCopiedAndOutlivesTheCalculator)
{
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	for (const char* key : {"7", "plus", "2", "Return"})
		TypeKeys(QString::fromLatin1(key));
	ASSERT_EQ(CopiedDisplay(" 9"), " 9");
	ASSERT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	EXPECT_TRUE(WaitFor([&] { return WaylandClipboard() == " 9"; })) << WaylandClipboard();
}

TEST_F(MutterE2eTest, TextFromWlCopyIsPastedWithCtrlV)
{
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	ASSERT_NO_FATAL_FAILURE(PasteFromWlCopy("3*4"));
	TypeKeys(QStringLiteral("Return"));
	EXPECT_EQ(CopiedDisplay("12"), "12");
	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
}

// A secondary click opens the pop-up menu; its "Options..." opens the dialog, whose switches
// are turned by the keyboard; the options are stored at the end and come back at the next
// start.
TEST_F(MutterE2eTest, OptionsChosenFromThePopUpMenuAreKeptAcrossARestart)
{
	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	const QImage before = fMutter->Screenshot();
	fMutter->ClickAt(fView + QPoint(110, 100), 3);
	ASSERT_TRUE(WaitFor([&] { return fMutter->Screenshot() != before; })) << "no menu opened";
	// The second item, "Options...", then the dialog: Auto Num Lock off, Audio Feedback on, OK.
	// The dialog has the keyboard once the calculator's title bar shows it inactive.
	const QImage activeTitle = TitleBarImage();
	Keys(QStringLiteral("Down Down Return"));
	ASSERT_TRUE(WaitFor([&] { return TitleBarImage() != activeTitle; }))
	    << "the options dialog never took the keyboard";
	// A key that comes before the dialog takes keys is lost: space is pressed again until the
	// first switch shows it turned; the keys after it arrive in order.
	ASSERT_TRUE(PressUntilTheOutputChanges(QStringLiteral("space")))
	    << "Auto Num Lock never turned";
	Keys(QStringLiteral("Tab space"));
	KeysThatChangeTheOutput(QStringLiteral("Return"));
	ASSERT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	EXPECT_EQ(StoredOptions(), std::string("\0\1", 2));

	ASSERT_NO_FATAL_FAILURE(StartCalculator());
	TypeKeys(QStringLiteral("5"));
	EXPECT_EQ(CopiedDisplay("5"), "5");
	ASSERT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
	EXPECT_NE(fCalc->Output().find("Loaded preferences.\n"), std::string::npos) << fCalc->Output();
	EXPECT_EQ(StoredOptions(), std::string("\0\1", 2));
}

// On mutter's Xwayland the calculator on Qt's xcb plugin leaves the locks to the compositor
// and types the keypad's faces, also after a Shift press.
TEST_F(MutterE2eTest, KeypadOnXwaylandTypesItsFacesAfterAShiftPress)
{
	const QProcessEnvironment xwayland = fMutter->XwaylandEnvironment();
	ASSERT_TRUE(xwayland.contains(QStringLiteral("DISPLAY"))) << fMutter->Log();
	ASSERT_NO_FATAL_FAILURE(StartCalculator(xwayland));
	Keys(QStringLiteral("shift"));
	// 1, 2 and 3 with Num Lock off: End, Down and Page Down.
	for (const char* key : {"KP_End", "KP_Down", "KP_Add", "KP_Next", "KP_Enter"})
		TypeKeys(QString::fromLatin1(key));
	const auto copied = [&] { return CopiedOnXwayland(xwayland); };
	EXPECT_TRUE(WaitFor([&] { return copied() == "15"; })) << copied().toStdString();
	EXPECT_EQ(fCalc->Terminate(), 0) << fCalc->Error();
}

} // namespace
