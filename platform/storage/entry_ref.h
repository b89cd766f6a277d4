// entry_ref: a value naming one file system entry, which need not exist.
#pragma once

#include <string>

// Holds the entry's absolute, normalised path (empty when unset). Get one from
// BEntry::GetRef or get_ref_for_path; turn it into a path with BPath(const entry_ref*).
struct entry_ref {
	entry_ref() = default;

	// The absolute path, or "" when unset.
	const char* Path() const { return fPath.c_str(); }
	// The last component of the path.
	const char* Name() const;
	bool IsSet() const { return !fPath.empty(); }
	bool operator==(const entry_ref& other) const = default;

private:
	friend class BEntry;
	std::string fPath;
};
