#pragma once
// The cards of the cycle dashboard, shared by the narrow and the wide view: each card's icon,
// title, subtitle and accent, and the body each one shows. The charts, the pulse, the clock,
// the heat map and the topic lists are their own widgets; each body below is where one goes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

enum class DashSection {
  pulse,
  kpis,
  consistency,
  adherence,
  pace,
  groups,
  rhythm,
  subjects,
  intents,
  neglected,
  top
};

struct DashCardLook {
  char32_t icon = 0;
  std::string title;
  std::string subtitle;
  Color accent;
};

// What a tap inside a card asks of its view.
struct DashTaps {
  std::function<void(const DashWeek&)> week;
  std::function<void(const DashDay&)> day;
  std::function<void(const DashSubject&)> subject;
  std::function<void(const DashGroup&)> group;
  std::function<void()> openQueue;
};

// The card of `section` as the narrow (`wide` false) or the wide view titles it.
DashCardLook dashCardLook(DashSection section, const StudyCycleDashboard& d, bool wide);

// The narrow view's sections, in order, for this snapshot.
std::vector<DashSection> dashMobileSections(const StudyCycleDashboard& d);

// The body of a card (managed).
Gtk::Widget* dashSectionBody(DashSection section, const Responsive& r, const StudyCycleDashboard& d,
                             bool wide, const std::optional<std::string>& groupFilter,
                             const DashTaps& taps);

}  // namespace pexaro
