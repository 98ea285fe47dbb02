/*
 * Wraps an OpenTypeFont and its MATH table for layout, turning font design units into em so that
 * callers can scale by font size alone. Metrics and a few global values are cached on the object,
 * and variable-font instances are kept as further MathFont objects owned by this one.
 */
#pragma once
// The face the layout engine and the formula view see of a math font; answers in em.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zeph_latex/font/font_reader.h"
#include "zeph_latex/font/glyph_path.h"

namespace zeph::latex {

class OpenTypeFont;
class MathTable;

struct GlyphMetrics {
  double advance = 0, height = 0, depth = 0, inkLeft = 0, inkRight = 0, italic = 0, topAccent = 0;
  bool operator==(const GlyphMetrics&) const = default;
};

// One piece of a glyph assembled to a needed size. Neighbors overlap within their connectors, so
// lengths do not simply add up: advances of 1.0 and 0.8 with an overlap of 0.1 reach 1.7. An
// extender may be repeated or left out; other parts appear once.
struct StretchPart {
  int glyph = 0;
  double startConnector = 0, endConnector = 0, fullAdvance = 0;
  bool extender = false;
};

struct StretchInfo {
  std::vector<std::pair<int, double>> variants;
  std::vector<StretchPart> parts;
  double italicsCorrection = 0;
};

// The corners correspond to the four optional kerns of MathKernInfo.
enum class MathKernCorner { topRight, topLeft, bottomRight, bottomLeft };
enum class MathVariant {
  normal,
  bold,
  italic,
  boldItalic,
  script,
  boldScript,
  fraktur,
  boldFraktur,
  doubleStruck,
  doubleStruckItalic,
  sans,
  sansBold,
  sansItalic,
  sansBoldItalic,
  monospace
};
enum class MissingGlyphs { shape };  // what to draw for a character no font has

std::string toString(MathKernCorner c);
std::string toString(MathVariant v);
std::string toString(MissingGlyphs m);

class MathFont {
 public:
  // The built-in fonts, built once on first use.
  static const MathFont& latinModern();
  static const MathFont& stixTwo();

  static std::shared_ptr<MathFont> fromBytes(FontBytes bytes,
                                             const std::map<std::string, double>& axes = {});
  explicit MathFont(std::shared_ptr<OpenTypeFont> font);
  ~MathFont();
  MathFont(const MathFont&) = delete;
  MathFont& operator=(const MathFont&) = delete;

  const OpenTypeFont& font() const { return *font_; }
  // Dereferences math_ unchecked, so construction has to end with a non-null table;
  // OpenTypeFont::math gives null for a font without one.
  const MathTable& math() const { return *math_; }
  std::string name() const;
  // With 1000 units per em, 250 becomes 0.25.
  double em(double value) const { return value / em_; }

  int glyph(std::uint32_t codePoint) const;
  const GlyphMetrics& metrics(int glyph) const;
  std::shared_ptr<const GlyphPath> outline(int glyph) const;
  double constant(const std::string& name) const;
  double kernAt(int glyph, MathKernCorner corner, double height) const;
  double xHeight() const;
  double minConnectorOverlap() const;
  std::optional<StretchInfo> verticalStretch(int glyph) const;
  std::optional<StretchInfo> horizontalStretch(int glyph) const;
  int scriptVariant(int glyph, int level) const;
  std::vector<std::pair<std::string, double>> variations() const;
  const MathFont& instance(const std::map<std::string, double>& axes) const;

 private:
  MathFont(std::shared_ptr<OpenTypeFont> font, const MathTable* table, const MathFont* base);
  GlyphMetrics measure(int glyph) const;

  const MathFont* base_ = nullptr;
  std::shared_ptr<OpenTypeFont> font_;
  const MathTable* math_;
  double em_;
  // Keyed by the address of the font, not by axis values, so different requests that resolve to
  // the same OpenTypeFont can share one entry.
  mutable std::unordered_map<const OpenTypeFont*, std::unique_ptr<MathFont>> instances_;
  // Const queries can write these caches, so const does not mean read-only here. References to map
  // elements stay valid as entries are added.
  mutable std::unordered_map<int, GlyphMetrics> metricsCache_;
  mutable std::optional<double> xHeight_, minConnectorOverlap_;
};

// The published font files carried by the program.
FontBytes latinModernMathBytes();
FontBytes stixTwoMathBytes();

}  // namespace zeph::latex
