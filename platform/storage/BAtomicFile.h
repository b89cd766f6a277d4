// BAtomicFile: replaces a file's whole content safely, so that a reader sees either the old
// content or the complete new one, never a part.
#pragma once

#include <string>

#include "platform/support/BDataIO.h"
#include "platform/support/SupportDefs.h"

class BDirectory;

// The new content is written to a temporary file in the target's directory; Commit flushes it
// to the disk and renames it over the target (then flushes the directory). Until Commit
// succeeds the target is untouched; a failed write, a failed Commit or destruction without
// Commit removes the temporary file. A writer holds a lock on its temporary file, and each new
// one removes the temporary files of the same target that no one holds: those of a writer that
// was killed. A link at the target is replaced, not followed; the new file gets mode 0644 less
// the umask, or the mode of the file it replaces.
//
// Only a target that is missing, a link, or a regular file the user may read and write is
// replaced. InitCheck gives B_IS_A_DIRECTORY for a directory, B_NOT_ALLOWED for another file
// that is not regular (a FIFO, a device) and B_PERMISSION_DENIED for a protected file; the
// target is then never touched.
//
//   BAtomicFile file(&settingsDirectory, "Numilo_settings");
//   if (message.Flatten(&file) == B_OK && file.Commit() == B_OK) ...
class BAtomicFile : public BDataIO {
public:
	explicit BAtomicFile(const char* path);
	BAtomicFile(const BDirectory* directory, const char* leaf);
	BAtomicFile(const BAtomicFile&) = delete;
	BAtomicFile& operator=(const BAtomicFile&) = delete;
	~BAtomicFile() override;

	// B_OK when the temporary file is open; else the error that prevented it.
	status_t InitCheck() const { return fStatus; }
	// Reading is not supported: B_NOT_ALLOWED.
	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	// Puts the content written so far in place of the target. Fails (and puts nothing in
	// place) when any earlier write failed.
	status_t Commit();

private:
	void Open();
	bool LockAsOwnName(const char* path) const;
	void Discard();

	std::string fTargetPath;
	std::string fTempPath;
	int fDescriptor = -1;
	status_t fStatus = B_NO_INIT;
};
