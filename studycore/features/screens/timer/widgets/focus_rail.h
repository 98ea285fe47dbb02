#pragma once
// The focus rails beside the dial: today's total and timeline, the weekly race, and the
// two-half strip of the narrow layout. Built from a cockpit and the running focus seconds. The
// seconds change every second while a run goes on, so `update` changes texts, bars and the
// timeline in place and builds the rows again only when a row appears or goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "features/screens/timer/models/focus_cockpit.h"

namespace Gtk {
class Label;
class Widget;
}  // namespace Gtk

namespace pexaro {

namespace focus_rail_detail {
class DayTimelineArea;
struct Gauge;
}  // namespace focus_rail_detail

class FocusTodayRail : public Gtk::Box {
 public:
  FocusTodayRail(const FocusToday& today, int64_t liveSeconds);
  void update(const FocusToday& today, int64_t liveSeconds);

 private:
  void build(const FocusToday& today, int64_t live);
  std::string shape_;
  Gtk::Label* total_ = nullptr;
  Gtk::Label* sessions_ = nullptr;
  Gtk::Label* xp_ = nullptr;
  Gtk::Label* breaks_ = nullptr;
  focus_rail_detail::DayTimelineArea* timeline_ = nullptr;
};

class FocusRaceRail : public Gtk::Box {
 public:
  FocusRaceRail(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek,
                int64_t liveSeconds);
  void update(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek,
              int64_t liveSeconds);

 private:
  void build(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek, int64_t live);
  struct PodiumLabels {
    Gtk::Label *position, *name, *duration;
  };
  std::string shape_;
  Gtk::Label* badge_ = nullptr;
  Gtk::Label* headline_ = nullptr;
  Gtk::Label* line_ = nullptr;
  Gtk::Label* lastWeek_ = nullptr;
  std::shared_ptr<focus_rail_detail::Gauge> progress_;
  Gtk::Widget* bar_ = nullptr;
  std::vector<PodiumLabels> podium_;
};

// A tap action left empty leaves that half without a tap.
class FocusMobileStrip : public Gtk::Box {
 public:
  FocusMobileStrip(const FocusCockpit& cockpit, int64_t liveSeconds, std::function<void()> onGoal,
                   std::function<void()> onRanking);
  void update(const FocusCockpit& cockpit, int64_t liveSeconds);

 private:
  struct Half {
    Gtk::Label *title = nullptr, *detail = nullptr;
    Gtk::Widget* leading = nullptr;
  };
  std::string shape_;
  Half goal_, race_;
  std::shared_ptr<focus_rail_detail::Gauge> ring_;
  std::function<void()> onGoal_, onRanking_;
  void build(const FocusCockpit& cockpit, int64_t live);
};

}  // namespace pexaro
