/*
 * Builds the widgets that the guardian pages are put together from; each builder returns a managed
 * widget that the caller must place in a container. Frames and buttons are Surfaces whose painter
 * lambdas hold their colours by value and read hover or enabled state at paint time, so a change
 * of that state needs a redraw. A switch's value or a picker's choice is fixed when it is built,
 * so showing a new one means building a new widget. SplitLayout and GuardianPages rearrange their
 * children in a callback before the next frame, after checking that they still exist.
 */
#include "features/guardian/widgets/guardian_kit.h"

#include <glibmm/markup.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>

#include "core/async/lifetime.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/look_motion.h"
#include "features/guardian/widgets/guardian_formats.h"
#include "features/user/auth/widgets/animated_gradient_background.h"

namespace pexaro {

using namespace guardian_kit;

Gtk::Label* guardianText(const std::string& text, double size, Color colour, int weight,
                         double lineHeight, bool wrap) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  s.lineHeight = lineHeight;
  s.wrap = wrap;
  // Exactly one of wrap and ellipsize is on, so a long text has one way to fit its width: more
  // lines, or a cut with an ellipsis.
  s.ellipsize = !wrap;
  return styledLabel(text, s);
}

// The button's parts are found again by widget name: guardianButtonBusy looks for "label" and
// "busy", so those names must change in both functions together. The button keeps no busy flag of
// its own.
Surface* guardianButton(const std::string& label, GuardianButtonKind kind,
                        std::function<void()> onTap, Color colour, char32_t icon) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding(EdgeInsets::symmetric(kind == GuardianButtonKind::text ? 12 : 20, 11));
  b->setHoverable(true);
  // One-off: dark ink on the filled teal button.
  const Color fg = kind == GuardianButtonKind::filled ? Color(0xFF10201D) : colour;
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_hexpand(true);
  // An icon of 0, the default, means that no glyph is added.
  if (icon) {
    auto* g = Gtk::make_managed<GlyphIcon>(icon, 16, fg);
    g->set_valign(Gtk::ALIGN_CENTER);
    inner->pack_start(*g, Gtk::PACK_SHRINK);
  }
  auto* l = styledLabel(label, {14, 600, fg, 0.2});
  l->set_name("label");
  inner->pack_start(*l, Gtk::PACK_SHRINK);
  auto* spinner = Gtk::make_managed<ArcSpinner>(18, 2, fg);
  // Keeps the ring hidden when a page calls show_all on its tree; only an explicit show(), as in
  // guardianButtonBusy, brings it up.
  spinner->set_no_show_all(true);
  spinner->set_name("busy");
  inner->pack_start(*spinner, Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->setPainter([b, kind, colour](cairo_t* c, double w, double h) {
    // The inset keeps the outline inside the surface: a 1.2 wide stroke reaches 0.6 to each side
    // of its path, less than the 0.75 left free.
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    const bool on = b->hovered() && b->tappable();
    switch (kind) {
      case GuardianButtonKind::filled:
        // Three looks: enabled and hovered is 12 % towards white, enabled is the plain colour, and
        // disabled is the colour at half opacity.
        canvas::setColour(c, b->tappable()
                                 ? (on ? Color::lerp(colour, palette::kWhite, 0.12) : colour)
                                 : colour.withOpacity(0.5));
        cairo_fill(c);
        break;
      case GuardianButtonKind::outlined:
        if (on) {
          canvas::setColour(c, colour.withOpacity(0.08));
          // Preserving the path lets the same rounded rectangle be stroked below; a plain
          // cairo_fill would clear it and leave no outline to draw.
          cairo_fill_preserve(c);
        }
        canvas::setColour(c, colour.withOpacity(b->tappable() ? 0.7 : 0.3));
        cairo_set_line_width(c, 1.2);
        cairo_stroke(c);
        break;
      case GuardianButtonKind::text:
        if (on) {
          canvas::setColour(c, colour.withOpacity(0.08));
          cairo_fill(c);
        } else {
          // Nothing is painted at rest, so the path is dropped to keep it out of whatever is drawn
          // next on this context.
          cairo_new_path(c);
        }
        break;
    }
  });
  // The painter reads hovered() only while it paints, so each change of hover has to ask for a
  // repaint.
  b->signalHover().connect([b](bool) { b->queue_draw(); });
  b->setOnTap(std::move(onTap));
  return b;
}

// Leaving the busy state always enables the button, so a caller with another reason to keep it
// disabled must disable it again afterwards.
void guardianButtonBusy(Surface& button, bool busy) {
  button.setEnabled(!busy);
  // Walks the whole tree below the button and switches widgets by name, so a nested widget that is
  // also called "label" or "busy" would be switched too. An icon has neither name and stays in
  // view.
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (w.get_name() == "label") busy ? w.hide() : w.show();
    if (w.get_name() == "busy") busy ? w.show() : w.hide();
    if (auto* c = dynamic_cast<Gtk::Container*>(&w))
      for (auto* child : c->get_children()) walk(*child);
  };
  walk(button);
  button.queue_draw();
}

Surface* guardianCard(char32_t icon, const std::string& title,
                      const std::optional<std::string>& subtitle, Gtk::Widget* body,
                      Gtk::Widget* trailing, Color accent) {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 16);
  card->setPadding(EdgeInsets::all(20));
  card->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 16, kSurface, kHairline);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(36, 36);
  tile->set_valign(Gtk::ALIGN_START);
  tile->setPainter([accent](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, accent.withOpacity(0.14));
    cairo_fill(c);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 18, accent);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  tile->box().set_center_widget(*glyph);
  tile->box().set_valign(Gtk::ALIGN_CENTER);
  head->pack_start(*tile, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  titles->pack_start(*guardianText(title, 16, kText, 600), Gtk::PACK_SHRINK);
  // Only a missing subtitle leaves out the row; an empty string still adds a label and its
  // spacing.
  if (subtitle) titles->pack_start(*guardianText(*subtitle, 12.5, kMuted), Gtk::PACK_SHRINK);
  head->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  if (trailing) {
    trailing->set_valign(Gtk::ALIGN_CENTER);
    head->pack_end(*trailing, Gtk::PACK_SHRINK);
  }
  card->box().pack_start(*head, Gtk::PACK_SHRINK);
  // A null body gives a card with just its head. The card packs the body but does not show it, so
  // the caller shows the tree.
  if (body) card->box().pack_start(*body, Gtk::PACK_SHRINK);
  return card;
}

Gtk::Widget* guardianBadge(double size) {
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(static_cast<int>(size), static_cast<int>(size));
  badge->set_halign(Gtk::ALIGN_START);
  badge->set_valign(Gtk::ALIGN_CENTER);
  badge->setPainter([](cairo_t* c, double w, double h) {
    // The radius is pulled in by half the stroke so that the ring ends at the edge. At size 72, r
    // is 36, the arc runs at 35.25 and the 1.5 wide stroke covers 34.5 to 36.
    const double r = std::min(w, h) / 2;
    cairo_arc(c, w / 2, h / 2, r - 0.75, 0, 2 * 3.14159265358979);
    canvas::setColour(c, accentTint());
    cairo_fill_preserve(c);
    canvas::setColour(c, accentBorder());
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
  });
  auto* g = Gtk::make_managed<GlyphIcon>(kEmblem, size * 0.46, kAccent);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  badge->box().set_center_widget(*g);
  return badge;
}

Gtk::Widget* guardianPill(char32_t icon, const std::string& text, Color colour) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pill->setPadding(EdgeInsets::symmetric(10, 4));
  pill->set_halign(Gtk::ALIGN_START);
  pill->setPainter([colour](cairo_t* c, double w, double h) {
    // With a half-pixel inset the 1 wide stroke covers whole pixels and stays sharp. A radius of h
    // / 2 turns the short ends into half circles.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, h / 2);
    canvas::setColour(c, colour.withOpacity(0.12));
    cairo_fill_preserve(c);
    canvas::setColour(c, colour.withOpacity(0.35));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  auto* g = Gtk::make_managed<GlyphIcon>(icon, 13, colour);
  g->set_valign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*g, Gtk::PACK_SHRINK);
  pill->box().pack_start(*guardianText(text, 12, colour, 500, 1.35, false), Gtk::PACK_SHRINK);
  return pill;
}

Gtk::Widget* guardianPowersList() {
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const std::tuple<char32_t, const char*, const char*> rows[] = {
      {kLock, "Privacidade", "ranking, estado e mapa de estudos"},
      {kAi, "Pexaro AI", "liberar ou desligar"},
      {kClock, "Tempo", "ver o uso e pôr um limite por dia"},
      {kUsers, "Contatos", "ver com quais adultos a conta interage"}};
  for (const auto& [icon, title, text] : rows) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    auto* g = Gtk::make_managed<GlyphIcon>(icon, 18, kAccent);
    g->set_valign(Gtk::ALIGN_START);
    g->set_margin_top(2);
    row->pack_start(*g, Gtk::PACK_SHRINK);
    auto* l = guardianText("", 14, kMuted, 400, 1.4);
    // The span styles the title alone, and the rest keeps the label's own muted look. Both strings
    // are escaped because set_markup parses them: a bare "&" or "<" would make the markup invalid.
    l->set_markup("<span weight=\"600\" foreground=\"#FFFFFF\">" +
                  Glib::Markup::escape_text(std::string(title) + ": ").raw() + "</span>" +
                  Glib::Markup::escape_text(text).raw());
    row->pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
    list->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return list;
}

// The switch never flips itself. A tap reports the opposite of the value it was built with, so one
// built with true sends false on each tap until the owner replaces it.
Surface* guardianSwitch(bool value, bool enabled, std::function<void(bool)> onToggle) {
  auto* s = Gtk::make_managed<Surface>();
  s->set_size_request(44, 24);
  s->set_halign(Gtk::ALIGN_END);
  s->set_valign(Gtk::ALIGN_CENTER);
  s->setPainter([value, enabled](cairo_t* c, double w, double h) {
    const double r = h / 2;
    canvas::roundedRect(c, 0, 0, w, h, r);
    canvas::setColour(c, value ? kAccent.withOpacity(enabled ? 0.4 : 0.2) : kHairline);
    cairo_fill(c);
    // At 44 by 24, r is 12: the knob's centre sits at x = 12 when off and at 32 when on, and its
    // radius of 9 leaves a rim of 3.
    const double cx = value ? w - r : r;
    cairo_arc(c, cx, r, r - 3, 0, 2 * 3.14159265358979);
    canvas::setColour(c, value ? (enabled ? kAccent : kAccent.withOpacity(0.5)) : kDim);
    cairo_fill(c);
  });
  if (enabled && onToggle) s->setOnTap([onToggle, value] { onToggle(!value); });
  return s;
}

GuardianLimitPicker::GuardianLimitPicker(std::optional<int64_t> current,
                                         std::function<void(std::optional<int64_t>)> onSelect,
                                         bool busy) {
  // FlowBox selection is not used; the chosen chip is marked by its painter and text colour
  // instead.
  set_selection_mode(Gtk::SELECTION_NONE);
  set_column_spacing(8);
  set_row_spacing(8);
  set_homogeneous(false);
  set_max_children_per_line(12);
  for (auto option : guardianLimitOptions(current)) {
    // Two empty optionals compare equal, so when current holds no limit, an empty option counts as
    // the selected one.
    const bool selected = option == current;
    auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    chip->setPadding(EdgeInsets::symmetric(14, 8));
    chip->setHoverable(!selected && !busy);
    // One name per choice: the keys stay on the chip chosen when the card is made anew.
    chip->set_name("limit-chip:" + (option ? std::to_string(*option) : std::string("none")));
    chip->box().pack_start(
        *guardianText(guardianFormatLimit(option), 13, selected ? kText : kMuted, 600, 1.35, false),
        Gtk::PACK_SHRINK);
    chip->setPainter([chip, selected](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, h / 2);
      // One-off: chip hover.
      canvas::setColour(
          c, selected ? accentTint() : (chip->hovered() ? Color(0xFF363636) : kHairline));
      cairo_fill_preserve(c);
      canvas::setColour(c, selected ? kAccent : kHairline);
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    chip->signalHover().connect([chip](bool) { chip->queue_draw(); });
    // The chosen chip stays a stop (with its ring) that chooses nothing new.
    if (selected && !busy) chip->setOnTap([] {});
    // While busy no chip gets a tap handler. The option is captured by value because the loop
    // variable is gone by the time of a tap.
    if (!selected && !busy && onSelect) chip->setOnTap([onSelect, option] { onSelect(option); });
    auto* child = Gtk::make_managed<Gtk::FlowBoxChild>();
    child->add(*chip);
    // The FlowBoxChild is made by hand so that its own focus can be switched off; otherwise the
    // keyboard would stop at the wrapper as well as at the chip.
    child->set_can_focus(false);
    add(*child);
  }
  tabThroughFlow(*this);
}

namespace {

// Flips between the two columns and the one column as the page crosses 900.
class SplitLayout : public Gtk::ScrolledWindow {
 public:
  // Builds the wide form first; the first allocation then settles the real one through apply().
  // The form is dereferenced, so it must not be null.
  SplitLayout(const std::string& title, const std::string& subtitle, Gtk::Widget* form,
              bool withPowers)
      : outer_(Gtk::ORIENTATION_HORIZONTAL, 48),
        info_(Gtk::ORIENTATION_VERTICAL, 12),
        right_(Gtk::ORIENTATION_VERTICAL, 24),
        max_(outer_, 1080) {
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    badge_ = guardianBadge(72);
    info_.pack_start(*badge_, Gtk::PACK_SHRINK);
    overline_ = guardianText("PEXARO · RESPONSÁVEL", 12, kAccent, 700, 1.35, false);
    // Pango counts letter spacing in 1024ths of a point, so 2400 is about 2.3 points between
    // letters.
    overline_->set_markup("<span letter_spacing=\"2400\">PEXARO · RESPONSÁVEL</span>");
    info_.pack_start(*overline_, Gtk::PACK_SHRINK);
    title_ = guardianText(title, 30, kText, 700, 1.2);
    title_->set_name("guardian-title");
    info_.pack_start(*title_, Gtk::PACK_SHRINK);
    info_.pack_start(*guardianText(subtitle, 15, kMuted, 400, 1.45), Gtk::PACK_SHRINK);
    if (withPowers) {
      powers_ = guardianPowersList();
      powers_->set_margin_top(8);
      info_.pack_start(*powers_, Gtk::PACK_SHRINK);
    }
    card_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    card_->setPadding(EdgeInsets::all(28));
    card_->setShadowClip(24);
    card_->setPainter([](cairo_t* c, double w, double h) {
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(24),
                        BoxShadow{palette::kBlackA66, 24, 0, 8});
      canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 24);
      canvas::setColour(c, Color(0xE6202020));  // One-off: the dialog's see-through face.
      cairo_fill_preserve(c);
      canvas::setColour(c, palette::kWhiteA1F);
      cairo_set_line_width(c, 1);
      cairo_stroke(c);
    });
    card_->box().pack_start(*form, Gtk::PACK_SHRINK);
    right_.pack_start(*card_, Gtk::PACK_SHRINK);
    outer_.set_homogeneous(true);
    outer_.pack_start(info_, Gtk::PACK_EXPAND_WIDGET);
    outer_.pack_start(right_, Gtk::PACK_EXPAND_WIDGET);
    info_.set_valign(Gtk::ALIGN_CENTER);
    right_.set_valign(Gtk::ALIGN_CENTER);
    max_.set_margin_top(32);
    max_.set_margin_bottom(32);
    max_.set_margin_start(24);
    max_.set_margin_end(24);
    max_.set_valign(Gtk::ALIGN_CENTER);
    add(max_);
    signal_size_allocate().connect([this](Gtk::Allocation& a) {
      const bool wide = a.get_width() >= 900;
      // The laidOut_ test matters for the first allocation: wide_ starts as true, so a wide window
      // would otherwise never reach apply().
      if (wide == wide_ && laidOut_) return;
      auto alive = widgetLifetime(*this);
      // The tree is not changed here because GTK is in the middle of allocating it. Assigning to
      // flip_ disconnects a callback that is still waiting, so at most one is pending.
      flip_ = beforeNextFrame([this, alive, wide] {
        if (alive) apply(wide);
      });
    });
  }

 private:
  void apply(bool wide) {
    if (laidOut_ && wide == wide_) return;
    laidOut_ = true;
    wide_ = wide;
    outer_.set_orientation(wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
    outer_.set_homogeneous(wide);
    outer_.set_spacing(wide ? 48 : 24);
    badge_->set_size_request(wide ? 72 : 56, wide ? 72 : 56);
    overline_->set_visible(wide);
    // The whole title style is set again, so the weight, colour and line height must match those
    // given in the constructor; only the size differs between the forms.
    LabelStyle t{wide ? 30.0 : 24.0, 700, kText};
    t.lineHeight = 1.2;
    t.wrap = true;
    applyLabelStyle(*title_, t);
    if (powers_) {
      // The extra reference spans the move, while neither box holds the list. In two columns the
      // list ends the info column; in one column it goes to right_, below the form card, so the
      // form comes first.
      powers_->reference();
      if (auto* p = powers_->get_parent()) static_cast<Gtk::Container*>(p)->remove(*powers_);
      (wide ? info_ : right_).pack_start(*powers_, Gtk::PACK_SHRINK);
      powers_->unreference();
    }
    max_.set_valign(wide ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
  }

  Gtk::Box outer_, info_, right_;
  MaxWidthBox max_;
  // These point to managed children owned by their containers. powers_ stays null when the page
  // was asked for without the powers list.
  Gtk::Widget* badge_ = nullptr;
  Gtk::Label* overline_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Widget* powers_ = nullptr;
  Surface* card_ = nullptr;
  bool wide_ = true, laidOut_ = false;
  // Declared last, so it is destroyed first: a waiting flip is disconnected before the boxes it
  // would rearrange are gone.
  ScopedConnection flip_;
};

}  // namespace

Gtk::Widget* guardianSplitLayout(const std::string& title, const std::string& subtitle,
                                 Gtk::Widget* form, bool withPowers) {
  auto* split = Gtk::make_managed<SplitLayout>(title, subtitle, form, withPowers);
  auto* backdrop = Gtk::make_managed<AnimatedGradientBackground>(*split);
  // The fade is put on the backdrop, the outermost widget, so the background and the page content
  // appear together.
  guardianFadeIn(*backdrop);
  return backdrop;
}

GuardianPages::GuardianPages() {
  // A transition would still be drawing the old page when showPage removes it at the next frame.
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  set_hexpand(true);
  set_vexpand(true);
}

// Calling with the current key does nothing, not even make(), so a page that has to change while
// it is shown must update itself.
void GuardianPages::showPage(const std::string& key, const std::function<Gtk::Widget*()>& make) {
  if (key == current_) return;
  // A page left moments ago may still be a child. Going from A to B and back to A before the next
  // frame finds A here, reuses it with its state, and the pruning then drops B.
  Gtk::Widget* page = get_child_by_name(key);
  if (!page) {
    page = make();
    add(*page, key);
    // Has to come before set_visible_child, since a Gtk::Stack does not switch to a child that is
    // hidden.
    page->show_all();
  }
  set_visible_child(*page);
  current_ = key;
  auto alive = widgetLifetime(*this);
  // The old page is dropped later because the call may come from a handler of one of its own
  // widgets, which must not be deleted while it runs.
  prune_ = beforeNextFrame([this, alive] {
    if (!alive) return;
    for (auto* child : get_children())
      if (child != get_visible_child()) {
        remove(*child);
        // In gtkmm, remove() only detaches a managed widget, so the page has to be deleted
        // explicitly.
        delete child;
      }
  });
}

void guardianFadeIn(Gtk::Widget& widget) {
  // Fades in over 300 ms the first time it is shown; at once with reduced motion.
  LookMotion& fade =
      LookMotion::attach(widget, "fade-in", std::chrono::milliseconds(300), curves::easeOut, 0);
  // Applied at once, so the widget does not flash at full opacity before the first step.
  widget.set_opacity(0);
  fade.onStep([&widget, &fade] { widget.set_opacity(fade.value()); });
  auto once = std::make_shared<sigc::connection>();
  *once = widget.signal_map().connect([&fade, once] {
    // The connection is shared with its own handler so that it can be cut on the first map; hiding
    // and showing the widget again does not replay the fade.
    once->disconnect();
    fade.setTarget(1);
  });
}

}  // namespace pexaro
