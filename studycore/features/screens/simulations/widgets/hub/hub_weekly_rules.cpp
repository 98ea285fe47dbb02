/*
 * Turns the student's statistics and the weekly challenge into the texts, colours and states that
 * the hub's widgets show. The functions keep no state between calls and work on what they are
 * given, except for one overload that reads the simulation clock and passes the time on. The hero
 * part supplies figures with a tone, where one particular grey also means "no data". The weekly
 * part derives its button, result and ranking states from the student's own entry and the ranking
 * rows.
 */
#include "features/screens/simulations/widgets/hub/hub_weekly_rules.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/theme/app_theme.h"
#include "features/screens/simulations/controllers/simulation_config_rules.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/widgets/shared/sim_kit_rules.h"

namespace pexaro {

namespace hubhero {

// Having no exams wins over any streak. After that, two weeks or more name the count: 4 weeks with
// none done this week gives "4 semanas seguidas. Faz um esta semana para não perder a sequência."
// One week or zero falls through to the last pair.
std::string heroLine(const IndividualStats* stats) {
  if (!stats || stats->summary.totalSimulations == 0)
    return "Prova cronometrada, sozinho ou contra a galera. O primeiro já mostra onde você trava.";
  const int64_t n = stats->weekStreakCurrent;
  if (n >= 2)
    return stats->thisWeek
               ? std::to_string(n) + " semanas seguidas fazendo simulado. Bora manter."
               : std::to_string(n) +
                     " semanas seguidas. Faz um esta semana para não perder a sequência.";
  return stats->thisWeek ? "Simulado da semana feito. Quer mais um?"
                         : "Faz um simulado esta semana e começa uma sequência.";
}

StatFigure averageFigure(const IndividualStats& stats, bool desktop) {
  StatFigure f;
  f.label = desktop ? "nota média" : "média";
  // An average over no exams would read as a real 0%, so a dash in the no-data grey stands in for
  // it.
  if (stats.summary.totalSimulations == 0) {
    f.value = "–";
    f.tone = kGreyNoData;
    return f;
  }
  const int64_t avg = stats.summary.avgScore;
  f.value = std::to_string(avg) + "%";
  // Clamped before the cast so that an out-of-range 64-bit average can't wrap when narrowed to
  // int. Only the colour uses the clamped value; the text shows the average as it came.
  f.tone = simkit::scoreDialColour(static_cast<int>(std::clamp<int64_t>(avg, -1000, 1000)));
  return f;
}

StatFigure weeksFigure(const IndividualStats& stats, bool desktop) {
  const int64_t n = stats.weekStreakCurrent;
  StatFigure f;
  // Zero is shown as a number with the plural label, "0 semanas", and only its tone marks it as
  // empty.
  f.value = std::to_string(n);
  f.tone = n > 0 ? palette::kStreakOrange : kGreyNoData;
  if (desktop)
    f.label = n == 1 ? "semana seguida" : "semanas seguidas";
  else
    f.label = n == 1 ? "semana" : "semanas";
  return f;
}

Color statValueColour(Color tone) {
  // The grey tone acts as the no-data flag here, so a figure with real data must not use it.
  return tone == kGreyNoData ? palette::kGreyBD : palette::kWhite;
}

MedalLook medalLook(int64_t count) {
  MedalLook m;
  m.count = count;
  // Medals not yet won are dimmed; from one upwards the defaults of MedalLook stand.
  if (count < 1) {
    m.opacity = 0.3;
    m.countColour = kGreyNoData;
  }
  return m;
}

// Covers the fields the hero displays. A newly displayed field must be added here, or a change in
// it alone would not rebuild the statistics widgets.
bool sameFigures(const IndividualStats* a, const IndividualStats* b) {
  if (!a || !b) return !a && !b;
  return a->summary.totalSimulations == b->summary.totalSimulations &&
         a->summary.avgScore == b->summary.avgScore &&
         a->weekStreakCurrent == b->weekStreakCurrent && a->thisWeek == b->thisWeek &&
         a->gold == b->gold && a->silver == b->silver && a->bronze == b->bronze;
}

}  // namespace hubhero

std::string simWeeklyEndsLabel(std::optional<int64_t> endsAtMs) {
  return simWeeklyEndsLabel(endsAtMs, SimulationClock::nowMs());
}

// Takes the present time as an argument, so the result depends on its inputs alone. No end gives
// an empty text.
std::string simWeeklyEndsLabel(std::optional<int64_t> endsAtMs, int64_t nowMs) {
  if (!endsAtMs) return "";
  // Whole hours, truncated toward zero: a past end reads as today too.
  const int64_t hours = (*endsAtMs - nowMs) / 3'600'000;
  if (hours < 24) return "acaba hoje";
  // Whole days, rounded down: 47 hours left reads "acaba em 1 dia" and 50 hours "acaba em 2 dias".
  const int64_t days = hours / 24;
  return "acaba em " + std::to_string(days) + (days == 1 ? " dia" : " dias");
}

Color simWeeklyAccent(const WeeklyChallenge& challenge) {
  if (challenge.isEnem()) return palette::kInfo;
  return AppTheme::olympiadAccent(challenge.olympiadName);
}

namespace hubweekly {

WeeklyState weeklyState(const WeeklyChallenge& challenge) {
  if (!challenge.my) return WeeklyState::notTaken;
  const std::string& s = challenge.my->status;
  if (s == "in_progress") return WeeklyState::inProgress;
  if (s == "completed") return WeeklyState::finished;
  if (s == "abandoned") return WeeklyState::givenUp;
  // A status not listed above is treated as not taken.
  return WeeklyState::notTaken;
}

WeeklyCta weeklyCta(const WeeklyChallenge& challenge, bool starting) {
  WeeklyCta cta;
  const bool done = challenge.my && challenge.my->done();
  const bool inProgress = challenge.my && challenge.my->inProgress();
  cta.label = done ? "Ver ranking" : inProgress ? "Continuar" : "Fazer o desafio";
  cta.outlined = done;
  cta.busy = starting;
  // While an exam is starting the button does nothing, which stops a second tap, but it keeps its
  // label. "Continuar" and "Fazer o desafio" share the start action.
  cta.action = starting ? WeeklyAction::none : done ? WeeklyAction::ranking : WeeklyAction::start;
  return cta;
}

bool cardOpensRanking(const WeeklyChallenge& challenge) {
  return challenge.my && challenge.my->done();
}

bool showsMyResult(const WeeklyChallenge& challenge) {
  return weeklyState(challenge) == WeeklyState::finished;
}

std::string metaLine(const WeeklyChallenge& challenge) {
  return std::to_string(challenge.questionCount) + " questões · " +
         simDurationLabel(challenge.durationSeconds);
}

std::string crowdText(int64_t participants) {
  if (participants == 0) return "Seja a primeira pessoa a fazer";
  return std::to_string(participants) + (participants == 1 ? " pessoa fez" : " pessoas fizeram");
}

// Returns positions in challenge.top, not ids, so they hold only for that same list. Entries
// without a user id are skipped and not counted: if entry 1 has none, the result is 0, 2, 3.
std::vector<std::size_t> crowdFaces(const WeeklyChallenge& challenge) {
  std::vector<std::size_t> faces;
  for (std::size_t i = 0; i < challenge.top.size() && faces.size() < 3; ++i)
    if (!challenge.top[i].userId.empty()) faces.push_back(i);
  return faces;
}

std::string myScoreText(const WeeklyMyEntry& entry) {
  // A missing score reads as "0%".
  return std::to_string(entry.scorePct.value_or(0)) + "%";
}

std::optional<std::string> myRankText(const WeeklyMyEntry& entry, int64_t participants) {
  if (!entry.rank) return std::nullopt;
  return std::to_string(*entry.rank) + "º de " + std::to_string(participants);
}

std::string rankTime(int64_t seconds) {
  // Times from kNoTime upwards mean that there is none and give an empty text; negative ones count
  // as zero. 125 seconds gives "2min 05s".
  if (seconds >= kNoTime) return "";
  if (seconds < 0) seconds = 0;
  return fmt::format("{}min {:02}s", seconds / 60, seconds % 60);
}

std::string rankingSubtitle(int64_t participants) {
  return "Nota primeiro, tempo desempata. Vale só a primeira tentativa. " +
         std::to_string(participants) + " participantes.";
}

Color rankColour(int64_t rank) {
  switch (rank) {
    case 1:
      return palette::kAccentGold;
    case 2:
      return palette::kSilver;
    case 3:
      return palette::kBronze;
    default:
      return palette::kTertiaryText;
  }
}

std::string rankText(int64_t rank) {
  return std::to_string(rank) + "º";
}

std::string rankName(const WeeklyRankRow& row) {
  // Avoids "Você (você)" when the row's name already addresses the student.
  if (row.isMe && row.name != "Você") return row.name + " (você)";
  return row.name;
}

// True when the student's own entry exists but no listed row is marked as theirs, so they never
// appear twice.
bool appendsMe(const WeeklyRanking& ranking) {
  if (!ranking.me) return false;
  for (const auto& r : ranking.rows)
    if (r.isMe) return false;
  return true;
}

// The order matters: loading hides any ranking already held, and a null ranking counts as failed
// only once loading is over.
RankingBody rankingBody(bool loading, const WeeklyRanking* ranking) {
  if (loading) return RankingBody::loading;
  if (!ranking) return RankingBody::failed;
  if (ranking->rows.empty()) return RankingBody::empty;
  return RankingBody::rows;
}

}  // namespace hubweekly
}  // namespace pexaro
