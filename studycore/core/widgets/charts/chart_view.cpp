/*
 * Draws bar and line charts with Cairo and Pango inside a GTK event box and handles hovering.
 * ChartCanvas fixes the painting order and the pointer handling, while the two views supply the
 * frame, the data, the hit test and the tooltip through overrides. A view's setModel() flattens
 * its numbers into one target list for the shared ValueTransition, and painting reads the blended
 * list back in the same order. Hit tests use those blended values too, so hovering matches what is
 * on screen during a run. The hovered item is a flat index, which is dropped whenever the model
 * changes.
 */
#include "core/widgets/charts/chart_view.h"

#include <algorithm>
#include <cmath>

#include <pango/pangocairo.h>

#include "core/motion/frame_ticker.h"
#include "core/widgets/canvas.h"

namespace pexaro::charts {

namespace {

// Joins the runs into one string and styles each by its range of bytes. The caller owns the
// returned layout and must release it with g_object_unref.
PangoLayout* richLayout(cairo_t* cr, const RichText& text, double maxWidth, bool centred) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  std::string all;
  PangoAttrList* attrs = pango_attr_list_new();
  for (const auto& run : text) {
    // Pango counts attribute positions in bytes, as size() does, so text beyond ASCII keeps its
    // ranges.
    const auto start = static_cast<guint>(all.size());
    all += run.text;
    const auto end = static_cast<guint>(all.size());
    auto add = [&](PangoAttribute* a) {
      // The range must be set before the insertion, which orders attributes by their start and
      // takes ownership of them.
      a->start_index = start;
      a->end_index = end;
      pango_attr_list_insert(attrs, a);
    };
    // 257 spreads 8 bits over 16: 255 * 257 = 65535.
    add(pango_attr_foreground_new(static_cast<guint16>(run.colour.red() * 257),
                                  static_cast<guint16>(run.colour.green() * 257),
                                  static_cast<guint16>(run.colour.blue() * 257)));
    add(pango_attr_size_new(static_cast<int>(run.size * PANGO_SCALE)));
    add(pango_attr_weight_new(static_cast<PangoWeight>(run.weight)));
  }
  // Names the family alone; size and weight come from the attributes of each run.
  PangoFontDescription* font = pango_font_description_from_string("Poppins");
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, all.c_str(), static_cast<int>(all.size()));
  pango_layout_set_attributes(layout, attrs);
  // The layout holds its own reference to the list, so the local one is given up here.
  pango_attr_list_unref(attrs);
  // Without a positive width the layout keeps its natural width and breaks only at line breaks in
  // the text.
  if (maxWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
  return layout;
}

PangoLayout* axisLayout(cairo_t* cr, const std::string& text, const AxisTextStyle& style) {
  PangoLayout* layout =
      richLayout(cr, {TextRun{text, style.colour, style.size, style.weight}}, 0, false);
  // A line height of 0 or less keeps Pango's default spacing.
  if (style.lineHeight > 0)
    pango_layout_set_line_spacing(layout, static_cast<float>(style.lineHeight));
  return layout;
}

void layoutSize(PangoLayout* layout, double& w, double& h) {
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // The logical size, unlike the ink size, does not depend on which letters have ascenders or
  // descenders, so labels line up with each other.
  w = logical.width;
  h = logical.height;
}

void strokeDashedH(cairo_t* cr, double x0, double x1, double y, double width, Color colour,
                   Dash dash) {
  canvas::setColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The dashes are separate pieces of one path, stroked together below. When x1 is not right of x0
  // there are none, and nothing is drawn.
  for (const auto& [a, b] : dashSegments(x1 - x0, dash)) {
    cairo_move_to(cr, x0 + a, y);
    cairo_line_to(cr, x0 + b, y);
  }
  cairo_stroke(cr);
}

// Top corners rounded, bottom square.
void rodPath(cairo_t* cr, const Rect& r, double radius) {
  canvas::roundedRect(cr, r.x, r.y, r.w, r.h, canvas::Radii{radius, radius, 0, 0});
}

void fillVertical(cairo_t* cr, const Rect& r, Color bottom, Color top) {
  // The gradient runs upwards, so stop 0 is the bottom colour. The rect only places the gradient;
  // what gets filled is the path the caller has already built.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, r.bottom(), 0, r.y);
  cairo_pattern_add_color_stop_rgba(g, 0, bottom.redF(), bottom.greenF(), bottom.blueF(),
                                    bottom.opacity());
  cairo_pattern_add_color_stop_rgba(g, 1, top.redF(), top.greenF(), top.blueF(), top.opacity());
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context keeps its own reference to the pattern until the source is replaced.
  cairo_pattern_destroy(g);
}

void curvePath(cairo_t* cr, const std::vector<CubicSegment>& segments) {
  if (segments.empty()) return;
  cairo_move_to(cr, segments.front().from.x, segments.front().from.y);
  for (const auto& s : segments) cairo_curve_to(cr, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.to.x, s.to.y);
}

}  // namespace

std::string plainText(const RichText& text) {
  std::string out;
  for (const auto& r : text) out += r.text;
  return out;
}

// ---- ChartCanvas

ChartCanvas::ChartCanvas(double height) {
  // Without a window of its own the box draws into its parent's, which lets a tooltip reach beyond
  // the allocation.
  set_visible_window(false);
  set_above_child(true);
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::ENTER_NOTIFY_MASK);
  set_size_request(-1, static_cast<int>(std::ceil(height)));
  ownTicks_ = std::make_unique<WidgetTickerProvider>(*this);
  ticks_ = ownTicks_.get();
}

ChartCanvas::~ChartCanvas() = default;

// Built on first use because the views set curve_ and duration_ after this base constructor has
// run. An existing transition does not pick up later changes to those two fields.
ValueTransition& ChartCanvas::transition() {
  if (!transition_) {
    transition_ = std::make_unique<ValueTransition>(*ticks_, duration_, curve_);
    transition_->setSpans(spans_);
    transition_->onFrame([this] { queue_draw(); });
  }
  return *transition_;
}

// A transition is tied to the provider it was built with, so switching means building a new one
// and handing the data over. Only the address is kept: the given provider must outlive its use by
// the chart.
void ChartCanvas::useTicker(TickerProvider& ticks) {
  std::vector<double> from, to;
  bool running = false;
  if (transition_) {
    // Copied out, since the transition that owns the list is destroyed below.
    to = transition_->targets();
    running = transition_->animating();
    if (running) from = transition_->origins();
  }
  ticks_ = &ticks;
  transition_.reset();
  if (running) {
    // The first call on a new transition shows its data at once and the second animates, so a run
    // under way starts again from its origins.
    transition().setTargets(std::move(from));
    transition().setTargets(std::move(to));
  } else {
    transition().setTargets(std::move(to));
  }
}

bool ChartCanvas::animating() const {
  return transition_ && transition_->animating();
}

void ChartCanvas::setTargets(std::vector<double> targets) {
  // While the entry is held, new targets are parked and the latest call replaces earlier ones; the
  // transition keeps showing what it had.
  if (entry_ && !entry_->done()) {
    entryTargets_ = std::move(targets);
    return;
  }
  transition().setTargets(std::move(targets));
}

void ChartCanvas::holdEntryUntilSeen() {
  entry_ = std::make_unique<FirstSight>(*this, [this] {
    if (!entryTargets_) return;
    // Goes straight to the transition, past the parking check in setTargets().
    transition().setTargets(std::move(*entryTargets_));
    entryTargets_.reset();
  });
}

void ChartCanvas::changed() {
  // The index may mean another item, or none, in the new data.
  hovered_.reset();
  queue_draw();
}

void ChartCanvas::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  // Widens the clip by kOverflow on each side, the same margin paintTooltip() uses for its bounds;
  // without it a tooltip outside the allocation would be cut off. It is set after the base class
  // has done its own allocation.
  Gdk::Rectangle clip(allocation.get_x() - kOverflow, allocation.get_y() - kOverflow,
                      allocation.get_width() + 2 * kOverflow,
                      allocation.get_height() + 2 * kOverflow);
  set_clip(clip);
}

bool ChartCanvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint(cr->cobj(), get_allocated_width(), get_allocated_height());
  return false;
}

void ChartCanvas::paint(cairo_t* cr, double w, double h) {
  // Remembered so that hoverAt() tests against the geometry last painted.
  w_ = w;
  h_ = h;
  const Frame f = frame(w, h);
  cairo_save(cr);
  // Later steps paint over earlier ones: grid and labels, data, indicator, extra lines, and the
  // tooltip on top.
  paintFrame(cr, f);
  paintData(cr, f);
  if (hovered_) paintIndicator(cr, f, *hovered_);
  for (const auto& line : extraLines()) {
    const double y = f.axis.toY(line.y, f.plot);
    // toY() does not clamp, so lines beyond the axis are dropped here; the half pixel keeps those
    // exactly on an edge despite rounding.
    if (y < f.plot.y - 0.5 || y > f.plot.bottom() + 0.5) continue;
    strokeDashedH(cr, f.plot.x, f.plot.right(), y, line.width, line.colour, line.dash);
  }
  paintTooltip(cr, f, w, h);
  cairo_restore(cr);
}

void ChartCanvas::paintFrame(cairo_t* cr, const Frame& f) {
  const auto& va = valueAxisModel();
  const auto ticks = f.axis.ticks();
  if (gridStyle().shown) {
    for (double t : ticks) {
      // The half pixel centres a line of width 1 on one pixel row instead of blurring it over two:
      // 70.3 becomes 70.5.
      const double y = std::round(f.axis.toY(t, f.plot)) + 0.5;
      strokeDashedH(cr, f.plot.x, f.plot.right(), y, gridStyle().width, gridStyle().colour,
                    gridStyle().dash);
    }
  }
  if (f.axis.label) {
    for (double t : ticks) {
      PangoLayout* l = axisLayout(cr, f.axis.label(t), va.style);
      double lw, lh;
      layoutSize(l, lw, lh);
      const double y = f.axis.toY(t, f.plot);
      // Right-aligned, ending va.gap before the plot, and centred vertically on the value.
      cairo_move_to(cr, f.plot.x - va.gap - lw, y - lh / 2);
      pango_cairo_show_layout(cr, l);
      g_object_unref(l);
    }
  }
  const auto& cat = categoryModel();
  for (std::size_t i = 0; i < cat.labels.size(); ++i) {
    if (!cat.labels[i]) continue;
    const auto x = categoryX(f, i);
    // There may be more labels than categories; the view returns no x for the surplus.
    if (!x) continue;
    PangoLayout* l = axisLayout(cr, cat.labels[i]->text, cat.labels[i]->style);
    double lw, lh;
    layoutSize(l, lw, lh);
    cairo_move_to(cr, *x - lw / 2, f.plot.bottom() + cat.gap);
    pango_cairo_show_layout(cr, l);
    g_object_unref(l);
  }
}

void ChartCanvas::paintTooltip(cairo_t* cr, const Frame& f, double w, double h) {
  if (!hovered_) return;
  const RichText text = tooltipOf(*hovered_);
  const auto anchor = anchorOf(f, *hovered_);
  if (text.empty() || !anchor) return;
  const auto& st = tooltipStyle();
  // The padding is taken off first, so that wrapped text and padding together stay within
  // maxWidth.
  PangoLayout* l = richLayout(cr, text, st.maxWidth - 2 * st.padX, true);
  double lw, lh;
  layoutSize(l, lw, lh);
  // Centred lines inside a box as narrow as its longest line.
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(l, &ink, &logical);
  const double boxW = std::min(st.maxWidth, lw + 2 * st.padX);
  const double boxH = lh + 2 * st.padY;
  // In chart coordinates, where the allocation starts at 0, 0.
  const Rect bounds{-kOverflow, -kOverflow, w + 2.0 * kOverflow, h + 2.0 * kOverflow};
  const Rect box = placeTooltip(*anchor, boxW, boxH, st.gap, bounds);
  canvas::roundedRect(cr, box.x, box.y, box.w, box.h, st.radius);
  canvas::setColour(cr, st.background);
  cairo_fill(cr);
  // Pango centres the lines within the wrap width, not within the box, and logical.x is the offset
  // that causes. With a wrap width of 200 and a longest line of 80 it is 60, which is taken back
  // here.
  cairo_move_to(cr, box.x + (box.w - lw) / 2 - logical.x, box.y + st.padY);
  pango_cairo_show_layout(cr, l);
  g_object_unref(l);
}

void ChartCanvas::hoverAt(double x, double y) {
  // Before the first paint there is no stored size, so the allocation serves instead.
  const Frame f = frame(w_ > 0 ? w_ : get_allocated_width(), h_ > 0 ? h_ : get_allocated_height());
  const auto index = hit(f, {x, y});
  // Pointer motion within the same item causes no redraw.
  if (index != hovered_) {
    hovered_ = index;
    queue_draw();
  }
}

void ChartCanvas::clearHover() {
  if (!hovered_) return;
  hovered_.reset();
  queue_draw();
}

std::string ChartCanvas::tooltipText() const {
  if (!hovered_) return {};
  return plainText(tooltipOf(*hovered_));
}

bool ChartCanvas::on_motion_notify_event(GdkEventMotion* event) {
  hoverAt(event->x, event->y);
  return false;
}

bool ChartCanvas::on_leave_notify_event(GdkEventCrossing* event) {
  // GDK_NOTIFY_INFERIOR means the pointer went into a child window and is still within the chart.
  if (event->detail != GDK_NOTIFY_INFERIOR) clearHover();
  return false;
}

// ---- BarChartView

BarChartView::BarChartView(BarChartModel model, double height) : ChartCanvas(height) {
  // Curve and duration must be in place before setModel(), whose first call builds the transition
  // with them.
  curve_ = model.curve;
  // One run as long as the slowest part; each value keeps to its own share of it.
  duration_ = model.duration;
  // A line without its own duration leaves the maximum as it is. Bars of 300 ms and a line of 600
  // ms give a run of 600 ms, of which setModel() assigns the bars 0.5.
  for (const auto& line : model.lines)
    duration_ = std::max(duration_, line.duration.value_or(duration_));
  const bool grow = model.growIn;
  if (grow) {
    // A zeroed copy of the same shape, so each value later grows from its own zero. The axis keeps
    // its real maximum and interval and therefore stands still during the entry.
    BarChartModel empty = model;
    for (auto& g : empty.groups)
      for (auto& r : g.rods) {
        r.value = 0;
        // Rods without a background stay without one, rather than gaining an empty one.
        if (r.background) r.background = 0;
      }
    for (auto& line : empty.lines) std::fill(line.values.begin(), line.values.end(), 0.0);
    setModel(std::move(empty));
    // Must follow the zeroed model, which has to reach the transition directly; the real model set
    // below is then parked.
    holdEntryUntilSeen();
  }
  setModel(std::move(model));
}

void BarChartView::setModel(BarChartModel model) {
  model_ = std::move(model);
  // The cache is keyed by progress and width alone, and both can be unchanged under a new model.
  shownValid_ = false;
  // The order is a contract with shownGroups(): axis maximum, interval, then a value and a
  // background for each rod, then the values of each line.
  std::vector<double> targets{model_.valueAxis.axis.max, model_.valueAxis.axis.interval};
  // At least 1, so a zero duration does not divide by zero below.
  const double full = std::max<double>(1, duration_.count());
  const double bars = std::min(1.0, model_.duration.count() / full);
  for (const auto& g : model_.groups)
    for (const auto& r : g.rods) {
      targets.push_back(r.value);
      // A missing background still takes a slot, which keeps two entries per rod.
      targets.push_back(r.background.value_or(0));
    }
  // The axis pair shares the span of the bars, so scale and bars move together.
  spans_.assign(targets.size(), bars);
  for (const auto& line : model_.lines) {
    targets.insert(targets.end(), line.values.begin(), line.values.end());
    const double span = line.duration ? std::min(1.0, line.duration->count() / full) : bars;
    spans_.insert(spans_.end(), line.values.size(), span);
  }
  // transition() passes spans_ on only when it builds the object; an existing one has to be told
  // here.
  transition().setSpans(spans_);
  setTargets(std::move(targets));
  changed();
}

// Overlays the blended numbers on the model's groups and caches the result, since one paint asks
// for it several times. The returned reference shows new contents after the next rebuild. The
// const_cast is there because transition() may have to build its object.
const std::vector<BarGroup>& BarChartView::shownGroups(ValueAxis* axis, double width) const {
  auto& t = const_cast<BarChartView*>(this)->transition();
  const double progress = t.progress();
  if (shownValid_ && progress == shownProgress_ && width == shownWidth_) {
    if (axis) *axis = shownAxis_;
    return shown_;
  }
  shown_ = model_.groups;
  if (model_.rodWidth) {
    // A width function overrides the widths in the model, and the radius follows: 12 wide with
    // factor 0.5 gives 6, or 4 under a cap of 4.
    const double rw = model_.rodWidth(width);
    for (auto& g : shown_)
      for (auto& r : g.rods) {
        r.width = rw;
        r.topRadius = model_.topRadiusFactor * rw;
        if (model_.topRadiusCap > 0) r.topRadius = std::min(r.topRadius, model_.topRadiusCap);
      }
  }
  const auto now = t.current();
  shownAxis_ = model_.valueAxis.axis;
  if (now.size() >= 2) {
    shownAxis_.max = now[0];
    shownAxis_.interval = now[1];
  }
  // Skips the axis pair; from here k walks the list exactly as setModel() wrote it.
  std::size_t k = 2;
  for (auto& g : shown_)
    for (auto& r : g.rods) {
      if (k < now.size()) r.value = now[k];
      if (r.background && k + 1 < now.size()) r.background = now[k + 1];
      // Advances past the background slot even for a rod that has none.
      k += 2;
    }
  shownLines_.clear();
  for (const auto& line : model_.lines) {
    // Starts from the model's values, which remain wherever the blended list is too short.
    std::vector<double> values = line.values;
    for (auto& v : values)
      if (k < now.size()) v = now[k++];
    shownLines_.push_back(std::move(values));
  }
  shownProgress_ = progress;
  shownWidth_ = width;
  shownValid_ = true;
  if (axis) *axis = shownAxis_;
  return shown_;
}

ChartCanvas::Frame BarChartView::frame(double w, double h) const {
  Frame f;
  f.axis = model_.valueAxis.axis;
  // Replaces the model's axis with the blended one, so grid and labels move along with the bars.
  shownGroups(&f.axis, w);
  const double left = model_.valueAxis.reserved + model_.valueAxis.gap;
  const double top = model_.valueAxis.style.size;  // room for the top label
  f.plot =
      Rect{left, top, std::max(0.0, w - left), std::max(0.0, h - top - model_.categories.height)};
  return f;
}

std::vector<RodBox> BarChartView::boxes(const Frame& f) const {
  // The plot reaches the right edge of the chart, so right() gives back the width passed to
  // frame() and the cached groups can be reused.
  return layoutBars(shownGroups(nullptr, f.plot.right()), f.axis, f.plot);
}

std::vector<RodBox> BarChartView::rodsAt(double w, double h) const {
  return boxes(frame(w, h));
}

std::vector<std::vector<Point>> BarChartView::linePoints(const Frame& f) const {
  std::vector<double> widths;
  // This call has to come before shownLines_ is read below, because it is what refills those
  // values.
  for (const auto& g : shownGroups(nullptr, f.plot.right())) widths.push_back(g.width());
  const auto centres = spaceAroundCentres(f.plot.x, f.plot.w, widths);
  std::vector<std::vector<Point>> out;
  for (const auto& values : shownLines_) {
    std::vector<Point> pts;
    // Point i sits at the centre of group i, and values beyond the last group are dropped. Unlike
    // bars, the points are not clamped to the axis.
    for (std::size_t i = 0; i < values.size() && i < centres.size(); ++i)
      pts.push_back(Point{centres[i], f.axis.toY(values[i], f.plot)});
    out.push_back(std::move(pts));
  }
  return out;
}

std::vector<std::vector<Point>> BarChartView::linesAt(double w, double h) const {
  return linePoints(frame(w, h));
}

void BarChartView::paintData(cairo_t* cr, const Frame& f) {
  const auto& groups = shownGroups(nullptr, f.plot.right());
  const auto all = layoutBars(groups, f.axis, f.plot);
  // All backgrounds go first, so that none covers a neighbouring bar where rods overlap.
  for (const auto& b : all) {
    const auto& rod = groups[b.group].rods[b.rod];
    if (b.background && b.background->h > 0) {
      rodPath(cr, *b.background, rod.topRadius);
      canvas::setColour(cr, rod.backgroundColour);
      cairo_fill(cr);
    }
  }
  for (const auto& b : all) {
    const auto& rod = groups[b.group].rods[b.rod];
    if (b.bar.h <= 0) continue;
    rodPath(cr, b.bar, rod.topRadius);
    fillVertical(cr, b.bar, rod.bottom, rod.top);
  }
  const auto lines = linePoints(f);
  for (std::size_t i = 0; i < lines.size() && i < model_.lines.size(); ++i) {
    const BarLine& style = model_.lines[i];
    const auto segments = smoothCurve(lines[i], style.smoothness);
    // Fewer than two points give no segments, so there is nothing to stroke.
    if (segments.empty()) continue;
    cairo_save(cr);
    curvePath(cr, segments);
    if (style.dash) {
      // Cairo measures these dashes along the curve, whereas dashSegments() handles straight
      // horizontal lines.
      const double dashes[] = {style.dash->on, style.dash->off};
      cairo_set_dash(cr, dashes, 2, 0);
    }
    cairo_set_line_width(cr, style.width);
    // Round caps would extend each dash into the gaps by half the line width at both ends.
    cairo_set_line_cap(cr, style.dash ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    canvas::setColour(cr, style.colour);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

std::optional<std::size_t> BarChartView::hit(const Frame& f, Point p) const {
  const auto all = boxes(f);
  // The result is a position in the flat list of boxes, the same index that anchorOf() and
  // tooltipOf() take.
  const auto i = hitRod(all, p, model_.touchThreshold);
  if (!i) return std::nullopt;
  return *i;
}

std::optional<Point> BarChartView::anchorOf(const Frame& f, std::size_t index) const {
  const auto all = boxes(f);
  if (index >= all.size()) return std::nullopt;
  const auto& r = all[index].bar;
  // The upper edge of the bar; for a negative value that is the base line.
  return Point{r.x + r.w / 2, r.y};
}

RichText BarChartView::tooltipOf(std::size_t index) const {
  if (!model_.tooltip) return {};
  // Counts rods in the order layoutBars() emits them, to turn the flat index back into a pair.
  // With groups of 2 and 3 rods, index 3 is group 1, rod 1.
  std::size_t k = 0;
  for (std::size_t g = 0; g < model_.groups.size(); ++g)
    for (std::size_t r = 0; r < model_.groups[g].rods.size(); ++r, ++k)
      if (k == index) return model_.tooltip(g, r);
  return {};
}

std::optional<double> BarChartView::categoryX(const Frame& f, std::size_t index) const {
  if (index >= model_.groups.size()) return std::nullopt;
  std::vector<double> widths;
  for (const auto& g : shownGroups(nullptr, f.plot.right())) widths.push_back(g.width());
  // The same spacing as in layoutBars(), so a label stays under its group.
  return spaceAroundCentres(f.plot.x, f.plot.w, widths)[index];
}

// ---- LineChartView

LineChartView::LineChartView(LineChartModel model, double height) : ChartCanvas(height) {
  // Needed before the first setModel(), which builds the transition from these two.
  curve_ = model.curve;
  duration_ = model.duration;
  if (model.growIn) {
    // Same number of values, all zero, so that each point rises to its own target; the axis
    // maximum is left at its final value.
    LineChartModel empty = model;
    std::fill(empty.values.begin(), empty.values.end(), 0.0);
    setModel(std::move(empty));
    // Held after the zeroed model is shown, so that the real one below waits as parked targets.
    holdEntryUntilSeen();
  }
  setModel(std::move(model));
}

void LineChartView::setModel(LineChartModel model) {
  model_ = std::move(model);
  // Entry 0 is the axis maximum and value i follows at i + 1; frame() and points() rely on that
  // shift. The interval is not blended here.
  std::vector<double> targets{model_.valueAxis.axis.max};
  targets.insert(targets.end(), model_.values.begin(), model_.values.end());
  setTargets(std::move(targets));
  changed();
}

ChartCanvas::Frame LineChartView::frame(double w, double h) const {
  Frame f;
  f.axis = model_.valueAxis.axis;
  const auto now = const_cast<LineChartView*>(this)->transition().current();
  if (!now.empty()) f.axis.max = now[0];
  const double left = model_.valueAxis.reserved + model_.valueAxis.gap;
  double dot = 0;
  // The largest dot decides the margins, so that a dot on the top or right edge of the plot fits.
  // Radius 4 with a ring of 2 gives 6, hence at least 7 above and 8 on the right.
  for (const auto& d : model_.dots) dot = std::max(dot, d.radius + d.ringWidth);
  const double top = std::max(model_.valueAxis.style.size, dot + 1);
  const double right = dot + 2;
  f.plot = Rect{left, top, std::max(0.0, w - left - right),
                std::max(0.0, h - top - model_.categories.height)};
  return f;
}

std::vector<Point> LineChartView::points(const Frame& f) const {
  const auto now = const_cast<LineChartView*>(this)->transition().current();
  std::vector<Point> out;
  const std::size_t n = model_.values.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Falls back to the model's own value if the blended list is shorter.
    const double v = i + 1 < now.size() ? now[i + 1] : model_.values[i];
    const double x =
        n < 2 ? f.plot.x + f.plot.w / 2
              : f.plot.x + f.plot.w * static_cast<double>(i) / static_cast<double>(n - 1);
    // Clamped, so points stay within the plot while values and axis move; axis.min must not exceed
    // axis.max.
    out.push_back({x, f.axis.toY(std::clamp(v, f.axis.min, f.axis.max), f.plot)});
  }
  return out;
}

std::vector<Point> LineChartView::pointsAt(double w, double h) const {
  return points(frame(w, h));
}

void LineChartView::paintData(cairo_t* cr, const Frame& f) {
  const auto pts = points(f);
  if (pts.empty()) return;
  const auto segments = smoothCurve(pts, model_.smoothness);
  // A single point has no curve, but its dot is still drawn further down.
  if (!segments.empty()) {
    // Area under the line.
    curvePath(cr, segments);
    // Extends the curve down to the plot's bottom and back under the first point, which closes the
    // area. Filling consumes this path, so the line has to build it again.
    cairo_line_to(cr, pts.back().x, f.plot.bottom());
    cairo_line_to(cr, pts.front().x, f.plot.bottom());
    cairo_close_path(cr);
    // The gradient spans the plot rather than the area, so a given height has the same colour
    // whatever the data.
    fillVertical(cr, Rect{f.plot.x, f.plot.y, f.plot.w, f.plot.h}, model_.areaBottom,
                 model_.areaTop);
    // The line.
    curvePath(cr, segments);
    // Runs horizontally from the first point to the last; the y coordinates play no part.
    cairo_pattern_t* g = cairo_pattern_create_linear(pts.front().x, 0, pts.back().x, 0);
    const Color a = model_.lineStart, b = model_.lineEnd;
    cairo_pattern_add_color_stop_rgba(g, 0, a.redF(), a.greenF(), a.blueF(), a.opacity());
    cairo_pattern_add_color_stop_rgba(g, 1, b.redF(), b.greenF(), b.blueF(), b.opacity());
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, model_.lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  }
  // Dots are matched to points by index, and points beyond the list get none.
  for (std::size_t i = 0; i < pts.size() && i < model_.dots.size(); ++i) {
    const auto& d = model_.dots[i];
    if (d.ringWidth > 0) {
      // A larger disc underneath; the dot painted over it leaves ringWidth visible as the ring.
      cairo_arc(cr, pts[i].x, pts[i].y, d.radius + d.ringWidth, 0, 2 * M_PI);
      canvas::setColour(cr, d.ring);
      cairo_fill(cr);
    }
    cairo_arc(cr, pts[i].x, pts[i].y, d.radius, 0, 2 * M_PI);
    canvas::setColour(cr, d.fill);
    cairo_fill(cr);
  }
}

void LineChartView::paintIndicator(cairo_t* cr, const Frame& f, std::size_t index) {
  const auto pts = points(f);
  // Guards against an index that no longer fits the points.
  if (index >= pts.size()) return;
  canvas::setColour(cr, model_.indicator);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, pts[index].x, pts[index].y);
  cairo_line_to(cr, pts[index].x, f.plot.bottom());
  cairo_stroke(cr);
}

std::optional<std::size_t> LineChartView::hit(const Frame& f, Point p) const {
  // Accepts the row of category labels and a strip of kOverflow above the plot as well. Within
  // that band only the horizontal distance decides, so the pointer need not be near the line.
  if (p.y < f.plot.y - kOverflow || p.y > f.plot.bottom() + model_.categories.height)
    return std::nullopt;
  return nearestByX(points(f), p.x, model_.touchWithin);
}

std::optional<Point> LineChartView::anchorOf(const Frame& f, std::size_t index) const {
  const auto pts = points(f);
  if (pts.empty()) return std::nullopt;
  // An index past the end falls back to the last point, as in tooltipOf(), so anchor and text
  // agree.
  return pts[std::min(index, pts.size() - 1)];
}

RichText LineChartView::tooltipOf(std::size_t index) const {
  if (!model_.tooltip || model_.values.empty()) return {};
  return model_.tooltip(std::min(index, model_.values.size() - 1));
}

std::optional<double> LineChartView::categoryX(const Frame& f, std::size_t index) const {
  const auto pts = points(f);
  if (index >= pts.size()) return std::nullopt;
  // Labels sit under the points themselves, one category for each value.
  return pts[index].x;
}

}  // namespace pexaro::charts
