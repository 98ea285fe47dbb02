#pragma once
// What the cycle's editing sheets decide without a window: which fields show, what a save sends,
// the texts built from the values, and the arithmetic of the sliders and chip lists. The sheets
// read these; the tests check them as tables.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <array>
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"

#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_plan.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro::cycle {

// Text cut to at most `maxChars` characters, never inside a UTF-8 sequence; control characters
// (line breaks too unless `multiLine`) are dropped, since a name is one line of plain text.
std::string limitChars(std::string_view text, std::size_t maxChars, bool multiLine = false);

// ---- Weight selector

// "Muito baixo" .. "Máximo" for 1..10; out-of-range values take the nearest end.
std::string_view weightHintFor(int64_t value);
// "Peso 7 — Alto".
std::string weightChipAnnouncement(int64_t value);

// ---- Group form

inline constexpr std::size_t kGroupNameMaxChars = 40;
// The weight among groups only means something with two active groups sharing the week.
bool groupFormShowsWeight(int64_t activeGroups, StudyGroupMode mode);
bool groupFormShowsPhasesSwitch(StudyGroupMode mode);
// "05/03/2026".
std::string formatDayMonthYear(const DateTime& date);
// The exam-date field's text: the chosen date, the automatic one, or the placeholder.
std::string groupDateFieldText(const std::optional<DateTime>& chosen, bool cleared,
                               const std::optional<DateTime>& effective, bool estimated);
// "Salvando...", "Salvar alterações" or "Criar grupo".
std::string_view groupFormPrimaryLabel(bool saving, bool editing);

// ---- Subject and topic form

struct NodeFormFields {
  bool sessions = false;
  bool weightDifficulty = false;
  bool blockLength = false;
  bool secondPhase = false;
  bool size = false;
  bool priority = false;
  bool noteLink = false;
  bool operator==(const NodeFormFields&) const = default;
};
NodeFormFields nodeFormFields(StudyNodeKind kind, StudyGroupMode mode);
std::string_view nodeFormTitle(StudyNodeKind kind, bool editing);
std::string_view nodeNameHint(StudyNodeKind kind);
std::size_t nodeNameMaxChars(StudyNodeKind kind);
inline constexpr std::size_t kTopicNoteMaxChars = 280;
inline constexpr std::size_t kTopicLinkMaxChars = 300;
// Sessions per round the form starts at: 2 when absent, else clamped to 1..20.
int64_t nodeFormInitialSessions(std::optional<int64_t> initial);
// "Igual aos outros: 50 min" or "Só esta matéria: 90 min".
std::string blockLengthSubtitle(std::optional<int64_t> own, int64_t accountBlockMinutes);
inline constexpr int64_t kBlockLengthChoices[] = {25, 30, 45, 50, 60, 90};
// "Agora: peso 6, dificuldade 6".
std::string weightDifficultySubtitle(int64_t weight, int64_t difficulty);

// Everything the node form holds when the student presses "Salvar".
struct NodeFormInput {
  StudyNodeKind kind = StudyNodeKind::subject;
  StudyGroupMode mode = StudyGroupMode::rodizio;
  std::string parentId;
  std::optional<std::string> nodeId;
  std::string name;
  int64_t weight = 6;
  int64_t difficulty = 6;
  int64_t sessions = 2;
  std::optional<int64_t> blockMinutes;
  std::optional<int64_t> initialBlockMinutes;
  bool secondPhase = false;
  bool initialSecondPhase = false;
  TopicSize size = TopicSize::m;
  TopicPriority priority = TopicPriority::normal;
  TopicPriority initialPriority = TopicPriority::normal;
  std::string note;
  std::string link;
  bool hadNote = false;  // the opener gave a non-empty note
  bool hadLink = false;
};

// The warning toast that refuses the save on the device, or none.
std::optional<std::string> nodeFormRefusal(const NodeFormInput& in);

struct SubjectSavePayload {
  std::string groupId;
  std::string name;
  std::optional<int64_t> weight;  // absent in a `rodizio` group
  std::optional<int64_t> difficulty;
  StudySubjectSave more;
};
SubjectSavePayload subjectSavePayload(const NodeFormInput& in);

struct TopicSavePayload {
  std::string subjectId;
  std::optional<std::string> topicId;
  std::string name;
  std::optional<TopicSize> size;  // both absent in a `lista` group
  std::optional<TopicPriority> priority;
  StudyTopicSave more;
};
TopicSavePayload topicSavePayload(const NodeFormInput& in);

// ---- Size and priority picker

// "Médio · ~2h".
std::string topicSizeValueText(TopicSize size);

// ---- Bulk topics

// One name a line: blanks and one leading marker ("-", "*", "•", or digits with "." or ")")
// removed, empty lines dropped, duplicates kept.
std::vector<std::string> bulkTopicNames(std::string_view text);
// "Nenhum conteúdo ainda", "1 conteúdo", "3 conteúdos".
std::string bulkTopicCountLabel(std::size_t count);
struct BulkAddOutcome {
  int64_t added = 0;
  bool truncated = false;
};
BulkAddOutcome bulkAddOutcome(const Json& reply);
std::string bulkAddToast(const BulkAddOutcome& outcome);
// Whether the toast is a success: nothing added is reported, never celebrated.
inline bool bulkAddSucceeded(const BulkAddOutcome& outcome) {
  return outcome.added > 0;
}

// ---- Reorder

struct ReorderItem {
  std::string id;
  std::string title;
  std::optional<std::string> subtitle;
};
bool reorderChanged(const std::vector<ReorderItem>& given, const std::vector<ReorderItem>& items);
// The list reports the new index as counted before the dragged row left its place.
void reorderMove(std::vector<ReorderItem>& items, std::size_t oldIndex, std::size_t newIndex);

// ---- Cycle preferences

struct CyclePreferencesValues {
  bool enabled = true;
  int64_t hour = 19;
  std::string reminderMode = "before_window";
  bool syncTimerGoal = true;
  int64_t blockMinutes = 50;
  int64_t breakMinutes = 10;
  int64_t sessionGroupBlocks = 2;
  int64_t reviewMinutes = 15;
  bool operator==(const CyclePreferencesValues&) const = default;
};

// The values under edit: seeded from the controller's state until the student changes a field.
class CyclePreferencesForm {
 public:
  explicit CyclePreferencesForm(const StudyCycleState* state) { seed(state); }
  const CyclePreferencesValues& values() const { return values_; }
  bool edited() const { return edited_; }
  bool saving() const { return saving_; }
  void setSaving(bool saving) { saving_ = saving; }
  // A new state from the controller: taken only while nothing was edited or is being saved.
  bool onState(const StudyCycleState* state);
  template <typename F>
  void edit(F&& change) {
    edited_ = true;
    change(values_);
  }
  StudyCyclePreferencesPatch patch() const;

 private:
  void seed(const StudyCycleState* state);
  CyclePreferencesValues values_;
  bool edited_ = false;
  bool saving_ = false;
};
inline constexpr int64_t kReminderHourChoices[] = {6, 7, 8, 9, 12, 14, 18, 19, 20};
inline constexpr int64_t kPrefBlockChoices[] = {25, 30, 45, 50, 60, 90};
inline constexpr int64_t kPrefBreakChoices[] = {5, 10, 15, 20, 30};
inline constexpr int64_t kPrefRunChoices[] = {1, 2, 3, 4};
inline constexpr int64_t kPrefReviewChoices[] = {10, 15, 20, 30};
// "06h", "19h".
std::string reminderHourLabel(int64_t hour);
std::string reminderWindowNote(int64_t hour);

// ---- Commitments and the mock-exam event

std::string_view weekdayShortLabel(int64_t weekday);  // "Dom" .. "Sáb", clamped
std::string_view weekdayLowerName(int64_t weekday);   // "domingo" .. "sábado", clamped
std::string_view frequencyLabel(CommitmentFrequency f);
std::string frequencyLowerLabel(CommitmentFrequency f);
// The weekday of a local date, Sunday as 0.
int64_t sundayWeekday(const DateTime& localNow);

inline constexpr int64_t kCommitmentMinuteChoices[] = {30, 45, 60, 90, 120, 180};
inline constexpr BlockIntent kCommitmentIntentChoices[] = {
    BlockIntent::questoes, BlockIntent::simulado, BlockIntent::teoria, BlockIntent::revisao,
    BlockIntent::correcao};
// "30min", "1h", "90min", "2h".
std::string commitmentMinutesChip(int64_t minutes);
// "Segunda · 60 min · Questões", "Sábado · 180 min · Simulado · a cada 2 semanas".
std::string commitmentRowText(const StudyCommitment& c);
// "Atualizar Seg" when the weekday already has a commitment, else "Adicionar compromisso".
std::string commitmentButtonLabel(const std::vector<StudyCommitment>& existing, int64_t weekday);
std::string commitmentSavedToast(std::string_view subjectName, int64_t weekday, int64_t minutes,
                                 CommitmentFrequency f);

bool examEventHasDate(const StudyCycleGroup& group);
struct ExamEventStart {
  int64_t weekday = 6;
  int64_t minutes = 180;
  CommitmentFrequency frequency = CommitmentFrequency::biweekly;
  bool operator==(const ExamEventStart&) const = default;
};
ExamEventStart examEventStart(const StudyCommitment* event, const StudyCycleGroup& group);
std::vector<int64_t> examDurationChoices(int64_t minutes);
std::vector<CommitmentFrequency> examFrequencyChoices(bool hasDate);
std::string examEventSavedToast(int64_t minutes, int64_t weekday, CommitmentFrequency f);

// ---- Hour lock

struct LockSlider {
  int64_t minLock = 15;
  int64_t upper = 1200;
  int64_t divisions = 1;
  bool operator==(const LockSlider&) const = default;
};
int64_t lockMinimum(int64_t blockMinutes);
LockSlider lockSlider(int64_t blockMinutes, int64_t poolMinutes);
// The value the slider starts at: the weekly target in minutes, within the minimum..3000.
double lockStartMinutes(int64_t targetSecondsWeek, int64_t minLock);
// What "Travar" answers: the nearest multiple of 15, within the minimum..3000.
int64_t lockAnswer(double minutes, int64_t minLock);
std::string lockMinimumNote(int64_t minLock);

// ---- Study topic picker

// 0: blocks still waiting in this round; 1: in progress; 2: the rest.
int topicPickRank(const StudyCycleTopic& topic);
// The non-archived topics of a subject, ranked, then by display order.
std::vector<StudyCycleTopic> pickerTopics(const StudyCycleSubject& subject);
// Active groups with at least one visible topic, in server order.
std::vector<StudyCycleGroup> pickerGroups(const StudyCycleState* state);
// The group that opens: the one holding the current topic, else the only active group.
std::optional<std::string> pickerInitialGroup(const StudyCycleState* state,
                                              const std::optional<std::string>& currentTopicId);

// ---- AI plan review

// "s0", "s1" for the plan group's subjects; "c0", "c1" for the applicable changes.
std::string planSubjectKey(std::size_t index);
std::string planChangeKey(std::size_t index);

// What the student accepted: every item unless refused.
class PlanReview {
 public:
  bool isAccepted(const std::string& key) const { return !refused_.contains(key); }
  void toggle(const std::string& key);
  std::size_t acceptedCount(const StudyCyclePlan& plan) const;
  // The plan with only the accepted subjects and applicable changes, in their order.
  StudyCyclePlan accepted(const StudyCyclePlan& plan) const;

 private:
  std::set<std::string> refused_;
};
// "Nada selecionado", "1 item selecionado", "5 itens selecionados".
std::string planCounterText(std::size_t count);
inline constexpr std::size_t kPlanPreviewMax = 8;
struct PlanPreviewLine {
  std::string name;     // the last part of the path
  std::string minutes;  // "50 → 75 min"
  bool grows = true;
  bool operator==(const PlanPreviewLine&) const = default;
};
PlanPreviewLine planPreviewLine(const StudyCyclePlanPreviewItem& item);

// How an apply ends: the sheet closes only when something reached the cycle, or when nothing
// failed; a plan whose every accepted item failed stays open with its failures.
struct PlanApplyOutcome {
  bool closes = false;
  std::optional<std::string> closeWith;  // the created group's id, or "applied"
  enum class Toast { success, info, error } toast = Toast::success;
  std::string text;
};
PlanApplyOutcome planApplyOutcome(const StudyCyclePlanResult& result);

// ---- Study windows editor

inline constexpr std::size_t kMaxWindowsPerDay = 3;
inline constexpr int64_t kFlexibleMinuteChoices[] = {0, 30, 60, 90, 120, 180, 240};
// The daily time given at sign-up: "15-30" 30, "30-60" 60, "60+" 90, "2+" 180.
std::optional<int64_t> minutesFromDailyTime(const std::optional<std::string>& dailyTime);
// "Folga" for 0, else the cycle's minutes label.
std::string flexibleChipLabel(int64_t minutes);
// Two windows overlap when each starts before the other ends; touching is allowed.
bool windowsOverlap(int64_t aStart, int64_t aEnd, int64_t bStart, int64_t bEnd);
// Whether [start, end) overlaps a window of the day, leaving out the one that starts at
// `editedStart` (a window is known by its start within its day).
bool overlapsDay(const std::vector<StudyWindow>& day, int64_t start, int64_t end,
                 std::optional<int64_t> editedStart = std::nullopt);

using WeekWindows = std::array<std::vector<StudyWindow>, 7>;
struct WindowPreset {
  std::string label;
  WeekWindows days;
};
// The declared preset first (while declared minutes are known), then the fixed ones, "Limpar"
// last.
std::vector<WindowPreset> windowPresets(std::optional<int64_t> declaredMinutes);
std::string declaredNote(int64_t declaredMinutes);

// The editor's values when it opens, from the controller's state and windows and the declared
// time.
struct WindowEditorStart {
  WeekWindows byDay;
  std::array<int64_t, 7> flexibleMinutes{};
  bool flexible = false;
  bool syncTimerGoal = true;
  bool hadSchedule = false;
};
WindowEditorStart windowEditorStart(const StudyCycleState* state,
                                    const std::vector<StudyWindow>* windows,
                                    std::optional<int64_t> declaredMinutes);
// Seeds from the declared time when the student had no schedule (also when the declared time
// arrives after opening).
void seedFromDeclared(WindowEditorStart& editor, int64_t declaredMinutes);
int64_t weekWindowMinutes(const WeekWindows& byDay);
// "Nenhum horário marcado" below 1, else "7h30 por semana".
std::string weekTotalText(int64_t minutes);

// ---- Distribution panel

struct DistributionRow {
  const StudyCycleGroup* group = nullptr;
  const StudyCycleSubject* subject = nullptr;
};
// Planned groups' subjects with at least one topic, largest weekly target first.
std::vector<DistributionRow> distributionRows(const StudyCycleState& state,
                                              const std::optional<std::string>& groupId);
struct DistributionWarning {
  std::string text;
  bool offersShorterBlocks = false;
};
std::vector<DistributionWarning> distributionWarnings(const StudyCycleState& state,
                                                      const std::optional<std::string>& groupId,
                                                      int64_t totalSeconds);
DistributionWarning floorsWarning(int64_t blockMinutes, int64_t poolMinutes);
std::string distributionExplainer(const DistributionRow& top, int64_t totalSeconds);

}  // namespace pexaro::cycle
