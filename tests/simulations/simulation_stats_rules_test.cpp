// The statistics views' pure rules: formats, layout maths, tiers, the room's blocks and duels, and
// the sentences the panels conclude with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/widgets/history/ui/stats_rules.h"
#include "support/locale_guard.h"

namespace pexaro {
namespace {

using namespace stats_colours;

// Fills in the room object and its id when the JSON leaves them out, so a test can write only the
// lists it is about, down to "{}". An id already given is kept; "sala" is used only when there is
// none.
RoomStats rulesStats(const std::string& json) {
  Json reply = Json::parse(json);
  if (!reply.contains("room")) reply["room"] = Json::object();
  if (!reply["room"].contains("id")) reply["room"]["id"] = "sala";
  return RoomStats::fromJson(reply);
}

// The percentage is passed in and not worked out from right and total, so a test can hand over an
// already rounded figure (5 of 8 as 63) or counts that contradict an answer. A label left out
// stands for a question with no known key.
QuestionStat rulesStat(int64_t order, int64_t total, int64_t right, int64_t pct,
                       std::optional<std::string> label = std::nullopt) {
  QuestionStat s;
  s.questionOrder = order;
  s.totalAnswers = total;
  s.correctCount = right;
  s.accuracyPct = pct;
  s.correctLabel = std::move(label);
  return s;
}

// A blank question has no MyAnswer at all; tests express it by leaving the order out of the list,
// not by passing correct as false.
MyAnswer rulesAnswer(int64_t order, bool correct, std::optional<std::string> label = std::nullopt) {
  MyAnswer a;
  a.questionOrder = order;
  a.isCorrect = correct;
  a.selectedLabel = std::move(label);
  return a;
}

TEST(StatsRulesFormat, DecimalRoundsExactTiesAwayFromZeroWithAComma) {
  const std::vector<std::pair<double, std::string>> cases = {
      {4.25, "4,3"}, {7.46, "7,5"},   {6, "6,0"},    {4.5, "4,5"},
      {0.05, "0,1"}, {-1.25, "-1,3"}, {9.95, "9,9"},  // 9.95 is a little below the tie in binary
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(statsDecimal(v), text) << v;
}

// The expected text is the same as without the guard: the comma has to come from the function
// itself, never from the locale in force, or the output would change with the process settings.
TEST(StatsRulesFormat, DecimalIgnoresTheCLocale) {
  test::ScopedStudentLocale locale;
  EXPECT_EQ(statsDecimal(4.25), "4,3");
}

// Each pair sits on both sides of a limit: 39 and 40, 59 and 60, 79 and 80. The lower limit
// belongs to the higher band, so moving a comparison from >= to > breaks a case here.
TEST(StatsRulesFormat, ScoreColourBands) {
  const std::vector<std::pair<int64_t, Color>> cases = {{0, kRed},    {39, kRed},   {40, kAmber},
                                                        {59, kAmber}, {60, kGold},  {79, kGold},
                                                        {80, kGreen}, {100, kGreen}};
  for (const auto& [p, c] : cases) EXPECT_EQ(statsScoreColor(p), c) << p;
}

// The fraction is held to 0..1: 1.5 acts as 1 and gives the full colour, -0.2 acts as 0 and gives
// the bare card face. At one half the result is still opaque, because the tint is mixed into the
// face and not drawn as a translucent layer.
TEST(StatsRulesFormat, TintClampsAndLaysOverTheCardFace) {
  EXPECT_EQ(statsTint(kGreen, 1.5), kGreen);
  EXPECT_EQ(statsTint(kGreen, -0.2), kCardFace);
  EXPECT_EQ(statsTint(kGreen, 0.5).alpha(), 255);
}

// Icon and colour answer different questions. The icon follows the sign of the delta alone, while
// the colour says whether that direction is good, so -3 keeps its icon but turns from green to red
// when lowerIsBetter is off.
TEST(StatsRulesFormat, DeltaChipTextColourAndIcon) {
  struct Case {
    int64_t delta;
    std::string suffix;
    bool lowerIsBetter;
    std::string text;
    Color colour;
    char32_t icon;
  };
  const Case cases[] = {
      {5, " pontos", false, "+5 pontos", kGreen, 0xE04D},
      {-3, "s", true, "\u22123s", kGreen, 0xE045},
      {-3, "s", false, "\u22123s", kRed, 0xE045},
      {4, "s", true, "+4s", kRed, 0xE04D},
      {0, " pontos", true, "0 pontos", kLightGrey, 0xE11C},
      {0, "s", false, "0s", kLightGrey, 0xE11C},
  };
  for (const auto& c : cases) {
    const auto look = statsDeltaLook(c.delta, c.suffix, c.lowerIsBetter);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.colour, c.colour) << c.text;
    EXPECT_EQ(look.icon, c.icon) << c.text;
  }
}

TEST(StatsRulesLayout, MetricStripTilesFrom148) {
  // A tile needs 148 plus a gap of 10, and the last one needs no gap: floor((500 + 10) / 158) = 3
  // per row. The two gaps then come off before sharing: (500 - 20) / 3 = 160.
  auto s = metricStripLayout(500, 5, 148, 10);
  EXPECT_EQ(s.perRow, 3);
  EXPECT_DOUBLE_EQ(s.itemWidth, 160);
  // Too narrow for even one tile of 148, yet the count stays at 1 and the tile shrinks to the 120
  // there is.
  s = metricStripLayout(120, 5, 148, 10);
  EXPECT_EQ(s.perRow, 1);
  EXPECT_DOUBLE_EQ(s.itemWidth, 120);
  // Seven tiles would fit, but the count is capped at the two items so they stretch over the row:
  // (1200 - 10) / 2 = 595.
  s = metricStripLayout(1200, 2, 148, 10);
  EXPECT_EQ(s.perRow, 2);
  EXPECT_DOUBLE_EQ(s.itemWidth, 595);
  // With no items the count is 0, so a caller must not divide by perRow without checking it first.
  EXPECT_EQ(metricStripLayout(500, 0, 148, 10).perRow, 0);
}

TEST(StatsRulesLayout, QuestionGridFiveToFourteenColumns) {
  // The gap is 7, so five columns leave (300 - 4 * 7) / 5 = 54.4 for each cell.
  auto g = questionGridLayout(300, false);
  EXPECT_EQ(g.perRow, 5);
  EXPECT_NEAR(g.itemWidth, 54.4, 1e-9);
  // floor(907 / 59) would be 15, so this case hits the ceiling of 14; the 91 is the thirteen gaps
  // of 7 between the columns.
  g = questionGridLayout(900, true);
  EXPECT_EQ(g.perRow, 14);
  EXPECT_NEAR(g.itemWidth, (900.0 - 91) / 14, 1e-9);
  // Only one column of the usual size fits in 100, but the grid never goes below five, so the
  // cells get narrower instead.
  g = questionGridLayout(100, true);
  EXPECT_EQ(g.perRow, 5);
  g = questionGridLayout(600, true);  // floor(607 / 59) = 10
  EXPECT_EQ(g.perRow, 10);
}

// Columns are floor((width + 10) / 240), kept between 1 and 4. For 700 that is 2, each (700 - 10)
// / 2 = 345 wide. For 1300 it would be 5, so the cap applies and the four cards grow to (1300 -
// 30) / 4 = 317.5.
TEST(StatsRulesLayout, AnswerKeyColumnsFromCardsOf230) {
  const std::vector<std::tuple<double, int, double>> cases = {
      {700, 2, 345}, {1000, 4, 242.5}, {1300, 4, 317.5}, {200, 1, 200}};
  for (const auto& [w, cols, card] : cases) {
    const auto g = answerKeyGridLayout(w, 10);
    EXPECT_EQ(g.perRow, cols) << w;
    EXPECT_DOUBLE_EQ(g.itemWidth, card) << w;
  }
  // The dialog has its own switch from one to two columns, and 820 already belongs to the wider
  // side.
  EXPECT_EQ(gabaritoDialogColumns(819), 1);
  EXPECT_EQ(gabaritoDialogColumns(820), 2);
}

TEST(StatsRulesCharts, AxisTopBarWidthsAndColours) {
  std::vector<QuestionPoint> pts(3);
  pts[0].value = 50;
  pts[1].value = 20;
  pts[1].shadow = 80;
  // The tallest reading is the shadow of 80 on the second point, not the value of 50, and the top
  // leaves headroom above it: 80 * 1.22 = 97.6. Leaving shadows out would let them run off the
  // chart.
  EXPECT_NEAR(questionChartTop(pts, std::nullopt), 97.6, 1e-9);
  // A fixed top is taken as it is, without headroom, so percentage charts can end at exactly 100.
  EXPECT_DOUBLE_EQ(questionChartTop(pts, 100.0), 100);
  // Points without readings, and no points at all, both get a top of 10, so the axis never has
  // zero height.
  EXPECT_DOUBLE_EQ(questionChartTop(std::vector<QuestionPoint>(4), std::nullopt), 10);
  EXPECT_DOUBLE_EQ(questionChartTop({}, std::nullopt), 10);

  // No bars gives a fixed width of 8, which keeps the division by the count out of reach.
  // Otherwise the width is 0.55 * (chart width - 34) / count, held between 3 and 22; with 10 bars
  // on 434 that is 0.55 * 400 / 10 = 22.
  EXPECT_DOUBLE_EQ(questionBarWidth(0, 600), 8);
  EXPECT_DOUBLE_EQ(questionBarWidth(10, 434), 22);  // 22 exactly
  EXPECT_DOUBLE_EQ(questionBarWidth(5, 1000), 22);  // capped
  // 0.55 * 266 / 90 is about 1.6, too thin to see, so the lower limit of 3 takes over.
  EXPECT_DOUBLE_EQ(questionBarWidth(90, 300), 3);   // floored
  EXPECT_NEAR(questionBarWidth(90, 1000), 0.55 * 966 / 90, 1e-9);

  // The arguments come the other way round from questionBarWidth: chart width first, then the
  // number of bars. The limits differ too, 6 at the narrow end and 20 at the wide one.
  EXPECT_DOUBLE_EQ(difficultyBarWidth(100, 10), 6);
  EXPECT_NEAR(difficultyBarWidth(400, 10), 10.4, 1e-9);
  EXPECT_DOUBLE_EQ(difficultyBarWidth(1000, 2), 20);

  // One point gains its flags step by step, which pins their precedence: an explicit colour beats
  // blank, and blank beats correct. The point is still marked correct when it turns grey, so
  // testing correct before blank would fail here.
  QuestionPoint p;
  EXPECT_EQ(questionBarColour(p), kRed);
  p.correct = true;
  EXPECT_EQ(questionBarColour(p), kGreen);
  p.blank = true;
  EXPECT_EQ(questionBarColour(p), kGrey);
  p.color = kGold;
  EXPECT_EQ(questionBarColour(p), kGold);
}

// The upper limits are inclusive: 3 is still the first level and 6 the second. NaN compares false
// with everything, so it falls through to the last level; rewriting the checks from the hard end
// down would move it to the easy one.
TEST(StatsRulesCharts, DifficultyLevels) {
  const std::vector<std::tuple<double, std::string, int, Color>> cases = {
      {1, "Fácil", 1, kMint},
      {3, "Fácil", 1, kMint},
      {3.5, "Média", 2, kGold},
      {6, "Média", 2, kGold},
      {6.1, "Difícil", 3, kViolet},
      {10, "Difícil", 3, kViolet},
      {std::nan(""), "Difícil", 3, kViolet}};
  for (const auto& [d, word, dots, colour] : cases) {
    EXPECT_EQ(difficultyWord(d), word) << d;
    EXPECT_EQ(difficultyDots(d), dots) << d;
    EXPECT_EQ(difficultyColour(d), colour) << d;
  }
}

// Every tier is checked at its lower limit and, below the top one, also just under the next: 89
// and 80, 79 and 60, 59 and 40. Face and accent don't identify a tier, since elite and strong
// share a face while elite and solid share gold, so neither can be mapped back.
TEST(StatsRulesTiers, ScoresToTierHeadlineFaceAndAccent) {
  struct Case {
    int64_t score;
    StatsTier tier;
    std::string name, headline, face;
    Color accent;
  };
  const Case cases[] = {
      {100, StatsTier::elite, "StatsTier.elite", "Você destruiu essa prova",
       "assets/icons/face-very-happy.svg", kGold},
      {90, StatsTier::elite, "StatsTier.elite", "Você destruiu essa prova",
       "assets/icons/face-very-happy.svg", kGold},
      {89, StatsTier::strong, "StatsTier.strong", "Você tá voando",
       "assets/icons/face-very-happy.svg", kGreen},
      {80, StatsTier::strong, "StatsTier.strong", "Você tá voando",
       "assets/icons/face-very-happy.svg", kGreen},
      {79, StatsTier::solid, "StatsTier.solid", "Tá no caminho certo",
       "assets/icons/face-happy.svg", kGold},
      {60, StatsTier::solid, "StatsTier.solid", "Tá no caminho certo",
       "assets/icons/face-happy.svg", kGold},
      {59, StatsTier::close, "StatsTier.close", "Faltou pouco", "assets/icons/face-neutral.svg",
       kAmber},
      {40, StatsTier::close, "StatsTier.close", "Faltou pouco", "assets/icons/face-neutral.svg",
       kAmber},
      {39, StatsTier::rebuild, "StatsTier.rebuild", "Bora revisar isso",
       "assets/icons/face-neutral.svg", kLightBlue},
  };
  for (const auto& c : cases) {
    const auto t = statsTierFor(c.score);
    EXPECT_EQ(t, c.tier) << c.score;
    EXPECT_EQ(statsTierName(t), c.name);
    EXPECT_EQ(statsTierHeadline(t), c.headline);
    EXPECT_EQ(statsTierFace(t), c.face);
    EXPECT_EQ(statsTierAccent(t), c.accent);
  }
}

TEST(StatsRulesRoom, MedalsDurationsAndShares) {
  // Only the first three places have a picture. From the fourth on the asset is empty and the text
  // carries the place, so a caller has to check the asset before loading it.
  EXPECT_EQ(medalMark(1).asset, "assets/bradges/medal-gold.svg");
  EXPECT_EQ(medalMark(2).asset, "assets/bradges/medal-silver.svg");
  EXPECT_EQ(medalMark(3).asset, "assets/bradges/medal-bronze.svg");
  EXPECT_FALSE(medalMark(4).asset);
  EXPECT_EQ(medalMark(4).text, "#4");
  EXPECT_EQ(medalMark(12).text, "#12");

  // Seconds are dropped, not rounded, so 59 gives 0min. A part that is zero is left out beside
  // hours (3600 is just 1h), but 0min remains when there is nothing else to show.
  const std::vector<std::pair<int64_t, std::string>> durations = {
      {5400, "1h 30min"}, {3600, "1h"}, {2700, "45min"},
      {0, "0min"},        {59, "0min"}, {7260, "2h 1min"}};
  for (const auto& [s, text] : durations) EXPECT_EQ(roomFmtDuration(s), text) << s;

  // Shares are rounded one by one to whole percentages, so the shares of one question need not add
  // up to 100. An unanswered question gives 0 and not a division by zero.
  EXPECT_EQ(gabaritoShare(1, 8), 13);  // 12.5 goes up
  EXPECT_EQ(gabaritoShare(1, 3), 33);
  EXPECT_EQ(gabaritoShare(2, 3), 67);
  EXPECT_EQ(gabaritoShare(0, 0), 0);
  GabaritoQuestion q;
  EXPECT_EQ(gabaritoTotalAnswers(q), 0);
  // The total is the sum of the counts per option, 2 + 3, whether or not the option is the right
  // one.
  q.distribution = {{"A", 2, false}, {"B", 3, true}};
  EXPECT_EQ(gabaritoTotalAnswers(q), 5);
}

TEST(StatsRulesRoom, BlocksOfTheRoomAndOfASoloExam) {
  using B = RoomBlock;
  // This reply has the data for every block, so the two calls below differ only by the rule
  // applied: the solo list leaves out podium and head-to-head even though the leaderboard has two
  // entries.
  const auto full = rulesStats(R"({"leaderboard":[{"user_id":"a"},{"user_id":"b"}],
      "question_stats":[{"question_order":1}],"my_answers":[{"question_order":1}],
      "gabarito":[{"question_order":1}]})");
  EXPECT_EQ(roomBlocks(full, true),
            (std::vector<B>{B::header, B::podium, B::rundown, B::headToHead, B::answerKey}));
  EXPECT_EQ(soloRoomBlocks(full), (std::vector<B>{B::header, B::rundown, B::answerKey}));
  // A single leaderboard entry makes no podium, and without a gabarito list there is no answer
  // key. Only the header needs no data, as the empty reply shows.
  const auto alone = rulesStats(R"({"leaderboard":[{"user_id":"a"}],
      "question_stats":[{"question_order":1}]})");
  EXPECT_EQ(roomBlocks(alone, true), (std::vector<B>{B::header, B::rundown}));
  EXPECT_EQ(roomBlocks(rulesStats("{}"), true), (std::vector<B>{B::header}));
  // No answers of the user: no head-to-head.
  const auto noAnswers = rulesStats(R"({"leaderboard":[{"user_id":"a"},{"user_id":"b"}],
      "question_stats":[{"question_order":1}]})");
  EXPECT_EQ(roomBlocks(noAnswers, true), (std::vector<B>{B::header, B::podium, B::rundown}));
}

// The user's own answer is taken out of the counts first: others right is correctCount less one if
// the user was right, over totalAnswers less one. In question 2 the room's 50 % becomes 1 of 3, or
// 33 %, which is what makes it a win.
TEST(StatsRulesRoom, DuelsLeaveTheUserOutAndSplitAtHalf) {
  const std::vector<QuestionStat> stats = {
      rulesStat(1, 5, 2, 40),       // wrong, 2 of 4 others right: 50 %, missed
      rulesStat(2, 4, 2, 50),       // right, 1 of 3 others right: 33 %, won
      rulesStat(3, 8, 5, 63),       // right, 4 of 7 others: 57 %, neither
      rulesStat(4, 1, 1, 100),      // only the user
      rulesStat(5, 6, 5, 83, "D"),  // wrong, 5 of 5 others: 100 %, missed first
      rulesStat(6, 5, 1, 20),       // right, 0 of 4 others: 0 %, won first
  };
  // Question 9 has an answer but no statistics, so it must be skipped and not looked up blindly.
  // Question 4 has nobody else to compare with: 1 - 1 leaves zero others, which would otherwise be
  // the divisor.
  const std::vector<MyAnswer> mine = {
      rulesAnswer(1, false, "A"), rulesAnswer(2, true), rulesAnswer(3, true), rulesAnswer(4, true),
      rulesAnswer(5, false, "B"), rulesAnswer(6, true), rulesAnswer(9, false)};
  const auto duels = buildRoomDuels(mine, stats);
  // The size is asserted before indexing, since a short list would otherwise be read past its end.
  // Misses run from the highest share of others downwards and wins from the lowest upwards, so the
  // clearest contrast leads both lists.
  ASSERT_EQ(duels.missed.size(), 2u);
  EXPECT_EQ(duels.missed[0].stat.questionOrder, 5);
  EXPECT_EQ(duels.missed[0].othersPct, 100);
  EXPECT_EQ(duels.missed[1].stat.questionOrder, 1);
  EXPECT_EQ(duels.missed[1].othersPct, 50);
  ASSERT_EQ(duels.won.size(), 2u);
  EXPECT_EQ(duels.won[0].stat.questionOrder, 6);
  EXPECT_EQ(duels.won[1].othersPct, 33);
  // The share quoted is that of the others (100 %), not the room's own accuracy of 83 %, which
  // still includes the user's miss.
  EXPECT_EQ(roomDuelTooltip(duels.missed[0]),
            "Questão 5 · 100% do resto da sala acertou · gabarito D · você marcou B");
  EXPECT_EQ(roomHeadToHeadTakeaway(duels).text,
            "2 questões que o resto da sala acertou escaparam de você.");

  // Counts that disagree with her answer (all 3 right, though she missed): at most everyone.
  const auto odd = buildRoomDuels({rulesAnswer(8, false)}, {rulesStat(8, 3, 3, 100)});
  ASSERT_EQ(odd.missed.size(), 1u);
  EXPECT_EQ(odd.missed[0].othersPct, 100);

  // The braces fill missed first and won second. Both lists hold something here, yet the sentence
  // is about the miss: wins are mentioned only when nothing was missed.
  RoomDuels oneMissed{{duels.missed[1]}, duels.won};
  EXPECT_EQ(roomHeadToHeadTakeaway(oneMissed).text,
            "Uma questão que o resto da sala acertou escapou de você.");
  EXPECT_EQ(roomHeadToHeadTakeaway(oneMissed).kind, TakeawayKind::attention);
  RoomDuels wonOnly{{}, {duels.won[0]}};
  EXPECT_EQ(roomHeadToHeadTakeaway(wonOnly).text,
            "Você virou 1 questão que o resto da sala errou e não deixou passar nenhuma fácil.");
  const auto none = roomHeadToHeadTakeaway({});
  EXPECT_EQ(none.text, "Você acompanhou a sala questão a questão.");
  EXPECT_EQ(none.detail, "Nenhuma questão em que você destoou claramente do resto da turma.");
}

TEST(StatsRulesRoom, HardestQuestionsAndTheirNumbers) {
  EXPECT_TRUE(hardestQuestions({}).empty());
  // Every question that shares the lowest accuracy is returned, sorted by number and not by input
  // order: 7 comes in before 3 and leaves after it. The one at 60 % is dropped.
  const auto h =
      hardestQuestions({rulesStat(7, 5, 1, 20), rulesStat(2, 5, 3, 60), rulesStat(3, 5, 1, 20)});
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].questionOrder, 3);
  EXPECT_EQ(h[1].questionOrder, 7);
  EXPECT_EQ(joinQuestionNumbers({}), "");
  EXPECT_EQ(joinQuestionNumbers({3}), "3");
  EXPECT_EQ(joinQuestionNumbers({3, 7}), "3 e 7");
  EXPECT_EQ(joinQuestionNumbers({3, 7, 12}), "3, 7 e 12");
}

TEST(StatsRulesRoom, RundownTakeaways) {
  // Questions without answers show 0 % too, so the check for an empty room has to come before the
  // search for the hardest, or both would be reported as failed by everyone.
  auto t = roomRundownTakeaway({rulesStat(1, 0, 0, 0), rulesStat(2, 0, 0, 0)}, {});
  EXPECT_EQ(t.text, "Ninguém respondeu esta prova ainda.");
  EXPECT_FALSE(t.detail);

  // Only the hardest question is named, and the detail gives the key for that one alone. The label
  // of another question would not belong in it.
  t = roomRundownTakeaway({rulesStat(4, 10, 3, 30, "C"), rulesStat(5, 10, 8, 80)}, {});
  EXPECT_EQ(t.kind, TakeawayKind::neutral);
  EXPECT_EQ(t.text, "A questão 4 derrubou a sala: só 30% acertaram.");
  EXPECT_EQ(t.detail, "Gabarito: Q4 C.");

  const std::vector<QuestionStat> tie = {rulesStat(7, 5, 1, 20), rulesStat(3, 5, 1, 20, "B")};
  // Praise needs every tied question answered right, not just one of them; the next call drops the
  // answer to question 7 and loses it.
  t = roomRundownTakeaway(tie, {rulesAnswer(3, true), rulesAnswer(7, true)});
  EXPECT_EQ(t.kind, TakeawayKind::good);
  EXPECT_EQ(t.text,
            "As questões 3 e 7 empataram como as mais difíceis da sala (20% acertaram) e você "
            "acertou todas.");
  // One of them left blank: the room's sentence, with the keys that exist.
  t = roomRundownTakeaway(tie, {rulesAnswer(3, true)});
  EXPECT_EQ(t.text,
            "As questões 3 e 7 empataram como as que mais derrubaram a sala: só 20% acertaram.");
  // Question 7 has no key, so it is left out of the detail while the sentence still names both.
  EXPECT_EQ(t.detail, "Gabarito: Q3 B.");
  t = roomRundownTakeaway({rulesStat(2, 4, 1, 25)}, {rulesAnswer(2, true)});
  EXPECT_EQ(t.text, "A questão 2 foi a mais difícil da sala (25% acertaram) e você acertou.");
}

// A solo exam (nobody else answered) has no room to compare with: the sentence is hers alone,
// with the keys of what she missed.
TEST(StatsRulesRoom, ASoloRundownSpeaksOfTheStudentAlone) {
  // One answer per question is what marks the exam as solo. With ten at 100 % the room's wording
  // would otherwise announce a ten-way tie for the hardest question.
  std::vector<QuestionStat> allRight;
  std::vector<MyAnswer> rightAnswers;
  for (int q = 1; q <= 10; ++q) {
    allRight.push_back(rulesStat(q, 1, 1, 100));
    rightAnswers.push_back(rulesAnswer(q, true));
  }
  auto t = roomRundownTakeaway(allRight, rightAnswers);
  EXPECT_EQ(t.kind, TakeawayKind::good);
  EXPECT_EQ(t.text, "Você acertou as 10 questões que respondeu.");
  // Question 2 has no answers at all, and the exam still counts as solo. The number in the
  // sentence is of questions answered, so the blank one is left out and the singular form is used.
  t = roomRundownTakeaway({rulesStat(1, 1, 1, 100), rulesStat(2, 0, 0, 0)}, {rulesAnswer(1, true)});
  EXPECT_EQ(t.text, "Você acertou a questão que respondeu.");

  // Question 7 is missed but has no key: the sentence lists it, the detail can't.
  const std::vector<QuestionStat> two = {rulesStat(1, 1, 1, 100), rulesStat(3, 1, 0, 0, "B"),
                                         rulesStat(7, 1, 0, 0)};
  t = roomRundownTakeaway(two,
                          {rulesAnswer(1, true), rulesAnswer(3, false), rulesAnswer(7, false)});
  EXPECT_EQ(t.kind, TakeawayKind::neutral);
  EXPECT_EQ(t.text, "Você errou as questões 3 e 7.");
  EXPECT_EQ(t.detail, "Gabarito: Q3 B.");
  t = roomRundownTakeaway({rulesStat(4, 1, 0, 0, "C"), rulesStat(5, 1, 1, 100)},
                          {rulesAnswer(4, false), rulesAnswer(5, true)});
  EXPECT_EQ(t.text, "Você errou a questão 4.");
  // Whatever the exact wording becomes, a solo sentence must not mention the room, for a miss or
  // for a clean sheet.
  for (const auto& text : {t.text, roomRundownTakeaway(allRight, rightAnswers).text})
    EXPECT_EQ(text.find("sala"), std::string::npos) << text;
}

TEST(StatsRulesRoom, PodiumTakeawayAndLabels) {
  // The list is copied out of the temporary stats, so the entries can be changed below. The first
  // and third entries tie at 90, and the one listed first is taken as the leader. The gap is in
  // points: 90 - 70 = 20.
  auto lb = rulesStats(R"({"leaderboard":[{"user_id":"a","name":"Ana Clara Souza","score_pct":90},
      {"user_id":"b","name":"Bruno","score_pct":70,"is_me":true},{"user_id":"c","score_pct":90}]})")
                .leaderboard;
  auto t = roomPodiumTakeaway(lb);
  EXPECT_EQ(t.kind, TakeawayKind::neutral);
  EXPECT_EQ(t.text, "Ana Clara Souza liderou com 90%.");
  EXPECT_EQ(t.detail, "Você ficou 20 pontos atrás.");
  // The label is the first word of the name, except that the user's own entry becomes "Você" and a
  // missing name becomes "Usuário".
  EXPECT_EQ(podiumLabel(lb[0]), "Ana");
  EXPECT_EQ(podiumLabel(lb[1]), "Você");
  EXPECT_EQ(podiumLabel(lb[2]), "Usuário");

  // A gap of zero gives no detail at all, not "0 pontos atrás".
  lb[1].scorePct = 90;  // tied with the leader, listed below
  EXPECT_FALSE(roomPodiumTakeaway(lb).detail);
  lb[0].isMe = true;
  lb[1].isMe = false;
  t = roomPodiumTakeaway(lb);
  EXPECT_EQ(t.text, "Você ficou em primeiro com 90%.");
  // Opponents are the entries less the user: three give 2, and after pop_back two give 1 with the
  // singular word.
  EXPECT_EQ(t.detail, "Contra 2 adversários.");
  lb.pop_back();
  EXPECT_EQ(roomPodiumTakeaway(lb).detail, "Contra 1 adversário.");
}

// A solo exam of four questions: 1 right (10 s), 2 wrong (31 s, tag), 3 blank, 4 wrong (9 s).
MySimView rulesView(const std::string& insights, int64_t slowSeconds = 31) {
  const std::string room = R"({"room":{"title":"Treino","olympiad_name":"OBF"},
      "my_result":{"score_pct":25,"total_correct":1,"total_questions":4,"rank":1},
      "my_answers":[{"question_order":1,"is_correct":true,"time_spent_seconds":10},
        {"question_order":2,"is_correct":false,"time_spent_seconds":)" +
                           std::to_string(slowSeconds) + R"(,"selected_label":"C"},
        {"question_order":4,"is_correct":false,"time_spent_seconds":9}]})";
  std::optional<SoloInsights> ins;
  if (!insights.empty()) ins = SoloInsights::fromJson(Json::parse(insights));
  return MySimView(ins, rulesStats(room));
}

TEST(StatsRulesMyExam, SlowestWrongAboveOneAndAHalfTimesTheAverage) {
  // Average (10 + 31 + 9) / 3 = 16 (whole division): 31 > 24.
  auto v = rulesView("");
  // The result is optional, so it is asserted before being dereferenced on the next line.
  ASSERT_TRUE(mySimSlowestWrong(v));
  EXPECT_EQ(mySimSlowestWrong(v)->order, 2);
  EXPECT_EQ(mySimPaceTakeaway(v).text, "A questão 2 comeu 31s e você errou.");
  EXPECT_EQ(mySimPaceTakeaway(v).detail,
            "Tempo alto em questão errada costuma ser assunto que ainda não fechou.");
  // Average 20: a miss of 30 s is not named, one of 31 is.
  auto exact = rulesView("", 41);  // (10 + 41 + 9) / 3 = 20, 41 > 30
  EXPECT_TRUE(mySimSlowestWrong(exact));
  // The limit here is 15 (one and a half times 10). Question 2 is still the slowest miss at 12 s,
  // but being the slowest is not enough, so the pace sentence falls back to the plain average.
  auto slow = rulesView("", 12);  // (10 + 12 + 9) / 3 ≈ 10: 12 < 15
  EXPECT_FALSE(mySimSlowestWrong(slow));
  const auto t = mySimPaceTakeaway(slow);
  EXPECT_EQ(t.text, "Seu ritmo de leitura foi de 10s por questão.");
  EXPECT_EQ(t.detail, "Com mais simulados dá para comparar com o seu ritmo normal.");
}

TEST(StatsRulesMyExam, ChartFeedsAndHeroFacts) {
  // Only question 2 has insights, so every other question shows what happens when group, rate and
  // difficulty are absent.
  auto v = rulesView(R"({"questions":[{"order":2,"group":"calculo","global_pct":80,
      "global_source":"comunidade","difficulty":2}],"trend":[{"title":"Primeiro","score_pct":40},
      {"score_pct":55},{"score_pct":25,"is_current":true}]})");
  const auto pts = mySimTimePoints(v);
  // There are four points for three answers: the blank keeps its place, so index i is question i +
  // 1 in the points and in the cells below.
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_TRUE(pts[2].blank);
  EXPECT_EQ(pts[2].lines, (std::vector<std::string>{"não respondida"}));
  EXPECT_EQ(pts[1].lines, (std::vector<std::string>{"você errou", "Cálculo"}));
  const auto cells = mySimQuestionCells(v);
  // The gold frame needs both a wrong answer and a known rate that most people reach. The takeaway
  // counts these same cells, so the two have to keep to one rule.
  EXPECT_TRUE(cells[1].highlight);   // a miss that 80 % get right
  EXPECT_FALSE(cells[3].highlight);  // a miss without a rate
  EXPECT_FALSE(cells[2].highlight);  // blank
  ASSERT_TRUE(mySimGoldFrameTakeaway(v));
  EXPECT_EQ(mySimGoldFrameTakeaway(v)->text,
            "1 questão com moldura dourada: errada, mas a maioria acerta.");
  const auto trend = mySimTrendPoints(v);
  ASSERT_EQ(trend.size(), 3u);
  // Earlier exams are numbered from 1 and the current one is labelled "agora". An entry without a
  // title gets a general word, except the current one, which has a line of its own.
  EXPECT_EQ(trend[0].label, "1");
  EXPECT_EQ(trend[0].lines, (std::vector<std::string>{"Primeiro"}));
  EXPECT_EQ(trend[1].lines, (std::vector<std::string>{"simulado"}));
  EXPECT_EQ(trend[2].label, "agora");
  EXPECT_TRUE(trend[2].highlight);
  EXPECT_EQ(trend[2].lines, (std::vector<std::string>{"este simulado"}));

  const auto facts = mySimHeroFacts(v);
  ASSERT_EQ(facts.size(), 2u);
  // 16 is (10 + 31 + 9) / 3 in whole division; the blank adds neither time nor count, or the pace
  // would drop to 12.
  EXPECT_EQ(facts[0].text, "Ritmo de leitura: 16s");
  EXPECT_EQ(facts[1].text, "1 em branco");
  EXPECT_EQ(mySimReviewReason(v.questions()[1]), "80% das pessoas acertam · você marcou C · 31s");
  // Parts without data are skipped along with their separator, so a miss with neither rate nor
  // chosen option shrinks to its time. The tone is red for a miss most people get right and amber
  // when no rate is known.
  EXPECT_EQ(mySimReviewReason(v.questions()[3]), "9s");
  EXPECT_EQ(mySimReviewTone(v.questions()[1]), kRed);
  EXPECT_EQ(mySimReviewTone(v.questions()[3]), kAmber);
}

TEST(StatsRulesMyExam, TrendExpectationAndSourceNote) {
  auto none = rulesView("");
  EXPECT_EQ(mySimTrendTakeaway(none).text, "Ainda não dá para comparar com sua média.");
  EXPECT_EQ(mySimSourceNote(none), "");

  // The delta is signed, but the sentence prints 12 and puts the direction into words. The figures
  // agree with the view's score: 25 - 37 = -12.
  auto below = rulesView(R"({"personal":{"delta_vs_avg":-12,"previous_avg":37}})");
  EXPECT_EQ(mySimTrendTakeaway(below).text,
            "Este foi 12 pontos abaixo da média dos seus anteriores (37%).");
  // Zero has its own sentence, counts as good, and works without previous_avg since no average is
  // quoted.
  auto even = rulesView(R"({"personal":{"delta_vs_avg":0}})");
  EXPECT_EQ(mySimTrendTakeaway(even).text, "Exatamente na média dos seus anteriores.");
  EXPECT_EQ(mySimTrendTakeaway(even).kind, TakeawayKind::good);

  // No delta is given, so it comes from the score less the expectation, 25 - 25. Zero is a real
  // result here and must not be taken for a missing one. One of the two rates lacks the community
  // source, so the detail calls the figure an estimate.
  auto onTarget = rulesView(R"({"difficulty":{"expected_pct":25},"questions":[
      {"order":1,"global_pct":60,"global_source":"comunidade"},{"order":2,"global_pct":50}]})");
  EXPECT_EQ(mySimExpectationDelta(onTarget), 0);
  EXPECT_EQ(mySimExpectationTakeaway(onTarget).text,
            "Você ficou exatamente no esperado para esta prova.");
  EXPECT_EQ(mySimExpectationTakeaway(onTarget).detail,
            "Estimado pela dificuldade catalogada, a base de respostas ainda está crescendo.");
  // Every rate here comes from the community, which changes the detail to the stronger wording.
  auto under = rulesView(R"({"difficulty":{"expected_pct":40,"delta":-15},"questions":[
      {"order":1,"global_pct":60,"global_source":"comunidade"}]})");
  EXPECT_EQ(mySimExpectationTakeaway(under).text,
            "Você ficou 15 pontos abaixo do esperado para uma prova deste nível.");
  EXPECT_EQ(mySimExpectationTakeaway(under).detail, "Baseado em quem já respondeu estas questões.");
}

TEST(StatsRulesMyExam, QuestionDetailFacts) {
  // A blank question has a result but no row for an answer. The flag set to false also removes the
  // key, which leaves only the result.
  MySimQuestion blank;
  blank.order = 3;
  blank.correctLabel = "B";
  auto sheet = questionFacts(blank, true);
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet[0].label, "Resultado");
  EXPECT_EQ(sheet[0].value, "Em branco");
  EXPECT_EQ(sheet[1].label, "Gabarito");
  EXPECT_EQ(questionFacts(blank, false).size(), 1u);

  MySimQuestion q;
  q.answered = true;
  q.selectedLabel = "A";
  // Zero seconds counts as not measured, for the user and for the room, so neither time gets a row
  // in the list below.
  q.seconds = 0;
  q.roomAvgSeconds = 0;
  q.roomPct = 40;
  q.group = "calculo";
  q.difficulty = 7;
  q.globalPct = 55;
  auto rows = questionFacts(q, true);
  std::vector<std::string> labels;
  for (const auto& f : rows) labels.push_back(f.label + "=" + f.value);
  // Comparing label and value as one list pins the order and the missing rows too. There is no key
  // row since correctLabel is unset, and the rate carries ≈ while it is only an estimate.
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Resultado=Você errou", "Sua resposta=A",
                                      "Acerto na sala=40%", "Assunto=Cálculo",
                                      "Dificuldade=Difícil (7 de 10)", "Acerto estimado=≈55%"}));
  // Once rated by the community the same 55 loses the ≈ and gets another label. The last two
  // checks count from the end, so they rely on the rate being last and the difficulty just before
  // it, here in its short form.
  q.communityRated = true;
  rows = questionFacts(q, false);
  EXPECT_EQ(rows.back().label, "Acerto geral");
  EXPECT_EQ(rows.back().value, "55%");
  EXPECT_EQ(rows[rows.size() - 2].value, "Difícil (7/10)");
}

}  // namespace
}  // namespace pexaro
