// The application's loop: ReadyToRun once it runs, and the quit that follows a granted
// B_QUIT_REQUESTED from a window, from SIGTERM, SIGINT or SIGHUP, or from Qt's own quit; a
// refused request keeps it running; windows left at the end are deleted with it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"

namespace {

class TestApplication : public BApplication {
public:
	TestApplication() : BApplication("application/x-vnd.numilo-test") {}

	void ReadyToRun() override
	{
		++readyToRun;
		if (onReady)
			onReady();
	}
	bool QuitRequested() override
	{
		++quitRequests;
		return quitRequests > refusals;
	}
	void AboutRequested() override { ++aboutRequests; }

	std::function<void()> onReady;
	int readyToRun = 0;
	int quitRequests = 0;
	int aboutRequests = 0;
	int refusals = 0;
};

class QuittingWindow : public BWindow {
public:
	QuittingWindow(bool* deleted)
	    : BWindow(BRect(10, 10, 100, 100), "Main", B_TITLED_WINDOW, 0), fDeleted(deleted)
	{
	}
	~QuittingWindow() override
	{
		if (onDelete)
			onDelete();
		*fDeleted = true;
	}
	// As the calculator's window does: ask the application, hide, stay alive.
	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		Hide();
		return false;
	}

	std::function<void()> onDelete;

private:
	bool* fDeleted;
};

class ApplicationTest : public ::testing::Test {
protected:
	// A fail-safe so that a broken quit path fails the test instead of hanging it.
	void RunWithTimeout()
	{
		QTimer::singleShot(5000, [this] {
			timedOut = true;
			fApplication.Quit();
		});
		fApplication.Run();
	}

	TestApplication fApplication;
	bool timedOut = false;
};

class QuitSignalTest : public ApplicationTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignalTest, EndsRunThroughQuitRequested)
{
	fApplication.onReady = [] { raise(GetParam()); };
	RunWithTimeout();
	EXPECT_FALSE(timedOut);
	EXPECT_EQ(fApplication.readyToRun, 1);
	EXPECT_EQ(fApplication.quitRequests, 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST_F(ApplicationTest, RefusedQuitRequestKeepsRunning)
{
	fApplication.refusals = 1;
	fApplication.onReady = [] {
		raise(SIGTERM);
		QTimer::singleShot(50, [] { raise(SIGTERM); });
	};
	RunWithTimeout();
	EXPECT_FALSE(timedOut);
	EXPECT_EQ(fApplication.quitRequests, 2);
}

TEST_F(ApplicationTest, WindowClosingAsksTheApplicationToQuit)
{
	bool deleted = false;
	auto* window = new QuittingWindow(&deleted);
	window->Show();
	fApplication.onReady = [window] { window->PostMessage(B_QUIT_REQUESTED); };
	RunWithTimeout();
	EXPECT_FALSE(timedOut);
	EXPECT_EQ(fApplication.quitRequests, 1);
	EXPECT_FALSE(deleted);
	EXPECT_TRUE(window->IsHidden());
	EXPECT_EQ(fApplication.CountWindows(), 1);
}

TEST_F(ApplicationTest, QtsOwnQuitCountsAsAQuitRequest)
{
	fApplication.onReady = [] { QCoreApplication::quit(); };
	RunWithTimeout();
	EXPECT_FALSE(timedOut);
	EXPECT_EQ(fApplication.quitRequests, 1);
}

TEST_F(ApplicationTest, AboutRequestedReachesItsHook)
{
	fApplication.onReady = [this] {
		fApplication.PostMessage(B_ABOUT_REQUESTED);
		fApplication.PostMessage(B_QUIT_REQUESTED);
	};
	RunWithTimeout();
	EXPECT_EQ(fApplication.aboutRequests, 1);
}

// The second window stands for a dialog opened from the first: it goes first.
TEST(ApplicationLifetime, DeletesTheWindowsLeftAtTheEndNewestFirst)
{
	bool firstDeleted = false;
	bool secondDeleted = false;
	bool firstAliveWhenSecondWent = false;
	{
		TestApplication application;
		EXPECT_EQ(be_app, &application);
		new QuittingWindow(&firstDeleted);
		auto* second = new QuittingWindow(&secondDeleted);
		second->onDelete = [&] { firstAliveWhenSecondWent = !firstDeleted; };
		EXPECT_EQ(application.CountWindows(), 2);
	}
	EXPECT_TRUE(firstDeleted);
	EXPECT_TRUE(secondDeleted);
	EXPECT_TRUE(firstAliveWhenSecondWent);
	EXPECT_EQ(be_app, nullptr);
}

} // namespace

namespace {

class ArgumentsApplication : public BApplication {
public:
	ArgumentsApplication(int argc, char** argv)
	    : BApplication("application/x-vnd.numilo-test", argc, argv)
	{
	}
	void ArgvReceived(int32 argc, char** argv) override
	{
		received.assign(argv, argv + argc);
		readyBeforeArguments = ready;
	}
	void ReadyToRun() override
	{
		ready = true;
		Quit();
	}

	std::vector<std::string> received;
	bool ready = false;
	bool readyBeforeArguments = false;
};

} // namespace

// Qt takes its own options; the rest reach ArgvReceived, before ReadyToRun. The desktop entry
// (and Wayland's app id) is named after the program's file, whatever argv[0] says.
TEST(ApplicationArguments, ToolkitOptionsGoToQtAndTheRestToArgvReceived)
{
	char program[] = "/somewhere/else/calculator";
	char style[] = "-style";
	char fusion[] = "Fusion";
	char own[] = "--own-option";
	char file[] = "file";
	char* argv[] = {program, style, fusion, own, file, nullptr};
	ArgumentsApplication application(5, argv);
	EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("platform_application_test"));
	application.Run();
	EXPECT_EQ(application.received,
	          (std::vector<std::string>{"/somewhere/else/calculator", "--own-option", "file"}));
	EXPECT_FALSE(application.readyBeforeArguments);
}
