#include "font_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zeph::latex {

std::string fontNum(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr);
  }
  // "%g" with the fewest digits that read back as v, without the C locale's decimal comma.
  char buf[40];
  auto* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  const std::string sci(buf, end);
  const std::size_t e = sci.find('e');
  if (e == std::string::npos) return sci;  // inf, nan
  const int exponent = std::atoi(sci.c_str() + e + 1);
  int digits = 0;
  for (std::size_t i = 0; i < e; ++i) digits += sci[i] >= '0' && sci[i] <= '9';
  if (exponent < -4 || exponent >= digits) return sci;
  end =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits - 1 - exponent).ptr;
  return std::string(buf, end);
}

}  // namespace zeph::latex
