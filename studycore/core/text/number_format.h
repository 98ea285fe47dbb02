#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexaro {

// `value` with exactly `decimals` digits after the point (0 to 20): the exact binary value is
// rounded, halves away from zero, so formatFixed(2.25, 1) == "2.3" and formatFixed(-0.05, 1) ==
// "-0.1" (0.05 is slightly above a half). A negative value keeps its sign even when it rounds to
// zero ("-0.0"). Magnitudes from 1e21 on use the shortest exponent form ("1e+21"); NaN and
// infinities print as "NaN", "Infinity" and "-Infinity". Never depends on the C locale.
std::string formatFixed(double value, int decimals);

// Shortest text that reads back as `value`, with a '.' whatever the C locale says ("0.5",
// "-0.5", "24", "1e+21"). For texts read by machines: style sheets, logs, wire values.
std::string formatShortest(double value);

// A finite decimal number in machine form: optional sign, digits with an optional '.' fraction
// and an optional exponent ("0.85", "-3", ".5", "1e3"). Refuses everything else, whatever the C
// locale: "0,85", "inf", "nan", hexadecimal floats, empty texts, white space, overflow.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace pexaro
