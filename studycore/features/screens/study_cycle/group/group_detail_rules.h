#pragma once
// The group detail's decisions, kept apart from its widgets: the topic filter, the subject
// section's texts, the topic menu and what each of its entries sends and says, the summary
// cards' texts (hero stats, rotation line, phase text, coverage, exam card), the suggested
// minutes of the study actions, the group menu and its confirmations.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

// ---- the structure column

enum class TopicFilter { all, round, progress, outOfScope, weak, mastered };
inline constexpr std::array<TopicFilter, 6> kTopicFilters = {
    TopicFilter::all,        TopicFilter::round, TopicFilter::progress,
    TopicFilter::outOfScope, TopicFilter::weak,  TopicFilter::mastered};
std::string_view topicFilterLabel(TopicFilter f);
bool topicFilterMatches(TopicFilter f, const StudyCycleTopic& topic);
// The subject's visible topics that pass, in order.
std::vector<StudyCycleTopic> filteredTopics(const StudyCycleSubject& subject, TopicFilter f);
// Under any filter but "Todos" a subject without a matching topic is left out whole.
bool subjectSectionShown(const StudyCycleSubject& subject, TopicFilter f);

// "2 blocos nesta rodada · 3 conteúdos", with " · 1 compromisso fixo" after it when the subject
// has fixed commitments.
std::string subjectSubtitle(StudyGroupMode mode, const StudyCycleSubject& subject,
                            size_t commitments = 0);
// "P7" and its tooltip.
std::string weightBadgeText(int64_t weight);
std::string weightBadgeTooltip(int64_t weight);
// The body's text for a subject with no topic at all.
std::string_view emptySubjectText(StudyGroupMode mode);

enum class SubjectMenuAction { addTopic, commitment, reorderTopics, edit, delete_ };
struct SubjectMenuEntry {
  std::string label;
  SubjectMenuAction action;
  bool destructive = false;
};
std::vector<SubjectMenuEntry> subjectMenu(StudyGroupMode mode, const StudyCycleSubject& subject);
// The Lucide glyph each subject menu entry shows beside its label.
char32_t subjectMenuIcon(SubjectMenuAction a);

// The header offers "Ordenar" from two subjects on.
inline bool subjectsReorderable(const StudyCycleGroup& group) {
  return group.subjects().size() >= 2;
}
// The filter chips: not for a list, and only with a visible topic.
inline bool filterChipsShown(const StudyCycleGroup& group) {
  return group.mode != StudyGroupMode::lista && group.topicsCount() > 0;
}

// A topic may move to the top unless it is the subject's first visible topic, whatever the
// filter shows.
bool topicMayMoveTop(const StudyCycleSubject& subject, const StudyCycleTopic& topic);
// The new order: the topic first, then every other topic of the subject's full list (archived
// and implicit ones too) in their order.
std::vector<std::string> moveTopicToTopOrder(const StudyCycleSubject& subject,
                                             const std::string& topicId);

struct TopicMenuEntry {
  std::string label;
  TopicAction action;
  bool destructive = false;
};
std::vector<TopicMenuEntry> topicMenu(const StudyCycleTopic& topic, bool mayMoveTop, bool listItem);
// The Lucide glyph each topic menu entry shows; an archived topic's node shows the one of
// "Tirar do ciclo".
char32_t topicActionIcon(TopicAction a);
// The wire action of a state change; none for the actions that are not one.
std::optional<std::string_view> topicActionWire(TopicAction a);
// The success toast of a state change or a move to the top; none for the others.
std::optional<std::string> topicActionToast(TopicAction a, const StudyCycleTopic& topic);
// "done" when ticked, else "undone".
inline std::string_view listItemWire(bool ticked) {
  return ticked ? "done" : "undone";
}

Color topicStatusColour(TopicStatusKind kind, Color group);
inline double topicTileOpacity(TopicStatusKind kind) {
  return kind == TopicStatusKind::archived || kind == TopicStatusKind::outOfScope ? 0.7 : 1.0;
}
// A waiting topic that never completed a pass shows no status line.
bool topicStatusLineShown(const StudyCycleTopic& topic);
// "Esse conteúdo tem pedido mais tempo: ~2h por passada." or the fast one; none inside
// 0.85..1.15 (exclusive) and for a mastered topic.
std::optional<std::string> topicPaceLine(const StudyCycleTopic& topic);
// "Tamanho Médio (~2h)".
std::string topicSizeTooltip(TopicSize size);
// The note line's text: the note, "Material" for a link alone, none without both.
std::optional<std::string> topicNoteText(const StudyCycleTopic& topic);
// Only an https address with a host is opened.
bool topicLinkOpenable(const std::string& url);

// The suggested minutes: the remainder clamped to 5..240 (manual) or 5..120 (timer) with a
// weekly target, else 30.
int64_t markManualMinutes(const StudyCycleTopic& topic);
int64_t studyTopicMinutes(const StudyCycleTopic& topic);

// Difficulty plus 1 within 1..10.
int64_t raisedDifficulty(int64_t difficulty);
std::string struggleHintText(const StudyCycleSubject& subject);
std::string struggleRaiseLabel(const StudyCycleSubject& subject);
std::string difficultyRaisedToast(const std::string& subjectName, int64_t difficulty);

// "Excluir "Cinemática"?" and its text.
std::string deleteTopicTitle(const StudyCycleTopic& topic);
std::string_view deleteTopicText();
std::string deleteSubjectTitle(const StudyCycleSubject& subject);
std::string_view deleteSubjectText();
// The subject rows of the reorder sheet: "1 conteúdo", "0 conteúdos".
std::string reorderSubjectDetail(const StudyCycleSubject& subject);
// "Ordenar Física".
std::string reorderTopicsTitle(const StudyCycleSubject& subject);

// ---- the summary cards

// Whole per cent, halves away from zero, not clamped: 0.125 → "13%", 1.2 → "120%".
std::string pct(double ratio);

// "Consolidação · faltam 2 semanas", "Véspera · a prova é hoje"; none outside a planned group
// with phases, a date and days left.
std::optional<std::string> phaseLine(const StudyCycleGroup& group);

// "5 conteúdos nesta rodada · ementa inteira em ~2 rodadas" while the round holds some but not
// all of the group's topics; never for a list.
std::optional<std::string> rotationLine(const StudyCycleGroup& group, int64_t roundTopics);

// Done over total of the hero's ring: list items done, else mastered topics.
int64_t groupDoneCount(const StudyCycleGroup& group);
double groupRingValue(const StudyCycleGroup& group);
std::string_view groupModeLine(StudyGroupMode mode);
// "Fase: Reta final", orange in the last two phases; none without phases, a date, or in a list.
struct PhasePill {
  std::string text;
  bool urgent = false;
};
std::optional<PhasePill> phasePill(const StudyCycleGroup& group);

// The colour of the days until an exam: red at 0 or less, orange to 7, gold to 30, green after.
Color examDaysColour(int64_t days);

enum class HeroStatKind { exam, progress, week };
struct HeroStat {
  HeroStatKind kind;
  std::string value, label;
  Color colour;
  bool tappable = false;
};
std::vector<HeroStat> heroStats(const StudyCycleGroup& group);
// The hero asks for the study times when the week has none, unless the group is a list.
inline bool heroAsksForWindows(const StudyCycleGroup& group, int64_t poolMinutesWeek) {
  return poolMinutesWeek == 0 && group.mode != StudyGroupMode::lista;
}

struct CoverageTexts {
  bool behind = false;
  std::string header;
  std::optional<std::string> phase;
  bool phaseUrgent = false;
  double plan = 0;
  std::optional<double> real;
  std::string summary;
  std::optional<std::string> leftOut;  // the button under the summary
};
CoverageTexts coverageTexts(const StudyCycleGroup& group);
// Planned, dated, not passed and with a plan ratio.
bool coverageShown(const StudyCycleGroup& group);

// "Sem data" or "12 nov 2026 (estimada)".
std::string examDateValue(const StudyCycleGroup& group);
Color examDateColour(const StudyCycleGroup& group);
// "Sábado · 3h · a cada 2 semanas".
std::string examEventValue(const StudyCommitment& event);
std::string quickExamButton(const StudyCycleGroup& group);

// What switching the mock exam on sends, and its toast.
struct QuickExam {
  int64_t weekday = 6;
  int64_t minutes = 180;
  CommitmentFrequency frequency = CommitmentFrequency::biweekly;
};
QuickExam quickExamFor(const StudyCycleGroup& group);
std::string quickExamToast(const QuickExam& exam);

std::string stagePromptQuestion(const StudyCycleGroup& group);
std::string_view stagePassedToast(const StudyCycleGroup& group);

// ---- the screen

// "Conteúdos", or "Conteúdos · 12" with topics.
std::string topicsTabLabel(const StudyCycleGroup& group);
inline bool groupDetailIsWide(double width) {
  return width >= 1100;
}
std::string_view distributionPanelSubtitle(StudyGroupMode mode);

enum class GroupMenuKey { progress, export_, publish, archive, restore, delete_ };
struct GroupMenuEntry {
  GroupMenuKey key;
  std::string label;
  Color colour;
};
// `sharing`: the export and publish entries exist at all (the library is there).
std::vector<GroupMenuEntry> groupMenu(const StudyCycleGroup& group, bool sharing,
                                      bool uploadsEnabled, bool canPublish);
std::string groupProgressLocation(const std::string& groupId);
std::string archiveGroupTitle(const StudyCycleGroup& group);
std::string_view archiveGroupText();
std::string deleteGroupTitle(const StudyCycleGroup& group);
std::string_view deleteGroupText();

}  // namespace pexaro
