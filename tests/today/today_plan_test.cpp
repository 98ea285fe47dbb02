// The Today page's day plan, headline, greeting, date, events and league card, case by case.

#include <gtest/gtest.h>

#include "core/app/shell_readings.h"
#include "core/user/age_service.h"
#include "core/user/ai_access.h"
#include "features/pages/liga/models/br_states.h"
#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/question_of_day_service.h"
#include "features/pages/today/services/today_sources.h"
#include "features/screens/calendar/models/calendar_event.h"
#include "features/screens/questions/models/question_model.h"

namespace pexaro {
namespace {

// The texts are the same for every type, so a difference between two steps can only come from the
// type. Only the study cycle carries extra data, which lets one loop check both a filled and an
// empty extra.
NextAction planAction(NextActionType type) {
  NextAction a;
  a.type = type;
  a.eyebrow = "Olho";
  a.title = "Título";
  a.body = "Corpo";
  a.cta = "Ir";
  a.route = "/rota";
  if (type == NextActionType::studyCycle) a.extra = Json{{"activityKey", "estudo"}};
  return a;
}

// The id matches the one in planAnswer, and the default difficulty of 5 falls in the "Médio" band.
QuestionModel planQuestion(int difficulty = 5) {
  QuestionModel q;
  q.id = "q-1";
  q.statement = "Quanto vale 2 + 2?";
  q.olympiad_short_name = "OBMEP";
  q.year = 2023;
  q.difficulty = difficulty;
  return q;
}

// A right answer earns 15 XP and a wrong one 0; the question id is that of planQuestion.
QodAnswerState planAnswer(bool right) {
  return QodAnswerState{"q-1", "a-1", right, right ? 15 : 0, "2025-01-01"};
}

// correctCount stays at 3 whatever percentage is given, so the two need not agree; the expected
// text is built from accuracyPct and totalAttempts.
SubjectPerformance planSubject(double pct, int64_t attempts = 6) {
  SubjectPerformance s;
  s.subjectId = "s-qui";
  s.subjectName = "Química";
  s.totalAttempts = attempts;
  s.correctCount = 3;
  s.accuracyPct = pct;
  return s;
}

// The type decides kind, color and icon, while texts, route and extra are passed through
// unchanged. A step made from an action starts as not done and is required.
TEST(TodayPlan, EachNextActionTypeBecomesItsStep) {
  struct Case {
    NextActionType type;
    TodayStepKind kind;
    uint32_t color;
    char32_t icon;
  };
  for (const Case& c :
       {Case{NextActionType::simulation, TodayStepKind::simulation, 0xE8A93A, 0xE086},
        Case{NextActionType::timer, TodayStepKind::focus, 0xA585E6, 0xE1E0},
        Case{NextActionType::studyCycle, TodayStepKind::cycle, 0x66BB6A, 0xE54A},
        Case{NextActionType::review, TodayStepKind::review, 0xE57399, 0xE146}}) {
    TodayStep s = today::fromNextAction(planAction(c.type));
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.color, c.color);
    EXPECT_EQ(s.icon, c.icon);
    EXPECT_EQ(s.eyebrow, "Olho");
    EXPECT_EQ(s.title, "Título");
    EXPECT_EQ(s.body, "Corpo");
    EXPECT_EQ(s.cta, "Ir");
    EXPECT_EQ(s.route, "/rota");
    // Compared with a freshly built action: the activity key for the study cycle, nothing for the
    // other three.
    EXPECT_EQ(s.extra, planAction(c.type).extra);
    EXPECT_FALSE(s.done);
    EXPECT_FALSE(s.optional);
  }
}

TEST(TodayPlan, SetUpStepOnlyWithoutActionAndWithALoadedEmptyCycle) {
  struct Case {
    bool action;
    // Three states: groups exist, the cycle is loaded and empty, or it has not been loaded.
    std::optional<bool> hasGroups;
    std::optional<TodayStepKind> first;
  };
  // Only a known empty cycle brings the set-up step. An unloaded one gives no step, so the page
  // does not ask for a cycle that may already exist, and an action takes precedence even over an
  // empty cycle.
  for (const Case& c : {Case{false, false, TodayStepKind::setupCycle}, Case{false, true, {}},
                        Case{false, std::nullopt, {}}, Case{true, false, TodayStepKind::review}}) {
    auto next =
        c.action ? std::optional<NextAction>(planAction(NextActionType::review)) : std::nullopt;
    auto steps = today::buildSteps(next, c.hasGroups, std::nullopt, std::nullopt, std::nullopt);
    // Question and subject are left out, so the plan is either that single step or empty. The
    // fatal check protects the indexing on the next line.
    ASSERT_EQ(steps.size(), c.first ? 1u : 0u);
    if (c.first) EXPECT_EQ(steps[0].kind, *c.first);
  }
  TodayStep setup = today::setupCycleStep();
  EXPECT_EQ(setup.eyebrow, "Seu plano");
  EXPECT_EQ(setup.title, "Monte seu Ciclo de Estudos");
  EXPECT_EQ(setup.cta, "Montar agora");
  EXPECT_EQ(setup.route, "/ciclo-de-estudos");
  EXPECT_FALSE(setup.extra);
}

TEST(TodayPlan, QuestionOfTheDayByAnswer) {
  struct Case {
    // Empty means not answered yet, which is different from answered wrongly.
    std::optional<bool> right;
    const char* title;
    const char* body;
    const char* cta;
  };
  for (const Case& c :
       {Case{std::nullopt, "Uma questão, XP em dobro",
             "+20 XP se acertar, +10 se errar. Salva a ofensiva.", "Responder"},
        Case{true, "Acertou a de hoje", "Amanhã tem outra.", "Rever"},
        Case{false, "Respondida. Vale rever a resolução", "Amanhã tem outra.", "Rever"}}) {
    auto answer = c.right ? std::optional<QodAnswerState>(planAnswer(*c.right)) : std::nullopt;
    TodayStep s = today::qodStep(planQuestion(), answer);
    EXPECT_EQ(s.kind, TodayStepKind::qod);
    EXPECT_EQ(s.eyebrow, "Questão do Dia");
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.body, c.body);
    EXPECT_EQ(s.cta, c.cta);
    // Any answer completes the step, right or wrong; only the texts tell the two apart.
    EXPECT_EQ(s.done, c.right.has_value());
    EXPECT_EQ(s.route, "/questions/q-1");
    ASSERT_TRUE(s.qod);
    // Compares two optionals, so an unanswered question must leave isCorrect empty instead of
    // false.
    EXPECT_EQ(s.qod->isCorrect, c.right);
    EXPECT_EQ(s.qod->statement, "Quanto vale 2 + 2?");
  }
}

TEST(TodayPlan, DifficultyBandsAndTags) {
  // Each band is checked at both of its edges: up to 2, then 3 to 4, 5 to 6, 7 to 8, and 9 to 10.
  const std::vector<std::pair<int, const char*>> bands{
      {0, "Muito Fácil"},   {2, "Muito Fácil"},   {3, "Fácil"},   {4, "Fácil"},
      {5, "Médio"},         {6, "Médio"},         {7, "Difícil"}, {8, "Difícil"},
      {9, "Muito Difícil"}, {10, "Muito Difícil"}};
  for (auto [d, band] : bands) EXPECT_EQ(today::difficultyBand(d), band) << d;

  // The order is fixed: olympiad, year, band. A difficulty of 7 is the lowest that reads
  // "Difícil".
  auto tags = today::qodStep(planQuestion(7), std::nullopt).qod->tags;
  EXPECT_EQ(tags, (std::vector<std::string>{"OBMEP", "2023", "Difícil"}));
  // A missing olympiad or a year of 0 drops its tag instead of leaving a blank one, so only the
  // band remains. A missing statement becomes an empty string.
  QuestionModel bare = planQuestion(1);
  bare.olympiad_short_name.reset();
  bare.year = 0;
  bare.statement.reset();
  auto step = today::qodStep(bare, std::nullopt);
  EXPECT_EQ(step.qod->tags, (std::vector<std::string>{"Muito Fácil"}));
  EXPECT_EQ(step.qod->statement, "");
}

TEST(TodayPlan, WeakSubjectIsOptionalAndAReviewSuppressesIt) {
  // 49.5 is chosen for the rounding: the text below must say 50%, not 49%.
  auto weak = planSubject(49.5);
  // The order of the plan is the next action, the question of the day, then the suggestion, which
  // is why the weak subject is at index 2.
  auto withTimer = today::buildSteps(planAction(NextActionType::timer), std::nullopt,
                                     planQuestion(), std::nullopt, weak);
  ASSERT_EQ(withTimer.size(), 3u);
  const TodayStep& s = withTimer[2];
  EXPECT_EQ(s.kind, TodayStepKind::weakSubject);
  EXPECT_EQ(s.eyebrow, "Sugestão");
  EXPECT_EQ(s.title, "5 questões de Química");
  EXPECT_EQ(s.body, "50% de acerto em 6 questões. É onde mais dá pra subir.");
  EXPECT_EQ(s.cta, "Treinar");
  EXPECT_EQ(s.route, "/questions?subject=s-qui");
  EXPECT_TRUE(s.optional);

  // Same input except for the action's type: with a review in the plan the suggestion is left out,
  // and two steps remain.
  auto withReview = today::buildSteps(planAction(NextActionType::review), std::nullopt,
                                      planQuestion(), std::nullopt, weak);
  ASSERT_EQ(withReview.size(), 2u);
  EXPECT_EQ(withReview[1].kind, TodayStepKind::qod);

  // Optional steps count for nothing: the plan of one done question is complete.
  TodaySnapshot snap;
  snap.steps =
      today::buildSteps(std::nullopt, std::nullopt, planQuestion(), planAnswer(true), weak);
  // Exactly the daily goal of 50. Closing the day takes both this and every required step done;
  // the open suggestion does not hold it back.
  snap.todayXp = 50;
  EXPECT_EQ(snap.requiredCount(), 1);
  EXPECT_EQ(snap.doneCount(), 1);
  EXPECT_TRUE(snap.dayClosed());
  // The suggestion is still offered after the day has closed.
  ASSERT_TRUE(snap.nextOptional());
  EXPECT_EQ(snap.nextOptional()->kind, TodayStepKind::weakSubject);
}

// Only the two flags matter to the headline, so the rest of the step keeps its defaults.
TodayStep planStep(bool done, bool optional = false) {
  TodayStep s;
  s.done = done;
  s.optional = optional;
  return s;
}

TEST(TodayPlan, HeadlineRulesInOrder) {
  struct Case {
    std::vector<TodayStep> steps;
    int64_t todayXp;
    TodayStreakState streak;
    int64_t days;
    const char* headline;
  };
  // The first matching rule wins, and the rows follow that order. A closed day beats a streak at
  // risk: an empty plan with 50 XP is closed even at risk. The risk then beats the plan's
  // progress. A plan with nothing but an optional step reads as an empty one. Several rows exist
  // for singular and plural: 1 dia and 12 dias, Falta 1 and Faltam 2.
  const std::vector<Case> cases{
      {{}, 50, TodayStreakState::atRisk, 3, "Dia fechado. Tudo o que estava no plano, feito."},
      {{planStep(true)},
       60,
       TodayStreakState::none,
       0,
       "Dia fechado. Tudo o que estava no plano, feito."},
      {{},
       10,
       TodayStreakState::atRisk,
       1,
       "Sua ofensiva de 1 dia acaba à meia-noite. Uma questão salva."},
      {{planStep(false)},
       0,
       TodayStreakState::atRisk,
       12,
       "Sua ofensiva de 12 dias acaba à meia-noite. Uma questão salva."},
      {{}, 0, TodayStreakState::safe, 4, "Bora começar o dia."},
      {{planStep(false, true)}, 0, TodayStreakState::none, 0, "Bora começar o dia."},
      {{planStep(false)}, 0, TodayStreakState::safe, 2, "1 passo no plano de hoje."},
      {{planStep(false), planStep(false), planStep(false, true)},
       0,
       TodayStreakState::none,
       0,
       "2 passos no plano de hoje."},
      {{planStep(true)},
       49,
       TodayStreakState::none,
       0,
       "Plano feito. Faltam 1 XP pra meta do dia."},
      {{planStep(true), planStep(true)},
       20,
       TodayStreakState::safe,
       1,
       "Plano feito. Faltam 30 XP pra meta do dia."},
      {{planStep(true), planStep(false)}, 0, TodayStreakState::none, 0, "1 de 2 feitos. Falta 1."},
      {{planStep(true), planStep(false), planStep(false)},
       0,
       TodayStreakState::none,
       0,
       "1 de 3 feitos. Faltam 2."},
  };
  // The goal is left at its default of 50, which gives the missing XP in the table: 50 - 49 = 1
  // and 50 - 20 = 30.
  for (const auto& c : cases) {
    TodaySnapshot s;
    s.steps = c.steps;
    s.todayXp = c.todayXp;
    s.streakState = c.streak;
    s.streakDays = c.days;
    EXPECT_EQ(s.headline(), c.headline);
  }
}

TEST(TodayPlan, GreetingDateAndProgress) {
  // The hours sit on the edges: night until 4, morning from 5 to 11, afternoon from 12 to 17,
  // evening from 18.
  for (auto [hour, text] : std::vector<std::pair<int, const char*>>{{4, "Boa madrugada"},
                                                                    {5, "Bom dia"},
                                                                    {11, "Bom dia"},
                                                                    {12, "Boa tarde"},
                                                                    {17, "Boa tarde"},
                                                                    {18, "Boa noite"}}) {
    TodaySnapshot s;
    s.now.hour = hour;
    EXPECT_EQ(s.greeting(), text) << hour;
  }
  TodaySnapshot s;
  // The last field is the weekday, counted from 1 for Monday to 7 for Sunday, while weekdayIndex()
  // starts at 0. So 1 gives 0 here, and the Sunday below gives 6.
  s.now = CivilDateTime{2026, 12, 14, 9, 0, 0, 0, 1};
  EXPECT_EQ(s.dateLabel(), "segunda, 14 dez");
  EXPECT_EQ(s.weekdayIndex(), 0);
  s.now = CivilDateTime{2026, 3, 1, 9, 0, 0, 0, 7};
  EXPECT_EQ(s.dateLabel(), "domingo, 1 mar");
  EXPECT_EQ(s.weekdayIndex(), 6);
  s.now = CivilDateTime{2025, 1, 1, 9, 0, 0, 0, 3};
  EXPECT_EQ(s.dateLabel(), "quarta, 1 jan");

  // 25 of 50 is half. The 80 further down would be 1.6 and is capped at 1.0, so a progress bar
  // cannot overrun.
  s.todayXp = 25;
  EXPECT_DOUBLE_EQ(s.goalProgress(), 0.5);
  s.todayXp = 80;
  EXPECT_DOUBLE_EQ(s.goalProgress(), 1.0);
  // A level that needs 0 XP gives no progress instead of a division by zero; with 40 needed, the
  // same 10 XP give 0.25.
  s.xpForLevel = 0;
  s.xpInLevel = 10;
  EXPECT_DOUBLE_EQ(s.levelProgress(), 0.0);
  s.xpForLevel = 40;
  EXPECT_DOUBLE_EQ(s.levelProgress(), 0.25);
}

// The offsets are days from March 10, 2025, and may be negative. They are added to a day count and
// turned back into a date, so an offset can cross the end of a month.
CalendarEvent planEvent(int startIn, int endIn, const char* title = "Prova") {
  CivilDateTime s = civilFromDays(daysFromCivil(2025, 3, 10) + startIn);
  CivilDateTime e = civilFromDays(daysFromCivil(2025, 3, 10) + endIn);
  CalendarEvent ev;
  ev.title = title;
  // The event starts at 9:00 and ends at 18:00, yet the expected texts speak of whole days counted
  // from midnight of today.
  ev.startDate = DateTime::local(s.year, s.month, s.day, 9);
  ev.endDate = DateTime::local(e.year, e.month, e.day, 18);
  return ev;
}

TEST(TodayPlan, EventTextsAndSoonAtThreeAndFourDays) {
  // This local does not hide the namespace in today::buildEvents, because a name before :: is
  // looked up only among namespaces and types.
  const DateTime today = DateTime::local(2025, 3, 10);
  struct Case {
    int startIn, endIn;
    const char* when;
    bool soon;
  };
  // An event that has not begun counts down to its start, and one that began today or earlier
  // counts down to its end: 0 to 0 reads "termina hoje". Three days is still soon and four is not,
  // for the start as well as the end.
  for (const Case& c :
       {Case{1, 1, "começa amanhã", true}, Case{3, 3, "começa em 3 dias", true},
        Case{4, 5, "começa em 4 dias", false}, Case{-7, 0, "termina hoje", true},
        Case{0, 0, "termina hoje", true}, Case{-2, 1, "termina amanhã", true},
        Case{-2, 3, "termina em 3 dias", true}, Case{-2, 4, "termina em 4 dias", false}}) {
    CalendarEvent ev = planEvent(c.startIn, c.endIn);
    auto rows = today::buildEvents({ev}, today);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].when, c.when) << c.startIn << ".." << c.endIn;
    EXPECT_EQ(rows[0].soon, c.soon) << c.startIn << ".." << c.endIn;
  }
  CalendarEvent named = planEvent(2, 2, "Prova da OBA");
  named.olympiad = OlympiadInfo{"o1", "Olimpíada Brasileira de Astronomia", "OBA", "oba", {}};
  // Four upcoming events go in and three rows come out, the first three in the order given.
  auto rows = today::buildEvents({named, planEvent(3, 3), planEvent(4, 4), planEvent(5, 5)}, today);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].olympiad, "OBA");
  EXPECT_EQ(rows[0].slug, "oba");
  // Without an olympiad the label is an empty string, while the slug is absent altogether.
  EXPECT_EQ(rows[1].olympiad, "");
  EXPECT_FALSE(rows[1].slug);
}

// mePosition marks the reader's own row; 0 matches none and leaves the board without one. The
// entries cover the ways a name can arrive: padded with spaces, blank with a username, blank
// without one, and ordinary.
LeagueBoard planBoard(std::string scope, std::optional<std::string> state, int mePosition) {
  LeagueBoard b;
  b.scope = std::move(scope);
  b.stateCode = std::move(state);
  b.entries = {{1, "  Beatriz Souza ", "bia", "12.3K XP", mePosition == 1},
               {2, "   ", "joao_p", "9.8K XP", mePosition == 2},
               {3, "", "", "950 XP", mePosition == 3},
               {4, "Carla", "carla", "900 XP", mePosition == 4}};
  b.xpNextPosition = 40;
  b.positionDelta = -2;
  return b;
}

TEST(TodayPlan, LeagueCardRivalNamesAndScope) {
  auto league = today::buildLeague(planBoard("estadual", "SP", 3), std::nullopt);
  ASSERT_TRUE(league);
  EXPECT_EQ(league->scopeLabel, "São Paulo");
  EXPECT_EQ(league->position, 3);
  // The rival is the row right above the reader's. Its display name is only spaces, so the
  // username with an @ takes its place.
  EXPECT_EQ(league->rivalName, "@joao_p");
  EXPECT_EQ(league->xpToNext, 40);
  EXPECT_EQ(league->positionDelta, -2);
  // The board has four entries, and the card shows the first three.
  ASSERT_EQ(league->top.size(), 3u);
  // Trimmed and cut to the first name; the XP text is passed on as it came.
  EXPECT_EQ(league->top[0], (TodayLeagueRow{1, "Beatriz", "12.3K XP", false}));
  EXPECT_EQ(league->top[1].name, "@joao_p");
  // With neither name nor username the generic "Usuário" is shown, and the own row keeps its mark.
  EXPECT_EQ(league->top[2], (TodayLeagueRow{3, "Usuário", "950 XP", true}));

  auto leader = today::buildLeague(planBoard("estadual", "DF", 1), std::nullopt);
  // In first place there is no one above to catch up with.
  EXPECT_FALSE(leader->rivalName);
  EXPECT_EQ(leader->scopeLabel, "Distrito Federal");
  EXPECT_EQ(today::buildLeague(planBoard("estadual", "sp", 2), std::nullopt)->rivalName, "Beatriz");
  // State codes are matched exactly, so a lowercase one is not found and serves as the label
  // itself.
  EXPECT_EQ(today::buildLeague(planBoard("estadual", "sp", 2), std::nullopt)->scopeLabel, "sp");
  // A state board without a state code falls back to the country's name.
  EXPECT_EQ(today::buildLeague(planBoard("estadual", std::nullopt, 2), std::nullopt)->scopeLabel,
            "Brasil");

  // No state board: the national one; the own row may be off the page.
  LeagueBoard national = planBoard("nacional", "SP", 0);
  // No entry is marked as the reader's, so the position has to come from this separate row.
  national.currentUser = LeagueBoardRow{120, "Ana", "ana", "300 XP", true};
  auto far = today::buildLeague(std::nullopt, national);
  ASSERT_TRUE(far);
  EXPECT_EQ(far->scopeLabel, "Brasil");
  EXPECT_EQ(far->position, 120);
  EXPECT_FALSE(far->rivalName);  // the row above was not loaded

  // No marked entry and no separate row: without a position for the reader there is no card, even
  // though the board has entries.
  EXPECT_FALSE(today::buildLeague(planBoard("estadual", "SP", 0), std::nullopt));
  EXPECT_FALSE(today::buildLeague(std::nullopt, std::nullopt));
}

TEST(TodayPlan, StatesTableAndNames) {
  // The fatal check comes first because the lines below index the table. Its rows run in order of
  // code, from AC to TO.
  ASSERT_EQ(brStates.size(), 27u);
  EXPECT_EQ(brStates.front().code, "AC");
  EXPECT_EQ(brStates[8].code, "GO");
  EXPECT_EQ(brStates[9].code, "MA");
  EXPECT_EQ(brStates.back().code, "TO");
  EXPECT_EQ(brStateName("DF"), "Distrito Federal");
  EXPECT_EQ(brStateName("SP"), "São Paulo");
  // The lookup is case-sensitive and returns an unknown code unchanged, the empty one included;
  // the league card's label relies on this.
  EXPECT_EQ(brStateName("sp"), "sp");
  EXPECT_EQ(brStateName(""), "");
}

TEST(TodayPlan, FirstNameAndActionSameness) {
  // Leading spaces are skipped and only the first letter is raised.
  EXPECT_EQ(today::firstNameOf("  ana   clara "), "Ana");
  // A tab separates words too, and the accented first letter, two bytes in UTF-8, is raised as one
  // character.
  EXPECT_EQ(today::firstNameOf("ágata\tLima"), "Ágata");
  // The remaining letters are left alone, so a name in capitals stays that way.
  EXPECT_EQ(today::firstNameOf("MARIA"), "MARIA");
  EXPECT_EQ(today::firstNameOf("   "), "");

  NextAction a = planAction(NextActionType::studyCycle);
  NextAction b = a;
  EXPECT_TRUE(a.sameAs(b));
  // One more key in the extra data is enough to make the actions differ, and so is having no extra
  // at all, as checked next.
  b.extra = Json{{"activityKey", "estudo"}, {"targetMinutes", 5}};
  EXPECT_FALSE(a.sameAs(b));
  b.extra.reset();
  EXPECT_FALSE(a.sameAs(b));
  EXPECT_FALSE(a.sameAs(std::nullopt));
  // planAction gives both the same texts, and the next line copies the extra, so the type is the
  // only difference left.
  NextAction c = planAction(NextActionType::review);
  c.extra = a.extra;
  EXPECT_FALSE(a.sameAs(c));
}

// An empty value means that the guardian's choice is not known, as opposed to a refusal.
class PlanGuardian : public GuardianReadings {
 public:
  std::optional<bool> value = true;
  std::optional<bool> aiAllowed() const override { return value; }
};

TEST(TodayPlan, AiAccessByAgeAndGuardian) {
  auto owned = std::make_unique<PlanGuardian>();
  // Kept from before the move: ShellReadings owns the object from then on, and the loop changes
  // its value through this pointer.
  PlanGuardian* guardian = owned.get();
  ShellReadings::install(std::move(owned));
  struct Case {
    AgeBracket bracket;
    std::optional<bool> guardian;
    bool allowed;
  };
  // Below 14 the guardian's consent does not help. At 14 to 15 it decides, and an unknown choice
  // counts as a refusal. The same call is made for every row, so age and consent are read afresh
  // each time.
  for (const Case& c :
       {Case{AgeBracket::under14, true, false}, Case{AgeBracket::age14to15, true, true},
        Case{AgeBracket::age14to15, false, false}, Case{AgeBracket::age14to15, std::nullopt, false},
        Case{AgeBracket::adult, true, true}}) {
    AgeNotifier::instance().update(c.bracket);
    guardian->value = c.guardian;
    EXPECT_EQ(AiAccess::allowed(), c.allowed);
  }
  // Both objects outlive this test, so the consent goes back to its starting value and the age
  // bracket is reset.
  guardian->value = true;
  AgeNotifier::instance().reset();
}

}  // namespace
}  // namespace pexaro
