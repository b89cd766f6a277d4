// The Wayland end-to-end harness: a weston compositor of its own for each test, with the
// programs under test as its native clients.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

#include "tests/e2e/XvfbSession.h"

// Starts weston with pixman rendering and no idle blanking on a private Xvfb's home, and stops
// it on destruction. Its output is 1024 × 768.
class WestonSession {
public:
	enum class Backend {
		// Weston's X11 backend: the output is a window on the private Xvfb, larger than it, and
		// input is injected there with xdotool.
		kX11,
		// The headless backend with --debug: no input, screenshots through
		// weston-screenshooter.
		kHeadless,
	};

	static constexpr int kOutputWidth = 1024;
	static constexpr int kOutputHeight = 768;

	// With xwayland, weston also serves X11 clients through an Xwayland of its own.
	explicit WestonSession(Backend backend, bool xwayland = false);
	~WestonSession();

	bool IsRunning() const { return fWeston.state() == QProcess::Running && fReady; }
	bool TakesInput() const { return fBackend == Backend::kX11; }
	QString Home() const { return fX.Home(); }
	// The private X server that weston's X11 backend runs on; X11 programs can use it too.
	const XvfbSession& X() const { return fX; }
	// A Wayland client's environment: WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland, no DISPLAY.
	const QProcessEnvironment& Environment() const { return fEnvironment; }
	void SetVariable(const QString& name, const QString& value)
	{
		fEnvironment.insert(name, value);
	}
	// An X11 client's environment on weston's Xwayland (DISPLAY, QT_QPA_PLATFORM=xcb); empty
	// when weston serves no X11 clients.
	QProcessEnvironment XwaylandEnvironment();
	// Runs a Wayland client tool (wl-copy, wl-paste) and waits for it.
	XvfbSession::Result Run(const QString& program, const QStringList& arguments,
	                        const QByteArray& input = {}, int timeoutMs = 10000) const
	{
		return XvfbSession::RunIn(fEnvironment, program, arguments, input, timeoutMs);
	}
	// What weston has written to its log so far.
	std::string Log();

	// The whole output as it shows now; a null image when none could be taken.
	QImage Screenshot() const;

	// X11 backend only. xdotool with these arguments, after giving weston's window the X focus.
	void Xdotool(const QStringList& arguments) const;
	// Moves the pointer to a point of the output. Weston follows the X pointer by its moves and
	// takes its position where it enters, so the pointer leaves the window first.
	void PointAt(QPoint point) const;
	void ClickAt(QPoint point, int button = 1) const;
	// Presses the primary button at from, moves to to in steps and lets go there.
	void Drag(QPoint from, QPoint to) const;

private:
	bool Start(Backend backend, bool xwayland);
	bool WaitForShell() const;
	QImage ScreenshotOfX11Output() const;
	QImage ScreenshotOfHeadlessOutput() const;
	void RunXdotool(const QStringList& arguments) const;

	Backend fBackend;
	XvfbSession fX;
	QProcess fWeston;
	QString fWestonWindow;
	QProcessEnvironment fEnvironment;
	bool fReady = false;
	QByteArray fLog;
};
