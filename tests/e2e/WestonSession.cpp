// The Wayland end-to-end harness: starting weston on either backend, screenshots of its output
// and input through the X11 backend's window.
#include "tests/e2e/WestonSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/e2e/CalculatorLook.h"

namespace {

constexpr int kStartMs = 15000;
const QString sSocket = QStringLiteral("wayland-numilo");

// The Xvfb holds the X11 backend's window with room around it for the pointer to leave.
const QSize sXvfbScreen(WestonSession::kOutputWidth + 256, WestonSession::kOutputHeight + 256);
const QPoint sOutside(WestonSession::kOutputWidth + 128, WestonSession::kOutputHeight + 128);

void Pause(int milliseconds)
{
	QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace

WestonSession::WestonSession(Backend backend, bool xwayland) : fBackend(backend), fX(sXvfbScreen)
{
	if (fX.IsRunning())
		fReady = Start(backend, xwayland);
}

WestonSession::~WestonSession()
{
	StopProcess(fWeston);
}

bool WestonSession::Start(Backend backend, bool xwayland)
{
	QStringList arguments = {QStringLiteral("--socket=") + sSocket, QStringLiteral("--use-pixman"),
	                         QStringLiteral("--idle-time=0"),
	                         QStringLiteral("--width=%1").arg(kOutputWidth),
	                         QStringLiteral("--height=%1").arg(kOutputHeight)};
	if (backend == Backend::kX11)
		arguments << QStringLiteral("--backend=x11-backend.so");
	else
		arguments << QStringLiteral("--backend=headless-backend.so") << QStringLiteral("--debug");
	if (xwayland)
		arguments << QStringLiteral("--xwayland");
	fWeston.setProcessEnvironment(fX.Environment());
	fWeston.setWorkingDirectory(fX.Home());
	fWeston.setProcessChannelMode(QProcess::MergedChannels);
	fWeston.start(QStringLiteral("weston"), arguments);
	if (!fWeston.waitForStarted(kStartMs))
		return false;

	fEnvironment = fX.Environment();
	fEnvironment.remove(QStringLiteral("DISPLAY"));
	fEnvironment.insert(QStringLiteral("WAYLAND_DISPLAY"), sSocket);
	fEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
	// Under LeakSanitizer the leaks of Qt's Wayland client are suppressed by name, which needs
	// each allocation's whole stack.
	const QString leakOptions = QStringLiteral("LSAN_OPTIONS");
	if (fEnvironment.contains(leakOptions))
		fEnvironment.insert(leakOptions,
		                    fEnvironment.value(leakOptions) +
		                        QStringLiteral(":suppressions=" WAYLAND_LSAN_SUPPRESSIONS
		                                       ":fast_unwind_on_malloc=0:print_suppressions=0"));
	const QString socket =
	    QDir(fEnvironment.value(QStringLiteral("XDG_RUNTIME_DIR"))).filePath(sSocket);
	QDeadlineTimer deadline(kStartMs);
	while (!QFile::exists(socket)) {
		if (deadline.hasExpired() || fWeston.state() != QProcess::Running)
			return false;
		Pause(20);
	}

	if (backend == Backend::kX11) {
		const auto found = fX.Run(QStringLiteral("xdotool"),
		                          {QStringLiteral("search"), QStringLiteral("--sync"),
		                           QStringLiteral("--classname"), QStringLiteral("^weston")},
		                          {}, kStartMs);
		fWestonWindow = QString::fromLatin1(found.output).split('\n').first().trimmed();
		if (found.exitCode != 0 || fWestonWindow.isEmpty())
			return false;
		// Weston takes the X focus as the seat's keyboard focus coming in: once, before any key.
		if (fX.Run(QStringLiteral("xdotool"),
		           {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWestonWindow})
		        .exitCode != 0)
			return false;
	}
	return WaitForShell();
}

// The desktop shell has drawn its panel over the background once the two differ; before that
// the output is black, and a maximised window would not yet leave room for the panel.
bool WestonSession::WaitForShell() const
{
	QDeadlineTimer deadline(kStartMs);
	do {
		const QImage shot = Screenshot();
		const QRgb panel = PixelOf(shot, kOutputWidth / 2, 4);
		const QRgb background = PixelOf(shot, kOutputWidth / 2, kOutputHeight / 2);
		if (!shot.isNull() && panel != background && panel != 0 && background != 0)
			return true;
		Pause(50);
	} while (!deadline.hasExpired());
	return false;
}

std::string WestonSession::Log()
{
	fLog += fWeston.readAll();
	return fLog.toStdString();
}

// Weston listens for X11 clients from its start, and names the display in its log.
QProcessEnvironment WestonSession::XwaylandEnvironment()
{
	static const QRegularExpression listening(
	    QStringLiteral("xserver listening on display (:\\d+)"));
	QRegularExpressionMatch match;
	QDeadlineTimer deadline(kStartMs);
	while (!(match = listening.match(QString::fromStdString(Log()))).hasMatch()) {
		if (deadline.hasExpired() || fWeston.state() != QProcess::Running)
			return {};
		fWeston.waitForReadyRead(100);
	}
	QProcessEnvironment environment = fX.Environment();
	environment.insert(QStringLiteral("DISPLAY"), match.captured(1));
	environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
	return environment;
}

QImage WestonSession::Screenshot() const
{
	return fBackend == Backend::kX11 ? ScreenshotOfX11Output() : ScreenshotOfHeadlessOutput();
}

QImage WestonSession::ScreenshotOfX11Output() const
{
	const QString file = QDir(fX.Home()).filePath(QStringLiteral("output.png"));
	QFile::remove(file);
	fX.Run(QStringLiteral("import"),
	       {QStringLiteral("-window"), fWestonWindow, QStringLiteral("png:") + file});
	return QImage(file);
}

// weston-screenshooter writes one file named after the time into its working directory.
QImage WestonSession::ScreenshotOfHeadlessOutput() const
{
	QDir directory(QDir(fX.Home()).filePath(QStringLiteral("screenshots")));
	directory.removeRecursively();
	directory.mkpath(QStringLiteral("."));
	QProcess shooter;
	shooter.setProcessEnvironment(fEnvironment);
	shooter.setWorkingDirectory(directory.path());
	shooter.setProcessChannelMode(QProcess::ForwardedChannels);
	shooter.start(QStringLiteral("weston-screenshooter"), {});
	if (!shooter.waitForFinished(10000)) {
		shooter.kill();
		shooter.waitForFinished(5000);
		return QImage();
	}
	const QStringList files = directory.entryList({QStringLiteral("*.png")}, QDir::Files);
	return files.isEmpty() ? QImage() : QImage(directory.filePath(files.first()));
}

void WestonSession::RunXdotool(const QStringList& arguments) const
{
	const auto result = fX.Run(QStringLiteral("xdotool"), arguments);
	EXPECT_EQ(result.exitCode, 0) << "xdotool " << arguments.join(' ').toStdString();
}

void WestonSession::Xdotool(const QStringList& arguments) const
{
	RunXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWestonWindow});
	RunXdotool(arguments);
}

void WestonSession::PointAt(QPoint point) const
{
	RunXdotool({QStringLiteral("mousemove"), QString::number(sOutside.x()),
	            QString::number(sOutside.y())});
	RunXdotool(
	    {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

void WestonSession::ClickAt(QPoint point, int button) const
{
	PointAt(point);
	RunXdotool({QStringLiteral("click"), QString::number(button)});
}

void WestonSession::Drag(QPoint from, QPoint to) const
{
	PointAt(from);
	Pause(100);
	RunXdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
	Pause(300);
	constexpr int kSteps = 5;
	for (int step = 1; step <= kSteps; step++) {
		const QPoint point = from + (to - from) * step / kSteps;
		RunXdotool(
		    {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
		Pause(80);
	}
	Pause(200);
	RunXdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}
