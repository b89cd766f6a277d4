// The calculator end to end: the built program on a private Xvfb with a fresh home, driven
// with xdotool, read back by screenshot, xclip, xset q, its output and its settings file.
#include "tests/e2e/CalcE2eFixture.h"
#include "tests/e2e/CalculatorLook.h"
#include "tests/e2e/SessionManager.h"
#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <X11/SM/SM.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <pwd.h>
#include <unistd.h>

#include "platform/app/BMessage.h"
#include "platform/storage/BFile.h"
#include "tests/platform/SoundFiles.h"

// Rectangles in failure messages.
void PrintTo(const QRect& rect, std::ostream* out)
{
	*out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}

namespace {

// Asks the window to close as a window manager does: a WM_DELETE_WINDOW client message.
bool SendDeleteWindow(const QString& display, unsigned long window)
{
	Connection connection = Connect(display);
	if (connection == nullptr)
		return false;
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(connection.get(), "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = long(XInternAtom(connection.get(), "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	const Status sent = XSendEvent(connection.get(), window, False, NoEventMask, &event);
	XSync(connection.get(), False);
	return sent != 0;
}

// Asks the window manager to maximise the window, as its title bar's button does.
bool SendMaximise(const QString& display, unsigned long window)
{
	Connection connection = Connect(display);
	if (connection == nullptr)
		return false;
	Display* x = connection.get();
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = 1; // add
	event.xclient.data.l[1] = long(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
	event.xclient.data.l[2] = long(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
	event.xclient.data.l[3] = 1; // from an application
	const Status sent = XSendEvent(x, DefaultRootWindow(x), False,
	                               SubstructureRedirectMask | SubstructureNotifyMask, &event);
	XSync(x, False);
	return sent != 0;
}

TEST_F(CalcE2eTest, FirstStartDrawsTheDefaultWindowAndSwitchesNumLockOn)
{
	ASSERT_FALSE(fSession->LockOn("Num Lock"));
	StartCalculator();
	const QImage shot = Screenshot();
	ASSERT_EQ(shot.size(), QSize(221, 141));
	ExpectDefaultView(shot, QPoint(0, 0));
	EXPECT_TRUE(fSession->LockOn("Num Lock"));
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_NE(fError.find("preferences file not found.\n"), std::string::npos) << fError;
	EXPECT_EQ(fOutput, "no preference file found.\nNo settings available: create as default.\n\n");
}

// The selection that D-Bus's autolaunch helper takes for the bus it starts for a display.
bool AutolaunchedBusOn(const QString& display)
{
	QFile machine(QStringLiteral("/etc/machine-id"));
	const struct passwd* user = getpwuid(getuid());
	Connection connection = Connect(display);
	if (!machine.open(QIODevice::ReadOnly) || user == nullptr || connection == nullptr)
		return false;
	const std::string selection = std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name +
	                              "_" + machine.readAll().trimmed().toStdString();
	const Atom atom = XInternAtom(connection.get(), selection.c_str(), False);
	return XGetSelectionOwner(connection.get(), atom) != None;
}

// With no session bus set, the calculator starts without one: the autolaunch helper, which
// would start a bus for the display (and make the start wait long when it cannot write
// under HOME), is never run.
TEST_F(CalcE2eTest, WithoutASessionBusNoneIsAutolaunched)
{
	ASSERT_EQ(fSession->Run(QStringLiteral("sh"),
	                        {QStringLiteral("-c"), QStringLiteral("command -v dbus-launch")})
	              .exitCode,
	          0)
	    << "dbus-launch (dbus-x11) is needed to show that it is not run";
	const QString fileHome = QDir(fSession->Home()).filePath(QStringLiteral("home-file"));
	QFile(fileHome).open(QIODevice::WriteOnly);
	for (const QString& home : {fSession->Home(), fileHome}) {
		SCOPED_TRACE(home.toStdString());
		QProcessEnvironment environment = fSession->Environment();
		environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
		environment.insert(QStringLiteral("HOME"), home);
		StartCalculatorWith(QStringLiteral(NUMILO_PATH), QStringLiteral(NUMILO_SOUND_DIR), {},
		                    environment);
		EXPECT_FALSE(AutolaunchedBusOn(fSession->Display()));
		fCalc->terminate();
		EXPECT_EQ(WaitForExit(), 0);
	}
}

// The window carries the program's icon (_NET_WM_ICON) at the sizes Qt hands to X11, soon
// after its first frame.
TEST_F(CalcE2eTest, WindowCarriesTheProgramsIcon)
{
	StartCalculator();
	std::string icon;
	for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(20)) {
		icon = fSession
		           ->Run(QStringLiteral("xprop"),
		                 {QStringLiteral("-id"), fWindowId, QStringLiteral("_NET_WM_ICON")})
		           .output.toStdString();
		if (icon.find("Icon (128 x 128)") != std::string::npos)
			break;
	}
	for (const char* size : {"16 x 16", "32 x 32", "48 x 48", "64 x 64", "128 x 128"})
		EXPECT_NE(icon.find(std::string("Icon (") + size + ")"), std::string::npos) << size;
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
}

// A typed sum survives every way of ending the program (the close box, SIGTERM, Ctrl+Q and
// Ctrl+W), and comes back at the next start.
class TypedSumTest : public CalcE2eTest, public testing::WithParamInterface<const char*> {};

TEST_P(TypedSumTest, IsStoredAndShownAtTheNextStart)
{
	StartCalculator();
	Type({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
	      QStringLiteral("7+2")});
	Type({QStringLiteral("key"), QStringLiteral("Return")});
	EXPECT_EQ(CopiedDisplay(" 9"), " 9");
	const std::string ending = GetParam();
	if (ending == "close")
		ASSERT_TRUE(SendDeleteWindow(fSession->Display(), fWindowId.toULong()));
	else if (ending == "sigterm")
		fCalc->terminate();
	else
		Type({QStringLiteral("key"), QString::fromStdString(ending)});
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredDisplayText(), " 9");

	StartCalculator();
	// The display strip shows white text at its right end.
	const QImage shot = Screenshot();
	int white = 0;
	for (int x = 150; x < 221; x++) {
		for (int y = 0; y < 27; y++)
			white += (shot.pixel(x, y) & 0xffffff) == 0xffffff;
	}
	EXPECT_GT(white, 10) << "no text in the display strip";
	EXPECT_EQ(CopiedDisplay(" 9"), " 9");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_NE(fOutput.find("Loaded preferences.\n"), std::string::npos) << fOutput;
	EXPECT_EQ(fOutput.find("No settings available"), std::string::npos) << fOutput;
}

INSTANTIATE_TEST_SUITE_P(Endings, TypedSumTest,
                         testing::Values("close", "sigterm", "ctrl+q", "ctrl+w"));

// The calculator as the client of a test session manager.
class SessionClientTest : public CalcE2eTest {
protected:
	// Starts the calculator under fManager and makes it show " 9".
	void StartAsClientShowingASum()
	{
		ASSERT_FALSE(fManager.Address().isEmpty());
		QProcessEnvironment environment = fSession->Environment();
		environment.insert(QStringLiteral("SESSION_MANAGER"), fManager.Address());
		StartCalculatorWith(QStringLiteral(NUMILO_PATH), QStringLiteral(NUMILO_SOUND_DIR), {},
		                    environment);
		ASSERT_TRUE(fManager.WaitForClient(10000)) << "the calculator did not register";
		TypeAndEvaluate("7+2");
		ASSERT_EQ(CopiedDisplay(" 9"), " 9");
	}

	void TypeAndEvaluate(const char* keys)
	{
		Type({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
		      QString::fromLatin1(keys)});
		Type({QStringLiteral("key"), QStringLiteral("Return")});
	}

	SessionManager fManager;
};

// A session manager's checkpoint of any kind stores the settings and the calculator runs on;
// only the end of the session ends it, storing once more.
class SessionTest : public SessionClientTest, public testing::WithParamInterface<int> {};

TEST_P(SessionTest, CheckpointStoresAndOnlyTheSessionsEndQuits)
{
	ASSERT_NO_FATAL_FAILURE(StartAsClientShowingASum());

	ASSERT_TRUE(fManager.Checkpoint(GetParam(), 10000)) << "no successful save reported";
	EXPECT_EQ(StoredDisplayText(), " 9");
	ASSERT_EQ(fCalc->state(), QProcess::Running);
	TypeAndEvaluate("+1");
	EXPECT_EQ(CopiedDisplay("10"), "10");

	fManager.Die();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredDisplayText(), "10");
}

INSTANTIATE_TEST_SUITE_P(SaveTypes, SessionTest,
                         testing::Values(SmSaveLocal, SmSaveGlobal, SmSaveBoth));

// The CPU time the process has used, in clock ticks (user and system).
long CpuTicks(qint64 pid)
{
	QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
	if (!stat.open(QIODevice::ReadOnly))
		return -1;
	// The fields after the command's name, which is in parentheses: utime and stime are the
	// 12th and 13th of them.
	const QByteArray text = stat.readAll();
	const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
	return fields.size() > 12 ? fields[11].toLong() + fields[12].toLong() : -1;
}

// A session manager that goes away without a word (a crash), idle or right after asking for a
// save, leaves the calculator running with the user's state, idle rather than spinning on the
// dead connection; it ends as ever.
class SessionManagerGoneTest : public SessionClientTest,
                               public testing::WithParamInterface<bool> {};

TEST_P(SessionManagerGoneTest, CalculatorRunsOnAndStoresAtItsEnd)
{
	ASSERT_NO_FATAL_FAILURE(StartAsClientShowingASum());

	fManager.HangUp(GetParam());
	QThread::msleep(500);
	ASSERT_EQ(fCalc->state(), QProcess::Running) << fError;
	const long ticks = CpuTicks(fCalc->processId());
	QThread::msleep(1000);
	EXPECT_LT(CpuTicks(fCalc->processId()) - ticks, sysconf(_SC_CLK_TCK) / 5)
	    << "the calculator spins after its session manager went away";
	TypeAndEvaluate("+1");
	EXPECT_EQ(CopiedDisplay("10"), "10");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredDisplayText(), "10");
}

INSTANTIATE_TEST_SUITE_P(Moments, SessionManagerGoneTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
	                         return info.param ? "AfterASaveRequest" : "WhileIdle";
                         });

struct Finished {
	int exitCode = -1;
	std::string output;
	std::string error;
};

// Runs a program (by default the calculator) to its end with no display in its environment.
Finished RunWithoutDisplay(const XvfbSession& session, const QStringList& arguments,
                           const QString& program = QStringLiteral(NUMILO_PATH))
{
	QProcessEnvironment environment = session.Environment();
	for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
		environment.remove(QString::fromLatin1(name));
	QProcess process;
	process.setProcessEnvironment(environment);
	process.start(program, arguments);
	Finished finished;
	if (!process.waitForFinished(10000))
		return finished;
	if (process.exitStatus() == QProcess::NormalExit)
		finished.exitCode = process.exitCode();
	finished.output = process.readAllStandardOutput().toStdString();
	finished.error = process.readAllStandardError().toStdString();
	return finished;
}

struct ProgramCase {
	const char* name;
	const char* path;
};

void PrintTo(const ProgramCase& program, std::ostream* out)
{
	*out << program.name;
}

// Both programs answer --help and --version without a display, in lines that fit a terminal
// of 80 columns.
class InformationOptionsTest : public XvfbTest, public testing::WithParamInterface<ProgramCase> {};

TEST_P(InformationOptionsTest, PrintAndEndWithoutADisplay)
{
	const ProgramCase& program = GetParam();
	const QString path = QString::fromLatin1(program.path);
	for (const char* option : {"--help", "-h"}) {
		const Finished help = RunWithoutDisplay(*fSession, {QString::fromLatin1(option)}, path);
		EXPECT_EQ(help.exitCode, 0) << option;
		EXPECT_EQ(help.output.rfind(std::string("Usage: ") + program.name + " [OPTION]...\n", 0),
		          0u)
		    << help.output;
		EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
		EXPECT_EQ(help.error, "");
		for (const QString& line : QString::fromStdString(help.output).split('\n'))
			EXPECT_LE(line.size(), 80) << line.toStdString();
	}
	const Finished version = RunWithoutDisplay(*fSession, {QStringLiteral("--version")}, path);
	EXPECT_EQ(version.exitCode, 0);
	EXPECT_EQ(version.output, std::string(program.name) + " " NUMILO_VERSION "\n");
	EXPECT_EQ(version.error, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, InformationOptionsTest,
                         testing::Values(ProgramCase{"numilo", NUMILO_PATH},
                                         ProgramCase{"numilo-shelf", NUMILO_SHELF_PATH}),
                         [](const testing::TestParamInfo<ProgramCase>& info) {
	                         return info.param.path == std::string(NUMILO_PATH) ? "Calculator"
	                                                                            : "Shelf";
                         });

// No core dump and no screen of toolkit messages: one line, and status 1.
TEST_F(CalcE2eTest, NoDisplayIsOneLineAndStatusOne)
{
	const Finished finished = RunWithoutDisplay(*fSession, {});
	EXPECT_EQ(finished.exitCode, 1);
	EXPECT_EQ(finished.error,
	          "numilo: cannot open a display (DISPLAY or WAYLAND_DISPLAY unset?)\n");
	EXPECT_EQ(finished.output, "");
	EXPECT_FALSE(QFile::exists(SettingsPath())) << "a start without a display wrote settings";
}

// The toolkit's -display reaches Qt (the environment names no display); an unknown option is
// named, and the calculator starts all the same.
TEST_F(CalcE2eTest, ToolkitOptionsReachQtAndUnknownOnesAreNamed)
{
	const QString display = fSession->Display();
	QProcessEnvironment environment = fSession->Environment();
	environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));
	StartCalculatorWith(QStringLiteral(NUMILO_PATH), QStringLiteral(NUMILO_SOUND_DIR),
	                    {QStringLiteral("--frobnicate"), QStringLiteral("-display"), display,
	                     QStringLiteral("leftover")},
	                    environment);
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_NE(fError.find("numilo: unknown option \"--frobnicate\" ignored (numilo --help lists "
	                      "the options)\n"),
	          std::string::npos)
	    << fError;
	EXPECT_NE(fError.find("numilo: unexpected argument \"leftover\" ignored"), std::string::npos)
	    << fError;
	EXPECT_EQ(fError.find(display.toStdString()), std::string::npos) << fError;
}

TEST_F(CalcE2eTest, WithoutAutoNumLockTheLocksAreUntouched)
{
	StartCalculator();
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	StoreOptions(0, 0);
	fSession->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
	ASSERT_FALSE(fSession->LockOn("Num Lock"));
	fSession->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
	ASSERT_TRUE(fSession->LockOn("Caps Lock"));

	StartCalculator();
	EXPECT_FALSE(fSession->LockOn("Num Lock"));
	EXPECT_TRUE(fSession->LockOn("Caps Lock"));
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_NE(fOutput.find("Loaded preferences.\n"), std::string::npos) << fOutput;
}

// Auto Num Lock switches Num Lock on and leaves each other lock as it was: one on stays on, the
// other stays off.
struct OtherLockCase {
	const char* name;
	const char* program;
	QStringList switchOn;
	const char* lock;
	const char* otherLock;
};

class AutoNumLockTest : public CalcE2eTest, public testing::WithParamInterface<OtherLockCase> {};

TEST_P(AutoNumLockTest, LeavesTheOtherLocksAsTheyWere)
{
	const OtherLockCase& c = GetParam();
	fSession->Run(QString::fromLatin1(c.program), c.switchOn);
	ASSERT_TRUE(fSession->LockOn(c.lock));
	StartCalculator();
	EXPECT_TRUE(fSession->LockOn("Num Lock"));
	EXPECT_TRUE(fSession->LockOn(c.lock));
	EXPECT_FALSE(fSession->LockOn(c.otherLock));
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, AutoNumLockTest,
    testing::Values(OtherLockCase{"CapsLock", "xdotool",
                                  {QStringLiteral("key"), QStringLiteral("Caps_Lock")},
                                  "Caps Lock", "Scroll Lock"},
                    // Scroll Lock is an indicator without a modifier in most keymaps.
                    OtherLockCase{"ScrollLock", "xset",
                                  {QStringLiteral("led"), QStringLiteral("named"),
                                   QStringLiteral("Scroll Lock")},
                                  "Scroll Lock", "Caps Lock"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcE2eTest, TextSetByXclipIsPastedWithCtrlV)
{
	StartCalculator();
	SetClipboard("3*4");
	Type({QStringLiteral("key"), QStringLiteral("ctrl+v")});
	Type({QStringLiteral("key"), QStringLiteral("Return")});
	EXPECT_EQ(CopiedDisplay("12"), "12");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredDisplayText(), "12");
}

// A program that offers only Latin-1 text (STRING): the paste takes it as UTF-8.
TEST_F(CalcE2eTest, Latin1TextOfAnotherProgramIsPastedAsUtf8)
{
	StartCalculator();
	const auto copied = fSession->Run(QStringLiteral("xclip"),
	                                  {QStringLiteral("-i"), QStringLiteral("-selection"),
	                                   QStringLiteral("clipboard"), QStringLiteral("-t"),
	                                   QStringLiteral("STRING")},
	                                  QByteArray("2\xb2"));
	ASSERT_EQ(copied.exitCode, 0);
	Type({QStringLiteral("key"), QStringLiteral("ctrl+v")});
	EXPECT_EQ(CopiedDisplay("2\xc2\xb2"), "2\xc2\xb2");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(CalcE2eTest, LostXServerStoresTheSettingsAndEndsWithStatusZero)
{
	StartCalculator();
	Type({QStringLiteral("type"), QStringLiteral("42+")});
	ASSERT_EQ(CopiedDisplay("42+"), "42+");
	fSession->KillServer();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_NE(fError.find("The X11 connection broke"), std::string::npos) << fError;
	EXPECT_EQ(StoredDisplayText(), "42+");
}

// Killed during its stores (SIGTERM, then SIGKILL a moment later), the calculator may leave
// a temporary file beside the settings; the next run's store clears it away, and the settings
// are whole all along.
TEST_F(CalcE2eTest, KilledDuringStoresLeavesNoTemporaryFileAfterTheNextRun)
{
	StartCalculator();
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	// A megabyte of display text makes each store take a while.
	const std::string text(1 << 20, '7');
	EditStoredView([&](BMessage& view) { view.ReplaceString("displayText", text.c_str()); });
	const QDir config(QFileInfo(SettingsPath()).path());
	const QStringList temporaries = {QStringLiteral(".Numilo_settings.*")};
	int left = 0;
	for (int cycle = 0; cycle < 20; ++cycle) {
		StartCalculator();
		fCalc->terminate();
		QThread::usleep(static_cast<unsigned long>(cycle) * 1000);
		fCalc->kill();
		fCalc->waitForFinished(5000);
		left = std::max(left, int(config.entryList(temporaries, QDir::Hidden | QDir::Files).size()));
		ASSERT_EQ(StoredDisplayText(), text) << "cycle " << cycle;
	}
	RecordProperty("most_temporaries_left", left);
	StartCalculator();
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(config.entryList(temporaries, QDir::Hidden | QDir::Files), QStringList());
	EXPECT_EQ(StoredDisplayText(), text);
}

// SIGTERM while an options dialog is open: the box changed in it is stored.
TEST_F(CalcE2eTest, SigtermWithTheOptionsDialogOpenStoresItsChange)
{
	StartCalculator();
	// The pop-up menu by keyboard; Up reaches its last item, "Options...".
	Type({QStringLiteral("key"), QStringLiteral("shift+F10")});
	// The menu is a window of the calculator's own beside its main window.
	const QString pid = QString::number(fCalc->processId());
	QDeadlineTimer menuDeadline(10000);
	while (QString::fromLatin1(fSession
	                               ->Run(QStringLiteral("xdotool"),
	                                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
	                                      QStringLiteral("--pid"), pid})
	                               .output)
	               .split('\n', Qt::SkipEmptyParts)
	               .size() < 2 &&
	       !menuDeadline.hasExpired())
		QThread::msleep(20);
	fSession->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up")});
	fSession->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
	const auto dialog = fSession->Run(
	    QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
	                                QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
	                                QStringLiteral("^Options$")});
	ASSERT_EQ(dialog.exitCode, 0) << "no options dialog";
	const QString dialogId = QString::fromLatin1(dialog.output).split('\n').first().trimmed();
	// "Auto Num Lock", the first box, is on by default: a click turns it off.
	fSession->Run(QStringLiteral("xdotool"),
	              {QStringLiteral("mousemove"), QStringLiteral("--window"), dialogId,
	               QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("click"),
	               QStringLiteral("1")});
	// Its events come in the order they were sent: once the calculator has the key typed
	// after the click, it has the click too.
	Type({QStringLiteral("type"), QStringLiteral("7")});
	ASSERT_EQ(CopiedDisplay("7"), "7");
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredOptions(), std::string("\x00\x00", 2));
}

TEST_F(CalcE2eTest, ViewArchiveWithoutKeypadFallsBackToTheDefaultWindow)
{
	StartCalculator();
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	EditStoredView([](BMessage& view) { view.RemoveName("calcDesc"); });
	StartCalculator();
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_NE(fOutput.find("No settings available: create as default.\n"), std::string::npos);
	EXPECT_NE(fError.find("Bad CalcWindow perferences data.\n"), std::string::npos) << fError;
}

// Stored at (1150, 950) on a 1280 × 1024 screen, the window comes back whole on an 800 × 600
// one, at the same size, and that frame is what the next end stores.
TEST_F(CalcE2eTest, FrameFromALargerScreenComesBackWhollyOnASmallerOne)
{
	fSession = std::make_unique<XvfbSession>(QSize(800, 600));
	ASSERT_TRUE(fSession->IsRunning());
	StartCalculator();
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	EditStoredWindow([](BMessage& window) {
		ASSERT_EQ(window.ReplaceRect("_frame", BRect(1150, 950, 1370, 1090)), B_OK);
	});
	StartCalculator();
	EXPECT_EQ(WindowGeometry(), QRect(579, 459, 221, 141));
	fCalc->terminate();
	ASSERT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredFrame(), QRect(QPoint(579, 459), QPoint(799, 599)));
}

// Closing a maximised window: the window manager gives the window its old size back as it lets
// go of it, but what is stored is the frame the window had when it was closed.
TEST_F(CalcE2eTest, ClosingAMaximisedWindowStoresItsMaximisedFrame)
{
	ASSERT_TRUE(fSession->StartWindowManager());
	StartCalculator();
	ASSERT_TRUE(SendMaximise(fSession->Display(), fWindowId.toULong()));
	QDeadlineTimer deadline(10000);
	while (WindowGeometry().width() < 500 && !deadline.hasExpired())
		QThread::msleep(20);
	// Drawn at its new size, the keypad's bottom dark line lies on the window's last row.
	const QRect maximised = WindowGeometry();
	while (Pixel(maximised.width() / 2, maximised.height() - 1) != kDark && !deadline.hasExpired())
		QThread::msleep(20);
	ASSERT_GT(maximised.width(), 500) << "the window was not maximised";
	ASSERT_TRUE(SendDeleteWindow(fSession->Display(), fWindowId.toULong()));
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredFrame(), maximised);
}

// The [Desktop Entry] group of a desktop file, key by key.
std::map<QString, QString> DesktopEntry(const QString& path)
{
	QFile file(path);
	std::map<QString, QString> entry;
	if (!file.open(QIODevice::ReadOnly))
		return entry;
	bool inGroup = false;
	for (const QByteArray& raw : file.readAll().split('\n')) {
		const QString line = QString::fromUtf8(raw).trimmed();
		if (line.startsWith('['))
			inGroup = line == QStringLiteral("[Desktop Entry]");
		else if (inGroup && line.contains('='))
			entry[line.section('=', 0, 0)] = line.section('=', 1);
	}
	return entry;
}

// The calculator started in a directory without its sounds (the home, as a desktop or a
// session manager starts it) still finds them, in the build tree as in an installed tree.
TEST_F(CalcE2eTest, StartedInTheHomeItPlaysTheBuildTreesSounds)
{
	ExpectKeyClickHeard(QStringLiteral(NUMILO_PATH), fSession->Home());
}

TEST_F(CalcE2eTest, InstalledDesktopEntryStartsTheCalculatorThatFindsItsSounds)
{
	const QString prefix = QDir(fSession->Home()).filePath(QStringLiteral("prefix"));
	const auto installed = fSession->Run(QStringLiteral(CMAKE_COMMAND),
	                                     {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
	                                      QStringLiteral("--prefix"), prefix},
	                                     {}, 60000);
	ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
	std::map<QString, QString> entry =
	    DesktopEntry(prefix + QStringLiteral("/share/applications/numilo.desktop"));
	EXPECT_EQ(entry[QStringLiteral("Type")], QStringLiteral("Application"));
	ASSERT_EQ(entry[QStringLiteral("Exec")], prefix + QStringLiteral("/bin/numilo"));
	EXPECT_EQ(entry.count(QStringLiteral("Path")), 0u);
	const QString sounds = prefix + QStringLiteral("/share/numilo/sounds");
	EXPECT_TRUE(QFile::exists(sounds + QStringLiteral("/key.AIFF")));
	EXPECT_TRUE(QFile::exists(sounds + QStringLiteral("/zimp.AIFF")));
	EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/") +
	                          entry[QStringLiteral("Icon")] + QStringLiteral(".svg")));
	ExpectKeyClickHeard(entry[QStringLiteral("Exec")], fSession->Home());
}

TEST_F(CalcE2eTest, KeyboardsOwnPasteAndCopyKeysPasteAndCopy)
{
	StartCalculator();
	SetClipboard("3*4");
	Type({QStringLiteral("key"), QStringLiteral("XF86Paste")});
	Type({QStringLiteral("key"), QStringLiteral("Return")});
	EXPECT_EQ(CopiedDisplay("12", QStringLiteral("XF86Copy")), "12");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
}

// The startup notification messages sent to the root window, put together from their 20-byte
// pieces, until one is complete or the time is up.
std::string StartupMessage(Display* display, int timeoutMs)
{
	const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
	const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
	std::string message;
	QDeadlineTimer deadline(timeoutMs);
	while (!deadline.hasExpired()) {
		if (XPending(display) == 0) {
			QThread::msleep(10);
			continue;
		}
		XEvent event;
		XNextEvent(display, &event);
		if (event.type != ClientMessage ||
		    (event.xclient.message_type != begin && event.xclient.message_type != more))
			continue;
		if (event.xclient.message_type == begin)
			message.clear();
		const char* piece = event.xclient.data.b;
		const size_t length = strnlen(piece, 20);
		message.append(piece, length);
		if (length < 20)
			return message;
	}
	return message;
}

// The desktop entries say StartupNotify=true: a launcher's startup notification ends once the
// window shows, by the message that names the launcher's ID.
TEST_F(CalcE2eTest, StartupNotificationEndsWhenTheWindowShows)
{
	Connection connection = Connect(fSession->Display());
	ASSERT_NE(connection, nullptr);
	Display* display = connection.get();
	XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
	XSync(display, False);
	QProcessEnvironment environment = fSession->Environment();
	environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"),
	                   QStringLiteral("numilo-test-launch_TIME0"));
	StartCalculatorWith(QStringLiteral(NUMILO_PATH), QStringLiteral(NUMILO_SOUND_DIR), {},
	                    environment);
	EXPECT_EQ(StartupMessage(display, 10000), "remove: ID=numilo-test-launch_TIME0");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
}

// Keyboard layouts, set on the server before the calculator starts.
class LayoutE2eTest : public CalcE2eTest {
protected:
	void UseLayout(const char* layout) const
	{
		ASSERT_EQ(
		    fSession->Run(QStringLiteral("setxkbmap"), {QString::fromLatin1(layout)}).exitCode, 0);
	}
};

TEST_F(LayoutE2eTest, GermanDecimalCommaOfKeypadAndMainRowIsTheDecimalPoint)
{
	UseLayout("de");
	StartCalculator();
	ASSERT_TRUE(fSession->LockOn("Num Lock"));
	// With Num Lock on, the German keypad's decimal key types a comma (KP_Separator).
	Type({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"),
	      QStringLiteral("KP_1"), QStringLiteral("KP_Separator"), QStringLiteral("KP_5"),
	      QStringLiteral("KP_Multiply"), QStringLiteral("KP_2"), QStringLiteral("KP_Enter")});
	EXPECT_EQ(CopiedDisplay(" 3"), " 3");
	Type({QStringLiteral("key"), QStringLiteral("Escape")});
	Type({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
	      QStringLiteral("1,5*2")});
	Type({QStringLiteral("key"), QStringLiteral("Return")});
	EXPECT_EQ(CopiedDisplay(" 3"), " 3");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(LayoutE2eTest, RussianCtrlCAndCtrlVCopyAndPasteByKeyPosition)
{
	UseLayout("ru");
	StartCalculator();
	SetClipboard("3*4");
	// The Cyrillic letters on the keys of V and C.
	Type({QStringLiteral("key"), QStringLiteral("ctrl+Cyrillic_em")});
	Type({QStringLiteral("key"), QStringLiteral("Return")});
	EXPECT_EQ(CopiedDisplay("12", QStringLiteral("ctrl+Cyrillic_es")), "12");
	fCalc->terminate();
	EXPECT_EQ(WaitForExit(), 0);
	EXPECT_EQ(StoredDisplayText(), "12");
}

} // namespace
