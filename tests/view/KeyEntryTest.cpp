// Key entry as a person types it, the keyboard's byte table, evaluation and result formatting.
#include "tests/view/ViewTestSupport.h"

#include <cmath>
#include <limits>

namespace {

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
	fView->KeyDown(bytes.data(), int32(bytes.size()));
	EXPECT_EQ(Display(), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyDownTest,
    ::testing::Values(ByteCase{"1 2", "\x08", "1"}, ByteCase{"1 2", "\x1c", "1"},
                      ByteCase{"1 + 2", "\x0a", " 3"}, ByteCase{"1 + 2", "=", " 3"},
                      ByteCase{"1 2", "\x1b", ""}, ByteCase{"1 2", " ", ""},
                      ByteCase{"1 2", "c", ""}, ByteCase{"1 2", "C", ""}, ByteCase{"", "[", "("},
                      ByteCase{"", "{", "("}, ByteCase{"", "]", ")"}, ByteCase{"", "}", ")"},
                      ByteCase{"", "7", "7"}, ByteCase{"", ".", "."}, ByteCase{"", "*", "*"},
                      ByteCase{"1", "s", "1"}, ByteCase{"1", "^", "1"},
                      ByteCase{"1", "\xc3\xa9", "1"}, ByteCase{"1", "12", "1"},
                      ByteCase{"1", "\x7f", "1"}));

struct FormatCase {
	double result;
	const char* text;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FormatsTheResult)
{
	EXPECT_EQ(std::string(CalcView::FormatResult(GetParam().result).String()), GetParam().text)
	    << "result " << GetParam().result;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Results, FormatTest,
    ::testing::Values(
        FormatCase{0.0, "0"}, FormatCase{-0.0, "0"}, FormatCase{1.0 - 1.0, "0"},
        FormatCase{3, " 3"}, FormatCase{0.5, " 0.5"}, FormatCase{1.0 / 3, " 0.333333"},
        FormatCase{2.0 / 3, " 0.666667"}, FormatCase{12.5, "12.5"}, FormatCase{100, "100"},
        FormatCase{-2.5, "-2.5"}, FormatCase{1e-7, " 0"}, FormatCase{-1e-7, "-0"},
        FormatCase{999999999999.0, "1.000000e+12"}, FormatCase{1e12, "1.000000e+12"},
        FormatCase{999999995903.0, "999999995903"}, FormatCase{-999999995903.0, "-999999995903"},
        FormatCase{999999995904.0, "1.000000e+12"}, FormatCase{5e-13, "5.000000e-13"},
        FormatCase{9.999999960041972e-13, "1.000000e-12"}, FormatCase{1e-12, " 0"},
        FormatCase{kInf, "inf"}, FormatCase{-kInf, "-inf"}, FormatCase{std::nan(""), "nan"}));

} // namespace
