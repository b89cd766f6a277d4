// BAtomicFile: write beside the target under a lock, flush, rename over it; clear away what
// writers that died left.
#include "platform/storage/BAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/BDirectory.h"
#include "platform/storage/BPath.h"
#include "platform/support/ErrnoStatus.h"

namespace {

constexpr int sNameAttempts = 100;
// The temporary file's random suffix: eight hexadecimal digits.
constexpr size_t sSuffixLength = 8;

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

bool SameFile(const struct stat& a, const struct stat& b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name is one of the temporary files of target ("." target "." eight hex digits).
bool IsTemporaryOf(const char* name, const std::string& target)
{
	const size_t prefix = target.size() + 2;
	if (strlen(name) != prefix + sSuffixLength || name[0] != '.' ||
	    strncmp(name + 1, target.c_str(), target.size()) != 0 || name[prefix - 1] != '.')
		return false;
	return strspn(name + prefix, "0123456789abcdef") == sSuffixLength;
}

// Removes the temporary file at path when no writer holds its lock: one that a writer killed
// during its write left behind. A live writer holds the lock from the moment its name exists
// until the file is renamed into place or removed.
void RemoveIfStale(const std::string& path)
{
	int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (descriptor < 0)
		return;
	struct stat opened;
	struct stat named;
	if (fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
	    flock(descriptor, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
	    SameFile(opened, named))
		unlink(path.c_str());
	close(descriptor);
}

void RemoveStaleTemporaries(const std::string& directory, const std::string& target)
{
	std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(directory.c_str()), closedir);
	if (entries == nullptr)
		return;
	while (const dirent* entry = readdir(entries.get())) {
		if (IsTemporaryOf(entry->d_name, target))
			RemoveIfStale(directory + "/" + entry->d_name);
	}
}

// B_OK when the target may be replaced: it is missing, a link (replaced, not followed), or a
// regular file that the user may read and write. Anything else is the user's to keep: a FIFO,
// a directory or a device there is not settings, and a file the user protected stays as it is.
status_t CheckReplaceable(const std::string& path)
{
	struct stat info;
	if (lstat(path.c_str(), &info) != 0)
		return errno == ENOENT ? B_OK : status_from_errno(errno);
	if (S_ISLNK(info.st_mode))
		return B_OK;
	if (!S_ISREG(info.st_mode))
		return S_ISDIR(info.st_mode) ? B_IS_A_DIRECTORY : B_NOT_ALLOWED;
	if (faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
		return status_from_errno(errno);
	return B_OK;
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

// Creates the temporary file "<dir>/.<leaf>.<random>" exclusively and locks it, after removing
// the stale ones of the same target; the kernel applies the umask to its mode. It takes the
// target's mode when the target is a regular file.
void BAtomicFile::Open()
{
	BPath target(fTargetPath.c_str());
	BPath directory;
	fStatus = target.GetParent(&directory);
	if (fStatus == B_OK)
		fStatus = CheckReplaceable(fTargetPath);
	if (fStatus != B_OK)
		return;
	RemoveStaleTemporaries(directory.Path(), target.Leaf());
	std::random_device seed;
	std::mt19937 random(seed());
	for (int attempt = 0; attempt < sNameAttempts && fDescriptor < 0; attempt++) {
		char suffix[16];
		snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random()));
		std::string name = std::string(".") + target.Leaf() + "." + suffix;
		BPath candidate(directory.Path(), name.c_str());
		fDescriptor = open(candidate.Path(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
		if (fDescriptor < 0 && errno != EEXIST) {
			fStatus = status_from_errno(errno);
			return;
		}
		if (fDescriptor >= 0 && !LockAsOwnName(candidate.Path())) {
			close(fDescriptor);
			fDescriptor = -1;
			continue;
		}
		if (fDescriptor >= 0)
			fTempPath = candidate.Path();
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

// Locks the new temporary file, then makes sure that path still names it: another writer
// removing stale files may have taken it for one between its creation and the lock.
bool BAtomicFile::LockAsOwnName(const char* path) const
{
	struct stat opened;
	struct stat named;
	int result;
	do
		result = flock(fDescriptor, LOCK_EX);
	while (result != 0 && errno == EINTR);
	return result == 0 && fstat(fDescriptor, &opened) == 0 && lstat(path, &named) == 0 &&
	       SameFile(opened, named);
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
	// The lock stays with a duplicate until the rename: a closed, unlocked temporary file would
	// look stale to another writer. close reports delayed write errors on some file systems.
	const int lockHolder = dup(fDescriptor);
	if (close(fDescriptor) != 0 && fStatus == B_OK)
		fStatus = status_from_errno(errno);
	fDescriptor = lockHolder;
	if (fStatus == B_OK && lockHolder < 0)
		fStatus = status_from_errno(errno);
	if (fStatus == B_OK && rename(fTempPath.c_str(), fTargetPath.c_str()) != 0)
		fStatus = status_from_errno(errno);
	if (fStatus != B_OK) {
		status_t status = fStatus;
		Discard();
		return status;
	}
	fTempPath.clear();
	close(fDescriptor);
	fDescriptor = -1;
	BPath target(fTargetPath.c_str());
	BPath directory;
	if (target.GetParent(&directory) == B_OK)
		SyncDirectory(directory.Path());
	// Nothing more can be written once the content is in place.
	fStatus = B_NOT_ALLOWED;
	return B_OK;
}
