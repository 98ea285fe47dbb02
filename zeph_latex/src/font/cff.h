/*
 * Declares the CFF and CFF2 readers, the dict and INDEX parsing they share, and the interpreter
 * that turns one charstring into path commands. A font object is built once per table and then
 * asked for outlines by glyph number; each outline call makes a fresh interpreter, runs it,
 * finishes it and takes its commands. Positions are absolute offsets into the reader, which the
 * objects refer to but do not own, so it must outlive them.
 */
#pragma once
// CFF and CFF2 tables and the Type 2 charstring interpreter.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "zeph_latex/font/font_reader.h"
#include "zeph_latex/font/glyph_path.h"
#include "zeph_latex/font/variations.h"

namespace zeph::latex {

// Keeps only positions, not item data. Items are looked up in the font on demand, and `end` is the
// position right after the structure, where a following one can start.
struct CffIndex {
  CffIndex(const FontReader& reader, std::int64_t position, bool cff2 = false);
  std::pair<std::int64_t, std::int64_t> item(std::int64_t i) const;
  const FontReader* reader;
  std::int64_t count = 0;
  int offSize = 0;
  std::int64_t offsetsStart = 0, dataBase = 0, end = 0;
};

using CffDict = std::map<int, std::vector<double>>;
using RegionCountFn = std::function<int(int vsindex)>;

// Without `regionCount`, a blend operator is stored like any other operator and takes its operands
// with it.
CffDict parseCffDict(const FontReader& r, std::int64_t start, std::int64_t end,
                     const RegionCountFn* regionCount = nullptr);
std::pair<double, std::int64_t> parseCffReal(const FontReader& r, std::int64_t pos);

using FontMatrix = std::array<double, 6>;

// Truncates a CFF operand to an integer; values no font can mean (NaN, huge) become 0.
inline std::int64_t cffInt(double v) {
  // The range test has to come before the cast, because converting a double that does not fit is
  // undefined. The comparison of v with itself is false only for NaN. The cast drops the fraction,
  // so -2.7 becomes -2.
  return (v == v && v > -4e9 && v < 4e9) ? static_cast<std::int64_t>(v) : 0;
}

class CffFont {
 public:
  CffFont(const FontReader& reader, std::int64_t table);
  GlyphPath outline(int glyph) const;
  std::optional<FontMatrix> fontMatrix(int glyph) const;
  std::int64_t glyphCount() const { return charStrings_->count; }

 private:
  const FontReader& r_;
  std::optional<CffIndex> globalSubrs_, charStrings_;
  // One entry per font dict, empty where the dict has no local subroutines.
  std::vector<std::optional<CffIndex>> localSubrs_;
  std::optional<std::vector<int>> fdSelect_;
  std::optional<FontMatrix> topMatrix_;
  // Stays empty for a font without font dicts; fontMatrix then falls back to the top matrix.
  std::vector<std::optional<FontMatrix>> fdMatrices_;
};

class Cff2Font {
 public:
  Cff2Font(const FontReader& reader, std::int64_t table);
  // `store` carries the deltas for the chosen axis coordinates; null selects the font's default
  // store, if it has one.
  GlyphPath outline(int glyph, const ItemVariationStore* store) const;
  const std::optional<FontMatrix>& topMatrix() const { return topMatrix_; }
  std::unique_ptr<ItemVariationStore> variationStore(const std::vector<double>& coords) const;

 private:
  const FontReader& r_;
  std::optional<CffIndex> globalSubrs_, charStrings_;
  std::optional<std::int64_t> storeOffset_;
  // Filled in the constructor before the private dicts are parsed, since their blends need its
  // region counts.
  std::unique_ptr<ItemVariationStore> defaultStore_;
  // Local subroutines and initial variation index of each font dict, in font dict order.
  std::vector<std::pair<std::optional<CffIndex>, int>> privates_;
  std::optional<std::vector<int>> fdSelect_;
  std::optional<FontMatrix> topMatrix_;
};

// Type 2 charstring interpreter for one glyph.
class Type2 {
 public:
  Type2(const FontReader& reader, const CffIndex* globalSubrs, const CffIndex* localSubrs,
        bool cff2 = false, const ItemVariationStore* variations = nullptr, int vsindex = 0);
  void run(std::int64_t start, std::int64_t end, int depth);
  void finish();
  PathCommands& commands() { return commands_; }
  const std::vector<double>& stack() const { return stack_; }
  int stemCount() const { return stemCount_; }

 private:
  void takeWidth(std::size_t needsOddOrAtLeast, bool stemLike);
  void moveTo(double x, double y);
  void lineTo(double dx, double dy);
  void curveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
  double pop();
  void blend();
  static int bias(std::int64_t count);
  bool callSubr(const CffIndex* index, int depth);  // false: stop the current range

  const FontReader& r_;
  const CffIndex* globalSubrs_;
  const CffIndex* localSubrs_;
  bool cff2_;
  const ItemVariationStore* variations_;
  int vsindex_;
  PathCommands commands_;
  std::vector<double> stack_;
  std::array<double, 32> transient_{};
  double x_ = 0, y_ = 0;
  int stemCount_ = 0;
  bool contourOpen_ = false;
  bool widthTaken_;
  bool ended_ = false;
  std::int64_t tokenCount_ = 0;
};

std::shared_ptr<const GlyphPath> applyFontMatrix(GlyphPath path,
                                                 const std::optional<FontMatrix>& matrix,
                                                 int unitsPerEm);

}  // namespace zeph::latex
