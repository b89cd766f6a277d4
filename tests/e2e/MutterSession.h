// The end-to-end harness for GNOME's compositor: Debian's mutter nested on a private Xvfb, with
// a session bus of its own, and the programs under test as its Wayland clients or as X11
// clients of the Xwayland it starts.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

#include "tests/e2e/XvfbSession.h"

// Starts a session bus and `mutter --wayland --nested` on a private Xvfb, larger than mutter's
// window so that the pointer can leave it, and stops both on destruction. The output is
// 1024 × 768; input is injected into mutter's window with xdotool.
class MutterSession {
public:
	static constexpr int kOutputWidth = 1024;
	static constexpr int kOutputHeight = 768;

	MutterSession();
	~MutterSession();

	bool IsRunning() const { return fMutter.state() == QProcess::Running && fReady; }
	QString Home() const { return fX.Home(); }
	// A Wayland client's environment: WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland, no DISPLAY.
	const QProcessEnvironment& Environment() const { return fEnvironment; }
	// An X11 client's environment on mutter's Xwayland (DISPLAY, QT_QPA_PLATFORM=xcb); empty
	// when mutter named none.
	QProcessEnvironment XwaylandEnvironment();
	// Runs a client tool (wl-copy, wl-paste) and waits for it.
	XvfbSession::Result Run(const QString& program, const QStringList& arguments,
	                        const QByteArray& input = {}, int timeoutMs = 10000) const
	{
		return XvfbSession::RunIn(fEnvironment, program, arguments, input, timeoutMs);
	}
	// What mutter has written to its log so far.
	std::string Log();

	// The whole output as it shows now; a null image when none could be taken.
	QImage Screenshot() const;
	// xdotool with these arguments, after giving mutter's window the X focus.
	void Xdotool(const QStringList& arguments) const;
	// Moves the pointer to a point of the output, coming in from outside mutter's window.
	void PointAt(QPoint point) const;
	void ClickAt(QPoint point, int button = 1) const;
	// Moves the pointer off the output, where mutter does not draw it.
	void PointOutside() const;

private:
	bool Start();
	bool StartSessionBus();
	bool WaitForOutput() const;
	void RunXdotool(const QStringList& arguments) const;

	XvfbSession fX;
	QProcess fBus;
	QProcess fMutter;
	QString fMutterWindow;
	QProcessEnvironment fEnvironment;
	bool fReady = false;
	QByteArray fLog;
};
