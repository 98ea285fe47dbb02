/*
 * Draws the month calendar and pairs it with the list of the chosen day's events. The grid is one
 * widget painted with Cairo, so clicks, hover and swipes are turned back into days by the same
 * geometry that places them. The grid and CalDayList never talk to each other: both hold the same
 * controller, a tap changes its selected day, and its notification repaints the one and rebuilds
 * the other. Turning the month also goes through the controller, while the grid remembers the old
 * month long enough to slide it out. showCalendarMonthView puts the two side by side in a dialog
 * or stacked in a sheet.
 */
#include "features/screens/calendar/widgets/calendar_month.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/rebuild_region.h"
#include "features/screens/calendar/widgets/calendar_detail.h"
#include "features/screens/calendar/widgets/calendar_views.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

// Draws text centred on (cx, cy), measured by its logical box rather than its ink, so digits of
// different shapes sit on a common line. The size is in pixels: absolute sizes use Pango units, so
// 12.5 becomes 12800.
void calGridText(cairo_t* cr, const std::string& text, double size, int weight, Color colour,
                 double cx, double cy, const char* family = "Poppins") {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_from_string(family);
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, text.c_str(), -1);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  setColour(cr, colour);
  cairo_move_to(cr, cx - logical.width / 2.0, cy - logical.height / 2.0);
  pango_cairo_show_layout(cr, layout);
  // The layout made its own copy of the description, so both are released here separately.
  pango_font_description_free(desc);
  g_object_unref(layout);
}

// Months since January of the base year: March 2026 counted from 2025 is 12 + 2 = 14. Months
// before the base year come out negative, which moveBy relies on to find the lower end.
int calMonthIndex(int year, int month, int baseYear) {
  return (year - baseYear) * 12 + (month - 1);
}

// Weekdays count from 1 for Monday, so 6 and 7 are the weekend, matching the two red column heads
// in paintMonth.
bool calWeekend(int year, int month, int day) {
  return civilFromDays(daysFromCivil(year, month, day)).weekday >= 6;
}

}  // namespace

// keep_ shares ownership of the controller so that controller_, a plain reference to it, stays
// valid as long as the grid. Both animations take their ticks from this widget: slide_ moves the
// months, hover_ fades in the circle under the pointer.
CalendarMonthGrid::CalendarMonthGrid(std::shared_ptr<CalendarController> controller)
    : keep_(std::move(controller)),
      controller_(*keep_),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      slide_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(300))),
      hover_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(160))) {
  set_name("calendar-month-grid");
  // GTK delivers to a widget the pointer events it has asked for; without these masks the handlers
  // below would not run.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
             Gdk::LEAVE_NOTIFY_MASK | Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  slide_->signalValue().connect([this] {
    queue_draw();
    // During a slide the grid is as tall as the taller of the two months. Once it ends the height
    // is measured again, for the new month alone.
    if (!slide_->isAnimating()) queue_resize();
  });
  hover_->signalValue().connect([this] { queue_draw(); });
  syncFromController();
  watch_ = controller_.addListener([this] {
    // The old month is kept for comparison, as the sync overwrites it. Choosing a day in the same
    // month then costs a repaint, without a new layout.
    const int y = year_, m = month_;
    syncFromController();
    if (y != year_ || m != month_) queue_resize();
    queue_draw();
  });
}

CalendarMonthGrid::~CalendarMonthGrid() = default;

// The controller's focused day decides which month is shown; year_ and month_ are a copy of it in
// local time.
void CalendarMonthGrid::syncFromController() {
  auto f = controller_.focusedDay().toLocal().fields();
  year_ = f.year;
  month_ = f.month;
}

bool CalendarMonthGrid::sliding() const {
  return slide_->isAnimating();
}

// Seven columns of at least 36 px, 64 px by preference: 252 and 448.
void CalendarMonthGrid::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 7 * 36;
  natural = 7 * 64;
}

void CalendarMonthGrid::get_preferred_height_vfunc(int& minimum, int& natural) const {
  size_t rows = calendarMonthRows(year_, month_).size();
  // A five-row month sliding to a six-row one, or back, needs six rows until the slide is over, or
  // the last row would be cut off.
  if (slide_->isAnimating()) rows = std::max(rows, calendarMonthRows(fromYear_, fromMonth_).size());
  minimum = natural =
      static_cast<int>(kHeaderHeight + kWeekdayHeight + kRowHeight * static_cast<double>(rows));
}

// Turns the month and tells whether it could. The range is 24 months from January of the
// controller's year, index 0 to 23. With 2025 as that year, December 2025 is 11; one step gives
// 12, so year 2025 + 1 and month 1. A step back from January 2025 gives -1 and is refused with
// nothing changed.
bool CalendarMonthGrid::moveBy(int months) {
  const int index = calMonthIndex(year_, month_, controller_.year()) + months;
  if (index < 0 || index > 23) return false;
  // Saved before the controller is told of the new page: its notification runs syncFromController,
  // which replaces year_ and month_.
  fromYear_ = year_;
  fromMonth_ = month_;
  slideDir_ = months;
  const int y = controller_.year() + index / 12, m = index % 12 + 1;
  hoveredDay_ = 0;
  slide_->forward(0.0);
  controller_.onPageChanged(DateTime::local(y, m, 1));
  return true;
}

bool CalendarMonthGrid::previous() {
  return moveBy(-1);
}
bool CalendarMonthGrid::next() {
  return moveBy(1);
}

void CalendarMonthGrid::tapDay(int day) {
  auto rows = calendarMonthRows(year_, month_);
  // Blank cells hold 0, so the largest number in the rows is the month's last day; a day outside 1
  // to that is ignored.
  int last = 0;
  for (auto& r : rows)
    for (int d : r) last = std::max(last, d);
  if (day < 1 || day > last) return;
  // The focused day is passed back unchanged, so a tap asks for a new selection without asking for
  // another month.
  controller_.selectDay(DateTime::local(year_, month_, day), controller_.focusedDay());
}

// The reverse of dayAt. In a grid 350 px wide the columns are 50 px, so a day in the third column
// has its centre at x 125. A day that is not in the month gives (-1, -1).
std::pair<double, double> CalendarMonthGrid::dayCentre(int day) const {
  const double cw = get_allocated_width() / 7.0;
  auto rows = calendarMonthRows(year_, month_);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < 7; ++c)
      if (rows[r][c] == day)
        return {cw * (static_cast<double>(c) + 0.5),
                kHeaderHeight + kWeekdayHeight + kRowHeight * (static_cast<double>(r) + 0.5)};
  return {-1, -1};
}

// Returns the day under a point, or 0 for a blank cell and for points outside the days. The early
// return must come before the casts below, since converting a negative double to size_t is
// undefined. At 50 px a column, x 130 gives 2.6 and so the third column.
int CalendarMonthGrid::dayAt(double x, double y) const {
  const double top = kHeaderHeight + kWeekdayHeight;
  if (y < top || x < 0) return 0;
  const double cw = get_allocated_width() / 7.0;
  const auto rows = calendarMonthRows(year_, month_);
  const size_t r = static_cast<size_t>((y - top) / kRowHeight);
  const size_t c = static_cast<size_t>(x / cw);
  if (r >= rows.size() || c >= 7) return 0;
  return rows[r][c];
}

// The answer is the step for moveBy: -1, 1, or 0 for no chevron. The zones are 48 px wide, and
// on_draw centres the glyphs 24 px from the edges, in the middle of them.
int CalendarMonthGrid::chevronAt(double x, double y) const {
  if (y > kHeaderHeight) return 0;
  if (x < 48) return -1;
  if (x > get_allocated_width() - 48) return 1;
  return 0;
}

bool CalendarMonthGrid::on_button_press_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  pressed_ = true;
  pressX_ = event->x;
  pressY_ = event->y;
  return true;
}

// Acts on release, and in a fixed order: a swipe first, then a chevron, then a day, so a drag that
// ends over a day does not select it.
bool CalendarMonthGrid::on_button_release_event(GdkEventButton* event) {
  if (!pressed_ || event->button != 1) return false;
  pressed_ = false;
  const double dx = event->x - pressX_;
  // A swipe is more than 40 px across and more across than down. Pressed at x 200 and released at
  // 150, with less than 50 px of vertical movement, it shows the next month.
  if (std::abs(dx) > 40 && std::abs(dx) > std::abs(event->y - pressY_)) {
    moveBy(dx < 0 ? 1 : -1);  // a swipe to the left shows the next month
    return true;
  }
  if (int chevron = chevronAt(event->x, event->y)) {
    moveBy(chevron);
    return true;
  }
  if (int day = dayAt(event->x, event->y)) tapDay(day);
  return true;
}

bool CalendarMonthGrid::on_motion_notify_event(GdkEventMotion* event) {
  // No day is hovered during a slide, because the cells are moving under the pointer while dayAt
  // works with their final places.
  const int day = slide_->isAnimating() ? 0 : dayAt(event->x, event->y);
  const bool pointer = day != 0 || chevronAt(event->x, event->y) != 0;
  // There is no window until the widget is realized. An empty cursor falls back to the parent
  // window's.
  if (auto win = get_window())
    win->set_cursor(pointer ? Gdk::Cursor::create(get_display(), "pointer")
                            : Glib::RefPtr<Gdk::Cursor>());
  // The fade restarts when the day changes, not at each motion event, which would hold it near
  // zero while the pointer moves.
  if (day != hoveredDay_) {
    hoveredDay_ = day;
    hover_->forward(0.0);
  }
  return false;
}

bool CalendarMonthGrid::on_leave_notify_event(GdkEventCrossing*) {
  hoveredDay_ = 0;
  queue_draw();
  return false;
}

bool CalendarMonthGrid::on_scroll_event(GdkEventScroll* event) {
  // A horizontal two-finger swipe on a touchpad turns the month, like a drag does.
  double dx = 0, dy = 0;
  // Touchpads report fine deltas. A plain left or right notch counts as 10, above the threshold of
  // 6 below, so from a sum of zero one notch turns a month.
  if (event->direction == GDK_SCROLL_SMOOTH) {
    dx = event->delta_x;
    dy = event->delta_y;
  } else if (event->direction == GDK_SCROLL_LEFT) {
    dx = -10;
  } else if (event->direction == GDK_SCROLL_RIGHT) {
    dx = 10;
  }
  // Mostly vertical scrolling is passed on, so that the scroller around the grid can use it.
  if (std::abs(dx) <= std::abs(dy)) return false;
  // Small deltas add up across events: 2, 2.5 and 2 make 6.5 and turn to the next month. The sum
  // restarts after each attempted turn, and no turn happens while a slide is running.
  scrollDx_ += dx;
  if (std::abs(scrollDx_) >= 6 && !slide_->isAnimating()) {
    moveBy(scrollDx_ > 0 ? 1 : -1);
    scrollDx_ = 0;
  }
  return true;
}

// Paints the weekday names and the days of one month into a strip of width w starting at x0. The
// offset lets on_draw place two months next to each other during a slide.
void CalendarMonthGrid::paintMonth(cairo_t* cr, int year, int month, double x0, double w,
                                   double top) {
  const double cw = w / 7.0;
  for (int i = 0; i < 7; ++i)
    calGridText(cr, ptWeekdayShort(i + 1), 12.5, 600, i >= 5 ? kRed : kSecondaryText,
                x0 + cw * (i + 0.5), top + kWeekdayHeight / 2);
  const auto sel = controller_.selectedDay().toLocal().fields();
  const auto today = DateTime::now().fields();
  const auto rows = calendarMonthRows(year, month);
  // hoveredDay_ is a bare day number; without this test the same number would light up in the
  // outgoing month too.
  const bool current = year == year_ && month == month_;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < 7; ++c) {
      const int d = rows[r][c];
      if (d == 0) continue;
      const double cx = x0 + cw * (static_cast<double>(c) + 0.5);
      const double rowTop = top + kWeekdayHeight + kRowHeight * static_cast<double>(r);
      const double cy = rowTop + kRowHeight / 2;
      // Fits the circle to the narrower side of the cell and leaves 3 px free around it.
      const double radius = std::min(cw, kRowHeight) / 2 - 3;
      const bool selected = sel.year == year && sel.month == month && sel.day == d;
      const bool isToday = today.year == year && today.month == month && today.day == d;
      const bool weekend = calWeekend(year, month, d);
      // Drops the current point left by earlier text; cairo_arc would otherwise join it to the
      // circle with a line.
      cairo_new_path(cr);
      // One background per day, in order of weight: selected, then today, then hovered. Today's
      // ring is therefore not drawn while today is selected.
      if (selected) {
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - radius, 0, cx + radius, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 0xAB / 255.0, 0x68 / 255.0, 0xC4 / 255.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so ours can go at once.
        cairo_pattern_destroy(g);
      } else if (isToday) {
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        setColour(cr, kBrandPurple.withOpacity(0.12));
        cairo_fill_preserve(cr);
        setColour(cr, kBrandPurple.withOpacity(0.45));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      } else if (current && d == hoveredDay_) {
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        // The fade scales the opacity: halfway through it the circle has 3 % white, at the end 6
        // %.
        setColour(cr, kWhite.withOpacity(0.06 * hover_->value()));
        cairo_fill(cr);
      }
      // A selected weekend day is white, as red would not stand out on the purple circle.
      const Color ink = selected ? kWhite : (weekend ? kRed : kWhite);
      calGridText(cr, std::to_string(d), 13, (selected || isToday) ? 700 : 600, ink, cx, cy - 2);
      paintCalendarMarkers(cr, controller_.getEventsForDay(DateTime::local(year, month, d)), cx,
                           rowTop + kRowHeight - 11);
    }
  }
}

bool CalendarMonthGrid::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  // Header: the month and year between two chevrons, faded at the ends of the range.
  const int index = calMonthIndex(year_, month_, controller_.year());
  calGridText(cr, ptMonthYear(DateTime::local(year_, month_, 1)), 16, 700, kWhite, w / 2,
              kHeaderHeight / 2);
  // The chevrons fade at the same limits where moveBy refuses, 0 and 23; the two must change
  // together. The glyphs come from the icon font, not from the text font.
  calGridText(cr, "\uE06E", 20, 400, index > 0 ? kWhite : palette::kWhiteA40, 24, kHeaderHeight / 2,
              "lucide");
  calGridText(cr, "\uE06F", 20, 400, index < 23 ? kWhite : palette::kWhiteA40, w - 24,
              kHeaderHeight / 2, "lucide");
  // Clips to the area under the header, so sliding months cannot paint over the title.
  cairo_save(cr);
  cairo_rectangle(cr, 0, kHeaderHeight, w, h - kHeaderHeight);
  cairo_clip(cr);
  if (slide_->isAnimating()) {
    const double t = curves::easeOut(slide_->value());
    // Both months move by the same shift, one width apart. Going forward in a 400 px grid with t
    // at 0.25, the shift is -100: the old month starts at -100 and the new one at 300. At t = 1
    // the new month is at 0, just where the still view paints it. Going back mirrors the signs.
    const double shift = w * t * (slideDir_ > 0 ? -1 : 1);
    paintMonth(cr, fromYear_, fromMonth_, shift, w, kHeaderHeight);
    paintMonth(cr, year_, month_, shift + (slideDir_ > 0 ? w : -w), w, kHeaderHeight);
  } else {
    paintMonth(cr, year_, month_, 0, w, kHeaderHeight);
  }
  cairo_restore(cr);
  return true;
}

namespace {

// One event of the day, as a card that is tappable across its whole area. The painter captures the
// colour and the row pointer, and reads the hover state at draw time.
Gtk::Widget* calDayRow(const CalendarEvent& e, std::function<void()> onTap) {
  const auto& look = calendarTypeLook(e.type);
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("calendar-day-row");
  row->setPadding(EdgeInsets{14, 12, 14, 12});
  row->setHoverable(true);
  row->setOnTap(std::move(onTap));
  const Color c = look.colour;
  row->setPainter([c, row](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 14);
    setColour(cr, row->hovered() ? palette::kGrey2B : kSurface);
    cairo_fill_preserve(cr);
    setColour(cr, c.withOpacity(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  row->signalHover().connect([row](bool) { row->queue_draw(); });
  auto* icon = Gtk::make_managed<GlyphIcon>(look.icon, 18, AppTheme::readableOnDark(c));
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  col->pack_start(*calText(e.title, 14, 700, kWhite, 2), Gtk::PACK_SHRINK);
  // The olympiad's short name when there is one that is not empty, otherwise the name of the event
  // type.
  const std::string sub =
      e.olympiad && !e.olympiad->shortName.empty() ? e.olympiad->shortName : look.label;
  col->pack_start(*calText(sub, 12, 500, kSecondaryText, 1), Gtk::PACK_SHRINK);
  row->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  auto* chevron = Gtk::make_managed<GlyphIcon>(kCalChevronRight, 16, kTertiaryText);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*chevron, Gtk::PACK_SHRINK);
  return row;
}

// Stands in for the rows on a day without events; the caller decides whether it is centred in the
// free height.
Gtk::Widget* calFreeDay(const DateTime& day) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  col->set_name("calendar-free-day");
  col->set_margin_top(18);
  col->set_margin_bottom(18);
  auto* icon = Gtk::make_managed<GlyphIcon>(kCalFreeDayIcon, 28, kTertiaryText);
  icon->set_size_request(32, 32);
  icon->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = calText(calendarFreeDayText(day), 14, 500, kSecondaryText);
  text->set_halign(Gtk::ALIGN_CENTER);
  text->set_xalign(0.5);
  col->pack_start(*text, Gtk::PACK_SHRINK);
  return col;
}

// The chosen day's events, rebuilt when the controller notifies.
class CalDayList : public Gtk::Box {
 public:
  CalDayList(std::shared_ptr<CalendarController> controller, bool heading)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
        keep_(std::move(controller)),
        controller_(*keep_),
        heading_(heading) {
    set_name("calendar-day-list");
    // The listener covers later changes, so the first content needs the direct call below.
    watch_ = controller_.addListener([this] { rebuild(); });
    rebuild();
  }

 private:
  void rebuild() {
    // get_children returns a separate list, so removing children while looping over it is sound.
    for (auto* child : get_children()) remove(*child);
    const DateTime day = controller_.selectedDay();
    if (heading_) {
      auto* h = calText(calendarDayHeading(day), 17, 700, kWhite, 1);
      h->set_name("calendar-day-heading");
      h->set_margin_bottom(6);
      pack_start(*h, Gtk::PACK_SHRINK);
    }
    auto events = controller_.getEventsForDay(day);
    if (events.empty()) {
      auto* free = calFreeDay(day);
      // Beside the grid in the dialog the message is centred in the free height; in the sheet it
      // takes just the space it needs, right under the grid.
      if (heading_) free->set_vexpand(true), free->set_valign(Gtk::ALIGN_CENTER);
      pack_start(*free, heading_ ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    }
    for (const auto& e : events) {
      const bool reminder = controller_.isNotificationEnabled(e.id);
      // The handler copies the event, because `events` is gone by the time of a tap.
      pack_start(*calDayRow(e,
                            [this, e, reminder] {
                              // The toplevel is looked up while the list still sits in the window.
                              // The month view is closed next, and the detail then opens from the
                              // toplevel, which survives the closing.
                              Gtk::Widget* top = get_toplevel();
                              OverlayHost::closeModalOf(*this);
                              if (top) showCalendarEventDetail(*top, e, reminder);
                            }),
                 Gtk::PACK_SHRINK);
    }
    // Rows added after the list was first shown are hidden until shown themselves.
    show_all();
  }
  // The order matters: controller_ is initialized from *keep_ and so must follow it. watch_ comes
  // last and is destroyed first, before keep_ gives up the controller.
  std::shared_ptr<CalendarController> keep_;
  CalendarController& controller_;
  bool heading_;
  Subscription watch_;
};

}  // namespace

// Does nothing without an overlay host. Both layouts give one controller to a grid and a list,
// which is what keeps them in step.
void showCalendarMonthView(Gtk::Widget& context, std::shared_ptr<CalendarController> controller) {
  auto* host = OverlayHost::of(context);
  if (!host) return;
  if (DesktopDialog::applies(context)) {
    auto* body = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{11, 9}, 0);
    body->set_name("calendar-month-dialog");
    auto* left = Gtk::make_managed<Gtk::ScrolledWindow>();
    left->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* grid = Gtk::make_managed<CalendarMonthGrid>(controller);
    grid->set_margin_start(16);
    grid->set_margin_end(16);
    grid->set_margin_top(8);
    grid->set_margin_bottom(12);
    // Keeps the grid at its own height at the top; stretched, it would not place the rows any
    // differently.
    grid->set_valign(Gtk::ALIGN_START);
    left->add(*grid);
    // The right half, behind a thin vertical divider.
    auto* right = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    right->setPainter([](cairo_t* cr, double, double h) {
      cairo_rectangle(cr, 0, 0, 1, h);
      setColour(cr, kRaisedSurface);
      cairo_fill(cr);
    });
    auto* rightScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    rightScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    rightScroll->set_vexpand(true);
    auto* list = Gtk::make_managed<CalDayList>(controller, true);
    list->set_margin_start(20);
    list->set_margin_end(20);
    list->set_margin_top(16);
    list->set_margin_bottom(16);
    rightScroll->add(*list);
    right->box().pack_start(*rightScroll, Gtk::PACK_EXPAND_WIDGET);
    body->append(*left);
    body->append(*right);
    // A fixed height for the two halves, each with its own scroller, so a long day scrolls without
    // moving the grid. That is why the dialog's own scrolling is off below.
    body->set_size_request(-1, 460);
    DesktopDialogConfig config;
    config.icon = kCalMonthIcon;
    config.accent = kBrandPurple;
    config.title = "O mês inteiro";
    config.subtitle = "Clique num dia para ver o que está marcado.";
    config.child = body;
    config.maxWidth = 900;
    config.maxHeight = 600;
    config.scrollable = false;
    // No padding, so the divider painted by the right half reaches the edges of the body.
    config.bodyPadding = EdgeInsets{0, 0, 0, 0};
    config.backgroundColor = kPageBackground;
    auto* dialog = Gtk::make_managed<DesktopDialog>(config);
    dialog->show_all();
    DesktopDialog::show(context, *dialog);
    return;
  }
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name("calendar-month-sheet");
  panel->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h + 24, Radii{24, 24, 0, 0});
    setColour(cr, kPageBackground);
    cairo_fill(cr);
  });
  auto* handle = Gtk::make_managed<Surface>();
  handle->set_size_request(38, 4);
  handle->set_halign(Gtk::ALIGN_CENTER);
  handle->set_margin_top(10);
  handle->set_margin_bottom(6);
  handle->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 2);
    setColour(cr, palette::kWhiteA40);
    cairo_fill(cr);
  });
  panel->box().pack_start(*handle, Gtk::PACK_SHRINK);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // A scroller normally asks for little height. Passing on the content's natural height lets a
  // short month make a short sheet, up to the limit set below.
  scroll->set_propagate_natural_height(true);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  content->set_margin_start(12);
  content->set_margin_end(12);
  content->set_margin_bottom(20);
  content->pack_start(*Gtk::make_managed<CalendarMonthGrid>(controller), Gtk::PACK_SHRINK);
  auto* rule = Gtk::make_managed<Gtk::Separator>();
  rule->set_opacity(0.3);
  content->pack_start(*rule, Gtk::PACK_SHRINK);
  // No heading here, unlike in the dialog: the list follows directly under the grid, where the
  // chosen day is marked.
  auto* list = Gtk::make_managed<CalDayList>(controller, false);
  list->set_margin_start(4);
  list->set_margin_end(4);
  content->pack_start(*list, Gtk::PACK_SHRINK);
  scroll->add(*content);
  panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  panel->show_all();
  SheetOptions options;
  options.maxHeightFraction = 0.86;
  host->showSheet(*panel, options);
}

}  // namespace pexaro
