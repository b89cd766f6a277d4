// BDataIO: the interface of a byte stream that can be read from or written to.
#pragma once

#include "platform/support/SupportDefs.h"

class BDataIO {
public:
	virtual ~BDataIO() = default;

	// Each returns the number of bytes moved (0 at the end of the input), or a negative
	// status. A short count is not an error; callers loop.
	virtual ssize_t Read(void* buffer, size_t size) = 0;
	virtual ssize_t Write(const void* buffer, size_t size) = 0;

	// Loop over Read or Write until all size bytes moved. B_BAD_DATA when the input ends
	// first; the stream's status when it fails.
	status_t ReadExactly(void* buffer, size_t size);
	status_t WriteExactly(const void* buffer, size_t size);
};
