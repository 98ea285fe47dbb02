#pragma once
// Answer accuracy of a profile by olympiad, ENEM area and subject
// ("get_profile_performance_breakdown"), with the owner's strongest and weakest slices.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

enum class PerformanceKind { olympiad, enem, subject };

struct PerformanceSlice {
  std::string name = "—";
  std::optional<std::string> id;
  PerformanceKind kind = PerformanceKind::subject;
  int64_t totalAttempts = 0;
  int64_t correctCount = 0;
  double accuracyPct = 0;
  std::optional<std::string> olympiadShortName;

  static PerformanceSlice fromJson(const Json& map, const char* nameKey, const char* idKey,
                                   PerformanceKind kind);
  bool operator==(const PerformanceSlice&) const = default;
};

struct PerformanceDimension {
  std::string title;
  std::vector<PerformanceSlice> slices;
};

struct PerformanceBreakdown {
  bool visible = false;
  std::vector<PerformanceSlice> olympiads, enem, subjects;

  // Throws RecordFormatError on a value of the wrong kind.
  static PerformanceBreakdown fromJson(const Json& map);
  bool hasAnyData() const { return !olympiads.empty() || !enem.empty() || !subjects.empty(); }
  std::vector<PerformanceDimension> displayDimensions() const;
  std::optional<PerformanceSlice> strongest() const;
  std::optional<PerformanceSlice> weakest() const;
  bool operator==(const PerformanceBreakdown&) const = default;

 private:
  std::vector<PerformanceSlice> significantSlices() const;
};

}  // namespace pexaro
