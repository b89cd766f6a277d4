// The display text of a result: fixed point with its zeros stripped, or the exponent form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/FormatResult.h"

namespace {

// Runs FormatResult over a table of doubles and compares the whole string it returns, so a leading
// blank counts as much as the digits do.
struct FormatCase {
	double result;
	const char* text;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FormatsTheResult)
{
	EXPECT_EQ(FormatResult(GetParam().result), GetParam().text) << "result " << GetParam().result;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// Close pairs mark where the form switches: 999999995903 prints in full, 999999995904 becomes
// 1.000000e+12. An exact zero of either sign is a bare "0", while 1e-7, which is lost at six
// decimals, keeps the blank or sign of a number and gives " 0" or "-0".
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
