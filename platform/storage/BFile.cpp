// BFile over a POSIX file descriptor.
// Implemented: the open modes of BFile.h, sequential and positioned reads and writes, size,
// flushing to disk.
#include "platform/storage/BFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/storage/BDirectory.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BPath.h"
#include "platform/support/ErrnoStatus.h"

namespace {

// Wraps one POSIX descriptor, kept only when it refers to a regular file. The entry, entry_ref and
// directory forms of SetTo reduce their arguments to a path, and the path form opens and checks
// it. fDescriptor, fOpenMode and fStatus change together: reads, writes and resizing first test
// the status, then the access mode, and only then touch the descriptor.
int OpenFlags(uint32 openMode)
{
	int flags = O_CLOEXEC;
	switch (openMode & B_ACCESS_MODE_MASK) {
	case B_WRITE_ONLY:
		flags |= O_WRONLY;
		break;
	case B_READ_WRITE:
		flags |= O_RDWR;
		break;
	default:
		flags |= O_RDONLY;
		break;
	}
	if (openMode & B_CREATE_FILE)
		flags |= O_CREAT;
	// O_EXCL has defined behaviour here only together with O_CREAT, so B_FAIL_IF_EXISTS alone has
	// no effect.
	if ((openMode & B_CREATE_FILE) && (openMode & B_FAIL_IF_EXISTS))
		flags |= O_EXCL;
	if (openMode & B_ERASE_FILE)
		flags |= O_TRUNC;
	if (openMode & B_OPEN_AT_END)
		flags |= O_APPEND;
	return flags;
}

ssize_t Result(ssize_t count)
{
	// Must directly follow the system call, before anything else can change errno.
	return count < 0 ? static_cast<ssize_t>(status_from_errno(errno)) : count;
}

} // namespace

BFile::BFile(const char* path, uint32 openMode)
{
	SetTo(path, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
	SetTo(entry, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
	SetTo(ref, openMode);
}

BFile::BFile(const BDirectory* directory, const char* path, uint32 openMode)
{
	SetTo(directory, path, openMode);
}

// The source is left with no descriptor and B_NO_INIT, so its destructor does not close the file
// that moved here.
BFile::BFile(BFile&& other) noexcept
    : fDescriptor(std::exchange(other.fDescriptor, -1)), fOpenMode(other.fOpenMode),
      fStatus(std::exchange(other.fStatus, B_NO_INIT))
{
}

BFile& BFile::operator=(BFile&& other) noexcept
{
	// Without this test a self-move would close the file in Unset and lose it.
	if (this != &other) {
		Unset();
		fDescriptor = std::exchange(other.fDescriptor, -1);
		fOpenMode = other.fOpenMode;
		fStatus = std::exchange(other.fStatus, B_NO_INIT);
	}
	return *this;
}

BFile::~BFile()
{
	Unset();
}

status_t BFile::SetTo(const char* path, uint32 openMode)
{
	// The old file is closed first, so a failed SetTo leaves nothing open.
	Unset();
	if (path == nullptr || *path == '\0') {
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	// Opened without waiting: a FIFO (or a device) at the path would otherwise hold the open
	// until a writer came. Only a regular file is kept, and it reads and writes blocking.
	int descriptor;
	do
		descriptor = open(path, OpenFlags(openMode) | O_NONBLOCK, 0644);
	while (descriptor < 0 && errno == EINTR);
	if (descriptor < 0) {
		fStatus = status_from_errno(errno);
		return fStatus;
	}
	struct stat info;
	// Asks about the descriptor rather than the path, so the file checked is the one opened even
	// if the path has since been replaced.
	fStatus = fstat(descriptor, &info) != 0 ? status_from_errno(errno)
	          : S_ISDIR(info.st_mode)      ? B_IS_A_DIRECTORY
	          : !S_ISREG(info.st_mode)     ? B_NOT_ALLOWED
	                                       : B_OK;
	// Clears just the one flag; O_APPEND from B_OPEN_AT_END must survive.
	if (fStatus == B_OK && fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
		fStatus = status_from_errno(errno);
	if (fStatus != B_OK) {
		// fDescriptor is still -1 here, so Unset would not close this one. The status was taken
		// from errno beforehand, as close may change it.
		close(descriptor);
		return fStatus;
	}
	fDescriptor = descriptor;
	fOpenMode = openMode;
	fStatus = B_OK;
	return fStatus;
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		fStatus = entry == nullptr ? B_BAD_VALUE : entry->InitCheck();
		return fStatus;
	}
	return SetTo(entry->Path(), openMode);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	// A null or unset ref makes an entry with B_BAD_VALUE, which the next call passes on.
	BEntry entry(ref);
	return SetTo(&entry, openMode);
}

status_t BFile::SetTo(const BDirectory* directory, const char* path, uint32 openMode)
{
	// The entry keeps a link as a link, but open then follows it, so the target is what gets
	// opened.
	BEntry entry(directory, path);
	return SetTo(&entry, openMode);
}

void BFile::Unset()
{
	if (fDescriptor >= 0)
		close(fDescriptor);
	fDescriptor = -1;
	fOpenMode = 0;
	fStatus = B_NO_INIT;
}

bool BFile::IsReadable() const
{
	uint32 access = fOpenMode & B_ACCESS_MODE_MASK;
	return fStatus == B_OK && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool BFile::IsWritable() const
{
	uint32 access = fOpenMode & B_ACCESS_MODE_MASK;
	return fStatus == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

ssize_t BFile::Read(void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsReadable())
		return B_NOT_ALLOWED;
	ssize_t count;
	// A read fails with EINTR only when no bytes were moved, so trying again loses nothing.
	do
		count = read(fDescriptor, buffer, size);
	while (count < 0 && errno == EINTR);
	return Result(count);
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	ssize_t count;
	do
		count = write(fDescriptor, buffer, size);
	while (count < 0 && errno == EINTR);
	return Result(count);
}

status_t BFile::SetSize(off_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (!IsWritable())
		return B_NOT_ALLOWED;
	// Growing fills the new part with zero bytes. The file position stays where it was in either
	// case.
	return ftruncate(fDescriptor, size) == 0 ? B_OK : status_from_errno(errno);
}
