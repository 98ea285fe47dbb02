#pragma once
// What the Today services read of the mock exams, the study cycle, the focus timer, the league
// boards and the achievements. Those subsystems install their own source here; until they do,
// each default answers "nothing there" (no exam, no cycle, no timer, no board) without failing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/models/block_intent.h"

namespace pexaro {

// One mock exam of the user's list, with what the next action reads of it.
struct OngoingSimulation {
  bool isOngoing = false;
  std::optional<std::string> navigableRoomId;
  bool isWaitingResults = false;
  std::string displayTitle;
  std::string statusLabel;
  std::string targetRoute;
  bool operator==(const OngoingSimulation&) const = default;
};

class SimulationSource {
 public:
  virtual ~SimulationSource() = default;
  // The user's mock exams of `group` ("ongoing"); failures are raised.
  virtual Task<std::vector<OngoingSimulation>> getUserSimulations(std::string group, int limit,
                                                                  int offset) {
    (void)group, (void)limit, (void)offset;
    co_return std::vector<OngoingSimulation>{};
  }
};

struct StudyBlockView {
  int64_t displayOrder = 0;
  int64_t plannedSeconds = 0;
  BlockIntent intent = BlockIntent::teoria;
  std::string path;
  // The focus timer's link to this block (StudyTopicRef JSON form).
  Json topicRef = Json::object();
};

// The study cycle's top priority.
struct StudyPriorityView {
  std::string path;
  int64_t remainingMinutes = 0;
  std::string groupLabel;
  std::optional<StudyBlockView> nextBlock;
  int64_t totalBlocks = 0;
  int64_t doneBlocks = 0;
  // The focus timer's link to the priority's topic (StudyTopicRef JSON form).
  Json topicRef = Json::object();
};

class StudyCycleSource : public ChangeNotifier {
 public:
  // Whether the loaded cycle state has study groups; none while no state is loaded. Listeners
  // hear every change of the state.
  virtual std::optional<bool> hasGroups() const { return std::nullopt; }
  // Failures are raised.
  virtual Task<std::optional<StudyPriorityView>> getTopPriority() {
    co_return std::optional<StudyPriorityView>{};
  }
};

// A focus session of this run, running or paused.
struct TimerRunningView {
  int64_t startMs = 0;  // shifted forward by pauses
  std::string label;
  bool paused = false;
  bool operator==(const TimerRunningView&) const = default;
};

// The running timer's saved state (from an earlier run, less than 25 hours old).
struct SavedTimerView {
  int64_t startMs = 0;
  std::string activityKey;
  bool paused = false;
  std::optional<int64_t> pausedElapsedMs;
};

class TimerSource : public ChangeNotifier {
 public:
  // Listeners hear every change of the running value.
  virtual std::optional<TimerRunningView> running() const { return std::nullopt; }
  // When the last session of this run ended, if one did.
  virtual std::optional<int64_t> clearTimeMs() const { return std::nullopt; }
  virtual std::optional<SavedTimerView> loadState() const { return std::nullopt; }
  virtual std::string activityLabel(const std::string& key) const { return key; }
};

// One row of a league board, as the Today league card reads it.
struct LeagueBoardRow {
  int64_t position = 0;
  std::string name;
  std::string username;
  std::string xpLabel;  // compact XP ("12.3K XP")
  bool isCurrentUser = false;
  bool operator==(const LeagueBoardRow&) const = default;
};

// The first page of an all-time board ("estadual" or "nacional").
struct LeagueBoard {
  std::string scope = "nacional";
  std::optional<std::string> stateCode;
  std::vector<LeagueBoardRow> entries;
  std::optional<LeagueBoardRow> currentUser;
  std::optional<int64_t> xpNextPosition;
  std::optional<int64_t> positionDelta;
  bool operator==(const LeagueBoard&) const = default;

  // `currentUser`, else the first entry flagged as the user's.
  std::optional<LeagueBoardRow> me() const;
};

class RankingSource {
 public:
  virtual ~RankingSource() = default;
  // The all-time board of `scope`; none when there is none (no state for "estadual"). Failures
  // are raised.
  virtual Task<std::optional<LeagueBoard>> getRanking(std::string scope, bool forceRefresh) {
    (void)scope, (void)forceRefresh;
    co_return std::optional<LeagueBoard>{};
  }
};

class AchievementTriggers {
 public:
  virtual ~AchievementTriggers() = default;
  // Streak achievements after a study day was recorded (days > 0); not awaited, never fails.
  virtual void triggerStreakCheck(int64_t days) { (void)days; }
};

struct TodaySources {
  static SimulationSource& simulations();
  static StudyCycleSource& studyCycle();
  static TimerSource& timer();
  static RankingSource& rankings();
  static AchievementTriggers& achievements();
  // Replaces a source for the rest of the process (tests: also put the defaults back with
  // resetForTesting).
  static void install(std::unique_ptr<SimulationSource> source);
  static void install(std::unique_ptr<StudyCycleSource> source);
  static void install(std::unique_ptr<TimerSource> source);
  static void install(std::unique_ptr<RankingSource> source);
  static void install(std::unique_ptr<AchievementTriggers> source);
  static void resetForTesting();
};

}  // namespace pexaro
