#pragma once
// The panels of "Painel do Foco": week hero, records, ranking history, focus time chart, the
// rhythm charts, activity split, tags, analytics and the filter bar. Each is built from the
// records it is given and built again when they change; only their bars and rings animate.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include "core/motion/curves.h"
#include "core/utils/responsive.h"
#include "features/screens/timer/models/advanced_timer_analytics.h"
#include "features/screens/timer/models/focus_dashboard.h"

namespace pexaro {

class LookMemory;

class AppProgressBar;
class HistoryController;
class ImplicitValue;
class WidgetTickerProvider;

// A drawing that grows from 0 to 1 over `duration` once it is first shown (at once with reduced
// motion); the painter gets that progress.
class GrowingDrawing : public Gtk::DrawingArea {
 public:
  using Painter = std::function<void(cairo_t*, double w, double h, double progress)>;
  GrowingDrawing(Painter painter, std::chrono::milliseconds duration, Curve curve);
  ~GrowingDrawing() override;
  double progress() const;
  // Drawn full from the start, with no growth.
  void startFull();

 protected:
  void on_map() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Painter painter_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> value_;
};

class FocusWeekHero : public Gtk::Box {
 public:
  // `grow`: the goal ring fills from empty when first shown; a hero built again for a running
  // session's new minute starts full.
  // `looks`: what the last hero showed, so that a day bar whose height changed between two
  // heroes grows or shrinks to it (420 ms) instead of jumping.
  FocusWeekHero(const Responsive& r, const FocusWeek& week, int64_t extraSeconds,
                std::function<void()> onEditGoal, bool compact, FocusDay today, bool grow = true,
                const LookMemory* looks = nullptr);
  // What the hero shows for these figures: equal keys, equal pictures.
  static std::string viewKey(const FocusWeek& week, int64_t extraSeconds, FocusDay today);
};

class FocusRecordsList : public Gtk::Box {
 public:
  FocusRecordsList(const Responsive& r, const FocusRecords& records, bool live = false,
                   int64_t todaySeconds = 0, int64_t extraSeconds = 0, int64_t weekSeconds = 0);
  // A running session's seconds move the chase lines: texts and bars change in place while the
  // rows keep their shape, the rows are built again when one turns (a record beaten).
  void update(const FocusRecords& records, int64_t todaySeconds, int64_t extraSeconds,
              int64_t weekSeconds);

 private:
  struct Line {
    Gtk::Label* value = nullptr;
    Gtk::Label* detail = nullptr;
    AppProgressBar* bar = nullptr;
    Gtk::Label* chase = nullptr;
    std::string shape;
  };
  void build(int64_t todaySeconds, int64_t extraSeconds, int64_t weekSeconds);

  Responsive r_;
  FocusRecords records_;
  bool live_;
  std::vector<Line> lines_;
};

class FocusRankingHistory : public Gtk::Box {
 public:
  FocusRankingHistory(const Responsive& r, const std::vector<FocusWeekResult>& weeks,
                      const FocusRecords& records, std::function<void()> onOpenRanking,
                      double barHeight, bool fill, double width);
};

class FocusTimeChart : public Gtk::Box {
 public:
  FocusTimeChart(const Responsive& r, const FocusDashboard& dashboard, double height,
                 FocusDay today);
};

class FocusHoursChart : public Gtk::Box {
 public:
  FocusHoursChart(const Responsive& r, const std::vector<int64_t>& hours, double height, bool fill);
};

class FocusWeekdayChart : public Gtk::Box {
 public:
  FocusWeekdayChart(const Responsive& r, const std::vector<FocusWeekdayStat>& weekdays,
                    double height, bool fill);
};

class FocusActivitySplit : public Gtk::Box {
 public:
  FocusActivitySplit(const Responsive& r, const std::vector<FocusActivityStat>& activities,
                     int limit, std::function<void(const std::string&)> onTap);
};

class FocusTagsList : public Gtk::Box {
 public:
  FocusTagsList(const Responsive& r, const std::vector<FocusTagStat>& tags, int64_t focusSessions);
};

class FocusAnalyticsPanel : public Gtk::Box {
 public:
  FocusAnalyticsPanel(const Responsive& r, const std::optional<AdvancedTimerAnalytics>& analytics,
                      double width);
};

// Built again on each change of the controller: with `looks` the period pill and the loading
// spinner ease from what the last bar showed.
class FocusFilterBar : public Gtk::Box {
 public:
  FocusFilterBar(const Responsive& r, HistoryController& controller, double width,
                 const LookMemory* looks = nullptr);
};

}  // namespace pexaro
