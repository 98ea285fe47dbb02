/*
 * Gives access to the MATH table's constants, per-glyph corrections, kerns and stretch
 * constructions. A MathTable comes from parse and keeps a reference to the reader, so that glyph
 * data can be read later, when first asked for, and cached. Values stay in integer design units;
 * MathFont is the layer that answers in em.
 */
#pragma once
// The OpenType MATH table, in font design units.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zeph_latex/font/font_reader.h"

namespace zeph::latex {

class ItemVariationStore;

// Raised for a constant name outside the table.
class InvalidArgumentError : public std::invalid_argument {
 public:
  // The base class is initialized before the members, so message and value are still intact when
  // joined here and are moved from only afterwards. With message "Unknown" and value "x", what()
  // gives "Unknown: x" while message() gives just "Unknown".
  InvalidArgumentError(std::string name, std::string message, std::string value)
      : std::invalid_argument(message + ": " + value),
        name_(std::move(name)),
        message_(std::move(message)),
        value_(std::move(value)) {}
  const std::string& name() const { return name_; }
  const std::string& message() const { return message_; }
  const std::string& value() const { return value_; }

 private:
  std::string name_, message_, value_;
};

class MathConstants {
 public:
  static const std::vector<std::string>& names();  // the 56 names, in table order
  int operator[](const std::string& name) const;
  const std::vector<std::pair<std::string, int>>& values() const { return values_; }

 private:
  friend class MathTable;
  // A vector of pairs rather than a map, so the constants keep their order; MathTable fills it as
  // a friend.
  std::vector<std::pair<std::string, int>> values_;
};

struct GlyphVariant {
  int glyph = 0;
  int advance = 0;
  bool operator==(const GlyphVariant&) const = default;
};

struct GlyphPart {
  int glyph = 0, startConnector = 0, endConnector = 0, fullAdvance = 0;
  bool extender = false;
  bool operator==(const GlyphPart&) const = default;
};

struct GlyphConstruction {
  std::vector<GlyphVariant> variants;
  std::vector<GlyphPart> parts;
  int italicsCorrection = 0;
};

// The heights, in ascending order, divide the vertical range into bands with one kern each, hence
// the extra kern. Heights 100 and 300 make three bands: 50 falls in the first, 200 in the second
// and 400 in the third. With no heights, a single kern covers everything.
struct MathKern {
  std::vector<int> heights;
  std::vector<int> kerns;  // one more than heights
  int at(double height) const;
};

struct MathKernInfo {
  std::optional<MathKern> topRight, topLeft, bottomRight, bottomLeft;
};

// Glyph ids by coverage index (-1 fills gaps of format 2).
std::vector<int> readCoverage(const FontReader& reader, std::int64_t offset);

class MathTable {
 public:
  static std::unique_ptr<MathTable> parse(const FontReader& reader, std::int64_t offset,
                                          const ItemVariationStore* store);

  const MathConstants& constants() const { return constants_; }
  std::optional<int> italicsCorrection(int glyph) const;
  std::optional<int> topAccentAttachment(int glyph) const;
  const MathKernInfo* kernInfo(int glyph) const;
  const GlyphConstruction* verticalConstruction(int glyph) const;
  const GlyphConstruction* horizontalConstruction(int glyph) const;
  int minConnectorOverlap() const;

 private:
  // Stores the reader by reference and the store by raw pointer, so both must outlive the table.
  MathTable(const FontReader& r, const ItemVariationStore* s) : r_(r), store_(s) {}
  // Needs the parent's position as well, because a value record's device offset counts from the
  // enclosing table and not from the record itself.
  int value(std::int64_t record, std::int64_t parent) const;
  std::unordered_map<int, int> valueTable(int which) const;
  std::unordered_map<int, std::int64_t> constructionOffsets(bool vertical) const;
  MathKern readKern(std::int64_t a) const;
  GlyphConstruction readConstruction(std::int64_t a) const;
  const GlyphConstruction* construction(int glyph, bool vertical) const;

  const FontReader& r_;
  const ItemVariationStore* store_;
  std::optional<std::int64_t> glyphInfo_, variants_;
  MathConstants constants_;
  // The optional separates a map not read yet from one read and found empty, so a font without
  // such entries need not be scanned again.
  mutable std::optional<std::unordered_map<int, int>> italics_, topAccents_;
  mutable std::optional<std::unordered_map<int, std::int64_t>> kernOffsets_, vertical_, horizontal_;
  mutable std::int64_t kernInfoBase_ = 0;
  // Elements of an unordered_map keep their address when it grows, so pointers into these caches
  // survive later lookups.
  mutable std::unordered_map<int, MathKernInfo> kernCache_;
  mutable std::unordered_map<int, GlyphConstruction> verticalCache_, horizontalCache_;
};

}  // namespace zeph::latex
