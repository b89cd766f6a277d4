// FormatResult: the display text of an evaluated result. No platform calls.
#pragma once

#include <string>

// "%9f" with trailing zeros (and then a trailing point) stripped inside (1e-12, 1e12) in
// magnitude, "%e" outside it and for infinities and NaN, "0" for zero.
std::string FormatResult(double result);
