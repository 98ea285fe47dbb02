/*
 * Combines and hashes styles whose fields may be unset, and supplies a light and a dark theme as
 * lists of scope names with styles. A theme entry is a partial style: what it leaves unset comes
 * from the style it is later merged onto. The lookup here matches whole names; shortening a dotted
 * scope and inheriting from a parent scope are left to CodeStyles, which calls find and merge.
 */
#include "zeph_highlight/theme.h"

#include <functional>

namespace zeph::highlight {

// Lets other win field by field. Each test asks whether the field is set, not whether it is true:
// a bold base merged with an explicit bold of false becomes non-bold, while an unset bold leaves
// it bold. Order therefore matters, and the more specific style has to be the argument.
Style Style::merge(const Style& other) const {
  if (other.empty()) return *this;
  if (empty()) return other;
  Style s;
  s.color = other.color ? other.color : color;
  s.background = other.background ? other.background : background;
  s.bold = other.bold ? other.bold : bold;
  s.italic = other.italic ? other.italic : italic;
  s.underline = other.underline ? other.underline : underline;
  return s;
}

// Adding 1 to a set value keeps it apart from an unset field, which mixes in 0: bold gives 0 when
// unset, 1 for false and 2 for true. For the colors the ULL suffix widens the sum first, so
// 0xFFFFFFFF plus 1 does not wrap to 0 as 32-bit arithmetic would.
std::size_t Style::hash() const {
  std::size_t h = 0;
  // Each step depends on the hash so far, so the same value in a different field generally gives a
  // different result.
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(color ? *color + 1ULL : 0);
  mix(background ? *background + 1ULL : 0);
  mix(bold ? *bold + 1 : 0);
  mix(italic ? *italic + 1 : 0);
  mix(underline ? *underline + 1 : 0);
  return h;
}

// Scans in list order, so the first of two equal names would win. The pointer refers into styles
// and holds only while the theme lives and that list is unchanged; null means no exact match.
const Style* ZephTheme::find(const std::string& scope) const {
  for (const auto& [name, style] : styles) {
    if (name == scope) return &style;
  }
  return nullptr;
}

namespace {

Style c(uint32_t color) {
  return Style{color, {}, {}, {}, {}};
}
Style italic(uint32_t color) {
  return Style{color, {}, {}, true, {}};
}
Style bold(uint32_t color) {
  return Style{color, {}, {}, {}, {}}.merge(Style{{}, {}, true, {}, {}});
}
Style underline(uint32_t color) {
  return Style{color, {}, {}, {}, true};
}
Style on(uint32_t color, uint32_t background) {
  return Style{color, background, {}, {}, {}};
}
// These two set no color, so emphasized or strong text keeps the color of the scope around it when
// merged.
const Style kItalic{{}, {}, {}, true, {}};
const Style kBold{{}, {}, true, {}, {}};

}  // namespace

const ZephTheme& lightTheme() {
  // Built on the first call and kept until the program ends, so callers such as CodeStyles may
  // hold the reference. The last argument is the flag that differs between the two themes: false
  // here, true in darkTheme.
  static const ZephTheme t{"light",
                           on(0xFF2B2F36, 0xFFFAFAFB),
                           {
                               {"comment", italic(0xFF687080)},
                               {"comment.doc", italic(0xFF55705F)},
                               {"string", c(0xFF1E7A3A)},
                               {"string.escape", c(0xFF0E7C86)},
                               {"interpolation", c(0xFF2B2F36)},
                               {"number", c(0xFF9A5B00)},
                               {"keyword", c(0xFFB0226E)},
                               {"literal", c(0xFF0B61B8)},
                               {"type", c(0xFF6A3FB5)},
                               {"type.builtin", c(0xFF0B61B8)},
                               {"function", c(0xFF8A4B08)},
                               {"variable", c(0xFF8A3FB5)},
                               {"variable.language", italic(0xFFB0226E)},
                               {"meta", c(0xFF7A5CC0)},
                               {"property", c(0xFF0B61B8)},
                               {"punctuation", c(0xFF5B616B)},
                               {"operator", c(0xFF5B616B)},
                               {"tag", c(0xFFB0226E)},
                               {"attribute", c(0xFF6A3FB5)},
                               {"regexp", c(0xFF0E7C86)},
                               {"heading", bold(0xFF0B61B8)},
                               {"emphasis", kItalic},
                               {"strong", kBold},
                               {"link", underline(0xFF0B61B8)},
                               {"code", c(0xFF1E7A3A)},
                               {"quote", italic(0xFF687080)},
                               {"addition", on(0xFF1E7A3A, 0xFFE8F7EC)},
                               {"deletion", on(0xFFB42318, 0xFFFDECEA)},
                               {"invalid", underline(0xFFB42318)},
                           },
                           false};
  return t;
}

// Lists the same scope names as lightTheme. A name added to only one of them would, under the
// other, fall back to its shorter dotted form or to the parent's style.
const ZephTheme& darkTheme() {
  static const ZephTheme t{"dark",
                           on(0xFFD6DAE0, 0xFF16181D),
                           {
                               {"comment", italic(0xFF7F8792)},
                               {"comment.doc", italic(0xFF7E9A88)},
                               {"string", c(0xFF8BD49C)},
                               {"string.escape", c(0xFF6BD9E3)},
                               {"interpolation", c(0xFFD6DAE0)},
                               {"number", c(0xFFF0B46A)},
                               {"keyword", c(0xFFFF7AB6)},
                               {"literal", c(0xFF79B8FF)},
                               {"type", c(0xFFC4A5FF)},
                               {"type.builtin", c(0xFF79B8FF)},
                               {"function", c(0xFFFFD580)},
                               {"variable", c(0xFFE0A5FF)},
                               {"variable.language", italic(0xFFFF7AB6)},
                               {"meta", c(0xFFB392F0)},
                               {"property", c(0xFF79B8FF)},
                               {"punctuation", c(0xFF9BA3AE)},
                               {"operator", c(0xFF9BA3AE)},
                               {"tag", c(0xFFFF7AB6)},
                               {"attribute", c(0xFFC4A5FF)},
                               {"regexp", c(0xFF6BD9E3)},
                               {"heading", bold(0xFF79B8FF)},
                               {"emphasis", kItalic},
                               {"strong", kBold},
                               {"link", underline(0xFF79B8FF)},
                               {"code", c(0xFF8BD49C)},
                               {"quote", italic(0xFF7F8792)},
                               {"addition", on(0xFF8BD49C, 0xFF1B3325)},
                               {"deletion", on(0xFFFF9492, 0xFF3D1F20)},
                               {"invalid", underline(0xFFFF9492)},
                           },
                           true};
  return t;
}

}  // namespace zeph::highlight
