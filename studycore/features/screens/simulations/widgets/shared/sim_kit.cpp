/*
 * Paints the rings, bars, badges and tags of the mock-exam screens with cairo and Pango, and wraps
 * cards in an entrance animation. The animated widgets follow one path: a ticker drives a
 * controller or an implicit value, its signal updates state and asks for a redraw, and painting
 * reads the value of that moment. Several widgets have no window of their own, so they are drawn
 * on the parent's window and can be part of a card's cached image. The entrance and the pulsing
 * dot depend on that cache, and take special steps when content cannot or should not be in it.
 */
#include "features/screens/simulations/widgets/shared/sim_kit.h"

#include <glib.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

namespace {

constexpr Color kSimKitTrack{palette::kRaisedSurface};
constexpr double kSimKitPi = 3.14159265358979323846;

// One Lucide glyph centred in a box of the given edge.
void drawSimKitGlyph(Gtk::Widget& widget, const Cairo::RefPtr<Cairo::Context>& cr, char32_t glyph,
                     double size, Color colour, double boxW, double boxH) {
  // g_unichar_to_utf8() writes at most six bytes and no terminator; the zeroed buffer supplies it.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(glyph), buf);
  auto layout = widget.create_pango_layout(buf);
  Pango::FontDescription desc("lucide");
  desc.set_absolute_size(size * PANGO_SCALE);
  layout->set_font_description(desc);
  Pango::Rectangle ink, logical;
  layout->get_pixel_extents(ink, logical);
  const double x = (boxW - logical.get_width()) / 2.0;
  // The size cancels out, which centres the logical box: for a box of 40, a size of 20 and a
  // logical height of 24 this is 10 - 2 = 8, the same as (40 - 24) / 2.
  const double y = (boxH - size) / 2.0 - (logical.get_height() - size) / 2.0;
  canvas::setColour(cr->cobj(), colour);
  cr->move_to(x, y);
  layout->show_in_cairo_context(cr);
}

}  // namespace

// ---- SimEntrance ----

SimEntrance::SimEntrance(Gtk::Widget& child, int index, double dy, double dx)
    : dy_(dy), dx_(dx), index_(index), ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  controller_ = std::make_unique<AnimationController>(*ticks_, simkit::kEntranceDuration);
  controller_->signalValue().connect([this] { applyFrame(); });
  add(child);
  setRasterCached(true);
  // Starts fully faded and displaced, so nothing flashes in place before on_map() starts the
  // animation.
  setDrawFade(0, dx_, dy_);
}

SimEntrance::~SimEntrance() = default;

double SimEntrance::progress() const {
  return curves::easeOutCubic(controller_->value());
}

// Applies one step in one of two ways: normally the cached image is drawn with a fade and an
// offset; with movesChild_ the child's own opacity and allocation change instead.
void SimEntrance::applyFrame() {
  const double p = progress(), rest = 1 - p;
  if (movesChild_) {
    if (auto* c = get_child()) c->set_opacity(p);
    // The offset for this mode is computed in on_size_allocate(), so a new allocation is what
    // moves the child.
    queue_allocate();
    return;
  }
  // The offset shrinks as progress grows: with dy at 16 and progress at 0.75, the card is drawn 4
  // px from its place.
  setDrawFade(p, dx_ * rest, dy_ * rest);
  // Risen: drawn as it is from now on, holding no image.
  if (p >= 1) setRasterCached(false);
}

void SimEntrance::on_map() {
  CardSurface::on_map();
  // A widget can be mapped again after being hidden; the entrance plays only the first time.
  if (started_) return;
  started_ = true;
  // A window of its own inside (a drawing area, a scrolled list) is painted outside the image
  // and the fade: the child itself fades.
  if (holdsOwnWindows()) {
    movesChild_ = true;
    setRasterCached(false);
    // The wrapper itself stops fading, because the child's opacity now carries the fade.
    setDrawFade(1);
    if (auto* c = get_child()) c->set_opacity(progress());
  }
  if (AppMotion::isReduced(ticks_->motionContext())) {
    controller_->setValue(1);
    // Applied directly, so the card stands in place at full opacity with no animation frame
    // needed.
    applyFrame();
    return;
  }
  const auto delay = simkit::entranceDelay(index_);
  // With no delay the animation starts right here, without going through the timer.
  if (delay.count() == 0) {
    controller_->forward();
    return;
  }
  // The timer dies with the widget, so a delay that ends after it left does nothing.
  delay_.start(delay, [this] { controller_->forward(); });
}

void SimEntrance::on_size_allocate(Gtk::Allocation& allocation) {
  auto* c = get_child();
  if (movesChild_) {
    // The wrapper keeps its given place and only the child is shifted, rounded to whole pixels: dy
    // at 10 with a quarter of the way left gives 2.5, so 3 px.
    set_allocation(allocation);
    if (!c) return;
    const double rest = 1 - progress();
    Gtk::Allocation moved = allocation;
    moved.set_x(allocation.get_x() + static_cast<int>(std::lround(dx_ * rest)));
    moved.set_y(allocation.get_y() + static_cast<int>(std::lround(dy_ * rest)));
    c->size_allocate(moved);
    return;
  }
  CardSurface::on_size_allocate(allocation);
  if (!c || !c->get_visible()) return;
  // The image holds what the child draws beyond its bounds (a card's shadow), and the entrance
  // draws it as far as it starts from its place.
  Gdk::Rectangle clip = c->get_clip();
  // The largest overhang on the four sides, never below 0: a shadow reaching 12 px past the left
  // edge and 20 px past the bottom gives 20.
  const int extent =
      std::max({0, allocation.get_x() - clip.get_x(), allocation.get_y() - clip.get_y(),
                clip.get_x() + clip.get_width() - allocation.get_x() - allocation.get_width(),
                clip.get_y() + clip.get_height() - allocation.get_y() - allocation.get_height()});
  if (extent != shadowClipExtent()) setShadowClip(extent);
  // Stretches the clip to cover both the start and the final place. A dx of -10 moves the left
  // edge 10 px out and widens the clip by 10; a dy of 16 keeps the top and adds 16 below. Rounding
  // goes outwards so that no fraction of a pixel is cut off.
  Gdk::Rectangle moved(clip.get_x() + static_cast<int>(std::floor(std::min(0.0, dx_))),
                       clip.get_y() + static_cast<int>(std::floor(std::min(0.0, dy_))),
                       clip.get_width() + static_cast<int>(std::ceil(std::abs(dx_))),
                       clip.get_height() + static_cast<int>(std::ceil(std::abs(dy_))));
  // Has to follow the base allocation, since setting an allocation in GTK also resets the clip to
  // it.
  set_clip(moved);
}

// ---- SimRingPainter / SimScoreRing ----

void SimRingPainter::paint(cairo_t* cr, double w, double h) const {
  const double cx = w / 2, cy = h / 2;
  // Measured from the width alone, with a full stroke kept free on both sides. For a width of 120
  // and a stroke of 10 the radius is 50, so the ring ends at 55 and 5 px remain outside it.
  const double r = w / 2 - strokeWidth;
  if (r <= 0) return;
  cairo_save(cr);
  cairo_set_line_width(cr, strokeWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  canvas::setColour(cr, kSimKitTrack);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kSimKitPi);
  cairo_stroke(cr);
  // An empty ring is the bare track, with no glow and no end dot.
  if (progress <= 0) {
    cairo_restore(cr);
    return;
  }
  const double p = std::min(progress, 1.0);
  // Cairo angles start at three o'clock and grow clockwise, hence the start at minus a quarter
  // turn. A progress of 0.25 sweeps a quarter turn and ends at three o'clock.
  const double sweep = p * 2 * kSimKitPi;
  const double start = -kSimKitPi / 2;

  // Glow: the arc blurred on a side surface.
  const int pad = static_cast<int>(std::ceil(18 + strokeWidth));
  const int sw = static_cast<int>(std::ceil(w)) + 2 * pad,
            sh = static_cast<int>(std::ceil(h)) + 2 * pad;
  cairo_surface_t* glow = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
  // If the surface cannot be created, only the glow is lost; the arc and its dot are still drawn.
  if (cairo_surface_status(glow) == CAIRO_STATUS_SUCCESS) {
    cairo_t* g = cairo_create(glow);
    cairo_set_line_width(g, strokeWidth);
    cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
    canvas::setColour(g, color.withOpacity(0.35));
    cairo_arc(g, cx + pad, cy + pad, r, start, start + sweep);
    cairo_stroke(g);
    cairo_destroy(g);
    canvas::blurSurface(glow, 6);
    // The negative offset undoes the padding, so the blurred arc lands exactly under the sharp
    // one.
    cairo_set_source_surface(cr, glow, -pad, -pad);
    cairo_paint(cr);
  }
  cairo_surface_destroy(glow);

  // Main arc with its sweep gradient, from the faded colour at twelve o'clock to the full one.
  cairo_pattern_t* gradient = canvas::sweepGradient(
      cx, cy, r + strokeWidth, {{0, color.withOpacity(0.65)}, {0.6, color}, {1, color}}, start,
      start + 2 * kSimKitPi);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, start, start + sweep);
  cairo_set_source(cr, gradient);
  cairo_stroke(cr);
  cairo_pattern_destroy(gradient);

  // End dot.
  const double theta = sweep - kSimKitPi / 2;
  canvas::setColour(cr, palette::kWhite.withOpacity(0.9));
  cairo_new_path(cr);
  cairo_arc(cr, cx + r * std::cos(theta), cy + r * std::sin(theta), 0.32 * strokeWidth, 0,
            2 * kSimKitPi);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Lets the score ring skip a redraw when a step of the animation leaves the drawing unchanged.
bool SimRingPainter::shouldRepaint(const SimRingPainter& old) const {
  return progress != old.progress || color != old.color || strokeWidth != old.strokeWidth;
}

SimScoreRing::SimScoreRing(int percent, Color color, double size, double strokeWidth,
                           Gtk::Widget* child)
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  painter_.color = color;
  painter_.strokeWidth = strokeWidth;
  const int edge = static_cast<int>(std::lround(size));
  set_size_request(edge, edge);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  area_.set_size_request(edge, edge);
  add(area_);
  if (child) {
    child->set_halign(Gtk::ALIGN_CENTER);
    child->set_valign(Gtk::ALIGN_CENTER);
    add_overlay(*child);
  }
  // Begins at 0, so the first setPercent() fills the ring from empty.
  value_ =
      std::make_unique<ImplicitValue>(*ticks_, simkit::kFillDuration, 0.0, curves::easeOutQuart);
  value_->signalValue().connect([this] {
    SimRingPainter next = painter_;
    next.progress = value_->value();
    if (next.shouldRepaint(painter_)) {
      painter_ = next;
      area_.queue_draw();
    }
  });
  area_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    painter_.paint(cr->cobj(), area_.get_allocated_width(), area_.get_allocated_height());
    return true;
  });
  // Comes last, when the value handler and the draw handler are already connected.
  setPercent(percent);
}

SimScoreRing::~SimScoreRing() = default;

void SimScoreRing::setPercent(int percent) {
  // Only the target changes here; the ring moves there from whatever it shows now, even in the
  // middle of an earlier fill.
  value_->setTarget(simkit::ringTarget(percent));
  // Takes the value shown now, not the target, so the redraw below never runs ahead of the
  // animation.
  painter_.progress = value_->value();
  area_.queue_draw();
}

// ---- SimStatBar ----

SimStatBar::SimStatBar(double value, Color color, double height, std::optional<double> marker,
                       std::optional<Color> markerColor)
    : color_(color),
      height_(height),
      marker_(marker ? std::optional<double>(simkit::clampUnit(*marker)) : std::nullopt),
      markerColor_(markerColor.value_or(palette::kSecondaryText)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  // The width of -1 leaves the width to the parent; fractional heights round up so the bar is not
  // squeezed.
  set_size_request(-1, static_cast<int>(std::ceil(height)));
  // Drawn on the parent's window (none of these takes input): a row keeps them in its image.
  set_has_window(false);
  set_hexpand(true);
  value_ =
      std::make_unique<ImplicitValue>(*ticks_, simkit::kFillDuration, 0.0, curves::easeOutQuart);
  value_->signalValue().connect([this] { queue_draw(); });
  setValue(value);
}

SimStatBar::~SimStatBar() = default;

void SimStatBar::setValue(double value) {
  // Values outside 0 to 1 are clamped, so 1.3 fills the bar and -0.2 empties it.
  value_->setTarget(simkit::clampUnit(value));
  queue_draw();
}

double SimStatBar::shownValue() const {
  return value_->value();
}

std::optional<double> SimStatBar::markerAlignment() const {
  if (!marker_) return std::nullopt;
  // Maps the marker from 0..1 to an alignment of -1..1: 0.75 becomes 0.5 and 0 becomes -1.
  return 2 * *marker_ - 1;
}

bool SimStatBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), boxH = get_allocated_height();
  // The bar keeps its own height and sits in the middle of a taller allocation; a shorter one
  // shrinks it.
  const double h = std::min(height_, boxH);
  const double y = (boxH - h) / 2;
  const double radius = h / 2;
  canvas::roundedRect(c, 0, y, w, h, radius);
  canvas::setColour(c, kSimKitTrack);
  cairo_fill(c);
  const double fill = w * simkit::clampUnit(value_->value());
  // Less than half a pixel of fill is skipped along with its glow: 0.2% of a 200 px bar is 0.4 px
  // and leaves only the track.
  if (fill > 0.5) {
    BoxShadow glow;
    glow.color = color_.withOpacity(0.35);
    glow.blurRadius = 6;
    canvas::boxShadow(c, 0, y, fill, h, canvas::Radii::all(radius), glow);
    // The gradient spans the filled part rather than the whole bar, so the tip has the full colour
    // at any value.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, fill, 0);
    const Color from = color_.withOpacity(color_.opacity() * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, from.redF(), from.greenF(), from.blueF(),
                                      from.opacity());
    cairo_pattern_add_color_stop_rgba(g, 1, color_.redF(), color_.greenF(), color_.blueF(),
                                      color_.opacity());
    canvas::roundedRect(c, 0, y, fill, h, radius);
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
  }
  if (marker_) {
    // The marker sticks out 2 px above and below the bar, but only where the allocation is tall
    // enough.
    const double mh = std::min(h + 4, boxH);
    // Centres the 2 px marker on its value and keeps it inside the bar: at a width of 200, a
    // marker of 0.75 starts at 149, and a marker of 1 is held at 198 instead of 199. The inner max
    // keeps the bounds in order below 2 px, as std::clamp requires.
    const double mx = std::clamp(*marker_ * w - 1, 0.0, std::max(0.0, w - 2));
    canvas::roundedRect(c, mx, (boxH - mh) / 2, 2, mh, 1);
    canvas::setColour(c, markerColor_);
    cairo_fill(c);
  }
  return true;
}

// ---- SimModeChip ----

SimModeChip::SimModeChip(SimulationMode mode) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  const SimModeStyle style = simModeStyle(mode);
  set_name("sim-mode-chip");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  // A mode without a word gets no chip. The no-show-all flag matters because a show_all() on a
  // parent would otherwise bring the empty box back.
  if (style.word.empty()) {
    set_no_show_all(true);
    hide();
    return;
  }
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  chip->setPadding(EdgeInsets::symmetric(8, 3));
  const Color colour = style.colour;
  chip->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 6, colour.withOpacity(0.12), colour.withOpacity(0.35));
  });
  chip->box().pack_start(*Gtk::make_managed<GlyphIcon>(style.icon, 12, colour), Gtk::PACK_SHRINK);
  chip->box().pack_start(*styledLabel(std::string(style.word), {11, 700, colour}),
                         Gtk::PACK_SHRINK);
  pack_start(*chip, Gtk::PACK_SHRINK);
}

// ---- SimMedalBadge ----

SimMedalBadge::SimMedalBadge(std::optional<std::string> medal, double size)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("sim-medal-badge");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  // Without a medal the box stays hidden, even through a parent's show_all(), and adds no child.
  if (!medal) {
    set_no_show_all(true);
    hide();
    return;
  }
  auto* icon = Gtk::make_managed<GlyphIcon>(simkit::kMedalIcon, size, simkit::medalColour(*medal));
  icon->set_name("sim-medal-icon");
  icon->set_tooltip_text(simkit::medalTooltip(*medal));
  auto* hit = Gtk::make_managed<Surface>();
  hit->box().pack_start(*icon, Gtk::PACK_SHRINK);
  hit->setHoverable(true);
  OverlayHost::attachTooltip(*hit, simkit::medalTooltip(*medal));
  pack_start(*hit, Gtk::PACK_SHRINK);
}

// ---- SimScoreDial ----

SimScoreDial::SimScoreDial(int percent, double size) : percent_(percent), size_(size) {
  set_has_window(false);
  const int edge = static_cast<int>(std::lround(size));
  set_size_request(edge, edge);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

bool SimScoreDial::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = get_allocated_height();
  const double edge = std::min(w, h);
  const double stroke = 0.09 * size_;
  // Half a stroke is taken off so the outer edge just touches the box: at size 40 the stroke is
  // 3.6 and the radius 18.2.
  const double cx = w / 2, cy = h / 2, r = edge / 2 - stroke / 2;
  cairo_set_line_width(c, stroke);
  canvas::setColour(c, palette::kPlumGridLine);
  cairo_arc(c, cx, cy, r, 0, 2 * kSimKitPi);
  cairo_stroke(c);
  const double v = simkit::ringTarget(percent_);
  // Skipped at 0, because a zero-length arc with round caps can still leave a dot.
  if (v > 0) {
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    canvas::setColour(c, simkit::scoreDialColour(percent_));
    cairo_arc(c, cx, cy, r, -kSimKitPi / 2, -kSimKitPi / 2 + v * 2 * kSimKitPi);
    cairo_stroke(c);
  }
  auto layout = create_pango_layout(simkit::scoreDialText(percent_));
  Pango::FontDescription desc("Poppins");
  desc.set_weight(Pango::WEIGHT_BOLD);
  // The text scales with the requested size, not the allocation: a dial of 40 gets 10.8 px type.
  desc.set_absolute_size(0.27 * size_ * PANGO_SCALE);
  layout->set_font_description(desc);
  int tw = 0, th = 0;
  layout->get_pixel_size(tw, th);
  canvas::setColour(c, palette::kWhite);
  cr->move_to((w - tw) / 2.0, (h - th) / 2.0);
  layout->show_in_cairo_context(cr);
  return true;
}

// ---- RoomStyleBadge ----

RoomStyleBadge::RoomStyleBadge(std::optional<std::string> colorKey,
                               std::optional<std::string> iconKey, SimulationMode mode, double size)
    : size_(size) {
  set_has_window(false);
  const int edge = static_cast<int>(std::lround(size));
  set_size_request(edge, edge);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  set_name("room-style-badge");
  setStyle(std::move(colorKey), std::move(iconKey), mode);
}

void RoomStyleBadge::setStyle(std::optional<std::string> colorKey,
                              std::optional<std::string> iconKey, SimulationMode mode) {
  colour_ = simkit::roomStyleColour(colorKey, mode);
  icon_ = simkit::roomStyleIcon(iconKey, mode);
  queue_draw();
}

bool RoomStyleBadge::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  canvas::borderedRect(cr->cobj(), w, h, 0.28 * size_, colour_.withOpacity(0.14),
                       colour_.withOpacity(0.40));
  drawSimKitGlyph(*this, cr, icon_, 0.5 * size_, colour_, w, h);
  return true;
}

// ---- SimPulseDot ----

SimPulseDot::SimPulseDot(Color color)
    : color_(color), ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_has_window(false);
  set_size_request(7, 7);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  set_name("sim-pulse-dot");
}

SimPulseDot::~SimPulseDot() = default;

double SimPulseDot::opacityNow() const {
  // Until a first map with motion allowed there is no controller, and the dot rests at its lowest
  // opacity.
  const double t = controller_ ? controller_->value() : 0;
  // Runs from kPulseLow at 0 up to full at 1; a t of 0.5 lies midway between the two.
  return simkit::kPulseLow + (1 - simkit::kPulseLow) * t;
}

bool SimPulseDot::animating() const {
  return controller_ && controller_->isAnimating();
}

void SimPulseDot::on_map() {
  Gtk::DrawingArea::on_map();
  // The card around keeps its image and the dot is painted over it: a step of the pulse
  // costs a blit of the card, not the card painted again.
  CardSurface::paintOverAround(*this);
  if (AppMotion::isReduced(ticks_->motionContext())) return;
  if (!controller_) {
    controller_ = std::make_unique<AnimationController>(*ticks_, simkit::kPulseDuration);
    // A 7 px dot fading in and out: a step of its opacity every 1/16 of its 2.2 s there and
    // back (a tenth or less of its range) reads as a smooth pulse at that size; each frame
    // costs the walk over the whole hub, so it takes no more.
    controller_->setPace(std::chrono::milliseconds(simkit::kPulseDuration * 2 / 16));
    controller_->signalValue().connect([this] { queue_draw(); });
  }
  // A second map finds the controller in place and leaves a running pulse alone instead of
  // starting it over.
  if (!controller_->isAnimating()) controller_->repeat(true);
}

void SimPulseDot::on_unmap() {
  // Undoes the registration made in on_map(), so the two calls stay paired across repeated maps.
  CardSurface::stopPaintingOverAround(*this);
  Gtk::DrawingArea::on_unmap();
}

bool SimPulseDot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // While the card's image is being made the dot draws nothing; otherwise a frozen copy would sit
  // under the pulsing one.
  if (CardSurface::leftOutOfImage(*this)) return true;
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = get_allocated_height();
  canvas::setColour(c, color_.withOpacity(color_.opacity() * opacityNow()));
  cairo_arc(c, w / 2, h / 2, 3.5, 0, 2 * kSimKitPi);
  cairo_fill(c);
  return true;
}

// ---- SimTag ----

SimTag::SimTag(const std::string& label, Color color, std::optional<char32_t> icon, bool pulse)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), color_(color) {
  set_name("sim-tag");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  pill->setPadding(EdgeInsets::symmetric(9, 3));
  pill->setPainter([color](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 999, color.withOpacity(0.12), color.withOpacity(0.30));
  });
  // The pulsing dot takes the place of the icon: when both are asked for, the icon is not shown.
  if (pulse) {
    auto* dot = Gtk::make_managed<SimPulseDot>(color);
    dot->set_margin_end(5);
    pill->box().pack_start(*dot, Gtk::PACK_SHRINK);
  } else if (icon) {
    auto* glyph = Gtk::make_managed<GlyphIcon>(*icon, 11, color);
    glyph->set_margin_end(4);
    pill->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  }
  label_ = styledLabel(label, {11, 600, color, 0, 0, false, true});
  label_->set_single_line_mode(true);
  pill->box().pack_start(*label_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*pill, Gtk::PACK_SHRINK);
}

void SimTag::setLabel(const std::string& label) {
  // Replaces only the text; the style set in the constructor stays, and the pill's painter uses
  // the size it has at the next draw.
  label_->set_text(label);
}

}  // namespace pexaro
