// The compositor harnesses' shared part: the Xvfb and session bus under the compositor, its start
// up to its Wayland socket, its window, log and Xwayland display, and input into its window.
#include "tests/e2e/CompositorSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The Xvfb holds the compositor's window with room around it for the pointer to leave.
const QSize sXvfbScreen(CompositorSession::kOutputWidth + 256,
                        CompositorSession::kOutputHeight + 256);
// The point is (1152, 896) on a 1280 × 1024 screen: 128 pixels past the output's edge in both
// directions, yet still on the X screen.
const QPoint sOutside(CompositorSession::kOutputWidth + 128,
                      CompositorSession::kOutputHeight + 128);

} // namespace

// fEnvironment is read from fX, so fX must stay declared before it in the class.
CompositorSession::CompositorSession(int startMs)
    : fStartMs(startMs), fX(sXvfbScreen), fEnvironment(fX.Environment())
{
}

CompositorSession::~CompositorSession()
{
	// fX is a member, so the X server outlives this body and both processes end while it still
	// runs.
	StopProcess(fCompositor);
	StopProcess(fBus);
}

bool CompositorSession::StartSessionBus()
{
	fBus.setProcessEnvironment(fX.Environment());
	fBus.start(QStringLiteral("dbus-daemon"),
	           {QStringLiteral("--session"), QStringLiteral("--nofork"),
	            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
	QDeadlineTimer deadline(fStartMs);
	// One read may bring only part of the address, so this waits for a whole line. It gives up
	// when the time has run out or the bus has ended.
	while (!fBus.canReadLine() && fBus.waitForReadyRead(int(deadline.remainingTime()))) {
	}
	const QString address = QString::fromUtf8(fBus.readLine()).trimmed();
	if (address.isEmpty())
		return false;
	fEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
	return true;
}

bool CompositorSession::StartCompositor(const QString& program, const QStringList& arguments,
                                        const QProcessEnvironment& environment,
                                        const QString& socket)
{
	fCompositor.setProcessEnvironment(environment);
	fCompositor.setWorkingDirectory(fX.Home());
	fCompositor.setProcessChannelMode(QProcess::MergedChannels);
	fCompositor.start(program, arguments);
	if (!fCompositor.waitForStarted(fStartMs))
		return false;

	// These changes come after the start because the caller may have passed Environment() itself:
	// the compositor still needs the DISPLAY that its clients must not see.
	fEnvironment.remove(QStringLiteral("DISPLAY"));
	fEnvironment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
	fEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
	// Under LeakSanitizer the leaks of Qt's Wayland client are suppressed by name, which needs
	// each allocation's whole stack.
	const QString leakOptions = QStringLiteral("LSAN_OPTIONS");
	// Options are appended to those already set, so "exitcode=23" becomes
	// "exitcode=23:suppressions=..."; without the variable nothing is added.
	if (fEnvironment.contains(leakOptions))
		fEnvironment.insert(leakOptions,
		                    fEnvironment.value(leakOptions) +
		                        QStringLiteral(":suppressions=" WAYLAND_LSAN_SUPPRESSIONS
		                                       ":fast_unwind_on_malloc=0:print_suppressions=0"));
	const QString socketPath =
	    QDir(fEnvironment.value(QStringLiteral("XDG_RUNTIME_DIR"))).filePath(socket);
	QDeadlineTimer deadline(fStartMs);
	while (!QFile::exists(socketPath)) {
		// A compositor that has ended fails the start at once instead of using up the whole time.
		if (deadline.hasExpired() || fCompositor.state() != QProcess::Running)
			return false;
		// Serves as the pause between two looks at the socket, cut short when the compositor
		// writes something.
		fCompositor.waitForReadyRead(20);
	}
	return true;
}

bool CompositorSession::FindWindow(const QStringList& searchArguments)
{
	// With --sync the search blocks until a window matches, so the start time is passed as its
	// limit.
	const auto found =
	    fX.Run(QStringLiteral("xdotool"),
	           QStringList{QStringLiteral("search"), QStringLiteral("--sync")} + searchArguments,
	           {}, fStartMs);
	// The search prints one window id per line; of "4194305\n4194309\n" the first, 4194305, is
	// kept for all later input and screenshots.
	fWindow = QString::fromLatin1(found.output).split('\n').first().trimmed();
	if (found.exitCode != 0 || fWindow.isEmpty())
		return false;
	return fX.Run(QStringLiteral("xdotool"),
	              {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindow})
	           .exitCode == 0;
}

std::string CompositorSession::Log()
{
	// readAll empties the process's buffer, so what it returns is gathered in fLog and each call
	// gives the log from its beginning.
	fLog += fCompositor.readAll();
	return fLog.toStdString();
}

QString CompositorSession::DisplayInLog(const QRegularExpression& pattern)
{
	QRegularExpressionMatch match;
	QDeadlineTimer deadline(fStartMs);
	// The whole log is matched again each round, so a line that came before the call, or in two
	// pieces, is still found.
	while (!(match = pattern.match(QString::fromStdString(Log()))).hasMatch()) {
		if (deadline.hasExpired() || fCompositor.state() != QProcess::Running)
			return {};
		fCompositor.waitForReadyRead(100);
	}
	return match.captured(1);
}

QProcessEnvironment CompositorSession::X11ClientEnvironment(const QString& display) const
{
	// Built from the Xvfb's environment, not from fEnvironment, so WAYLAND_DISPLAY and anything
	// set through SetVariable are absent.
	QProcessEnvironment environment = fX.Environment();
	environment.insert(QStringLiteral("DISPLAY"), display);
	environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
	return environment;
}

bool CompositorSession::WaitForScreenshot(const std::function<bool(const QImage&)>& drawn) const
{
	QDeadlineTimer deadline(fStartMs);
	// At least one screenshot is taken however short the start time, and drawn never gets a null
	// image.
	do {
		const QImage shot = Screenshot();
		if (!shot.isNull() && drawn(shot))
			return true;
		QThread::msleep(50);
	} while (!deadline.hasExpired());
	return false;
}

QImage CompositorSession::ScreenshotOfWindow(const QString& format) const
{
	const QString file = QDir(fX.Home()).filePath(QStringLiteral("output.") + format);
	// Without this, a failed import would leave the previous screenshot to be read as the current
	// one; now the result is a null image.
	QFile::remove(file);
	fX.Run(QStringLiteral("import"), {QStringLiteral("-window"), fWindow, format + ':' + file});
	return QImage(file);
}

void CompositorSession::RunXdotool(const QStringList& arguments) const
{
	const auto result = fX.Run(QStringLiteral("xdotool"), arguments);
	// A failure is recorded but does not stop the test, so callers carry on with their next step.
	EXPECT_EQ(result.exitCode, 0) << "xdotool " << arguments.join(' ').toStdString();
}

void CompositorSession::Xdotool(const QStringList& arguments) const
{
	RunXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindow});
	RunXdotool(arguments);
}

void CompositorSession::PointOutside() const
{
	RunXdotool({QStringLiteral("mousemove"), QString::number(sOutside.x()),
	            QString::number(sOutside.y())});
}

void CompositorSession::PointAt(QPoint point) const
{
	// The output's coordinates are used as the X screen's, which holds while the compositor's
	// window lies at the screen's top-left corner.
	PointOutside();
	RunXdotool(
	    {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

void CompositorSession::ClickAt(QPoint point, int button) const
{
	PointAt(point);
	RunXdotool({QStringLiteral("click"), QString::number(button)});
}
