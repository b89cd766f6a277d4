// BDataIO's loops that move a whole buffer through a stream's possibly short transfers.
#include "platform/support/BDataIO.h"

// Turns the possibly short transfers of the virtual Read and Write into all-or-error moves,
// advancing a pointer and shrinking size by each count, so a size of 0 succeeds without touching
// the stream.
status_t BDataIO::ReadExactly(void* buffer, size_t size)
{
	auto* bytes = static_cast<char*>(buffer);
	while (size > 0) {
		ssize_t count = Read(bytes, size);
		if (count < 0)
			return static_cast<status_t>(count);
		if (count == 0)
			return B_BAD_DATA;
		bytes += count;
		size -= static_cast<size_t>(count);
	}
	return B_OK;
}

status_t BDataIO::WriteExactly(const void* buffer, size_t size)
{
	const auto* bytes = static_cast<const char*>(buffer);
	while (size > 0) {
		ssize_t count = Write(bytes, size);
		if (count < 0)
			return static_cast<status_t>(count);
		// Nothing moved means no progress, and looping on might never end.
		if (count == 0)
			return B_IO_ERROR;
		bytes += count;
		size -= static_cast<size_t>(count);
	}
	return B_OK;
}
