// Implemented: items owned in order, lookup, radio mode and the marked item.
#include "platform/interface/BMenu.h"

#include <algorithm>

#include "platform/interface/BMenuItem.h"

BMenu::BMenu(const char* name, menu_layout) : fName(name != nullptr ? name : "")
{
}

BMenu::~BMenu() = default;

bool BMenu::AddItem(BMenuItem* item)
{
	std::unique_ptr<BMenuItem> owned(item);
	// On refusal the pointer is released undeleted, so whoever owned the item before the call
	// still does.
	if (item == nullptr || item->fMenu != nullptr) {
		owned.release();
		return false;
	}
	item->fMenu = this;
	fItems.push_back(std::move(owned));
	// An item that arrives already marked takes the mark from the others, so radio mode still has
	// at most one.
	if (fRadioMode && item->IsMarked())
		ItemMarked(item);
	return true;
}

int32 BMenu::CountItems() const
{
	return static_cast<int32>(fItems.size());
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[index].get();
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
	auto found =
	    std::find_if(fItems.begin(), fItems.end(),
	                 [item](const std::unique_ptr<BMenuItem>& each) { return each.get() == item; });
	return found == fItems.end() ? -1 : static_cast<int32>(found - fItems.begin());
}

void BMenu::SetRadioMode(bool radioMode)
{
	fRadioMode = radioMode;
	// Of several marked items the first in menu order wins: with items 1 and 3 marked, only item 1
	// stays marked.
	if (BMenuItem* marked = FindMarked(); radioMode && marked != nullptr)
		ItemMarked(marked);
}

BMenuItem* BMenu::FindMarked() const
{
	for (const std::unique_ptr<BMenuItem>& item : fItems) {
		if (item->IsMarked())
			return item.get();
	}
	return nullptr;
}

// Clears the marks of the others and leaves item's own alone; the callers pass an item that is
// already marked.
void BMenu::ItemMarked(BMenuItem* item)
{
	if (!fRadioMode)
		return;
	for (const std::unique_ptr<BMenuItem>& other : fItems) {
		if (other.get() != item)
			other->fMarked = false;
	}
}
