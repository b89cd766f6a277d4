// BPopUpMenu: a menu that opens at a point of the screen and returns the item chosen.
#pragma once

#include "platform/interface/BMenu.h"
#include "platform/interface/BPoint.h"

class BPopUpMenu : public BMenu {
public:
	// title names the menu; auto-rename would rename the field that shows the menu, which this
	// platform does not offer, so it has no effect.
	explicit BPopUpMenu(const char* title, bool radioMode = true, bool autoRename = true,
	                    menu_layout layout = B_ITEMS_IN_COLUMN);
	~BPopUpMenu() override;

	// Opens the menu as a real Qt menu at screenPoint and returns, once it closes, the chosen
	// item, or null when it was closed without a choice. The menu stays open after the click
	// that opened it is released, whatever openAnyway says. Opened while no mouse button is
	// down (from the keyboard), its first item is active. deliversMessage and async must be
	// false (debug builds assert): the caller handles the choice, and Go always runs
	// synchronously.
	BMenuItem* Go(BPoint screenPoint, bool deliversMessage = false, bool openAnyway = false,
	              bool async = false);
};
