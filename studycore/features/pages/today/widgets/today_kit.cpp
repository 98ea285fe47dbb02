/*
 * Builds the small widgets the Today pages are put together from: text labels, panels, buttons,
 * chips and badges. Shapes are drawn by cairo painters set on a Surface, while text and icons are
 * real child widgets packed into its box. The buttons and the section action are wrapped in a
 * TodayPressable, which decides from its tap callback alone whether it reacts, and turns pointer
 * state into two animated values, a veil opacity and a scale. Widgets are created managed, so the
 * container they are packed into owns them.
 */
#include "features/pages/today/widgets/today_kit.h"

#include <atk/atk.h>
#include <glib.h>
#include <gtkmm/box.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

using namespace today_colour;

namespace {

// Without a callback the surface is announced as a plain panel, so a screen reader does not offer
// a press that does nothing. The name is set only when a label was given.
void todayKitAccessible(Gtk::Widget& widget, const std::optional<std::string>& label, bool button) {
  AtkObject* atk = gtk_widget_get_accessible(widget.gobj());
  if (!atk) return;
  atk_object_set_role(atk, button ? ATK_ROLE_PUSH_BUTTON : ATK_ROLE_PANEL);
  if (label) atk_object_set_name(atk, label->c_str());
}

Gtk::Widget* todayKitIcon(char32_t icon, double size, Color colour) {
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, size, colour);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  return glyph;
}

}  // namespace

Gtk::Label* todayText(const std::string& text, double size, int weight, Color colour, int maxLines,
                      bool wrap) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  // A line limit above one implies wrapping even when wrap is false. So maxLines 3 gives up to
  // three lines ending in an ellipsis, the defaults give one line cut with an ellipsis, and
  // maxLines 0 with wrap true shows the whole text on as many lines as it needs.
  st.wrap = wrap || maxLines > 1;
  st.ellipsize = true;
  Gtk::Label* l = styledLabel(text, st);
  if (st.wrap) {
    l->set_lines(maxLines > 0 ? maxLines : -1);
    if (maxLines <= 0) l->set_ellipsize(Pango::ELLIPSIZE_NONE);
  }
  return l;
}

// ---- TodayPanel ----------------------------------------------------------------------------

TodayPanel::TodayPanel(Gtk::Widget& content, Style style) : style_(style) {
  set_name("today-panel");
  // The stripe is 4 wide and is painted inside the panel, so the left padding grows by the same
  // amount: 18 becomes 22, and the content keeps its distance from the visible edge.
  setPadding({style.padding.left + (style.stripe ? 4 : 0), style.padding.top, style.padding.right,
              style.padding.bottom});
  box().pack_start(content, Gtk::PACK_EXPAND_WIDGET);
  setPainter([this](cairo_t* cr, double w, double h) {
    const Style& s = style_;
    const double r = s.radius;
    // The half-unit inset puts the 1-wide border stroke on whole pixels; a path on the edge itself
    // would blur and lose its outer half.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    canvas::setColour(cr, s.fill.value_or(kPanel));
    // The path is kept after the fill because it is used again, as the clip for the stripe or
    // directly for the border.
    cairo_fill_preserve(cr);
    if (s.stripe) {
      cairo_save(cr);
      // Clipping uses up the current path and restoring the state does not bring it back, so the
      // outline is built again below before the border is stroked. The border comes last so that
      // it lies over the stripe.
      cairo_clip(cr);
      canvas::setColour(cr, *s.stripe);
      cairo_rectangle(cr, 0, 0, 4, h);
      cairo_fill(cr);
      cairo_restore(cr);
      canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    }
    canvas::setColour(cr, s.border.value_or(kPanelBorder));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  show_all_children();
}

// ---- TodayPressable ------------------------------------------------------------------------

TodayPressable::TodayPressable(Gtk::Widget& content, std::function<void()> onTap, double radius,
                               std::optional<std::string> label)
    : radius_(radius),
      label_(std::move(label)),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      veil_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(140), 0.0,
                                            curves::easeOut)),
      scale_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(120), 1.0,
                                             curves::easeOut)) {
  box().pack_start(content, Gtk::PACK_EXPAND_WIDGET);
  // Hover is tracked whether a tap is wired or not; only an enabled surface shows it.
  setHoverable(true);
  // This has to be read before the callback is moved into setOnTap, since the accessible role
  // below still depends on it.
  const bool enabled = static_cast<bool>(onTap);
  if (enabled)
    // The desktop has no haptic motor, so the selection click before the callback is silent.
    setOnTap(std::move(onTap));
  todayKitAccessible(*this, label_, enabled);
  // The two animations act differently: a veil step only needs a repaint because on_draw reads the
  // value, while a scale step must also hand the new factor to the surface.
  veil_->signalValue().connect([this] { queue_draw(); });
  scale_->signalValue().connect([this] { setDrawTransform(scale_->value()); });
  signalHover().connect([this](bool) { syncLook(); });
  signalPress().connect([this](bool) { syncLook(); });
  show_all_children();
}

// Defined here because the header only forward-declares the ticker and animation types. Members
// are destroyed in reverse order, so both animated values go before the ticker provider they were
// built on.
TodayPressable::~TodayPressable() = default;

double TodayPressable::veil() const {
  return veil_->value();
}

double TodayPressable::scale() const {
  return scale_->value();
}

// The forced press is held until this is called with false, and it is dropped at once on a surface
// without a callback.
void TodayPressable::setPressedLook(bool pressed) {
  forcedPress_ = pressed && enabled();
  syncLook();
}

// Sets both animation targets from the current state, so it can be called after any change and in
// any order. A disabled surface rests at veil 0 and scale 1 even while the pointer is over it.
void TodayPressable::syncLook() {
  const bool on = enabled();
  veil_->setTarget(on && hovered() ? 1.0 : 0.0);
  scale_->setTarget(on && (pressed() || forcedPress_) ? 0.985 : 1.0);
}

// Draws the veil over the finished content. It is scaled about the centre by the same value as the
// surface, so at 0.985 a veil 200 wide shrinks to 197, moving in 1.5 on each side.
bool TodayPressable::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Surface::on_draw(cr);
  const double v = veil_->value();
  if (v <= 0) return true;
  const double w = get_allocated_width(), h = get_allocated_height(), s = scale_->value();
  cairo_t* c = cr->cobj();
  cairo_save(c);
  cairo_translate(c, w / 2, h / 2);
  cairo_scale(c, s, s);
  cairo_translate(c, -w / 2, -h / 2);
  // The radius is capped at half the shorter side, so one value can serve several sizes: radius 22
  // on a pill 38 high and wider than that becomes 19, a full half circle.
  canvas::roundedRect(c, 0, 0, w, h, std::min(radius_, std::min(w, h) / 2));
  // At full hover the text colour is laid on at only 3 percent, so the content stays readable
  // beneath it.
  canvas::setColour(c, kText.withOpacity(0.03 * v));
  cairo_fill(c);
  cairo_restore(c);
  return true;
}

// ---- buttons and labels --------------------------------------------------------------------

TodayPressable* todayPrimaryButton(const TodayButtonLook& look) {
  // With expand the button fills the width it is given and its row sits in the middle; otherwise
  // both keep to the start. The painters do not look at onTap, so a button without a callback has
  // the same colours and only lacks the hover and press effects.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(look.expand ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
  auto* text = todayText(look.label, 14, 700, kPage);
  row->pack_start(*text, Gtk::PACK_SHRINK);
  if (look.icon) row->pack_start(*todayKitIcon(*look.icon, 16, kPage), Gtk::PACK_SHRINK);
  if (look.keyHint) {
    auto* chip = Gtk::make_managed<Surface>();
    chip->setPadding({6, 1, 6, 1});
    chip->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 5);
      canvas::setColour(cr, kPage.withOpacity(0.14));
      cairo_fill(cr);
    });
    chip->box().pack_start(*todayText(*look.keyHint, 11, 600, kPage), Gtk::PACK_SHRINK);
    chip->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  auto* inner = Gtk::make_managed<Surface>();
  inner->setPadding({18, 11, 18, 11});
  inner->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  // The shadow reaches outside the button's own rectangle, so the painted surface and the
  // pressable around it get the same extra room; see the second call below.
  inner->setShadowClip(20);
  inner->setPainter([](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                      BoxShadow{kAccent.withOpacity(0.28), 16, 0, 4, 0});
    canvas::roundedRect(cr, 0, 0, w, h, 12);
    canvas::setColour(cr, kAccent);
    cairo_fill(cr);
  });
  auto* button = Gtk::make_managed<TodayPressable>(*inner, look.onTap, 12, look.label);
  button->setShadowClip(20);
  button->set_name("today-primary-button");
  button->set_halign(look.expand ? Gtk::ALIGN_FILL : Gtk::ALIGN_START);
  button->set_hexpand(look.expand);
  return button;
}

TodayPressable* todayGhostButton(const std::string& label, std::optional<char32_t> icon,
                                 std::function<void()> onTap) {
  // Nothing is filled here, so the page shows through and only the outline marks the button.
  auto* inner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->setPadding({16, 9, 16, 9});
  if (icon) inner->box().pack_start(*todayKitIcon(*icon, 15, kSecondary), Gtk::PACK_SHRINK);
  inner->box().pack_start(*todayText(label, 13.5, 600, kSecondary), Gtk::PACK_SHRINK);
  inner->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, kStrongBorder);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* button = Gtk::make_managed<TodayPressable>(*inner, std::move(onTap), 12, label);
  button->set_name("today-ghost-button");
  button->set_halign(Gtk::ALIGN_START);
  return button;
}

Gtk::Widget* todayIconChip(char32_t icon, Color accent, double size) {
  auto* chip = Gtk::make_managed<Surface>();
  chip->set_size_request(static_cast<int>(size), static_cast<int>(size));
  chip->set_halign(Gtk::ALIGN_START);
  chip->set_valign(Gtk::ALIGN_CENTER);
  // Corner and icon both follow the size: a chip of 40 gets a radius of 12 and an icon of 20.
  // Rounding keeps the icon size whole for odd chip sizes.
  chip->setPainter([accent, size](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 0.3 * size, AppTheme::toolWash(accent),
                         AppTheme::toolEdge(accent));
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, std::round(size * 0.5), accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  chip->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  chip->box().set_valign(Gtk::ALIGN_CENTER);
  chip->show_all_children();
  return chip;
}

Gtk::Widget* todaySectionLabel(const std::string& title,
                               const std::optional<std::string>& actionLabel,
                               std::function<void()> onAction) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* t = todayText(title, 15, 700, kText);
  t->set_hexpand(true);
  row->pack_start(*t, Gtk::PACK_EXPAND_WIDGET);
  // Without an action label the callback is ignored. With a label but no callback the text is
  // still shown, as a disabled surface.
  if (actionLabel) {
    auto* text = todayText(*actionLabel, 12.5, 600, kAccent);
    // The margins lie inside the pressable, so they widen both the area that can be hit and the
    // veil around the text.
    text->set_margin_start(6);
    text->set_margin_end(6);
    text->set_margin_top(2);
    text->set_margin_bottom(2);
    auto* action = Gtk::make_managed<TodayPressable>(*text, std::move(onAction), 8);
    action->set_name("today-section-action");
    action->set_valign(Gtk::ALIGN_CENTER);
    row->pack_end(*action, Gtk::PACK_SHRINK);
  }
  return row;
}

Gtk::Label* todayEyebrow(const std::string& text, Color colour) {
  // The GLib call upper-cases whole UTF-8 characters, so accented Portuguese letters are raised
  // too. It returns a new string, which is freed once the label has been made.
  gchar* upper = g_utf8_strup(text.c_str(), -1);
  auto* label = todayText(upper, 10.5, 700, AppTheme::readableOnDark(colour));
  g_free(upper);
  // todayText has no setting for letter spacing, so a complete style is applied a second time,
  // repeating size, weight and colour beside the spacing.
  LabelStyle st;
  st.size = 10.5;
  st.weight = 700;
  st.colour = AppTheme::readableOnDark(colour);
  st.letterSpacing = 1.2;
  st.ellipsize = true;
  applyLabelStyle(*label, st);
  label->set_name("today-eyebrow");
  return label;
}

Gtk::Widget* todayKeyCap(const std::string& keyLabel) {
  auto* cap = Gtk::make_managed<Surface>();
  cap->set_name("today-key-cap");
  cap->setPadding({6, 1, 6, 1});
  cap->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 5, kRaised, kStrongBorder);
  });
  cap->box().pack_start(*todayText(keyLabel, 11, 500, kMuted), Gtk::PACK_SHRINK);
  cap->set_valign(Gtk::ALIGN_CENTER);
  cap->show_all_children();
  return cap;
}

Gtk::Widget* todaySeal() {
  auto* seal = Gtk::make_managed<Surface>();
  seal->set_name("today-seal");
  seal->setPadding({8, 2, 8, 2});
  seal->setPainter([](cairo_t* cr, double w, double h) {
    // Half the height as radius gives round ends at whatever height the text asks for.
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, AppTheme::toolWash(kSealAmber));
    cairo_fill(cr);
  });
  seal->box().pack_start(*todayText("em manutenção", 10.5, 600, kSealAmber), Gtk::PACK_SHRINK);
  seal->set_valign(Gtk::ALIGN_CENTER);
  seal->set_halign(Gtk::ALIGN_START);
  seal->show_all_children();
  return seal;
}

}  // namespace pexaro
