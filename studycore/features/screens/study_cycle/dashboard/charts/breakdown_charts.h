#pragma once
// Four card bodies of the cycle dashboard: the group rings ("Por grupo"), the intent bar
// ("Como você estuda"), the deadline pace ("Corrida contra o prazo") and the subject bars
// ("Por matéria"). Each is built once from the snapshot; its bars, rings and fills play a 900 ms
// intro when first shown (at once with reduced motion). Taps go to the caller's callbacks.

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace pexaro {

class AnimationController;
class Surface;
class TickerProvider;
class WidgetTickerProvider;

namespace charts {
class RadialBarView;
}

// A drawing that plays an intro: its painter gets the linear time t in 0..1.
class DashIntroCanvas : public Gtk::DrawingArea {
 public:
  using Paint = std::function<void(cairo_t*, double w, double h, double t)>;
  DashIntroCanvas(Paint paint, std::chrono::milliseconds duration = std::chrono::milliseconds(900));
  ~DashIntroCanvas() override;
  double time() const;
  void useTicker(TickerProvider& ticks);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;

 private:
  void start();
  Paint paint_;
  std::chrono::milliseconds duration_;
  std::unique_ptr<WidgetTickerProvider> ownTicks_;
  TickerProvider* ticks_ = nullptr;
  std::unique_ptr<AnimationController> intro_;
};

class GroupRadialChart : public Gtk::Box {
 public:
  using OnGroupTap = std::function<void(const DashGroup&)>;
  GroupRadialChart(const Responsive& r, std::vector<DashGroup> groups, OnGroupTap onGroupTap);
  charts::RadialBarView* rings() { return rings_; }
  const std::vector<Surface*>& rows() const { return rows_; }
  const std::vector<DashGroup>& shown() const { return shown_; }

 private:
  std::vector<DashGroup> shown_;
  OnGroupTap onGroupTap_;
  charts::RadialBarView* rings_ = nullptr;
  std::vector<Surface*> rows_;
};

class IntentSplit : public Gtk::Box {
 public:
  IntentSplit(const Responsive& r, const std::vector<DashIntent>& intents);
  DashIntroCanvas* bar() { return bar_; }

 private:
  DashIntroCanvas* bar_ = nullptr;
};

class PaceCard : public Gtk::Box {
 public:
  PaceCard(const Responsive& r, DashPace pace);

 private:
  DashPace pace_;
};

class SubjectRanking : public Gtk::Box {
 public:
  using OnSubjectTap = std::function<void(const DashSubject&)>;
  SubjectRanking(const Responsive& r, std::vector<DashSubject> subjects, std::size_t limit,
                 OnSubjectTap onSubjectTap);
  const std::vector<Surface*>& rows() const { return rows_; }
  const std::vector<DashSubject>& shown() const { return shown_; }

 private:
  std::vector<DashSubject> shown_;
  OnSubjectTap onSubjectTap_;
  std::vector<Surface*> rows_;
};

}  // namespace pexaro
