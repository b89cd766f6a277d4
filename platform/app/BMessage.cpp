// BMessage: fields of typed items, the platform's drop data, and the flattened form that
// BMessage.h documents.
// Implemented: fixed- and variable-size fields kept in insertion order, typed add, find and
// replace, flatten to a buffer or stream, unflatten that checks every byte before trusting it.
#include "platform/app/BMessage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <zlib.h>

#include "platform/app/FlattenedOrder.h"
#include "platform/support/BDataIO.h"
#include "platform/support/BString.h"

// Items of the numeric types are stored as the host holds them, and turned into the flattened
// form's little-endian order as they are written, and back as they are read.
namespace {

constexpr uint8 sMagic[4] = {0x89, 'N', 'M', 'S'};
constexpr uint16 sFormatVersion = 1;
constexpr size_t sHeaderSize = 20;
constexpr size_t sChecksumSize = 4;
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

uint32 Checksum(const char* data, size_t size)
{
	uLong crc = crc32(0L, Z_NULL, 0);
	return static_cast<uint32>(
	    crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

char* PutBytes(char* out, const void* data, size_t size)
{
	if (size > 0)
		memcpy(out, data, size);
	return out + size;
}

char* PutUint8(char* out, uint8 value)
{
	*out = static_cast<char>(value);
	return out + 1;
}

char* PutUint16(char* out, uint16 value)
{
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
	for (int i = 0; i < 4; i++)
		value |= static_cast<uint32>(static_cast<uint8>(in[i])) << (8 * i);
	return value;
}

bool IsValidName(const char* name)
{
	if (name == nullptr)
		return false;
	size_t length = strnlen(name, BMessage::kMaxNameLength + 1);
	return length > 0 && length <= BMessage::kMaxNameLength;
}

} // namespace

void ConvertFlattenedItems(type_code type, char* items, size_t size, std::endian host)
{
	const size_t numberSize = NumberSize(type);
	if (host == std::endian::little || numberSize == 0)
		return;
	for (size_t at = 0; at + numberSize <= size; at += numberSize)
		std::reverse(items + at, items + at + numberSize);
}

// One field: its items back to back in data. A fixed-size field's item i starts at
// i * itemSize; a variable-size field records where each item ends.
struct BMessage::Field {
	std::string name;
	type_code type = 0;
	bool fixedSize = false;
	uint32 itemSize = 0;
	int32 count = 0;
	std::vector<char> data;
	std::vector<uint32> ends;

	size_t ItemStart(int32 index) const
	{
		if (fixedSize)
			return static_cast<size_t>(index) * itemSize;
		return index == 0 ? 0 : ends[static_cast<size_t>(index) - 1];
	}
	size_t ItemSize(int32 index) const
	{
		if (fixedSize)
			return itemSize;
		return ends[static_cast<size_t>(index)] - ItemStart(index);
	}
	// Whether bytes point into this field's own storage, which an insertion may move.
	bool Holds(const char* bytes) const
	{
		std::less_equal<const char*> notAfter;
		return !data.empty() && notAfter(data.data(), bytes) &&
		       std::less<const char*>()(bytes, data.data() + data.size());
	}
	void Append(const char* bytes, size_t size)
	{
		if (Holds(bytes)) {
			std::vector<char> copy(bytes, bytes + size);
			data.insert(data.end(), copy.begin(), copy.end());
		} else {
			data.insert(data.end(), bytes, bytes + size);
		}
		if (!fixedSize)
			ends.push_back(static_cast<uint32>(data.size()));
		count++;
	}
	size_t FlattenedSize() const
	{
		size_t sizes = fixedSize ? 4 : 4 * static_cast<size_t>(count);
		return 4 + 1 + 1 + name.size() + 4 + sizes + data.size();
	}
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
	bool TakeItems(size_t size, std::vector<char>* into, const char** items);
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

bool BMessage::Reader::TakeItems(size_t size, std::vector<char>* into, const char** items)
{
	if (size > Left())
		return false;
	if (into == nullptr) {
		*items = Take(size);
		return true;
	}
	const size_t start = into->size();
	if (fStream == nullptr) {
		into->insert(into->end(), fData + fPosition, fData + fPosition + size);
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
	if (!TakeItems(size, field != nullptr ? &field->data : nullptr, &items))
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
		ConvertFlattenedItems(type, field->data.data(), field->data.size());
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
	for (uint32 i = 0; i < count; i++) {
		uint32 size = 0;
		const char* item = nullptr;
		if (!TakeUint32(&size) || (item = Take(size)) == nullptr)
			return false;
		if (!IsValidNestedItem(type, item, size, depthLeft))
			return false;
		total += size;
	}
	if (field == nullptr)
		return true;
	field->count = static_cast<int32>(count);
	field->data.reserve(total);
	field->ends.reserve(count);
	for (size_t position = start; position < fPosition;) {
		uint32 size = GetUint32(fData + position);
		field->data.insert(field->data.end(), fData + position + 4, fData + position + 4 + size);
		field->ends.push_back(static_cast<uint32>(field->data.size()));
		position += 4 + size;
	}
	// Every item of a type of numbers has its set size, a whole number of numbers.
	ConvertFlattenedItems(type, field->data.data(), field->data.size());
	return true;
}

// A stream cannot be looked ahead in: each item goes to the field as it is read and checked.
bool BMessage::Reader::ReadStreamedItems(Field* field, type_code type, uint32 count, int depthLeft)
{
	field->ends.reserve(count);
	for (uint32 i = 0; i < count; i++) {
		uint32 size = 0;
		const char* item = nullptr;
		if (!TakeUint32(&size) || !TakeItems(size, &field->data, &item) ||
		    !IsValidNestedItem(type, item, size, depthLeft))
			return false;
		field->ends.push_back(static_cast<uint32>(field->data.size()));
	}
	field->count = static_cast<int32>(count);
	ConvertFlattenedItems(type, field->data.data(), field->data.size());
	return true;
}

bool BMessage::Reader::HasDuplicates(std::vector<std::string_view>& names)
{
	std::sort(names.begin(), names.end());
	return std::adjacent_find(names.begin(), names.end()) != names.end();
}

bool BMessage::Reader::IsValidNestedItem(type_code type, const char* data, size_t size,
                                         int depthLeft) const
{
	if (fTrusted && type == B_MESSAGE_TYPE)
		return true;
	return IsValidItem(type, data, size, depthLeft);
}

bool BMessage::Reader::IsValidItem(type_code type, const char* data, size_t size, int depthLeft)
{
	size_t setSize = SetItemSize(type);
	if (setSize != 0)
		return size == setSize;
	if (type == B_STRING_TYPE)
		return size > 0 && data[size - 1] == '\0';
	if (type == B_MESSAGE_TYPE)
		return depthLeft > 0 && Reader(data, size).Read(nullptr, depthLeft - 1) == B_OK;
	return true;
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
	for (const Field& field : fFields) {
		if (field.name == name)
			return &field;
	}
	return nullptr;
}

BMessage::Field* BMessage::FindField(const char* name)
{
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
		if (index-- > 0)
			continue;
		if (nameFound != nullptr)
			*nameFound = field.name.c_str();
		if (typeFound != nullptr)
			*typeFound = field.type;
		if (countFound != nullptr)
			*countFound = field.count;
		return B_OK;
	}
	return type == B_ANY_TYPE || CountNames(type) > 0 ? B_BAD_INDEX : B_BAD_TYPE;
}

status_t BMessage::RemoveName(const char* name)
{
	const Field* field = FindField(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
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
		added.data.reserve(size * static_cast<size_t>(std::clamp(numItems, 1, 64)));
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

status_t BMessage::FindItem(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
	if (name == nullptr || data == nullptr)
		return B_BAD_VALUE;
	const Field* field = FindField(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || index >= field->count)
		return B_BAD_INDEX;
	*data = field->data.data() + field->ItemStart(index);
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
	std::vector<char> copy(bytes, bytes + size);
	size_t start = field->ItemStart(index);
	size_t oldSize = field->ItemSize(index);
	auto position = field->data.begin() + static_cast<ptrdiff_t>(start);
	position = field->data.erase(position, position + static_cast<ptrdiff_t>(oldSize));
	field->data.insert(position, copy.begin(), copy.end());
	if (!field->fixedSize) {
		for (size_t i = static_cast<size_t>(index); i < field->ends.size(); i++)
			field->ends[i] = static_cast<uint32>(field->ends[i] - oldSize + size);
	}
	return B_OK;
}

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
	return AddItem(name, B_STRING_TYPE, string, static_cast<ssize_t>(strlen(string) + 1), false, 1);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
	return AddString(name, string.String());
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 numItems)
{
	return AddItem(name, type, data, numBytes, isFixedSize, numItems);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	ssize_t size = message->FlattenedSize();
	if (size > kMaxFlattenedSize)
		return B_BAD_VALUE;
	const Field* existing = FindField(name);
	if (message == this || (existing != nullptr && existing->fixedSize)) {
		std::vector<char> flat(static_cast<size_t>(size));
		message->FlattenInto(flat.data());
		return AddItem(name, B_MESSAGE_TYPE, flat.data(), size, false, 1);
	}
	if (!IsValidName(name))
		return B_BAD_VALUE;
	// Flattened straight into the field and checked there, so that a large message is not held
	// once more on the way.
	status_t status = B_OK;
	Field* field = FieldFor(name, B_MESSAGE_TYPE, size_t(size), false, 1, &status);
	if (field == nullptr)
		return status;
	const size_t start = field->data.size();
	field->data.resize(start + size_t(size));
	message->FlattenInto(field->data.data() + start);
	if (!Reader::IsValidItem(B_MESSAGE_TYPE, field->data.data() + start, size_t(size),
	                         kMaxNestingDepth)) {
		if (existing == nullptr)
			fFields.pop_back();
		else
			field->data.resize(start);
		return B_BAD_VALUE;
	}
	field->ends.push_back(static_cast<uint32>(field->data.size()));
	field->count++;
	return B_OK;
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	uint8 byte = 0;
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
	if (status == B_OK)
		string->SetTo(text);
	return status;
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
	const void* data = nullptr;
	ssize_t size = 0;
	status_t status = FindItem(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// The stored form was checked, nested messages included, when it was added or read.
	BMessage copy;
	status =
	    Reader(static_cast<const char*>(data), static_cast<size_t>(size), Reader::Trust::kChecked)
	        .Read(&copy, kMaxNestingDepth);
	if (status == B_OK)
		*message = std::move(copy);
	return status;
}

status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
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
	std::vector<char> flat(static_cast<size_t>(size));
	message->FlattenInto(flat.data());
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
	fDropPoint = dropPoint;
	fDropOffset = offset;
	fWasDropped = true;
	fIsSourceRemote = sourceRemote;
}

ssize_t BMessage::FlattenedSize() const
{
	size_t size = sHeaderSize + sChecksumSize;
	for (const Field& field : fFields)
		size += field.FlattenedSize();
	return static_cast<ssize_t>(size);
}

// Writes the flattened form into buffer, which holds FlattenedSize() bytes; returns its size.
size_t BMessage::FlattenInto(char* buffer) const
{
	size_t size = static_cast<size_t>(FlattenedSize());
	char* out = PutBytes(buffer, sMagic, sizeof(sMagic));
	out = PutUint16(out, sFormatVersion);
	out = PutUint16(out, 0);
	out = PutUint32(out, static_cast<uint32>(size));
	out = PutUint32(out, what);
	out = PutUint32(out, static_cast<uint32>(fFields.size()));
	for (const Field& field : fFields) {
		out = PutUint32(out, field.type);
		out = PutUint8(out, field.fixedSize ? sFixedSizeFlag : 0);
		out = PutUint8(out, static_cast<uint8>(field.name.size()));
		out = PutBytes(out, field.name.data(), field.name.size());
		out = PutUint32(out, static_cast<uint32>(field.count));
		if (field.fixedSize) {
			out = PutUint32(out, field.itemSize);
			out = PutBytes(out, field.data.data(), field.data.size());
			ConvertFlattenedItems(field.type, out - field.data.size(), field.data.size());
			continue;
		}
		for (int32 i = 0; i < field.count; i++) {
			size_t itemSize = field.ItemSize(i);
			out = PutUint32(out, static_cast<uint32>(itemSize));
			out = PutBytes(out, field.data.data() + field.ItemStart(i), itemSize);
			ConvertFlattenedItems(field.type, out - itemSize, itemSize);
		}
	}
	PutUint32(out, Checksum(buffer, size - sChecksumSize));
	return size;
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
	ssize_t needed = FlattenedSize();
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
	std::vector<char> flat(static_cast<size_t>(needed));
	FlattenInto(flat.data());
	status_t status = stream->WriteExactly(flat.data(), flat.size());
	if (status == B_OK && size != nullptr)
		*size = needed;
	return status;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size)
{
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
