#pragma once
// The focus dashboard's time series: buckets of a day, a week (Sunday first) or a month, and the
// dense list with a zero bucket for every step without data.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pexaro {

enum class FocusGrain { day, week, month };

inline std::string_view focusGrainName(FocusGrain g) {
  return g == FocusGrain::day ? "day" : g == FocusGrain::week ? "week" : "month";
}
// Any other text gives `day`.
inline FocusGrain focusGrainFromName(std::string_view name) {
  if (name == "week") return FocusGrain::week;
  if (name == "month") return FocusGrain::month;
  return FocusGrain::day;
}

struct FocusBucket {
  // First day of the bucket, in days since 1970-01-01 (a local date).
  int64_t day = 0;
  int64_t seconds = 0;
  int64_t sessions = 0;
  int64_t activeDays = 0;
  bool operator==(const FocusBucket&) const = default;
};

// The first day of the bucket that holds `day`.
int64_t focusBucketOf(FocusGrain grain, int64_t day);
// The first day of the bucket after the one starting on `bucketStart`.
int64_t focusNextBucket(FocusGrain grain, int64_t bucketStart);
// Every bucket from the one holding `from` to the one holding `to`, in date order; a bucket of
// `series` whose day is not a bucket start is not found.
std::vector<FocusBucket> denseFocusSeries(FocusGrain grain, int64_t from, int64_t to,
                                          const std::vector<FocusBucket>& series);

}  // namespace pexaro
