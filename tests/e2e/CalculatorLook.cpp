/*
 * Compares single pixels of a screenshot with a table of sampled positions, either at a known
 * origin, with one test failure for each wrong pixel, or by trying positions row by row as the
 * origin until the whole table matches. Both ways read through PixelOf, so a sample that falls
 * outside the image counts as a mismatch and not as an invalid read.
 */
#include "tests/e2e/CalculatorLook.h"

#include <gtest/gtest.h>

#include <algorithm>

QRgb PixelOf(const QImage& shot, int x, int y)
{
	// The mask drops the alpha byte, so 0xff336698 compares equal to kKeypad, while the outside
	// value keeps a non-zero top byte and can't equal a masked pixel.
	return shot.isNull() || !shot.valid(x, y) ? 0xdeadbeef : shot.pixel(x, y) & 0xffffff;
}

void ExpectPixels(const QImage& shot, QPoint origin, std::initializer_list<ExpectedPixel> pixels)
{
	for (const ExpectedPixel& pixel : pixels) {
		EXPECT_EQ(PixelOf(shot, origin.x() + pixel.x, origin.y() + pixel.y), pixel.colour)
		    << pixel.what << " at " << pixel.x << "," << pixel.y;
	}
}

namespace {

const std::initializer_list<ExpectedPixel> sDefaultView = {
    {3, 3, kDisplay, "display strip"},
    {200, 20, kDisplay, "display strip"},
    {3, 31, kKeypad, "keypad"},
    {180, 120, kKeypad, "keypad"},
    {0, 40, kLight, "left bevel"},
    {44, 40, kLight, "key's left bevel"},
    {43, 40, kDark, "key's right bevel"},
    {20, 28, kLight, "first row's top bevel"},
    {20, 55, kDark, "first row's bottom bevel"},
    {20, 140, kDark, "bottom bevel"},
};

} // namespace

void ExpectDefaultView(const QImage& shot, QPoint origin)
{
	ExpectPixels(shot, origin, sDefaultView);
}

std::optional<QPoint> FindDefaultView(const QImage& shot)
{
	for (int y = 0; y < shot.height(); y++) {
		for (int x = 0; x < shot.width(); x++) {
			const bool matches =
			    std::all_of(sDefaultView.begin(), sDefaultView.end(), [&](const ExpectedPixel& p) {
				    return PixelOf(shot, x + p.x, y + p.y) == p.colour;
			    });
			if (matches)
				return QPoint(x, y);
		}
	}
	return std::nullopt;
}
