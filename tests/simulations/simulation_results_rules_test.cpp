// What the result screen shows of a result: the headline by score, medal and standing, the time
// texts, the facts, the next steps, the question strip's layout and its cap, the answer split and
// the celebration's once-only rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/widgets/results/result_rules.h"

namespace pexaro {
namespace {

namespace rc = result_colours;

SimulationResultModel resultsRulesModel(std::optional<int64_t> score,
                                        std::optional<int64_t> expected = {}) {
  SimulationResultModel r;
  r.scorePct = score;
  r.expectedPct = expected;
  r.total = 10;
  return r;
}

SimulationStanding resultsRulesStanding(int64_t rank, int64_t ranked,
                                        std::vector<SimulationPodiumEntry> podium = {}) {
  SimulationStanding s;
  s.rank = rank;
  s.rankedTotal = ranked;
  s.podium = std::move(podium);
  return s;
}

SimulationPodiumEntry resultsRulesEntry(std::string name, int64_t score, bool me,
                                        std::optional<int64_t> time = {}) {
  SimulationPodiumEntry e;
  e.name = std::move(name);
  e.userId = "u-" + e.name;
  e.scorePct = score;
  e.isMe = me;
  e.timeSpent = time;
  return e;
}

TEST(ResultHeadlineRule, ScoreBandsMedalsAndPlaces) {
  struct Case {
    const char* name;
    std::optional<int64_t> score;
    std::optional<std::string> medal;
    std::optional<SimulationStanding> standing;
    std::string mode;
    std::string title;
    Color colour;
  };
  const std::vector<Case> cases{
      {"80 is the top band", 80, {}, {}, "classic", "Mandou muito bem", rc::kGreen},
      {"79 is good", 79, {}, {}, "classic", "Bom resultado", rc::kGreen},
      {"60 is good", 60, {}, {}, "classic", "Bom resultado", rc::kGreen},
      {"40 is on the way", 40, {}, {}, "classic", "No caminho", rc::kAmber},
      {"39 is a review", 39, {}, {}, "classic", "Bora revisar", rc::kBlue},
      {"no score counts as 0", std::nullopt, {}, {}, "classic", "Bora revisar", rc::kBlue},
      {"a medal alone", 95, "gold", {}, "classic", "Medalha de ouro", rc::kGold},
      {"silver", 70, "silver", {}, "classic", "Medalha de prata", rc::kSilver},
      {"an unknown medal", 70, "platinum", {}, "classic", "Medalha de ", rc::kGrey},
      {"first in a room", 90, "gold", resultsRulesStanding(1, 5), "classic", "Você venceu a sala",
       rc::kGold},
      {"first in a duel",
       90,
       {},
       resultsRulesStanding(1, 2),
       "duel",
       "Você venceu o duelo",
       rc::kGold},
      {"duel lost",
       40,
       {},
       resultsRulesStanding(2, 2),
       "duel",
       "Não foi dessa vez",
       rc::kLightPurple},
      {"podium", 60, {}, resultsRulesStanding(3, 3), "classic", "Pódio: 3º de 3", rc::kSilver},
      {"second of two outside a duel",
       60,
       {},
       resultsRulesStanding(2, 2),
       "classic",
       "2º de 2 na sala",
       rc::kSilver},
      {"other places",
       50,
       {},
       resultsRulesStanding(5, 8),
       "lightning",
       "5º de 8 na sala",
       rc::kLightPurple},
  };
  for (const auto& c : cases) {
    SimulationResultModel r = resultsRulesModel(c.score);
    r.medal = c.medal;
    r.standing = c.standing;
    r.mode = c.mode;
    const ResultHeadline h = ResultHeadline::of(r);
    EXPECT_EQ(h.title, c.title) << c.name;
    EXPECT_EQ(h.colour, c.colour) << c.name;
  }
  // Medal and placement headlines share one icon; the score bands each have their own.
  SimulationResultModel medal = resultsRulesModel(90);
  medal.medal = "gold";
  SimulationResultModel placed = resultsRulesModel(50);
  placed.standing = resultsRulesStanding(4, 6);
  EXPECT_EQ(ResultHeadline::of(medal).icon, ResultHeadline::of(placed).icon);
  std::vector<char32_t> bandIcons;
  for (int64_t s : {85, 65, 45, 10})
    bandIcons.push_back(ResultHeadline::of(resultsRulesModel(s)).icon);
  std::sort(bandIcons.begin(), bandIcons.end());
  EXPECT_EQ(std::unique(bandIcons.begin(), bandIcons.end()), bandIcons.end());
}

TEST(ResultHeadlineRule, ExpectedLineTiesAndDuelSubtitle) {
  EXPECT_EQ(ResultHeadline::of(resultsRulesModel(70, 70)).subtitle,
            "70% numa prova em que se espera 70%.");
  EXPECT_EQ(ResultHeadline::of(resultsRulesModel(50, 62)).subtitle,
            "O esperado nesta prova era 62%. Dá para buscar.");
  EXPECT_EQ(ResultHeadline::of(resultsRulesModel(90)).subtitle, std::nullopt);

  SimulationResultModel tie = resultsRulesModel(80, 60);
  tie.standing = resultsRulesStanding(1, 4);
  tie.standing->scoreTie = true;
  tie.standing->tieGapSeconds = 95;
  EXPECT_EQ(ResultHeadline::of(tie).subtitle,
            "Empate em 80%. Você terminou 1min 35s antes e levou o desempate.");
  tie.standing->scoreTie = false;
  EXPECT_EQ(ResultHeadline::of(tie).subtitle, "80% numa prova em que se espera 60%.");

  SimulationResultModel lost = resultsRulesModel(30, 60);
  lost.mode = "duel";
  lost.standing = resultsRulesStanding(2, 2);
  EXPECT_EQ(ResultHeadline::of(lost).subtitle, "A revanche sai num toque, com questões novas.");
}

TEST(ResultTexts, TimesChipsAndFacts) {
  for (auto [s, text] : std::vector<std::pair<int64_t, std::string>>{{0, "0s"},
                                                                     {59, "59s"},
                                                                     {60, "1min"},
                                                                     {95, "1min 35s"},
                                                                     {3599, "59min 59s"},
                                                                     {3600, "1h"},
                                                                     {5400, "1h30"}})
    EXPECT_EQ(resultFmtTime(s), text) << s;

  SimulationResultModel r = resultsRulesModel(70, 75);
  r.correct = 7;
  r.timeSpent = 605;
  r.xpEarned = 90;
  r.placement = 2;
  r.placementXp = 20;
  for (int i = 1; i <= 8; ++i) r.answers.push_back({i, i <= 7, std::nullopt});
  const auto chips = resultHeroChips(r);
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_EQ(chips[0].text, "+90 XP");
  EXPECT_TRUE(chips[0].emphasised);
  EXPECT_EQ(chips[0].tooltip, "Inclui +20 XP por ficar em 2º na sala");
  EXPECT_EQ(chips[1].text, "10min 5s");
  EXPECT_EQ(chips[1].tooltip, "Tempo de prova. 1min 1s por questão, em média.");

  const auto facts = resultFacts(r);
  EXPECT_EQ(facts[0].value, "1min 1s");
  EXPECT_EQ(facts[1].value, "88%");  // 7 of 8 marked
  EXPECT_EQ(facts[1].hint, "7 certas em 8 marcadas");
  EXPECT_EQ(facts[1].colour, rc::kGreen);
  EXPECT_EQ(facts[2].value, "-5");
  EXPECT_EQ(facts[2].colour, rc::kRed);
  EXPECT_EQ(facts[2].hint, "Esperado: 75%");

  SimulationResultModel empty = resultsRulesModel(0);
  empty.total = 0;
  const auto none = resultFacts(empty);
  EXPECT_EQ(none[0].value, "–");
  EXPECT_EQ(none[1].value, "–");
  EXPECT_EQ(none[1].hint, "Nenhuma marcada");
  EXPECT_EQ(none[2].value, "–");
  EXPECT_EQ(none[2].hint, "Sem referência para esta prova");
  EXPECT_TRUE(resultHeroChips(empty).empty());

  SimulationResultModel even = resultsRulesModel(60, 60);
  EXPECT_EQ(resultFacts(even)[2].value, "+0");
  EXPECT_EQ(resultFacts(even)[2].colour, rc::kGreen);
}

TEST(ResultStanding, MedalChipPodiumAndVersus) {
  SimulationResultModel r = resultsRulesModel(55);
  r.medal = "bronze";
  EXPECT_FALSE(resultShowsMedalChip(r));
  r.standing = resultsRulesStanding(
      4, 6,
      {resultsRulesEntry("Ana", 90, false), resultsRulesEntry("Bia", 80, false),
       resultsRulesEntry("Caio", 70, false)});
  EXPECT_TRUE(resultShowsMedalChip(r));
  EXPECT_FALSE(resultUsesVersus(r));
  const PodiumData p = resultPodium(*r.standing, 55);
  EXPECT_EQ(p.header, "PÓDIO · 6 NA SALA");
  ASSERT_EQ(p.rows.size(), 3u);
  ASSERT_TRUE(p.meRow);
  EXPECT_EQ(p.meRow->position, 4);
  EXPECT_EQ(p.meRow->name, "Você");
  EXPECT_EQ(resultPodiumName(*p.meRow), "Você");
  EXPECT_EQ(p.meRow->score, 55);

  SimulationStanding mine = resultsRulesStanding(
      2, 3, {resultsRulesEntry("Ana", 90, false), resultsRulesEntry("Lia", 80, true)});
  const PodiumData p2 = resultPodium(mine, 80);
  EXPECT_FALSE(p2.meRow);
  EXPECT_EQ(resultPodiumName(p2.rows[1]), "Lia (você)");

  // Two ranked outside a duel: the scoreboard; the rival wins when the student is not first.
  SimulationResultModel pair = resultsRulesModel(50);
  pair.standing = resultsRulesStanding(
      2, 2, {resultsRulesEntry("Rafa", 70, false, 300), resultsRulesEntry("Lia", 50, true, 420)});
  EXPECT_TRUE(resultUsesVersus(pair));
  const VersusData v = resultVersus(*pair.standing);
  EXPECT_EQ(v.me.name, "Lia");
  EXPECT_EQ(v.rival.name, "Rafa");
  EXPECT_FALSE(v.meWon);
  pair.standing->podium.pop_back();
  EXPECT_FALSE(resultUsesVersus(pair)) << "a podium of one is no scoreboard";
}

TEST(ResultNextStepRules, RematchPracticeAndWording) {
  SimulationResultModel solo = resultsRulesModel(100);
  solo.total = 2;
  solo.correct = 2;
  solo.answers = {{1, true, {}}, {2, true, {}}};
  EXPECT_FALSE(resultIsMulti(solo));
  EXPECT_FALSE(resultHasMisses(solo));
  solo.total = 3;  // one blank
  EXPECT_TRUE(resultHasMisses(solo));
  solo.total = 2;
  solo.answers[1].isCorrect = false;
  EXPECT_TRUE(resultHasMisses(solo));

  SimulationResultModel room = resultsRulesModel(50);
  room.membersTotal = 3;
  EXPECT_TRUE(resultIsMulti(room));
  EXPECT_EQ(resultRematchSubtitle(room), "Prova nova, mesma turma. Quem jogou recebe o convite.");
  room.mode = "duel";
  EXPECT_EQ(resultRematchSubtitle(room),
            "Outro duelo, questões novas. Seu rival recebe o convite.");
}

TEST(ResultStripRules, CellWidthRule) {
  struct Case {
    int64_t n;
    double width;
    bool wrap;
    double cell;
    double bar;
  };
  for (const Case& c : std::vector<Case>{
           {40, 1279, true, 34, 44},   // 32 x 40 does not fit
           {40, 1280, false, 26, 72},  // (1280 - 234) / 40 = 26.15
           {10, 1000, false, 56, 72},  // clamped to 56
           {10, 320, false, 26.6, 72},
           {0, 800, true, 34, 44},
       }) {
    const StripLayout l = resultStripLayout(c.n, c.width);
    EXPECT_EQ(l.wrap, c.wrap) << c.n << " in " << c.width;
    EXPECT_NEAR(l.cellWidth, c.cell, 0.2) << c.n << " in " << c.width;
    EXPECT_EQ(l.barHeight, c.bar) << c.n << " in " << c.width;
  }
}

TEST(ResultStripRules, CellsTooltipsAndTheCap) {
  SimulationResultModel r = resultsRulesModel(50);
  r.total = 5;
  r.answers = {{1, true, {}}, {3, false, {}}, {0, true, {}}, {9, true, {}}};
  const auto states = resultCellStates(r);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states[0], ResultCellState::right);
  EXPECT_EQ(states[1], ResultCellState::blank);
  EXPECT_EQ(states[2], ResultCellState::wrong);
  EXPECT_EQ(resultCellColour(states[1]), rc::kGrey);

  // A total no exam has is not a count to allocate for.
  r.total = 2'000'000'000;
  EXPECT_EQ(resultCellStates(r).size(), static_cast<size_t>(kResultStripMaxQuestions));
  r.total = -4;
  EXPECT_TRUE(resultCellStates(r).empty());
  EXPECT_EQ(resultStripCount(90), 90);

  EXPECT_EQ(resultCellTooltip(2, ResultCellState::blank, {}, {}), "Questão 2: em branco");
  EXPECT_EQ(resultCellTooltip(7, ResultCellState::wrong, 43, 61),
            "Questão 7: errada · 43% da sala acertou · esperado 61%");
  // Only a room's bars speak of the room: a solo result compares with the expected marks.
  EXPECT_EQ(resultStripSubtitle(false, false), "Toque numa questão para ver no gabarito.");
  EXPECT_EQ(resultStripSubtitle(true, true), "Errou junto com a sala ou só você? A barra conta.");
  EXPECT_EQ(resultStripSubtitle(true, false), "Errou junto com a sala ou só você? A barra conta.");
  EXPECT_EQ(resultStripSubtitle(false, true),
            "Errou onde quase todo mundo erra ou só você? O traço conta.");

  const StripBarGeometry none = resultStripBar(20, 40, 0, -5);
  EXPECT_FALSE(none.fillTop) << "0% of the room draws no fill";
  EXPECT_DOUBLE_EQ(*none.tickY, 40) << "an expectation below 0 sits on the bottom";
  EXPECT_DOUBLE_EQ(*resultStripBar(20, 40, 140, {}).fillTop, 0) << "above 100 fills the track";
  EXPECT_DOUBLE_EQ(resultStripBar(20, 40, 50, {}).trackX, 6);
}

TEST(ResultAnswerSplitRule, CountsWeightsAndWords) {
  SimulationResultModel r = resultsRulesModel(50);
  r.total = 2;
  r.correct = 1;
  r.answers = {{1, true, {}}, {2, false, {}}};
  AnswerSplit s = resultAnswerSplit(r);
  EXPECT_EQ(s.blank, 0);
  ASSERT_EQ(s.segments.size(), 2u);
  EXPECT_EQ(s.segments[0].second, s.segments[1].second);
  EXPECT_EQ(resultSplitLabel(ResultCellState::right, 1), "1 certa");
  EXPECT_EQ(resultSplitLabel(ResultCellState::wrong, 1), "1 errada");
  EXPECT_EQ(resultSplitLabel(ResultCellState::blank, 0), "0 em branco");
  EXPECT_EQ(resultSplitLabel(ResultCellState::right, 0), "0 certas");

  // One right out of 2000 still shows a sliver; more answers than questions leave no blank.
  r.total = 2000;
  r.answers = {{1, true, {}}};
  s = resultAnswerSplit(r);
  EXPECT_EQ(s.segments.front().second, 1);
  EXPECT_EQ(s.segments.back().second, 1000);
  r.total = 1;
  r.answers = {{1, true, {}}, {2, false, {}}};
  EXPECT_EQ(resultAnswerSplit(r).blank, 0);
}

TEST(ResultCelebrationRule, ReasonAndOnce) {
  EXPECT_EQ(resultCelebrationReason(resultsRulesModel(80)), CelebrationReason::highScore);
  EXPECT_EQ(resultCelebrationReason(resultsRulesModel(79)), std::nullopt);
  EXPECT_EQ(resultCelebrationReason(resultsRulesModel(std::nullopt)), std::nullopt);

  SimCelebrationState state;
  EXPECT_FALSE(state.play(true, false, false)) << "no reason: nothing, not even the sound";
  EXPECT_FALSE(state.play(false, true, false)) << "not mounted";
  auto first = state.play(true, true, true);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->confetti) << "reduced motion keeps only sound and haptic";
  EXPECT_TRUE(first->sound);
  EXPECT_FALSE(state.play(true, true, false)) << "once in a life";

  const ConfettiConfig c = resultConfetti();
  EXPECT_EQ(c.particles, 18);
  EXPECT_EQ(c.frequency, 0);
  ASSERT_TRUE(c.direction);
  EXPECT_NEAR(*c.direction, 1.5708, 1e-3);

  int plays = 0;
  SimCelebrationController controller;
  controller.play();
  controller.setCallback([&] { ++plays; });
  controller.play();
  controller.clearCallback();
  controller.play();
  EXPECT_EQ(plays, 1);
}

TEST(ResultErrorView, MessagesByCode) {
  EXPECT_EQ(resultErrorLook("simulation_not_submitted").message,
            "Seus resultados ainda estão sendo processados.");
  EXPECT_TRUE(resultErrorLook("load_timeout").amber);
  EXPECT_EQ(resultErrorLook("network_error").message,
            "Sem conexão. Confere sua internet e tenta de novo.");
  EXPECT_EQ(resultErrorLook("unexpected_error").message, "Deu algum problema. Tenta de novo.");
  EXPECT_FALSE(resultErrorLook("unexpected_error").amber);
}

}  // namespace
}  // namespace pexaro
