#pragma once
// The body of "Ritmo da semana": one wedge per weekday, as long as that weekday's average on the
// days it had study, and a caption naming the selected weekday. A tap on a wedge selects it; a tap
// in the middle goes back to the best weekday.

#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/utils/responsive.h"
#include "core/widgets/card_surface.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

class WeekdayClock : public Gtk::Box {
 public:
  WeekdayClock(const Responsive& r, const std::vector<DashWeekday>& weekdays,
               char32_t cardIcon = cycleicons::kWeekday);
  ~WeekdayClock() override;
  // New figures; the selection stays.
  void setWeekdays(const std::vector<DashWeekday>& weekdays);

  const WeekdayStats& stats() const { return stats_; }
  std::optional<int> tapped() const { return tapped_; }
  int selected() const { return tapped_.value_or(stats_.best); }
  bool empty() const { return stats_.largest <= 0; }
  double progress() const;
  // The clock's box (none while empty) and the caption's two lines.
  CardSurface* face() { return face_; }
  std::string captionTitle() const;
  std::string captionDays() const;

 private:
  void build();
  void applyTap(double x, double y);
  void paint(cairo_t* cr, double w, double h) const;
  Responsive r_;
  char32_t icon_;
  WeekdayStats stats_;
  std::optional<int> tapped_;
  std::optional<std::pair<double, double>> release_;
  CardSurface* face_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* days_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> intro_;
};

}  // namespace pexaro
