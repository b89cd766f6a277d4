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
	// standard error, and the caller starts an empty shelf. A file that holds bytes but is not
	// read is set aside first (SetAside.h: "numilo_shelf.bad", or "numilo_shelf.v<version>"),
	// with one more line that names the copy, so the shelf stored later replaces nothing.
	static bool Read(BMessage* shelf);
	// Sets the file aside as damaged, with the line that names the copy: for a file whose
	// replicants did not all come back, which the shelf stored later would lose.
	static void SetAsideRefused();
	// Writes shelf with "vers" added; false after one line on standard error.
	static bool Write(BMessage* shelf);
};
