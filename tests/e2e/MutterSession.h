// The end-to-end harness for GNOME's compositor: Debian's mutter nested on a private Xvfb, with
// a session bus of its own, and the programs under test as its Wayland clients or as X11
// clients of the Xwayland it starts.
#pragma once

#include <QImage>
#include <QProcessEnvironment>

#include "tests/e2e/CompositorSession.h"

// Starts a session bus and `mutter --wayland --nested` on a private Xvfb, larger than mutter's
// window so that the pointer can leave it, and stops both on destruction. Input is injected
// into mutter's window with xdotool.
class MutterSession : public CompositorSession {
public:
	MutterSession();

	// An X11 client's environment on mutter's Xwayland (DISPLAY, QT_QPA_PLATFORM=xcb); empty
	// when mutter named none.
	QProcessEnvironment XwaylandEnvironment();

	QImage Screenshot() const override;

private:
	bool Start();
	bool WaitForOutput() const;
};
