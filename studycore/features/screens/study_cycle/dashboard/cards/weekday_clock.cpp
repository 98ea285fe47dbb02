/*
 * Draws a seven-wedge clock of weekday averages with a caption under it, and lets a tap change
 * which weekday is highlighted. The figures are reduced to stats_ first, and build() then creates
 * the widgets from them, or a placeholder when there is nothing to show. A tap passes through
 * release_ to applyTap(), which updates tapped_, rewrites the caption and queues a redraw. paint()
 * reads stats_, selected() and the intro's progress afresh on each draw, so changing that state
 * and redrawing is enough. Rebuilding replaces the child widgets but leaves the selection and the
 * animation alone.
 */
#include "features/screens/study_cycle/dashboard/cards/weekday_clock.h"

#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

namespace {

constexpr Color kWcGuide{palette::kRaisedSurface}, kWcGold{palette::kAccentGold},
    kWcGoldDeep{palette::kDeepGold}, kWcPurple{palette::kBrandPurple},
    kWcPurpleLight{palette::kLightPurple}, kWcGrey{palette::kTertiaryText},
    kWcSurface{palette::kSurface};

void wcStop(cairo_pattern_t* p, double at, Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.redF(), c.greenF(), c.blueF(), c.opacity());
}

std::string wcHex(Color c) {
  return c.hexRgb();
}

}  // namespace

WeekdayClock::WeekdayClock(const Responsive& r, const std::vector<DashWeekday>& weekdays,
                           char32_t cardIcon)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      r_(r),
      icon_(cardIcon),
      stats_(weekdayStats(weekdays)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      intro_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900))) {
  set_name("weekday-clock");
  // Connected once for the widget's whole life, while face_ comes and goes with build(), hence the
  // null test.
  intro_->signalValue().connect([this] {
    if (face_) face_->queue_draw();
  });
  signal_map().connect([this] {
    // Mapping happens again whenever the card is hidden and shown, so the intro starts only from
    // an untouched value of 0 and is not replayed.
    if (intro_->value() > 0 || intro_->isAnimating()) return;
    // With reduced motion the clock goes straight to its final state.
    if (AppMotion::isReduced(ticks_->motionContext()))
      intro_->setValue(1);
    else
      intro_->forward();
  });
  build();
}

// Defined here because the header only forward-declares the types held by the unique_ptrs, and
// deleting them needs the full types.
WeekdayClock::~WeekdayClock() = default;

double WeekdayClock::progress() const {
  return curves::easeOutQuart(intro_->value());
}

// Pointers got earlier from face() are dead after this call, since build() deletes the children.
// The intro keeps its value, so new figures appear without growing in again.
void WeekdayClock::setWeekdays(const std::vector<DashWeekday>& weekdays) {
  stats_ = weekdayStats(weekdays);
  build();
}

std::string WeekdayClock::captionTitle() const {
  const int i = selected();
  return weekdayFullName(i) + weekdayAverageText(stats_.average[static_cast<size_t>(i)]);
}

std::string WeekdayClock::captionDays() const {
  return weekdayActiveText(stats_.activeDays[static_cast<size_t>(selected())]);
}

void WeekdayClock::build() {
  // get_children() returns a copy of the list, so deleting while looping is fine. The caption box
  // takes its two labels with it, which is why those pointers are cleared below along with face_.
  for (auto* child : get_children()) delete child;
  face_ = nullptr;
  title_ = days_ = nullptr;
  if (empty()) {
    pack_start(*Gtk::make_managed<DashCardEmpty>(
                   r_, icon_, "Nenhum estudo registrado neste período ainda.", 180),
               Gtk::PACK_SHRINK);
    show_all_children();
    return;
  }
  const double s = r_.scaleFactor();
  face_ = Gtk::make_managed<CardSurface>();
  face_->set_name("weekday-clock-face");
  face_->set_size_request(-1, static_cast<int>(std::lround(weekdayClockHeight(s))));
  face_->setPainter([this](cairo_t* cr, double w, double h) { paint(cr, w, h); });
  // The release arrives in the face's coordinates before the card turns it into a tap.
  face_->signal_button_release_event().connect(
      [this](GdkEventButton* e) {
        // Returning false lets the event travel on to the card, and the last argument of connect
        // puts this handler ahead of the default one.
        if (e->button == 1) release_ = std::pair{e->x, e->y};
        return false;
      },
      false);
  face_->setOnTap([this] {
    // A tap without a stored release is ignored, and the reset below makes one release serve one
    // tap.
    if (!release_) return;
    const auto [x, y] = *release_;
    release_.reset();
    applyTap(x, y);
  });
  pack_start(*face_, Gtk::PACK_SHRINK);

  auto* caption = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  caption->set_margin_top(static_cast<int>(std::lround(10 * s)));
  title_ = Gtk::make_managed<Gtk::Label>();
  title_->set_name("weekday-clock-caption");
  title_->set_halign(Gtk::ALIGN_CENTER);
  days_ = styledLabel("", {r_.text(11), 400, kWcGrey, 0, 0, false, false, 0.5f});
  days_->set_name("weekday-clock-days");
  days_->set_halign(Gtk::ALIGN_CENTER);
  caption->pack_start(*title_, Gtk::PACK_SHRINK);
  caption->pack_start(*days_, Gtk::PACK_SHRINK);
  pack_start(*caption, Gtk::PACK_SHRINK);
  applyTap(-1, -1);  // fills the caption only
  show_all_children();
}

// Does the hit test and then refreshes the caption. A negative x skips the hit test, so build()
// can fill the caption without losing the selection.
void WeekdayClock::applyTap(double x, double y) {
  if (x >= 0 && face_) {
    const ClockTap tap =
        weekdayClockTap(face_->get_allocated_width(), face_->get_allocated_height(), x, y);
    // When this clears tapped_, selected() falls back to the best weekday.
    tapped_ = tap.weekday;
  }
  if (!title_) return;
  const int i = selected();
  const bool best = i == stats_.best;
  // Pango markup takes sizes in 1024ths, so a text size of 13 is written as 13312.
  const std::string size = std::to_string(static_cast<int>(std::lround(r_.text(13) * PANGO_SCALE)));
  title_->set_markup(
      "<span font_family=\"Poppins\" size=\"" + size + "\" weight=\"700\" color=\"" +
      wcHex(best ? kWcGold : palette::kWhite) + "\">" +
      Glib::Markup::escape_text(weekdayFullName(i)) +
      "</span><span font_family=\"Poppins\" size=\"" + size +
      "\" weight=\"400\" color=\"#B0B0B0\">" +
      Glib::Markup::escape_text(weekdayAverageText(stats_.average[static_cast<size_t>(i)])) +
      "</span>");
  days_->set_text(captionDays());
  if (face_) face_->queue_draw();
}

void WeekdayClock::paint(cairo_t* cr, double w, double h) const {
  const ClockGeometry g = ClockGeometry::of(w, h);
  const double t = progress();
  cairo_set_line_width(cr, 1);
  canvas::setColour(cr, kWcGuide);
  for (double radius : {g.innerRadius + 0.5 * (g.barRadius - g.innerRadius), g.barRadius}) {
    cairo_new_path(cr);
    cairo_arc(cr, g.cx, g.cy, radius, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  const int sel = selected();
  // One layout serves the seven labels and is released after the loop. It copies the font
  // description, which can therefore be freed straight away.
  PangoLayout* label = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, "Poppins");
  pango_font_description_set_absolute_size(d, r_.text(10) * PANGO_SCALE);
  pango_font_description_set_weight(d, PANGO_WEIGHT_SEMIBOLD);
  pango_layout_set_font_description(label, d);
  pango_font_description_free(d);
  for (int i = 0; i < 7; ++i) {
    const auto avg = stats_.average[static_cast<size_t>(i)];
    const bool on = i == sel;
    if (avg > 0) {
      // The cast avoids integer division: an average of 30 against a largest of 120 gives 0.25,
      // and the best-filled weekday gives 1.
      const double fraction = stats_.largest > 0 ? static_cast<double>(avg) / stats_.largest : 0;
      const double H = g.wedgeRadius(fraction, t);
      cairo_new_path(cr);
      // A stroke of width H along radius H / 2 covers everything from the centre out to H, so it
      // paints a solid sector. For H = 80 the arc lies at 40 and the stroke reaches from 0 to 80.
      cairo_arc(cr, g.cx, g.cy, H / 2, ClockGeometry::wedgeStart(i),
                ClockGeometry::wedgeStart(i) + ClockGeometry::wedgeSweep());
      cairo_set_line_width(cr, H);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      // The gradient spans the whole clock and not the single wedge, so a wedge's shade depends on
      // where it lies.
      cairo_pattern_t* grad = cairo_pattern_create_linear(g.cx - g.barRadius, g.cy - g.barRadius,
                                                          g.cx + g.barRadius, g.cy + g.barRadius);
      wcStop(grad, 0, on ? kWcGold : kWcPurple);
      wcStop(grad, 1, on ? kWcGoldDeep : kWcPurpleLight);
      cairo_set_source(cr, grad);
      cairo_stroke(cr);
      cairo_pattern_destroy(grad);
    }
    const std::string name = weekdayShortName(i);
    pango_layout_set_text(label, name.c_str(), -1);
    int lw = 0, lh = 0;
    pango_layout_get_pixel_size(label, &lw, &lh);
    const double a = ClockGeometry::sectorAngle(i);
    canvas::setColour(cr, on ? kWcGold : kWcGrey);
    cairo_move_to(cr, g.cx + g.labelRadius * std::cos(a) - lw / 2.0,
                  g.cy + g.labelRadius * std::sin(a) - lh / 2.0);
    pango_cairo_show_layout(cr, label);
  }
  g_object_unref(label);
  // The label leaves a current point behind; without a new path the arc would be joined to it by a
  // line. The disc comes last because it has to cover the wedges' inner ends.
  cairo_new_path(cr);
  cairo_arc(cr, g.cx, g.cy, 0.86 * g.innerRadius, 0, 2 * M_PI);
  canvas::setColour(cr, kWcSurface);
  cairo_fill(cr);
}

}  // namespace pexaro
