#pragma once
// The cycle dashboard's shared pieces: the range bar, the key-figure pager of the narrow view,
// and the detail of a subject, week or day as a body, a side panel (wide view), a bottom sheet
// or a dialog (narrow view, by window width).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include "core/async/task.h"
#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"

namespace Gtk {
class ScrolledWindow;
}

namespace pexaro {

class Surface;
class WidgetTickerProvider;
class AnimationController;

class DashRangeBar : public Gtk::Box {
 public:
  DashRangeBar(const Responsive& r, DashboardRange selected,
               std::function<void(DashboardRange)> onChange, bool compact);
};

// Six tiles in a horizontal strip, each 62 % of its width, with one indicator bar per tile.
class DashKpiPager : public Gtk::Box {
 public:
  DashKpiPager(const Responsive& r, const StudyCycleDashboard& dashboard);
  int currentPage() const { return current_; }
  void showPage(int page);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void sync();
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* strip_ = nullptr;
  Gtk::Box* dots_ = nullptr;
  std::vector<Gtk::Widget*> pages_;
  int current_ = 0;
  int laidOutWidth_ = -1;
};

// Header, one line per row and the note.
Gtk::Widget* dashDetailBody(const Responsive& r, const DashDetail& detail);

class DashDetailSheet {
 public:
  // A dialog from 700 wide, else a bottom sheet; completes when it closes.
  static Task<void> show(Gtk::Widget& context, DashDetail detail);
  static Task<void> showSubject(Gtk::Widget& context, const DashSubject& s) {
    return show(context, DashDetail::subject(s));
  }
  static Task<void> showWeek(Gtk::Widget& context, const DashWeek& w) {
    return show(context, DashDetail::week(w));
  }
  static Task<void> showDay(Gtk::Widget& context, const DashDay& d) {
    return show(context, DashDetail::day(d));
  }
};

// A 340-wide panel sliding in from the right over a dimmed view; a tap on the dim closes it.
class DashDetailPanel : public Gtk::Overlay {
 public:
  DashDetailPanel(Gtk::Widget& view, std::function<void()> onClose);
  ~DashDetailPanel() override;
  void setDetail(std::optional<DashDetail> detail);
  bool open() const { return detail_.has_value(); }
  const std::optional<DashDetail>& detail() const { return detail_; }
  double progress() const;

 protected:
  bool on_get_child_position(Gtk::Widget* widget, Gdk::Rectangle& allocation) override;

 private:
  void animateTo(double target);
  std::optional<DashDetail> detail_;
  std::function<void()> onClose_;
  Gtk::EventBox* scrim_ = nullptr;
  Surface* panel_ = nullptr;
  Gtk::Box* content_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> slide_;
};

}  // namespace pexaro
