// The mutter end-to-end harness: its session bus, mutter nested on the Xvfb, the display
// names it logs, screenshots of its window and input into it.
#include "tests/e2e/MutterSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/e2e/CalculatorLook.h"

namespace {

constexpr int kStartMs = 20000;
const QString sSocket = QStringLiteral("wayland-numilo-mutter");

const QSize sXvfbScreen(MutterSession::kOutputWidth + 256, MutterSession::kOutputHeight + 256);
const QPoint sOutside(MutterSession::kOutputWidth + 128, MutterSession::kOutputHeight + 128);

} // namespace

MutterSession::MutterSession() : fX(sXvfbScreen)
{
	if (fX.IsRunning())
		fReady = Start();
}

MutterSession::~MutterSession()
{
	StopProcess(fMutter);
	StopProcess(fBus);
}

bool MutterSession::StartSessionBus()
{
	fBus.setProcessEnvironment(fX.Environment());
	fBus.start(QStringLiteral("dbus-daemon"),
	           {QStringLiteral("--session"), QStringLiteral("--nofork"),
	            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
	QDeadlineTimer deadline(kStartMs);
	while (!fBus.canReadLine() && fBus.waitForReadyRead(int(deadline.remainingTime()))) {
	}
	const QString address = QString::fromUtf8(fBus.readLine()).trimmed();
	if (address.isEmpty())
		return false;
	fEnvironment = fX.Environment();
	fEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
	return true;
}

bool MutterSession::Start()
{
	if (!StartSessionBus())
		return false;
	QProcessEnvironment environment = fEnvironment;
	// The nested output's size.
	environment.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
	                   QStringLiteral("%1x%2").arg(kOutputWidth).arg(kOutputHeight));
	fMutter.setProcessEnvironment(environment);
	fMutter.setWorkingDirectory(fX.Home());
	fMutter.setProcessChannelMode(QProcess::MergedChannels);
	fMutter.start(QStringLiteral("mutter"),
	              {QStringLiteral("--wayland"), QStringLiteral("--nested"),
	               QStringLiteral("--wayland-display=") + sSocket});
	if (!fMutter.waitForStarted(kStartMs))
		return false;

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
		if (deadline.hasExpired() || fMutter.state() != QProcess::Running)
			return false;
		fMutter.waitForReadyRead(20);
	}
	// Mutter names its window by _NET_WM_NAME alone, which xdotool does not read, and its
	// process.
	const auto found = fX.Run(QStringLiteral("xdotool"),
	                          {QStringLiteral("search"), QStringLiteral("--sync"),
	                           QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
	                           QString::number(fMutter.processId())},
	                          {}, kStartMs);
	fMutterWindow = QString::fromLatin1(found.output).split('\n').first().trimmed();
	if (found.exitCode != 0 || fMutterWindow.isEmpty())
		return false;
	// Mutter takes the X focus as its seat's keyboard focus coming in: once, before any key.
	if (fX.Run(QStringLiteral("xdotool"),
	           {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fMutterWindow})
	        .exitCode != 0)
		return false;
	return WaitForOutput();
}

// Mutter has drawn its background once the output's middle is no longer black.
bool MutterSession::WaitForOutput() const
{
	QDeadlineTimer deadline(kStartMs);
	do {
		const QImage shot = Screenshot();
		if (!shot.isNull() && PixelOf(shot, kOutputWidth / 2, kOutputHeight / 2) != 0)
			return true;
		QThread::msleep(50);
	} while (!deadline.hasExpired());
	return false;
}

std::string MutterSession::Log()
{
	fLog += fMutter.readAll();
	return fLog.toStdString();
}

// Mutter starts its Xwayland with itself, names the display in its log, and lets in the
// clients that show the cookie it writes into the runtime directory.
QProcessEnvironment MutterSession::XwaylandEnvironment()
{
	static const QRegularExpression publicDisplay(
	    QStringLiteral("Using public X11 display (:\\d+)"));
	QRegularExpressionMatch match;
	QDeadlineTimer deadline(kStartMs);
	while (!(match = publicDisplay.match(QString::fromStdString(Log()))).hasMatch()) {
		if (deadline.hasExpired() || fMutter.state() != QProcess::Running)
			return {};
		fMutter.waitForReadyRead(100);
	}
	const QDir runtime(fEnvironment.value(QStringLiteral("XDG_RUNTIME_DIR")));
	const QStringList cookies = runtime.entryList({QStringLiteral(".mutter-Xwaylandauth.*")},
	                                              QDir::Files | QDir::Hidden);
	if (cookies.isEmpty())
		return {};
	QProcessEnvironment environment = fX.Environment();
	environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
	                   fEnvironment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
	environment.insert(QStringLiteral("DISPLAY"), match.captured(1));
	environment.insert(QStringLiteral("XAUTHORITY"), runtime.filePath(cookies.first()));
	environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
	return environment;
}

// As an uncompressed bitmap: compressing mutter's gradient background into a PNG would take
// most of the time of every screenshot.
QImage MutterSession::Screenshot() const
{
	const QString file = QDir(fX.Home()).filePath(QStringLiteral("output.bmp"));
	QFile::remove(file);
	fX.Run(QStringLiteral("import"),
	       {QStringLiteral("-window"), fMutterWindow, QStringLiteral("bmp:") + file});
	return QImage(file);
}

void MutterSession::RunXdotool(const QStringList& arguments) const
{
	const auto result = fX.Run(QStringLiteral("xdotool"), arguments);
	EXPECT_EQ(result.exitCode, 0) << "xdotool " << arguments.join(' ').toStdString();
}

void MutterSession::Xdotool(const QStringList& arguments) const
{
	RunXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), fMutterWindow});
	RunXdotool(arguments);
}

void MutterSession::PointOutside() const
{
	RunXdotool({QStringLiteral("mousemove"), QString::number(sOutside.x()),
	            QString::number(sOutside.y())});
}

void MutterSession::PointAt(QPoint point) const
{
	PointOutside();
	RunXdotool(
	    {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

void MutterSession::ClickAt(QPoint point, int button) const
{
	PointAt(point);
	RunXdotool({QStringLiteral("click"), QString::number(button)});
}
