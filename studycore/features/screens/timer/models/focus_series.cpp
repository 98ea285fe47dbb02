#include "features/screens/timer/models/focus_series.h"

#include <map>

#include "core/utils/date_time.h"

namespace pexaro {

int64_t focusBucketOf(FocusGrain grain, int64_t day) {
  switch (grain) {
    case FocusGrain::day:
      return day;
    case FocusGrain::week: {
      // Weekday 1 Monday .. 7 Sunday; 1970-01-01 was a Thursday (4).
      int64_t weekday = ((day % 7 + 7) % 7 + 3) % 7 + 1;
      return day - weekday % 7;
    }
    case FocusGrain::month: {
      CivilDateTime c = civilFromDays(day);
      return daysFromCivil(c.year, c.month, 1);
    }
  }
  return day;
}

int64_t focusNextBucket(FocusGrain grain, int64_t bucketStart) {
  switch (grain) {
    case FocusGrain::day:
      return bucketStart + 1;
    case FocusGrain::week:
      return bucketStart + 7;
    case FocusGrain::month: {
      CivilDateTime c = civilFromDays(bucketStart);
      return c.month == 12 ? daysFromCivil(c.year + 1, 1, 1)
                           : daysFromCivil(c.year, c.month + 1, 1);
    }
  }
  return bucketStart + 1;
}

std::vector<FocusBucket> denseFocusSeries(FocusGrain grain, int64_t from, int64_t to,
                                          const std::vector<FocusBucket>& series) {
  std::map<int64_t, FocusBucket> byDay;
  for (const auto& b : series) byDay[b.day] = b;  // a later bucket replaces an earlier one
  std::vector<FocusBucket> out;
  const int64_t last = focusBucketOf(grain, to);
  for (int64_t d = focusBucketOf(grain, from); d <= last; d = focusNextBucket(grain, d)) {
    auto it = byDay.find(d);
    out.push_back(it != byDay.end() ? it->second : FocusBucket{d, 0, 0, 0});
  }
  return out;
}

}  // namespace pexaro
