/*
 * Builds the dashboard's cards, KPI tiles with their grid, and the message, empty, offline and
 * loading views. Constructors assemble managed child widgets once, and painters and draw handlers
 * later read the current size and animation value on each paint. In cards and tiles the hover
 * signal sets a target on an eased value, whose changes ask for a repaint. The grid measures and
 * places its tiles itself, using the same column and row calculations for both, so requested and
 * allocated heights agree. Sizes mostly come from the Responsive scale, rounded to whole pixels.
 */
#include "core/widgets/dashboard/dash_widgets.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/app_entrance.h"
#include "core/motion/count_up_text.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"

namespace pexaro {

using namespace palette;

namespace {
// Rounds to the nearest pixel instead of truncating, so 16 * 1.1 = 17.6 becomes 18.
int dashPx(double v) {
  return static_cast<int>(std::lround(v));
}
// Used both as the card content's top margin and as the painter's top offset. The two must stay
// equal, or the header shifts against the painted surface.
constexpr int kLiftRoom = 2;
}  // namespace

// ---- DashCard ------------------------------------------------------------------------------

DashCard::DashCard(const Responsive& r, char32_t icon, const std::string& title,
                   std::optional<std::string> subtitle, Color accent, Gtk::Widget& child,
                   Gtk::Widget* trailing, std::function<void()> onTap, bool hoverable, bool expand)
    : Surface(Gtk::ORIENTATION_VERTICAL, 0),
      accent_(accent),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      hover_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180), 0.0,
                                             curves::easeOutCubic)) {
  set_name("dash-card");
  setHoverable(hoverable);
  if (onTap) setOnTap(std::move(onTap));
  if (expand) set_vexpand(true);
  // A scroll blits the card's image instead of painting its texts, charts and border again.
  setRasterCached(true);
  box().set_margin_top(kLiftRoom);
  // Only the target changes here. hover_ moves towards it over 180 ms, so leaving halfway through
  // turns the animation back instead of jumping.
  signalHover().connect([this](bool on) { hover_->setTarget(on ? 1 : 0); });
  hover_->signalValue().connect([this] {
    setDrawTransform(1, 2 * hover_->value());
    // The lift alone would keep the image; the glow and the border follow the hover too.
    invalidatePaint();
  });
  setPainter([this](cairo_t* c, double w, double h) {
    const double t = hover_->value();
    const double y = kLiftRoom;
    // At rest no shadow is drawn. It comes before the fill, so the opaque surface covers the part
    // that lies under the card.
    if (t > 0)
      canvas::boxShadow(c, 0, y, w, h - y, canvas::Radii::all(16),
                        BoxShadow{accent_.withOpacity(0.18 * t), 20, 0, 8, 0});
    // The half-pixel inset centres the 1 px stroke on a pixel row, which keeps the border sharp.
    // Fill and stroke share this one path, hence the preserving fill.
    canvas::roundedRect(c, 0.5, y + 0.5, w - 1, h - y - 1, 16);
    canvas::setColour(c, kSurface);
    cairo_fill_preserve(c);
    canvas::setColour(c, Color::lerp(kRaisedSurface, accent_.withOpacity(0.45), t));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  const double s = r.scaleFactor();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  header->set_name("dash-card-header");
  header->set_margin_start(dashPx(16 * s));
  header->set_margin_end(dashPx(16 * s));
  header->set_margin_top(dashPx(16 * s));
  header->set_margin_bottom(dashPx(16 * s));
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  gtk_widget_set_has_window(GTK_WIDGET(bar->gobj()), FALSE);  // drawn on the card's window
  bar->set_size_request(3, dashPx(30 * s));
  bar->set_valign(Gtk::ALIGN_CENTER);
  // The size is read at draw time because the bar has no allocation yet while the constructor
  // runs.
  bar->signal_draw().connect([bar, accent](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::roundedRect(cr->cobj(), 0, 0, bar->get_allocated_width(), bar->get_allocated_height(),
                        3);
    canvas::setColour(cr->cobj(), accent);
    cairo_fill(cr->cobj());
    return true;
  });
  header->pack_start(*bar, Gtk::PACK_SHRINK);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, r.icon(17), accent);
  glyph->set_margin_start(dashPx(11 * s));
  glyph->set_margin_end(dashPx(9 * s));
  header->pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* t = styledLabel(title, {r.text(14), 600, kWhite, 0, 0, false, true});
  t->set_name("dash-card-title");
  texts->pack_start(*t, Gtk::PACK_SHRINK);
  if (subtitle)
    texts->pack_start(*styledLabel(*subtitle, {r.text(11), 400, kTertiaryText, 0, 0, false, true}),
                      Gtk::PACK_SHRINK);
  // The texts take the spare width, which pushes a trailing widget to the far edge of the header.
  header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  if (trailing) {
    trailing->set_valign(Gtk::ALIGN_CENTER);
    header->pack_start(*trailing, Gtk::PACK_SHRINK);
  }
  box().pack_start(*header, Gtk::PACK_SHRINK);
  // No top margin is set on the child, since the header's bottom margin already separates them.
  child.set_margin_start(dashPx(16 * s));
  child.set_margin_end(dashPx(16 * s));
  child.set_margin_bottom(dashPx(16 * s));
  // With expand the child also receives the spare height. The vexpand set on the card earlier is
  // what lets the card itself get that height.
  box().pack_start(child, expand ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
}

// Defaulted here, where the types held by the unique_ptr members are complete and can be deleted.
DashCard::~DashCard() = default;

// ---- DashKpiTile ---------------------------------------------------------------------------

DashKpiTile::DashKpiTile(const Responsive& r, const DashKpi& kpi, bool hoverable)
    : Surface(Gtk::ORIENTATION_VERTICAL, 0),
      kpi_(kpi),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      hover_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180), 0.0,
                                             curves::easeOutCubic)) {
  set_name("dash-kpi-tile");
  setHoverable(hoverable);
  setRasterCached(true);
  const double s = r.scaleFactor();
  setPadding(EdgeInsets::all(14 * s));
  signalHover().connect([this](bool on) { hover_->setTarget(on ? 1 : 0); });
  hover_->signalValue().connect([this] { queue_draw(); });
  const Color accent = kpi.accent;
  setPainter([this, accent](cairo_t* c, double w, double h) {
    const double t = hover_->value();
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 16);
    // The wash runs from the top left corner to the bottom right one, where it ends in the opaque
    // surface colour. Hover raises its starting opacity from 0.10 to 0.16.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    const Color start = accent.withOpacity(0.10 + 0.06 * t);
    cairo_pattern_add_color_stop_rgba(p, 0, start.redF(), start.greenF(), start.blueF(),
                                      start.opacity());
    cairo_pattern_add_color_stop_rgba(p, 1, kSurface.redF(), kSurface.greenF(), kSurface.blueF(),
                                      1);
    // Over the surface, so the accent wash never shows the page through it.
    canvas::setColour(c, kSurface);
    cairo_fill_preserve(c);
    cairo_set_source(c, p);
    cairo_fill_preserve(c);
    // The context holds its own reference to the pattern after cairo_set_source, so ours can be
    // dropped here. Without this call each paint would leak a pattern.
    cairo_pattern_destroy(p);
    // The border goes from 0.22 opacity at rest to 0.50 at full hover.
    canvas::setColour(c, accent.withOpacity(0.22 + 0.28 * t));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, dashPx(7 * s));
  top->pack_start(*Gtk::make_managed<GlyphIcon>(kpi.icon, r.icon(15), accent), Gtk::PACK_SHRINK);
  auto* label = styledLabel(kpi.label, {r.text(11), 500, kSecondaryText, 0, 0, false, true});
  top->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  box().pack_start(*top, Gtk::PACK_SHRINK);
  // Without a format of its own, a KPI is shown as a whole number, so 12.6 reads "13".
  auto format = kpi.format ? kpi.format : [](double v) { return std::to_string(std::lround(v)); };
  auto* figure = Gtk::make_managed<CountUpText>(
      kpi.value, LabelStyle{r.text(24), 700, kWhite, 0, 1.05}, format);
  figure->set_name("dash-kpi-value");
  figure->set_margin_top(dashPx(9 * s));
  box().pack_start(*figure, Gtk::PACK_SHRINK);
  const auto delta = DeltaStyle::of(kpi.delta, kpi.higherIsBetter);
  // The row exists only when it has something to show, so tiles can differ in height. The grid
  // evens this out by giving a row the height of its tallest tile.
  if (delta || kpi.caption) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->set_margin_top(dashPx(5 * s));
    if (delta) {
      row->pack_start(*Gtk::make_managed<GlyphIcon>(delta->icon, r.icon(12), delta->color),
                      Gtk::PACK_SHRINK);
      auto* d = styledLabel(delta->label, {r.text(11), 600, delta->color});
      d->set_name("dash-kpi-delta");
      d->set_margin_start(dashPx(3 * s));
      // The gap after the delta is needed only when a caption follows it.
      if (kpi.caption) d->set_margin_end(dashPx(6 * s));
      row->pack_start(*d, Gtk::PACK_SHRINK);
    }
    if (kpi.caption)
      row->pack_start(
          *styledLabel(*kpi.caption, {r.text(10), 400, kTertiaryText, 0, 0, false, true}),
          Gtk::PACK_EXPAND_WIDGET);
    box().pack_start(*row, Gtk::PACK_SHRINK);
  }
  // Two points are the minimum: one point would make the x step divide by zero, and an empty
  // series has no minimum or maximum to dereference.
  if (kpi.spark && kpi.spark->size() >= 2) {
    hasSpark_ = true;
    auto* spark = Gtk::make_managed<Gtk::DrawingArea>();
    gtk_widget_set_has_window(GTK_WIDGET(spark->gobj()), FALSE);
    spark->set_name("dash-kpi-spark");
    spark->set_size_request(-1, 26);
    spark->set_margin_top(dashPx(10 * s));
    // The draw handler captures its own copy, because kpi is a reference that may be gone when the
    // tile is drawn.
    const std::vector<double> pts = *kpi.spark;
    spark->signal_draw().connect([spark, pts, accent](const Cairo::RefPtr<Cairo::Context>& cr) {
      cairo_t* c = cr->cobj();
      const double w = spark->get_allocated_width(), h = spark->get_allocated_height();
      const auto [mn, mx] = std::minmax_element(pts.begin(), pts.end());
      // A flat series has no range to divide by, so its range is taken as 1. All its points then
      // lie on the lower padding line, at y = 22 for a height of 26.
      const double lo = *mn, hi = *mx == *mn ? *mn + 1 : *mx;
      const double pad = 4;
      // Maps a sample to pixels, with y flipped because cairo's y grows downwards. For samples 10,
      // 20, 30 in a 108 by 26 area the points are (4, 22), (54, 13) and (104, 4).
      auto at = [&](std::size_t i) {
        const double x = pad + (w - 2 * pad) * i / (pts.size() - 1);
        const double y = pad + (h - 2 * pad) * (1 - (pts[i] - lo) / (hi - lo));
        return std::pair{x, y};
      };
      // The area starts and ends at the full height h, not at the padding line, so the fill
      // reaches the bottom edge even under the lowest point.
      cairo_move_to(c, at(0).first, h);
      for (std::size_t i = 0; i < pts.size(); ++i) cairo_line_to(c, at(i).first, at(i).second);
      cairo_line_to(c, at(pts.size() - 1).first, h);
      cairo_close_path(c);
      canvas::setColour(c, accent.withOpacity(0.28));
      cairo_fill(c);
      // The line is traced again because cairo_fill consumed the path. Stroking the closed area
      // instead would also outline its sides and bottom.
      for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
          cairo_move_to(c, at(i).first, at(i).second);
        else
          cairo_line_to(c, at(i).first, at(i).second);
      }
      canvas::setColour(c, accent);
      cairo_set_line_width(c, 1.6);
      cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(c);
      const auto [lx, ly] = at(pts.size() - 1);
      // The stroke before this cleared the path, so the arc isn't joined to the line. Radius 2.5
      // plus half the 2 px stroke is 3.5, which fits in the padding of 4.
      cairo_arc(c, lx, ly, 2.5, 0, 2 * M_PI);
      canvas::setColour(c, kSurface);
      cairo_fill_preserve(c);
      canvas::setColour(c, accent);
      cairo_set_line_width(c, 2);
      cairo_stroke(c);
      return true;
    });
    box().pack_start(*spark, Gtk::PACK_SHRINK);
  }
}

DashKpiTile::~DashKpiTile() = default;

// ---- DashKpiGrid ---------------------------------------------------------------------------

DashKpiGrid::DashKpiGrid(const Responsive& r, const std::vector<DashKpi>& kpis, double gap,
                         bool fill, bool hoverable, double minTileWidth, int maxColumns)
    : gap_(gap), minTileWidth_(minTileWidth), maxColumns_(maxColumns), fill_(fill) {
  set_name("dash-kpi-grid");
  // The grid draws nothing itself and has no window, so its tiles are positioned in the parent
  // window's coordinates. That is why on_size_allocate adds the allocation's own x and y.
  set_has_window(false);
  for (const auto& k : kpis) {
    auto* tile = Gtk::make_managed<DashKpiTile>(r, k, hoverable);
    tiles_.push_back(tile);
    // Tiles are parented by hand instead of through add. In return the grid has to report them in
    // forall_vfunc and unparent them in on_remove and the destructor.
    tile->set_parent(*this);
  }
}

DashKpiGrid::~DashKpiGrid() {
  // The loop walks a copy, so a change to tiles_ while a tile is being unparented can't invalidate
  // it.
  for (auto* t : std::vector<Gtk::Widget*>(tiles_)) t->unparent();
}

// Measuring and allocating both take their column count from here. They divide by it, so it must
// be at least 1.
int DashKpiGrid::columnsFor(int width) const {
  return dashKpiColumns(width, gap_, minTileWidth_, maxColumns_);
}

// A widget that isn't one of the tiles is ignored. After a removal the remaining tiles move up, so
// columns and row heights must be worked out again.
void DashKpiGrid::on_remove(Gtk::Widget* child) {
  auto it = std::find(tiles_.begin(), tiles_.end(), child);
  if (it == tiles_.end()) return;
  child->unparent();
  tiles_.erase(it);
  queue_resize();
}

void DashKpiGrid::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // The callback may remove the tile it is given, as happens when GTK destroys a container's
  // children, so a copy is walked. The flag for internal children is ignored and the tiles are
  // reported either way.
  for (auto* t : std::vector<Gtk::Widget*>(tiles_)) callback(t->gobj(), data);
}

Gtk::SizeRequestMode DashKpiGrid::get_request_mode_vfunc() const {
  // The width decides the columns and with them the number of rows, so the height can only be
  // asked for once a width is known.
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void DashKpiGrid::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = static_cast<int>(minTileWidth_ / 2);
  // Room for all tiles side by side, up to maxColumns_. Six tiles of 150 px with at most 4 columns
  // and a gap of 12 ask for 4 * 150 + 3 * 12 = 636 px.
  natural = static_cast<int>(minTileWidth_ * std::min<int>(maxColumns_, tiles_.size()) +
                             gap_ * (std::min<int>(maxColumns_, tiles_.size()) - 1));
}

// Each row is as high as the largest natural height among its tiles, measured at the width they
// will be given. Five tiles in two columns open rows at indexes 0, 2 and 4.
std::vector<int> DashKpiGrid::rowHeights(int width) const {
  const int c = columnsFor(width);
  const double tileW = (width - gap_ * (c - 1)) / c;
  std::vector<int> rows;
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    int m = 0, n = 0;
    tiles_[i]->get_preferred_height_for_width(std::max(1, static_cast<int>(tileW)), m, n);
    if (i % c == 0) rows.push_back(0);
    rows.back() = std::max(rows.back(), n);
  }
  return rows;
}

void DashKpiGrid::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  const auto rows = rowHeights(width);
  int h = 0;
  for (int r : rows) h += r;
  // The check matters because size() is unsigned: with no rows, size() - 1 would wrap to a huge
  // number.
  if (!rows.empty()) h += static_cast<int>(gap_ * (rows.size() - 1));
  minimum = natural = h;
}

void DashKpiGrid::on_size_allocate(Gtk::Allocation& a) {
  // An override of on_size_allocate has to store the allocation itself, or the grid would keep
  // reporting its old size.
  set_allocation(a);
  const int c = columnsFor(a.get_width());
  const double tileW = (a.get_width() - gap_ * (c - 1)) / c;
  auto rows = rowHeights(a.get_width());
  if (fill_ && !rows.empty()) {
    // An equal share of the height after the gaps, used as a lower bound only. With 300 px, a gap
    // of 12 and two rows the share is 144, so rows of 120 and 130 both grow to 144, while a taller
    // row would keep its own height.
    const int share = static_cast<int>((a.get_height() - gap_ * (rows.size() - 1)) / rows.size());
    for (int& r : rows) r = std::max(r, share);
  }
  double y = a.get_y();
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    const std::size_t row = i / c, col = i % c;
    // y moves on at the first tile of a new row, by the height of the row just finished plus one
    // gap.
    if (col == 0 && row > 0) y += rows[row - 1] + gap_;
    // x is rounded from the exact position each time, so fractions don't add up across columns. At
    // 500 px with three columns and a gap of 12, tileW is 158.67 and the tiles start at 0, 171 and
    // 341, each 158 wide.
    Gtk::Allocation t(a.get_x() + static_cast<int>(std::lround(col * (tileW + gap_))),
                      static_cast<int>(y), static_cast<int>(tileW), rows[row]);
    tiles_[i]->size_allocate(t);
  }
}

// ---- Status views --------------------------------------------------------------------------

DashMessage::DashMessage(const Responsive& r, char32_t icon, Color accent, const std::string& title,
                         const std::string& message, const std::string& actionLabel,
                         std::function<void()> onAction)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("dash-message");
  const double s = r.scaleFactor();
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_start(dashPx(28 * s));
  column->set_margin_end(dashPx(28 * s));
  column->set_margin_top(dashPx(28 * s));
  column->set_margin_bottom(dashPx(28 * s));
  const double iconSize = r.icon(34);
  // The disc leaves 18 scaled pixels around the icon on each side, so a 34 px icon at scale 1 gets
  // a 70 px disc.
  const double d = iconSize + 2 * 18 * s;
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(dashPx(d), dashPx(d));
  circle->set_halign(Gtk::ALIGN_CENTER);
  circle->setPainter([accent](cairo_t* c, double w, double h) {
    const double rr = std::min(w, h) / 2;
    // The accent fades from 0.28 opacity in the centre to 0.04 at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, rr);
    cairo_pattern_add_color_stop_rgba(p, 0, accent.redF(), accent.greenF(), accent.blueF(), 0.28);
    cairo_pattern_add_color_stop_rgba(p, 1, accent.redF(), accent.greenF(), accent.blueF(), 0.04);
    cairo_arc(c, w / 2, h / 2, rr, 0, 2 * M_PI);
    cairo_set_source(c, p);
    cairo_fill(c);
    cairo_pattern_destroy(p);
  });
  circle->box().set_center_widget(*Gtk::make_managed<GlyphIcon>(icon, iconSize, accent));
  column->pack_start(*circle, Gtk::PACK_SHRINK);
  auto* t = styledLabel(title, {r.text(18), 700, kWhite, 0, 0, true, false, 0.5});
  t->set_name("dash-message-title");
  t->set_margin_top(dashPx(20 * s));
  t->set_max_width_chars(32);
  column->pack_start(*t, Gtk::PACK_SHRINK);
  auto* m = styledLabel(message, {r.text(13), 400, kSecondaryText, 0, 1.5, true, false, 0.5});
  m->set_margin_top(dashPx(10 * s));
  m->set_max_width_chars(48);
  column->pack_start(*m, Gtk::PACK_SHRINK);
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  button->set_name("dash-message-action");
  button->set_halign(Gtk::ALIGN_CENTER);
  button->set_margin_top(dashPx(22 * s));
  // Space kept inside the widget around the painted pill for its shadow, which falls downwards: 12
  // px at the sides, 6 above and 18 below. The padding and the painter both encode this split and
  // must change together, or the label leaves the pill's centre.
  constexpr int kRoom = 12;
  button->setPadding({22 * s + kRoom, 12 * s + kRoom / 2.0, 22 * s + kRoom, 12 * s + kRoom * 1.5});
  button->setPainter([accent](cairo_t* c, double w, double h) {
    const double x = kRoom, y = kRoom / 2.0, bw = w - 2 * kRoom, bh = h - 2 * kRoom;
    canvas::boxShadow(c, x, y, bw, bh, canvas::Radii::all(bh / 2),
                      BoxShadow{accent.withOpacity(0.35), 16, 0, 5, 0});
    canvas::roundedRect(c, x, y, bw, bh, bh / 2);
    canvas::setColour(c, accent);
    cairo_fill(c);
  });
  button->box().pack_start(*styledLabel(actionLabel, {r.text(14), 600, kWhite}), Gtk::PACK_SHRINK);
  button->setOnTap(std::move(onAction));
  column->pack_start(*button, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<AppEntrance>(*column, 0, 16), Gtk::PACK_SHRINK);
}

// Fixes only the icon, colour and texts. Layout comes from DashMessage, and onRetry becomes the
// action of its button.
DashErrorState::DashErrorState(const Responsive& r, const std::string& message,
                               std::function<void()> onRetry)
    : DashMessage(r, 0xE08D, kErrorRed, "Não deu para carregar", message, "Tentar de novo",
                  std::move(onRetry)) {}

DashCardEmpty::DashCardEmpty(const Responsive& r, char32_t icon, const std::string& text,
                             double height)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("dash-card-empty");
  // The height is used as given, without the scale factor. As a size request it is a minimum, so
  // long wrapped text can still make the view taller.
  set_size_request(-1, dashPx(height));
  auto* column =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, dashPx(8 * r.scaleFactor()));
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_vexpand(true);
  column->pack_start(*Gtk::make_managed<GlyphIcon>(icon, r.icon(26), kTertiaryText),
                     Gtk::PACK_SHRINK);
  auto* t = styledLabel(text, {r.text(12), 400, kTertiaryText, 0, 1.4, true, false, 0.5});
  t->set_margin_start(dashPx(16 * r.scaleFactor()));
  t->set_margin_end(dashPx(16 * r.scaleFactor()));
  column->pack_start(*t, Gtk::PACK_SHRINK);
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
}

DashStaleBadge::DashStaleBadge(const Responsive& r) : Surface(Gtk::ORIENTATION_HORIZONTAL, 6) {
  set_name("dash-stale-badge");
  set_halign(Gtk::ALIGN_START);
  setPadding(EdgeInsets::symmetric(10 * r.scaleFactor(), 6 * r.scaleFactor()));
  setPainter([](cairo_t* c, double w, double h) {
    // A radius of half the height gives the badge fully round ends at any text size.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, h / 2);
    canvas::setColour(c, kOrange.withOpacity(0.12));
    cairo_fill_preserve(c);
    canvas::setColour(c, kOrange.withOpacity(0.35));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1AF, r.icon(12), kOrange), Gtk::PACK_SHRINK);
  box().pack_start(*styledLabel("Offline, mostrando dados salvos", {r.text(11), 500, kOrange}),
                   Gtk::PACK_SHRINK);
}

DashSkeleton::DashSkeleton(const Responsive& r, bool wide)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      pulse_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(1100))) {
  set_name("dash-skeleton");
  const double s = r.scaleFactor();
  set_margin_start(dashPx(16 * s));
  set_margin_end(dashPx(16 * s));
  set_margin_top(dashPx(16 * s));
  set_margin_bottom(dashPx(16 * s));
  // Block heights are fixed pixels, and only the margins follow the scale. The number of blocks
  // differs too: three when wide, four otherwise.
  const std::vector<int> heights =
      wide ? std::vector<int>{180, 320, 200} : std::vector<int>{150, 120, 220, 200};
  for (int h : heights) {
    auto* block = Gtk::make_managed<Gtk::DrawingArea>();
    block->set_size_request(-1, h);
    block->set_margin_bottom(dashPx(14 * s));
    // The blocks read the one shared pulse_ when drawn, so they stay in phase.
    block->signal_draw().connect([this, block](const Cairo::RefPtr<Cairo::Context>& cr) {
      cairo_t* c = cr->cobj();
      const double w = block->get_allocated_width(), bh = block->get_allocated_height();
      canvas::roundedRect(c, 0, 0, w, bh, 16);
      canvas::setColour(c, kSurface.withOpacity(alphaNow()));
      cairo_fill(c);
      // The border path is inset by half a pixel, so its radius is half a pixel smaller too and
      // the corner follows the 16 px fill.
      canvas::roundedRect(c, 0.5, 0.5, w - 1, bh - 1, 15.5);
      canvas::setColour(c, kRaisedSurface);
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
      return true;
    });
    pack_start(*block, Gtk::PACK_SHRINK);
  }
  // Queuing a draw on the box covers the blocks inside it, so they need no ticks of their own.
  pulse_->signalValue().connect([this] { queue_draw(); });
  signal_map().connect([this] {
    // After the first frame, unless motion is reduced: the blocks pulse together.
    auto alive = widgetLifetime(*this);
    // The skeleton may be gone by the time this deferred call runs. alive is therefore tested
    // first, before ticks_ or pulse_ is touched through this.
    afterLayout([this, alive] {
      if (alive && !AppMotion::isReduced(ticks_->motionContext())) pulse_->repeat(true);
    });
  });
}

DashSkeleton::~DashSkeleton() = default;

// Opacity moves between 0.35 at pulse value 0 and 0.60 at 1, so the blocks never fade out fully.
double DashSkeleton::alphaNow() const {
  return 0.35 + 0.25 * pulse_->value();
}

}  // namespace pexaro
