// Fuzz target for BMessage::Unflatten: any bytes either fail and leave the message empty, or
// unflatten into a message that flattens back to exactly those bytes and whose every item,
// nested messages included, can be found. The stream reader must agree with the buffer reader,
// a message nested as a message must write, to a buffer and to a stream, the bytes it was
// read from, and so must a message taken out of another once each first item is replaced by
// itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/support/BDataIO.h"

namespace {

// Fuzzing builds do not test the checksum (the last four bytes) in Unflatten, so a message
// accepted there may carry a wrong one, which Flatten then writes correctly.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr size_t sChecksumSize = 4;
#else
constexpr size_t sChecksumSize = 0;
#endif

// At most this many items of one field are looked at: a field of empty items may hold 2^31.
constexpr int32 sItemsWalked = 64;

class MemoryIO : public BDataIO {
public:
	MemoryIO(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
	ssize_t Read(void* buffer, size_t size) override
	{
		size_t count = std::min(size, fSize - fPosition);
		if (count > 0)
			memcpy(buffer, fData + fPosition, count);
		fPosition += count;
		return static_cast<ssize_t>(count);
	}
	ssize_t Write(const void*, size_t) override { return B_NOT_ALLOWED; }

private:
	const uint8_t* fData;
	size_t fSize;
	size_t fPosition = 0;
};

class StringSink : public BDataIO {
public:
	ssize_t Read(void*, size_t) override { return B_NOT_ALLOWED; }
	ssize_t Write(const void* buffer, size_t size) override
	{
		fBytes.append(static_cast<const char*>(buffer), size);
		return static_cast<ssize_t>(size);
	}
	const std::string& Bytes() const { return fBytes; }

private:
	std::string fBytes;
};

void Check(bool condition)
{
	if (!condition)
		abort();
}

std::string Flattened(const BMessage& message)
{
	std::string flat(size_t(message.FlattenedSize()), '\0');
	Check(message.Flatten(flat.data(), ssize_t(flat.size())) == B_OK);
	return flat;
}

// Whether flat holds the bytes of a flattened message, its checksum aside when it is not tested.
bool SameMessageBytes(const char* flat, size_t flatSize, const void* bytes, size_t size)
{
	return flatSize == size && memcmp(flat, bytes, size - sChecksumSize) == 0;
}

// message nested as a message in another, written to a buffer and to a stream: both hold the
// bytes of message, which were checked against bytes of size size.
void CheckNestedWrite(const BMessage& message, const void* bytes, size_t size)
{
	BMessage outer;
	Check(outer.AddMessage("m", &message) == B_OK);
	const void* item = nullptr;
	ssize_t itemSize = -1;
	Check(outer.FindData("m", B_MESSAGE_TYPE, &item, &itemSize) == B_OK);
	Check(SameMessageBytes(static_cast<const char*>(item), size_t(itemSize), bytes, size));
	const std::string flat = Flattened(outer);
	StringSink sink;
	Check(outer.Flatten(&sink) == B_OK && sink.Bytes() == flat);
}

// A copy of message, taken out of another, with the first item of each field replaced by
// itself: the items turn from shared bytes into their own, and still flatten alike.
void CheckEditedCopy(const BMessage& message, const void* bytes, size_t size)
{
	BMessage edited(message);
	for (int32 i = 0; i < message.CountNames(B_ANY_TYPE); i++) {
		const char* name = nullptr;
		type_code type = 0;
		Check(message.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK);
		const void* item = nullptr;
		ssize_t itemSize = -1;
		Check(message.FindData(name, type, 0, &item, &itemSize) == B_OK);
		const std::string copy(static_cast<const char*>(item), size_t(itemSize));
		Check(edited.ReplaceData(name, type, 0, copy.data(), itemSize) == B_OK);
	}
	const std::string flat = Flattened(edited);
	Check(SameMessageBytes(flat.data(), flat.size(), bytes, size));
}

void WalkItems(const BMessage& message, const char* name, type_code type, int32 count)
{
	for (int32 i = 0; i < std::min(count, sItemsWalked); i++) {
		const void* data = nullptr;
		ssize_t size = -1;
		Check(message.FindData(name, type, i, &data, &size) == B_OK && size >= 0);
		volatile uint8_t sink = 0;
		for (ssize_t j = 0; j < size; j++)
			sink = sink ^ static_cast<const uint8_t*>(data)[j];
		if (type == B_STRING_TYPE) {
			const char* text = nullptr;
			Check(message.FindString(name, i, &text) == B_OK);
			Check(strlen(text) < static_cast<size_t>(size));
		}
		if (type == B_MESSAGE_TYPE) {
			BMessage nested;
			Check(message.FindMessage(name, i, &nested) == B_OK);
			Check(nested.FlattenedSize() == size);
			CheckNestedWrite(nested, data, size_t(size));
			CheckEditedCopy(nested, data, size_t(size));
		}
	}
}

void Walk(const BMessage& message)
{
	for (int32 i = 0; i < message.CountNames(B_ANY_TYPE); i++) {
		const char* name = nullptr;
		type_code type = 0;
		int32 count = 0;
		Check(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK && count > 0);
		WalkItems(message, name, type, count);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage message;
	message.AddString("old", "content");
	status_t status =
	    message.Unflatten(reinterpret_cast<const char*>(data), static_cast<ssize_t>(size));

	MemoryIO stream(data, size);
	BMessage streamed;
	Check((streamed.Unflatten(&stream) == B_OK) == (status == B_OK));

	if (status != B_OK) {
		Check(message.IsEmpty() && message.what == 0);
		return 0;
	}
	std::vector<char> flat(static_cast<size_t>(message.FlattenedSize()));
	Check(flat.size() == size);
	Check(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size())) == B_OK);
	Check(memcmp(flat.data(), data, size - sChecksumSize) == 0);
	CheckNestedWrite(message, data, size);
	Walk(message);
	return 0;
}
