// BMenu: an ordered list of menu items that it owns. Menus are shown only as pop-ups
// (BPopUpMenu::Go), as a real Qt menu built from the items at that moment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/support/SupportDefs.h"

class BMenuItem;

enum menu_layout {
	B_ITEMS_IN_COLUMN = 1,
};

class BMenu {
public:
	explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BMenu();

	const char* Name() const { return fName.c_str(); }

	// Takes ownership of item; false when it is null or already in a menu.
	bool AddItem(BMenuItem* item);
	// Gives the item back to the caller.
	int32 CountItems() const;
	BMenuItem* ItemAt(int32 index) const;
	int32 IndexOf(const BMenuItem* item) const;

	// In radio mode at most one item is marked, the one chosen last.
	void SetRadioMode(bool radioMode);
	bool IsRadioMode() const { return fRadioMode; }
	BMenuItem* FindMarked() const;

private:
	friend class BMenuItem;

	void ItemMarked(BMenuItem* item);

	std::string fName;
	std::vector<std::unique_ptr<BMenuItem>> fItems;
	bool fRadioMode = false;
};
