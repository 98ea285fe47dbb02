/*
 * Converts between dimension text, such as "1.5cm", and a number with a unit. One table holds each
 * unit's spelling, printed name and size in TeX points, and both directions use it.
 * parseDimension() reads signs, a number and a two-letter unit, and Dimension::toString() writes
 * the value back.
 */
#include "zeph_latex/front/dimension.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "number_format.h"

namespace zeph::latex {
namespace {

struct UnitRow {
  LengthUnit unit;
  const char* written;
  const char* name;
  double points;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// row() indexes this table by the numeric value of the enumerator, so the rows must stay in the
// order of LengthUnit. NaN marks em, ex and mu, whose size depends on the font.
constexpr UnitRow kUnits[] = {
    {LengthUnit::pt, "pt", "pt", 1},
    {LengthUnit::mm, "mm", "mm", 72.27 / 25.4},
    {LengthUnit::cm, "cm", "cm", 7227.0 / 254},
    {LengthUnit::inch, "in", "inch", 72.27},
    {LengthUnit::bp, "bp", "bp", 72.27 / 72},
    {LengthUnit::pc, "pc", "pc", 12},
    {LengthUnit::dd, "dd", "dd", 1238.0 / 1157},
    {LengthUnit::cc, "cc", "cc", 12 * 1238.0 / 1157},
    {LengthUnit::nd, "nd", "nd", 685.0 / 642},
    {LengthUnit::nc, "nc", "nc", 12 * 685.0 / 642},
    {LengthUnit::sp, "sp", "sp", 1.0 / 65536},
    {LengthUnit::px, "px", "px", 72.27 / 72},
    {LengthUnit::em, "em", "em", kNaN},
    {LengthUnit::ex, "ex", "ex", kNaN},
    {LengthUnit::mu, "mu", "mu", kNaN},
};

const UnitRow& row(LengthUnit u) {
  return kUnits[static_cast<int>(u)];
}

bool isDimensionSpace(char16_t c) {
  // \s of the length pattern: ASCII and Unicode white space.
  return c == u' ' || (c >= 9 && c <= 13) || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}
bool isDimensionDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool isDimensionLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

// Gives NaN for em, ex and mu. Test for it with std::isnan, since NaN compares unequal even to
// itself.
double points(LengthUnit unit) {
  return row(unit).points;
}
std::string_view writtenName(LengthUnit unit) {
  return row(unit).written;
}
std::string toString(LengthUnit unit) {
  return std::string("LengthUnit.") + row(unit).name;
}

// The match is exact, so "PT" is not accepted.
std::optional<LengthUnit> parseLengthUnit(std::u16string_view name) {
  for (const UnitRow& r : kUnits) {
    const std::string_view w = r.written;
    if (name.size() == w.size() && std::equal(w.begin(), w.end(), name.begin())) return r.unit;
  }
  return std::nullopt;
}

std::string Dimension::toString() const {
  const double v = value;
  std::string number;
  if (std::isinf(v) || std::isnan(v)) {
    // Values that can't be written as a number become the largest TeX dimension, in pt whatever
    // the unit. NaN is not below 0 and so takes the positive form.
    return v < 0 ? "-16383.99999pt" : "16383.99999pt";
  } else if (v == std::trunc(v)) {
    char buf[400];
    // The largest double has 309 digits before the point, so 400 bytes are enough. The test for 0
    // turns -0.0 into plain "0".
    auto res = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::fixed, 0);
    number.assign(buf, res.ptr);
  } else if (std::fabs(v) >= 0.0001) {
    number = shortestDecimal(v);
  } else {
    char buf[64];
    // Fixed notation avoids an exponent for tiny values. 0.00002 stays "0.00002", while 0.000001
    // prints as "0.00000" and is trimmed to "0"; a negative one ends as "-0" and loses its sign.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 5);
    number.assign(buf, res.ptr);
    while (!number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && number.back() == '.') number.pop_back();
    if (number == "-0") number = "0";
  }
  return number + std::string(writtenName(unit));
}

std::optional<Dimension> parseDimension(std::u16string_view t) {
  // ^\s*([-+]*)\s*(\d+(?:[.,]\d*)?|[.,]\d+)\s*([a-zA-Z]{2})\s*$
  std::size_t i = 0;
  const std::size_t n = t.size();
  auto spaces = [&] {
    while (i < n && isDimensionSpace(t[i])) ++i;
  };
  spaces();
  // Only the parity of the minus signs counts, so "--3pt" is 3pt.
  int minus = 0;
  while (i < n && (t[i] == u'-' || t[i] == u'+')) minus += t[i++] == u'-';
  spaces();
  std::string number;
  if (i < n && isDimensionDigit(t[i])) {
    while (i < n && isDimensionDigit(t[i])) number += static_cast<char>(t[i++]);
    if (i < n && (t[i] == u'.' || t[i] == u',')) {
      ++i;
      // from_chars reads only a period, so a decimal comma is stored as one: "1,5cm" gives 1.5.
      number += '.';
      while (i < n && isDimensionDigit(t[i])) number += static_cast<char>(t[i++]);
    }
  } else if (i + 1 < n && (t[i] == u'.' || t[i] == u',') && isDimensionDigit(t[i + 1])) {
    ++i;
    number = "0.";
    while (i < n && isDimensionDigit(t[i])) number += static_cast<char>(t[i++]);
  } else {
    return std::nullopt;
  }
  spaces();
  if (i + 2 > n || !isDimensionLetter(t[i]) || !isDimensionLetter(t[i + 1])) return std::nullopt;
  const std::u16string_view unitText = t.substr(i, 2);
  i += 2;
  spaces();
  // Anything after the unit except white space is an error, as in "3ptx".
  if (i != n) return std::nullopt;
  const auto unit = parseLengthUnit(unitText);
  if (!unit) return std::nullopt;
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);  // locale-independent
  if (minus % 2 == 1) value = -value;
  return Dimension(value, *unit);
}

}  // namespace zeph::latex
