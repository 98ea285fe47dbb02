// The history screen's pure rules: the tabs' view choice, the career and trend sentences, the
// content panels and their conclusions, the habit texts, the rivals and the locations opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/widgets/history/dashboard/dash_rules.h"
#include "support/locale_guard.h"

namespace pexaro {
namespace {

using namespace stats_colours;

// Calls the dashboard's pure rules with small hand-built statistics and compares the chosen panel,
// sentence, colour or location. Structures start from their defaults and each test fills in just
// the fields its rule reads, often changing the same object between two checks to show which field
// moved the result. Many inputs stand right at a limit, such as the 5-point change in a trend or
// the two-minute gap in pace. The student locale is set only in the tests whose text could depend
// on it; everything else is independent of the environment.
TEST(DashRules, TabViewByStateAndEmptiness) {
  struct Case {
    HistoryLoadState state;
    bool empty;
    HistoryTabView want;
  } cases[] = {
      {HistoryLoadState::idle, false, HistoryTabView::loading},
      {HistoryLoadState::loading, true, HistoryTabView::loading},
      {HistoryLoadState::error, true, HistoryTabView::error},
      {HistoryLoadState::loaded, true, HistoryTabView::empty},
      {HistoryLoadState::loaded, false, HistoryTabView::content},
  };
  // The load state is looked at before emptiness: a failed load with no data shows the error and
  // not the empty view, and an idle tab already counts as loading. Emptiness matters only once the
  // state is loaded.
  for (const auto& c : cases) EXPECT_EQ(historyTabView(c.state, c.empty), c.want);
  EXPECT_EQ(historyTabView(AnalyticsLoadState::idle, false), HistoryTabView::loading);
  EXPECT_EQ(historyTabView(AnalyticsLoadState::error, false), HistoryTabView::error);
  EXPECT_EQ(historyTabView(AnalyticsLoadState::loaded, true), HistoryTabView::empty);
  EXPECT_EQ(historyErrorText(std::nullopt), "Erro desconhecido.");
  // An empty message is treated like a missing one, so the error view never appears without text.
  EXPECT_EQ(historyErrorText(std::string()), "Erro desconhecido.");
  EXPECT_EQ(historyErrorText(std::string("Sem rede.")), "Sem rede.");

  SimAnalytics a;
  a.summary.simulations = 3;
  EXPECT_TRUE(contentIsEmpty(a)) << "exams but no answered question";
  // The answered questions decide, not the number of simulations, which was already 3 when the
  // panel still counted as empty.
  a.summary.questionsAnswered = 10;
  EXPECT_FALSE(contentIsEmpty(a));
}

TEST(DashRules, CareerHeadlineAndSubtitle) {
  // The rows stand at the edges of the tiers: 5 opens the "na bagagem" wording, 19 is its last
  // value and 20 starts the veteran one.
  const std::pair<int64_t, std::string> heads[] = {
      {1, "Seu primeiro simulado está no mapa"},
      {4, "4 simulados feitos"},
      {5, "5 simulados na bagagem"},
      {19, "19 simulados na bagagem"},
      {20, "20 simulados, você é veterano"},
  };
  for (const auto& [n, want] : heads) EXPECT_EQ(careerHeadline(n), want);
  IndividualSummary s;
  s.totalSimulations = 1;
  s.totalQuestions = 10;
  s.bestScore = 70;
  EXPECT_EQ(careerSubtitle(s),
            "10 questões respondidas. A partir do segundo, dá para ver evolução.");
  // The best score was 70 in the first check too, but it is mentioned only from the second
  // simulation on.
  s.totalSimulations = 2;
  EXPECT_EQ(careerSubtitle(s), "10 questões respondidas · melhor prova: 70%.");
}

TEST(DashRules, EvolutionTakeawayComparesTheLatestWithTheRest) {
  // Scores run from oldest to newest. With four or more, the average of the latest ones is
  // compared with the average of those before them: {60, 60, 50, 56} gives 53 against 60, so 7
  // points below. The rounded difference must reach 5 either way to count as a rise or a fall.
  // {60, 60, 60, 57} gives 58.5 against 60, which rounds to -2 and stays neutral.
  struct Case {
    std::vector<int64_t> scores;
    TakeawayKind kind;
    std::string text;
    std::string detail;
  } cases[] = {
      {{50, 60, 70},
       TakeawayKind::neutral,
       "Ainda são poucos simulados para falar em tendência.",
       "Com quatro ou mais, dá para comparar seu momento atual com o começo."},
      {{50, 50, 60, 60},
       TakeawayKind::good,
       "Seus últimos 2 simulados vieram 10 pontos acima do resto.",
       "A curva está subindo."},
      {{60, 60, 50, 56},
       TakeawayKind::attention,
       "Seus últimos 2 simulados vieram 7 pontos abaixo do resto.",
       "Pode ser prova mais difícil, a aba Conteúdo separa as duas coisas."},
      // 4.5 rounds away from zero to 5: a rise; -4.5 to -5: a fall.
      {{50, 51, 55, 55},
       TakeawayKind::good,
       "Seus últimos 2 simulados vieram 5 pontos acima do resto.",
       "A curva está subindo."},
      {{55, 55, 50, 51},
       TakeawayKind::attention,
       "Seus últimos 2 simulados vieram 5 pontos abaixo do resto.",
       "Pode ser prova mais difícil, a aba Conteúdo separa as duas coisas."},
      // Six entries compare the last three: 70 against 60.
      {{60, 60, 60, 70, 70, 70},
       TakeawayKind::good,
       "Seus últimos 3 simulados vieram 10 pontos acima do resto.",
       "A curva está subindo."},
      {{60, 60, 60, 57},
       TakeawayKind::neutral,
       "Seu desempenho está estável.",
       "Variação de -2 pontos entre o começo e agora."},
  };
  for (const auto& c : cases) {
    const auto t = evolutionTakeaway(c.scores);
    EXPECT_EQ(t.kind, c.kind) << c.text;
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.detail.value_or(""), c.detail);
  }
}

TEST(DashRules, HabitTexts) {
  EXPECT_EQ(habitStreakTitle(0), "0 semanas seguidas");
  EXPECT_EQ(habitStreakTitle(1), "1 semana seguida");
  EXPECT_EQ(habitStreakTitle(3), "3 semanas seguidas");
  // The arguments are the current streak, the record and whether this week already counts. At
  // streak 0 the caption invites the student to start and leaves the record of 5 out.
  EXPECT_EQ(habitStreakCaption(0, 5, false),
            "Faz um simulado esta semana para começar a sequência.");
  EXPECT_EQ(habitStreakCaption(1, 1, true), "Esta semana já conta. Recorde: 1.");
  EXPECT_EQ(habitStreakCaption(2, 4, false), "Falta o desta semana para não quebrar. Recorde: 4.");
}

TEST(DashRules, RecentMeta) {
  test::ScopedStudentLocale locale;
  // One day in milliseconds. The remainder by it is taken off below to reach midnight UTC, and
  // half of it is added to reach noon.
  const int64_t day = 86'400'000;
  // Noon UTC keeps the local calendar day the same in any zone near Brazil's.
  const int64_t now = 1'765'000'000'000 - (1'765'000'000'000 % day) + day / 2;
  RecentSimulation r;
  r.olympiadName = "OBMEP";
  r.totalCorrect = 7;
  r.totalQuestions = 10;
  EXPECT_EQ(recentMeta(r, now), "OBMEP · 7/10 · solo") << "no date: three parts";
  r.isMultiplayer = true;
  // Exactly one day before now must read as "ontem", the fourth part that was absent while the
  // date was unset.
  r.completedAtMs = now - day;
  EXPECT_EQ(recentMeta(r, now), "OBMEP · 7/10 · em sala · ontem");
}

TEST(DashRules, PanelVisibility) {
  IndividualStats s;
  EXPECT_FALSE(overviewPanels(s).evolution);
  // The resized lists hold default entries, since these rules look at how many there are.
  // Evolution needs two points to draw a line, so one is still too few.
  s.scoreHistory.resize(1);
  EXPECT_FALSE(overviewPanels(s).evolution);
  s.scoreHistory.resize(2);
  s.recent.resize(1);
  const auto o = overviewPanels(s);
  EXPECT_TRUE(o.evolution);
  EXPECT_FALSE(o.byOlympiad);
  EXPECT_TRUE(o.recent);

  SimAnalytics a;
  auto p = contentPanels(a);
  EXPECT_FALSE(p.focus || p.tags || p.disciplines || p.difficulty || p.time || p.years);
  // One strength is enough for the focus panel, even with no weakness.
  a.strengths.resize(1);
  a.byYear.resize(1);
  AxisPerformance area;
  // This axis name is what opens the disciplines panel.
  area.axis = "discipline";
  a.byAxis = {area};
  // An engaged but otherwise default value is enough to show the time panel; only its absence
  // hides it.
  a.time = TimeAnalytics{};
  p = contentPanels(a);
  EXPECT_TRUE(p.focus);
  EXPECT_TRUE(p.disciplines);
  EXPECT_TRUE(p.time);
  EXPECT_FALSE(p.years) << "one year shows no year panel";
  a.byYear.resize(2);
  EXPECT_TRUE(contentPanels(a).years);
  EXPECT_EQ(focusAccent(a), kGreen);
  // One weakness turns the accent amber although the strength is still there, so weaknesses take
  // precedence.
  a.weaknesses.resize(1);
  EXPECT_EQ(focusAccent(a), kAmber);
}

TEST(DashRules, EmptyForFilterPerWindowAndSource) {
  // The source adds its "de ENEM" or "de Olimpíadas" part only when one is chosen, while the
  // window picks the ending. The second line with the advice is the same in each case and is
  // appended at the comparison.
  struct Case {
    AnalyticsWindow w;
    AnalyticsSource s;
    std::string want;
  } cases[] = {
      {AnalyticsWindow::all, AnalyticsSource::all, "Você não tem simulados no seu histórico."},
      {AnalyticsWindow::month, AnalyticsSource::all, "Você não tem simulados nos últimos 30 dias."},
      {AnalyticsWindow::quarter, AnalyticsSource::enem,
       "Você não tem simulados de ENEM nos últimos 90 dias."},
      {AnalyticsWindow::all, AnalyticsSource::olympiad,
       "Você não tem simulados de Olimpíadas no seu histórico."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(emptyForFilterMessage(c.w, c.s),
              c.want + "\nTroque o filtro acima ou faça um simulado novo.");
}

TEST(DashRules, ContentTakeaways) {
  // Builds one difficulty level from its number, its answered questions and its difference from
  // the expected accuracy, which may be missing.
  auto level = [](int64_t d, int64_t total, std::optional<int64_t> delta) {
    DifficultyPerformance p;
    p.difficulty = d;
    p.total = total;
    p.delta = delta;
    return p;
  };
  // The level furthest above the expected result makes the headline and the one furthest below
  // makes the detail. Level 5 has the lowest difference, -40, but two questions are too few; the
  // later case with three per level shows that three are enough.
  auto t = difficultyTakeaway({level(3, 5, 8), level(8, 4, -6), level(5, 2, -40)});
  EXPECT_EQ(t.kind, TakeawayKind::good);
  EXPECT_EQ(t.text, "No nível 3 você acerta 8 pontos acima do esperado.");
  EXPECT_EQ(t.detail.value_or(""), "Já no nível 8 você fica 6 pontos abaixo.")
      << "the level with 2 questions never counts";
  t = difficultyTakeaway({level(3, 5, 8), level(8, 4, -5)});
  EXPECT_FALSE(t.detail) << "-5 is not below -5";
  // With no level above the expected result the kind becomes attention. Both differences are 0,
  // and the tie goes to level 2, the first one given.
  t = difficultyTakeaway({level(2, 3, 0), level(4, 3, 0)});
  EXPECT_EQ(t.kind, TakeawayKind::attention);
  EXPECT_EQ(t.detail.value_or(""), "A maior distância está no nível 2, com 0 pontos.");
  // Nine questions do not help when the level has no difference to compare.
  t = difficultyTakeaway({level(2, 9, std::nullopt)});
  EXPECT_EQ(t.text, "Ainda faltam questões para comparar por nível.");

  // Two conditions must hold together for a warning: a ratio above 1.25 and at least 5 tracked
  // questions. Each of the first two rows misses just one of them, and a missing ratio stays
  // neutral however many questions were tracked.
  struct TimeCase {
    std::optional<double> ratio;
    int64_t tracked;
    TakeawayKind kind;
  } times[] = {{1.25, 20, TakeawayKind::neutral},
               {1.3, 4, TakeawayKind::neutral},
               {1.3, 5, TakeawayKind::attention},
               {std::nullopt, 50, TakeawayKind::neutral}};
  // Must be in place before the ratio is formatted below, because a locale that writes a decimal
  // comma is what puts the text to the test.
  test::ScopedStudentLocale locale;
  for (const auto& c : times) {
    TimeAnalytics ta;
    ta.ratioWrongOverCorrect = c.ratio;
    ta.trackedQuestions = c.tracked;
    EXPECT_EQ(timeTakeaway(ta).kind, c.kind);
  }
  TimeAnalytics ta;
  ta.ratioWrongOverCorrect = 1.3;
  ta.trackedQuestions = 5;
  EXPECT_EQ(timeTakeaway(ta).text, "Você gasta 1.3× mais tempo nas questões que erra.")
      << "a decimal point under pt_BR too";

  SlowWrongQuestion q;
  q.source = "enem";
  EXPECT_EQ(slowTileText(q), "Questão do ENEM");
  q.source = "olympiad";
  EXPECT_EQ(slowTileText(q), "Questão de olimpíada");
  q.tags = {"analise-combinatoria", "geometria_plana", "funcoes"};
  // If the first and the last separator are at the same position there is no second one, so a
  // third tag in the text would make this fail.
  EXPECT_EQ(slowTileText(q).find(" · "), slowTileText(q).rfind(" · ")) << "two tags only";

  YearPerformance y;
  y.total = 3;
  EXPECT_TRUE(yearIsSmallSample(y));
  y.total = 4;
  EXPECT_FALSE(yearIsSmallSample(y));

  // Volume ranks first, so c leads with 12 answered questions even though its accuracy was never
  // set. Between a and b, both at 10, b goes first with 40 against 70.
  TagPerformance a, b, c;
  a.tag = "a";
  a.total = 10;
  a.accuracyPct = 70;
  b.tag = "b";
  b.total = 10;
  b.accuracyPct = 40;
  c.tag = "c";
  c.total = 12;
  const auto ranked = rankedTags({a, b, c});
  EXPECT_EQ(ranked[0].tag, "c");
  EXPECT_EQ(ranked[1].tag, "b") << "equal totals: the lower accuracy first";
  // The list is cut at 12, and the subtitle says "Top 12 de" only when something was left out.
  EXPECT_EQ(tagPanelSubtitle(12), "12 assuntos, por volume");
  EXPECT_EQ(tagPanelSubtitle(13), "Top 12 de 13 assuntos, por volume");

  AnalyticsPeriod period;
  // A period without a source gives no value, instead of a default one.
  EXPECT_FALSE(focusPracticeSource(period));
  period.source = "enem";
  EXPECT_EQ(focusPracticeSource(period).value_or(""), "enem");
}

// Builds a rival from wins, losses and ties, then the average scores and average seconds, mine
// before theirs in each pair. Averages left at 0 stand for no data, so a test names only what its
// rule needs.
SimRival dashRival(int64_t w, int64_t l, int64_t t, int64_t mine = 0, int64_t theirs = 0,
                   int64_t mySec = 0, int64_t theirSec = 0) {
  SimRival r;
  r.userId = "u1";
  r.name = "Time Azul";
  r.wins = w;
  r.losses = l;
  r.ties = t;
  r.myAvgScore = mine;
  r.theirAvgScore = theirs;
  r.myAvgSeconds = mySec;
  r.theirAvgSeconds = theirSec;
  return r;
}

TEST(DashRules, RivalsSummaryAndCards) {
  // The records add up to 3 wins and 2 losses, and 3 of 5 matches is 60%.
  auto totals = rivalsTotals({dashRival(2, 1, 0), dashRival(1, 1, 0)});
  EXPECT_EQ(totals.wins, 3);
  EXPECT_EQ(totals.losses, 2);
  EXPECT_EQ(totals.matches, 5);
  EXPECT_EQ(totals.winRate, 60);
  EXPECT_EQ(statsScoreColor(totals.winRate), kGold);
  // No matches must give 0 and not divide by zero. In the next check the tie counts as a match, so
  // one win in three gives 33 and not 50.
  EXPECT_EQ(rivalsTotals({dashRival(0, 0, 0)}).winRate, 0);
  EXPECT_EQ(rivalsTotals({dashRival(1, 1, 1)}).winRate, 33);
  EXPECT_EQ(rivalsLossCaption(0), "diretas");
  EXPECT_EQ(rivalsLossCaption(1), "1 empate");
  EXPECT_EQ(rivalsLossCaption(2), "2 empates");
  EXPECT_EQ(rivalRecordCaption(2), "2 empate");
  EXPECT_EQ(rivalRecordCaption(0), "V × D");
  EXPECT_EQ(roomsTogetherText(1), "1 simulado juntos");
  EXPECT_EQ(roomsTogetherText(3), "3 simulados juntos");
  EXPECT_EQ(rivalCardColour(dashRival(0, 0, 0)), kGold);
  EXPECT_EQ(rivalCardColour(dashRival(2, 1, 0)), kGreen);
  EXPECT_EQ(rivalCardColour(dashRival(1, 2, 0)), kRed);
  EXPECT_EQ(rivalFmtMinutes(0), "");
  EXPECT_EQ(rivalFmtMinutes(59), "59s");
  EXPECT_EQ(rivalFmtMinutes(60), "1min");
  // Minutes are cut, not rounded: 119 seconds still read as one minute. The pace note below rounds
  // instead.
  EXPECT_EQ(rivalFmtMinutes(119), "1min");
}

TEST(DashRules, PaceNoteFromTwoMinutes) {
  // The gap must reach 120 seconds: 420 against 300 speaks, 419 does not. An average of 0 means
  // there is no time to compare, so it must not make anyone look faster. The sentence names
  // whichever side is quicker.
  struct Case {
    int64_t mine, theirs;
    std::string want;
  } cases[] = {{300, 420, "Você termina 2min mais rápido."},
               {300, 419, ""},
               {0, 420, ""},
               {450, 300, "Time Azul termina 3min mais rápido."},  // 150 s rounds to 3
               {300, 450, "Você termina 3min mais rápido."}};
  for (const auto& c : cases)
    EXPECT_EQ(rivalPaceNote(dashRival(1, 0, 0, 0, 0, c.mine, c.theirs)).value_or(""), c.want)
        << c.mine << " vs " << c.theirs;
}

TEST(DashRules, RivalVerdicts) {
  // The detail mentions the averages only when they agree with who leads. The last row is behind
  // by 1 to 2 but has the better average, 65 against 60, and gets no detail; the row before it has
  // the same averages and a two-minute lead in pace, so the pace fills the place. Trailing is
  // amber here, while the rival card uses red.
  struct Case {
    SimRival rival;
    std::string text, detail;
    Color colour;
  } cases[] = {
      {dashRival(0, 0, 0), "Confronto empatado: 0 a 0.", "", kLightBlue},
      {dashRival(2, 1, 0, 70, 70, 300, 420), "Você está na frente de Time Azul por 2 a 1.",
       "Você termina 2min mais rápido.", kGreen},
      {dashRival(2, 1, 0, 75, 70), "Você está na frente de Time Azul por 2 a 1.",
       "Sua média é 5 pontos maior.", kGreen},
      {dashRival(1, 2, 0, 60, 65), "Time Azul está na frente por 2 a 1.",
       "A média de Time Azul é 5 pontos maior que a sua.", kAmber},
      {dashRival(1, 2, 0, 65, 60, 300, 420), "Time Azul está na frente por 2 a 1.",
       "Você termina 2min mais rápido.", kAmber},
      {dashRival(1, 2, 0, 65, 60), "Time Azul está na frente por 2 a 1.", "", kAmber},
  };
  for (const auto& c : cases) {
    const auto v = rivalVerdict(c.rival);
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.detail.value_or(""), c.detail) << c.text;
    EXPECT_EQ(v.colour, c.colour);
  }
  HeadToHeadMatch m;
  // A match whose outcome was never set reads as a tie, and so does an unknown word, as the gold
  // chip below shows.
  EXPECT_EQ(matchChipLook(m).letter, "E");
  m.outcome = "draw-ish";
  EXPECT_EQ(matchChipLook(m).colour, kGold);
  m.outcome = "win";
  EXPECT_EQ(matchChipLook(m).letter, "V");
  m.outcome = "loss";
  EXPECT_EQ(matchChipLook(m).letter, "D");
  m.myScore = 70;
  m.theirScore = 60;
  // No title was set, so the first line falls back to "Simulado".
  EXPECT_EQ(matchTooltip(m), "Simulado\nvocê 70% · rival 60%");
}

TEST(DashRules, LocationsOpened) {
  // The space in the name becomes "+". In the next check "&", "/" and "?" are percent-encoded,
  // since a raw "&" would end the value and start another query parameter.
  EXPECT_EQ(duelLocation("u1", "Time Azul"),
            "/simulations/config?solo=false&type=olympiad&mode=duel&rival=u1&rival_name=Time+Azul");
  EXPECT_EQ(duelLocation("u&1", "Ana/Bia?"),
            "/simulations/config?solo=false&type=olympiad&mode=duel&rival=u%261&rival_name=Ana%"
            "2FBia%3F");
  // The whole text must have this form: a valid id followed by a further path or a query is
  // refused as well, not trimmed to its valid part.
  const std::string id = "3f2b6c1e-9a4d-4e8b-b1c2-0d9e8f7a6b5c";
  EXPECT_EQ(historyRoomLocation(id).value_or(""), "/simulations/history/" + id);
  // Ids that are not the backend's form never reach the path.
  for (const char* bad : {"", "../../config", "abc", "3f2b6c1e-9a4d-4e8b-b1c2-0d9e8f7a6b5c/x",
                          "3f2b6c1e-9a4d-4e8b-b1c2-0d9e8f7a6b5c?solo=1"})
    EXPECT_FALSE(historyRoomLocation(std::string(bad))) << bad;
  EXPECT_FALSE(historyRoomLocation(std::nullopt));

  // No code means that the export worked, and the optional path only extends the sentence.
  EXPECT_EQ(exportToast(std::nullopt)->text, "Planilha salva com todas as questões.");
  EXPECT_EQ(exportToast(std::nullopt, std::string("/home/aluna/simulados.xlsx"))->text,
            "Planilha salva com todas as questões em /home/aluna/simulados.xlsx");
  // Having nothing to export is information for the student, not an error; a failure such as
  // "network_error" below does get the error kind.
  EXPECT_EQ(exportToast(std::string("empty"))->kind, ToastKind::info);
  EXPECT_EQ(exportToast(std::string("empty"))->text,
            "Ainda não tem questão respondida para exportar.");
  EXPECT_FALSE(exportToast(std::string("cancelled"))) << "a cancelled save shows no toast";
  EXPECT_EQ(exportToast(std::string("network_error"))->kind, ToastKind::error);
}

TEST(DashRules, OlympiadRows) {
  OlympiadStat a, b, c;
  a.olympiadName = "A";
  a.count = 1;
  b.olympiadName = "B";
  b.count = 3;
  c.olympiadName = "C";
  c.count = 3;
  // B and C tie at 3 and keep the order they were given in, while A drops to the end with 1.
  const auto sorted = olympiadsByCount({a, b, c});
  EXPECT_EQ(sorted[0].olympiadName, "B");
  EXPECT_EQ(sorted[1].olympiadName, "C");
  // The palette repeats after eight colours, so a ninth row takes the first colour again instead
  // of reading past the end.
  EXPECT_EQ(olympiadPalette(8), olympiadPalette(0));
  a.totalCorrect = 7;
  a.totalQ = 10;
  EXPECT_EQ(olympiadCaption(a), "1 simulado · 7/10 questões");
}

}  // namespace
}  // namespace pexaro
