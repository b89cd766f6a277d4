// The mutter end-to-end harness: mutter nested on the Xvfb, the display names it logs and
// screenshots of its window.
#include "tests/e2e/MutterSession.h"

#include <QDir>
#include <QRegularExpression>

#include "tests/e2e/CalculatorLook.h"

namespace {

constexpr int kStartMs = 20000;
const QString sSocket = QStringLiteral("wayland-numilo-mutter");

} // namespace

MutterSession::MutterSession() : CompositorSession(kStartMs)
{
	if (X().IsRunning())
		SetReady(Start());
}

bool MutterSession::Start()
{
	if (!StartSessionBus())
		return false;
	QProcessEnvironment environment = Environment();
	// The nested output's size.
	environment.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
	                   QStringLiteral("%1x%2").arg(kOutputWidth).arg(kOutputHeight));
	if (!StartCompositor(QStringLiteral("mutter"),
	                     {QStringLiteral("--wayland"), QStringLiteral("--nested"),
	                      QStringLiteral("--wayland-display=") + sSocket},
	                     environment, sSocket))
		return false;
	// Mutter names its window by _NET_WM_NAME alone, which xdotool does not read, and its
	// process.
	if (!FindWindow({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
	                 QString::number(CompositorProcessId())}))
		return false;
	return WaitForOutput();
}

// Mutter has drawn its background once the output's middle is no longer black.
bool MutterSession::WaitForOutput() const
{
	return WaitForScreenshot(
	    [](const QImage& shot) { return PixelOf(shot, kOutputWidth / 2, kOutputHeight / 2) != 0; });
}

// Mutter starts its Xwayland with itself, names the display in its log, and lets in the
// clients that show the cookie it writes into the runtime directory.
QProcessEnvironment MutterSession::XwaylandEnvironment()
{
	static const QRegularExpression publicDisplay(
	    QStringLiteral("Using public X11 display (:\\d+)"));
	const QString display = DisplayInLog(publicDisplay);
	if (display.isEmpty())
		return {};
	const QDir runtime(Environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
	const QStringList cookies = runtime.entryList({QStringLiteral(".mutter-Xwaylandauth.*")},
	                                              QDir::Files | QDir::Hidden);
	if (cookies.isEmpty())
		return {};
	QProcessEnvironment environment = X11ClientEnvironment(display);
	environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
	                   Environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
	environment.insert(QStringLiteral("XAUTHORITY"), runtime.filePath(cookies.first()));
	return environment;
}

// As an uncompressed bitmap: compressing mutter's gradient background into a PNG would take
// most of the time of every screenshot.
QImage MutterSession::Screenshot() const
{
	return ScreenshotOfWindow(QStringLiteral("bmp"));
}
