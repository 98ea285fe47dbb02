// The cycle's description for the AI tutor: the object's keys and order, its roundings, the
// 600-unit budget that drops groups from the end, and the log line that names cannot forge. Also
// the timer link made from a block.

#include <gtest/gtest.h>

#include <string>

#include "core/text/utf16.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {
namespace {

// Puts the keys into an array in the order the object yields them, so one EXPECT_EQ against a
// literal list checks both which keys are present and their sequence.
Json keyList(const Json& object) {
  Json keys = Json::array();
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Builds a group with one subject and one topic whose names are the same in each group, while the
// ids carry the label: "ENEM" gives g-ENEM, s-ENEM and t-ENEM. The label is read for the group id
// before it is moved; after the move the ids must be made from g.label, because the parameter no
// longer holds a known value.
StudyCycleGroup contextGroup(std::string label, int64_t weight, bool active = true) {
  StudyCycleGroup g;
  g.id = "g-" + label;
  g.label = std::move(label);
  g.weight = weight;
  g.isActive = active;
  StudyCycleSubject s;
  s.id = "s-" + g.label;
  s.name = "Matemática";
  StudyCycleTopic t;
  t.id = "t-" + g.label;
  t.name = "Funções";
  s.topics.push_back(t);
  g.allSubjects.push_back(s);
  return g;
}

StudyCycleState contextCycle() {
  StudyCycleState s;
  s.weekStart = DateTime::local(2025, 3, 10);
  s.poolMinutesWeek = 600;
  s.activeGroups = 2;
  s.totals.targetSecondsWeek = 3600;
  s.totals.investedSecondsWeek = 1800;
  s.totals.topicsBehind = 3;
  s.totals.topicsDone = 4;
  s.groups = {contextGroup("ENEM", 6), contextGroup("OBMEP 2ª fase", 8)};
  return s;
}

// Measures the compact dump, quotes and punctuation included, in the UTF-16 units that the tests
// compare with kBudget.
size_t encodedUnits(const Json& j) {
  return utf16Length(j.dump());
}

TEST(StudyCycleAiContext, NoStateNoGroupAndTheFullObject) {
  EXPECT_FALSE(StudyCycleAiContext::buildFrom(nullptr));
  EXPECT_FALSE(StudyCycleAiContext::flLogFrom(nullptr));
  // The service is a singleton that outlives a single test, so its state is cleared before build()
  // is expected to find nothing. The same call at the end of the test keeps the state published
  // there from reaching the tests that follow.
  StudyCycleService::instance().resetForTesting();
  EXPECT_FALSE(StudyCycleAiContext::build()) << "before the state ever loaded nothing is sent";

  StudyCycleState empty;
  // A missing state gives no object at all, while a loaded but empty one gives a one-key object.
  // The tutor can thus tell "not known yet" from "has no cycle".
  EXPECT_EQ(*StudyCycleAiContext::buildFrom(&empty), (Json{{"hasCycle", false}}));
  EXPECT_EQ(*StudyCycleAiContext::flLogFrom(&empty), "cycle=none");

  StudyCycleState s = contextCycle();
  s.round = StudyCycleRound{};
  s.round->number = 3;
  s.blocks.total = 10;
  s.blocks.done = 4;
  s.blocksDirty = true;
  s.locksOverSubscribed = true;
  s.topPriority = StudyCyclePriority{};
  s.topPriority->groupLabel = "ENEM";
  s.topPriority->subjectName = "Matemática";
  s.topPriority->topicName = "Funções";
  // With no invested time set on the priority, the 1800 target seconds are all still due: 1800 /
  // 60 is the 30 in remainingMinutes below.
  s.topPriority->targetSecondsWeek = 1800;
  Json o = *StudyCycleAiContext::buildFrom(&s);
  EXPECT_EQ(keyList(o), Json::parse(R"(["hasCycle","setupStep","weekStart","poolMinutesWeek",
    "activeGroups","targetMinutesWeek","investedMinutesWeek","adherence","topicsBehind",
    "topicsDone","round","blocksDone","blocksTotal","blocksDirty","locksOverSubscribed","groups",
    "topPriority"])"));
  EXPECT_EQ(o["setupStep"], "ready");
  EXPECT_EQ(o["weekStart"], "2025-03-10");
  EXPECT_EQ(o["targetMinutesWeek"], 60);
  // Compared as dumped text, which also pins how the number is written: one decimal here, without
  // padding zeros or floating-point tails.
  EXPECT_EQ(o["adherence"].dump(), "0.5");
  EXPECT_EQ(o["groups"][0]["label"], "OBMEP 2ª fase") << "heaviest first";
  EXPECT_EQ(o["topPriority"], Json::parse(R"({"group":"ENEM","subject":"Matemática",
    "topic":"Funções","remainingMinutes":30})"));
  EXPECT_EQ(*StudyCycleAiContext::flLogFrom(&s),
            "cycle_groups=2; cycle_pool=600; cycle_adherence=0.5; cycle_behind=3; "
            "cycle_setup=ready; cycle_top=ENEM/Funções");

  // Through the service's current state, as the chat reads it.
  StudyCycleService::instance().stateNotifier.setValue(std::make_shared<StudyCycleState>(s));
  // build() must give the same object as buildFrom() on the same state, so the service path adds
  // and drops nothing. The notifier was handed a copy of s.
  EXPECT_EQ(*StudyCycleAiContext::build(), o);
  StudyCycleService::instance().resetForTesting();
}

TEST(StudyCycleAiContext, RoundingsAndOptionalKeys) {
  // Minutes and adherence round to the nearest value with halves going up: 90 s is 1.5 min and
  // becomes 2, 89 s becomes 1, and 100/800 = 0.125 becomes 0.13. 7200/3600 stays 2.0, since
  // adherence is not capped at 1. A target of 0 has no ratio, so the key is left out while 500 s
  // invested still reads as 8 minutes.
  struct Case {
    int64_t target, invested;
    const char* adherence;  // null: left out
    int64_t targetMinutes, investedMinutes;
  } cases[] = {{0, 500, nullptr, 0, 8},
               {3600, 7200, "2.0", 60, 120},
               {89, 90, "1.01", 1, 2},
               {800, 100, "0.13", 13, 2},
               {600, 500, "0.83", 10, 8}};
  for (const auto& c : cases) {
    StudyCycleState s = contextCycle();
    s.totals.targetSecondsWeek = c.target;
    s.totals.investedSecondsWeek = c.invested;
    Json o = *StudyCycleAiContext::buildFrom(&s);
    std::string line = *StudyCycleAiContext::flLogFrom(&s);
    if (c.adherence) {
      EXPECT_EQ(o["adherence"].dump(), c.adherence) << c.target << "/" << c.invested;
      // The log line must carry the adherence in the same spelling as the object, so both outputs
      // are held to one rounding.
      EXPECT_NE(line.find(std::string("cycle_adherence=") + c.adherence), std::string::npos)
          << line;
    } else {
      EXPECT_FALSE(o.contains("adherence"));
      EXPECT_EQ(line.find("cycle_adherence"), std::string::npos) << line;
    }
    EXPECT_EQ(o["targetMinutesWeek"], c.targetMinutes);
    EXPECT_EQ(o["investedMinutesWeek"], c.investedMinutes);
    // contextCycle() sets no round, blocks, dirty flag or priority. The keys for them must be
    // absent then, not present with null or false.
    EXPECT_FALSE(o.contains("round"));
    EXPECT_FALSE(o.contains("blocksDone"));
    EXPECT_FALSE(o.contains("blocksDirty"));
    EXPECT_FALSE(o.contains("topPriority"));
  }
}

// The groups go in with weights 5, 9 and 4 and come out as OBF, Lista, Base. Group progress,
// unlike the cycle's adherence, is capped: 1500/1000 reads 1.0. A target of 0 gives 0.0 even with
// 300 s invested, and 1000/3000 gives 0.33.
TEST(StudyCycleAiContext, GroupEntries) {
  StudyCycleState s = contextCycle();
  StudyCycleGroup list = contextGroup("Lista de revisão", 5);
  list.mode = StudyGroupMode::lista;
  list.targetSecondsWeek = 0;
  list.investedSecondsWeek = 300;
  StudyCycleGroup finalStretch = contextGroup("OBF", 9);
  finalStretch.phase = StudyPhase::retaFinal;
  finalStretch.phaseMode = "off";
  finalStretch.targetSecondsWeek = 1000;
  finalStretch.investedSecondsWeek = 1500;
  finalStretch.daysUntilTarget = 12;
  StudyCycleGroup base = contextGroup("Base", 4);
  base.phase = StudyPhase::base;
  base.targetSecondsWeek = 3000;
  base.investedSecondsWeek = 1000;
  s.groups = {list, finalStretch, base};
  Json groups = (*StudyCycleAiContext::buildFrom(&s))["groups"];
  // Comparing the whole entry also proves what is missing: phaseMode "off" hides the final-stretch
  // phase, and this group's mode is not written, unlike "lista" in the next entry.
  EXPECT_EQ(groups[0],
            Json::parse(R"({"label":"OBF","weight":9,"progress":1.0,"daysUntilTarget":12})"));
  EXPECT_EQ(groups[1], Json::parse(R"({"label":"Lista de revisão","mode":"lista","weight":5,
    "progress":0.0})"));
  EXPECT_EQ(groups[2]["progress"].dump(), "0.33");
  EXPECT_FALSE(groups[2].contains("phase")) << "the base phase is left out";

  // Index 1 is the group's place in the state; in the result the same group is at index 0 because
  // of its weight of 9.
  s.groups[1].phaseMode = "auto";
  groups = (*StudyCycleAiContext::buildFrom(&s))["groups"];
  EXPECT_EQ(groups[0]["phase"], "reta_final");

  // Only archived groups: a cycle without active groups.
  StudyCycleState archived = contextCycle();
  for (auto& g : archived.groups) g.isActive = false;
  Json o = *StudyCycleAiContext::buildFrom(&archived);
  EXPECT_EQ(o["hasCycle"], true);
  EXPECT_EQ(o["setupStep"], "noGroup");
  EXPECT_EQ(o["groups"], Json::array());
  // rfind with position 0 is a starts-with test. The line still says 2 groups because the count
  // comes from the activeGroups total set by contextCycle(), not from the archived flags.
  EXPECT_EQ(StudyCycleAiContext::flLogFrom(&archived)->rfind("cycle_groups=2; cycle_pool=600", 0),
            0u);
}

TEST(StudyCycleAiContext, BudgetDropsGroupsFromTheEnd) {
  StudyCycleState s = contextCycle();
  s.groups.clear();
  for (int i = 0; i < 7; ++i) {
    // Three short labels (28 characters) and four long ones (118), with weights falling from 10 to
    // 4 so the sorted order equals the insertion order. Of the five heaviest, the long ones at the
    // end are those that push the object over the budget.
    std::string label = "Grupo " + std::to_string(i) + " " + std::string(i < 3 ? 20 : 110, 'x');
    s.groups.push_back(contextGroup(label, 10 - i));
  }
  s.activeGroups = 7;
  Json o = *StudyCycleAiContext::buildFrom(&s);
  EXPECT_LE(encodedUnits(o), StudyCycleAiContext::kBudget);
  EXPECT_EQ(o["activeGroups"], 7);
  ASSERT_TRUE(o.contains("groupsOmitted"));
  // At most five groups are considered, so the omitted count is relative to 5 and not to the 7
  // that activeGroups reports. If three fit, groupsOmitted is 2.
  EXPECT_EQ(o["groupsOmitted"], 5 - static_cast<int>(o["groups"].size()))
      << "groups past the fifth are neither listed nor counted";
  EXPECT_EQ(keyList(o).back(), "groupsOmitted");
  EXPECT_EQ(o["groups"].back()["label"].get<std::string>().rfind("Grupo ", 0), 0u);

  // Length counts UTF-16 units, not bytes: 120 emoji are 480 bytes but 240 units.
  StudyCycleState wide = contextCycle();
  std::string emoji;
  for (int i = 0; i < 120; ++i) emoji += "\xF0\x9F\x98\x80";
  wide.groups = {contextGroup(emoji, 9), contextGroup("ENEM", 8)};
  Json w = *StudyCycleAiContext::buildFrom(&wide);
  // The first check proves the case means something: by bytes this object is over the budget, so a
  // byte count would have dropped a group. By UTF-16 units it fits, and both groups stay.
  EXPECT_GT(w.dump().size(), StudyCycleAiContext::kBudget);
  EXPECT_LE(encodedUnits(w), StudyCycleAiContext::kBudget);
  EXPECT_FALSE(w.contains("groupsOmitted"));
  EXPECT_EQ(w["groups"].size(), 2u);

  StudyCycleState huge = contextCycle();
  huge.groups = {contextGroup(std::string(2000, 'z'), 7), contextGroup("ENEM", 6)};
  Json h = *StudyCycleAiContext::buildFrom(&huge);
  // The heavier group alone breaks the budget, yet it is kept and the lighter ENEM is dropped and
  // counted. The budget is therefore not a hard ceiling: one very long label can exceed it.
  ASSERT_EQ(h["groups"].size(), 1u) << "a single group is never removed";
  EXPECT_GT(encodedUnits(h), StudyCycleAiContext::kBudget);
  EXPECT_EQ(h["groupsOmitted"], 1);
}

TEST(StudyCycleAiContext, LogLineNamesCannotForgeFields) {
  StudyCycleState s = contextCycle();
  s.topPriority = StudyCyclePriority{};
  s.topPriority->groupLabel = "ENEM; cycle_pool=99999";
  s.topPriority->topicName = "Funções=1;";
  std::string line = *StudyCycleAiContext::flLogFrom(&s);
  // The separators ";" and "=" are removed from names while the spaces stay, so "ENEM;
  // cycle_pool=99999" turns into plain text inside cycle_top. Taking the substring to the end of
  // the line also shows that nothing follows this field.
  EXPECT_EQ(line.substr(line.find("cycle_top=")), "cycle_top=ENEM cycle_pool99999/Funções1");
  EXPECT_EQ(line.find("cycle_pool=99999"), std::string::npos);
}

TEST(StudyTopicRefFromBlock, CloseSecondsIntentsAndImplicitTopics) {
  // The close time is what is missing to reach 60% of the plan, never below zero: 3000 planned
  // needs 1800, so 1799 done leaves 1 and 2000 done leaves 0. For 1001 planned, 600.6 becomes 601.
  struct Case {
    int64_t planned, actual, close;
    BlockIntent intent;
    const char* label;
  } cases[] = {{3000, 0, 1800, BlockIntent::teoria, "Estudar teoria"},
               {3000, 2000, 0, BlockIntent::questoes, "Resolver questões"},
               {1001, 0, 601, BlockIntent::revisao, "Revisar"},
               {3000, 1799, 1, BlockIntent::correcao, "Corrigir erros"},
               {600, 0, 360, BlockIntent::resumo, "Fazer resumo"},
               {6000, 7000, 0, BlockIntent::simulado, "Simulado"}};
  for (const auto& c : cases) {
    StudyBlock b;
    b.id = "b1";
    b.topicId = "t1";
    b.topicName = "Congruências";
    b.subjectName = "Teoria dos números";
    b.groupId = "g1";
    b.groupLabel = "OBMEP 2ª fase";
    b.groupColor = "#F59E0B";
    b.plannedSeconds = c.planned;
    b.actualSeconds = c.actual;
    b.intent = c.intent;
    StudyTopicRef r = StudyTopicRef::fromBlock(b);
    EXPECT_EQ(r.blockCloseSeconds, c.close) << c.planned << "/" << c.actual;
    EXPECT_EQ(r.intentLabel, c.label);
    EXPECT_EQ(r.blockId, "b1");
    EXPECT_EQ(r.colorHex, "#F59E0B");
    EXPECT_EQ(r.path(), "Teoria dos números › Congruências");
  }
  // The JSON has no planned_seconds, so the record's default is what the close time below is
  // computed from: 60% of 3000 is 1800. topic_implicit makes path() give the subject's name alone,
  // without the "Redação (geral)" topic.
  StudyBlock b = StudyBlock::fromJson(Json::parse(R"j({"id":"b2","topic_id":"t9",
    "topic_name":"Redação (geral)","subject_name":"Redação","topic_implicit":true})j"));
  StudyTopicRef r = StudyTopicRef::fromBlock(b);
  EXPECT_EQ(r.path(), b.path()) << "a subject studied without topics is named as the block is";
  EXPECT_EQ(r.path(), "Redação");
  EXPECT_EQ(r.topicId, "t9");
  EXPECT_EQ(r.blockCloseSeconds, 1800) << "planned seconds default to 3000";
}

}  // namespace
}  // namespace pexaro
