// The cycle screen's decisions from hand-built records: setup mode and the cards each layout
// shows, in order; the AI nudge's week rule, key and percentage; the small cards' texts; the
// inline explanation grid; the date pickers' limits; the welcome back once per run and per
// absence; the recalculation that never loops; what follows a creation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/screens/cycle_screen_rules.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using C = CycleHomeCard;

// Derives the ids from the group's: "g1" gets the subject "g1-s" and the topics "g1-t0", "g1-t1"
// and so on. With topics at 0 the subject is still there, only empty, which is how the tests build
// a list with nothing in it.
StudyCycleGroup csGroup(std::string id, StudyGroupMode mode, int topics = 1) {
  StudyCycleGroup g;
  g.id = id;
  g.label = "Grupo " + id;
  g.mode = mode;
  StudyCycleSubject s;
  s.id = id + "-s";
  s.name = "Matéria de " + id;
  for (int i = 0; i < topics; ++i) {
    StudyCycleTopic t;
    t.id = id + "-t" + std::to_string(i);
    t.name = "Item " + std::to_string(i);
    s.topics.push_back(t);
  }
  g.allSubjects.push_back(s);
  return g;
}

// Subject, topic and group are the same for all blocks built here, so only id and status tell two
// of them apart.
StudyBlock csBlock(std::string id, BlockStatus status) {
  StudyBlock b;
  b.id = std::move(id);
  b.status = status;
  b.subjectId = "s";
  b.topicId = "t";
  b.groupId = "g1";
  return b;
}

// The three records the home screen's rules read. The state exists from the start, while round and
// today begin null, which stands for not loaded yet. Copying a Records copies the pointers, so the
// copy in a case and its source share the same objects.
struct Records {
  std::shared_ptr<StudyCycleState> state = std::make_shared<StudyCycleState>();
  std::shared_ptr<StudyCycleRoundBlocks> round;
  std::shared_ptr<StudyCycleToday> today;
  CycleHomeData data() const { return CycleHomeData(state, round, today); }
};

// A ready planned cycle with a round of two blocks and today's agenda.
Records readyCycle() {
  // Each call makes new objects, so a case can change its cycle without reaching another's. The
  // agenda item holds its own copy of block "b2"; replacing the round's blocks later leaves the
  // agenda as it was, and a case that empties the round must clear the agenda too.
  Records r;
  r.state->groups = {csGroup("g1", StudyGroupMode::planejado)};
  r.state->poolMinutesWeek = 600;
  r.round = std::make_shared<StudyCycleRoundBlocks>();
  r.round->blocks = {csBlock("b1", BlockStatus::done), csBlock("b2", BlockStatus::pending)};
  r.today = std::make_shared<StudyCycleToday>();
  StudyAgendaItem item;
  item.block = r.round->blocks[1];
  r.today->agenda = {item};
  return r;
}

TEST(CycleScreenRules, SetupModeAndTheCardsOfBothLayouts) {
  // setup is the answer of cycleSetupMode and wideSetup the flag inside the wide layout's result.
  // Both are listed because the two are computed by separate calls and have to agree. The card
  // lists are compared in order.
  struct Case {
    const char* what;
    Records records;
    bool nudge;
    bool setup;
    std::vector<C> narrow;
    bool wideSetup;
    std::vector<C> left, right;
  };
  std::vector<Case> cases;
  {
    Records none;
    cases.push_back({"no group: alerts and the hero; the wide form adds the explanation",
                     none,
                     false,
                     true,
                     {C::alerts, C::setupHero},
                     true,
                     {C::alerts, C::setupHero, C::howItWorks},
                     {}});
  }
  {
    // The nudge is asked for here, yet neither layout lists its card: setup mode leaves it out.
    // The groups card appears as soon as there is one group.
    Records noTime;
    noTime.state->groups = {csGroup("g1", StudyGroupMode::planejado)};
    cases.push_back({"a group without weekly time is still setting up",
                     noTime,
                     true,
                     true,
                     {C::alerts, C::setupHero, C::groups},
                     true,
                     {C::alerts, C::setupHero, C::groups},
                     {}});
  }
  {
    // The weekly pool stays unset in this case as well. A list does not need it, so the missing
    // time does not bring setup mode back.
    Records lists;
    lists.state->groups = {csGroup("l1", StudyGroupMode::lista, 0)};
    cases.push_back({"list groups only are never in setup mode, even with an empty list",
                     lists,
                     false,
                     false,
                     {C::alerts, C::firstUseTip, C::groups},
                     false,
                     {C::alerts, C::firstUseTip},
                     {C::groups}});
  }
  {
    // The weekly pool is still 600, so time is not what is missing: the one block is skipped, and
    // a skipped block does not count as left to do.
    Records empty = readyCycle();
    empty.round->blocks = {csBlock("b1", BlockStatus::skipped)};
    empty.today->agenda.clear();
    cases.push_back({"ready with nothing left in the round shows the hero again",
                     empty,
                     true,
                     true,
                     {C::alerts, C::setupHero, C::groups},
                     true,
                     {C::alerts, C::setupHero, C::groups},
                     {}});
  }
  {
    // The two layouts differ in more than the split. The narrow one starts with the alerts and
    // puts the strip after the tip; the wide one starts with the strip. The round's hero and the
    // groups move to the right pane.
    Records full = readyCycle();
    full.today->checkins = {StudyPendingCheckin{"b1", "Funções", false}};
    cases.push_back(
        {"a ready round with a check-in and the nudge",
         full,
         true,
         false,
         {C::alerts, C::firstUseTip, C::strip, C::now, C::checkins, C::today, C::aiNudge,
          C::roundHero, C::groups},
         false,
         {C::strip, C::alerts, C::firstUseTip, C::now, C::checkins, C::today, C::aiNudge},
         {C::roundHero, C::groups}});
  }
  {
    // The agenda is still present, so the missing round alone decides. It leads to the same cards
    // as a round with nothing left.
    Records loading = readyCycle();
    loading.round.reset();
    cases.push_back({"state in, round still loading: the round is shown as being rebuilt",
                     loading,
                     false,
                     true,
                     {C::alerts, C::setupHero, C::groups},
                     true,
                     {C::alerts, C::setupHero, C::groups},
                     {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CycleHomeData d = c.records.data();
    EXPECT_EQ(cycleSetupMode(d), c.setup);
    EXPECT_EQ(narrowCycleCards(d, c.nudge), c.narrow);
    const WideCycleCards wide = wideCycleCards(d, c.nudge);
    EXPECT_EQ(wide.setup, c.wideSetup);
    EXPECT_EQ(wide.left, c.left);
    EXPECT_EQ(wide.right, c.right);
  }
}

// Checks each limit from both sides. The card widths fit a gap of 12 between columns: at 760 there
// are four columns and three gaps, (760 - 36) / 4 = 181, and at 500 two columns and one gap, (500
// - 12) / 2 = 244.
TEST(CycleScreenRules, TheWidthsThatSwitchLayoutsAndMargins) {
  EXPECT_FALSE(cycleBodyIsWide(979));
  EXPECT_TRUE(cycleBodyIsWide(980));
  EXPECT_EQ(cycleNarrowMargin(639), 16);
  EXPECT_EQ(cycleNarrowMargin(640), 24);
  EXPECT_EQ(cycleHowItWorksColumns(759), 2);
  EXPECT_EQ(cycleHowItWorksColumns(760), 4);
  EXPECT_DOUBLE_EQ(cycleHowItWorksCardWidth(760), 181);
  EXPECT_DOUBLE_EQ(cycleHowItWorksCardWidth(500), 244);
}

TEST(CycleScreenRules, TheAiNudgeWeekRuleKeyAndPercentage) {
  Records r = readyCycle();
  StudyCycleState& s = *r.state;
  // Makes the ratios easy to read: 40 % of 20000 is 8000, 39 % is 7800 and 39.5 % is 7900.
  s.totals.targetSecondsWeek = 20000;
  // 2025-01-01 was a Wednesday.
  const DateTime wednesday = DateTime::local(2025, 1, 1, 12);
  const DateTime thursday = DateTime::local(2025, 1, 2, 12);
  const DateTime sunday = DateTime::local(2025, 1, 5, 12);
  const DateTime monday = DateTime::local(2025, 1, 6, 12);
  struct Case {
    const char* what;
    int64_t invested;
    DateTime when;
    bool consider;
  };
  // Wednesday and Monday have nothing invested, the ratio that would most call for the nudge, so
  // the day alone refuses it. The limit itself is outside: 8000 of 20000 is not below 40 %.
  const std::vector<Case> cases = {
      {"Wednesday, whatever the ratio", 0, wednesday, false},
      {"Thursday at 39 %", 7800, thursday, true},
      {"Thursday at exactly 40 %", 8000, thursday, false},
      {"Sunday at 39.5 %", 7900, sunday, true},
      {"Monday starts a new week", 0, monday, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.totals.investedSecondsWeek = c.invested;
    EXPECT_EQ(cycleAiNudgeConsider(s, c.when), c.consider);
  }
  s.totals.investedSecondsWeek = 0;
  s.totals.targetSecondsWeek = 0;
  EXPECT_FALSE(cycleAiNudgeConsider(s, thursday)) << "no weekly target";
  // Put back so that the empty weekly pool is the single reason for the next refusal.
  s.totals.targetSecondsWeek = 20000;
  s.poolMinutesWeek = 0;
  EXPECT_FALSE(cycleAiNudgeConsider(s, thursday)) << "setup not ready";

  // The rule compares the unrounded ratio and the text rounds it. At 7900 the nudge is still due
  // from Thursday on, as the Sunday case shows, while the sentence already says 40 %.
  s.totals.investedSecondsWeek = 7900;
  EXPECT_EQ(cycleAiNudgePercent(s), 40) << "39.5 % rounds half away from zero";
  EXPECT_NE(cycleAiNudgeText(s).find("Você cumpriu 40% da meta."), std::string::npos);
  s.totals.investedSecondsWeek = 0;
  EXPECT_EQ(cycleAiNudgePercent(s), 0);

  // The key names the week the backend gave, in the zone it gave it: a UTC midnight stays that
  // day and a Brasília midnight read back stays its own.
  s.weekStart = *DateTime::parseIso("2025-03-03T00:00:00Z");
  EXPECT_EQ(cycleAiNudgeKey(s), "cycle_ai_nudge_2025-03-03");
  s.weekStart = *DateTime::parseIso("2025-03-03", true);
  EXPECT_EQ(cycleAiNudgeKey(s), "cycle_ai_nudge_2025-03-03");
}

TEST(CycleScreenRules, TheSmallCardsTexts) {
  EXPECT_EQ(cycleCheckinsTitle(1), "Uma pergunta rápida");
  EXPECT_EQ(cycleCheckinsTitle(3), "3 perguntas rápidas");
  // The flag in the check-in chooses the question: true asks whether a review held, false asks how
  // a first study went.
  EXPECT_EQ(cycleCheckinQuestion({"b", "Funções", true}),
            "Você revisou Funções. Ainda lembrava bem?");
  EXPECT_EQ(cycleCheckinQuestion({"b", "Funções", false}), "Como você saiu de Funções?");
  EXPECT_EQ(cycleExamNoticeText({"ENEM", "#8B45A3", true}),
            "Hoje é dia de prova (ENEM). Boa prova!");
  EXPECT_EQ(cycleExamNoticeText({"ENEM", "#8B45A3", false}),
            "Amanhã é dia de prova (ENEM). Hoje é revisão leve e descanso.");
  StudyCycleGroup g = csGroup("g", StudyGroupMode::planejado);
  g.label = "OBMEP";
  // With false the group's name is left out even though it has a label; with true it goes in
  // front. The undated banner says "da sua prova" and the undated sheet title "da prova", so the
  // two texts are not interchangeable.
  EXPECT_EQ(cycleDeadlineBannerText(g, false), "A data da sua prova passou. E agora?");
  g.effectiveTargetDate = DateTime::local(2026, 3, 7);
  EXPECT_EQ(cycleDeadlineBannerText(g, true), "OBMEP: Sua prova foi dia 07/03. E agora?");
  EXPECT_EQ(cycleDeadlineSheetTitle(std::nullopt), "A data da prova passou. E agora?");
  EXPECT_EQ(cycleDeadlineSheetTitle(DateTime::local(2026, 3, 7)),
            "Sua prova foi dia 07/03. E agora?");
  EXPECT_EQ(cycleArchivedCountLine(csGroup("a", StudyGroupMode::planejado, 1)), "1 conteúdos")
      << "always the plural";
  EXPECT_EQ(cycleBlockFitMessage(50, 30),
            "Seus horários são curtos para blocos de 50 min, então os blocos agora têm 30 min.");
}

TEST(CycleScreenRules, DatePickersRunFromTodayToThreeYearsAhead) {
  // Ninety days from 1 March are 30 May: 30 to the end of March, 30 in April and 30 in May. The
  // end is 1095 days ahead, 3 times 365; 29 February 2028 uses one of them, so it falls on 28
  // February 2029 and not on 1 March.
  const CycleDateRange r = cycleDateRange(DateTime::local(2026, 3, 1, 22, 30), 90);
  EXPECT_EQ(r.first, DateTime::local(2026, 3, 1)) << "today, the time of day dropped";
  EXPECT_EQ(r.initial, DateTime::local(2026, 5, 30));
  EXPECT_EQ(r.last, DateTime::local(2029, 2, 28));
  EXPECT_TRUE(cycleDateInRange(r, DateTime::local(2026, 3, 1, 23)));
  EXPECT_FALSE(cycleDateInRange(r, DateTime::local(2026, 2, 28)));
  EXPECT_TRUE(cycleDateInRange(r, DateTime::local(2029, 2, 28)));
  EXPECT_FALSE(cycleDateInRange(r, DateTime::local(2029, 3, 1)));
  // 22:00 of 31 December in Brasília is already 1 January on a machine in UTC: the pickers count
  // from the study day.
  const char* zone = std::getenv("TZ");
  // Copied before setenv runs, since the pointer from getenv may not survive a change of the same
  // variable.
  const std::string savedZone = zone ? zone : "";
  ::setenv("TZ", "UTC", 1);
  // Restores the zone when the test ends, whichever way it is left, so later tests do not run in
  // UTC. had keeps a variable that was unset apart from one that was empty: the first is removed
  // again, the second set back to empty.
  struct ZoneBack {
    std::string zone;
    bool had;
    ~ZoneBack() { had ? ::setenv("TZ", zone.c_str(), 1) : ::unsetenv("TZ"); }
  } back{savedZone, zone != nullptr};
  const CycleDateRange evening = cycleDateRange(StudyDay::instant(2026, 12, 31, 22, 0), 30);
  EXPECT_EQ(evening.first, DateTime::local(2026, 12, 31));
  EXPECT_EQ(evening.initial, DateTime::local(2027, 1, 30));
}

class CycleWelcomeBackTest : public ::testing::Test {
 protected:
  // The once-per-run mark outlives a test, so it is cleared on both sides of each one. The
  // preferences go to a file in a temporary directory, away from the user's own.
  void SetUp() override {
    resetCycleWelcomeBackForTesting();
    PreferencesStore::useFileForTesting(dir_.path() / "preferences.json");
  }
  void TearDown() override { resetCycleWelcomeBackForTesting(); }

  // A state last active the given number of days ago plus one minute, so that the whole days come
  // out exact: away(9) is nine days and a minute, still below ten. By default it has a round with
  // four pending blocks, so only the days decide.
  StudyCycleState away(int64_t days, int64_t pending = 4) {
    StudyCycleState s;
    s.lastActivityAt = DateTime::fromEpochMs(clock_.nowMs() - days * 86'400'000LL - 60'000);
    s.round = StudyCycleRound{};
    s.blocks.pending = pending;
    return s;
  }

  test::TempDir dir_;
  test::FakeClock clock_;
};

TEST_F(CycleWelcomeBackTest, OncePerRunAndOncePerAbsence) {
  PreferencesStore& store = PreferencesStore::instance();
  EXPECT_FALSE(cycleWelcomeBackDue(away(9), &store)) << "nine whole days";
  EXPECT_FALSE(cycleWelcomeBackDue(away(12, 0), &store)) << "nothing pending in the round";
  // Twelve days away with blocks pending would be enough, so the missing round is the one reason
  // for the refusal.
  StudyCycleState noRound = away(12);
  noRound.round.reset();
  EXPECT_FALSE(cycleWelcomeBackDue(noRound, &store));

  const StudyCycleState s = away(10);
  auto due = cycleWelcomeBackDue(s, &store);
  ASSERT_TRUE(due);
  EXPECT_EQ(due->days, 10);
  // The key is built from the last activity, which is what makes it stand for one absence: a
  // student who studies again and leaves again gets another key.
  EXPECT_EQ(due->key, cycleWelcomeBackKey(*s.lastActivityAt));
  EXPECT_EQ(due->key.rfind("cycle_welcome_back_", 0), 0u);
  // Asking does not mark the absence: a prompt that never showed leaves it unseen.
  EXPECT_FALSE(store.getBool(due->key));
  EXPECT_TRUE(cycleWelcomeBackDue(s, &store));

  // Showing leaves two marks, the key in the store and the one for the current run. The checks
  // below take them apart.
  cycleWelcomeBackShown(*due, &store);
  EXPECT_EQ(store.getBool(due->key), true);
  // This absence has a different key, not in the store, so the refusal can only come from the
  // run's mark.
  EXPECT_FALSE(cycleWelcomeBackDue(away(20), &store)) << "a second time in the same run";

  resetCycleWelcomeBackForTesting();  // a new run
  EXPECT_FALSE(cycleWelcomeBackDue(s, &store)) << "the same absence, already greeted";
  EXPECT_TRUE(cycleWelcomeBackDue(away(15), &store)) << "another absence";
  // The store already holds this absence as greeted, but with no store passed there is nothing to
  // look it up in.
  EXPECT_TRUE(cycleWelcomeBackDue(s, nullptr)) << "without a store the run alone counts";
}

TEST(CycleScreenRules, ADirtyRoundAsksForOneReloadUntilACleanOneArrives) {
  // The gate remembers that it has asked for a reload. The two refusals while busy or loading must
  // not set that mark, or the request that follows them would be swallowed.
  CycleRecalculationGate gate;
  StudyCycleRoundBlocks dirty;
  dirty.blocksDirty = true;
  StudyCycleRoundBlocks clean;
  EXPECT_FALSE(gate.onBlocks(&dirty, true, false)) << "busy: waits";
  EXPECT_FALSE(gate.onBlocks(&dirty, false, true)) << "loading: waits";
  EXPECT_TRUE(gate.onBlocks(&dirty, false, false));
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(gate.onBlocks(&dirty, false, false)) << "still dirty after the reload: no loop";
  EXPECT_FALSE(gate.onBlocks(&clean, false, false));
  EXPECT_FALSE(gate.requested());
  EXPECT_TRUE(gate.onBlocks(&dirty, false, false)) << "dirty again after a clean round";
  EXPECT_FALSE(gate.onBlocks(nullptr, false, false));
  EXPECT_FALSE(gate.requested()) << "no round clears the mark too";
}

TEST(CycleScreenRules, AnInstalledGroupIsAskedItsExamDateOnlyWithoutOneAndNotAsAList) {
  // The dated group is a copy of the planned one with only the date added, so the date alone turns
  // the answer around.
  StudyCycleGroup planned = csGroup("p", StudyGroupMode::planejado);
  StudyCycleGroup list = csGroup("l", StudyGroupMode::lista);
  StudyCycleGroup dated = planned;
  dated.effectiveTargetDate = DateTime::local(2027, 11, 8);
  EXPECT_TRUE(cycleAsksForExamDate(&planned));
  EXPECT_FALSE(cycleAsksForExamDate(&list));
  EXPECT_FALSE(cycleAsksForExamDate(&dated)) << "a date of its own, or detected";
  EXPECT_FALSE(cycleAsksForExamDate(nullptr));
}

TEST(CycleScreenRules, AfterACreationTheWindowsComeFirstOnlyWithoutWeeklyTime) {
  // The third argument overrides the rest: with true even a planned group goes without the
  // windows. A missing state is treated like a group that is not found, so the windows are still
  // asked for.
  StudyCycleState s;
  s.groups = {csGroup("p", StudyGroupMode::planejado), csGroup("l", StudyGroupMode::lista)};
  EXPECT_TRUE(cycleCreationNeedsWindows(&s, "p", false));
  EXPECT_FALSE(cycleCreationNeedsWindows(&s, "l", false)) << "a list needs no time";
  EXPECT_TRUE(cycleCreationNeedsWindows(&s, "missing", false)) << "not found: not a list";
  EXPECT_FALSE(cycleCreationNeedsWindows(&s, "p", true));
  EXPECT_TRUE(cycleCreationNeedsWindows(nullptr, "p", false));
}

TEST(CycleScreenRules, TheMenusEntries) {
  // Keys are compared in order, since the order is what the student sees. The compact menu adds
  // "windows" and "new" and has no "refresh".
  std::vector<std::string> desk, compact;
  for (const auto& e : cycleDesktopMenu()) desk.push_back(e.key);
  for (const auto& e : cycleCompactMenu()) compact.push_back(e.key);
  EXPECT_EQ(desk,
            (std::vector<std::string>{"library", "how", "preferences", "archived", "refresh"}));
  EXPECT_EQ(compact, (std::vector<std::string>{"windows", "new", "library", "preferences",
                                               "archived", "how"}));
  for (const auto& e : cycleCompactMenu()) EXPECT_NE(e.icon, 0u) << e.label;
}

}  // namespace
}  // namespace pexaro
