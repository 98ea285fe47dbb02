/*
 * Holds one process-wide slot per source the Today services read, filled with a default object
 * until another is installed. The getters dereference their slot and the install overloads choose
 * it by argument type, so a slot must never be empty. Installing or resetting destroys the
 * previous object, so a reference from a getter must be fetched again afterwards.
 */
#include "features/pages/today/services/today_sources.h"

namespace pexaro {
namespace {

struct TodaySourceSlots {
  std::unique_ptr<SimulationSource> simulations = std::make_unique<SimulationSource>();
  std::unique_ptr<StudyCycleSource> studyCycle = std::make_unique<StudyCycleSource>();
  std::unique_ptr<TimerSource> timer = std::make_unique<TimerSource>();
  std::unique_ptr<RankingSource> rankings = std::make_unique<RankingSource>();
  std::unique_ptr<AchievementTriggers> achievements = std::make_unique<AchievementTriggers>();
};

TodaySourceSlots& todaySourceSlots() {
  // Built on first use, so a source can be installed even during another file's static
  // initialisation.
  static TodaySourceSlots slots;
  return slots;
}

}  // namespace

std::optional<LeagueBoardRow> LeagueBoard::me() const {
  // Returns a copy, which outlives the board; without `currentUser` or a flagged entry the result
  // is none.
  if (currentUser) return currentUser;
  for (const auto& row : entries)
    if (row.isCurrentUser) return row;
  return std::nullopt;
}

SimulationSource& TodaySources::simulations() {
  return *todaySourceSlots().simulations;
}
StudyCycleSource& TodaySources::studyCycle() {
  return *todaySourceSlots().studyCycle;
}
TimerSource& TodaySources::timer() {
  return *todaySourceSlots().timer;
}
RankingSource& TodaySources::rankings() {
  return *todaySourceSlots().rankings;
}
AchievementTriggers& TodaySources::achievements() {
  return *todaySourceSlots().achievements;
}

void TodaySources::install(std::unique_ptr<SimulationSource> source) {
  // A null source is ignored, here and in the other overloads, because the getters dereference
  // without a check.
  if (source) todaySourceSlots().simulations = std::move(source);
}
void TodaySources::install(std::unique_ptr<StudyCycleSource> source) {
  if (source) todaySourceSlots().studyCycle = std::move(source);
}
void TodaySources::install(std::unique_ptr<TimerSource> source) {
  if (source) todaySourceSlots().timer = std::move(source);
}
void TodaySources::install(std::unique_ptr<RankingSource> source) {
  if (source) todaySourceSlots().rankings = std::move(source);
}
void TodaySources::install(std::unique_ptr<AchievementTriggers> source) {
  if (source) todaySourceSlots().achievements = std::move(source);
}

void TodaySources::resetForTesting() {
  todaySourceSlots() = TodaySourceSlots();
}

}  // namespace pexaro
