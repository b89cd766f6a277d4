// BMessage: a `what` code and named fields of typed items, the unit of event delivery,
// archiving, the clipboard, drag and drop and the settings file; and its flattened form.
#pragma once

#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"
#include "platform/support/SupportDefs.h"

class BDataIO;
class BString;

// Fields keep the order in which they were first added; a field holds one or more items, all of
// the field's type code. The typed adders make fixed-size fields (every item the same size);
// AddString and AddMessage make variable-size ones; AddData takes either.
//
// Finds return B_OK, B_NAME_NOT_FOUND for a missing field, B_BAD_TYPE for a field of another
// type, B_BAD_INDEX past the last item, B_BAD_VALUE for a null argument. A failed find leaves
// its output untouched, so callers can keep a default. Adds return B_BAD_TYPE when the field
// exists with another type, B_BAD_VALUE for a new field beyond kMaxFieldCount, an empty or
// over-long name, an item of the wrong
// size for its type or for a fixed-size field, a string item without its NUL, or a message item
// that is not a well-formed flattened message or would nest deeper than kMaxNestingDepth. Items of
// these types have a set size: bool and int8 1, int16 2, int32 and float 4, int64, double and point
// 8, rect 16.
//
// Copies of a message, the messages taken out of it and the strings found in it share the bytes
// of its items until one of them changes, and a message added with AddMessage is kept as a
// message until it is flattened: a large item costs its bytes once however far it is passed.
//
// Drop data (WasDropped, DropPoint, IsSourceRemote) is set by the platform when it delivers a
// dropped message; it is copied with the message but is not part of the flattened form.
//
// Flattened form, all integers little-endian on every host (a file reads back alike on any
// machine), no padding:
//
//   header, 20 bytes
//     0   4  magic: the bytes 0x89 'N' 'M' 'S'
//     4   2  format version: 1
//     6   2  reserved: 0
//     8   4  total size in bytes of the flattened message, header and checksum included
//    12   4  what
//    16   4  number of fields
//   each field, in order
//         4  type code
//         1  flags: bit 0 set for a fixed-size field; the other bits 0
//         1  name length n, 1 to 255
//         n  the name's bytes, without NUL, holding no NUL
//         4  item count c, 1 to 2^31 - 1
//         fixed size:    4  item size s; then c items of s bytes each
//         variable size: c times { 4  item size s; s bytes }
//   checksum
//         4  CRC-32 (the zlib polynomial) of every byte before it
//
// Item bytes: integers, floats and doubles little-endian, whatever the host's order; a point is x then y as floats; a rect
// is left, top, right, bottom as floats; a bool is one byte, non-zero for true; a string is its
// bytes followed by one NUL; a nested message is its own complete flattened form (header and
// checksum included); every other type is raw bytes. No two fields share a name.
//
// Unflatten accepts exactly this form and nothing else, so flattening what it produced gives the
// same bytes. It checks every length against the input before it reads or allocates, accepts
// at most kMaxFlattenedSize bytes, kMaxFieldCount fields in each message and kMaxNestingDepth
// levels of nested messages, and fails
// with B_BAD_DATA on anything else: a wrong magic or version, a truncation, trailing bytes, a
// checksum mismatch, a malformed or duplicate field. A failed Unflatten leaves the message
// empty (what 0, no fields).
class BMessage {
public:
	static constexpr ssize_t kMaxFlattenedSize = 64 * 1024 * 1024;
	static constexpr int kMaxNestingDepth = 32;
	// Fields of one message. An archive has some dozens; in memory a field costs a record and
	// its own allocations, many times the bytes a tiny one takes in the flattened form, so
	// without a bound a file of tiny fields would cost many times its size to read.
	static constexpr int32 kMaxFieldCount = 1024;
	static constexpr int kMaxNameLength = 255;

	uint32 what = 0;

	BMessage();
	explicit BMessage(uint32 what);
	BMessage(const BMessage& other);
	BMessage(BMessage&& other) noexcept;
	BMessage& operator=(const BMessage& other);
	BMessage& operator=(BMessage&& other) noexcept;
	~BMessage();

	// Fields.
	// type B_ANY_TYPE counts every field.
	int32 CountNames(type_code type) const;
	bool IsEmpty() const;
	// Removes every field and the drop data; keeps what.
	void MakeEmpty();
	// The type and item count of the named field.
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	// The index-th field (in field order) among those of type (B_ANY_TYPE for all). The name
	// stays valid until the message changes.
	status_t GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
	                 int32* countFound = nullptr) const;
	status_t RemoveName(const char* name);

	// Adding an item appends it to the named field, creating the field at the end.
	status_t AddBool(const char* name, bool value);
	status_t AddInt8(const char* name, int8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddPoint(const char* name, BPoint value);
	status_t AddRect(const char* name, BRect value);
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);
	// Copies numBytes bytes. isFixedSize applies when the field is created; numItems is only a
	// hint of how many items the field will hold.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
	                 bool isFixedSize = true, int32 numItems = 1);
	// Stores a copy of message, without its drop data: later changes to message do not show.
	status_t AddMessage(const char* name, const BMessage* message);

	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindPoint(const char* name, BPoint* value) const;
	status_t FindPoint(const char* name, int32 index, BPoint* value) const;
	status_t FindRect(const char* name, BRect* value) const;
	status_t FindRect(const char* name, int32 index, BRect* value) const;
	// The string stays valid until the message changes.
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;
	// type B_ANY_TYPE matches a field of any type. The data stays valid until the message
	// changes.
	status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
	                  ssize_t* numBytes) const;
	// Replaces *message with a copy of the stored one.
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;

	// Replacing overwrites an existing item; the forms without an index replace the first.
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceRect(const char* name, BRect value);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
	                     ssize_t numBytes);
	status_t ReplaceMessage(const char* name, const BMessage* message);
	status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);

	// Drop data.
	bool WasDropped() const { return fWasDropped; }
	bool IsSourceRemote() const { return fWasDropped && fIsSourceRemote; }
	// Where the message was dropped, in screen coordinates; offset, when given, receives the
	// point within the dragged rectangle that the pointer held. B_ORIGIN for a message that was
	// not dropped.
	BPoint DropPoint(BPoint* offset = nullptr) const;
	// For the platform: marks the message as delivered by a drop at dropPoint, from another
	// process when sourceRemote is true.
	void SetDropInfo(BPoint dropPoint, BPoint offset, bool sourceRemote);

	// Flattened form (see above).
	ssize_t FlattenedSize() const;
	// B_BAD_VALUE when the buffer is smaller than FlattenedSize(), or the message is larger
	// than kMaxFlattenedSize.
	status_t Flatten(char* buffer, ssize_t size) const;
	// Writes the flattened form to stream; size, when given, receives the number of bytes.
	status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
	// The input must be exactly one flattened message of size bytes.
	status_t Unflatten(const char* buffer, ssize_t size);
	// Reads one flattened message, which must end the stream.
	status_t Unflatten(BDataIO* stream);

private:
	struct Nested;
	struct Field;
	class Reader;
	class Writer;

	const Field* FindField(const char* name) const;
	Field* FindField(const char* name);
	status_t AddItem(const char* name, type_code type, const void* data, ssize_t numBytes,
	                 bool isFixedSize, int32 numItems);
	// The field an item of type and size goes to, made when name is new (name must be valid);
	// null, with *status set, when no such item may be added.
	Field* FieldFor(const char* name, type_code type, size_t size, bool isFixedSize,
	                int32 numItems, status_t* status);
	// The field of the named item of type (B_ANY_TYPE for any) at index; null, with *status set
	// as a find returns it, when there is none.
	const Field* FieldOfItem(const char* name, type_code type, int32 index, status_t* status) const;
	status_t FindItem(const char* name, type_code type, int32 index, const void** data,
	                  ssize_t* numBytes) const;
	status_t ReplaceItem(const char* name, type_code type, int32 index, const void* data,
	                     ssize_t numBytes);
	template <typename T>
	status_t FindValue(const char* name, type_code type, int32 index, T* value) const;
	void FlattenInto(char* buffer) const;
	std::string FlattenedBytes() const;
	// Whether the messages nested in this one nest no deeper than depthLeft levels, this one's
	// own included.
	bool NestsWithin(int depthLeft) const;

	std::vector<Field> fFields;
	BPoint fDropPoint;
	BPoint fDropOffset;
	bool fWasDropped = false;
	bool fIsSourceRemote = false;
};
