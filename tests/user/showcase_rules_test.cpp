// The showcase boards', editors' and pickers' rules: record tiles and their conditions, rank and
// focus tiles, grid columns, medal counts, goal states, the editors' choices, maps and messages,
// and the two pickers' selections.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/study_day.h"
#include "features/user/profile/widgets/showcase/frame_ring_painters.h"
#include "features/user/profile/widgets/showcase/showcase_rules.h"
#include "pexaro_tree_paths.h"
#include "support/golden_picture.h"

namespace pexaro {
namespace {

namespace sc = showcase;

// Reduces items to their labels, so that one vector comparison checks both which records appear
// and in what order.
std::vector<std::string> labels(const std::vector<sc::RecordItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.label);
  return out;
}

// The cases sit at the edges of the format: 59 s is cut down to 0min, and minutes after the hour
// take two digits, as in 3660 s giving 1h01. Long times lose their minutes: 75660 s is 21 h and 1
// min but reads 21h, while 11100 s still reads 3h05.
TEST(ShowcaseFormats, FocusDurationsCountsAndDates) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {{59, "0min"},    {2700, "45min"}, {3600, "1h"},   {3660, "1h01"}, {10800, "3h"},
               {11100, "3h05"}, {72000, "20h"},  {75660, "21h"}, {97200, "27h"}};
  for (const auto& c : cases) EXPECT_EQ(sc::formatFocus(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(sc::ordinal(3), "3º");
  EXPECT_EQ(olympicNumber(1000), "1.000");
  EXPECT_EQ(olympicNumber(1234567), "1.234.567");
  EXPECT_EQ(sc::shortDate(DateTime::local(2025, 3, 7)), "07/03/25");
  EXPECT_EQ(sc::dayText(DateTime::local(2025, 3, 7)), "7 de mar");
  EXPECT_EQ(sc::monthText(DateTime::local(2025, 3, 1)), "mar 2025");
  // A missing date gives empty text, so callers need no check of their own before formatting one.
  EXPECT_EQ(sc::shortDate(std::nullopt), "");
}

// Each source may be null and then adds no items. The three objects are filled step by step and
// never reset, so later expectations depend on values set earlier in the test.
TEST(ShowcaseRecords, ItemsAppearOnlyWithTheirDataInTheirOrder) {
  ShowcaseStats stats;
  stats.questions = 12;
  auto only = sc::recordItems(nullptr, nullptr, &stats);
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].value, "12");
  EXPECT_EQ(only[0].label, "Questões respondidas");
  EXPECT_FALSE(only[0].note);
  // With 30 of 40 correct the note is 30 / 40 = 75%. Above, where only the number of questions was
  // set, the item had no note at all.
  stats.questions = 40;
  stats.correct = 30;
  EXPECT_EQ(sc::recordItems(nullptr, nullptr, &stats)[0].note, "75% de acerto");

  ShowcaseRecords r;
  // A streak of one day is not yet a record; the item starts at 2.
  r.longestStreak = 1;
  EXPECT_TRUE(sc::recordItems(&r, nullptr, nullptr).empty());
  r.longestStreak = 2;
  EXPECT_EQ(sc::recordItems(&r, nullptr, nullptr)[0].value, "2 dias");
  // The streak of 2 is still set, so finding the XP at index 0 also proves that the best day goes
  // ahead of the streak.
  r.bestDayXp = 1234567;
  EXPECT_EQ(sc::recordItems(&r, nullptr, nullptr)[0].value, "1.234.567 XP");

  ShowcaseFocus f;
  // The total appears from one full hour: 3599 s gives no item, 3600 s gives 1h.
  f.totalSeconds = 3599;
  EXPECT_TRUE(sc::recordItems(nullptr, &f, nullptr).empty());
  f.totalSeconds = 3600;
  f.totalSessions = 1200;
  auto total = sc::recordItems(nullptr, &f, nullptr);
  ASSERT_EQ(total.size(), 1u);
  EXPECT_EQ(total[0].value, "1h");
  EXPECT_EQ(total[0].note, "1.200 sessões");

  // These six fields join the four already set (best day, streak, total focus and questions),
  // which makes the ten labels below. The order is not source by source: the best day for
  // questions comes from r, yet follows the three focus records of f.
  r.bestWeekXp = 900;
  r.bestDayQuestions = 30;
  f.longestSessionSeconds = 5400;
  f.bestDaySeconds = 7200;
  f.bestMonthSeconds = 36000;
  stats.simulations = 2;
  EXPECT_EQ(labels(sc::recordItems(&r, &f, &stats)),
            (std::vector<std::string>{"Melhor dia", "Melhor semana", "Maior ofensiva",
                                      "Sessão mais longa", "Dia mais focado", "Mês mais focado",
                                      "Mais questões num dia", "De foco no total",
                                      "Questões respondidas", "Simulados feitos"}));
}

TEST(ShowcaseGlory, ContentRankTilesAndFocusTile) {
  EXPECT_FALSE(sc::gloryHasContent(std::nullopt, std::nullopt));
  ShowcaseRank rank;
  // A spot with neither a position nor a best is no content, so a rank object being present is not
  // enough to show the board.
  rank.state = RankSpot{};
  EXPECT_FALSE(sc::gloryHasContent(rank, std::nullopt));
  // A past best alone is enough, even with no current position.
  rank.state->best = 4;
  EXPECT_TRUE(sc::gloryHasContent(rank, std::nullopt));
  // The spot has no state code here, so the label is the generic word.
  EXPECT_EQ(sc::stateTileLabel(*rank.state), "Estado");
  ShowcaseFocus idle;
  EXPECT_FALSE(sc::gloryHasContent(std::nullopt, idle));
  // One ranked week makes the focus part count as content. The same object is used again further
  // down for the focus tile of someone outside this week's race.
  idle.weeksRanked = 1;
  EXPECT_TRUE(sc::gloryHasContent(std::nullopt, idle));

  // The current place is worse than the best one, so the tile leads with 7º and the note recalls
  // the best with its field size and date.
  RankSpot spot;
  spot.pos = 7;
  spot.best = 3;
  spot.bestOf = 900;
  spot.bestAt = DateTime::local(2025, 3, 7, 12);
  auto t = sc::rankTile(spot, true);
  EXPECT_EQ(t.main, "7º");
  EXPECT_EQ(t.note, "Já foi 3º de 900 em 07/03/25");
  EXPECT_EQ(t.number, Color(0xFFFFFFFF));

  // With no current position the best takes the main text, its field size moves to the total, and
  // the note keeps only the date. Second place colours both the number and the accent silver.
  RankSpot best;
  best.best = 2;
  best.bestOf = 40;
  best.bestAt = DateTime::local(2025, 3, 7, 12);
  t = sc::rankTile(best, false);
  EXPECT_EQ(t.main, "2º");
  EXPECT_EQ(t.total, "de 40");
  EXPECT_EQ(t.number, Color(0xFFC0C0C0));
  EXPECT_EQ(t.accent, Color(0xFFC0C0C0));
  EXPECT_EQ(t.note, "Melhor posição, em 07/03/25");

  // When the current place equals the best, the note says so instead of repeating the number, and
  // needs no date. The second argument picks the wording: true speaks to the profile's owner
  // ("Sua"), false to a visitor.
  RankSpot same;
  same.pos = 1;
  same.best = 1;
  EXPECT_EQ(sc::rankTile(same, true).note, "Sua melhor posição até hoje");
  EXPECT_EQ(sc::rankTile(same, false).note, "Melhor posição até hoje");
  EXPECT_EQ(sc::rankTile(same, false).accent, Color(0xFFECC855));

  // Without a place this week the line depends on who is looking: the owner is invited to join the
  // race, a visitor only reads that the person is out of it.
  auto ft = sc::focusTile(idle, true);
  EXPECT_FALSE(ft.place);
  EXPECT_EQ(ft.line, "Uma sessão já te põe na corrida");
  EXPECT_EQ(ft.notes, std::vector<std::string>{"1 semanas no ranking"});
  EXPECT_EQ(sc::focusTile(idle, false).line, "Fora da corrida desta semana");
  // Checks singular and plural in one note (1 vitória, 3 pódios) and that last week's result
  // becomes a second note, after the wins.
  ShowcaseFocus racing;
  racing.weekPos = 2;
  racing.weekOf = 40;
  racing.wins = 1;
  racing.podiums = 3;
  racing.lastWeek = ShowcaseFocusWeek{5, 38};
  ft = sc::focusTile(racing, true);
  EXPECT_EQ(ft.place, "2º");
  EXPECT_EQ(ft.line, "esta semana · de 40");
  EXPECT_EQ(ft.notes,
            (std::vector<std::string>{"1 vitória · 3 pódios", "Semana passada: 5º de 38"}));
}

// The widths straddle the points where a grid gains a column: records go from 2 to 3 at 420 and to
// 4 at 640. The picker's numbers fit width / 104 rounded down and held between 3 and 6: 419 gives
// 4, 520 gives 5, 250 still gives 3 and 1000 still gives 6.
TEST(ShowcaseGrids, ColumnsAndMedallionsFollowTheWidth) {
  struct Case {
    double width;
    int records, glory3, shelf, picker;
  } cases[] = {{250, 2, 1, 3, 3}, {380, 2, 1, 3, 3}, {419, 2, 1, 3, 4}, {420, 3, 1, 3, 4},
               {500, 3, 1, 3, 4}, {520, 3, 3, 4, 5}, {600, 3, 3, 4, 5}, {639, 3, 3, 4, 6},
               {640, 4, 3, 5, 6}, {800, 4, 3, 6, 6}, {1000, 4, 3, 6, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(sc::recordColumns(c.width), c.records) << c.width;
    EXPECT_EQ(sc::gloryColumns(c.width, 3), c.glory3) << c.width;
    EXPECT_EQ(sc::shelfGrid(c.width).columns, c.shelf) << c.width;
    EXPECT_EQ(sc::pickerGrid(c.width).columns, c.picker) << c.width;
  }
  // Two tiles get two columns at a width where three tiles get three, so no column is left empty.
  EXPECT_EQ(sc::gloryColumns(600, 2), 2);
  // A cell is the width divided by the columns: 380 / 3 = 126.67. The medallion of 76 is 60% of
  // that cell, but at 1000 px 60% of 166.67 would be 100 and 92 is expected, so its size has an
  // upper limit.
  EXPECT_NEAR(sc::shelfGrid(380).cell, 126.67, 0.01);
  EXPECT_EQ(sc::shelfGrid(380).medallion, 76);
  EXPECT_NEAR(sc::shelfGrid(1000).cell, 166.67, 0.01);
  EXPECT_EQ(sc::shelfGrid(1000).medallion, 92);
  EXPECT_NEAR(sc::pickerGrid(250).cell, 83.33, 0.01);
  EXPECT_EQ(sc::pickerGrid(520).cell, 104);
}

// Builds an achievement with just the fields that the shelf and picker rules are tested on. It is
// unlocked unless the caller says otherwise.
Achievement emblem(const std::string& id, EmblemTier tier, double rarity, bool unlocked = true) {
  Achievement a;
  a.id = id;
  a.tier = tier;
  a.rarity = rarity;
  a.isUnlocked = unlocked;
  return a;
}

TEST(ShowcaseShelf, SlotsHighlightFooterAndCollection) {
  ShowcaseAchievements b;
  // Three slots with one emblem leave two empty places, and only the owner sees them. Once the
  // shelf is not pinned the owner sees none either, as the emblems are then an automatic choice.
  b.slots = 3;
  b.pinned = true;
  b.showcase = {emblem("a", EmblemTier::raro, 10)};
  EXPECT_EQ(sc::shelfEmptySlots(b, true), 2);
  EXPECT_EQ(sc::shelfEmptySlots(b, false), 0);
  b.pinned = false;
  EXPECT_EQ(sc::shelfEmptySlots(b, true), 0);
  EXPECT_EQ(sc::shelfFooterCaption(false),
            "Mostrando os seus mais raros. Fixe os que você quer mostrar.");
  EXPECT_EQ(sc::shelfFooterButton(false), "Escolher");
  EXPECT_EQ(sc::shelfFooterButton(true), "Trocar");
  // Ten slots and no emblems would leave ten gaps, but six is the most that is shown.
  b.pinned = true;
  b.slots = 10;
  b.showcase.clear();
  EXPECT_EQ(sc::shelfEmptySlots(b, true), 6);

  // Common and rare emblems do not highlight the shelf; adding one mythic does, whatever its place
  // in the list.
  b.showcase = {emblem("a", EmblemTier::comum, 50), emblem("b", EmblemTier::raro, 10)};
  EXPECT_FALSE(sc::shelfHighlighted(b));
  b.showcase.push_back(emblem("c", EmblemTier::mitico, 1));
  EXPECT_TRUE(sc::shelfHighlighted(b));

  // An empty catalogue gives 0 instead of dividing zero by zero.
  EXPECT_EQ(sc::collectionFraction(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(sc::collectionFraction(12, 80), 0.15);
  // A board with no emblems is hidden from visitors but stays visible to its owner.
  ShowcaseAchievements visitorEmpty;
  EXPECT_FALSE(sc::shelfShown(visitorEmpty, false));
  EXPECT_TRUE(sc::shelfShown(visitorEmpty, true));
  EXPECT_FALSE(sc::achievementsBoardShown(visitorEmpty));
}

TEST(ShowcaseEmblemPicker, PickOrderCapAndSorting) {
  // A stored pick longer than the cap is cut from the end, keeping its order; a cap of zero leaves
  // nothing.
  EXPECT_EQ(sc::initialEmblemPick({"a", "b", "c", "d"}, 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(sc::initialEmblemPick({"a"}, 0).empty());
  std::vector<std::string> picked{"A", "B", "C"};
  // Toggling a picked emblem removes it and closes the gap, and a new one goes to the end. The
  // list is therefore in order of picking, and B would not return to its old place.
  sc::toggleEmblem(picked, "B", 3);
  EXPECT_EQ(picked, (std::vector<std::string>{"A", "C"}));
  sc::toggleEmblem(picked, "D", 3);
  EXPECT_EQ(picked, (std::vector<std::string>{"A", "C", "D"}));
  sc::toggleEmblem(picked, "E", 3);  // full: nothing changes
  EXPECT_EQ(picked, (std::vector<std::string>{"A", "C", "D"}));
  std::vector<std::string> none;
  // With a cap of zero even the first pick is refused.
  sc::toggleEmblem(none, "A", 0);
  EXPECT_TRUE(none.empty());

  // The input is out of order on purpose. The locked emblem is dropped although its tier is
  // mythic; the rest go from the highest tier down, and within a tier the lower rarity number
  // comes first, so 4 precedes 30.
  auto owned = sc::ownedEmblems(
      {emblem("common", EmblemTier::comum, 80), emblem("locked", EmblemTier::mitico, 1, false),
       emblem("epic-common", EmblemTier::epico, 30), emblem("epic-rare", EmblemTier::epico, 4),
       emblem("legend", EmblemTier::lendario, 2)});
  std::vector<std::string> ids;
  for (const auto& a : owned) ids.push_back(a.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"legend", "epic-rare", "epic-common", "common"}));
}

// Builds an olympiad goal relative to the current study day. An empty result means none declared
// yet, and an empty examInDays leaves the goal without a next exam.
ProfileGoal olympiadGoal(GoalTarget target, std::optional<MedalResult> result,
                         std::optional<int> examInDays, int year) {
  ProfileGoal g;
  g.isOlympiad = true;
  g.year = year;
  g.olympiad = OlympiadRef{"o1", "OBMEP", "Olimpíada de Matemática", "obmep"};
  g.targetResult = target;
  g.result = result;
  // The exam is placed one hour into the wanted day, so 12 becomes 12 * 24 + 1 = 289 hours from
  // today's value and still counts as 12 days. The cast to int64_t comes first because the product
  // in microseconds does not fit in 32 bits.
  if (examInDays)
    g.nextExam =
        NextExam{StudyDay::today().addUs((int64_t(*examInDays) * 24 + 1) * 3600 * 1000000)};
  return g;
}

TEST(ShowcaseOlympicsBoard, SectionsSummaryAndGoalStates) {
  // Goals and medals are absent here, not merely empty. The owner's board still counts as having
  // content, but neither section is drawn.
  ShowcaseOlympics none;
  EXPECT_TRUE(sc::olympicsHasContent(none, true));
  EXPECT_FALSE(sc::olympicsHasContent(none, false));
  EXPECT_FALSE(sc::goalsSectionShown(none, true));
  EXPECT_FALSE(sc::medalsSectionShown(none, true));

  ShowcaseOlympics b;
  // Lists that are present but empty differ from absent ones: the owner now gets the goals section
  // and the offer of a new goal, while a visitor still has nothing to see.
  b.goals = std::vector<ProfileGoal>{};
  b.medals = std::vector<OlympicMedal>{};
  EXPECT_TRUE(sc::goalsSectionShown(b, true));
  EXPECT_FALSE(sc::medalsSectionShown(b, false));
  EXPECT_FALSE(sc::olympicsHasContent(b, false));
  EXPECT_TRUE(sc::offersNewGoal(b, true));
  // The limit is three goals: with two the owner may add another, with three the offer goes away.
  // A visitor gets no offer even below the limit.
  b.goals->resize(2);
  EXPECT_TRUE(sc::offersNewGoal(b, true));
  EXPECT_FALSE(sc::offersNewGoal(b, false));
  b.goals->resize(3);
  EXPECT_FALSE(sc::offersNewGoal(b, true));

  auto medal = [](MedalResult r) {
    OlympicMedal m;
    m.result = r;
    return m;
  };
  // Participation and qualification are results but not medals, so the summary stays empty even
  // though the list is not.
  b.medals = {medal(MedalResult::participacao), medal(MedalResult::classificado)};
  EXPECT_TRUE(sc::medalSummary(b).empty());
  // The silver comes first in the input, yet the summary starts with gold: equal results are
  // counted together and listed from best to worst, giving 2 gold, 1 silver and 1 mention.
  b.medals = {medal(MedalResult::prata), medal(MedalResult::ouro), medal(MedalResult::ouro),
              medal(MedalResult::mencao)};
  const auto summary = sc::medalSummary(b);
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(sc::medalSummaryText(summary[0].first, summary[0].second), "2 ouros");
  EXPECT_EQ(sc::medalSummaryText(summary[1].first, summary[1].second), "1 prata");
  EXPECT_EQ(sc::medalSummaryText(summary[2].first, summary[2].second), "1 menção");
  EXPECT_EQ(sc::medalSummaryText(MedalResult::bronze, 3), "3 bronzes");
  EXPECT_EQ(sc::medalSummaryText(MedalResult::mencao, 2), "2 menções");

  const int year = StudyDay::today().fields().year;
  // Declared below the target: still open, in the goal's colour, counting down.
  auto below = sc::goalCardState(olympiadGoal(GoalTarget::ouro, MedalResult::prata, 12, year));
  EXPECT_FALSE(below.done);
  EXPECT_NE(below.colour, Color(0xFF4CAF50));
  EXPECT_EQ(below.countdown, 12);
  // Silver beats the bronze target, so the goal is done, turns green and drops its countdown
  // although the exam is still 12 days away.
  auto reached = sc::goalCardState(olympiadGoal(GoalTarget::bronze, MedalResult::prata, 12, year));
  EXPECT_TRUE(reached.done);
  EXPECT_EQ(reached.colour, Color(0xFF4CAF50));
  EXPECT_FALSE(reached.countdown);
  auto expired =
      sc::goalCardState(olympiadGoal(GoalTarget::ouro, std::nullopt, std::nullopt, year - 1));
  EXPECT_TRUE(expired.expired);
  EXPECT_FALSE(expired.countdown);

  // A numeric goal is done on reaching its target exactly, 200 of 200, and then shows no progress
  // bar.
  ProfileGoal numeric;
  numeric.metric = GoalMetric::focusHours;
  numeric.year = year;
  numeric.targetValue = 200;
  numeric.progress = 200;
  auto done = sc::goalCardState(numeric);
  EXPECT_TRUE(done.done);
  EXPECT_FALSE(done.bar);
  // At 50 of 200 the goal is open again, so the bar returns and the colour is gold.
  numeric.progress = 50;
  EXPECT_TRUE(sc::goalCardState(numeric).bar);
  EXPECT_EQ(sc::goalCardState(numeric).colour, Color(0xFFECC855));

  using P = std::pair<std::string, std::optional<std::string>>;
  EXPECT_EQ(sc::countdownText(1), (P{"1", "dia"}));
  EXPECT_EQ(sc::countdownText(9), (P{"9", "dias"}));
  // Zero and past days both read HOJE with no unit, so a negative number is never printed.
  EXPECT_EQ(sc::countdownText(0), (P{"HOJE", std::nullopt}));
  EXPECT_EQ(sc::countdownText(-3), (P{"HOJE", std::nullopt}));
}

TEST(ShowcaseEditors, YearChipsValuesAndTheGoalMap) {
  // An olympiad goal gets four years even when the metric passed along is streak, which as a
  // metric goal has no year to choose. The xp goal gets just this year and the next.
  EXPECT_EQ(sc::goalYears(true, GoalMetric::streak, 2026),
            (std::vector<int>{2026, 2027, 2028, 2029}));
  EXPECT_EQ(sc::goalYears(false, GoalMetric::xp, 2026), (std::vector<int>{2026, 2027}));
  EXPECT_TRUE(sc::goalYears(false, GoalMetric::streak, 2026).empty());
  EXPECT_TRUE(sc::goalYears(false, GoalMetric::level, 2026).empty());
  // Medals look backwards: this year and the twelve before it, newest first.
  const auto medals = sc::medalYears(2026);
  ASSERT_EQ(medals.size(), 13u);
  EXPECT_EQ(medals.front(), 2026);
  EXPECT_EQ(medals.back(), 2014);

  // A new goal: olympiad, bronze, this year, not ready until an olympiad is chosen.
  sc::GoalDraft d = sc::GoalDraft::fresh(2026);
  EXPECT_TRUE(d.olympiadKind);
  EXPECT_EQ(d.target, GoalTarget::bronze);
  EXPECT_FALSE(d.ready());
  d.year = 2029;
  d.olympiadKind = false;
  // A metric goal needs no olympiad, so changing the kind makes the same draft ready at once with
  // its default metric and value.
  EXPECT_TRUE(d.ready());
  EXPECT_EQ(d.metric, GoalMetric::focusHours);
  EXPECT_EQ(d.value, 100);
  // Choosing a metric replaces the value with that metric's default, since 100 hours means nothing
  // as XP. The default for xp is 20000, the second of the offered values and not the first.
  d.chooseMetric(GoalMetric::xp);
  EXPECT_EQ(sc::metricValues(GoalMetric::xp), (std::vector<int64_t>{5000, 20000, 50000, 100000}));
  EXPECT_EQ(d.value, 20000);
  // Choosing the metric that is already selected also resets the value, from 100000 back to 20000.
  d.value = 100000;
  d.chooseMetric(GoalMetric::xp);
  EXPECT_EQ(d.value, 20000);
  // The year chosen on the olympiad goal stays, unshown, and is sent; keys in the wire's order.
  Json map = d.toMap();
  EXPECT_EQ(map.dump(), R"({"kind":"metric","year":2029,"metric":"xp","target_value":20000})");
  // Streak offers no year chips at all, yet the year stays in the map.
  d.chooseMetric(GoalMetric::streak);
  EXPECT_EQ(d.toMap()["year"], 2029);

  // The goal's own year, 2027, must win over the current year passed to the draft. An edited goal
  // also sends its id, and only the olympiad's id goes out, not its names.
  ProfileGoal g = olympiadGoal(GoalTarget::ouro, std::nullopt, std::nullopt, 2027);
  g.id = "g1";
  sc::GoalDraft edit = sc::GoalDraft::of(g, 2026);
  ASSERT_TRUE(edit.ready());
  EXPECT_EQ(
      edit.toMap().dump(),
      R"({"id":"g1","kind":"olympiad","year":2027,"olympiad_id":"o1","target_result":"ouro"})");
  // Switching an edited goal's kind starts from the defaults for what it never had.
  edit.olympiadKind = false;
  EXPECT_EQ(edit.metric, GoalMetric::focusHours);
  EXPECT_EQ(edit.value, 100);
}

TEST(ShowcaseEditors, EveryCodeHasItsMessage) {
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
      {"goal_limit", "Você já tem 3 objetivos. Apague um para criar outro."},
      {"goal_duplicate", "Esse objetivo já está no seu perfil."},
      {"result_limit", "A estante chegou no limite de 40 resultados."},
      {"invalid_year", "Esse ano não vale para isso."},
      {"invalid_olympiad", "Essa olimpíada não está disponível."},
      {"invalid_target", "Escolha um alvo dentro do limite."},
      {"rate_limited", "Muitas mudanças em pouco tempo. Tenta daqui a pouco."},
      {"network_error", "Sem conexão. Tenta de novo."},
      {"error", "Não deu pra salvar agora."},
      {"unknown", "Não deu pra salvar agora."},
      {"GOAL_LIMIT", "Não deu pra salvar agora."},
  };
  // The rows error, unknown and GOAL_LIMIT share the generic text. The last one shows that codes
  // are compared with their case, so a code in capitals is treated as unknown.
  for (const auto& c : cases) EXPECT_EQ(sc::errorText(c.code), c.message) << c.code;
}

TEST(ShowcaseEditors, AnEditedResultMovedElsewhereReplacesTheOldOne) {
  OlympicMedal m;
  m.id = "r1";
  m.olympiad = OlympiadRef{"obf", "OBF", "Física", "obf"};
  m.year = 2024;
  m.result = MedalResult::bronze;
  sc::MedalDraft d = sc::MedalDraft::of(m);
  EXPECT_TRUE(d.ready());
  d.result = MedalResult::prata;
  EXPECT_FALSE(d.movesExisting());  // the same row takes the new result
  // The draft remembers the olympiad and year it was loaded with. Those two identify the result,
  // so changing either means the old entry must be replaced.
  d.year = 2025;
  EXPECT_TRUE(d.movesExisting());
  // The year goes back to its first value so that only the olympiad differs, proving that one
  // change is enough.
  d.year = 2024;
  d.olympiad = OlympiadRef{"obmep", "OBMEP", "Matemática", "obmep"};
  EXPECT_TRUE(d.movesExisting());
  // A draft that was not loaded from a medal has nothing to replace, so no choice of olympiad
  // makes it a move.
  sc::MedalDraft fresh = sc::MedalDraft::fresh(2026);
  EXPECT_FALSE(fresh.ready());
  fresh.olympiad = m.olympiad;
  fresh.result = MedalResult::ouro;
  EXPECT_TRUE(fresh.ready());
  EXPECT_FALSE(fresh.movesExisting());
}

Olympiad olympiad(const std::string& id, const std::string& shortName, const std::string& name,
                  bool active = true) {
  Olympiad o;
  o.id = id;
  o.shortName = shortName;
  o.name = name;
  o.active = active;
  return o;
}

TEST(ShowcaseOlympiadList, ActiveSortedFoldedSearchAndFeaturedOrder) {
  // The inactive entry is dropped and the rest are sorted by short name with case counting:
  // capitals come before small letters, so obmep ends up after OBQ. Ignoring case would put it
  // between OBA and OBQ.
  auto list = sc::pickableOlympiads(
      {olympiad("3", "OBQ", "Química"), olympiad("1", "obmep", "Minúsculas"),
       olympiad("2", "OBA", "Astronomia e Astronáutica"), olympiad("4", "OBF", "Física", false)});
  std::vector<std::string> order;
  for (const auto& o : list) order.push_back(o.shortName);
  EXPECT_EQ(order, (std::vector<std::string>{"OBA", "OBQ", "obmep"}));
  const Olympiad obmep = olympiad("9", "OBMEP", "Olimpíada Brasileira de Matemática");
  // The queries cover trimming of spaces, folding of case and accents, and matching in either the
  // short or the full name. An empty query matches too, so the list is complete before anything is
  // typed.
  for (const char* q : {"obmep", "  OBMEP ", "matematica", "MATEMÁTICA", "olimpiada", ""})
    EXPECT_TRUE(sc::olympiadMatches(q, obmep)) << q;
  EXPECT_FALSE(sc::olympiadMatches("física", obmep));

  auto ref = [](const char* id) { return OlympiadRef{id, id, id, id}; };
  std::vector<OlympiadRef> picked;
  // The second A removes the first, leaving B and C, and then D goes to the end.
  for (const char* id : {"A", "B", "C", "A", "D"}) sc::toggleFeatured(picked, ref(id));
  std::vector<std::string> ids;
  for (const auto& o : picked) ids.push_back(o.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"B", "C", "D"}));
  sc::toggleFeatured(picked, ref("E"));
  sc::toggleFeatured(picked, ref("F"));  // a fifth is refused
  EXPECT_EQ(picked.size(), 4u);
  EXPECT_EQ(sc::ofText(2, 4), "2 de 4");
}

TEST(ShowcaseHero, StatCellsFromTheHeadlineStreakAndFollowers) {
  ProfileShowcase d;
  RankSpot national;
  national.pos = 3;
  national.of = 900;
  d.rank = ShowcaseRank{national, std::nullopt};
  d.identity.followers = 1;
  auto cells = sc::heroStats(d);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].value, "#3");
  EXPECT_EQ(cells[0].label, "no Brasil");
  EXPECT_EQ(cells[0].colour, Color(0xFFECC855));
  EXPECT_EQ(cells[1].label, "seguidor");
  EXPECT_EQ(cells[2].label, "seguindo");

  // The state spot is better both by place and by share, 4 of 40 against 300 of 900, so it takes
  // the headline from the national one. Fourth place is drawn in white, where third place above
  // was gold.
  RankSpot state;
  state.code = "SP";
  state.pos = 4;
  state.of = 40;
  national.pos = 300;
  d.rank = ShowcaseRank{national, state};
  // The label is singular for exactly one follower; zero and two both take the plural.
  d.identity.followers = 0;
  cells = sc::heroStats(d);
  EXPECT_EQ(cells[0].value, "#4");
  EXPECT_EQ(cells[0].label, "no SP");
  EXPECT_EQ(cells[0].colour, Color(0xFFFFFFFF));
  EXPECT_EQ(cells[1].label, "seguidores");
  d.identity.followers = 2;
  EXPECT_EQ(sc::heroStats(d)[1].label, "seguidores");

  // A streak counts only while alive: two study days without activity end it.
  d.rank.reset();
  ShowcaseStreak streak;
  streak.current = 9;
  // The offset is two whole days back, and the LL suffix keeps the product in 64 bits. With the
  // rank cleared and the streak over, only the followers and following cells remain.
  streak.lastActivity = StudyDay::today().addUs(-2LL * 86400 * 1000000);
  d.streak = streak;
  EXPECT_EQ(sc::heroStats(d).size(), 2u);
  // Activity an hour into today revives the same streak of 9, which takes the first cell that the
  // rank had before.
  d.streak->lastActivity = StudyDay::today().addUs(3600LL * 1000000);
  cells = sc::heroStats(d);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].value, "9");
  EXPECT_EQ(cells[0].label, "ofensiva");
  EXPECT_EQ(cells[0].colour, Color(0xFFFF9600));
}

TEST(ShowcaseHero, TitleColourFollowsLeagueTierOrGold) {
  ShowcaseIdentity id;
  EXPECT_EQ(sc::titleColour(id), Color(0xFFECC855));
  // The league title has no tier of its own: its colour comes from the league of the person's
  // level, and level 12 falls in ouro.
  id.level = 12;
  id.title = ShowcaseTitle{"liga", std::nullopt, std::nullopt};
  EXPECT_EQ(sc::titleColour(id), LeagueSkin::of(LeagueTier::ouro).baseColor);
  id.title = ShowcaseTitle{"maratonista", "Maratonista", EmblemTier::epico};
  EXPECT_EQ(sc::titleColour(id), Color(emblemTierInfo(EmblemTier::epico).color));
  // A title whose tier is missing falls back to the same gold as having no title.
  id.title->tier.reset();
  EXPECT_EQ(sc::titleColour(id), Color(0xFFECC855));
}

TEST(ShowcaseHero, LevelCardCaption) {
  // At level 3 the step is 225 XP, so 200 leaves 225 - 200 = 25 to go. More than 225 still reads
  // as complete instead of giving a negative remainder.
  EXPECT_EQ(sc::levelCardCaption(3, 225), "Nível completo");
  EXPECT_EQ(sc::levelCardCaption(3, 300), "Nível completo");
  EXPECT_EQ(sc::levelCardCaption(3, 200), "25 XP para o 4");
}

TEST(FrameRing, GeometryBadgeTextAndWhichFramesSpin) {
  // The middle row shows the proportions: stroke 6% of 116 = 6.96, font 9.5% = 11.02, avatar 116 -
  // 2 * 6.96 - 10 = 92.08. The outer rows show the limits: 6% of 72 would be 4.32 but 5 is used,
  // and 6% of 172 would be 10.32 but 10 is used.
  struct Case {
    double size, stroke, avatar, font;
  } cases[] = {{72, 5, 52, 10}, {116, 6.96, 92.08, 11.02}, {172, 10, 142, 14}};
  for (const auto& c : cases) {
    const auto g = frame_ring::geometry(c.size);
    EXPECT_NEAR(g.stroke, c.stroke, 1e-9) << c.size;
    EXPECT_NEAR(g.avatar, c.avatar, 1e-9) << c.size;
    EXPECT_NEAR(g.badgeFont, c.font, 1e-9) << c.size;
  }
  EXPECT_TRUE(frame_ring::badgeTextDark(Color(0xFFECC855)));
  EXPECT_TRUE(frame_ring::badgeTextDark(Color(0xFF26C6DA)));
  EXPECT_FALSE(frame_ring::badgeTextDark(Color(0xFF8B45A3)));
  EXPECT_FALSE(frame_ring::badgeTextDark(Color(0xFF1A1A1A)));
  for (AvatarFrame f : {AvatarFrame::nivel, AvatarFrame::liga, AvatarFrame::aro})
    EXPECT_FALSE(frame_ring::spins(f));
  for (AvatarFrame f : {AvatarFrame::holo, AvatarFrame::cometa, AvatarFrame::aurora,
                        AvatarFrame::brasa, AvatarFrame::laurel, AvatarFrame::orbita})
    EXPECT_TRUE(frame_ring::spins(f));
  // The league frame's badge ignores the accent and takes the colour of the league for level 55,
  // while the aro frame's badge keeps the accent.
  EXPECT_EQ(frame_ring::badgeColour(AvatarFrame::liga, Color(0xFF26C6DA), 55),
            LeagueSkin::of(LeagueTier::mestre).baseColor);
  EXPECT_EQ(frame_ring::badgeColour(AvatarFrame::aro, Color(0xFF26C6DA), 55), Color(0xFF26C6DA));
}

// Paints one ring and returns its raw bytes for exact comparison. The size and league tier are
// fixed, so two results can differ only through the frame, accent or progress.
std::vector<unsigned char> ringPixels(AvatarFrame frame, Color accent, double progress = 0.4) {
  const int side = 116;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* cr = cairo_create(s);
  frame_ring::Input in;
  in.frame = frame;
  in.accent = accent;
  in.tier = LeagueTier::ouro;
  in.progress = progress;
  frame_ring::paint(cr, side, in);
  cairo_destroy(cr);
  // Cairo must finish any pending drawing before the pixels are read directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // The bytes belong to the surface, so they are copied before it is destroyed. The length uses
  // the stride, since a row may be wider than its pixels.
  std::vector<unsigned char> out(data, data + cairo_image_surface_get_stride(s) * side);
  cairo_surface_destroy(s);
  return out;
}

TEST(FrameRing, EveryFrameIsTheSamePictureTwiceAndItsOwn) {
  std::vector<std::vector<unsigned char>> seen;
  for (const auto& info : avatarFrames()) {
    if (info.frame == AvatarFrame::nivel) continue;
    const auto a = ringPixels(info.frame, Color(0xFF26C6DA));
    // A second painting must match byte for byte, so a ring may not depend on the clock or on
    // chance.
    EXPECT_EQ(a, ringPixels(info.frame, Color(0xFF26C6DA))) << info.key;
    // A new image surface starts with every byte zero, so one other byte proves that something was
    // drawn. Without this, a frame that painted nothing would still pass the repeat check.
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](unsigned char b) { return b != 0; }))
        << info.key;
    for (const auto& other : seen) EXPECT_NE(a, other) << info.key;
    seen.push_back(a);
  }
  // The accent frames follow the accent; holo and brasa have their own colours.
  EXPECT_NE(ringPixels(AvatarFrame::aurora, Color(0xFF26C6DA)),
            ringPixels(AvatarFrame::aurora, Color(0xFFEF5350)));
  EXPECT_EQ(ringPixels(AvatarFrame::holo, Color(0xFF26C6DA)),
            ringPixels(AvatarFrame::holo, Color(0xFFEF5350)));
  // The league ring's arc only with progress.
  EXPECT_NE(ringPixels(AvatarFrame::liga, Color(0xFF26C6DA), 0),
            ringPixels(AvatarFrame::liga, Color(0xFF26C6DA), 0.5));
  // Black, white and grey accents still draw a ring.
  for (Color c : {Color(0xFF000000), Color(0xFFFFFFFF), Color(0xFF808080)}) {
    const auto px = ringPixels(AvatarFrame::aurora, c);
    EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](unsigned char b) { return b != 0; }));
  }
}

// Golden pictures of the eight painted rings (the level ring is the profile kit's), each at the
// hero's narrow size and the editor's small one side by side, in tests/user/data/frames/<key>.png
// (support/golden_picture.h says how they compare and how to rewrite them).
constexpr int kFrameBig = 116, kFrameSmall = 72, kFrameGap = 8;

std::filesystem::path frameGoldenDir() {
  return std::filesystem::path(PEXARO_SOURCE_DIR) / "tests" / "user" / "data" / "frames";
}

// The two rings of `frame`, `shiftX` to the right and the big one drawn at `big` px.
cairo_surface_t* frameGoldenPaint(AvatarFrame frame, double shiftX = 0, double big = kFrameBig,
                                  Color accent = Color(0xFF8B45A3)) {
  // The picture is 116 + 8 + 72 = 196 px wide and as tall as the big ring.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                  kFrameBig + kFrameGap + kFrameSmall, kFrameBig);
  cairo_t* cr = cairo_create(s);
  frame_ring::Input in;
  in.frame = frame;
  in.accent = accent;
  in.tier = LeagueTier::ouro;
  in.progress = 0.4;
  // Translations add up, so this shift moves both rings and not just the big one.
  cairo_translate(cr, shiftX, 0);
  frame_ring::paint(cr, big, in);
  // The small ring starts at x = 124 and is centred by (116 - 72) / 2 = 22 px. It keeps its place
  // and size when the big one is drawn at another size.
  cairo_translate(cr, kFrameBig + kFrameGap, (kFrameBig - kFrameSmall) / 2.0);
  frame_ring::paint(cr, kFrameSmall, in);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  // The caller owns the surface and must destroy it.
  return s;
}

TEST(FrameRing, EveryFrameMatchesItsGoldenPicture) {
  const auto mismatches = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "profile";
  // The folder has to exist before the first comparison, which is given a path inside it for the
  // picture of a mismatch.
  std::filesystem::create_directories(mismatches);
  for (const auto& info : avatarFrames()) {
    if (info.frame == AvatarFrame::nivel) continue;
    SCOPED_TRACE(info.key);
    cairo_surface_t* now = frameGoldenPaint(info.frame);
    const test::GoldenPicture golden(frameGoldenDir() / (std::string(info.key) + ".png"));
    EXPECT_TRUE(
        golden.matches(now, mismatches / ("golden-frame-" + std::string(info.key) + ".png")));
    cairo_surface_destroy(now);
    // While the golden pictures are being rewritten, the checks of the tolerance below are
    // skipped.
    if (test::GoldenPicture::updating()) continue;
    // The tolerance still sees a ring one pixel to the right or drawn 4 px smaller.
    for (auto [what, changed] : {std::pair{"moved 1 px", frameGoldenPaint(info.frame, 1)},
                                 std::pair{"112 px", frameGoldenPaint(info.frame, 0, 112)}}) {
      const test::PictureDistance d = golden.distanceTo(changed);
      // This is an EXPECT and not an ASSERT because a fatal failure would leave the test before
      // the surface is destroyed.
      EXPECT_FALSE(test::withinRounding(d)) << what << ": " << d.share * 100 << " %, " << d.mean;
      cairo_surface_destroy(changed);
    }
  }
  // A ring that follows the accent is refused in another one.
  const test::GoldenPicture aurora(frameGoldenDir() / "aurora.png");
  if (!test::GoldenPicture::updating()) {
    // Position and sizes are the defaults and only the accent changes, so the colour alone has to
    // exceed the tolerance.
    cairo_surface_t* teal = frameGoldenPaint(AvatarFrame::aurora, 0, kFrameBig, Color(0xFF26C6DA));
    EXPECT_FALSE(test::withinRounding(aurora.distanceTo(teal)));
    cairo_surface_destroy(teal);
  }
}

}  // namespace
}  // namespace pexaro
