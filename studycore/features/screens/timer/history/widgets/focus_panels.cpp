/*
 * Builds the GTK widgets of the focus dashboard's panels, from the week hero and records to the
 * charts and the filter bar. Constructors take plain data, let the focus_panels functions turn it
 * into texts, fractions and colours, and pack labels and cairo drawings from the result. Painters
 * run later, on draw, so they copy the plain values they need instead of referring to constructor
 * locals. GrowingDrawing animates from zero once mapped, while LookMemory is passed in for motions
 * that carry on across a rebuild. FocusRecordsList can update in place; the filter bar reads its
 * controller at construction and sends choices back to it.
 */
#include "features/screens/timer/history/widgets/focus_panels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/tooltip.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/charts/chart_view.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/timer/history/controllers/history_controller.h"
#include "features/screens/timer/history/widgets/focus_panel_rules.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_icons.h"

namespace pexaro {

namespace fp = focus_panels;

namespace {

const Color kWhite(palette::kWhite);

// Applies r.text() to the size itself, so callers pass the unscaled design size; scaling it
// beforehand would apply the factor twice.
Gtk::Label* text(const Responsive& r, const std::string& s, double size, int weight, Color colour,
                 bool ellipsize = false) {
  LabelStyle st;
  st.size = r.text(size);
  st.weight = weight;
  st.colour = colour;
  st.ellipsize = ellipsize;
  return styledLabel(s, st);
}

// As with text(), the size is unscaled on the way in and goes through r.icon() here.
Gtk::Widget* glyph(const Responsive& r, char32_t cp, double size, Color colour) {
  return Gtk::make_managed<GlyphIcon>(cp, r.icon(size), colour);
}

// Read from the clock on every call, so a records update after New Year already works with the new
// year.
int currentYear() {
  return DateTime::now().fields().year;
}

// Rounded bars standing on the bottom edge, each `fraction` of the height (3 px at 0).
struct BarSpec {
  // At 0 or below the bar becomes a dark stub and `colour` is ignored; above 1 it is clamped to
  // the full height.
  double fraction = 0;
  Color colour{fp::kPurple};
};

// Gives each bar an equal slot of the width and insets it by `sidePad` on both sides. With w =
// 240, 24 bars and a pad of 1.5, the slot is 10 and the bar 7 wide. The slots must stay equal,
// because columnTooltips() and the axis labels below divide the width the same way.
void paintBars(cairo_t* cr, double w, double h, double progress, const std::vector<BarSpec>& bars,
               double sidePad, double radius, double minHeight = 4) {
  if (bars.empty()) return;
  const double slot = w / bars.size();
  for (size_t i = 0; i < bars.size(); ++i) {
    const auto& b = bars[i];
    // On a very narrow drawing the padding can exceed the slot; the floor of 1 px keeps the width
    // positive.
    const double bw = std::max(1.0, slot - 2 * sidePad);
    // The minimum is applied before `progress`, so a tiny bar grows from nothing like the others.
    // With h = 60 and a fraction of 0.02 the raw 1.2 px becomes 4, and halfway through the
    // animation 2.
    double bh = b.fraction > 0 ? std::max(minHeight, h * std::clamp(b.fraction, 0.0, 1.0)) : 3;
    bh *= progress;
    // At progress 0 there is nothing to draw yet, not even the stubs.
    if (bh <= 0) continue;
    // The corner radius is held to half the height, so the top and bottom corners of a low or
    // still growing bar do not overlap.
    canvas::roundedRect(cr, i * slot + sidePad, h - bh, bw, bh, std::min(radius, bh / 2));
    canvas::setColour(cr, b.fraction > 0 ? b.colour : Color(fp::kDark));
    cairo_fill(cr);
  }
}

// Tooltips over equal columns of a drawing.
void columnTooltips(Gtk::Widget& area, std::vector<std::string> tips) {
  // GTK emits query-tooltip only for widgets that have this flag set.
  area.set_has_tooltip(true);
  area.signal_query_tooltip().connect(
      [&area, tips = std::move(tips)](int x, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tt) {
        // The floor of 1 keeps the division below defined while the area has no width yet.
        const int w = std::max(1, area.get_allocated_width());
        if (tips.empty()) return false;
        // Multiplies before dividing so the integer result keeps its precision: at x = 25 of 240
        // px with 24 tips, 600 / 240 gives column 2. The min() catches x equal to the width, which
        // would land one past the last tip.
        const size_t i = std::min(tips.size() - 1, static_cast<size_t>(x * tips.size() / w));
        tt->set_text(tips[i]);
        return true;
      });
}

// The label and value stack on the left and take the spare width; the detail is bottom-aligned at
// the right, level with the value.
Gtk::Widget* insightRow(const Responsive& r, const fp::Insight& in) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  left->pack_start(*text(r, in.label, 11, 400, Color(fp::kGrey)), false, false);
  left->pack_start(*text(r, in.value, 18, 700, kWhite), false, false);
  row->pack_start(*left, true, true);
  auto* detail = text(r, in.detail, 11, 400, Color(fp::kLightGrey));
  detail->set_valign(Gtk::ALIGN_END);
  row->pack_end(*detail, false, false);
  return row;
}

// Fills `box`, which both callers pass as themselves, with the optional insight, the bars and the
// axis row. `fill` lets the bars take spare height, and `boldStrongAxis` selects centred labels
// with the highlighted one in bold gold, against plain left-aligned ones.
Gtk::Widget* rhythmChart(Gtk::Box& box, const Responsive& r, const fp::RhythmChart& chart,
                         double height, bool fill, double sidePad, bool boldStrongAxis) {
  box.set_spacing(0);
  if (chart.insight) {
    auto* in = insightRow(r, *chart.insight);
    in->set_margin_bottom(static_cast<int>(12 * r.scaleFactor()));
    box.pack_start(*in, false, false);
  }
  std::vector<BarSpec> bars;
  std::vector<std::string> tips;
  for (const auto& b : chart.bars) {
    bars.push_back(
        {b.fraction, b.highlighted ? Color(fp::kGold) : Color(fp::kPurple).withOpacity(0.7)});
    tips.push_back(b.tooltip);
  }
  // The bars are captured by value: `chart` may be a temporary of the caller, as it is in both
  // constructors below, and is gone by the first draw.
  auto* area = Gtk::make_managed<GrowingDrawing>(
      [bars, sidePad](cairo_t* cr, double w, double h, double p) {
        paintBars(cr, w, h, p, bars, sidePad, 3);
      },
      std::chrono::milliseconds(900), curves::easeOutCubic);
  area->set_name("focus-rhythm-bars");
  // When filling, the request is capped at 60 px so the panel can shrink, and packing with expand
  // gives the rest back. A height of 120 thus requests 60 with `fill` and 120 without.
  area->set_size_request(-1, static_cast<int>(fill ? std::min(height, 60.0) : height));
  columnTooltips(*area, tips);
  box.pack_start(*area, fill, fill);
  auto* axis = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // Equal cells reproduce the equal slots of paintBars(). A bar without axis text still gets an
  // empty label, since leaving it out would shift the later labels away from their bars.
  axis->set_homogeneous(true);
  axis->set_margin_top(static_cast<int>(6 * r.scaleFactor()));
  for (const auto& b : chart.bars) {
    const bool strong = boldStrongAxis && b.highlighted;
    auto* l = text(r, b.axis, 10, strong ? 700 : 500, strong ? Color(fp::kGold) : Color(fp::kGrey));
    // Left alignment starts the text at the left edge of its bar's slot instead of centring it
    // there.
    if (!boldStrongAxis) l->set_xalign(0);
    axis->pack_start(*l, true, true);
  }
  box.pack_start(*axis, false, false);
  return area;
}

}  // namespace

// ---- GrowingDrawing

GrowingDrawing::GrowingDrawing(Painter painter, std::chrono::milliseconds duration, Curve curve)
    : painter_(std::move(painter)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      value_(std::make_unique<ImplicitValue>(*ticks_, duration, 0.0, curve)) {
  // Each step of the value asks for a redraw, and on_draw() then reads it back. Since value_ is
  // constructed from *ticks_, ticks_ has to be declared before value_ in the class: members are
  // initialised in declaration order, whatever the initialiser list says.
  value_->signalValue().connect([this] { queue_draw(); });
}

GrowingDrawing::~GrowingDrawing() = default;

double GrowingDrawing::progress() const {
  return value_->value();
}

// Meant to be called before the widget is mapped: the value already stands at 1, so the target set
// in on_map() leaves no distance to animate.
void GrowingDrawing::startFull() {
  value_->jumpTo(1.0);
}

// Starts the growth when the widget comes on screen rather than when it is built, so it is not
// spent while hidden. Mapping again sets the same target, and nothing here returns the value to 0,
// so the drawing does not grow a second time.
void GrowingDrawing::on_map() {
  Gtk::DrawingArea::on_map();
  value_->setTarget(1.0);
}

// The painter gets the current allocation on each draw, so it must derive its geometry from w and
// h and not remember it. Returning true ends the handling of the draw signal.
bool GrowingDrawing::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  painter_(cr->cobj(), get_allocated_width(), get_allocated_height(), value_->value());
  return true;
}

// ---- Week hero

std::string FocusWeekHero::viewKey(const FocusWeek& week, int64_t extraSeconds, FocusDay today) {
  // The total and `reached` are derived exactly as in the constructor below; the two must change
  // together, or the key would describe a different hero from the one drawn.
  const int64_t total = week.focusSeconds + extraSeconds;
  const bool reached = week.hasGoal() && total >= week.goalMinutes * 60;
  const auto centre = fp::ringCentre(week, total);
  // The key is made of displayed texts rather than raw seconds, so progress that alters none of
  // them leaves it unchanged. The ring is rounded to 720 steps, half a degree each: a progress of
  // 0.5 gives 360, and a change of 0.0001 usually gives the same number.
  std::string key = fmt::format("{}|{}|{}|{}|{}|{}", formatStudyDuration(total), centre.first,
                                centre.second, fp::weekStatusLine(week, total, reached, today),
                                reached, std::lround(week.progress(extraSeconds) * 720));
  if (auto bonus = fp::weekBonusLine(week, reached)) key += "|" + bonus->text;
  // Bar heights are computed against the compact strip's 34 px and rounded to whole pixels, so
  // growth of less than a pixel normally does not alter the key.
  for (const auto& d : fp::weekDayBars(week, extraSeconds, today, 34))
    key += fmt::format("|{}:{}:{}:{}", std::lround(d.height), d.tooltip, d.colour, d.opacity);
  return key;
}

// `extraSeconds` is added on top of the week's stored seconds throughout. An empty `onEditGoal`
// leaves out the goal button, `grow` = false shows the ring complete at once, and without `looks`
// the day bars take their heights with no animation.
FocusWeekHero::FocusWeekHero(const Responsive& r, const FocusWeek& week, int64_t extraSeconds,
                             std::function<void()> onEditGoal, bool compact, FocusDay today,
                             bool grow, const LookMemory* looks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, compact ? 10 : 14) {
  set_name("focus-week-hero");
  const int64_t total = week.focusSeconds + extraSeconds;
  const double progress = week.progress(extraSeconds);
  // The goal is in minutes and the total in seconds. A goal of 600 minutes is 36000 s, so 35400
  // stored plus 600 extra reaches it exactly; with no goal it is never reached.
  const bool reached = week.hasGoal() && total >= week.goalMinutes * 60;
  const double side = compact ? 86 : 132;
  const double stroke = compact ? 8 : 11;
  const Color arc = reached ? Color(fp::kGreen) : Color(fp::kGold);

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, compact ? 14 : 20);
  auto* ringBox = Gtk::make_managed<Gtk::Overlay>();
  auto* ring = Gtk::make_managed<GrowingDrawing>(
      [progress, stroke, arc](cairo_t* cr, double w, double h, double p) {
        const double s = std::min(w, h);
        // A stroke is centred on its path, so the radius is inset by half the stroke to keep the
        // ring inside the widget: side 132 and stroke 11 give 60.5, with the outer edge at 66.
        const double rad = (s - stroke) / 2;
        cairo_set_line_width(cr, stroke);
        // The full dark track goes first and the progress arc is laid over it. cairo_stroke()
        // clears the path, so the second arc starts afresh.
        cairo_arc(cr, w / 2, h / 2, rad, 0, 2 * M_PI);
        canvas::setColour(cr, Color(fp::kDark));
        cairo_stroke(cr);
        // Progress past the goal is clamped to one full turn before the animation factor is
        // applied.
        const double shown = std::clamp(progress, 0.0, 1.0) * p;
        // Leaves before the round cap is set, as an arc of no length could otherwise show as a dot
        // at the top.
        if (shown <= 0) return;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Angle 0 points right and angles grow clockwise on screen, so starting at -π/2 puts the
        // beginning at twelve o'clock. A quarter shown ends at 0, which is three o'clock.
        cairo_arc(cr, w / 2, h / 2, rad, -M_PI / 2, -M_PI / 2 + shown * 2 * M_PI);
        canvas::setColour(cr, arc);
        cairo_stroke(cr);
      },
      std::chrono::milliseconds(900), curves::easeOutQuart);
  if (!grow) ring->startFull();
  ring->set_size_request(static_cast<int>(side), static_cast<int>(side));
  ring->set_name("focus-goal-ring");
  ringBox->add(*ring);
  const auto centre = fp::ringCentre(week, total);
  auto* centreBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  centreBox->set_halign(Gtk::ALIGN_CENTER);
  centreBox->set_valign(Gtk::ALIGN_CENTER);
  auto* c1 = text(r, centre.first, compact ? 15 : 22, 800, kWhite);
  auto* c2 = text(r, centre.second, compact ? 9.5 : 11, 500, Color(fp::kLightGrey));
  c1->set_halign(Gtk::ALIGN_CENTER);
  c2->set_halign(Gtk::ALIGN_CENTER);
  centreBox->pack_start(*c1, false, false);
  centreBox->pack_start(*c2, false, false);
  // The ring is the overlay's main child and sets its size; the text floats above it and takes no
  // part in the layout of the ring.
  ringBox->add_overlay(*centreBox);
  ringBox->set_valign(Gtk::ALIGN_CENTER);
  top->pack_start(*ringBox, false, false);

  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  col->set_valign(Gtk::ALIGN_CENTER);
  auto* totals = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* totalLabel = text(r, formatStudyDuration(total), compact ? 22 : 30, 800, kWhite);
  totalLabel->set_name("focus-week-total");
  totals->pack_start(*totalLabel, false, false);
  if (week.hasGoal()) {
    auto* goal = text(r, " / " + formatStudyDuration(week.goalMinutes * 60), compact ? 13 : 15, 500,
                      Color(fp::kGrey));
    // Bottom alignment plus a small margin brings the smaller goal text near the baseline of the
    // larger total beside it.
    goal->set_valign(Gtk::ALIGN_END);
    goal->set_margin_bottom(compact ? 3 : 5);
    totals->pack_start(*goal, false, false);
  }
  col->pack_start(*totals, false, false);
  LabelStyle st;
  st.size = r.text(12.5);
  st.weight = reached ? 600 : 400;
  st.colour = reached ? Color(fp::kGreen) : Color(fp::kLightGrey);
  st.wrap = true;
  auto* status = styledLabel(fp::weekStatusLine(week, total, reached, today), st);
  status->set_name("focus-week-status");
  // The two-line limit takes effect only on a label that both wraps and ellipsizes, so it depends
  // on st.wrap above and the call below.
  status->set_lines(2);
  status->set_ellipsize(Pango::ELLIPSIZE_END);
  col->pack_start(*status, false, false);
  if (auto bonus = fp::weekBonusLine(week, reached)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->pack_start(*glyph(r, bonus->icon, 13, Color(bonus->colour)), false, false);
    row->pack_start(*text(r, bonus->text, 11.5, 600, Color(bonus->colour), true), true, true);
    col->pack_start(*row, false, false);
  }
  top->pack_start(*col, true, true);
  pack_start(*top, false, false);

  // The seven days.
  const double area = compact ? 34 : 52;
  // The same `area` is both the limit for the bar heights and the height requested for each bar
  // widget, so the tallest bar fits exactly.
  const auto days = fp::weekDayBars(week, extraSeconds, today, area);
  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  strip->set_homogeneous(true);
  int day = 0;
  for (const auto& d : days) {
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
    bar->set_size_request(-1, static_cast<int>(area));
    const Color colour = Color(d.colour).withOpacity(d.opacity);
    // Keys follow the position, Sunday first from \"day:0\", so each names the same weekday in
    // every rebuild and matches the height remembered for it.
    const std::string key = "day:" + std::to_string(day++);
    // Without a memory the motion has a zero duration and simply holds the height. The draw
    // handler keeps a reference to the result, so the motion has to live as long as the bar it is
    // attached to.
    LookMotion& height =
        looks ? LookMotion::remembered(*bar, "height", std::chrono::milliseconds(420),
                                       curves::easeOutCubic, *looks, key, d.height)
              : LookMotion::attach(*bar, "height", std::chrono::milliseconds(0), curves::linear,
                                   d.height);
    // The height is read on each draw, so the bar follows the motion, while the colour is fixed at
    // construction. Bars are at most 22 px wide and centred: a 40 px cell leaves 9 px on either
    // side.
    bar->signal_draw().connect([bar, colour, &height](const Cairo::RefPtr<Cairo::Context>& cr) {
      const double bh = height.value();
      const double w = bar->get_allocated_width(), h = bar->get_allocated_height();
      const double bw = std::min(w, 22.0);
      canvas::roundedRect(cr->cobj(), (w - bw) / 2, h - bh, bw, bh, std::min(4.0, bh / 2));
      canvas::setColour(cr->cobj(), colour);
      cr->fill();
      return true;
    });
    bar->set_tooltip_text(d.tooltip);
    cell->pack_start(*bar, false, false);
    auto* letter =
        text(r, d.letter, 10.5, d.today ? 700 : 500, d.today ? Color(fp::kGold) : Color(fp::kGrey));
    letter->set_halign(Gtk::ALIGN_CENTER);
    cell->pack_start(*letter, false, false);
    strip->pack_start(*cell, true, true);
  }
  pack_start(*strip, false, false);
  // With no callback the hero is display only. The callback is moved into the button, so nothing
  // after this block may use it.
  if (onEditGoal) {
    auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
    b->set_name("focus-hero-goal");
    b->setPadding(EdgeInsets::symmetric(10, 6));
    b->setHoverable(true);
    b->setCursorName("pointer");
    b->box().pack_start(*glyph(r, week.hasGoal() ? 0xE1F9 : 0xE180, 14, Color(fp::kGold)), false,
                        false);
    b->box().pack_start(
        *text(r, week.hasGoal() ? "Editar meta" : "Definir meta", 12.5, 600, Color(fp::kGold)),
        false, false);
    b->setOnTap(std::move(onEditGoal));
    b->set_halign(Gtk::ALIGN_END);
    pack_start(*b, false, false);
  }
}

// ---- Records

namespace {

// The parts of a record row that a rebuild would draw differently.
std::string rowShape(const fp::RecordRow& row) {
  // Each place holds a letter or a dash: a beaten record with all parts gives \"gvdcb\", a plain
  // one with just a value \"-v---\". update() compares these strings, so any new optional part or
  // colour switch in build() needs a place here too.
  const bool green = row.highlight || (row.chase && row.chase->beaten);
  return fmt::format("{}{}{}{}{}", green ? 'g' : '-', row.value ? 'v' : '-', row.detail ? 'd' : '-',
                     row.chase ? 'c' : '-', row.chase && row.chase->beaten ? 'b' : '-');
}

}  // namespace

// `live` is fixed for the life of the list: update() takes no such argument and reuses live_, so
// switching between the two needs a new list.
FocusRecordsList::FocusRecordsList(const Responsive& r, const FocusRecords& records, bool live,
                                   int64_t todaySeconds, int64_t extraSeconds, int64_t weekSeconds)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), r_(r), records_(records), live_(live) {
  set_name("focus-records");
  build(todaySeconds, extraSeconds, weekSeconds);
}

// Changes texts and bar targets in place while the records and the row shapes stay the same, which
// keeps the widgets and a running bar animation. Otherwise it discards all children and builds
// them again.
void FocusRecordsList::update(const FocusRecords& records, int64_t todaySeconds,
                              int64_t extraSeconds, int64_t weekSeconds) {
  const auto rows =
      fp::recordRows(records, live_, todaySeconds, extraSeconds, weekSeconds, currentYear());
  // The in-place path does not touch labels or icons, so changed records force a rebuild. The size
  // check also has to come first, because the loop below indexes lines_ by row.
  bool same = records == records_ && rows.size() == lines_.size();
  // Stops at the first difference; with `same` false from the line above it never looks at lines_.
  for (size_t i = 0; same && i < rows.size(); ++i) same = rowShape(rows[i]) == lines_[i].shape;
  // Stored after the comparison, which needs the old records, and before build(), which reads
  // records_.
  records_ = records;
  if (!same) {
    // get_children() returns its own vector, so removing during the loop does not disturb it. A
    // child taken out of the box is no longer destroyed with it and is deleted here. The pointers
    // in lines_ dangle from this point until build() clears them.
    for (auto* child : get_children()) {
      remove(*child);
      delete child;
    }
    build(todaySeconds, extraSeconds, weekSeconds);
    // GTK 3 widgets start hidden, and the show_all() that revealed the first set does not reach
    // children added later.
    show_all();
    return;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    auto& line = lines_[i];
    // line.value is set whenever row.value is, since the shapes matched above; the same holds for
    // the detail and the chase. Equal texts are skipped to spare the label a needless relayout.
    if (row.value && line.value->get_text() != *row.value) line.value->set_text(*row.value);
    if (row.detail && line.detail->get_text() != *row.detail) line.detail->set_text(*row.detail);
    if (row.chase) {
      if (line.chase->get_text() != row.chase->text) line.chase->set_text(row.chase->text);
      // Compares with the target, not the value on screen, so a bar still moving towards the same
      // progress is not started again.
      if (line.bar->target() != row.chase->progress) line.bar->setValue(row.chase->progress);
    }
  }
}

// Appends to whatever the box holds, so the box must be empty: it is in the constructor, and
// update() empties it first. The label pointers kept in lines_ are what update() later writes to.
void FocusRecordsList::build(int64_t todaySeconds, int64_t extraSeconds, int64_t weekSeconds) {
  const Responsive& r = r_;
  lines_.clear();
  const auto rows =
      fp::recordRows(records_, live_, todaySeconds, extraSeconds, weekSeconds, currentYear());
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    Line parts;
    parts.shape = rowShape(row);
    // Dividers go between rows, so the first row has none above it.
    if (i > 0) {
      auto* div = Gtk::make_managed<Gtk::DrawingArea>();
      div->set_size_request(-1, 1);
      div->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), Color(fp::kDark));
        cr->paint();
        return true;
      });
      pack_start(*div, false, false);
    }
    const bool green = row.highlight || (row.chase && row.chase->beaten);
    const Color accent = green ? Color(fp::kGreen) : Color(fp::kGold);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->set_margin_top(9);
    // A chase adds a bar and a text below the line as separate children, so the line's bottom
    // margin shrinks to keep the three together; the chase text carries the closing margin
    // instead.
    line->set_margin_bottom(row.chase ? 4 : 9);
    auto* tile = Gtk::make_managed<Surface>();
    tile->setPadding(EdgeInsets::all(7));
    tile->setPainter([accent](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 9);
      canvas::setColour(cr, accent.withOpacity(0.14));
      cairo_fill(cr);
    });
    tile->box().pack_start(*glyph(r, row.icon, 16, accent), false, false);
    tile->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*tile, false, false);
    auto* mid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    mid->pack_start(*text(r, row.label, 12.5, 600, kWhite, true), false, false);
    if (row.detail) {
      parts.detail = text(r, *row.detail, 11, 400, Color(fp::kGrey), true);
      mid->pack_start(*parts.detail, false, false);
    }
    mid->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*mid, true, true);
    auto* value = row.value ? text(r, *row.value, 14, 700, kWhite)
                            : text(r, "ainda não", 12, 500, Color(fp::kGrey));
    // Kept only for a real value. The placeholder leaves parts.value null, and its dash in the
    // shape makes update() rebuild once a value arrives.
    if (row.value) parts.value = value;
    value->set_valign(Gtk::ALIGN_CENTER);
    line->pack_end(*value, false, false);
    pack_start(*line, false, false);
    if (row.chase) {
      const auto ch = *row.chase;
      // The accent is fixed when the bar is created. Turning green changes the row's shape, so
      // update() rebuilds instead of leaving a gold bar on a beaten record.
      parts.bar = Gtk::make_managed<AppProgressBar>(ch.progress, accent, 4, Color(fp::kDark));
      parts.bar->set_margin_start(46);
      pack_start(*parts.bar, false, false);
      parts.chase = text(r, ch.text, 11, ch.beaten ? 600 : 400,
                         ch.beaten ? Color(fp::kGreen) : Color(fp::kLightGrey));
      parts.chase->set_name("focus-record-chase");
      parts.chase->set_margin_start(46);
      parts.chase->set_margin_top(4);
      parts.chase->set_margin_bottom(8);
      pack_start(*parts.chase, false, false);
    }
    // One entry per row, in row order; update() relies on lines_[i] belonging to rows[i].
    lines_.push_back(parts);
  }
}

// ---- Ranking history

FocusRankingHistory::FocusRankingHistory(const Responsive& r,
                                         const std::vector<FocusWeekResult>& weeks,
                                         const FocusRecords& records,
                                         std::function<void()> onOpenRanking, double barHeight,
                                         bool fill, double width)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("focus-ranking-history");
  // From 480 px the figures and the button share a row, with the button at the right end; below
  // that the button goes under the figures, aligned left.
  const bool oneRow = width >= 480;
  auto* head = Gtk::make_managed<Gtk::Box>(
      oneRow ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 10);
  auto* stats = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 22);
  auto stat = [&](const std::string& label, const std::string& value) {
    auto* s = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    s->pack_start(*text(r, value, 18, 800, kWhite), false, false);
    s->pack_start(*text(r, label, 10.5, 500, Color(fp::kGrey)), false, false);
    stats->pack_start(*s, false, false);
  };
  stat("Melhor posição", records.bestPosition ? std::to_string(*records.bestPosition) + "º"
                                              : std::string("ainda não"));
  stat("No pódio", std::to_string(records.podiums));
  stat("Semanas no ranking", std::to_string(records.weeksRanked));
  head->pack_start(*stats, false, false);
  auto* open = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  open->set_name("focus-open-ranking");
  open->setPadding(EdgeInsets::symmetric(10, 6));
  open->setHoverable(true);
  open->setCursorName("pointer");
  open->box().pack_start(*glyph(r, 0xE373, 14, Color(fp::kGold)), false, false);
  open->box().pack_start(*text(r, "Ranking desta semana", 12.5, 600, Color(fp::kGold)), false,
                         false);
  open->setOnTap(std::move(onOpenRanking));
  open->set_halign(oneRow ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  open->set_valign(Gtk::ALIGN_CENTER);
  if (oneRow)
    head->pack_end(*open, false, false);
  else
    head->pack_start(*open, false, false);
  pack_start(*head, false, false);

  // The message takes the height the bars would have had, so the panel keeps its size, and
  // returning here means no chart is built from an empty list.
  if (weeks.empty()) {
    LabelStyle st;
    st.size = r.text(11.5);
    st.colour = Color(fp::kGrey);
    st.wrap = true;
    st.xalign = 0.5;
    auto* msg = styledLabel(
        "Sua primeira semana fecha no domingo à meia-noite.\nA partir daí cada semana aparece "
        "aqui com a sua posição.",
        st);
    msg->set_justify(Gtk::JUSTIFY_CENTER);
    msg->set_size_request(-1, static_cast<int>(barHeight));
    pack_start(*msg, fill, fill);
    return;
  }
  const auto bars = fp::rankingWeekBars(weeks, currentYear());
  // Scaled sizes are worked out now and copied into the painter, which then needs no reference to
  // `r`.
  const double labelH = 16 * r.scaleFactor();
  const double labelSize = r.text(9.5);
  auto* area = Gtk::make_managed<GrowingDrawing>(
      [bars, labelH, labelSize](cairo_t* cr, double w, double h, double p) {
        const double slot = w / bars.size();
        // Keeps a strip free at the top for the label over the tallest bar: h = 120 and a 16 px
        // label leave 104, so a fraction of 0.5 is 52 px high.
        const double room = std::max(0.0, h - labelH);
        for (size_t i = 0; i < bars.size(); ++i) {
          const auto& b = bars[i];
          // A bar takes 62% of its slot up to 34 px: a 40 px slot gives 24.8, while a 60 px slot
          // would give 37.2 and is capped.
          const double bw = std::min(slot * 0.62, 34.0);
          const double full = b.fraction > 0 ? std::max(4.0, room * b.fraction) : 3;
          const double bh = full * p;
          const double x = i * slot + (slot - bw) / 2;
          canvas::roundedRect(cr, x, h - bh, bw, bh, std::min(4.0, bh / 2));
          canvas::setColour(cr, Color(b.colour).withOpacity(b.opacity));
          cairo_fill(cr);
          // Weeks without a position still get their bar, just no text above it.
          if (b.label.empty()) continue;
          cairo_select_font_face(cr, "Poppins", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
          cairo_set_font_size(cr, labelSize);
          cairo_text_extents_t ext;
          cairo_text_extents(cr, b.label.c_str(), &ext);
          canvas::setColour(cr, b.podium ? Color(fp::kGold) : Color(fp::kLightGrey));
          // Centres the label by its advance width and sets its baseline 4 px above the bar's
          // current top, so the text rises with the bar as it grows.
          cairo_move_to(cr, i * slot + (slot - ext.x_advance) / 2, h - bh - 4);
          cairo_show_text(cr, b.label.c_str());
        }
      },
      std::chrono::milliseconds(900), curves::easeOutCubic);
  area->set_name("focus-ranking-bars");
  area->set_size_request(-1, static_cast<int>(fill ? std::min(barHeight, 80.0) : barHeight));
  std::vector<std::string> tips;
  for (const auto& b : bars) tips.push_back(b.tooltip);
  columnTooltips(*area, tips);
  pack_start(*area, fill, fill);
  auto* dates = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // Equal cells with no spacing match the slots of the painter above, which puts each date under
  // its bar.
  dates->set_homogeneous(true);
  for (const auto& b : bars) {
    auto* l = text(r, b.date, 9.5, 500, Color(fp::kGrey));
    l->set_halign(Gtk::ALIGN_CENTER);
    dates->pack_start(*l, true, true);
  }
  pack_start(*dates, false, false);
}

// ---- Focus time chart

FocusTimeChart::FocusTimeChart(const Responsive& r, const FocusDashboard& dashboard, double height,
                               FocusDay today)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6) {
  set_name("focus-time-chart");
  const auto m = fp::timeChartModel(dashboard, today);
  // The reference lines' names sit above the plot, in the lines' own colours.
  auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  if (m.goalLabel) {
    // The leading dash imitates the solid goal line, and the broken dashes of the average label
    // imitate its dashed line, so the texts serve as a legend.
    auto* g = text(r, "— " + *m.goalLabel, 10, 500, Color(fp::kGold).withOpacity(0.85));
    g->set_name("focus-chart-goal-label");
    legend->pack_start(*g, false, false);
  }
  if (m.averageLabel) {
    auto* a = text(r, "- - " + *m.averageLabel, 10, 500, Color(fp::kGrey));
    a->set_name("focus-chart-average-label");
    legend->pack_end(*a, false, false);
  }
  pack_start(*legend, false, false);

  charts::BarChartModel model;
  // The axis ends on a whole step above the tallest column and at least 5% above the goal line.
  // With a step of 3600, a maximum of 9000 rounds up to 10800; a goal line of 10800 becomes 11340
  // and rounds up to 14400, which wins. The single step as lower bound keeps the axis from
  // collapsing when there is no data.
  const double top = std::max<double>(
      {static_cast<double>(m.step), std::ceil(m.maximum / static_cast<double>(m.step)) * m.step,
       m.goalLine > 0 ? std::ceil(m.goalLine * 1.05 / m.step) * m.step : 0.0});
  model.valueAxis.axis.min = 0;
  model.valueAxis.axis.max = top;
  model.valueAxis.axis.interval = static_cast<double>(m.step);
  model.valueAxis.axis.label = [](double v) { return fmtHoursShort(std::llround(v)); };
  model.valueAxis.style = charts::AxisTextStyle{Color(fp::kGrey), r.text(10), 1.1, 400};
  // A dash of a million units with no gap draws as a solid line; the goal line below uses the same
  // pattern.
  model.grid = charts::GridStyle{true, Color(fp::kDark), 1, charts::Dash{1e6, 0}};
  model.categories.height = 18 * r.scaleFactor();
  const auto labelled = fp::timeChartLabels(m.columns.size());
  // Labels are matched to columns by index, so a column without a label still adds an empty entry
  // to hold its place.
  for (size_t i = 0; i < m.columns.size(); ++i) {
    if (labelled[i])
      model.categories.labels.push_back(charts::CategoryLabel{
          m.columns[i].axisLabel, charts::AxisTextStyle{Color(fp::kGrey), r.text(10), 1.1, 400}});
    else
      model.categories.labels.push_back(std::nullopt);
  }
  if (m.average > 0)
    model.extraLines.push_back(
        charts::ExtraLine{m.average, Color(fp::kGrey), 1, charts::Dash{4, 4}});
  // Added after the average and only for a positive value, so a dashboard without a goal gets no
  // line lying on the axis.
  if (m.goalLine > 0)
    model.extraLines.push_back(charts::ExtraLine{m.goalLine, Color(fp::kGold).withOpacity(0.75),
                                                 1.4, charts::Dash{1e6, 0}});
  for (const auto& c : m.columns) {
    charts::BarRod rod;
    // Columns are plotted in seconds, the same unit as the step, the average and the goal line.
    rod.value = static_cast<double>(c.bucket.seconds);
    const Color colour = Color(c.colour).withOpacity(c.opacity);
    // Both ends of the rod get the same colour, which makes the column flat instead of a gradient.
    rod.bottom = colour;
    rod.top = colour;
    model.groups.push_back(charts::BarGroup{{rod}, 0});
  }
  const int count = static_cast<int>(m.columns.size());
  // The slot is the plot width divided by the column count, and the fraction takes its share of
  // it: 600 px over 30 columns gives slots of 20 px, so a fraction of 0.5 would draw 10.
  model.rodWidth = [count](double w) { return w / count * fp::columnWidthFraction(w, count); };
  model.topRadiusFactor = 0.18;
  model.tooltipStyle =
      charts::TooltipStyle{Color(fp::kDark), 8, 10 * r.scaleFactor(), 8 * r.scaleFactor(), 12, 170};
  model.duration = std::chrono::milliseconds(700);
  // The scaled size of 1 serves as the text factor, so the tooltip can size its fonts later
  // without `r`.
  const double z = r.text(1);
  // Copies the columns, because `m` is gone by the time the pointer reaches the chart.
  model.tooltip = [cols = m.columns, z](size_t g, size_t) {
    charts::RichText t;
    // An index beyond the columns yields an empty text instead of reading past the end.
    if (g >= cols.size()) return t;
    const auto& c = cols[g];
    t.push_back({c.tooltipTitle + "\n", Color(fp::kGrey), 11 * z, 400});
    t.push_back({c.tooltipValue, kWhite, 14 * z, 700});
    // The session line brings its own leading newline, so a column without one does not end in a
    // blank line.
    if (c.tooltipSessions)
      t.push_back({"\n" + *c.tooltipSessions, Color(fp::kLightGrey), 11 * z, 400});
    return t;
  };
  auto* chart = Gtk::make_managed<charts::BarChartView>(std::move(model), height);
  chart->set_name("focus-time-chart-bars");
  pack_start(*chart, true, true);
}

// ---- Rhythm charts

FocusHoursChart::FocusHoursChart(const Responsive& r, const std::vector<int64_t>& hours,
                                 double height, bool fill)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("focus-hours-chart");
  // Hour bars get a narrow fixed padding of 1.5 px on each side, and their axis labels are
  // left-aligned with no emphasis on the highlighted hours.
  rhythmChart(*this, r, fp::hoursChart(hours), height, fill, 1.5, false);
}

// Uses the same drawing as the hours chart, but with wider padding that follows the scale factor
// and with the highlighted weekday's label in bold gold.
FocusWeekdayChart::FocusWeekdayChart(const Responsive& r,
                                     const std::vector<FocusWeekdayStat>& weekdays, double height,
                                     bool fill)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("focus-weekday-chart");
  rhythmChart(*this, r, fp::weekdayChart(weekdays), height, fill, 5 * r.scaleFactor(), true);
}

// ---- Breakdown rows

namespace {

// One line of text over a thin bar, shared by the activity split and the tags list. An empty
// `onTap` leaves the row without hover, pointer cursor or click.
Gtk::Widget* breakdownRow(const Responsive& r, const fp::BreakdownRow& row,
                          std::function<void()> onTap) {
  auto* s =
      Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(6 * r.scaleFactor()));
  s->set_name("focus-breakdown-row");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  if (!row.iconName.empty()) {
    auto* ic = glyph(r, activityIconGlyph(row.iconName), 14, Color(row.colour));
    ic->set_margin_end(static_cast<int>(7 * r.scaleFactor()));
    line->pack_start(*ic, false, false);
  }
  line->pack_start(*text(r, row.label, 12, 600, kWhite, true), true, true);
  line->pack_start(*text(r, row.detail, 10, 400, Color(fp::kGrey)), false, false);
  auto* value = text(r, row.value, 12, 700, kWhite);
  value->set_margin_start(static_cast<int>(10 * r.scaleFactor()));
  line->pack_start(*value, false, false);
  s->box().pack_start(*line, false, false);
  // Clamped so a fraction outside 0 to 1 cannot draw past the track.
  const double fraction = std::clamp(row.fraction, 0.0, 1.0);
  const Color colour(row.colour);
  auto* bar = Gtk::make_managed<GrowingDrawing>(
      [fraction, colour](cairo_t* cr, double w, double h, double p) {
        canvas::roundedRect(cr, 0, 0, w, h, 3);
        canvas::setColour(cr, Color(fp::kDark));
        cairo_fill(cr);
        const double fw = w * fraction * p;
        if (fw <= 0) return;
        // A very short fill gets a smaller radius: at 4 px wide it is 2 instead of 3, so the left
        // and right corners do not overlap.
        canvas::roundedRect(cr, 0, 0, fw, h, std::min(3.0, fw / 2));
        canvas::setColour(cr, colour);
        cairo_fill(cr);
      },
      std::chrono::milliseconds(900), curves::easeOutCubic);
  bar->set_size_request(-1, 6);
  s->box().pack_start(*bar, false, false);
  if (onTap) {
    s->setHoverable(true);
    s->setCursorName("pointer");
    s->setOnTap(std::move(onTap));
  }
  s->set_margin_bottom(static_cast<int>(12 * r.scaleFactor()));
  return s;
}

}  // namespace

FocusActivitySplit::FocusActivitySplit(const Responsive& r,
                                       const std::vector<FocusActivityStat>& activities, int limit,
                                       std::function<void(const std::string&)> onTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("focus-activity-split");
  for (const auto& row : fp::activitySplitRows(activities, limit)) {
    std::function<void()> tap;
    // The key is copied into the closure, as `row` lives for one pass of the loop while the tap
    // comes later. Without a callback `tap` stays empty and the row is not clickable.
    if (onTap) tap = [onTap, key = row.key] { onTap(key); };
    pack_start(*breakdownRow(r, row, std::move(tap)), false, false);
  }
}

// Draws the same rows as the activity split, but passes an empty callback, so tags cannot be
// tapped.
FocusTagsList::FocusTagsList(const Responsive& r, const std::vector<FocusTagStat>& tags,
                             int64_t focusSessions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("focus-tags-list");
  for (const auto& row : fp::tagRows(tags, focusSessions))
    pack_start(*breakdownRow(r, row, {}), false, false);
}

// ---- Analytics

FocusAnalyticsPanel::FocusAnalyticsPanel(const Responsive& r,
                                         const std::optional<AdvancedTimerAnalytics>& analytics,
                                         double width)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("focus-analytics");
  const int gap = static_cast<int>(12 * r.scaleFactor());
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Missing analytics still produce the titled card, with a notice inside instead of the figures.
  if (!analytics) {
    auto* box = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL,
                                           static_cast<int>(10 * r.scaleFactor()));
    box->set_name("focus-analytics-unavailable");
    box->setPadding(EdgeInsets::all(16 * r.scaleFactor()));
    box->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, Color(fp::kDark));
      cairo_fill(cr);
    });
    box->box().pack_start(*glyph(r, 0xE193, 18, Color(fp::kOrange)), false, false);
    LabelStyle st;
    st.size = r.text(12);
    st.colour = Color(fp::kLightGrey);
    st.wrap = true;
    box->box().pack_start(
        *styledLabel("As análises avançadas não puderam ser carregadas agora.", st), true, true);
    body->pack_start(*box, false, false);
  } else {
    const auto cards = fp::analyticsCards(*analytics);
    // Captures by reference because it is called only within this constructor; the painter it
    // installs outlives the call and therefore copies the accent.
    auto card = [&](const fp::MetricCard& c) {
      auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
      s->set_name("focus-metric-card");
      s->setPadding(EdgeInsets::all(14 * r.scaleFactor()));
      const Color accent(c.accent);
      s->setPainter([accent](cairo_t* cr, double w, double h) {
        // Insetting by half a pixel centres the 1 px border on whole pixels, which keeps it sharp
        // and inside the widget.
        canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        const Color a = accent.withOpacity(0.14), b = accent.withOpacity(0.05);
        // Colour channels run from 0 to 255 here, while cairo expects 0 to 1.
        cairo_pattern_add_color_stop_rgba(g, 0, a.red() / 255.0, a.green() / 255.0,
                                          a.blue() / 255.0, a.alpha() / 255.0);
        cairo_pattern_add_color_stop_rgba(g, 1, b.red() / 255.0, b.green() / 255.0,
                                          b.blue() / 255.0, b.alpha() / 255.0);
        cairo_set_source(cr, g);
        // Keeps the path after filling, so the border stroke below follows the same outline. The
        // context holds its own reference to the pattern, so ours can be released right after.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        canvas::setColour(cr, accent.withOpacity(0.26));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      });
      auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL,
                                               static_cast<int>(8 * r.scaleFactor()));
      head->pack_start(*glyph(r, c.icon, 16, accent), false, false);
      head->pack_start(*text(r, c.title, 12, 600, kWhite, true), true, true);
      s->box().pack_start(*head, false, false);
      auto* v = text(r, c.value, 18, 700, kWhite, true);
      v->set_margin_top(gap);
      s->box().pack_start(*v, false, false);
      auto* d = text(r, c.detail, 11, 400, Color(fp::kLightGrey), true);
      d->set_margin_top(static_cast<int>(4 * r.scaleFactor()));
      s->box().pack_start(*d, false, false);
      return s;
    };
    // The wide layout is a fixed two by two grid: row 0 takes cards 0 and 1, row 1 takes 2 and 3.
    // It therefore needs at least four cards and shows no more, while the narrow layout stacks
    // however many there are.
    if (width >= 620) {
      for (int row = 0; row < 2; ++row) {
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, gap);
        line->set_homogeneous(true);
        line->pack_start(*card(cards[row * 2]), true, true);
        line->pack_start(*card(cards[row * 2 + 1]), true, true);
        if (row == 0) line->set_margin_bottom(gap);
        body->pack_start(*line, false, false);
      }
    } else {
      for (const auto& c : cards) {
        auto* w = card(c);
        w->set_margin_bottom(gap);
        body->pack_start(*w, false, false);
      }
    }
    auto* summary = Gtk::make_managed<Surface>();
    summary->set_name("focus-analytics-summary");
    summary->setPadding(EdgeInsets::all(14 * r.scaleFactor()));
    summary->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 12, Color(fp::kDark), Color(fp::kGold).withOpacity(0.14));
    });
    LabelStyle st;
    st.size = r.text(12);
    st.colour = Color(fp::kLightGrey);
    st.wrap = true;
    st.lineHeight = 1.45;
    summary->box().pack_start(*styledLabel(fp::analyticsSummary(*analytics), st), false, false);
    // In the narrow layout the last card already leaves `gap` below it, so that much is taken off
    // here. At scale 1 that is 14 - 12 = 2 plus the card's 12, the same 14 px as in the wide
    // layout.
    summary->set_margin_top(static_cast<int>(14 * r.scaleFactor()) - (width >= 620 ? 0 : gap));
    body->pack_start(*summary, false, false);
  }
  auto* card = Gtk::make_managed<DashCard>(
      r, 0xE2A3, "Análise avançada",
      std::string("score de foco, consistência, Pomodoro e a tag que mais rende"), Color(fp::kGold),
      *body);
  pack_start(*card, false, false);
}

// ---- Filter bar

namespace {

// The caption is also part of the segment's widget name and of its LookMemory key, so captions
// must stay distinct, and changing one changes those names as well.
const char* periodCaption(HistoryPeriod p) {
  switch (p) {
    case HistoryPeriod::today:
      return "Hoje";
    case HistoryPeriod::week7:
      return "7 dias";
    case HistoryPeriod::month30:
      return "30 dias";
    case HistoryPeriod::quarter90:
      return "90 dias";
    case HistoryPeriod::year:
      return "12 meses";
    case HistoryPeriod::all:
      return "Tudo";
  }
  // Reached only by a value outside the enumerators; leaving out a default case lets the compiler
  // point at a period added without a caption.
  return "";
}

}  // namespace

// Shows the controller's state as it is at construction; the handlers call its setters but do not
// redraw the bar, so a new state needs a new bar. They hold the controller by reference, so it
// must outlive this widget.
FocusFilterBar::FocusFilterBar(const Responsive& r, HistoryController& controller, double width,
                               const LookMemory* looks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, static_cast<int>(10 * r.scaleFactor())) {
  // Returns a motion between 0 and 1 for an on/off look. With a memory it is keyed so a rebuilt
  // bar can carry on from the previous look; without one the duration is zero and the look is set
  // at once.
  auto look = [looks](Gtk::Widget& w, const std::string& key, std::chrono::milliseconds d,
                      Curve curve, bool on) -> LookMotion& {
    if (!looks) return LookMotion::attach(w, "look", std::chrono::milliseconds(0), curve, on);
    return LookMotion::remembered(w, "look", d, curve, *looks, key, on ? 1 : 0);
  };
  set_name("focus-filter-bar");
  auto* track = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 2);
  track->setPadding(EdgeInsets::all(3));
  track->setPainter([](cairo_t* cr, double w, double h) {
    // A radius of half the height turns the rectangle into a pill at any size.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, palette::kSurface);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, Color(fp::kDark));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  for (HistoryPeriod p : kHistoryPeriods) {
    const bool selected = controller.period == p;
    auto* seg = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    seg->set_name(std::string("focus-period-") + periodCaption(p));
    seg->setPadding(EdgeInsets::symmetric(14, 6));
    seg->setHoverable(true);
    seg->setCursorName("pointer");
    // Fill, border and text change over 160 ms.
    LookMotion& pick = look(*seg, std::string("period:") + periodCaption(p),
                            std::chrono::milliseconds(160), curves::easeOut, selected);
    // The motion scales the opacities: at 0.5 the fill is 0.11 and the border 0.3, and at 0
    // nothing is painted, so unselected segments show the track.
    seg->setPainter([&pick](cairo_t* cr, double w, double h) {
      const double t = pick.value();
      if (t <= 0) return;
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
      canvas::setColour(cr, Color(fp::kPurple).withOpacity(0.22 * t));
      cairo_fill_preserve(cr);
      canvas::setColour(cr, Color(fp::kPurple).withOpacity(0.6 * t));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    // The weight switches at once, while the colour starts from the motion's current value and is
    // then moved along by the step handler, in time with the fill.
    Gtk::Label* caption = text(r, periodCaption(p), 12.5, selected ? 700 : 500,
                               Color::lerp(Color(fp::kLightGrey), kWhite, pick.value()));
    pick.onStep([caption, &pick] {
      setLabelColour(*caption, Color::lerp(Color(fp::kLightGrey), kWhite, pick.value()));
    });
    seg->box().pack_start(*caption, false, false);
    // `p` is copied, as the loop variable is gone when the tap comes.
    seg->setOnTap([&controller, p] { controller.setPeriod(p); });
    track->box().pack_start(*seg, false, false);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Scrolls sideways only. Together with the propagated natural sizes, the track shows in full
  // where there is room and scrolls on a narrow window.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_propagate_natural_width(true);
  scroller->set_propagate_natural_height(true);
  scroller->set_overlay_scrolling(true);
  scroller->add(*track);
  track->set_halign(Gtk::ALIGN_START);

  // The activity menu button.
  auto& catalogue = UserActivityService::instance();
  std::optional<ActivityItem> selected;
  if (controller.activity) selected = catalogue.resolve(*controller.activity);
  auto* menu = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 7);
  menu->set_name("focus-activity-menu");
  menu->setPadding(EdgeInsets::symmetric(12, 7));
  menu->setHoverable(true);
  menu->setCursorName("pointer");
  // Without a selection the button uses the plain surface colour at full strength; with one, the
  // activity's own colour is thinned to 12% for the fill and 45% for the border.
  const Color tint = selected ? selected->color : palette::kSurface;
  const bool hasSel = selected.has_value();
  menu->setPainter([tint, hasSel](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, hasSel ? tint.withOpacity(0.12) : tint);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, hasSel ? tint.withOpacity(0.45) : Color(fp::kDark));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  menu->box().pack_start(*glyph(r, selected ? activityIconGlyph(selected->iconName) : 0xE460, 14,
                                selected ? selected->color : Color(fp::kLightGrey)),
                         false, false);
  menu->box().pack_start(
      *text(r, selected ? selected->label : std::string("Todo o foco"), 12.5, 600, kWhite), false,
      false);
  menu->box().pack_start(*glyph(r, 0xE06D, 12, Color(fp::kGrey)), false, false);
  OverlayHost::attachTooltip(*menu, "Filtrar por atividade");
  // The items are built on each tap, so the list and the check mark reflect the catalogue and the
  // controller at that moment, not at construction.
  menu->setOnTap([menu, &controller] {
    std::vector<OverlayHost::MenuItem> items;
    // Makes one handler per item with its own copy of the key; an empty key clears the filter.
    auto choose = [&controller](std::optional<std::string> key) {
      return [&controller, key] { controller.setActivity(key); };
    };
    items.push_back({"Todo o foco", choose(std::nullopt), 0xE529, !controller.activity});
    for (const auto& a : UserActivityService::instance().activities())
      items.push_back(
          {a.label, choose(a.key), activityIconGlyph(a.iconName), controller.activity == a.key});
    OverlayHost::showMenu(*menu, std::move(items));
  });
  menu->set_valign(Gtk::ALIGN_CENTER);

  // The status at the right end: the stale badge wins over the spinner.
  Gtk::Widget* status = nullptr;
  if (controller.stale) {
    status = Gtk::make_managed<DashStaleBadge>(r);
  } else {
    // Created even when nothing is loading, at opacity 0, so it keeps its place in the row and has
    // something to fade in.
    auto* spin = Gtk::make_managed<ArcSpinner>(14, 1.6, Color(fp::kGrey));
    // Shown while loading, fading in and out over 200 ms.
    LookMotion& shown =
        look(*spin, "loading", std::chrono::milliseconds(200), curves::linear, controller.loading);
    shown.onStep([spin, &shown] { spin->set_opacity(shown.value()); });
    // Sets the starting opacity, since the step handler runs only when the motion moves.
    spin->set_opacity(shown.value());
    spin->set_name(controller.loading ? "focus-loading" : "focus-idle");
    status = spin;
  }
  status->set_valign(Gtk::ALIGN_CENTER);

  // From 640 px everything fits on one row with the status at the far right; below that the
  // periods get a row of their own, and the menu and the status share the next.
  if (width >= 640) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->pack_start(*scroller, false, true);
    menu->set_margin_start(static_cast<int>(12 * r.scaleFactor()));
    row->pack_start(*menu, false, false);
    row->pack_end(*status, false, false);
    pack_start(*row, false, false);
  } else {
    pack_start(*scroller, false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->pack_start(*menu, false, false);
    row->pack_end(*status, false, false);
    pack_start(*row, false, false);
  }
}

}  // namespace pexaro
