#pragma once
// The small views of the olympiad calendar: type badges, pills, urgency lines, day dots, fact
// chips, the agenda card, the live countdown, the detail banner, the error state and the chips
// and rows of the filter rails.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include "core/async/timer.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "features/screens/calendar/controllers/calendar_controller.h"
#include "features/screens/calendar/widgets/calendar_view_rules.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

Gtk::Label* calText(const std::string& text, double size, int weight, Color colour, int lines = 0,
                    bool tabular = false);

Gtk::Widget* calendarEventBadge(CalendarEventType type, BadgeSize size);
Gtk::Widget* calendarMiniPill(const std::string& text, Color colour);
Gtk::Widget* calendarMetaPill(char32_t icon, const std::string& text);
// Nothing (null) when the event has no urgency.
Gtk::Widget* calendarUrgencyRow(const CalendarEvent& event);
Gtk::Widget* calendarMetaChipsView(const CalendarEvent& event);
// Null when the event has nothing urgent to say.
Gtk::Widget* calendarCountdownBanner(const CalendarEvent& event);
// A square tile on the type colour's tint with the type icon.
Gtk::Widget* calendarTypeTile(CalendarEventType type, double size);
// The dots of a month-grid day, drawn centred at (cx, y).
void paintCalendarMarkers(cairo_t* cr, const std::vector<CalendarEvent>& events, double cx,
                          double y);
Gtk::Widget* calendarErrorState(const std::string& message, std::function<void()> retry);
// A wrapping row of chips.
Gtk::Widget* calendarWrap(const std::vector<Gtk::Widget*>& children, int gap);

// Its look eases between rest, hover and selected; with `shown` (what the list built before
// showed) a card built again for a newly selected event eases from the look it had.
class CalendarEventCard : public Surface {
 public:
  CalendarEventCard(const CalendarEvent& event, std::function<void()> onTap, bool selected,
                    const LookMemory* shown = nullptr);
  const CalendarEvent& event() const { return event_; }
  bool selected() const { return selected_; }

 private:
  CalendarEvent event_;
  bool selected_;
};

class CalendarLivePulse : public Gtk::DrawingArea {
 public:
  CalendarLivePulse();
  ~CalendarLivePulse() override;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> c_;
};

// The featured card: a clock of the time left until the start, or the live strip while the
// event runs. Ticks once a second only while the event has not started.
class CalendarLiveCountdown : public Surface {
 public:
  CalendarLiveCountdown(const CalendarEvent& event, std::function<void()> onTap, bool compact);
  ~CalendarLiveCountdown() override;
  // Another event restarts the count; the same id changes nothing.
  void setEvent(const CalendarEvent& event);
  int64_t remainingUs() const { return remaining_; }
  bool ticking() const { return ticker_.isActive(); }

 private:
  void build();
  void startTicker();
  void recalc();
  CalendarEvent event_;
  bool compact_;
  int64_t remaining_ = 0;
  Timer ticker_;
  Gtk::Box* clock_ = nullptr;
};

// The chip of the narrow rails. The rails are built again on every choice: with `shown` a chip
// eases from the look that `key` last showed.
Surface* calendarRailChip(const std::string& label, bool selected, std::function<void()> onTap,
                          std::optional<int> count, std::optional<Color> accent,
                          std::optional<char32_t> icon, const LookMemory* shown = nullptr,
                          const std::string& key = {});
// A row of the wide filter rail.
Surface* calendarRailRow(const std::string& label, int count, bool selected,
                         std::function<void()> onTap, std::optional<Color> accent,
                         std::optional<char32_t> icon, const std::string& tooltip = {});

}  // namespace pexaro
