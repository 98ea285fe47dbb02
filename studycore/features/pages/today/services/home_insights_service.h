#pragma once
// Two per-user series for the Today page: accuracy per subject and XP per study day over the
// last 14 days. Memory for 5 minutes, a disk copy in the preferences store for 30 minutes, and
// any stored copy when the backend cannot be reached.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"
#include "features/pages/today/services/today_backend.h"

namespace pexaro {

struct SubjectPerformance {
  std::string subjectId;
  std::string subjectName = "Matéria";
  int64_t totalAttempts = 0;
  int64_t correctCount = 0;
  double accuracyPct = 0;

  // Absent (or unreadable) keys take their defaults; numbers may come as integers or reals.
  static SubjectPerformance fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const SubjectPerformance&) const = default;
};

struct DailyXpPoint {
  DateTime day;  // local midnight of the day
  int64_t xp = 0;

  // Throws RecordFormatError when "day" is not a date text.
  static DailyXpPoint fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const DailyXpPoint&) const = default;
};

struct DailyXpSeries {
  // Monday to Sunday of the current study week; 0 for days without a point.
  static std::vector<DailyXpPoint> currentWeek(const std::vector<DailyXpPoint>& points);
  static int64_t todayXp(const std::vector<DailyXpPoint>& points);
};

class HomeInsightsService {
 public:
  static constexpr int64_t kMemoryMs = 300'000;
  static constexpr int64_t kDiskMs = 1'800'000;
  static constexpr const char* kSubjectKey = "home_subject_perf_v2";
  static constexpr const char* kDailyXpKey = "home_daily_xp_v2";

  static HomeInsightsService& instance();
  explicit HomeInsightsService(TodayBackend backend);

  // Never fail.
  Task<std::vector<SubjectPerformance>> getSubjectPerformance();
  Task<std::vector<DailyXpPoint>> getDailyXp();
  static std::optional<SubjectPerformance> weakestSubject(
      const std::vector<SubjectPerformance>& list);

  void invalidate();
  void clear();

  void setBackendForTesting(TodayBackend backend) { backend_ = std::move(backend); }

 private:
  struct SeriesState {
    std::optional<Json> items;  // the memory list in its stored JSON form
    std::optional<int64_t> fetchedAtMs;
    uint64_t newestRequest = 0;
  };
  // The series' items in JSON form, from memory, disk or the backend.
  Task<Json> load(SeriesState* series, std::string base, std::string procedure,
                  nlohmann::json params, bool sameDay, std::function<Json(const Json&)> normalize);
  std::optional<Json> readDisk(const std::string& base, bool any, bool sameDay) const;
  void writeDisk(const std::string& base, const Json& items) const;
  void ownerCheck();

  TodayBackend backend_;
  std::optional<std::string> owner_;
  std::optional<int64_t> invalidatedAtUs_;
  SeriesState subjects_;
  SeriesState dailyXp_;
};

}  // namespace pexaro
