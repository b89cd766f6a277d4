// BMessage: fields of typed items, the platform's drop data, and the flattened form that
// BMessage.h documents.
// Implemented: fixed- and variable-size fields kept in insertion order, typed add, find and
// replace, flatten to a buffer or stream, unflatten that checks every byte before trusting it.
#include "platform/app/BMessage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <zlib.h>

#include "platform/app/FlattenedOrder.h"
#include "platform/support/BDataIO.h"
#include "platform/support/BString.h"
#include "platform/support/SharedBytes.h"

// Items of the numeric types are stored as the host holds them, and turned into the flattened
// form's little-endian order as they are written, and back as they are read.
namespace {

// Keeps a message as a list of named fields, each a run of same-typed items in one byte vector,
// and turns that list into one checksummed little-endian block and back. The typed Add, Find and
// Replace calls lead to AddItem, FindItem and ReplaceItem, which hold the checks. Reader parses
// flattened bytes for Unflatten and also vets items on their way in. A nested message is stored
// flattened and parsed again by each FindMessage. Pointers from FindString and FindData lead into
// a field's storage, so a change to the message may invalidate them.
constexpr uint8 sMagic[4] = {0x89, 'N', 'M', 'S'};
constexpr uint16 sFormatVersion = 1;
// Magic 4, version 2, zeros 2, total size 4, what 4 and field count 4 bytes make 20. ReadHeader
// and FlattenInto rely on the same offsets.
constexpr size_t sHeaderSize = 20;
constexpr size_t sChecksumSize = 4;
// The one flag bit in use; ReadField refuses a field with any other bit set.
constexpr uint8 sFixedSizeFlag = 0x01;
// Type code, flags, name length, one name byte, item count, one item size.
constexpr size_t sMinFieldSize = 4 + 1 + 1 + 1 + 4 + 4;
// Reading a stream grows the buffer by at most this much per step, so a header that claims a
// large size costs memory only as real bytes arrive.
constexpr size_t sStreamChunk = size_t{64} * 1024;

// The size every item of type must have, or 0 when the type allows any size.
size_t SetItemSize(type_code type)
{
	switch (type) {
	case B_BOOL_TYPE:
	case B_INT8_TYPE:
		return 1;
	case B_INT16_TYPE:
		return 2;
	case B_INT32_TYPE:
	case B_FLOAT_TYPE:
		return 4;
	case B_INT64_TYPE:
	case B_DOUBLE_TYPE:
	case B_POINT_TYPE:
		return 8;
	case B_RECT_TYPE:
		return 16;
	// Strings, nested messages and types unknown here have no set size; IsValidItem looks at the
	// content of the first two and accepts the others as they are.
	default:
		return 0;
	}
}

// The size of the numbers that items of type consist of; 0 for items of plain bytes.
size_t NumberSize(type_code type)
{
	switch (type) {
	case B_INT16_TYPE:
		return 2;
	case B_INT32_TYPE:
	case B_FLOAT_TYPE:
	case B_POINT_TYPE:
	case B_RECT_TYPE:
		return 4;
	case B_INT64_TYPE:
	case B_DOUBLE_TYPE:
		return 8;
	default:
		return 0;
	}
}

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
uint32 Checksum(const char* data, size_t size)
{
	uLong crc = crc32(0L, Z_NULL, 0);
	return static_cast<uint32>(
	    crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}
#endif

char* PutBytes(char* out, const void* data, size_t size)
{
	// memcpy may not be given a null pointer even for zero bytes, and the data pointer of an empty
	// vector can be null.
	if (size > 0)
		memcpy(out, data, size);
	return out + size;
}

char* PutUint16(char* out, uint16 value)
{
	// Shifting puts the lowest byte first on any host: 0x1234 is written as 34 12.
	for (int i = 0; i < 2; i++)
		out[i] = static_cast<char>(value >> (8 * i));
	return out + 2;
}

char* PutUint32(char* out, uint32 value)
{
	for (int i = 0; i < 4; i++)
		out[i] = static_cast<char>(value >> (8 * i));
	return out + 4;
}

uint32 GetUint32(const char* in)
{
	uint32 value = 0;
	// The cast through uint8 comes first because char may be signed: a byte of 0xFF would
	// otherwise widen to a negative number and set all the higher bits.
	for (int i = 0; i < 4; i++)
		value |= static_cast<uint32>(static_cast<uint8>(in[i])) << (8 * i);
	return value;
}

bool IsValidName(const char* name)
{
	if (name == nullptr)
		return false;
	// Looks at no more than one byte past the limit, so a very long name is refused without being
	// measured in full. The flattened form has one byte for the length, so kMaxNameLength must not
	// exceed 255.
	size_t length = strnlen(name, BMessage::kMaxNameLength + 1);
	return length > 0 && length <= BMessage::kMaxNameLength;
}

} // namespace

// Swaps in place and is its own inverse, so the same call serves reading and writing. With a
// big-endian host the int32 1, held as 00 00 00 01, becomes 01 00 00 00; with a little-endian one
// nothing changes.
void ConvertFlattenedItems(type_code type, char* items, size_t size, std::endian host)
{
	const size_t numberSize = NumberSize(type);
	if (host == std::endian::little || numberSize == 0)
		return;
	for (size_t at = 0; at + numberSize <= size; at += numberSize)
		std::reverse(items + at, items + at + numberSize);
}

// A message added as a message: kept as it is, with its flattened size, and flattened only when
// it is written or its bytes are asked for, so that a large archive nested in another costs its
// bytes once and not once more for every level it is nested in.
struct BMessage::Nested {
	explicit Nested(const BMessage& source);
	// The flattened form, made at the first call and kept.
	const std::string& Flattened() const;

	BMessage message;
	size_t flattenedSize;
	mutable std::once_flag flattenOnce;
	mutable std::string flattened;
};

// One field: its items back to back in data, or, for a field of messages added as messages,
// those messages. A fixed-size field's item i starts at i * itemSize; a variable-size field
// records where each item ends. A variable-size field read from bytes it may share keeps them
// as they are flattened, each item after its size (sizesInData), so that it can share them.
struct BMessage::Field {
	std::string name;
	type_code type = 0;
	bool fixedSize = false;
	uint32 itemSize = 0;
	int32 count = 0;
	SharedBytes data;
	std::vector<uint32> ends;
	std::vector<std::shared_ptr<const Nested>> messages;
	bool sizesInData = false;

	bool HoldsMessages() const { return !messages.empty(); }
	size_t ItemStart(int32 index) const
	{
		if (fixedSize)
			return static_cast<size_t>(index) * itemSize;
		const size_t size = sizesInData ? 4 : 0;
		return (index == 0 ? 0 : ends[static_cast<size_t>(index) - 1]) + size;
	}
	size_t ItemSize(int32 index) const
	{
		if (HoldsMessages())
			return messages[static_cast<size_t>(index)]->flattenedSize;
		if (fixedSize)
			return itemSize;
		return ends[static_cast<size_t>(index)] - ItemStart(index);
	}
	const char* Item(int32 index) const
	{
		if (HoldsMessages())
			return messages[static_cast<size_t>(index)]->Flattened().data();
		return data.Data() + ItemStart(index);
	}
	// Whether bytes may point into this field's items, which a change may move: into data, or
	// into a message's flattened form, which goes when the messages become bytes.
	bool MayHold(const char* bytes) const
	{
		const std::less_equal<const char*> notAfter;
		return HoldsMessages() || (!data.IsEmpty() && notAfter(data.Data(), bytes) &&
		                           std::less<const char*>()(bytes, data.Data() + data.Size()));
	}
	// Makes the items plain bytes in data, for a change to them: the messages flattened, the
	// sizes taken out.
	void MakePlain();
	void Append(const char* bytes, size_t size)
	{
		if (MayHold(bytes)) {
			const std::string copy(bytes, size);
			AppendApart(copy.data(), size);
		} else {
			AppendApart(bytes, size);
		}
	}
	// Appends bytes that lie outside the field.
	void AppendApart(const char* bytes, size_t size)
	{
		MakePlain();
		data.Own().append(bytes, size);
		if (!fixedSize)
			ends.push_back(static_cast<uint32>(data.Size()));
		count++;
	}
	size_t FlattenedSize() const
	{
		// The item sizes; those in data are counted there.
		size_t sizes = fixedSize ? 4 : sizesInData ? 0 : 4 * static_cast<size_t>(count);
		size_t items = data.Size();
		for (const std::shared_ptr<const Nested>& message : messages)
			items += message->flattenedSize;
		return 4 + 1 + 1 + name.size() + 4 + sizes + items;
	}
};

// Writes the flattened form, into a buffer that holds it or to a stream. The checksum of a
// message nested as a message is summed as it is written and combined into the outer one, so
// that no byte is summed twice and a stream needs no buffer of the whole.
class BMessage::Writer {
public:
	explicit Writer(char* buffer) : fOut(buffer) {}
	explicit Writer(BDataIO* stream) : fStream(stream) {}

	void Write(const BMessage& message);
	// Writes what is buffered; the first failure of the stream, if any.
	status_t Finish();

private:
	void Put(const char* bytes, size_t size);
	void PutUint8(uint8 value);
	void PutUint16(uint16 value);
	void PutUint32(uint32 value);
	void PutItems(type_code type, const char* items, size_t size);
	void PutField(const Field& field);
	void Send(const char* bytes, size_t size);

	char* fOut = nullptr;
	BDataIO* fStream = nullptr;
	std::vector<char> fBuffered;
	status_t fStatus = B_OK;
	uLong fChecksum = crc32(0L, Z_NULL, 0);
};

// Parses one flattened message, from a buffer or from a stream. Without a target it only checks
// the input (a buffer); with one it also builds the fields. Every count and length is compared
// with the bytes left before use. A trusted reader is for bytes this message checked already
// (a stored nested message): it skips the checksum and the nested messages inside, so that
// taking a nested message out costs its size once, not once for every level below it. A stream
// is read straight into the fields, its checksum summed on the way and compared at the end, so
// that the flattened form is never held beside the message it builds.
class BMessage::Reader {
public:
	enum class Trust { kChecked, kCheckAll };

	Reader(const char* data, size_t size, Trust trust = Trust::kCheckAll)
	    : fData(data), fSize(size), fTrusted(trust == Trust::kChecked)
	{
	}
	// Large items of source go to the fields as parts of it, not as copies.
	Reader(const SharedBytes& source, Trust trust)
	    : fData(source.Data()), fSize(source.Size()), fTrusted(trust == Trust::kChecked),
	      fSource(&source)
	{
	}
	// header holds the first sHeaderSize bytes of the stream, which are already read.
	Reader(BDataIO* stream, const char* header)
	    : fData(header), fSize(GetUint32(header + 8)), fTrusted(false), fStream(stream)
	{
	}

	status_t Read(BMessage* target, int depthLeft);
	// Whether an item of type is well formed; nested messages may hold depthLeft more levels.
	static bool IsValidItem(type_code type, const char* data, size_t size, int depthLeft);

private:
	size_t Left() const { return fEnd - fPosition; }
	const char* Take(size_t size);
	// Takes size bytes onto the end of into (null when only checking); *items receives them,
	// valid until into grows again.
	bool TakeItems(size_t size, std::string* into, const char** items);
	// Takes size bytes as the items of field: a part of the source when there is one and the
	// items need no change of byte order, else a copy. *items receives them.
	bool TakeFieldItems(Field* field, type_code type, size_t size, const char** items);
	bool ReadStream(char* into, size_t size);
	bool PullStream(char* into, size_t size);
	bool PullExactly(char* into, size_t size);
	bool StreamEnds();
	bool TakeUint8(uint8* value);
	bool TakeUint32(uint32* value);
	bool ReadHeader(uint32* what, uint32* fieldCount);
	bool ReadField(Field* field, std::string_view* name, int depthLeft);
	bool ReadFixedItems(Field* field, type_code type, uint32 count, int depthLeft);
	bool ReadVariableItems(Field* field, type_code type, uint32 count, int depthLeft);
	bool ReadStreamedItems(Field* field, type_code type, uint32 count, int depthLeft);
	static bool HasDuplicates(std::vector<std::string_view>& names);
	bool IsValidNestedItem(type_code type, const char* data, size_t size, int depthLeft) const;

	const char* fData;
	size_t fSize;
	bool fTrusted;
	size_t fPosition = 0;
	size_t fEnd = 0;
	const SharedBytes* fSource = nullptr;
	BDataIO* fStream = nullptr;
	status_t fStreamStatus = B_OK;
	uLong fChecksum = crc32(0L, Z_NULL, 0);
	std::vector<char> fScratch;
	// Read ahead of the parse, never past the message's declared end.
	std::vector<char> fAhead;
	size_t fAheadAt = 0;
	size_t fPulled = sHeaderSize;
};

const char* BMessage::Reader::Take(size_t size)
{
	if (size > Left())
		return nullptr;
	if (fStream != nullptr) {
		fScratch.resize(size);
		return ReadStream(fScratch.data(), size) ? fScratch.data() : nullptr;
	}
	const char* start = fData + fPosition;
	fPosition += size;
	return start;
}

bool BMessage::Reader::TakeFieldItems(Field* field, type_code type, size_t size,
                                      const char** items)
{
	if (field == nullptr)
		return TakeItems(size, nullptr, items);
	if (fSource == nullptr || NumberSize(type) != 0 || size > Left())
		return TakeItems(size, &field->data.Own(), items);
	field->data = fSource->Part(fPosition, size);
	fPosition += size;
	*items = field->data.Data();
	return true;
}

bool BMessage::Reader::TakeItems(size_t size, std::string* into, const char** items)
{
	if (size > Left())
		return false;
	if (into == nullptr) {
		*items = Take(size);
		return true;
	}
	const size_t start = into->size();
	if (fStream == nullptr) {
		into->append(fData + fPosition, size);
		fPosition += size;
	}
	// Grown as the bytes arrive, so that a length the stream does not hold costs nothing.
	for (size_t done = 0; fStream != nullptr && done < size;) {
		const size_t piece = std::min(size - done, sStreamChunk);
		into->resize(start + done + piece);
		if (!ReadStream(into->data() + start + done, piece))
			return false;
		done += piece;
	}
	*items = into->data() + start;
	return true;
}

bool BMessage::Reader::ReadStream(char* into, size_t size)
{
	if (!PullStream(into, size))
		return false;
	fChecksum = crc32(fChecksum, reinterpret_cast<const Bytef*>(into), static_cast<uInt>(size));
	fPosition += size;
	return true;
}

// Small reads come from a chunk read ahead, so that many tiny items cost few reads of the
// stream; a large one is read straight into place.
bool BMessage::Reader::PullStream(char* into, size_t size)
{
	while (size > 0) {
		if (fAheadAt == fAhead.size()) {
			const size_t want = std::min(fSize - fPulled, sStreamChunk);
			if (size >= want)
				return PullExactly(into, size);
			fAhead.resize(want);
			fAheadAt = 0;
			if (!PullExactly(fAhead.data(), want))
				return false;
		}
		const size_t piece = std::min(size, fAhead.size() - fAheadAt);
		memcpy(into, fAhead.data() + fAheadAt, piece);
		fAheadAt += piece;
		into += piece;
		size -= piece;
	}
	return true;
}

bool BMessage::Reader::PullExactly(char* into, size_t size)
{
	fStreamStatus = fStream->ReadExactly(into, size);
	fPulled += size;
	return fStreamStatus == B_OK;
}

// After the fields: the checksum of all before it, and then the end of the stream.
bool BMessage::Reader::StreamEnds()
{
	char checksum[sChecksumSize];
	if (!PullStream(checksum, sChecksumSize))
		return false;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
	if (static_cast<uint32>(fChecksum) != GetUint32(checksum))
		return false;
#endif
	char extra;
	const ssize_t more = fStream->Read(&extra, 1);
	if (more < 0)
		fStreamStatus = static_cast<status_t>(more);
	return more == 0;
}

bool BMessage::Reader::TakeUint8(uint8* value)
{
	const char* in = Take(1);
	if (in == nullptr)
		return false;
	*value = static_cast<uint8>(*in);
	return true;
}

bool BMessage::Reader::TakeUint32(uint32* value)
{
	const char* in = Take(4);
	if (in == nullptr)
		return false;
	*value = GetUint32(in);
	return true;
}

// Checks magic, version, size and checksum; afterwards only the fields are left to read.
bool BMessage::Reader::ReadHeader(uint32* what, uint32* fieldCount)
{
	if (fSize < sHeaderSize + sChecksumSize || fSize > static_cast<size_t>(kMaxFlattenedSize))
		return false;
	if (memcmp(fData, sMagic, sizeof(sMagic)) != 0)
		return false;
	uint16 version =
	    static_cast<uint16>(static_cast<uint8>(fData[4]) | static_cast<uint8>(fData[5]) << 8);
	if (version != sFormatVersion || fData[6] != 0 || fData[7] != 0)
		return false;
	if (GetUint32(fData + 8) != fSize)
		return false;
	fEnd = fSize - sChecksumSize;
	if (fStream != nullptr)
		fChecksum = crc32(fChecksum, reinterpret_cast<const Bytef*>(fData), sHeaderSize);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
	else if (!fTrusted && Checksum(fData, fEnd) != GetUint32(fData + fEnd))
		return false;
#endif
	*what = GetUint32(fData + 12);
	*fieldCount = GetUint32(fData + 16);
	fPosition = sHeaderSize;
	return *fieldCount <= uint32(kMaxFieldCount) && *fieldCount <= Left() / sMinFieldSize;
}

status_t BMessage::Reader::Read(BMessage* target, int depthLeft)
{
	uint32 what = 0;
	uint32 fieldCount = 0;
	if (!ReadHeader(&what, &fieldCount))
		return B_BAD_DATA;
	std::vector<Field> fields;
	if (target != nullptr)
		fields.resize(fieldCount);
	std::vector<std::string_view> names(fieldCount);
	for (uint32 i = 0; i < fieldCount; i++) {
		Field* field = target != nullptr ? &fields[i] : nullptr;
		if (!ReadField(field, &names[i], depthLeft))
			return fStreamStatus != B_OK ? fStreamStatus : B_BAD_DATA;
	}
	if (Left() != 0 || HasDuplicates(names))
		return B_BAD_DATA;
	if (fStream != nullptr && !StreamEnds())
		return fStreamStatus != B_OK ? fStreamStatus : B_BAD_DATA;
	if (target != nullptr) {
		target->what = what;
		target->fFields = std::move(fields);
	}
	return B_OK;
}

bool BMessage::Reader::ReadField(Field* field, std::string_view* name, int depthLeft)
{
	uint32 type = 0;
	uint8 flags = 0;
	uint8 nameLength = 0;
	uint32 count = 0;
	if (!TakeUint32(&type) || !TakeUint8(&flags) || !TakeUint8(&nameLength))
		return false;
	if ((flags & ~sFixedSizeFlag) != 0 || nameLength == 0)
		return false;
	const char* nameBytes = Take(nameLength);
	if (nameBytes == nullptr || memchr(nameBytes, '\0', nameLength) != nullptr)
		return false;
	*name = std::string_view(nameBytes, nameLength);
	if (field != nullptr) {
		// The name's bytes may be a stream's, which the next read overwrites.
		field->name.assign(nameBytes, nameLength);
		*name = field->name;
	}
	if (!TakeUint32(&count) || count == 0 || count > static_cast<uint32>(INT32_MAX))
		return false;
	bool fixedSize = (flags & sFixedSizeFlag) != 0;
	if (field != nullptr) {
		field->type = type;
		field->fixedSize = fixedSize;
	}
	if (fixedSize)
		return ReadFixedItems(field, type, count, depthLeft);
	return ReadVariableItems(field, type, count, depthLeft);
}

bool BMessage::Reader::ReadFixedItems(Field* field, type_code type, uint32 count, int depthLeft)
{
	uint32 itemSize = 0;
	if (!TakeUint32(&itemSize))
		return false;
	if (itemSize != 0 && count > Left() / itemSize)
		return false;
	if (SetItemSize(type) != 0 && itemSize != SetItemSize(type))
		return false;
	const size_t size = static_cast<size_t>(count) * itemSize;
	const char* items = nullptr;
	if (!TakeFieldItems(field, type, size, &items))
		return false;
	// Only strings and messages have a content to check; both need at least one byte, so the
	// loop is bounded by the input.
	bool checkEach = type == B_STRING_TYPE || type == B_MESSAGE_TYPE;
	for (uint32 i = 0; checkEach && i < count; i++) {
		if (!IsValidNestedItem(type, items + static_cast<size_t>(i) * itemSize, itemSize,
		                       depthLeft))
			return false;
	}
	if (field != nullptr) {
		field->itemSize = itemSize;
		field->count = static_cast<int32>(count);
		if (NumberSize(type) != 0)
			ConvertFlattenedItems(type, field->data.Own().data(), field->data.Size());
	}
	return true;
}

bool BMessage::Reader::ReadVariableItems(Field* field, type_code type, uint32 count, int depthLeft)
{
	if (count > Left() / 4)
		return false;
	if (fStream != nullptr)
		return ReadStreamedItems(field, type, count, depthLeft);
	size_t start = fPosition;
	size_t total = 0;
	// Bytes that may be shared are kept as they are, sizes and all.
	const bool shared = field != nullptr && fSource != nullptr && NumberSize(type) == 0;
	if (shared)
		field->ends.reserve(count);
	for (uint32 i = 0; i < count; i++) {
		uint32 size = 0;
		const char* item = nullptr;
		if (!TakeUint32(&size) || (item = Take(size)) == nullptr)
			return false;
		if (!IsValidNestedItem(type, item, size, depthLeft))
			return false;
		total += size;
		if (shared)
			field->ends.push_back(static_cast<uint32>(fPosition - start));
	}
	if (field == nullptr)
		return true;
	field->count = static_cast<int32>(count);
	if (shared) {
		field->data = fSource->Part(start, fPosition - start);
		field->sizesInData = true;
		return true;
	}
	field->ends.reserve(count);
	std::string& data = field->data.Own();
	data.reserve(total);
	for (size_t position = start; position < fPosition;) {
		uint32 size = GetUint32(fData + position);
		data.append(fData + position + 4, size);
		field->ends.push_back(static_cast<uint32>(data.size()));
		position += 4 + size;
	}
	// Every item of a type of numbers has its set size, a whole number of numbers.
	ConvertFlattenedItems(type, data.data(), data.size());
	return true;
}

// A stream cannot be looked ahead in: each item goes to the field as it is read and checked.
bool BMessage::Reader::ReadStreamedItems(Field* field, type_code type, uint32 count, int depthLeft)
{
	field->ends.reserve(count);
	std::string& data = field->data.Own();
	for (uint32 i = 0; i < count; i++) {
		uint32 size = 0;
		const char* item = nullptr;
		if (!TakeUint32(&size) || !TakeItems(size, &data, &item) ||
		    !IsValidNestedItem(type, item, size, depthLeft))
			return false;
		field->ends.push_back(static_cast<uint32>(data.size()));
	}
	field->count = static_cast<int32>(count);
	ConvertFlattenedItems(type, data.data(), data.size());
	return true;
}

bool BMessage::Reader::HasDuplicates(std::vector<std::string_view>& names)
{
	// Sorting brings equal names together, so comparing neighbours is enough. It reorders the
	// caller's vector, which Read does not use afterwards.
	std::sort(names.begin(), names.end());
	return std::adjacent_find(names.begin(), names.end()) != names.end();
}

bool BMessage::Reader::IsValidNestedItem(type_code type, const char* data, size_t size,
                                         int depthLeft) const
{
	// The inner message is parsed when it is taken out itself. Strings are still checked, at the
	// cost of one byte each.
	if (fTrusted && type == B_MESSAGE_TYPE)
		return true;
	return IsValidItem(type, data, size, depthLeft);
}

bool BMessage::Reader::IsValidItem(type_code type, const char* data, size_t size, int depthLeft)
{
	size_t setSize = SetItemSize(type);
	if (setSize != 0)
		return size == setSize;
	// The closing zero byte is what lets FindString hand out a plain pointer into the storage.
	// Zero bytes further inside are accepted.
	if (type == B_STRING_TYPE)
		return size > 0 && data[size - 1] == '\0';
	// Reads without a target, which checks everything and builds no fields. Each level passes on
	// one less, which ends the recursion: with depthLeft 1 a message passes only if it holds no
	// message itself.
	if (type == B_MESSAGE_TYPE)
		return depthLeft > 0 && Reader(data, size).Read(nullptr, depthLeft - 1) == B_OK;
	return true;
}

BMessage::Nested::Nested(const BMessage& source)
    : message(source), flattenedSize(static_cast<size_t>(source.FlattenedSize()))
{
	// Drop data is not part of the flattened form, so a stored message has none.
	message.fDropPoint = message.fDropOffset = B_ORIGIN;
	message.fWasDropped = message.fIsSourceRemote = false;
}

const std::string& BMessage::Nested::Flattened() const
{
	std::call_once(flattenOnce, [this] { flattened = message.FlattenedBytes(); });
	return flattened;
}

void BMessage::Field::MakePlain()
{
	if (sizesInData) {
		std::string items;
		items.reserve(data.Size() - 4 * static_cast<size_t>(count));
		std::vector<uint32> itemEnds;
		itemEnds.reserve(ends.size());
		for (int32 i = 0; i < count; i++) {
			items.append(data.Data() + ItemStart(i), ItemSize(i));
			itemEnds.push_back(static_cast<uint32>(items.size()));
		}
		data = SharedBytes(std::move(items));
		ends = std::move(itemEnds);
		sizesInData = false;
	}
	if (!HoldsMessages())
		return;
	size_t total = 0;
	for (const std::shared_ptr<const Nested>& message : messages)
		total += message->flattenedSize;
	std::string bytes(total, '\0');
	ends.clear();
	size_t end = 0;
	for (const std::shared_ptr<const Nested>& message : messages) {
		message->message.FlattenInto(bytes.data() + end);
		end += message->flattenedSize;
		ends.push_back(static_cast<uint32>(end));
	}
	data = SharedBytes(std::move(bytes));
	messages.clear();
}

void BMessage::Writer::Write(const BMessage& message)
{
	const uLong outer = fChecksum;
	fChecksum = crc32(0L, Z_NULL, 0);
	const size_t size = static_cast<size_t>(message.FlattenedSize());
	Put(reinterpret_cast<const char*>(sMagic), sizeof(sMagic));
	PutUint16(sFormatVersion);
	PutUint16(0);
	PutUint32(static_cast<uint32>(size));
	PutUint32(message.what);
	PutUint32(static_cast<uint32>(message.fFields.size()));
	for (const Field& field : message.fFields)
		PutField(field);
	PutUint32(static_cast<uint32>(fChecksum));
	fChecksum = crc32_combine(outer, fChecksum, static_cast<z_off_t>(size));
}

void BMessage::Writer::PutField(const Field& field)
{
	PutUint32(field.type);
	PutUint8(field.fixedSize ? sFixedSizeFlag : 0);
	PutUint8(static_cast<uint8>(field.name.size()));
	Put(field.name.data(), field.name.size());
	PutUint32(static_cast<uint32>(field.count));
	if (field.fixedSize) {
		PutUint32(field.itemSize);
		PutItems(field.type, field.data.Data(), field.data.Size());
		return;
	}
	if (field.sizesInData) {
		Put(field.data.Data(), field.data.Size());
		return;
	}
	for (int32 i = 0; i < field.count; i++) {
		PutUint32(static_cast<uint32>(field.ItemSize(i)));
		if (field.HoldsMessages())
			Write(field.messages[static_cast<size_t>(i)]->message);
		else
			PutItems(field.type, field.data.Data() + field.ItemStart(i), field.ItemSize(i));
	}
}

// Numbers are turned into the flattened form's byte order on a copy, a piece at a time.
void BMessage::Writer::PutItems(type_code type, const char* items, size_t size)
{
	if (NumberSize(type) == 0) {
		Put(items, size);
		return;
	}
	// A whole number of every item size of a type of numbers.
	char piece[4096];
	for (size_t done = 0; done < size;) {
		const size_t length = std::min(size - done, sizeof(piece));
		memcpy(piece, items + done, length);
		ConvertFlattenedItems(type, piece, length);
		Put(piece, length);
		done += length;
	}
}

void BMessage::Writer::PutUint8(uint8 value)
{
	const char byte = static_cast<char>(value);
	Put(&byte, 1);
}

void BMessage::Writer::PutUint16(uint16 value)
{
	char bytes[2];
	::PutUint16(bytes, value);
	Put(bytes, sizeof(bytes));
}

void BMessage::Writer::PutUint32(uint32 value)
{
	char bytes[4];
	::PutUint32(bytes, value);
	Put(bytes, sizeof(bytes));
}

void BMessage::Writer::Put(const char* bytes, size_t size)
{
	if (size == 0)
		return;
	fChecksum = crc32(fChecksum, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size));
	if (fOut != nullptr) {
		fOut = PutBytes(fOut, bytes, size);
		return;
	}
	// Small pieces are gathered into one write; a large one goes to the stream as it is.
	if (fBuffered.size() + size > sStreamChunk)
		Send(nullptr, 0);
	if (size >= sStreamChunk)
		Send(bytes, size);
	else
		fBuffered.insert(fBuffered.end(), bytes, bytes + size);
}

// Writes what is buffered, then bytes.
void BMessage::Writer::Send(const char* bytes, size_t size)
{
	if (fStatus == B_OK && !fBuffered.empty())
		fStatus = fStream->WriteExactly(fBuffered.data(), fBuffered.size());
	fBuffered.clear();
	if (fStatus == B_OK && size > 0)
		fStatus = fStream->WriteExactly(bytes, size);
}

status_t BMessage::Writer::Finish()
{
	if (fStream != nullptr)
		Send(nullptr, 0);
	return fStatus;
}

BMessage::BMessage() = default;
BMessage::BMessage(uint32 what) : what(what)
{
}
BMessage::BMessage(const BMessage& other) = default;
BMessage::BMessage(BMessage&& other) noexcept = default;
BMessage& BMessage::operator=(const BMessage& other) = default;
BMessage& BMessage::operator=(BMessage&& other) noexcept = default;
BMessage::~BMessage() = default;

const BMessage::Field* BMessage::FindField(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	// Names are unique within a message, so the first match is the only one.
	for (const Field& field : fFields) {
		if (field.name == name)
			return &field;
	}
	return nullptr;
}

BMessage::Field* BMessage::FindField(const char* name)
{
	// Shares the const search; casting const away is allowed because this message is not const
	// here.
	return const_cast<Field*>(static_cast<const BMessage*>(this)->FindField(name));
}

int32 BMessage::CountNames(type_code type) const
{
	return static_cast<int32>(
	    std::count_if(fFields.begin(), fFields.end(), [type](const Field& field) {
		    return type == B_ANY_TYPE || field.type == type;
	    }));
}

bool BMessage::IsEmpty() const
{
	return fFields.empty();
}

void BMessage::MakeEmpty()
{
	// Leaves what as it is; Unflatten resets that separately.
	fFields.clear();
	fDropPoint = fDropOffset = B_ORIGIN;
	fWasDropped = fIsSourceRemote = false;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	const Field* field = FindField(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = field->count;
	return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32 index, const char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	for (const Field& field : fFields) {
		if (type != B_ANY_TYPE && field.type != type)
			continue;
		// index counts down over the matching fields only. With fields of int32, string and int32,
		// asking for int32 at index 1 passes the first, skips the string and stops at the third.
		if (index-- > 0)
			continue;
		// The name is the field's own string, so the pointer does not outlast changes to the field
		// list.
		if (nameFound != nullptr)
			*nameFound = field.name.c_str();
		if (typeFound != nullptr)
			*typeFound = field.type;
		if (countFound != nullptr)
			*countFound = field.count;
		return B_OK;
	}
	// B_BAD_TYPE means that no field has the type; B_BAD_INDEX means that there are too few of
	// them. B_ANY_TYPE gives B_BAD_INDEX even for an empty message.
	return type == B_ANY_TYPE || CountNames(type) > 0 ? B_BAD_INDEX : B_BAD_TYPE;
}

status_t BMessage::RemoveName(const char* name)
{
	const Field* field = FindField(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	// The field's distance from the start of the vector gives its position; the fields after it
	// move up and keep their order.
	fFields.erase(fFields.begin() + (field - fFields.data()));
	return B_OK;
}

status_t BMessage::AddItem(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 numItems)
{
	if (!IsValidName(name) || type == B_ANY_TYPE || numBytes < 0 || numBytes > kMaxFlattenedSize ||
	    (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	const char* bytes = static_cast<const char*>(data);
	size_t size = static_cast<size_t>(numBytes);
	if (!Reader::IsValidItem(type, bytes, size, kMaxNestingDepth))
		return B_BAD_VALUE;
	status_t status = B_OK;
	Field* field = FieldFor(name, type, size, isFixedSize, numItems, &status);
	if (field == nullptr)
		return status;
	field->Append(bytes, size);
	return B_OK;
}

bool BMessage::NestsWithin(int depthLeft) const
{
	if (depthLeft <= 0)
		return false;
	for (const Field& field : fFields) {
		if (field.type != B_MESSAGE_TYPE)
			continue;
		for (const std::shared_ptr<const Nested>& nested : field.messages) {
			if (!nested->message.NestsWithin(depthLeft - 1))
				return false;
		}
		for (int32 i = 0; !field.HoldsMessages() && i < field.count; i++) {
			if (!Reader::IsValidItem(B_MESSAGE_TYPE, field.Item(i), field.ItemSize(i),
			                         depthLeft - 1))
				return false;
		}
	}
	return true;
}

BMessage::Field* BMessage::FieldFor(const char* name, type_code type, size_t size,
                                    bool isFixedSize, int32 numItems, status_t* status)
{
	Field* field = FindField(name);
	if (field == nullptr) {
		if (fFields.size() >= size_t(kMaxFieldCount)) {
			*status = B_BAD_VALUE;
			return nullptr;
		}
		Field& added = fFields.emplace_back();
		added.name = name;
		added.type = type;
		added.fixedSize = isFixedSize;
		added.itemSize = isFixedSize ? static_cast<uint32>(size) : 0;
		if (numItems > 1)
			added.data.Own().reserve(size * static_cast<size_t>(std::min(numItems, 64)));
		return &added;
	}
	if (field->type != type) {
		*status = B_BAD_TYPE;
		return nullptr;
	}
	if ((field->fixedSize && size != field->itemSize) || field->count == INT32_MAX) {
		*status = B_BAD_VALUE;
		return nullptr;
	}
	return field;
}

const BMessage::Field* BMessage::FieldOfItem(const char* name, type_code type, int32 index,
                                             status_t* status) const
{
	const Field* field = FindField(name);
	if (field == nullptr)
		*status = name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	else if (type != B_ANY_TYPE && field->type != type)
		*status = B_BAD_TYPE;
	else if (index < 0 || index >= field->count)
		*status = B_BAD_INDEX;
	else
		return field;
	return nullptr;
}

status_t BMessage::FindItem(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
	if (data == nullptr)
		return B_BAD_VALUE;
	status_t status = B_OK;
	const Field* field = FieldOfItem(name, type, index, &status);
	if (field == nullptr)
		return status;
	*data = field->Item(index);
	if (numBytes != nullptr)
		*numBytes = static_cast<ssize_t>(field->ItemSize(index));
	return B_OK;
}

status_t BMessage::ReplaceItem(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
	if (name == nullptr || numBytes < 0 || numBytes > kMaxFlattenedSize ||
	    (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	Field* field = FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || index >= field->count)
		return B_BAD_INDEX;
	const char* bytes = static_cast<const char*>(data);
	size_t size = static_cast<size_t>(numBytes);
	if (!Reader::IsValidItem(type, bytes, size, kMaxNestingDepth) ||
	    (field->fixedSize && size != field->itemSize))
		return B_BAD_VALUE;
	const std::string copy(bytes, size);
	field->MakePlain();
	size_t start = field->ItemStart(index);
	size_t oldSize = field->ItemSize(index);
	field->data.Own().replace(start, oldSize, copy);
	if (!field->fixedSize) {
		for (size_t i = static_cast<size_t>(index); i < field->ends.size(); i++)
			field->ends[i] = static_cast<uint32>(field->ends[i] - oldSize + size);
	}
	return B_OK;
}

// T must have exactly the set size of type, because sizeof(T) bytes are copied without a further
// check. memcpy is used since items in a byte vector need not be aligned for T.
template <typename T>
status_t BMessage::FindValue(const char* name, type_code type, int32 index, T* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const void* data = nullptr;
	status_t status = FindItem(name, type, index, &data, nullptr);
	if (status == B_OK)
		memcpy(value, data, sizeof(T));
	return status;
}

status_t BMessage::AddBool(const char* name, bool value)
{
	// Stored as one byte of 0 or 1, whatever size the compiler gives bool.
	uint8 byte = value ? 1 : 0;
	return AddItem(name, B_BOOL_TYPE, &byte, 1, true, 1);
}

status_t BMessage::AddInt8(const char* name, int8 value)
{
	return AddItem(name, B_INT8_TYPE, &value, sizeof(value), true, 1);
}

status_t BMessage::AddInt16(const char* name, int16 value)
{
	return AddItem(name, B_INT16_TYPE, &value, sizeof(value), true, 1);
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
	return AddItem(name, B_INT32_TYPE, &value, sizeof(value), true, 1);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
	return AddItem(name, B_INT64_TYPE, &value, sizeof(value), true, 1);
}

status_t BMessage::AddFloat(const char* name, float value)
{
	return AddItem(name, B_FLOAT_TYPE, &value, sizeof(value), true, 1);
}

status_t BMessage::AddDouble(const char* name, double value)
{
	return AddItem(name, B_DOUBLE_TYPE, &value, sizeof(value), true, 1);
}

status_t BMessage::AddPoint(const char* name, BPoint value)
{
	// The coordinates are laid out explicitly as x, y, so the stored form does not depend on the
	// layout of BPoint; FindPoint reads them in the same order.
	float coordinates[2] = {value.x, value.y};
	return AddItem(name, B_POINT_TYPE, coordinates, sizeof(coordinates), true, 1);
}

status_t BMessage::AddRect(const char* name, BRect value)
{
	float edges[4] = {value.left, value.top, value.right, value.bottom};
	return AddItem(name, B_RECT_TYPE, edges, sizeof(edges), true, 1);
}

status_t BMessage::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	// The added 1 stores the terminating zero that IsValidItem demands, so an empty string is an
	// item of one byte. The field is variable-size, so its strings may differ in length.
	return AddItem(name, B_STRING_TYPE, string, static_cast<ssize_t>(strlen(string) + 1), false, 1);
}

// The string's bytes are shared with the message, not copied.
status_t BMessage::AddString(const char* name, const BString& string)
{
	const SharedBytes& bytes = string.TextAndNul();
	if (bytes.IsEmpty() || !IsValidName(name) || bytes.Size() > size_t(kMaxFlattenedSize))
		return AddString(name, string.String());
	status_t status = B_OK;
	Field* field = FieldFor(name, B_STRING_TYPE, bytes.Size(), false, 1, &status);
	if (field == nullptr)
		return status;
	if (field->count > 0) {
		field->Append(bytes.Data(), bytes.Size());
		return B_OK;
	}
	field->data = bytes;
	field->ends.push_back(static_cast<uint32>(bytes.Size()));
	field->count = 1;
	return B_OK;
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 numItems)
{
	return AddItem(name, type, data, numBytes, isFixedSize, numItems);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr || message->FlattenedSize() > kMaxFlattenedSize ||
	    !message->NestsWithin(kMaxNestingDepth))
		return B_BAD_VALUE;
	const Field* existing = FindField(name);
	if (existing != nullptr && existing->count > 0 && !existing->HoldsMessages()) {
		// A field of flattened messages takes one more.
		const std::string flat = message->FlattenedBytes();
		return AddItem(name, B_MESSAGE_TYPE, flat.data(), ssize_t(flat.size()), false, 1);
	}
	if (!IsValidName(name))
		return B_BAD_VALUE;
	// Made before the field, which may move message when message is this one.
	auto nested = std::make_shared<const Nested>(*message);
	status_t status = B_OK;
	Field* field = FieldFor(name, B_MESSAGE_TYPE, nested->flattenedSize, false, 1, &status);
	if (field == nullptr)
		return status;
	field->messages.push_back(std::move(nested));
	field->count++;
	return B_OK;
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	// Read as a byte, because data from outside may hold values other than 0 and 1; anything but 0
	// counts as true.
	uint8 byte = 0;
	// value is tested here because FindValue sees only the address of byte.
	status_t status = value == nullptr ? B_BAD_VALUE : FindValue(name, B_BOOL_TYPE, index, &byte);
	if (status == B_OK)
		*value = byte != 0;
	return status;
}

status_t BMessage::FindInt8(const char* name, int8* value) const
{
	return FindValue(name, B_INT8_TYPE, 0, value);
}

status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
	return FindValue(name, B_INT8_TYPE, index, value);
}

status_t BMessage::FindInt16(const char* name, int16* value) const
{
	return FindValue(name, B_INT16_TYPE, 0, value);
}

status_t BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
	return FindValue(name, B_INT16_TYPE, index, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
	return FindValue(name, B_INT32_TYPE, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return FindValue(name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
	return FindValue(name, B_INT64_TYPE, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
	return FindValue(name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
	return FindValue(name, B_FLOAT_TYPE, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
	return FindValue(name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindDouble(const char* name, double* value) const
{
	return FindValue(name, B_DOUBLE_TYPE, 0, value);
}

status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
	return FindValue(name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::FindPoint(const char* name, BPoint* value) const
{
	return FindPoint(name, 0, value);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* value) const
{
	// The whole array is passed as the value, so FindValue copies both floats, 8 bytes, at once.
	float coordinates[2];
	status_t status =
	    value == nullptr ? B_BAD_VALUE : FindValue(name, B_POINT_TYPE, index, &coordinates);
	if (status == B_OK)
		value->Set(coordinates[0], coordinates[1]);
	return status;
}

status_t BMessage::FindRect(const char* name, BRect* value) const
{
	return FindRect(name, 0, value);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* value) const
{
	// Left, top, right, bottom, the order in which AddRect and ReplaceRect store them.
	float edges[4];
	status_t status = value == nullptr ? B_BAD_VALUE : FindValue(name, B_RECT_TYPE, index, &edges);
	if (status == B_OK)
		value->Set(edges[0], edges[1], edges[2], edges[3]);
	return status;
}

status_t BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
	const void* data = nullptr;
	status_t status =
	    string == nullptr ? B_BAD_VALUE : FindItem(name, B_STRING_TYPE, index, &data, nullptr);
	// No copy is made: the pointer leads into the field, and *string is left alone on failure.
	if (status == B_OK)
		*string = static_cast<const char*>(data);
	return status;
}

status_t BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
	const char* text = nullptr;
	status_t status = string == nullptr ? B_BAD_VALUE : FindString(name, index, &text);
	if (status != B_OK)
		return status;
	// The text up to its first NUL, shared with the message.
	const Field* field = FindField(name);
	*string = BString(field->data.Part(field->ItemStart(index), strlen(text) + 1));
	return B_OK;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
	return FindItem(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
	return FindItem(name, type, index, data, numBytes);
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	status_t status = B_OK;
	const Field* field = FieldOfItem(name, B_MESSAGE_TYPE, index, &status);
	if (field == nullptr)
		return status;
	if (field->HoldsMessages()) {
		BMessage copy(field->messages[static_cast<size_t>(index)]->message);
		*message = std::move(copy);
		return B_OK;
	}
	// The stored form was checked, nested messages included, when it was added or read. Its
	// large items become parts of the same bytes.
	const SharedBytes item = field->data.Part(field->ItemStart(index), field->ItemSize(index));
	BMessage copy;
	status = Reader(item, Reader::Trust::kChecked).Read(&copy, kMaxNestingDepth);
	if (status == B_OK)
		*message = std::move(copy);
	return status;
}

status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
	// The Replace calls never create a field: a missing name gives B_NAME_NOT_FOUND, and a field
	// of another type B_BAD_TYPE.
	return ReplaceItem(name, B_INT16_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
	return ReplaceItem(name, B_INT32_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
	return ReplaceItem(name, B_FLOAT_TYPE, 0, &value, sizeof(value));
}

status_t BMessage::ReplaceRect(const char* name, BRect value)
{
	float edges[4] = {value.left, value.top, value.right, value.bottom};
	return ReplaceItem(name, B_RECT_TYPE, 0, edges, sizeof(edges));
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	// The new string may have another length, unless the field was created as fixed-size through
	// AddData.
	return ReplaceItem(name, B_STRING_TYPE, index, string,
	                   static_cast<ssize_t>(strlen(string) + 1));
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
	return ReplaceItem(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
	return ReplaceItem(name, type, index, data, numBytes);
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	ssize_t size = message->FlattenedSize();
	if (size > kMaxFlattenedSize)
		return B_BAD_VALUE;
	Field* field = FindField(name);
	if (field != nullptr && field->HoldsMessages() && index >= 0 && index < field->count) {
		if (!message->NestsWithin(kMaxNestingDepth))
			return B_BAD_VALUE;
		field->messages[static_cast<size_t>(index)] = std::make_shared<const Nested>(*message);
		return B_OK;
	}
	const std::string flat = message->FlattenedBytes();
	return ReplaceItem(name, B_MESSAGE_TYPE, index, flat.data(), size);
}

BPoint BMessage::DropPoint(BPoint* offset) const
{
	if (offset != nullptr)
		*offset = fDropOffset;
	return fDropPoint;
}

void BMessage::SetDropInfo(BPoint dropPoint, BPoint offset, bool sourceRemote)
{
	// The drop details belong to this object in memory only: FlattenInto does not write them, and
	// MakeEmpty and Unflatten reset them.
	fDropPoint = dropPoint;
	fDropOffset = offset;
	fWasDropped = true;
	fIsSourceRemote = sourceRemote;
}

ssize_t BMessage::FlattenedSize() const
{
	// A message without fields takes 24 bytes, the header and the checksum.
	size_t size = sHeaderSize + sChecksumSize;
	for (const Field& field : fFields)
		size += field.FlattenedSize();
	return static_cast<ssize_t>(size);
}

// Writes the flattened form into buffer, which holds FlattenedSize() bytes.
void BMessage::FlattenInto(char* buffer) const
{
	Writer(buffer).Write(*this);
}

std::string BMessage::FlattenedBytes() const
{
	std::string bytes(static_cast<size_t>(FlattenedSize()), '\0');
	FlattenInto(bytes.data());
	return bytes;
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
	ssize_t needed = FlattenedSize();
	// Refused before the first byte is written, so a buffer that is too small stays as it was.
	if (buffer == nullptr || size < needed || needed > kMaxFlattenedSize)
		return B_BAD_VALUE;
	FlattenInto(buffer);
	return B_OK;
}

status_t BMessage::Flatten(BDataIO* stream, ssize_t* size) const
{
	ssize_t needed = FlattenedSize();
	if (stream == nullptr || needed > kMaxFlattenedSize)
		return B_BAD_VALUE;
	Writer writer(stream);
	writer.Write(*this);
	const status_t status = writer.Finish();
	if (status == B_OK && size != nullptr)
		*size = needed;
	return status;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size)
{
	// Cleared before the arguments are looked at, so after any failure the message is empty with
	// what 0 and holds no old content.
	what = 0;
	MakeEmpty();
	if (buffer == nullptr || size < 0)
		return B_BAD_VALUE;
	return Reader(buffer, static_cast<size_t>(size)).Read(this, kMaxNestingDepth);
}

status_t BMessage::Unflatten(BDataIO* stream)
{
	what = 0;
	MakeEmpty();
	if (stream == nullptr)
		return B_BAD_VALUE;
	char header[sHeaderSize];
	status_t status = stream->ReadExactly(header, sHeaderSize);
	if (status != B_OK)
		return status;
	return Reader(stream, header).Read(this, kMaxNestingDepth);
}
