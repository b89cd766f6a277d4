// SharedBytes: bytes that copies share until one of them changes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// A copy costs a reference. A holder that changes its bytes first gets its own whole copy, so
// no other holder ever sees the change. A part shares the buffer of the bytes it was taken from
// and keeps all of that buffer alive.
class SharedBytes {
public:
	SharedBytes() = default;
	explicit SharedBytes(std::string bytes);

	const char* Data() const { return fBuffer == nullptr ? "" : fBuffer->data() + fOffset; }
	size_t Size() const { return fBuffer == nullptr ? 0 : fWhole ? fBuffer->size() : fSize; }
	bool IsEmpty() const { return Size() == 0; }

	// Bytes [offset, offset + size) of these, which must lie within them. A part at least half
	// as large as the buffer it would share shares it; a smaller one is copied, so that a part
	// never keeps alive more than as much again as it holds.
	SharedBytes Part(size_t offset, size_t size) const;
	// The bytes, this holder's own and whole, to change in place. Valid until the next copy of
	// this holder or call of Own.
	std::string& Own();

private:
	std::shared_ptr<std::string> fBuffer;
	size_t fOffset = 0;
	// The size of a part; a whole buffer's is the buffer's own, which Own's caller may change.
	size_t fSize = 0;
	bool fWhole = true;
};
