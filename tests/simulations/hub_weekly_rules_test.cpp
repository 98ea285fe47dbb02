// What the hub's hero, weekly cards and weekly ranking show, without a display: the hero line
// and statistics, the weekly button in every state, the time left on the server-corrected clock,
// the crowd line and the ranking's times, names, colours and body.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/widgets/hub/hub_weekly_rules.h"
#include "support/fake_clock.h"

namespace pexaro {
namespace {

using hubweekly::WeeklyAction;

// The total and the average are neighbouring int64_t arguments, so a swapped pair still compiles.
// Fields not set here keep their defaults, which lets a test change one of them on a copy and know
// it is the sole difference.
IndividualStats hubStats(int64_t total, int64_t avg, int64_t weeks, bool thisWeek) {
  IndividualStats s;
  s.summary.totalSimulations = total;
  s.summary.avgScore = avg;
  s.weekStreakCurrent = weeks;
  s.thisWeek = thisWeek;
  return s;
}

// With nullopt the challenge has no entry of the student at all, which is a different input from
// an entry whose status is "waiting", though the button table below expects the same result for
// both.
WeeklyChallenge hubChallenge(std::optional<std::string> status) {
  WeeklyChallenge c;
  c.track = "olympiad";
  c.olympiadName = "OBMEP";
  c.questionCount = 10;
  c.durationSeconds = 1800;
  c.participants = 12;
  if (status) {
    WeeklyMyEntry e;
    e.status = *status;
    c.my = e;
  }
  return c;
}

// An empty id stands for a row without a user, which the crowd faces skip and which the student's
// separate own row also uses.
WeeklyRankRow hubRow(int64_t rank, std::string id, std::string name, bool me = false) {
  WeeklyRankRow r;
  r.rank = rank;
  r.userId = std::move(id);
  r.name = std::move(name);
  r.isMe = me;
  return r;
}

TEST(HubHeroRules, HeroLineFollowsTheWeeklyStreak) {
  struct Case {
    const char* what;
    std::optional<IndividualStats> stats;
    const char* line;
  };
  // Kept in a named string because two cases store its c_str(): it has to outlive the table.
  const std::string first =
      "Prova cronometrada, sozinho ou contra a galera. O primeiro já mostra onde você trava.";
  // The second case pairs zero exams with a streak of 3, so it fails if the streak is looked at
  // before the total. The two three-week cases differ in thisWeek alone, which picks between
  // praise and a reminder.
  const Case cases[] = {
      {"no statistics yet", std::nullopt, first.c_str()},
      {"no exams, even with a streak value", hubStats(0, 0, 3, true), first.c_str()},
      {"three weeks, done this week", hubStats(12, 70, 3, true),
       "3 semanas seguidas fazendo simulado. Bora manter."},
      {"three weeks, not yet this week", hubStats(12, 70, 3, false),
       "3 semanas seguidas. Faz um esta semana para não perder a sequência."},
      {"one week, done this week", hubStats(2, 70, 1, true),
       "Simulado da semana feito. Quer mais um?"},
      {"no streak, not this week", hubStats(2, 70, 0, false),
       "Faz um simulado esta semana e começa uma sequência."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hubhero::heroLine(c.stats ? &*c.stats : nullptr), c.line) << c.what;
}

TEST(HubHeroRules, AverageWeeksAndMedalsReadTheirBands) {
  // Without exams the average is a grey dash, whatever the reply's average says.
  auto none = hubhero::averageFigure(hubStats(0, 88, 2, true), true);
  EXPECT_EQ(none.value, "–");
  EXPECT_EQ(none.tone, hubhero::kGreyNoData);
  EXPECT_EQ(hubhero::statValueColour(none.tone), Color(0xFFBDBDBD));
  EXPECT_EQ(none.label, "nota média");
  EXPECT_EQ(hubhero::averageFigure(hubStats(0, 0, 0, false), false).label, "média");

  struct Band {
    int64_t avg;
    uint32_t tone;
  };
  // Both sides of each edge are tried: 70 is in the top band and 69 in the middle one, 40 is still
  // in the middle and 39 falls to the lowest.
  for (const Band b :
       {Band{70, 0xFF4CAF50}, Band{69, 0xFFFFA726}, Band{40, 0xFFFFA726}, Band{39, 0xFFEF5350}}) {
    auto f = hubhero::averageFigure(hubStats(5, b.avg, 1, true), true);
    EXPECT_EQ(f.value, std::to_string(b.avg) + "%");
    EXPECT_EQ(f.tone, Color(b.tone)) << b.avg;
    // The band colours the tone, while the number itself keeps one colour in all bands; the
    // no-data tone checked above is what changes it.
    EXPECT_EQ(hubhero::statValueColour(f.tone), Color(0xFFFFFFFF));
  }

  struct Weeks {
    int64_t n;
    bool desktop;
    const char* label;
    uint32_t tone;
  };
  // The singular belongs to exactly 1, so 0 and -1 take the plural, along with the tone of a
  // missing streak. A negative count is still printed as it came, "-1". The desktop flag affects
  // the label, not the tone.
  for (const Weeks w :
       {Weeks{1, true, "semana seguida", 0xFFFF9600}, Weeks{1, false, "semana", 0xFFFF9600},
        Weeks{4, true, "semanas seguidas", 0xFFFF9600}, Weeks{4, false, "semanas", 0xFFFF9600},
        Weeks{0, true, "semanas seguidas", 0xFF808080}, Weeks{-1, false, "semanas", 0xFF808080}}) {
    auto f = hubhero::weeksFigure(hubStats(5, 60, w.n, false), w.desktop);
    EXPECT_EQ(f.value, std::to_string(w.n));
    EXPECT_EQ(f.label, w.label) << w.n << " " << w.desktop;
    EXPECT_EQ(f.tone, Color(w.tone)) << w.n;
  }

  auto dim = hubhero::medalLook(0);
  EXPECT_DOUBLE_EQ(dim.opacity, 0.3);
  EXPECT_EQ(dim.countColour, hubhero::kGreyNoData);
  // Only what the hero shows counts as a change.
  auto a = hubStats(5, 60, 2, true), b = a;
  EXPECT_TRUE(hubhero::sameFigures(nullptr, nullptr));
  EXPECT_FALSE(hubhero::sameFigures(&a, nullptr));
  // The best score is not among the compared figures, so this difference must go unnoticed.
  b.summary.bestScore = 99;
  EXPECT_TRUE(hubhero::sameFigures(&a, &b));
  // The copy still carries the changed best score, which was just shown not to matter, so the
  // medal count alone makes the two differ.
  b.bronze = 1;
  EXPECT_FALSE(hubhero::sameFigures(&a, &b));
  // Copied afresh so that thisWeek is the one difference left, and not the medal from the step
  // before.
  b = a;
  b.thisWeek = false;
  EXPECT_FALSE(hubhero::sameFigures(&a, &b));

  auto lit = hubhero::medalLook(2);
  EXPECT_DOUBLE_EQ(lit.opacity, 1);
  EXPECT_EQ(lit.countColour, Color(0xFFFFFFFF));
}

TEST(HubWeeklyRules, TimeLeftInTheWeek) {
  constexpr int64_t kNow = 1'735'732'800'000, kHour = 3'600'000, kMinute = 60'000;
  struct Case {
    std::optional<int64_t> endsIn;
    const char* label;
  };
  // Days are counted whole and rounded down: 47 h is one day, and 23 h 59 min is still today. An
  // end already past, even by more than a day as with -30 h, reads as today and not as a negative
  // count, while no end gives an empty label.
  const Case cases[] = {
      {std::nullopt, ""},
      {23 * kHour + 59 * kMinute, "acaba hoje"},
      {24 * kHour, "acaba em 1 dia"},
      {47 * kHour, "acaba em 1 dia"},
      {72 * kHour, "acaba em 3 dias"},
      {-5 * kHour, "acaba hoje"},
      {-30 * kHour, "acaba hoje"},
  };
  for (const auto& c : cases) {
    std::optional<int64_t> ends;
    if (c.endsIn) ends = kNow + *c.endsIn;
    EXPECT_EQ(simWeeklyEndsLabel(ends, kNow), c.label)
        << (c.endsIn ? *c.endsIn / kMinute : -1) << " min";
  }
}

TEST(HubWeeklyRules, TimeLeftCountsOnTheServerCorrectedClock) {
  test::FakeClock clock;
  // The skew is shared by the whole process, so the value found here is put back at the end. The
  // checks in between are EXPECT, which carry on after a failure, so the restoring line is still
  // reached.
  const int64_t skew = SimulationClock::skewMs();
  const int64_t ends = clock.nowMs() + 30 * 3'600'000LL;
  SimulationClock::setSkewMs(0);
  EXPECT_EQ(simWeeklyEndsLabel(ends), "acaba em 1 dia");
  // The device runs 8 h behind the server: only 22 h are left.
  SimulationClock::setSkewMs(8 * 3'600'000LL);
  EXPECT_EQ(simWeeklyEndsLabel(ends), "acaba hoje");
  SimulationClock::setSkewMs(skew);
}

TEST(HubWeeklyRules, ButtonAndBodyInEveryState) {
  struct Case {
    std::optional<std::string> status;
    bool starting;
    const char* label;
    WeeklyAction action;
    // Four flags in a row are filled by position in the table below, so a new one in the middle
    // would shift the meaning of the existing rows without a compile error.
    bool outlined, busy, bodyOpensRanking, myResult;
  };
  // The status picks the label, and starting keeps that label but takes the action away and marks
  // the button busy. Completed and abandoned both lead to the ranking, but an abandoned attempt
  // has no result of its own to show.
  const Case cases[] = {
      {std::nullopt, false, "Fazer o desafio", WeeklyAction::start, false, false, false, false},
      {"waiting", false, "Fazer o desafio", WeeklyAction::start, false, false, false, false},
      {"expired", false, "Fazer o desafio", WeeklyAction::start, false, false, false, false},
      {"in_progress", false, "Continuar", WeeklyAction::start, false, false, false, false},
      {"completed", false, "Ver ranking", WeeklyAction::ranking, true, false, true, true},
      {"abandoned", false, "Ver ranking", WeeklyAction::ranking, true, false, true, false},
      {std::nullopt, true, "Fazer o desafio", WeeklyAction::none, false, true, false, false},
      {"in_progress", true, "Continuar", WeeklyAction::none, false, true, false, false},
  };
  for (const auto& c : cases) {
    const auto challenge = hubChallenge(c.status);
    const auto cta = hubweekly::weeklyCta(challenge, c.starting);
    const std::string what = c.status.value_or("none") + (c.starting ? " starting" : "");
    EXPECT_EQ(cta.label, c.label) << what;
    EXPECT_EQ(cta.action, c.action) << what;
    EXPECT_EQ(cta.outlined, c.outlined) << what;
    EXPECT_EQ(cta.busy, c.busy) << what;
    EXPECT_EQ(hubweekly::cardOpensRanking(challenge), c.bodyOpensRanking) << what;
    EXPECT_EQ(hubweekly::showsMyResult(challenge), c.myResult) << what;
  }
}

TEST(HubWeeklyRules, CrowdLineAndOwnResult) {
  EXPECT_EQ(hubweekly::crowdText(0), "Seja a primeira pessoa a fazer");
  EXPECT_EQ(hubweekly::crowdText(1), "1 pessoa fez");
  EXPECT_EQ(hubweekly::crowdText(7), "7 pessoas fizeram");

  // Faces skip rows without a user id and stop at three.
  auto c = hubChallenge(std::nullopt);
  c.top = {hubRow(1, "", "Alguém"), hubRow(2, "b", "Bia"), hubRow(3, "c", "Caio"),
           hubRow(4, "d", "Duda"), hubRow(5, "e", "Enzo")};
  // These are positions in c.top, not ranks: index 0 has no user id, 1 to 3 are Bia, Caio and
  // Duda, and Enzo at 4 is past the limit.
  EXPECT_EQ(hubweekly::crowdFaces(c), (std::vector<std::size_t>{1, 2, 3}));
  c.top.clear();
  EXPECT_TRUE(hubweekly::crowdFaces(c).empty());

  WeeklyMyEntry mine;
  mine.status = "completed";
  // A completed entry without a score reads as zero, but one without a rank gives no rank text at
  // all.
  EXPECT_EQ(hubweekly::myScoreText(mine), "0%");
  EXPECT_FALSE(hubweekly::myRankText(mine, 12));
  mine.scorePct = 85;
  mine.rank = 3;
  EXPECT_EQ(hubweekly::myScoreText(mine), "85%");
  EXPECT_EQ(hubweekly::myRankText(mine, 12), "3º de 12");

  EXPECT_EQ(hubweekly::metaLine(c), "10 questões · 30min");
  // 5400 s is 90 minutes, past the hour, so the form changes from "30min" to "1h30".
  c.durationSeconds = 5400;
  EXPECT_EQ(hubweekly::metaLine(c), "10 questões · 1h30");
}

TEST(HubWeeklyRules, AccentOfEachTrack) {
  auto enem = hubChallenge(std::nullopt);
  // The olympiad name from the helper stays set, so the accent has to follow the track and not the
  // name.
  enem.track = "enem";
  EXPECT_EQ(simWeeklyAccent(enem), Color(0xFF29B6F6));
  auto unnamed = hubChallenge(std::nullopt);
  unnamed.olympiadName.reset();
  EXPECT_EQ(unnamed.trackLabel(), "Olimpíada");
  EXPECT_EQ(simWeeklyAccent(unnamed), Color(0xFF8B45A3));
}

TEST(WeeklyRankingRules, TimesNamesAndPlaces) {
  struct Time {
    int64_t seconds;
    const char* text;
  };
  // Minutes are not turned into hours and seconds are padded to two digits: 754 s is 12 × 60 + 34.
  // The value 999998 is the last one shown as a time; from 999999 on the text is empty.
  for (const Time t :
       {Time{754, "12min 34s"}, Time{59, "0min 59s"}, Time{0, "0min 00s"}, Time{61, "1min 01s"},
        Time{999998, "16666min 38s"}, Time{999999, ""}, Time{1'000'000, ""}})
    EXPECT_EQ(hubweekly::rankTime(t.seconds), t.text) << t.seconds;

  EXPECT_EQ(hubweekly::rankName(hubRow(3, "m", "Marina Costa", true)), "Marina Costa (você)");
  // A row already named "Você" gets no suffix, or it would read "Você (você)".
  EXPECT_EQ(hubweekly::rankName(hubRow(73, "", "Você", true)), "Você");
  EXPECT_EQ(hubweekly::rankName(hubRow(2, "j", "João Pedro")), "João Pedro");

  struct Place {
    int64_t rank;
    uint32_t colour;
  };
  // Places outside 1 to 3 share one colour, including a rank of 0.
  for (const Place p : {Place{1, 0xFFECC855}, Place{2, 0xFFC0C0C0}, Place{3, 0xFFCD7F32},
                        Place{4, 0xFF808080}, Place{0, 0xFF808080}})
    EXPECT_EQ(hubweekly::rankColour(p.rank), Color(p.colour)) << p.rank;
  EXPECT_EQ(hubweekly::rankText(73), "73º");
  EXPECT_EQ(hubweekly::rankingSubtitle(4),
            "Nota primeiro, tempo desempata. Vale só a primeira tentativa. 4 participantes.");
}

TEST(WeeklyRankingRules, BodyAndTheAppendedOwnRow) {
  WeeklyRanking full;
  for (int i = 1; i <= 50; ++i)
    full.rows.push_back(hubRow(i, "u" + std::to_string(i), "Aluno " + std::to_string(i), i == 17));
  // This own row has an empty id while the listed one is "u17", so the two cannot be matched by
  // id.
  full.me = hubRow(17, "", "Você", true);
  EXPECT_EQ(hubweekly::rankingBody(false, &full), hubweekly::RankingBody::rows);
  EXPECT_FALSE(hubweekly::appendsMe(full)) << "the student is listed: no extra row";

  WeeklyRanking outside = full;
  // Index 16 is the row of rank 17, the one the loop marked as the student's. With the mark gone
  // and the own rank at 73, the student is no longer in the list and the extra row is due.
  outside.rows[16].isMe = false;
  outside.me = hubRow(73, "", "Você", true);
  EXPECT_TRUE(hubweekly::appendsMe(outside));

  WeeklyRanking noMe = outside;
  noMe.me.reset();
  EXPECT_FALSE(hubweekly::appendsMe(noMe));

  WeeklyRanking empty;
  EXPECT_EQ(hubweekly::rankingBody(true, nullptr), hubweekly::RankingBody::loading);
  // Loading wins even when rows are already there.
  EXPECT_EQ(hubweekly::rankingBody(true, &full), hubweekly::RankingBody::loading);
  EXPECT_EQ(hubweekly::rankingBody(false, &empty), hubweekly::RankingBody::empty);
  // A failed fetch is not an empty ranking.
  EXPECT_EQ(hubweekly::rankingBody(false, nullptr), hubweekly::RankingBody::failed);
  // The std::string makes this compare the texts and not two pointers.
  EXPECT_NE(std::string(hubweekly::kRankingFailed), hubweekly::kRankingEmpty);
}

}  // namespace
}  // namespace pexaro
