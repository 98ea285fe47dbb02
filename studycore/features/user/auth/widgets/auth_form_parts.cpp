/*
 * Supplies the shared pieces of the auth forms: a caching wrapper for painters, the button in its
 * four kinds, the card's picture and the "OU" divider. The wrapper renders a painter into an image
 * and blits it until size, device scale or a caller's state number changes. AuthButton relies on
 * it, feeding hover and enabled as that number, so its setters and hover signal queue a redraw to
 * have the number read again. Drawing is in logical pixels throughout.
 */
#include "features/user/auth/widgets/auth_form_parts.h"

#include <gtkmm/drawingarea.h>

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "core/widgets/svg_image.h"

namespace pexaro {

namespace {

constexpr Color kPartsPurple{palette::kBrandPurple};
constexpr Color kPartsGold{palette::kAccentGold};
constexpr Color kPartsTeal{palette::kTeal};

// Cairo wants channels from 0 to 1 and Color gives 0 to 255, so 51 becomes 0.2.
void addPartsStop(cairo_pattern_t* p, double offset, Color c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0,
                                    c.alpha() / 255.0);
}

}  // namespace

// ---- cached painting ----------------------------------------------------------------------

Surface::Painter cachedPainter(Surface::Painter inner, std::function<std::uint64_t()> state,
                               int margin) {
  // Owns one cairo image. The starting size of -1 matches no real widget.
  struct Cache {
    cairo_surface_t* image = nullptr;
    int w = -1, h = -1;
    double scale = 0;
    std::uint64_t state = 0;
    ~Cache() {
      if (image) cairo_surface_destroy(image);
    }
  };
  // std::function needs a copyable callable, so the cache is shared: copies of the painter use one
  // image, which is freed with the last of them.
  auto cache = std::make_shared<Cache>();
  return [inner = std::move(inner), state = std::move(state), margin, cache](cairo_t* cr, double w,
                                                                             double h) {
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    // Sizes are compared after rounding up, so a change from 199.2 to 199.8 keeps the image made
    // for 200.
    const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
    // Everything besides size and scale that changes the picture must show in this number, or an
    // outdated image stays on screen. Without a state function it is constantly 0.
    const std::uint64_t now = state ? state() : 0;
    if (!cache->image || cache->w != iw || cache->h != ih || cache->scale != sx ||
        cache->state != now) {
      if (cache->image) cairo_surface_destroy(cache->image);
      // The margin is room for what the painter draws outside its box, such as a shadow; anything
      // beyond it is cut off. A width of 200 with margin 16 at scale 2 gives (200 + 32) * 2 = 464
      // device pixels.
      const int pw = static_cast<int>(std::ceil((iw + 2 * margin) * sx));
      const int ph = static_cast<int>(std::ceil((ih + 2 * margin) * sx));
      cache->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
      // Lets the inner painter work in logical units while the image holds full device resolution.
      cairo_surface_set_device_scale(cache->image, sx, sx);
      cairo_t* c = cairo_create(cache->image);
      cairo_translate(c, margin, margin);
      inner(c, w, h);
      cairo_destroy(c);
      cache->w = iw;
      cache->h = ih;
      cache->scale = sx;
      cache->state = now;
    }
    cairo_save(cr);
    // Shifting back by the margin puts the painter's origin on the widget's own again.
    cairo_set_source_surface(cr, cache->image, -margin, -margin);
    cairo_paint(cr);
    cairo_restore(cr);
  };
}

// ---- AuthButton --------------------------------------------------------------------------

AuthButton::AuthButton(Kind kind, const std::string& label, std::function<void()> onTap)
    : Surface(Gtk::ORIENTATION_HORIZONTAL), kind_(kind), onTap_(std::move(onTap)) {
  const bool text = kind == Kind::text;
  setPadding(text ? EdgeInsets::symmetric(8, 6) : EdgeInsets::symmetric(16, 13));
  // The same 16 px as the cache margin given to the painter below; keep the two equal.
  setShadowClip(text ? 0 : 16);
  setHoverable(true);
  const Color fg = kind == Kind::primary    ? palette::kWhite
                   : kind == Kind::google   ? palette::kGrey1F
                   : kind == Kind::guardian ? kPartsTeal
                                            : kPartsGold;
  const double size = text ? 13 : 15;
  const int weight = text ? 600 : 600;
  content_.set_halign(Gtk::ALIGN_CENTER);
  busyBox_.set_halign(Gtk::ALIGN_CENTER);
  if (kind == Kind::google) {
    auto* g =
        Gtk::make_managed<SvgImage>(readAsset("assets/icons/g-logo.svg").value_or(""), 22, 22);
    content_.pack_start(*g, Gtk::PACK_SHRINK);
  } else if (kind == Kind::guardian) {
    content_.pack_start(*Gtk::make_managed<GlyphIcon>(0xE1A4, 20, kPartsTeal), Gtk::PACK_SHRINK);
  }
  label_ = styledLabel(label, {size, weight, fg, 0.2});
  content_.pack_start(*label_, Gtk::PACK_SHRINK);
  // White would be lost on the light fill of the google kind.
  const Color spin = kind == Kind::google ? palette::kGrey1F : palette::kWhite;
  busyBox_.pack_start(*Gtk::make_managed<ArcSpinner>(18, 2, spin), Gtk::PACK_SHRINK);
  busyLabel_ = styledLabel("", {size, weight, fg, 0.2});
  busyBox_.pack_start(*busyLabel_, Gtk::PACK_SHRINK);
  stack_.add(content_, "content");
  stack_.add(busyBox_, "busy");
  // The width follows the page being shown, while the height is that of the taller page, so
  // turning busy does not make the form jump vertically.
  stack_.set_hhomogeneous(false);
  stack_.set_vhomogeneous(true);
  box().pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);
  if (!text) set_size_request(-1, 48);
  // Two bits make the key: hovered is 1 and enabled is 2, so an enabled button under the pointer
  // gives 3. The kind is left out because it is fixed at construction. If paint() comes to depend
  // on anything else, add it here.
  setPainter(cachedPainter(
      [this](cairo_t* cr, double w, double h) { paint(cr, w, h); },
      [this] { return std::uint64_t(hovered()) | std::uint64_t(enabled_) << 1; }, 16));
  signalHover().connect([this](bool) { queue_draw(); });
  setOnTap(onTap_);
}

void AuthButton::setLabel(const std::string& label) {
  label_->set_text(label);
}

// Changes only the page shown. Taps are governed by setButtonEnabled(), so a caller that wants a
// busy button inert must call both.
void AuthButton::setBusy(bool busy, const std::string& busyLabel) {
  busyLabel_->set_text(busyLabel);
  // Hidden when empty, so that the spinner is centred alone.
  busyLabel_->set_visible(!busyLabel.empty());
  stack_.set_visible_child(busy ? "busy" : "content");
}

void AuthButton::setButtonEnabled(bool enabled) {
  enabled_ = enabled;
  // onTap_ keeps the callback while the button is off, which lets enabling restore it.
  setOnTap(enabled ? onTap_ : nullptr);
  setEnabled(enabled);
  if (kind_ == Kind::text) label_->set_opacity(1);
  if (kind_ == Kind::text)
    applyLabelStyle(*label_, {13, 600, enabled ? kPartsGold : palette::kTertiaryText, 0.2});
  // Only the primary kind is dimmed as a whole. The text kind greys its label above, and google
  // gets a greyer fill in paint().
  set_opacity(kind_ == Kind::primary && !enabled ? 0.5 : 1.0);
  queue_draw();
}

void AuthButton::paint(cairo_t* cr, double w, double h) {
  // A disabled button under the pointer is drawn as if not hovered.
  const bool hover = hovered() && enabled_;
  switch (kind_) {
    case Kind::primary:
      if (enabled_)
        canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                          BoxShadow{kPartsPurple.withOpacity(hover ? 0.45 : 0.3), 16, 0, 6, 0});
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, hover ? palette::kPurpleHover : kPartsPurple);
      cairo_fill(cr);
      break;
    case Kind::google:
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                        BoxShadow{palette::kBlack.withOpacity(hover ? 0.35 : 0.18),
                                  hover ? 18.0 : 8.0, 0, hover ? 6.0 : 2.0, 0});
      // A stroke is centred on its path, so the half-pixel inset puts the 1 px rim exactly on the
      // outermost pixels. The guardian kind insets 0.75 for its 1.5 px line for the same reason.
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
      // One-off: the disabled white button.
      canvas::setColour(cr, enabled_ ? palette::kWhite : Color(0xFFE6E6E6));
      // Keeps the path, which the stroke below uses again.
      cairo_fill_preserve(cr);
      // One-off: the Google button's rim.
      canvas::setColour(cr, hover ? palette::kGreyB8 : Color(0xFFDADCE0));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      break;
    case Kind::guardian:
      canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 12);
      if (hover) {
        canvas::setColour(cr, kPartsTeal.withOpacity(0.1));
        cairo_fill_preserve(cr);
      }
      canvas::setColour(cr, kPartsTeal);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case Kind::text:
      if (hover) {
        canvas::roundedRect(cr, 0, 0, w, h, 8);
        canvas::setColour(cr, kPartsGold.withOpacity(0.08));
        cairo_fill(cr);
      }
      break;
  }
}

// ---- card and divider --------------------------------------------------------------------

void paintAuthCard(cairo_t* cr, double w, double h, double radius) {
  // The card is drawn inset by this much on each side, so its shadow falls inside the widget's own
  // area. A widget 500 + 2 * s wide shows a card of 500.
  const double s = kAuthCardShadow;
  canvas::boxShadow(cr, s, s, w - 2 * s, h - 2 * s, canvas::Radii::all(radius),
                    BoxShadow{palette::kBlack.withOpacity(0.55), 40, 0, 16, 0});
  canvas::roundedRect(cr, s + 0.5, s + 0.5, w - 2 * s - 1, h - 2 * s - 1, radius);
  canvas::setColour(cr, Color(0xF21E1E22));  // One-off: the form card.
  cairo_fill_preserve(cr);
  canvas::setColour(cr, kPartsGold.withOpacity(0.22));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

Gtk::Widget* authDivider() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto line = [](bool fadeLeft) {
    auto* d = Gtk::make_managed<Gtk::DrawingArea>();
    d->set_size_request(-1, 14);
    d->set_hexpand(true);
    // Capturing the raw pointer holds because the handler belongs to that widget's own signal and
    // goes with it.
    d->signal_draw().connect([d, fadeLeft](const Cairo::RefPtr<Cairo::Context>& c) {
      cairo_t* cr = c->cobj();
      const double w = d->get_allocated_width(), h = d->get_allocated_height();
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
      const Color solid = palette::kDivider;
      // Each line fades towards the outer end of the row and is solid next to the pill.
      addPartsStop(p, 0, fadeLeft ? solid.withOpacity(0) : solid);
      addPartsStop(p, 1, fadeLeft ? solid : solid.withOpacity(0));
      // Rounding down keeps the line on one whole row of logical pixels: a height of 15 gives y =
      // 7, not 7.5, which would blur it over two at scale 1.
      cairo_rectangle(cr, 0, std::floor(h / 2), w, 1);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      // The context holds its own reference to the pattern, so this one has to be released on each
      // draw.
      cairo_pattern_destroy(p);
      return true;
    });
    return d;
  };
  auto* pill = Gtk::make_managed<Surface>();
  pill->setPadding(EdgeInsets::symmetric(12, 3));
  pill->box().pack_start(*styledLabel("OU", {11, 600, palette::kTertiaryText, 1.2}),
                         Gtk::PACK_SHRINK);
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    canvas::setColour(cr, Color(0xFF2A2A2E));  // One-off: the field well.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, palette::kDivider);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  pill->set_valign(Gtk::ALIGN_CENTER);
  // Both lines expand equally, which keeps the pill in the middle at any width.
  row->pack_start(*line(true), Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*pill, Gtk::PACK_SHRINK);
  row->pack_start(*line(false), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

}  // namespace pexaro
