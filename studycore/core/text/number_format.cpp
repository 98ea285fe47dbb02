#include "core/text/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace pexaro {

namespace {

std::string shortestScientific(double value) {
  char buffer[64];
  const auto res =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return std::string(buffer, res.ptr);
}

// The exact decimal expansion of |value| with `fractionDigits` digits (to_chars rounds the last
// one, which callers keep as guard digits).
std::string fixedDigits(double magnitude, int fractionDigits) {
  std::string buffer(static_cast<size_t>(fractionDigits) + 340, '\0');
  const auto res = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                 std::chars_format::fixed, fractionDigits);
  buffer.resize(static_cast<size_t>(res.ptr - buffer.data()));
  if (buffer.find('.') == std::string::npos) buffer.push_back('.');
  return buffer;
}

}  // namespace

std::string formatFixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  decimals = std::clamp(decimals, 0, 20);
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e21) return shortestScientific(value);

  // The digits after the kept ones decide the rounding. A few guard digits settle it unless they
  // read as a possible tie ("5000..." or "4999..."), which only the exact expansion can settle:
  // every double's fraction ends within 1074 digits.
  std::string digits = fixedDigits(magnitude, decimals + 20);
  size_t point = digits.find('.');
  std::string_view tail =
      std::string_view(digits).substr(point + 1 + static_cast<size_t>(decimals));
  const bool possibleTie =
      (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos) ||
      (tail[0] == '4' && tail.find_first_not_of('9', 1) == std::string_view::npos);
  if (possibleTie) {
    digits = fixedDigits(magnitude, 1080);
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

std::string formatShortest(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (std::fabs(value) >= 1e21) return shortestScientific(value);
  char buffer[64];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, res.ptr);
}

std::optional<double> parseDecimal(std::string_view text) {
  std::string_view body = text;
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    body = text;
  } else if (!text.empty() && text.front() == '-') {
    body = text.substr(1);
  }
  // from_chars also takes "inf", "nan" and (with a prefix-less hex format) hex digits: only a
  // digit or a point may start a machine number, and only digits, one point and an exponent
  // may follow.
  if (body.empty() ||
      !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
    return std::nullopt;
  for (char c : body) {
    const bool ok = std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' ||
                    c == 'E' || c == '+' || c == '-';
    if (!ok) return std::nullopt;
  }
  double value = 0;
  const auto res =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace pexaro
