// BAtomicFile: write beside the target, flush, rename over it.
#include "platform/storage/BAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/BDirectory.h"
#include "platform/storage/BPath.h"
#include "platform/support/ErrnoStatus.h"

namespace {

constexpr int sNameAttempts = 100;

// Flushes a directory's entries (the rename) to the disk. Best effort: the new content is in
// place already and a failure here only narrows what survives a power cut.
void SyncDirectory(const std::string& path)
{
	int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (descriptor >= 0) {
		fsync(descriptor);
		close(descriptor);
	}
}

} // namespace

BAtomicFile::BAtomicFile(const char* path)
{
	BPath target(path);
	fStatus = target.InitCheck();
	if (fStatus == B_OK) {
		fTargetPath = target.Path();
		Open();
	}
}

BAtomicFile::BAtomicFile(const BDirectory* directory, const char* leaf)
{
	if (directory == nullptr || leaf == nullptr || *leaf == '\0') {
		fStatus = B_BAD_VALUE;
		return;
	}
	fStatus = directory->InitCheck();
	BPath target(directory->Path(), leaf);
	if (fStatus == B_OK)
		fStatus = target.InitCheck();
	if (fStatus == B_OK) {
		fTargetPath = target.Path();
		Open();
	}
}

BAtomicFile::~BAtomicFile()
{
	Discard();
}

// Creates the temporary file "<dir>/.<leaf>.<random>" exclusively; the kernel applies the
// umask to its mode. It takes the target's mode when the target is a regular file.
void BAtomicFile::Open()
{
	BPath target(fTargetPath.c_str());
	BPath directory;
	fStatus = target.GetParent(&directory);
	if (fStatus != B_OK)
		return;
	std::random_device seed;
	std::mt19937 random(seed());
	for (int attempt = 0; attempt < sNameAttempts; attempt++) {
		char suffix[16];
		snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random()));
		std::string name = std::string(".") + target.Leaf() + "." + suffix;
		BPath candidate(directory.Path(), name.c_str());
		fDescriptor = open(candidate.Path(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
		if (fDescriptor >= 0) {
			fTempPath = candidate.Path();
			break;
		}
		if (errno != EEXIST) {
			fStatus = status_from_errno(errno);
			return;
		}
	}
	if (fDescriptor < 0) {
		fStatus = B_FILE_EXISTS;
		return;
	}
	struct stat info;
	if (lstat(fTargetPath.c_str(), &info) == 0 && S_ISREG(info.st_mode))
		fchmod(fDescriptor, info.st_mode & 07777);
	fStatus = B_OK;
}

void BAtomicFile::Discard()
{
	if (fDescriptor >= 0) {
		close(fDescriptor);
		fDescriptor = -1;
	}
	if (!fTempPath.empty()) {
		unlink(fTempPath.c_str());
		fTempPath.clear();
	}
}

ssize_t BAtomicFile::Read(void*, size_t)
{
	return B_NOT_ALLOWED;
}

ssize_t BAtomicFile::Write(const void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	ssize_t count;
	do
		count = write(fDescriptor, buffer, size);
	while (count < 0 && errno == EINTR);
	if (count < 0) {
		fStatus = status_from_errno(errno);
		return fStatus;
	}
	return count;
}

status_t BAtomicFile::Commit()
{
	if (fStatus != B_OK) {
		Discard();
		return fStatus;
	}
	if (fsync(fDescriptor) != 0)
		fStatus = status_from_errno(errno);
	// close reports delayed write errors on some file systems.
	if (close(fDescriptor) != 0 && fStatus == B_OK)
		fStatus = status_from_errno(errno);
	fDescriptor = -1;
	if (fStatus == B_OK && rename(fTempPath.c_str(), fTargetPath.c_str()) != 0)
		fStatus = status_from_errno(errno);
	if (fStatus != B_OK) {
		status_t status = fStatus;
		Discard();
		return status;
	}
	fTempPath.clear();
	BPath target(fTargetPath.c_str());
	BPath directory;
	if (target.GetParent(&directory) == B_OK)
		SyncDirectory(directory.Path());
	// Nothing more can be written once the content is in place.
	fStatus = B_NOT_ALLOWED;
	return B_OK;
}
