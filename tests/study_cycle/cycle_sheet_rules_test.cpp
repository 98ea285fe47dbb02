/*
 * Checks the decisions behind the study cycle's sheets as plain functions over hand-built values,
 * without a widget or a backend. Form input is turned into visible fields, a refusal or a save
 * payload; a cycle state into picker lists, editor starting values, rows and warnings; and a
 * server reply into a toast and whether the sheet closes. Many tests run a table of cases, while
 * others edit one input step by step, so there the order of the checks matters: a value set
 * earlier still holds further down. Small builders placed between the tests supply topics, plan
 * changes and subjects to the tests after them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "features/screens/study_cycle/models/cycle_minute_labels.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro::cycle {
namespace {

using Kind = StudyNodeKind;
using Mode = StudyGroupMode;

// Compares the whole set of flags, so a field that appears where it should not fails as much as
// one that is missing. Empty braces stand for a form with the name alone.
TEST(CycleSheetRules, NodeFormShowsFieldsByKindAndGroupMode) {
  struct Case {
    Kind kind;
    Mode mode;
    NodeFormFields want;
  };
  // sessions, weight+difficulty, block length, second phase, size, priority, note+link
  const Case cases[] = {
      {Kind::subject, Mode::lista, {}},
      {Kind::subject, Mode::rodizio, {true, false, true, false, false, false, false}},
      {Kind::subject, Mode::planejado, {false, true, true, true, false, false, false}},
      {Kind::topic, Mode::lista, {false, false, false, false, false, false, true}},
      {Kind::topic, Mode::rodizio, {false, false, false, false, true, false, true}},
      {Kind::topic, Mode::planejado, {false, false, false, false, true, true, true}},
  };
  // The failure message prints kind and mode as numbers, which is enough to find the row.
  for (const auto& c : cases)
    EXPECT_EQ(nodeFormFields(c.kind, c.mode), c.want)
        << static_cast<int>(c.kind) << "/" << static_cast<int>(c.mode);
  EXPECT_EQ(nodeFormTitle(Kind::topic, true), "Editar conteúdo");
  EXPECT_EQ(nodeFormTitle(Kind::subject, false), "Nova matéria");
  // A subject without a stored count starts at 2; a stored one is held between 1 and 20, so 0
  // becomes 1 and 25 becomes 20.
  EXPECT_EQ(nodeFormInitialSessions(std::nullopt), 2);
  EXPECT_EQ(nodeFormInitialSessions(0), 1);
  EXPECT_EQ(nodeFormInitialSessions(25), 20);
  // The second argument is the length the other subjects use. It shows only while this subject has
  // none of its own.
  EXPECT_EQ(blockLengthSubtitle(std::nullopt, 50), "Igual aos outros: 50 min");
  EXPECT_EQ(blockLengthSubtitle(90, 50), "Só esta matéria: 90 min");
  EXPECT_EQ(weightDifficultySubtitle(6, 6), "Agora: peso 6, dificuldade 6");
}

// One input goes through the three modes in turn. parentId ends up as the payload's groupId, and
// the name is trimmed on the way.
TEST(CycleSheetRules, SubjectSavePayloadByMode) {
  NodeFormInput in;
  in.kind = Kind::subject;
  in.parentId = "g1";
  in.name = "  Física  ";

  in.mode = Mode::lista;  // weight and difficulty not shown, still sent
  auto lista = subjectSavePayload(in);
  EXPECT_EQ(lista.name, "Física");
  EXPECT_EQ(lista.groupId, "g1");
  EXPECT_EQ(lista.weight, 6);
  EXPECT_EQ(lista.difficulty, 6);
  // No sessions, since a list does not show them, and no id, since nodeId is unset and this is a
  // new subject.
  EXPECT_FALSE(lista.more.sessionsPerRound);
  EXPECT_FALSE(lista.more.id);

  // In a rotation the sessions replace weight and difficulty, which stay out of the payload
  // altogether instead of going as their default 6.
  in.mode = Mode::rodizio;
  in.sessions = 3;
  auto rod = subjectSavePayload(in);
  EXPECT_FALSE(rod.weight);
  EXPECT_FALSE(rod.difficulty);
  EXPECT_EQ(rod.more.sessionsPerRound, 3);

  // Block length: "Padrão" on a subject that had one clears it; untouched sends nothing.
  in.mode = Mode::planejado;
  // With a nodeId the same call describes an edit, and the id travels in the payload.
  in.nodeId = "s1";
  in.initialBlockMinutes = 90;
  in.blockMinutes = std::nullopt;
  auto cleared = subjectSavePayload(in);
  EXPECT_TRUE(cleared.more.clearBlockMinutes);
  EXPECT_FALSE(cleared.more.blockMinutes);
  EXPECT_EQ(cleared.more.id, "s1");
  // No length before and none now, so neither a value nor a clear is sent. The clear flag needs a
  // length that was there at the start.
  in.initialBlockMinutes = std::nullopt;
  auto untouched = subjectSavePayload(in);
  EXPECT_FALSE(untouched.more.clearBlockMinutes);
  EXPECT_FALSE(untouched.more.blockMinutes);
  in.blockMinutes = 45;
  EXPECT_EQ(subjectSavePayload(in).more.blockMinutes, 45);
}

// Size and priority are filled in from the beginning, so a mode that does not show one of them has
// to hold it back by itself.
TEST(CycleSheetRules, TopicSavePayloadClearsOnlyWhatWasThere) {
  NodeFormInput in;
  in.kind = Kind::topic;
  in.parentId = "s1";
  in.nodeId = "t1";
  in.name = "Cinemática";
  // Priority is set to high with low as its starting value, so the result tells which of the two
  // was sent.
  in.size = TopicSize::g;
  in.priority = TopicPriority::high;
  in.initialPriority = TopicPriority::low;

  // A list shows neither size nor priority and sends neither, not even the starting priority.
  in.mode = Mode::lista;
  auto lista = topicSavePayload(in);
  EXPECT_FALSE(lista.size);
  EXPECT_FALSE(lista.priority);

  in.mode = Mode::rodizio;  // priority not shown: the initial one goes back unchanged
  auto rod = topicSavePayload(in);
  EXPECT_EQ(rod.size, TopicSize::g);
  EXPECT_EQ(rod.priority, TopicPriority::low);

  in.mode = Mode::planejado;
  EXPECT_EQ(topicSavePayload(in).priority, TopicPriority::high);

  // What the fields hold, what the topic had before, and what must go out. A value and its clear
  // flag exclude each other: text is sent, an empty field clears only if there was something, and
  // otherwise nothing is said.
  struct Case {
    const char* note;
    bool hadNote;
    const char* link;
    bool hadLink;
    std::optional<std::string> sentNote;
    bool clearNote;
    std::optional<std::string> sentLink;
    bool clearLink;
  };
  // In the third row the note loses its outer spaces and is sent, while the link of three spaces
  // counts as empty and clears the stored one.
  const Case cases[] = {
      {"", true, "", false, std::nullopt, true, std::nullopt, false},
      {"", false, "", false, std::nullopt, false, std::nullopt, false},
      {" Cap. 4 ", true, "   ", true, "Cap. 4", false, std::nullopt, true},
      {"x", false, " https://a.b/c ", false, "x", false, "https://a.b/c", false},
  };
  for (const auto& c : cases) {
    in.note = c.note;
    in.hadNote = c.hadNote;
    in.link = c.link;
    in.hadLink = c.hadLink;
    auto p = topicSavePayload(in);
    EXPECT_EQ(p.more.note, c.sentNote) << c.note;
    EXPECT_EQ(p.more.clearNote, c.clearNote) << c.note;
    EXPECT_EQ(p.more.linkUrl, c.sentLink) << c.link;
    EXPECT_EQ(p.more.clearLink, c.clearLink) << c.link;
  }
}

// The name is checked first and spaces do not count as one. The kind only changes the wording of
// that message, but it decides whether the link is looked at.
TEST(CycleSheetRules, NodeFormRefusesEmptyNamesAndLinksWithoutHttps) {
  NodeFormInput in;
  in.kind = Kind::subject;
  in.name = "   ";
  EXPECT_EQ(nodeFormRefusal(in), "Dê um nome à matéria.");
  in.kind = Kind::topic;
  EXPECT_EQ(nodeFormRefusal(in), "Dê um nome ao conteúdo.");
  in.name = "Ondas";
  const std::pair<const char*, bool> links[] = {
      {"http://aula.com", false}, {"HTTPS://aula.com", false},
      {"aula.com", false},        {"   ", true},
      {"https://aula.com", true}, {"", true}};
  for (const auto& [link, ok] : links) {
    in.link = link;
    EXPECT_EQ(nodeFormRefusal(in).has_value(), !ok) << link;
    if (!ok) EXPECT_EQ(*nodeFormRefusal(in), "O link precisa começar com https://.");
  }
  // A subject never checks a link.
  in.kind = Kind::subject;
  in.link = "http://x";
  EXPECT_FALSE(nodeFormRefusal(in));
}

// The limit counts characters and not bytes. A cut inside a multibyte character would leave text
// that is not valid UTF-8.
TEST(CycleSheetRules, TextsAreCutAtCharacterBoundaries) {
  EXPECT_EQ(limitChars("Matemática", 5), "Matem");
  // Two bytes for each letter: the result has four bytes for a limit of 2.
  EXPECT_EQ(limitChars("ááá", 2), "áá");
  EXPECT_EQ(limitChars("📐📐📐", 2), "📐📐");
  // The literal is split because a hex escape takes all the hex digits that follow, and the b
  // would become part of it. The control character and the line break are both dropped, leaving
  // three letters.
  EXPECT_EQ(limitChars("a\x07"
                       "b\nc",
                       10),
            "abc");
  // With the third argument true, line breaks stay, as a field of several lines needs.
  EXPECT_EQ(limitChars("a\nb", 10, true), "a\nb");
  // Four Hebrew letters of two bytes each, cut after the third, so six bytes remain.
  EXPECT_EQ(limitChars("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 3), "\xD7\xA9\xD7\x9C\xD7\x95");
  EXPECT_EQ(limitChars("ab\xC3", 5), "ab");  // a cut sequence at the end is dropped
  std::string longName(500, 'x');
  // The text is plain ASCII, so its size in bytes is also its number of characters.
  EXPECT_EQ(limitChars(longName, kGroupNameMaxChars).size(), 40u);
}

// The hints come in bands of two: 1 and 2, 3 and 4, up to 9 and 10. Values outside 1 to 10 take
// the nearest band, so -3 reads like 1 and 11 like 10.
TEST(CycleSheetRules, WeightHintsAndGroupWeightSelector) {
  const std::pair<int64_t, const char*> hints[] = {
      {-3, "Muito baixo"}, {0, "Muito baixo"}, {1, "Muito baixo"}, {2, "Muito baixo"}, {3, "Baixo"},
      {4, "Baixo"},        {5, "Normal"},      {6, "Normal"},      {7, "Alto"},        {8, "Alto"},
      {9, "Máximo"},       {10, "Máximo"},     {11, "Máximo"}};
  for (const auto& [v, hint] : hints) EXPECT_EQ(weightHintFor(v), hint) << v;
  EXPECT_EQ(weightChipAnnouncement(7), "Peso 7 — Alto");

  // A weight only means something between groups that share the time, so the selector needs at
  // least two active ones, and a list does not show it even then.
  struct Case {
    int64_t active;
    Mode mode;
    bool weight;
  };
  const Case cases[] = {{0, Mode::rodizio, false},
                        {1, Mode::planejado, false},
                        {2, Mode::lista, false},
                        {2, Mode::rodizio, true},
                        {3, Mode::planejado, true}};
  for (const auto& c : cases)
    EXPECT_EQ(groupFormShowsWeight(c.active, c.mode), c.weight) << c.active;
  EXPECT_TRUE(groupFormShowsPhasesSwitch(Mode::planejado));
  EXPECT_FALSE(groupFormShowsPhasesSwitch(Mode::rodizio));
  // The first argument is the save in progress and wins over the second, which tells an edit from
  // a creation.
  EXPECT_EQ(groupFormPrimaryLabel(true, true), "Salvando...");
  EXPECT_EQ(groupFormPrimaryLabel(false, true), "Salvar alterações");
  EXPECT_EQ(groupFormPrimaryLabel(false, false), "Criar grupo");
}

// The arguments are the group's own date, whether the date was removed, the effective date and
// whether that one is an estimate. The own date goes first; the effective one is shown only when
// there is no own date and nothing was removed.
TEST(CycleSheetRules, GroupDateFieldText) {
  auto own = DateTime::local(2026, 3, 5);
  auto effective = DateTime::local(2026, 11, 8);
  EXPECT_EQ(formatDayMonthYear(own), "05/03/2026");
  EXPECT_EQ(groupDateFieldText(std::nullopt, false, std::nullopt, false),
            "Selecionar data (opcional)");
  EXPECT_EQ(groupDateFieldText(std::nullopt, false, effective, true),
            "Estimada: 08/11/2026 (a oficial ainda não saiu)");
  EXPECT_EQ(groupDateFieldText(std::nullopt, false, effective, false),
            "Detectada automaticamente: 08/11/2026");
  EXPECT_EQ(groupDateFieldText(own, false, effective, false), "05/03/2026");
  // "Remover data" hides the automatic date too, until a day is picked again.
  EXPECT_EQ(groupDateFieldText(std::nullopt, true, effective, false), "Selecionar data (opcional)");
  EXPECT_EQ(groupDateFieldText(own, true, effective, false), "05/03/2026");
}

// Each line gives one name: one leading marker is taken off, the rest trimmed, and lines left
// empty are dropped. Repeated names are kept, as the two "Álgebra" show.
TEST(CycleSheetRules, BulkTopicNames) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  // Digits are a marker only with a point or a bracket after them, so "2023 foi o ano" stays whole
  // while "10.5 Ondas" loses its "10.". Only one marker goes: "1. - Física" keeps the dash. No
  // space is needed after it, as in "12)Óptica".
  const Case cases[] = {
      {"- Cinemática\n2) Dinâmica\n•  Estática\n\n", {"Cinemática", "Dinâmica", "Estática"}},
      {"2023 foi o ano", {"2023 foi o ano"}},
      {"10.5 Ondas", {"5 Ondas"}},
      {"1. - Física", {"- Física"}},
      {"- -", {"-"}},
      {"\n   \n-\n*\n•\n3.\n", {}},
      {"  Álgebra  \r\nÁlgebra", {"Álgebra", "Álgebra"}},
      {"", {}},
      {"12)Óptica", {"Óptica"}},
  };
  for (const auto& c : cases) EXPECT_EQ(bulkTopicNames(c.text), c.names) << c.text;
  EXPECT_EQ(bulkTopicCountLabel(0), "Nenhum conteúdo ainda");
  EXPECT_EQ(bulkTopicCountLabel(1), "1 conteúdo");
  EXPECT_EQ(bulkTopicCountLabel(3), "3 conteúdos");
}

// A reply without added counts as 0, and truncated counts only as a real boolean: the string
// "true" does not bring the note about the limit.
TEST(CycleSheetRules, BulkAddReplyAndToast) {
  struct Case {
    const char* reply;
    const char* toast;
    bool success;  // nothing added is not a success toast
  };
  const Case cases[] = {
      {R"({"added":1,"truncated":false})", "1 conteúdo adicionado.", true},
      {R"({"added":3})", "3 conteúdos adicionados.", true},
      {R"({"added":0})", "0 conteúdos adicionados.", false},
      {R"({})", "0 conteúdos adicionados.", false},
      {R"({"added":12,"truncated":true})",
       "12 conteúdos adicionados, o resto passou do limite da matéria.", true},
      {R"({"added":2,"truncated":"true"})", "2 conteúdos adicionados.", true},
  };
  for (const auto& c : cases) {
    // The wording and the success flag come from the same parsed outcome, so the two cannot
    // disagree about the number.
    const BulkAddOutcome o = bulkAddOutcome(Json::parse(c.reply));
    EXPECT_EQ(bulkAddToast(o), c.toast) << c.reply;
    EXPECT_EQ(bulkAddSucceeded(o), c.success) << c.reply;
  }
}

// The target is a position between rows, counted before the moved row is taken out. Moving 0 to 2
// therefore puts "1" after "2", at index 1 of the result, and 3 means below the last row.
TEST(CycleSheetRules, ReorderMovesAndDetectsChange) {
  auto items = [](std::initializer_list<const char*> ids) {
    std::vector<ReorderItem> v;
    for (const char* id : ids) v.push_back({id, std::string("Item ") + id, std::nullopt});
    return v;
  };
  const auto given = items({"1", "2", "3"});
  struct Case {
    std::size_t from, to;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {0, 3, {"2", "3", "1"}},                           // the first row dropped below the last
      {2, 0, {"3", "1", "2"}}, {0, 1, {"1", "2", "3"}},  // dropped just below itself: no move
      {1, 1, {"1", "2", "3"}}, {0, 2, {"2", "1", "3"}},
  };
  for (const auto& c : cases) {
    // Each case moves rows in a fresh copy, because given is also what reorderChanged compares
    // with.
    auto work = given;
    reorderMove(work, c.from, c.to);
    std::vector<std::string> ids;
    for (const auto& i : work) ids.push_back(i.id);
    EXPECT_EQ(ids, c.order) << c.from << "->" << c.to;
    const std::vector<std::string> same = {"1", "2", "3"};
    EXPECT_EQ(reorderChanged(given, work), c.order != same);
  }
  // Two moves that cancel each other: the first gives 2, 3, 1 and the second 1, 2, 3 again. The
  // change is judged by the final order, not by whether something was moved.
  auto back = given;
  reorderMove(back, 0, 3);
  reorderMove(back, 2, 0);
  EXPECT_FALSE(reorderChanged(given, back));
}

// The form follows the state until the student touches it. One object goes through that life here,
// so the steps build on each other: created without a state, filled by a late one, closed to it
// while saving, and closed for good after an edit.
TEST(CycleSheetRules, PreferencesSeedFromStateUntilTheFirstEdit) {
  CyclePreferencesForm none(nullptr);
  EXPECT_EQ(none.values(), CyclePreferencesValues{});
  EXPECT_EQ(reminderWindowNote(none.values().hour),
            "Usa o começo da sua primeira janela de cada dia. Sem janela definida, avisa às 19h.");

  // The values differ from the defaults, so a field that was not taken over would show.
  StudyCycleState s;
  s.reminderEnabled = false;
  s.reminderHour = 10;
  s.reminderMode = "fixed";
  s.syncTimerGoal = false;
  s.blockMinutes = 25;
  s.breakMinutes = 5;
  s.sessionGroupBlocks = 3;
  s.reviewMinutes = 20;
  // The answer tells whether the state was taken, here because nothing had been edited yet.
  EXPECT_TRUE(none.onState(&s));
  EXPECT_EQ(none.values().hour, 10);
  EXPECT_EQ(none.values().blockMinutes, 25);

  // While saving a late state is not taken either.
  none.setSaving(true);
  // The new length must be neither taken now nor kept for later: the form still holds 25 after the
  // refusal.
  s.blockMinutes = 45;
  EXPECT_FALSE(none.onState(&s));
  EXPECT_EQ(none.values().blockMinutes, 25);
  none.setSaving(false);

  // Tapping the chip already selected still counts as an edit.
  none.edit([](CyclePreferencesValues& v) { v.blockMinutes = 25; });
  EXPECT_TRUE(none.edited());
  s.blockMinutes = 90;
  // The refusal now comes from the edit alone, since saving is over. Without it a state arriving
  // late would overwrite the student's choice.
  EXPECT_FALSE(none.onState(&s));
  EXPECT_EQ(none.values().blockMinutes, 25);

  auto p = none.patch();
  EXPECT_EQ(p.reminderHour, 10);  // an hour with no chip is sent as it was
  EXPECT_EQ(p.reminderMode, "fixed");
  EXPECT_EQ(p.reminderEnabled, false);
  EXPECT_EQ(p.sessionGroupBlocks, 3);
  // The patch leaves out what this form does not hold, so saving preferences does not change the
  // schedule mode.
  EXPECT_FALSE(p.flexibleSchedule);
  EXPECT_EQ(reminderHourLabel(6), "06h");
}

// Weekdays count from Sunday as 0 to Saturday as 6. The weekly frequency is the silent default and
// adds nothing to the row; the others add their own ending.
TEST(CycleSheetRules, CommitmentTexts) {
  StudyCommitment mon;
  mon.weekday = 1;
  mon.minutes = 60;
  mon.intent = "questoes";
  StudyCommitment sat;
  sat.weekday = 6;
  sat.minutes = 180;
  sat.intent = "simulado";
  sat.frequency = CommitmentFrequency::biweekly;
  EXPECT_EQ(commitmentRowText(mon), "Segunda · 60 min · Questões");
  EXPECT_EQ(commitmentRowText(sat), "Sábado · 180 min · Simulado · a cada 2 semanas");
  StudyCommitment odd = sat;
  // A weekday out of range takes the nearest end: 9 reads as Saturday and -1, further down, as
  // Sunday.
  odd.weekday = 9;
  odd.frequency = CommitmentFrequency::monthly;
  odd.intent = "resumo";
  EXPECT_EQ(commitmentRowText(odd), "Sábado · 180 min · Resumo · 1 vez por mês");
  odd.weekday = -1;
  EXPECT_EQ(commitmentRowText(odd).substr(0, 7), "Domingo");

  // The button says "Atualizar" when the chosen weekday already has a commitment, because saving
  // then concerns that one.
  std::vector<StudyCommitment> existing = {mon};
  EXPECT_EQ(commitmentButtonLabel(existing, 1), "Atualizar Seg");
  EXPECT_EQ(commitmentButtonLabel(existing, 2), "Adicionar compromisso");
  EXPECT_EQ(commitmentButtonLabel({}, 1), "Adicionar compromisso");

  // Only whole hours are shown in hours: 60 is "1h", but 90 stays "90min".
  const std::pair<int64_t, const char*> chips[] = {{30, "30min"}, {45, "45min"}, {60, "1h"},
                                                   {90, "90min"}, {120, "2h"},   {180, "3h"}};
  for (const auto& [m, label] : chips) EXPECT_EQ(commitmentMinutesChip(m), label);

  // The weekly sentence says "toda segunda" and needs no more. With another frequency that would
  // be untrue, so it becomes "na segunda" with the rhythm added at the end.
  EXPECT_EQ(commitmentSavedToast("Redação", 1, 60, CommitmentFrequency::weekly),
            "Redação toda segunda, 60 min.");
  EXPECT_EQ(commitmentSavedToast("Redação", 1, 60, CommitmentFrequency::biweekly),
            "Redação na segunda, 60 min, a cada 2 semanas.");
  EXPECT_EQ(sundayWeekday(DateTime::local(2026, 12, 20)), 0);  // a Sunday
  EXPECT_EQ(sundayWeekday(DateTime::local(2026, 12, 19)), 6);
}

TEST(CycleSheetRules, ExamEventChoicesAndStart) {
  // 180 is one of the fixed choices and changes nothing. 200 is not, so it is inserted in its
  // place in the order, which keeps a stored duration selectable.
  EXPECT_EQ(examDurationChoices(180), (std::vector<int64_t>{60, 90, 120, 150, 180, 240, 300, 330}));
  EXPECT_EQ(examDurationChoices(200),
            (std::vector<int64_t>{60, 90, 120, 150, 180, 200, 240, 300, 330}));
  EXPECT_EQ(examDurationLabel(200), "3h20");
  // The rhythm that follows the exam is offered, and comes first, only when there is an exam date
  // to follow.
  EXPECT_EQ(examFrequencyChoices(true).front(), CommitmentFrequency::auto_);
  EXPECT_EQ(
      examFrequencyChoices(false),
      (std::vector<CommitmentFrequency>{CommitmentFrequency::weekly, CommitmentFrequency::biweekly,
                                        CommitmentFrequency::monthly}));

  // The same group gains a date, a duration and a passed deadline in turn, and each step shows
  // what that value changes in the start.
  StudyCycleGroup g;
  EXPECT_FALSE(examEventHasDate(g));
  EXPECT_EQ(examEventStart(nullptr, g), (ExamEventStart{6, 180, CommitmentFrequency::biweekly}));
  g.effectiveTargetDate = DateTime::local(2027, 6, 1);
  g.examMinutes = 270;
  EXPECT_EQ(examEventStart(nullptr, g), (ExamEventStart{6, 270, CommitmentFrequency::auto_}));
  // The date is still there, but once it has passed there is nothing ahead to set the rhythm, so
  // the start goes back to every two weeks.
  g.deadlinePassed = true;
  EXPECT_EQ(examEventStart(nullptr, g).frequency, CommitmentFrequency::biweekly);
  // An existing event supplies all three values, and the group is not consulted: 150 minutes and
  // not its 270.
  StudyCommitment ev;
  ev.weekday = 0;
  ev.minutes = 150;
  ev.frequency = CommitmentFrequency::auto_;  // stays auto though the date has passed
  EXPECT_EQ(examEventStart(&ev, g), (ExamEventStart{0, 150, CommitmentFrequency::auto_}));
  EXPECT_EQ(examEventSavedToast(180, 6, CommitmentFrequency::auto_),
            "Simulado de 3h no sáb, no ritmo da prova.");
}

// The expected triple is the slider's lower end, its upper end and its number of steps.
TEST(CycleSheetRules, LockSheetSteps) {
  struct Case {
    int64_t block, pool;
    LockSlider want;
  };
  // The lower end is half a block, rounded, and at least 15; the upper end is the pool, 1200 when
  // there is none, and at most 3000. The steps are about 15 minutes: for 50 and 600, (600 - 25) /
  // 15 = 38.3 gives 38. A pool of 40 would leave hardly any room, so the end becomes 25 + 45 = 70,
  // three steps.
  const Case cases[] = {
      {50, 600, {25, 600, 38}},  {50, 0, {25, 1200, 78}},  {50, 40, {25, 70, 3}},
      {25, 300, {15, 300, 19}},  {45, 300, {23, 300, 18}}, {90, 5000, {45, 3000, 197}},
      {199, 100, {100, 145, 3}}, {44, 600, {22, 600, 39}}, {0, -5, {15, 1200, 79}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lockSlider(c.block, c.pool), c.want) << c.block << "/" << c.pool;
  EXPECT_EQ(lockMinimum(30), 15);
  EXPECT_EQ(lockMinimum(60), 30);

  // Answers go to the nearest 15, never below the minimum.
  EXPECT_EQ(lockAnswer(40, 25), 45);
  // 25 is nearer to 30 than to 15, so even an answer equal to the minimum can move up.
  EXPECT_EQ(lockAnswer(25, 25), 30);
  // The nearest step to 22 is 15, below the minimum, so the minimum itself is the answer although
  // it is no multiple of 15.
  EXPECT_EQ(lockAnswer(22, 22), 22);
  // Exactly halfway between 30 and 45 goes up.
  EXPECT_EQ(lockAnswer(37.5, 25), 45);
  EXPECT_EQ(lockAnswer(9000, 25), 3000);
  EXPECT_EQ(hm(static_cast<int>(std::llround(40.4))), "40min");

  // Takes seconds and gives minutes. With no time yet it starts at the minimum, so the slider does
  // not begin outside its range.
  EXPECT_EQ(lockStartMinutes(0, 25), 25);
  EXPECT_EQ(lockStartMinutes(89 * 60 + 30, 25), 90);  // halves away from zero
  EXPECT_EQ(lockStartMinutes(700 * 60, 25), 700);     // above the slider's end, kept
  EXPECT_EQ(lockMinimumNote(25),
            "Mínimo de 25min, abaixo disso a trava não garante nem meio bloco de estudo por "
            "semana.");
}

// Builds a topic whose place in the picker depends on the last three arguments: it has blocks
// waiting in the round when roundBlocks is above roundBlocksDone.
StudyCycleTopic topic(const char* id, int64_t order, int64_t blocks = 0, int64_t done = 0,
                      std::optional<bool> inProgress = false) {
  StudyCycleTopic t;
  t.id = id;
  t.name = std::string("Tópico ") + id;
  t.displayOrder = order;
  t.roundBlocks = blocks;
  t.roundBlocksDone = done;
  t.inProgress = inProgress;
  return t;
}

// The picker puts topics with blocks waiting first, then those in progress, then the rest, and
// follows displayOrder inside each rank.
TEST(CycleSheetRules, PickerRanksAndListsGroups) {
  StudyCycleSubject s;
  s.id = "s";
  // Listed out of order on purpose: "rest" has the lowest displayOrder and still ends last, and
  // "wait1" passes "wait2" by its order of 3 against 5.
  s.topics = {topic("rest", 0), topic("prog", 1, 0, 0, true), topic("wait2", 5, 2, 1),
              topic("wait1", 3, 1, 0), topic("old", 2)};
  // The last topic, "old", is archived and must not be offered at all.
  s.topics.back().isArchived = true;
  std::vector<std::string> ids;
  for (const auto& t : pickerTopics(s)) ids.push_back(t.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"wait1", "wait2", "prog", "rest"}));
  // Both its blocks are done, so nothing waits in the round and only being in progress counts:
  // rank 1 and not 0.
  EXPECT_EQ(topicPickRank(topic("x", 0, 2, 2, true)), 1);

  StudyCycleState st;
  StudyCycleGroup a;
  a.id = "a";
  // A group whose only topic is implicit has nothing to choose from, so it is left out of the
  // list.
  StudyCycleSubject onlyImplicit;
  onlyImplicit.topics = {topic("imp", 0)};
  onlyImplicit.topics[0].isImplicit = true;
  a.allSubjects = {onlyImplicit};
  StudyCycleGroup b;
  b.id = "b";
  StudyCycleSubject sb;
  sb.topics = {topic("t-b", 0)};
  b.allSubjects = {sb};
  // A copy of a listed group that differs by its id and by being inactive, so the inactive flag is
  // what keeps it out.
  StudyCycleGroup off = b;
  off.id = "off";
  off.isActive = false;
  st.groups = {a, b, off};

  auto groups = pickerGroups(&st);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].id, "b");
  EXPECT_TRUE(pickerGroups(nullptr).empty());

  EXPECT_EQ(pickerInitialGroup(&st, std::string("t-b")), "b");
  // The lookup by topic searches more than the list does: group "a" is found although pickerGroups
  // leaves it out.
  EXPECT_EQ(pickerInitialGroup(&st, std::string("imp")), "a");  // any kind of topic
  // Two groups are active, so without a topic there is no single one to open and the student has
  // to choose.
  EXPECT_EQ(pickerInitialGroup(&st, std::nullopt), std::nullopt);
  st.groups = {b, off};
  EXPECT_EQ(pickerInitialGroup(&st, std::nullopt), "b");  // the only active group
  EXPECT_EQ(pickerInitialGroup(nullptr, std::nullopt), std::nullopt);
}

// Subject and topic are optional because a change may name only a subject, and one about a topic
// that lacks the topic's name cannot be applied.
StudyCyclePlanChange change(const char* target, const char* field,
                            std::optional<std::string> subject, std::optional<std::string> topic,
                            const char* to) {
  StudyCyclePlanChange c;
  c.target = target;
  c.field = field;
  c.subjectName = std::move(subject);
  c.topicName = std::move(topic);
  c.to = to;
  return c;
}

// A review begins with everything accepted and remembers by key what was switched off. The plan
// itself is not changed; accepted builds the reduced one from it.
TEST(CycleSheetRules, PlanReviewKeysAndAcceptedPart) {
  StudyCyclePlan plan;
  plan.kind = StudyCyclePlanKind::createGroup;
  plan.rationale = "Três matérias <b>e</b> dois ajustes";
  StudyCyclePlanGroup g;
  g.label = "ENEM 2027";
  g.weight = 8;
  for (const char* n : {"Matemática", "Física", "Química"}) {
    StudyCyclePlanSubject s;
    s.name = n;
    g.subjects.push_back(s);
  }
  plan.group = g;
  // Two of the four changes can be applied. The other two are neither counted nor given a key, so
  // key "c0" is the first change of this list and "c1" the last.
  plan.changes = {change("subject", "weight", "Física", std::nullopt, "8"),
                  change("subject", "active", "Física", std::nullopt, "false"),  // not applicable
                  change("topic", "size", "Física", std::nullopt, "3"),          // no topic name
                  change("topic", "priority", "Física", "Ondas", "3")};

  PlanReview review;
  // Three subjects and two applicable changes.
  EXPECT_EQ(review.acceptedCount(plan), 5u);
  EXPECT_EQ(planCounterText(5), "5 itens selecionados");
  // The keys of the shown changes count only the applicable ones: "c1" is the Ondas change.
  review.toggle(planSubjectKey(1));
  // Drops the weight change. With "Física" switched off as well, 5 - 2 leaves 3.
  review.toggle(planChangeKey(0));
  EXPECT_EQ(planSubjectKey(1), "s1");
  EXPECT_EQ(planChangeKey(0), "c0");
  EXPECT_EQ(review.acceptedCount(plan), 3u);
  // The group keeps its label and weight and loses only the subject that was switched off. A
  // change is accepted by its own key: the one for "Ondas" stays although its subject "Física" is
  // out of the group.
  auto kept = review.accepted(plan);
  ASSERT_TRUE(kept.group);
  EXPECT_EQ(kept.group->label, "ENEM 2027");
  EXPECT_EQ(kept.group->weight, 8);
  ASSERT_EQ(kept.group->subjects.size(), 2u);
  EXPECT_EQ(kept.group->subjects[0].name, "Matemática");
  EXPECT_EQ(kept.group->subjects[1].name, "Química");
  ASSERT_EQ(kept.changes.size(), 1u);
  EXPECT_EQ(kept.changes[0].topicName, "Ondas");
  EXPECT_EQ(kept.rationale, plan.rationale);
  EXPECT_EQ(kept.kind, plan.kind);

  // toggle flips, so a subject that is already off has to be skipped or it would come back. Index
  // 1 was switched off above.
  for (std::size_t i = 0; i < 3; ++i)
    if (review.isAccepted(planSubjectKey(i))) review.toggle(planSubjectKey(i));
  review.toggle(planChangeKey(1));
  EXPECT_EQ(review.acceptedCount(plan), 0u);
  EXPECT_EQ(planCounterText(0), "Nada selecionado");
  review.toggle(planChangeKey(1));
  EXPECT_EQ(planCounterText(review.acceptedCount(plan)), "1 item selecionado");

  // A plan without a group and without changes counts nothing, and the accepted part does not
  // invent an empty group.
  StudyCyclePlan noGroup;
  EXPECT_EQ(PlanReview().acceptedCount(noGroup), 0u);
  EXPECT_FALSE(PlanReview().accepted(noGroup).group);

  // Only the last part of the path is shown. The flag tells the direction: true from 50 up to 75,
  // false from 60 down to 45.
  EXPECT_EQ(planPreviewLine({"ENEM > Física > Ondas", 50, 75}),
            (PlanPreviewLine{"Ondas", "50 → 75 min", true}));
  EXPECT_EQ(planPreviewLine({"Física", 60, 45}), (PlanPreviewLine{"Física", "60 → 45 min", false}));
}

// The outcome gives the toast and whether the sheet closes. When a group was created its id is the
// closing value, so the caller can tell which one is new.
TEST(CycleSheetRules, PlanApplyClosesOnlyWhenSomethingReachedTheCycle) {
  StudyCyclePlanResult created;
  created.createdGroupId = "g-new";
  created.subjectsCreated = 3;
  created.topicsCreated = 12;
  auto a = planApplyOutcome(created);
  EXPECT_TRUE(a.closes);
  EXPECT_EQ(a.closeWith, "g-new");
  EXPECT_EQ(a.toast, PlanApplyOutcome::Toast::success);
  EXPECT_EQ(a.text, "3 matérias e 12 conteúdos criados.");

  // One change went in, so the sheet closes even with failures, but as an information toast and
  // not a success. Three things failed and the text names the first two.
  StudyCyclePlanResult partial;
  partial.changesApplied = 1;
  partial.failures = {"Física › peso", "Química › peso", "Biologia › peso"};
  auto b = planApplyOutcome(partial);
  EXPECT_TRUE(b.closes);
  EXPECT_EQ(b.closeWith, "applied");
  EXPECT_EQ(b.toast, PlanApplyOutcome::Toast::info);
  EXPECT_EQ(b.text, "1 ajuste aplicado. Não entrou: Física › peso, Química › peso.");

  // Every accepted change failed: not "0 ajustes aplicados.", the sheet stays with the failures.
  StudyCyclePlanResult allFailed;
  allFailed.failures = {"Física › peso"};
  auto c = planApplyOutcome(allFailed);
  EXPECT_FALSE(c.closes);
  EXPECT_EQ(c.toast, PlanApplyOutcome::Toast::error);
  EXPECT_EQ(c.text, "Nada foi aplicado. Não entrou: Física › peso.");

  // An error brings its own text, which is shown as it stands, and the sheet stays open.
  auto d = planApplyOutcome(StudyCyclePlanResult::error("Proposta incompleta."));
  EXPECT_FALSE(d.closes);
  EXPECT_EQ(d.text, "Proposta incompleta.");

  auto e = planApplyOutcome(StudyCyclePlanResult{});
  EXPECT_TRUE(e.closes) << "a clean apply that had nothing to change still ends";
  EXPECT_EQ(e.text, "0 ajustes aplicados.");
}

// Windows are given as weekday, start minute and end minute, with minutes counted from midnight:
// 450 is 7:30 and 1140 is 19:00.
TEST(CycleSheetRules, WindowsEditorRules) {
  const std::pair<std::optional<std::string>, std::optional<int64_t>> daily[] = {
      {"15-30", 30}, {"30-60", 60},        {"60+", 90},
      {"2+", 180},   {"1h", std::nullopt}, {std::nullopt, std::nullopt}};
  // Each range of the sign-up answer stands for one number of minutes. A text that is not one of
  // them, or no answer, gives nothing.
  for (const auto& [text, minutes] : daily) EXPECT_EQ(minutesFromDailyTime(text), minutes);
  EXPECT_EQ(flexibleChipLabel(0), "Folga");
  EXPECT_EQ(flexibleChipLabel(90), "1h30");

  // Overlap: each starts before the other ends; a window may begin where another ends.
  std::vector<StudyWindow> day = {{1, 450, 570, std::nullopt}, {1, 1140, 1260, std::nullopt}};
  // edited is the start minute of the window being changed. That window must be left out of the
  // comparison, or it would collide with itself.
  struct Case {
    int64_t start, end;
    std::optional<int64_t> edited;
    bool overlaps;
  };
  // 570 to 600 begins where the morning window ends, so they do not overlap; starting at 569 they
  // do. Editing the window at 450 allows 460 to 600, but 1100 to 1150 still meets the evening one
  // at 1140.
  const Case cases[] = {{570, 600, std::nullopt, false}, {400, 450, std::nullopt, false},
                        {569, 600, std::nullopt, true},  {300, 1400, std::nullopt, true},
                        {460, 560, std::nullopt, true},  {460, 600, 450, false},
                        {1100, 1150, 450, true}};
  for (const auto& c : cases)
    EXPECT_EQ(overlapsDay(day, c.start, c.end, c.edited), c.overlaps) << c.start << "-" << c.end;

  // The first entry exists only when the student declared a daily time; without one the list
  // begins with the fixed presets, as checked below.
  auto presets = windowPresets(90);
  ASSERT_EQ(presets.size(), 7u);
  EXPECT_EQ(presets[0].label, "Meu tempo (1h30, seg a sex)");
  // 90 minutes from 19:00 end at 20:30, minute 1230. The preset covers Monday to Friday, so index
  // 0 and index 6, Sunday and Saturday, stay empty.
  EXPECT_EQ(presets[0].days[1], (std::vector<StudyWindow>{{1, 1140, 1230, std::nullopt}}));
  EXPECT_TRUE(presets[0].days[0].empty());
  EXPECT_TRUE(presets[0].days[6].empty());
  EXPECT_EQ(presets[4].label, "Manhã + noite");
  EXPECT_EQ(presets[4].days[3].size(), 2u);
  EXPECT_EQ(presets[5].days[0], (std::vector<StudyWindow>{{0, 540, 780, std::nullopt}}));
  EXPECT_TRUE(presets[5].days[3].empty());
  EXPECT_EQ(presets.back().label, "Limpar");
  EXPECT_EQ(windowPresets(std::nullopt).front().label, "Manhã (2h)");
  // Five days of 180 minutes are 900, shown as 15 hours.
  EXPECT_EQ(weekWindowMinutes(presets[3].days), 5 * 180);
  EXPECT_EQ(weekTotalText(weekWindowMinutes(presets[3].days)), "15h por semana");
  EXPECT_EQ(weekTotalText(0), "Nenhum horário marcado");
  EXPECT_EQ(declaredNote(30),
            "No cadastro você disse que tem uns 30min por dia. Já deixamos isso como ponto de "
            "partida.");
}

// The sources are tried in order: stored windows, then the availability for each weekday, then the
// declared time. The declared time counts only for a student with no schedule yet.
TEST(CycleSheetRules, WindowsEditorOpensFromWindowsAvailabilityOrTheDeclaredTime) {
  // No state, nothing stored: the declared 180 minutes seed both modes.
  auto fresh = windowEditorStart(nullptr, nullptr, 180);
  EXPECT_FALSE(fresh.hadSchedule);
  EXPECT_TRUE(fresh.syncTimerGoal);
  // The weekend is left free. In the mode with fixed hours the same 180 minutes become one window
  // from 19:00 to 22:00 on each of the five days.
  EXPECT_EQ(fresh.flexibleMinutes, (std::array<int64_t, 7>{0, 180, 180, 180, 180, 180, 0}));
  EXPECT_EQ(fresh.byDay[2], (std::vector<StudyWindow>{{2, 1140, 1320, std::nullopt}}));
  // A declared time that is no chip gives 60 a day in the flexible mode.
  auto ninety = windowEditorStart(nullptr, nullptr, 90);
  EXPECT_EQ(ninety.flexibleMinutes[1], 90);
  auto odd = windowEditorStart(nullptr, nullptr, 45);
  // 45 is a time the flexible mode has no chip for, so the seed falls back to 60. Keeping 45 would
  // leave no chip selected.
  EXPECT_EQ(odd.flexibleMinutes[1], 60);

  // Stored windows win, sorted by start; a weekday outside 0..6 is ignored.
  StudyCycleState st;
  st.syncTimerGoal = false;
  st.flexibleSchedule = true;
  // Given out of order and with weekday 9, which has no place in an array of seven days and must
  // be skipped.
  std::vector<StudyWindow> stored = {
      {3, 1140, 1200, std::nullopt}, {3, 420, 480, std::nullopt}, {9, 420, 480, std::nullopt}};
  auto fromWindows = windowEditorStart(&st, &stored, 180);
  EXPECT_TRUE(fromWindows.hadSchedule);
  EXPECT_FALSE(fromWindows.syncTimerGoal);
  EXPECT_TRUE(fromWindows.flexible);
  ASSERT_EQ(fromWindows.byDay[3].size(), 2u);
  EXPECT_EQ(fromWindows.byDay[3][0].startMinute, 420);
  EXPECT_EQ(fromWindows.flexibleMinutes[1], 0) << "a student with a schedule is not seeded";

  // Availability without windows becomes one window a day from the day's start.
  st.hasWindows = false;
  st.dayStartMinute = 1380;
  // Monday would run from 1380 to 1500, past midnight, so its window is cut at 1440. Zero minutes
  // make no window, and weekday 8 is ignored.
  st.availability = {{1, 120}, {4, 0}, {8, 60}};
  auto fromDays = windowEditorStart(&st, nullptr, std::nullopt);
  EXPECT_TRUE(fromDays.hadSchedule);
  EXPECT_EQ(fromDays.byDay[1], (std::vector<StudyWindow>{{1, 1380, 1440, std::nullopt}}));
  EXPECT_TRUE(fromDays.byDay[4].empty());
  // The flexible mode keeps the full 120 minutes, since it has no end of day to respect.
  EXPECT_EQ(fromDays.flexibleMinutes[1], 120);
}

// Takes the weekly target in minutes and stores it in seconds. The topics get ids "t0", "t1" and
// so on; most tests here need only how many there are.
StudyCycleSubject distSubject(const char* id, const char* name, int64_t targetMinutes, int topics,
                              int64_t weight = 6, int64_t difficulty = 6) {
  StudyCycleSubject s;
  s.id = id;
  s.name = name;
  s.targetSecondsWeek = targetMinutes * 60;
  s.weight = weight;
  s.difficulty = difficulty;
  for (int i = 0; i < topics; ++i) s.topics.push_back(topic(("t" + std::to_string(i)).c_str(), i));
  return s;
}

// Rows are the subjects that take a share of the week, the largest target first.
TEST(CycleSheetRules, DistributionRowsWarningsAndExplainer) {
  StudyCycleState st;
  StudyCycleGroup enem;
  enem.id = "enem";
  enem.mode = StudyGroupMode::planejado;
  // The subjects that must not appear have the largest targets: 500 without topics, 900 for the
  // exam and 800 in the list group. One that slipped through would land at the top.
  enem.allSubjects = {distSubject("mat", "Matemática", 120, 3),
                      distSubject("fis", "Física", 270, 12, 8, 7),
                      distSubject("vazia", "Sem conteúdo", 500, 0)};
  StudyCycleSubject exam = distSubject("prova", "Simulado", 900, 1);
  exam.isExam = true;
  enem.allSubjects.push_back(exam);
  StudyCycleGroup lista;
  lista.id = "lista";
  lista.mode = StudyGroupMode::lista;
  lista.allSubjects = {distSubject("l", "Lista", 800, 2)};
  StudyCycleGroup rod;
  rod.id = "rod";
  rod.mode = StudyGroupMode::rodizio;
  auto red = distSubject("red", "Redação", 200, 1);
  // A rotation is explained by the sessions asked for and not by weight, so this number has to
  // appear in the sentence.
  red.planRoundBlocks = 4;
  rod.allSubjects = {red};
  st.groups = {enem, lista, rod};

  auto rows = distributionRows(st, std::nullopt);
  std::vector<std::string> ids;
  for (const auto& r : rows) ids.push_back(r.subject->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"fis", "red", "mat"}));
  EXPECT_EQ(distributionRows(st, std::string("rod")).size(), 1u);

  // The second argument is the total in seconds: 270 of 900 minutes are 30 %. With a total of 0
  // the share is 0 % instead of a division by zero.
  EXPECT_EQ(distributionExplainer(rows[0], 900 * 60),
            "Física recebe 4h30 por ter peso 8, dificuldade 7 e 12 conteúdos, 30% da rodada.");
  EXPECT_EQ(distributionExplainer(rows[1], 0),
            "Redação recebe 3h20 porque você pediu 4 sessões por rodada, 0% da rodada.");
  StudyCycleGroup locked = enem;
  auto one = distSubject("one", "Química", 60, 1);
  // A subject whose only topic is implicit is described as studied as a whole, not as having one
  // topic.
  one.topics[0].isImplicit = true;
  EXPECT_EQ(distributionExplainer({&locked, &one}, 60 * 60),
            "Química recebe 1h por ter peso 6, dificuldade 6 e ser estudada como um todo, 100% "
            "da rodada.");
  // A lock becomes the reason in place of weight and difficulty. The hour received still comes
  // from the weekly target, so the two times in the sentence may differ.
  one.lockedMinutesWeek = 90;
  EXPECT_EQ(distributionExplainer({&locked, &one}, 60 * 60),
            "Química recebe 1h porque você travou em 1h30, 100% da rodada.");

  // The round warning: 600 minutes against 500 a week (above 575), never for one group.
  st.poolMinutesWeek = 500;
  auto w = distributionWarnings(st, std::nullopt, 36000);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].text,
            "Sua rodada tem 10h de estudo e você reservou 8h20 por semana: ela leva umas 2 "
            "semanas. Tudo bem, a rodada não vence. Você continua de onde parou.");
  EXPECT_TRUE(distributionWarnings(st, std::nullopt, 570 * 60).empty());
  // The same long round gives no warning once a single group is selected, as the text speaks of
  // the whole round.
  EXPECT_TRUE(distributionWarnings(st, std::string("enem"), 36000).empty());

  // Unlike the round warning, these two also show for a single group, the locks first. The round's
  // length is 0 here, so it adds nothing.
  st.locksOverSubscribed = true;
  st.floorsOverSubscribed = true;
  st.poolMinutesWeek = 300;
  st.blockMinutes = 50;
  w = distributionWarnings(st, std::string("enem"), 0);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].text,
            "Suas travas de horas passam das 5h que você tem por semana, então reduzimos todas "
            "proporcionalmente.");
  EXPECT_TRUE(w[1].offersShorterBlocks);
  // The text compares what fits in the same 300 minutes: 12 blocks of 25 or 6 of 50.
  EXPECT_NE(
      w[1].text.find(" Com blocos de 25 min, suas 5h por semana viram 12 blocos em vez de 6."),
      std::string::npos);
  // Shorter blocks are offered only where they help: not when a block is already 25 minutes, and
  // not without weekly time, where no length would fit. The advice is then to add time.
  EXPECT_FALSE(floorsWarning(25, 300).offersShorterBlocks);
  EXPECT_FALSE(floorsWarning(50, 0).offersShorterBlocks);
  EXPECT_NE(floorsWarning(50, 0).text.find(" Para caber todas, aumente seu tempo por semana."),
            std::string::npos);
}

}  // namespace
}  // namespace pexaro::cycle
