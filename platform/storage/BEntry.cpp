// BEntry: a location in the file system, checked with lstat so that links are seen as links.
#include "platform/storage/BEntry.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/storage/BDirectory.h"
#include "platform/storage/BPath.h"

// Turns each way of naming a location into one absolute, normalised path, held together with a
// status. The directory and entry_ref forms check their arguments and end in the path form of
// SetTo, which normalises the text and follows links when asked. The constructors drop the status
// SetTo returns, so callers read it from InitCheck.
BEntry::BEntry(const char* path, bool traverse)
{
	SetTo(path, traverse);
}

BEntry::BEntry(const BDirectory* directory, const char* path, bool traverse)
{
	SetTo(directory, path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
{
	SetTo(ref, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
	// Built before the old path is dropped: path may point into it.
	BPath normal(path);
	Unset();
	fStatus = normal.InitCheck();
	if (fStatus != B_OK)
		return fStatus;
	fPath = normal.Path();
	if (traverse) {
		// A dangling link is kept as it is.
		char target[PATH_MAX];
		if (realpath(fPath.c_str(), target) != nullptr)
			fPath = target;
	}
	return fStatus;
}

status_t BEntry::SetTo(const BDirectory* directory, const char* path, bool traverse)
{
	if (directory == nullptr || path == nullptr) {
		Unset();
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	// An absolute path needs no directory, so it is accepted even when the directory is not
	// initialised.
	if (*path == '/')
		return SetTo(path, traverse);
	if (directory->InitCheck() != B_OK) {
		Unset();
		fStatus = directory->InitCheck();
		return fStatus;
	}
	// With the directory at /a/b, "../c" gives /a/c, and an empty path gives /a/b itself.
	BPath full(directory->Path(), path);
	return SetTo(full.Path(), traverse);
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	if (ref == nullptr || !ref->IsSet()) {
		Unset();
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	return SetTo(ref->Path(), traverse);
}

void BEntry::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

namespace {

// A dangling link counts as existing, since only the link itself is examined.
bool StatLink(const std::string& path, struct stat* info)
{
	return !path.empty() && lstat(path.c_str(), info) == 0;
}

} // namespace

bool BEntry::Exists() const
{
	struct stat info;
	return fStatus == B_OK && StatLink(fPath, &info);
}

// On failure ref keeps its old value.
status_t BEntry::GetRef(entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	ref->fPath = fPath;
	return B_OK;
}

const char* BEntry::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

status_t get_ref_for_path(const char* path, entry_ref* ref)
{
	BEntry entry(path);
	return entry.GetRef(ref);
}
