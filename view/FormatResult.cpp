// FormatResult: fixed point for ordinary magnitudes, exponent form for the rest.
#include "view/FormatResult.h"

#include <cstdio>

namespace {

// Magnitudes inside (kSmallest, kLargest) print as fixed point: 1e-12 and 1e12 in single
// precision, compared as doubles.
constexpr double kLargest = double(1e12f);
constexpr double kSmallest = double(1e-12f);

static_assert(kLargest == 999999995904.0);
static_assert(kSmallest == 9.999999960041972e-13);

} // namespace

std::string FormatResult(double result)
{
	if (result == 0)
		return "0";

	char text[64];
	const double magnitude = result < 0 ? -result : result;
	if (magnitude > kSmallest && magnitude < kLargest) {
		int length = std::snprintf(text, sizeof(text), "%9f", result);
		while (length > 1 && text[length - 1] == '0')
			length--;
		if (length > 0 && text[length - 1] == '.')
			length--;
		text[length] = '\0';
	} else {
		std::snprintf(text, sizeof(text), "%e", result);
	}
	return text;
}
