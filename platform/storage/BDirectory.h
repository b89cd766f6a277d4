// BDirectory: an existing directory, in which entries are looked up and files created.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

class BEntry;
class BFile;

class BDirectory {
public:
	BDirectory() = default;
	explicit BDirectory(const char* path);

	// B_OK when open on an existing directory; B_ENTRY_NOT_FOUND, B_NOT_A_DIRECTORY or
	// B_PERMISSION_DENIED when the path is not one; B_NO_INIT before any SetTo.
	status_t InitCheck() const { return fStatus; }
	status_t SetTo(const char* path);
	void Unset();
	// Null when not initialised.
	const char* Path() const;

	// Sets entry to path inside the directory if an entry exists there. Without traverse a
	// link is found as the link itself, whether or not its target exists. B_ENTRY_NOT_FOUND
	// when there is no entry.
	status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;
	bool Contains(const char* path) const;
	// Opens path inside the directory read-write into file, creating it (mode 0644 less the
	// umask). An existing file is emptied, unless failIfExists, which gives B_FILE_EXISTS.
	status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);

private:
	std::string fPath;
	status_t fStatus = B_NO_INIT;
};
