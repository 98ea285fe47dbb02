#pragma once
// The timer screen's dialogs: the target chooser before a stopwatch run, the save dialog of a
// finished session and the celebrations after it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

// Closing without a choice gives no TargetDurationChoice at all; free time has no minutes.
struct TargetDurationChoice {
  std::optional<int> minutes;
};

class TargetDurationChooser {
 public:
  static constexpr int kPresets[4] = {25, 45, 60, 90};
  // A desktop dialog on windows from 700 wide, else a bottom sheet; the result holds a
  // TargetDurationChoice or nothing.
  static PushResult show(Gtk::Widget& context, std::optional<int> suggestedMinutes);
};

struct SaveSessionResult {
  TimerSessionEntry session;
  SessionSaveOutcome outcome;
};

class SaveSessionDialog {
 public:
  // The result holds a SaveSessionResult after a save that synced or waits offline; nothing
  // after "Descartar" or "Cancelar". Only its own buttons close it.
  static PushResult show(Gtk::Widget& context, TimerSessionEntry session,
                         std::function<void(const std::string&)> onActivityChanged, bool isEditing,
                         int64_t creditedToday);
};

class FocusCelebrations {
 public:
  // The featured milestone or goal gets a dialog; every other notice a line of one toast.
  static Task<void> present(Gtk::Widget& context, std::vector<timer_ui::CelebrationNotice> all);
};

}  // namespace pexaro
