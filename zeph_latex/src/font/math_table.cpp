/*
 * Decodes the OpenType MATH table: layout constants, italics corrections, accent positions, corner
 * kerns and the variants and parts of stretchable glyphs. parse reads the constants at once but
 * only notes where the glyph info and variants subtables start. The per-glyph queries build a map
 * from glyph to value or offset on first use, through readCoverage, and decode and cache kerns and
 * constructions glyph by glyph. Numbers stay in font units, and value adds the variation delta
 * wherever a value record carries one.
 */
#include "zeph_latex/font/math_table.h"

#include <cmath>

#include "zeph_latex/font/variations.h"

namespace zeph::latex {

// The order is that of the fields in the table and parse assigns names by position, so an entry
// moved or inserted here would shift the values of those after it.
const std::vector<std::string>& MathConstants::names() {
  static const std::vector<std::string> kNames = {"scriptPercentScaleDown",
                                                  "scriptScriptPercentScaleDown",
                                                  "delimitedSubFormulaMinHeight",
                                                  "displayOperatorMinHeight",
                                                  "mathLeading",
                                                  "axisHeight",
                                                  "accentBaseHeight",
                                                  "flattenedAccentBaseHeight",
                                                  "subscriptShiftDown",
                                                  "subscriptTopMax",
                                                  "subscriptBaselineDropMin",
                                                  "superscriptShiftUp",
                                                  "superscriptShiftUpCramped",
                                                  "superscriptBottomMin",
                                                  "superscriptBaselineDropMax",
                                                  "subSuperscriptGapMin",
                                                  "superscriptBottomMaxWithSubscript",
                                                  "spaceAfterScript",
                                                  "upperLimitGapMin",
                                                  "upperLimitBaselineRiseMin",
                                                  "lowerLimitGapMin",
                                                  "lowerLimitBaselineDropMin",
                                                  "stackTopShiftUp",
                                                  "stackTopDisplayStyleShiftUp",
                                                  "stackBottomShiftDown",
                                                  "stackBottomDisplayStyleShiftDown",
                                                  "stackGapMin",
                                                  "stackDisplayStyleGapMin",
                                                  "stretchStackTopShiftUp",
                                                  "stretchStackBottomShiftDown",
                                                  "stretchStackGapAboveMin",
                                                  "stretchStackGapBelowMin",
                                                  "fractionNumeratorShiftUp",
                                                  "fractionNumeratorDisplayStyleShiftUp",
                                                  "fractionDenominatorShiftDown",
                                                  "fractionDenominatorDisplayStyleShiftDown",
                                                  "fractionNumeratorGapMin",
                                                  "fractionNumDisplayStyleGapMin",
                                                  "fractionRuleThickness",
                                                  "fractionDenominatorGapMin",
                                                  "fractionDenomDisplayStyleGapMin",
                                                  "skewedFractionHorizontalGap",
                                                  "skewedFractionVerticalGap",
                                                  "overbarVerticalGap",
                                                  "overbarRuleThickness",
                                                  "overbarExtraAscender",
                                                  "underbarVerticalGap",
                                                  "underbarRuleThickness",
                                                  "underbarExtraDescender",
                                                  "radicalVerticalGap",
                                                  "radicalDisplayStyleVerticalGap",
                                                  "radicalRuleThickness",
                                                  "radicalExtraAscender",
                                                  "radicalKernBeforeDegree",
                                                  "radicalKernAfterDegree",
                                                  "radicalDegreeBottomRaisePercent"};
  return kNames;
}

int MathConstants::operator[](const std::string& name) const {
  // A linear search over the name and value pairs; a name that is not found throws instead of
  // returning 0.
  for (const auto& [n, v] : values_)
    if (n == name) return v;
  throw InvalidArgumentError("name", "no such constant", name);
}

int MathKern::at(double height) const {
  // Each kern applies below its height, and the last one from the top height upward. With heights
  // 100, 200 and kerns 5, 10, 15, a height of 50 gives 5, 100 gives 10 and 200 gives 15.
  for (std::size_t i = 0; i < heights.size(); ++i)
    if (heights[i] > height) return kerns[i];
  return kerns.empty() ? 0 : kerns.back();
}

// The position in the result is the coverage index that callers use to address their parallel
// arrays, and an entry of -1 marks an index without a glyph.
std::vector<int> readCoverage(const FontReader& r, std::int64_t c) {
  int format = r.u16(c);
  std::vector<int> out;
  if (format == 1) {
    int count = r.u16(c + 2);
    for (int i = 0; i < count; ++i) out.push_back(static_cast<int>(r.u16(c + 4 + 2 * i)));
    return out;
  }
  if (format == 2) {
    int count = r.u16(c + 2);
    for (int i = 0; i < count; ++i) {
      std::int64_t rec = c + 4 + 6 * std::int64_t(i);
      int start = r.u16(rec), end = r.u16(rec + 2);
      std::size_t startIndex = r.u16(rec + 4);
      // Pads up to the range's stated start index so that later glyphs keep their positions. If
      // glyphs 10 to 12 fill indexes 0 to 2 and the next range starts at index 5, indexes 3 and 4
      // become -1.
      if (out.size() < startIndex) out.resize(startIndex, -1);
      // Coverage indexes are 16-bit: nothing past 65536 entries can be addressed.
      for (int g = start; g <= end && out.size() <= 0xFFFF; ++g) out.push_back(g);
    }
    return out;
  }
  // Throws rather than returning an empty list, so an unreadable coverage cannot pass for one
  // without glyphs.
  throw FontFormatException("Unknown coverage format " + std::to_string(format));
}

// offset is the start of the MATH table, and store may be null, in which case values are read
// without deltas. Exceptions from the reader reach the caller.
std::unique_ptr<MathTable> MathTable::parse(const FontReader& r, std::int64_t offset,
                                            const ItemVariationStore* store) {
  std::unique_ptr<MathTable> t(new MathTable(r, store));
  std::int64_t constants = offset + r.u16(offset + 4);
  int gi = r.u16(offset + 6), va = r.u16(offset + 8);
  // A zero offset means the subtable is absent. The optional then stays empty, and the queries
  // answer with no data.
  if (gi != 0) t->glyphInfo_ = offset + gi;
  if (va != 0) t->variants_ = offset + va;
  const auto& names = MathConstants::names();
  auto& values = t->constants_.values_;
  values.reserve(names.size());
  // The first four constants are plain 16-bit numbers without a device offset: two signed
  // percentages, then two unsigned heights.
  values.emplace_back(names[0], r.i16(constants));
  values.emplace_back(names[1], r.i16(constants + 2));
  values.emplace_back(names[2], static_cast<int>(r.u16(constants + 4)));
  values.emplace_back(names[3], static_cast<int>(r.u16(constants + 6)));
  // The 51 value records of 4 bytes each start at byte 8, so they end at 8 + 4 * 51 = 212, where
  // the final percentage is read. Names 4 to 54 belong to them.
  for (int i = 0; i < 51; ++i)
    values.emplace_back(names[4 + i], t->value(constants + 8 + 4 * i, constants));
  values.emplace_back(names[55], r.i16(constants + 212));
  return t;
}

// p points at a value record: a signed 16-bit number followed by a device offset. That offset
// counts from parent, the enclosing subtable, so passing the wrong parent would read the delta
// from unrelated bytes.
int MathTable::value(std::int64_t p, std::int64_t parent) const {
  int v = r_.i16(p);
  if (!store_) return v;
  int device = r_.u16(p + 2);
  if (device == 0) return v;
  std::int64_t d = parent + device;
  // Only format 0x8000 refers to the variation store; for other device tables the plain value is
  // returned.
  if (r_.u16(d + 4) != 0x8000) return v;
  // The outer index goes in the high 16 bits and the inner index in the low 16, so outer 1 and
  // inner 2 give 0x10002.
  std::uint32_t index = (r_.u16(d) << 16) | r_.u16(d + 2);
  // The delta is rounded before it is added, so 250 with a delta of 3.6 becomes 254.
  return v + static_cast<int>(std::round(store_->delta(index)));
}

// which is the byte position, inside the glyph info table, of the offset to the wanted subtable: 0
// for italics corrections, 2 for top accents.
std::unordered_map<int, int> MathTable::valueTable(int which) const {
  std::unordered_map<int, int> out;
  if (!glyphInfo_) return out;
  int off = r_.u16(*glyphInfo_ + which);
  if (off == 0) return out;
  std::int64_t sub = *glyphInfo_ + off;
  std::vector<int> cov = readCoverage(r_, sub + r_.u16(sub));
  std::size_t count = r_.u16(sub + 2);
  // Stops at the shorter of coverage and count, so a mismatch between them does not read records
  // past the stated end. The first value for a repeated glyph is kept.
  for (std::size_t i = 0; i < cov.size() && i < count; ++i)
    if (cov[i] >= 0) out.emplace(cov[i], value(sub + 4 + 4 * std::int64_t(i), sub));
  return out;
}

std::optional<int> MathTable::italicsCorrection(int glyph) const {
  // The whole subtable is read once. If reading throws, the optional stays empty and the next call
  // tries again.
  if (!italics_) italics_ = valueTable(0);
  auto it = italics_->find(glyph);
  if (it == italics_->end()) return std::nullopt;
  return it->second;
}

std::optional<int> MathTable::topAccentAttachment(int glyph) const {
  if (!topAccents_) topAccents_ = valueTable(2);
  auto it = topAccents_->find(glyph);
  // Absence is reported apart from 0, because MathFont::measure then centres the accent on the ink
  // instead.
  if (it == topAccents_->end()) return std::nullopt;
  return it->second;
}

// n heights are followed by n + 1 kerns. With n = 2 the heights are at a + 2 and a + 6 and the
// kerns at a + 10, a + 14 and a + 18; with n = 0 one kern serves all heights.
MathKern MathTable::readKern(std::int64_t a) const {
  MathKern k;
  int n = r_.u16(a);
  for (int i = 0; i < n; ++i) k.heights.push_back(value(a + 2 + 4 * std::int64_t(i), a));
  for (int i = 0; i <= n; ++i) k.kerns.push_back(value(a + 2 + 4 * std::int64_t(n) + 4 * i, a));
  return k;
}

const MathKernInfo* MathTable::kernInfo(int glyph) const {
  auto cached = kernCache_.find(glyph);
  if (cached != kernCache_.end()) return &cached->second;
  // Only the record positions are collected here, for all covered glyphs at once; the kerns
  // themselves are decoded when a glyph is asked for.
  if (!kernOffsets_) {
    std::unordered_map<int, std::int64_t> map;
    if (glyphInfo_) {
      int off = r_.u16(*glyphInfo_ + 6);
      if (off != 0) {
        std::int64_t base = *glyphInfo_ + off;
        std::vector<int> cov = readCoverage(r_, base + r_.u16(base));
        std::size_t count = r_.u16(base + 2);
        for (std::size_t i = 0; i < cov.size() && i < count; ++i)
          if (cov[i] >= 0) map.emplace(cov[i], base + 4 + 8 * std::int64_t(i));
        // Kept because the corner offsets read below count from this subtable and not from the
        // glyph's record.
        kernInfoBase_ = base;
      }
    }
    // Assigned last, so an exception while reading leaves the optional empty and the map is
    // rebuilt on the next call.
    kernOffsets_ = std::move(map);
  }
  auto it = kernOffsets_->find(glyph);
  if (it == kernOffsets_->end()) return nullptr;
  MathKernInfo info;
  // The order matches the four 16-bit offsets of a record and must not change on its own. A corner
  // with offset 0 keeps an empty optional.
  std::optional<MathKern>* corners[4] = {&info.topRight, &info.topLeft, &info.bottomRight,
                                         &info.bottomLeft};
  for (int c = 0; c < 4; ++c) {
    int off = r_.u16(it->second + 2 * c);
    if (off != 0) *corners[c] = readKern(kernInfoBase_ + off);
  }
  return &kernCache_.emplace(glyph, std::move(info)).first->second;
}

std::unordered_map<int, std::int64_t> MathTable::constructionOffsets(bool vertical) const {
  std::unordered_map<int, std::int64_t> out;
  if (!variants_) return out;
  std::int64_t v = *variants_;
  // The vertical and horizontal coverage offsets lie next to each other, at bytes 2 and 4 of the
  // variants table.
  int covOff = r_.u16(v + (vertical ? 2 : 4));
  if (covOff == 0) return out;
  std::size_t vCount = r_.u16(v + 6), hCount = r_.u16(v + 8);
  std::vector<int> cov = readCoverage(r_, v + covOff);
  std::size_t count = vertical ? vCount : hCount;
  for (std::size_t i = 0; i < cov.size() && i < count; ++i) {
    if (cov[i] < 0) continue;
    // One array holds the vertical offsets first and the horizontal ones after them. With three
    // vertical entries, horizontal entry 1 is at 10 + 2 * (3 + 1) = 18, so vCount is needed for
    // both directions.
    std::int64_t slot = vertical ? 10 + 2 * std::int64_t(i) : 10 + 2 * std::int64_t(vCount + i);
    out.emplace(cov[i], v + r_.u16(v + slot));
  }
  return out;
}

GlyphConstruction MathTable::readConstruction(std::int64_t a) const {
  GlyphConstruction c;
  int assembly = r_.u16(a);
  int variantCount = r_.u16(a + 2);
  // Each variant takes 4 bytes, a glyph id and then its advance, and the font's order is kept.
  for (int i = 0; i < variantCount; ++i)
    c.variants.push_back(
        {static_cast<int>(r_.u16(a + 4 + 4 * i)), static_cast<int>(r_.u16(a + 6 + 4 * i))});
  // Offset 0 means the glyph cannot be assembled from parts; it may still have variants.
  if (assembly != 0) {
    std::int64_t as = a + assembly;
    // The italics correction is the assembly's first field, so the assembly is both the record's
    // position and the parent of its device offset.
    c.italicsCorrection = value(as, as);
    int parts = r_.u16(as + 4);
    for (int i = 0; i < parts; ++i) {
      // Six bytes of header, a 4-byte value record and the part count, precede the 10-byte part
      // records. Bit 0 of a part's flags marks an extender.
      std::int64_t p = as + 6 + 10 * std::int64_t(i);
      c.parts.push_back({static_cast<int>(r_.u16(p)), static_cast<int>(r_.u16(p + 2)),
                         static_cast<int>(r_.u16(p + 4)), static_cast<int>(r_.u16(p + 6)),
                         (r_.u16(p + 8) & 1) != 0});
    }
  }
  return c;
}

const GlyphConstruction* MathTable::construction(int glyph, bool vertical) const {
  // The references pick the cache and the offset map for one direction, and both must come from
  // the same one, since a glyph can have a construction in each.
  auto& cache = vertical ? verticalCache_ : horizontalCache_;
  auto cached = cache.find(glyph);
  if (cached != cache.end()) return &cached->second;
  auto& offsets = vertical ? vertical_ : horizontal_;
  if (!offsets) offsets = constructionOffsets(vertical);
  auto it = offsets->find(glyph);
  // Returns null for a glyph that cannot stretch this way; MathFont turns that into an empty
  // optional.
  if (it == offsets->end()) return nullptr;
  return &cache.emplace(glyph, readConstruction(it->second)).first->second;
}

const GlyphConstruction* MathTable::verticalConstruction(int glyph) const {
  return construction(glyph, true);
}
const GlyphConstruction* MathTable::horizontalConstruction(int glyph) const {
  return construction(glyph, false);
}

int MathTable::minConnectorOverlap() const {
  // The overlap is the first field of the variants table, hence no added offset; without that
  // table it is 0.
  return variants_ ? static_cast<int>(r_.u16(*variants_)) : 0;
}

}  // namespace zeph::latex
