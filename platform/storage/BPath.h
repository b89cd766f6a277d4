// BPath: an absolute file system path, made from a path text, a directory and a leaf, or an
// entry.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

struct entry_ref;

// A relative path is taken against the current working directory when the path is set. The
// path is normalised lexically ("." and ".." and repeated slashes removed); links are not
// resolved.
class BPath {
public:
	BPath() = default;
	BPath(const char* path, const char* leaf = nullptr);
	explicit BPath(const entry_ref* ref);

	// B_OK, B_NO_INIT before any SetTo, B_BAD_VALUE after a bad one.
	status_t InitCheck() const { return fStatus; }
	status_t SetTo(const char* path, const char* leaf = nullptr);
	status_t SetTo(const entry_ref* ref);
	void Unset();

	// Adds a relative path below this one; B_BAD_VALUE for an absolute one.
	status_t Append(const char* path);
	// Null when not initialised.
	const char* Path() const;
	// The last component; "" for the root. Null when not initialised.
	const char* Leaf() const;
	// B_ENTRY_NOT_FOUND for the root.
	status_t GetParent(BPath* parent) const;

	bool operator==(const BPath& other) const { return fPath == other.fPath; }

private:
	std::string fPath;
	status_t fStatus = B_NO_INIT;
};
