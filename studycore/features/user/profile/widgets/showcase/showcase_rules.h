#pragma once
// The numbers and texts behind the profile's showcase boards, editors and pickers, kept apart
// from GTK: record tiles, rank and focus tiles, shelf and picker grids, medal counts, goal card
// states, the editors' choices, codes and maps, and the two pickers' selections.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/models/olympiad.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/utils/date_time.h"
#include "features/user/achievements/models/achievement.h"
#include "features/user/profile/models/olympics.h"
#include "features/user/profile/models/profile_showcase.h"

namespace pexaro::showcase {

// ---- Formats ---------------------------------------------------------------------------------
// "45min", "3h", "3h05", "27h" (from 20 h the minutes are dropped).
std::string formatFocus(int64_t seconds);
// "3º".
std::string ordinal(int64_t n);
// "7 de mar" (local time); empty without a date.
std::string dayText(const std::optional<DateTime>& date);
// "mar 2025" (the date's own fields); empty without a date.
std::string monthText(const std::optional<DateTime>& date);
// "07/03/25" (local time); empty without a date.
std::string shortDate(const std::optional<DateTime>& date);

// ---- Records board ---------------------------------------------------------------------------
enum class RecordKind {
  bestDay,
  bestWeek,
  streak,
  longestSession,
  focusDay,
  focusMonth,
  questionsDay,
  focusTotal,
  questions,
  simulations
};

struct RecordItem {
  RecordKind kind;
  Color colour;
  std::string value, label;
  std::optional<std::string> note;
};

std::vector<RecordItem> recordItems(const ShowcaseRecords* records, const ShowcaseFocus* focus,
                                    const ShowcaseStats* stats);
// 4 from 640, 3 from 420, else 2.
int recordColumns(double width);

// ---- Glory board -----------------------------------------------------------------------------
bool gloryHasContent(const std::optional<ShowcaseRank>& rank,
                     const std::optional<ShowcaseFocus>& focus);
bool spotShown(const std::optional<RankSpot>& spot);
bool focusTileShown(const std::optional<ShowcaseFocus>& focus);

// The gold, silver or bronze of places 1 to 3, white for the rest.
Color placeColour(int64_t place);

struct RankTile {
  std::string main;                  // "7º"
  std::optional<std::string> total;  // "de 900"
  Color number, accent;
  std::optional<std::string> note;
};
RankTile rankTile(const RankSpot& spot, bool owner);
// The state tile's label: its code, "Estado" without one.
std::string stateTileLabel(const RankSpot& spot);

struct FocusTile {
  std::optional<std::string> place;  // "2º" with a place this week
  Color placeColour{palette::kWhite};
  std::string line;  // "esta semana · de 40", or the idle sentence
  std::vector<std::string> notes;
};
FocusTile focusTile(const ShowcaseFocus& focus, bool owner);
// As many columns as tiles from 520, one below.
int gloryColumns(double width, int tiles);

// ---- Emblem shelf, achievements board, emblem picker -----------------------------------------
int shelfEmptySlots(const ShowcaseAchievements& block, bool owner);
bool shelfHighlighted(const ShowcaseAchievements& block);
bool shelfShown(const std::optional<ShowcaseAchievements>& block, bool owner);
bool achievementsBoardShown(const std::optional<ShowcaseAchievements>& block);

struct MedallionGrid {
  int columns = 3;
  double cell = 0;
  double medallion = 76;
};
// floor(W / 128) within 3..6; medallions of 92 in cells of 150 or more, else 76.
MedallionGrid shelfGrid(double width);
// floor(W / 104) within 3..6.
MedallionGrid pickerGrid(double width);

std::string shelfFooterCaption(bool pinned);
std::string shelfFooterButton(bool pinned);
// unlocked / total, a total of 0 counted as 1.
double collectionFraction(int64_t unlocked, int64_t total);
int64_t tierCount(const ShowcaseAchievements& block, EmblemTier tier);

// The pick starts as the first `slots` ids.
std::vector<std::string> initialEmblemPick(const std::vector<std::string>& ids, int64_t slots);
// Off when present, else on at the end while there is room.
void toggleEmblem(std::vector<std::string>& picked, const std::string& id, int64_t slots);
// The unlocked ones, higher tier first, then lower rarity.
std::vector<Achievement> ownedEmblems(std::vector<Achievement> all);

// ---- Olympics board --------------------------------------------------------------------------
constexpr int kGoalLimit = 3;
Color resultColour(MedalResult r);
bool olympicsHasContent(const ShowcaseOlympics& block, bool owner);
bool goalsSectionShown(const ShowcaseOlympics& block, bool owner);
bool medalsSectionShown(const ShowcaseOlympics& block, bool owner);
bool offersNewGoal(const ShowcaseOlympics& block, bool owner);

// Gold, silver, bronze and mentions with a count, in that order.
std::vector<std::pair<MedalResult, int>> medalSummary(const ShowcaseOlympics& block);
// "1 ouro", "3 bronzes", "2 menções".
std::string medalSummaryText(MedalResult r, int count);

struct GoalCardState {
  bool done = false;
  Color colour;
  bool expired = false;
  bool bar = false;                  // a numeric goal still on its way
  std::optional<int64_t> countdown;  // days to the exam of an open olympiad goal
};
GoalCardState goalCardState(const ProfileGoal& goal);
// (number, "dia"/"dias") or ("HOJE", none).
std::pair<std::string, std::optional<std::string>> countdownText(int64_t days);

// ---- Goal and medal editors ------------------------------------------------------------------
Color targetColour(GoalTarget t);
// Targets and results as the editors offer them: best first.
std::vector<GoalTarget> offeredTargets();
std::vector<MedalResult> offeredResults();
const std::vector<int64_t>& metricValues(GoalMetric m);
// The second value of the metric's row.
int64_t metricDefault(GoalMetric m);
// The years the goal editor offers: four for an olympiad goal, two for hours, XP and questions,
// none for a streak or a level.
std::vector<int> goalYears(bool olympiadKind, GoalMetric metric, int currentYear);
// The thirteen years of the medal editor, newest first.
std::vector<int> medalYears(int currentYear);
// The message of a write's code.
std::string errorText(const std::string& code);

struct GoalDraft {
  std::optional<std::string> id;  // editing
  bool olympiadKind = true;
  std::optional<OlympiadRef> olympiad;
  GoalTarget target = GoalTarget::bronze;
  GoalMetric metric = GoalMetric::focusHours;
  int64_t value = 100;
  int year = 0;

  static GoalDraft fresh(int currentYear);
  static GoalDraft of(const ProfileGoal& goal, int currentYear);
  bool ready() const { return !olympiadKind || olympiad.has_value(); }
  // Also when the metric is already chosen: the value goes back to its default.
  void chooseMetric(GoalMetric m);
  // The map of save_profile_goal.
  Json toMap() const;
};

struct MedalDraft {
  std::optional<OlympicMedal> existing;
  std::optional<OlympiadRef> olympiad;
  int64_t year = 0;
  std::optional<MedalResult> result;

  static MedalDraft fresh(int currentYear);
  static MedalDraft of(const OlympicMedal& medal);
  bool ready() const { return olympiad.has_value() && result.has_value(); }
  // Saving puts the result under another olympiad or year: the old one must go once the new
  // one is stored, or both would stay on the shelf.
  bool movesExisting() const;
};

// ---- Olympiad list and featured picker -------------------------------------------------------
// Active olympiads sorted by short name (code units).
std::vector<Olympiad> pickableOlympiads(std::vector<Olympiad> all);
// Folded, trimmed query in the folded short name or name; an empty query lists every one.
bool olympiadMatches(const std::string& query, const Olympiad& o);
OlympiadRef refOf(const Olympiad& o);
constexpr int kFeaturedCap = 4;
void toggleFeatured(std::vector<OlympiadRef>& picked, const OlympiadRef& o, int cap = kFeaturedCap);
// "2 de 4".
std::string ofText(int64_t count, int64_t cap);

// ---- Hero ------------------------------------------------------------------------------------
enum class HeroStat { rank, streak, followers, following };
struct HeroStatCell {
  HeroStat kind;
  std::string value, label;
  Color colour;
};
// Rank (from the headline), streak (alive and above 0), followers and following, in order.
std::vector<HeroStatCell> heroStats(const ProfileShowcase& doc);
// The title chip's colour: the league's for the league title, else its tier's, else gold.
Color titleColour(const ShowcaseIdentity& identity);
// "Nível completo" or "25 XP para o 4" (25·L² − xp).
std::string levelCardCaption(int64_t level, int64_t xp);

}  // namespace pexaro::showcase
