/*
 * Condenses a study cycle state into two short descriptions: a JSON object and a one-line headline
 * for a log. build and flLog take the state the service holds and pass it to buildFrom and
 * flLogFrom, which read nothing but the state they are given. Both give no value for a null state
 * and a fixed short answer when the state has no group. buildFrom fills the totals first, then the
 * heaviest active groups, and trims the finished object to the budget last.
 */
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/text/number_format.h"
#include "core/text/utf16.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {

namespace {

// Halves away from zero on the two-decimal text, read back.
double contextRound2(double x) {
  // Rounding goes through text, so the result is the double nearest to the two-decimal number: 2.0
  // / 3 becomes "0.67" and then 0.67. Text that does not parse back counts as 0.
  auto v = parseDecimal(formatFixed(x, 2));
  return v ? *v : 0.0;
}

// Rounds to the nearest minute, halves away from zero: 89 seconds give 1, 90 seconds give 2.
int64_t contextMinutes(int64_t seconds) {
  return static_cast<int64_t>(std::round(static_cast<double>(seconds) / 60.0));
}

std::string contextIsoDate(const DateTime& d) {
  CivilDateTime f = d.fields();
  return fmt::format("{:04d}-{:02d}-{:02d}", f.year, f.month, f.day);
}

// A ratio as the log line writes it: shortest form with at least one decimal.
std::string contextRatioText(double v) {
  std::string s = formatShortest(v);
  // Only plain integer text gets the suffix, so "1" becomes "1.0". The letters in the set leave
  // exponents, infinities and NaN as they are.
  if (s.find_first_of(".eEIN") == std::string::npos) s += ".0";
  return s;
}

// Names from the cycle must not add fields to the "key=value; …" line.
std::string contextLogSafe(std::string_view text) {
  std::string out;
  for (char ch : text)
    if (ch != ';' && ch != '=') out += ch;
  return out;
}

size_t contextEncodedLength(const Json& j) {
  // Measures the compact dump in UTF-16 units, with non-ASCII letters unescaped, so "é" counts as
  // one. The replace handler keeps invalid UTF-8 in a label from throwing.
  return utf16Length(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json contextGroup(const StudyCycleGroup& g) {
  Json o = Json::object();
  o["label"] = g.label;
  // The mode is written only when it differs from planejado, so a missing key means planejado.
  if (g.mode != StudyGroupMode::planejado) o["mode"] = std::string(studyGroupModeWire(g.mode));
  o["weight"] = g.weight;
  double progress = 0.0;
  // A target below one second leaves progress at 0 and avoids dividing by zero. Work beyond the
  // target is capped: 5400 of 3600 seconds gives 1, not 1.5.
  if (g.targetSecondsWeek >= 1)
    progress = std::clamp(
        static_cast<double>(g.investedSecondsWeek) / static_cast<double>(g.targetSecondsWeek), 0.0,
        1.0);
  o["progress"] = contextRound2(progress);
  if (g.daysUntilTarget) o["daysUntilTarget"] = *g.daysUntilTarget;
  if (g.phaseMode != "off" && (g.phase == StudyPhase::consolidacao ||
                               g.phase == StudyPhase::retaFinal || g.phase == StudyPhase::vespera))
    o["phase"] = std::string(studyPhaseWire(g.phase));
  return o;
}

void contextFitToBudget(Json& map) {
  Json& groups = map["groups"];
  size_t omitted = 0;
  // Each pass measures the whole map again, including the groupsOmitted key added by the pass
  // before. The last remaining group is never dropped.
  while (groups.size() > 1 && contextEncodedLength(map) > StudyCycleAiContext::kBudget) {
    groups.erase(groups.size() - 1);
    map["groupsOmitted"] = ++omitted;
  }
}

}  // namespace

std::optional<Json> StudyCycleAiContext::buildFrom(const StudyCycleState* s) {
  if (s == nullptr) return std::nullopt;
  if (!s->hasAnyGroup()) return Json{{"hasCycle", false}};
  Json o = Json::object();
  o["hasCycle"] = true;
  o["setupStep"] = std::string(setupStepName(s->setupStep()));
  o["weekStart"] = contextIsoDate(s->weekStart);
  o["poolMinutesWeek"] = s->poolMinutesWeek;
  o["activeGroups"] = s->activeGroups;
  o["targetMinutesWeek"] = contextMinutes(s->totals.targetSecondsWeek);
  o["investedMinutesWeek"] = contextMinutes(s->totals.investedSecondsWeek);
  // Unlike a group's progress, adherence is not capped and can pass 1. Without a target the key is
  // left out.
  if (s->totals.targetSecondsWeek > 0)
    o["adherence"] = contextRound2(static_cast<double>(s->totals.investedSecondsWeek) /
                                   static_cast<double>(s->totals.targetSecondsWeek));
  o["topicsBehind"] = s->totals.topicsBehind;
  o["topicsDone"] = s->totals.topicsDone;
  if (s->round) o["round"] = s->round->number;
  if (s->blocks.total > 0) {
    o["blocksDone"] = s->blocks.done;
    o["blocksTotal"] = s->blocks.total;
  }
  if (s->blocksDirty) o["blocksDirty"] = true;
  if (s->locksOverSubscribed) o["locksOverSubscribed"] = true;
  std::vector<StudyCycleGroup> active = s->activeGroupList();
  // Heaviest first, so both the cut at five and the budget trim drop the lightest groups. The
  // stable sort keeps equal weights in list order.
  std::stable_sort(
      active.begin(), active.end(),
      [](const StudyCycleGroup& a, const StudyCycleGroup& b) { return a.weight > b.weight; });
  Json groups = Json::array();
  for (size_t i = 0; i < active.size() && i < 5; ++i) groups.push_back(contextGroup(active[i]));
  o["groups"] = std::move(groups);
  if (s->topPriority)
    o["topPriority"] = Json{{"group", s->topPriority->groupLabel},
                            {"subject", s->topPriority->subjectName},
                            {"topic", s->topPriority->topicName},
                            {"remainingMinutes", s->topPriority->remainingMinutes()}};
  // Must come after every other key is set, because topPriority and the totals use up the same
  // budget.
  contextFitToBudget(o);
  return o;
}

std::optional<std::string> StudyCycleAiContext::flLogFrom(const StudyCycleState* s) {
  if (s == nullptr) return std::nullopt;
  if (!s->hasAnyGroup()) return std::string("cycle=none");
  std::string line = "cycle_groups=" + std::to_string(s->activeGroups) +
                     "; cycle_pool=" + std::to_string(s->poolMinutesWeek);
  if (s->totals.targetSecondsWeek > 0)
    line += "; cycle_adherence=" +
            contextRatioText(contextRound2(static_cast<double>(s->totals.investedSecondsWeek) /
                                           static_cast<double>(s->totals.targetSecondsWeek)));
  line += "; cycle_behind=" + std::to_string(s->totals.topicsBehind);
  line += "; cycle_setup=" + std::string(setupStepName(s->setupStep()));
  if (s->topPriority)
    line += "; cycle_top=" + contextLogSafe(s->topPriority->groupLabel) + "/" +
            contextLogSafe(s->topPriority->topicName);
  return line;
}

std::optional<Json> StudyCycleAiContext::build() {
  return buildFrom(StudyCycleService::instance().stateNotifier.value().get());
}

std::optional<std::string> StudyCycleAiContext::flLog() {
  return flLogFrom(StudyCycleService::instance().stateNotifier.value().get());
}

}  // namespace pexaro
