/*
 * Draws a person's daily XP as a grid with one column per week and one row per weekday, scrolled
 * sideways when it does not fit. The constructor builds the widgets and fills the shared state in
 * Impl; each real change of width or scale then recomputes the geometry before the next frame.
 * Painting, hit testing and the tooltip all read that geometry, so they must use the same offsets.
 * Pointer events go through point, which moves the selection, asks for a redraw and shows the
 * tooltip after layout.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include <gtkmm.h>

#include "core/theme/app_theme.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

namespace pv = profile_view;
using namespace profile_tokens;

namespace {

// The cells start at y 18, this strip plus a gap of 4. That 4 is written out in showReadout,
// paint, cellAt and the size request, so it has to change in all of them together.
constexpr double kHeatMonthRow = 14;
constexpr double kHeatLead = pv::kHeatLabelColumn + pv::kHeatGap;

}  // namespace

struct ProfileActivityHeatmap::Impl {
  pv::HeatmapInput input;
  pv::HeatmapTotals totals;
  // XP by day number. A day with no entry is read as 0 XP.
  std::map<int64_t, int64_t> byDay;
  pv::HeatmapGeometry geometry;
  // Starts negative so that the first ordinary width counts as a change and gets applied.
  double appliedWidth = -1;
  // Set once, so later resizes leave the scroll position to the user.
  bool scrolledToEnd = false;
  std::optional<pv::HeatCell> selected;
  Gtk::ScrolledWindow* scroller = nullptr;
  Gtk::DrawingArea* grid = nullptr;
  Gtk::Label* header = nullptr;
  Gtk::Label* period = nullptr;
  // The geometry update waiting for the next frame, if there is one.
  sigc::connection pending;

  double scale = 1;

  // Row 0 is Monday: with a Monday numbered 20000, row 2 is 20002, the Wednesday. The column is
  // not checked here, so callers must do it first.
  int64_t dayOf(const pv::HeatCell& c) const { return geometry.mondays[c.column] + c.row; }

  // The selected day's date and XP in the page's tooltip, over its cell (after the frame that
  // draws the selection).
  void showReadout() {
    // This runs after layout, when the selection may have been cleared or the grid may have fewer
    // columns than when the cell was chosen.
    if (!selected || selected->column >= int(geometry.mondays.size())) return;
    auto* host = OverlayHost::of(*grid);
    if (!host) return;
    const int64_t day = dayOf(*selected);
    const auto it = byDay.find(day);
    auto* tip = Gtk::make_managed<Surface>();
    tip->set_name("heatmap-tooltip");
    tip->setPadding(EdgeInsets::symmetric(10, 6));
    tip->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 8, kSurface, kBrand.withOpacity(0.35));
    });
    LabelStyle ts;
    ts.size = 11;
    ts.colour = palette::kWhite;
    ts.lineHeight = 1.35;
    auto* text =
        styledLabel(pv::heatmapTooltip(day, it == byDay.end() ? 0 : it->second, input.today), ts);
    // The date over the day's XP: two lines.
    text->set_single_line_mode(false);
    tip->box().pack_start(*text, Gtk::PACK_SHRINK);
    // The cell's corner in the grid's own coordinates. With a step of 15, row 2 lies at y 14 + 4 +
    // 30 = 48.
    const double x = kHeatLead + selected->column * geometry.step,
                 y = kHeatMonthRow + 4 + selected->row * geometry.step;
    host->showTooltipOver(*grid,
                          Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y),
                                         static_cast<int>(std::ceil(geometry.cell)),
                                         static_cast<int>(std::ceil(geometry.cell))),
                          *tip, std::chrono::milliseconds(2200));
  }
  void hideReadout() {
    // The host can be showing a tooltip for another widget, so it is closed only when this grid is
    // its target.
    if (auto* host = OverlayHost::of(*grid); host && host->tooltipTarget() == grid)
      host->hideTooltip();
  }
  // A cell under the pointer: the selection moves there and its read-out shows; `force` shows
  // it again for the same cell (a tap). Off the cells the selection clears.
  void point(std::optional<pv::HeatCell> cell, bool force) {
    if (!cell) {
      if (selected) {
        selected.reset();
        hideReadout();
        grid->queue_draw();
      }
      return;
    }
    // Motion events keep coming inside one cell; without this each of them would ask for the
    // tooltip again.
    if (cell == selected && !force) return;
    if (cell != selected) {
      selected = cell;
      grid->queue_draw();
    }
    // Only the latest request shows, once the frame with the selection is laid out.
    const int ask = ++readoutAsked;
    // Crossing three cells quickly queues requests 1, 2 and 3, and only 3 still matches the
    // counter. The lifetime is tested first because reading the counter after the grid has gone
    // would touch a freed Impl. If the pointer has left the cells meanwhile, showReadout finds no
    // selection and stops.
    afterLayout([this, ask, life = widgetLifetime(*grid)] {
      if (life && ask == readoutAsked) showReadout();
    });
  }
  int readoutAsked = 0;

  // Later steps lie over earlier ones: labels, cells, the gold outline of today, then the
  // selection outline.
  void paint(cairo_t* cr) {
    const auto& g = geometry;
    // Months over the columns.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // One layout serves all the labels and is released after the last of them. Sizes are absolute,
    // in pixels rather than points. With right set, the text ends at x + width, which is why it is
    // measured before it is placed.
    auto text = [&](const std::string& s, double size, int weight, double x, double y, bool right,
                    double width) {
      PangoFontDescription* fd = pango_font_description_from_string("Poppins");
      pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
      pango_font_description_set_weight(fd, static_cast<PangoWeight>(weight));
      pango_layout_set_font_description(layout, fd);
      pango_font_description_free(fd);
      pango_layout_set_text(layout, s.c_str(), -1);
      int tw = 0, th = 0;
      pango_layout_get_pixel_size(layout, &tw, &th);
      canvas::setColour(cr, kSoft);
      cairo_move_to(cr, right ? x + width - tw : x, y);
      pango_cairo_show_layout(cr, layout);
    };
    for (std::size_t i = 0; i < g.mondays.size(); ++i) {
      const std::string m = pv::heatmapMonthLabel(g.mondays[i]);
      if (!m.empty()) text(m, 9 * scale, 600, kHeatLead + i * g.step, 0, false, 0);
    }
    const double top = kHeatMonthRow + 4;
    static const char* kDays[] = {"seg", "", "qua", "", "sex", "", ""};
    // Empty names leave their rows unlabelled. The last term centres the text, taking its line as
    // 1.3 times the font size: at scale 1 that is 11.05, so in a cell of 14 the label moves down
    // by about 1.5.
    for (int j = 0; j < 7; ++j)
      if (*kDays[j])
        text(kDays[j], 8.5 * scale, 500, 0, top + j * g.step + (g.cell - 8.5 * scale * 1.3) / 2,
             true, pv::kHeatLabelColumn);
    g_object_unref(layout);
    std::optional<std::pair<double, double>> todayAt;
    for (std::size_t i = 0; i < g.mondays.size(); ++i) {
      for (int j = 0; j < 7; ++j) {
        const int64_t day = g.mondays[i] + j;
        // Days to come are left blank: on a Wednesday the current week shows rows 0 to 2 only.
        if (day > input.today) continue;
        const double x = kHeatLead + i * g.step, y = top + j * g.step;
        const auto it = byDay.find(day);
        canvas::roundedRect(cr, x, y, g.cell, g.cell, 3);
        canvas::setColour(
            cr, pv::heatmapCellColour(it == byDay.end() ? 0 : it->second, totals.highestDay));
        cairo_fill(cr);
        if (day == input.today) todayAt = std::make_pair(x, y);
      }
    }
    if (todayAt) {
      auto [x, y] = *todayAt;
      canvas::boxShadow(cr, x, y, g.cell, g.cell, canvas::Radii::all(3),
                        BoxShadow{kGold.withOpacity(0.4), 4, 0, 0, 0});
      // A stroke is centred on its path, so an inset of half the line width keeps it inside the
      // cell. In a cell of 14 the path runs from 0.75 to 13.25 and the line covers 0 to 14.
      canvas::roundedRect(cr, x + 0.75, y + 0.75, g.cell - 1.5, g.cell - 1.5, 2.25);
      canvas::setColour(cr, kGold);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    if (selected && selected->column < int(g.mondays.size())) {
      const double x = kHeatLead + selected->column * g.step, y = top + selected->row * g.step;
      // Here the path lies 1 pixel outside the cell, so the line leaves half a pixel between
      // itself and the fill.
      canvas::roundedRect(cr, x - 1, y - 1, g.cell + 2, g.cell + 2, 4);
      canvas::setColour(cr, palette::kWhite.withOpacity(0.7));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }

  // Undoes the offsets used in paint, so that y 18 becomes 0, the top of the first row.
  std::optional<pv::HeatCell> cellAt(double x, double y) const {
    return pv::heatmapCellAt(x - kHeatLead, y - kHeatMonthRow - 4, geometry.step,
                             static_cast<int>(geometry.mondays.size()));
  }
};

ProfileActivityHeatmap::ProfileActivityHeatmap(std::vector<XpDayPoint> points)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), impl_(std::make_unique<Impl>()) {
  set_name("profile-activity-heatmap");
  Impl& m = *impl_;
  // The input is completed before the totals and geometry are derived from it. Both dates are read
  // once and stay the same for the life of the widget.
  m.input.today = pv::dayNumber(StudyDay::today().fields());
  m.input.thisMonday = pv::dayNumber(StudyDay::weekStart().fields());
  m.input.points = std::move(points);
  m.totals = pv::heatmapTotals(m.input.points);
  // If two points fall on the same day, the later one in the list is kept here.
  for (const auto& p : m.input.points) m.byDay[pv::dayNumber(p.day.fields())] = p.xp;
  // No width is known yet, so 800 is assumed; the period label below already needs the first
  // Monday.
  m.geometry = pv::heatmapGeometry(m.input, 800);

  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  LabelStyle hs;
  hs.size = 12;
  hs.weight = 500;
  hs.colour = kSoft;
  m.header = styledLabel(pv::heatmapHeader(m.totals), hs);
  m.header->set_ellipsize(Pango::ELLIPSIZE_END);
  m.header->set_xalign(0);
  head->pack_start(*m.header, Gtk::PACK_EXPAND_WIDGET);
  LabelStyle ps;
  ps.size = 10;
  ps.colour = kMuted;
  m.period = styledLabel(pv::heatmapPeriodLabel(m.geometry.firstMonday, m.input.today), ps);
  head->pack_end(*m.period, Gtk::PACK_SHRINK);
  col->pack_start(*head, Gtk::PACK_SHRINK);

  m.scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Never scrolling vertically makes the scroller ask for the full height of the grid.
  m.scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  m.scroller->set_margin_top(14);
  m.scroller->set_margin_bottom(10);
  m.grid = Gtk::make_managed<Gtk::DrawingArea>();
  m.grid->set_name("heatmap-grid");
  // A drawing area does not receive these events unless they are added to its mask.
  m.grid->add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK);
  m.grid->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    impl_->paint(cr->cobj());
    return true;
  });
  m.grid->signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    impl_->point(impl_->cellAt(e->x, e->y), false);
    // Returning false lets the event travel on to the widgets around the grid.
    return false;
  });
  m.grid->signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    impl_->point(std::nullopt, false);
    return false;
  });
  m.grid->signal_button_press_event().connect([this](GdkEventButton* e) {
    // A press forces the tooltip, so tapping the selected cell brings it back after it has timed
    // out.
    impl_->point(impl_->cellAt(e->x, e->y), true);
    return false;
  });
  m.scroller->add(*m.grid);
  col->pack_start(*m.scroller, Gtk::PACK_SHRINK);

  auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  legend->set_halign(Gtk::ALIGN_END);
  LabelStyle ls;
  ls.size = 9;
  ls.colour = kSoft;
  legend->pack_start(*styledLabel("Menos", ls), Gtk::PACK_SHRINK);
  auto* swatches = Gtk::make_managed<Gtk::DrawingArea>();
  // Five steps of 17, a swatch of 14 and a gap of 3, after a margin of 6: 91 in all. The last gap
  // and the margin of 3 before "Mais" match the 6 on the left.
  swatches->set_size_request(5 * 17 + 6, 14);
  swatches->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    // One-off: the purple steps between empty and the brand purple.
    static const uint32_t kSwatch[] = {palette::kHeatmapEmpty.argb(), 0xFF3D1E50, 0xFF5C3478,
                                       0xFF7B3FA0, palette::kBrandPurple.argb()};
    for (int i = 0; i < 5; ++i) {
      canvas::roundedRect(cr->cobj(), 6 + i * 17, 0, 14, 14, 3);
      canvas::setColour(cr->cobj(), Color(kSwatch[i]));
      cr->fill();
    }
    return true;
  });
  legend->pack_start(*swatches, Gtk::PACK_SHRINK);
  auto* more = styledLabel("Mais", ls);
  more->set_margin_start(3);
  legend->pack_start(*more, Gtk::PACK_SHRINK);
  col->pack_start(*legend, Gtk::PACK_SHRINK);

  auto* surface = profileSurface(*col, EdgeInsets::all(16));
  pack_start(*surface, Gtk::PACK_EXPAND_WIDGET);
  // The geometry follows the width offered, applied before the next frame.
  signal_size_allocate().connect([this](Gtk::Allocation& a) {
    Impl& m = *impl_;
    const double k = responsiveFor(*this).scaleFactor();
    // Takes a fixed 16 and a scaled 16 off each side: an allocation of 400 leaves 336 at scale 1
    // and 320 at scale 1.5.
    const double w = a.get_width() - 2 * 16 - 2 * 16 * k;
    // The size request below causes another allocation; ignoring an unchanged width stops the two
    // from triggering each other without end.
    if (std::abs(w - m.appliedWidth) < 0.5 && k == m.scale) return;
    m.pending.disconnect();
    // The work waits because a new size request in the middle of an allocation would ask for
    // layout while layout is running. Dropping the earlier connection means that only the latest
    // width is applied.
    m.pending = beforeNextFrame([this, w, k] {
      Impl& m = *impl_;
      m.appliedWidth = w;
      m.scale = k;
      m.geometry = pv::heatmapGeometry(m.input, w > 0 ? w : 800);
      // A selection beyond the last column has to go, or dayOf would read past the end of the
      // Mondays.
      if (m.selected && m.selected->column >= int(m.geometry.mondays.size())) {
        m.selected.reset();
        m.hideReadout();
      }
      m.grid->set_size_request(
          static_cast<int>(std::ceil(kHeatLead + m.geometry.gridWidth())),
          static_cast<int>(std::ceil(kHeatMonthRow + 4 + m.geometry.gridHeight())));
      m.grid->queue_draw();
      if (!m.scrolledToEnd) {
        m.scrolledToEnd = true;
        // The scroll range is known only after layout. The largest value is upper minus page size:
        // 900 and 336 give 564, which shows the right-hand end. Disconnecting pending does not
        // cancel this callback, hence its own lifetime check.
        afterLayout([this, life = widgetLifetime(*this)] {
          if (!life) return;
          auto adj = impl_->scroller->get_hadjustment();
          adj->set_value(adj->get_upper() - adj->get_page_size());
        });
      }
    });
  });
  show_all();
}

ProfileActivityHeatmap::~ProfileActivityHeatmap() {
  // The waiting update holds a plain pointer to this widget, so it must not run after destruction.
  impl_->pending.disconnect();
}

// Follows the current geometry, so before the first update it reflects the assumed width of 800.
int ProfileActivityHeatmap::columns() const {
  return static_cast<int>(impl_->geometry.mondays.size());
}
double ProfileActivityHeatmap::cellSize() const {
  return impl_->geometry.cell;
}
std::string ProfileActivityHeatmap::headerText() const {
  // The full text, even when the label on screen is cut short with an ellipsis.
  return impl_->header->get_text();
}
std::string ProfileActivityHeatmap::periodText() const {
  return impl_->period->get_text();
}

}  // namespace pexaro
