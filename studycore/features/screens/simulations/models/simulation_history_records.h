/*
 * Groups plain value records under three roots, IndividualStats, SoloInsights and RoomStats, whose
 * fromJson takes a whole reply while the smaller records take one map each. A root holds its parts
 * by value, so copying it copies the whole tree and no part points back into the JSON. Counts and
 * percentages start at 0, and std::optional marks the values that may be missing, so a reader can
 * tell "nothing known" from a real zero. The parts are declared before their roots because a
 * struct held by value must be complete at that point.
 */
#pragma once
// Records of the finished-exam history: the user's overall statistics, one solo exam's insights
// and one room's statistics. Each fromJson throws RecordFormatError when the reply can't be read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"

namespace pexaro {

struct IndividualSummary {
  int64_t totalSimulations = 0, avgScore = 0, bestScore = 0, totalQuestions = 0, totalCorrect = 0,
          accuracyPct = 0, avgTimeSeconds = 0, totalTimeSeconds = 0;
  static IndividualSummary fromJson(const Json& map);
};

struct ScoreHistoryPoint {
  std::string id;
  std::string title;
  std::string olympiadName;
  int64_t scorePct = 0, totalQuestions = 0, totalCorrect = 0;
  // Empty when no completion time is known; 0 would pass for a real moment, so test it before
  // formatting or sorting.
  std::optional<int64_t> completedAtMs;
  static ScoreHistoryPoint fromJson(const Json& map);
};

struct RecentSimulation {
  std::string id;
  // Empty is distinct from an empty string here: test for presence before building anything from
  // the id.
  std::optional<std::string> roomId;
  std::string title;
  std::string olympiadName;
  int64_t scorePct = 0, totalQuestions = 0, totalCorrect = 0;
  std::optional<int64_t> completedAtMs;
  bool isMultiplayer = false;
  static RecentSimulation fromJson(const Json& map);
};

struct OlympiadStat {
  std::string olympiadName;
  int64_t avgScore = 0, count = 0, totalCorrect = 0, totalQ = 0;
  static OlympiadStat fromJson(const Json& map);
};

struct DisciplineStat {
  int64_t totalCorrect = 0, totalQ = 0;
  // Multiplies before dividing, because the integer quotient alone would drop to 0: 2 of 3 gives
  // 200 / 3 = 66, rounded down. A total of 0 or less gives 0 instead of a division by zero.
  int64_t accuracyPct() const { return totalQ < 1 ? 0 : totalCorrect * 100 / totalQ; }
  static DisciplineStat fromJson(const Json& map);
};

struct IndividualStats {
  IndividualSummary summary;
  std::vector<ScoreHistoryPoint> scoreHistory;
  std::vector<OlympiadStat> byOlympiad;
  std::vector<RecentSimulation> recent;
  int64_t weekStreakCurrent = 0, weekStreakBest = 0;
  bool thisWeek = false;
  int64_t gold = 0, silver = 0, bronze = 0;
  static IndividualStats fromJson(const Json& reply);
};

struct SoloRun {
  int64_t xpEarned = 0;
  static SoloRun fromJson(const Json& map);
};

struct SoloPersonal {
  // A previousBest of 0 is a result of zero, while an empty one means there is no figure to
  // compare with.
  std::optional<int64_t> previousBest, previousAvg, deltaVsAvg;
  bool isNewRecord = false, isFirstAttempt = false;
  static SoloPersonal fromJson(const Json& map);
};

struct SoloDifficulty {
  std::optional<int64_t> expectedPct, delta;
  int64_t ratedQuestions = 0;
  static SoloDifficulty fromJson(const Json& map);
};

struct SoloPace {
  std::optional<int64_t> historySecondsPerQuestion;
  static SoloPace fromJson(const Json& map);
};

struct SoloTrendPoint {
  std::optional<std::string> title;
  int64_t scorePct = 0;
  bool isCurrent = false;
  static SoloTrendPoint fromJson(const Json& map);
};

struct SoloGroupInsight {
  std::string name;
  int64_t correct = 0, total = 0, pct = 0;
  // Optional while pct is not: the group can have a result in this exam and no past figure beside
  // it.
  std::optional<int64_t> historyPct;
  static SoloGroupInsight fromJson(const Json& map);
};

struct SoloQuestionInsight {
  int64_t order = 0, timeSpent = 0;
  std::optional<std::string> group;
  std::optional<int64_t> globalPct, difficulty;
  std::optional<std::string> globalSource;
  static SoloQuestionInsight fromJson(const Json& map);
};

struct SoloInsights {
  SoloRun run;
  SoloPersonal personal;
  SoloDifficulty difficulty;
  SoloPace pace;
  std::vector<SoloTrendPoint> trend;
  std::vector<SoloGroupInsight> byGroup;
  std::vector<SoloQuestionInsight> questions;
  // Starts as "tag", so a default-built record already names an axis for byGroup.
  std::string groupAxis = "tag";
  bool tagsOverlap = false;
  static SoloInsights fromJson(const Json& reply);
};

struct RoomInfo {
  std::string id;
  std::string title;
  std::string olympiadName;
  int64_t totalQuestions = 0, durationSeconds = 0, membersCount = 0;
  std::optional<int64_t> startedAtMs;
  static RoomInfo fromJson(const Json& map);
};

struct MyRoomResult {
  int64_t scorePct = 0, totalCorrect = 0, totalQuestions = 0, rank = 0;
  std::optional<int64_t> timeSpent;
  bool timedOut = false;
  static MyRoomResult fromJson(const Json& map);
};

struct LeaderboardEntry {
  std::string userId;
  std::string name;
  std::optional<std::string> username;
  // Starts as an empty object, since a default-built Json is null and key lookups on null behave
  // differently.
  Json avatarConfig = Json::object();
  int64_t scorePct = 0, totalCorrect = 0, totalQuestions = 0;
  std::optional<int64_t> timeSpent;
  bool isMe = false;
  static LeaderboardEntry fromJson(const Json& map);
};

struct QuestionStat {
  int64_t questionOrder = 0, totalAnswers = 0, correctCount = 0, accuracyPct = 0,
          avgTimeSeconds = 0;
  std::optional<std::string> correctLabel;
  static QuestionStat fromJson(const Json& map);
};

struct MyAnswer {
  int64_t questionOrder = 0, timeSpentSeconds = 0;
  bool isCorrect = false;
  std::optional<std::string> selectedLabel;
  static MyAnswer fromJson(const Json& map);
};

struct GabaritoAlternative {
  // The placeholder keeps a default-built alternative printable.
  std::string label = "?";
  int64_t count = 0;
  bool isCorrect = false;
  static GabaritoAlternative fromJson(const Json& map);
};

struct GabaritoQuestion {
  int64_t questionOrder = 0;
  std::optional<std::string> correctLabel;
  std::vector<GabaritoAlternative> distribution;
  static GabaritoQuestion fromJson(const Json& map);
};

struct RoomStats {
  RoomInfo room;
  // Unset means the reply gave no result for the user, which differs from a result whose fields
  // are zero.
  std::optional<MyRoomResult> myResult;
  std::vector<LeaderboardEntry> leaderboard;
  // questionStats, myAnswers and gabarito each carry questionOrder. Match them by that number and
  // not by vector index, as nothing here ties their lengths or order together.
  std::vector<QuestionStat> questionStats;
  std::vector<MyAnswer> myAnswers;
  std::vector<GabaritoQuestion> gabarito;
  static RoomStats fromJson(const Json& reply);
};

}  // namespace pexaro
