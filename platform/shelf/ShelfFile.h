// ShelfFile: the shelf's replicants kept across runs, as the flattened message "numilo_shelf"
// in the user's settings directory.
#pragma once

#include "platform/support/SupportDefs.h"

class BMessage;

// The file holds a message with "vers" (int32 1) and one "replicant" message per replicant,
// each the replicant's archive with its frame on the shelf (ShelfView::ArchiveReplicants).
// It is replaced whole (BAtomicFile): a failed write leaves the previous file as it was.
class ShelfFile {
public:
	static constexpr const char* kFileName = "numilo_shelf";
	static constexpr int32 kVersion = 1;

	// True when the file holds a shelf of this version, read into shelf. A missing file gives
	// false silently; any other failure (damage, another version) gives false after one line on
	// standard error, and the caller starts an empty shelf that replaces the file at the end.
	static bool Read(BMessage* shelf);
	// Writes shelf with "vers" added; false after one line on standard error.
	static bool Write(BMessage* shelf);
};
