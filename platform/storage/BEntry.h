// BEntry: one location in the file system (a file, a directory or a link), which need not
// exist.
#pragma once

#include <string>

#include "platform/storage/entry_ref.h"
#include "platform/support/SupportDefs.h"

class BDirectory;

// A relative path is taken against the current working directory (or the given directory)
// when the entry is set. With traverse, a link at the location is followed to its target.
class BEntry {
public:
	BEntry() = default;
	explicit BEntry(const char* path, bool traverse = false);
	BEntry(const BDirectory* directory, const char* path, bool traverse = false);
	explicit BEntry(const entry_ref* ref, bool traverse = false);

	// B_OK when set to a path (existing or not), B_NO_INIT before, an error after a bad SetTo.
	status_t InitCheck() const { return fStatus; }
	status_t SetTo(const char* path, bool traverse = false);
	status_t SetTo(const BDirectory* directory, const char* path, bool traverse = false);
	status_t SetTo(const entry_ref* ref, bool traverse = false);
	void Unset();

	bool Exists() const;
	status_t GetRef(entry_ref* ref) const;
	// Null when not initialised.
	const char* Path() const;

private:
	std::string fPath;
	status_t fStatus = B_NO_INIT;
};

// Sets ref to path (relative paths against the current working directory), without following
// links.
status_t get_ref_for_path(const char* path, entry_ref* ref);
