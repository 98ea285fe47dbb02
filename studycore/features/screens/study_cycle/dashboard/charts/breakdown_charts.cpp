/*
 * Lays out dashboard card bodies for groups, intents, pace and subjects, with the canvas that
 * animates their hand-painted bars and ring. The constructors filter or rank their input through
 * the shared chart rules, show a placeholder where the result is empty, and otherwise build their
 * widgets once. Tappable rows find their item by index in the stored list, so that list must keep
 * its order for as long as the rows exist. DashIntroCanvas starts its animation when first mapped
 * and passes the running value to a paint function, which does its own easing.
 */
#include "features/screens/study_cycle/dashboard/charts/breakdown_charts.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <pango/pangocairo.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/charts/radial_bar_view.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/dashboard/charts/dash_chart_rules.h"
#include "features/screens/study_cycle/home/cycle_card_texts.h"

namespace pexaro {

using namespace dashcharts;

namespace {

constexpr Color kBreakdownWhite{palette::kWhite};

// Clamps before easing, so a value below 0 counts as 0, and returns exactly 1 at the end so that a
// finished bar reaches its full length.
double easedQuart(double t) {
  return t >= 1 ? 1 : curves::easeOutQuart(std::clamp(t, 0.0, 1.0));
}

Gtk::Label* breakdownLabel(const std::string& text, double size, Color colour, int weight = 400,
                           bool ellipsize = false) {
  LabelStyle style;
  style.size = size;
  style.colour = colour;
  style.weight = weight;
  style.ellipsize = ellipsize;
  return styledLabel(text, style);
}

// A horizontal gradient from `from` to `to` over [x, x + w].
void fillAcross(cairo_t* cr, double x, double w, Color from, Color to) {
  // The gradient is at least 1 px long even for a narrower fill, which keeps its two ends apart.
  // For a width of 0.4 it still runs from x to x + 1.
  cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + std::max(w, 1.0), 0);
  cairo_pattern_add_color_stop_rgba(g, 0, from.redF(), from.greenF(), from.blueF(), from.opacity());
  cairo_pattern_add_color_stop_rgba(g, 1, to.redF(), to.greenF(), to.blueF(), to.opacity());
  cairo_set_source(cr, g);
  // Fills and uses up the current path, so the caller has to set the shape just before calling.
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A pill of `text` on the colour at 16 %.
Surface* breakdownPill(const Responsive& r, const std::string& text, Color colour) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL);
  pill->setPadding(EdgeInsets::symmetric(7, 2));
  pill->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, colour.withOpacity(0.16));
    cairo_fill(cr);
  });
  pill->box().pack_start(*breakdownLabel(text, r.text(11), colour, 700), Gtk::PACK_SHRINK);
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

}  // namespace

// ---- DashIntroCanvas

DashIntroCanvas::DashIntroCanvas(Paint paint, std::chrono::milliseconds duration)
    : paint_(std::move(paint)), duration_(duration) {
  // The canvas starts out with a ticker provider of its own; ticks_ points at it until useTicker()
  // supplies another.
  ownTicks_ = std::make_unique<WidgetTickerProvider>(*this);
  ticks_ = ownTicks_.get();
}

DashIntroCanvas::~DashIntroCanvas() = default;

// Reports 1, the finished state, while no intro exists, so a canvas drawn before it starts shows
// its final picture.
double DashIntroCanvas::time() const {
  return intro_ ? intro_->value() : 1;
}

// Restarts the intro on another ticker provider. The reset has to come before start(), which does
// nothing while a controller exists. Only a pointer is kept, so the provider must live for as long
// as the canvas uses it.
void DashIntroCanvas::useTicker(TickerProvider& ticks) {
  ticks_ = &ticks;
  intro_.reset();
  start();
}

// Runs once per controller: hiding and mapping the canvas again returns at the first line and does
// not replay the intro.
void DashIntroCanvas::start() {
  if (intro_) return;
  intro_ = std::make_unique<AnimationController>(*ticks_, duration_);
  intro_->signalValue().connect([this] { queue_draw(); });
  intro_->forward(0.0);
}

void DashIntroCanvas::on_map() {
  Gtk::DrawingArea::on_map();
  start();
}

// The size is read at draw time, so the painters work from the current allocation and need no
// notice of a resize.
bool DashIntroCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint_(cr->cobj(), get_allocated_width(), get_allocated_height(), time());
  return false;
}

// ---- GroupRadialChart

GroupRadialChart::GroupRadialChart(const Responsive& r, std::vector<DashGroup> groups,
                                   OnGroupTap onGroupTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      shown_(radialGroups(groups)),
      onGroupTap_(std::move(onGroupTap)) {
  // In this case rings_ is not created and rows_ stays empty, so code using either has to allow
  // for that.
  if (shown_.empty()) {
    pack_start(*Gtk::make_managed<DashCardEmpty>(
                   r, kGroupsIcon, "Nenhum grupo com tempo registrado neste período.", 140),
               Gtk::PACK_SHRINK);
    return;
  }
  const double s = r.scaleFactor();
  // The rings depend on this rule, but the list below is built for any non-empty result, so the
  // groups can still be reached without them.
  if (radialRingsShown(shown_)) {
    rings_ = Gtk::make_managed<charts::RadialBarView>(radialModel(shown_), radialBoxHeight(s));
    rings_->set_name("dash-group-rings");
    rings_->setOnRingTap([this](std::size_t i) {
      // A ring's index is used as a position in shown_, which relies on radialModel() keeping the
      // order it was given. The bounds test covers an index past the end.
      if (i < shown_.size() && onGroupTap_) onGroupTap_(shown_[i]);
    });
    rings_->set_margin_bottom(static_cast<int>(std::round(12 * s)));
    pack_start(*rings_, Gtk::PACK_SHRINK);
  }
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(4 * s));
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const DashGroup& g = shown_[i];
    auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(10 * s));
    row->set_name("dash-group-row");
    row->setPadding(EdgeInsets::symmetric(4, 5));
    row->setCursorName("pointer");
    // Captures the index by value, as the loop variable is gone when the tap comes, and reads the
    // group from the member list. A reference to the constructor's local data would not last.
    row->setOnTap([this, i] {
      if (onGroupTap_) onGroupTap_(shown_[i]);
    });
    const Color c = g.color();
    auto* icon = Gtk::make_managed<GlyphIcon>(cycleGroupIcon(g.icon_name), r.icon(16), c);
    icon->set_valign(Gtk::ALIGN_CENTER);
    row->box().pack_start(*icon, Gtk::PACK_SHRINK);
    auto* name = breakdownLabel(g.label, r.text(13), kBreakdownWhite, 500, true);
    // The name takes the spare width, which pushes the time and the pill to the right edge.
    name->set_hexpand(true);
    row->box().pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    row->box().pack_start(*breakdownLabel(formatStudyDuration(g.invested_seconds), r.text(12.5),
                                          palette::kSecondaryText),
                          Gtk::PACK_SHRINK);
    // Groups for which the rule returns no text simply have no pill.
    if (const auto pill = groupPill(g))
      row->box().pack_start(*breakdownPill(r, *pill, c), Gtk::PACK_SHRINK);
    list->pack_start(*row, Gtk::PACK_SHRINK);
    rows_.push_back(row);
  }
  pack_start(*list, Gtk::PACK_SHRINK);
}

// ---- IntentSplit

IntentSplit::IntentSplit(const Responsive& r, const std::vector<DashIntent>& intents)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  const auto segments = intentSegments(intents);
  if (segments.empty()) {
    pack_start(*Gtk::make_managed<DashCardEmpty>(
                   r, kIntentsIcon,
                   "O recorte por intenção aparece assim que você concluir blocos com tempo "
                   "registrado.",
                   110),
               Gtk::PACK_SHRINK);
    return;
  }
  const double s = r.scaleFactor();
  // The painter holds its own copy of the segments, since it runs after the constructor has
  // returned.
  bar_ = Gtk::make_managed<DashIntroCanvas>([segments](cairo_t* cr, double w, double h, double t) {
    constexpr double kGap = 1.5;
    double flex = 0;
    for (const auto& seg : segments) flex += seg.flex;
    // One gap is taken off per segment, the last included. Three segments in 304.5 px leave 300 to
    // share, so flex values 1, 2 and 3 give widths of 50, 100 and 150. The lower bound of 0 stops
    // a very narrow bar from getting negative widths.
    const double free = std::max(0.0, w - kGap * static_cast<double>(segments.size()));
    // The intro fades the colours in; the segment widths are final from the first frame.
    const double alpha = easedQuart(t);
    cairo_save(cr);
    // Clipping to one rounded shape rounds the outer corners of the bar while the segments stay
    // plain rectangles. The save and restore pair keeps the clip from outlasting the loop.
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    cairo_clip(cr);
    double x = 0;
    for (const auto& seg : segments) {
      const double sw = free * seg.flex / flex;
      cairo_rectangle(cr, x, 0, sw, h);
      canvas::setColour(cr, intentLook(seg.intent).colour.withOpacity(alpha));
      cairo_fill(cr);
      x += sw + kGap;
    }
    cairo_restore(cr);
  });
  bar_->set_name("dash-intent-bar");
  bar_->set_size_request(-1, 14);
  pack_start(*bar_, Gtk::PACK_SHRINK);
  auto* legend = Gtk::make_managed<Gtk::FlowBox>();
  // The legend is for reading only, so its items must not take a selection highlight when clicked.
  legend->set_selection_mode(Gtk::SELECTION_NONE);
  legend->set_column_spacing(static_cast<guint>(std::round(14 * s)));
  legend->set_row_spacing(static_cast<guint>(std::round(7 * s)));
  // A FlowBox stops at seven children per line by default; the higher limit lets a wide card keep
  // more of the legend on one line.
  legend->set_max_children_per_line(12);
  legend->set_homogeneous(false);
  legend->set_margin_top(static_cast<int>(std::round(12 * s)));
  for (const auto& seg : segments) {
    const auto look = intentLook(seg.intent);
    auto* item = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* swatch = Gtk::make_managed<Gtk::DrawingArea>();
    swatch->set_size_request(9, 9);
    swatch->set_valign(Gtk::ALIGN_CENTER);
    swatch->signal_draw().connect([colour = look.colour](const Cairo::RefPtr<Cairo::Context>& c) {
      canvas::roundedRect(c->cobj(), 0, 0, 9, 9, 2);
      canvas::setColour(c->cobj(), colour);
      cairo_fill(c->cobj());
      return true;
    });
    item->pack_start(*swatch, Gtk::PACK_SHRINK);
    item->pack_start(*breakdownLabel(look.label, r.text(12), palette::kSecondaryText),
                     Gtk::PACK_SHRINK);
    item->pack_start(
        *breakdownLabel(formatStudyDuration(seg.seconds), r.text(12), kBreakdownWhite, 700),
        Gtk::PACK_SHRINK);
    legend->add(*item);
  }
  pack_start(*legend, Gtk::PACK_SHRINK);
}

// ---- PaceCard

PaceCard::PaceCard(const Responsive& r, DashPace pace)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), pace_(std::move(pace)) {
  const double s = r.scaleFactor();
  const Color c = pace_.color();
  // The ring and the bar share this value, so the two show the same coverage.
  const double fill = paceFill(pace_);
  const PaceVerdict verdict = paceVerdict(pace_);
  // Header: days left and the group, the coverage ring at the right.
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  left->set_valign(Gtk::ALIGN_END);
  // Only a negative days_until turns the text grey; 0 is still drawn in white.
  left->pack_start(*breakdownLabel(paceDaysText(pace_), r.text(26),
                                   pace_.days_until < 0 ? kGrey : kBreakdownWhite, 800, true),
                   Gtk::PACK_SHRINK);
  left->pack_start(*breakdownLabel(paceSubtitle(pace_), r.text(12), kGrey, 400, true),
                   Gtk::PACK_SHRINK);
  header->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
  // Follows the scale within limits: 54 at scale 1, 48 at 0.8 where the product would be 43.2, and
  // 66 at 1.5 where it would be 81.
  const double ringSize = std::clamp(54 * s, 48.0, 66.0);
  auto* ring =
      Gtk::make_managed<DashIntroCanvas>([fill, c, text = std::min(r.text(13), ringSize * 0.19)](
                                             cairo_t* cr, double w, double h, double t) {
        // The arc and the percentage both use this eased value, so they count up together. With a
        // fill of 0.5, an eased progress of 0.5 shows 25%.
        const double value = fill * easedQuart(t);
        // Pulls the circle in by half of the 5 px line so the stroke stays inside the canvas: a 54
        // px ring gets radius 24.5 and its outer edge lies at 27.
        const double radius = std::min(w, h) / 2 - 2.5;
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, w / 2, h / 2, radius, 0, 2 * M_PI);
        canvas::setColour(cr, kTrack);
        cairo_stroke(cr);
        // At 0 the round line caps would still leave a dot at the top of the ring.
        if (value > 0) {
          // Starts at twelve o'clock and runs clockwise, since cairo's angles grow towards the
          // downward y axis. A value of 0.25 ends at three o'clock.
          cairo_arc(cr, w / 2, h / 2, radius, -M_PI / 2, -M_PI / 2 + 2 * M_PI * value);
          canvas::setColour(cr, c);
          cairo_stroke(cr);
        }
        const std::string label = std::to_string(static_cast<int>(std::round(value * 100))) + "%";
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("Poppins Bold");
        // The text size was capped at 19 % of the ring's side so the figure fits inside: at 54 px
        // the cap is 10.26, which wins over a text size of 13.
        pango_font_description_set_size(font, static_cast<int>(text * PANGO_SCALE));
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, label.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        canvas::setColour(cr, kBreakdownWhite);
        cairo_move_to(cr, (w - logical.width) / 2, (h - logical.height) / 2);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
      });
  ring->set_size_request(static_cast<int>(ringSize), static_cast<int>(ringSize));
  ring->set_valign(Gtk::ALIGN_END);
  header->pack_start(*ring, Gtk::PACK_SHRINK);
  pack_start(*header, Gtk::PACK_SHRINK);
  // The coverage bar and its two ends.
  auto* bar =
      Gtk::make_managed<DashIntroCanvas>([fill, c](cairo_t* cr, double w, double h, double t) {
        canvas::roundedRect(cr, 0, 0, w, h, 5);
        canvas::setColour(cr, kTrack);
        cairo_fill(cr);
        const double fw = w * fill * easedQuart(t);
        if (fw <= 0) return;
        // The radius shrinks with the fill so that it never exceeds half its width: a fill of 6 px
        // gets radius 3 and not 5.
        canvas::roundedRect(cr, 0, 0, fw, h, std::min(5.0, fw / 2));
        // The gradient is stretched over the current fill, so the full colour stays at the moving
        // end throughout the intro.
        fillAcross(cr, 0, fw, c.withOpacity(0.7), c);
      });
  bar->set_size_request(-1, 10);
  bar->set_margin_top(static_cast<int>(std::round(14 * s)));
  pack_start(*bar, Gtk::PACK_SHRINK);
  auto* ends = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  ends->set_margin_top(static_cast<int>(std::round(6 * s)));
  ends->pack_start(*breakdownLabel(paceCoverageText(pace_), r.text(11.5), kGrey), Gtk::PACK_SHRINK);
  ends->pack_end(*breakdownLabel(paceWeeksText(pace_), r.text(11.5), kGrey), Gtk::PACK_SHRINK);
  pack_start(*ends, Gtk::PACK_SHRINK);
  // Three counts.
  auto* stats = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Equal cells keep the counts in even columns whatever the length of their values and labels.
  stats->set_homogeneous(true);
  stats->set_margin_top(static_cast<int>(std::round(14 * s)));
  for (const auto& stat : paceStats(pace_)) {
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    cell->pack_start(*breakdownLabel(stat.value, r.text(16), stat.colour, 700), Gtk::PACK_SHRINK);
    cell->pack_start(*breakdownLabel(stat.label, r.text(11), kGrey, 400, true), Gtk::PACK_SHRINK);
    stats->pack_start(*cell, Gtk::PACK_EXPAND_WIDGET);
  }
  pack_start(*stats, Gtk::PACK_SHRINK);
  // The verdict.
  auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  box->setPadding(EdgeInsets::all(12));
  box->set_margin_top(static_cast<int>(std::round(12 * s)));
  box->setPainter([colour = verdict.colour](cairo_t* cr, double w, double h) {
    // Inset by half a pixel so the 1 px border falls on whole pixels and isn't cut off at the
    // edge.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, colour.withOpacity(0.10));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, colour.withOpacity(0.28));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(verdict.icon, r.icon(18), verdict.colour);
  // The verdict text can wrap over several lines, so the icon is held at the top instead of
  // drifting to the middle.
  icon->set_valign(Gtk::ALIGN_START);
  box->box().pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle textStyle;
  textStyle.size = r.text(12.5);
  textStyle.colour = palette::kGreyE0;
  textStyle.wrap = true;
  textStyle.lineHeight = 1.35;
  auto* text = styledLabel(verdict.text, textStyle);
  text->set_hexpand(true);
  box->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*box, Gtk::PACK_SHRINK);
}

// ---- SubjectRanking

SubjectRanking::SubjectRanking(const Responsive& r, std::vector<DashSubject> subjects,
                               std::size_t limit, OnSubjectTap onSubjectTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      shown_(rankedSubjects(subjects, limit)),
      onSubjectTap_(std::move(onSubjectTap)) {
  if (shown_.empty()) {
    pack_start(*Gtk::make_managed<DashCardEmpty>(
                   r, kSubjectsIcon, "Nenhuma matéria com tempo ou meta neste período.", 140),
               Gtk::PACK_SHRINK);
    return;
  }
  const double s = r.scaleFactor();
  set_spacing(static_cast<int>(std::round(12 * s)));
  // Taken from the list after the limit was applied, so subjects left out do not affect the scale.
  // Fills and ticks both use it, which makes the rows comparable.
  const std::int64_t top = subjectScaleMax(shown_);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const DashSubject& subject = shown_[i];
    const Color c = subjectColour(subject);
    auto* row =
        Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(std::round(6 * s)));
    row->set_name("dash-subject-row");
    row->setCursorName("pointer");
    // As with the group rows, the index is looked up in shown_ when the tap arrives, and the
    // callback receives the stored subject.
    row->setOnTap([this, i] {
      if (onSubjectTap_) onSubjectTap_(shown_[i]);
    });
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* name = breakdownLabel(subject.name, r.text(13), kBreakdownWhite, 500, true);
    name->set_hexpand(true);
    line->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    if (subjectReached(subject)) {
      auto* mark = Gtk::make_managed<GlyphIcon>(kReachedIcon, r.icon(14), kGreen);
      mark->set_valign(Gtk::ALIGN_CENTER);
      line->pack_start(*mark, Gtk::PACK_SHRINK);
    }
    line->pack_start(
        *breakdownLabel(formatStudyDuration(subject.invested_seconds), r.text(12.5), c, 700),
        Gtk::PACK_SHRINK);
    row->box().pack_start(*line, Gtk::PACK_SHRINK);
    const double fill = subjectFill(subject, top);
    // subject is captured as a full copy, because the tick below is worked out again at each draw
    // from the current width.
    auto* bar = Gtk::make_managed<DashIntroCanvas>(
        [subject, top, fill, c, i](cairo_t* cr, double w, double, double t) {
          // The bar is 8 high at y 2; the tick stands 2 above and below it.
          canvas::roundedRect(cr, 0, 2, w, 8, 4);
          canvas::setColour(cr, kTrack);
          cairo_fill(cr);
          // The row's index goes in with the time, so the progress of a row may depend on its
          // place in the ranking.
          const double fw = w * fill * subjectFillProgress(i, t);
          if (fw > 0) {
            canvas::roundedRect(cr, 0, 2, fw, 8, std::min(4.0, fw / 2));
            fillAcross(cr, 0, fw, c.withOpacity(0.75), c);
          }
          // The tick gets no time value, so it stands at its final place from the first frame
          // while the fill grows. It is painted last to lie on top of the fill, and a subject
          // without a tick position gets none.
          if (const auto tick = subjectTickLeft(subject, top, w)) {
            canvas::roundedRect(cr, *tick, 0, 2, 12, 1);
            canvas::setColour(cr, kGold);
            cairo_fill(cr);
          }
        });
    // The painter ignores the height it is given and draws at fixed offsets, so this request has
    // to match them: 2 above, 8 for the bar and 2 below.
    bar->set_size_request(-1, 12);
    row->box().pack_start(*bar, Gtk::PACK_SHRINK);
    pack_start(*row, Gtk::PACK_SHRINK);
    // Stored in ranking order, so a position in rows_ matches the same position in shown_.
    rows_.push_back(row);
  }
}

}  // namespace pexaro
