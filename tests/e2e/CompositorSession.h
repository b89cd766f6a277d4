// What the compositor harnesses share: a private Xvfb with room around the compositor's window,
// the compositor started on it as a Wayland server, its window found and fed input with
// xdotool, its log, and the environments of its Wayland and X11 clients.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "tests/e2e/XvfbSession.h"

// Owns the Xvfb, an optional session bus and the compositor; stops the compositor, then the bus,
// then the X server on destruction. A derived session starts its compositor through
// StartCompositor and says how to take its screenshots. The output is 1024 × 768.
class CompositorSession {
public:
	static constexpr int kOutputWidth = 1024;
	static constexpr int kOutputHeight = 768;

	CompositorSession(const CompositorSession&) = delete;
	CompositorSession& operator=(const CompositorSession&) = delete;
	virtual ~CompositorSession();

	bool IsRunning() const { return fCompositor.state() == QProcess::Running && fReady; }
	QString Home() const { return fX.Home(); }
	// The private X server that the compositor's window is on; X11 programs can use it too.
	const XvfbSession& X() const { return fX; }
	// A Wayland client's environment: WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland, no DISPLAY.
	const QProcessEnvironment& Environment() const { return fEnvironment; }
	void SetVariable(const QString& name, const QString& value)
	{
		fEnvironment.insert(name, value);
	}
	// Runs a Wayland client tool (wl-copy, wl-paste) and waits for it.
	XvfbSession::Result Run(const QString& program, const QStringList& arguments,
	                        const QByteArray& input = {}, int timeoutMs = 10000) const
	{
		return XvfbSession::RunIn(fEnvironment, program, arguments, input, timeoutMs);
	}
	// What the compositor has written to its log so far.
	std::string Log();

	// The whole output as it shows now; a null image when none could be taken.
	virtual QImage Screenshot() const = 0;

	// xdotool with these arguments, after giving the compositor's window the X focus.
	void Xdotool(const QStringList& arguments) const;
	// Moves the pointer to a point of the output, coming in from outside the compositor's
	// window: a compositor follows the X pointer by its moves and takes its position where it
	// enters.
	void PointAt(QPoint point) const;
	void ClickAt(QPoint point, int button = 1) const;
	// Moves the pointer off the output, where the compositor does not draw it.
	void PointOutside() const;

protected:
	// startMs bounds each step of the start.
	explicit CompositorSession(int startMs);

	qint64 CompositorProcessId() const { return fCompositor.processId(); }
	// The derived constructor's verdict on its start, which IsRunning reports.
	void SetReady(bool ready) { fReady = ready; }

	// Starts a dbus-daemon for the session; the clients' environment names its address.
	bool StartSessionBus();
	// Starts the compositor in the home directory with this environment, its output merged
	// into its log, and waits until it listens on the Wayland socket; from then on Environment()
	// is its clients'.
	bool StartCompositor(const QString& program, const QStringList& arguments,
	                     const QProcessEnvironment& environment, const QString& socket);
	// Finds the compositor's window on the Xvfb by `xdotool search --sync` with these arguments
	// and gives it the X focus, which the compositor takes as its seat's keyboard focus coming
	// in: once, before any key.
	bool FindWindow(const QStringList& searchArguments);
	// The display the compositor's log names in the first capture of pattern, once it does;
	// empty when it has not within the start time or the compositor has ended.
	QString DisplayInLog(const QRegularExpression& pattern);
	// An X11 client's environment on that display: the Xvfb's with DISPLAY and
	// QT_QPA_PLATFORM=xcb.
	QProcessEnvironment X11ClientEnvironment(const QString& display) const;
	// Takes screenshots until drawn holds for one; false when none did within the start time.
	bool WaitForScreenshot(const std::function<bool(const QImage&)>& drawn) const;
	// The compositor's window as import writes it in this format ("png", "bmp").
	QImage ScreenshotOfWindow(const QString& format) const;
	void RunXdotool(const QStringList& arguments) const;

private:
	int fStartMs;
	XvfbSession fX;
	QProcess fBus;
	QProcess fCompositor;
	QString fWindow;
	QProcessEnvironment fEnvironment;
	bool fReady = false;
	QByteArray fLog;
};
