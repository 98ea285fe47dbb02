// The cycle home's view data, the texts of the block flows and the wheel's geometry, from
// hand-built records: what each card would show for ordinary and odd rounds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "features/screens/study_cycle/home/cycle_home_actions.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/home/cycle_wheel_geometry.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Builds one block whose labels are derived from its ids, so a check can name the expected text:
// subject s1 gives "Matéria s1", group g2 gives "Grupo g2". The planned, actual and timer seconds
// are left at the defaults of StudyBlock; a test about time sets those it depends on.
StudyBlock block(std::string id, BlockStatus status, std::string subject = "s1",
                 std::string group = "g1", std::string color = "#8B45A3") {
  StudyBlock b;
  b.id = std::move(id);
  b.status = status;
  b.subjectId = subject;
  b.subjectName = "Matéria " + subject;
  // Reads b.id and not id, because the parameter was moved from above and no longer holds the
  // text.
  b.topicName = "Conteúdo " + b.id;
  b.groupId = group;
  b.groupLabel = "Grupo " + group;
  b.groupColor = std::move(color);
  return b;
}

// Wraps the blocks in the given order, which matters because wheel order, subject colours and the
// next block are checked against it. The record is handed out as const, as the view data takes it,
// and is numbered 3 unless a test asks for another number.
std::shared_ptr<const StudyCycleRoundBlocks> round(std::vector<StudyBlock> blocks, int64_t n = 3) {
  auto r = std::make_shared<StudyCycleRoundBlocks>();
  r->blocks = std::move(blocks);
  r->roundNumber = n;
  return r;
}

// Makes a group with one subject and numbered topics, of which the first doneTopics carry a done
// date. group("l1", lista, 3, 1) gives l1-t0 done and l1-t1 and l1-t2 open. With doneTopics equal
// to topics nothing in the group is open.
StudyCycleGroup group(std::string id, StudyGroupMode mode, int topics = 1, int doneTopics = 0) {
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
    // The epoch serves as any date would: the list checks ask whether a topic has a done date, not
    // when it was.
    if (i < doneTopics) t.doneAt = DateTime::fromEpochMs(0);
    s.topics.push_back(t);
  }
  g.allSubjects.push_back(s);
  return g;
}

// The default pool of 600 minutes a week lets a state with an engine group count as ready. The
// setup test passes 0 to get the availability step instead, so a changed default must stay above
// 0.
std::shared_ptr<const StudyCycleState> state(std::vector<StudyCycleGroup> groups,
                                             int64_t pool = 600) {
  auto s = std::make_shared<StudyCycleState>();
  s->groups = std::move(groups);
  s->poolMinutesWeek = pool;
  return s;
}

// Scheduled and now are separate flags, so a test can also build the odd pair of an unscheduled
// item marked as now. A scheduled item runs from minute 1140 to 1190 of the day, which the cards
// print as 19:00 to 19:50; an unscheduled one gets no times.
StudyAgendaItem item(StudyBlock b, bool scheduled, bool isNow) {
  StudyAgendaItem it;
  it.block = std::move(b);
  it.scheduled = scheduled;
  it.isNow = isNow;
  if (scheduled) {
    it.startMinute = 19 * 60;
    it.endMinute = 19 * 60 + 50;
  }
  return it;
}

// Four blocks go in and three are counted: the skipped one must leave the wheel, the total and the
// pending count alike. If one count kept it, done plus pending would no longer add up to the
// total.
TEST(CycleHomeDataTest, SkippedBlocksCountNowhereAndTheCountsFollow) {
  auto done = block("a", BlockStatus::done);
  done.plannedSeconds = 3000;
  // The threshold is inclusive: 1800 of 3000 planned seconds is 0.6 and counts as done on the
  // timer, while the 1799 below falls short. Both blocks are done, so doneCount is 2 and
  // timerDoneCount 1.
  done.timerSeconds = 1800;  // exactly 60 %
  auto almost = block("b", BlockStatus::done);
  almost.timerSeconds = 1799;
  auto skipped = block("c", BlockStatus::skipped);
  auto waiting = block("d", BlockStatus::pending);
  CycleHomeData d(state({group("g1", StudyGroupMode::planejado)}),
                  round({done, almost, skipped, waiting}), nullptr);
  ASSERT_EQ(d.wheelBlocks().size(), 3u);
  EXPECT_EQ(d.wheelBlocks()[2].id, "d") << "the backend's order, skipped block out";
  EXPECT_EQ(d.totalCount(), 3);
  EXPECT_EQ(d.doneCount(), 2);
  EXPECT_EQ(d.pendingCount(), 1);
  EXPECT_EQ(d.timerDoneCount(), 1) << "60 % on the timer counts, one second less does not";
  EXPECT_TRUE(d.hasRound());
  EXPECT_FALSE(d.roundComplete());
  // Compares addresses, not contents: two calls must return a reference to the same stored vector.
  // A list rebuilt at each call would hold equal blocks and still fail here.
  EXPECT_EQ(&d.wheelBlocks(), &d.wheelBlocks()) << "kept for the instance";

  // With each block skipped nothing is pending, yet the round must not read as complete.
  // Completion therefore needs at least one counted block as well as a pending count of 0.
  CycleHomeData allSkipped(state({group("g1", StudyGroupMode::planejado)}),
                           round({skipped, skipped}), nullptr);
  EXPECT_FALSE(allSkipped.hasRound());
  EXPECT_FALSE(allSkipped.roundComplete());
  EXPECT_TRUE(allSkipped.readyButEmpty()) << "ready with an engine group and nothing to draw";
  EXPECT_TRUE(allSkipped.slices().empty());

  // One done and one skipped block make a complete round, since the skipped one is not waited for.
  // With nothing pending and no agenda, nextInRound gives a null pointer and now an empty
  // optional.
  CycleHomeData finished(state({group("g1", StudyGroupMode::planejado)}), round({done, skipped}),
                         nullptr);
  EXPECT_TRUE(finished.roundComplete());
  EXPECT_EQ(finished.pendingCount(), 0);
  EXPECT_EQ(finished.nextInRound(), nullptr);
  EXPECT_FALSE(finished.now());
}

// The three records may each be null, and each accessor must then answer with its empty form
// without reading through the pointer. The setup step falls back to noGroup, which also keeps
// readyButEmpty false.
TEST(CycleHomeDataTest, NoRecordsAtAllGiveTheEmptyForms) {
  CycleHomeData d(nullptr, nullptr, nullptr);
  EXPECT_TRUE(d.wheelBlocks().empty());
  EXPECT_EQ(d.totalCount() + d.doneCount() + d.pendingCount() + d.timerDoneCount(), 0);
  EXPECT_EQ(d.roundMinutesLeft(), 0);
  EXPECT_FALSE(d.hasRound() || d.roundComplete() || d.multiGroup() || d.showToday());
  EXPECT_FALSE(d.now());
  EXPECT_TRUE(d.listNext().empty());
  EXPECT_EQ(d.todayDoneMinutes(), 0);
  EXPECT_TRUE(d.todayUpcoming().empty() && d.todayOverflow().empty());
  EXPECT_EQ(d.setupStep(), StudyCycleSetupStep::noGroup);
  EXPECT_EQ(d.roundNumber(), 0);
  EXPECT_FALSE(d.readyButEmpty());
  EXPECT_FALSE(d.onlyLists());
}

// The time left is the sum of planned minus actual seconds over the pending blocks, held between 0
// and 2^30 and then cut to whole minutes. The table takes each of these rules to its edge.
TEST(CycleHomeDataTest, MinutesLeftInTheRound) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, int64_t>> pending;  // planned, actual
    int64_t minutes;
  };
  // The over-run of 1000 s is taken from the other block's 3000 s, leaving 2000 s or 33 whole
  // minutes; limiting each block to 0 first would give 50. The floor applies to the sum: 600 -
  // 4000 becomes 0. The cast in the cap case is needed because shifting a plain int by 40 bits is
  // undefined.
  const std::vector<Case> cases = {
      {"59 s left", {{59, 0}}, 0},
      {"119 s left", {{119, 0}}, 1},
      {"two blocks, one half done", {{3000, 1500}, {3000, 0}}, 75},
      {"an over-run lowers the total", {{3000, 4000}, {3000, 0}}, 33},
      {"never below 0", {{600, 4000}}, 0},
      {"zero planned", {{0, 0}}, 0},
      {"capped at 2^30 s", {{int64_t(1) << 40, 0}}, (int64_t(1) << 30) / 60},
  };
  for (const Case& c : cases) {
    std::vector<StudyBlock> blocks;
    for (auto [planned, actual] : c.pending) {
      // The id comes from the number of blocks added so far, giving p0, p1 and so on, so ids
      // within a case stay distinct.
      auto b = block("p" + std::to_string(blocks.size()), BlockStatus::pending);
      b.plannedSeconds = planned;
      b.actualSeconds = actual;
      blocks.push_back(b);
    }
    auto done = block("d", BlockStatus::done);
    blocks.push_back(done);  // a done block adds nothing
    CycleHomeData d(state({}), round(blocks), nullptr);
    EXPECT_EQ(d.roundMinutesLeft(), c.minutes) << c.what;
  }
}

// The current block comes from the agenda when it has an item, and otherwise from the first
// pending block of the round. The kind tells these apart: now or next for an agenda item,
// following its flag, and ahead for a block taken from the round, which has no time label.
TEST(CycleHomeDataTest, NowNextOrAhead) {
  auto first = block("w1", BlockStatus::pending);
  auto second = block("w2", BlockStatus::pending);
  auto agendaBlock = block("ag", BlockStatus::pending);
  auto st = state({group("g1", StudyGroupMode::planejado)});

  struct Case {
    const char* what;
    std::shared_ptr<StudyCycleToday> today;
    std::optional<std::string> id;
    CycleNowKind kind;
    std::optional<std::string> label;
  };
  // Returns a mutable record, because a check further down edits the agenda before handing it
  // over. An empty list stands for an agenda that is used up, which must act like a null record.
  auto todayWith = [&](std::vector<StudyAgendaItem> agenda) {
    auto t = std::make_shared<StudyCycleToday>();
    t->agenda = std::move(agenda);
    return t;
  };
  const std::vector<Case> cases = {
      {"scheduled and now", todayWith({item(agendaBlock, true, true)}), "ag", CycleNowKind::now,
       "19:00 \u2013 19:50"},
      {"scheduled, later", todayWith({item(agendaBlock, true, false)}), "ag", CycleNowKind::next,
       "19:00 \u2013 19:50"},
      {"unscheduled keeps its flag, no label", todayWith({item(agendaBlock, false, true)}), "ag",
       CycleNowKind::now, std::nullopt},
      {"agenda used up: the round's next", todayWith({}), "w1", CycleNowKind::ahead, std::nullopt},
      {"no today: the round's next", nullptr, "w1", CycleNowKind::ahead, std::nullopt},
  };
  for (const Case& c : cases) {
    // The done block comes first in the round, so the expected w1 proves that the first pending
    // block is picked and not merely the first one. In the agenda cases the id ag is in no round
    // at all.
    CycleHomeData d(st, round({block("x", BlockStatus::done), first, second}), c.today);
    auto now = d.now();
    ASSERT_TRUE(now) << c.what;
    EXPECT_EQ(now->block.id, c.id) << c.what;
    EXPECT_EQ(now->kind, c.kind) << c.what;
    EXPECT_EQ(now->timeLabel, c.label) << c.what;
  }
  // The item keeps its scheduled flag and loses only its start minute. The label then cannot be a
  // span of times and becomes "Hoje", where an unscheduled item has no label at all. The round is
  // null here, so the agenda alone is enough for now to answer.
  auto unscheduledToday = todayWith({item(agendaBlock, true, false)});
  unscheduledToday->agenda.front().startMinute.reset();
  CycleHomeData d(st, nullptr, unscheduledToday);
  EXPECT_EQ(d.now()->timeLabel, "Hoje") << "a scheduled item without a start";
}

// Groups are walked in the state's order and each list group gives at most its first open topic.
// Here l1 gives l1-t1, eng is no list, l2 has both topics done, l3 and l4 give one each, and l5 is
// cut off by the limit of three.
TEST(CycleHomeDataTest, ListNextTakesOneOpenItemPerListGroupUpToThree) {
  auto s = state({group("l1", StudyGroupMode::lista, 3, 1), group("eng", StudyGroupMode::rodizio),
                  group("l2", StudyGroupMode::lista, 2, 2), group("l3", StudyGroupMode::lista),
                  group("l4", StudyGroupMode::lista), group("l5", StudyGroupMode::lista)});
  CycleHomeData d(s, nullptr, nullptr);
  ASSERT_EQ(d.listNext().size(), 3u);
  EXPECT_EQ(d.listNext()[0].topic.id, "l1-t1") << "the first item without a done date";
  EXPECT_EQ(d.listNext()[1].group.id, "l3") << "a group with everything done is passed over";
  EXPECT_EQ(d.listNext()[2].group.id, "l4");
  EXPECT_EQ(d.listNext()[2].subject.id, "l4-s");

  // Neither topic of this group can be offered: one is archived and the other implicit. Both have
  // no done date, so the test would fail if openness were judged by that date alone.
  StudyCycleGroup hidden = group("h", StudyGroupMode::lista, 2);
  hidden.allSubjects[0].topics[0].isArchived = true;
  hidden.allSubjects[0].topics[1].isImplicit = true;
  StudyCycleGroup exam = group("e", StudyGroupMode::lista, 1);
  exam.allSubjects[0].isExam = true;
  StudyCycleGroup inactive = group("i", StudyGroupMode::lista, 1);
  inactive.isActive = false;
  CycleHomeData none(state({hidden, exam, inactive}), nullptr, nullptr);
  EXPECT_TRUE(none.listNext().empty()) << "hidden topics, exam subjects and archived groups";
  // Finding nothing to offer does not change what the groups are: the three are lists, so
  // onlyLists holds although listNext is empty.
  EXPECT_TRUE(none.onlyLists());
}

// Each subject's shade is worked out from its group's colour and its place in the order of first
// appearance. The expected values turn the hue by about +16, -16, +32, -32, +48 and -48 degrees,
// while the lightness shifts by -0.07, 0 and +0.07 and then starts again. For the first subject
// that is hue 300.7 and lightness 0.385, which is 8E368D.
TEST(CycleHomeDataTest, ShadesFollowTheRuleAgainstHandComputedColours) {
  // #8B45A3 is hue 284.7°, saturation 0.405 (raised to 0.45), lightness 0.455.
  const std::vector<uint32_t> expected = {0x8E368D, 0x7240A8, 0xBC4F9E,
                                          0x49368E, 0xA8406F, 0x4F55BC};
  std::vector<StudyBlock> blocks;
  // Each subject gets two blocks, one pending and one done, so twelve blocks must still give six
  // colours. Counting blocks instead of subjects would give s1 the third shade.
  for (int i = 0; i < 6; ++i) {
    blocks.push_back(block("b" + std::to_string(i), BlockStatus::pending, "s" + std::to_string(i)));
    blocks.push_back(block("r" + std::to_string(i), BlockStatus::done, "s" + std::to_string(i)));
  }
  CycleHomeData d(state({}), round(blocks), nullptr);
  ASSERT_EQ(d.subjectColors().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(d.subjectColors()[i].first, "s" + std::to_string(i)) << "order of first appearance";
    EXPECT_EQ(d.subjectColors()[i].second, Color(0xFF000000 | expected[i])) << "i = " << i;
  }
  // A base that is darker than the default shows the lower limit: 993366 has lightness 0.40, and
  // 0.33 would be the result without the clamp.
  EXPECT_EQ(cycleShade(Color(0xFF993366), 0), Color(0xFF913047))
      << "lightness 0.40 - 0.07 clamps to 0.38";
  // A grey has no saturation and so no hue of its own. Only the alpha is checked for it, which
  // must stay fully opaque.
  EXPECT_EQ(cycleShade(Color(0xFFF0F0F0), 2).alpha(), 255);
  // Text that is not a colour of six hex digits must neither throw nor give black. It falls back
  // to the base of the cases above, so the first subject gets the same 8E368D as there.
  for (const char* bad : {"roxo", "#ABC", "", "  #12345G"}) {
    CycleHomeData odd(state({}), round({block("x", BlockStatus::pending, "s", "g", bad)}), nullptr);
    EXPECT_EQ(odd.subjectColors()[0].second, Color(0xFF8E368D))
        << "'" << bad << "' reads as 8B45A3";
  }
}

// Blocks are gathered into slices by subject, in order of first appearance and not by neighbouring
// position: a2 comes after other blocks and still joins the slice of a1. The blocks without a
// subject share one slice as well.
TEST(CycleHomeDataTest, SlicesPerSubjectAndTheSubjectlessBlocks) {
  auto a1 = block("a1", BlockStatus::done, "s1", "g1");
  auto a2 = block("a2", BlockStatus::pending, "s1", "g1");
  auto b1 = block("b1", BlockStatus::done, "s2", "g2", "#29B6F6");
  auto loose1 = block("n1", BlockStatus::pending, "", "g2", "#29B6F6");
  auto loose2 = block("n2", BlockStatus::done, "", "g2", "#29B6F6");
  CycleHomeData d(state({}), round({a1, b1, loose1, a2, loose2}), nullptr);
  ASSERT_EQ(d.slices().size(), 3u);
  EXPECT_EQ(d.slices()[0].subjectName, "Matéria s1");
  EXPECT_EQ(d.slices()[0].doneCount, 1);
  EXPECT_EQ(d.slices()[0].blockCount, 2);
  EXPECT_EQ(d.slices()[1].groupLabel, "Grupo g2");
  // cycleColorOf returns a pointer that is null when the subject has no entry, so the dereference
  // relies on s2 being in the list. The check for null below covers the other outcome.
  EXPECT_EQ(d.slices()[1].color, *cycleColorOf(d.subjectColors(), "s2"));
  EXPECT_EQ(d.slices()[2].blockCount, 2) << "the blocks without a subject make one slice";
  EXPECT_EQ(d.slices()[2].doneCount, 1);
  EXPECT_EQ(d.slices()[2].color, Color(0xFF29B6F6)) << "the group colour, unshaded";
  EXPECT_EQ(cycleColorOf(d.subjectColors(), ""), nullptr);
  // Three slices but two subject colours: the subjectless slice takes its group's colour directly
  // and uses up no shade.
  EXPECT_EQ(d.subjectColors().size(), 2u);
  EXPECT_TRUE(d.multiGroup());
  CycleHomeData one(state({}), round({a1, a2}), nullptr);
  EXPECT_FALSE(one.multiGroup());
}

// The agenda is split in three: the current item goes in neither list, the other scheduled items
// are upcoming, and the unscheduled one is overflow. Both lists keep the agenda's order, hence u2
// after u1 although o1 stands between them.
TEST(CycleHomeDataTest, TodayListsAndTheRestDay) {
  auto t = std::make_shared<StudyCycleToday>();
  t->doneSecondsToday = 89;  // 1.48 min
  t->agenda = {item(block("now", BlockStatus::pending), true, true),
               item(block("u1", BlockStatus::pending), true, false),
               item(block("o1", BlockStatus::pending), false, false),
               item(block("u2", BlockStatus::pending), true, false)};
  auto r = round({block("w", BlockStatus::pending)});
  CycleHomeData d(state({}), r, t);
  EXPECT_EQ(d.todayDoneMinutes(), 1);
  ASSERT_EQ(d.todayUpcoming().size(), 2u);
  EXPECT_EQ(d.todayUpcoming()[1].block.id, "u2");
  ASSERT_EQ(d.todayOverflow().size(), 1u);
  EXPECT_EQ(d.todayOverflow()[0].block.id, "o1");
  EXPECT_TRUE(d.showToday());
  // 90 s is 1.5 minutes and rounds up to 2, where 89 s gave 1. The record is shared and edited in
  // place, so a new CycleHomeData is built after each edit and no check depends on results an
  // older one may have kept.
  t->doneSecondsToday = 90;
  EXPECT_EQ(CycleHomeData(state({}), r, t).todayDoneMinutes(), 2) << "halves away from zero";

  // The 90 seconds studied are still in the record, yet the section is hidden: on a rest day a
  // block in doneToday is what brings it back, not the time. Without a round it stays hidden even
  // then.
  t->isRestDay = true;
  EXPECT_FALSE(CycleHomeData(state({}), r, t).showToday()) << "rest day, nothing done";
  t->doneToday.push_back(block("x", BlockStatus::done));
  EXPECT_TRUE(CycleHomeData(state({}), r, t).showToday()) << "rest day with a block done";
  EXPECT_FALSE(CycleHomeData(state({}), nullptr, t).showToday()) << "no round";
}

// Both p and lp have a passed deadline and only p may raise the alert. The rodizio group r has
// none passed, which shows that the mode alone does not raise it either.
TEST(CycleHomeDataTest, SetupFlagsDeadlinesAndDistributionTitle) {
  auto passed = group("p", StudyGroupMode::planejado);
  passed.deadlinePassed = true;
  auto listPassed = group("lp", StudyGroupMode::lista);
  listPassed.deadlinePassed = true;
  CycleHomeData d(state({passed, listPassed, group("r", StudyGroupMode::rodizio)}), nullptr,
                  nullptr);
  ASSERT_EQ(d.deadlineGroups().size(), 1u);
  EXPECT_EQ(d.deadlineGroups()[0].id, "p") << "list groups have no deadline alert";
  EXPECT_EQ(d.groups().size(), 3u);
  EXPECT_FALSE(d.onlyLists());
  EXPECT_TRUE(d.readyButEmpty());

  // The longer title needs two groups that take part in the round. A list beside one planned group
  // does not count as a second, and an empty state keeps the short title.
  EXPECT_EQ(distributionTitle(
                *state({group("a", StudyGroupMode::planejado), group("l", StudyGroupMode::lista)})),
            "Como a rodada se divide");
  EXPECT_EQ(distributionTitle(*state({})), "Como a rodada se divide");
  EXPECT_EQ(distributionTitle(*state(
                {group("a", StudyGroupMode::planejado), group("b", StudyGroupMode::rodizio)})),
            "Como a rodada se divide entre seus ciclos");

  CycleHomeData noPool(state({group("a", StudyGroupMode::planejado)}, 0), nullptr, nullptr);
  EXPECT_EQ(noPool.setupStep(), StudyCycleSetupStep::noAvailability);
  EXPECT_FALSE(noPool.readyButEmpty());

  // The helper returns a pointer to const, so the state is copied to get one that can be given a
  // round. With no block record, the number 7 is read from the state.
  auto withRound = std::make_shared<StudyCycleState>(*state({}));
  withRound->round = StudyCycleRound{};
  withRound->round->number = 7;
  EXPECT_EQ(CycleHomeData(withRound, nullptr, nullptr).roundNumber(), 7);
  // The fallback depends on the record being absent and not on its number being 0, so a present
  // record wins even over the state's 7.
  EXPECT_EQ(CycleHomeData(withRound, round({}, 0), nullptr).roundNumber(), 0)
      << "a record numbered 0 does not fall back to the state";
}

TEST(CycleHomeTextsTest, CreditMessage) {
  // Starts from a credit of 50 minutes and lets each case change only what it is about. The plain
  // count passed to creditMessage is 40, so the number in the text shows which source was used: 40
  // when there is no credit, 50 otherwise.
  auto credit = [](auto edit) {
    StudyCreditResult r;
    r.minutes = 50;
    edit(r);
    return std::optional<StudyCreditResult>(r);
  };
  struct Case {
    std::optional<StudyCreditResult> credit;
    std::string text;
  };
  // At most one event is told, in the order round closed, topic mastered, pass completed, streak.
  // The first credit sets all four flags and only the round is named. XP is added after the event
  // when there is some. A streak count of 9 without streakUpdated says nothing, and an update
  // without a count gives the text without days.
  const std::vector<Case> cases = {
      {std::nullopt, "40 min registrados. XP só conta com o cronômetro."},
      {credit([](auto& r) {
         r.roundClosed = r.passCompleted = r.mastered = r.streakUpdated = true;
         r.newStreak = 4;
         r.xp = 120;
       }),
       "50 min registrados. Rodada fechada 🏆. +120 XP"},
      {credit([](auto& r) { r.mastered = r.passCompleted = true; }),
       "50 min registrados. Conteúdo dominado 🏅."},
      {credit([](auto& r) { r.passCompleted = r.streakUpdated = true; }),
       "50 min registrados. Conteúdo concluído nesta passada ✅."},
      {credit([](auto& r) {
         r.streakUpdated = true;
         r.newStreak = 5;
         r.xp = 30;
       }),
       "50 min registrados. Ofensiva de 5 dias 🔥. +30 XP"},
      {credit([](auto& r) { r.streakUpdated = true; }), "50 min registrados. Ofensiva mantida 🔥."},
      {credit([](auto& r) { r.isManual = true; }),
       "50 min registrados. XP só conta com o cronômetro."},
      {credit([](auto& r) { r.newStreak = 9; }), "50 min registrados."},
  };
  for (const Case& c : cases) EXPECT_EQ(creditMessage(c.credit, 40), c.text);
}

// The same result object is filled step by step, so flags set earlier stay on: the third message
// still holds the review from the second. The parts keep a fixed order and are joined by a middle
// dot.
TEST(CycleHomeTextsTest, CheckinReactionAndSkipToasts) {
  StudyCheckinResult r;
  EXPECT_EQ(checkinReactionMessage(r), std::nullopt);
  r.extraBlocksAdded = 2;
  r.reviewAdded = true;
  EXPECT_EQ(checkinReactionMessage(r), "+2 blocos extra · revisão curta agendada");
  r.extraBlocksAdded = 1;
  r.masteryDeferred = r.reviewDemoted = true;
  EXPECT_EQ(checkinReactionMessage(r),
            "+1 bloco extra · revisão curta agendada · anotado. Ele vira dominado depois da "
            "próxima passada · ele volta para a fila para reforçar");
  // An answer that had been given before silences the whole reaction, although the flags from the
  // earlier steps are still set.
  r.alreadyAnswered = true;
  EXPECT_EQ(checkinReactionMessage(r), std::nullopt);

  // The arguments are whether the block left the round, how often it can still be put off, and how
  // often it had been put off before. The last is used only when the block leaves, plus one for
  // the skip just made: 2 gives the third and 4 the fifth. Portuguese takes the plural for 0 here,
  // and an unknown remainder drops the second sentence.
  EXPECT_EQ(skipToastMessage(false, 2, 0), "Bloco foi pro fim da fila. Dá pra adiar mais 2 vezes.");
  EXPECT_EQ(skipToastMessage(false, 1, 1), "Bloco foi pro fim da fila. Dá pra adiar mais 1 vez.");
  EXPECT_EQ(skipToastMessage(false, 0, 2), "Bloco foi pro fim da fila. Dá pra adiar mais 0 vezes.");
  EXPECT_EQ(skipToastMessage(false, std::nullopt, 0), "Bloco foi pro fim da fila.");
  EXPECT_EQ(skipToastMessage(true, 0, 2), "Bloco fora desta rodada: era o 3º adiamento.");
  EXPECT_EQ(skipToastMessage(true, 0, 4), "Bloco fora desta rodada: era o 5º adiamento.")
      << "the block's real count, not always the third";
  EXPECT_EQ(skipReasonTitle(), "Esse bloco já foi adiado duas vezes");
}

// The route depends on the block's intent, and for questions also on the focus of its group. The
// group is looked up by id in the state; without a state, or with another focus, the general
// question page is used.
TEST(CycleHomeTextsTest, ToolRoutesEncodeTheTopic) {
  auto enem = group("ge", StudyGroupMode::planejado);
  enem.focusKind = "enem";
  auto st = state({enem, group("go", StudyGroupMode::planejado)});
  auto b = block("q", BlockStatus::pending, "s", "ge");
  b.intent = BlockIntent::questoes;
  b.topicName = "Funções & gráficos 1º/2º";
  // The topic is encoded byte by byte from UTF-8, so ç becomes C3 A7 and º becomes C2 BA. The
  // ampersand and slash must be encoded too, since a bare & would end the search value. A space
  // becomes %20 and not a plus sign.
  EXPECT_EQ(blockToolRoute(b, st.get()),
            "/enem?search=Fun%C3%A7%C3%B5es%20%26%20gr%C3%A1ficos%201%C2%BA%2F2%C2%BA");
  b.groupId = "go";
  b.topicName = "a?b=c#d";
  EXPECT_EQ(blockToolRoute(b, st.get()), "/questions?search=a%3Fb%3Dc%23d");
  EXPECT_EQ(blockToolRoute(b, nullptr), "/questions?search=a%3Fb%3Dc%23d") << "no state yet";
  // The simulation page takes no search, so the topic, which is still set, must not show up in the
  // route.
  b.intent = BlockIntent::simulado;
  EXPECT_EQ(blockToolRoute(b, st.get()), "/simulations");
  for (BlockIntent i :
       {BlockIntent::teoria, BlockIntent::revisao, BlockIntent::correcao, BlockIntent::resumo}) {
    b.intent = i;
    EXPECT_EQ(blockToolRoute(b, st.get()), std::nullopt);
  }
}

TEST(CycleHomeTextsTest, MinuteLabelsDatesAndContextLines) {
  // Whole hours drop the minutes and a remainder is written without a leading zero, so 65 gives
  // 1h5 and not 1h05. Below an hour, 0 included, the unit is spelled min.
  const std::vector<std::pair<int64_t, std::string>> labels = {
      {30, "30 min"}, {45, "45 min"}, {60, "1h"},  {90, "1h30"}, {65, "1h5"},
      {120, "2h"},    {180, "3h"},    {240, "4h"}, {0, "0 min"}};
  for (const auto& [m, text] : labels) EXPECT_EQ(todayMinutesLabel(m), text) << m;

  // The target is held between 5 and 120 minutes: 3 is raised, 150 is lowered and 42 passes
  // through.
  EXPECT_EQ(timerTargetMinutes(3), 5);
  EXPECT_EQ(timerTargetMinutes(150), 120);
  EXPECT_EQ(timerTargetMinutes(42), 42);

  // Half past midnight makes the calendar rule visible: 20:00 of the day before is only four and a
  // half hours back and must still read "Ontem". A rule based on 24 hours would call it today.
  const DateTime now = DateTime::local(2026, 3, 10, 0, 30);
  EXPECT_EQ(manualStudyDateLabel(now, now), "Hoje");
  EXPECT_EQ(manualStudyDateLabel(DateTime::local(2026, 3, 9, 20), now), "Ontem");
  EXPECT_EQ(manualStudyDateLabel(DateTime::local(2026, 3, 7, 20), now), "07/03");
  // In a zone three hours behind UTC this instant is 02:59 on the 11th in UTC, so comparing the
  // UTC date would miss today. It also lies later than now, which does not matter within the same
  // day.
  EXPECT_EQ(manualStudyDateLabel(DateTime::local(2026, 3, 10, 23, 59).toUtc(), now), "Hoje")
      << "read on the local calendar";

  auto b = block("k", BlockStatus::done);
  b.topicName = "Congruências";
  EXPECT_EQ(checkinContextLine(b), "Congruências");
  // The reason is changed on the same block, so each check differs from the one before in that
  // field only. Without a reason the line is the bare topic name.
  b.checkinReason = CheckinReason::topicEnd;
  EXPECT_EQ(checkinContextLine(b), "Você terminou uma passada inteira de Congruências.");
  b.checkinReason = CheckinReason::review;
  EXPECT_EQ(checkinContextLine(b), "Você revisou Congruências. Ainda lembrava bem?");
  b.checkinReason = CheckinReason::slow;
  EXPECT_EQ(checkinContextLine(b),
            "Esse bloco de Congruências levou bem mais tempo que o planejado.");
  b.checkinReason = CheckinReason::fast;
  // An implicit topic has no name worth showing, so the sentence must take the subject's name
  // although topicName still holds the old one.
  b.topicImplicit = true;
  b.subjectName = "Teoria dos números";
  EXPECT_EQ(checkinContextLine(b),
            "Esse bloco de Teoria dos números fechou bem mais rápido que o planejado.");
}

// Angles are in radians, with 0 at 3 o'clock and growing clockwise, since y runs downwards; the
// first slice starts at -pi/2, the top. The size and the number of blocks are the only inputs, so
// the expected values can be worked out by hand.
TEST(CycleWheelGeometryTest, MeasuresGapsAndHits) {
  CycleWheelGeometry g{100, 12};
  EXPECT_DOUBLE_EQ(g.stroke(), 10);
  EXPECT_DOUBLE_EQ(g.outerPad(), 13.5);
  EXPECT_DOUBLE_EQ(g.radius(), 36.5);
  EXPECT_DOUBLE_EQ(g.innerDiameter(), 43);
  // The stroke is a tenth of the size up to 24, so 400 gives 24 and not 40. The extra parentheses
  // are needed because the preprocessor would take the comma inside the braces as one between
  // macro arguments.
  EXPECT_DOUBLE_EQ((CycleWheelGeometry{400, 1}.stroke()), 24);

  struct GapCase {
    int n;
    double gap;
  };
  // Each step is checked on both sides of its edge. From 81 blocks on the gap stays 0.012 until
  // that exceeds 45 % of a block's share of the circle: at 235 blocks the limit is 0.01203 and
  // does not apply, at 236 it is 0.01198 and does.
  const std::vector<GapCase> gaps = {
      {0, 0},       {1, 0},       {2, 0.07},
      {16, 0.07},   {17, 0.04},   {40, 0.04},
      {41, 0.022},  {80, 0.022},  {81, 0.012},
      {120, 0.012}, {235, 0.012}, {236, 0.45 * 2 * kPi / 236},  // 0.01198: the 45 % cap takes over
  };
  for (const GapCase& c : gaps)
    EXPECT_NEAR((CycleWheelGeometry{200, c.n}.gap()), c.gap, 1e-12) << c.n << " blocks";
  EXPECT_LT((CycleWheelGeometry{200, 236}.gap()), 0.012);

  CycleWheelGeometry four{200, 4};
  // The gap is split between both ends of a slice: 0.07 for four blocks shifts each start by 0.035
  // and shortens each quarter by 0.07.
  EXPECT_NEAR(four.arcStart(0), -kPi / 2 + 0.035, 1e-12) << "just after 12 o'clock";
  EXPECT_NEAR(four.arcStart(1), 0.035, 1e-12);
  EXPECT_NEAR(four.arcSweep(), kPi / 2 - 0.07, 1e-12);

  // S = 100: r = 36.5, s = 10, so the band runs from 24.5 to 50.5 from the centre (50, 50).
  struct Hit {
    double x, y;
    std::optional<int> slice;
    const char* what;
  };
  // Twelve slices take 30 degrees each, so 3 o'clock, 90 degrees from the top, is slice 3. That
  // point lies in the middle of a painted gap and still hits: the gaps are not dead zones. The
  // band reaches 12 inside and 14 outside the radius, more than the painted stroke. The bounds
  // 24.5 and 50.5 are exact in binary, so the inclusive checks do not hang on rounding.
  const std::vector<Hit> hits = {
      {50.001, 50 - 36.5, 0, "12 o'clock, just right of it"},
      {49.999, 50 - 36.5, 11, "just left of 12 o'clock"},
      {50 + 36.5, 50, 3, "3 o'clock begins slice 3"},
      {50, 50 + 36.5, 6, "6 o'clock"},
      {50, 50 - 24.5, 0, "inner bound belongs to the band"},
      {50, 50 - 24.49, std::nullopt, "inside the centre"},
      {50.0, 50 - 50.5, 0, "outer bound belongs to the band"},
      {50.0, 50 - 50.51, std::nullopt, "outside the band"},
      {50, 50, std::nullopt, "the very centre"},
  };
  CycleWheelGeometry twelve{100, 12};
  for (const Hit& h : hits) EXPECT_EQ(twelve.hit(h.x, h.y), h.slice) << h.what;
  // The point lies on the band, so the result comes from the missing blocks and not from the
  // distance. A share of the circle cannot be worked out for 0 blocks.
  EXPECT_EQ((CycleWheelGeometry{100, 0}.hit(50, 13.5)), std::nullopt) << "no blocks, no slice";
}

TEST(CycleHomeActionsTest, NoopAndCopyWith) {
  // The do-nothing set must have each slot filled, because calling an empty std::function throws.
  // The task slots must also return a task that can be run to its end.
  CycleHomeActions a = CycleHomeActions::noop();
  StudyBlock b = block("z", BlockStatus::pending);
  EXPECT_FALSE(a.busy);
  EXPECT_FALSE(a.canUndo("z"));
  EXPECT_FALSE(a.toolActionFor(b));
  test::runTask(a.onComplete(b));
  test::runTask(a.onRefresh());
  test::runTask(a.onOpenWindows(true));
  a.onStudy(b);

  int completed = 0, studied = 0;
  // Designated initializers must follow the order in which the fields are declared. The slots left
  // out keep what a had, which the canUndo and onUndo checks below show.
  CycleHomeActions c =
      a.copyWith({.onStudy = [&](const StudyBlock&) { ++studied; },
                  .onComplete = [&](const StudyBlock&) -> Task<void> {
                    ++completed;
                    co_return;
                  },
                  .toolActionFor =
                      [](const StudyBlock&) { return std::optional<std::function<void()>>([] {}); },
                  .busy = true});
  test::runTask(c.onComplete(b));
  c.onStudy(b);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(studied, 1);
  EXPECT_TRUE(c.busy);
  EXPECT_TRUE(c.toolActionFor(b));
  EXPECT_FALSE(c.canUndo("z")) << "slots outside the seven stay";
  test::runTask(c.onUndo(b));
  EXPECT_FALSE(a.busy) << "the original is untouched";
}

}  // namespace
}  // namespace pexaro
