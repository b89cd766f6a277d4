// BClipboard: the desktop's clipboard, seen as a message. The field "text/plain" of type
// B_MIME_TYPE is the clipboard's plain text; "RGBColor" of type B_RGB_COLOR_TYPE is a colour
// (application/x-color). Use: Lock, then read Data (the clipboard's content), or Clear, fill
// Data and Commit (which hands Data to the desktop); then Unlock. A writer never reads.
#pragma once

#include "platform/app/BMessage.h"

// The desktop clipboard works only on the GUI thread and while the application exists: Lock
// fails elsewhere. The lock is recursive. The content is read at the first Data after the
// outermost Lock, unless Clear came first; a paste that the platform delivered reads what the
// platform fetched for it, without waiting for the program that owns the clipboard.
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
	// The clipboard's content (or what Clear left and the caller added); null unless locked.
	BMessage* Data();

private:
	friend class PasteFetch;

	// The content fetched for one paste, which the next outermost Lock takes instead of reading.
	void Stage(BMessage data);
	void Unstage();

	BMessage fData;
	BMessage fStaged;
	bool fHasStaged = false;
	bool fRead = false;
	int32 fLockCount = 0;
};

// The system clipboard.
extern BClipboard* be_clipboard;
