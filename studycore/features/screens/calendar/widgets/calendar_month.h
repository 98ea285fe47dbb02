#pragma once
// The month views of the calendar: the month grid (our own Cairo widget: Monday first, four to
// six rows, this year and the next, chevrons and horizontal swipes with a 300 ms slide) and its
// two hosts, a bottom sheet on narrow windows and a desktop dialog on wide ones.

#include <memory>
#include <optional>

#include <gtkmm/drawingarea.h>

#include "core/notify/change_notifier.h"
#include "features/screens/calendar/controllers/calendar_controller.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

class CalendarMonthGrid : public Gtk::DrawingArea {
 public:
  static constexpr double kHeaderHeight = 48;
  static constexpr double kWeekdayHeight = 34;
  static constexpr double kRowHeight = 58;

  // Shares the controller: a sheet left open keeps it alive.
  explicit CalendarMonthGrid(std::shared_ptr<CalendarController> controller);
  ~CalendarMonthGrid() override;

  // The month shown (the controller's focused day), first day.
  int shownYear() const { return year_; }
  int shownMonth() const { return month_; }
  // One month back or forward within the range; false at its ends.
  bool previous();
  bool next();
  // Taps a day of the shown month (tests; the pointer goes through the same path).
  void tapDay(int day);
  // The centre of a day's cell in the widget (tests and walks).
  std::pair<double, double> dayCentre(int day) const;
  bool sliding() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  bool moveBy(int months);
  void syncFromController();
  void paintMonth(cairo_t* cr, int year, int month, double x0, double w, double top);
  int dayAt(double x, double y) const;
  int chevronAt(double x, double y) const;  // -1, +1 or 0

  std::shared_ptr<CalendarController> keep_;
  CalendarController& controller_;
  Subscription watch_;
  int year_ = 2026, month_ = 1;
  int fromYear_ = 2026, fromMonth_ = 1;  // the month sliding out
  int slideDir_ = 0;
  int hoveredDay_ = 0;
  double pressX_ = 0, pressY_ = 0;
  bool pressed_ = false;
  double scrollDx_ = 0;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> slide_;
  std::unique_ptr<AnimationController> hover_;
};

// Opens the month view over `context`: a dialog on wide windows, a bottom sheet otherwise.
void showCalendarMonthView(Gtk::Widget& context, std::shared_ptr<CalendarController> controller);

}  // namespace pexaro
