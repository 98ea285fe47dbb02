/*
 * Wraps a text entry in a box it paints itself and keeps colours, glow and border in step with
 * focus and error state. Focus events on the entry lead to onFocusChanged, which recolours glyphs
 * and label at once and gives the animated focus value a new target; every change of that value
 * queues a redraw. Painting goes through an image cache keyed on the focus value, the focus flag
 * and the error flag, so further state read by paintField must also enter that key. The suffix
 * button exists only when the config names an icon, and the code that touches it later checks for
 * that.
 */
#include "features/user/auth/widgets/auth_text_field.h"

#include <gtkmm/cssprovider.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "features/user/auth/widgets/auth_form_parts.h"

namespace pexaro {

namespace {

constexpr Color kFieldPurple{palette::kBrandPurple};
constexpr Color kFieldGrey{palette::kSecondaryText};
constexpr Color kFieldBorder{palette::kRaisedSurface};
constexpr Color kFieldFill{palette::kRaisedSurface};
constexpr Color kFieldError{palette::kErrorRed};

// Blends channel by channel, alpha included; adding 0.5 before the cast rounds to the nearest
// integer, so 20 to 41 at t = 0.5 gives 31. Keep t within 0 to 1: a channel above 255 would spill
// into the bits of its neighbour.
Color mixColour(Color a, Color b, double t) {
  auto ch = [t](int x, int y) { return static_cast<std::uint32_t>(x + (y - x) * t + 0.5); };
  return Color((ch(a.alpha(), b.alpha()) << 24) | (ch(a.red(), b.red()) << 16) |
               (ch(a.green(), b.green()) << 8) | ch(a.blue(), b.blue()));
}

// The entry draws only its text: the field paints its own box.
const Glib::RefPtr<Gtk::CssProvider>& fieldEntryStyle() {
  // Built on the first call and then shared by the fields, so the CSS is parsed once.
  static Glib::RefPtr<Gtk::CssProvider> css = [] {
    auto p = Gtk::CssProvider::create();
    p->load_from_data(
        "entry { background: none; border: none; box-shadow: none; outline: none; padding: 0;"
        " min-height: 22px; color: #FFFFFF; caret-color: #8B45A3; font-family: Poppins;"
        " font-size: 14px; font-weight: 500; }"
        "entry:disabled { color: #808080; }"
        "entry selection { background-color: rgba(139, 69, 163, 0.45); }");
    return p;
  }();
  return css;
}

}  // namespace

AuthTextField::AuthTextField(AuthTextFieldConfig config)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 12), config_(std::move(config)) {
  setPadding(EdgeInsets{14, 8, 6, 8});
  // The same 20 px as the margin handed to cachedPainter below; change the two together, or the
  // glow outside the box and the room kept for it no longer agree.
  setShadowClip(20);
  // Must exist before focus_, which is built on a reference to it. The header declares ticks_
  // first for the same reason: members are destroyed in reverse order, so focus_ goes while its
  // ticker provider is still there.
  ticks_ = tickerProviderFor(*this);
  focus_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 0.0,
                                           curves::easeOut);
  focus_->signalValue().connect([this] { queue_draw(); });
  // The glow is cached per step of its 200 ms change, so a still field costs one blit.
  setPainter(cachedPainter(
      [this](cairo_t* cr, double w, double h) { paintField(cr, w, h); },
      [this] {
        // Focus values 0 to 1 become steps 0 to 64, which stay below bit 8, where the focus flag
        // sits; the error flag takes bit 9. Halfway through the fade, focused and without error,
        // the key is 32 | 256 = 288.
        const auto step = static_cast<std::uint64_t>(std::lround(focus_->value() * 64));
        return step | std::uint64_t(hasFocus_) << 8 | std::uint64_t(error_) << 9;
      },
      20));

  prefix_ = Gtk::make_managed<GlyphIcon>(config_.prefixIcon, 20, kFieldGrey);
  prefix_->set_valign(Gtk::ALIGN_CENTER);
  box().pack_start(*prefix_, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_valign(Gtk::ALIGN_CENTER);
  label_ = styledLabel(config_.label, {11.5, 500, kFieldGrey, 0.2});
  column->pack_start(*label_, Gtk::PACK_SHRINK);
  // Ten above the application priority, so these rules win over style sheets installed at that
  // level.
  entry_.get_style_context()->add_provider(fieldEntryStyle(),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 10);
  entry_.set_placeholder_text(config_.hint);
  entry_.set_has_frame(false);
  entry_.set_hexpand(true);
  if (!config_.name.empty()) entry_.set_name(config_.name);
  entry_.set_input_purpose(config_.obscureText     ? Gtk::INPUT_PURPOSE_PASSWORD
                           : config_.emailKeyboard ? Gtk::INPUT_PURPOSE_EMAIL
                                                   : Gtk::INPUT_PURPOSE_FREE_FORM);
  entry_.set_input_hints(Gtk::INPUT_HINT_NO_SPELLCHECK);
  entry_.set_invisible_char(U'•');
  entry_.set_visibility(!config_.obscureText);
  entry_.signal_activate().connect([this] {
    if (config_.onSubmitted) config_.onSubmitted();
  });
  // Passing false as the last argument runs the handler before the entry's own, and returning
  // false lets the event go on to it; without that the entry would miss its focus handling. GTK
  // updates the focus flag before it sends the event, so has_focus() already gives the new state.
  entry_.signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        onFocusChanged();
        return false;
      },
      false);
  entry_.signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        onFocusChanged();
        return false;
      },
      false);
  column->pack_start(entry_, Gtk::PACK_SHRINK);
  box().pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

  if (config_.suffixIcon) {
    suffix_ = Gtk::make_managed<Surface>();
    suffix_->setPadding(EdgeInsets::all(8));
    suffix_->setHoverable(true);
    suffixGlyph_ = Gtk::make_managed<GlyphIcon>(*config_.suffixIcon, 20, kFieldGrey);
    suffix_->box().pack_start(*suffixGlyph_, Gtk::PACK_SHRINK);
    suffix_->set_valign(Gtk::ALIGN_CENTER);
    suffix_->set_name(config_.name + "-suffix");
    suffix_->setPainter([this](cairo_t* cr, double w, double h) {
      // No hover circle while the button has no tap handler, so a disabled suffix does not look
      // clickable.
      if (!suffix_->hovered() || !suffix_->tappable()) return;
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
      canvas::setColour(cr, palette::kWhiteA14);
      cairo_fill(cr);
    });
    suffix_->signalHover().connect([this](bool) { suffix_->queue_draw(); });
    // Installs the tap handler and the opacity through the same method that later changes them.
    setSuffixEnabled(true);
    box().pack_start(*suffix_, Gtk::PACK_SHRINK);
  }
  // A click anywhere on the box puts the cursor in the entry.
  setOnTap([this] {
    if (entry_.get_sensitive()) entry_.grab_focus();
  });
}

// Defined here because the header only forward-declares the types behind the two unique_ptr
// members, and deleting them needs the complete types.
AuthTextField::~AuthTextField() = default;

void AuthTextField::onFocusChanged() {
  hasFocus_ = entry_.has_focus();
  const Color c = hasFocus_ ? kFieldPurple : kFieldGrey;
  prefix_->setColour(c);
  if (suffixGlyph_) suffixGlyph_->setColour(c);
  // Repeats the size, weight and spacing given in the constructor so that only the colour changes;
  // alter both places together.
  applyLabelStyle(*label_, {11.5, 500, c, 0.2});
  focus_->setTarget(hasFocus_ ? 1.0 : 0.0);
  queue_draw();
}

void AuthTextField::paintField(cairo_t* cr, double w, double h) {
  const double f = focus_->value();
  if (f > 0.01)
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                      BoxShadow{kFieldPurple.withOpacity(0.2 * f), 12, 0, 4, 0});
  canvas::roundedRect(cr, 0, 0, w, h, 12);
  canvas::setColour(cr, kFieldFill);
  cairo_fill(cr);
  // The width switches at once with the focus flag while the colour fades with f, which is why the
  // cache key needs both.
  const double width = (hasFocus_ ? 2.0 : 1.5);
  // An error overrides the border colour whether or not the field has focus; the glow stays tied
  // to focus alone.
  const Color border = error_ ? kFieldError : mixColour(kFieldBorder, kFieldPurple, f);
  // A stroke is centred on its path, so the path moves in by half the width to keep the border
  // inside the box. At width 2 the path starts at 1 with radius 11, and its outer edge meets the
  // fill's radius of 12.
  canvas::roundedRect(cr, width / 2, width / 2, w - width, h - width, 12 - width / 2);
  canvas::setColour(cr, border);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void AuthTextField::setEnabled(bool enabled) {
  entry_.set_sensitive(enabled);
  // The qualification matters: a plain setEnabled call here would call this method again without
  // end.
  Surface::setEnabled(enabled);
  set_opacity(enabled ? 1.0 : 0.7);
}

void AuthTextField::setSuffixEnabled(bool enabled) {
  suffixEnabled_ = enabled;
  if (!suffix_) return;
  // The button works only if it is enabled and the config has a handler. Without a handler it
  // stays untappable and half transparent even after setSuffixEnabled(true).
  if (enabled && config_.onSuffixPressed)
    suffix_->setOnTap(config_.onSuffixPressed);
  else
    suffix_->setOnTap(nullptr);
  suffix_->set_opacity(enabled && config_.onSuffixPressed ? 1.0 : 0.5);
}

void AuthTextField::setObscure(bool obscure) {
  // Only the display changes; the input purpose chosen in the constructor stays, so a revealed
  // password is still announced to input methods as one.
  entry_.set_visibility(!obscure);
}

void AuthTextField::setSuffixIcon(char32_t icon) {
  if (suffixGlyph_) suffixGlyph_->setCodePoint(icon);
}

void AuthTextField::setError(bool error) {
  error_ = error;
  queue_draw();
}

}  // namespace pexaro
