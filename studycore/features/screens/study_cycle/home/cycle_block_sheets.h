#pragma once
// The prompts that act on one block or on today: the skip reasons, one more block of the same
// topic, today's minutes and the mastery check-in. Each is a centred dialog on windows 700 wide
// and more and a bottom sheet below; closing it otherwise answers nothing.

#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/theme/color.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

// One row of a choice prompt; `name` names the row's widget.
struct CycleChoiceOption {
  char32_t icon = 0;
  std::string title;
  std::string subtitle;
  int value = 0;
  std::string name;
};

// A titled list of choices that answers the tapped one's value.
Task<std::optional<int>> showCycleChoice(Gtk::Widget& context, char32_t icon, std::string title,
                                         std::string subtitle,
                                         std::vector<CycleChoiceOption> options);

struct SkipReasonSheet {
  // The choices offered for a block postponed before, in their order.
  static std::vector<CycleChoiceOption> options(const StudyBlock& block);
  static Task<std::optional<SkipChoice>> show(Gtk::Widget& context, StudyBlock block);
};

struct NeedMoreTimeDialog {
  // True when the extra block was added: also when the dialog was closed while it was being
  // added, so the caller can still tell the student.
  static Task<bool> show(Gtk::Widget& context, Color accent, StudyBlock block,
                         StudyBlockController& controller);
};

struct TodayMinutesPrompt {
  static std::vector<int64_t> choices() { return {30, 45, 60, 90, 120, 180, 240}; }
  // Minutes, 0 for "Hoje não dá", -1 back to the usual plan, none when closed.
  static Task<std::optional<int64_t>> show(Gtk::Widget& context, std::vector<int64_t> choices,
                                           std::optional<int64_t> current);
};

struct MasteryCheckinSheet {
  // The backend's answer to the check-in, none when closed ("Agora não" leaves it pending).
  static Task<std::optional<StudyCheckinResult>> show(Gtk::Widget& context, StudyBlock block,
                                                      StudyBlockController& controller);
};

}  // namespace pexaro
