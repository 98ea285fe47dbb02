/*
 * Builds the dialog card, chooses how its buttons are placed, and runs its life from entrance to
 * result. Showing it finds the overlay host of the given widget, builds a card for the host's
 * current width and hands it over as a modal. The card starts its entrance when it is first
 * mapped. A tap runs the button's action, plays the entrance backwards and only then closes the
 * modal with the action's result. Fade and scale are applied while drawing, so the layout stays
 * still during both.
 */
#include "core/utils/custom_dialog.h"

#include <gtkmm.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/utils/custom_dialog_rules.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

using namespace palette;

DialogAction DialogAction::returning(std::string label, std::any value, char32_t icon,
                                     bool destructive) {
  DialogAction a;
  a.label = std::move(label);
  a.icon = icon;
  a.isDestructive = destructive;
  // The coroutine reads the value from the lambda object, not from its own frame, so the function
  // object must outlive the run. DialogCard::pressed() ensures this by holding its own copy.
  a.onPressed = [value]() -> Task<std::any> { co_return value; };
  return a;
}

namespace {

// Free space on each side of the card, where on_draw() paints the shadows. It is added to
// maxWidth_ and taken off again to get the width of the button row.
constexpr int kCardShadowRoom = 36;

LabelStyle buttonText(const Responsive& r, Color colour) {
  // No letter spacing: GTK measures a spaced, ellipsizing label a few pixels short and then
  // cuts "Agora não" to "Agora n…" in a button with room to spare.
  return {r.text(14), 600, colour, 0, 0, false, true, 0.5};
}

// One-line width of a button label in pixels, with size and weight matching buttonText(). The half
// pixel of spacing per letter exists only in this measure: a label of ten letters counts about 5
// px wider than it is drawn, so a close case is stacked before it gets cut.
double measureLabel(Gtk::Widget& ref, const std::string& text, const Responsive& r) {
  auto layout = ref.create_pango_layout(text);
  Pango::FontDescription desc("Poppins");
  desc.set_absolute_size(r.text(14) * PANGO_SCALE);
  desc.set_weight(Pango::WEIGHT_SEMIBOLD);
  layout->set_font_description(desc);
  Pango::AttrList attrs;
  auto spacing = Pango::Attribute::create_attr_letter_spacing(
      static_cast<int>(std::lround(0.5 * PANGO_SCALE)));
  attrs.insert(spacing);
  layout->set_attributes(attrs);
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  return w;
}

// The card: its entrance and exit run on its own controller.
class DialogCard : public Gtk::EventBox {
 public:
  DialogCard(const CustomDialogConfig& config, double windowWidth)
      : ticks_(*this), anim_(ticks_, std::chrono::milliseconds(300)) {
    set_visible_window(false);
    set_name("custom-dialog");
    // The height is a fixed 800, so the window's real height has no part in the card's sizes.
    const WindowMetrics metrics{windowWidth, 800};
    const Responsive r(metrics);
    const double s = r.scaleFactor();
    const Color iconColour = config.iconColor.value_or(kAccentGold);
    // The form width, or the window less 64 if that is smaller, plus the shadow room, and never
    // more than the window. With a window of 360 and a wider form width: 296 + 72 = 368, cut to
    // 360, which leaves 288 for the visible card. The lower bound of 1 keeps the width positive
    // for a host that has no size yet.
    maxWidth_ = static_cast<int>(std::min(r.maxFormWidth(), std::max(1.0, windowWidth - 64))) +
                2 * kCardShadowRoom;
    maxWidth_ = std::min(maxWidth_, static_cast<int>(std::max(1.0, windowWidth)));

    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    card_ = card;
    card->setPadding(EdgeInsets::all(24 * s));
    card->set_margin_start(kCardShadowRoom);
    card->set_margin_end(kCardShadowRoom);
    card->set_margin_top(kCardShadowRoom);
    card->set_margin_bottom(kCardShadowRoom);
    card->setPainter([](cairo_t* c, double w, double h) {
      // The inset is half the border's 1.5, since a stroke is centred on its path; on the edge
      // itself, its outer half would be clipped.
      canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 16);
      canvas::setColour(c, kSurface);
      cairo_fill_preserve(c);
      canvas::setColour(c, kBrandPurple.withOpacity(0.2));
      cairo_set_line_width(c, 1.5);
      cairo_stroke(c);
    });
    add(*card);

    // The icon disc.
    const double iconSize = r.icon(32);
    const double disc = iconSize + 32 * s;
    auto* discArea = Gtk::make_managed<Surface>();
    discArea->set_name("custom-dialog-icon");
    const int room = 10;  // the glow's space around the disc
    discArea->set_size_request(static_cast<int>(disc) + 2 * room,
                               static_cast<int>(disc) + 2 * room);
    discArea->set_halign(Gtk::ALIGN_CENTER);
    // The painter runs long after the constructor has returned, so it captures its values by copy.
    discArea->setPainter([iconColour, disc, room](cairo_t* c, double w, double h) {
      const double x = (w - disc) / 2, y = (h - disc) / 2;
      canvas::boxShadow(c, x, y, disc, disc, canvas::Radii::all(disc / 2),
                        BoxShadow{iconColour.withOpacity(0.2), 16, 0, 0, -2});
      cairo_arc(c, w / 2, h / 2, disc / 2, 0, 2 * M_PI);
      canvas::setColour(c, iconColour.withOpacity(0.15));
      cairo_fill(c);
      (void)room;
    });
    auto* glyph = Gtk::make_managed<GlyphIcon>(config.icon, iconSize, iconColour);
    discArea->box().set_center_widget(*glyph);
    card->box().pack_start(*discArea, Gtk::PACK_SHRINK);

    auto* title = styledLabel(config.title, {r.text(20), 600, kWhite, 0, 1.3, true, false, 0.5});
    title->set_name("custom-dialog-title");
    // The disc's area already has the glow's room below the disc, so that much is taken off: at
    // scale 1 the margin is 10, and the title sits 20 below the disc.
    title->set_margin_top(static_cast<int>(20 * s) - room);
    title->set_max_width_chars(30);
    card->box().pack_start(*title, Gtk::PACK_SHRINK);
    if (config.content || config.subtitle) {
      Gtk::Widget* body = config.content;
      if (!body) {
        auto* sub = styledLabel(*config.subtitle,
                                {r.text(14), 400, kSecondaryText, 0, 1.5, true, false, 0.5});
        sub->set_name("custom-dialog-subtitle");
        sub->set_max_width_chars(40);
        body = sub;
      }
      // This replaces any top margin the caller gave its own content widget.
      body->set_margin_top(static_cast<int>(12 * s));
      card->box().pack_start(*body, Gtk::PACK_SHRINK);
    }

    // Buttons: side by side when both fit in the row, else stacked with the primary on top.
    const double rowWidth = maxWidth_ - 2 * kCardShadowRoom - 2 * 24 * s;
    DialogButtonMetrics m{s, r.icon(18)};
    bool stack = false;
    if (config.secondaryAction) {
      stack = dialogButtonsStack(
          config.primaryAction.label, config.primaryAction.icon != 0, config.secondaryAction->label,
          config.secondaryAction->icon != 0, rowWidth, m,
          [this, &r](const std::string& t) { return measureLabel(*this, t, r); });
    }
    stacked_ = stack;
    auto* row = Gtk::make_managed<Gtk::Box>(
        stack ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(12 * s));
    row->set_name(stack ? "custom-dialog-buttons-stacked" : "custom-dialog-buttons");
    row->set_homogeneous(!stack);
    row->set_margin_top(static_cast<int>(24 * s));
    if (!config.secondaryAction) {
      row->pack_start(*button(config.primaryAction, true, r), Gtk::PACK_EXPAND_WIDGET);
    } else {
      Gtk::Widget* primary = button(config.primaryAction, true, r);
      Gtk::Widget* secondary = button(*config.secondaryAction, false, r);
      // Side by side the secondary button comes first and the primary last; stacked, the order is
      // the reverse.
      row->pack_start(stack ? *primary : *secondary,
                      stack ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
      row->pack_start(stack ? *secondary : *primary,
                      stack ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
      // A dialog that destroys opens on the choice that keeps things as they are, so an Enter
      // pressed at once loses nothing.
      const bool primaryDestroys = config.primaryAction.isDestructive.value_or(false);
      const bool secondaryDestroys = config.secondaryAction->isDestructive.value_or(false);
      // When both buttons destroy, or neither does, safe_ stays null and the card moves no focus.
      if (primaryDestroys != secondaryDestroys) safe_ = primaryDestroys ? secondary : primary;
    }
    card->box().pack_start(*row, Gtk::PACK_SHRINK);

    anim_.signalValue().connect([this] { queue_draw(); });
    signal_map().connect([this] {
      // A widget can be mapped more than once; the flag keeps the entrance and the focus change to
      // the first time. Focus waits until now because the button must be inside a window to take
      // it.
      if (!opened_) {
        opened_ = true;
        anim_.forward();
        if (safe_) {
          safe_->set_can_focus(true);
          safe_->grab_focus();
        }
      }
    });
    show_all();
  }

  bool stacked() const { return stacked_; }

 protected:
  // Asks for the full width whatever the texts need, so short and long dialogs are equally wide.
  // The minimum is capped because GTK expects it not to exceed the natural width.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::EventBox::get_preferred_width_vfunc(minimum, natural);
    minimum = std::min(minimum, maxWidth_);
    natural = maxWidth_;
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double v = anim_.value();
    const double opacity = curves::easeOut(v);
    const double scale = 0.9 + 0.1 * curves::easeOutCubic(v);
    if (opacity <= 0) return true;
    const double w = get_allocated_width(), h = get_allocated_height();
    cairo_t* c = cr->cobj();
    // Shadows, card and children are drawn into a group and painted with one opacity. Faded one by
    // one, the overlapping layers would show through each other.
    cairo_push_group(c);
    // Moving the origin to the centre and back makes the card scale about its middle, from 0.9 at
    // the start to 1 when open.
    cairo_translate(c, w / 2, h / 2);
    cairo_scale(c, scale, scale);
    cairo_translate(c, -w / 2, -h / 2);
    // The card's shadows fall in the room around it.
    const Gtk::Allocation a = card_->get_allocation(), mine = get_allocation();
    canvas::boxShadows(c, a.get_x() - mine.get_x(), a.get_y() - mine.get_y(), a.get_width(),
                       a.get_height(), canvas::Radii::all(16),
                       {BoxShadow{kBlack.withOpacity(0.3), 24, 0, 8, 0},
                        BoxShadow{kBrandPurple.withOpacity(0.1), 32, 0, 0, -4}});
    Gtk::EventBox::on_draw(cr);
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, opacity);
    return true;
  }

 private:
  // A destructive action is filled red in either place; otherwise the primary is filled purple and
  // the secondary only outlined in gold. Color(0) goes with the outlined case alone, where the
  // painter never uses it.
  Gtk::Widget* button(const DialogAction& action, bool primary, const Responsive& r) {
    const bool destructive = action.isDestructive.value_or(false);
    const Color fillColour = destructive ? kErrorRed : primary ? kBrandPurple : Color(0);
    const bool outlined = !destructive && !primary;
    const Color text = outlined ? kAccentGold : kWhite;
    const double s = r.scaleFactor();
    auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    b->set_name(primary ? "custom-dialog-primary" : "custom-dialog-secondary");
    b->setPadding(EdgeInsets::symmetric(20 * s, 14 * s));
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    inner->set_halign(Gtk::ALIGN_CENTER);
    inner->set_hexpand(true);
    if (action.icon)
      inner->pack_start(*Gtk::make_managed<GlyphIcon>(action.icon, r.icon(18), text),
                        Gtk::PACK_SHRINK);
    auto* label = styledLabel(action.label, buttonText(r, text));
    inner->pack_start(*label, Gtk::PACK_SHRINK);
    b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
    b->setPainter([fillColour, outlined](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 12);
      if (outlined) {
        canvas::setColour(c, kAccentGold);
        cairo_set_line_width(c, 1.5);
        cairo_stroke(c);
      } else {
        canvas::setColour(c, fillColour);
        cairo_fill(c);
      }
    });
    auto press = std::make_shared<ImplicitValue>(ticks_, std::chrono::milliseconds(100), 1.0,
                                                 curves::easeInOut);
    presses_.push_back(press);
    // Weakly held: the card owns the animation, and a button gone first is never drawn again.
    std::weak_ptr<ImplicitValue> weakPress = press;
    // A shared pointer captured here would let the value own itself through its own signal, and it
    // would never be freed.
    press->signalValue().connect([b, weakPress, alive = widgetLifetime(*b)] {
      if (auto p = weakPress.lock(); p && alive) b->setDrawTransform(p->value());
    });
    b->signalPress().connect([press](bool down) { press->setTarget(down ? 0.95 : 1.0); });
    // Copied because the config the action belongs to may be gone by the time of the tap.
    auto onPressed = action.onPressed;
    b->setOnTap([this, onPressed] { spawn(pressed(onPressed)); });
    return b;
  }

  Task<void> pressed(std::function<Task<std::any>()> onPressed) {
    if (closing_) co_return;
    // Taken before the wait, since the card may be destroyed while the action runs. It must be
    // tested before closing_, which is a member of the card.
    auto alive = widgetLifetime(*this);
    std::any result;
    if (onPressed) result = co_await onPressed();
    // closing_ is checked again because another button's action may have finished during the wait;
    // only the first to get here closes the dialog.
    if (!alive || closing_) co_return;
    closing_ = true;
    // The result travels with the callback, and the modal closes only once the exit has played.
    anim_.reverse([this, alive, result] {
      if (alive) OverlayHost::closeModalOf(*this, result);
    });
  }

  // Declared before anim_ and presses_, which are built on it: members are created in this order
  // and destroyed in reverse, so the ticker outlives them.
  WidgetTickerProvider ticks_;
  AnimationController anim_;
  Surface* card_ = nullptr;
  std::vector<std::shared_ptr<ImplicitValue>> presses_;
  int maxWidth_ = 400;
  Gtk::Widget* safe_ = nullptr;  // the button that starts with the keys, when one destroys
  bool opened_ = false, closing_ = false, stacked_ = false;
};

}  // namespace

Gtk::Widget* CustomDialog::buildCard(const CustomDialogConfig& config, double windowWidth) {
  return Gtk::make_managed<DialogCard>(config, windowWidth);
}

PushResult CustomDialog::show(Gtk::Widget& context, CustomDialogConfig config) {
  OverlayHost* host = OverlayHost::of(context);
  // Without an overlay host there is nowhere to show the card; the caller gets an empty result and
  // no card is built.
  if (!host) return PushResult();
  // Read once: the card's width and the stacking are not worked out again if the window is resized
  // while the dialog is open.
  const double width = host->get_allocated_width();
  DialogOptions o;
  o.barrier = Color(0x8A000000);
  o.dismissible = config.dismissible;
  // The card limits itself through maxWidth_, so the host's limit is set far above it.
  o.maxWidth = 4000;
  o.insetH = 0;  // the card keeps its own room for its shadows
  o.insetV = 0;
  o.duration = std::chrono::milliseconds(150);
  return host->showDialog(*buildCard(config, width), o);
}

}  // namespace pexaro
