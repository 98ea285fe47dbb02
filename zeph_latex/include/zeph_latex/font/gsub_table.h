#pragma once
// Substitution candidates of a GSUB feature (single and alternate lookups), with feature
// variations.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zeph_latex/font/font_reader.h"

namespace zeph::latex {

class ItemVariationStore;

using GlyphMap = std::unordered_map<int, std::vector<int>>;

class GsubTable {
 public:
  GsubTable(const FontReader& reader, std::int64_t position,
            std::unordered_map<int, std::int64_t> featureSubstitutions)
      : r_(reader), pos_(position), featureSubstitutions_(std::move(featureSubstitutions)) {}

  // Glyph map of a four-letter feature; computed once per tag. Never throws.
  const GlyphMap& feature(const std::string& tag) const;
  const std::unordered_map<int, std::int64_t>& featureSubstitutions() const {
    return featureSubstitutions_;
  }

 private:
  void read(const std::string& tag, GlyphMap& out) const;
  void applySubtable(int type, std::int64_t s, GlyphMap& out, int extensionDepth) const;

  const FontReader& r_;
  std::int64_t pos_;
  std::unordered_map<int, std::int64_t> featureSubstitutions_;
  mutable std::unordered_map<std::string, GlyphMap> cache_;
};

// Feature index -> absolute position of the feature table a FeatureVariations record substitutes.
std::unordered_map<int, std::int64_t> featureVariationSubstitutions(
    const FontReader& reader, std::optional<std::int64_t> gsub, const std::vector<double>& coords,
    const ItemVariationStore* store);

}  // namespace zeph::latex
