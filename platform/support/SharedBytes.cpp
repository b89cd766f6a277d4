// SharedBytes: a shared buffer and the range of it that one holder sees.
#include "platform/support/SharedBytes.h"

#include <atomic>

SharedBytes::SharedBytes(std::string bytes) : fBuffer(std::make_shared<std::string>(std::move(bytes)))
{
}

SharedBytes SharedBytes::Part(size_t offset, size_t size) const
{
	if (size == 0)
		return SharedBytes();
	if (2 * size < fBuffer->size())
		return SharedBytes(std::string(Data() + offset, size));
	SharedBytes part;
	part.fBuffer = fBuffer;
	part.fOffset = fOffset + offset;
	part.fSize = size;
	part.fWhole = part.fOffset == 0 && size == fBuffer->size();
	return part;
}

std::string& SharedBytes::Own()
{
	if (fBuffer != nullptr && fWhole && fBuffer.use_count() == 1) {
		// The other holders' reads of the bytes happened before they let them go.
		std::atomic_thread_fence(std::memory_order_acquire);
		return *fBuffer;
	}
	fBuffer = std::make_shared<std::string>(Data(), Size());
	fOffset = 0;
	fWhole = true;
	return *fBuffer;
}
