/*
 * Builds the common look of the status pages: text, cards, buttons, badges and the layers behind
 * the content, along with the pop-or-go step of page navigation. Cards, buttons and badges are
 * managed surfaces, owned by the container they are packed into, and their shapes come from
 * painter callbacks. Their labels go through text(), which gathers the style in one place.
 * StatusBackdrop stacks a quiet backdrop and a moving gradient and shows one at a time.
 */
#include "features/screens/maintenance/status_page_kit.h"

#include <cairo.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "features/user/auth/widgets/animated_gradient_background.h"

namespace pexaro {

// Any of the callbacks may be empty. The tests run left to right, so an empty canPop is never
// called, which would throw. With neither a usable pop nor a go, nothing happens.
void PageNavigation::leave(const std::string& fallback) const {
  if (canPop && canPop() && pop)
    pop();
  else if (go)
    go(fallback);
}

namespace status_kit {

using namespace canvas;

Gtk::Label* text(const std::string& s, double size, Color colour, int weight, float xalign,
                 double lineHeight) {
  LabelStyle style;
  style.size = size;
  style.weight = weight;
  style.colour = colour;
  style.wrap = true;
  style.xalign = xalign;
  style.lineHeight = lineHeight;
  auto* label = styledLabel(s, style);
  // xalign places the text as a block; justification is what centres wrapped lines against each
  // other. The exact comparison works because 0.5 has an exact float value.
  if (xalign == 0.5f) label->set_justify(Gtk::JUSTIFY_CENTER);
  return label;
}

// Callers add their content to the returned surface's box(). With an empty title there is no head
// row, and the icon and accent go unused.
Surface* card(char32_t headIcon, Color accent, const std::string& title, double padding) {
  auto* c = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  c->setPadding(EdgeInsets::all(padding));
  c->setPainter([](cairo_t* cr, double w, double h) {
    // A 1 px line is centred on its path, so the half-pixel inset makes it fill whole pixels: at a
    // width of 200 the path runs from 0.5 to 199.5 and the border covers 0 to 1 and 199 to 200.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    setColour(cr, palette::kSurface);
    // Keeps the path, which the border stroke below needs.
    cairo_fill_preserve(cr);
    setColour(cr, kCardBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  if (!title.empty()) {
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    if (headIcon)
      head->pack_start(*Gtk::make_managed<GlyphIcon>(headIcon, 18, accent), Gtk::PACK_SHRINK);
    auto* t = text(title, 15, palette::kWhite, 700);
    t->set_valign(Gtk::ALIGN_CENTER);
    head->pack_start(*t, Gtk::PACK_EXPAND_WIDGET);
    c->box().pack_start(*head, Gtk::PACK_SHRINK);
  }
  return c;
}

// The button takes taps only when it has a callback and is not busy; otherwise it is disabled, and
// the painter fades the gold to 45 % opacity.
Surface* primaryButton(const std::string& label, char32_t glyph, std::function<void()> onTap,
                       double height, bool busy) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_size_request(-1, static_cast<int>(height));
  // Hover and tap state are read at paint time, so the fill follows them without a new painter.
  // Capturing `b` is fine in lifetime terms because the surface itself holds the callback.
  b->setPainter([b](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 12);
    Color fill = palette::kAccentGold;
    if (!b->tappable())
      fill = fill.withOpacity(0.45);
    else if (b->hovered())
      fill = Color::lerp(fill, palette::kWhite, 0.12);
    setColour(cr, fill);
    cairo_fill(cr);
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_valign(Gtk::ALIGN_CENTER);
  const Color dark{palette::kPageBackground};
  if (busy)
    inner->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, dark), Gtk::PACK_SHRINK);
  else if (glyph)
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(glyph, 18, dark), Gtk::PACK_SHRINK);
  inner->pack_start(*text(label, 15, dark, 600), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->setHoverable(true);
  if (onTap && !busy)
    b->setOnTap(std::move(onTap));
  else
    b->setEnabled(false);
  return b;
}

// The icon is drawn 2 larger than the text, so a size of 13 gives a 15 icon; a zero glyph leaves
// it out.
Surface* linkButton(const std::string& label, char32_t glyph, Color colour, double size,
                    std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  b->setPadding(EdgeInsets::symmetric(4, 6));
  if (glyph) {
    auto* g = Gtk::make_managed<GlyphIcon>(glyph, size + 2, colour);
    g->set_valign(Gtk::ALIGN_CENTER);
    b->box().pack_start(*g, Gtk::PACK_SHRINK);
  }
  b->box().pack_start(*text(label, size, colour, 500), Gtk::PACK_SHRINK);
  b->setHoverable(true);
  b->setOnTap(std::move(onTap));
  return b;
}

Gtk::Widget* badge(char32_t glyph, double diameter, Color colour, double ring,
                   double glyphFraction) {
  auto* s = Gtk::make_managed<Surface>();
  s->set_size_request(static_cast<int>(diameter), static_cast<int>(diameter));
  s->set_halign(Gtk::ALIGN_CENTER);
  s->set_valign(Gtk::ALIGN_CENTER);
  s->setPainter([colour, ring](cairo_t* cr, double w, double h) {
    double r = std::min(w, h) / 2;
    // Half the ring's width is taken off the radius so the stroke stays inside the widget: with a
    // diameter of 64 and a ring of 1.5 the path lies at 31.25 and its outer edge at 32.
    cairo_arc(cr, w / 2, h / 2, r - ring / 2, 0, 2 * G_PI);
    setColour(cr, colour.withAlpha(31));
    cairo_fill_preserve(cr);
    setColour(cr, colour.withAlpha(64));
    cairo_set_line_width(cr, ring);
    cairo_stroke(cr);
  });
  auto* g = Gtk::make_managed<GlyphIcon>(glyph, diameter * glyphFraction, colour);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  s->box().set_center_widget(*g);
  return s;
}

Backdrop::Backdrop(Color base, Color washA, Color washB)
    : base_(base), washA_(washA), washB_(washB) {}

bool Backdrop::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  // Kept as an image: the page's spinner and countdown redraw over it.
  image_.paint(context->cobj(), get_allocated_width(), get_allocated_height(), 0,
               [this](cairo_t* cr, double w, double h) {
                 setColour(cr, base_);
                 cairo_paint(cr);
                 auto wash = [&](Color c, double cx, double cy, double radius) {
                   paintcache::radialGlow(cr, cx, cy, radius, c.red() / 255.0, c.green() / 255.0,
                                          c.blue() / 255.0, c.alpha() / 255.0);
                 };
                 // The glows scale with the longer side. On 1200 x 800 the first sits at (180, 80)
                 // with radius 720, the second at (1080, 760) with radius 660.
                 double big = std::max(w, h);
                 wash(washA_, w * 0.15, h * 0.1, big * 0.6);
                 wash(washB_, w * 0.9, h * 0.95, big * 0.55);
               });
  return true;
}

// `quiet` may be null; the stack then holds only the gradient and starts on it. Otherwise it
// starts on the quiet page until setMoving(true).
StatusBackdrop::StatusBackdrop(Backdrop* quiet, std::vector<Color> gradient) {
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  if (quiet) add(*quiet, "quiet");
  gradient_ = Gtk::make_managed<AnimatedGradientBackground>(
      *Gtk::make_managed<Gtk::Box>(), std::chrono::seconds(14), std::move(gradient));
  gradient_->set_name("status-gradient");
  add(*gradient_, "moving");
  setMoving(!quiet);
}

// Passing false requires that a quiet backdrop was given to the constructor, since that is the
// page it selects by name.
void StatusBackdrop::setMoving(bool moving) {
  moving_ = moving;
  // A hidden stack page is unmapped, which stops the gradient's timer.
  set_visible_child(moving ? "moving" : "quiet");
}

}  // namespace status_kit
}  // namespace pexaro
