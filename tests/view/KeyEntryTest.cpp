// Key entry as a person types it, typed bytes reaching their keys, and evaluation.
#include "tests/view/ViewTestSupport.h"

namespace {

// Drives a CalcView through two entrances, key labels given to Press and raw bytes given to
// KeyDown, and reads the result back from the display text. Each table row starts on a view of its
// own and states the complete text expected at the end, including the leading blank of a short
// result.
struct EntryCase {
	const char* keys;
	const char* display;
};

class KeyEntryTest : public CalcViewFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(KeyEntryTest, DisplayAfterTheKeys)
{
	Press(GetParam().keys);
	EXPECT_EQ(Display(), GetParam().display) << "keys: " << GetParam().keys;
}

// A result stays on the display as editable text: after "1 + 2 =" it is " 3", the 5 makes it "
// 35", and adding 2 gives "37". "error!" can be edited too, so two BS leave "erro".
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyEntryTest,
    ::testing::Values(EntryCase{"7 + 2", "7+2"}, EntryCase{"7 + 2 =", " 9"},
                      EntryCase{"1 + 2 = 5", " 35"}, EntryCase{"1 + 2 = 5 + 2 =", "37"},
                      EntryCase{"=", "error!"}, EntryCase{"= =", "0"}, EntryCase{"= + 5 =", " 5"},
                      EntryCase{"= BS BS", "erro"}, EntryCase{"1 2 BS", "1"},
                      EntryCase{"1 + C", ""}, EntryCase{"BS", ""},
                      EntryCase{"2 / 3 =", " 0.666667"}, EntryCase{"1 / 0 =", "error!"},
                      EntryCase{"( 1 + 2 ) * 4 =", "12"}, EntryCase{"1 . 5 * 2 =", " 3"},
                      EntryCase{"0 - 2 . 5 =", "-2.5"}, EntryCase{"1 0 0 =", "100"},
                      EntryCase{"9 9 9 9 9 9 9 9 9 9 9 9 =", "1.000000e+12"},
                      EntryCase{"7 ( 2 ) =", "error!"}, EntryCase{"NOPE 7", "7"}));

struct ByteCase {
	const char* before; // keys pressed first
	std::string bytes;
	const char* display;
};

class KeyDownTest : public CalcViewFixture, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(KeyDownTest, ByteMapsToAKey)
{
	Press(GetParam().before);
	const std::string& bytes = GetParam().bytes;
	// The length goes along with the bytes, so a two-byte character arrives in one call; the rows
	// with two bytes, "12" among them, leave the display as it was.
	fView->KeyDown(bytes.data(), int32(bytes.size()));
	EXPECT_EQ(Display(), GetParam().display);
}

// Which byte presses which key is the keypad's table; here the bytes reach it, one at a time.
INSTANTIATE_TEST_SUITE_P(Bytes, KeyDownTest,
                         ::testing::Values(ByteCase{"1 2", "\x08", "1"},
                                           ByteCase{"1 + 2", "\x0a", " 3"},
                                           ByteCase{"1 2", "\x1b", ""}, ByteCase{"", "[", "("},
                                           ByteCase{"", "7", "7"}, ByteCase{"1", "s", "1"},
                                           ByteCase{"1", "\xc3\xa9", "1"}, ByteCase{"1", "12", "1"},
                                           ByteCase{"1", ",", "1."}));

using LabelEntryTest = CalcViewFixture;

TEST_F(LabelEntryTest, LongLabelIsTypedAsItsCutForm)
{
	MakeView("SQRTSQRT ( 9 ) =");
	// The description's first label has eight characters and its key keeps seven, so the key is
	// pressed by the shortened name and types just that.
	Press("SQRTSQR");
	EXPECT_EQ(Display(), "SQRTSQR");
}

} // namespace
