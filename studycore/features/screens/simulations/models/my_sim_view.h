#pragma once
// One finished exam seen from the student's side: the room statistics, the solo insights when
// they came, and one record per question merged from both. Immutable; built on every build of
// the my-exam tab.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/simulations/models/simulation_history_records.h"

namespace pexaro {

struct MySimQuestion {
  int64_t order = 0;
  bool answered = false;
  bool correct = false;
  int64_t seconds = 0;
  std::optional<std::string> selectedLabel;
  std::optional<std::string> correctLabel;
  std::optional<int64_t> roomPct;
  std::optional<int64_t> roomAvgSeconds;
  std::optional<std::string> group;
  std::optional<int64_t> difficulty;
  std::optional<int64_t> globalPct;
  bool communityRated = false;
};

struct MySimSkill {
  std::string name;
  int64_t correct = 0, total = 0, pct = 0;
  std::optional<int64_t> historyPct;
};

struct MySimDifficultyBucket {
  int64_t level = 0, total = 0, correct = 0, pct = 0, expectedPct = 0;
};

// "2m 05s", "45s", "1h 0min".
std::string formatDuration(int64_t seconds);
// The global rate comes from real answers.
bool isCommunityRated(const SoloQuestionInsight& insight);
// The mean of the leaderboard's scores; 0 when it is empty.
double roomAvgScore(const RoomStats& stats);

class MySimView {
 public:
  // A question count beyond this comes from a bad reply, not from an exam.
  static constexpr int64_t kMaxQuestions = 200;

  MySimView(std::optional<SoloInsights> insights, RoomStats stats);

  static std::vector<MySimQuestion> buildQuestions(const RoomStats& stats,
                                                   const std::optional<SoloInsights>& insights);

  const RoomStats& stats() const { return stats_; }
  const std::optional<SoloInsights>& insights() const { return insights_; }
  const std::vector<MySimQuestion>& questions() const { return questions_; }

  // Counts and times.
  int64_t total() const;
  int64_t scorePct() const;
  int64_t rank() const;
  int64_t correct() const;
  int64_t answered() const;
  int64_t blank() const;
  int64_t wrong() const;
  int64_t totalSeconds() const;
  std::vector<MySimQuestion> timedQuestions() const;
  bool hasTiming() const;
  int64_t avgSeconds() const;
  std::optional<int64_t> paceDelta() const;
  std::optional<int64_t> sparePct() const;
  bool isMultiplayer() const;
  int64_t roomAvgPct() const;
  std::optional<int64_t> deltaVsRoom() const;

  // Hero texts; the accent is "#ECC855" when the student won the room.
  std::optional<std::string> heroAccent() const;
  std::optional<std::string> headlineOverride() const;
  std::string subtitle() const;

  // Skills.
  std::vector<MySimSkill> skills() const;
  std::optional<MySimSkill> weakestSkill() const;
  bool hasSkills() const;
  std::vector<MySimSkill> skillsMeasured() const;
  std::vector<MySimSkill> skillsSingleTouch() const;
  std::optional<MySimSkill> strongestSkill() const;
  std::string skillAxisLabel() const;

  // Review and expectation.
  std::vector<MySimQuestion> reviewList() const;
  std::vector<MySimQuestion> clutchQuestions() const;
  bool hasExpectation() const;
  std::optional<double> avgDifficulty() const;
  std::vector<MySimDifficultyBucket> difficultyBuckets() const;

  std::string cellTooltip(const MySimQuestion& q) const;
  bool hasTrend() const;
  std::string previousAvgLabel() const;
  std::optional<std::string> recordLine() const;

 private:
  bool wonRoom() const;
  bool newRecord() const;
  bool firstAttempt() const;
  const MyRoomResult& result() const;

  std::optional<SoloInsights> insights_;
  RoomStats stats_;
  std::vector<MySimQuestion> questions_;
};

}  // namespace pexaro
