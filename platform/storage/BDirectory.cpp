// BDirectory: entry lookup and file creation inside one existing directory.
#include "platform/storage/BDirectory.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/storage/BEntry.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/support/ErrnoStatus.h"

// Keeps a path and a status instead of an open descriptor. SetTo checks once, with stat, that the
// path names a directory; FindEntry and CreateFile then leave it to BEntry and BFile to join names
// to the stored path. A directory removed afterwards still passes InitCheck, and the loss shows
// only when a lookup or creation fails.
BDirectory::BDirectory(const char* path)
{
	SetTo(path);
}

status_t BDirectory::SetTo(const char* path)
{
	// Built before Unset clears fPath, since path may be this object's own Path().
	BPath normal(path);
	Unset();
	if (normal.InitCheck() != B_OK) {
		fStatus = normal.InitCheck();
		return fStatus;
	}
	struct stat info;
	if (stat(normal.Path(), &info) != 0)
		fStatus = status_from_errno(errno);
	else if (!S_ISDIR(info.st_mode))
		fStatus = B_NOT_A_DIRECTORY;
	else
		fStatus = B_OK;
	if (fStatus == B_OK)
		fPath = normal.Path();
	return fStatus;
}

void BDirectory::Unset()
{
	fPath.clear();
	fStatus = B_NO_INIT;
}

const char* BDirectory::Path() const
{
	return fStatus == B_OK ? fPath.c_str() : nullptr;
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (entry == nullptr || path == nullptr || *path == '\0')
		return B_BAD_VALUE;
	entry->Unset();
	status_t status = entry->SetTo(this, path, false);
	if (status != B_OK)
		return status;
	struct stat info;
	// A dangling link passes lstat but fails stat, so with traverse it counts as not found.
	int result = traverse ? stat(entry->Path(), &info) : lstat(entry->Path(), &info);
	if (result != 0) {
		status = status_from_errno(errno);
		entry->Unset();
		return status;
	}
	return traverse ? entry->SetTo(entry->Path(), true) : B_OK;
}

bool BDirectory::Contains(const char* path) const
{
	BEntry entry;
	return FindEntry(path, &entry) == B_OK;
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	if (file == nullptr || path == nullptr || *path == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// failIfExists ends up as O_EXCL in BFile, otherwise B_ERASE_FILE becomes O_TRUNC.
	uint32 mode = B_READ_WRITE | B_CREATE_FILE | (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
	return file->SetTo(this, path, mode);
}
