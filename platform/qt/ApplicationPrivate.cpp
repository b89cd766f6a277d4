// Implemented: creating the QApplication (unless the process made one) with the program's
// arguments, one line and exit status 1 when no display can be opened, the desktop file name
// and the windows' icon, the arguments Qt left
// as B_ARGV_RECEIVED, Qt's event loop for Run, quit requests from SIGTERM, SIGINT and SIGHUP
// through a self-pipe, no autolaunched session bus, the session manager's saves as B_SAVE_REQUESTED and the end of the
// session as a quit request, a session manager that went away outlived, deferred deletion of
// windows that quit, the accessible interfaces of drawn views.
#include "platform/qt/ApplicationPrivate.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <X11/ICE/ICElib.h>
#include <cassert>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/KeyboardLocks.h"
#include "platform/qt/AfterFirstFrame.h"
#include "platform/qt/FontConfigurationReader.h"
#include "platform/qt/PngFilesIconEngine.h"
#include "platform/qt/QtAccess.h"
#include "platform/qt/ViewAccessible.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"

namespace {

const int sQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int sQuitSignalCount = sizeof(sQuitSignals) / sizeof(sQuitSignals[0]);
struct sigaction sPreviousActions[sQuitSignalCount];
struct sigaction sPreviousPipeAction;
IceIOErrorHandler sPreviousIceHandler = nullptr;
int sSignalPipe[2] = {-1, -1};

// The application whose Run is running, for the exit handler.
ApplicationPrivate* sRunning = nullptr;

void QuitSignalHandler(int)
{
	const int savedErrno = errno;
	const char byte = 1;
	[[maybe_unused]] ssize_t written = write(sSignalPipe[1], &byte, 1);
	errno = savedErrno;
}

// A session manager that goes away without a word (a crash) ends no program here. libICE's
// default would exit(1) at once, before the settings are stored; instead the broken
// connection is given a descriptor that never becomes readable, so that Qt's notifier on it
// goes quiet, and the program runs on outside any session.
void SessionConnectionBroke(IceConn connection)
{
	const int quiet = eventfd(0, EFD_CLOEXEC);
	if (quiet < 0)
		return;
	dup3(quiet, IceConnectionNumber(connection), O_CLOEXEC);
	close(quiet);
}

// Qt's messages while it opens the display: held back until it has, since without a display
// they would only precede the one line that says so.
struct HeldMessage {
	QtMsgType type;
	std::string category;
	QString text;
};
std::vector<HeldMessage> sHeldMessages;

void HoldMessageWhileStarting(QtMsgType type, const QMessageLogContext& context,
                              const QString& text)
{
	if (type == QtFatalMsg) {
		// The platform plugin could not start: there is no display to show windows on.
		std::fflush(stdout);
		std::fprintf(stderr, "%s: cannot open a display (DISPLAY or WAYLAND_DISPLAY unset?)\n",
		             program_invocation_short_name);
		_exit(1);
	}
	sHeldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

void ReleaseHeldMessages()
{
	for (const HeldMessage& message : sHeldMessages) {
		QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
		qt_message_output(message.type, context, message.text);
	}
	sHeldMessages.clear();
}

// Qt's X11 back end ends the process with exit(1) from inside the event loop once the
// connection to the X server has broken (a logout without a session manager, a server crash).
bool DisplayConnectionBroke()
{
	if (QGuiApplication::platformName() != QLatin1String("xcb"))
		return false;
	auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
	return x11 != nullptr && x11->connection() != nullptr &&
	       xcb_connection_has_error(x11->connection()) != 0;
}

// Runs at exit(): an exit from inside Run over a broken display connection lets the
// application store its state, and ends the process as a normal end does, with status 0.
void ExitDuringRun()
{
	ApplicationPrivate* running = std::exchange(sRunning, nullptr);
	if (running == nullptr || !DisplayConnectionBroke())
		return;
	running->DisplayLost();
	fflush(nullptr);
	_exit(0);
}

// The PNGs of the installation the program belongs to, else the icon theme's: the sizes Qt
// hands to X11 (Wayland takes the desktop entry's icon).
QIcon ProgramIcon(const QString& program)
{
	auto files = std::make_unique<PngFilesIconEngine>();
	BPath data;
	if (find_directory(B_SYSTEM_DATA_DIRECTORY, &data) == B_OK) {
		for (int size : {16, 32, 48, 64, 128}) {
			const QString file = QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png")
			                         .arg(QString::fromUtf8(data.Path()))
			                         .arg(size)
			                         .arg(program);
			if (QFile::exists(file))
				files->AddPngFile(file, size);
		}
	}
	if (files->isNull())
		return QIcon::fromTheme(program);
	return QIcon(files.release());
}

// Without a session bus named in the environment or at its usual place, D-Bus would start one
// for the display with its autolaunch helper, which Qt's first connection waits for (and for
// long when that helper cannot save its address under HOME). The program then runs without
// the session bus, as it would have to anyway when the helper fails: an address of a kind that
// no transport knows makes every connection fail at once.
void StartWithoutAnAbsentSessionBus()
{
	const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
	if (address != nullptr && *address != '\0')
		return;
	if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
		struct stat status;
		const std::string bus = std::string(runtime) + "/bus";
		if (stat(bus.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
			return;
	}
	setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace

ApplicationPrivate::ApplicationPrivate(BApplication* application, const char* signature, int argc,
                                       char** argv)
    : fApplication(application), fSignature(signature != nullptr ? signature : "")
{
	if (QCoreApplication::instance() == nullptr)
		MakeQApplication(argc, argv);
	// Qt adopts the user's locale; numbers are read and printed with printf and strtod, which
	// must keep their "." whatever the desktop's language.
	setlocale(LC_NUMERIC, "C");
	assert(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
	       "the process made a QCoreApplication or QGuiApplication: let BApplication make it");
	QGuiApplication::setQuitOnLastWindowClosed(false);
	// Asked before Qt's own factories, so drawn views describe their parts.
	QAccessible::installFactory(ViewAccessibleFactory);
	WatchSignals();
#ifndef QT_NO_SESSIONMANAGER
	// A save is no end: at a checkpoint the session goes on, and at a logout the session
	// manager ends the program afterwards, which ends Qt's loop (see Run). The program's data
	// (commit) and its state for the next session are one and the same here.
	const auto save = [this](QSessionManager&) {
		BMessage request(B_SAVE_REQUESTED);
		QtAccess::Dispatch(fApplication, &request, fApplication);
	};
	connect(qApp, &QGuiApplication::commitDataRequest, this, save);
	connect(qApp, &QGuiApplication::saveStateRequest, this, save);
#endif
}

ApplicationPrivate::~ApplicationPrivate()
{
	RestoreSignals();
}

void ApplicationPrivate::MakeQApplication(int argc, char** argv)
{
	if (argc > 0 && argv != nullptr)
		fArgv.assign(argv, argv + argc);
	else
		fArgv.push_back(program_invocation_name);
	fArgc = static_cast<int>(fArgv.size());
	fArgv.push_back(nullptr);
	StartWithoutAnAbsentSessionBus();
	const FontConfigurationReader fontConfiguration;
	const QtMessageHandler previous = qInstallMessageHandler(HoldMessageWhileStarting);
	fOwnedQApplication = std::make_unique<QApplication>(fArgc, fArgv.data());
	qInstallMessageHandler(previous);
	ReleaseHeldMessages();
	PrepareKeyboardLocks();
	SetDesktopIdentity();
}

// Named after the program's file (numilo): its desktop entry (numilo.desktop, which is also
// Wayland's app id and what task bars match windows with), and the icon every window carries.
// The icon comes after the first frame, which waits for no decoding of it.
void ApplicationPrivate::SetDesktopIdentity()
{
	const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
	QGuiApplication::setDesktopFileName(program);
	RunAfterFirstFrame([program] { QGuiApplication::setWindowIcon(ProgramIcon(program)); });
}

// Qt removed the options it took from fArgv; the program's own come first in the loop.
void ApplicationPrivate::PostArguments()
{
	if (fArgc <= 1 || fArgumentsPosted)
		return;
	fArgumentsPosted = true;
	BMessage arguments(B_ARGV_RECEIVED);
	arguments.AddInt32("argc", fArgc);
	for (int i = 0; i < fArgc; ++i)
		arguments.AddString("argv", fArgv[i]);
	fApplication->PostMessage(&arguments);
}

void ApplicationPrivate::Run()
{
	PostArguments();
	[[maybe_unused]] static const bool sExitHandled = atexit(ExitDuringRun) == 0;
	ApplicationPrivate* outer = std::exchange(sRunning, this);
	fApplication->PostMessage(B_READY_TO_RUN);
	// The loop can also end without Quit (the session manager, a plain QCoreApplication::quit):
	// that counts as a quit request, which the application may refuse.
	while (!fQuitting) {
		QApplication::exec();
		if (!fQuitting) {
			BMessage request(B_QUIT_REQUESTED);
			QtAccess::Dispatch(fApplication, &request, fApplication);
		}
	}
	fQuitting = false;
	sRunning = outer;
}

void ApplicationPrivate::DisplayLost()
{
	fApplication->DisplayConnectionLost();
}

void ApplicationPrivate::Quit()
{
	// What was typed while a paste waited reaches its view before the settings are stored.
	// Windows dispatch on the GUI thread alone; a quit from elsewhere leaves them be.
	if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
		const std::vector<BWindow*> windows = fWindows;
		for (BWindow* window : windows)
			QtAccess::GiveUpPastes(window);
	}
	fQuitting = true;
	QCoreApplication::exit(0);
}

void ApplicationPrivate::AddWindow(BWindow* window)
{
	fWindows.push_back(window);
}

void ApplicationPrivate::ScheduleDeletion(BWindow* window)
{
	std::erase(fWindows, window);
	fScheduled.push_back(window);
	QMetaObject::invokeMethod(
	    this, [this] { DeleteScheduled(); }, Qt::QueuedConnection);
}

void ApplicationPrivate::ForgetWindow(BWindow* window)
{
	std::erase(fWindows, window);
	std::erase(fScheduled, window);
}

void ApplicationPrivate::DeleteWindows()
{
	DeleteScheduled();
	// Newest first: a dialog opened from a window goes before the window that opened it, while
	// what it refers to still exists.
	while (!fWindows.empty()) {
		BWindow* window = fWindows.back();
		fWindows.pop_back();
		delete window;
	}
}

void ApplicationPrivate::DeleteScheduled()
{
	std::vector<BWindow*> scheduled;
	scheduled.swap(fScheduled);
	for (BWindow* window : scheduled)
		delete window;
}

void ApplicationPrivate::WatchSignals()
{
	if (pipe2(sSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
		return;
	// A write to a peer that has gone (the session manager's socket above all) fails with EPIPE
	// rather than ending the program with SIGPIPE.
	struct sigaction ignore = {};
	ignore.sa_handler = SIG_IGN;
	sigemptyset(&ignore.sa_mask);
	sigaction(SIGPIPE, &ignore, &sPreviousPipeAction);
	sPreviousIceHandler = IceSetIOErrorHandler(SessionConnectionBroke);
	for (int i = 0; i < sQuitSignalCount; ++i) {
		struct sigaction action = {};
		action.sa_handler = QuitSignalHandler;
		action.sa_flags = SA_RESTART;
		sigemptyset(&action.sa_mask);
		sigaction(sQuitSignals[i], &action, &sPreviousActions[i]);
	}
	fSignalNotifier = std::make_unique<QSocketNotifier>(sSignalPipe[0], QSocketNotifier::Read);
	connect(fSignalNotifier.get(), &QSocketNotifier::activated, this, [this] { SignalArrived(); });
}

void ApplicationPrivate::RestoreSignals()
{
	if (sSignalPipe[0] < 0)
		return;
	for (int i = 0; i < sQuitSignalCount; ++i)
		sigaction(sQuitSignals[i], &sPreviousActions[i], nullptr);
	sigaction(SIGPIPE, &sPreviousPipeAction, nullptr);
	IceSetIOErrorHandler(sPreviousIceHandler);
	fSignalNotifier.reset();
	close(sSignalPipe[0]);
	close(sSignalPipe[1]);
	sSignalPipe[0] = sSignalPipe[1] = -1;
}

void ApplicationPrivate::SignalArrived()
{
	char bytes[64];
	while (read(sSignalPipe[0], bytes, sizeof(bytes)) > 0) {
	}
	AskToQuit();
}

void ApplicationPrivate::AskToQuit()
{
	fApplication->PostMessage(B_QUIT_REQUESTED);
}
