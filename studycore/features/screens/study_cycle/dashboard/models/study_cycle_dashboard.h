/*
 * Models one reply as plain value structs that own their data. StudyCycleDashboard is the root:
 * its fromJson fills the nested records and lists through their own fromJson, and its pointer
 * queries look into those lists. A snapshot wraps the root with a version number and the fetch
 * time, from which its age is worked out. Time spent is held in whole seconds, and optional fields
 * keep an absent value apart from zero.
 */
#pragma once
// The study-cycle dashboard reply as immutable records, read tolerantly: a missing or malformed
// part gives defaults, never an error. Field names follow the reply's JSON keys.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/block_intent.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"

namespace pexaro {

struct DashTotals {
  int64_t invested_seconds = 0, target_seconds = 0, manual_seconds = 0, sessions_count = 0,
          blocks_planned = 0, blocks_done = 0, blocks_skipped = 0, topics_completed = 0;
  static DashTotals fromJson(const Json& j);
};

struct DashSummary {
  DashTotals totals;
  // The same counters for the earlier period, used as the base of the three deltas.
  DashTotals prev;
  int64_t weeks_count = 0;
  int64_t active_days = 0;
  int64_t xp = 0;
  // Empty when the reply has no readable figure, which differs from an adherence of 0.
  std::optional<double> adherence;
  static DashSummary fromJson(const Json& j);
  std::optional<double> investedDelta() const;
  std::optional<double> blocksDoneDelta() const;
  std::optional<double> topicsDelta() const;
};

struct DashWeek {
  DateTime week_start;
  bool is_current = false;
  int64_t target_seconds = 0, invested_seconds = 0, manual_seconds = 0, sessions_count = 0,
          blocks_planned = 0, blocks_done = 0, blocks_skipped = 0, topics_total = 0,
          topics_completed = 0;
  static DashWeek fromJson(const Json& j);
  int64_t realSeconds() const;
};

struct DashDay {
  DateTime day;
  int64_t invested_seconds = 0, manual_seconds = 0, sessions_count = 0, blocks_done = 0,
          blocks_skipped = 0;
  static DashDay fromJson(const Json& j);
  // Sessions or finished blocks without invested time do not make a day active.
  bool isActive() const { return invested_seconds > 0; }
};

struct DashWeekday {
  int64_t weekday = 0, invested_seconds = 0, active_days = 0;
  static DashWeekday fromJson(const Json& j);
};

struct DashGroup {
  // These defaults match the fallbacks in fromJson, so both must change together.
  std::string group_id, label, color_hex = "#8B45A3", icon_name = "target";
  // The hex text is parsed on each call, so color_hex stays the single source.
  Color color() const { return parseHexColor(color_hex); }
  bool is_active = false;
  int64_t invested_seconds = 0, target_seconds = 0, blocks_done = 0, blocks_planned = 0;
  static DashGroup fromJson(const Json& j);
};

struct DashSubject {
  std::string subject_id, name, group_label;
  int64_t invested_seconds = 0, target_seconds = 0, topics_total = 0, topics_completed = 0;
  static DashSubject fromJson(const Json& j);
};

struct DashIntent {
  std::string intent;
  int64_t seconds = 0;
  static DashIntent fromJson(const Json& j);
  BlockIntent asEnum() const;
};

struct DashTopic {
  std::string topic_id, name, subject_name, group_label, group_color_hex = "#8B45A3";
  Color color() const { return parseHexColor(group_color_hex); }
  int64_t invested_seconds = 0, target_seconds = 0, sessions_count = 0;
  bool never_studied = false;
  // Unset when the date is absent or unreadable; never_studied is read separately, so neither
  // implies the other here.
  std::optional<DateTime> last_studied_at;
  static DashTopic fromJson(const Json& j);
  std::optional<int64_t> daysSinceStudied() const;
};

struct DashPace {
  std::string group_id, label, color_hex = "#8B45A3";
  Color color() const { return parseHexColor(color_hex); }
  DateTime target_date;
  int64_t days_until = 0, weeks_left = 0, topics_total = 0, topics_never = 0;
  // Absent or unreadable coverage becomes 0.0, unlike the summary's adherence.
  double coverage_ratio = 0.0;
  int64_t current_week_seconds = 0;
  static DashPace fromJson(const Json& j);
};

struct DashStreak {
  int64_t current = 0, longest = 0;
  std::optional<DateTime> last_day;
  static DashStreak fromJson(const Json& j);
};

struct StudyCycleDashboard {
  int64_t weeks_requested = 0;
  DateTime week_start, range_from, today;
  // Set when the reply names a group, unset when the key is null or absent.
  std::optional<std::string> group_id;
  DateTime generated_at;
  DashSummary summary;
  std::vector<DashWeek> weeks;
  std::vector<DashDay> days;
  std::vector<DashWeekday> weekday;
  std::vector<DashGroup> groups;
  std::vector<DashSubject> subjects;
  std::vector<DashIntent> intents;
  std::vector<DashTopic> top;
  std::vector<DashTopic> neglected;
  std::vector<DashPace> pace;
  DashStreak streak;

  static StudyCycleDashboard fromJson(const Json& j);
  bool isEmpty() const;
  const DashWeek* currentWeek() const;
  // Takes the front entry without comparing dates, so it depends on the reply listing the nearest
  // deadline first. The pointer is invalid once pace changes or the dashboard goes away.
  const DashPace* nearestDeadline() const { return pace.empty() ? nullptr : &pace.front(); }
};

struct StudyCycleDashboardSnapshot {
  static constexpr int64_t kCurrentVersion = 1;
  int64_t version = kCurrentVersion;
  // Taken from the device clock, so setting that clock back can make ageUs negative.
  DateTime fetchedAt;
  std::optional<StudyCycleDashboard> dashboard;

  static StudyCycleDashboardSnapshot now(StudyCycleDashboard dashboard);
  // Microseconds since the fetch on the device clock.
  int64_t ageUs() const { return DateTime::now().epochUs() - fetchedAt.epochUs(); }
};

}  // namespace pexaro
