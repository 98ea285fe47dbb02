// The group detail's rules: which topics a filter keeps and which subjects it hides, the
// subject subtitles in singular and plural, the topic menu's entries and what each one sends
// and says, the summary cards' texts at their edges, and the suggested minutes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "features/screens/study_cycle/group/group_detail_rules.h"

namespace pexaro {
namespace {

// Everything but the id and the name keeps its default, so a test sets just the fields whose
// effect it checks.
StudyCycleTopic gdTopic(std::string id, std::string name = "Cinemática") {
  StudyCycleTopic t;
  t.id = std::move(id);
  t.name = std::move(name);
  return t;
}

// Keeps the entries' order, so comparing the result checks a menu's sequence as well as its
// contents.
std::vector<TopicAction> actionsOf(const std::vector<TopicMenuEntry>& entries) {
  std::vector<TopicAction> out;
  for (const auto& e : entries) out.push_back(e.action);
  return out;
}

// One subject "s1" with topics t0, t1 and so on, the first `mastered` of them mastered:
// gdGroup(10, 4) masters t0 to t3. A test that needs a particular topic reaches it as
// allSubjects[0].topics[i].
StudyCycleGroup gdGroup(int topics, int mastered = 0) {
  StudyCycleGroup g;
  g.label = "ENEM 2026";
  StudyCycleSubject s;
  s.id = "s1";
  s.name = "Física";
  for (int i = 0; i < topics; ++i) {
    auto t = gdTopic("t" + std::to_string(i), "Conteúdo " + std::to_string(i));
    if (i < mastered) t.masteryState = "dominado";
    s.topics.push_back(t);
  }
  g.allSubjects.push_back(s);
  return g;
}

TEST(GroupDetailRulesTest, FilterMatchesEachTopicState) {
  auto plain = gdTopic("a");
  auto inRound = gdTopic("b");
  inRound.roundBlocks = 2;
  inRound.roundBlocksDone = 1;
  // The round filter looks for blocks still to do: 1 of 2 done matches, while 2 of 2 done falls
  // back to matching "all" alone.
  auto roundDone = inRound;
  roundDone.roundBlocksDone = 2;
  auto started = gdTopic("c");
  started.passSeconds = 600;
  auto outside = gdTopic("d");
  outside.inScopeCurrent = false;
  // Mastery wins over scope: the copy is still outside the scope, yet it is expected under the
  // mastered filter and not under outOfScope.
  auto outsideMastered = outside;
  outsideMastered.masteryState = "dominado";
  auto weak = gdTopic("e");
  weak.weak = true;

  struct Case {
    // The cases refer to the topics above without copying them, so each topic has to be a named
    // local that outlives the array.
    const StudyCycleTopic& topic;
    std::vector<TopicFilter> passes;
  } cases[] = {
      {plain, {TopicFilter::all}},
      {inRound, {TopicFilter::all, TopicFilter::round}},
      {roundDone, {TopicFilter::all}},
      {started, {TopicFilter::all, TopicFilter::progress}},
      {outside, {TopicFilter::all, TopicFilter::outOfScope}},
      {outsideMastered, {TopicFilter::all, TopicFilter::mastered}},
      {weak, {TopicFilter::all, TopicFilter::weak}},
  };
  // Each topic is tried against the whole filter list, so a filter that wrongly lets a topic
  // through fails here just as one that wrongly drops it.
  for (const auto& c : cases)
    for (TopicFilter f : kTopicFilters) {
      const bool expected = std::find(c.passes.begin(), c.passes.end(), f) != c.passes.end();
      EXPECT_EQ(topicFilterMatches(f, c.topic), expected)
          << c.topic.id << " " << topicFilterLabel(f);
    }

  std::vector<std::string> labels;
  // Compares the labels as a list, which fixes the order of kTopicFilters along with the wording.
  for (TopicFilter f : kTopicFilters) labels.emplace_back(topicFilterLabel(f));
  EXPECT_EQ(labels, (std::vector<std::string>{"Todos", "Nesta rodada", "Em andamento",
                                              "Fora até a prova", "Pontos fracos", "Dominados"}));
}

TEST(GroupDetailRulesTest, AFilterHidesSubjectsWithoutAMatchAndSkipsArchivedTopics) {
  StudyCycleSubject s;
  for (int i = 0; i < 3; ++i) s.topics.push_back(gdTopic("t" + std::to_string(i)));
  // None of the three topics is weak, so the weak filter hides the whole subject, whereas "all"
  // shows it with its 3 topics.
  EXPECT_FALSE(subjectSectionShown(s, TopicFilter::weak));
  EXPECT_TRUE(subjectSectionShown(s, TopicFilter::all));
  EXPECT_EQ(filteredTopics(s, TopicFilter::all).size(), 3u);

  // A weak topic that was taken out of the cycle is not listed under a filter.
  auto archived = gdTopic("x");
  archived.weak = true;
  archived.isArchived = true;
  s.topics.push_back(archived);
  EXPECT_FALSE(subjectSectionShown(s, TopicFilter::weak));

  // Under "all" the section stays although it has nothing to list: showing a subject and listing
  // its topics are separate decisions, and an empty list does not hide the subject here.
  StudyCycleSubject onlyArchived;
  onlyArchived.topics = {archived, archived};
  EXPECT_TRUE(subjectSectionShown(onlyArchived, TopicFilter::all));
  EXPECT_TRUE(filteredTopics(onlyArchived, TopicFilter::all).empty());
}

TEST(GroupDetailRulesTest, SubjectSubtitlesInSingularAndPlural) {
  StudyCycleSubject one;
  one.planRoundBlocks = 1;
  one.topics = {gdTopic("a")};
  StudyCycleSubject none;
  StudyCycleSubject five;
  // The two counts differ so that the text shows which one a mode uses: rodizio reads 2 sessions
  // from sessionsPerRound, planejado reads 3 blocks from planRoundBlocks.
  five.planRoundBlocks = 3;
  five.sessionsPerRound = 2;
  for (int i = 0; i < 5; ++i) {
    auto t = gdTopic("t" + std::to_string(i));
    // Two of the five topics get a completion date, which gives "2 de 5 feitos" in lista mode. The
    // other modes ignore it and show the total of 5.
    if (i < 2) t.doneAt = DateTime::utc(2026, 3, 1);
    five.topics.push_back(t);
  }
  // A subject whose single topic is implicit reads as studied whole, with no topic count. Its
  // block count of zero is written out in rodizio ("0 sessões") but left out in planejado.
  auto implicit = gdTopic("i");
  implicit.isImplicit = true;
  none.topics = {implicit};

  struct Case {
    StudyGroupMode mode;
    const StudyCycleSubject& subject;
    // The number of fixed commitments comes from the caller, not from the subject. Zero drops that
    // part of the text, 1 takes the singular and 2 the plural.
    size_t commitments;
    std::string text;
  } cases[] = {
      {StudyGroupMode::rodizio, one, 0, "1 sessão por rodada · 1 conteúdo"},
      {StudyGroupMode::rodizio, five, 0, "2 sessões por rodada · 5 conteúdos"},
      {StudyGroupMode::rodizio, none, 0, "0 sessões por rodada · estudada como um todo"},
      {StudyGroupMode::planejado, none, 0, "estudada como um todo"},
      {StudyGroupMode::planejado, one, 0, "1 bloco nesta rodada · 1 conteúdo"},
      {StudyGroupMode::planejado, five, 1,
       "3 blocos nesta rodada · 5 conteúdos · 1 compromisso fixo"},
      {StudyGroupMode::planejado, five, 2,
       "3 blocos nesta rodada · 5 conteúdos · 2 compromissos fixos"},
      {StudyGroupMode::lista, five, 0, "2 de 5 feitos"},
  };
  for (const auto& c : cases) EXPECT_EQ(subjectSubtitle(c.mode, c.subject, c.commitments), c.text);

  EXPECT_EQ(emptySubjectText(StudyGroupMode::lista), "Nenhum item ainda.");
  EXPECT_EQ(emptySubjectText(StudyGroupMode::rodizio),
            "Sem conteúdos: o ciclo estuda a matéria como um todo. Adicione conteúdos se quiser "
            "dividir.");
  EXPECT_EQ(reorderSubjectDetail(one), "1 conteúdo");
  EXPECT_EQ(reorderSubjectDetail(StudyCycleSubject{}), "0 conteúdos");
  EXPECT_EQ(reorderSubjectDetail(none), "1 conteúdo");  // the full list, implicit topic too
}

// The two calls differ in mode and in topic count. Planejado with one topic offers the fixed
// commitment and no ordering, and lista with two topics offers ordering and no commitment.
TEST(GroupDetailRulesTest, SubjectMenuEntriesFollowModeAndTopics) {
  StudyCycleSubject s;
  s.topics = {gdTopic("a")};
  auto labels = [](const std::vector<SubjectMenuEntry>& es) {
    std::vector<std::string> out;
    for (const auto& e : es) out.push_back(e.label);
    return out;
  };
  EXPECT_EQ(labels(subjectMenu(StudyGroupMode::planejado, s)),
            (std::vector<std::string>{"Novo conteúdo", "Compromisso fixo", "Editar matéria",
                                      "Excluir matéria"}));
  s.topics.push_back(gdTopic("b"));
  EXPECT_EQ(labels(subjectMenu(StudyGroupMode::lista, s)),
            (std::vector<std::string>{"Novo conteúdo", "Ordenar conteúdos", "Editar matéria",
                                      "Excluir matéria"}));
  // Relies on the delete entry being last, which the label list just above has confirmed.
  EXPECT_TRUE(subjectMenu(StudyGroupMode::lista, s).back().destructive);
}

TEST(GroupDetailRulesTest, TopicMenuOffersElevenActionsUnderTheirConditions) {
  using A = TopicAction;
  auto fresh = gdTopic("a");
  auto mastered = fresh;
  mastered.masteryState = "dominado";
  // Mastered and resized at once: "relearn" takes the place of "known", and the factor of 2.0 adds
  // "resetSize" to the same menu.
  mastered.sizeFactor = 2.0;
  auto outside = fresh;
  outside.inScopeCurrent = false;
  // Out of scope with the student's override set, this topic gets both scope entries: one to bring
  // it back and one to let the deadline decide again.
  outside.forceScope = true;
  auto slow = fresh;
  // The size reset appears once the factor reaches 1.15 upwards or 0.85 downwards, both bounds
  // included. At 1.14 it is still absent.
  slow.sizeFactor = 1.15;
  auto almost = fresh;
  almost.sizeFactor = 1.14;
  auto fast = fresh;
  fast.sizeFactor = 0.85;
  auto archived = fresh;
  archived.isArchived = true;

  struct Case {
    const char* name;
    const StudyCycleTopic& topic;
    // Both flags yield to stronger states. An archived topic ignores mayMoveTop, and a list item
    // drops the study, scope and move entries even when the topic is out of scope and may move.
    bool mayMoveTop, listItem;
    std::vector<TopicAction> actions;
  } cases[] = {
      {"fresh",
       fresh,
       true,
       false,
       {A::manual, A::edit, A::moveTop, A::known, A::archive, A::delete_}},
      {"first", fresh, false, false, {A::manual, A::edit, A::known, A::archive, A::delete_}},
      {"mastered",
       mastered,
       false,
       false,
       {A::manual, A::edit, A::relearn, A::resetSize, A::archive, A::delete_}},
      {"outside",
       outside,
       false,
       false,
       {A::manual, A::edit, A::known, A::scopeOn, A::scopeOff, A::archive, A::delete_}},
      {"slow",
       slow,
       false,
       false,
       {A::manual, A::edit, A::known, A::resetSize, A::archive, A::delete_}},
      {"almost", almost, false, false, {A::manual, A::edit, A::known, A::archive, A::delete_}},
      {"fast",
       fast,
       false,
       false,
       {A::manual, A::edit, A::known, A::resetSize, A::archive, A::delete_}},
      {"archived", archived, true, false, {A::edit, A::unarchive, A::delete_}},
      {"list item", outside, true, true, {A::edit, A::archive, A::delete_}},
      {"archived list item", archived, false, true, {A::edit, A::unarchive, A::delete_}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(actionsOf(topicMenu(c.topic, c.mayMoveTop, c.listItem)), c.actions) << c.name;

  const auto menu = topicMenu(fresh, true, false);
  // Index 2 is moveTop because manual and edit come before it in the "fresh" case above.
  EXPECT_EQ(menu[2].label, "Estudar antes (mover pro topo)");
  EXPECT_EQ(menu.back().label, "Excluir");
  EXPECT_TRUE(menu.back().destructive);
  // Index 4 is scopeOff, after manual, edit, known and scopeOn in the "outside" case. An entry
  // added before it would shift this index.
  EXPECT_EQ(topicMenu(outside, false, false)[4].label, "Deixar o prazo decidir");
}

TEST(GroupDetailRulesTest, EveryMenuEntryHasAnIconOfItsOwn) {
  std::set<char32_t> topicIcons;
  // Walks the enum by number, which needs its values to run from 0 without gaps and delete_ to
  // stay last. An action added after delete_ would escape the check.
  for (int i = 0; i <= int(TopicAction::delete_); ++i) {
    const char32_t icon = topicActionIcon(TopicAction(i));
    EXPECT_NE(icon, 0u) << "topic action " << i;
    // The set drops duplicates, so two actions with the same icon leave it smaller than the number
    // of actions and fail the size check below.
    topicIcons.insert(icon);
  }
  // "Editar" and "Excluir" share the subject menu's pencil and trash; the rest differ.
  EXPECT_EQ(topicIcons.size(), size_t(int(TopicAction::delete_) + 1));
  std::set<char32_t> subjectIcons;
  for (int i = 0; i <= int(SubjectMenuAction::delete_); ++i) {
    EXPECT_NE(subjectMenuIcon(SubjectMenuAction(i)), 0u) << "subject action " << i;
    subjectIcons.insert(subjectMenuIcon(SubjectMenuAction(i)));
  }
  EXPECT_EQ(subjectIcons.size(), size_t(int(SubjectMenuAction::delete_) + 1));
  // Deletion looks the same in both menus. Each set is checked for duplicates on its own, so this
  // sharing does not upset the counts.
  EXPECT_EQ(subjectMenuIcon(SubjectMenuAction::delete_), topicActionIcon(TopicAction::delete_));
}

TEST(GroupDetailRulesTest, StateChangesSendTheirWireActionsAndNameTheTopic) {
  using A = TopicAction;
  auto t = gdTopic("a", "Leis de Newton");
  // The size is set for the reset_size toast, which names the size the topic returns to: g reads
  // "Grande".
  t.size = TopicSize::g;
  struct Case {
    TopicAction action;
    // No wire action and no toast are separate matters. Moving to the top has a toast but no wire
    // action, because it is expressed as a new order of topics, while manual, edit and delete have
    // neither here.
    std::optional<std::string_view> wire;
    std::optional<std::string> toast;
  } cases[] = {
      {A::manual, std::nullopt, std::nullopt},
      {A::edit, std::nullopt, std::nullopt},
      {A::moveTop, std::nullopt, "\"Leis de Newton\" agora é o primeiro."},
      {A::known, "known", "\"Leis de Newton\" foi para revisão. A primeira é em 2 semanas."},
      {A::relearn, "relearn", "\"Leis de Newton\" voltou para a fila de estudo."},
      {A::scopeOn, "scope_on",
       "\"Leis de Newton\" voltou para antes da prova. Se não couber tudo, outro de prioridade "
       "igual ou menor sai no lugar."},
      {A::scopeOff, "scope_off", "O prazo volta a decidir."},
      {A::archive, "archive", "\"Leis de Newton\" saiu do ciclo. O histórico continua guardado."},
      {A::unarchive, "unarchive", "\"Leis de Newton\" voltou para o ciclo."},
      {A::resetSize, "reset_size", "\"Leis de Newton\" voltou ao tamanho Grande."},
      {A::delete_, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(topicActionWire(c.action), c.wire) << int(c.action);
    EXPECT_EQ(topicActionToast(c.action, t), c.toast) << int(c.action);
  }
  // Ticking and unticking a list item use wire names of their own, outside the TopicAction table
  // above.
  EXPECT_EQ(listItemWire(true), "done");
  EXPECT_EQ(listItemWire(false), "undone");
  EXPECT_EQ(deleteTopicTitle(t), "Excluir \"Leis de Newton\"?");
}

TEST(GroupDetailRulesTest, MovingToTheTopKeepsEveryOtherTopicInOrder) {
  StudyCycleSubject s;
  auto implicit = gdTopic("imp");
  implicit.isImplicit = true;
  auto archived = gdTopic("arc");
  archived.isArchived = true;
  // Hidden topics sit among the visible ones, so the expected order shows that the implicit and
  // the archived topic keep their places relative to the others and that their ids are not
  // dropped.
  s.topics = {implicit, gdTopic("a"), archived, gdTopic("b"), gdTopic("c")};
  EXPECT_EQ(moveTopicToTopOrder(s, "c"), (std::vector<std::string>{"c", "imp", "a", "arc", "b"}));
  // The first visible topic stays put, whatever comes before it in the full list.
  EXPECT_FALSE(topicMayMoveTop(s, s.topics[1]));
  // Index 3 is "b", the second visible topic, since the implicit and the archived one do not count
  // as visible.
  EXPECT_TRUE(topicMayMoveTop(s, s.topics[3]));
}

TEST(GroupDetailRulesTest, SuggestedMinutesClampWithATargetElseThirty) {
  struct Case {
    // The minutes left are (sizeSeconds - passSeconds) / 60. For 36000 and 0 that is 600, cut to
    // 240 for a manual entry and 120 for the timer. For 7200 and 7080 it is 2, raised to 5 for
    // both.
    int64_t target, sizeSeconds, passSeconds;
    int64_t manual, timer;
  } cases[] = {
      {0, 36000, 0, 30, 30},                                 // no weekly target
      {3600, 36000, 0, 240, 120},                            // 600 min left
      {3600, 7200, 0, 120, 120},  {3600, 7200, 7080, 5, 5},  // 2 min left
      {3600, 7200, 3600, 60, 60},
  };
  for (const auto& c : cases) {
    auto t = gdTopic("a");
    // A weekly target of 0 skips that sum: the first case also has 600 minutes left, yet both
    // suggestions are a flat 30.
    t.targetSecondsWeek = c.target;
    t.sizeSeconds = c.sizeSeconds;
    t.passSeconds = c.passSeconds;
    EXPECT_EQ(markManualMinutes(t), c.manual) << c.sizeSeconds << " " << c.passSeconds;
    EXPECT_EQ(studyTopicMinutes(t), c.timer) << c.sizeSeconds << " " << c.passSeconds;
  }
}

TEST(GroupDetailRulesTest, DifficultyRaiseStopsAtTen) {
  StudyCycleSubject s;
  s.name = "Química";
  // The hint names the current value and the next one, 6 and 7. The label shows just the result of
  // the raise, which is why at 10 it still says 10.
  s.difficulty = 6;
  EXPECT_EQ(struggleHintText(s),
            "Química tem travado. Subir a dificuldade de 6 para 7? Ela ganha mais tempo.");
  EXPECT_EQ(struggleRaiseLabel(s), "Subir para 7");
  s.difficulty = 10;
  EXPECT_EQ(struggleRaiseLabel(s), "Subir para 10");
  EXPECT_EQ(raisedDifficulty(10), 10);
  // Adding one to -3 gives -2, which is then lifted to the lowest difficulty, 1, so the clamp
  // works at both ends.
  EXPECT_EQ(raisedDifficulty(-3), 1);
  // The toast takes the difficulty already raised and prints it as given, without adding one
  // again.
  EXPECT_EQ(difficultyRaisedToast("Química", 10),
            "Química subiu para dificuldade 10 e ganha mais tempo.");
}

TEST(GroupDetailRulesTest, TopicLinksOpenOnlyAsHttpsWithAHost) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://pt.khanacademy.org/science/physics", true},
      {"https://exemplo.com.br", true},
      {"http://exemplo.com.br", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https:///sem-host", false},
      {"https:", false},
      {"exemplo.com.br/aula", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(topicLinkOpenable(c.url), c.opens) << c.url;

  auto t = gdTopic("a");
  EXPECT_EQ(topicNoteText(t), std::nullopt);
  t.linkUrl = "https://exemplo.com";
  EXPECT_EQ(topicNoteText(t), "Material");
  t.note = "Ver capítulo 3";
  EXPECT_EQ(topicNoteText(t), "Ver capítulo 3");
}

TEST(GroupDetailRulesTest, TileStatusLineAndPaceLine) {
  auto waiting = gdTopic("a");
  EXPECT_FALSE(topicStatusLineShown(waiting));
  // One completed pass is enough to bring up the status line, while a topic with nothing done goes
  // without it.
  waiting.passesCompleted = 1;
  EXPECT_TRUE(topicStatusLineShown(waiting));

  auto t = gdTopic("b");
  // 9000 seconds are 2 hours and 1800 seconds, hence "~2h30". The factor decides which sentence is
  // used, and the printed time comes from sizeSeconds, so it is the same for slow and fast.
  t.sizeSeconds = 9000;
  t.sizeFactor = 1.15;
  EXPECT_EQ(topicPaceLine(t), "Esse conteúdo tem pedido mais tempo: ~2h30 por passada.");
  // The bounds match those of the menu's size reset: 1.15 and 0.85 give a line, 1.14 does not.
  t.sizeFactor = 1.14;
  EXPECT_EQ(topicPaceLine(t), std::nullopt);
  t.sizeFactor = 0.85;
  EXPECT_EQ(topicPaceLine(t), "Esse conteúdo tem ido rápido: ~2h30 por passada.");
  t.sizeFactor = 2.0;
  // Mastery silences the pace line even at a factor of 2.0, far past the bound.
  t.masteryState = "dominado";
  EXPECT_EQ(topicPaceLine(t), std::nullopt);
  EXPECT_EQ(topicSizeTooltip(TopicSize::gg), "Tamanho Enorme (~5h)");
  EXPECT_EQ(topicTileOpacity(TopicStatusKind::outOfScope), 0.7);
  EXPECT_EQ(topicTileOpacity(TopicStatusKind::learned), 1.0);
}

TEST(GroupDetailRulesTest, PercentRoundsHalvesUpAndIsNotClamped) {
  struct Case {
    // 0.125 is 12.5 percent and becomes 13, and 0.745 is 74.5 and becomes 75. Rounding halves to
    // even would give 12 and 74. A ratio above 1 stays above 100 percent.
    double ratio;
    const char* text;
  } cases[] = {{0.125, "13%"}, {1.2, "120%"}, {0.0, "0%"}, {0.804, "80%"}, {0.745, "75%"}};
  for (const auto& c : cases) EXPECT_EQ(pct(c.ratio), c.text) << c.ratio;
}

TEST(GroupDetailRulesTest, PhaseLineByPhaseAndDays) {
  struct Case {
    StudyPhase phase;
    std::string mode;
    StudyGroupMode groupMode;
    // Days turn into weeks rounded up: 7 is 1 week, 8 and 13 are both 2. The eve phase counts in
    // days instead, with words of its own for 0 and 1. A missing or negative count gives no line.
    std::optional<int64_t> days;
    std::optional<std::string> line;
  } cases[] = {
      {StudyPhase::consolidacao, "auto", StudyGroupMode::planejado, 13,
       "Consolidação · faltam 2 semanas"},
      {StudyPhase::base, "auto", StudyGroupMode::planejado, 7, "Base · falta 1 semana"},
      {StudyPhase::retaFinal, "auto", StudyGroupMode::planejado, 8,
       "Reta final · faltam 2 semanas"},
      {StudyPhase::vespera, "auto", StudyGroupMode::planejado, 0, "Véspera · a prova é hoje"},
      {StudyPhase::vespera, "auto", StudyGroupMode::planejado, 1, "Véspera · a prova é amanhã"},
      {StudyPhase::vespera, "auto", StudyGroupMode::planejado, 3, "Véspera · prova em 3 dias"},
      {StudyPhase::consolidacao, "off", StudyGroupMode::planejado, 13, std::nullopt},
      {StudyPhase::semData, "auto", StudyGroupMode::planejado, 13, std::nullopt},
      {StudyPhase::base, "auto", StudyGroupMode::rodizio, 13, std::nullopt},
      {StudyPhase::base, "auto", StudyGroupMode::planejado, std::nullopt, std::nullopt},
      {StudyPhase::base, "auto", StudyGroupMode::planejado, -1, std::nullopt},
  };
  for (const auto& c : cases) {
    StudyCycleGroup g;
    g.phase = c.phase;
    g.phaseMode = c.mode;
    g.mode = c.groupMode;
    g.daysUntilTarget = c.days;
    // The -99 serves the failure message alone, where it marks a case without a day count.
    EXPECT_EQ(phaseLine(g), c.line) << studyPhaseLabel(c.phase) << " " << c.days.value_or(-99);
  }
}

TEST(GroupDetailRulesTest, HeroRingStatsAndRotationLine) {
  auto g = gdGroup(10, 4);
  EXPECT_DOUBLE_EQ(groupRingValue(g), 0.4);
  // The rounds for the whole syllabus are topics divided by topics per round, rounded up: 10 / 5
  // is 2, 10 / 3 is 3.33 and so 4, 10 / 1 is 10.
  EXPECT_EQ(rotationLine(g, 5), "5 conteúdos nesta rodada · ementa inteira em ~2 rodadas");
  EXPECT_EQ(rotationLine(g, 3), "3 conteúdos nesta rodada · ementa inteira em ~4 rodadas");
  EXPECT_EQ(rotationLine(g, 1), "1 conteúdo nesta rodada · ementa inteira em ~10 rodadas");
  // A round that already holds all 10 topics has no rotation to announce, and one with 0 topics
  // has no divisor.
  EXPECT_EQ(rotationLine(g, 10), std::nullopt);
  EXPECT_EQ(rotationLine(g, 0), std::nullopt);
  auto stats = heroStats(g);
  // The order is exam, mastered topics, time studied this week. The checks below and in the exam
  // test pick the stats by these positions.
  ASSERT_EQ(stats.size(), 3u);
  EXPECT_EQ(stats[1].value, "4");
  EXPECT_EQ(stats[1].label, "de 10 dominados");
  EXPECT_EQ(stats[1].colour, Color(0xFFECC855));

  auto single = gdGroup(1);
  EXPECT_EQ(heroStats(single)[1].label, "de 1 dominado");
  // With nothing mastered the number is white, and it turned gold above with 4 mastered. The
  // label's singular follows the total of 1, not the mastered count of 0.
  EXPECT_EQ(heroStats(single)[1].colour, Color(0xFFFFFFFF));
  // An empty group has no topics to divide by, and its ring stands at 0.
  EXPECT_DOUBLE_EQ(groupRingValue(gdGroup(0)), 0.0);

  auto list = gdGroup(10);
  list.mode = StudyGroupMode::lista;
  EXPECT_EQ(rotationLine(list, 5), std::nullopt);
  const auto listStats = heroStats(list);
  ASSERT_EQ(listStats.size(), 2u);  // no week
  EXPECT_FALSE(listStats[0].tappable);
  EXPECT_EQ(listStats[1].label, "de 10 feitos");
  EXPECT_FALSE(heroAsksForWindows(list, 0));
  EXPECT_TRUE(heroAsksForWindows(g, 0));
  EXPECT_FALSE(phasePill(list));

  // 3 hours, 5 minutes and 59 seconds show as "3h05": the leftover seconds are cut off, not
  // rounded up, and the minutes are padded to two digits.
  g.investedSecondsWeek = 3 * 3600 + 5 * 60 + 59;
  EXPECT_EQ(heroStats(g)[2].value, "3h05");
}

TEST(GroupDetailRulesTest, ExamStatByDaysLeft) {
  const Color red(0xFFEF5350), orange(0xFFFFA726), gold(0xFFECC855), green(0xFF4CAF50),
      grey(0xFF808080);
  struct Case {
    // The colour changes between neighbouring rows: red on the day, orange from 1 to 7, gold from
    // 8 to 30, green from 31. A missing date and a passed exam are both grey and differ in their
    // text.
    std::optional<int64_t> days;
    bool passed;
    std::string value, label;
    Color colour;
  } cases[] = {
      {0, false, "Hoje", "é a prova", red},
      {1, false, "1", "dia para a prova", orange},
      {7, false, "7", "dias para a prova", orange},
      {8, false, "8", "dias para a prova", gold},
      {30, false, "30", "dias para a prova", gold},
      {31, false, "31", "dias para a prova", green},
      {std::nullopt, false, "—", "sem data de prova", grey},
      {-2, true, "Passou", "a prova", grey},
  };
  for (const auto& c : cases) {
    auto g = gdGroup(1);
    g.daysUntilTarget = c.days;
    g.deadlinePassed = c.passed;
    // Taken by value, because the vector returned by heroStats is gone at the end of this
    // statement and a reference into it would dangle.
    const auto exam = heroStats(g)[0];
    EXPECT_EQ(exam.value, c.value);
    EXPECT_EQ(exam.label, c.label);
    EXPECT_EQ(exam.colour, c.colour) << c.value;
    EXPECT_TRUE(exam.tappable);
  }
}

TEST(GroupDetailRulesTest, CoverageBehindOnlyPastFivePoints) {
  auto g = gdGroup(4);
  g.effectiveTargetDate = DateTime::utc(2026, 11, 8);
  g.coverage.planRatio = 0.80;
  // The plan is ahead by 80 - 74 = 6 points, which counts as behind.
  g.coverage.realRatio = 0.74;
  auto c = coverageTexts(g);
  EXPECT_TRUE(c.behind);
  EXPECT_EQ(c.header, "Até a prova (08/11)");
  EXPECT_EQ(c.summary,
            "No plano dá 80% da ementa. No ritmo das últimas 4 semanas, 74%. Mais blocos por "
            "semana fecham essa diferença.");
  // Now the gap is exactly 5 points and does not count. As doubles, 0.80 - 0.75 comes out slightly
  // above 0.05, so a bare comparison of that difference with 0.05 would report behind.
  g.coverage.realRatio = 0.75;
  c = coverageTexts(g);
  EXPECT_FALSE(c.behind);
  EXPECT_EQ(c.summary, "Seu ritmo está acompanhando o plano: 75% da ementa até a prova.");
  // Without a measured rhythm there is nothing to compare, so the summary speaks of the plan alone
  // and the group is not behind.
  g.coverage.realRatio.reset();
  g.targetDateEstimated = true;
  c = coverageTexts(g);
  EXPECT_FALSE(c.behind);
  EXPECT_EQ(c.header, "Até a prova (08/11, data estimada)");
  EXPECT_EQ(c.summary, "Você cobre 80% da ementa até a prova seguindo o plano.");
  EXPECT_TRUE(coverageShown(g));
  // Once the exam date has passed the card disappears, although its ratios and date are still set.
  g.deadlinePassed = true;
  EXPECT_FALSE(coverageShown(g));
}

TEST(GroupDetailRulesTest, CoverageInTheFinalPhases) {
  auto g = gdGroup(5);
  g.effectiveTargetDate = DateTime::utc(2026, 11, 8);
  g.coverage.planRatio = 0.6;
  g.phase = StudyPhase::retaFinal;
  // All five topics are in scope, so the final stretch shows its general advice and offers no list
  // of topics left out.
  g.daysUntilTarget = 1;
  EXPECT_EQ(coverageTexts(g).summary,
            "Reta final: conteúdo novo vira 1 bloco de questões e o que você já aprendeu ganha "
            "treino.");
  EXPECT_EQ(coverageTexts(g).leftOut, std::nullopt);

  // One topic out of five leaves 4 to train and 1 outside. The day count of 1 set above also tests
  // the singular "1 dia".
  g.allSubjects[0].topics[0].inScopeCurrent = false;
  auto c = coverageTexts(g);
  EXPECT_EQ(c.summary,
            "Em 1 dia dá pra treinar os 4 assuntos que mais caem. Os outros 1 ficam de fora, e "
            "você pode trocar quais.");
  EXPECT_EQ(c.leftOut, "1 conteúdo ficou de fora. Ver qual");
  EXPECT_TRUE(c.phaseUrgent);
  // A second topic out makes it 3 and 2, and the left-out line switches to the plural.
  g.allSubjects[0].topics[1].inScopeCurrent = false;
  g.daysUntilTarget = 12;
  c = coverageTexts(g);
  EXPECT_EQ(c.summary,
            "Em 12 dias dá pra treinar os 3 assuntos que mais caem. Os outros 2 ficam de fora, e "
            "você pode trocar quais.");
  EXPECT_EQ(c.leftOut, "2 conteúdos ficaram de fora. Ver quais");

  // The eve message takes precedence over the counts: two topics are still out of scope, but the
  // summary no longer mentions them.
  g.phase = StudyPhase::vespera;
  EXPECT_EQ(coverageTexts(g).summary,
            "Semana da prova: só revisão do que você já viu. Nada novo agora.");
  // Without phases the rhythm decides again.
  g.phaseMode = "off";
  EXPECT_EQ(coverageTexts(g).summary, "Você cobre 60% da ementa até a prova seguindo o plano.");
}

TEST(GroupDetailRulesTest, ExamCardAndQuickMockExam) {
  auto g = gdGroup(1);
  EXPECT_EQ(examDateValue(g), "Sem data");
  EXPECT_EQ(quickExamButton(g), "Ligar · 3h");
  auto q = quickExamFor(g);
  // Weekday 6 is Saturday, as the toast's "sábado" confirms. The length falls back to 180 minutes
  // while the group has no exam length set.
  EXPECT_EQ(q.weekday, 6);
  EXPECT_EQ(q.minutes, 180);
  EXPECT_EQ(q.frequency, CommitmentFrequency::biweekly);
  EXPECT_EQ(quickExamToast(q),
            "Simulado ligado: sábado, 3h, a cada 2 semanas. Ele entra sozinho na rodada.");

  g.effectiveTargetDate = DateTime::utc(2026, 11, 8);
  g.targetDateEstimated = true;
  g.daysUntilTarget = 20;
  // From here the group's own length is used: 330 minutes are 5h30. With an exam date ahead, the
  // frequency changes from every two weeks to auto_.
  g.examMinutes = 330;
  EXPECT_EQ(examDateValue(g), "8 nov 2026 (estimada)");
  EXPECT_EQ(examDateColour(g), Color(0xFFECC855));
  q = quickExamFor(g);
  EXPECT_EQ(q.frequency, CommitmentFrequency::auto_);
  EXPECT_EQ(quickExamToast(q),
            "Simulado ligado: sábado, 5h30, no ritmo da prova. Ele entra sozinho na rodada.");
  // A passed deadline counts like having no date: the frequency returns to every two weeks even
  // though the date and the 20 days are still set.
  g.deadlinePassed = true;
  EXPECT_EQ(quickExamFor(g).frequency, CommitmentFrequency::biweekly);
  EXPECT_EQ(examDateColour(g), Color(0xFF808080));

  StudyCommitment e;
  e.weekday = 6;
  e.minutes = 180;
  e.frequency = CommitmentFrequency::biweekly;
  e.isExam = true;
  EXPECT_EQ(examEventValue(e), "Sábado · 3h · a cada 2 semanas");
  e.frequency = CommitmentFrequency::monthly;
  EXPECT_EQ(examEventValue(e), "Sábado · 3h · 1 vez por mês");
}

TEST(GroupDetailRulesTest, StagePromptTabLabelAndGroupMenu) {
  auto g = gdGroup(0);
  // A group without topics gets the bare label, not "Conteúdos · 0".
  EXPECT_EQ(topicsTabLabel(g), "Conteúdos");
  EXPECT_EQ(topicsTabLabel(gdGroup(12)), "Conteúdos · 12");
  EXPECT_EQ(stagePromptQuestion(g), "A próxima prova é a 2ª fase. Você passou?");
  g.effectiveTargetDate = DateTime::utc(2026, 6, 7);
  EXPECT_EQ(stagePromptQuestion(g), "A próxima prova é a 2ª fase, dia 07/06. Você passou?");
  EXPECT_EQ(stagePassedToast(g), "Boa! Seu ciclo segue até a 2ª fase.");

  auto keys = [](const std::vector<GroupMenuEntry>& es) {
    std::vector<GroupMenuKey> out;
    for (const auto& e : es) out.push_back(e.key);
    return out;
  };
  using K = GroupMenuKey;
  // The first flag governs both the export and the library entries: when it is false, neither
  // appears even though the other two flags are true.
  EXPECT_EQ(keys(groupMenu(g, false, true, true)),
            (std::vector<K>{K::progress, K::archive, K::delete_}));
  EXPECT_EQ(keys(groupMenu(g, true, false, false)),
            (std::vector<K>{K::progress, K::export_, K::archive, K::delete_}));
  const auto shared = groupMenu(g, true, true, false);
  // Index 2 is the library entry, between export and archive. The second and third flags each
  // bring it in, under different labels.
  EXPECT_EQ(shared[2].label, "Enviar para a biblioteca");
  EXPECT_EQ(groupMenu(g, true, false, true)[2].label, "Publicar na biblioteca");
  g.isActive = false;
  const auto archived = groupMenu(g, false, false, false);
  // In an inactive group the archive slot offers the way back instead. It stands at index 1
  // because the first flag is false, leaving progress alone before it.
  EXPECT_EQ(archived[1].label, "Reativar grupo");
  EXPECT_EQ(archived[1].colour, Color(0xFF4CAF50));
  EXPECT_EQ(groupProgressLocation("g-1"), "/ciclo-de-estudos/dashboard?range=12&group=g-1");
  EXPECT_EQ(archiveGroupTitle(g), "Arquivar \"ENEM 2026\"?");
}

}  // namespace
}  // namespace pexaro
