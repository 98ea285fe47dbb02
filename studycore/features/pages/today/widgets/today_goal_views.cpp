/*
 * Draws the day's goal as a progress ring, seven week bars and a level line, and arranges them in
 * TodayGoalPanel as a wide card or a narrow strip. The panel's update() takes a snapshot and hands
 * each part its numbers. Ring and bars do not jump to new values: they set targets on
 * ImplicitValue objects, whose signal queues a redraw for each step. Targets that arrive before
 * the widget is first mapped are kept and started then, so the first growth is visible.
 */
#include "features/pages/today/widgets/today_goal_views.h"

#include <gtkmm/label.h>
#include <pangomm/layout.h>

#include <cmath>

#include <fmt/format.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "features/pages/today/widgets/today_kit.h"

namespace pexaro {

using namespace today_colour;

// ---- ring ----------------------------------------------------------------------------------

class TodayGoalRing::Painter : public Gtk::DrawingArea {
 public:
  // Keeps a reference to the ring that contains it and reads the animated value and the look
  // afresh at every draw.
  explicit Painter(TodayGoalRing& ring) : ring_(ring) {}

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    // Cairo centres a stroke on its path, so the radius is reduced by half the stroke to keep the
    // ring inside the widget. At size 84 the stroke is 8.4 and the radius 37.8, which puts the
    // outer edge at 42, half the size.
    const double size = std::min(w, h), stroke = size / 10, r = (size - stroke) / 2;
    cairo_t* c = cr->cobj();
    cairo_set_line_width(c, stroke);
    cairo_arc(c, w / 2, h / 2, r, 0, 2 * M_PI);
    canvas::setColour(c, kTrack);
    cairo_stroke(c);
    const double v = ring_.shownValue();
    // Skipped at zero, where the round caps alone could leave a dot on the track.
    if (v > 0) {
      cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
      // Angle 0 points right and angles grow clockwise on screen, so -π/2 starts the arc at the
      // top. A value of 0.25 ends it at 0, the three o'clock point.
      const double start = -M_PI / 2;
      cairo_arc(c, w / 2, h / 2, r, start, start + 2 * M_PI * std::min(v, 1.0));
      canvas::setColour(c, ring_.look().arc);
      cairo_stroke(c);
    }
    return true;
  }

 private:
  TodayGoalRing& ring_;
};

TodayGoalRing::TodayGoalRing(double size)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      value_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(900), 0.0,
                                             curves::easeOutCubic)) {
  // `value_` is built from `*ticks_`, so `ticks_` must stay declared before it in the class:
  // members are initialised in declaration order and destroyed in reverse.
  set_name("today-goal-ring");
  set_size_request(static_cast<int>(size), static_cast<int>(size));
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  painter_ = Gtk::make_managed<Painter>(*this);
  add(*painter_);
  centre_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  centre_->set_halign(Gtk::ALIGN_CENTER);
  centre_->set_valign(Gtk::ALIGN_CENTER);
  // The text sizes switch at 80: the card's ring of 84 gets 19 and 10.5, the strip's ring of 68
  // gets 16 and 9.5.
  xp_ = todayText("0", size >= 80 ? 19 : 16, 800, kText);
  xp_->set_xalign(0.5f);
  goal_ = todayText("/50 XP", size >= 80 ? 10.5 : 9.5, 500, kMuted);
  goal_->set_xalign(0.5f);
  check_ = Gtk::make_managed<GlyphIcon>(today_icon::kCheck, size * 0.36, kSuccess);
  check_->set_halign(Gtk::ALIGN_CENTER);
  // Keeps show_all_children() below, and a later show_all() by a parent, from revealing the check;
  // set() alone decides when it is visible.
  check_->set_no_show_all(true);
  centre_->pack_start(*xp_, Gtk::PACK_SHRINK);
  centre_->pack_start(*goal_, Gtk::PACK_SHRINK);
  centre_->pack_start(*check_, Gtk::PACK_SHRINK);
  add_overlay(*centre_);
  value_->signalValue().connect([this] { painter_->queue_draw(); });
  // From 0 when first shown.
  signal_map().connect([this] {
    // Mapping happens again each time the ring comes back on screen; the flag limits the growth
    // from zero to the first time.
    if (!shown_) {
      shown_ = true;
      value_->setTarget(target_);
    }
  });
  show_all_children();
}

TodayGoalRing::~TodayGoalRing() = default;

double TodayGoalRing::shownValue() const {
  return value_->value();
}

// The look gets the progress as given, while the arc's target is clamped: 1.4 fills the ring
// exactly once. Before the first map the target is just stored, and the map handler starts it.
void TodayGoalRing::set(double progress, int todayXp, int goal) {
  look_ = todayRingLook(progress, todayXp, goal);
  target_ = std::clamp(progress, 0.0, 1.0);
  if (shown_) value_->setTarget(target_);
  xp_->set_text(look_.xpText);
  goal_->set_text(look_.goalText);
  // The centre shows either the two texts or the check, never both, so all three are switched
  // together.
  xp_->set_visible(!look_.reached);
  goal_->set_visible(!look_.reached);
  check_->set_visible(look_.reached);
  // Needed because the look, and with it the arc's colour, can change while the animated value
  // stays where it is.
  painter_->queue_draw();
}

// ---- week bars -----------------------------------------------------------------------------

TodayWeekBars::TodayWeekBars(double tallest)
    : tallest_(tallest), ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("today-week-bars");
  // The 22 extra pixels are 18 for the weekday letters, which on_draw leaves below the bars, and 4
  // spare above the tallest bar. For 44 the widget is 66 high, the bars stand at 48 and a full one
  // ends at 4.
  set_size_request(-1, static_cast<int>(tallest + 22));
  for (int i = 0; i < 7; ++i) {
    // One animated height per day, starting at 4 so that a flat stub is visible before any data
    // arrives.
    heights_.push_back(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(700), 4.0,
                                                       curves::easeOutCubic));
    heights_.back()->signalValue().connect([this] { queue_draw(); });
  }
}

TodayWeekBars::~TodayWeekBars() = default;

void TodayWeekBars::set(const std::vector<int>& values, int todayIndex) {
  std::vector<int> seven = values;
  // A short list is padded with zeros and a long one cut, so there is one value for each of the
  // seven columns.
  seven.resize(7, 0);
  today_ = todayIndex;
  bars_ = todayWeekBars(seven, todayIndex, tallest_);
  // Before the first map only the bars are stored; on_map() then sets their heights as targets.
  if (mapped_)
    for (size_t i = 0; i < 7; ++i) heights_[i]->setTarget(bars_[i].height);
  queue_draw();
}

void TodayWeekBars::on_map() {
  Gtk::DrawingArea::on_map();
  // `mapped_` is not reset here, so showing the widget again does not replay the growth. If set()
  // has not run yet, `bars_` is empty and the loop does nothing; set() then starts the animation
  // itself.
  if (mapped_) return;
  mapped_ = true;
  // The bars grow from flat the first time they are shown.
  for (size_t i = 0; i < bars_.size() && i < heights_.size(); ++i)
    heights_[i]->setTarget(bars_[i].height);
}

bool TodayWeekBars::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  cairo_t* c = cr->cobj();
  // A bar takes 56% of its column, at most 18. At a width of 112 a column is 16 and a bar about 9;
  // the limit takes effect from a width of about 225.
  const double column = w / 7, barW = std::min(column * 0.56, 18.0), base = h - 18;
  auto layout = create_pango_layout("");
  for (size_t i = 0; i < 7; ++i) {
    const double x = column * i + (column - barW) / 2;
    const double bh = heights_[i]->value();
    // Until set() has filled `bars_` only the letters are drawn.
    if (i < bars_.size()) {
      // The radius is at most half the bar's height, so a bar 4 high is rounded by 2 instead of 3.
      canvas::roundedRect(c, x, base - bh, barW, bh, std::min(3.0, bh / 2));
      canvas::setColour(c, bars_[i].colour);
      cairo_fill(c);
    }
    const bool today = static_cast<int>(i) == today_;
    Pango::FontDescription font("Poppins");
    // An absolute size counts in device units, so the letters do not grow with the font resolution
    // and still fit the strip below the bars.
    font.set_absolute_size(10.5 * PANGO_SCALE);
    font.set_weight(today ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
    layout->set_font_description(font);
    layout->set_text(todayWeekLetter(static_cast<int>(i)));
    int lw = 0, lh = 0;
    layout->get_pixel_size(lw, lh);
    canvas::setColour(c, today ? kAccent : kMuted);
    cairo_move_to(c, column * i + (column - lw) / 2, h - lh);
    layout->show_in_cairo_context(cr);
  }
  return true;
}

// ---- level line ----------------------------------------------------------------------------

TodayLevelLine::TodayLevelLine() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10) {
  set_name("today-level-line");
  auto* pill = Gtk::make_managed<Surface>();
  pill->setPadding({9, 2, 9, 2});
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, AppTheme::toolWash(kAccent));
    cairo_fill(cr);
  });
  // This text, the empty bar and "0/0" are what the line shows until the first set().
  pill_ = todayText("Nível 1", 11.5, 700, kAccent);
  pill->box().pack_start(*pill_, Gtk::PACK_SHRINK);
  pill->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*pill, Gtk::PACK_SHRINK);
  bar_ = Gtk::make_managed<AppProgressBar>(0.0, kAccent, 6, kTrack);
  bar_->set_valign(Gtk::ALIGN_CENTER);
  bar_->set_hexpand(true);
  pack_start(*bar_, Gtk::PACK_EXPAND_WIDGET);
  xp_ = todayText("0/0", 11.5, 500, kMuted);
  xp_->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*xp_, Gtk::PACK_SHRINK);
  show_all_children();
}

// The bar receives a fraction from todayLevelProgress, while the text prints the raw numbers: 40
// of 100 reads "40/100".
void TodayLevelLine::set(const TodaySnapshot& s) {
  pill_->set_text(fmt::format("Nível {}", s.level));
  bar_->setValue(todayLevelProgress(static_cast<int>(s.xpInLevel), static_cast<int>(s.xpForLevel)));
  xp_->set_text(fmt::format("{}/{}", s.xpInLevel, s.xpForLevel));
}

// Read back from the label, so it returns what is on screen, "Nível 1" before the first set().
std::string TodayLevelLine::pillText() const {
  return pill_->get_text();
}

std::string TodayLevelLine::xpText() const {
  return xp_->get_text();
}

// ---- goal card and strip -------------------------------------------------------------------

TodayGoalPanel::TodayGoalPanel(bool wide) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  // `wide` is used only here to choose sizes and structure; the layout cannot change later, so
  // another form needs a new panel.
  set_name(wide ? "today-goal-card" : "today-goal-strip");
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, wide ? 16 : 14);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  ring_ = Gtk::make_managed<TodayGoalRing>(wide ? 84 : 68);
  top->pack_start(*ring_, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*todayText("Meta do dia", 15, 700, kText), Gtk::PACK_SHRINK);
  sentence_ = todayText("", 13, 400, kSecondary, wide ? 3 : 2);
  texts->pack_start(*sentence_, Gtk::PACK_SHRINK);
  top->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  bars_ = Gtk::make_managed<TodayWeekBars>(wide ? 44 : 34);
  if (wide) {
    col->pack_start(*top, Gtk::PACK_SHRINK);
    auto* week = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    week->pack_start(*todayText("Esta semana", 12.5, 500, kMuted), Gtk::PACK_EXPAND_WIDGET);
    // Created for the wide card only. `sum_` is null in the strip, which is why update() and
    // weekSum() test it.
    sum_ = todayText("0 XP", 12.5, 700, kText);
    week->pack_end(*sum_, Gtk::PACK_SHRINK);
    col->pack_start(*week, Gtk::PACK_SHRINK);
    col->pack_start(*bars_, Gtk::PACK_SHRINK);
  } else {
    // The bars ask for no width of their own, so beside the text they need one: 112 gives each day
    // 16 pixels. The height repeats what the constructor asked for at 34.
    bars_->set_size_request(112, 34 + 22);
    bars_->set_valign(Gtk::ALIGN_CENTER);
    top->pack_end(*bars_, Gtk::PACK_SHRINK);
    col->pack_start(*top, Gtk::PACK_SHRINK);
  }
  level_ = Gtk::make_managed<TodayLevelLine>();
  col->pack_start(*level_, Gtk::PACK_SHRINK);
  TodayPanel::Style style;
  style.padding = wide ? EdgeInsets{20, 18, 20, 18} : EdgeInsets{16, 14, 16, 14};
  pack_start(*Gtk::make_managed<TodayPanel>(*col, style), Gtk::PACK_SHRINK);
  show_all_children();
}

// Passes one snapshot to every part, narrowing the 64-bit XP values to the int the views take. It
// can run before the panel is on screen, as ring and bars hold their targets until mapped.
void TodayGoalPanel::update(const TodaySnapshot& s) {
  const int xp = static_cast<int>(s.todayXp);
  ring_->set(s.goalProgress(), xp, static_cast<int>(s.dailyGoalXp));
  sentence_->set_text(todayGoalLine(xp));
  std::vector<int> week;
  for (int64_t v : s.weekXp) week.push_back(static_cast<int>(v));
  bars_->set(week, s.weekdayIndex());
  if (sum_) sum_->set_text(fmt::format("{} XP", todayWeekSum(week)));
  level_->set(s);
}

std::string TodayGoalPanel::sentence() const {
  return sentence_->get_text();
}

// The strip has no sum label and answers with an empty string.
std::string TodayGoalPanel::weekSum() const {
  return sum_ ? std::string(sum_->get_text()) : std::string();
}

}  // namespace pexaro
