// Implemented: label, owning menu and the check mark.
#include "platform/interface/BMenuItem.h"

#include "platform/app/BMessage.h"
#include "platform/interface/BMenu.h"

BMenuItem::BMenuItem(const char* label, BMessage* message)
    : BInvoker(message, nullptr), fLabel(label != nullptr ? label : "")
{
}

BMenuItem::~BMenuItem() = default;

void BMenuItem::SetMarked(bool marked)
{
	// Unmarking never involves the menu, so a radio-mode menu can end up with no marked item.
	fMarked = marked;
	if (marked && fMenu != nullptr)
		fMenu->ItemMarked(this);
}
