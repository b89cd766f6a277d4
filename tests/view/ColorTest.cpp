// The light and dark shades that a view derives from its base colour, and the display's black.
#include "tests/view/ViewTestSupport.h"

namespace {

using ColorTest = CalcViewFixture;

// One grey level for all three channels of the base colour, with the level expected in each shade.
struct ColorCase {
	uint8 base;
	uint8 light;
	uint8 dark;
};

class ColorizeTest : public CalcViewFixture, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorizeTest, DerivesLightAndDarkShades)
{
	const ColorCase& c = GetParam();
	// Alpha 0 goes in so that the checks can tell the shades, which must come out opaque, from the
	// base, which keeps its own alpha.
	MakeView(kDefaultDesc, {c.base, c.base, c.base, 0});
	EXPECT_EQ(fView->LightColor(), (rgb_color{c.light, c.light, c.light, 255}));
	EXPECT_EQ(fView->DarkColor(), (rgb_color{c.dark, c.dark, c.dark, 255}));
	EXPECT_EQ(fView->DisplayColor(), (rgb_color{0, 0, 0, 255}));
	EXPECT_EQ(fView->BaseColor().alpha, 0) << "the base colour's alpha is kept";
}

// The expected values are 5/4 and 3/4 of the base, halves rounded up and capped at 255: 102 gives
// 127.5, so 128, and 76.5, so 77; 255 would give 319 and stays 255.
INSTANTIATE_TEST_SUITE_P(Channels, ColorizeTest,
                         ::testing::Values(ColorCase{0, 0, 0}, ColorCase{1, 1, 1},
                                           ColorCase{2, 3, 2}, ColorCase{3, 4, 2},
                                           ColorCase{51, 64, 38}, ColorCase{102, 128, 77},
                                           ColorCase{128, 160, 96}, ColorCase{152, 190, 114},
                                           ColorCase{203, 254, 152}, ColorCase{204, 255, 153},
                                           ColorCase{255, 255, 191}));

// Unlike the greys above, the three channels differ here, so a swapped or shared channel would
// show.
TEST_F(ColorTest, DefaultWindowColourGivesItsBevelShades)
{
	EXPECT_EQ(fView->LightColor(), (rgb_color{64, 128, 190, 255}));
	EXPECT_EQ(fView->DarkColor(), (rgb_color{38, 77, 114, 255}));
}

} // namespace
