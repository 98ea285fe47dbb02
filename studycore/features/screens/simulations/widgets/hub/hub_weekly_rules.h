#pragma once
// What the hub's hero, the weekly challenge cards and the weekly ranking show, without a display:
// the hero line and statistics tiles, each card's state and button, the time left in the week,
// the crowd line, and the ranking's times, names and colours.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro {

struct IndividualStats;
struct WeeklyChallenge;
struct WeeklyMyEntry;
struct WeeklyRankRow;
struct WeeklyRanking;

namespace hubhero {

inline constexpr Color kGreyNoData{palette::kTertiaryText};

// The motivating line under the title; none while the statistics load.
std::string heroLine(const IndividualStats* stats);

// One statistic as a tile or an inline figure shows it.
struct StatFigure {
  std::string value;
  Color tone;
  std::string label;
};
// "72%" in its score colour, "–" in grey without exams; label "nota média" / "média".
StatFigure averageFigure(const IndividualStats& stats, bool desktop);
// Weeks in a row in orange (grey at 0); label "semana(s) seguida(s)" / "semana(s)".
StatFigure weeksFigure(const IndividualStats& stats, bool desktop);
// A tile writes its value light grey when its tone means no data.
Color statValueColour(Color tone);

struct MedalLook {
  int64_t count = 0;
  double opacity = 1;
  Color countColour{palette::kWhite};
};
MedalLook medalLook(int64_t count);

// Whether two statistics (none: loading) show the same hero figures and line.
bool sameFigures(const IndividualStats* a, const IndividualStats* b);

}  // namespace hubhero

// "acaba hoje" under 24 h (or past), "acaba em N dias" beyond ("1 dia"); empty without an end.
// Counts on the server-corrected clock.
std::string simWeeklyEndsLabel(std::optional<int64_t> endsAtMs);
std::string simWeeklyEndsLabel(std::optional<int64_t> endsAtMs, int64_t nowMs);
// Light blue for the ENEM, else the olympiad's accent.
Color simWeeklyAccent(const WeeklyChallenge& challenge);

namespace hubweekly {

enum class WeeklyState { notTaken, inProgress, finished, givenUp };
WeeklyState weeklyState(const WeeklyChallenge& challenge);

// The card's one button. `action` is what a tap does; none while a start is under way.
enum class WeeklyAction { none, start, ranking };
struct WeeklyCta {
  std::string label;
  WeeklyAction action = WeeklyAction::start;
  bool outlined = false;  // done: outlined in the accent; else filled
  bool busy = false;      // a spinner in place of icon and label
};
WeeklyCta weeklyCta(const WeeklyChallenge& challenge, bool starting);
// Only a done card (completed or abandoned) opens the ranking from its body.
bool cardOpensRanking(const WeeklyChallenge& challenge);
// The own result replaces the crowd line only for a completed entry.
bool showsMyResult(const WeeklyChallenge& challenge);

// "10 questões · 30min".
std::string metaLine(const WeeklyChallenge& challenge);
std::string crowdText(int64_t participants);
// Indices into `top` of the first three rows with a user id.
std::vector<std::size_t> crowdFaces(const WeeklyChallenge& challenge);
// "85%" (0% without a score) and "3º de 12" when the rank is known.
std::string myScoreText(const WeeklyMyEntry& entry);
std::optional<std::string> myRankText(const WeeklyMyEntry& entry, int64_t participants);

// ---- the ranking sheet

inline constexpr int64_t kNoTime = 999999;
// "12min 34s"; empty from 999999 s (no time).
std::string rankTime(int64_t seconds);
std::string rankingSubtitle(int64_t participants);
// Gold, silver, bronze for 1 to 3; grey otherwise.
Color rankColour(int64_t rank);
std::string rankText(int64_t rank);
// The row's name, with " (você)" for the student's own row unless it already reads "Você".
std::string rankName(const WeeklyRankRow& row);
// The own row is appended below the list when the reply has one and no listed row is the student.
bool appendsMe(const WeeklyRanking& ranking);

// What the sheet's body shows. A failed fetch is an error with a retry, not an empty ranking.
enum class RankingBody { loading, failed, empty, rows };
RankingBody rankingBody(bool loading, const WeeklyRanking* ranking);

inline constexpr const char* kRankingEmpty =
    "Ninguém terminou ainda. O ranking abre com o primeiro resultado.";
inline constexpr const char* kRankingFailed = "Não deu para carregar o ranking agora.";

}  // namespace hubweekly
}  // namespace pexaro
