// The Wayland end-to-end harness: starting weston on either backend, screenshots of its output
// and dragging through the X11 backend's window.
#include "tests/e2e/WestonSession.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "tests/e2e/CalculatorLook.h"

namespace {

// Brings up a weston compositor on the home of a private Xvfb and drives it from a test. Start()
// goes through fixed stages: the process, its Wayland socket, on the X11 backend also its window
// and the focus, and last the shell's first drawing; fReady turns true only after all of them.
// Screenshots take one of two ways by backend, and WaitForShell() already uses them during
// startup. Pointer and key input reaches weston through xdotool on the X display, so it needs the
// window id that Start() found.
constexpr int kStartMs = 15000;
const QString sSocket = QStringLiteral("wayland-numilo");

void Pause(int milliseconds)
{
	QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace

WestonSession::WestonSession(Backend backend, bool xwayland)
    : CompositorSession(kStartMs), fBackend(backend)
{
	if (X().IsRunning())
		SetReady(Start(backend, xwayland));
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
	if (!StartCompositor(QStringLiteral("weston"), arguments, Environment(), sSocket))
		return false;
	if (backend == Backend::kX11 &&
	    !FindWindow({QStringLiteral("--classname"), QStringLiteral("^weston")}))
		return false;
	return WaitForShell();
}

// The desktop shell has drawn its panel over the background once the two differ; before that
// the output is black, and a maximised window would not yet leave room for the panel.
bool WestonSession::WaitForShell() const
{
	return WaitForScreenshot([](const QImage& shot) {
		const QRgb panel = PixelOf(shot, kOutputWidth / 2, 4);
		const QRgb background = PixelOf(shot, kOutputWidth / 2, kOutputHeight / 2);
		return panel != background && panel != 0 && background != 0;
	});
}

// Weston listens for X11 clients from its start, and names the display in its log.
QProcessEnvironment WestonSession::XwaylandEnvironment()
{
	static const QRegularExpression listening(
	    QStringLiteral("xserver listening on display (:\\d+)"));
	const QString display = DisplayInLog(listening);
	return display.isEmpty() ? QProcessEnvironment() : X11ClientEnvironment(display);
}

QImage WestonSession::Screenshot() const
{
	return fBackend == Backend::kX11 ? ScreenshotOfWindow(QStringLiteral("png"))
	                                 : ScreenshotOfHeadlessOutput();
}

// weston-screenshooter writes one file named after the time into its working directory.
QImage WestonSession::ScreenshotOfHeadlessOutput() const
{
	QDir directory(QDir(Home()).filePath(QStringLiteral("screenshots")));
	directory.removeRecursively();
	directory.mkpath(QStringLiteral("."));
	QProcess shooter;
	shooter.setProcessEnvironment(Environment());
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

// The moves between press and release call RunXdotool() directly, since PointAt() would first
// carry the held button out of the window.
void WestonSession::Drag(QPoint from, QPoint to) const
{
	PointAt(from);
	Pause(100);
	RunXdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
	Pause(300);
	constexpr int kSteps = 5;
	for (int step = 1; step <= kSteps; step++) {
		// Multiplying before dividing rounds once per point and ends exactly on the target: from x
		// = 0 to 7 the steps are 1, 3, 4, 6, 7.
		const QPoint point = from + (to - from) * step / kSteps;
		RunXdotool(
		    {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
		Pause(80);
	}
	Pause(200);
	RunXdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}
