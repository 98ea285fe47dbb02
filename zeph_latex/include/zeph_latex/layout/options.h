#pragma once
// The settings of one formula and the immutable state under which one node is laid out.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "zeph_latex/front/dimension.h"
#include "zeph_latex/front/latex_color.h"
#include "zeph_latex/front/node_enums.h"
#include "zeph_latex/layout/text_font.h"

namespace zeph::latex {

class MathFont;

enum class TextRunDirection { auto_, ltr, rtl };

struct LayoutOptions {
  bool displayMode = false;
  LatexColor errorColor{0xFFCC0000};
  std::map<std::u16string, std::u16string> operatorNames;
  TextRunDirection textDirection = TextRunDirection::auto_;
  std::map<std::u16string, double> classScales;
  std::map<std::u16string, std::u16string> refLabels;

  LayoutOptions copyWith(std::optional<bool> displayMode = std::nullopt,
                         std::optional<TextRunDirection> textDirection = std::nullopt,
                         const std::map<std::u16string, double>* classScales = nullptr) const;
  bool operator==(const LayoutOptions& o) const;
  // Maps count by size only: options that differ in map contents share a hash.
  std::size_t hash() const;
};

// The MATH constants, in the order of the OpenType table.
enum class MathConst {
  scriptPercentScaleDown,
  scriptScriptPercentScaleDown,
  delimitedSubFormulaMinHeight,
  displayOperatorMinHeight,
  mathLeading,
  axisHeight,
  accentBaseHeight,
  flattenedAccentBaseHeight,
  subscriptShiftDown,
  subscriptTopMax,
  subscriptBaselineDropMin,
  superscriptShiftUp,
  superscriptShiftUpCramped,
  superscriptBottomMin,
  superscriptBaselineDropMax,
  subSuperscriptGapMin,
  superscriptBottomMaxWithSubscript,
  spaceAfterScript,
  upperLimitGapMin,
  upperLimitBaselineRiseMin,
  lowerLimitGapMin,
  lowerLimitBaselineDropMin,
  stackTopShiftUp,
  stackTopDisplayStyleShiftUp,
  stackBottomShiftDown,
  stackBottomDisplayStyleShiftDown,
  stackGapMin,
  stackDisplayStyleGapMin,
  stretchStackTopShiftUp,
  stretchStackBottomShiftDown,
  stretchStackGapAboveMin,
  stretchStackGapBelowMin,
  fractionNumeratorShiftUp,
  fractionNumeratorDisplayStyleShiftUp,
  fractionDenominatorShiftDown,
  fractionDenominatorDisplayStyleShiftDown,
  fractionNumeratorGapMin,
  fractionNumDisplayStyleGapMin,
  fractionRuleThickness,
  fractionDenominatorGapMin,
  fractionDenomDisplayStyleGapMin,
  skewedFractionHorizontalGap,
  skewedFractionVerticalGap,
  overbarVerticalGap,
  overbarRuleThickness,
  overbarExtraAscender,
  underbarVerticalGap,
  underbarRuleThickness,
  underbarExtraDescender,
  radicalVerticalGap,
  radicalDisplayStyleVerticalGap,
  radicalRuleThickness,
  radicalExtraAscender,
  radicalKernBeforeDegree,
  radicalKernAfterDegree,
  radicalDegreeBottomRaisePercent,
  count
};

// A font's MATH constants read once (the font's own lookup is by name).
struct FontConstants {
  std::array<double, static_cast<int>(MathConst::count)> values{};
  double xHeight = 0;
  static const FontConstants& of(const MathFont& font);
  double operator[](MathConst c) const { return values[static_cast<int>(c)]; }
};

struct LayoutContext {
  const MathFont* font = nullptr;
  const FontConstants* constants = nullptr;
  MathStyle style = MathStyle::text;
  bool cramped = false;
  double sizeMultiplier = 1;
  std::optional<LatexColor> color;
  std::optional<std::u16string> mathFont;
  TextFont textFont;
  bool textMode = false;

  static LayoutContext root(const MathFont& font, bool display);

  double styleScale() const;
  double scale() const { return sizeMultiplier * styleScale(); }
  // A length constant of the font at the current style and size.
  double c(MathConst name) const { return (*constants)[name] * scale(); }
  double c(const std::string& name) const;
  // A written length in root em, clamped to TeX's largest dimension.
  double length(const Dimension& d) const;

  LayoutContext withStyle(MathStyle s) const;
  LayoutContext withCramped(bool cr) const;
  LayoutContext sub() const;
  LayoutContext sup() const;
  LayoutContext numerator() const;
  LayoutContext denominator() const;
  LayoutContext cramp() const { return withCramped(true); }
  LayoutContext textModeHere() const;
};

}  // namespace zeph::latex
