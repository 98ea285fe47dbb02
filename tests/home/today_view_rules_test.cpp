// What the Today page's views show for given numbers: hero choice, plan connector and progress,
// goal sentence and ring, week bars, league sentence, badge and change, streak pill, event rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {
namespace {

using namespace today_colour;

// A table of cases: each row carries a name that is printed when its check fails. Loading is
// decided first, then whether a next step exists, and the day's XP counts only when neither
// applies.
TEST(TodayHeroRules, ChoiceOfTheHero) {
  struct Case {
    const char* name;
    bool loading, hasNext;
    int xp;
    TodayHeroKind kind;
  };
  // The row with a next step and 90 XP shows that an open step outranks a goal already met. 49 and
  // 50 sit on the two sides of the threshold, so an exclusive comparison would fail here.
  const std::vector<Case> cases{
      {"loading wins over everything", true, true, 80, TodayHeroKind::skeleton},
      {"loading with nothing", true, false, 0, TodayHeroKind::skeleton},
      {"a next step", false, true, 90, TodayHeroKind::step},
      {"no step, 50 XP closes the day (inclusive)", false, false, 50, TodayHeroKind::dayClosed},
      {"no step, 73 XP", false, false, 73, TodayHeroKind::dayClosed},
      {"no step, 49 XP asks for the rest", false, false, 49, TodayHeroKind::closeTheGoal},
      {"no step, 0 XP", false, false, 0, TodayHeroKind::closeTheGoal},
  };
  for (const Case& c : cases)
    EXPECT_EQ(todayHeroKind(c.loading, c.hasNext, c.xp), c.kind) << c.name;
  // The title counts down from the 50 XP goal: 50 - 30 = 20 and 50 - 49 = 1.
  EXPECT_EQ(todayCloseGoalTitle(30), "Faltam 20 XP pra fechar o dia");
  EXPECT_EQ(todayCloseGoalTitle(49), "Faltam 1 XP pra fechar o dia");
}

TEST(TodayHeroRules, CrossFadeOnlyForANewKindAndTitle) {
  // An identity is built from the hero kind, the step's kind as a number, and the title. The first
  // two are equal but built separately, so the check below needs them to compare by value; the
  // third changes only the number and the fourth only the title.
  const auto qod = todayHeroIdentity(TodayHeroKind::step, 5, "Uma questão, XP em dobro");
  const auto qodAgain = todayHeroIdentity(TodayHeroKind::step, 5, "Uma questão, XP em dobro");
  const auto focus = todayHeroIdentity(TodayHeroKind::step, 1, "Uma questão, XP em dobro");
  const auto retitled = todayHeroIdentity(TodayHeroKind::step, 5, "Acertou a de hoje");
  const auto closed = todayHeroIdentity(TodayHeroKind::dayClosed, -1, "");
  // An empty optional stands for no earlier hero, so there is nothing to fade from.
  EXPECT_FALSE(todayHeroCrossFades(std::nullopt, qod)) << "the first hero just appears";
  EXPECT_FALSE(todayHeroCrossFades(qod, qodAgain));
  EXPECT_TRUE(todayHeroCrossFades(qod, focus)) << "another kind";
  EXPECT_TRUE(todayHeroCrossFades(qod, retitled)) << "another title";
  EXPECT_TRUE(todayHeroCrossFades(qod, closed));
  EXPECT_EQ(kTodayHeroFadeMs, 260);
}

TEST(TodayHeroRules, DayClosedSummaryAndHints) {
  // The streak clause appears from 1 day up, with the singular "dia" for 1; a streak of 0 drops it
  // and leaves the rest of the sentence whole.
  EXPECT_EQ(todayDayClosedLine(62, 4),
            "+62 XP hoje e ofensiva de 4 dias garantida. Amanhã o plano se monta de novo.");
  EXPECT_EQ(todayDayClosedLine(62, 0), "+62 XP hoje. Amanhã o plano se monta de novo.");
  EXPECT_EQ(todayDayClosedLine(50, 1),
            "+50 XP hoje e ofensiva de 1 dia garantida. Amanhã o plano se monta de novo.");
  // The hints are compared as C strings, by their text. EXPECT_EQ on two char pointers would
  // compare addresses.
  EXPECT_STREQ(todayStepHint(true), "Qualquer questão respondida hoje salva a ofensiva.");
  EXPECT_STREQ(todayStepHint(false), "Depois disso, o próximo passo do plano aparece aqui.");
  EXPECT_EQ(todayHeroLabel("Questão do Dia", "Uma questão, XP em dobro"),
            "Questão do Dia: Uma questão, XP em dobro");
}

TEST(TodayPlanRules, ConnectorAndProgress) {
  // The flags say whether the step is the first and whether it is the last. A first step has no
  // line coming in and a last one has none going out, so a step that is both has no line.
  EXPECT_EQ(todayConnector(true, true), TodayConnector::none) << "a plan of one step";
  EXPECT_EQ(todayConnector(true, false), TodayConnector::fromNode);
  EXPECT_EQ(todayConnector(false, true), TodayConnector::toNode);
  EXPECT_EQ(todayConnector(false, false), TodayConnector::full);

  auto p = todayPlanProgress(1, 3);
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(p.segments, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(p.text, "1 de 3");
  // A plan with no required steps yields no segments but still has a text.
  p = todayPlanProgress(0, 0);
  EXPECT_TRUE(p.segments.empty());
  EXPECT_EQ(p.text, "0 de 0");
  p = todayPlanProgress(2, 2);
  EXPECT_EQ(p.segments, (std::vector<bool>{true, true}));
  EXPECT_EQ(todayPlanProgress(5, 2).text, "2 de 2") << "done never exceeds required";

  // Starting prefers the next planned step, then an optional one, and falls back to practice when
  // there is neither.
  EXPECT_EQ(todayStartNext(true, true), TodayStart::nextStep);
  EXPECT_EQ(todayStartNext(false, true), TodayStart::nextOptional);
  EXPECT_EQ(todayStartNext(false, false), TodayStart::practice);
}

TEST(TodayGoalRules, SentenceAndRing) {
  struct Case {
    int xp;
    double progress;
    std::string sentence;
    bool reached;
    Color arc;
  };
  // Progress is the share of 50 XP, held at 1: 49 / 50 = 0.98, while 73 stays at 1 and its extra
  // 73 - 50 = 23 goes into the sentence. Exactly 50 has no surplus to name.
  const std::vector<Case> cases{
      {0, 0, "Nada ainda. A Questão do Dia já rende 20.", false, kAccent},
      {49, 0.98, "Faltam 1 XP.", false, kAccent},
      {50, 1, "Meta batida.", true, kSuccess},
      {73, 1, "Meta batida, com 23 XP de sobra.", true, kSuccess},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(todayGoalLine(c.xp), c.sentence);
    const TodayRingLook look = todayRingLook(c.progress, c.xp);
    EXPECT_EQ(look.reached, c.reached) << c.xp;
    EXPECT_EQ(look.arc, c.arc) << c.xp;
    EXPECT_EQ(look.xpText, std::to_string(c.xp));
    EXPECT_EQ(look.goalText, "/50 XP");
  }
  EXPECT_EQ(todayGoalLine(25), "Faltam 25 XP.");
}

TEST(TodayGoalRules, WeekBarColoursAndHeights) {
  const Color washed = kAccent.withOpacity(0.38);
  // Wednesday; big Monday, tiny Tuesday, nothing after today but Saturday.
  const auto bars = todayWeekBars({200, 1, 0, 0, 0, 30, 0}, 2, 44);
  // This one is an ASSERT because the lines below index the bars; going on with fewer than seven
  // would read past the end.
  ASSERT_EQ(bars.size(), 7u);
  // Heights are scaled to the week's largest day, so Monday's 200 XP takes the full 44.
  EXPECT_DOUBLE_EQ(bars[0].height, 44);
  EXPECT_EQ(bars[0].colour, washed);
  // In proportion this bar would be 44 * 1 / 200 = 0.22 high, so the minimum for a day with XP
  // applies.
  EXPECT_DOUBLE_EQ(bars[1].height, 6) << "a little XP still shows 6 high";
  EXPECT_EQ(bars[1].colour, washed);
  EXPECT_DOUBLE_EQ(bars[2].height, 4) << "today without XP is flat";
  EXPECT_EQ(bars[2].colour, kAccent) << "today is in the accent with or without XP";
  EXPECT_TRUE(bars[2].today);
  EXPECT_EQ(bars[3].colour, kRaised) << "a later day without XP";
  EXPECT_EQ(bars[5].colour, washed) << "a later day with XP (data from elsewhere)";
  // 44 * 30 / 200 = 6.6, just over the minimum of 6, so the proportion is kept. The 200.0 makes
  // the division a floating-point one; in integers it would give 6.
  EXPECT_DOUBLE_EQ(bars[5].height, 44 * 30 / 200.0);

  // A week without XP: all flat; earlier days on the track, later ones raised.
  const auto empty = todayWeekBars({0, 0, 0, 0, 0, 0, 0}, 3, 34);
  for (int i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(empty[i].height, 4) << i;
    // The largest day is 0 here, so the ratio must come out as 0 and not as the result of 0 / 0.
    EXPECT_DOUBLE_EQ(empty[i].ratio, 0) << i;
    EXPECT_EQ(empty[i].colour, i < 3 ? kTrack : i == 3 ? kAccent : kRaised) << i;
  }
  // Sunday: no day is later; Monday: every other day is.
  for (const auto& b : todayWeekBars({0, 0, 0, 0, 0, 0, 0}, 6, 34)) EXPECT_NE(b.colour, kRaised);
  const auto monday = todayWeekBars({0, 0, 0, 0, 0, 0, 0}, 0, 34);
  // The loop starts at 1 because index 0 is today, which takes the accent.
  for (int i = 1; i < 7; ++i) EXPECT_EQ(monday[i].colour, kRaised) << i;
  EXPECT_EQ(todayWeekSum({10, 20, 0, 0, 5, 0, 0}), 35);
  // Day indexes run from Monday at 0 to Sunday at 6, as in the bars above.
  EXPECT_STREQ(todayWeekLetter(0), "S");
  EXPECT_STREQ(todayWeekLetter(6), "D");
  EXPECT_DOUBLE_EQ(todayLevelProgress(10, 0), 0) << "no division by zero";
  EXPECT_DOUBLE_EQ(todayLevelProgress(30, 60), 0.5);
  // 90 / 60 would be 1.5; progress stops at 1.
  EXPECT_DOUBLE_EQ(todayLevelProgress(90, 60), 1);
}

TEST(TodayLeagueRules, SentenceBadgeAndChange) {
  // First place is decided before the gap and the rival's name are looked at, so both are ignored
  // here.
  EXPECT_EQ(todayLeagueSentence(1, 40, std::string("Ana")), "Você lidera. Ninguém passou ainda.");
  EXPECT_EQ(todayLeagueSentence(5, 40, std::string("Ana")), "40 XP pra passar Ana.");
  EXPECT_EQ(todayLeagueSentence(5, 40, std::nullopt), "40 XP pra subir uma posição.");
  // Without a gap the name alone is not enough, and the general sentence is used.
  EXPECT_EQ(todayLeagueSentence(5, std::nullopt, std::string("Ana")), "Cada questão conta.");
  EXPECT_EQ(todayLeagueSentence(5, std::nullopt, std::nullopt), "Cada questão conta.");

  EXPECT_EQ(todayMedalColour(1), kAccent);
  EXPECT_EQ(todayMedalColour(2), kSilver);
  EXPECT_EQ(todayMedalColour(3), kBronze);
  // Beyond third place the medal returns to the accent, whereas a row's position number turns
  // muted.
  EXPECT_EQ(todayMedalColour(8), kAccent);
  EXPECT_EQ(todayRowPositionColour(1), kAccent);
  EXPECT_EQ(todayRowPositionColour(4), kMuted);
  EXPECT_EQ(todayRowName("Ana", true), "Ana (você)");
  // A student already shown as "Você" does not get the suffix a second time.
  EXPECT_EQ(todayRowName("Você", true), "Você");
  EXPECT_EQ(todayRowName("Bia", false), "Bia");

  auto up = todayDeltaLook(2);
  EXPECT_TRUE(up.shown);
  EXPECT_TRUE(up.up);
  EXPECT_EQ(up.colour, kSuccess);
  EXPECT_EQ(up.amount, 2);
  // The sign goes into the direction and the colour, and the amount is its absolute value: -3
  // reads as down by 3.
  auto down = todayDeltaLook(-3);
  EXPECT_TRUE(down.shown);
  EXPECT_FALSE(down.up);
  EXPECT_EQ(down.colour, kDanger);
  EXPECT_EQ(down.amount, 3);
  // No change and no known earlier place both hide the badge.
  EXPECT_FALSE(todayDeltaLook(0).shown);
  EXPECT_FALSE(todayDeltaLook(std::nullopt).shown);
}

TEST(TodayEventRules, SublineAndSafeRoutes) {
  EXPECT_EQ(todayEventSubline("OBMEP", "começa amanhã"), "OBMEP · começa amanhã");
  EXPECT_EQ(todayEventSubline("", "termina hoje"), "termina hoje");
  // The predicate answers whether a route exists. This one accepts all of them, so in the table
  // the slug alone decides the result.
  auto all = [](const std::string&) { return true; };
  struct Case {
    std::optional<std::string> slug;
    std::optional<std::string> route;
  };
  const std::vector<Case> cases{
      {std::string("obmep"), std::string("/olimpiadas/obmep")},
      {std::string("obmep-2026"), std::string("/olimpiadas/obmep-2026")},
      {std::nullopt, std::string("/calendario-olimpico")},
      {std::string(""), std::string("/calendario-olimpico")},
      {std::string("../config"), std::string("/calendario-olimpico")},
      {std::string("obmep?x=1"), std::string("/calendario-olimpico")},
      {std::string("obmep#a"), std::string("/calendario-olimpico")},
      {std::string("ob mep"), std::string("/calendario-olimpico")},
      {std::string("obmép"), std::string("/calendario-olimpico")},
  };
  // A missing or empty slug, or one with a slash, dot, question mark, hash, space or accented
  // letter, leads to the calendar and never becomes part of the path.
  for (const Case& c : cases)
    EXPECT_EQ(todayEventRoute(c.slug, all), c.route) << c.slug.value_or("(none)");
  // Without the olympiad pages the calendar serves; without either, no tap.
  auto calendarOnly = [](const std::string& r) { return r == "/calendario-olimpico"; };
  // The slug is valid, but the predicate refuses its page, so the calendar is asked for next. When
  // that is refused too, the result is empty.
  EXPECT_EQ(todayEventRoute(std::string("obmep"), calendarOnly), "/calendario-olimpico");
  auto none = [](const std::string&) { return false; };
  EXPECT_EQ(todayEventRoute(std::string("obmep"), none), std::nullopt);
}

TEST(TodayHeaderRules, StreakPillGreetingAndDate) {
  auto safe = todayStreakPill(TodayStreakTone::safe, 4);
  EXPECT_EQ(safe.icon, kWarning);
  EXPECT_EQ(safe.number, kWarning);
  EXPECT_EQ(safe.fill, kWarning.withOpacity(0.10));
  // The outline is optional: absent for a safe streak, and in the warning colour at risk.
  EXPECT_FALSE(safe.outline);
  EXPECT_EQ(safe.label, "Ofensiva de 4 dias");
  auto risk = todayStreakPill(TodayStreakTone::atRisk, 1);
  EXPECT_EQ(risk.icon, kSecondary);
  EXPECT_EQ(risk.fill, kPanel);
  EXPECT_EQ(risk.outline, kWarning);
  EXPECT_EQ(risk.number, kText) << "the number stays white at risk";
  EXPECT_EQ(risk.label, "Ofensiva de 1 dia");
  auto none = todayStreakPill(TodayStreakTone::none, 0);
  EXPECT_EQ(none.icon, kMuted);
  EXPECT_EQ(none.count, "0");
  EXPECT_EQ(todayStreakPill(TodayStreakTone::none, -2).count, "0") << "below 1 reads 0";

  EXPECT_EQ(todayGreetingLine("Bom dia", "Ana"), "Bom dia, Ana");
  // An empty name drops the comma along with it.
  EXPECT_EQ(todayGreetingLine("Boa noite", ""), "Boa noite");
  // Only the first letter is raised; the month keeps its lower case, and an empty text is returned
  // as it is.
  EXPECT_EQ(todayCapitalised("sábado, 12 dez"), "Sábado, 12 dez");
  EXPECT_EQ(todayCapitalised("terça, 1 set"), "Terça, 1 set");
  EXPECT_EQ(todayCapitalised(""), "");
  EXPECT_STREQ(todaySearchPlaceholder(true), "Buscar ou perguntar à AI");
  EXPECT_STREQ(todaySearchPlaceholder(false), "Buscar no Pexaro");
  // The wide layout begins at 980 inclusive.
  EXPECT_TRUE(todayWideLayout(980));
  EXPECT_FALSE(todayWideLayout(979));
}

}  // namespace
}  // namespace pexaro
