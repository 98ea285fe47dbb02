/*
 * Reads glyph substitutions from a GSUB table into maps from a glyph to its replacements. feature
 * answers from its cache; on a miss, read gathers the lookups of the features with that tag and
 * applySubtable fills the map from single and alternate substitutions.
 * featureVariationSubstitutions works apart from this: it tests conditions against axis
 * coordinates and returns replacement feature tables by feature index, the same lookup that read
 * makes in featureSubstitutions_.
 */
#include "zeph_latex/font/gsub_table.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "zeph_latex/font/variations.h"

namespace zeph::latex {

namespace {

// A glyph's position in the result serves as its coverage index, with which applySubtable finds
// the glyph's entry in a parallel array.
std::vector<int> gsubCoverage(const FontReader& r, std::int64_t c) {
  std::vector<int> out;
  int format = r.u16(c);
  int count = r.u16(c + 2);
  if (format == 1) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<int>(r.u16(c + 4 + 2 * i)));
  } else {
    for (int i = 0; i < count; ++i) {
      std::int64_t rec = c + 4 + 6 * std::int64_t(i);
      int first = r.u16(rec), last = r.u16(rec + 2);
      // A coverage lists each glyph id at most once; more entries only mean crafted data.
      for (int g = first; g <= last && out.size() <= 0xFFFF; ++g) out.push_back(g);
    }
  }
  return out;
}

// c is the absolute position of a condition, and nested conditions are stored as offsets from it.
bool conditionHolds(const FontReader& r, std::int64_t c, int depth,
                    const std::vector<double>& coords, const ItemVariationStore* store) {
  // Nested offsets come from the font and could lead back to an enclosing condition, so the depth
  // has to be bounded.
  if (depth >= 17) return false;
  int format = r.u16(c);
  switch (format) {
    case 1: {
      int axis = r.u16(c + 2);
      double lo = r.f2dot14(c + 4), hi = r.f2dot14(c + 6);
      // An axis without a coordinate counts as 0. The range includes both ends, so 0 passes a
      // range of 0 to 0.5 but not one of 0.2 to 1.
      double v = axis < static_cast<int>(coords.size()) ? coords[axis] : 0;
      return lo <= v && v <= hi;
    }
    case 2: {
      double def = r.i16(c + 2);
      std::uint32_t index = r.u32(c + 4);
      // Without a variation store the default value alone decides.
      double delta = store ? std::round(store->delta(index)) : 0;
      return def + delta > 0;
    }
    case 3:
    case 4: {
      // Format 3 needs every child to hold and format 4 just one, and each stops at the first
      // child that settles it. With no children, format 3 holds and format 4 does not.
      int count = r.u8(c + 2);
      for (int i = 0; i < count; ++i) {
        bool h = conditionHolds(r, c + r.u24(c + 3 + 3 * i), depth + 1, coords, store);
        if (format == 3 && !h) return false;
        if (format == 4 && h) return true;
      }
      return format == 3;
    }
    case 5:
      return !conditionHolds(r, c + r.u24(c + 2), depth + 1, coords, store);
    default:
      return false;
  }
}

}  // namespace

const GlyphMap& GsubTable::feature(const std::string& tag) const {
  auto it = cache_.find(tag);
  if (it != cache_.end()) return it->second;
  GlyphMap map;
  try {
    read(tag, map);
  } catch (const FontFormatException&) {
    // A malformed table yields what could be read.
  }
  // Whatever read stored before an exception is cached too, so later calls for this tag do not
  // parse the table again.
  return cache_.emplace(tag, std::move(map)).first->second;
}

void GsubTable::read(const std::string& tag, GlyphMap& out) const {
  std::int64_t featureList = pos_ + r_.u16(pos_ + 6);
  std::int64_t lookupList = pos_ + r_.u16(pos_ + 8);
  std::vector<int> lookups;
  int count = r_.u16(featureList);
  for (int i = 0; i < count; ++i) {
    std::int64_t rec = featureList + 2 + 6 * std::int64_t(i);
    if (r_.tag(rec) != tag) continue;
    // Replacements are keyed by the feature's index in the list, not by its tag, and their offsets
    // are already absolute.
    auto sub = featureSubstitutions_.find(i);
    std::int64_t ft =
        sub != featureSubstitutions_.end() ? sub->second : featureList + r_.u16(rec + 4);
    int n = r_.u16(ft + 2);
    for (int k = 0; k < n; ++k) {
      int index = r_.u16(ft + 4 + 2 * k);
      // Order matters as well as uniqueness: applySubtable never overwrites a glyph, so the lookup
      // listed first wins.
      if (std::find(lookups.begin(), lookups.end(), index) == lookups.end())
        lookups.push_back(index);
    }
  }
  for (int index : lookups) {
    std::int64_t lookup = lookupList + r_.u16(lookupList + 2 + 2 * std::int64_t(index));
    int type = r_.u16(lookup);
    int subCount = r_.u16(lookup + 4);
    for (int k = 0; k < subCount; ++k)
      applySubtable(type, lookup + r_.u16(lookup + 6 + 2 * k), out, 0);
  }
}

void GsubTable::applySubtable(int type, std::int64_t s, GlyphMap& out, int extensionDepth) const {
  if (type == 7) {
    // Well-formed fonts never chain extensions; one level is all that is followed.
    if (extensionDepth > 0) return;
    // An extension only wraps another subtable: it holds the real type and a 32-bit offset counted
    // from s.
    applySubtable(r_.u16(s + 2), s + r_.u32(s + 4), out, extensionDepth + 1);
    return;
  }
  if (type == 1) {
    int format = r_.u16(s);
    std::vector<int> cov = gsubCoverage(r_, s + r_.u16(s + 2));
    if (format == 1) {
      int delta = r_.i16(s + 4);
      // The sum wraps at 65536, so glyph 5 with delta -10 becomes 65531. try_emplace leaves a
      // glyph that is already mapped untouched.
      for (int g : cov) out.try_emplace(g, std::vector<int>{(g + delta) & 0xFFFF});
    } else if (format == 2) {
      for (std::size_t i = 0; i < cov.size(); ++i)
        if (!out.count(cov[i]))
          out.emplace(cov[i],
                      std::vector<int>{static_cast<int>(r_.u16(s + 6 + 2 * std::int64_t(i)))});
    }
    return;
  }
  if (type == 3) {
    std::vector<int> cov = gsubCoverage(r_, s + r_.u16(s + 2));
    for (std::size_t i = 0; i < cov.size(); ++i) {
      // Skipping a mapped glyph must not shift the others, so i keeps counting coverage positions.
      if (out.count(cov[i])) continue;
      std::int64_t set = s + r_.u16(s + 6 + 2 * std::int64_t(i));
      int n = r_.u16(set);
      std::vector<int> alts;
      for (int k = 0; k < n; ++k) alts.push_back(static_cast<int>(r_.u16(set + 2 + 2 * k)));
      out.emplace(cov[i], std::move(alts));
    }
  }
}

std::unordered_map<int, std::int64_t> featureVariationSubstitutions(
    const FontReader& r, std::optional<std::int64_t> gsub, const std::vector<double>& coords,
    const ItemVariationStore* store) {
  std::unordered_map<int, std::int64_t> out;
  if (!gsub) return out;
  try {
    std::int64_t g = *gsub;
    // With minor version 0 the header has no feature variations offset, and the bytes at g + 10
    // belong to something else.
    if (r.u16(g + 2) == 0) return out;
    std::uint32_t fvOff = r.u32(g + 10);
    if (fvOff == 0) return out;
    std::int64_t fv = g + fvOff;
    std::uint32_t count = r.u32(fv + 4);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int64_t rec = fv + 8 + 8 * std::int64_t(i);
      std::uint32_t csOff = r.u32(rec), subOff = r.u32(rec + 4);
      bool holds = true;
      // A record without a condition set matches unconditionally; otherwise all its conditions
      // must hold.
      if (csOff != 0) {
        std::int64_t cs = fv + csOff;
        int n = r.u16(cs);
        for (int k = 0; k < n && holds; ++k)
          holds = conditionHolds(r, cs + r.u32(cs + 2 + 4 * k), 0, coords, store);
      }
      if (!holds) continue;
      // The first matching record decides, even if it replaces nothing; later records are not
      // examined.
      if (subOff == 0) return out;
      std::int64_t fts = fv + subOff;
      int n = r.u16(fts + 4);
      for (int k = 0; k < n; ++k) {
        std::int64_t srec = fts + 6 + 6 * std::int64_t(k);
        out[static_cast<int>(r.u16(srec))] = fts + r.u32(srec + 2);
      }
      return out;
    }
  } catch (const FontFormatException&) {
    // Unlike feature, this drops a partial result, so the caller gets the whole set of
    // replacements or none.
    out.clear();
  }
  return out;
}

}  // namespace zeph::latex
