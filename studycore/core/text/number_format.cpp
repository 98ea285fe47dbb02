#include "core/text/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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

  // Every double's decimal expansion ends within 1074 fractional digits, and glibc prints it
  // exactly, so this is the exact value; rounding is then done by hand.
  static constexpr int kExactDigits = 1080;
  char buffer[32 + kExactDigits];
  const int written = std::snprintf(buffer, sizeof buffer, "%.*f", kExactDigits, magnitude);
  std::string digits(buffer, static_cast<size_t>(written));
  const size_t point = digits.find('.');
  std::string integerPart = digits.substr(0, point);
  std::string fraction = digits.substr(point + 1);

  std::string kept = integerPart + fraction.substr(0, static_cast<size_t>(decimals));
  const char next = fraction[static_cast<size_t>(decimals)];
  if (next >= '5') {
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
