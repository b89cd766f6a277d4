// The About window: opened by AboutRequested in front of the calculator, with the name,
// version, what the program is and its licence drawn in the desktop's colours and read out as a
// dialog's labels, and ended by Escape or OK.
#include "tests/app/AppTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/CalcWindow.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BView.h"
#include "platform/qt/QtAccess.h"
#include "view/CalcView.h"

namespace {

// Each test calls Start first, since OpenAbout needs a live application whose only window is the
// calculator's. A window that OpenAbout returned has to be gone before the next call.
class AboutWindowTest : public AppFixture {
protected:
	// Sends the pop-up menu item's message to the calculator's view, as choosing the item does,
	// and returns the window that opened.
	BWindow* OpenAbout()
	{
		BMessage about(B_ABOUT_REQUESTED);
		CalcWindow* window = fApp->MainWindow();
		QtAccess::Dispatch(window, &about, window->View());
		// The calculator holds index 0, so the new window is the one at index 1. The wait is for
		// exactly two windows: one left over from an earlier call would make three, and the result
		// would be null after five seconds.
		const bool opened = QTest::qWaitFor([] { return be_app->CountWindows() == 2; }, 5000);
		return opened ? be_app->WindowAt(1) : nullptr;
	}

	// Performs action on the window's widget and waits for the widget to be destroyed, not merely
	// hidden. The QPointer turns null by itself at that moment, where a plain pointer would be
	// left dangling.
	static bool Ends(BWindow* window, const std::function<void(QWidget*)>& action)
	{
		QPointer<QWidget> widget = QtAccess::Widget(window);
		action(widget);
		return QTest::qWaitFor([&widget] { return widget.isNull(); }, 5000);
	}
};

TEST_F(AboutWindowTest, OpensCentredInFrontOfTheCalculatorWithNameVersionAndLicence)
{
	Start();
	BWindow* about = OpenAbout();
	ASSERT_NE(about, nullptr) << "AboutRequested opened no window";
	EXPECT_STREQ(about->Title(), "About Numilo");
	EXPECT_FALSE(about->IsHidden());
	const BRect frame = about->Frame();
	// Start's default screen is 1024 × 768, so its centre is (512, 384). One pixel of tolerance
	// leaves room for rounding.
	EXPECT_NEAR((frame.left + frame.right) / 2, 512, 1);
	EXPECT_NEAR((frame.top + frame.bottom) / 2, 384, 1);
	EXPECT_EQ(QtAccess::Widget(about)->windowHandle()->transientParent(),
	          QtAccess::Widget(fApp->MainWindow())->windowHandle());

	// To a screen reader a dialog whose lines are labels, each over the line it names.
	QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(QtAccess::Widget(about));
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dialog->role(), QAccessible::Dialog);
	EXPECT_EQ(dialog->text(QAccessible::Name), "About Numilo");
	BView* text = about->FindView("aboutView");
	ASSERT_NE(text, nullptr);
	QAccessibleInterface* readOut = QAccessible::queryAccessibleInterface(QtAccess::Widget(text));
	ASSERT_NE(readOut, nullptr);
	QString said;
	// A default QRect has its bottom at -1, so the first line passes the order check wherever it
	// lies on the screen.
	QRect above;
	for (int index = 0; index < readOut->childCount(); ++index) {
		QAccessibleInterface* line = readOut->child(index);
		// Children of other roles take no part in the text or in the check of the order.
		if (line->role() != QAccessible::StaticText)
			continue;
		// The newline marks where a label ends, so "Numilo\n" below matches only a line that ends
		// in the name, not one that goes on after it.
		said += line->text(QAccessible::Name) + QLatin1Char('\n');
		EXPECT_TRUE(readOut->rect().contains(line->rect())) << index;
		EXPECT_GE(line->rect().top(), above.bottom()) << "lines in reading order";
		above = line->rect();
	}
	for (const char* part : {"Numilo\n", "Version " NUMILO_VERSION "\n", "desk calculator",
	                         "MIT licence", "The Numilo authors"})
		EXPECT_TRUE(said.contains(QString::fromLatin1(part))) << part;

	// The text is drawn: dark pixels on the light background.
	const QImage image = QtAccess::BackingImage(text);
	// Each comparison adds 0 or 1, which makes this a count of pixels darker than 96 on qGray's
	// scale of 0 to 255. A few stray dark pixels do not reach the 100 asked for.
	int dark = 0;
	for (int y = 0; y < image.height(); ++y) {
		for (int x = 0; x < image.width(); ++x)
			dark += qGray(image.pixel(x, y)) < 96;
	}
	EXPECT_GT(dark, 100);
	ASSERT_NE(about->FindView("okButton"), nullptr);
	EXPECT_EQ(about->CancelButton(), about->FindView("okButton"));
}

TEST_F(AboutWindowTest, TakesItsColoursFromTheDesktopsPalette)
{
	Start();
	// The palette belongs to the whole process, so the one found here is put back at the end for
	// the tests that follow.
	const QPalette before = QApplication::palette();
	struct Case {
		const char* what;
		QColor window;
		QColor text;
	};
	// The two cases swap the same pair of colours, so a window that drew in fixed colours could
	// satisfy one of them at most.
	const Case cases[] = {
	    {"dark", QColor(35, 38, 41), QColor(239, 240, 241)},
	    {"light", QColor(239, 240, 241), QColor(35, 38, 41)},
	};
	for (const Case& palette : cases) {
		SCOPED_TRACE(palette.what);
		QPalette colours = before;
		colours.setColor(QPalette::Window, palette.window);
		colours.setColor(QPalette::WindowText, palette.text);
		// The palette is set before the window opens, so this covers the colours a new window
		// takes up, not a change while it is open.
		QApplication::setPalette(colours);
		BWindow* about = OpenAbout();
		ASSERT_NE(about, nullptr);
		const QImage image = QtAccess::BackingImage(about->FindView("aboutView"));
		// The pixel next to the corner lies clear of the text and must have exactly the palette's
		// window colour.
		EXPECT_EQ(image.pixelColor(1, 1), palette.window) << "the background";
		// Only pixels of exactly the text colour count. The smoothed edges of letters are blends
		// with the background and are left out.
		int ink = 0;
		for (int y = 0; y < image.height(); ++y) {
			for (int x = 0; x < image.width(); ++x)
				ink += image.pixelColor(x, y) == palette.text;
		}
		EXPECT_GT(ink, 50) << "text in the palette's text colour";
		// The window has to go before the next case, because OpenAbout waits for exactly two
		// windows.
		EXPECT_TRUE(Ends(about, [](QWidget* window) { window->close(); }));
	}
	QApplication::setPalette(before);
}

TEST_F(AboutWindowTest, EscapeEnterAndOkEndIt)
{
	Start();
	// Escape goes to the child that has the focus, as a real key press would, or to the window if
	// none has it. Return goes to the window itself, and the last way closes the window without a
	// key.
	const std::function<void(QWidget*)> endings[] = {
	    [](QWidget* window) {
		    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
	    },
	    [](QWidget* window) { QTest::keyClick(window, Qt::Key_Return); },
	    [](QWidget* window) { window->close(); },
	};
	for (const auto& ending : endings) {
		BWindow* about = OpenAbout();
		ASSERT_NE(about, nullptr);
		EXPECT_TRUE(Ends(about, ending));
		// Ends has seen the widget destroyed. The count shows that the application has dropped the
		// window as well.
		EXPECT_EQ(be_app->CountWindows(), 1);
	}
	BWindow* about = OpenAbout();
	ASSERT_NE(about, nullptr);
	EXPECT_TRUE(Ends(about, [about](QWidget*) {
		// A failed ASSERT_TRUE leaves only this lambda. Ends then still waits out its five seconds
		// and fails too.
		ASSERT_TRUE(QtAccess::Press(static_cast<BButton*>(about->FindView("okButton"))));
	}));
}

} // namespace
