// Implemented: finding, reading and replacing the shelf file in the settings directory.
#include "platform/shelf/ShelfFile.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/app/BMessage.h"
#include "platform/storage/BAtomicFile.h"
#include "platform/storage/BDirectory.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/SetAside.h"

namespace {

// The shelf is stored as one flattened BMessage with its format version in "vers": Write renews
// that field and Read refuses a message without the current kVersion. A file that cannot be used
// goes to SetAside before a later store replaces it, and problems are told on standard error.
void Report(const char* text)
{
	fprintf(stderr, "numilo-shelf: %s\n", text);
}

void ReportCopy(const std::string& copy, const std::string& reason)
{
	// An empty path means that no copy was made, so none is announced.
	if (!copy.empty())
		Report(("the shelf file is kept as " + copy + ": " + reason).c_str());
}

bool FindShelfPath(BPath* path)
{
	return find_directory(B_USER_SETTINGS_DIRECTORY, path) == B_OK &&
	       path->Append(ShelfFile::kFileName) == B_OK;
}

} // namespace

bool ShelfFile::Read(BMessage* shelf)
{
	BPath path;
	if (!FindShelfPath(&path))
		return false;
	BFile file(path.Path(), B_READ_ONLY);
	if (file.InitCheck() != B_OK) {
		// A missing file is the normal first start and stays silent.
		if (file.InitCheck() != B_ENTRY_NOT_FOUND)
			Report("the shelf file cannot be read; starting an empty shelf");
		return false;
	}
	// Read into a local message, so that the caller's stays untouched on each failure.
	BMessage read;
	int32 version = 0;
	const bool versioned =
	    read.Unflatten(&file) == B_OK && read.FindInt32("vers", &version) == B_OK;
	if (!versioned || version != kVersion) {
		Report("the shelf file is damaged; starting an empty shelf");
		// A readable file of another version is kept under its number; one without a readable
		// "vers" counts as damaged.
		if (versioned)
			ReportCopy(SetAside::AsVersion(path.Path(), version),
			           "it is of version " + std::to_string(version));
		else
			ReportCopy(SetAside::AsDamaged(path.Path()), "it cannot be used");
		return false;
	}
	*shelf = std::move(read);
	return true;
}

void ShelfFile::SetAsideRefused()
{
	BPath path;
	if (FindShelfPath(&path))
		ReportCopy(SetAside::AsDamaged(path.Path()), "some of its replicants were refused");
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
	// AddInt32 appends to a name already present, and Read looks at the first value, so an old one
	// has to go first.
	shelf->RemoveName("vers");
	// Commit is reached only when each earlier step succeeded, so a partly written shelf is never
	// committed.
	if (file.InitCheck() != B_OK || shelf->AddInt32("vers", kVersion) != B_OK ||
	    shelf->Flatten(&file) != B_OK || file.Commit() != B_OK) {
		Report("the shelf file could not be written");
		return false;
	}
	return true;
}
