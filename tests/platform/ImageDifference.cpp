// The largest channel difference of two pictures, pixel by pixel.
#include "tests/platform/ImageDifference.h"

#include <algorithm>
#include <cstdlib>

// Compares red, green and blue but not alpha, keeping the widest gap; a size mismatch gives 256,
// above the 255 two channels can differ by.
int LargestDifference(const QImage& a, const QImage& b)
{
	if (a.size() != b.size())
		return 256;
	int largest = 0;
	for (int y = 0; y < a.height(); y++) {
		for (int x = 0; x < a.width(); x++) {
			const QRgb p = a.pixel(x, y);
			const QRgb q = b.pixel(x, y);
			// Pixels (10, 200, 0) and (30, 190, 0) raise largest to at least 20.
			largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
			                    std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
		}
	}
	return largest;
}
