/*
 * Turns cycle data and state into plain values the screens can draw: card orders, texts, keys,
 * dates, column widths and menu entries. Both layout functions first ask the same setup test, then
 * add cards according to what the data holds. Nearly everything is computed from the arguments
 * alone. Two pieces remember something between calls: the welcome-back flag, shared by the whole
 * process, and the reload gate, which keeps its own flag per object. The welcome-back pair has an
 * order: the due test only reads, and its result goes to the shown call, which records it.
 */
#include "features/screens/study_cycle/screens/cycle_screen_rules.h"

#include <cmath>
#include <cstdio>

#include "core/prefs/preferences_store.h"
#include "core/utils/study_day.h"

namespace pexaro {

namespace {

// Lives as long as the process, not a screen, so opening the screen again does not bring the
// prompt back even when there is no store.
bool csrWelcomeShownThisRun = false;

std::string csrTwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Prints the fields as given and converts no zone; the caller decides by passing either the
// value's own fields or its local ones.
std::string csrIsoDate(const CivilDateTime& f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.year, f.month, f.day);
  return buf;
}

bool csrIsList(const StudyCycleGroup& g) {
  return g.mode == StudyGroupMode::lista;
}

}  // namespace

// ---- layouts

bool cycleSetupMode(const CycleHomeData& data) {
  // Has to come before the step test: a cycle of lists only is never in setup, even if its setup
  // step is not ready.
  if (data.onlyLists()) return false;
  if (data.setupStep() != StudyCycleSetupStep::ready) return true;
  return data.readyButEmpty();
}

std::vector<CycleHomeCard> narrowCycleCards(const CycleHomeData& data, bool aiNudge) {
  using C = CycleHomeCard;
  const bool setup = cycleSetupMode(data);
  const StudyCycleToday* today = data.today();
  std::vector<C> out{C::alerts};
  if (setup) {
    out.push_back(C::setupHero);
  } else {
    out.push_back(C::firstUseTip);
    if (data.totalCount() > 0) out.push_back(C::strip);
    if (data.now()) out.push_back(C::now);
    if (today && !today->checkins.empty()) out.push_back(C::checkins);
    if (data.showToday()) out.push_back(C::today);
    if (aiNudge) out.push_back(C::aiNudge);
  }
  // The list and the groups stand outside the branch because they also appear during setup; the
  // round card does not.
  if (!data.listNext().empty()) out.push_back(C::list);
  if (!setup && data.hasRound()) out.push_back(C::roundHero);
  if (!data.groups().empty()) out.push_back(C::groups);
  return out;
}

WideCycleCards wideCycleCards(const CycleHomeData& data, bool aiNudge) {
  using C = CycleHomeCard;
  WideCycleCards out;
  const bool hasGroup = !data.groups().empty();
  if (cycleSetupMode(data)) {
    out.setup = true;
    out.left = {C::alerts, C::setupHero};
    if (!data.listNext().empty()) out.left.push_back(C::list);
    // The last place in the column is never left out: without groups the explanation cards fill
    // it.
    out.left.push_back(hasGroup ? C::groups : C::howItWorks);
    return out;
  }
  const StudyCycleToday* today = data.today();
  // Here the strip depends on the wheel's blocks and goes above the alerts, while the narrow
  // layout tests the total count and keeps the alerts first.
  if (!data.wheelBlocks().empty()) out.left.push_back(C::strip);
  out.left.push_back(C::alerts);
  out.left.push_back(C::firstUseTip);
  if (data.now()) out.left.push_back(C::now);
  if (today && !today->checkins.empty()) out.left.push_back(C::checkins);
  if (data.showToday()) out.left.push_back(C::today);
  if (aiNudge) out.left.push_back(C::aiNudge);
  if (!data.listNext().empty()) out.left.push_back(C::list);
  if (!data.wheelBlocks().empty()) out.right.push_back(C::roundHero);
  if (hasGroup) out.right.push_back(C::groups);
  return out;
}

// ---- the small home cards

bool cycleAiNudgeConsider(const StudyCycleState& state, const DateTime& now) {
  if (!state.isReady()) return false;
  const int64_t target = state.totals.targetSecondsWeek;
  // Also keeps the division below from having a zero divisor.
  if (target <= 0) return false;
  if (now.toLocal().fields().weekday < 4) return false;  // Monday to Wednesday
  // Strictly below: 14400 s of 36000 s is exactly 0.4 and gives no nudge, 14399 s does.
  return static_cast<double>(state.totals.investedSecondsWeek) / static_cast<double>(target) < 0.4;
}

// The key changes only with the week start's date, so every call within one week yields the same
// key.
std::string cycleAiNudgeKey(const StudyCycleState& state) {
  // The date the backend named, in the zone it was written in.
  return "cycle_ai_nudge_" + csrIsoDate(state.weekStart.fields());
}

int64_t cycleAiNudgePercent(const StudyCycleState& state) {
  const int64_t target = state.totals.targetSecondsWeek;
  if (target <= 0) return 0;
  // Rounding can show a figure the nudge's own test excludes: 14256 s of 36000 s is 39.6 %, which
  // passes the test as below 0.4 yet reads "40%".
  return static_cast<int64_t>(std::llround(
      100.0 * static_cast<double>(state.totals.investedSecondsWeek) / static_cast<double>(target)));
}

std::string cycleAiNudgeText(const StudyCycleState& state) {
  return "Você cumpriu " + std::to_string(cycleAiNudgePercent(state)) +
         "% da meta. Isso costuma ser sinal de que a meta está grande demais, não de falta de "
         "esforço. A IA pode olhar seu ciclo e propor um ajuste.";
}

std::string cycleCheckinsTitle(size_t count) {
  if (count == 1) return "Uma pergunta rápida";
  return std::to_string(count) + " perguntas rápidas";
}

std::string cycleCheckinQuestion(const StudyPendingCheckin& checkin) {
  if (checkin.isReview) return "Você revisou " + checkin.topicName + ". Ainda lembrava bem?";
  return "Como você saiu de " + checkin.topicName + "?";
}

std::string cycleExamNoticeText(const StudyExamNotice& notice) {
  if (notice.isExamDay) return "Hoje é dia de prova (" + notice.groupLabel + "). Boa prova!";
  return "Amanhã é dia de prova (" + notice.groupLabel + "). Hoje é revisão leve e descanso.";
}

// Uses the value's own fields without toLocal(), so the day does not shift with the machine's
// zone.
std::string cycleShortDate(const DateTime& day) {
  const CivilDateTime f = day.fields();
  return csrTwoDigits(f.day) + "/" + csrTwoDigits(f.month);
}

std::string cycleDeadlineBannerText(const StudyCycleGroup& group, bool withLabel) {
  std::string text =
      group.effectiveTargetDate
          ? "Sua prova foi dia " + cycleShortDate(*group.effectiveTargetDate) + ". E agora?"
          : std::string("A data da sua prova passou. E agora?");
  return withLabel ? group.label + ": " + text : text;
}

std::string cycleDeadlineSheetTitle(const std::optional<DateTime>& target) {
  if (!target) return "A data da prova passou. E agora?";
  return "Sua prova foi dia " + cycleShortDate(*target) + ". E agora?";
}

// ---- dialogs

int cycleHowItWorksColumns(double width) {
  return width >= 760 ? 4 : 2;
}

// Takes the 12-wide gaps between cards off first: 760 gives four cards of (760 - 36) / 4 = 181,
// 759 gives two of (759 - 12) / 2 = 373.5.
double cycleHowItWorksCardWidth(double width) {
  const int n = cycleHowItWorksColumns(width);
  return (width - (n - 1) * 12.0) / n;
}

std::string cycleArchivedCountLine(const StudyCycleGroup& group) {
  return std::to_string(group.topicsCount()) + " conteúdos";
}

CycleDateRange cycleDateRange(const DateTime& now, int initialDays) {
  // Counted from the study day, whatever the machine's zone.
  const CivilDateTime f = StudyDay::at(now);
  const int64_t day = daysFromCivil(f.year, f.month, f.day);
  // Going through day numbers carries over month and year ends (30 January plus 3 is 2 February)
  // and lands on local midnight even when a clock change makes a day shorter or longer than 24
  // hours.
  auto at = [](int64_t d) {
    const CivilDateTime c = civilFromDays(d);
    return DateTime::local(c.year, c.month, c.day);
  };
  // The initial day is not clamped, so initialDays must lie within 0 to 1095 for it to fall inside
  // the range.
  return {at(day), at(day + initialDays), at(day + 1095)};
}

// Compares whole local days, both ends included, so 23:59 on the last day still counts.
bool cycleDateInRange(const CycleDateRange& range, const DateTime& day) {
  auto n = [](const DateTime& t) {
    const CivilDateTime f = t.toLocal().fields();
    return daysFromCivil(f.year, f.month, f.day);
  };
  return n(day) >= n(range.first) && n(day) <= n(range.last);
}

// ---- welcome back

std::string cycleWelcomeBackKey(const DateTime& lastActivity) {
  // Activity on a later day gives a new key, so a new absence can be greeted although an earlier
  // one was already marked.
  return "cycle_welcome_back_" + csrIsoDate(lastActivity.toLocal().fields());
}

std::optional<CycleWelcomeBack> cycleWelcomeBackDue(const StudyCycleState& state,
                                                    const PreferencesStore* store) {
  if (csrWelcomeShownThisRun) return std::nullopt;
  if (!state.lastActivityAt) return std::nullopt;
  const std::optional<int64_t> days = state.daysSinceLastActivity();
  // Nine days is too short, ten is enough; an unknown number of days gives no prompt.
  if (!days || *days < 10) return std::nullopt;
  if (!state.round || state.blocks.pending == 0) return std::nullopt;
  CycleWelcomeBack out{cycleWelcomeBackKey(*state.lastActivityAt), *days};
  // A key that was never written reads as not shown.
  if (store && store->getBool(out.key).value_or(false)) return std::nullopt;
  return out;
}

// Pass the value the due test returned: its key is the one that test looks up on the next run.
void cycleWelcomeBackShown(const CycleWelcomeBack& absence, PreferencesStore* store) {
  csrWelcomeShownThisRun = true;
  if (store) store->setBool(absence.key, true);
}

void resetCycleWelcomeBackForTesting() {
  csrWelcomeShownThisRun = false;
}

// ---- automatic reloads

bool CycleRecalculationGate::onBlocks(const StudyCycleRoundBlocks* round, bool busy, bool loading) {
  // A missing round re-arms the gate just as a clean one does.
  if (!round || !round->blocksDirty) {
    requested_ = false;
    return false;
  }
  // Refusing while busy or loading leaves the flag unset, so the request is postponed, not lost:
  // dirty and busy returns false, the next call when idle returns true, and further dirty calls
  // return false.
  if (requested_ || busy || loading) return false;
  requested_ = true;
  return true;
}

// ---- after a creation

bool cycleAsksForExamDate(const StudyCycleGroup* group) {
  return group && !csrIsList(*group) && !group->effectiveTargetDate;
}

bool cycleCreationNeedsWindows(const StudyCycleState* state, const std::string& groupId,
                               bool hasAvailability) {
  if (hasAvailability) return false;
  // A null state and an unknown id both end as a null group, which still needs the windows; the
  // exam date question treats a null group the other way and is not asked.
  const StudyCycleGroup* g = state ? state->groupById(groupId) : nullptr;
  return !(g && csrIsList(*g));
}

// ---- menus

std::vector<CycleMenuEntry> cycleDesktopMenu() {
  // Entries found in both menus repeat the same label, key and icon in the compact list, so a
  // change to one belongs in both.
  return {{"Biblioteca de ciclos", "library", 0xE100},
          {"Como funciona", "how", 0xE0F9},
          {"Preferências", "preferences", 0xE29A},
          {"Arquivados", "archived", 0xE247},
          {"Atualizar", "refresh", 0xE145}};
}

std::vector<CycleMenuEntry> cycleCompactMenu() {
  return {{"Meus horários", "windows", 0xE087},        {"Novo ciclo", "new", 0xE13D},
          {"Biblioteca de ciclos", "library", 0xE100}, {"Preferências", "preferences", 0xE29A},
          {"Arquivados", "archived", 0xE247},          {"Como funciona", "how", 0xE0F9}};
}

std::string cycleBlockFitMessage(int64_t fromMinutes, int64_t toMinutes) {
  return "Seus horários são curtos para blocos de " + std::to_string(fromMinutes) +
         " min, então os blocos agora têm " + std::to_string(toMinutes) + " min.";
}

}  // namespace pexaro
