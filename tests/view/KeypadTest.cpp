// The key table built from a keypad description, and its lookups by label and by typed byte.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/interface/InterfaceDefs.h"
#include "view/CalcKeypad.h"

namespace {

// Each test constructs a CalcKeypad from a whitespace-separated description with a column and a
// row count, then reads the result back through KeyAt or one of the lookups. Keys are filled in
// token order, row by row, and the grid alone fixes how many there are. The parameterized suites
// run one body over a list of cases, most of them on a 5 by 4 grid. SpokenName is static and is
// checked without a keypad. No test shares a keypad with another, so their order does not matter.
constexpr const char* kDefaultDesc =
    "7   8   9   (   )  \n4   5   6   *   /  \n1   2   3   +   -  \n0   .   BS  =   C  \n";

// The code can differ from the label: "=" carries a newline as its code but keeps '=' as its
// character. A label of several characters, such as "BS", has the character 0.
struct KeyRow {
	const char* label;
	const char* code;
	char keyChar;
};

const KeyRow kDefaultKeys[20] = {
    {"7", "7", '7'}, {"8", "8", '8'}, {"9", "9", '9'}, {"(", "(", '('},  {")", ")", ')'},
    {"4", "4", '4'}, {"5", "5", '5'}, {"6", "6", '6'}, {"*", "*", '*'},  {"/", "/", '/'},
    {"1", "1", '1'}, {"2", "2", '2'}, {"3", "3", '3'}, {"+", "+", '+'},  {"-", "-", '-'},
    {"0", "0", '0'}, {".", ".", '.'}, {"BS", "BS", 0}, {"=", "\n", '='}, {"C", "C", 'C'},
};

// Copies each label into a std::string, so the result stays valid after a temporary keypad passed
// in is destroyed.
std::vector<std::string> Labels(const CalcKeypad& keypad)
{
	std::vector<std::string> labels;
	for (int32 i = 0; i < keypad.CountKeys(); i++)
		labels.push_back(keypad.KeyAt(i).label);
	return labels;
}

TEST(KeypadTest, DefaultDescriptionGivesTheTwentyKeys)
{
	const CalcKeypad keypad(kDefaultDesc, 5, 4);
	// Stops the test on a wrong count, before the loop asks KeyAt for keys that may not exist.
	ASSERT_EQ(keypad.CountKeys(), 20);
	for (int i = 0; i < 20; i++) {
		SCOPED_TRACE(i);
		EXPECT_STREQ(keypad.KeyAt(i).label, kDefaultKeys[i].label);
		EXPECT_STREQ(keypad.KeyAt(i).code, kDefaultKeys[i].code);
		EXPECT_EQ(keypad.KeyAt(i).keyChar, kDefaultKeys[i].keyChar);
	}
}

// The name becomes the test's suffix, so it must be unique and free of spaces. The labels are a
// prefix of the table, and a trailing "" shows that the key after the last token stays empty.
struct DescCase {
	const char* name;
	const char* desc;
	std::vector<std::string> firstLabels;
};

class KeypadDescTest : public ::testing::TestWithParam<DescCase> {};

TEST_P(KeypadDescTest, LabelsFollowTheWhitespaceRules)
{
	std::vector<std::string> labels = Labels(CalcKeypad(GetParam().desc, 5, 4));
	// Cuts the twenty labels to the expected prefix. A case must not list more than twenty, as
	// resize would then pad with empty strings.
	labels.resize(GetParam().firstLabels.size());
	EXPECT_EQ(labels, GetParam().firstLabels);
}

const std::vector<std::string> kDefaultLabels = {"7", "8", "9", "(", ")", "4", "5", "6",  "*", "/",
                                                 "1", "2", "3", "+", "-", "0", ".", "BS", "=", "C"};

// A run of whitespace between tokens separates once, but a leading blank ends an empty token: " 7
// 8 9" puts "" at key 0 and "7" at key 1. Labels keep seven characters, and the tokens "u", "v"
// and "w" fall beyond key 19.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, KeypadDescTest,
    ::testing::Values(
        DescCase{"SingleLine", "7 8 9 ( ) 4 5 6 * / 1 2 3 + - 0 . BS = C", kDefaultLabels},
        DescCase{"MixedWhitespace", "7\t8 \n\n 9\v(\f)\r4  5\t\t6 * / 1 2 3 + - 0 . BS = C \n\n",
                 kDefaultLabels},
        DescCase{"LeadingBlankGivesAnEmptyFirstKey", " 7 8 9", {"", "7", "8", "9", ""}},
        DescCase{"LastTokenAtTheEnd", "1 2 3", {"1", "2", "3", ""}},
        DescCase{"LongLabelsAreCut", "ABCDEFGHIJ SQRT", {"ABCDEFG", "SQRT", ""}},
        DescCase{"TokensBeyondTheTableAreIgnored",
                 "a b c d e f g h i j k l m n o p q r s t u v w",
                 {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                  "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"}},
        DescCase{"EmptyDescription", "", {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeypadTest, GridGivesColumnsTimesRowsKeys)
{
	EXPECT_EQ(CalcKeypad("1", 1, 1).CountKeys(), 1);
	EXPECT_EQ(CalcKeypad("1 2 3", 3, 7).CountKeys(), 21);
	const CalcKeypad largest("", 64, 64);
	ASSERT_EQ(largest.CountKeys(), 64 * 64);
	EXPECT_STREQ(largest.KeyAt(64 * 64 - 1).label, "");
}

TEST(KeypadTest, UnfilledKeysAreEmptyAndNoKeyboardByteFindsThem)
{
	const CalcKeypad keypad("1 2", 5, 4);
	// The two tokens fill keys 0 and 1, so the empty ones start at 2.
	for (int i = 2; i < 20; i++) {
		EXPECT_STREQ(keypad.KeyAt(i).label, "");
		EXPECT_STREQ(keypad.KeyAt(i).code, "");
		EXPECT_EQ(keypad.KeyAt(i).keyChar, 0);
	}
	// Empty keys hold the character 0, yet byte 0 must not match them.
	EXPECT_EQ(keypad.IndexOfKeyByte(0), -1);
	EXPECT_EQ(keypad.IndexOfLabel(""), 2) << "the first empty key, as a label lookup finds it";
}

TEST(KeypadTest, LongLabelHasNoKeyboardCharacter)
{
	const CalcKeypad keypad("SQRTSQRT ( 9 ) =", 5, 4);
	EXPECT_STREQ(keypad.KeyAt(0).code, "SQRTSQR");
	EXPECT_EQ(keypad.KeyAt(0).keyChar, 0);
	// The table holds the cut label, and the lookup does not cut its argument: seven characters
	// match, the original eight do not.
	EXPECT_EQ(keypad.IndexOfLabel("SQRTSQR"), 0);
	EXPECT_EQ(keypad.IndexOfLabel("SQRTSQRT"), -1);
}

struct LabelCase {
	const char* desc;
	const char* label;
	int32 index;
};

class KeypadLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(KeypadLabelTest, FindsTheFirstKeyWithTheLabel)
{
	EXPECT_EQ(CalcKeypad(GetParam().desc, 5, 4).IndexOfLabel(GetParam().label), GetParam().index)
	    << GetParam().label;
}

// Matching is case-sensitive, and a repeated label gives its lowest index: "2" in "1 2 1 2" is key
// 1, not 3.
INSTANTIATE_TEST_SUITE_P(
    Labels, KeypadLabelTest,
    ::testing::Values(LabelCase{kDefaultDesc, "7", 0}, LabelCase{kDefaultDesc, "C", 19},
                      LabelCase{kDefaultDesc, "BS", 17}, LabelCase{kDefaultDesc, "c", -1},
                      LabelCase{kDefaultDesc, "NOPE", -1}, LabelCase{"1 2 1 2", "2", 1},
                      LabelCase{"1 2 3 4 5 6", "6", 5}));

struct ByteCase {
	uint8 byte;
	const char* label; // of the key pressed, null for none
};

class KeypadByteTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(KeypadByteTest, ByteFindsItsKeyOnTheDefaultKeypad)
{
	const CalcKeypad keypad(kDefaultDesc, 5, 4);
	const int32 index = keypad.IndexOfKeyByte(GetParam().byte);
	// A null label expects no key at all. Otherwise a failed lookup is compared as "(none)", so
	// KeyAt is never called with -1.
	if (GetParam().label == nullptr)
		EXPECT_EQ(index, -1) << "byte " << int(GetParam().byte);
	else
		EXPECT_STREQ(index < 0 ? "(none)" : keypad.KeyAt(index).label, GetParam().label)
		    << "byte " << int(GetParam().byte);
}

// The expected strings list the bytes in ascending order, and the comparison is exact, so a
// missing, extra or reordered byte fails.
TEST(KeypadTest, KeyBytesAreEveryByteThatPressesTheKey)
{
	const CalcKeypad keypad(kDefaultDesc, 5, 4);
	const struct {
		const char* label;
		std::string bytes;
	} cases[] = {
	    {"=", "\n="}, {"C", "\x1b Cc"}, {"BS", "\x08\x1c"}, {"(", "([{"},
	    {")", ")]}"}, {".", ",."},      {"7", "7"},         {"+", "+"},
	};
	for (const auto& key : cases)
		EXPECT_EQ(keypad.KeyBytesOf(keypad.IndexOfLabel(key.label)), key.bytes) << key.label;
	EXPECT_EQ(CalcKeypad("SQRT 7", 5, 4).KeyBytesOf(0), "") << "a long label has no key";
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, KeypadByteTest,
    ::testing::Values(ByteCase{B_BACKSPACE, "BS"}, ByteCase{B_LEFT_ARROW, "BS"},
                      ByteCase{B_ENTER, "="}, ByteCase{'=', "="}, ByteCase{B_ESCAPE, "C"},
                      ByteCase{B_SPACE, "C"}, ByteCase{'c', "C"}, ByteCase{'C', "C"},
                      ByteCase{'[', "("}, ByteCase{'{', "("}, ByteCase{']', ")"},
                      ByteCase{'}', ")"}, ByteCase{'7', "7"}, ByteCase{'.', "."},
                      ByteCase{',', "."}, ByteCase{'*', "*"}, ByteCase{'s', nullptr},
                      ByteCase{'^', nullptr}, ByteCase{B_DELETE, nullptr}, ByteCase{0xc3, nullptr},
                      ByteCase{0, nullptr}));

TEST(KeypadTest, NamedByteWithoutItsKeyPressesNothing)
{
	// 'c' stands for "C": a keypad with a key "c" but none "C" does not take it.
	const CalcKeypad keypad("c ( x", 3, 1);
	EXPECT_EQ(keypad.IndexOfKeyByte('c'), -1);
	// '[' stands for "(", which this keypad does have, at key 1; 'x' is found through its own
	// label.
	EXPECT_EQ(keypad.IndexOfKeyByte('['), 1);
	EXPECT_EQ(keypad.IndexOfKeyByte('x'), 2);
}

TEST(KeypadTest, SpokenNamesAreWordsForAbbreviationsAndTheLabelOtherwise)
{
	const std::pair<const char*, const char*> names[] = {
	    {"BS", "Backspace"}, {"C", "Clear"},   {"=", "Equals"}, {"7", "7"},   {"+", "+"},
	    {"/", "/"},          {"(", "("},       {".", "."},      {"bs", "bs"}, {"c", "c"},
	    {"==", "=="},        {"SQRT", "SQRT"}, {"", ""},
	};
	// Compares text rather than pointers. Only a whole label in its exact case is replaced, so
	// "bs" and "==" come back unchanged.
	for (const auto& [label, name] : names)
		EXPECT_STREQ(CalcKeypad::SpokenName(label), name) << label;
}

} // namespace
