#pragma once
// The olympiad calendar ("/calendario-olimpico"): the app bar with the month view and refresh
// buttons, and below it the wide layout (filter rail, agenda, detail column) from 1080 wide, the
// narrow one (one pull-to-refresh list with rails) below that.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/widgets/look_motion.h"
#include "features/screens/calendar/controllers/calendar_controller.h"

namespace pexaro {

class CalendarService;
class CrossFade;
class Router;

inline bool calendarWideLayout(double bodyWidth) {
  return bodyWidth >= 1080;
}

class CalendarScreen : public Gtk::Box {
 public:
  // `service` for tests; the app's calendar service when none.
  explicit CalendarScreen(Router* router = nullptr, CalendarService* service = nullptr);
  ~CalendarScreen() override;

  CalendarController& controller() { return *controller_; }
  const std::shared_ptr<CalendarController>& sharedController() const { return controller_; }
  bool wideLayout() const { return wide_; }
  // The buttons of the app bar.
  Task<void> onRefresh();
  void openMonthView();
  // Opens an event the way the layout does: the detail column (wide) or the sheet (narrow).
  void open(const CalendarEvent& event);
  // The reminder toggle's answer, as toasts.
  Task<void> handleNotificationToggle(CalendarEvent event);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void onControllerChanged();
  void scheduleRebuild();
  void rebuild();
  std::string bodySignature() const;
  std::string agendaSignature() const;
  Gtk::Widget* stateView();
  Gtk::Widget* wideBody();
  Gtk::Widget* narrowBody();
  Gtk::Widget* filterRail();
  void fillAgenda();
  void showDetail();

  Router* router_;
  std::shared_ptr<CalendarController> controller_;
  Gtk::Box* body_ = nullptr;
  Subscription watch_;
  sigc::connection pendingRebuild_;
  bool wide_ = false, sized_ = false;
  std::string builtBody_, builtAgenda_, builtDetail_;
  // Parts of the wide layout updated in place.
  Gtk::Box* railHost_ = nullptr;
  Gtk::Box* agendaHost_ = nullptr;
  Gtk::ScrolledWindow* agendaScroll_ = nullptr;
  CrossFade* detail_ = nullptr;
  Gtk::ScrolledWindow* listScroll_ = nullptr;
  // What the wide agenda's cards last showed, so a new selection eases in the rebuilt list.
  LookMemory agendaLooks_;
  LifetimeToken lifetime_;
};

// The two choices of what the PDF covers, with their counts; a scope without events is disabled.
struct CalendarScopeOption {
  CalendarPdfScope scope;
  char32_t icon;
  std::string title, subtitle;
  bool enabled;
};
std::vector<CalendarScopeOption> calendarScopeOptions(int allCount, int upcomingCount);
// The dialog (windows 700 wide or more) or the bottom sheet; none when dismissed.
Task<std::optional<CalendarPdfScope>> showCalendarPdfChoice(Gtk::Widget& context, int allCount,
                                                            int upcomingCount);

// The route's screen (managed), for the route table.
Gtk::Widget* makeCalendarScreen(Router* router);

}  // namespace pexaro
