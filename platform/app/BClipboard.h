// BClipboard: the desktop's clipboard, seen as a message. The field "text/plain" of type
// B_MIME_TYPE is the clipboard's plain text; "RGBColor" of type B_RGB_COLOR_TYPE is a colour
// (application/x-color). Use: Lock (which reads the clipboard into Data), then read Data, or
// Clear, fill Data and Commit (which hands Data to the desktop); then Unlock.
#pragma once

#include "platform/app/BMessage.h"

// The desktop clipboard works only on the GUI thread and while the application exists: Lock
// fails elsewhere. The lock is recursive; only the outermost Lock reads the clipboard.
class BClipboard {
public:
	BClipboard() = default;
	BClipboard(const BClipboard&) = delete;
	BClipboard& operator=(const BClipboard&) = delete;

	bool Lock();
	void Unlock();
	bool IsLocked() const { return fLockCount > 0; }

	// Empties Data. B_NOT_ALLOWED unless locked.
	status_t Clear();
	// Puts Data on the desktop's clipboard: whole for this platform's programs, "text/plain" as
	// text and "RGBColor" as application/x-color for the others. B_NOT_ALLOWED unless locked.
	status_t Commit();
	// The clipboard's content as read by Lock; null unless locked.
	BMessage* Data();

private:
	BMessage fData;
	int32 fLockCount = 0;
};

// The system clipboard.
extern BClipboard* be_clipboard;
