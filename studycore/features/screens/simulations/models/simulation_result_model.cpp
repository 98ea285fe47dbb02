/*
 * Reads one user's result in a room and derives the texts and counts shown from it.
 * SimulationResultModel::fromJson is the entry point and hands the answers and the standing to
 * their own readers, the standing in turn building its podium. The derived methods compute from
 * the parsed fields on each call and store nothing.
 */
#include "features/screens/simulations/models/simulation_result_model.h"

#include <cstdlib>

#include <fmt/format.h>

#include "features/screens/simulations/models/simulation_json.h"

namespace pexaro {

namespace {

// Expects a gap of zero or more; tieLine passes the absolute value. Gives "45s" for 45, "2min" for
// 120 and "1min 35s" for 95. There is no hour step, so 3700 reads "61min 40s".
std::string resultModelGapText(int64_t seconds) {
  if (seconds < 60) return fmt::format("{}s", seconds);
  int64_t m = seconds / 60;
  int64_t r = seconds % 60;
  if (r == 0) return fmt::format("{}min", m);
  return fmt::format("{}min {}s", m, r);
}

}  // namespace

SimulationPodiumEntry SimulationPodiumEntry::fromJson(const Json& map) {
  SimulationPodiumEntry e;
  e.userId = sim_json::anyText(map, "user_id");
  e.name = sim_json::textOr(map, "name", "Usuário");
  e.scorePct = sim_json::numberOr(map, "score_pct", 0);
  e.timeSpent = sim_json::optNumber(map, "time_spent");
  e.isMe = sim_json::optionalBool(map, "is_me");
  return e;
}

SimulationStanding SimulationStanding::fromJson(const Json& map) {
  SimulationStanding s;
  s.rank = sim_json::numberOr(map, "rank", 0);
  s.rankedTotal = sim_json::numberOr(map, "ranked_total", 0);
  // Podium entries keep the order of the list; they are not sorted by score here.
  if (const Json* podium = sim_json::optList(map, "podium"))
    for (const auto& item : *podium)
      s.podium.push_back(SimulationPodiumEntry::fromJson(sim_json::objectElement(item, "podium")));
  s.scoreTie = sim_json::strictTrue(map, "score_tie");
  s.tieGapSeconds = sim_json::optNumber(map, "tie_gap_seconds");
  return s;
}

// The score comes from the caller because the standing does not hold it. With scorePct 80, a gap
// of 95 says the user finished 1min 35s earlier and won the tie, and -30 says 30s later and lost
// it.
std::optional<std::string> SimulationStanding::tieLine(int64_t scorePct) const {
  if (!scoreTie) return std::nullopt;
  int64_t gap = tieGapSeconds.value_or(0);
  // A missing gap counts as zero and reads as the same time. This must come before the sign test,
  // which would otherwise word a zero gap as a loss.
  if (gap == 0) return fmt::format("Empate em {}%, no mesmo tempo.", scorePct);
  std::string d = resultModelGapText(std::llabs(gap));
  if (gap > 0)
    return fmt::format("Empate em {}%. Você terminou {} antes e levou o desempate.", scorePct, d);
  return fmt::format("Empate em {}%. Você terminou {} depois e perdeu no tempo.", scorePct, d);
}

SimulationAnswerResult SimulationAnswerResult::fromJson(const Json& map) {
  SimulationAnswerResult a;
  a.questionNumber = sim_json::numberOr(map, "question_number", 0);
  a.isCorrect = sim_json::optionalBool(map, "is_correct");
  a.discipline = sim_json::optText(map, "discipline");
  return a;
}

SimulationResultModel SimulationResultModel::fromJson(const Json& map) {
  SimulationResultModel r;
  // Kept optional so that a count that was not sent stays distinct from a real 0; total instead
  // falls back to 0.
  r.correct = sim_json::optNumber(map, "correct");
  r.total = sim_json::numberOr(map, "total", 0);
  r.scorePct = sim_json::optNumber(map, "score_pct");
  r.roomTitle = sim_json::textOr(map, "room_title", "Simulado");
  r.simulationType = sim_json::textOr(map, "simulation_type", "olympiad");
  r.timeSpent = sim_json::optNumber(map, "time_spent");
  if (const Json* answers = sim_json::optList(map, "answers"))
    for (const auto& item : *answers)
      r.answers.push_back(
          SimulationAnswerResult::fromJson(sim_json::objectElement(item, "answers")));
  r.waitingResults = sim_json::optionalBool(map, "waiting_results");
  r.roomStatus = sim_json::textOr(map, "room_status", "finished");
  r.membersTotal = sim_json::numberOr(map, "members_total", 1);
  // Only an object is a standing; anything else means there is none.
  if (const Json* standing = json_kinds::present(map, "standing");
      standing && standing->is_object())
    r.standing = SimulationStanding::fromJson(*standing);
  r.xpEarned = sim_json::optNumber(map, "xp_earned");
  r.mode = sim_json::textOr(map, "mode", "classic");
  r.medal = sim_json::optText(map, "medal");
  r.expectedPct = sim_json::optNumber(map, "expected_pct");
  r.placement = sim_json::optNumber(map, "placement");
  r.placementXp = sim_json::numberOr(map, "placement_xp", 0);
  r.timedOut = sim_json::strictTrue(map, "timed_out");
  return r;
}

// Counts over the answers rather than as total minus correct, which would include blanks.
int64_t SimulationResultModel::wrong() const {
  int64_t n = 0;
  for (const auto& a : answers)
    if (!a.isCorrect) ++n;
  return n;
}

std::vector<std::pair<std::string, DisciplineScore>> SimulationResultModel::enemDisciplineScores()
    const {
  std::vector<std::pair<std::string, DisciplineScore>> out;
  if (!isEnem() || waitingResults) return out;
  for (const auto& a : answers) {
    // Answers without an area are left out, so the answered counts can add up to less than the
    // number of answers.
    if (!a.discipline || a.discipline->empty()) continue;
    // A linear search over a vector keeps the order of first appearance, which a sorted map would
    // lose. Right in A, wrong in B, wrong in A gives A with 2 answered and 1 correct, then B with
    // 1 and 0.
    auto it = out.begin();
    while (it != out.end() && it->first != *a.discipline) ++it;
    // Inserting can move the vector's storage, so the iterator is taken again from the result of
    // insert.
    if (it == out.end()) it = out.insert(out.end(), {*a.discipline, DisciplineScore{}});
    ++it->second.answered;
    if (a.isCorrect) ++it->second.correct;
  }
  return out;
}

}  // namespace pexaro
