/*
 * Draws a calendar of day cells, one column per week, coloured by value, with a legend below.
 * grid_ translates between days and positions, and cell_ is the cell size that painting, hover and
 * taps share. Pointer events end in hovered_, which drives both the ring on the grid and the
 * legend text. While the entrance runs, the cells are painted anew on each draw; after that they
 * come from the cached still_ surface, with only the hover ring drawn on top.
 */
#include "core/widgets/dashboard/dash_heatmap.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/input_window.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/paint_cache.h"

namespace pexaro {

using namespace palette;

// ---- canvas

DashHeatmapCanvas::DashHeatmapCanvas() {
  // The area draws on its parent's window, so the pointer cursor is set on the separate input
  // window made in on_realize().
  set_has_window(false);
}

DashHeatmapCanvas::~DashHeatmapCanvas() = default;

void DashHeatmapCanvas::setCursorName(std::string name) {
  cursor_ = std::move(name);
  // Before the widget is realized there is no window to set it on; the stored name is then applied
  // by on_realize().
  if (input_ && !cursor_.empty()) input_->set_cursor(Gdk::Cursor::create(get_display(), cursor_));
}

void DashHeatmapCanvas::on_realize() {
  Gtk::DrawingArea::on_realize();
  input_ = realizeInputWindow(*this);
  if (!cursor_.empty()) input_->set_cursor(Gdk::Cursor::create(get_display(), cursor_));
}

void DashHeatmapCanvas::on_unrealize() {
  // The input window is released while the widget is still realized, so before the base class
  // call.
  unrealizeInputWindow(*this, input_);
  Gtk::DrawingArea::on_unrealize();
}

void DashHeatmapCanvas::on_map() {
  Gtk::DrawingArea::on_map();
  // GTK does not manage this extra window along with the widget, so showing, hiding and moving it
  // is done by hand in these overrides.
  if (input_) input_->show();
}

void DashHeatmapCanvas::on_unmap() {
  if (input_) input_->hide();
  Gtk::DrawingArea::on_unmap();
}

void DashHeatmapCanvas::on_size_allocate(Gtk::Allocation& a) {
  Gtk::DrawingArea::on_size_allocate(a);
  if (input_) input_->move_resize(a.get_x(), a.get_y(), a.get_width(), a.get_height());
}

// ---- heat map

DashHeatmap::DashHeatmap(const Responsive& r, DayValues values, DashDate from, DashDate to,
                         bool fit, OnTap onTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      r_(r),
      values_(std::move(values)),
      grid_(HeatmapGrid::make(from, to)),
      fit_(fit),
      onTap_(std::move(onTap)),
      top_(heatmapScaleTop(values_)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      entrance_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900))) {
  set_name("dash-heatmap");
  area_.set_name("dash-heatmap-grid");
  // A starting size for 13 px cells; in fit mode the first allocation works out the real cell size
  // and asks for the height again.
  area_.set_size_request(static_cast<int>(grid_.drawingWidth(13)),
                         static_cast<int>(HeatmapGrid::drawingHeight(13)));
  area_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK |
                   Gdk::BUTTON_RELEASE_MASK);
  entrance_->signalValue().connect([this] { area_.queue_draw(); });
  if (fit_) {
    area_.set_hexpand(true);
    area_.signal_size_allocate().connect([this](Gtk::Allocation& a) {
      const double c = grid_.cellSize(true, a.get_width());
      // Asking again only for a changed cell size ends the cycle of allocation and resize once the
      // cell has settled.
      if (c != cell_) {
        cell_ = c;
        // A size asked for inside this allocation would be dropped with it: the rows would stay
        // cut at the old cell's height until something else resized the page.
        resize_.disconnect();
        resize_ = beforeNextFrame([this] {
          // The width of -1 drops the starting minimum, so the grid can become narrower with its
          // page.
          area_.set_size_request(-1, static_cast<int>(HeatmapGrid::drawingHeight(cell_)));
        });
      }
    });
    pack_start(area_, Gtk::PACK_SHRINK);
  } else {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
    scroll->set_propagate_natural_height(true);
    scroll->add(area_);
    // The latest weeks show first.
    scroll->get_hadjustment()->signal_changed().connect([scroll] {
      auto adj = scroll->get_hadjustment();
      // The last page begins at the upper end minus one page. The signal reports a change of
      // range, not of position, so scrolling by hand does not snap back.
      adj->set_value(adj->get_upper() - adj->get_page_size());
    });
    pack_start(*scroll, Gtk::PACK_SHRINK);
  }
  area_.signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) { return draw(cr->cobj()); });
  area_.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    pointAt(std::pair{e->x, e->y});
    return false;
  });
  area_.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    pointAt(std::nullopt);
    return false;
  });
  area_.signal_button_release_event().connect([this](GdkEventButton* e) {
    // Without a tap handler, or for another mouse button, the event is left to other handlers.
    if (!onTap_ || e->button != 1) return false;
    if (auto d = grid_.dayAtPoint(cell_, e->x, e->y)) {
      // A day without an entry is reported with the value 0; a release that hits no day calls
      // nothing.
      auto it = values_.find(*d);
      onTap_(*d, it == values_.end() ? 0 : it->second);
    }
    return true;
  });
  if (onTap_) area_.setCursorName("pointer");

  // Legend: "menos", five swatches, "mais", then the scale top or the hovered day.
  const double s = r_.scaleFactor();
  auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  legend->set_margin_top(static_cast<int>(std::lround(10 * s)));
  auto* less = styledLabel("menos", {r_.text(10), 400, kTertiaryText});
  less->set_margin_end(static_cast<int>(std::lround(6 * s)));
  legend->pack_start(*less, Gtk::PACK_SHRINK);
  for (std::int64_t v : heatmapLegendValues(top_)) {
    auto* sw = Gtk::make_managed<Gtk::DrawingArea>();
    gtk_widget_set_has_window(GTK_WIDGET(sw->gobj()), FALSE);
    sw->set_size_request(10, 10);
    sw->set_valign(Gtk::ALIGN_CENTER);
    sw->set_margin_end(3);
    // The same function and scale top colour the grid's cells, which keeps the legend in step with
    // them.
    const Color colour = heatmapLevelColour(v, top_);
    sw->signal_draw().connect([colour](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::roundedRect(cr->cobj(), 0, 0, 10, 10, 3);
      canvas::setColour(cr->cobj(), colour);
      cairo_fill(cr->cobj());
      return true;
    });
    legend->pack_start(*sw, Gtk::PACK_SHRINK);
  }
  auto* more = styledLabel("mais", {r_.text(10), 400, kTertiaryText});
  more->set_margin_start(static_cast<int>(std::lround(3 * s)));
  legend->pack_start(*more, Gtk::PACK_SHRINK);
  legend_ = Gtk::make_managed<Gtk::Label>();
  legend_->set_name("dash-heatmap-legend");
  legend->pack_end(*legend_, Gtk::PACK_SHRINK);
  pack_start(*legend, Gtk::PACK_SHRINK);
  updateLegend();

  signal_map().connect([this] {
    // The entrance plays once: when the widget is mapped again, the value is already above 0 or
    // still moving, and nothing restarts.
    if (entrance_->value() > 0 || entrance_->isAnimating()) return;
    if (AppMotion::isReduced(ticks_->motionContext()))
      entrance_->setValue(1);
    else
      entrance_->forward();
  });
}

DashHeatmap::~DashHeatmap() {
  // The pending resize captures `this`, so it must not fire once the members are gone.
  resize_.disconnect();
  if (still_) cairo_surface_destroy(still_);
}

// Layouts are cached by text because a label is laid out to be measured and then again to be
// drawn, on each frame of the entrance.
Glib::RefPtr<Pango::Layout> DashHeatmap::labelLayout(const std::string& text) {
  auto& l = layouts_[text];
  if (!l) {
    l = area_.create_pango_layout(text);
    Pango::FontDescription d("Poppins");
    d.set_absolute_size(r_.text(10) * PANGO_SCALE);
    l->set_font_description(d);
  }
  return l;
}

// The month labels, the cells at full opacity and today's ring: all but the hover.
void DashHeatmap::paintStill(cairo_t* c) {
  const double cell = cell_;
  const double step = cell + HeatmapGrid::kGap;
  // The grid needs the labels' widths to place them, so it is handed a function that measures the
  // very layouts drawn below.
  for (const auto& label : grid_.monthLabels(cell, [&](const std::string& s) {
         int w = 0, h = 0;
         labelLayout(s)->get_pixel_size(w, h);
         return static_cast<double>(w);
       })) {
    canvas::setColour(c, kTertiaryText);
    cairo_move_to(c, label.x, 0);
    pango_cairo_show_layout(c, labelLayout(label.text)->gobj());
  }
  const double t = entrance_->value();
  for (int i = 0; i < grid_.weeks; ++i) {
    // Each week has its own opacity for the entrance progress; a column that has not begun to
    // appear is skipped.
    const double o = grid_.columnFade(t, i);
    if (o <= 0) continue;
    for (int j = 0; j < 7; ++j) {
      const DashDate d = grid_.dayAt(i, j);
      if (!grid_.inPeriod(d)) continue;
      auto it = values_.find(d);
      const std::int64_t v = it == values_.end() ? 0 : it->second;
      Color colour = heatmapLevelColour(v, top_);
      // Days at zero are drawn a little fainter, at 0.9 of their colour's opacity.
      double alpha = colour.opacity() * o * (v <= 0 ? 0.9 : 1);
      const double x = i * step, y = HeatmapGrid::kLabelBand + j * step;
      canvas::roundedRect(c, x, y, cell, cell, 0.26 * cell);
      canvas::setColour(c, colour.withOpacity(alpha));
      cairo_fill(c);
      if (d == grid_.to) {
        // The inset of 0.7 is half the line width of 1.4, so the ring's outer edge falls on the
        // cell's edge.
        canvas::roundedRect(c, x + 0.7, y + 0.7, cell - 1.4, cell - 1.4, 0.26 * cell);
        canvas::setColour(c, kAccentGold.withOpacity(o));
        cairo_set_line_width(c, 1.4);
        cairo_stroke(c);
      }
    }
  }
}

bool DashHeatmap::draw(cairo_t* c) {
  if (stillGeneration_ != paintcache::generation()) {
    // A theme switch: fonts and colours may differ.
    layouts_.clear();
    if (still_) cairo_surface_destroy(still_);
    still_ = nullptr;
    stillGeneration_ = paintcache::generation();
  }
  const double t = entrance_->value();
  if (t < 1) {
    paintStill(c);
  } else {
    const int w = area_.get_allocated_width(), h = area_.get_allocated_height();
    const int scale = paintcache::deviceScaleOf(c);
    // Hover is not among these conditions, as its ring is drawn over the copy: moving the pointer
    // costs one paint of the surface, not a repaint of all the cells.
    if (!still_ || stillW_ != w || stillH_ != h || stillScale_ != scale || stillCell_ != cell_) {
      if (still_) cairo_surface_destroy(still_);
      // The surface has device pixels while paintStill keeps to logical ones: 300 wide at scale 2
      // makes 600 pixels. The minimum of 1 covers an empty allocation.
      still_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w * scale),
                                          std::max(1, h * scale));
      cairo_surface_set_device_scale(still_, scale, scale);
      cairo_t* ic = cairo_create(still_);
      paintStill(ic);
      cairo_destroy(ic);
      stillW_ = w;
      stillH_ = h;
      stillScale_ = scale;
      stillCell_ = cell_;
    }
    cairo_set_source_surface(c, still_, 0, 0);
    cairo_paint(c);
  }
  if (hovered_ && grid_.inPeriod(*hovered_)) {
    const double step = cell_ + HeatmapGrid::kGap;
    // Counts the days from the grid's start to the hovered one, bounded by the grid's length; day
    // 17 is column 2, row 3.
    int n = 0;
    while (!(addDays(grid_.start, n) == *hovered_) && n < grid_.weeks * 7) ++n;
    const int i = n / 7, j = n % 7;
    const double o = grid_.columnFade(t, i);
    if (o > 0) {
      const double x = i * step, y = HeatmapGrid::kLabelBand + j * step;
      canvas::roundedRect(c, x + 0.7, y + 0.7, cell_ - 1.4, cell_ - 1.4, 0.26 * cell_);
      canvas::setColour(c, kWhite.withOpacity(o));
      cairo_set_line_width(c, 1.4);
      cairo_stroke(c);
    }
  }
  return true;
}

void DashHeatmap::pointAt(std::optional<std::pair<double, double>> point) {
  std::optional<DashDate> d;
  if (point) d = grid_.dayAtPoint(cell_, point->first, point->second);
  // Motion within one cell changes nothing, so most events end here without a new legend text or a
  // redraw.
  if (d == hovered_) return;
  hovered_ = d;
  updateLegend();
  area_.queue_draw();
}

std::string DashHeatmap::legendText() const {
  return heatmapLegendText(hovered_, values_, top_);
}

// Needs legend_ to exist, so the constructor calls it only after making the label; pointAt() calls
// it once hovered_ holds the new day.
void DashHeatmap::updateLegend() {
  applyLabelStyle(*legend_, hovered_ ? LabelStyle{r_.text(10), 600, kSecondaryText}
                                     : LabelStyle{r_.text(10), 400, kTertiaryText});
  legend_->set_text(legendText());
}

}  // namespace pexaro
