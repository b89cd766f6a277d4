// BScreen: a screen of the desktop; only the main screen is offered.
#pragma once

#include "platform/interface/BRect.h"

struct screen_id {
	int32 id;
};

inline constexpr screen_id B_MAIN_SCREEN_ID = {0};

class BScreen {
public:
	explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);

	// False when the desktop has no screen.
	bool IsValid() const { return fFrame.IsValid(); }
	// In pixels of units; right and bottom are the last pixel, so the screen is
	// right - left + 1 pixels wide.
	BRect Frame() const { return fFrame; }

private:
	BRect fFrame;
};
