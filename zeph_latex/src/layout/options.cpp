/*
 * Holds the settings of a layout and the context passed down while formulas are laid out. A
 * context starts at root(), which ties a font to its cached constants; the derivation methods then
 * return changed copies, so a child's style never leaks back to its parent. Lengths and font
 * constants are multiplied by the context's scale, except for absolute units. LayoutOptions
 * supplies equality and a matching hash.
 */
#include "zeph_latex/layout/options.h"

#include <cmath>
#include <functional>
#include <unordered_map>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/math_table.h"

namespace zeph::latex {

// A null cs keeps the current scales, whereas a pointer to an empty map clears them.
LayoutOptions LayoutOptions::copyWith(std::optional<bool> dm, std::optional<TextRunDirection> td,
                                      const std::map<std::u16string, double>* cs) const {
  LayoutOptions o = *this;
  if (dm) o.displayMode = *dm;
  if (td) o.textDirection = *td;
  if (cs) o.classScales = *cs;
  return o;
}

bool LayoutOptions::operator==(const LayoutOptions& o) const {
  // With equal sizes, finding every key of one map in the other is enough; no reverse check is
  // needed.
  if (classScales.size() != o.classScales.size()) return false;
  for (const auto& [k, v] : classScales) {
    auto it = o.classScales.find(k);
    if (it == o.classScales.end() || !(it->second == v)) return false;  // NaN never equal
  }
  return displayMode == o.displayMode && errorColor == o.errorColor &&
         operatorNames == o.operatorNames && textDirection == o.textDirection &&
         refLabels == o.refLabels;
}

// Containers contribute only their sizes. Equal options still hash alike, and options that differ
// only in contents collide and are told apart by operator==.
std::size_t LayoutOptions::hash() const {
  std::size_t h = displayMode;
  h = h * 31 + errorColor.argb;
  h = h * 31 + operatorNames.size();
  h = h * 31 + static_cast<std::size_t>(textDirection);
  h = h * 31 + classScales.size();
  h = h * 31 + refLabels.size();
  return h;
}

// Entries are keyed by the font's address. References into an unordered_map survive rehashing, so
// contexts can keep pointers to them while other fonts are added.
const FontConstants& FontConstants::of(const MathFont& font) {
  // Filled on the layout thread only; entries live as long as the process.
  static std::unordered_map<const MathFont*, FontConstants> cache;
  auto it = cache.find(&font);
  if (it != cache.end()) return it->second;
  FontConstants fc;
  const auto& names = MathConstants::names();
  for (int i = 0; i < static_cast<int>(MathConst::count) && i < static_cast<int>(names.size()); ++i)
    fc.values[i] = font.constant(names[i]);
  fc.xHeight = font.xHeight();
  return cache.emplace(&font, fc).first->second;
}

LayoutContext LayoutContext::root(const MathFont& font, bool display) {
  LayoutContext c;
  c.font = &font;
  c.constants = &FontConstants::of(font);
  c.style = display ? MathStyle::display : MathStyle::text;
  return c;
}

double LayoutContext::styleScale() const {
  switch (style) {
    case MathStyle::script:
      return (*constants)[MathConst::scriptPercentScaleDown];
    case MathStyle::scriptScript:
      return (*constants)[MathConst::scriptScriptPercentScaleDown];
    default:
      return 1;
  }
}

double LayoutContext::c(const std::string& name) const {
  return font->constant(name) * scale();
}

// Font-relative units follow the current scale, with 18 mu to the em: 9 mu at scale 1 is 0.5.
// Absolute units ignore the scale and are divided by 10, so one layout unit is ten points.
double LayoutContext::length(const Dimension& d) const {
  double v = d.value;
  switch (d.unit) {
    case LengthUnit::em:
      v *= scale();
      break;
    case LengthUnit::ex:
      v *= constants->xHeight * scale();
      break;
    case LengthUnit::mu:
      v = v / 18 * scale();
      break;
    default:
      v = v * points(d.unit) / 10;
  }
  constexpr double kMax = 1638.399999;
  // NaN must be caught first, since it fails the comparison below and would be returned.
  // Infinities are clamped to the limit with their sign kept.
  if (std::isnan(v)) return 0;
  if (std::abs(v) > kMax) return std::copysign(kMax, v);
  return v;
}

LayoutContext LayoutContext::withStyle(MathStyle s) const {
  LayoutContext c = *this;
  c.style = s;
  return c;
}

LayoutContext LayoutContext::withCramped(bool cr) const {
  LayoutContext c = *this;
  c.cramped = cr;
  return c;
}

namespace {
MathStyle smaller(MathStyle s) {
  return s == MathStyle::display || s == MathStyle::text ? MathStyle::script
                                                         : MathStyle::scriptScript;
}
}  // namespace

LayoutContext LayoutContext::sub() const {
  return withStyle(smaller(style)).withCramped(true);
}
LayoutContext LayoutContext::sup() const {
  return withStyle(smaller(style));
}

// Unlike a script, a numerator in display style drops only to text style.
LayoutContext LayoutContext::numerator() const {
  switch (style) {
    case MathStyle::display:
      return withStyle(MathStyle::text);
    case MathStyle::text:
      return withStyle(MathStyle::script);
    default:
      return withStyle(MathStyle::scriptScript);
  }
}

LayoutContext LayoutContext::denominator() const {
  return numerator().withCramped(true);
}

LayoutContext LayoutContext::textModeHere() const {
  LayoutContext c = *this;
  // The current scale moves into the multiplier because style becomes text, whose styleScale() is
  // 1. Text inside a subscript would otherwise lose its reduction.
  c.sizeMultiplier = scale();
  c.style = MathStyle::text;
  c.textMode = true;
  return c;
}

}  // namespace zeph::latex
