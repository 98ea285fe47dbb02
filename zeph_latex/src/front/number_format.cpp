/*
 * Takes the shortest round-trip digits from std::to_chars in scientific form and sets the decimal
 * point anew. NaN, the infinities and zero leave early, since the steps after them expect a
 * nonzero digit string and an exponent.
 */
#include "number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zeph::latex {

std::string shortestDecimal(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  // Zero compares equal to -0, so the sign bit has to be asked.
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  // sci: [-]d[.ddd]e[+-]xx
  const bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  const std::size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  const int exponent = std::atoi(sci.c_str() + e + 1);
  if (digits.size() > 1) digits.erase(1, 1);  // drop the point
  std::string out;
  const double mag = std::fabs(v);
  if (mag >= 1e21 || mag < 1e-6) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(exponent));
  } else if (exponent >= 0) {
    // 1500 arrives as 1.5e+03: digits "15", intLen 4, so two zeros are appended.
    const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
      out = digits + std::string(intLen - digits.size(), '0');
    } else {
      out = digits.substr(0, intLen);
      out += '.';
      out.append(digits, intLen);
    }
  } else {
    // 0.0015 has exponent -3, hence two zeros before "15".
    out = "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
  if (negative) out.insert(out.begin(), '-');
  return out;
}

}  // namespace zeph::latex
