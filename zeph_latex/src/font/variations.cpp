/*
 * Reads the axis and named-instance tables of a variable font, turns user axis values into
 * normalized coordinates, and evaluates stored deltas at those coordinates. The constructor parses
 * the tables once and keeps only what fits within the given lengths. normalize() scales each value
 * by its axis range, bends it through the axis's segment map, and, when a variation store was
 * found, builds a temporary ItemVariationStore at the resulting coordinates to add a final
 * correction. The store splits a packed index into subtable and row, and weights each column by
 * how strongly its region applies; those weights are cached because they depend only on the
 * coordinates.
 */
#include "zeph_latex/font/variations.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "font_text.h"

namespace zeph::latex {

std::string FontAxis::toString() const {
  return "FontAxis(" + tag + ", " + fontNum(minValue) + "\u2026" + fontNum(defaultValue) +
         "\u2026" + fontNum(maxValue) + ")";
}

std::string NamedInstance::toString() const {
  std::string s = "NamedInstance(" + (name ? *name : std::string("null")) + ", {";
  bool first = true;
  for (const auto& [tag, v] : coordinates) {
    if (!first) s += ", ";
    first = false;
    s += tag + ": " + fontNum(v);
  }
  return s + "})";
}

// Parses in a fixed order: axes, then instances, then segment maps, since the later parts need the
// axis count and the slots. An early return on an unusable axis table leaves no axes, so
// normalize() then yields an empty vector.
FontVariationAxes::FontVariationAxes(const FontReader& r, std::int64_t f, std::int64_t fvarLength,
                                     std::optional<std::int64_t> avar, std::int64_t avarLength,
                                     const NameLookup& name)
    : reader_(r) {
  constexpr int kAxisRecordSize = 20;
  const std::int64_t fvarEnd = f + fvarLength;
  if (fvarLength < 16) return;
  std::int64_t axesStart = f + r.u16(f + 4);
  int axisCount = r.u16(f + 8);
  int axisSize = r.u16(f + 10);
  int instanceCount = r.u16(f + 12);
  int instanceSize = r.u16(f + 14);
  // Records smaller than their fields, or more of them than the table holds: not a usable table.
  const std::int64_t axesEnd = axesStart + std::int64_t(axisCount) * axisSize;
  // Records longer than 20 bytes are accepted: the loop steps by axisSize, so extra trailing
  // fields are skipped.
  if (axisSize < kAxisRecordSize || axesEnd > fvarEnd) return;
  // An instance holds a name id, two more bytes and 4 bytes per axis, so two axes need at least 12
  // bytes. If the instances don't fit, they alone are dropped and the axes stay usable.
  if (instanceCount > 0 && (instanceSize < 4 + 4 * axisCount ||
                            axesEnd + std::int64_t(instanceCount) * instanceSize > fvarEnd))
    instanceCount = 0;
  for (int i = 0; i < axisCount; ++i) {
    std::int64_t a = axesStart + std::int64_t(i) * axisSize;
    FontAxis axis;
    axis.tag = r.tag(a);
    axis.minValue = r.fixed(a + 4);
    axis.defaultValue = r.fixed(a + 8);
    axis.maxValue = r.fixed(a + 12);
    r.u16(a + 16);
    axis.name = name(r.u16(a + 18));
    axes_.push_back(std::move(axis));
  }
  // Axes sharing a tag share one coordinate (the last value wins), in first-seen order.
  std::vector<std::size_t> slot(axes_.size());
  std::vector<std::string> slotTags;
  {
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
      // emplace() leaves an existing entry alone, so it->second is the first position given to the
      // tag. Tags wght, wdth, wght give slots 0, 1, 0 and two slotTags.
      auto [it, added] = seen.emplace(axes_[i].tag, slotTags.size());
      if (added) slotTags.push_back(axes_[i].tag);
      slot[i] = it->second;
    }
  }
  for (int j = 0; j < instanceCount; ++j) {
    std::int64_t p = axesEnd + std::int64_t(j) * instanceSize;
    NamedInstance inst;
    inst.name = name(r.u16(p));
    // The zeros are placeholders that fix the order of the coordinates. Each slot belongs to at
    // least one axis, so the next loop overwrites all of them.
    for (const std::string& tag : slotTags) inst.coordinates.emplace_back(tag, 0.0);
    for (int i = 0; i < axisCount; ++i) inst.coordinates[slot[i]].second = r.fixed(p + 4 + 4 * i);
    instances_.push_back(std::move(inst));
  }
  if (avar && avarLength >= 8) {
    std::int64_t v = *avar;
    const std::int64_t avarEnd = v + avarLength;
    // With a different axis count the maps could not be matched to axes by position, so the whole
    // table is ignored, including its version 2 offsets.
    if (static_cast<int>(r.u16(v + 6)) == axisCount) {
      std::int64_t pos = v + 8;
      for (int i = 0; i < axisCount; ++i) {
        int count = r.u16(pos);
        pos += 2;
        if (pos + std::int64_t(count) * 4 > avarEnd) {
          // A map running past the table: none of them are trusted.
          segmentMaps_.clear();
          return;
        }
        std::vector<std::pair<int, int>> pairs;
        pairs.reserve(count);
        for (int k = 0; k < count; ++k, pos += 4) pairs.emplace_back(r.i16(pos), r.i16(pos + 2));
        segmentMaps_.push_back(std::move(pairs));
      }
      // The maps vary in length, so the two version 2 offsets can only be found here, where pos
      // stands just past the last map. Both count from the start of the avar table, and zero means
      // absent.
      if (r.u16(v) == 2) {
        std::uint32_t mapOff = r.u32(pos), storeOff = r.u32(pos + 4);
        if (mapOff != 0) axisIndexMap_ = v + mapOff;
        if (storeOff != 0) varStore_ = v + storeOff;
      }
    }
  }
}

std::vector<double> FontVariationAxes::normalize(const std::map<std::string, double>& user) const {
  std::vector<double> ns;
  ns.reserve(axes_.size());
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    const FontAxis& a = axes_[i];
    double n = 0;
    auto it = user.find(a.tag);
    if (it != user.end()) {
      // std::clamp needs its lower bound first, so min and max are sorted in case the font has
      // them swapped.
      double value = std::clamp(it->second, std::min(a.minValue, a.maxValue),
                                std::max(a.minValue, a.maxValue));
      double norm = 0;
      // Each side of the default is scaled by its own span. With 100, 400 and 900 as minimum,
      // default and maximum, 250 gives -150/300 = -0.5 and 650 gives 250/500 = 0.5, stored as
      // -8192 and 8192. The equality tests prevent a division by zero.
      if (value < a.defaultValue) {
        norm = a.minValue == a.defaultValue
                   ? 0
                   : (value - a.defaultValue) / (a.defaultValue - a.minValue);
      } else if (value > a.defaultValue) {
        norm = a.maxValue == a.defaultValue
                   ? 0
                   : (value - a.defaultValue) / (a.maxValue - a.defaultValue);
      }
      n = roundHalfAway(norm * 16384);
    }
    if (i < segmentMaps_.size() && !segmentMaps_[i].empty()) {
      const auto& m = segmentMaps_[i];
      // At or before the first point, or with just one point, the map is a plain shift by that
      // point's offset.
      if (m.size() == 1 || n <= m[0].first) {
        n = n - m[0].first + m[0].second;
      } else {
        // k starts at the last point, so a value beyond all points falls into the shift below. A
        // value exactly on a point takes that branch too and gets the point's mapped value.
        std::size_t k = m.size() - 1;
        for (std::size_t j = 1; j < m.size(); ++j)
          if (n <= m[j].first) {
            k = j;
            break;
          }
        if (n >= m[k].first) {
          n = n - m[k].first + m[k].second;
        } else if (m[k - 1].first == m[k].first) {
          n = m[k - 1].second;
        } else {
          // Linear interpolation between neighbouring points. With (8192, 4096) and (16384,
          // 16384), n = 12288 gives 4096 + 4096 * 12288 / 8192 = 10240.
          n = roundHalfAway(m[k - 1].second + (n - m[k - 1].first) *
                                                  double(m[k].second - m[k - 1].second) /
                                                  double(m[k].first - m[k - 1].first));
        }
      }
    }
    ns.push_back(std::clamp(n, -16384.0, 16384.0));
  }
  std::vector<double> coords;
  coords.reserve(ns.size());
  for (double n : ns) coords.push_back(n / 16384.0);
  if (!varStore_) return coords;
  // The second stage is evaluated at the coordinates from the first, so coords has to be complete
  // before any delta is read.
  ItemVariationStore store(reader_, *varStore_, coords);
  std::vector<double> out;
  for (std::size_t i = 0; i < ns.size(); ++i) {
    // Without an index map, axis i uses row i of subtable 0.
    std::uint32_t index =
        axisIndexMap_ ? deltaSetIndex(reader_, *axisIndexMap_, i) : static_cast<std::uint32_t>(i);
    double delta = store.delta(index);
    // Deltas are in 1/16384 units as well, so they are rounded and added before the division: 8192
    // with a delta of 1023.5 gives 9216, or 0.5625.
    out.push_back(std::clamp(std::floor(delta + 0.5) + ns[i], -16384.0, 16384.0) / 16384.0);
  }
  return out;
}

// Absolute position of the region list, read on first use and then kept.
std::int64_t ItemVariationStore::regions() const {
  if (!regions_) regions_ = offset_ + reader_.u32(offset_ + 2);
  return *regions_;
}

int ItemVariationStore::dataCount() const {
  if (!dataCount_) dataCount_ = static_cast<int>(reader_.u16(offset_ + 6));
  return *dataCount_;
}

// The high 16 bits of the index pick the subtable and the low 16 the row: 0x00020005 is row 5 of
// subtable 2. The marker 0xFFFFFFFF, an empty coordinate list and an out-of-range subtable or row
// all give 0, so callers can add the result without testing it.
double ItemVariationStore::delta(std::uint32_t index) const {
  if (index == 0xFFFFFFFFu || coordinates_.empty()) return 0;
  int outer = static_cast<int>(index >> 16);
  if (outer >= dataCount()) return 0;
  std::int64_t d = offset_ + reader_.u32(offset_ + 8 + 4 * std::int64_t(outer));
  int itemCount = reader_.u16(d);
  int inner = static_cast<int>(index & 0xFFFF);
  if (inner >= itemCount) return 0;
  // The top bit selects the wide layout, and the other 15 bits say how many leading columns use
  // the larger size: 4 then 2 bytes when set, 2 then 1 otherwise.
  std::uint32_t w = reader_.u16(d + 2);
  bool longWords = (w & 0x8000) != 0;
  int wordCount = static_cast<int>(w & 0x7FFF);
  int regionIndexCount = reader_.u16(d + 4);
  // Three columns with one wide column in the short layout take 2 + 2 = 4 bytes per row. Rows
  // start after the 6-byte header and the region indices, so row 2 is at d + 6 + 6 + 8.
  std::int64_t rowSize = std::int64_t(wordCount) * (longWords ? 4 : 2) +
                         std::int64_t(regionIndexCount - wordCount) * (longWords ? 2 : 1);
  std::int64_t row = d + 6 + 2 * std::int64_t(regionIndexCount) + inner * rowSize;
  double sum = 0;
  std::int64_t pos = row;
  for (int c = 0; c < regionIndexCount; ++c) {
    double value;
    if (c < wordCount) {
      value = longWords ? reader_.i32(pos) : reader_.i16(pos);
      pos += longWords ? 4 : 2;
    } else {
      value = longWords ? reader_.i16(pos) : reader_.i8(pos);
      pos += longWords ? 2 : 1;
    }
    // pos has already moved on, so skipping here keeps the columns aligned and avoids computing a
    // scalar that would not matter.
    if (value == 0) continue;
    int region = reader_.u16(d + 6 + 2 * c);
    auto it = scalars_.find(region);
    // A scalar depends only on the region and the store's coordinates, so it is computed once and
    // shared with regionScalars(). Changing the coordinates would make the cached values stale.
    double scalar = it != scalars_.end() ? it->second : (scalars_[region] = regionScalar(region));
    if (scalar != 0) sum += scalar * value;
  }
  return sum;
}

// Multiplies one factor per axis and stops once the product is 0. Axes beyond the supplied
// coordinates count as being at 0, and an unknown region has no effect.
double ItemVariationStore::regionScalar(int region) const {
  std::int64_t rg = regions();
  int axisCount = reader_.u16(rg);
  int regionCount = reader_.u16(rg + 2);
  if (region >= regionCount) return 0;
  double scalar = 1;
  for (int i = 0; i < axisCount && scalar != 0; ++i) {
    double coord = i < static_cast<int>(coordinates_.size()) ? coordinates_[i] : 0;
    std::int64_t rec = rg + 4 + 6 * (std::int64_t(axisCount) * region + i);
    double start = reader_.f2dot14(rec), peak = reader_.f2dot14(rec + 2),
           end = reader_.f2dot14(rec + 4);
    double factor;
    // The order of these tests matters. A peak of 0 means the axis does not restrict the region,
    // which must be settled before a coordinate of 0 switches the region off. Ranges that are out
    // of order or straddle 0 are ignored with factor 1.
    if (peak == 0 || coord == peak) {
      factor = 1;
    } else if (coord == 0) {
      factor = 0;
    } else if (start > peak || peak > end || (start < 0 && 0 < end)) {
      factor = 1;
    } else if (start < coord && coord < end) {
      // The factor rises from start to peak and falls to end. With 0, 0.5 and 1, both 0.25 and
      // 0.75 give 0.5. A coordinate equal to the peak was handled above, so neither divisor can be
      // 0 here.
      factor = coord >= peak ? (end - coord) / (end - peak) : (coord - start) / (peak - start);
    } else {
      factor = 0;
    }
    scalar *= factor;
  }
  return scalar;
}

int ItemVariationStore::regionCount(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= dataCount()) return 0;
  std::int64_t d = offset_ + reader_.u32(offset_ + 8 + 4 * std::int64_t(dataIndex));
  return reader_.u16(d + 4);
}

// Lists the scalars in the subtable's own region order, so position c matches column c of its
// rows. An invalid index gives an empty list, and no coordinates gives all zeros, in line with
// delta(). The reference points into the cache and must not outlive the store.
const std::vector<double>& ItemVariationStore::regionScalars(int dataIndex) const {
  auto it = scalarLists_.find(dataIndex);
  if (it != scalarLists_.end()) return it->second;
  std::vector<double> list;
  int count = regionCount(dataIndex);
  if (coordinates_.empty()) {
    list.assign(count, 0.0);
  } else if (count > 0) {
    std::int64_t d = offset_ + reader_.u32(offset_ + 8 + 4 * std::int64_t(dataIndex));
    for (int c = 0; c < count; ++c) {
      int region = reader_.u16(d + 6 + 2 * c);
      auto s = scalars_.find(region);
      list.push_back(s != scalars_.end() ? s->second : (scalars_[region] = regionScalar(region)));
    }
  }
  return scalarLists_.emplace(dataIndex, std::move(list)).first->second;
}

// Looks up an item in an index map and repacks the entry in the form delta() expects. An empty map
// returns the marker for which delta() gives 0.
std::uint32_t deltaSetIndex(const FontReader& r, std::int64_t m, std::int64_t item) {
  int format = r.u8(m);
  int entryFormat = r.u8(m + 1);
  std::int64_t mapCount = format == 0 ? r.u16(m + 2) : r.u32(m + 2);
  if (mapCount == 0) return 0xFFFFFFFFu;
  // The format byte packs the entry size and the width of the row part, each stored minus one.
  // 0x17 means 2-byte entries with 8 row bits, so entry 0x0305 becomes 0x00030005.
  int entrySize = ((entryFormat >> 4) & 3) + 1;
  int innerBits = (entryFormat & 0x0F) + 1;
  // Items past the end share the last entry, which lets a font leave out a repeated tail.
  std::int64_t idx = std::min<std::int64_t>(std::max<std::int64_t>(item, 0), mapCount - 1);
  std::uint32_t entry = r.uN(m + (format == 0 ? 4 : 6) + entrySize * idx, entrySize);
  std::uint32_t innerMask = innerBits >= 32 ? 0xFFFFFFFFu : ((1u << innerBits) - 1);
  std::uint32_t outer = innerBits >= 32 ? 0 : (entry >> innerBits);
  return (outer << 16) | (entry & innerMask);
}

}  // namespace zeph::latex
