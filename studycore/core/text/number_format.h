#pragma once

#include <string>

namespace pexaro {

// `value` with exactly `decimals` digits after the point (0 to 20), our fixed-decimal form: the
// exact binary value is rounded, halves away from zero, so formatFixed(2.25, 1) == "2.3" and
// formatFixed(-0.05, 1) == "-0.1" (0.05 is slightly above a half). A negative value keeps its sign
// even when it rounds to zero ("-0.0"). Magnitudes from 1e21 on use the shortest exponent form
// ("1e+21"); NaN and infinities print as "NaN", "Infinity" and "-Infinity".
std::string formatFixed(double value, int decimals);

}  // namespace pexaro
