#pragma once
// The body of "Pulso da semana": two rings for the current week (time against the target,
// blocks done against planned) around a count-up figure, their legend, and three facts. Wide, the
// facts stand beside the rings; narrow, rings and facts are two pages of a pager.

#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

namespace pexaro {

class AnimationController;
class ImplicitValue;
class PageView;
class WidgetTickerProvider;

// The rings and the centre figure; the intro runs once, the first time they are shown.
class PulseRings : public Gtk::DrawingArea {
 public:
  PulseRings(const Responsive& r, const DashWeek& week, double size);
  ~PulseRings() override;
  // Later data shows at once.
  void setWeek(const DashWeek& week);
  double progress() const;
  HeroCentre centre() const { return heroCentre(week_, progress()); }
  std::array<PulseArc, 2> arcs() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;

 private:
  Responsive r_;
  DashWeek week_;
  double size_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> intro_;
};

class HeroPulse : public Gtk::Box {
 public:
  HeroPulse(const Responsive& r, const DashWeek& week, const DashStreak& streak, bool wide);
  ~HeroPulse() override;
  void setData(const DashWeek& week, const DashStreak& streak);
  PulseRings& rings() { return *rings_; }
  // The narrow form's pager (none when wide) and the page it shows.
  PageView* pager() { return pager_; }
  int page() const { return page_; }

 private:
  void fillFacts(const DashWeek& week, const DashStreak& streak);
  Responsive r_;
  bool wide_;
  PulseRings* rings_ = nullptr;
  Gtk::Box* facts_ = nullptr;
  PageView* pager_ = nullptr;
  int page_ = 0;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> dots_;
};

}  // namespace pexaro
