#pragma once
// Records of the answer analytics and of the rivals. Here a lenient integer rounds a real to the
// nearest whole number; each fromJson throws RecordFormatError when the reply can't be read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

enum class AnalyticsWindow { month, quarter, year, all };
enum class AnalyticsSource { all, olympiad, enem };

// Days sent for the window; none for `all`.
std::optional<int> analyticsWindowDays(AnalyticsWindow window);
std::string_view analyticsWindowLabel(AnalyticsWindow window);
// Source key sent to the backend; none for `all`.
std::optional<std::string_view> analyticsSourceKey(AnalyticsSource source);
std::string_view analyticsSourceLabel(AnalyticsSource source);

struct AnalyticsPeriod {
  std::string source = "all";
  bool tagsOverlap = false;
  static AnalyticsPeriod fromJson(const Json& map);
};

struct AnalyticsSummary {
  int64_t simulations = 0, questionsAnswered = 0, correct = 0, accuracyPct = 0, blank = 0,
          avgSecondsPerQuestion = 0, timedOutCount = 0, distinctTags = 0;
  static AnalyticsSummary fromJson(const Json& map);
};

struct SlowWrongQuestion {
  std::string source = "olympiad";
  int64_t seconds = 0;
  std::optional<int64_t> difficulty;
  std::vector<std::string> tags;
  static SlowWrongQuestion fromJson(const Json& map);
};

struct TimeAnalytics {
  int64_t avgSecondsCorrect = 0, avgSecondsWrong = 0, trackedQuestions = 0;
  std::optional<double> ratioWrongOverCorrect;
  std::vector<SlowWrongQuestion> slowestWrong;
  static TimeAnalytics fromJson(const Json& map);
};

struct YearPerformance {
  int64_t year = 0, total = 0, correct = 0, accuracyPct = 0;
  static YearPerformance fromJson(const Json& map);
};

struct AxisPerformance {
  std::string axis = "discipline";
  std::string name = "—";
  int64_t total = 0, correct = 0, accuracyPct = 0, avgSeconds = 0;
  static AxisPerformance fromJson(const Json& map);
};

struct DifficultyPerformance {
  int64_t difficulty = 0, total = 0, correct = 0, accuracyPct = 0;
  std::optional<int64_t> expectedPct, delta;
  static DifficultyPerformance fromJson(const Json& map);
};

struct TagHighlight {
  std::string tag = "—";
  int64_t total = 0, correct = 0, accuracyPct = 0;
  static TagHighlight fromJson(const Json& map);
};

struct TagPerformance {
  std::string tag = "—";
  int64_t total = 0, correct = 0, accuracyPct = 0, deltaVsMe = 0;
  double avgDifficulty = 0.0;
  bool enoughSample = false;
  static TagPerformance fromJson(const Json& map);
};

struct SimAnalytics {
  AnalyticsPeriod period;
  AnalyticsSummary summary;
  std::vector<TagPerformance> byTag;
  std::vector<TagHighlight> weaknesses, strengths;
  std::vector<DifficultyPerformance> byDifficulty;
  std::vector<AxisPerformance> byAxis;
  std::vector<YearPerformance> byYear;
  std::optional<TimeAnalytics> time;

  // The `by_axis` rows of the discipline axis, in their order.
  std::vector<AxisPerformance> disciplines() const;
  static SimAnalytics fromJson(const Json& reply);
};

struct HeadToHeadMatch {
  std::string roomId;
  std::string title = "Simulado";
  std::optional<int64_t> completedAtMs;
  int64_t myScore = 0, theirScore = 0;
  std::string outcome = "tie";
  static HeadToHeadMatch fromJson(const Json& map);
};

struct SimRival {
  std::string userId;
  std::string name;
  std::optional<std::string> username;
  Json avatarConfig = Json::object();
  int64_t roomsTogether = 0, wins = 0, losses = 0, ties = 0;
  int64_t myAvgScore = 0, theirAvgScore = 0, myAvgSeconds = 0, theirAvgSeconds = 0;
  std::vector<HeadToHeadMatch> headToHead;
  static SimRival fromJson(const Json& map);
};

// The `rivals` list of a rivals reply; anything but a list gives an empty list.
std::vector<SimRival> readSimRivals(const Json& reply);

}  // namespace pexaro
