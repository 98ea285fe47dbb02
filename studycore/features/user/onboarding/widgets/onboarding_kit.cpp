/*
 * Supplies the shared controls of the onboarding steps: selectable tiles, check marks, icon
 * plates, level bars, headers, notes, pills, a search field and text that types itself. The
 * animated ones pair a ticker provider with a value object: a setter moves the target, the change
 * signal asks for a redraw, and the drawing code reads the current value. A tile also leaves its
 * selected flag on its GObject, where its accessible looks it up. The search field's entry gets
 * its look from a style class, which needs installOnboardingCss() to have run with a screen
 * present.
 */
#include "features/user/onboarding/widgets/onboarding_kit.h"

#include <gtk/gtk-a11y.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include <cmath>
#include <functional>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/models/typing_animation.h"

namespace pexaro::onboarding_kit {

namespace {

// Assistive technology asks a tile for its states (ATK keeps none of the changes it is told
// of), so the tile's accessible answers checked and selected from the tile itself.
constexpr const char* kChoiceSelectedKey = "pexaro-choice-selected";

// GObject casts between a type and its parent by pointer, so the parent struct has to stay the
// first member, here and in the class struct below.
struct ChoiceAccessible {
  GtkContainerAccessible parent;
};
struct ChoiceAccessibleClass {
  GtkContainerAccessibleClass parent;
};

// The macro defines choice_accessible_get_type() and choice_accessible_parent_class, and expects
// the class_init and init functions under exactly these names.
G_DEFINE_TYPE(ChoiceAccessible, choice_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)

AtkStateSet* choiceAccessibleStates(AtkObject* object) {
  // The parent's answer comes first, so the ordinary states such as focus and visibility stay in
  // the set. The reference it returns is handed on to the caller.
  AtkStateSet* states = ATK_OBJECT_CLASS(choice_accessible_parent_class)->ref_state_set(object);
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  // An accessible can outlive its widget while an assistive tool still holds it, and there is then
  // no tile to ask.
  if (!widget) return states;
  atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
  if (g_object_get_data(G_OBJECT(widget), kChoiceSelectedKey)) {
    atk_state_set_add_state(states, ATK_STATE_CHECKED);
    atk_state_set_add_state(states, ATK_STATE_SELECTED);
  }
  return states;
}

void choice_accessible_class_init(ChoiceAccessibleClass* klass) {
  ATK_OBJECT_CLASS(klass)->ref_state_set = &choiceAccessibleStates;
}

// Has nothing to set up, but G_DEFINE_TYPE needs it to exist.
void choice_accessible_init(ChoiceAccessible*) {}

}  // namespace

// A window exactly kDesktopWidth wide already gets the roomier padding, the same test stepHeader()
// uses for its title size.
EdgeInsets stepPadding(double windowWidth) {
  return windowWidth >= kDesktopWidth ? EdgeInsets{48, 36, 48, 32} : EdgeInsets{20, 20, 20, 28};
}

// The accessible type is set on the class before the constructor first asks for the accessible. An
// accessible made earlier would keep the type it was created with.
ChoiceSurface::ChoiceSurface(Color accent, double radius, std::function<void()> onTap)
    : Glib::ObjectBase("PexaroChoiceSurface"),
      Surface(Gtk::ORIENTATION_VERTICAL, 0),
      accent_(accent),
      radius_(radius) {
  // A class of its own, so that its accessible (made on first request) is the one above.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), choice_accessible_get_type());
  setHoverable(true);
  setShadowClip(24);
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  // Selection, hover and press run as separate values, so one can start or turn back while another
  // is still moving. This one goes from 0 for the resting look to 1 for the selected one.
  look_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 0.0,
                                          curves::easeOutCubic);
  hover_ = std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(200), 0.0,
                                           curves::easeOutCubic);
  // Rests at 1 because it is a scale and not a strength. It goes straight to the draw transform,
  // so the painter below does not read it.
  press_ =
      std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(110), 1.0, curves::linear);
  look_->signalValue().connect([this] { queue_draw(); });
  hover_->signalValue().connect([this] { queue_draw(); });
  press_->signalValue().connect([this] { setDrawTransform(press_->value()); });
  setPainter([this](cairo_t* c, double w, double h) {
    // Both are read at draw time, so a redraw is enough to show any step of either animation.
    const double s = look_->value(), hv = hover_->value();
    if (s > 0)
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(radius_),
                        BoxShadow{accent_.withOpacity(0.22 * s), 18, 0, 6, 0});
    // The border grows from 1 to 1.6. The outline is inset by 0.8, half of the thickest line, so a
    // selected border stays within the tile.
    const double line = 1 + 0.6 * s;
    canvas::roundedRect(c, 0.8, 0.8, w - 1.6, h - 1.6, radius_);
    const Color rest = Color::lerp(kRest, kHover, hv);
    // Hover is mixed in first and selection over it, so at s = 1 the hover colour has no part
    // left: the fill is the resting colour with 13% of the accent.
    canvas::setColour(c, Color::lerp(rest, Color::lerp(kRest, accent_, 0.13), s));
    cairo_fill_preserve(c);
    const Color restLine = Color::lerp(kHover, accent_.withOpacity(0.45), hv);
    // The border follows the same order: hover brings in a translucent accent, and selection takes
    // it to the full one.
    canvas::setColour(c, Color::lerp(restLine, accent_, s));
    cairo_set_line_width(c, line);
    cairo_stroke(c);
  });
  signalHover().connect([this](bool on) { hover_->setTarget(on ? 1.0 : 0.0); });
  signalPress().connect([this](bool p) { press_->setTarget(p ? 0.98 : 1.0); });
  setOnTap(std::move(onTap));
  // A button with a selected state for assistive technology, named once its content is in.
  if (AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj())))
    atk_object_set_role(atk, ATK_ROLE_TOGGLE_BUTTON);
  signal_map().connect([this] { updateAccessible(); });
}

// A label given here replaces the name gathered from the content; an empty one brings the gathered
// name back.
void ChoiceSurface::setSemanticLabel(std::string label) {
  semanticLabel_ = std::move(label);
  updateAccessible();
}

// Without a label of its own, the tile is named by the text it shows. Labels are collected in tree
// order and joined with commas, so a title "A" above a subtitle "B" reads "A, B". Hidden and empty
// labels are left out, and icons add nothing unless they are labels.
std::string ChoiceSurface::accessibleName() const {
  if (!semanticLabel_.empty()) return semanticLabel_;
  std::string name;
  // A std::function, because the lambda has to call itself by name to go down into containers.
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& w) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&w)) {
      if (!w.get_visible() || label->get_text().empty()) return;
      if (!name.empty()) name += ", ";
      name += label->get_text();
      return;
    }
    if (auto* c = dynamic_cast<Gtk::Container*>(&w))
      for (Gtk::Widget* child : c->get_children()) walk(*child);
  };
  // The walk only reads, but the widget calls it makes take a non-const widget.
  walk(const_cast<ChoiceSurface&>(*this));
  return name;
}

void ChoiceSurface::updateAccessible() {
  // Stored before the notifications below, since a listener may ask for the states as soon as it
  // hears of a change. Zero becomes a null pointer, which reads back as not selected.
  g_object_set_data(G_OBJECT(gobj()), kChoiceSelectedKey, GINT_TO_POINTER(selected_ ? 1 : 0));
  AtkObject* atk = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  if (!atk) return;
  const std::string name = accessibleName();
  // While the tile has no text yet, any name already set is left alone.
  if (!name.empty()) atk_object_set_name(atk, name.c_str());
  atk_object_notify_state_change(atk, ATK_STATE_CHECKED, selected_);
  atk_object_notify_state_change(atk, ATK_STATE_SELECTED, selected_);
}

// Drops a wait for mapping that may still be pending, as its handler uses members that are going
// away.
ChoiceSurface::~ChoiceSurface() {
  easeOnMap_.disconnect();
}

// For a tile made anew in place of an old one: it takes the old look at once and eases to the new
// one. With before false and selected true the look starts at 0 and heads for 1, while the
// accessible already reports it as selected.
void ChoiceSurface::showSelected(bool selected, bool before) {
  selected_ = selected;
  updateAccessible();
  look_->jumpTo(before ? 1.0 : 0.0);
  // A wait left by an earlier call would otherwise fire as well.
  easeOnMap_.disconnect();
  // The look is already right, so there is nothing to ease.
  if (before == selected) return;
  if (get_mapped()) return look_->setTarget(selected ? 1.0 : 0.0);
  // An ease started before the tile is on screen could be over unseen, so it waits for the first
  // map.
  easeOnMap_ = signal_map().connect([this] {
    // Disconnecting makes this a one-time handler; later maps do not run it. The target comes from
    // selected_ and not from the argument, so a change made while waiting counts.
    easeOnMap_.disconnect();
    look_->setTarget(selected_ ? 1.0 : 0.0);
  });
}

double ChoiceSurface::selectedLook() const {
  return look_->value();
}

// Repeating the current state returns early, with no second announcement to assistive technology.
void ChoiceSurface::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  updateAccessible();
  // A choice shown selected from the start takes its look at once.
  if (get_mapped())
    look_->setTarget(selected ? 1.0 : 0.0);
  else
    look_->jumpTo(selected ? 1.0 : 0.0);
}

// The painter reads accent_ while drawing, so the new colour shows at the next redraw without an
// ease.
void ChoiceSurface::setAccent(Color accent) {
  accent_ = accent;
  queue_draw();
}

SelectMark::SelectMark(bool selected, bool square, double size, bool popIn)
    : square_(square),
      size_(size),
      ticks_(tickerProviderFor(*this)),
      pop_(std::make_unique<MarkPop>(*ticks_, selected, popIn)) {
  set_size_request(static_cast<int>(size), static_cast<int>(size));
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  pop_->signalChanged().connect([this] { queue_draw(); });
}

SelectMark::~SelectMark() = default;

// Asks for a redraw itself too, so the mark is repainted even if pop_ has nothing to signal.
void SelectMark::setSelected(bool selected) {
  pop_->setSelected(selected);
  queue_draw();
}

bool SelectMark::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  double s = size_, x = (get_allocated_width() - s) / 2, y = (get_allocated_height() - s) / 2;
  // Adds the outline to the current path, inset by 0.8, half of the 1.6 stroke, so the line stays
  // within the mark.
  auto shape = [&] {
    if (square_)
      canvas::roundedRect(c, x + 0.8, y + 0.8, s - 1.6, s - 1.6, 0.3 * s);
    else
      cairo_arc(c, x + s / 2, y + s / 2, s / 2 - 0.8, 0, 2 * M_PI);
  };
  // The fill runs from 0, a grey outline alone, to 1, a solid gold shape. The check has a scale of
  // its own and can move at a different pace.
  const double f = pop_->fill();
  shape();
  // Empty grey ring turning into a gold disc.
  if (f > 0) {
    canvas::setColour(c, kGold.withOpacity(f));
    cairo_fill_preserve(c);
  }
  canvas::setColour(c, f >= 1 ? kGold : Color::lerp(palette::kOutline, kGold, f));
  cairo_set_line_width(c, 1.6);
  cairo_stroke(c);
  const double k = pop_->checkScale();
  // Besides skipping a check too small to see, this keeps a zero scale away from cairo, which
  // would put the context in an error state.
  if (k > 0.01) {
    // Check mark, 0.62 of the size, scaled about the centre while it pops in.
    cairo_save(c);
    // Moving the origin to the centre, scaling and moving back keeps the centre fixed as k
    // changes.
    cairo_translate(c, x + s / 2, y + s / 2);
    cairo_scale(c, k, k);
    cairo_translate(c, -(x + s / 2), -(y + s / 2));
    // For a mark of 20 the check's box is 12.4 wide with a margin of 3.8, so the stroke starts at
    // x 5.66.
    double m = 0.62 * s, ox = x + (s - m) / 2, oy = y + (s - m) / 2;
    cairo_move_to(c, ox + 0.15 * m, oy + 0.52 * m);
    cairo_line_to(c, ox + 0.40 * m, oy + 0.76 * m);
    cairo_line_to(c, ox + 0.86 * m, oy + 0.26 * m);
    canvas::setColour(c, palette::kPlumInk);
    // At size 20 the line is 2.2 wide; at 14 it would be 1.54 and is held at 1.6. It is stroked
    // under the scale above, so it thickens along with the check.
    cairo_set_line_width(c, std::max(1.6, s * 0.11));
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c);
    cairo_restore(c);
  }
  return true;
}

IconPlate::IconPlate(char32_t icon, Color colour, double size, bool highlighted)
    : icon_(icon), colour_(colour), size_(size), highlighted_(highlighted) {
  set_size_request(static_cast<int>(size), static_cast<int>(size));
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
}

void IconPlate::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  queue_draw();
}

// The plate is drawn from the top left corner at size_, not at the allocated size. Highlighting
// changes only the strength of the background; the icon keeps its full colour.
bool IconPlate::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  canvas::roundedRect(c, 0, 0, size_, size_, 0.3 * size_);
  canvas::setColour(c, colour_.withOpacity(highlighted_ ? 0.22 : 0.12));
  cairo_fill(c);
  // The icon is a single character of the lucide font, so it is laid out and drawn as text.
  auto layout = create_pango_layout(Glib::ustring(1, static_cast<gunichar>(icon_)));
  Pango::FontDescription font("lucide");
  // An absolute size is in device units and ignores the font resolution, so the icon keeps its
  // proportion to the plate: 19.2 on a plate of 40.
  font.set_absolute_size(0.48 * size_ * PANGO_SCALE);
  layout->set_font_description(font);
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  canvas::setColour(c, colour_);
  cr->move_to((size_ - w) / 2, (size_ - h) / 2);
  layout->show_in_cairo_context(cr);
  return true;
}

// A negative fromLevel shows the level at once. Otherwise the motion begins at fromLevel and is
// sent to level in the last line, after the redraw handler is connected.
IntensityBars::IntensityBars(int level, double size, int fromLevel)
    : level_(level),
      size_(size),
      ticks_(tickerProviderFor(*this)),
      motion_(std::make_unique<IntensityBarsMotion>(*ticks_, fromLevel >= 0 ? fromLevel : level)) {
  // Four bars of 0.3 of the size and three gaps of 2.5: size 14 needs 24.3, rounded up to 25 so
  // that the last bar is not cut.
  set_size_request(static_cast<int>(std::ceil(4 * 0.3 * size + 3 * 2.5)),
                   static_cast<int>(std::ceil(size)));
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_START);
  motion_->signalChanged().connect([this] { queue_draw(); });
  if (fromLevel >= 0) motion_->setLevel(level);
}

IntensityBars::~IntensityBars() = default;

bool IntensityBars::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  // base is the line the bars stand on, placed so that the tallest one is centred: size 14 in a
  // height of 20 puts it at 17.
  double bw = 0.3 * size_, base = (get_allocated_height() + size_) / 2;
  for (int i = 1; i <= 4; ++i) {
    // The heights climb evenly from 0.5125 of the size for the first bar to the full size for the
    // fourth. i counts from 1 because lit() is asked by level.
    double h = (0.35 + 0.1625 * i) * size_;
    double x = (i - 1) * (bw + 2.5);
    canvas::roundedRect(c, x, base - h, bw, h, std::min(2.0, bw / 2));
    canvas::setColour(c, Color::lerp(kDim, kOrange, motion_->lit(i)));
    cairo_fill(c);
  }
  return true;
}

// trailing may be null, and the eyebrow then has the row to itself. When given, its alignment is
// overwritten here.
Gtk::Box* stepHeader(const std::string& eyebrow, const std::string& title,
                     const std::string& subtitle, double windowWidth, Gtk::Widget* trailing) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Glib's uppercase works on Unicode characters, so accented letters are raised too; a conversion
  // byte by byte would miss them.
  std::string upper = Glib::ustring(eyebrow).uppercase();
  auto* eb = styledLabel(upper, {11, 700, kGold, 1.6});
  row->pack_start(*eb, Gtk::PACK_SHRINK);
  if (trailing) {
    trailing->set_halign(Gtk::ALIGN_END);
    trailing->set_valign(Gtk::ALIGN_CENTER);
    row->pack_end(*trailing, Gtk::PACK_SHRINK);
  }
  box->pack_start(*row, Gtk::PACK_SHRINK);
  LabelStyle ts{windowWidth >= kDesktopWidth ? 30.0 : 26.0, 800, palette::kWhite};
  ts.wrap = true;
  ts.lineHeight = 1.15;
  box->pack_start(*styledLabel(title, ts), Gtk::PACK_SHRINK);
  LabelStyle ss{14, 400, kLightGrey};
  ss.wrap = true;
  ss.lineHeight = 1.45;
  box->pack_start(*styledLabel(subtitle, ss), Gtk::PACK_SHRINK);
  return box;
}

OnboardingSearchBox::OnboardingSearchBox(const std::string& hint)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 10) {
  setPadding(EdgeInsets{14, 4, 6, 4});
  box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE151, 18, kGrey), Gtk::PACK_SHRINK);
  entry_.set_placeholder_text(hint);
  entry_.set_has_frame(false);
  entry_.get_style_context()->add_class("onboarding-entry");
  entry_.set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  box().pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  // The button has to stay reachable through clear_, because the text handler shows and hides it.
  clear_ = Gtk::make_managed<Surface>();
  clear_->setPadding(EdgeInsets::all(8));
  auto* cross = Gtk::make_managed<GlyphIcon>(0xE1B2, 16, kLightGrey);
  // Shown here: the button is left out of show_all until there is text to clear, and so would
  // its ×.
  cross->show();
  clear_->box().pack_start(*cross);
  clear_->box().show();
  clear_->set_tooltip_text("Limpar busca");
  clear_->set_name("search-clear");
  clear_->setOnTap([this] {
    // The button goes with the text: the keys go back to the field rather than to nothing.
    const bool keys = clear_->has_focus();
    // This runs the changed handler, which hides the button at once. That is why the focus is read
    // before it.
    entry_.set_text("");
    if (keys) entry_.grab_focus();
  });
  box().pack_start(*clear_, Gtk::PACK_SHRINK);
  // Keeps a show_all() on the page from bringing the button up over an empty field; from here on
  // its visibility follows the text.
  clear_->set_no_show_all(true);
  entry_.signal_changed().connect([this] { clear_->set_visible(!entry_.get_text().empty()); });
  // The flag is what the painter reads for the border. Returning false lets the event go on to
  // other handlers.
  entry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    focused_ = true;
    queue_draw();
    return false;
  });
  entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    focused_ = false;
    queue_draw();
    return false;
  });
  setPainter([this](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    canvas::setColour(c, kRest);
    cairo_fill_preserve(c);
    canvas::setColour(c, focused_ ? kPurple : kHover);
    cairo_set_line_width(c, focused_ ? 1.5 : 1);
    cairo_stroke(c);
  });
}

bool OnboardingSearchBox::clearVisible() const {
  return clear_->get_visible();
}

// The one colour serves the icon, the text and, at low opacity, the background and border. The
// painter keeps a copy, since it runs long after this call has returned.
Surface* onboardingNote(char32_t icon, const std::string& text, Color colour) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  s->setPadding(EdgeInsets::symmetric(14, 12));
  auto* i = Gtk::make_managed<GlyphIcon>(icon, 16, colour);
  i->set_valign(Gtk::ALIGN_START);
  s->box().pack_start(*i, Gtk::PACK_SHRINK);
  LabelStyle st{12.5, 500, colour};
  st.wrap = true;
  st.lineHeight = 1.4;
  s->box().pack_start(*styledLabel(text, st), Gtk::PACK_EXPAND_WIDGET);
  s->setPainter([colour](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(c, colour.withOpacity(0.08));
    cairo_fill_preserve(c);
    canvas::setColour(c, colour.withOpacity(0.22));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  return s;
}

// While loading, a spinner takes the icon's place and the icon argument goes unused. The button
// appears only if retry holds a function, whether loading or not.
Gtk::Box* stepStatus(char32_t icon, const std::string& text, std::function<void()> retry,
                     bool loading) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_margin_top(48);
  box->set_margin_bottom(48);
  box->set_halign(Gtk::ALIGN_CENTER);
  if (loading) {
    auto* sp = Gtk::make_managed<ArcSpinner>(26, 2.5, kPurple);
    sp->set_size_request(26, 26);
    sp->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*sp, Gtk::PACK_SHRINK);
  } else {
    auto* i = Gtk::make_managed<GlyphIcon>(icon, 34, kGrey);
    i->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*i, Gtk::PACK_SHRINK);
  }
  LabelStyle st{14, 400, kLightGrey};
  st.wrap = true;
  st.xalign = 0.5;
  auto* l = styledLabel(text, st);
  l->set_justify(Gtk::JUSTIFY_CENTER);
  box->pack_start(*l, Gtk::PACK_SHRINK);
  if (retry) {
    auto* b = kitButton("Tentar de novo", KitButtonKind::outlined, std::move(retry));
    b->set_halign(Gtk::ALIGN_CENTER);
    box->pack_start(*b, Gtk::PACK_SHRINK);
  }
  return box;
}

// The corner radius is half the height of the outline, so the ends are half circles at any text
// size: a pill 24 high gets 11.5.
Surface* pill(const std::string& text, Color fg, Color bg, Color border, double size) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  s->setPadding(EdgeInsets::symmetric(10, 4));
  s->box().pack_start(*styledLabel(text, {size, 600, fg}), Gtk::PACK_SHRINK);
  s->set_halign(Gtk::ALIGN_START);
  s->set_valign(Gtk::ALIGN_CENTER);
  s->setPainter([bg, border](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(c, bg);
    cairo_fill_preserve(c);
    canvas::setColour(c, border);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  return s;
}

// Adds the style rules once for the whole screen; later calls return at once.
void installOnboardingCss() {
  static bool done = false;
  if (done) return;
  auto screen = Gdk::Screen::get_default();
  // Leaves done unset, so a call made before there is a screen does not stop a later one from
  // installing the rules.
  if (!screen) return;
  done = true;
  auto css = Gtk::CssProvider::create();
  css->load_from_data(R"(
    entry.onboarding-entry, textview.onboarding-entry, textview.onboarding-entry text {
      background: transparent; background-image: none; border: none; box-shadow: none;
      color: #FFFFFF; caret-color: #AB68C4; font-family: Poppins; font-size: 14px;
      min-height: 40px; padding: 0; outline: none;
    }
    entry.onboarding-entry selection, textview.onboarding-entry text selection {
      background: rgba(139,69,163,0.6);
    }
    entry.onboarding-entry placeholder { color: #6E6A73; }
    combobox.onboarding-combo button, combobox.onboarding-combo button:hover {
      background: transparent; background-image: none; border: none; box-shadow: none;
      color: #FFFFFF; font-family: Poppins; font-size: 14px; padding: 8px 4px; min-height: 28px;
    }
    combobox.onboarding-combo arrow { color: #B0B0B0; }
    .onboarding-page scrollbar { background: transparent; border: none; }
    .onboarding-page scrollbar slider { background: rgba(255,255,255,0.16); min-width: 6px; }
  )");
  // One step above the application priority, so these rules win over style sheets installed at
  // that priority.
  Gtk::StyleContext::add_provider_for_screen(screen, css,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace pexaro::onboarding_kit

namespace pexaro::onboarding_kit {

// Shows what the animation has revealed so far, and its signal copies each further step into the
// label.
TypingText::TypingText(const std::string& text, const LabelStyle& style,
                       std::chrono::milliseconds characterDelay)
    : ticks_(tickerProviderFor(*this)),
      typing_(std::make_unique<TypingAnimation>(*ticks_, text, characterDelay)) {
  set_name("typing-text");
  applyLabelStyle(*this, style);
  set_text(typing_->visibleText());
  typing_->signalChanged().connect([this] { set_text(typing_->visibleText()); });
}

TypingText::~TypingText() = default;

// The text goes to the animation and not to the label, where the next change signal would
// overwrite it.
void TypingText::setText(const std::string& text) {
  typing_->setText(text);
}

// Typing starts when the label is mapped, so it does not run on a page that is not yet shown. The
// text is copied once more afterwards, so the label matches the animation even if start() changed
// it without a signal.
void TypingText::on_map() {
  Gtk::Label::on_map();
  typing_->start();
  set_text(typing_->visibleText());
}

}  // namespace pexaro::onboarding_kit
