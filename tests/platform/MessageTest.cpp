// BMessage fields: typed adds and finds, find errors, several items, replacing, field
// enumeration, copies and the drop data the platform sets.
#include "platform/app/BMessage.h"
#include "platform/support/BString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fills messages, reads them back through the typed finds and checks the status of calls that must
// fail. Where messages are compared as a whole or passed on as bytes, Flat sizes a buffer from
// FlattenedSize, flattens into it and returns it; a failed Flatten is recorded without ending the
// test. Later tests look at sharing: strings and nested messages taken out of a message must stay
// intact when their source is changed or emptied. Each test builds its own messages, so no state
// passes between them.
std::string Flat(const BMessage& message)
{
	std::string flat(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(flat.data(), ssize_t(flat.size())), B_OK);
	return flat;
}

TEST(MessageFields, EachTypeReadsBackWhatWasAdded)
{
	BMessage message(four_char_code("test"));
	ASSERT_EQ(message.AddBool("bool", true), B_OK);
	ASSERT_EQ(message.AddInt8("int8", -8), B_OK);
	ASSERT_EQ(message.AddInt16("int16", -1600), B_OK);
	ASSERT_EQ(message.AddInt32("int32", -320000), B_OK);
	// Beyond the range of 32 bits, so a value narrowed on its way in or out would not compare
	// equal.
	ASSERT_EQ(message.AddInt64("int64", -6400000000LL), B_OK);
	// 0.25 is exact in binary, so plain equality works below; 1e300 is too large for a float and
	// would show a double being narrowed.
	ASSERT_EQ(message.AddFloat("float", 0.25f), B_OK);
	ASSERT_EQ(message.AddDouble("double", 1e300), B_OK);
	ASSERT_EQ(message.AddPoint("point", BPoint(1.5f, -2)), B_OK);
	ASSERT_EQ(message.AddRect("rect", BRect(1, 2, 3, 4)), B_OK);
	ASSERT_EQ(message.AddString("string", "text"), B_OK);
	ASSERT_EQ(message.AddString("bstring", BString("other")), B_OK);
	const unsigned char color[4] = {51, 102, 152, 255};
	ASSERT_EQ(message.AddData("color", B_RGB_COLOR_TYPE, color, sizeof(color)), B_OK);

	// The numbers start at 0 and the bool at false, none of which was added, so a find that
	// reports success without writing its result is caught.
	bool b = false;
	int8 i8 = 0;
	int16 i16 = 0;
	int32 i32 = 0;
	int64 i64 = 0;
	float f = 0;
	double d = 0;
	BPoint point;
	BRect rect;
	const char* string = nullptr;
	BString bstring;
	const void* data = nullptr;
	ssize_t size = 0;
	EXPECT_EQ(message.FindBool("bool", &b), B_OK);
	EXPECT_TRUE(b);
	EXPECT_EQ(message.FindInt8("int8", &i8), B_OK);
	EXPECT_EQ(i8, -8);
	EXPECT_EQ(message.FindInt16("int16", &i16), B_OK);
	EXPECT_EQ(i16, -1600);
	EXPECT_EQ(message.FindInt32("int32", &i32), B_OK);
	EXPECT_EQ(i32, -320000);
	EXPECT_EQ(message.FindInt64("int64", &i64), B_OK);
	EXPECT_EQ(i64, -6400000000LL);
	EXPECT_EQ(message.FindFloat("float", &f), B_OK);
	EXPECT_EQ(f, 0.25f);
	EXPECT_EQ(message.FindDouble("double", &d), B_OK);
	EXPECT_EQ(d, 1e300);
	EXPECT_EQ(message.FindPoint("point", &point), B_OK);
	EXPECT_EQ(point, BPoint(1.5f, -2));
	EXPECT_EQ(message.FindRect("rect", &rect), B_OK);
	EXPECT_EQ(rect, BRect(1, 2, 3, 4));
	EXPECT_EQ(message.FindString("string", &string), B_OK);
	EXPECT_STREQ(string, "text");
	EXPECT_EQ(message.FindString("bstring", &bstring), B_OK);
	EXPECT_EQ(bstring, "other");
	EXPECT_EQ(message.FindData("color", B_RGB_COLOR_TYPE, &data, &size), B_OK);
	// Asserted, since the memcmp that follows reads four bytes from data.
	ASSERT_EQ(size, 4);
	EXPECT_EQ(memcmp(data, color, 4), 0);
	// Eleven typed adds and the colour, each under a name of its own, make twelve fields.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 12);
}

// The calculator's archives and drops rely on finds failing for a missing field and for one of
// another type, so that the caller keeps its default.
TEST(MessageFields, FindsFailForMissingFieldsOtherTypesAndBadIndexes)
{
	BMessage message;
	message.AddInt16("vers", 200);
	message.AddString("text/plain", "12");

	// No field holds 77, so reading it after the two failed finds shows that they leave the
	// caller's variable alone.
	int32 value = 77;
	// An int16 field is not widened to satisfy a find for an int32, although the value 200 would
	// fit.
	EXPECT_EQ(message.FindInt32("vers", &value), B_BAD_TYPE);
	EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
	EXPECT_EQ(value, 77);
	int16 shortValue = 5;
	// The field has one item, so 0 is its only valid index: 1 is just past the end and -1 just
	// before the start.
	EXPECT_EQ(message.FindInt16("vers", 1, &shortValue), B_BAD_INDEX);
	EXPECT_EQ(message.FindInt16("vers", -1, &shortValue), B_BAD_INDEX);
	EXPECT_EQ(shortValue, 5);
	// For a null name or a null destination only a negative status is required, not a particular
	// error code.
	EXPECT_LT(message.FindInt16(nullptr, &shortValue), 0);
	EXPECT_LT(message.FindInt16("vers", static_cast<int16*>(nullptr)), 0);

	const void* data = nullptr;
	ssize_t size = 0;
	// The type asked for must match the field's own type, whatever the field is called; B_ANY_TYPE
	// leaves that check out.
	EXPECT_EQ(message.FindData("text/plain", B_MIME_TYPE, &data, &size), B_BAD_TYPE);
	EXPECT_EQ(message.FindData("text/plain", B_ANY_TYPE, &data, &size), B_OK);
	// The two characters of "12" and the terminating NUL, which is stored as part of a string
	// item.
	EXPECT_EQ(size, 3);
	BMessage nested;
	EXPECT_EQ(message.FindMessage("text/plain", &nested), B_BAD_TYPE);
}

TEST(MessageFields, SeveralItemsPerFieldKeepTheirOrder)
{
	BMessage message;
	for (int32 i = 0; i < 5; i++)
		ASSERT_EQ(message.AddInt32("numbers", i * 10), B_OK);
	// The empty string counts as an item and takes index 0, which puts "three" at index 2.
	for (const char* text : {"", "one", "three"})
		ASSERT_EQ(message.AddString("words", text), B_OK);

	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(message.GetInfo("numbers", &type, &count), B_OK);
	EXPECT_EQ(type, B_INT32_TYPE);
	EXPECT_EQ(count, 5);
	for (int32 i = 0; i < 5; i++) {
		// The items are 0, 10, 20, 30 and 40, so -1 can only be left over from a find that wrote
		// nothing.
		int32 value = -1;
		EXPECT_EQ(message.FindInt32("numbers", i, &value), B_OK);
		EXPECT_EQ(value, i * 10);
	}
	const char* word = nullptr;
	EXPECT_EQ(message.FindString("words", 0, &word), B_OK);
	EXPECT_STREQ(word, "");
	EXPECT_EQ(message.FindString("words", 2, &word), B_OK);
	EXPECT_STREQ(word, "three");
}

TEST(MessageFields, AddsRejectBadNamesMismatchedTypesAndMalformedItems)
{
	BMessage message;
	ASSERT_EQ(message.AddInt32("n", 1), B_OK);
	// The first add fixed the field's type as int32, and later items must be of that type.
	EXPECT_EQ(message.AddInt16("n", 1), B_BAD_TYPE);
	EXPECT_EQ(message.AddInt32("", 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
	// 255 characters is the longest name accepted; one more is refused.
	EXPECT_EQ(message.AddInt32(std::string(256, 'x').c_str(), 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddInt32(std::string(255, 'x').c_str(), 1), B_OK);

	const char bytes[6] = {'a', 'b', 'c', 0, 'e', 'f'};
	// Three bytes cannot hold an int32, which needs four.
	EXPECT_EQ(message.AddData("short", B_INT32_TYPE, bytes, 3), B_BAD_VALUE);
	// These two bytes are 'e' and 'f', with no NUL within the given size, so they do not form a
	// string item.
	EXPECT_EQ(message.AddData("unterminated", B_STRING_TYPE, bytes + 4, 2), B_BAD_VALUE);
	EXPECT_EQ(message.AddData("notmessage", B_MESSAGE_TYPE, bytes, 6), B_BAD_VALUE);
	EXPECT_EQ(message.AddData("negative", B_RAW_TYPE, bytes, -1), B_BAD_VALUE);
	EXPECT_EQ(message.AddString("null", static_cast<const char*>(nullptr)), B_BAD_VALUE);

	// Without the last argument a field is of fixed size: its first item sets two bytes, so one of
	// three is refused. Passing false lets items of 2 and 5 bytes stand side by side.
	ASSERT_EQ(message.AddData("fixed", B_RAW_TYPE, bytes, 2), B_OK);
	EXPECT_EQ(message.AddData("fixed", B_RAW_TYPE, bytes, 3), B_BAD_VALUE);
	ASSERT_EQ(message.AddData("variable", B_RAW_TYPE, bytes, 2, false), B_OK);
	EXPECT_EQ(message.AddData("variable", B_RAW_TYPE, bytes, 5, false), B_OK);
	// A null pointer is accepted when the size is 0.
	EXPECT_EQ(message.AddData("empty", B_MIME_TYPE, nullptr, 0), B_OK);
	// The five are "n", the name of 255 characters, "fixed", "variable" and "empty": a refused add
	// leaves no field behind.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 5);
}

TEST(MessageFields, ReplaceOverwritesOneItemAndKeepsTheOthers)
{
	BMessage message;
	message.AddString("words", "first");
	message.AddString("words", "second");
	message.AddString("words", "third");
	message.AddInt32("vers", 199);

	// Much longer than the "second" it replaces, so the third item must still be found correctly
	// once the sizes have changed.
	EXPECT_EQ(message.ReplaceString("words", 1, "a much longer second word"), B_OK);
	EXPECT_EQ(message.ReplaceInt32("vers", 200), B_OK);
	EXPECT_EQ(message.ReplaceInt16("vers", 200), B_BAD_TYPE);
	EXPECT_EQ(message.ReplaceInt32("missing", 1), B_NAME_NOT_FOUND);
	// Replacing does not append: the items are 0 to 2, so index 3 is an error.
	EXPECT_EQ(message.ReplaceString("words", 3, "x"), B_BAD_INDEX);
	// Two bytes are too few for an int32; the 200 read at the end shows that the refused call
	// wrote nothing.
	EXPECT_EQ(message.ReplaceData("vers", B_INT32_TYPE, "ab", 2), B_BAD_VALUE);

	const char* word = nullptr;
	message.FindString("words", 0, &word);
	EXPECT_STREQ(word, "first");
	message.FindString("words", 1, &word);
	EXPECT_STREQ(word, "a much longer second word");
	message.FindString("words", 2, &word);
	EXPECT_STREQ(word, "third");
	int32 version = 0;
	message.FindInt32("vers", &version);
	EXPECT_EQ(version, 200);
}

// Data found in a message and added back to the same field must survive the field's storage
// moving.
TEST(MessageFields, AddingDataFoundInTheSameFieldCopiesItFirst)
{
	BMessage message;
	std::string big(1000, 'q');
	message.AddData("raw", B_RAW_TYPE, big.data(), static_cast<ssize_t>(big.size()), false);
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(message.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
	ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, data, size, false), B_OK);
	// Found afresh, because the pointer from the first find need not outlive the add; index 1 is
	// the copy.
	ASSERT_EQ(message.FindData("raw", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(size)), big);
}

TEST(MessageFields, GetInfoByIndexWalksFieldsOfOneTypeInOrder)
{
	BMessage message;
	message.AddString("a", "1");
	message.AddInt32("b", 2);
	message.AddString("c", "3");

	const char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	// The index counts only fields of the type asked for: among strings "a" is 0 and "c" is 1,
	// with "b" skipped. With B_ANY_TYPE below, "b" is counted and has index 1.
	ASSERT_EQ(message.GetInfo(B_STRING_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "c");
	EXPECT_EQ(count, 1);
	ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
	EXPECT_STREQ(name, "b");
	EXPECT_EQ(type, B_INT32_TYPE);
	// The two failures are told apart: string fields exist but not a third one, while there is no
	// float field at all.
	EXPECT_EQ(message.GetInfo(B_STRING_TYPE, 2, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(message.GetInfo(B_FLOAT_TYPE, 0, &name, &type), B_BAD_TYPE);
	EXPECT_EQ(message.CountNames(B_STRING_TYPE), 2);
	EXPECT_EQ(message.GetInfo("missing", &type), B_NAME_NOT_FOUND);

	EXPECT_EQ(message.RemoveName("b"), B_OK);
	EXPECT_EQ(message.RemoveName("b"), B_NAME_NOT_FOUND);
	// With "b" gone the later field moves up, so "c" now has index 1 instead of 2. Code that
	// removes fields while walking them by index has to allow for this.
	ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
	EXPECT_STREQ(name, "c");
}

TEST(MessageFields, NestedMessagesAreCopiesIndependentOfTheOriginal)
{
	BMessage view(four_char_code("view"));
	view.AddString("name", "calcView");
	BMessage window;
	ASSERT_EQ(window.AddMessage("_views", &view), B_OK);
	// Added after the copy was made, so it must not show up in the message found below.
	view.AddString("late", "not in the copy");

	BMessage found;
	// FindMessage replaces the whole content of its destination and does not merge into it, so
	// this field has to be gone afterwards.
	found.AddInt32("stale", 1);
	ASSERT_EQ(window.FindMessage("_views", &found), B_OK);
	EXPECT_EQ(found.what, view.what);
	const char* name = nullptr;
	EXPECT_EQ(found.FindString("name", &name), B_OK);
	EXPECT_STREQ(name, "calcView");
	EXPECT_EQ(found.FindString("late", &name), B_NAME_NOT_FOUND);
	int32 stale = 0;
	EXPECT_EQ(found.FindInt32("stale", &stale), B_NAME_NOT_FOUND);
	EXPECT_EQ(found.CountNames(B_ANY_TYPE), 1);
	EXPECT_EQ(window.AddMessage("_views", nullptr), B_BAD_VALUE);
}

// A message added as a message reads back as its flattened form, takes flattened items beside
// it and is replaced like any item; it keeps no drop data.
TEST(MessageFields, MessagesAddedAsMessagesBehaveAsTheirFlattenedForm)
{
	BMessage first(1);
	first.AddString("name", "first");
	// Set so that the WasDropped checks below prove that the drop data was left behind; without it
	// they would pass trivially.
	first.SetDropInfo(BPoint(3, 4), BPoint(1, 1), true);
	BMessage second(2);
	second.AddInt32("n", 2);
	const std::string secondFlat = Flat(second);

	BMessage outer;
	ASSERT_EQ(outer.AddMessage("m", &first), B_OK);
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(outer.FindData("m", B_MESSAGE_TYPE, &data, &size), B_OK);
	BMessage back;
	ASSERT_EQ(back.Unflatten(static_cast<const char*>(data), size), B_OK);
	EXPECT_EQ(back.what, 1u);
	// Puts an item given as bytes beside one given as a message, so the field holds both kinds;
	// the final false allows items of different sizes.
	ASSERT_EQ(outer.AddData("m", B_MESSAGE_TYPE, secondFlat.data(), ssize_t(secondFlat.size()),
	                        false),
	          B_OK);
	ASSERT_EQ(outer.AddMessage("m", &first), B_OK);
	// Item 0 changes from first to second, so the items' what codes now read 2, 2, 1.
	ASSERT_EQ(outer.ReplaceMessage("m", 0, &second), B_OK);

	const uint32 expected[] = {2, 2, 1};
	for (int32 i = 0; i < 3; i++) {
		ASSERT_EQ(outer.FindMessage("m", i, &back), B_OK) << i;
		EXPECT_EQ(back.what, expected[i]) << i;
		EXPECT_FALSE(back.WasDropped()) << i;
	}
	// Flattens the field while it holds items that were added in both ways, and reads the last one
	// back by its content.
	const std::string flat = Flat(outer);
	BMessage read;
	ASSERT_EQ(read.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	ASSERT_EQ(read.FindMessage("m", 2, &back), B_OK);
	const char* name = nullptr;
	EXPECT_EQ(back.FindString("name", &name), B_OK);
	EXPECT_STREQ(name, "first");
	EXPECT_EQ(outer.AddMessage("m", &outer), B_OK) << "a message may be added to itself";
	// The self-add became the fourth item, index 3. It is a copy of outer and holds the one field
	// "m".
	EXPECT_EQ(outer.FindMessage("m", 3, &back), B_OK);
	EXPECT_EQ(back.CountNames(B_ANY_TYPE), 1);
}

// A string stored in a message, or taken out of one, no longer follows changes of where it came
// from; an item holding a NUL gives the text before it.
TEST(MessageFields, StringsStoredAndTakenOutAreIndependentCopies)
{
	const std::string longText(100000, '7');
	BString text(longText.c_str());
	BMessage message;
	ASSERT_EQ(message.AddString("t", text), B_OK);
	// Changes the caller's string after it was stored; the message must still give the text
	// without the 8.
	text.Append("8");
	BString out;
	ASSERT_EQ(message.FindString("t", &out), B_OK);
	EXPECT_EQ(out, longText.c_str());
	// Overwrites the item that out was read from; out must keep the old text.
	ASSERT_EQ(message.ReplaceString("t", "other"), B_OK);
	EXPECT_EQ(out, longText.c_str());
	ASSERT_EQ(message.AddString("t", out), B_OK);
	// Here the string that was added is shortened afterwards, and the stored item must keep all
	// 100000 characters.
	out.Truncate(1);
	const char* second = nullptr;
	ASSERT_EQ(message.FindString("t", 1, &second), B_OK);
	EXPECT_EQ(strlen(second), longText.size());

	// The six bytes are a, b, NUL, c, d and the literal's own terminating NUL, so the item ends
	// properly although its text stops after two characters.
	ASSERT_EQ(message.AddData("nul", B_STRING_TYPE, "ab\0cd", 6, false), B_OK);
	ASSERT_EQ(message.FindString("nul", &out), B_OK);
	EXPECT_EQ(out.Length(), 2);
	// Appending shows that the string really ends at the first NUL: the result is "abz", and the
	// bytes c and d do not come back.
	out.Append("z");
	EXPECT_EQ(out, "abz");
	ASSERT_EQ(message.AddString("empty", BString()), B_OK);
	ASSERT_EQ(message.FindString("empty", &out), B_OK);
	EXPECT_TRUE(out.IsEmpty());
}

// A settings file's long text is held once, however deep it is nested: taking nested messages
// out of the file's message, and the text out of them, shares the bytes read.
TEST(MessageFields, ALongTextTakenOutOfNestedMessagesSharesTheBytesRead)
{
	const BString text(std::string(1 << 20, '4').c_str());
	BMessage view;
	ASSERT_EQ(view.AddString("displayText", text), B_OK);
	const char* stored = nullptr;
	ASSERT_EQ(view.FindString("displayText", &stored), B_OK);
	// Comparing addresses, not text, is what proves the sharing; an equal copy would fail here.
	EXPECT_EQ(stored, text.String()) << "stored without a copy";
	BMessage window;
	window.AddRect("frame", BRect(0, 0, 10, 10));
	ASSERT_EQ(window.AddMessage("_views", &view), B_OK);
	BMessage settings;
	ASSERT_EQ(settings.AddMessage("window", &window), B_OK);
	settings.AddInt32("vers", 2);
	const std::string flat = Flat(settings);

	BMessage read;
	ASSERT_EQ(read.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	const void* windowBytes = nullptr;
	ssize_t windowSize = 0;
	ASSERT_EQ(read.FindData("window", B_MESSAGE_TYPE, &windowBytes, &windowSize), B_OK);
	// Declared outside the block below, so it outlives both archives and has to keep the bytes it
	// shares alive by itself.
	BString found;
	{
		BMessage windowArchive;
		ASSERT_EQ(read.FindMessage("window", &windowArchive), B_OK);
		BMessage viewArchive;
		ASSERT_EQ(windowArchive.FindMessage("_views", &viewArchive), B_OK);
		ASSERT_EQ(viewArchive.FindString("displayText", &found), B_OK);
	}
	const char* start = static_cast<const char*>(windowBytes);
	// The text must lie within the window's flattened bytes, from start up to but not including
	// start + windowSize. std::less orders even pointers into unrelated buffers, for which the
	// built-in < gives no specified result.
	EXPECT_TRUE(std::less_equal<const char*>()(start, found.String()) &&
	            std::less<const char*>()(found.String(), start + windowSize));
	// Drops the message's own hold on the bytes; the text must stay readable through found alone.
	read.MakeEmpty();
	EXPECT_EQ(found, text);
}

// A message taken out of another shares the bytes read; it reads, changes and flattens as the
// same message built by hand does.
TEST(MessageFields, AMessageTakenOutOfAnotherIsEditedLikeOneBuiltByHand)
{
	// Adds the same fields in the same order each time, so equal content gives equal flattened
	// bytes. The "raw" field starts with an item of size 0, followed by one of 3 bytes, which
	// needs the variable size.
	const auto build = [](BMessage* message, const std::vector<std::string>& words) {
		for (const std::string& word : words)
			message->AddString("words", word.c_str());
		message->AddData("raw", B_RAW_TYPE, "", 0, false);
		message->AddData("raw", B_RAW_TYPE, "xyz", 3, false);
		message->AddInt32("n", 7);
	};
	BMessage inner;
	build(&inner, {"a", "bb", "ccc"});
	BMessage outer;
	outer.AddMessage("m", &inner);
	const std::string flat = Flat(outer);
	BMessage read;
	ASSERT_EQ(read.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	BMessage taken;
	ASSERT_EQ(read.FindMessage("m", &taken), B_OK);

	EXPECT_EQ(Flat(taken), Flat(inner));
	const char* word = nullptr;
	// Reaching the last item means getting past "a" and "bb", which have different sizes; likewise
	// "xyz" comes after an item without any bytes.
	ASSERT_EQ(taken.FindString("words", 2, &word), B_OK);
	EXPECT_STREQ(word, "ccc");
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(taken.FindData("raw", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "xyz");

	// The words go from a, bb, ccc to a, x, ccc, dddd, and the first raw item grows from no bytes
	// to one. These edits cover an add, a shrinking and a growing replacement on a message that
	// still shares its source's bytes.
	ASSERT_EQ(taken.AddString("words", "dddd"), B_OK);
	ASSERT_EQ(taken.ReplaceString("words", 1, "x"), B_OK);
	ASSERT_EQ(taken.ReplaceData("raw", B_RAW_TYPE, 0, "q", 1), B_OK);
	BMessage byHand;
	build(&byHand, {"a", "x", "ccc", "dddd"});
	// build leaves this item empty, so the same replacement is needed before the two can match.
	byHand.ReplaceData("raw", B_RAW_TYPE, 0, "q", 1);
	EXPECT_EQ(Flat(taken), Flat(byHand));
	BMessage again;
	// Taken from the same source a second time: had an edit written into the shared bytes, it
	// would show here.
	ASSERT_EQ(read.FindMessage("m", &again), B_OK);
	EXPECT_EQ(Flat(again), Flat(inner)) << "the message it came from is unchanged";
}

TEST(MessageFields, MakeEmptyKeepsWhatAndDropsFields)
{
	BMessage message(B_MIME_DATA);
	message.AddString("text/plain", "x");
	// MakeEmpty has to clear the drop data along with the fields; what is the part that stays.
	message.SetDropInfo(BPoint(3, 4), BPoint(1, 1), true);
	message.MakeEmpty();
	EXPECT_TRUE(message.IsEmpty());
	EXPECT_EQ(message.what, B_MIME_DATA);
	EXPECT_FALSE(message.WasDropped());
}

TEST(MessageDrops, DropDataIsSetByThePlatformAndTravelsWithCopies)
{
	BMessage message(B_MIME_DATA);
	EXPECT_FALSE(message.WasDropped());
	EXPECT_FALSE(message.IsSourceRemote());
	// A message that was not dropped reports the origin as its drop point.
	EXPECT_EQ(message.DropPoint(), B_ORIGIN);

	message.SetDropInfo(BPoint(120, 80), BPoint(5, 6), true);
	// Copied before the second SetDropInfo, so the copy carries the first drop's point, offset and
	// remote flag.
	BMessage copy = message;
	EXPECT_TRUE(copy.WasDropped());
	EXPECT_TRUE(copy.IsSourceRemote());
	BPoint offset;
	EXPECT_EQ(copy.DropPoint(&offset), BPoint(120, 80));
	EXPECT_EQ(offset, BPoint(5, 6));

	// A second call overwrites the first: the message still counts as dropped, but its source is
	// now local.
	message.SetDropInfo(BPoint(1, 2), BPoint(0, 0), false);
	EXPECT_TRUE(message.WasDropped());
	EXPECT_FALSE(message.IsSourceRemote());
}

TEST(MessageDrops, DropDataIsNotPartOfTheFlattenedForm)
{
	BMessage message(B_MIME_DATA);
	message.AddString("text/plain", "x");
	message.SetDropInfo(BPoint(120, 80), BPoint(5, 6), true);
	std::string flat(static_cast<size_t>(message.FlattenedSize()), '\0');
	ASSERT_EQ(message.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
	BMessage back;
	// Gives the destination drop data of its own, so the checks below show that Unflatten clears
	// it, not merely that the bytes carry none.
	back.SetDropInfo(BPoint(1, 1), BPoint(1, 1), true);
	ASSERT_EQ(back.Unflatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
	EXPECT_FALSE(back.WasDropped());
	EXPECT_EQ(back.DropPoint(), B_ORIGIN);
}

} // namespace
