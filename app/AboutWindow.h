// AboutWindow: the calculator's name, version, what it is and its licence, above an "OK"
// button; "About Calculator..." opens it. Enter, Escape, "OK" and the close box end it.
#pragma once

#include "platform/interface/BWindow.h"

class BButton;

class AboutWindow : public BWindow {
public:
	// Centred on the main screen, not yet shown.
	AboutWindow();

	bool QuitRequested() override;

private:
	// Takes the button, made before the window because the window's size depends on it.
	explicit AboutWindow(BButton* okButton);
};
