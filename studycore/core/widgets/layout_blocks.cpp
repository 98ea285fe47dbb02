/*
 * Provides the larger layout pieces: a glowing card, loading placeholders, scrollers, a page
 * frame, an empty state, a progress bar and width-limiting columns. The painted ones keep their
 * state in controllers whose value signals queue redraws, and compute colours and sizes while
 * drawing. The containers answer height for a given width, and those that cap or pad use one
 * helper for both measuring and allocating, because a mismatch would cut or misplace wrapped
 * content. Placeholders and progress bars wait until they are mapped before they start moving, and
 * reduced motion is checked where a movement would begin.
 */
#include "core/widgets/layout_blocks.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

using namespace palette;

namespace {
// The gradient runs from the top left to the bottom right corner of a `w` x `h` box at the current
// origin, so the caller moves the origin first. `alphaScale` fades all stops together.
void setGradient(cairo_t* c, const LinearGradient& g, double w, double h, double alphaScale = 1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
  for (const auto& s : g.stops)
    cairo_pattern_add_color_stop_rgba(p, s.position, s.colour.redF(), s.colour.greenF(),
                                      s.colour.blueF(), s.colour.opacity() * alphaScale);
  cairo_set_source(c, p);
  // The context keeps its own reference to the pattern, so ours can go.
  cairo_pattern_destroy(p);
}
}  // namespace

// ---- GlowCard ------------------------------------------------------------------------------

GlowCard::GlowCard(Gtk::Widget& child, LinearGradient gradient, char32_t icon,
                   std::function<void()> onTap, EdgeInsets padding)
    : gradient_(std::move(gradient)),
      icon_(icon),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      hover_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(160), 0.0,
                                             curves::easeOut)),
      press_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(120))) {
  set_name("glow-card");
  // The card is painted `kRoom` inside the widget on each side to leave space for its glow. Adding
  // the same amount here keeps the child at the asked padding from the painted edge.
  setPadding(
      {padding.left + kRoom, padding.top + kRoom, padding.right + kRoom, padding.bottom + kRoom});
  box().pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  setHoverable(true);
  setOnTap(std::move(onTap));
  signalHover().connect([this](bool on) { hover_->setTarget(on ? 1 : 0); });
  hover_->signalValue().connect([this] { queue_draw(); });
  press_->signalValue().connect([this] { queue_draw(); });
  signalPress().connect([this](bool down) {
    // With reduced motion neither press nor release moves the card; hover still goes through
    // `hover_`.
    if (AppMotion::isReduced(ticks_->motionContext())) return;
    if (down)
      press_->forward();
    else
      press_->reverse();
  });
}

GlowCard::~GlowCard() = default;

void GlowCard::on_size_allocate(Gtk::Allocation& allocation) {
  // Comes first, since the clip set below has to replace whatever the base allocation leaves.
  Surface::on_size_allocate(allocation);
  // The glow falls outside the card: widen the area the card may draw on.
  Gdk::Rectangle clip(allocation.get_x() - kShadowClip, allocation.get_y() - kShadowClip,
                      allocation.get_width() + 2 * kShadowClip,
                      allocation.get_height() + 2 * kShadowClip);
  set_clip(clip);
}

// How much the card shrinks: at most 2 %, so a fully pressed 200 px wide card is drawn 196 px
// wide.
double GlowCard::pressValue() const {
  return press_->value() * 0.02;
}

bool GlowCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double W = get_allocated_width(), H = get_allocated_height();
  const double w = W - 2 * kRoom, h = H - 2 * kRoom;
  const double scale = 1 - pressValue();
  cairo_save(c);
  // Scales about the widget's centre. The scale holds until the last restore, so glow, card and
  // child shrink together.
  cairo_translate(c, W / 2, H / 2);
  cairo_scale(c, scale, scale);
  cairo_translate(c, -W / 2, -H / 2);
  const double t = hover_->value();
  // The glow takes the gradient's first colour, or the brand purple when there are no stops.
  const Color first = gradient_.stops.empty() ? kBrandPurple : gradient_.stops.front().colour;
  // Hover strengthens the glow from an opacity of 0.25 to 0.40 and doubles its other two figures,
  // 10 to 20 and 4 to 8.
  canvas::boxShadow(c, kRoom, kRoom, w, h, canvas::Radii::all(20),
                    BoxShadow{first.withOpacity(0.25 + 0.15 * t), 10 + 10 * t, 0, 4 + 4 * t, 0});
  // This second save bounds the clip, the shifted origin and the watermark's turn; none of them
  // may reach the child drawn further down.
  cairo_save(c);
  cairo_translate(c, kRoom, kRoom);
  canvas::roundedRect(c, 0, 0, w, h, 20);
  cairo_clip(c);
  setGradient(c, gradient_, w, h);
  cairo_paint(c);
  // The watermark: the icon at 90, white at 8 %, turned and cut by the corner.
  char buf[8] = {};
  // Writes no terminator of its own; the zeroed buffer ends the string.
  g_unichar_to_utf8(static_cast<gunichar>(icon_), buf);
  auto layout = create_pango_layout(buf);
  Pango::FontDescription desc("lucide");
  desc.set_absolute_size(90 * PANGO_SCALE);
  layout->set_font_description(desc);
  int lw = 0, lh = 0;
  layout->get_pixel_size(lw, lh);
  // Puts the origin at the middle of a 90 px square that sticks out 10 px past the right and
  // bottom edges: on a 300 px wide card that is x = 265. The glyph is then turned about this point
  // and moved back by half its measured size.
  cairo_translate(c, w + 10 - 45, h + 10 - 45);
  cairo_rotate(c, -0.2);
  cairo_translate(c, -lw / 2.0, -lh / 2.0);
  canvas::setColour(c, kWhite.withOpacity(0.08));
  pango_cairo_show_layout(c, layout->gobj());
  cairo_restore(c);
  // Draws the child after the clip is gone but still within the press scale. Calling Bin's version
  // directly means that the painting above is all the card shows behind its child.
  Gtk::Bin::on_draw(cr);
  cairo_restore(c);
  return true;
}

// ---- SkeletonBox ---------------------------------------------------------------------------

SkeletonBox::SkeletonBox(std::optional<double> width, double height, double radius,
                         std::optional<SkeletonPulse> pulse)
    : radius_(radius),
      pulse_(pulse),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      controller_(std::make_unique<AnimationController>(
          *ticks_, pulse ? pulse->period : std::chrono::milliseconds(1100))) {
  set_name("skeleton-box");
  // Without a width the box makes no width request and takes what its parent gives it.
  set_size_request(width ? static_cast<int>(*width) : -1, static_cast<int>(height));
  controller_->signalValue().connect([this] { queue_draw(); });
}

SkeletonBox::~SkeletonBox() = default;

bool SkeletonBox::pulsing() const {
  return controller_->isAnimating();
}

double SkeletonBox::opacityNow() const {
  if (!pulse_) return 1;
  // Each loop leaves from the full look, so a pulse that waited for an entrance starts smoothly;
  // still (reduced motion, or waiting) it holds there.
  if (!controller_->isAnimating()) return pulse_->high;
  // At controller value 0 this is `high` and at 1 it is `low`: with 1.0 and 0.4, the end of the
  // run gives 1.0 - 0.6 = 0.4.
  return pulse_->high - (pulse_->high - pulse_->low) * curves::easeInOut(controller_->value());
}

void SkeletonBox::on_map() {
  Gtk::DrawingArea::on_map();
  // A box can be mapped many times, so a loop already running or a wait already pending is left as
  // it is instead of being started twice.
  if (AppMotion::isReduced(ticks_->motionContext()) || controller_->isAnimating() ||
      delay_.isActive())
    return;
  if (pulse_ && pulse_->after.count() > 0) {
    delay_.start(pulse_->after, [this] {
      // Checked again because the box may have been hidden, or reduced motion turned on, during
      // the wait. A box hidden at that moment waits anew when it is next mapped.
      if (get_mapped() && !AppMotion::isReduced(ticks_->motionContext())) controller_->repeat(true);
    });
    return;
  }
  controller_->repeat(true);
}

bool SkeletonBox::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::roundedRect(cr->cobj(), 0, 0, get_allocated_width(), get_allocated_height(), radius_);
  // With a pulse the box is one colour of changing opacity, so what lies behind shows through;
  // without one it moves between two surface colours.
  if (pulse_)
    canvas::setColour(cr->cobj(), kRaisedSurface.withOpacity(opacityNow()));
  else
    canvas::setColour(
        cr->cobj(), Color::lerp(kSurface, kRaisedSurface, curves::easeInOut(controller_->value())));
  cairo_fill(cr->cobj());
  return true;
}

// ---- FittingScroller -----------------------------------------------------------------------

FittingScroller::FittingScroller() {
  // With no horizontal scrolling, the content's width has to fit, and height is the only thing
  // that may overflow.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_propagate_natural_height(true);
}

Gtk::SizeRequestMode FittingScroller::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Replaces the scroller's natural height with the height its content wants at this very width, so
// it is as tall as wrapped content needs and scrolls only when given less.
void FittingScroller::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                           int& natural) const {
  Gtk::ScrolledWindow::get_preferred_height_for_width_vfunc(width, minimum, natural);
  const Gtk::Widget* content = get_child();
  // A child that cannot scroll by itself sits inside a viewport GTK adds; the widget to measure is
  // the one within.
  if (auto* viewport = dynamic_cast<const Gtk::Viewport*>(content)) content = viewport->get_child();
  // Nothing to measure: the base class's answer stands.
  if (!content || !content->get_visible()) return;
  int contentMin = 0, contentNat = 0;
  content->get_preferred_height_for_width(width, contentMin, contentNat);
  // The maximum counts only when one was set. Content of 500 px with a maximum of 320 asks for
  // 320, but never for less than the minimum.
  if (get_max_content_height() > 0) contentNat = std::min(contentNat, get_max_content_height());
  natural = std::max(minimum, contentNat);
}

// ---- ContentShell --------------------------------------------------------------------------

// Centres the content and caps it at 1560 px inside the padding.
class ContentShell::Frame : public Gtk::Bin {
 public:
  // Written by `ContentShell::on_size_allocate`, which must queue a resize after changing it,
  // since each measurement here depends on it.
  EdgeInsets padding;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    // The extra pixel leaves room for the content width of at least 1 that `inner` hands out, even
    // without a child.
    minimum = natural = static_cast<int>(padding.left + padding.right) + 1;
    if (auto* c = get_child()) {
      int m = 0, n = 0;
      c->get_preferred_width(m, n);
      minimum += m;
      natural += n;
    }
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    minimum = natural = static_cast<int>(padding.top + padding.bottom);
    if (auto* c = get_child()) {
      int m = 0, n = 0;
      // The content's height is asked at its capped width, not at the frame's, or long lines would
      // be counted as fewer than they become.
      c->get_preferred_height_for_width(inner(width), m, n);
      minimum += m;
      natural += n;
    }
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    set_allocation(a);
    if (auto* c = get_child()) {
      const int w = inner(a.get_width());
      // Centres the content in what the padding leaves. At 1800 px with 40 px on each side there
      // are 1720 left; content of 1560 gets 80 more, so it starts at x = 120.
      const int x = a.get_x() + static_cast<int>(padding.left) +
                    (static_cast<int>(a.get_width() - padding.left - padding.right) - w) / 2;
      Gtk::Allocation ca(
          x, a.get_y() + static_cast<int>(padding.top), w,
          std::max(1, a.get_height() - static_cast<int>(padding.top + padding.bottom)));
      c->size_allocate(ca);
    }
  }

 private:
  // The content width shared by measuring and allocating. It never drops below 1, even when the
  // padding is wider than the frame.
  int inner(int width) const {
    return std::max(1, std::min(static_cast<int>(kContentShellMaxWidth),
                                width - static_cast<int>(padding.left + padding.right)));
  }
};

ContentShell::ContentShell(Gtk::Widget& child) {
  set_name("content-shell");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  frame_ = Gtk::make_managed<Frame>();
  // Content shorter than the window stays at the top instead of being stretched over the height.
  frame_->set_valign(Gtk::ALIGN_START);
  frame_->add(child);
  add(*frame_);
}

void ContentShell::on_size_allocate(Gtk::Allocation& allocation) {
  // The padding depends on the width, which is known only at allocation, so it is settled here
  // before the base class lays out the frame.
  const EdgeInsets p = contentShellPadding(allocation.get_width());
  // Resizing only on a real change is what lets the layout settle: queueing one on each allocation
  // would ask for another allocation without end.
  if (!(p == padding_)) {
    padding_ = p;
    frame_->padding = p;
    frame_->queue_resize();
  }
  Gtk::ScrolledWindow::on_size_allocate(allocation);
}

// ---- AppEmptyState -------------------------------------------------------------------------

AppEmptyState::AppEmptyState(const std::string& title, std::optional<std::string> message,
                             char32_t icon, Color accent, Gtk::Widget* action, EdgeInsets padding)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("app-empty-state");
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  set_margin_start(static_cast<int>(padding.left));
  set_margin_end(static_cast<int>(padding.right));
  set_margin_top(static_cast<int>(padding.top));
  set_margin_bottom(static_cast<int>(padding.bottom));
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(108, 108);
  circle->set_halign(Gtk::ALIGN_CENTER);
  circle->setPainter([accent](cairo_t* c, double w, double h) {
    // 53.25 is half of 108 less half the 1.5 px outline, so the ring just touches the widget's
    // edge.
    cairo_arc(c, w / 2, h / 2, 53.25, 0, 2 * M_PI);
    canvas::setColour(c, accent.withOpacity(0.12));
    cairo_fill_preserve(c);
    canvas::setColour(c, accent.withOpacity(0.28));
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
  });
  circle->box().set_center_widget(*Gtk::make_managed<GlyphIcon>(icon, 44, accent));
  // The order in this list is both the order from top to bottom and the order of appearance.
  std::vector<Gtk::Widget*> pieces{circle};
  // Wrapped and centred, with a line height of 1.25 times the size. The limit in characters below
  // keeps a long title from asking for one very wide line.
  auto* t = styledLabel(title, {20, 700, kWhite, 0, 1.25, true, false, 0.5});
  t->set_name("app-empty-title");
  t->set_margin_top(24);
  t->set_max_width_chars(36);
  pieces.push_back(t);
  if (message) {
    auto* m = styledLabel(*message, {14, 400, kSecondaryText, 0, 1.45, true, false, 0.5});
    m->set_name("app-empty-message");
    m->set_margin_top(8);
    m->set_max_width_chars(44);
    pieces.push_back(m);
  }
  if (action) {
    // Overrides the top margin and horizontal alignment the caller may have given the action.
    action->set_margin_top(24);
    action->set_halign(Gtk::ALIGN_CENTER);
    pieces.push_back(action);
  }
  int index = 0;
  for (auto* p : pieces) {
    EntranceTiming timing;
    // The index counts the pieces that exist, so leaving out the message makes the action follow
    // one step sooner, with no gap.
    timing.delay = EntranceRule::staggerDelay(index++);
    timing.fade = timing.move = EntranceRule::kDuration;
    // The entrance becomes the parent of the piece and shows it, so just the entrances are packed
    // into the box.
    auto* e = Gtk::make_managed<StagedEntrance>(*p, timing);
    pack_start(*e, Gtk::PACK_SHRINK);
  }
}

// ---- AppProgressBar ------------------------------------------------------------------------

AppProgressBar::AppProgressBar(double value, Color color, double height,
                               std::optional<Color> trackColor)
    : color_(color),
      track_(trackColor.value_or(kRaisedSurface)),
      height_(height),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      controller_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900))) {
  set_name("app-progress-bar");
  // Drawn on its parent's window: it takes no input, and a card can keep it in its image.
  set_has_window(false);
  set_size_request(-1, static_cast<int>(std::ceil(height)));
  controller_->signalValue().connect([this] { queue_draw(); });
  // The target is set without moving, so the fill is first seen growing when the bar is mapped.
  to_ = progressBarTarget(value);
  signal_map().connect([this] {
    // Runs only if the controller still stands at its start. After a completed run the value is 1,
    // so hiding and showing the bar does not play the fill again.
    if (controller_->value() == 0 && to_ != from_) controller_->forward(0.0);
  });
}

void AppProgressBar::setMotion(std::chrono::milliseconds duration, Curve curve) {
  controller_->setDuration(duration);
  // `fill` calls the curve at each draw, so it must not be empty.
  curve_ = curve;
}

AppProgressBar::~AppProgressBar() = default;

// The share shown right now: going from 0.2 to 0.8, a curved value of 0.5 gives 0.5. `setValue`
// also uses it to pick up a running change.
double AppProgressBar::fill() const {
  return from_ + (to_ - from_) * curve_(controller_->value());
}

// Shows `value` at once, or grows to it from `from` when one is given that differs after
// `progressBarTarget`.
void AppProgressBar::showValue(double value, std::optional<double> from) {
  const double v = progressBarTarget(value);
  to_ = v;
  if (!from || progressBarTarget(*from) == v) {
    // With both ends equal `fill` returns `v` whatever the curve gives, and the controller at 1
    // keeps the map handler from starting a run.
    from_ = v;
    controller_->setValue(1);
    queue_draw();
    return;
  }
  from_ = progressBarTarget(*from);
  // A bar not yet mapped stays at `from`, and the 0 tells the map handler that a run is still due.
  controller_->setValue(0);
  if (get_mapped()) controller_->forward(0.0);
  queue_draw();
}

void AppProgressBar::setColour(Color colour) {
  if (colour == color_) return;
  color_ = colour;
  queue_draw();
}

bool AppProgressBar::animating() const {
  return controller_->isAnimating();
}

void AppProgressBar::setValue(double value) {
  const double v = progressBarTarget(value);
  // Compared with the target, not with what is shown, so repeating the same value during a run
  // does not restart it.
  if (v == to_) return;
  // Must be read before `to_` changes, because `fill` depends on it. If 0.3 is showing on the way
  // to 0.8 and 0.5 is set, the bar goes on from 0.3 without a jump.
  from_ = fill();
  to_ = v;
  controller_->forward(0.0);
}

bool AppProgressBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = height_;
  // The bar keeps its own height and is centred when the parent gives it more.
  const double y = (get_allocated_height() - h) / 2;
  canvas::roundedRect(c, 0, y, w, h, h / 2);
  canvas::setColour(c, track_);
  cairo_fill(c);
  const double f = fill();
  if (f <= 0) return true;
  // Never shorter than it is high, so both round ends fit: at 1 % of 200 px an 8 px high bar shows
  // 8 px, not 2.
  const double fw = std::max(h, f * w);
  canvas::roundedRect(c, 0, y, fw, h, h / 2);
  // The gradient spans the filled part, not the track, so the full colour is at the tip at each
  // value.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, fw, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, color_.redF(), color_.greenF(), color_.blueF(),
                                    color_.opacity() * 0.85);
  cairo_pattern_add_color_stop_rgba(p, 1, color_.redF(), color_.greenF(), color_.blueF(),
                                    color_.opacity());
  cairo_set_source(c, p);
  cairo_fill(c);
  cairo_pattern_destroy(p);
  if (progressBarShowsShine(h, f)) {
    // On a 12 px high bar the shine starts 3 px in from each end of the fill and is 4.08 px high.
    // Its white fades to nothing at both ends and is strongest in the middle.
    const double inset = 0.25 * h, sh = 0.34 * h;
    canvas::roundedRect(c, inset, y, std::max(0.0, fw - 2 * inset), sh, sh / 2);
    cairo_pattern_t* s = cairo_pattern_create_linear(inset, 0, fw - inset, 0);
    cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(s, 0.5, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0);
    cairo_set_source(c, s);
    cairo_fill(c);
    cairo_pattern_destroy(s);
  }
  return true;
}

// The measuring and allocating methods use `get_child()` unchecked, so the child has to stay in
// for as long as the column is laid out.
CentredColumn::CentredColumn(Gtk::Widget& child, double maxWidth, EdgeInsets padding)
    : maxWidth_(maxWidth), padding_(padding) {
  add(child);
  child.show();
}

Gtk::SizeRequestMode CentredColumn::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// The cap is not applied here: the column asks for the child's own width plus padding, and `inner`
// limits it later.
void CentredColumn::get_preferred_width_vfunc(int& minimum, int& natural) const {
  get_child()->get_preferred_width(minimum, natural);
  minimum += static_cast<int>(padding_.left + padding_.right);
  natural += static_cast<int>(padding_.left + padding_.right);
}

void CentredColumn::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                         int& natural) const {
  // The same width as in `on_size_allocate`, so that the height asked for fits the lines the child
  // will have.
  get_child()->get_preferred_height_for_width(inner(width), minimum, natural);
  minimum += static_cast<int>(padding_.top + padding_.bottom);
  natural += static_cast<int>(padding_.top + padding_.bottom);
}

void CentredColumn::get_preferred_height_vfunc(int& minimum, int& natural) const {
  get_child()->get_preferred_height(minimum, natural);
  minimum += static_cast<int>(padding_.top + padding_.bottom);
  natural += static_cast<int>(padding_.top + padding_.bottom);
}

void CentredColumn::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  const int w = inner(a.get_width());
  // With 1000 px, a cap of 600 and 24 px of padding on each side, 952 are free, the child gets 600
  // and starts at 200.
  const int x = a.get_x() + (a.get_width() - w) / 2;
  int m = 0, n = 0;
  get_child()->get_preferred_height_for_width(w, m, n);
  // The child gets the height it wants at this width, not the height allocated, so spare room
  // stays empty below it. GTK needs a size of at least 1.
  Gtk::Allocation c(x, a.get_y() + static_cast<int>(padding_.top), w, std::max(1, std::max(m, n)));
  get_child()->size_allocate(c);
}

int CentredColumn::inner(int width) const {
  // Kept at 1 or more for a column narrower than its padding.
  const int free = std::max(1, width - static_cast<int>(padding_.left + padding_.right));
  return std::min(free, static_cast<int>(maxWidth_));
}

FixedWidthColumn::FixedWidthColumn(Gtk::Widget& child, int width) : width_(width) {
  add(child);
  child.show();
  // Setting this explicitly keeps a child that wants to expand from passing that wish up through
  // the column.
  set_hexpand(false);
}

Gtk::SizeRequestMode FixedWidthColumn::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void FixedWidthColumn::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // The child's own width wishes are not asked, so long content cannot widen the column.
  minimum = natural = width_;
}

void FixedWidthColumn::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                            int& natural) const {
  get_child()->get_preferred_height_for_width(width, minimum, natural);
}

void FixedWidthColumn::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // Asked for a height without a width, it answers for its fixed width; wrapped text would
  // otherwise be measured at some other width.
  get_child()->get_preferred_height_for_width(width_, minimum, natural);
}

void FixedWidthColumn::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  // The child gets the whole allocation, so if the parent gives more than `width_` the child
  // becomes wider too.
  get_child()->size_allocate(a);
}

}  // namespace pexaro
