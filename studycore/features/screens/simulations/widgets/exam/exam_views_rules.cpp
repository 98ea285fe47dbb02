/*
 * Stateless functions that turn counts, phases and flags into texts, colours and icons for the
 * views to apply. The time limits live in examTimeBand alone, and both timer colours and the wash
 * go through it, so they change at the same second. Bars use the clamped examProgressFraction,
 * while the count texts print the numbers as received.
 */
#include "features/screens/simulations/widgets/exam/exam_views_rules.h"

#include <glib.h>

#include <algorithm>

#include "core/theme/palette.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/simulation_question.h"

namespace pexaro {

// The smaller limit is tested first, since 60 is also below 300. So 301 is normal, 300 and 61 are
// urgent, 60 is critical, and so is anything negative.
ExamTimeBand examTimeBand(int64_t remainingSeconds) {
  if (remainingSeconds <= 60) return ExamTimeBand::critical;
  if (remainingSeconds <= 300) return ExamTimeBand::urgent;
  return ExamTimeBand::normal;
}

Color examPanelTimerColour(int64_t remainingSeconds) {
  switch (examTimeBand(remainingSeconds)) {
    case ExamTimeBand::critical:
      return examcolour::kRed;
    case ExamTimeBand::urgent:
      return examcolour::kAmber;
    case ExamTimeBand::normal:
      break;
  }
  return palette::kWhite;
}

bool examPanelTimerWashed(int64_t remainingSeconds) {
  return examTimeBand(remainingSeconds) == ExamTimeBand::critical;
}

// Differs from examPanelTimerColour in the normal band only, with the brand colour instead of
// white.
Color examTimeCardColour(int64_t remainingSeconds) {
  switch (examTimeBand(remainingSeconds)) {
    case ExamTimeBand::critical:
      return examcolour::kRed;
    case ExamTimeBand::urgent:
      return examcolour::kAmber;
    case ExamTimeBand::normal:
      break;
  }
  return examcolour::kBrand;
}

double examProgressFraction(int64_t answered, int64_t total) {
  if (total <= 0) return 0;
  // The cast comes before the division, as 7 / 20 in integers would be 0 rather than 0.35. A count
  // above the total, such as 21 of 20, is held at 1.
  return std::clamp(static_cast<double>(answered) / static_cast<double>(total), 0.0, 1.0);
}

std::string examProgressCount(int64_t answered, int64_t total) {
  return std::to_string(answered) + "/" + std::to_string(total);
}

// Zero takes the plural.
std::string examMiniStatText(int64_t count, const std::string& plural,
                             const std::string& singular) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

ExamActionLook examActionLook(SimulationExamPhase phase, int64_t total, int64_t answered) {
  // Without the total > 0 test an exam with no questions would count as fully answered, because 0
  // == 0.
  const bool all = total > 0 && answered == total;
  ExamActionLook look;
  look.banner = all && phase == SimulationExamPhase::inProgress;
  // Time running out overrides the colour and label even when everything is answered, and drops
  // the banner; the emphasis stays.
  if (phase == SimulationExamPhase::timeUp) {
    look.label = "Tempo esgotado!";
    look.background = examcolour::kAmber;
    look.icon = examicon::kTimeUp;
  } else {
    look.label = "Finalizar simulado";
    look.background = all ? examcolour::kGreen : examcolour::kBrand;
    look.icon = examicon::kHandIn;
  }
  look.emphasised = all;
  // Handing in remains possible after time is up. In other phases the button keeps its usual label
  // but is disabled.
  look.enabled = phase == SimulationExamPhase::inProgress || phase == SimulationExamPhase::timeUp;
  return look;
}

// Returns three to five cards in fixed order. The flag card needs a count above zero, the room
// code card a code that is present. The pending count is taken from the input, not worked out from
// total and answered.
std::vector<ExamStatItem> examStatItems(const ExamStatsInput& in) {
  std::vector<ExamStatItem> items;
  items.push_back({examicon::kTime, "Tempo Restante", in.timerLabel,
                   examTimeCardColour(in.remainingSeconds), false});
  items.push_back({examicon::kAnswered, "Respondidas",
                   std::to_string(in.answered) + " / " + std::to_string(in.total),
                   examcolour::kGreen, false});
  items.push_back({examicon::kBlank, "Em branco", std::to_string(in.pending),
                   in.pending <= 0 ? examcolour::kMuted : examcolour::kAmber, false});
  if (in.flagged > 0)
    items.push_back(
        {examicon::kFlag, "Para revisar", std::to_string(in.flagged), examcolour::kAmber, false});
  if (in.code)
    items.push_back({examicon::kRoomCode, "Código da Sala", *in.code, examcolour::kGold, true});
  return items;
}

std::string examUpperCase(const std::string& text) {
  // Works on Unicode characters, so accented letters are raised too. GLib allocates the result,
  // which is copied and then freed.
  gchar* up = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = up ? up : "";
  g_free(up);
  return out;
}

// Current wins over answered, and hovering matters only for a cell that is neither.
ExamSheetCellLook examSheetCellLook(bool current, bool answered, bool hovered) {
  if (current) return ExamSheetCellLook::current;
  if (answered) return ExamSheetCellLook::answered;
  return hovered ? ExamSheetCellLook::openHovered : ExamSheetCellLook::open;
}

// The index counts from 0 and the text from 1: index 2 of 10 gives "3 / 10" with both directions
// enabled. With a total of 0 and index 0, both are disabled.
ExamNavLook examNavLook(int64_t index, int64_t total) {
  ExamNavLook look;
  look.prevEnabled = index > 0;
  look.nextEnabled = index < total - 1;
  look.position = std::to_string(index + 1) + " / " + std::to_string(total);
  return look;
}

ExamSyncLook examSyncLook(ExamSyncState state) {
  switch (state) {
    case ExamSyncState::saving:
      return {examcolour::kSaving, "Salvando", "Salvando suas respostas.", examicon::kSaving};
    case ExamSyncState::offline:
      return {examcolour::kAmber, "Sem conexão",
              "Sem conexão. As respostas estão no aparelho e sobem quando a rede voltar.",
              examicon::kOffline};
    case ExamSyncState::saved:
      break;
  }
  return {examcolour::kGreen, "Salvo", "Suas respostas estão salvas.", examicon::kSaved};
}

// Trimming comes first, as a leading blank would otherwise end the name at once. The loop steps by
// whole UTF-8 characters: "Ana Maria" gives "Ana", while a single word or an empty name comes back
// trimmed.
std::string examFirstName(const std::string& name) {
  const std::string trimmed = trimUnicode(name);
  const char* begin = trimmed.c_str();
  const char* end = begin + trimmed.size();
  for (const char* p = begin; p < end; p = g_utf8_next_char(p)) {
    if (g_unichar_isspace(g_utf8_get_char(p))) return std::string(begin, p);
  }
  return trimmed;
}

std::vector<LiveMemberProgress> examOtherMembers(const std::vector<LiveMemberProgress>& all) {
  std::vector<LiveMemberProgress> out;
  for (const auto& m : all)
    if (!m.isMe) out.push_back(m);
  return out;
}

// Handing in changes the colour and the accessible sentence, not the progress: a member finished
// with 7 of 20 gets a green bar at 0.35 and "7/20".
ExamMemberChipLook examMemberChipLook(const LiveMemberProgress& member, int64_t total) {
  ExamMemberChipLook look;
  look.firstName = examFirstName(member.name);
  look.handedIn = member.finished;
  look.colour = member.finished ? examcolour::kGreen : examcolour::kBrand;
  look.barValue = total < 1 ? 0.0 : examProgressFraction(member.answered, total);
  look.countText = std::to_string(member.answered) + "/" + std::to_string(total);
  look.accessibleLabel = member.finished
                             ? look.firstName + " entregou a prova"
                             : look.firstName + " marcou " + std::to_string(member.answered) +
                                   " de " + std::to_string(total);
  return look;
}

// The label shows the present state, the tooltip what a click will do.
ExamFlagLook examFlagLook(bool flagged) {
  if (flagged) return {"Revisar", "Tirar da revisão", true};
  return {"Revisar?", "Marcar para revisar", false};
}

std::string examAnsweredOf(int64_t answered, int64_t total) {
  return std::to_string(answered) + " de " + std::to_string(total);
}

}  // namespace pexaro
