// The rules behind the home's remaining cards: the strip's texts, the priority card in both of
// its forms, today's section, the group cards' pills and insight, the setup walk, and what the
// block edit and the manual study send.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/study_day.h"
#include "features/screens/study_cycle/home/cycle_card_texts.h"

namespace pexaro {
namespace {

// Builds a group holding exactly one subject, with topics t0, t1 and so on. Mastery and completion
// both fill from index 0 and are independent, so one topic can carry both. With topics = 0 the
// subject is still added, which the "1 matéria" expectation below depends on.
StudyCycleGroup ctGroup(StudyGroupMode mode, int topics, int mastered, int done = 0) {
  StudyCycleGroup g;
  g.label = "ENEM 2026";
  g.mode = mode;
  StudyCycleSubject s;
  s.name = "Física";
  for (int i = 0; i < topics; ++i) {
    StudyCycleTopic t;
    t.id = "t" + std::to_string(i);
    t.name = "Conteúdo " + std::to_string(i);
    if (i < mastered) t.masteryState = "dominado";
    if (i < done) t.doneAt = DateTime::utc(2026, 3, 1);
    s.topics.push_back(t);
  }
  g.allSubjects.push_back(s);
  return g;
}

TEST(CycleCardTexts, LanesOfSubjectsWithTheSameNameSayTheirGroup) {
  const Color c(0xFF8B45A3);
  // The first and third slices share a subject name across different groups, so both titles gain
  // their group. "Redação" appears once and stays bare, although it too has a group label.
  const std::vector<CycleSubjectSlice> slices{{"Geometria", "OBMEP 2ª fase", c, 0, 2},
                                              {"Redação", "ENEM", c, 1, 2},
                                              {"Geometria", "Minha OBMEP", c, 0, 3}};
  EXPECT_EQ(laneTitle(slices, 0), "Geometria · OBMEP 2ª fase");
  EXPECT_EQ(laneTitle(slices, 1), "Redação");
  EXPECT_EQ(laneTitle(slices, 2), "Geometria · Minha OBMEP");
}

TEST(CycleCardTextsTest, RoundStripTexts) {
  EXPECT_EQ(stripTitle(3), "RODADA 3");
  // Round 0 has no number worth showing, so the title falls back to a text without one.
  EXPECT_EQ(stripTitle(0), "SUA RODADA");
  // The arguments are closed, blocks left and blocks in total. The singular verb depends on the
  // blocks left being exactly 1; zero takes the plural, and the noun follows the total.
  EXPECT_EQ(stripHeadline(false, 1, 8), "Falta 1 de 8 blocos");
  EXPECT_EQ(stripHeadline(false, 3, 8), "Faltam 3 de 8 blocos");
  EXPECT_EQ(stripHeadline(false, 0, 0), "Faltam 0 de 0 blocos");
  EXPECT_EQ(stripHeadline(true, 0, 8), "Rodada fechada!");
  // 80 minutes are written as 1h20. Once the round is closed the same 80 is ignored and the text
  // speaks of the next round.
  EXPECT_EQ(stripSubline(false, 80), "1h20 para fechar a rodada. Ela não vence no domingo.");
  EXPECT_EQ(stripSubline(true, 80), "A próxima já nasce montada.");
  // 3 gives 15 XP here, and the flag merely adds "ao fechar". With nothing to earn the result is
  // nullopt rather than a "+0 XP" text.
  EXPECT_EQ(stripXpLabel(3, true), "+15 XP ao fechar");
  EXPECT_EQ(stripXpLabel(3, false), "+15 XP");
  EXPECT_EQ(stripXpLabel(0, true), std::nullopt);
  // The gap halves between 40 and 41, so both sides of the limit are pinned.
  EXPECT_EQ(trackGap(40), 3.0);
  EXPECT_EQ(trackGap(41), 1.5);
  StudyBlock b;
  b.subjectName = "Química";
  b.topicName = "Estequiometria";
  // 1500 s / 60 = 25 min, the figure expected in the tooltip.
  b.plannedSeconds = 1500;
  EXPECT_EQ(segmentTooltip(b), "Estequiometria · 25 min");
  // An implicit topic gives way to the subject's name even though topicName is still set, and a
  // done block shows its state in place of its minutes.
  b.topicImplicit = true;
  b.status = BlockStatus::done;
  EXPECT_EQ(segmentTooltip(b), "Química · feito");
  // Progress is held to 0..1, and NaN becomes 0 so that it never reaches the drawing. The input is
  // streamed after the check so a failing value can be identified.
  for (auto [in, out] : std::vector<std::pair<double, double>>{
           {1.2, 1}, {0, 0}, {-0.5, 0}, {0.4, 0.4}, {std::nan(""), 0}})
    EXPECT_EQ(drawnProgress(in), out) << in;
}

TEST(CycleCardTextsTest, PriorityCardBothForms) {
  StudyCyclePriority p;
  p.topicName = "Cinemática";
  p.subjectName = "Física";
  p.groupLabel = "ENEM";
  p.groupColor = "#29B6F6";
  // 1800 of 7200 s is a quarter, hence 25% and 0.25. The 5400 s left are 90 minutes, which the
  // sentence writes as 1h30 and the button as 90min.
  p.targetSecondsWeek = 7200;
  p.investedSecondsWeek = 1800;
  PriorityCardTexts t = priorityCardTexts(p);
  EXPECT_EQ(t.title, "SUA PRIORIDADE AGORA");
  EXPECT_EQ(t.secondaryLabel, "Registrar");
  EXPECT_EQ(t.ringCentre, "25%");
  EXPECT_DOUBLE_EQ(t.ringValue, 0.25);
  EXPECT_EQ(t.remainingLine, "Faltam 1h30 para fechar a meta da semana");
  EXPECT_EQ(t.primaryLabel, "Estudar 90min agora");
  // The group's "#RRGGBB" text carries no alpha, so the colour is expected to come back fully
  // opaque.
  EXPECT_EQ(t.colour, Color(0xFF29B6F6));

  // The primary minutes are held to 5..120.
  p.investedSecondsWeek = 7200 - 180;
  // 180 s are left, which is 3 minutes, so the lower limit raises the button to 5. The next case
  // leaves 200 minutes and is cut to 120.
  EXPECT_EQ(priorityCardTexts(p).primaryLabel, "Estudar 5min agora");
  p.investedSecondsWeek = 0;
  p.targetSecondsWeek = 200 * 60;
  EXPECT_EQ(priorityCardTexts(p).primaryLabel, "Estudar 120min agora");
  // No target: an empty ring, 0 %, nothing left.
  p.targetSecondsWeek = 0;
  t = priorityCardTexts(p);
  EXPECT_EQ(t.ringValue, 0);
  EXPECT_EQ(t.ringCentre, "0%");
  EXPECT_EQ(t.remainingLine, "Faltam 0min para fechar a meta da semana");

  // With a next block: its colour and group, done over total blocks, "Já fiz".
  StudyBlock b;
  // The weekly target is still 0 from the case above. The figures expected below therefore have to
  // come from the block and the block counts, not from the week's time.
  b.subjectName = "Física";
  b.topicName = "Dinâmica";
  // displayOrder counts from 0 while the card counts from 1, so 2 is shown as "Bloco 3".
  b.displayOrder = 2;
  b.groupLabel = "OBF";
  b.groupColor = "#4CAF50";
  b.plannedSeconds = 3000;
  // The button offers what is left of the block: 3000 - 720 = 2280 s, or 38 minutes.
  b.actualSeconds = 720;
  p.nextBlock = b;
  p.totalBlocks = 6;
  p.doneBlocks = 2;
  t = priorityCardTexts(p);
  EXPECT_EQ(t.title, "SEU PRÓXIMO BLOCO");
  EXPECT_EQ(t.groupLabel, "OBF");
  EXPECT_EQ(t.secondaryLabel, "Já fiz");
  EXPECT_EQ(t.primaryLabel, "Estudar 38min agora");
  EXPECT_EQ(t.ringCentre, "2");
  EXPECT_EQ(t.ringUnder, "de 6");
  // 2 of 6 blocks is one third, which has no exact binary form, so this check allows a tolerance.
  EXPECT_NEAR(t.ringValue, 1.0 / 3, 1e-9);
  EXPECT_EQ(t.name, "Dinâmica");
  EXPECT_EQ(t.subline, "Física · Bloco 3");
  EXPECT_EQ(t.colour, Color(0xFF4CAF50));
  // doneBlocks is still 2 here, so the zero total must be caught before the division.
  p.totalBlocks = 0;
  EXPECT_EQ(priorityCardTexts(p).ringValue, 0) << "no blocks: an empty ring";

  // The buttons stack below a width of 340 and sit side by side from 340 on.
  EXPECT_TRUE(priorityActionsStacked(339));
  EXPECT_FALSE(priorityActionsStacked(340));
}

TEST(CycleCardTextsTest, TodaySectionTexts) {
  // The weekday comes from the first argument, counted from Sunday = 0, and not from the date: 5
  // March 2026 is a Thursday, yet 3 gives "qua". Below, 9 is held to 6 and -2 to 0.
  EXPECT_EQ(todayDateLabel(3, DateTime::local(2026, 3, 5, 12)), "qua, 5 mar");
  EXPECT_EQ(todayDateLabel(9, DateTime::local(2026, 12, 31, 12)), "sáb, 31 dez")
      << "the weekday is clamped";
  EXPECT_EQ(todayDateLabel(-2, DateTime::local(2026, 1, 1, 12)), "dom, 1 jan");

  // No override and an override of 0 are different states: the first invites a choice, the second
  // says the day was set to no study.
  EXPECT_EQ(todayOverrideLabel(std::nullopt), "Outro tempo?");
  EXPECT_EQ(todayOverrideLabel(0), "Hoje: sem estudo");
  EXPECT_EQ(todayOverrideLabel(45), "Hoje: 45min");
  EXPECT_EQ(todayOverrideLabel(90), "Hoje: 1h30");

  EXPECT_EQ(todayTargetLabel(120, false), "de 2h hoje");
  // With a target of 0 the flag decides whether the day is named as a day off; a plain 0 leaves
  // just "hoje".
  EXPECT_EQ(todayTargetLabel(0, true), "hoje · dia de folga");
  EXPECT_EQ(todayTargetLabel(0, false), "hoje");
  // 130 of 120 minutes is held at a full bar, and a target of 0 gives an empty bar instead of a
  // division by zero.
  EXPECT_EQ(todayProgress(130, 120), 1.0);
  EXPECT_EQ(todayProgress(60, 120), 0.5);
  EXPECT_EQ(todayProgress(60, 0), 0.0);
  EXPECT_EQ(todayRemainingLabel(40, false), "restam 40min");
  // The flag hides the remaining time even with 40 minutes left, and 0 minutes hides it without
  // the flag.
  EXPECT_EQ(todayRemainingLabel(40, true), std::nullopt);
  EXPECT_EQ(todayRemainingLabel(0, false), std::nullopt);

  StudyWindow a, b;
  // Windows are kept as minutes from midnight: 20 * 60 + 30 = 1230 reads 20:30.
  a.startMinute = 7 * 60;
  a.endMinute = 8 * 60;
  b.startMinute = 19 * 60;
  b.endMinute = 20 * 60 + 30;
  EXPECT_EQ(todayWindowsLine({a, b}, false),
            "Seus horários: 07:00 \u2013 08:00 · 19:00 \u2013 20:30");
  EXPECT_EQ(todayWindowsLine({a, b}, true), std::nullopt);
  EXPECT_EQ(todayWindowsLine({}, false), std::nullopt);

  CycleNow now{StudyBlock{}, CycleNowKind::now, std::nullopt};
  // A missing current block is tested first: the flag is true here as well, but the empty queue's
  // text wins. With a block present the flag comes next, and the block's kind matters once the
  // flag is false.
  EXPECT_EQ(todayEmptyLine(std::nullopt, true), "Nada na fila por enquanto.");
  EXPECT_EQ(todayEmptyLine(now, true),
            "Hoje não tem horário reservado. Descansar também é parte do ciclo.");
  EXPECT_EQ(todayEmptyLine(now, false), "Por hoje é só o bloco de cima.");
  now.kind = CycleNowKind::ahead;
  EXPECT_EQ(todayEmptyLine(now, false), "O que tinha pra hoje já passou do horário.");
  EXPECT_EQ(todayOverflowLabel(1), "Mais 1 bloco se sobrar tempo");
  EXPECT_EQ(todayOverflowLabel(3), "Mais 3 blocos se sobrar tempo");

  StudyBlock r;
  r.subjectName = "Física";
  r.topicName = "Óptica";
  r.plannedSeconds = 3000;
  // 1530 s are 25.5 minutes, shown as 26. The intent was left at its default, which reads
  // "Teoria".
  r.actualSeconds = 1530;
  EXPECT_EQ(agendaMetaLine(r), "Física · Teoria · 26 de 50 min");
  r.actualSeconds = 0;
  // With an implicit topic the subject is dropped from this line, and with no time spent the plan
  // stands alone instead of "0 de 50".
  r.topicImplicit = true;
  r.intent = BlockIntent::questoes;
  EXPECT_EQ(agendaMetaLine(r), "Questões · 50 min");
  r.status = BlockStatus::done;
  r.actualSeconds = 1530;
  EXPECT_EQ(agendaMetaLine(r), "Questões · 50 min") << "a done block shows its plan";
  // A done block without a completion time still needs something in the time column, so it gets a
  // tick.
  EXPECT_EQ(doneRowTime(r), "✓");
  r.completedAt = StudyDay::instant(2026, 3, 5, 7, 5);
  EXPECT_EQ(doneRowTime(r), "07:05");
  // A block done at 17:19 in Brasília reads 17:19 whatever the machine's zone.
  r.completedAt = DateTime::utc(2026, 12, 30, 20, 19);
  EXPECT_EQ(doneRowTime(r), "17:19");
}

TEST(CycleCardTextsTest, GroupExamPillDays) {
  struct Case {
    int64_t days;
    const char* text;
    uint32_t colour;
  };
  // The rows sit on both sides of each colour change: day 0 has its own colour, 1 to 7 share one,
  // 8 to 30 the next, and 31 starts the last. Today and tomorrow also have their own words.
  for (const Case& c : std::vector<Case>{{0, "Prova hoje", 0xFFEF5350},
                                         {1, "Prova amanhã", 0xFFFFA726},
                                         {7, "Prova em 7 dias", 0xFFFFA726},
                                         {8, "Prova em 8 dias", 0xFFECC855},
                                         {30, "Prova em 30 dias", 0xFFECC855},
                                         {31, "Prova em 31 dias", 0xFF4CAF50}}) {
    StudyCycleGroup g = ctGroup(StudyGroupMode::planejado, 1, 0);
    g.daysUntilTarget = c.days;
    auto pill = groupExamPill(g);
    // This must be an ASSERT, because the optional is dereferenced on the next lines.
    ASSERT_TRUE(pill) << c.days;
    EXPECT_EQ(pill->first, c.text);
    EXPECT_EQ(pill->second, Color(c.colour)) << c.days;
  }
  StudyCycleGroup passed = ctGroup(StudyGroupMode::planejado, 1, 0);
  // Three days would earn a pill on their own, so its absence below can be put down to the passed
  // deadline.
  passed.daysUntilTarget = 3;
  passed.deadlinePassed = true;
  EXPECT_FALSE(groupExamPill(passed));
  EXPECT_FALSE(groupExamPill(ctGroup(StudyGroupMode::lista, 1, 0))) << "no date";
}

TEST(CycleCardTextsTest, GroupInsightRulesInOrder) {
  // No topic is mastered in these groups, so the "quase toda dominada" insight cannot fire and
  // hide a mistake in the pace rule.
  auto planned = [](int64_t days, double plan, double real) {
    StudyCycleGroup g = ctGroup(StudyGroupMode::planejado, 10, 0);
    g.daysUntilTarget = days;
    g.coverage.planRatio = plan;
    g.coverage.realRatio = real;
    return g;
  };
  // Turns a missing insight into an empty string, so an expected "" below means that no rule
  // applied.
  auto text = [](const StudyCycleGroup& g) -> std::string {
    auto i = groupInsight(g);
    return i ? i->text : "";
  };
  // The pace rule needs real coverage more than 0.10 behind the plan and an exam 0 to 63 days
  // away. 0.50 against 0.39 is 0.11 behind and fires; 0.40, 64 days and -1 day each break one
  // condition.
  EXPECT_EQ(text(planned(63, 0.50, 0.39)), "Ritmo abaixo do plano");
  EXPECT_EQ(text(planned(63, 0.50, 0.40)), "");
  EXPECT_EQ(text(planned(64, 0.50, 0.39)), "");
  EXPECT_EQ(text(planned(-1, 0.50, 0.39)), "");
  StudyCycleGroup rotation = planned(10, 0.9, 0.1);
  rotation.mode = StudyGroupMode::rodizio;
  EXPECT_EQ(text(rotation), "") << "the pace is a planned group's";

  // A passed exam wins over everything for a group that is not a list.
  StudyCycleGroup passed = planned(10, 0.9, 0.1);
  passed.deadlinePassed = true;
  passed.askStage = true;
  EXPECT_EQ(text(passed), "A prova passou. E agora?");
  EXPECT_EQ(groupInsight(passed)->colour, Color(0xFFEF5350));
  StudyCycleGroup listPassed = ctGroup(StudyGroupMode::lista, 3, 0);
  listPassed.deadlinePassed = true;
  EXPECT_EQ(text(listPassed), "");
  // For a list the passed deadline says nothing by itself; the question about the next stage
  // appears when askStage is set.
  listPassed.askStage = true;
  EXPECT_EQ(text(listPassed), "Passou pra próxima fase?");

  // 9 of 10 mastered is enough and 8 of 10 is not. A list stays silent even at 10 of 10.
  EXPECT_EQ(text(ctGroup(StudyGroupMode::rodizio, 10, 9)), "Ementa quase toda dominada");
  EXPECT_EQ(text(ctGroup(StudyGroupMode::rodizio, 10, 8)), "");
  EXPECT_EQ(text(ctGroup(StudyGroupMode::lista, 10, 10)), "") << "never for a list";
}

TEST(CycleCardTextsTest, GroupProgressLineAndWeekPill) {
  // Lists count topics with a doneAt, other modes count mastered ones. This list has 3 done and
  // none mastered, so counting the wrong field would give 0.
  EXPECT_EQ(groupProgressLine(ctGroup(StudyGroupMode::lista, 10, 0, 3)), "3 de 10 feitos");
  EXPECT_DOUBLE_EQ(groupProgress(ctGroup(StudyGroupMode::lista, 10, 0, 3)), 0.3);
  EXPECT_EQ(groupProgressLine(ctGroup(StudyGroupMode::lista, 0, 0)), "Lista vazia");
  EXPECT_EQ(groupProgress(ctGroup(StudyGroupMode::lista, 0, 0)), 0);
  EXPECT_EQ(groupProgressLine(ctGroup(StudyGroupMode::planejado, 12, 4)), "4 de 12 dominados");
  // Without topics there is no fraction to show, so a planned group falls back to its number of
  // subjects. Clearing the subjects below checks that zero takes the plural.
  EXPECT_EQ(groupProgressLine(ctGroup(StudyGroupMode::planejado, 0, 0)), "1 matéria");
  StudyCycleGroup empty = ctGroup(StudyGroupMode::planejado, 0, 0);
  empty.allSubjects.clear();
  EXPECT_EQ(groupProgressLine(empty), "0 matérias");

  StudyCycleGroup g = ctGroup(StudyGroupMode::rodizio, 10, 2);
  // 5430 s are 90 minutes and 30 seconds; the pill reads 1h30, without the odd seconds.
  g.investedSecondsWeek = 5430;
  EXPECT_EQ(groupWeekLabel(g), "1h30 na semana");
  g.investedSecondsWeek = 0;
  EXPECT_EQ(groupWeekLabel(g), std::nullopt);
  StudyCycleGroup list = ctGroup(StudyGroupMode::lista, 10, 0);
  list.investedSecondsWeek = 5430;
  EXPECT_EQ(groupWeekLabel(list), std::nullopt);
  StudyCycleGroup ask = ctGroup(StudyGroupMode::rodizio, 10, 2);
  ask.investedSecondsWeek = 5430;
  ask.askStage = true;
  EXPECT_EQ(groupWeekLabel(ask), std::nullopt) << "the insight takes its place";

  EXPECT_EQ(cycleGroupIcon("flame"), 0xE0D2u);
  // An unknown icon name falls back to the "target" icon, so an unrecognised stored name still
  // draws something.
  EXPECT_EQ(cycleGroupIcon("nao-existe"), cycleGroupIcon("target"));
}

TEST(CycleCardTextsTest, SetupHeroStates) {
  using A = SetupHeroState::Action;
  // `current` is compared just for rows with `steps` true. In the rebuilding row its value is
  // therefore never checked.
  struct Case {
    StudyCycleSetupStep step;
    bool rebuilding;
    const char* title;
    const char* button;
    A action;
    bool steps;
    int current;
  };
  for (const Case& c : std::vector<Case>{
           {StudyCycleSetupStep::noGroup, false, "Monte seu ciclo de estudos",
            "Escolher minha prova", A::createGroup, true, 0},
           {StudyCycleSetupStep::noSubject, false, "Falta pôr as matérias", "Adicionar matérias",
            A::continueSetup, true, 0},
           {StudyCycleSetupStep::noTopic, false, "Sua lista está vazia", "Adicionar itens",
            A::continueSetup, true, 0},
           {StudyCycleSetupStep::noAvailability, false, "Quanto tempo você tem?",
            "Definir meus horários", A::openWindows, true, 1},
           {StudyCycleSetupStep::ready, false, "Tudo pronto", "Recarregar", A::refresh, true, 2},
           {StudyCycleSetupStep::noGroup, true, "Montando sua rodada", "Recarregar", A::refresh,
            false, 2},
       }) {
    // Rebuilding takes precedence over the step: the last row passes noGroup, yet expects the
    // refresh button and no steps instead of the invitation to create a group.
    const SetupHeroState s = setupHeroState(c.step, c.rebuilding);
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.button, c.button);
    EXPECT_EQ(s.action, c.action) << c.title;
    EXPECT_EQ(s.showSteps, c.steps) << c.title;
    if (c.steps) EXPECT_EQ(s.currentStep, c.current) << c.title;
  }
  EXPECT_TRUE(setupHeroStacked(559));
  EXPECT_FALSE(setupHeroStacked(560));
}

TEST(CycleCardTextsTest, BlockEditSendsTrimmedNoteAndClearsOnlyAnOwnNote) {
  // `field` is the raw text of the edit box and `had` the note the block already carried. Both are
  // needed, since an empty box means "remove" just when there was a note to remove.
  struct Case {
    const char* field;
    std::optional<std::string> had;
    std::optional<std::string> note;
    bool clear;
  };
  for (const Case& c : std::vector<Case>{
           {"", "Lista 3", std::nullopt, true},
           {"   \t", "Lista 3", std::nullopt, true},
           {"", std::nullopt, std::nullopt, false},
           {"  refazer a 4  ", "Lista 3", "refazer a 4", false},
           {"nova", std::nullopt, "nova", false},
       }) {
    // A blank box gives no note, and spaces and tabs count as blank. No row expects a note
    // together with a clear, so the two requests do not contradict each other.
    const BlockEditNote n = blockEditNote(c.field, c.had);
    EXPECT_EQ(n.note, c.note) << '"' << c.field << '"';
    EXPECT_EQ(n.clearNote, c.clear) << '"' << c.field << '"';
  }
  StudyBlock b;
  b.plannedSeconds = 2400;
  EXPECT_EQ(blockEditMinutes(b), 40);
  // 1530 s are 25.5 minutes and the editor starts at 26, the same figure the agenda line shows for
  // that time.
  b.plannedSeconds = 1530;
  EXPECT_EQ(blockEditMinutes(b), 26);
}

TEST(CycleCardTextsTest, ManualStudyMinutesAndDays) {
  // The minutes start where the slider can draw them.
  EXPECT_EQ(manualStudyStartMinutes(3), 5);
  // The start value is held to 5..240, so 300 becomes 240, and a value inside the range passes
  // unchanged.
  EXPECT_EQ(manualStudyStartMinutes(300), 240);
  EXPECT_EQ(manualStudyStartMinutes(45), 45);

  // The odd minutes and seconds matter: they show that today keeps the exact moment while the list
  // of days is cut to midnight.
  const DateTime now = DateTime::local(2026, 3, 5, 14, 37, 12);
  const std::vector<DateTime> days = manualStudyDays(now);
  // An ASSERT, because days[6] is read below. The list runs from newest to oldest.
  ASSERT_EQ(days.size(), 7u) << "today and the six before";
  EXPECT_EQ(days.front(), DateTime::local(2026, 3, 5));
  EXPECT_EQ(days.back(), DateTime::local(2026, 2, 27)) << "across the month's end";
  EXPECT_EQ(manualStudyMoment(days[0], now), now) << "today: the moment the picker opened";
  // A past day has no known hour, so it is given 20:00 local time of that day.
  EXPECT_EQ(manualStudyMoment(days[1], now), DateTime::local(2026, 3, 4, 20, 0));
  EXPECT_EQ(manualStudyMoment(days[6], now), DateTime::local(2026, 2, 27, 20, 0));
}

}  // namespace
}  // namespace pexaro
