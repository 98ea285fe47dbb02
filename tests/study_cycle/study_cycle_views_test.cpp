// Derived views of the cycle: setup step, topic status texts and the counts the screens show.

#include <gtest/gtest.h>

#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "support/fake_clock.h"

namespace pexaro {
namespace {

StudyCycleState stateOf(const char* json) {
  return StudyCycleState::fromJson(Json::parse(json));
}

// Reading the cases in order shows what does not count: an inactive group, a subject that is an
// exam, and in a lista group a topic that is implicit. A group without a mode needs no topic but
// does need pool_minutes_week, while a lista group with a real topic is ready without minutes.
TEST(CycleSetupStep, FirstRuleThatMatches) {
  struct Case {
    const char* json;
    StudyCycleSetupStep want;
  } cases[] = {
      {R"({})", StudyCycleSetupStep::noGroup},
      {R"({"groups":[{"id":"g","is_active":false,"subjects":[{"id":"s"}]}]})",
       StudyCycleSetupStep::noGroup},
      {R"({"groups":[{"id":"g","subjects":[{"id":"x","is_exam":true}]}]})",
       StudyCycleSetupStep::noSubject},
      {R"({"groups":[{"id":"g","mode":"lista","subjects":[{"id":"s","topics":[{"id":"t","is_implicit":true}]}]}]})",
       StudyCycleSetupStep::noTopic},
      {R"({"groups":[{"id":"g","subjects":[{"id":"s"}]}]})", StudyCycleSetupStep::noAvailability},
      {R"({"pool_minutes_week":1,"groups":[{"id":"g","subjects":[{"id":"s"}]}]})",
       StudyCycleSetupStep::ready},
      {R"({"groups":[{"id":"g","mode":"lista","subjects":[{"id":"s","topics":[{"id":"t"}]}]}]})",
       StudyCycleSetupStep::ready},
  };
  // The names are compared instead of the enum values so that a failure prints readable steps.
  for (const auto& c : cases)
    EXPECT_EQ(setupStepName(stateOf(c.json).setupStep()), setupStepName(c.want)) << c.json;
}

StudyCycleTopic topic(const char* json) {
  return StudyCycleTopic::fromJson(Json::parse(json));
}

// The order of the rules matters, since several inputs match more than one: archived wins over
// dominado, and dominado wins over open round blocks. A round with 2 of 2 blocks done no longer
// counts and falls through to the scope. With no size given the topic is 2h long, so 1800 seconds
// of the pass read as 30min de 2h; 3900 invested seconds read as 1h05.
TEST(CycleTopicStatus, SevenRulesWithTheirTexts) {
  test::FakeClock clock;
  struct Case {
    const char* json;
    TopicStatusKind kind;
    const char* label;
    const char* detail;
  } cases[] = {
      {R"({"id":"t","is_archived":true,"mastery_state":"dominado"})", TopicStatusKind::archived,
       "Fora do ciclo", "Você tirou do ciclo. O histórico continua guardado."},
      {R"({"id":"t","mastery_state":"dominado","round_blocks":2})", TopicStatusKind::mastered,
       "Dominado", "Você marcou que já sabe \u00b7 só revisão daqui pra frente"},
      {R"({"id":"t","mastery_state":"dominado","weak":true})", TopicStatusKind::mastered,
       "Dominado", "Ponto fraco: volta antes dos outros"},
      {R"({"id":"t","mastery_state":"dominado","invested_seconds_total":3900,"next_review_due":"2025-03-05"})",
       TopicStatusKind::mastered, "Dominado", "1h05 de estudo \u00b7 revisão dia 05/03"},
      {R"({"id":"t","round_blocks":3,"round_blocks_done":2})", TopicStatusKind::inRound,
       "Nesta rodada", "1 bloco na fila agora"},
      {R"({"id":"t","round_blocks":5,"round_blocks_done":2})", TopicStatusKind::inRound,
       "Nesta rodada", "3 blocos na fila agora"},
      {R"({"id":"t","round_blocks":2,"round_blocks_done":2,"in_scope_current":false,"pass_seconds":60})",
       TopicStatusKind::outOfScope, "Fora até a prova",
       "Não cabe no tempo até a prova. Dá para trazer de volta."},
      {R"({"id":"t","pass_seconds":1800})", TopicStatusKind::inProgress, "Em andamento",
       "30min de 2h nesta passada"},
      {R"({"id":"t","pass_seconds":600,"in_progress":false})", TopicStatusKind::waiting, "Na fila",
       "Entra quando chegar a vez dele na trilha"},
      {R"({"id":"t","mastery_state":"aprendido"})", TopicStatusKind::learned, "Aprendido",
       "Volta numa próxima passada para fixar"},
      {R"({"id":"t","mastery_state":"aprendido","next_review_due":"2025-12-24"})",
       TopicStatusKind::learned, "Aprendido", "Revisão dia 24/12"},
      {R"({"id":"t","passes_completed":1})", TopicStatusKind::waiting, "Visto",
       "Já passou uma vez. Volta quando os outros andarem."},
  };
  for (const auto& c : cases) {
    TopicStatus s = topic(c.json).status();
    EXPECT_EQ(static_cast<int>(s.kind), static_cast<int>(c.kind)) << c.json;
    EXPECT_EQ(s.label, c.label) << c.json;
    EXPECT_EQ(s.detail, c.detail) << c.json;
  }
}

// What is left does not go below zero: 7200 - 7230 gives 0, not a negative. The 30 seconds left of
// 7200 - 7170 count as a whole minute. A mastered topic has nothing left and is not in progress
// even when marked relearn, and progress stops at 1.0 although 250 / 100 is 2.5.
TEST(CycleTopicViews, RemainingMinutesAndProgress) {
  EXPECT_EQ(topic(R"({"id":"t","size_seconds":7200,"pass_seconds":7230})").remainingMinutes(), 0);
  EXPECT_EQ(topic(R"({"id":"t","size_seconds":7200,"pass_seconds":7170})").remainingMinutes(), 1);
  EXPECT_EQ(topic(R"({"id":"t","mastery_state":"dominado"})").remainingMinutes(), 0);
  EXPECT_TRUE(topic(R"({"id":"t","relearn":true})").isInProgress());
  EXPECT_FALSE(topic(R"({"id":"t","relearn":true,"mastery_state":"dominado"})").isInProgress());
  EXPECT_DOUBLE_EQ(
      topic(R"({"id":"t","target_seconds_week":100,"invested_seconds_week":250})").progress(), 1.0);
}

// In g1 the archived topic c and the implicit d are left out of the counts, which leaves a and b:
// a is mastered and in scope, b is out of scope. The exam subject sim is not among subjects(), and
// its topic e adds nothing. The passed deadlines of g2, a lista group, and g3, an inactive one,
// are not reported.
TEST(CycleStateViews, GroupsCountsAndLookups) {
  test::FakeClock clock;
  auto s = stateOf(R"({"groups":[
      {"id":"g1","subjects":[
        {"id":"s1","exam_phase":2,"topics":[{"id":"a","mastery_state":"dominado"},{"id":"b","in_scope_current":false},
                                           {"id":"c","is_archived":true},{"id":"d","is_implicit":true}]},
        {"id":"sim","is_exam":true,"topics":[{"id":"e"}]}]},
      {"id":"g2","mode":"lista","deadline_passed":true},
      {"id":"g3","is_active":false,"deadline_passed":true}],
    "commitments":[{"id":"c1","group_id":"g1","subject_id":"s1"},{"id":"c2","group_id":"g1","is_exam":true}]})");
  EXPECT_EQ(s.engineGroups().size(), 1u);
  EXPECT_EQ(s.listGroups().size(), 1u);
  EXPECT_EQ(s.archivedGroups().size(), 1u);
  EXPECT_TRUE(s.passedDeadlineGroups().empty());
  ASSERT_TRUE(s.groupById("g3"));
  const auto& g = s.groups[0];
  EXPECT_EQ(g.subjects().size(), 1u);
  EXPECT_EQ(g.topicsCount(), 2);
  EXPECT_EQ(g.topicsMastered(), 1);
  EXPECT_EQ(g.topicsInScope(), 1);
  EXPECT_EQ(g.topicsOutOfScope(), 1);
  EXPECT_TRUE(g.hasSecondPhaseSubject());
  EXPECT_FALSE(g.allSubjects[0].isFullyMastered());
  ASSERT_TRUE(s.examEventOf("g1"));
  EXPECT_EQ(s.examEventOf("g1")->id, "c2");
  EXPECT_EQ(s.commitmentsOf("s1").size(), 1u);

  // Hours over 24, cut toward zero: 49 gives 2, and a time 30 hours ahead gives -1, where rounding
  // down would give -2.
  struct Case {
    int64_t hoursAgo, days;
  } cases[] = {{23, 0}, {49, 2}, {-5, 0}, {-30, -1}};
  for (const auto& c : cases) {
    StudyCycleState t;
    t.lastActivityAt = DateTime::fromEpochMs(clock.nowMs() - c.hoursAgo * 3600000, true);
    EXPECT_EQ(t.daysSinceLastActivity(), c.days) << c.hoursAgo;
  }
  // No activity at all is an empty optional, which differs from 0 days.
  EXPECT_FALSE(StudyCycleState{}.daysSinceLastActivity());
}

}  // namespace
}  // namespace pexaro
