// A window's input held behind a paste from a clipboard owner that never answers: at quit the
// paste is given up and what was held reaches the view, before anything could be stored. Runs
// the platform in this process on a private Xvfb, beside selection_peer.
#include <gtest/gtest.h>

#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "tests/TemporaryDirectory.h"

namespace {

constexpr uint32 kTyped = four_char_code("typd");

// A child process whose standard output is read line by line; killed on destruction.
class Child {
public:
	Child(const std::vector<std::string>& arguments, bool displayOnFd3)
	{
		int fds[2];
		if (pipe(fds) != 0)
			return;
		fPid = fork();
		if (fPid == 0) {
			dup2(fds[1], displayOnFd3 ? 3 : STDOUT_FILENO);
			std::vector<char*> argv;
			for (const std::string& argument : arguments)
				argv.push_back(const_cast<char*>(argument.c_str()));
			argv.push_back(nullptr);
			execvp(argv[0], argv.data());
			_exit(127);
		}
		close(fds[1]);
		fOutput = fdopen(fds[0], "r");
	}
	~Child()
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			waitpid(fPid, nullptr, 0);
		}
		if (fOutput != nullptr)
			fclose(fOutput);
	}
	std::string ReadLine()
	{
		char line[256];
		if (fOutput == nullptr || fgets(line, sizeof(line), fOutput) == nullptr)
			return "";
		std::string text(line);
		if (!text.empty() && text.back() == '\n')
			text.pop_back();
		return text;
	}

private:
	pid_t fPid = -1;
	FILE* fOutput = nullptr;
};

class RecordingView : public BView {
public:
	RecordingView() : BView(BRect(0, 0, 50, 50), "recording", B_FOLLOW_ALL, 0) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_PASTE || message->what == kTyped)
			received.push_back(message->what);
		else
			BView::MessageReceived(message);
	}
	std::vector<uint32> received;
};

TEST(HeldPasteTest, InputHeldBehindAPasteReachesTheViewWhenTheProgramQuits)
{
	Child server({"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp"}, true);
	const std::string display = server.ReadLine();
	ASSERT_FALSE(display.empty()) << "Xvfb did not start";
	setenv("DISPLAY", (":" + display).c_str(), 1);
	setenv("QT_QPA_PLATFORM", "xcb", 1);
	// A home of its own: the platform may look for settings and a runtime directory there.
	const std::filesystem::path home = MakeTemporaryDirectory("held-paste");
	ASSERT_FALSE(home.empty());
	setenv("HOME", home.c_str(), 1);
	setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
	setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
	Child owner({SELECTION_PEER_PATH, "clipboard"}, false);
	ASSERT_EQ(owner.ReadLine(), "owner");

	BApplication application("application/x-vnd.numilo-test");
	auto* window = new BWindow(BRect(10, 10, 60, 60), "Held", B_TITLED_WINDOW, 0);
	auto* view = new RecordingView();
	window->AddChild(view);
	BMessage paste(B_PASTE);
	BMessage typed(kTyped);
	window->PostMessage(&paste, view);
	window->PostMessage(&typed, view);
	application.PostMessage(B_QUIT_REQUESTED);
	// Only a broken quit path waits for this.
	QTimer::singleShot(10000, [&application] { application.Quit(); });
	application.Run();

	EXPECT_EQ(view->received, (std::vector<uint32>{B_PASTE, kTyped}));
	std::filesystem::remove_all(home);
}

} // namespace
