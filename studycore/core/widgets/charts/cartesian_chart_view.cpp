/*
 * Paints a category chart and turns pointer input into changes of its state, while the geometry
 * itself comes from `chart_`. Painting and input handling each ask `chart_` for a fresh layout, so
 * hits are tested against the same rules that place the drawing. Input handlers change the chart
 * and then queue a redraw; `paint` reads the state back and draws legend, grid, columns, lines,
 * labels and tooltip, in that order. Text goes through one cache of Pango layouts, used for
 * measuring as well as drawing. The intro runs beside this: a controller feeds its progress into
 * the chart, and each value queues another frame.
 */
#include "core/widgets/charts/cartesian_chart_view.h"

#include <algorithm>
#include <cmath>

#include <pango/pangocairo.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/canvas.h"

namespace pexaro::charts {

namespace {

constexpr double kCartesianTapSlop = 4;  // pixels a press may move and still be a tap
constexpr double kCartesianWheelZoom = 1.2;
constexpr Color kCartesianHiddenText{0xFF5A5A5A};
constexpr Color kCartesianTooltipFill{0xF01B1B22};
constexpr Color kCartesianTooltipBorder{0xFF34343E};

// Offsets from `dashSegments` count from the line's start, so `x0` is added to each. The dashes
// gather in one path and are stroked once. Callers pass a `y` ending in .5, which makes the
// 1-pixel line fill a single pixel row instead of blurring over two.
void cartesianDashedH(cairo_t* cr, double x0, double x1, double y, Color colour, Dash dash) {
  canvas::setColour(cr, colour);
  cairo_set_line_width(cr, 1);
  for (const auto& [a, b] : dashSegments(x1 - x0, dash)) {
    cairo_move_to(cr, x0 + a, y);
    cairo_line_to(cr, x0 + b, y);
  }
  cairo_stroke(cr);
}

void cartesianDashedV(cairo_t* cr, double x, double y0, double y1, Color colour, Dash dash) {
  canvas::setColour(cr, colour);
  cairo_set_line_width(cr, 1);
  for (const auto& [a, b] : dashSegments(y1 - y0, dash)) {
    cairo_move_to(cr, x, y0 + a);
    cairo_line_to(cr, x, y0 + b);
  }
  cairo_stroke(cr);
}

}  // namespace

CartesianChartView::CartesianChartView(CartesianModel model, double height) {
  set_visible_window(false);
  // An event box without a visible window paints nothing of its own, so the parent's background
  // shows through. Motion, scroll and touch events arrive only if they are asked for here.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
             Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::TOUCH_MASK);
  set_size_request(-1, static_cast<int>(std::ceil(height)));
  // The context must exist before `setModel` below: the measure callback reaches it through
  // `textWidth` and `text`.
  pango_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
  chart_.setMeasure(
      [this](const std::string& s, const ChartTextStyle& style) { return textWidth(s, style); });
  ownTicks_ = std::make_unique<WidgetTickerProvider>(*this);
  ticks_ = ownTicks_.get();
  pinch_ = Gtk::GestureZoom::create(*this);
  // The first finger of a touchscreen also comes as a pointer press, which this widget's own
  // handlers take before the bubbling phase: the pinch sees the touches first.
  pinch_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  pinch_->signal_begin().connect([this](GdkEventSequence*) {
    pinchScale_ = 1;
    // Two fingers are a pinch, not a drag or a tap of the first one.
    pressed_ = dragging_ = false;
  });
  pinch_->signal_scale_changed().connect([this](double scale) {
    // The gesture reports its scale relative to where the pinch began, while `zoomAt` wants the
    // change since the last call. A report of 1.5 followed by 1.8 therefore zooms by 1.8 / 1.5 =
    // 1.2. The checks for values above 0 keep the division valid.
    if (!chart_.model().zoomable || !(pinchScale_ > 0) || !(scale > 0)) return;
    double cx = 0, cy = 0;
    if (!pinch_->get_bounding_box_center(cx, cy)) cx = get_allocated_width() / 2.0;
    chart_.zoomAt(layoutNow(), cx, scale / pinchScale_);
    pinchScale_ = scale;
    queue_draw();
  });
  setModel(std::move(model));
  // Comes last because its callback starts the intro, which needs `ticks_` and takes its length
  // from the model.
  entry_ = std::make_unique<FirstSight>(*this, [this] { startIntro(); });
}

CartesianChartView::~CartesianChartView() {
  for (auto& [key, layout] : layouts_) g_object_unref(layout);
  if (pango_) g_object_unref(pango_);
}

// Leaves the intro's controller alone: `introStarted_` stays as it was, so new data does not
// replay the intro.
void CartesianChartView::setModel(CartesianModel model) {
  chart_.setModel(std::move(model));
  queue_draw();
}

// Drops the running controller before starting another, since a controller is bound to the ticker
// it was built with. Clearing `introStarted_` lets `startIntro` run again, here at once and
// without waiting for the first sight. The ticker is not owned and must outlive its use here.
void CartesianChartView::useTicker(TickerProvider& ticks) {
  ticks_ = &ticks;
  intro_.reset();
  introStarted_ = false;
  startIntro();
}

void CartesianChartView::startIntro() {
  if (introStarted_) return;
  introStarted_ = true;
  intro_ = std::make_unique<AnimationController>(*ticks_, chart_.introLength());
  intro_->signalValue().connect([this] {
    chart_.setIntro(intro_->value());
    queue_draw();
  });
  chart_.setIntro(0);
  intro_->forward(0.0);
  // Reads the value back after the start, so that chart and controller agree before the first
  // signal arrives.
  chart_.setIntro(intro_->value());
}

bool CartesianChartView::animating() const {
  return intro_ && intro_->isAnimating();
}

// The returned layout is borrowed from the cache, and a later call may empty that cache, so use it
// before calling `text` again. The key holds size, weight and string but no colour: colour is set
// on the cairo context when drawing, so a text shown in two colours shares one layout.
PangoLayout* CartesianChartView::text(const std::string& s, const ChartTextStyle& style) const {
  const std::string key = std::to_string(style.size) + "|" + std::to_string(style.weight) + "|" + s;
  auto it = layouts_.find(key);
  if (it != layouts_.end()) return it->second;
  PangoLayout* layout = pango_layout_new(pango_);
  PangoFontDescription* font = pango_font_description_from_string("Poppins");
  pango_font_description_set_size(font, static_cast<int>(style.size * PANGO_SCALE));
  pango_font_description_set_weight(font, static_cast<PangoWeight>(style.weight));
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, s.c_str(), static_cast<int>(s.size()));
  // A chart holds a few dozen distinct texts; a zoom sweep must not grow this without end.
  if (layouts_.size() > 512) {
    for (auto& [k, l] : layouts_) g_object_unref(l);
    layouts_.clear();
  }
  // Stored only after the possible clearing, so the layout being returned survives it.
  layouts_.emplace(key, layout);
  return layout;
}

// The chart measures with the same layouts that `paint` shows, so the legend boxes it computes fit
// the drawn text.
double CartesianChartView::textWidth(const std::string& s, const ChartTextStyle& style) const {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(text(s, style), nullptr, &logical);
  return logical.width;
}

CartesianLayout CartesianChartView::layoutNow() const {
  return chart_.layout(get_allocated_width(), get_allocated_height());
}

bool CartesianChartView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint(cr->cobj(), get_allocated_width(), get_allocated_height());
  return false;
}

void CartesianChartView::paint(cairo_t* cr, double w, double h) {
  const auto& m = chart_.model();
  const CartesianLayout l = chart_.layout(w, h);
  cairo_save(cr);
  auto show = [&](const std::string& s, const ChartTextStyle& style, Color colour, double x,
                  double y) {
    PangoLayout* layout = text(s, style);
    pango_cairo_update_layout(cr, layout);
    canvas::setColour(cr, colour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
  };
  auto extent = [&](const std::string& s, const ChartTextStyle& style) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(text(s, style), nullptr, &logical);
    return logical;
  };
  // Legend.
  for (const auto& item : l.legend) {
    const auto& s = m.series[item.series];
    const double iy = item.box.y + (item.box.h - m.legendIcon) / 2;
    const Color icon = item.hidden ? s.colour.withOpacity(0.3) : s.colour;
    if (s.kind == SeriesKind::stackedColumn) {
      canvas::roundedRect(cr, item.box.x, iy, m.legendIcon, m.legendIcon, 2);
      canvas::setColour(cr, icon);
      cairo_fill(cr);
    } else {
      canvas::setColour(cr, icon);
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, item.box.x, iy + m.legendIcon / 2);
      cairo_line_to(cr, item.box.x + m.legendIcon, iy + m.legendIcon / 2);
      cairo_stroke(cr);
      cairo_arc(cr, item.box.x + m.legendIcon / 2, iy + m.legendIcon / 2, 2.5, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    const auto ext = extent(s.name, m.legendStyle);
    show(s.name, m.legendStyle, item.hidden ? kCartesianHiddenText : m.legendStyle.colour,
         item.box.x + m.legendIcon + 5, item.box.y + (item.box.h - ext.height) / 2);
    if (item.hidden) {
      canvas::setColour(cr, kCartesianHiddenText);
      cairo_set_line_width(cr, 1);
      const double ty = item.box.y + item.box.h / 2 + 0.5;
      cairo_move_to(cr, item.box.x + m.legendIcon + 5, ty);
      cairo_line_to(cr, item.box.right(), ty);
      cairo_stroke(cr);
    }
  }
  // Without categories only the legend is drawn. The early return needs its own restore to balance
  // the save at the top.
  if (m.categories.empty()) {
    cairo_restore(cr);
    return;
  }
  // Grid and value labels.
  for (double t : l.axis.ticks()) {
    // Rounding and adding 0.5 centres the line on a pixel row: 41.3 becomes 41.5, which covers 41
    // to 42.
    const double y = std::round(l.axis.toY(t, l.plot)) + 0.5;
    cartesianDashedH(cr, l.plot.x, l.plot.right(), y, m.gridColour, m.gridDash);
    if (l.axis.label) {
      const std::string s = l.axis.label(t);
      const auto ext = extent(s, m.valueStyle);
      // Right-aligned: the text's width is subtracted so that each label ends 4 pixels left of the
      // plot.
      show(s, m.valueStyle, m.valueStyle.colour, l.plot.x - 4 - ext.width, y - ext.height / 2.0);
    }
  }
  // Data, kept inside the plot's columns while zoomed.
  cairo_save(cr);
  // The clip limits only x and spans the full height, so a marker at the plot's top edge is not
  // cut off.
  cairo_rectangle(cr, l.plot.x, 0, l.plot.w, h);
  cairo_clip(cr);
  for (const auto& c : l.columns) {
    if (c.box.h <= 0) continue;
    canvas::roundedRect(cr, c.box.x, c.box.y, c.box.w, c.box.h,
                        canvas::Radii{c.topRadius, c.topRadius, 0, 0});
    canvas::setColour(cr, c.colour);
    cairo_fill(cr);
  }
  cairo_save(cr);
  // Uncovers lines and markers from left to right during the intro: with a plot 300 wide and
  // `lineReveal` at 0.4, the first 120 pixels show. Clips intersect and can only be undone by a
  // restore, hence the separate save. The columns are already drawn and stay unaffected.
  cairo_rectangle(cr, l.plot.x, 0, l.plot.w * l.lineReveal, h);
  cairo_clip(cr);
  for (const auto& [s, runs] : l.lines) {
    const auto& series = m.series[s];
    cairo_save(cr);
    if (series.dash) {
      const double dashes[] = {series.dash->on, series.dash->off};
      cairo_set_dash(cr, dashes, 2, 0);
    }
    cairo_set_line_width(cr, series.lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    canvas::setColour(cr, series.colour);
    for (const auto& run : runs) {
      if (run.empty()) continue;
      // Each run starts its own subpath, so one stroke draws them all and the gaps stay open. A
      // run of a single point strokes nothing; only a marker can show it.
      cairo_move_to(cr, run.front().x, run.front().y);
      for (std::size_t i = 1; i < run.size(); ++i) cairo_line_to(cr, run[i].x, run[i].y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  for (const auto& mk : l.markers) {
    const auto& series = m.series[mk.series];
    // The border rings the marker from outside, so its fill keeps the full size.
    const double r = series.markerSize / 2;
    // Two filled discs, the larger first. With size 5 and border 1.5 the radii are 4 and then 2.5.
    cairo_arc(cr, mk.at.x, mk.at.y, r + series.markerBorderWidth, 0, 2 * M_PI);
    canvas::setColour(cr, series.markerBorder);
    cairo_fill(cr);
    cairo_arc(cr, mk.at.x, mk.at.y, r, 0, 2 * M_PI);
    canvas::setColour(cr, series.colour);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_restore(cr);
  // Category labels between the ticks; an edge label may reach a little past the plot.
  cairo_save(cr);
  cairo_rectangle(cr, std::max(0.0, l.plot.x - 20), 0, w, h);
  cairo_clip(cr);
  for (const auto& lab : l.labels) {
    const auto& s = m.categories[lab.category];
    const auto ext = extent(s, m.categoryStyle);
    show(s, m.categoryStyle, m.categoryStyle.colour, lab.x - ext.width / 2.0, l.plot.bottom() + 5);
  }
  cairo_restore(cr);
  paintTooltip(cr, l);
  cairo_restore(cr);
}

void CartesianChartView::paintTooltip(cairo_t* cr, const CartesianLayout& l) {
  const auto tracked = chart_.tracked();
  if (!tracked || !(l.slot > 0)) return;
  // Centre of the tracked slot. Category 5 with the window starting at 2 and slots 30 wide lies (5
  // - 2 + 0.5) * 30 = 105 pixels into the plot. A category panned or zoomed out of view fails the
  // next check and draws nothing, yet remains tracked.
  const double x = l.plot.x + (static_cast<double>(*tracked) - chart_.windowStart() + 0.5) * l.slot;
  if (x < l.plot.x || x > l.plot.right()) return;
  const auto& m = chart_.model();
  cartesianDashedV(cr, std::round(x) + 0.5, l.plot.y, l.plot.bottom(), m.trackColour, m.trackDash);
  const TooltipContent content = chart_.trackedTooltip();
  if (content.empty()) return;
  const ChartTextStyle titleStyle{Color(0xFFFFFFFF), 11, 700};
  const ChartTextStyle lineStyle{Color(0xFFE0E0E0), 10.5, 400};
  constexpr double kPad = 9, kDot = 7, kDotGap = 6, kLineGap = 3;
  double w = 0, h = 0;
  // Heights are recorded in drawing order, title first if there is one, then the lines. The
  // drawing pass walks them with `k`, so both passes must visit the same texts in the same order.
  std::vector<PangoRectangle> ext;
  if (!content.title.empty()) {
    PangoRectangle r;
    pango_layout_get_pixel_extents(text(content.title, titleStyle), nullptr, &r);
    w = std::max<double>(w, r.width);
    h += r.height;
    ext.push_back(r);
  }
  for (const auto& line : content.lines) {
    PangoRectangle r;
    pango_layout_get_pixel_extents(text(line.text, lineStyle), nullptr, &r);
    w = std::max(w, kDot + kDotGap + r.width);
    // The gap precedes every line, even the first one without a title, and the drawing pass adds
    // it likewise. A title 14 high and two lines of 13 give 14 + 2 * (3 + 13) = 46, and 64 with
    // the padding.
    h += kLineGap + r.height;
    ext.push_back(r);
  }
  const Rect box =
      CartesianChart::placeTrackTooltip(x, w + 2 * kPad, h + 2 * kPad, l.plot, l.width);
  canvas::roundedRect(cr, box.x, box.y, box.w, box.h, 8);
  canvas::setColour(cr, kCartesianTooltipFill);
  // Keeps the path so that the border can stroke the same outline.
  cairo_fill_preserve(cr);
  canvas::setColour(cr, kCartesianTooltipBorder);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  double y = box.y + kPad;
  std::size_t k = 0;
  if (!content.title.empty()) {
    PangoLayout* layout = text(content.title, titleStyle);
    pango_cairo_update_layout(cr, layout);
    canvas::setColour(cr, titleStyle.colour);
    cairo_move_to(cr, box.x + kPad, y);
    pango_cairo_show_layout(cr, layout);
    y += ext[k++].height;
  }
  for (const auto& line : content.lines) {
    y += kLineGap;
    const double lh = ext[k++].height;
    cairo_arc(cr, box.x + kPad + kDot / 2, y + lh / 2, kDot / 2, 0, 2 * M_PI);
    canvas::setColour(cr, line.dot);
    cairo_fill(cr);
    PangoLayout* layout = text(line.text, lineStyle);
    pango_cairo_update_layout(cr, layout);
    canvas::setColour(cr, lineStyle.colour);
    cairo_move_to(cr, box.x + kPad + kDot + kDotGap, y);
    pango_cairo_show_layout(cr, layout);
    y += lh;
  }
}

void CartesianChartView::tapAt(double x, double y) {
  const auto result = chart_.tap(layoutNow(), {x, y});
  queue_draw();
  // The callback runs last and reads from `result`, which holds its own copy of the column, so it
  // may replace the model.
  if (result.column && onColumnTap_) onColumnTap_(result.column->series, result.column->category);
}

void CartesianChartView::wheelAt(double x, double steps) {
  if (!chart_.model().zoomable) return;
  // Steps multiply: -2 gives 1.2 * 1.2 = 1.44, closer, and 1 gives about 0.83, further out.
  chart_.zoomAt(layoutNow(), x, std::pow(kCartesianWheelZoom, -steps));
  queue_draw();
}

void CartesianChartView::dragBy(double dx) {
  if (!chart_.model().zoomable) return;
  chart_.panBy(layoutNow(), dx);
  queue_draw();
}

bool CartesianChartView::on_button_press_event(GdkEventButton* event) {
  // GTK sends extra double and triple press events besides the ordinary ones; the type check
  // ignores them, so each physical press counts once.
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
  pressed_ = true;
  dragging_ = false;
  pressX_ = lastX_ = event->x;
  pressY_ = event->y;
  return true;
}

bool CartesianChartView::on_motion_notify_event(GdkEventMotion* event) {
  if (!pressed_ || pinch_->is_recognized()) return false;
  // Movement in either direction beyond the slop starts a drag, though only x pans. `lastX_` still
  // holds the press position then, so the first pan covers the whole distance moved and the
  // content does not lag behind the pointer.
  if (!dragging_ && chart_.model().zoomable &&
      std::hypot(event->x - pressX_, event->y - pressY_) > kCartesianTapSlop)
    dragging_ = true;
  if (dragging_) {
    dragBy(event->x - lastX_);
    lastX_ = event->x;
  }
  return dragging_;
}

bool CartesianChartView::on_button_release_event(GdkEventButton* event) {
  // A pinch clears `pressed_` when it begins, so lifting the fingers afterwards does not count as
  // a tap.
  if (event->button != 1 || !pressed_) return false;
  pressed_ = false;
  // A release may lie up to 8 pixels from the press. On a zoomable chart a motion beyond 4 has
  // already become a drag, so the wider limit mainly serves charts that cannot pan.
  if (!dragging_ && std::hypot(event->x - pressX_, event->y - pressY_) <= kCartesianTapSlop * 2)
    tapAt(event->x, event->y);
  dragging_ = false;
  return true;
}

bool CartesianChartView::on_scroll_event(GdkEventScroll* event) {
  // Returning false passes the event on, so a scrolling container around a chart that cannot zoom
  // still receives the wheel.
  if (!chart_.model().zoomable) return false;
  const bool sideways = (event->state & GDK_SHIFT_MASK) != 0;
  double dx = 0, dy = 0;
  switch (event->direction) {
    case GDK_SCROLL_UP:
      dy = -1;
      break;
    case GDK_SCROLL_DOWN:
      dy = 1;
      break;
    case GDK_SCROLL_LEFT:
      dx = -1;
      break;
    case GDK_SCROLL_RIGHT:
      dx = 1;
      break;
    case GDK_SCROLL_SMOOTH:
      gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy);
      break;
  }
  // Shift swaps the axes, turning an ordinary vertical wheel into panning.
  if (sideways) std::swap(dx, dy);
  const auto l = layoutNow();
  // One step pans by a category's width, but at least 24 pixels so that narrow slots still move
  // noticeably. The minus makes scrolling right act like dragging the content left.
  if (dx != 0) chart_.panBy(l, -dx * std::max(l.slot, 24.0));
  // Smooth scrolling delivers fractions of a step, and the power makes them add up: two events of
  // -0.5 zoom by 1.2 together, as one full step does.
  if (dy != 0) chart_.zoomAt(l, event->x, std::pow(kCartesianWheelZoom, -dy));
  queue_draw();
  return true;
}

}  // namespace pexaro::charts
