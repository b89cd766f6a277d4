// BFile: an open regular file, read and written through BDataIO.
#pragma once

#include "platform/support/BDataIO.h"
#include "platform/support/SupportDefs.h"

class BDirectory;
class BEntry;
struct entry_ref;

// Open modes: one access mode, combined with any of the flags.
inline constexpr uint32 B_READ_ONLY = 0x0000;
inline constexpr uint32 B_WRITE_ONLY = 0x0001;
inline constexpr uint32 B_READ_WRITE = 0x0002;
inline constexpr uint32 B_ACCESS_MODE_MASK = 0x0003;
inline constexpr uint32 B_CREATE_FILE = 0x0100;    // create when missing (mode 0644 less umask)
inline constexpr uint32 B_FAIL_IF_EXISTS = 0x0200; // with B_CREATE_FILE: B_FILE_EXISTS
inline constexpr uint32 B_ERASE_FILE = 0x0400;     // empty an existing file
inline constexpr uint32 B_OPEN_AT_END = 0x0800;    // every write appends

// Closing happens in the destructor, Unset and each SetTo. Not copyable; movable.
class BFile : public BDataIO {
public:
	BFile() = default;
	BFile(const char* path, uint32 openMode);
	BFile(const BEntry* entry, uint32 openMode);
	BFile(const entry_ref* ref, uint32 openMode);
	BFile(const BDirectory* directory, const char* path, uint32 openMode);
	BFile(const BFile&) = delete;
	BFile& operator=(const BFile&) = delete;
	BFile(BFile&& other) noexcept;
	BFile& operator=(BFile&& other) noexcept;
	~BFile() override;

	// B_OK when open, B_NO_INIT before, the open's error after a failed SetTo: B_IS_A_DIRECTORY
	// for a directory, B_NOT_ALLOWED for anything else that is not a regular file (a FIFO, a
	// device, a socket). Opening never waits.
	status_t InitCheck() const { return fStatus; }
	status_t SetTo(const char* path, uint32 openMode);
	status_t SetTo(const BEntry* entry, uint32 openMode);
	status_t SetTo(const entry_ref* ref, uint32 openMode);
	status_t SetTo(const BDirectory* directory, const char* path, uint32 openMode);
	void Unset();

	bool IsReadable() const;
	bool IsWritable() const;

	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	status_t SetSize(off_t size);

private:
	int fDescriptor = -1;
	uint32 fOpenMode = 0;
	status_t fStatus = B_NO_INIT;
};
