// The flattened form of BMessage: round trips of every type, the documented byte layout, a file
// of known bytes and the byte order of a big-endian host, and
// Unflatten's refusal of damaged input (truncations, flipped bits, trailing bytes, lying
// lengths, malformed fields, too deep nesting), after which the message is empty.
#include "platform/app/BMessage.h"
#include "platform/app/FlattenedOrder.h"
#include "platform/storage/BFile.h"
#include "platform/support/BDataIO.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests the byte form of BMessage from both sides: messages built with the API are flattened and
// read back, and byte strings put together by hand are compared with Flatten's output or given to
// Unflatten. The hand-made ones come from Encode, which lets a test falsify one header value and
// still get a matching checksum, so a refusal can be traced to the structure and not to the
// checksum. Flat and Unflatten carry nearly all the buffer tests, StringIO drives the stream
// versions in short pieces, and a file of known bytes and forced byte-order conversions cover
// hosts of either endianness. A refused input must leave the target message empty, so those tests
// mostly fill it first.
std::string Flat(const BMessage& message)
{
	// The buffer is exactly FlattenedSize bytes, so a Flatten that needs more than it announced
	// fails here.
	std::string flat(static_cast<size_t>(message.FlattenedSize()), '\0');
	// EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and so do
	// not compile in a function that returns a string. After a failure the caller still gets the
	// buffer.
	EXPECT_EQ(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
	return flat;
}

status_t Unflatten(BMessage* message, const std::string& bytes)
{
	return message->Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
}

// A message shaped like the settings file: a window archive holding a view archive, then the
// version, plus one field of every other type.
BMessage SettingsLikeMessage()
{
	BMessage view;
	view.AddString("class", "CalcView");
	view.AddString("add_on", "application/x-vnd.zentrel-numilo");
	view.AddRect("_frame", BRect(0, 0, 220, 140));
	view.AddString("_name", "calcView");
	view.AddInt32("_resize_mode", 0x1234);
	view.AddInt16("cols", 5);
	view.AddInt16("rows", 4);
	view.AddFloat("width", 220);
	view.AddFloat("height", 140);
	const uint8 base[4] = {51, 102, 152, 255};
	view.AddData("rgbBaseColor", B_RGB_COLOR_TYPE, base, 4);
	const uint8 options[2] = {1, 0};
	view.AddData("options", B_RAW_TYPE, options, 2);
	view.AddString("displayText", "");
	view.AddString("calcDesc", "7 8 9 ( ) 4 5 6 * / 1 2 3 + - 0 . BS = C");

	BMessage window;
	window.AddString("class", "CalcWindow");
	window.AddRect("_frame", BRect(402, 314, 622, 454));
	window.AddString("_title", "Numilo");
	window.AddInt32("_type", 1);
	window.AddMessage("_views", &view);

	BMessage settings;
	settings.AddMessage("window", &window);
	settings.AddInt32("vers", 200);
	settings.AddBool("flag", true);
	settings.AddInt8("byte", -3);
	settings.AddInt64("big", 1LL << 40);
	settings.AddDouble("double", -0.5);
	settings.AddPoint("where", BPoint(7, 8));
	// Zero-length items are legal for raw data. Here the field's only item is empty, while
	// "varied" below holds one of 3 bytes and one of 0, passed with false because its items differ
	// in length.
	settings.AddData("empty", B_MIME_TYPE, nullptr, 0);
	settings.AddData("varied", B_RAW_TYPE, "abc", 3, false);
	settings.AddData("varied", B_RAW_TYPE, "", 0, false);
	settings.AddString("words", "one");
	settings.AddString("words", "");
	return settings;
}

TEST(FlattenRoundTrip, EveryFieldComesBackInOrderAndFlattensToTheSameBytes)
{
	BMessage settings = SettingsLikeMessage();
	settings.what = 0x01020304;
	std::string flat = Flat(settings);

	BMessage back;
	ASSERT_EQ(Unflatten(&back, flat), B_OK);
	EXPECT_EQ(back.what, 0x01020304u);
	// Comparing the bytes covers every value at once; the walk over names and types below tells
	// which field moved or changed when this fails.
	EXPECT_EQ(Flat(back), flat);
	// ASSERT, because the loop asks both messages for the same indexes and needs the counts to
	// agree.
	ASSERT_EQ(back.CountNames(B_ANY_TYPE), settings.CountNames(B_ANY_TYPE));
	for (int32 i = 0; i < settings.CountNames(B_ANY_TYPE); i++) {
		const char* expected = nullptr;
		const char* actual = nullptr;
		type_code expectedType = 0;
		type_code actualType = 0;
		settings.GetInfo(B_ANY_TYPE, i, &expected, &expectedType);
		back.GetInfo(B_ANY_TYPE, i, &actual, &actualType);
		EXPECT_STREQ(actual, expected);
		EXPECT_EQ(actualType, expectedType);
	}

	BMessage window;
	BMessage view;
	ASSERT_EQ(back.FindMessage("window", &window), B_OK);
	ASSERT_EQ(window.FindMessage("_views", &view), B_OK);
	const char* text = nullptr;
	ASSERT_EQ(view.FindString("displayText", &text), B_OK);
	EXPECT_STREQ(text, "");
	const void* data = nullptr;
	// Starts at -1 so that the 0 expected below can only come from FindData.
	ssize_t size = -1;
	ASSERT_EQ(back.FindData("empty", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 0);
	ASSERT_EQ(back.FindData("varied", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(size, 0);
	ASSERT_EQ(back.FindString("words", 1, &text), B_OK);
	EXPECT_STREQ(text, "");
	int64 big = 0;
	EXPECT_EQ(back.FindInt64("big", &big), B_OK);
	EXPECT_EQ(big, 1LL << 40);
}

TEST(FlattenRoundTrip, AnEmptyMessageIsTwentyFourBytes)
{
	BMessage empty(B_QUIT_REQUESTED);
	std::string flat = Flat(empty);
	// The header takes 20 bytes (4 of signature, 2 of version, 2 reserved, 4 of total size, 4 of
	// what, 4 of field count) and the checksum 4.
	EXPECT_EQ(flat.size(), 24u);
	BMessage back;
	ASSERT_EQ(Unflatten(&back, flat), B_OK);
	EXPECT_EQ(back.what, B_QUIT_REQUESTED);
	EXPECT_TRUE(back.IsEmpty());
}

TEST(FlattenRoundTrip, FlattenRefusesASmallBuffer)
{
	BMessage message = SettingsLikeMessage();
	// One byte less than needed, the nearest size that must be refused.
	std::string flat(static_cast<size_t>(message.FlattenedSize()) - 1, '\0');
	EXPECT_EQ(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_BAD_VALUE);
}

// Hand-made encodings following the layout documented in BMessage.h.
std::string U16(uint16 value)
{
	// Shifts and masks give the low byte first on any host: 0x1234 becomes 34 12. Copying the
	// value's memory would make the expected bytes depend on the machine running the test.
	return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

std::string U32(uint32 value)
{
	// The low half goes first, so 0x11223344 becomes 44 33 22 11.
	return U16(static_cast<uint16>(value & 0xffff)) + U16(static_cast<uint16>(value >> 16));
}

// The parts of a flattened message before they are joined. The defaults describe a valid message,
// so a test changes only the value it wants wrong. The fields are strings already encoded by Field
// or FixedField. The two overrides are 64 bits wide so that -1 can mean "not set" while every
// 32-bit value, 0xffffffff included, can still be written.
struct Encoding {
	uint32 what = 0;
	std::vector<std::string> fields;
	int64 fieldCount = -1; // the real count when negative
	uint16 version = 1;
	uint16 reserved = 0;
	uint32 sizeDelta = 0; // added to the true total size
	int64 size = -1;      // replaces the total size when not negative
};

// Joins header, fields and checksum. The checksum is computed last, over the header as falsified,
// so it matches however wrong the size, version or count is. Changing that order would make the
// malformed cases fail on the checksum and prove nothing about the other checks.
std::string Encode(const Encoding& encoding)
{
	std::string body;
	for (const std::string& field : encoding.fields)
		body += field;
	uint32 count = encoding.fieldCount < 0 ? static_cast<uint32>(encoding.fields.size())
	                                       : static_cast<uint32>(encoding.fieldCount);
	// The total counts the 20 header bytes, the fields and the 4 checksum bytes, so it is 24
	// without fields. The delta is added modulo 2^32: 0xffffffff makes the total one too small.
	uint32 size = encoding.size >= 0
	                  ? static_cast<uint32>(encoding.size)
	                  : static_cast<uint32>(20 + body.size() + 4) + encoding.sizeDelta;
	std::string flat = std::string("\x89NMS", 4) + U16(encoding.version) + U16(encoding.reserved) +
	                   U32(size) + U32(encoding.what) + U32(count) + body;
	// The inner call with Z_NULL returns zlib's starting value for a checksum.
	uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(flat.data()),
	                  static_cast<uInt>(flat.size()));
	return flat + U32(static_cast<uint32>(crc));
}

// A field is its type, a flags byte, one byte of name length, the name without a terminator, the
// item count and the items. The length byte limits names to 255 bytes. Nothing is checked against
// the items, which lets the malformed cases lie about the count or the flags.
std::string Field(type_code type, uint8 flags, const std::string& name, uint32 count,
                  const std::string& items)
{
	return U32(type) + std::string(1, static_cast<char>(flags)) +
	       std::string(1, static_cast<char>(name.size())) + name + U32(count) + items;
}

// Flag 1 marks items of one size, which is then written once ahead of them all. An int32 field
// named "n" with one item takes 4 + 1 + 1 + 1 + 4 + 4 + 4 = 19 bytes.
std::string FixedField(type_code type, const std::string& name, uint32 count, uint32 itemSize,
                       const std::string& items)
{
	return Field(type, 1, name, count, U32(itemSize) + items);
}

// In a field without flag 1 every item carries its own length, so "ab" with its NUL becomes 03 00
// 00 00 and three bytes.
std::string Item(const std::string& bytes)
{
	return U32(static_cast<uint32>(bytes.size())) + bytes;
}

TEST(FlattenLayout, FlattenWritesTheDocumentedBytes)
{
	BMessage message(0x11223344);
	message.AddInt32("vers", 200);
	message.AddInt32("vers", -1);
	message.AddString("s", "ab");
	message.AddString("s", "");

	Encoding expected;
	expected.what = 0x11223344;
	// The NUL of a string counts in its length, so the empty string is an item of one byte. The
	// explicit lengths are needed because a std::string made from a plain literal stops at the
	// first NUL. The fields take 26 and 23 bytes, the whole message 73.
	expected.fields = {
	    FixedField(B_INT32_TYPE, "vers", 2, 4, U32(200) + U32(0xffffffff)),
	    Field(B_STRING_TYPE, 0, "s", 2, Item(std::string("ab\0", 3)) + Item(std::string(1, '\0')))};
	EXPECT_EQ(Flat(message), Encode(expected));
}

TEST(FlattenLayout, NestedMessagesAreCompleteFlattenedMessages)
{
	BMessage inner(7);
	inner.AddBool("b", false);
	BMessage outer;
	outer.AddMessage("m", &inner);

	Encoding innerEncoding;
	innerEncoding.what = 7;
	innerEncoding.fields = {FixedField(B_BOOL_TYPE, "b", 1, 1, std::string(1, '\0'))};
	Encoding outerEncoding;
	// The item is the inner message with its own header and checksum: 40 bytes inside an outer
	// message of 79.
	outerEncoding.fields = {Field(B_MESSAGE_TYPE, 0, "m", 1, Item(Encode(innerEncoding)))};
	EXPECT_EQ(Flat(outer), Encode(outerEncoding));
}

// Every failed Unflatten leaves the message empty, whatever it held before.
class DamagedInput : public testing::Test {
protected:
	void ExpectRejected(const std::string& bytes)
	{
		// Both the what code and a field are set beforehand, so a failure that returns early
		// without clearing the message is noticed.
		BMessage message(B_MIME_DATA);
		message.AddString("old", "content");
		EXPECT_LT(Unflatten(&message, bytes), 0);
		EXPECT_EQ(message.what, 0u);
		EXPECT_TRUE(message.IsEmpty());
	}
};

TEST_F(DamagedInput, EveryTruncationFails)
{
	std::string flat = Flat(SettingsLikeMessage());
	// Every proper prefix is tried, from no bytes at all to all but the last one.
	for (size_t length = 0; length < flat.size(); length++) {
		SCOPED_TRACE(length);
		ExpectRejected(flat.substr(0, length));
	}
}

TEST_F(DamagedInput, EveryFlippedBitFails)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
	GTEST_SKIP() << "fuzzing builds do not test the checksum";
#endif
	std::string flat = Flat(SettingsLikeMessage());
	// bit / 8 picks the byte and bit % 8 the bit in it: bit 19 is bit 3 of byte 2. Many flips
	// leave a well-formed message, such as one that turns the version 200 into 201, and only the
	// checksum can tell those.
	for (size_t bit = 0; bit < flat.size() * 8; bit++) {
		std::string damaged = flat;
		damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
		BMessage message;
		// ASSERT stops at the first accepted flip, which keeps a broken checksum from reporting
		// thousands of failures.
		ASSERT_LT(Unflatten(&message, damaged), 0) << "bit " << bit;
		ASSERT_TRUE(message.IsEmpty());
	}
}

TEST_F(DamagedInput, TrailingBytesFail)
{
	std::string flat = Flat(SettingsLikeMessage());
	// The size in the header still gives the length of the first message, so neither a stray byte
	// nor a second complete message may follow it.
	ExpectRejected(flat + '\0');
	ExpectRejected(flat + flat);
}

TEST_F(DamagedInput, ANullBufferOrNegativeSizeFails)
{
	BMessage message;
	EXPECT_EQ(message.Unflatten(nullptr, 10), B_BAD_VALUE);
	std::string flat = Flat(message);
	EXPECT_EQ(message.Unflatten(flat.data(), -1), B_BAD_VALUE);
}

// The text names the case in a failure's trace; the encoding is what Encode turns into bytes.
struct MalformedCase {
	const char* what;
	Encoding encoding;
};

// Each encoding carries a correct checksum, so only the structural checks can catch it.
std::vector<MalformedCase> MalformedCases()
{
	std::string int32Field = FixedField(B_INT32_TYPE, "n", 1, 4, U32(1));
	// Sets the fields alone and leaves a correct header around them.
	auto with = [](std::vector<std::string> fields) {
		Encoding encoding;
		encoding.fields = std::move(fields);
		return encoding;
	};
	// The damage is either in the field itself or, for cases 0 to 6 apart from the duplicate names
	// that follow them, in the header values set below. Some are subtle: flag 3 is the known flag
	// 1 plus an unknown bit; the fixed strings are "a" with its NUL and then "bc" without one, so
	// checking the first item is not enough; the last case gives a name length of 255 with two
	// bytes left.
	std::vector<MalformedCase> cases = {
	    {"size claims 4 GiB", with({int32Field})},
	    {"size one short", with({int32Field})},
	    {"version 2", with({int32Field})},
	    {"reserved bits set", with({int32Field})},
	    {"more fields than present", with({int32Field})},
	    {"fewer fields than present",
	     with({int32Field, FixedField(B_INT32_TYPE, "m", 1, 4, U32(2))})},
	    {"field count beyond the input", with({int32Field})},
	    {"duplicate names", with({int32Field, FixedField(B_INT32_TYPE, "n", 1, 4, U32(2))})},
	    {"empty name", with({FixedField(B_INT32_TYPE, "", 1, 4, U32(1))})},
	    {"NUL in name", with({FixedField(B_INT32_TYPE, std::string("a\0b", 3), 1, 4, U32(1))})},
	    {"unknown flag", with({Field(B_INT32_TYPE, 3, "n", 1, U32(4) + U32(1))})},
	    {"no items", with({FixedField(B_RAW_TYPE, "n", 0, 4, "")})},
	    {"item count 4 billion", with({FixedField(B_RAW_TYPE, "n", 0xffffffff, 1, "x")})},
	    {"fixed item size 4 GiB", with({FixedField(B_RAW_TYPE, "n", 1, 0xffffffff, "x")})},
	    {"variable item size 4 GiB", with({Field(B_RAW_TYPE, 0, "n", 1, U32(0xffffffff) + "x")})},
	    {"int32 of three bytes", with({FixedField(B_INT32_TYPE, "n", 1, 3, "abc")})},
	    {"rect of eight bytes", with({FixedField(B_RECT_TYPE, "n", 1, 8, std::string(8, 'r'))})},
	    {"string without NUL", with({Field(B_STRING_TYPE, 0, "s", 1, Item("abc"))})},
	    {"empty string item", with({Field(B_STRING_TYPE, 0, "s", 1, Item(""))})},
	    {"fixed strings without NUL",
	     with({FixedField(B_STRING_TYPE, "s", 2, 2, std::string("a\0bc", 4))})},
	    {"message item that is not one", with({Field(B_MESSAGE_TYPE, 0, "m", 1, Item("abc"))})},
	    {"name length past the end", with({U32(B_RAW_TYPE) + std::string("\x00\xff", 2) + "ab"})},
	};
	// These lines find their cases by position, so a case inserted among the first seven must move
	// the indexes too, or the wrong encoding is damaged.
	cases[0].encoding.size = 0xffffffff;
	// The true total is 24 + 19 = 43 bytes, and the header says 42.
	cases[1].encoding.sizeDelta = static_cast<uint32>(-1);
	cases[2].encoding.version = 2;
	cases[3].encoding.reserved = 1;
	cases[4].encoding.fieldCount = 2;
	// Two fields are present and one is counted, so the second is left over between the last
	// counted field and the checksum.
	cases[5].encoding.fieldCount = 1;
	cases[6].encoding.fieldCount = 0xffffffff;
	return cases;
}

TEST_F(DamagedInput, MalformedFieldsFailDespiteAValidChecksum)
{
	for (const MalformedCase& malformed : MalformedCases()) {
		SCOPED_TRACE(malformed.what);
		ExpectRejected(Encode(malformed.encoding));
	}
}

// A message nested kMaxNestingDepth levels below the top is the deepest accepted.
std::string NestedEncoding(int levels)
{
	// Builds from the inside out, because each level holds the finished bytes of the one below,
	// with their size and checksum. Zero levels give a plain empty message of 24 bytes; each
	// further level adds 39, so one level gives 63.
	Encoding innermost;
	std::string flat = Encode(innermost);
	for (int i = 0; i < levels; i++) {
		Encoding outer;
		outer.fields = {Field(B_MESSAGE_TYPE, 0, "m", 1, Item(flat))};
		flat = Encode(outer);
	}
	return flat;
}

TEST_F(DamagedInput, NestingDeeperThanTheLimitFails)
{
	BMessage message;
	// The limit itself must be accepted and one level more refused, which pins the comparison on
	// both sides.
	EXPECT_EQ(Unflatten(&message, NestedEncoding(BMessage::kMaxNestingDepth)), B_OK);
	ExpectRejected(NestedEncoding(BMessage::kMaxNestingDepth + 1));
	ExpectRejected(NestedEncoding(1000));
}

// kMaxFieldCount tiny fields, each an int8 named by its number.
std::string ManyFieldsEncoding(int32 count)
{
	// Numbers as names keep the fields distinct; repeated names would be refused for that reason
	// and hide the limit on the count.
	Encoding encoding;
	for (int32 i = 0; i < count; i++)
		encoding.fields.push_back(
		    FixedField(B_INT8_TYPE, std::to_string(i), 1, 1, std::string(1, '\0')));
	return Encode(encoding);
}

TEST_F(DamagedInput, MoreFieldsThanTheLimitFailAndCannotBeAdded)
{
	BMessage message;
	ASSERT_EQ(Unflatten(&message, ManyFieldsEncoding(BMessage::kMaxFieldCount)), B_OK);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), BMessage::kMaxFieldCount);
	// The message is now full. Only a new name is refused; the field "0" exists already, so adding
	// to it does not raise the number of fields.
	EXPECT_EQ(message.AddInt8("one more", 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddInt8("0", 1), B_OK) << "a field that exists takes more items";
	ExpectRejected(ManyFieldsEncoding(BMessage::kMaxFieldCount + 1));
}

TEST(FlattenNesting, AddMessageRefusesToBuildWhatUnflattenWouldRefuse)
{
	BMessage message;
	ASSERT_EQ(Unflatten(&message, NestedEncoding(BMessage::kMaxNestingDepth)), B_OK);
	BMessage outer;
	// The message is already as deep as allowed, and wrapping it would make it one level deeper.
	// The message taken out of it next is one level shallower and just fits.
	EXPECT_EQ(outer.AddMessage("m", &message), B_BAD_VALUE);
	BMessage inner;
	ASSERT_EQ(message.FindMessage("m", &inner), B_OK);
	EXPECT_EQ(outer.AddMessage("m", &inner), B_OK);
	// Refused beside an item already there, it leaves the field as it was.
	const std::string before = Flat(outer);
	EXPECT_EQ(outer.AddMessage("m", &message), B_BAD_VALUE);
	EXPECT_EQ(Flat(outer), before);
	// The same refusal for a name not yet there: a field created before the check and left without
	// items would show in the bytes.
	EXPECT_EQ(outer.AddMessage("n", &message), B_BAD_VALUE);
	EXPECT_EQ(Flat(outer), before);
}

// A stream over a string, reading at most chunk bytes per call.
class StringIO : public BDataIO {
public:
	// Seven bytes per call by default is no multiple of the 2- and 4-byte numbers, so reads and
	// writes break off inside them and the caller has to continue where it stopped.
	explicit StringIO(std::string bytes = {}, size_t chunk = 7)
	    : fBytes(std::move(bytes)), fChunk(chunk)
	{
	}
	ssize_t Read(void* buffer, size_t size) override
	{
		// The position never passes the end, so the subtraction cannot wrap. At the end the count
		// is 0, which tells the reader that the stream is over.
		size_t count = std::min({size, fChunk, fBytes.size() - fPosition});
		memcpy(buffer, fBytes.data() + fPosition, count);
		fPosition += count;
		return static_cast<ssize_t>(count);
	}
	ssize_t Write(const void* buffer, size_t size) override
	{
		// May take less than was offered; the caller must write the rest in further calls. Writing
		// appends and does not move the reading position.
		size_t count = std::min(size, fChunk);
		fBytes.append(static_cast<const char*>(buffer), count);
		return static_cast<ssize_t>(count);
	}
	const std::string& Bytes() const { return fBytes; }

private:
	std::string fBytes;
	size_t fChunk;
	size_t fPosition = 0;
};

TEST(FlattenStream, RoundTripThroughShortReadsAndWrites)
{
	BMessage settings = SettingsLikeMessage();
	StringIO stream;
	ssize_t size = 0;
	ASSERT_EQ(settings.Flatten(&stream, &size), B_OK);
	// The size reported is the sum over all the short writes, not that of the last one.
	EXPECT_EQ(size, settings.FlattenedSize());
	EXPECT_EQ(stream.Bytes(), Flat(settings));

	StringIO input(stream.Bytes());
	BMessage back;
	ASSERT_EQ(back.Unflatten(&input), B_OK);
	EXPECT_EQ(Flat(back), Flat(settings));
}

// Larger than a stream is read ahead in: a long item read straight into place, many small
// ones across the read-ahead's edges, each byte summed into the checksum on the way.
TEST(FlattenStream, LargeMessagesRoundTripAndADamagedByteAnywhereFails)
{
	BMessage large = SettingsLikeMessage();
	large.AddString("long", std::string(300 * 1024, '7').c_str());
	// 40000 items of one byte in a single field; the cast wraps the values every 256. The strings
	// below need a length for every item instead.
	for (int32 i = 0; i < 40000; i++)
		large.AddInt8("tiny", int8(i));
	for (int32 i = 0; i < 20000; i++)
		large.AddString("short", std::to_string(i).c_str());
	const std::string flat = Flat(large);
	// With a chunk as long as the input the stream never cuts a read short, unlike in the test
	// above.
	StringIO input(flat, flat.size());
	BMessage back;
	ASSERT_EQ(back.Unflatten(&input), B_OK);
	EXPECT_EQ(Flat(back), flat);

	// One place near the front, two in the middle, and the last byte before the 4 bytes of
	// checksum.
	for (size_t at : {size_t(100), flat.size() / 3, flat.size() / 2, flat.size() - 5}) {
		std::string damaged = flat;
		damaged[at] = char(damaged[at] ^ 0x10);
		StringIO damagedInput(damaged, damaged.size());
		EXPECT_LT(back.Unflatten(&damagedInput), 0) << "byte " << at;
		EXPECT_TRUE(back.IsEmpty());
	}
}

TEST(FlattenStream, DamagedStreamsFailAndLeaveTheMessageEmpty)
{
	std::string flat = Flat(SettingsLikeMessage());
	// An empty message whose header claims 60 MiB more than its 24 bytes, and below one claiming 4
	// GiB less a byte. The stream ends long before either size is reached.
	Encoding huge;
	huge.sizeDelta = 60 * 1024 * 1024;
	Encoding enormous;
	enormous.size = 0xffffffff;
	// In order: nothing at all, an end within the header, a checksum lacking its last byte, a byte
	// too many, and the two false sizes. The extra byte shows that a message must fill its stream
	// to the end.
	for (const std::string& bytes :
	     {std::string(), flat.substr(0, 10), flat.substr(0, flat.size() - 1), flat + "x",
	      Encode(huge), Encode(enormous)}) {
		StringIO input(bytes);
		BMessage message(1);
		message.AddInt32("old", 1);
		EXPECT_LT(message.Unflatten(&input), 0);
		EXPECT_TRUE(message.IsEmpty());
		EXPECT_EQ(message.what, 0u);
	}
}

} // namespace

namespace {

std::string KnownMessageBytes()
{
	std::string bytes;
	BFile file(NUMILO_KNOWN_MESSAGE, B_READ_ONLY);
	char buffer[4096];
	ssize_t read;
	// Zero and an error both end the loop, so a file that cannot be read gives an empty string,
	// which the test refuses before it compares anything.
	while ((read = file.Read(buffer, sizeof(buffer))) > 0)
		bytes.append(buffer, static_cast<size_t>(read));
	return bytes;
}

// The message known-message.py wrote from the documented format, built with the message API.
BMessage KnownMessage()
{
	// The fields must be added in the file's order, because the test compares whole byte strings.
	// The integers have a different value in each byte, so a wrong byte order cannot pass
	// unnoticed.
	BMessage nested(four_char_code("vers"));
	nested.AddInt32("vers", 200);
	BMessage known(four_char_code("Test"));
	known.AddInt16("int16", 0x0102);
	known.AddInt32("int32", 0x01020304);
	known.AddInt32("int32", -2);
	known.AddInt64("int64", 0x0102030405060708);
	known.AddFloat("float", 1.5f);
	known.AddDouble("double", -0.25);
	known.AddPoint("point", BPoint(1, 2));
	known.AddRect("rect", BRect(1, 2, 3, 4));
	known.AddBool("bool", true);
	known.AddString("string", "hello");
	known.AddMessage("message", &nested);
	return known;
}

} // namespace

// A file of known bytes, written without this code: its numbers are little-endian, and they
// read back as the same values on any host; flattening the same message gives the same bytes.
TEST(FlattenedByteOrder, KnownFileReadsBackAndIsWrittenAlike)
{
	const std::string bytes = KnownMessageBytes();
	ASSERT_FALSE(bytes.empty());
	BMessage read;
	ASSERT_EQ(Unflatten(&read, bytes), B_OK);
	EXPECT_EQ(read.what, four_char_code("Test"));
	int16 int16Value = 0;
	int32 int32Values[2] = {};
	int64 int64Value = 0;
	float floatValue = 0;
	double doubleValue = 0;
	BPoint point;
	BRect rect;
	bool boolValue = false;
	// Points into the message after FindString, so it is good only while that message lives
	// unchanged.
	const char* string = nullptr;
	BMessage nested;
	int32 version = 0;
	EXPECT_EQ(read.FindInt16("int16", &int16Value), B_OK);
	EXPECT_EQ(read.FindInt32("int32", 0, &int32Values[0]), B_OK);
	EXPECT_EQ(read.FindInt32("int32", 1, &int32Values[1]), B_OK);
	EXPECT_EQ(read.FindInt64("int64", &int64Value), B_OK);
	EXPECT_EQ(read.FindFloat("float", &floatValue), B_OK);
	EXPECT_EQ(read.FindDouble("double", &doubleValue), B_OK);
	EXPECT_EQ(read.FindPoint("point", &point), B_OK);
	EXPECT_EQ(read.FindRect("rect", &rect), B_OK);
	EXPECT_EQ(read.FindBool("bool", &boolValue), B_OK);
	EXPECT_EQ(read.FindString("string", &string), B_OK);
	ASSERT_EQ(read.FindMessage("message", &nested), B_OK);
	EXPECT_EQ(nested.FindInt32("vers", &version), B_OK);
	EXPECT_EQ(int16Value, 0x0102);
	EXPECT_EQ(int32Values[0], 0x01020304);
	EXPECT_EQ(int32Values[1], -2);
	EXPECT_EQ(int64Value, 0x0102030405060708);
	// 1.5 and -0.25 are exact in binary, so plain equality is enough.
	EXPECT_EQ(floatValue, 1.5f);
	EXPECT_EQ(doubleValue, -0.25);
	EXPECT_EQ(point, BPoint(1, 2));
	EXPECT_EQ(rect, BRect(1, 2, 3, 4));
	EXPECT_TRUE(boolValue);
	EXPECT_STREQ(string, "hello");
	EXPECT_EQ(version, 200);

	// The first comparison checks writing alone, from values set through the API; the second
	// checks that reading lost nothing.
	EXPECT_EQ(Flat(KnownMessage()), bytes);
	EXPECT_EQ(Flat(read), bytes);
}

// The conversion a big-endian host makes, forced here: every number's bytes reversed, plain
// bytes kept, and nothing at all changed for a little-endian host.
TEST(FlattenedByteOrder, BigEndianHostReversesEveryNumberAndNothingElse)
{
	using namespace std::string_literals;
	struct Case {
		type_code type;
		std::string host;
		std::string flattened;
	};
	// Literals with zero bytes carry the s suffix, since otherwise the string would end at the
	// first of them. Each number is reversed on its own: two int16 items 01 02 03 04 become 02 01
	// 04 03, and a rect is four floats, so it turns in groups of four and not as sixteen bytes.
	// The float is 1.5, 3f c0 00 00 on a big-endian host.
	const Case cases[] = {
	    {B_INT16_TYPE, "\x01\x02\x03\x04", "\x02\x01\x04\x03"},
	    {B_INT32_TYPE, "\x01\x02\x03\x04\x05\x06\x07\x08", "\x04\x03\x02\x01\x08\x07\x06\x05"},
	    {B_FLOAT_TYPE, "\x3f\xc0\x00\x00"s, "\x00\x00\xc0\x3f"s},
	    {B_POINT_TYPE, "\x01\x02\x03\x04\x05\x06\x07\x08", "\x04\x03\x02\x01\x08\x07\x06\x05"},
	    {B_RECT_TYPE, "abcdefghijklmnop", "dcbahgfelkjiponm"},
	    {B_INT64_TYPE, "\x01\x02\x03\x04\x05\x06\x07\x08", "\x08\x07\x06\x05\x04\x03\x02\x01"},
	    {B_DOUBLE_TYPE, "abcdefgh", "hgfedcba"},
	    {B_BOOL_TYPE, "\x01\x00"s, "\x01\x00"s},
	    {B_STRING_TYPE, "abcd", "abcd"},
	    {B_RAW_TYPE, "abcd", "abcd"},
	    {B_MESSAGE_TYPE, "abcd", "abcd"},
	};
	for (const Case& c : cases) {
		std::string items = c.host;
		// Converts in place and is told the host's order, so a little-endian machine can test the
		// other case.
		ConvertFlattenedItems(c.type, items.data(), items.size(), std::endian::big);
		EXPECT_EQ(items, c.flattened) << c.type;
		// Reversing is its own inverse, so the same call serves for flattening and for reading
		// back.
		ConvertFlattenedItems(c.type, items.data(), items.size(), std::endian::big);
		EXPECT_EQ(items, c.host) << "converting twice gives the host's order back";
		ConvertFlattenedItems(c.type, items.data(), items.size(), std::endian::little);
		EXPECT_EQ(items, c.host);
	}
}
