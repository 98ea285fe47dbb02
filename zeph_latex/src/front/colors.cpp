/*
 * Turns LaTeX colour text into a 32-bit value with alpha in the top byte, followed by red, green
 * and blue. parseColor() sends mixes and complements to colorExpression() and the rest to
 * plainColor(), while parseModelColor() reads numbers under a named colour model. webColor()
 * consults only the web names. Input that can't be read gives nullopt, and the caller's own
 * definitions, where accepted, win over the built-in names.
 */
#include "zeph_latex/front/colors.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeph::latex {
namespace {

struct NamedColor {
  const char16_t* name;
  std::uint32_t rgb;
};

#include "generated/color_tables.inc"

constexpr std::uint32_t kOpaque = 0xFF000000u;

bool isColorSpace(char16_t c) {
  return c == u' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

std::u16string_view trimColorText(std::u16string_view s) {
  while (!s.empty() && isColorSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isColorSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Returns at least one part, even for empty text, so parts[0] can be read without a check. Empty
// fields are kept: "red!!blue" gives "red", "" and "blue". The parts are views into the input.
std::vector<std::u16string_view> split(std::u16string_view s, char16_t sep) {
  std::vector<std::u16string_view> parts;
  for (;;) {
    const std::size_t i = s.find(sep);
    parts.push_back(trimColorText(s.substr(0, i)));
    if (i == std::u16string_view::npos) return parts;
    s.remove_prefix(i + 1);
  }
}

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::optional<std::uint64_t> parseHex(std::u16string_view s) {
  // Eight digits are at most 32 bits, so the sum can't overflow.
  if (s.empty() || s.size() > 8) return std::nullopt;
  std::uint64_t v = 0;
  for (char16_t c : s) {
    const int d = hexDigit(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

// A finite decimal number ("0.5", ".5", "1e-1", "+2").
std::optional<double> parseNumber(std::u16string_view s) {
  std::string ascii;
  for (char16_t c : s) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  std::size_t start = 0;
  // std::from_chars does not accept a leading plus, so it is skipped here. A second sign is then
  // refused, as "+-2" would otherwise be read as -2.
  if (!ascii.empty() && ascii[0] == '+') start = 1;
  if (start < ascii.size() && (ascii[start] == '+' || ascii[start] == '-') && start == 1)
    return std::nullopt;
  double v = 0;
  const char* first = ascii.data() + start;
  const char* last = ascii.data() + ascii.size();
  if (first == last) return std::nullopt;
  auto res = std::from_chars(first, last, v, std::chars_format::general);
  // Checking res.ptr rejects trailing text such as "0.5x", and isfinite() rejects "inf" and "nan",
  // which from_chars accepts.
  if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> parseColorInteger(std::u16string_view s) {
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == u'+' || s[0] == u'-') {
    negative = s[0] == u'-';
    i = 1;
  }
  // Nine digits fit even a 32-bit long. Leading zeros count towards the limit.
  if (i == s.size() || s.size() - i > 9) return std::nullopt;
  long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return std::nullopt;
    v = v * 10 + (s[i] - u'0');
  }
  return negative ? -v : v;
}

std::u16string asciiLower(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

// Tries the caller's definitions, then the LaTeX names with exact case, then the web names in any
// case, and only then hex digits with or without "#". Names come first, so one spelled entirely in
// hex digits would still be found as a name.
std::optional<LatexColor> plainColor(std::u16string_view name, const DefinedColors& defined) {
  if (defined)
    if (auto c = defined(name)) return c;
  for (const NamedColor& n : kLatexColors)
    if (name == n.name) return LatexColor(kOpaque | n.rgb);
  const std::u16string lower = asciiLower(name);
  for (const NamedColor& n : kWebColors)
    if (lower == n.name) return LatexColor(kOpaque | n.rgb);
  std::u16string_view hex = name;
  if (!hex.empty() && hex[0] == u'#') hex.remove_prefix(1);
  const auto v = parseHex(hex);
  if (!v) return std::nullopt;
  switch (hex.size()) {
    case 3: {
      // Multiplying a digit by 17 doubles it: 0xA becomes 0xAA, so "f80" means FF8800.
      const auto r = (*v >> 8) & 0xF, g = (*v >> 4) & 0xF, b = *v & 0xF;
      return LatexColor(kOpaque |
                        static_cast<std::uint32_t>((r * 17) << 16 | (g * 17) << 8 | b * 17));
    }
    case 6:
      return LatexColor(kOpaque | static_cast<std::uint32_t>(*v));
    case 8:  // RRGGBBAA
      // Alpha is written last but stored first, so 11223344 becomes 0x44112233.
      return LatexColor(static_cast<std::uint32_t>((*v & 0xFF) << 24 | *v >> 8));
    default:
      return std::nullopt;
  }
}

std::uint32_t channel(std::uint32_t argb, int shift) {
  return (argb >> shift) & 0xFF;
}

// Blends each channel, alpha included, with weight p for a and 1 - p for b. Half of 255 and 0 is
// 127.5, which rounds to 128.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double p) {
  std::uint32_t out = 0;
  for (int shift : {24, 16, 8, 0}) {
    const double v = std::round(channel(a, shift) * p + channel(b, shift) * (1 - p));
    out |= static_cast<std::uint32_t>(v) << shift;
  }
  return out;
}

// Evaluates a chain from left to right, each step mixing the result so far with the next colour.
// In "red!50!blue!20" the half-and-half mix is then taken at 20 percent against white.
std::optional<LatexColor> colorExpression(std::u16string_view text, const DefinedColors& defined) {
  bool complement = false;
  // Each leading minus flips the flag, so two cancel out.
  while (!text.empty() && text[0] == u'-') {
    text = trimColorText(text.substr(1));
    complement = !complement;
  }
  const auto parts = split(text, u'!');
  const auto first = plainColor(parts[0], defined);
  if (!first) return std::nullopt;
  std::uint32_t current = first->argb;
  for (std::size_t i = 1; i < parts.size(); i += 2) {
    const auto percent = parseNumber(parts[i]);
    if (!percent || *percent < 0 || *percent > 100) return std::nullopt;
    // A chain ending in a percentage mixes with opaque white: FF0000 at 50 gives FF8080.
    std::uint32_t other = 0xFFFFFFFFu;
    if (i + 1 < parts.size()) {
      const auto c = plainColor(parts[i + 1], defined);
      if (!c) return std::nullopt;
      other = c->argb;
    }
    current = mix(current, other, *percent / 100);
  }
  // The complement applies to the finished mix and leaves alpha alone. Subtracting from FFFFFF
  // never borrows between channels: FF8000 becomes 007FFF.
  if (complement) current = (current & 0xFF000000u) | (0xFFFFFFu - (current & 0xFFFFFFu));
  return LatexColor(current);
}

std::optional<std::uint32_t> unitChannel(std::u16string_view s) {
  const auto v = parseNumber(s);
  if (!v || *v < 0 || *v > 1) return std::nullopt;
  // 0.5 gives 127.5 and rounds to 128.
  return static_cast<std::uint32_t>(std::round(*v * 255));
}

}  // namespace

std::optional<LatexColor> webColor(std::u16string_view name) {
  // Hashed once: tikz-cd tries every unknown arrow option as a colour name.
  static const auto index = [] {
    std::unordered_map<std::u16string_view, std::uint32_t> m;
    for (const NamedColor& n : kWebColors) m.emplace(n.name, n.rgb);
    return m;
  }();
  const std::u16string lower = asciiLower(name);
  if (auto it = index.find(lower); it != index.end()) return LatexColor(kOpaque | it->second);
  return std::nullopt;
}

std::optional<LatexColor> parseColor(std::u16string_view text, const DefinedColors& defined) {
  text = trimColorText(text);
  if (text.find(u'!') != std::u16string_view::npos || (!text.empty() && text[0] == u'-'))
    return colorExpression(text, defined);
  return plainColor(text, defined);
}

// Model names are case-sensitive: "rgb" takes fractions from 0 to 1, "RGB" integers from 0 to 255.
// A wrong number of components or an unknown model gives nullopt.
std::optional<LatexColor> parseModelColor(std::u16string_view model, std::u16string_view value,
                                          const DefinedColors& defined) {
  // When the model lists alternatives, only the first is used, with the matching first part of the
  // value: "rgb/cmyk" with "1,0,0/0,1,1,0" is read as rgb 1,0,0.
  if (const std::size_t slash = model.find(u'/'); slash != std::u16string_view::npos) {
    model = trimColorText(model.substr(0, slash));
    if (const std::size_t s2 = value.find(u'/'); s2 != std::u16string_view::npos)
      value = value.substr(0, s2);
  }
  if (model == u"named") return parseColor(value, defined);
  const auto parts = split(value, u',');
  auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return LatexColor(kOpaque | r << 16 | g << 8 | b);
  };
  if (model == u"rgb") {
    if (parts.size() != 3) return std::nullopt;
    const auto r = unitChannel(parts[0]), g = unitChannel(parts[1]), b = unitChannel(parts[2]);
    if (!r || !g || !b) return std::nullopt;
    return rgb(*r, *g, *b);
  }
  if (model == u"RGB") {
    if (parts.size() != 3) return std::nullopt;
    std::uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
      const auto v = parseColorInteger(parts[static_cast<std::size_t>(i)]);
      // The range check also keeps the later shifts from spilling into a neighbouring channel.
      if (!v || *v < 0 || *v > 255) return std::nullopt;
      c[i] = static_cast<std::uint32_t>(*v);
    }
    return rgb(c[0], c[1], c[2]);
  }
  if (model == u"HTML") {
    const std::u16string_view hex = trimColorText(value);
    // Exactly six digits are needed here, and unlike in plainColor() a leading "#" is refused.
    const auto v = hex.size() == 6 ? parseHex(hex) : std::nullopt;
    if (!v) return std::nullopt;
    return LatexColor(kOpaque | static_cast<std::uint32_t>(*v));
  }
  if (model == u"gray") {
    if (parts.size() != 1) return std::nullopt;
    const auto g = unitChannel(parts[0]);
    if (!g) return std::nullopt;
    return rgb(*g, *g, *g);
  }
  if (model == u"cmyk") {
    if (parts.size() != 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
      const auto x = parseNumber(parts[static_cast<std::size_t>(i)]);
      if (!x || *x < 0 || *x > 1) return std::nullopt;
      v[i] = *x;
    }
    auto ch = [&](double x) {
      // Black is added to each ink and the sum capped at 1: ink 0.5 with black 0.25 leaves 0.25,
      // or 63.75, which rounds to 64.
      return static_cast<std::uint32_t>(std::round((1 - std::min(1.0, x + v[3])) * 255));
    };
    return rgb(ch(v[0]), ch(v[1]), ch(v[2]));
  }
  return std::nullopt;
}

}  // namespace zeph::latex
