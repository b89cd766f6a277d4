// The Wayland end-to-end harness: a weston compositor of its own for each test, with the
// programs under test as its native clients.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>

#include "tests/e2e/CompositorSession.h"

// Starts weston with pixman rendering and no idle blanking on a private Xvfb's home, and stops
// it on destruction.
class WestonSession : public CompositorSession {
public:
	enum class Backend {
		// Weston's X11 backend: the output is a window on the private Xvfb, larger than it, and
		// input is injected there with xdotool.
		kX11,
		// The headless backend with --debug: no input, screenshots through
		// weston-screenshooter.
		kHeadless,
	};

	// With xwayland, weston also serves X11 clients through an Xwayland of its own.
	explicit WestonSession(Backend backend, bool xwayland = false);

	bool TakesInput() const { return fBackend == Backend::kX11; }
	// An X11 client's environment on weston's Xwayland (DISPLAY, QT_QPA_PLATFORM=xcb); empty
	// when weston serves no X11 clients.
	QProcessEnvironment XwaylandEnvironment();

	QImage Screenshot() const override;

	// X11 backend only. Presses the primary button at from, moves to to in steps and lets go
	// there.
	void Drag(QPoint from, QPoint to) const;

private:
	bool Start(Backend backend, bool xwayland);
	bool WaitForShell() const;
	QImage ScreenshotOfHeadlessOutput() const;

	Backend fBackend;
};
