/*
 * Styles labels through Pango attributes and supplies the painted, animated widgets the kit is
 * built from. A label's style is stored on the label itself, so a later colour or style change
 * starts from what it was last given. The animated widgets share one pattern: a controller's value
 * signal queues a redraw, and `on_draw` works out the look from the controller's current value, so
 * a tick causes no new layout. Spinner and entrance are started by being mapped, while a glyph's
 * change is started by its setters. The width-capping box measures its child at the same capped
 * width it later allocates.
 */
#include "core/widgets/kit_widgets.h"

#include <gtkmm/window.h>
#include <pangomm/attributes.h>
#include <pangomm/attrlist.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"

namespace pexaro {

namespace {

// The style a label was given, kept on the label for `restyleLabel`.
const char* const kLabelStyleKey = "pexaro-label-style";

// Null for a label that was never styled. The label owns the result, and the next `storeStyle` on
// it frees it, so copy the style before storing another.
const LabelStyle* storedStyle(Gtk::Label& label) {
  return static_cast<const LabelStyle*>(g_object_get_data(G_OBJECT(label.gobj()), kLabelStyleKey));
}

// The label owns the copy: GLib runs the deleter when the key is set again or the label is
// finalized.
void storeStyle(Gtk::Label& label, const LabelStyle& s) {
  g_object_set_data_full(G_OBJECT(label.gobj()), kLabelStyleKey, new LabelStyle(s),
                         [](gpointer p) { delete static_cast<LabelStyle*>(p); });
}

// Colour channels run to 255 and Pango's to 65535, and 255 * 257 = 65535, so full stays full; 128
// becomes 32896. The list takes ownership of each attribute put in.
void insertColour(PangoAttrList* attrs, Color c) {
  pango_attr_list_insert(attrs, pango_attr_foreground_new(static_cast<guint16>(c.red() * 257),
                                                          static_cast<guint16>(c.green() * 257),
                                                          static_cast<guint16>(c.blue() * 257)));
  // Always written, so that a later opaque colour replaces an earlier see-through one.
  pango_attr_list_insert(attrs,
                         pango_attr_foreground_alpha_new(static_cast<guint16>(c.alpha() * 257)));
}

}  // namespace

// Children must be heap-allocated and owned by nobody else, since each one is deleted here.
// `get_children` returns a list of its own, so removing from the container does not disturb the
// loop.
void destroyChildren(Gtk::Container& container) {
  for (auto* child : container.get_children()) {
    container.remove(*child);
    delete child;
  }
}

// Replaces just the colour attributes and leaves font, spacing and the rest of the list alone. The
// stored style is updated too, or a later `restyleLabel` would bring the old colour back.
void setLabelColour(Gtk::Label& label, Color colour) {
  if (const LabelStyle* s = storedStyle(label)) {
    if (s->colour == colour) return;
    LabelStyle copy = *s;
    copy.colour = colour;
    storeStyle(label, copy);
  }
  // This list belongs to the label and is null when no attributes were set, so the edit is made on
  // a copy or on a new list.
  PangoAttrList* current = gtk_label_get_attributes(label.gobj());
  PangoAttrList* attrs = current ? pango_attr_list_copy(current) : pango_attr_list_new();
  // The filter moves the attributes it matches out of `attrs` into a list of their own, which is
  // null when nothing matched.
  PangoAttrList* removed = pango_attr_list_filter(
      attrs,
      [](PangoAttribute* a, gpointer) -> gboolean {
        return a->klass->type == PANGO_ATTR_FOREGROUND ||
               a->klass->type == PANGO_ATTR_FOREGROUND_ALPHA;
      },
      nullptr);
  if (removed) pango_attr_list_unref(removed);
  insertColour(attrs, colour);
  gtk_label_set_attributes(label.gobj(), attrs);
  // The label holds its own reference by now; this drops ours.
  pango_attr_list_unref(attrs);
}

void restyleLabel(Gtk::Label& label, const std::function<void(LabelStyle&)>& change) {
  const LabelStyle* s = storedStyle(label);
  // A copy, because `applyLabelStyle` frees the stored style when it saves the new one.
  LabelStyle style = s ? *s : LabelStyle{};
  change(style);
  applyLabelStyle(label, style);
}

// Builds a fresh attribute list, so attributes set on the label by other means are dropped. `s`
// must not be the label's own stored style: the first line frees that one, and `s` is read to the
// end.
void applyLabelStyle(Gtk::Label& label, const LabelStyle& s) {
  storeStyle(label, s);
  Pango::AttrList attrs;
  auto family = Pango::Attribute::create_attr_family(s.family);
  attrs.insert(family);
  // Absolute sizes are in pixels times PANGO_SCALE (1024), so 14 becomes 14336 and does not change
  // with the screen's font resolution.
  auto size = Pango::Attribute::create_attr_size_absolute(static_cast<int>(s.size * PANGO_SCALE));
  attrs.insert(size);
  auto weight = Pango::Attribute::create_attr_weight(static_cast<Pango::Weight>(s.weight));
  attrs.insert(weight);
  auto fg = Pango::Attribute::create_attr_foreground(static_cast<guint16>(s.colour.red() * 257),
                                                     static_cast<guint16>(s.colour.green() * 257),
                                                     static_cast<guint16>(s.colour.blue() * 257));
  attrs.insert(fg);
  // The list is new and holds no earlier alpha, so an opaque colour needs none here, unlike in
  // `insertColour`.
  if (s.colour.alpha() != 255) {
    auto alpha = Pango::Attribute::create_attr_foreground_alpha(
        static_cast<guint16>(s.colour.alpha() * 257));
    attrs.insert(alpha);
  }
  if (s.letterSpacing != 0) {
    auto spacing = Pango::Attribute::create_attr_letter_spacing(
        static_cast<int>(std::lround(s.letterSpacing * PANGO_SCALE)));
    attrs.insert(spacing);
  }
  // The line height is added through the C list behind `attrs`. Size 14 with a factor of 1.45
  // gives 20.3 px, stored as 20787 units.
  PangoAttrList* raw = attrs.gobj();
  // A factor of the font size, not of the font's own line height: Poppins already has a
  // line height of 1.5, and a relative factor would stack on top of it.
  if (s.lineHeight > 0)
    pango_attr_list_insert(raw, pango_attr_line_height_new_absolute(static_cast<int>(
                                    std::lround(s.lineHeight * s.size * PANGO_SCALE))));
  label.set_attributes(attrs);
  label.set_line_wrap(s.wrap);
  if (s.wrap) label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label.set_ellipsize(s.ellipsize ? Pango::ELLIPSIZE_END : Pango::ELLIPSIZE_NONE);
  // Unwrapped labels measure one line (GTK otherwise asks for the height at the minimum width).
  if (!s.wrap) label.set_single_line_mode(true);
  label.set_xalign(s.xalign);
  // `xalign` places the text block, while justify lines up the wrapped lines within it, so centred
  // text needs both. Any `xalign` other than exactly 0.5 gets left-justified lines.
  label.set_justify(s.xalign == 0.5f ? Gtk::JUSTIFY_CENTER : Gtk::JUSTIFY_LEFT);
}

Gtk::Label* styledLabel(const std::string& text, const LabelStyle& style) {
  auto* l = Gtk::make_managed<Gtk::Label>(text);
  applyLabelStyle(*l, style);
  return l;
}

Surface* sheetGrabber(std::function<Color()> colourOf, int width) {
  auto* bar = Gtk::make_managed<Surface>();
  bar->set_name("sheet-grabber");
  bar->set_size_request(width, 4);
  bar->set_halign(Gtk::ALIGN_CENTER);
  // The painter owns `colourOf` and may call it long after this function returns, so whatever it
  // captures must live as long as the bar.
  bar->setPainter([colourOf = std::move(colourOf)](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, colourOf());
    cairo_fill(cr);
  });
  return bar;
}

Surface* sheetGrabber(Color colour, int width) {
  return sheetGrabber([colour] { return colour; }, width);
}

// ---- Surface -------------------------------------------------------------------------------

Surface::Surface(Gtk::Orientation orientation, int spacing) : box_(orientation, spacing) {
  add(box_);
  box_.show();
}

// The padding becomes the inner box's margins, rounded to whole pixels (11.5 gives 12), and so
// counts in the size the surface asks for.
void Surface::setPadding(EdgeInsets p) {
  box_.set_margin_start(static_cast<int>(std::lround(p.left)));
  box_.set_margin_end(static_cast<int>(std::lround(p.right)));
  box_.set_margin_top(static_cast<int>(std::lround(p.top)));
  box_.set_margin_bottom(static_cast<int>(std::lround(p.bottom)));
}

// ---- GlyphIcon -----------------------------------------------------------------------------

GlyphIcon::GlyphIcon(char32_t codePoint, double size, Color colour)
    : codePoint_(codePoint), size_(size), colour_(colour) {
  // Drawn on its parent's window: it takes no input, and a card can keep it in its image.
  set_has_window(false);
  // Rounded up, so a fractional size such as 14.5 gets a 15 px box instead of losing its edge.
  const int s = static_cast<int>(std::ceil(size));
  set_size_request(s, s);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

GlyphIcon::~GlyphIcon() = default;

void GlyphIcon::setColour(Color colour) {
  if (colour == colour_) return;
  // `changed` needs the look being left, so the old value is kept before it is overwritten. The
  // glyph passed with it is the current one, which makes only the colour cross over.
  const Color old = colour_;
  colour_ = colour;
  changed(codePoint_, old);
}

void GlyphIcon::setCodePoint(char32_t codePoint) {
  if (codePoint == codePoint_) return;
  const char32_t old = codePoint_;
  codePoint_ = codePoint;
  changed(old, colour_);
}

void GlyphIcon::setSwitchMotion(GlyphSwitch kind, std::chrono::milliseconds duration, Curve curve) {
  switch_ = kind;
  // `on_draw` calls the curve without a check, so an empty one is replaced here.
  switchCurve_ = curve ? curve : curves::linear;
  if (kind == GlyphSwitch::none) {
    switchMotion_.reset();
    return;
  }
  if (!ticks_) ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  switchMotion_ = std::make_unique<AnimationController>(*ticks_, duration);
  // 1 means no change is under way: the icon shows its current glyph until `changed` starts from
  // 0.
  switchMotion_->setValue(1);
  switchMotion_->signalValue().connect([this] { queue_draw(); });
}

void GlyphIcon::allowDrawOffset(double maxDx) {
  maxDx_ = std::max(0.0, maxDx);
  // The new layout is what runs `on_size_allocate`, where the wider clip is set.
  queue_resize();
}

void GlyphIcon::setDrawOffset(double dx) {
  // The limit is 0 until `allowDrawOffset` is called, so before that every offset comes out as 0.
  // With a limit of 4, a `dx` of 6 draws at 4.
  dx = std::clamp(dx, 0.0, maxDx_);
  if (dx == dx_) return;
  dx_ = dx;
  queue_draw();
}

void GlyphIcon::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  if (maxDx_ <= 0) return;
  // The nudged glyph paints past the box's right edge.
  Gtk::Allocation clip = allocation;
  // A 24 px box with an offset limit of 3.5 gets a clip 28 px wide; the allocation itself stays as
  // it was.
  clip.set_width(allocation.get_width() + static_cast<int>(std::ceil(maxDx_)));
  set_clip(clip);
}

double GlyphIcon::switchProgress() const {
  return switchMotion_ ? switchMotion_->value() : 1.0;
}

// Called after the new glyph or colour is already stored, with the values it replaced.
void GlyphIcon::changed(char32_t oldCodePoint, Color oldColour) {
  if (switchMotion_) {
    // Mid-change, the glyph that leaves is the one that was coming.
    if (switchMotion_->value() >= 0.5 || !switchMotion_->isAnimating()) {
      previousCodePoint_ = oldCodePoint;
      previousColour_ = oldColour;
    }
    switchMotion_->forward(0.0);
  }
  queue_draw();
}

void GlyphIcon::drawGlyph(const Cairo::RefPtr<Cairo::Context>& cr, char32_t codePoint, Color colour,
                          double scale) {
  // Also keeps a zero scale away from cairo, which would put the context in an error state that
  // stops all later drawing on it.
  if (scale <= 0 || colour.alpha() == 0) return;
  // `g_unichar_to_utf8` writes no terminator; the zeroed buffer supplies it.
  char buf[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(codePoint), buf);
  auto layout = create_pango_layout(buf);
  Pango::FontDescription desc("lucide");
  desc.set_absolute_size(size_ * PANGO_SCALE);
  layout->set_font_description(desc);
  Pango::Rectangle ink, logical;
  layout->get_pixel_extents(ink, logical);
  const double w = get_allocated_width(), h = get_allocated_height();
  cr->save();
  // Moving the origin to the middle and back makes the glyph grow and shrink about its centre.
  if (scale != 1) {
    cr->translate(w / 2, h / 2);
    cr->scale(scale, scale);
    cr->translate(-w / 2, -h / 2);
  }
  // Centre the em box: Lucide glyphs are drawn on a square of the font size.
  const double x = (w - logical.get_width()) / 2.0;
  // The sum comes to (h - logical height) / 2. With `h` and the size at 24 and a 30 px line, it is
  // 0 - 3 = -3, so the line's extra height spills evenly above and below the box.
  const double y = (h - size_) / 2.0 - (logical.get_height() - size_) / 2.0;
  canvas::setColour(cr->cobj(), colour);
  cr->move_to(x, y);
  layout->show_in_cairo_context(cr);
  cr->restore();
}

bool GlyphIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (dx_ != 0) cr->translate(dx_, 0);
  // Without a switch motion `t` is 1 and just the current glyph is drawn. The curve is applied
  // here, while `switchProgress` reports the value without it.
  const double t = switchMotion_ ? switchCurve_(switchMotion_->value()) : 1.0;
  if (t >= 1) {
    drawGlyph(cr, codePoint_, colour_, 1);
  } else if (switch_ == GlyphSwitch::scale) {
    drawGlyph(cr, previousCodePoint_, previousColour_, 1 - t);
    drawGlyph(cr, codePoint_, colour_, t);
  } else {
    // The two opacities share out `t`: at 0.25 the old glyph has 75 % of its own opacity and the
    // new one 25 %. A colour that was see-through to begin with stays so in proportion.
    drawGlyph(cr, previousCodePoint_,
              previousColour_.withOpacity(previousColour_.opacity() * (1 - t)), 1);
    drawGlyph(cr, codePoint_, colour_.withOpacity(colour_.opacity() * t), 1);
  }
  return true;
}

Surface* kitButton(const std::string& label, KitButtonKind kind, std::function<void()> onTap,
                   double textSize) {
  using namespace palette;
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  b->setPadding(EdgeInsets::symmetric(kind == KitButtonKind::text ? 16 : 22, 11));
  b->setHoverable(true);
  const Color text = kind == KitButtonKind::filled ? kWhite : kAccentGold;
  auto* l = styledLabel(label, {textSize, 600, text, 0.3});
  l->set_hexpand(true);
  l->set_xalign(0.5);
  b->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  // The painter reads `hovered()` at each draw, so the hover handler below only has to queue one.
  // Capturing `b` raw works because the button itself holds the painter.
  b->setPainter([b, kind](cairo_t* c, double w, double h) {
    // Inset by half the 1.5 px outline, which is centred on the path and would otherwise be cut at
    // the edges.
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    switch (kind) {
      case KitButtonKind::filled:
        canvas::setColour(c, b->hovered() ? Color(0xFF9A55B2) : kBrandPurple);
        cairo_fill(c);
        break;
      case KitButtonKind::outlined:
        if (b->hovered()) {
          canvas::setColour(c, kAccentGold.withOpacity(0.08));
          // Keeps the path, which the outline below still has to stroke.
          cairo_fill_preserve(c);
        }
        canvas::setColour(c, kAccentGold);
        cairo_set_line_width(c, 1.5);
        cairo_stroke(c);
        break;
      case KitButtonKind::text:
        if (b->hovered()) {
          canvas::setColour(c, kAccentGold.withOpacity(0.08));
          cairo_fill(c);
        }
        break;
    }
  });
  b->signalHover().connect([b](bool) { b->queue_draw(); });
  b->setOnTap(std::move(onTap));
  return b;
}

// ---- ArcSpinner ----------------------------------------------------------------------------

ArcSpinner::ArcSpinner(double diameter, double stroke, Color colour)
    : stroke_(stroke),
      colour_(colour),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      turn_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(1200))) {
  const int d = static_cast<int>(std::lround(diameter));
  set_size_request(d, d);
  // Tick and draw hand each other a flag: a tick clears it and asks for a frame, and `on_draw`
  // sets it again. A tick that finds it still clear stops the turning.
  turn_->signalValue().connect([this] {
    // The last turn's frame was never drawn: nobody sees it turn.
    if (!drawnSinceTurn_) return turn_->stop();
    drawnSinceTurn_ = false;
    queue_draw();
  });
  signal_map().connect([this] {
    // Set before the start, or the first tick could find the flag clear and stop at once.
    drawnSinceTurn_ = true;
    turn_->repeat();
  });
  signal_unmap().connect([this] {
    if (turn_) turn_->stop();
  });
}

// A spinner deleted while shown is unmapped by its base's destructor, after its own members are
// gone: the stop above must find no controller then.
ArcSpinner::~ArcSpinner() {
  turn_.reset();
}

bool ArcSpinner::spinning() const {
  return turn_->isAnimating();
}

bool ArcSpinner::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  drawnSinceTurn_ = true;
  // Starts the turning again after a tick stopped it for want of a draw. The mapped check keeps a
  // draw made while hidden from starting it.
  if (!turn_->isAnimating() && get_mapped()) turn_->repeat();
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = get_allocated_height();
  // The stroke lies half outside the path, so the radius gives up half its width to stay in the
  // box.
  const double r = (std::min(w, h) - stroke_) / 2;
  const double t = turn_->value();
  // At `t` 0 the arc starts at the top and covers half the circle. At 0.25 it starts at the right
  // and covers three quarters, and at 0.75 it starts at the left and covers one quarter.
  const double start = -M_PI / 2 + t * 2 * M_PI;
  // The arc breathes between a quarter and three quarters of the circle.
  const double sweep = M_PI * (0.5 + std::sin(t * 2 * M_PI) * 0.5 + 0.5);
  canvas::setColour(c, colour_);
  cairo_set_line_width(c, stroke_);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_arc(c, w / 2, h / 2, r, start, start + sweep);
  cairo_stroke(c);
  return true;
}

// ---- StagedEntrance ------------------------------------------------------------------------

StagedEntrance::StagedEntrance(Gtk::Widget& child, EntranceTiming timing)
    : timing_(timing),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      fade_(std::make_unique<AnimationController>(*ticks_, timing.fade)),
      move_(std::make_unique<AnimationController>(*ticks_, timing.move)) {
  set_visible_window(false);
  add(child);
  child.show();
  fade_->signalValue().connect([this] { queue_draw(); });
  move_->signalValue().connect([this] { queue_draw(); });
}

StagedEntrance::~StagedEntrance() = default;

void StagedEntrance::on_map() {
  Gtk::EventBox::on_map();
  start();
}

void StagedEntrance::start() {
  // The entrance plays once: mapping the widget again, or calling this by hand before it is
  // mapped, does not run it a second time.
  if (started_) return;
  started_ = true;
  // Reduced motion skips the delay as well as the movement.
  if (AppMotion::isReduced(ticks_->motionContext())) {
    fade_->setValue(1);
    move_->setValue(1);
    queue_draw();
    return;
  }
  auto run = [this] {
    fade_->forward();
    move_->forward();
  };
  if (timing_.delay.count() <= 0)
    run();
  else
    delay_.start(timing_.delay, run);
}

bool StagedEntrance::finished() const {
  // The fade and the move may have different durations, so both have to be done.
  return fade_->value() >= 1 && move_->value() >= 1;
}

double StagedEntrance::opacityNow() const {
  return fade_->value();
}

bool StagedEntrance::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double opacity = fade_->value();
  // The child is not painted before its turn, but it keeps its place in the layout.
  if (opacity <= 0) return true;
  const double m = timing_.curve(move_->value());
  const double w = get_allocated_width(), h = get_allocated_height();
  // With `scaleFrom` 0.9 and `m` at 0.5 the scale is 0.95. With `slideFrom` 0.2 and a height of
  // 100, `dy` is then 10 px below the final place. The curve shapes this movement only; the fade
  // is linear.
  const double scale = timing_.scaleFrom + (1 - timing_.scaleFrom) * m;
  const double dy = (1 - m) * timing_.slideFrom * h;
  cairo_t* c = cr->cobj();
  // The child is drawn into a group and painted once, so overlapping parts fade as one picture
  // instead of showing through each other. Popping the group also undoes the transforms made since
  // the push.
  cairo_push_group(c);
  cairo_translate(c, w / 2, h / 2 + dy);
  cairo_scale(c, scale, scale);
  cairo_translate(c, -w / 2, -h / 2);
  Gtk::EventBox::on_draw(cr);
  cairo_pop_group_to_source(c);
  cairo_paint_with_alpha(c, std::clamp(opacity, 0.0, 1.0));
  return true;
}

// ---- MaxWidthBox -------------------------------------------------------------------------

MaxWidthBox::MaxWidthBox(Gtk::Widget& child, double maxWidth) : maxWidth_(maxWidth) {
  add(child);
}

void MaxWidthBox::setMaxWidth(double maxWidth) {
  if (maxWidth == maxWidth_) return;
  maxWidth_ = maxWidth;
  queue_resize();
}

Gtk::SizeRequestMode MaxWidthBox::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void MaxWidthBox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (auto* c = get_child()) c->get_preferred_width(minimum, natural);
  // The child's minimum outranks the cap: with a cap of 560, a minimum of 300 gives 560 and one of
  // 600 gives 600.
  natural = std::max(minimum, static_cast<int>(maxWidth_));
}

void MaxWidthBox::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

// Measured at the width the child will really get, so that wrapped text reports the right number
// of lines.
void MaxWidthBox::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  minimum = natural = 0;
  if (auto* c = get_child())
    c->get_preferred_height_for_width(std::min(width, static_cast<int>(maxWidth_)), minimum,
                                      natural);
}

void MaxWidthBox::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  auto* c = get_child();
  if (!c) return;
  int min = 0, nat = 0;
  c->get_preferred_width(min, nat);
  // With 800 px to fill, a cap of 560 and a child minimum of 200, the child gets 560 and starts
  // 120 px in. If its minimum exceeds the allocation it starts at the left edge and runs past the
  // right one.
  const int width = std::max(min, std::min(a.get_width(), static_cast<int>(maxWidth_)));
  Gtk::Allocation inner(a.get_x() + std::max(0, (a.get_width() - width) / 2), a.get_y(), width,
                        a.get_height());
  c->size_allocate(inner);
}

}  // namespace pexaro
