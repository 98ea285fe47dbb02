#pragma once
// Everything the Today page draws, as one immutable value built fresh from the page's loaders
// and the shared services, with the texts derived from it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"
#include "features/pages/today/models/next_action.h"

namespace pexaro {

struct QuestionModel;
struct QodAnswerState;
struct SubjectPerformance;
struct LeagueBoard;
struct CalendarEvent;

enum class TodayStepKind { simulation, focus, cycle, review, setupCycle, qod, weakSubject };
enum class TodayStreakState { safe, atRisk, none };

struct TodayQod {
  std::string statement;
  std::vector<std::string> tags;
  std::optional<bool> isCorrect;  // none while unanswered
  bool operator==(const TodayQod&) const = default;
};

struct TodayStep {
  TodayStepKind kind = TodayStepKind::qod;
  std::string eyebrow;
  std::string title;
  std::string body;
  std::string cta;
  char32_t icon = 0;   // code point of the outline icon font
  uint32_t color = 0;  // 0xRRGGBB
  bool done = false;
  bool optional = false;  // optional steps do not count toward the plan
  std::string route;
  std::optional<Json> extra;
  std::optional<TodayQod> qod;
  bool operator==(const TodayStep&) const = default;
};

struct TodayLeagueRow {
  int64_t position = 0;
  std::string name;
  std::string xpLabel;
  bool isMe = false;
  bool operator==(const TodayLeagueRow&) const = default;
};

struct TodayLeague {
  std::string scopeLabel;  // the state's name or "Brasil"
  int64_t position = 0;
  std::optional<int64_t> positionDelta;
  std::optional<std::string> rivalName;
  std::optional<int64_t> xpToNext;
  std::vector<TodayLeagueRow> top;  // at most three
  bool operator==(const TodayLeague&) const = default;
};

struct TodayEvent {
  std::string title;
  std::string olympiad;  // short name, empty when none
  std::string when;
  bool soon = false;  // the deadline is less than 4 days away
  std::optional<std::string> slug;
  bool operator==(const TodayEvent&) const = default;
};

struct TodaySnapshot {
  static constexpr int64_t kDailyGoalXp = 50;

  bool loading = false;
  std::string firstName;
  std::string userId;
  CivilDateTime now;  // the study clock (UTC−3) when built
  int64_t streakDays = 0;
  TodayStreakState streakState = TodayStreakState::none;
  int64_t todayXp = 0;
  int64_t dailyGoalXp = kDailyGoalXp;
  std::vector<int64_t> weekXp = std::vector<int64_t>(7, 0);  // Monday to Sunday
  int64_t level = 1;
  int64_t xpInLevel = 0;
  int64_t xpForLevel = 0;
  std::vector<TodayStep> steps;
  std::optional<TodayLeague> league;
  std::vector<TodayEvent> events;  // at most three
  int64_t newsCount = 0;
  std::optional<std::string> newsTitle;
  bool aiAllowed = false;

  const TodayStep* nextStep() const;
  const TodayStep* nextOptional() const;
  int64_t requiredCount() const;
  int64_t doneCount() const;
  bool dayClosed() const;
  std::string headline() const;
  std::string greeting() const;
  std::string dateLabel() const;
  int weekdayIndex() const;  // 0 Monday .. 6 Sunday
  double goalProgress() const;
  double levelProgress() const;
  bool operator==(const TodaySnapshot&) const = default;
};

// The pieces of the day plan and the cards, each from its own input.
namespace today {

// "Muito Fácil" .. "Muito Difícil" by difficulty 0..10.
std::string difficultyBand(int difficulty);
TodayStep fromNextAction(const NextAction& action);
TodayStep setupCycleStep();
TodayStep qodStep(const QuestionModel& question, const std::optional<QodAnswerState>& answer);
TodayStep weakStep(const SubjectPerformance& subject);
// The plan in order: next action (or the set-up step), question of the day, weak subject.
// `cycleHasGroups` is none while no cycle state is loaded.
std::vector<TodayStep> buildSteps(const std::optional<NextAction>& next,
                                  std::optional<bool> cycleHasGroups,
                                  const std::optional<QuestionModel>& qod,
                                  const std::optional<QodAnswerState>& answer,
                                  const std::optional<SubjectPerformance>& weakest);
// The state board when there is one, else the national board; none without an own row.
std::optional<TodayLeague> buildLeague(const std::optional<LeagueBoard>& stateBoard,
                                       const std::optional<LeagueBoard>& nationalBoard);
// "começa amanhã", "começa em N dias", "termina hoje", "termina amanhã", "termina em N dias".
std::string whenLabel(const DateTime& start, const DateTime& end, const DateTime& today);
// The first three events; `today` is the study day (date only).
std::vector<TodayEvent> buildEvents(const std::vector<CalendarEvent>& upcoming,
                                    const DateTime& today);
// First word of the name, its first letter upper-cased; empty for a blank name.
std::string firstNameOf(const std::string& name);

}  // namespace today
}  // namespace pexaro
