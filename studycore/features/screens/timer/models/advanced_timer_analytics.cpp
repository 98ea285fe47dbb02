/*
 * Reads the analytics reply strictly: a missing or null number becomes 0, while one of the wrong
 * kind throws RecordFormatError, so no partial result is returned.
 * AdvancedTimerAnalytics::fromJson checks the outer object first, then hands the nested objects to
 * the smaller readers, which share proInt with it. Some members are read and dropped, so that a
 * wrong kind in them still rejects the reply.
 */
#include "features/screens/timer/models/advanced_timer_analytics.h"

#include <cmath>
#include <limits>

namespace pexaro {

namespace {

const Json& proMember(const Json& map, std::string_view key) {
  static const Json none;
  auto it = map.find(key);
  return it == map.end() ? none : *it;
}

int64_t proInt(const Json& map, std::string_view key) {
  const Json& v = proMember(map, key);
  if (v.is_null()) return 0;
  // Tested before is_number_integer, which is also true for unsigned values. Above the int64_t
  // maximum the result is clamped, where a plain conversion could turn negative.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = std::trunc(v.get<double>());
    // Rejects NaN, infinities and values close to or beyond the int64_t limit of about 9.22e18,
    // where the cast could be undefined. Within the range 7.9 gives 7 and -7.9 gives -7.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) {
      throw RecordFormatError("\"" + std::string(key) + "\" is out of range");
    }
    return static_cast<int64_t>(d);
  }
  throw RecordFormatError("\"" + std::string(key) + "\" is not a number");
}

Json proObject(const Json& map, std::string_view key) {
  const Json& v = proMember(map, key);
  if (v.is_null()) return Json::object();
  if (!v.is_object()) throw RecordFormatError("\"" + std::string(key) + "\" is not an object");
  return v;
}

}  // namespace

PeakWindow PeakWindow::fromJson(const Json& j) {
  return {proInt(j, "start_hour"), proInt(j, "end_hour"), proInt(j, "minutes")};
}

PomodoroAnalytics PomodoroAnalytics::fromJson(const Json& j) {
  // The three reads after this one keep nothing and serve as kind checks: a text in "work_minutes"
  // throws, a null passes.
  PomodoroAnalytics p{proInt(j, "work_sessions"), proInt(j, "completed_cycles"),
                      proInt(j, "break_ratio")};
  (void)proInt(j, "work_minutes");
  (void)proInt(j, "break_minutes");
  (void)proInt(j, "break_sessions");
  return p;
}

BestTagInsight BestTagInsight::fromJson(const Json& j) {
  BestTagInsight b;
  const Json& tag = proMember(j, "tag");
  if (tag.is_string()) {
    b.tag = tag.get<std::string>();
  } else if (!tag.is_null()) {
    throw RecordFormatError("\"tag\" is not a text");
  }
  b.avgMinutes = proInt(j, "avg_minutes");
  b.sessionCount = proInt(j, "session_count");
  (void)proInt(j, "total_minutes");
  return b;
}

AdvancedTimerAnalytics AdvancedTimerAnalytics::fromJson(const Json& j) {
  if (!j.is_object()) throw RecordFormatError("analytics is not an object");
  AdvancedTimerAnalytics a;
  a.focusScore = proInt(j, "focus_score");
  a.consistencyScore = proInt(j, "consistency_score");
  a.periodDays = proInt(j, "period_days");
  a.activeDays = proInt(j, "active_days");
  a.deepFocusDays = proInt(j, "deep_focus_days");
  a.bestWeekday = proInt(j, "best_weekday");
  for (const char* k : {"best_weekday_minutes", "best_hour", "best_hour_minutes",
                        "active_day_ratio", "average_sessions_per_active_day", "total_minutes"})
    (void)proInt(j, k);
  a.peakWindow = PeakWindow::fromJson(proObject(j, "peak_window"));
  a.pomodoro = PomodoroAnalytics::fromJson(proObject(j, "pomodoro"));
  const Json& tag = proMember(j, "best_tag");
  // Another kind, such as a list or a text, leaves bestTag empty without an error, unlike
  // "peak_window" and "pomodoro". An empty object still gives an insight, with an empty tag and
  // zeros.
  if (tag.is_object()) a.bestTag = BestTagInsight::fromJson(tag);
  return a;
}

}  // namespace pexaro
