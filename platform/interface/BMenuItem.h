// BMenuItem: one entry of a menu, with a label and the message that choosing it sends.
#pragma once

#include <string>

#include "platform/app/BInvoker.h"

class BMenu;

class BMenuItem : public BInvoker {
public:
	// Takes ownership of message.
	BMenuItem(const char* label, BMessage* message);
	~BMenuItem() override;

	const char* Label() const { return fLabel.c_str(); }
	// The menu that holds the item, or null.
	BMenu* Menu() const { return fMenu; }
	// A marked item shows a check mark; in a radio-mode menu choosing an item marks it alone.
	bool IsMarked() const { return fMarked; }
	void SetMarked(bool marked);

private:
	friend class BMenu;

	std::string fLabel;
	BMenu* fMenu = nullptr;
	bool fMarked = false;
};
