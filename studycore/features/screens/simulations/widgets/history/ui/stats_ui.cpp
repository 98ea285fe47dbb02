/*
 * Builds the GTK widgets that statistics views are assembled from: containers that lay out their
 * own children, cards and pills painted with cairo, and a label that counts up. The two containers
 * answer GTK's height-for-width question and then place children by the same arithmetic, so
 * measuring and allocating have to change together. Painted surfaces register a painter in their
 * constructor that runs later, at draw time, so it holds copies of its colours or reads members
 * through this. Where there is a hover animation, its signal queues the redraw and the painter
 * reads the current value. Child widgets come from Gtk::make_managed, so the container that
 * receives one takes over its lifetime.
 */
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

using namespace stats_colours;

// Strokes the current path and, as cairo_stroke does, clears it. A caller that wants the same
// shape filled as well must fill first with cairo_fill_preserve. Colour and line width stay set on
// the context afterwards.
void statsStroke(cairo_t* c, Color colour, double width) {
  canvas::setColour(c, colour);
  cairo_set_line_width(c, width);
  cairo_stroke(c);
}

}  // namespace

// Rounds to the nearest pixel with halves going away from zero, so 2.5 gives 3 and -2.5 gives -3.
int statsPx(double v) {
  return static_cast<int>(std::lround(v));
}

// Ellipsizing is the opposite of wrapping here: a one-line label may shrink and end in dots, a
// wrapping one grows in height. Callers whose text must not be cut switch ellipsizing off on the
// returned label.
Gtk::Label* statsLabel(const std::string& text, double size, int weight, Color colour, bool wrap,
                       float xalign) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  s.wrap = wrap;
  s.ellipsize = !wrap;
  s.xalign = xalign;
  return styledLabel(text, s);
}

GlyphIcon* statsIcon(char32_t codePoint, double size, Color colour) {
  return Gtk::make_managed<GlyphIcon>(codePoint, size, colour);
}

// ---- StatsFlowGrid

StatsFlowGrid::StatsFlowGrid(Layout layout, double gap, bool square)
    : layout_(std::move(layout)), gap_(gap), square_(square) {
  // Without a GdkWindow of its own, the container shares its parent's coordinates. That is why
  // on_size_allocate adds the allocation's x and y to the position of each child.
  set_has_window(false);
  set_name("stats-flow-grid");
}

StatsFlowGrid::~StatsFlowGrid() {
  // Children were attached with set_parent, so they are detached here by hand before the container
  // goes. The loop walks a copy, which stays valid if items_ changes meanwhile.
  for (auto* t : std::vector<Gtk::Widget*>(items_)) t->unparent();
}

// The way in for children, since on_add is not overridden. The order of calls is the layout order:
// a child's index alone decides its row and column.
void StatsFlowGrid::append(Gtk::Widget& child) {
  items_.push_back(&child);
  child.set_parent(*this);
  queue_resize();
}

void StatsFlowGrid::on_remove(Gtk::Widget* child) {
  auto it = std::find(items_.begin(), items_.end(), child);
  // A widget that is not in the list is left alone. After a removal the later children each move
  // up one slot at the next allocation.
  if (it == items_.end()) return;
  child->unparent();
  items_.erase(it);
  queue_resize();
}

void StatsFlowGrid::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  // GTK walks children through this for drawing and also for destruction, where the callback can
  // lead back into on_remove and erase from items_. Iterating a copy keeps the loop valid.
  for (auto* t : std::vector<Gtk::Widget*>(items_)) callback(t->gobj(), data);
}

Gtk::SizeRequestMode StatsFlowGrid::get_request_mode_vfunc() const {
  // Row breaks depend on the width, so GTK has to settle the width first and then ask for the
  // height that goes with it.
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void StatsFlowGrid::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // Fixed figures: the children's own widths play no part. The real width comes from the parent,
  // and layout_ divides it.
  minimum = 40;
  natural = 320;
}

// Gives the height of each row at this width, for both measuring and placing. With two per row and
// natural heights 30, 50, 20, 20, 40 the result is 50, 20, 40. No children, or a width of 0 or
// less, gives an empty list.
std::vector<int> StatsFlowGrid::rowHeights(int width) const {
  std::vector<int> rows;
  if (items_.empty() || width <= 0) return rows;
  const FlowLayout f = layout_(width);
  // At least one per row, because per is a divisor below and in on_size_allocate.
  const int per = std::max(1, f.perRow);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    int m = 0, n = 0;
    if (square_) {
      // A square cell takes its height from the item width without asking the child, so the child
      // has to fit in it.
      n = statsPx(f.itemWidth);
    } else {
      items_[i]->get_preferred_height_for_width(std::max(1, statsPx(f.itemWidth)), m, n);
    }
    // Opens a row at each multiple of per. Index 0 qualifies too, so back() on the next line has
    // an element to work on.
    if (i % per == 0) rows.push_back(0);
    rows.back() = std::max(rows.back(), n);
  }
  return rows;
}

void StatsFlowGrid::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                         int& natural) const {
  const auto rows = rowHeights(width);
  int h = 0;
  for (int r : rows) h += r;
  // There is one gap fewer than there are rows: three rows with a gap of 10.5 add 21. The check
  // for empty matters because size() is unsigned and 0 - 1 would wrap to a huge number.
  if (!rows.empty()) h += statsPx(gap_ * static_cast<double>(rows.size() - 1));
  // Equal minimum and natural height tell GTK not to squeeze the rows below what they need.
  minimum = natural = h;
}

void StatsFlowGrid::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // Asked for a height with no width given, it answers for 320, the natural width reported above.
  get_preferred_height_for_width_vfunc(320, minimum, natural);
}

void StatsFlowGrid::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  if (items_.empty()) return;
  const FlowLayout f = layout_(a.get_width());
  const int per = std::max(1, f.perRow);
  const auto rows = rowHeights(a.get_width());
  // y is kept as a double and rounded only when a child is placed, so fractional gaps don't pile
  // up errors. Three rows of 20 with a gap of 10.5 start at 0, 31 and 61 and end at 81, the same
  // total the height request gives.
  double y = a.get_y();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::size_t row = i / per, col = i % per;
    // Moves down once per row, at its first child, by the height of the row just finished plus the
    // gap.
    if (col == 0 && row > 0) y += rows[row - 1] + gap_;
    // x is worked out from the column number instead of being summed, so rounding can't drift
    // along the row. An item width of 100.4 and a gap of 10 give 0, 110 and 221.
    Gtk::Allocation t(a.get_x() + statsPx(static_cast<double>(col) * (f.itemWidth + gap_)),
                      statsPx(y), std::max(1, statsPx(f.itemWidth)), rows[row]);
    items_[i]->size_allocate(t);
  }
}

// ---- StatsFlexRow

StatsFlexRow::StatsFlexRow(std::vector<double> weights, double gap)
    : weights_(std::move(weights)), gap_(gap) {
  set_has_window(false);
  set_name("stats-flex-row");
}

StatsFlexRow::~StatsFlexRow() {
  for (auto* t : std::vector<Gtk::Widget*>(items_)) t->unparent();
}

// Child number i takes the weight at index i, so the calls must follow the order of the weights. A
// child beyond the last weight is neither measured nor placed.
void StatsFlexRow::append(Gtk::Widget& child) {
  items_.push_back(&child);
  child.set_parent(*this);
  queue_resize();
}

void StatsFlexRow::on_remove(Gtk::Widget* child) {
  auto it = std::find(items_.begin(), items_.end(), child);
  if (it == items_.end()) return;
  child->unparent();
  items_.erase(it);
  queue_resize();
}

void StatsFlexRow::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  for (auto* t : std::vector<Gtk::Widget*>(items_)) callback(t->gobj(), data);
}

Gtk::SizeRequestMode StatsFlexRow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void StatsFlexRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 100;
  natural = 600;
}

// Shares out the width after the gaps are taken off. Weights 6 and 5 with a gap of 10 in a width
// of 120 leave 110, so the columns are {0, 60} and {70, 50}. An index out of range, or weights
// that don't add up to more than 0, gives {0, 0}.
std::pair<double, double> StatsFlexRow::columnAt(std::size_t i, double width) const {
  double sum = 0;
  // Only weights that have a child count towards the sum. With one child and weights 6 and 5, that
  // child gets the full width instead of 6/11 of it.
  const std::size_t n = std::min(items_.size(), weights_.size());
  for (std::size_t k = 0; k < n; ++k) sum += weights_[k];
  if (n == 0 || sum <= 0 || i >= n) return {0, 0};
  // A row narrower than its gaps would leave a negative share, so it is held at 0. The subtraction
  // n - 1 can't wrap, as n == 0 has already returned.
  const double free = std::max(0.0, width - gap_ * static_cast<double>(n - 1));
  double x = 0;
  for (std::size_t k = 0; k < i; ++k) x += free * weights_[k] / sum + gap_;
  return {x, free * weights_[i] / sum};
}

void StatsFlexRow::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                        int& natural) const {
  int h = 0;
  for (std::size_t i = 0; i < items_.size() && i < weights_.size(); ++i) {
    int m = 0, n = 0;
    // A column may come out 0 wide, so at least 1 is asked for. on_size_allocate rounds the same
    // way, which keeps the measured height valid for the width the child really gets.
    items_[i]->get_preferred_height_for_width(std::max(1, statsPx(columnAt(i, width).second)), m,
                                              n);
    h = std::max(h, n);
  }
  minimum = natural = h;
}

void StatsFlexRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // Uses the natural width reported above, 600, when GTK gives none.
  get_preferred_height_for_width_vfunc(600, minimum, natural);
}

void StatsFlexRow::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  for (std::size_t i = 0; i < items_.size() && i < weights_.size(); ++i) {
    const auto [x, w] = columnAt(i, a.get_width());
    int m = 0, n = 0;
    items_[i]->get_preferred_height_for_width(std::max(1, statsPx(w)), m, n);
    // Each column gets its own natural height and not that of the row, so a column of 80 beside
    // one of 120 ends at 80 instead of being stretched.
    Gtk::Allocation c(a.get_x() + statsPx(x), a.get_y(), std::max(1, statsPx(w)), std::max(n, 1));
    items_[i]->size_allocate(c);
  }
}

// ---- StatsPanel

StatsPanel::StatsPanel(const Responsive& r, Gtk::Widget& content, std::optional<EdgeInsets> padding,
                       std::optional<Color> accent, bool emphasis)
    : accent_(accent), emphasis_(emphasis) {
  set_name("stats-panel");
  // hover_ is built on *ticks_, so ticks_ has to exist first. The class declares them in the same
  // order, which makes destruction take hover_ down before the ticker it uses.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  // An emphasised panel starts at 1, so it appears in its final look with no fade-in.
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180),
                                           emphasis ? 1.0 : 0.0, curves::easeOut);
  hover_->signalValue().connect([this] { queue_draw(); });
  setHoverable(true);
  // Asks active() instead of using the signal's flag, so the target of an emphasised panel stays
  // at 1 when the pointer leaves.
  signalHover().connect([this](bool) { hover_->setTarget(active() ? 1 : 0); });
  // Only the default padding is scaled here; one passed in is used as it is, so the caller must
  // have scaled it.
  setPadding(padding.value_or(EdgeInsets::all(18 * r.scaleFactor())));
  setShadowClip(28);
  box().pack_start(content, Gtk::PACK_EXPAND_WIDGET);
  setPainter([this](cairo_t* c, double w, double h) {
    const double t = activeness();
    const Color accent = accent_.value_or(kPurple);
    // At rest t is 0 and no shadow is drawn. Its opacity grows with t, to 0.07 halfway and 0.14 at
    // full.
    if (t > 0) {
      BoxShadow shadow;
      shadow.color = (accent_ ? accent : palette::kBlack).withOpacity(0.14 * t);
      shadow.blurRadius = 18;
      shadow.dy = 6;
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(20), shadow);
    }
    canvas::roundedRect(c, 0, 0, w, h, 20);
    // Puts the centre of the glow near the left and slightly above the top edge. A panel of 400 by
    // 200 gets the centre (30, -10) and a radius of 300.
    const double cx = w * (1 - 0.85) / 2, cy = h * (1 - 1.1) / 2;
    const double radius = 1.5 * std::max(w, h) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    // The tint moves from 0.028 at rest to 0.055 when active, so halfway it is 0.0415.
    const Color inner = statsTint(accent, 0.028 + (0.055 - 0.028) * t);
    cairo_pattern_add_color_stop_rgb(g, 0, inner.redF(), inner.greenF(), inner.blueF());
    // Cairo extends a gradient with its last stop by default, so the part of the card beyond the
    // radius is plain card colour.
    cairo_pattern_add_color_stop_rgb(g, 1, kCardFace.redF(), kCardFace.greenF(), kCardFace.blueF());
    cairo_set_source(c, g);
    cairo_fill(c);
    // The context holds its own reference after cairo_set_source; this drops ours. Without it each
    // redraw would leak a pattern.
    cairo_pattern_destroy(g);
    const double bw = 1 + 0.4 * t;
    // A stroke lies half on each side of its path, so the path is inset by half the width to keep
    // the border inside the widget. At t = 1 the width is 1.4, the inset 0.7 and the radius 19.3.
    canvas::roundedRect(c, bw / 2, bw / 2, w - bw, h - bw, 20 - bw / 2);
    const Color border = accent_ ? accent.withOpacity(0.32 + (0.55 - 0.32) * t)
                                 : Color::lerp(kHairline, kHoverGrey, t);
    statsStroke(c, border, bw);
  });
}

// Defined here because the header only forward-declares the ticker and the animated value, and
// unique_ptr needs the full types to delete them.
StatsPanel::~StatsPanel() = default;

double StatsPanel::activeness() const {
  return emphasis_ ? 1.0 : hover_->value();
}

// ---- Header, takeaway, note, chips

StatsPanelHeader::StatsPanelHeader(const Responsive& r, const std::string& title,
                                   const std::optional<std::string>& subtitle, char32_t icon,
                                   Color colour, Gtk::Widget* trailing)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, statsPx(10 * r.scaleFactor())) {
  set_name("stats-panel-header");
  set_margin_bottom(statsPx(12 * r.scaleFactor()));
  const double side = 32 * r.scaleFactor();
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(statsPx(side), statsPx(side));
  badge->set_valign(Gtk::ALIGN_CENTER);
  // The painter outlives this constructor, so it takes the colour by value.
  badge->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 9);
    canvas::setColour(c, colour.withOpacity(0.16));
    cairo_fill(c);
  });
  auto* glyph = statsIcon(icon, r.icon(16), colour);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*badge, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* t = statsLabel(title, r.text(14.5), 700, kWhite);
  t->set_name("stats-panel-title");
  texts->pack_start(*t, Gtk::PACK_SHRINK);
  // An empty subtitle counts as none, so it doesn't leave a blank line under the title.
  if (subtitle && !subtitle->empty()) {
    auto* s = statsLabel(*subtitle, r.text(11), 400, kGrey);
    s->set_name("stats-panel-subtitle");
    texts->pack_start(*s, Gtk::PACK_SHRINK);
  }
  // The texts take the spare width, which puts the trailing widget at the right edge. When space
  // runs short, the ellipsized title and subtitle give way.
  pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  if (trailing) {
    trailing->set_valign(Gtk::ALIGN_CENTER);
    pack_end(*trailing, Gtk::PACK_SHRINK);
  }
}

StatsTakeaway::StatsTakeaway(const Responsive& r, const std::string& text, char32_t icon,
                             Color colour, const std::optional<std::string>& detail)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, statsPx(10 * r.scaleFactor())) {
  set_name("stats-takeaway");
  setPadding(EdgeInsets{14 * r.scaleFactor(), 11 * r.scaleFactor(), 12 * r.scaleFactor(),
                        11 * r.scaleFactor()});
  setPainter([colour](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, colour.withOpacity(0.08));
    cairo_fill(c);
    // Drawn after the faint background so that the 3.5 wide stripe shows in full colour along the
    // left edge.
    canvas::roundedRect(c, 0, 0, 3.5, h, canvas::Radii{12, 0, 0, 12});
    canvas::setColour(c, colour);
    cairo_fill(c);
  });
  auto* glyph = statsIcon(icon, r.icon(16), colour);
  // Aligned to the top, with a small margin, so the glyph stays beside the first line when the
  // text wraps.
  glyph->set_valign(Gtk::ALIGN_START);
  glyph->set_margin_top(2);
  box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  auto* main = statsLabel(text, r.text(12.5), 600, kWhite, true);
  main->set_name("stats-takeaway-text");
  col->pack_start(*main, Gtk::PACK_SHRINK);
  if (detail && !detail->empty()) {
    auto* d = statsLabel(*detail, r.text(11.5), 400, kLightGrey, true);
    d->set_name("stats-takeaway-detail");
    col->pack_start(*d, Gtk::PACK_SHRINK);
  }
  box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
}

StatsTakeaway* StatsTakeaway::attention(const Responsive& r, const std::string& text,
                                        const std::optional<std::string>& detail) {
  return Gtk::make_managed<StatsTakeaway>(r, text, 0xE180, kAmber, detail);
}
StatsTakeaway* StatsTakeaway::good(const Responsive& r, const std::string& text,
                                   const std::optional<std::string>& detail) {
  return Gtk::make_managed<StatsTakeaway>(r, text, 0xE191, kGreen, detail);
}
StatsTakeaway* StatsTakeaway::neutral(const Responsive& r, const std::string& text,
                                      const std::optional<std::string>& detail) {
  return Gtk::make_managed<StatsTakeaway>(r, text, 0xE0F9, kLightBlue, detail);
}
// Maps the kind to one of the builders above. The neutral case leaves the switch for the last
// return, which also catches a value outside the listed kinds.
StatsTakeaway* StatsTakeaway::of(const Responsive& r, const Takeaway& t) {
  switch (t.kind) {
    case TakeawayKind::good:
      return good(r, t.text, t.detail);
    case TakeawayKind::attention:
      return attention(r, t.text, t.detail);
    case TakeawayKind::neutral:
      break;
  }
  return neutral(r, t.text, t.detail);
}

StatsSampleNote::StatsSampleNote(const Responsive& r, const std::string& text)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, statsPx(6 * r.scaleFactor())) {
  set_name("stats-sample-note");
  auto* glyph = statsIcon(0xE077, r.icon(13), kGrey);
  glyph->set_valign(Gtk::ALIGN_START);
  glyph->set_margin_top(1);
  pack_start(*glyph, Gtk::PACK_SHRINK);
  pack_start(*statsLabel(text, r.text(10.5), 400, kGrey, true), Gtk::PACK_EXPAND_WIDGET);
}

// Icon, text and colour all come from one statsDeltaLook result, stored before the body runs.
// Nothing updates it later, so a new delta needs a new chip.
StatsDeltaChip::StatsDeltaChip(const Responsive& r, int64_t delta, const std::string& suffix,
                               bool lowerIsBetter, bool compact)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, compact ? 3 : 4),
      look_(statsDeltaLook(delta, suffix, lowerIsBetter)) {
  set_name("stats-delta-chip");
  const double s = r.scaleFactor();
  setPadding(compact ? EdgeInsets::symmetric(7 * s, 2.5 * s) : EdgeInsets::symmetric(9 * s, 4 * s));
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  const Color colour = look_.colour;
  setPainter([colour](cairo_t* c, double w, double h) {
    // A radius of half the height gives round ends at any size.
    canvas::roundedRect(c, 0, 0, w, h, h / 2);
    canvas::setColour(c, colour.withOpacity(0.14));
    cairo_fill(c);
  });
  auto* glyph = statsIcon(look_.icon, r.icon(compact ? 11 : 13), colour);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* l = statsLabel(look_.text, r.text(compact ? 10 : 11.5), 700, colour);
  // Undoes the ellipsizing that statsLabel turns on, so the change is shown whole even in a narrow
  // tile.
  l->set_ellipsize(Pango::ELLIPSIZE_NONE);
  l->set_name("stats-delta-text");
  box().pack_start(*l, Gtk::PACK_SHRINK);
}

StatsChip::StatsChip(const Responsive& r, const std::string& label, Color colour,
                     std::optional<char32_t> icon)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("stats-chip");
  const double s = r.scaleFactor();
  setPadding(EdgeInsets::symmetric(9 * s, 3.5 * s));
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  setPainter([colour](cairo_t* c, double w, double h) {
    // Inset by half of the 1 wide border so that the stroke isn't cut off at the edge. A chip 25
    // high gets a shape 24 high with a radius of 12.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(c, colour.withOpacity(0.12));
    // Keeps the path, which the stroke on the next line still needs.
    cairo_fill_preserve(c);
    statsStroke(c, colour.withOpacity(0.35), 1);
  });
  if (icon) {
    auto* glyph = statsIcon(*icon, r.icon(12), colour);
    glyph->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*glyph, Gtk::PACK_SHRINK);
  }
  auto* l = statsLabel(label, r.text(11), 600, colour);
  l->set_name("stats-chip-label");
  box().pack_start(*l, Gtk::PACK_SHRINK);
}

// ---- Metric tiles

StatsMetric statsMetric(char32_t icon, std::string label, std::string value, std::string caption,
                        Color colour) {
  // delta stays unset, and StatsMetricTile builds no chip for such a metric.
  StatsMetric m;
  m.icon = icon;
  m.label = std::move(label);
  m.value = std::move(value);
  m.caption = std::move(caption);
  m.color = colour;
  return m;
}

StatsMetricTile::StatsMetricTile(const Responsive& r, const StatsMetric& m)
    : Surface(Gtk::ORIENTATION_VERTICAL, 2) {
  set_name("stats-metric-tile");
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(180), 0.0,
                                           curves::easeOut);
  hover_->signalValue().connect([this] { queue_draw(); });
  setHoverable(true);
  signalHover().connect([this](bool h) { hover_->setTarget(h ? 1 : 0); });
  setPadding(EdgeInsets::all(13));
  // Copied out because m is only a reference and may be gone by the time the painter runs.
  const Color colour = m.color;
  setPainter([this, colour](cairo_t* c, double w, double h) {
    const double t = hover_->value();
    canvas::roundedRect(c, 0, 0, w, h, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    // Hover raises the tint in the top left corner from 0.025 to 0.07, while the opposite corner
    // stays card colour.
    const Color a = statsTint(colour, 0.025 + (0.07 - 0.025) * t);
    cairo_pattern_add_color_stop_rgb(g, 0, a.redF(), a.greenF(), a.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, kCardFace.redF(), kCardFace.greenF(), kCardFace.blueF());
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
    const double bw = 1 + 0.4 * t;
    canvas::roundedRect(c, bw / 2, bw / 2, w - bw, h - bw, 16 - bw / 2);
    statsStroke(c, colour.withOpacity(0.2 + 0.25 * t), bw);
  });
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* glyph = statsIcon(m.icon, 13, colour);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  top->pack_start(*glyph, Gtk::PACK_SHRINK);
  LabelStyle ls;
  // The tile's own fonts, icon and padding are fixed numbers; r is passed on only to the delta
  // chip.
  ls.size = 9;
  ls.weight = 700;
  ls.colour = kGrey;
  ls.letterSpacing = 0.9;
  ls.ellipsize = true;
  // Glib::ustring changes case by Unicode rules, so accented letters are raised too: "média"
  // becomes "MÉDIA".
  auto* label = styledLabel(Glib::ustring(m.label).uppercase(), ls);
  label->set_name("stats-metric-label");
  top->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  box().pack_start(*top, Gtk::PACK_SHRINK);
  auto* value = statsLabel(m.value, 24, 800, colour);
  value->set_name("stats-metric-value");
  box().pack_start(*value, Gtk::PACK_SHRINK);
  auto* caption = statsLabel(m.caption, 10.5, 400, kGrey);
  caption->set_name("stats-metric-caption");
  box().pack_start(*caption, Gtk::PACK_SHRINK);
  // Tests whether a delta was given, not its value, so a change of 0 still gets a chip.
  if (m.delta) {
    auto* chip =
        Gtk::make_managed<StatsDeltaChip>(r, *m.delta, m.deltaSuffix, m.lowerIsBetter, true);
    chip->set_margin_top(4);
    box().pack_start(*chip, Gtk::PACK_SHRINK);
  }
}

StatsMetricTile::~StatsMetricTile() = default;

StatsMetricStrip::StatsMetricStrip(const Responsive& r, const std::vector<StatsMetric>& metrics,
                                   double minTileWidth)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("stats-metric-strip");
  // With no metrics the strip stays empty and grid() returns null, which callers have to allow
  // for.
  if (metrics.empty()) return;
  const std::size_t n = metrics.size();
  // The layout function runs at each measuring, long after this constructor, so it captures by
  // value. The gap of 10 goes to both the layout and the grid; if they differed, the computed
  // widths and the positions would no longer fit together.
  grid_ = Gtk::make_managed<StatsFlowGrid>(
      [n, minTileWidth](double w) { return metricStripLayout(w, n, minTileWidth, 10); }, 10);
  // The index sets each tile's turn in the entrance. The grid's items are therefore the
  // SimEntrance wrappers, with the tiles inside them.
  for (std::size_t i = 0; i < metrics.size(); ++i)
    grid_->append(*Gtk::make_managed<SimEntrance>(
        *Gtk::make_managed<StatsMetricTile>(r, metrics[i]), static_cast<int>(i), 16, 0));
  pack_start(*grid_, Gtk::PACK_SHRINK);
}

// ---- Labeled bar

double StatsLabeledBar::fraction(double value, double max) {
  // With a max of 40, a value of 30 gives 0.75, 50 is capped at 1 and -5 is raised to 0. With a
  // max of 0 the division is by 1, so 0.4 stays 0.4.
  const double m = max > 0 ? max : 1;
  return std::clamp(value / m, 0.0, 1.0);
}

StatsLabeledBar::StatsLabeledBar(const Responsive& r, const std::string& label, double value,
                                 double max, Color colour, const std::string& valueLabel,
                                 const std::optional<std::string>& caption, bool lowSample,
                                 int index)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("stats-labeled-bar");
  // The faded colour serves both the bar and the value text, so a small sample looks weaker in
  // both places.
  const Color bar = lowSample ? colour.withOpacity(0.45) : colour;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 5);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* l = statsLabel(label, r.text(12.5), 600, lowSample ? kLightGrey : kWhite);
  top->pack_start(*l, Gtk::PACK_SHRINK);
  if (lowSample) {
    auto* warn = statsIcon(0xE082, r.icon(12), kGrey);
    warn->set_valign(Gtk::ALIGN_CENTER);
    warn->set_name("stats-labeled-bar-low-sample");
    OverlayHost::attachTooltip(*warn, "Amostra pequena, ainda não dá para afirmar");
    top->pack_start(*warn, Gtk::PACK_SHRINK);
  }
  // Right-aligned and never shortened, so in a narrow row the label on the left is the one that
  // ends in dots.
  auto* v = statsLabel(valueLabel, r.text(12.5), 800, bar, false, 1);
  v->set_ellipsize(Pango::ELLIPSIZE_NONE);
  top->pack_end(*v, Gtk::PACK_SHRINK);
  col->pack_start(*top, Gtk::PACK_SHRINK);
  col->pack_start(*Gtk::make_managed<SimStatBar>(fraction(value, max), bar, 8 * r.scaleFactor()),
                  Gtk::PACK_SHRINK);
  if (caption && !caption->empty())
    col->pack_start(*statsLabel(*caption, r.text(10.5), 400, kGrey), Gtk::PACK_SHRINK);
  // The entrance wraps the whole column, so text, bar and caption come in together; index gives
  // this bar its turn among its neighbours.
  pack_start(*Gtk::make_managed<SimEntrance>(*col, index, 10, 0), Gtk::PACK_SHRINK);
}

// ---- Legend, empty box, gap, lip card

StatsLegendDot::StatsLegendDot(const Responsive& r, Color colour, const std::string& label,
                               bool hollow)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 5) {
  set_name("stats-legend-dot");
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(9, 9);
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->signal_draw().connect([colour, hollow](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    if (hollow) {
      // Radius 3.6 plus half of the 1.6 stroke reaches 4.4, so the ring looks as large as the
      // solid dot of 4.5 and stays inside the 9 by 9 area.
      cairo_arc(c, 4.5, 4.5, 3.6, 0, 2 * M_PI);
      statsStroke(c, colour, 1.6);
    } else {
      cairo_arc(c, 4.5, 4.5, 4.5, 0, 2 * M_PI);
      canvas::setColour(c, colour);
      cairo_fill(c);
    }
    // Marks the draw signal as handled, so no later handler runs.
    return true;
  });
  pack_start(*dot, Gtk::PACK_SHRINK);
  auto* l = statsLabel(label, r.text(10.5), 400, kLightGrey);
  l->set_ellipsize(Pango::ELLIPSIZE_NONE);
  pack_start(*l, Gtk::PACK_SHRINK);
}

Gtk::Widget* statsLegendRow(const std::vector<Gtk::Widget*>& items) {
  // One centred line: the charts' legends hold two to four short entries.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  row->set_name("stats-legend-row");
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_margin_top(8);
  // Entries appear in the order given. Each pointer is dereferenced, so none may be null.
  for (auto* i : items) row->pack_start(*i, Gtk::PACK_SHRINK);
  return row;
}

StatsInlineEmpty::StatsInlineEmpty(const Responsive& r, const std::string& message, char32_t icon)
    : Surface(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("stats-inline-empty");
  setPadding(EdgeInsets::symmetric(18 * r.scaleFactor(), 22 * r.scaleFactor()));
  setPainter([](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 14);
    canvas::setColour(c, kRaised);
    cairo_fill(c);
  });
  auto* glyph = statsIcon(icon, r.icon(22), kGrey);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  box().pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* l = statsLabel(message, r.text(12), 400, kGrey, true, 0.5);
  // xalign centres the text block as a whole; justification is what centres the separate lines
  // once the message wraps.
  l->set_justify(Gtk::JUSTIFY_CENTER);
  l->set_name("stats-inline-empty-text");
  box().pack_start(*l, Gtk::PACK_SHRINK);
}

Gtk::Widget* statsGap(const Responsive& r) {
  auto* gap = Gtk::make_managed<Gtk::Box>();
  gap->set_name("stats-gap");
  // A width of -1 sets no request, so the gap fixes a height and takes whatever width its column
  // has.
  gap->set_size_request(-1, statsPx(14 * r.scaleFactor()));
  return gap;
}

Color StatsLipCard::defaultLip(Color face) {
  // Goes 42 percent of the way from the face colour to black, so the lip keeps the hue of its
  // card.
  return Color::lerp(face, kBlack, 0.42);
}

StatsLipCard::StatsLipCard(Gtk::Widget& child, Color colour, std::optional<Color> lipColor,
                           Color borderColor, std::optional<EdgeInsets> padding, double radius,
                           double lipHeight) {
  set_name("stats-lip-card");
  EdgeInsets p = padding.value_or(EdgeInsets::all(18));
  // The extra room at the bottom keeps the child on the face and off the lip: padding 18 with a
  // lip of 5 gives 23. It is added to a padding passed in as well.
  p.bottom += lipHeight;
  setPadding(p);
  const Color lip = lipColor.value_or(defaultLip(colour));
  setPainter([=](cairo_t* c, double w, double h) {
    // The lip is painted first and the face over it, leaving a strip at the bottom. With a height
    // of 100 and a lip of 6, the lip spans 6 to 100 and the face with its border ends at 94, so 6
    // remain visible.
    canvas::roundedRect(c, 0, lipHeight, w, h - lipHeight, radius);
    canvas::setColour(c, lip);
    cairo_fill(c);
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - lipHeight - 1.5, radius);
    canvas::setColour(c, colour);
    cairo_fill_preserve(c);
    statsStroke(c, borderColor, 1.5);
  });
  box().pack_start(child, Gtk::PACK_EXPAND_WIDGET);
}

// ---- SimCountUp

SimCountUp::SimCountUp(int64_t value, LabelStyle style, Format format,
                       std::chrono::milliseconds duration)
    : format_(std::move(format)), value_(value) {
  set_name("sim-count-up");
  // Overrides the caller's style, because a number cut off with dots would read as a different
  // number.
  style.ellipsize = false;
  applyLabelStyle(*this, style);
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  count_ = std::make_unique<ImplicitValue>(*ticks_, duration, 0.0, curves::easeOutCubic);
  count_->signalValue().connect([this] { refresh(); });
  // Reduced motion shows the value from the start.
  if (AppMotion::isReduced(MotionPreferences::contextFor(this)))
    count_->jumpTo(static_cast<double>(value));
  // Without reduced motion nothing has moved yet, so this gives the label its first text, the
  // formatted 0.
  refresh();
}

SimCountUp::~SimCountUp() = default;

SimCountUp* SimCountUp::integer(int64_t value, LabelStyle style) {
  return Gtk::make_managed<SimCountUp>(value, style,
                                       [](double v) { return std::to_string(statsNearest(v)); });
}

SimCountUp* SimCountUp::percent(int64_t value, LabelStyle style,
                                std::chrono::milliseconds duration) {
  return Gtk::make_managed<SimCountUp>(
      value, style, [](double v) { return std::to_string(statsNearest(v)) + "%"; }, duration);
}

void SimCountUp::on_map() {
  Gtk::Label::on_map();
  // The count starts when the label is mapped and not when it is built, so a number on a hidden
  // page doesn't run before it can be seen.
  count_->setTarget(static_cast<double>(value_));
}

void SimCountUp::setValue(int64_t value) {
  value_ = value;
  // While unmapped, the new value is only stored, and on_map picks it up as the target.
  if (get_mapped()) count_->setTarget(static_cast<double>(value));
}

// The value as it stands in the animation, unrounded, which differs from the stored target until
// the count ends.
double SimCountUp::shown() const {
  return count_->value();
}

void SimCountUp::refresh() {
  set_text(format_(count_->value()));
}

// ---- Question cell

StatsQuestionCellView::StatsQuestionCellView(const Responsive& r, const QuestionCell& cell,
                                             std::function<void()> onTap)
    : Surface(Gtk::ORIENTATION_VERTICAL, 0), cell_(cell) {
  set_name("stats-question-cell");
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(160), 0.0,
                                           curves::easeOut);
  hover_->signalValue().connect([this] {
    setDrawTransform(1, 2 * hover_->value());
    queue_draw();
  });
  setHoverable(true);
  signalHover().connect([this](bool h) { hover_->setTarget(h ? 1 : 0); });
  setOnTap(std::move(onTap));
  setShadowClip(16);
  // Fixed at construction, which is sound because cell_ doesn't change after that and tone()
  // depends on nothing else.
  const Color tone = this->tone();
  setPainter([this, tone](cairo_t* c, double w, double h) {
    const double t = hover_->value();
    if (t > 0) {
      BoxShadow glow;
      glow.color = tone.withOpacity(0.25 * t);
      glow.blurRadius = 10;
      glow.dy = 3;
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(12), glow);
    }
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, statsTint(tone, 0.10 + 0.10 * t));
    cairo_fill(c);
    // A highlighted cell has a gold border 1.6 wide that ignores hover. Other borders are 1 wide,
    // and their opacity goes from 0.30 to 0.65.
    const double bw = cell_.highlight ? 1.6 : 1;
    canvas::roundedRect(c, bw / 2, bw / 2, w - bw, h - bw, 12 - bw / 2);
    statsStroke(c, cell_.highlight ? kGold : tone.withOpacity(0.30 + 0.35 * t), bw);
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  inner->set_valign(Gtk::ALIGN_CENTER);
  inner->set_halign(Gtk::ALIGN_CENTER);
  auto* n = statsLabel(std::to_string(cell.number), r.text(13), 800, tone, false, 0.5);
  n->set_ellipsize(Pango::ELLIPSIZE_NONE);
  n->set_name("stats-cell-number");
  inner->pack_start(*n, Gtk::PACK_SHRINK);
  // Blank is tested before correct, in the same order as in tone(), so mark and colour agree.
  const char32_t mark = cell.blank ? 0xE11C : cell.correct ? 0xE06C : 0xE1B2;
  auto* glyph = statsIcon(mark, 11, tone);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  inner->pack_start(*glyph, Gtk::PACK_SHRINK);
  box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  if (!cell.tooltip.empty()) OverlayHost::attachTooltip(*this, cell.tooltip);
}

StatsQuestionCellView::~StatsQuestionCellView() = default;

Color StatsQuestionCellView::tone() const {
  // Blank comes first: an unanswered question is grey whatever its correct flag says.
  if (cell_.blank) return kGrey;
  return cell_.correct ? kGreen : kRed;
}

// ---- Dashed line and average legend

StatsDashLine::StatsDashLine(Color colour, double width, double height) : colour_(colour) {
  set_size_request(statsPx(width), statsPx(height));
}

void StatsDashLine::setColour(Color colour) {
  // Setting the same colour again costs no redraw.
  if (colour == colour_) return;
  colour_ = colour;
  queue_draw();
}

// Static, so other drawing code can paint the same dashes on its own context without creating a
// widget.
void StatsDashLine::paint(cairo_t* c, double w, double h, Color colour) {
  canvas::setColour(c, colour);
  cairo_set_line_width(c, 1.6);
  // A width of 16 gives dashes at 0 to 4, 7 to 11 and 14 to 16, the last cut short. They are
  // collected in one path and stroked once after the loop.
  for (double x = 0; x < w; x += 7) {
    cairo_move_to(c, x, h / 2);
    cairo_line_to(c, std::min(x + 4, w), h / 2);
  }
  cairo_stroke(c);
}

bool StatsDashLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint(cr->cobj(), get_allocated_width(), get_allocated_height(), colour_);
  return true;
}

Gtk::Widget* statsAverageLegend(const Responsive& r, const std::string& label, Color colour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_name("stats-average-legend");
  row->set_margin_bottom(6);
  // At a height of 2 the 1.6 thick line is centred at 1 and covers 0.2 to 1.8, so it fits without
  // being clipped.
  auto* dash = Gtk::make_managed<StatsDashLine>(colour, 16, 2);
  dash->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*dash, Gtk::PACK_SHRINK);
  auto* l = statsLabel(label, r.text(10), 600, colour);
  l->set_name("stats-average-label");
  row->pack_start(*l, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace pexaro
