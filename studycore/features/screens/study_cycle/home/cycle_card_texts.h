#pragma once
// The rules and texts of the home's remaining cards and dialogs: the round strip, the priority
// card, today's section, the group and setup cards, the block edit's save and the manual
// study's minutes and day. Pure functions of their inputs, so each is checked on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

// ---- round strip and visuals

// "RODADA 3", or "SUA RODADA" without a number.
std::string stripTitle(int64_t roundNumber);
// "Rodada fechada!", "Falta 1 de 8 blocos", "Faltam 3 de 8 blocos".
std::string stripHeadline(bool roundComplete, int pending, int total);
// The name a subject's lane of the round goes by: its own, followed by " · " and its group's
// label when another subject of the round has the same name (two cycles with "Geometria").
std::string laneTitle(const std::vector<CycleSubjectSlice>& slices, size_t index);
// "A próxima já nasce montada." or "1h20 para fechar a rodada. Ela não vence no domingo."
std::string stripSubline(bool roundComplete, int64_t minutesLeft);
// The XP pill: none without timer-done blocks; "+15 XP ao fechar" wide, "+15 XP" narrow.
std::optional<std::string> stripXpLabel(int timerDoneCount, bool wide);
// The gap between the track's segments.
double trackGap(size_t blocks);
// A segment's tooltip: "Áreas · 50 min" or "Áreas · feito".
std::string segmentTooltip(const StudyBlock& block);
// The value a ring or bar draws: clamped to 0..1.
double drawnProgress(double value);

// ---- priority card

struct PriorityCardTexts {
  std::string title;                     // "SUA PRIORIDADE AGORA" / "SEU PRÓXIMO BLOCO"
  std::string groupLabel;                // the header's right side; may be empty
  std::string primaryLabel;              // "Estudar 25min agora"
  std::string secondaryLabel;            // "Já fiz" / "Registrar"
  double ringValue = 0;                  // 0..1
  std::string ringCentre;                // "40%" or the done blocks
  std::optional<std::string> ringUnder;  // "de 6" for a block
  std::string name;
  std::string subline;                       // the subject, or "Física · Bloco 3"
  std::optional<std::string> remainingLine;  // "Faltam 1h30 para fechar a meta da semana"
  Color colour;
};
PriorityCardTexts priorityCardTexts(const StudyCyclePriority& priority);
// Stacked below 340.
inline bool priorityActionsStacked(double width) {
  return width < 340;
}

// ---- today section

// "qua, 5 mar": weekday from its number, month from the date, both clamped into range.
std::string todayDateLabel(int64_t weekday, const DateTime& date);
// "Outro tempo?", "Hoje: sem estudo", "Hoje: 1h30".
std::string todayOverrideLabel(std::optional<int64_t> override);
// "de 2h hoje", "hoje · dia de folga" or "hoje".
std::string todayTargetLabel(int64_t availableMinutes, bool restDay);
// Done minutes over the available ones, 0..1; 0 without available minutes.
double todayProgress(int64_t doneMinutes, int64_t availableMinutes);
// "restam 40min" on a day that is not flexible and has minutes left.
std::optional<std::string> todayRemainingLabel(int64_t remainingMinutes, bool flexible);
// "Seus horários: 07:00 – 08:00 · 19:00 – 20:30", when there are windows and the day is fixed.
std::optional<std::string> todayWindowsLine(const std::vector<StudyWindow>& windows, bool flexible);
// The line shown when nothing was done and nothing is scheduled after the current block.
std::string todayEmptyLine(const std::optional<CycleNow>& now, bool restDay);
// "Mais 1 bloco se sobrar tempo" / "Mais 3 blocos se sobrar tempo".
std::string todayOverflowLabel(size_t count);
// An agenda row's meta line: "Física · Teoria · 26 de 50 min".
std::string agendaMetaLine(const StudyBlock& block);
// A done row's time: its local completion "HH:MM", or "✓" without one.
std::string doneRowTime(const StudyBlock& block);

// ---- group cards

struct CycleInsight {
  Color colour;
  char32_t icon = 0;
  std::string text;
  bool operator==(const CycleInsight&) const = default;
};
std::optional<CycleInsight> groupInsight(const StudyCycleGroup& group);
// The exam pill: "Prova hoje", "Prova amanhã", "Prova em 9 dias", with its colour; none when
// the date passed or is unknown.
std::optional<std::pair<std::string, Color>> groupExamPill(const StudyCycleGroup& group);
double groupProgress(const StudyCycleGroup& group);
// "3 de 10 feitos", "Lista vazia", "4 de 12 dominados", "1 matéria".
std::string groupProgressLine(const StudyCycleGroup& group);
// "1h30 na semana" for a group that is not a list, with time this week and no insight.
std::optional<std::string> groupWeekLabel(const StudyCycleGroup& group);
// The group icon key's glyph; "target" for any other key.
char32_t cycleGroupIcon(const std::string& key);

// ---- setup hero

struct SetupHeroState {
  std::string title;
  std::string body;
  std::string button;
  enum class Action { createGroup, continueSetup, openWindows, refresh } action;
  bool showSteps = true;
  int currentStep = 0;  // 0..2
};
SetupHeroState setupHeroState(StudyCycleSetupStep step, bool rebuilding);
inline bool setupHeroStacked(double width) {
  return width < 560;
}

// ---- block edit and manual study

// What a block edit sends for the note: trimmed, none when empty, and whether to clear the
// block's own note.
struct BlockEditNote {
  std::optional<std::string> note;
  bool clearNote = false;
};
BlockEditNote blockEditNote(const std::string& fieldText, const std::optional<std::string>& had);
// The block edit's starting minutes: its planned seconds over 60, rounded.
int64_t blockEditMinutes(const StudyBlock& block);

// The manual study's first minutes: the suggestion held to the slider's 5..240.
int64_t manualStudyStartMinutes(int64_t suggested);
// The days the study can be put on: today and the six before, newest first (local midnight).
std::vector<DateTime> manualStudyDays(const DateTime& now);
// The moment recorded for a picked day: the moment the picker opened for today, 20:00 local on
// an earlier day.
DateTime manualStudyMoment(const DateTime& pickedDay, const DateTime& openedAt);

}  // namespace pexaro
