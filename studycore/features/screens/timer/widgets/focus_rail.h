#pragma once
// The focus rails beside the dial: today's total and timeline, the weekly race, and the
// two-half strip of the narrow layout. Built from a cockpit and the running focus seconds;
// they hold no state and are built again when either changes.

#include <cstdint>
#include <functional>
#include <optional>

#include <gtkmm/box.h>

#include "features/screens/timer/models/focus_cockpit.h"

namespace pexaro {

class FocusTodayRail : public Gtk::Box {
 public:
  FocusTodayRail(const FocusToday& today, int64_t liveSeconds);
};

class FocusRaceRail : public Gtk::Box {
 public:
  FocusRaceRail(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek,
                int64_t liveSeconds);
};

// A tap action left empty leaves that half without a tap.
class FocusMobileStrip : public Gtk::Box {
 public:
  FocusMobileStrip(const FocusCockpit& cockpit, int64_t liveSeconds, std::function<void()> onGoal,
                   std::function<void()> onRanking);
};

}  // namespace pexaro
