#pragma once
// The panel's cards: the protections, the transparency note, the birth date, ending the
// supervision, the guardian's own account, the empty state, the four activity cards, the
// selected account's header, and the shared confirmation dialog.

#include <string>

#include "core/async/task.h"
#include "core/widgets/look_motion.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class GuardianPanelController;
struct GuardianMe;
struct GuardianTeenDetail;

// True only when the destructive action was confirmed.
Task<bool> guardianConfirm(Gtk::Widget& context, std::string confirmLabel, std::string message,
                           std::string title);

Gtk::Widget* guardianControlsCard(GuardianPanelController& controller);
Gtk::Widget* guardianTransparencyNote(const std::string& username);
Gtk::Widget* guardianBirthCard(GuardianPanelController& controller);
Gtk::Widget* guardianEndLinkCard(GuardianPanelController& controller);
Gtk::Widget* guardianAccountCard(GuardianPanelController& controller);
Gtk::Widget* guardianEmptyState(const GuardianMe& me);

Gtk::Widget* guardianTodayCard(const GuardianTeenDetail& detail);
// With `shown` (kept by the panel across its rebuilds) the bars grow or shrink over 300 ms
// from the heights they last showed for this teen.
Gtk::Widget* guardianUsageCard(const GuardianTeenDetail& detail, const LookMemory* shown = nullptr);
Gtk::Widget* guardianAdultsCard(const GuardianTeenDetail& detail);
Gtk::Widget* guardianHistoryCard(const GuardianTeenDetail& detail);
Gtk::Widget* guardianTeenHeader(const GuardianTeenDetail& detail);

}  // namespace pexaro
