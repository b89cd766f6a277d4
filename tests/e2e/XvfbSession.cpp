// The end-to-end harness: starting and stopping a private Xvfb, running tools and the probe.
#include "tests/e2e/XvfbSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Runs a private Xvfb and the programs that a test needs on it. The server picks its display
// number and reports it through a pipe; from that number and a temporary home the constructor
// builds the environment that Run(), the window manager and ProbeProcess pass on. RunIn() starts a
// tool and waits for its end, while ProbeProcess keeps a program open and trades lines with it.
// The processes are handled with QProcess's blocking calls, under time limits, rather than an
// event loop. The fixtures at the end supply one QCoreApplication per suite and one session per
// test.
constexpr int kServerStartMs = 15000;

// Reads the display number that Xvfb writes, followed by a line break, to its -displayfd.
int ReadDisplayNumber(int fd)
{
	QByteArray text;
	QDeadlineTimer deadline(kServerStartMs);
	// The number may arrive in pieces, so only a line break makes it complete: "9" alone could be
	// the start of "99\n" and gives -1.
	while (!text.contains('\n') && !deadline.hasExpired()) {
		pollfd ready = {fd, POLLIN, 0};
		if (poll(&ready, 1, int(deadline.remainingTime())) <= 0)
			break;
		char buffer[32];
		// Zero means that the last write end is closed, as when Xvfb has died; waiting on would
		// bring nothing.
		const ssize_t count = read(fd, buffer, sizeof(buffer));
		if (count <= 0)
			break;
		text.append(buffer, count);
	}
	bool ok = false;
	const int display = text.trimmed().toInt(&ok);
	return ok && text.contains('\n') ? display : -1;
}

} // namespace

void StopProcess(QProcess& process)
{
	// Covers a process that was never started, such as the window manager in most sessions without
	// one.
	if (process.state() == QProcess::NotRunning)
		return;
	process.terminate();
	if (!process.waitForFinished(5000)) {
		process.kill();
		process.waitForFinished(5000);
	}
}

XvfbSession::XvfbSession(QSize screen)
{
	// On failure fDisplay stays negative, which IsRunning() reports, and fEnvironment stays empty.
	if (!fHome.isValid() || !StartServer(screen))
		return;
	QDir home(fHome.path());
	home.mkpath(QStringLiteral(".config"));
	home.mkpath(QStringLiteral("runtime"));
	// mkpath() leaves the mode to the umask, while a runtime directory has to be closed to other
	// users.
	QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
	                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
	fEnvironment = QProcessEnvironment::systemEnvironment();
	fEnvironment.insert(QStringLiteral("DISPLAY"), Display());
	fEnvironment.insert(QStringLiteral("HOME"), fHome.path());
	fEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"),
	                    home.filePath(QStringLiteral(".config")));
	fEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
	                    home.filePath(QStringLiteral("runtime")));
	fEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
	// A toolkit that prefers Wayland would otherwise open its windows on the desktop the tests
	// were started from.
	fEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
}

XvfbSession::~XvfbSession()
{
	// The window manager is a client of the server and so ends first, before its connection
	// breaks.
	StopProcess(fWindowManager);
	StopProcess(fServer);
}

void XvfbSession::KillServer()
{
	fServer.kill();
	fServer.waitForFinished(5000);
}

bool XvfbSession::StartWindowManager()
{
	fWindowManager.setProcessEnvironment(fEnvironment);
	fWindowManager.setStandardOutputFile(QProcess::nullDevice());
	fWindowManager.setStandardErrorFile(QDir(fHome.path()).filePath(QStringLiteral("wm.log")));
	fWindowManager.start(QStringLiteral("openbox"), {});
	if (!fWindowManager.waitForStarted(kServerStartMs))
		return false;
	// A window manager names itself on the root window once it has taken over.
	QDeadlineTimer deadline(kServerStartMs);
	// Started does not mean in charge. Until the property is set, xprop prints no window id, so it
	// is asked again every 50 ms.
	while (!deadline.hasExpired()) {
		const Result check =
		    Run(QStringLiteral("xprop"),
		        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
		if (check.exitCode == 0 && check.output.contains("window id"))
			return true;
		QThread::msleep(50);
	}
	return false;
}

bool XvfbSession::StartServer(QSize screen)
{
	// Close-on-exec keeps both ends out of other programs started meanwhile; the modifier below
	// opens the way for Xvfb alone.
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0)
		return false;
	const int writeEnd = fds[1];
	// Runs in the child between fork and exec, where only async-signal-safe calls are allowed.
	// dup2() gives a descriptor 3 without the close-on-exec flag, but onto itself it changes
	// nothing, so a write end that already is 3 has its flag cleared instead.
	fServer.setChildProcessModifier([writeEnd] {
		if (writeEnd == 3)
			fcntl(3, F_SETFD, 0);
		else
			dup2(writeEnd, 3);
	});
	fServer.setStandardOutputFile(QProcess::nullDevice());
	fServer.setStandardErrorFile(QDir(fHome.path()).filePath(QStringLiteral("xvfb.log")));
	fServer.start(QStringLiteral("Xvfb"),
	              {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-noreset"),
	               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
	               QStringLiteral("0"),
	               QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
	const bool started = fServer.waitForStarted(kServerStartMs);
	// The child has its own copy by now. Were this one left open, the read below would never see
	// the end of the pipe if Xvfb died, and would wait out its whole time limit.
	close(writeEnd);
	fDisplay = started ? ReadDisplayNumber(fds[0]) : -1;
	close(fds[0]);
	return fDisplay >= 0;
}

XvfbSession::Result XvfbSession::RunIn(const QProcessEnvironment& environment,
                                       const QString& program, const QStringList& arguments,
                                       const QByteArray& input, int timeoutMs)
{
	QProcess process;
	process.setProcessEnvironment(environment);
	process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
	process.start(program, arguments);
	Result result;
	if (!process.waitForStarted(timeoutMs))
		return result;
	process.write(input);
	// Tools that read their input to its end, such as xclip, would wait forever on an open
	// channel.
	process.closeWriteChannel();
	if (!process.waitForFinished(timeoutMs)) {
		// A tool that ran out of time returns the default result: -1 and no output, even if it had
		// printed something.
		StopProcess(process);
		return result;
	}
	// A crash gives -1 as well, but keeps the output.
	result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
	result.output = process.readAllStandardOutput();
	return result;
}

ProbeProcess::ProbeProcess(const XvfbSession& session, const QString& program)
{
	// The environment is copied here, so variables set on the session later do not reach this
	// program.
	fProcess.setProcessEnvironment(session.Environment());
	fProcess.setWorkingDirectory(session.Home());
	fProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
	fProcess.start(program, {});
	fProcess.waitForStarted(kServerStartMs);
}

ProbeProcess::~ProbeProcess()
{
	if (fProcess.state() == QProcess::NotRunning)
		return;
	// Asks the program to end by itself first; signals follow only after five seconds without an
	// end.
	fProcess.write("quit\n");
	if (!fProcess.waitForFinished(5000))
		StopProcess(fProcess);
}

std::string ProbeProcess::ReadLine(int timeoutMs)
{
	QDeadlineTimer deadline(timeoutMs);
	// New data need not hold a whole line, so the wait repeats within the same deadline. Further
	// lines stay buffered for the next call, and an empty line looks the same as a timeout.
	while (!fProcess.canReadLine() && !deadline.hasExpired()) {
		if (!fProcess.waitForReadyRead(int(deadline.remainingTime())))
			break;
	}
	return fProcess.canReadLine() ? fProcess.readLine().chopped(1).toStdString() : std::string();
}

// The reply is simply the next unread line, so lines printed earlier must be read before a command
// is sent. The time limit applies to the writing and to the reading separately.
std::string ProbeProcess::Command(const QByteArray& command, int timeoutMs)
{
	fProcess.write(command + '\n');
	fProcess.waitForBytesWritten(timeoutMs);
	return ReadLine(timeoutMs);
}

bool XvfbSession::LockOn(const char* lock) const
{
	const QString report =
	    QString::fromLatin1(Run(QStringLiteral("xset"), {QStringLiteral("q")}).output);
	// From "Caps Lock:   off" this captures "off". The name goes into the pattern unescaped, and
	// without a match the capture is empty and the answer false.
	const QRegularExpression state(QString::fromLatin1(lock) + QStringLiteral(":\\s+(on|off)"));
	const QRegularExpressionMatch match = state.match(report);
	EXPECT_TRUE(match.hasMatch()) << "no " << lock << " in xset q";
	return match.captured(1) == QStringLiteral("on");
}

void E2eTest::SetUpTestSuite()
{
	// QCoreApplication keeps references to argc and argv, so they must outlive this call.
	static int argc = 1;
	static char name[] = "e2e_test";
	static char* argv[] = {name, nullptr};
	sApplication = std::make_unique<QCoreApplication>(argc, argv);
}

void E2eTest::TearDownTestSuite()
{
	// Only one application object may exist at a time, and the next suite creates its own.
	sApplication.reset();
}

void XvfbTest::SetUp()
{
	fSession = std::make_unique<XvfbSession>();
	// A fatal failure here makes gtest skip the test's body, but a derived SetUp() carries on
	// after this call unless it checks for the failure.
	ASSERT_TRUE(fSession->IsRunning()) << "Xvfb did not start";
}
