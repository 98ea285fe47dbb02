// The my-exam view model: the per-question merge, the skills and the texts of the hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/models/my_sim_view.h"

namespace pexaro {
namespace {

RoomStats myViewStats(const char* extra) {
  std::string text = R"({"room":{"id":"r","title":"Maratona","olympiad_name":"OBF",
      "duration_seconds":600},"my_result":{"score_pct":60,"total_correct":6,
      "total_questions":10,"rank":2,"time_spent":450}})";
  text.pop_back();
  text += extra;
  text += "}";
  return RoomStats::fromJson(Json::parse(text));
}

std::optional<SoloInsights> myViewInsights(const char* text) {
  return SoloInsights::fromJson(Json::parse(text));
}

TEST(MySimViewTest, FormatDurationTable) {
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {125, "2m 05s"}, {45, "45s"}, {3600, "1h 0min"}, {3725, "1h 2min"},
      {60, "1m 00s"},  {0, "0s"},   {42, "42s"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(formatDuration(s), text) << s;
}

TEST(MySimViewTest, QuestionsMergeEverySourceUpToTheLargestCount) {
  std::string answers = R"(,"my_answers":[)";
  for (int k = 1; k <= 8; ++k)
    answers += (k > 1 ? "," : "") + std::string(R"({"question_order":)") + std::to_string(k) +
               R"(,"is_correct":)" + (k % 2 ? "true" : "false") + R"(,"time_spent_seconds":)" +
               std::to_string(k * 10) + R"(,"selected_label":"A"})";
  answers += R"(],"question_stats":[{"question_order":1,"total_answers":0,"accuracy_pct":0,
      "avg_time_seconds":40,"correct_label":null},{"question_order":2,"total_answers":3,
      "accuracy_pct":33,"correct_label":"C"}],"gabarito":[{"question_order":1,"correct_label":"B"}])";
  auto insights = myViewInsights(R"({"questions":[{"order":9,"time_spent":70,"group":"cinematica",
      "difficulty":3,"global_pct":55,"global_source":"comunidade"},{"order":10,"time_spent":5}]})");
  auto view = MySimView(insights, myViewStats(answers.c_str()));
  const auto& q = view.questions();
  ASSERT_EQ(q.size(), 10u);
  EXPECT_EQ(q[0].correctLabel, "B");  // no room label: the answer key's
  EXPECT_FALSE(q[0].roomPct);         // nobody answered it in the room
  EXPECT_EQ(q[0].roomAvgSeconds, 40);
  EXPECT_EQ(q[1].correctLabel, "C");
  EXPECT_EQ(q[1].roomPct, 33);
  EXPECT_FALSE(q[8].answered);
  EXPECT_EQ(q[8].seconds, 70);
  EXPECT_TRUE(q[8].communityRated);
  EXPECT_FALSE(q[9].communityRated);
  EXPECT_EQ(view.answered(), 8);
  EXPECT_EQ(view.blank(), 2);
  EXPECT_EQ(view.wrong(), 2);
  EXPECT_EQ(view.sparePct(), 25);
  EXPECT_EQ(view.cellTooltip(q[8]), "Questão 9 · em branco · 70s · Cinematica · Fácil (3/10)");

  // A bad count cannot allocate without bound.
  auto huge = myViewStats(R"(,"gabarito":[{"question_order":2000000000}])");
  EXPECT_EQ(MySimView::buildQuestions(huge, std::nullopt).size(),
            static_cast<std::size_t>(MySimView::kMaxQuestions));
}

TEST(MySimViewTest, SkillsWeakestAndStrongest) {
  auto view = MySimView(
      myViewInsights(R"({"by_group":[{"name":"a","total":3,"pct":0},{"name":"b","total":5,"pct":40},
          {"name":"c","total":5,"pct":20},{"name":"d","total":4,"pct":100},{"name":"e","total":1,
          "pct":100},{"name":"f","total":6,"pct":80},{"name":"g"},{"name":"h"},{"name":"i"}],
          "group_axis":"discipline"})"),
      myViewStats(""));
  auto skills = view.skills();
  ASSERT_EQ(skills.size(), 8u);
  EXPECT_EQ(skills[0].name, "f");
  EXPECT_EQ(skills[1].name, "c");  // equal totals: lower pct first
  EXPECT_EQ(view.weakestSkill()->name, "c");
  EXPECT_EQ(view.strongestSkill()->name, "d");
  EXPECT_EQ(view.skillAxisLabel(), "disciplina");
  EXPECT_EQ(view.skillsSingleTouch().size(), 1u);

  auto bare = MySimView(std::nullopt, myViewStats(""));
  EXPECT_TRUE(bare.skills().empty());
  EXPECT_FALSE(bare.weakestSkill());
  EXPECT_EQ(bare.skillAxisLabel(), "assunto");
  EXPECT_EQ(bare.subtitle(), "Simulado de OBF · Maratona.");
  EXPECT_FALSE(bare.deltaVsRoom());
  EXPECT_EQ(bare.roomAvgPct(), 0);
  // Only questions of 3 or fewer, or at 100 %: none is the weakest.
  auto strong =
      MySimView(myViewInsights(R"({"by_group":[{"total":3,"pct":0},{"total":8,"pct":100}]})"),
                myViewStats(""));
  EXPECT_FALSE(strong.weakestSkill());
}

TEST(MySimViewTest, HeroTextsFollowTheirOrder) {
  const char* board =
      R"(,"leaderboard":[{"user_id":"a","score_pct":90},{"user_id":"b","score_pct":61}])";
  auto won = myViewStats(board);
  won.myResult->rank = 1;
  auto record = myViewInsights(R"({"personal":{"is_new_record":true,"previous_best":70}})");
  MySimView a(record, won);
  EXPECT_EQ(a.headlineOverride(), "Você venceu a sala");
  EXPECT_EQ(a.subtitle(), "1º lugar entre 2 participantes de \"Maratona\".");
  EXPECT_EQ(a.deltaVsRoom(), 60 - 76);
  MySimView b(record, myViewStats(board));
  EXPECT_EQ(b.headlineOverride(), "Recorde pessoal batido");
  EXPECT_EQ(b.subtitle(), "Sua melhor nota até agora, o recorde anterior era 70%.");
  EXPECT_EQ(b.recordLine(), "Seu recorde anterior era 70%.");
  MySimView c(myViewInsights(R"({"personal":{"is_new_record":true,"is_first_attempt":true}})"),
              myViewStats(board));
  EXPECT_FALSE(c.headlineOverride());
  EXPECT_EQ(c.subtitle(), "Primeiro simulado registrado. A partir daqui dá para comparar.");
  MySimView d(std::nullopt, myViewStats(board));
  EXPECT_EQ(d.subtitle(), "2º lugar entre 2 em \"Maratona\".");
}

TEST(MySimViewTest, ReviewListAndBuckets) {
  auto stats = myViewStats(R"(,"my_answers":[{"question_order":1,"is_correct":false},
      {"question_order":2,"is_correct":false},{"question_order":3,"is_correct":false},
      {"question_order":4,"is_correct":true}])");
  auto insights = myViewInsights(R"({"questions":[{"order":1,"difficulty":3},{"order":2},
      {"order":3,"global_pct":70,"difficulty":3},{"order":4,"global_pct":30,"difficulty":8}]})");
  MySimView v(insights, stats);
  auto review = v.reviewList();
  ASSERT_EQ(review.size(), 3u);
  EXPECT_EQ(review[0].order, 1);  // 70 expected, tie broken by number
  EXPECT_EQ(review[1].order, 3);
  EXPECT_EQ(review[2].order, 2);  // no difficulty: 50
  EXPECT_EQ(v.clutchQuestions().size(), 1u);
  auto buckets = v.difficultyBuckets();
  ASSERT_EQ(buckets.size(), 2u);
  EXPECT_EQ(buckets[0].level, 3);
  EXPECT_EQ(buckets[0].expectedPct, 70);
  EXPECT_EQ(buckets[1].pct, 100);
}

}  // namespace
}  // namespace pexaro
