#include "core/text/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pexaro {

std::string formatFixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  decimals = std::clamp(decimals, 0, 20);
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e21) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    // Shortest form that reads back the same value.
    for (int precision = 1; precision <= 17; ++precision) {
      std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
      if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
  }

  // The digits after the kept ones decide the rounding. glibc prints correctly rounded digits, so
  // a few guard digits settle it unless they read as a possible tie ("5000..." or "4999..."),
  // which only the exact expansion can settle: every double's fraction ends within 1074 digits.
  const auto digitsOf = [&](int fractionDigits) {
    std::string buffer(static_cast<size_t>(fractionDigits) + 32, '\0');
    const int written =
        std::snprintf(buffer.data(), buffer.size(), "%.*f", fractionDigits, magnitude);
    buffer.resize(static_cast<size_t>(written));
    return buffer;
  };
  std::string digits = digitsOf(decimals + 20);
  size_t point = digits.find('.');
  std::string_view tail =
      std::string_view(digits).substr(point + 1 + static_cast<size_t>(decimals));
  const bool possibleTie =
      (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos) ||
      (tail[0] == '4' && tail.find_first_not_of('9', 1) == std::string_view::npos);
  if (possibleTie) {
    digits = digitsOf(1080);
    point = digits.find('.');
  }
  const std::string_view fraction = std::string_view(digits).substr(point + 1);
  std::string kept = digits.substr(0, point);
  kept.append(fraction.substr(0, static_cast<size_t>(decimals)));
  if (fraction[static_cast<size_t>(decimals)] >= '5') {
    // Ties go up too: away from zero on the magnitude.
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
      kept[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[static_cast<size_t>(i)];
    }
  }
  const size_t integerDigits = kept.size() - static_cast<size_t>(decimals);
  std::string out = negative ? "-" : "";
  out.append(kept, 0, integerDigits);
  if (decimals > 0) {
    out.push_back('.');
    out.append(kept, integerDigits, std::string::npos);
  }
  return out;
}

}  // namespace pexaro
