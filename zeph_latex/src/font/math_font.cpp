/*
 * Presents an OpenType font with a MATH table to math layout, with measurements given in em rather
 * than font units. MathFont combines outlines and advances from the font, constants, kerns and
 * stretch data from MathTable, and script alternates from GSUB. Glyph metrics and two scalar
 * values are computed on first use and cached. Variable instances are created through instance and
 * owned by the base font, which they point back to, so the base has to outlive them.
 */
#include "zeph_latex/font/math_font.h"

#include "zeph_latex/font/gsub_table.h"
#include "zeph_latex/font/math_table.h"
#include "zeph_latex/font/opentype_font.h"

namespace zeph::latex {

std::string toString(MathKernCorner c) {
  // Indexed by the enum value, so the names must stay in the order in which the corners are
  // declared.
  static const char* names[] = {"topRight", "topLeft", "bottomRight", "bottomLeft"};
  return std::string("MathKernCorner.") + names[static_cast<int>(c)];
}

std::string toString(MathVariant v) {
  static const char* names[] = {
      "normal",     "bold",     "italic",      "boldItalic",     "script",
      "boldScript", "fraktur",  "boldFraktur", "doubleStruck",   "doubleStruckItalic",
      "sans",       "sansBold", "sansItalic",  "sansBoldItalic", "monospace"};
  return std::string("MathVariant.") + names[static_cast<int>(v)];
}

std::string toString(MissingGlyphs) {
  return "MissingGlyphs.shape";
}

namespace {
// Gives the constructor a table that is never null, so the methods can use math_ without checking
// it.
const MathTable* requireMath(const OpenTypeFont& font) {
  const MathTable* t = font.math();
  if (!t)
    throw FontFormatException("'" + font.familyName().value_or("unknown") +
                              "' has no MATH table; it cannot be used as a math font");
  return t;
}
}  // namespace

// math_ and em_ read font_, not the moved-from parameter, so font_ must be declared before them in
// the class.
MathFont::MathFont(std::shared_ptr<OpenTypeFont> font)
    : font_(std::move(font)), math_(requireMath(*font_)), em_(font_->unitsPerEm()) {}

// Used by instance. The table may belong to the base's font instead of this one, which is a
// further reason why the base must live longer.
MathFont::MathFont(std::shared_ptr<OpenTypeFont> font, const MathTable* table, const MathFont* base)
    : base_(base), font_(std::move(font)), math_(table), em_(font_->unitsPerEm()) {}

MathFont::~MathFont() = default;

std::shared_ptr<MathFont> MathFont::fromBytes(FontBytes bytes,
                                              const std::map<std::string, double>& axes) {
  auto font = OpenTypeFont::parse(std::move(bytes));
  // Without axes the parsed font is used as it is; otherwise the instance replaces it.
  if (!axes.empty()) font = font->instance(axes);
  return std::make_shared<MathFont>(std::move(font));
}

const MathFont& MathFont::latinModern() {
  // A function-local static is parsed once, on the first call, and the returned reference stays
  // valid until the program shuts down.
  static const std::shared_ptr<MathFont> font = fromBytes(latinModernMathBytes());
  return *font;
}

const MathFont& MathFont::stixTwo() {
  static const std::shared_ptr<MathFont> font = fromBytes(stixTwoMathBytes());
  return *font;
}

std::string MathFont::name() const {
  return font_->familyName().value_or("unknown");
}

int MathFont::glyph(std::uint32_t codePoint) const {
  return font_->glyphForCodePoint(codePoint);
}

std::shared_ptr<const GlyphPath> MathFont::outline(int glyph) const {
  return font_->outline(glyph);
}

const GlyphMetrics& MathFont::metrics(int glyph) const {
  auto it = metricsCache_.find(glyph);
  if (it != metricsCache_.end()) return it->second;
  return metricsCache_.emplace(glyph, measure(glyph)).first->second;
}

GlyphMetrics MathFont::measure(int glyph) const {
  GlyphMetrics m;
  // A glyph id outside the font gets an empty path, so its bounds are the default box and outline
  // is not called with it.
  std::shared_ptr<const GlyphPath> path = glyph >= 0 && glyph < font_->glyphCount()
                                              ? font_->outline(glyph)
                                              : std::make_shared<GlyphPath>();
  const GlyphBounds& b = path->bounds();
  m.advance = em(font_->advance(glyph));
  m.italic = em(math_->italicsCorrection(glyph).value_or(0));
  // The accent position comes from the font if it gives one, then from the middle of the ink, then
  // from half the advance when there is no ink width. Ink from 100 to 500 with 1000 units per em
  // gives 0.3.
  if (auto ta = math_->topAccentAttachment(glyph))
    m.topAccent = em(*ta);
  else if (b.xMin < b.xMax)
    m.topAccent = (b.xMin + b.xMax) / em_ / 2;
  else
    m.topAccent = m.advance / 2;
  m.height = em(b.yMax);
  // Depth is positive below the baseline, so the lowest y changes sign: yMin = -200 at 1000 units
  // per em gives 0.2.
  m.depth = em(-b.yMin) + 0.0;  // + 0.0 turns -0 into 0
  m.inkLeft = em(b.xMin);
  m.inkRight = em(b.xMax);
  return m;
}

double MathFont::constant(const std::string& name) const {
  // An unknown name makes the lookup throw InvalidArgumentError.
  int v = math_->constants()[name];
  // These three are percentages and not lengths, so they must not be scaled by the em size; 70
  // becomes 0.7.
  if (name == "scriptPercentScaleDown" || name == "scriptScriptPercentScaleDown" ||
      name == "radicalDegreeBottomRaisePercent")
    return v / 100.0;
  return em(v);
}

double MathFont::kernAt(int glyph, MathKernCorner corner, double height) const {
  const MathKernInfo* info = math_->kernInfo(glyph);
  if (!info) return 0;
  const std::optional<MathKern>* k = nullptr;
  switch (corner) {
    case MathKernCorner::topRight:
      k = &info->topRight;
      break;
    case MathKernCorner::topLeft:
      k = &info->topLeft;
      break;
    case MathKernCorner::bottomRight:
      k = &info->bottomRight;
      break;
    case MathKernCorner::bottomLeft:
      k = &info->bottomLeft;
      break;
  }
  // A glyph may have kern data for some corners only, and a corner without it adds no kern.
  if (!*k) return 0;
  // The table's heights are in font units, so the em height is multiplied up before the search and
  // the kern converted back after it.
  return em((*k)->at(height * em_));
}

double MathFont::xHeight() const {
  if (!xHeight_) xHeight_ = em(font_->xHeight());
  return *xHeight_;
}

double MathFont::minConnectorOverlap() const {
  if (!minConnectorOverlap_) minConnectorOverlap_ = em(math_->minConnectorOverlap());
  return *minConnectorOverlap_;
}

namespace {
std::optional<StretchInfo> stretchOf(const GlyphConstruction* c, double em) {
  // An absent construction stays distinct from one that is present but has no variants or parts.
  if (!c) return std::nullopt;
  StretchInfo s;
  for (const GlyphVariant& v : c->variants) s.variants.emplace_back(v.glyph, v.advance / em);
  for (const GlyphPart& p : c->parts)
    s.parts.push_back(
        {p.glyph, p.startConnector / em, p.endConnector / em, p.fullAdvance / em, p.extender});
  s.italicsCorrection = c->italicsCorrection / em;
  return s;
}
}  // namespace

std::optional<StretchInfo> MathFont::verticalStretch(int glyph) const {
  return stretchOf(math_->verticalConstruction(glyph), em_);
}

std::optional<StretchInfo> MathFont::horizontalStretch(int glyph) const {
  return stretchOf(math_->horizontalConstruction(glyph), em_);
}

int MathFont::scriptVariant(int glyph, int level) const {
  const GsubTable* gsub = font_->gsub();
  if (!gsub) return glyph;
  const GlyphMap& ssty = gsub->feature("ssty");
  auto it = ssty.find(glyph);
  // Level 0 is normal size and keeps the glyph, as does a glyph without alternates.
  if (it == ssty.end() || it->second.empty() || level <= 0) return glyph;
  // Level 1 takes the first alternate and level 2 the second; higher levels reuse the last. With a
  // single alternate, level 2 yields index min(1, 0) = 0.
  std::size_t idx =
      std::min<std::size_t>(static_cast<std::size_t>(level - 1), it->second.size() - 1);
  return it->second[idx];
}

std::vector<std::pair<std::string, double>> MathFont::variations() const {
  return font_->variations();
}

const MathFont& MathFont::instance(const std::map<std::string, double>& axes) const {
  // Instances are always derived from the base, so axes given to an instance are not added to its
  // own and no chain of instances builds up.
  const MathFont& base = base_ ? *base_ : *this;
  std::shared_ptr<OpenTypeFont> inst = base.font_->instance(axes);
  // The font returns itself when there is nothing to vary, and then no second MathFont is needed.
  if (inst.get() == base.font_.get()) return base;
  auto it = base.instances_.find(inst.get());
  if (it != base.instances_.end()) return *it->second;
  // The instance's own MATH table is preferred if the base uses the one from its font; the base's
  // table stands in when the instance has none.
  const MathTable* table = base.math_ == base.font_->math() ? inst->math() : base.math_;
  if (!table) table = base.math_;
  // The raw pointer is taken before inst is moved from. The new MathFont shares ownership of the
  // font, so the address used as key cannot be reused while the entry exists.
  OpenTypeFont* key = inst.get();
  std::unique_ptr<MathFont> mf(new MathFont(std::move(inst), table, &base));
  return *base.instances_.emplace(key, std::move(mf)).first->second;
}

}  // namespace zeph::latex
