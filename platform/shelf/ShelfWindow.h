// ShelfWindow: the shelf's one window, undecorated and filling the screen behind the other
// windows, with the ShelfView as its whole content.
#pragma once

#include "platform/interface/BWindow.h"

class ShelfView;

class ShelfWindow : public BWindow {
public:
	// On X11 a desktop-type window, kept below the others; on Wayland a frameless window over
	// the output's available area; elsewhere a plain window.
	explicit ShelfWindow(BRect frame);

	ShelfView* Shelf() const { return fShelf; }

	// Puts the window on the screen and below the other windows.
	void ShowBehind();
	// Closing the window ends the shelf, which stores its replicants first.
	bool QuitRequested() override;

private:
	ShelfView* fShelf;
};
