/*
 * Turns the hub's records into the words, colours, glyphs and bar lists its widgets show. These
 * are free functions with no shared state, so a result depends on the arguments alone, and the
 * current time comes in as one. Text lines are put together from parts by one joiner that drops
 * the empty ones, which lets a missing note travel as "". The desktop and narrow history lines
 * both build on the same subtitle and note, and the evolution bars are sorted, trimmed and padded
 * here so that the panel only draws them.
 */
#include "features/screens/simulations/widgets/home/sim_home_texts.h"

#include <algorithm>
#include <cmath>

#include "core/theme/palette.h"
#include "features/screens/simulations/controllers/simulation_config_rules.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/shared/sim_blocks_rules.h"

namespace pexaro {

namespace {

constexpr Color kShtSky{palette::kInfo};
constexpr Color kShtAmber{palette::kAccentGold};
constexpr Color kShtGreen{palette::kSuccess};
constexpr Color kShtPurple{palette::kLightPurple};
constexpr Color kShtOrange{palette::kWarning};
constexpr Color kShtRed{palette::kErrorRed};
constexpr Color kShtViolet{palette::kBrandPurple};

// The dot goes in only when some text stands before it, so an empty part leaves no stray
// separator: {"ENEM", "", "Solo"} gives "ENEM · Solo".
std::string shtJoin(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += " · ";
    out += p;
  }
  return out;
}

// Only exactly 1 takes the singular; zero reads "0 questões".
std::string shtQuestions(int64_t n) {
  return std::to_string(n) + (n == 1 ? " questão" : " questões");
}

}  // namespace

std::string simItemSource(const SimulationListItem& item) {
  return simItemSource(item.simulationType, item.discipline, item.olympiadShortName);
}

// The first test that holds wins, so the order is part of the rule: an item that waits for results
// keeps that look even if a later test would also hold. What matches none of them falls through to
// the waiting room's look.
SimOngoingLook simOngoingLook(const SimulationListItem& item) {
  if (item.isWaitingResults())
    return {"Esperando a sala terminar", "Ver espera", simhome::kClockIcon, kShtSky, false};
  if (item.isStartedRoom() || item.isInProgress())
    return {"Prova rolando", "Continuar prova", simhome::kPlayIcon, kShtAmber, true};
  if (item.isStartingRoom())
    return {"Começa em instantes", "Entrar agora", simhome::kEnterIcon, kShtGreen, true};
  return {"Sala esperando", "Abrir sala", simhome::kDoorIcon, kShtPurple, false};
}

std::string simOngoingMeta(const SimulationListItem& item) {
  std::vector<std::string> parts{simItemSource(item), shtQuestions(item.totalQuestions),
                                 item.durationLabel()};
  const auto mode = parseSimulationMode(item.mode);
  if (mode != SimulationMode::classic) parts.emplace_back(simModeWord(mode));
  return shtJoin(parts);
}

// Tests that the count is present, not that it is above zero, so a started room with 0 answers
// shows an empty bar. The tile dereferences myAnswered on the strength of this result.
bool simShowsAnsweredBar(const SimulationListItem& item) {
  return item.isStartedRoom() && item.myAnswered && item.totalQuestions > 0;
}

double simAnsweredRatio(int64_t answered, int64_t questions) {
  // Keeps the division below from a zero divisor. The clamp then holds an excess count at a full
  // bar: 25 of 20 gives 1.
  if (questions <= 0) return 0;
  return std::clamp(static_cast<double>(answered) / static_cast<double>(questions), 0.0, 1.0);
}

std::string simAnsweredLine(int64_t answered, int64_t questions) {
  return std::to_string(answered) + " de " + std::to_string(questions) + " marcadas";
}

// Rounds half up: 1 of 8 is 12.5 and reads "13%". It goes through the clamped ratio, so 25 of 20
// reads "100%" while simAnsweredLine still says "25 de 20 marcadas".
std::string simAnsweredPercent(int64_t answered, int64_t questions) {
  return std::to_string(
             static_cast<int64_t>(std::lround(simAnsweredRatio(answered, questions) * 100))) +
         "%";
}

std::string simInviteHeadline(const RoomInvite& invite) {
  return invite.fromName + (invite.isRematch() ? " quer revanche" : " te chamou para um simulado");
}

std::string simInviteDetails(const RoomInvite& invite) {
  return shtJoin(
      {invite.title, shtQuestions(invite.questionCount), simDurationLabel(invite.durationSeconds),
       std::to_string(invite.membersCount) + "/" + std::to_string(invite.maxMembers) + " na sala"});
}

Color simInviteAccent(const RoomInvite& invite) {
  return invite.isRematch() ? kShtAmber : kShtSky;
}

std::string simHistorySubtitle(const SimulationListItem& item, bool brief) {
  std::vector<std::string> parts{simItemSource(item)};
  const auto mode = parseSimulationMode(item.mode);
  if (mode != SimulationMode::classic) parts.emplace_back(simModeWord(mode));
  if (!brief) {
    // A duel in a room gets neither text, which is why the second branch asks about the room code
    // again instead of being a plain else. An absent member count reads "0 na sala".
    if (item.roomCode && mode != SimulationMode::duel)
      parts.push_back(std::to_string(item.roomMembersCount.value_or(0)) + " na sala");
    else if (!item.roomCode)
      parts.emplace_back("Solo");
  }
  return shtJoin(parts);
}

std::optional<std::string> simHistoryNote(const SimulationListItem& item) {
  if (item.status == "abandoned") return std::string("Não entregue");
  if (item.status == "expired") return std::string("Tempo esgotado");
  return std::nullopt;
}

std::optional<int64_t> simHistoryDateMs(const SimulationListItem& item) {
  return item.completedAtMs ? item.completedAtMs : item.createdAtMs;
}

std::string simHistoryDesktopLine(const SimulationListItem& item) {
  // A missing note becomes "", which shtJoin leaves out together with its dot.
  return shtJoin({simHistorySubtitle(item), simHistoryNote(item).value_or("")});
}

std::string simHistoryMobileLine(const SimulationListItem& item, int64_t nowMs) {
  return shtJoin({simHistorySubtitle(item, true), simRelativeDate(simHistoryDateMs(item), nowMs),
                  simHistoryNote(item).value_or("")});
}

std::string simShowMoreLabel(int64_t total, int64_t loaded) {
  // Held at zero for when more rows are loaded than the total says: total 20 with 22 loaded gives
  // "(0)", not "(-2)".
  return "Mostrar mais (" + std::to_string(std::max<int64_t>(0, total - loaded)) + ")";
}

std::vector<SimEvolutionBar> simEvolutionBars(const std::vector<ScoreHistoryPoint>& points) {
  std::vector<ScoreHistoryPoint> sorted = points;
  // A strict order: dated points by time, undated ones after them as they came.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ScoreHistoryPoint& a, const ScoreHistoryPoint& b) {
                     // Two undated points compare as equal in both directions, as a strict order
                     // needs; the stable sort then keeps them in their given order.
                     if (a.completedAtMs && b.completedAtMs)
                       return *a.completedAtMs < *b.completedAtMs;
                     return a.completedAtMs.has_value() && !b.completedAtMs.has_value();
                   });
  // Cuts from the front, where the oldest are: of 12 points the first 2 go. Undated points stand
  // at the end, so they outlast dated ones here.
  if (sorted.size() > 10) sorted.erase(sorted.begin(), sorted.end() - 10);
  std::vector<SimEvolutionBar> bars;
  // The latest mark goes to the last real point, before the padding is added. With 4 points it
  // sits on index 3 and two empty slots follow; with none, the result is six empty slots and no
  // latest.
  for (std::size_t i = 0; i < sorted.size(); ++i)
    bars.push_back({false, sorted[i].scorePct, i + 1 == sorted.size(),
                    sorted[i].title + ": " + std::to_string(sorted[i].scorePct) + "%"});
  while (bars.size() < 6) bars.push_back({true, 0, false, {}});
  return bars;
}

// The floor keeps a low score visible: 0 gives 0.04, which the panel turns into a bar of 4 pixels.
double simEvolutionBarFraction(int64_t score) {
  return std::clamp(static_cast<double>(score) / 100.0, 0.04, 1.0);
}

Color simScoreColour(int64_t percent) {
  if (percent >= 70) return kShtGreen;
  if (percent >= 40) return kShtOrange;
  return kShtRed;
}

// The default covers classic and also any mode added later, which would take the same colour,
// blurb and glyph until it gets cases in the three switches below.
Color simModeCardColour(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::lightning:
      return kShtAmber;
    case SimulationMode::duel:
      return kShtRed;
    case SimulationMode::official:
      return kShtSky;
    default:
      return kShtViolet;
  }
}

// The views point at string literals, so callers may keep them without copying.
std::string_view simModeBlurb(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::lightning:
      return "5 a 10 questões, 10 min";
    case SimulationMode::duel:
      return "Você contra uma pessoa";
    case SimulationMode::official:
      return "A prova inteira de um ano";
    default:
      return "Você escolhe tudo";
  }
}

char32_t simModeCardIcon(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::lightning:
      return 0xE1B4;  // zap
    case SimulationMode::duel:
      return 0xE2B4;  // swords
    case SimulationMode::official:
      return 0xE0CC;  // file-text
    default:
      return 0xE180;  // target
  }
}

}  // namespace pexaro
