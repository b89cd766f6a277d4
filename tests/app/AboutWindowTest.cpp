// The About window: opened by AboutRequested in front of the calculator, with the name,
// version, what the program is and its licence drawn and read out, and ended by Escape or OK.
#include "tests/app/AppTestSupport.h"

#include <QAccessible>
#include <QImage>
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

class AboutWindowTest : public AppFixture {
protected:
	// Sends the pop-up menu item's message to the calculator's view, as choosing the item does,
	// and returns the window that opened.
	BWindow* OpenAbout()
	{
		BMessage about(B_ABOUT_REQUESTED);
		CalcWindow* window = fApp->MainWindow();
		QtAccess::Dispatch(window, &about, window->View());
		const bool opened = QTest::qWaitFor([] { return be_app->CountWindows() == 2; }, 5000);
		return opened ? be_app->WindowAt(1) : nullptr;
	}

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
	EXPECT_NEAR((frame.left + frame.right) / 2, 512, 1);
	EXPECT_NEAR((frame.top + frame.bottom) / 2, 384, 1);
	EXPECT_EQ(QtAccess::Widget(about)->windowHandle()->transientParent(),
	          QtAccess::Widget(fApp->MainWindow())->windowHandle());

	BView* text = about->FindView("aboutView");
	ASSERT_NE(text, nullptr);
	QAccessibleInterface* readOut = QAccessible::queryAccessibleInterface(QtAccess::Widget(text));
	ASSERT_NE(readOut, nullptr);
	const QString name = readOut->text(QAccessible::Name);
	for (const char* part : {"Numilo", "Version " NUMILO_VERSION, "desk calculator", "MIT licence",
	                         "The Numilo authors"})
		EXPECT_TRUE(name.contains(QString::fromLatin1(part))) << part;

	// The text is drawn: dark pixels on the light background.
	const QImage image = QtAccess::BackingImage(text);
	int dark = 0;
	for (int y = 0; y < image.height(); ++y) {
		for (int x = 0; x < image.width(); ++x)
			dark += qGray(image.pixel(x, y)) < 96;
	}
	EXPECT_GT(dark, 100);
	ASSERT_NE(about->FindView("okButton"), nullptr);
	EXPECT_EQ(about->CancelButton(), about->FindView("okButton"));
}

TEST_F(AboutWindowTest, EscapeEnterAndOkEndIt)
{
	Start();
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
		EXPECT_EQ(be_app->CountWindows(), 1);
	}
	BWindow* about = OpenAbout();
	ASSERT_NE(about, nullptr);
	EXPECT_TRUE(Ends(about, [about](QWidget*) {
		ASSERT_TRUE(QtAccess::Press(static_cast<BButton*>(about->FindView("okButton"))));
	}));
}

} // namespace
