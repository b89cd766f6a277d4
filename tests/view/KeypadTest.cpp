// The key table built from a keypad description, and the colours derived from a base colour.
#include "tests/view/ViewTestSupport.h"

#include <cstring>

namespace {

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

using KeypadTest = CalcViewFixture;

std::vector<std::string> Labels(const CalcView& view)
{
	std::vector<std::string> labels;
	for (int i = 0; i < view.Columns() * view.Rows(); i++)
		labels.push_back(view.KeyAt(i).label);
	return labels;
}

TEST_F(KeypadTest, DefaultDescriptionGivesTheTwentyKeys)
{
	ASSERT_EQ(fView->Columns(), 5);
	ASSERT_EQ(fView->Rows(), 4);
	for (int i = 0; i < 20; i++) {
		SCOPED_TRACE(i);
		EXPECT_STREQ(fView->KeyAt(i).label, kDefaultKeys[i].label);
		EXPECT_STREQ(fView->KeyAt(i).code, kDefaultKeys[i].code);
		EXPECT_EQ(fView->KeyAt(i).keyChar, kDefaultKeys[i].keyChar);
	}
}

struct DescCase {
	const char* name;
	const char* desc;
	std::vector<std::string> firstLabels;
};

class KeypadDescTest : public CalcViewFixture, public ::testing::WithParamInterface<DescCase> {};

TEST_P(KeypadDescTest, LabelsFollowTheWhitespaceRules)
{
	MakeView(GetParam().desc);
	std::vector<std::string> labels = Labels(*fView);
	labels.resize(GetParam().firstLabels.size());
	EXPECT_EQ(labels, GetParam().firstLabels);
}

const std::vector<std::string> kDefaultLabels = {"7", "8", "9", "(", ")", "4", "5", "6",  "*", "/",
                                                 "1", "2", "3", "+", "-", "0", ".", "BS", "=", "C"};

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

TEST_F(KeypadTest, UnfilledKeysAreEmptyAndNoKeyboardByteFindsThem)
{
	MakeView("1 2");
	for (int i = 2; i < 20; i++) {
		EXPECT_STREQ(fView->KeyAt(i).label, "");
		EXPECT_STREQ(fView->KeyAt(i).code, "");
		EXPECT_EQ(fView->KeyAt(i).keyChar, 0);
	}
	const char nul = 0;
	fView->KeyDown(&nul, 1);
	EXPECT_EQ(Display(), "");
}

TEST_F(KeypadTest, LongLabelIsTypedAsItsCutForm)
{
	MakeView("SQRTSQRT ( 9 ) =");
	Press("SQRTSQR");
	EXPECT_EQ(Display(), "SQRTSQR");
	EXPECT_EQ(fView->KeyAt(0).keyChar, 0);
}

struct ColorCase {
	uint8 base;
	uint8 light;
	uint8 dark;
};

class ColorizeTest : public CalcViewFixture, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorizeTest, DerivesLightAndDarkShades)
{
	const ColorCase& c = GetParam();
	MakeView(kDefaultDesc, {c.base, c.base, c.base, 0});
	EXPECT_EQ(fView->LightColor(), (rgb_color{c.light, c.light, c.light, 255}));
	EXPECT_EQ(fView->DarkColor(), (rgb_color{c.dark, c.dark, c.dark, 255}));
	EXPECT_EQ(fView->DisplayColor(), (rgb_color{0, 0, 0, 255}));
	EXPECT_EQ(fView->BaseColor().alpha, 0) << "the base colour's alpha is kept";
}

INSTANTIATE_TEST_SUITE_P(Channels, ColorizeTest,
                         ::testing::Values(ColorCase{0, 0, 0}, ColorCase{1, 1, 1},
                                           ColorCase{2, 3, 2}, ColorCase{3, 4, 2},
                                           ColorCase{51, 64, 38}, ColorCase{102, 128, 77},
                                           ColorCase{128, 160, 96}, ColorCase{152, 190, 114},
                                           ColorCase{203, 254, 152}, ColorCase{204, 255, 153},
                                           ColorCase{255, 255, 191}));

TEST_F(KeypadTest, DefaultWindowColourGivesItsBevelShades)
{
	EXPECT_EQ(fView->LightColor(), (rgb_color{64, 128, 190, 255}));
	EXPECT_EQ(fView->DarkColor(), (rgb_color{38, 77, 114, 255}));
}

} // namespace
