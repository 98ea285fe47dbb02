#pragma once
// Design-space axes, user-to-normalised coordinates and item variation stores.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zeph_latex/font/font_reader.h"

namespace zeph::latex {

struct FontAxis {
  std::string tag;
  double minValue = 0, defaultValue = 0, maxValue = 0;
  std::optional<std::string> name;
  std::string toString() const;
};

struct NamedInstance {
  std::optional<std::string> name;
  std::vector<std::pair<std::string, double>> coordinates;  // in axis order
  std::string toString() const;
};

using NameLookup = std::function<std::optional<std::string>(int nameId)>;

class FontVariationAxes {
 public:
  // Offsets and lengths of the tables; work and counts are bounded by the lengths, and counts or
  // record sizes that cannot fit leave the axes (or the named instances) out.
  FontVariationAxes(const FontReader& reader, std::int64_t fvar, std::int64_t fvarLength,
                    std::optional<std::int64_t> avar, std::int64_t avarLength,
                    const NameLookup& name);

  const std::vector<FontAxis>& axes() const { return axes_; }
  const std::vector<NamedInstance>& instances() const { return instances_; }
  // One normalised coordinate in [-1, 1] per axis.
  std::vector<double> normalize(const std::map<std::string, double>& user) const;

 private:
  const FontReader& reader_;
  std::vector<FontAxis> axes_;
  std::vector<NamedInstance> instances_;
  std::vector<std::vector<std::pair<int, int>>> segmentMaps_;
  std::optional<std::int64_t> axisIndexMap_;
  std::optional<std::int64_t> varStore_;
};

class ItemVariationStore {
 public:
  ItemVariationStore(const FontReader& reader, std::int64_t offset, std::vector<double> coordinates)
      : reader_(reader), offset_(offset), coordinates_(std::move(coordinates)) {}

  // Interpolated delta of a delta-set index (outer in the high 16 bits, inner in the low).
  double delta(std::uint32_t index) const;
  const std::vector<double>& regionScalars(int dataIndex) const;
  int regionCount(int dataIndex) const;
  const std::vector<double>& coordinates() const { return coordinates_; }

 private:
  std::int64_t regions() const;
  int dataCount() const;
  double regionScalar(int region) const;

  const FontReader& reader_;
  std::int64_t offset_;
  std::vector<double> coordinates_;
  mutable std::optional<std::int64_t> regions_;
  mutable std::optional<int> dataCount_;
  mutable std::unordered_map<int, double> scalars_;
  mutable std::unordered_map<int, std::vector<double>> scalarLists_;
};

// Delta-set index of `item` in the DeltaSetIndexMap at `map`.
std::uint32_t deltaSetIndex(const FontReader& reader, std::int64_t map, std::int64_t item);

}  // namespace zeph::latex
