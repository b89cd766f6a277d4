// Implemented: finding, reading and replacing the shelf file in the settings directory.
#include "platform/shelf/ShelfFile.h"

#include <cstdio>

#include "platform/app/BMessage.h"
#include "platform/storage/BAtomicFile.h"
#include "platform/storage/BDirectory.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"

namespace {

// Keeps the shelf message in one settings file, stamped with a version on writing and checked
// against it on reading. Read unflattens into a local message and hands it over only once the
// version matches, so a failure leaves the caller's message untouched. Write flattens into an
// atomic file, which takes the old one's place at Commit.
void Report(const char* text)
{
	fprintf(stderr, "numilo-shelf: %s\n", text);
}

} // namespace

bool ShelfFile::Read(BMessage* shelf)
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path) != B_OK || path.Append(kFileName) != B_OK)
		return false;
	BFile file(path.Path(), B_READ_ONLY);
	if (file.InitCheck() != B_OK) {
		// A missing file is the normal first start, so it goes unreported.
		if (file.InitCheck() != B_ENTRY_NOT_FOUND)
			Report("the shelf file cannot be read; starting an empty shelf");
		return false;
	}
	BMessage read;
	int32 version = 0;
	if (read.Unflatten(&file) != B_OK || read.FindInt32("vers", &version) != B_OK ||
	    version != kVersion) {
		Report("the shelf file is damaged; starting an empty shelf");
		return false;
	}
	*shelf = read;
	return true;
}

bool ShelfFile::Write(BMessage* shelf)
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, true) != B_OK) {
		Report("no settings directory; the shelf is not stored");
		return false;
	}
	BDirectory directory(path.Path());
	BAtomicFile file(&directory, kFileName);
	// AddInt32 appends to a field that exists, so an older "vers" is removed first. The new one
	// stays in the caller's message.
	shelf->RemoveName("vers");
	if (file.InitCheck() != B_OK || shelf->AddInt32("vers", kVersion) != B_OK ||
	    shelf->Flatten(&file) != B_OK || file.Commit() != B_OK) {
		Report("the shelf file could not be written");
		return false;
	}
	return true;
}
