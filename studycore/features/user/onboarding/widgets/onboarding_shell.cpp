#include "features/user/onboarding/widgets/onboarding_shell.h"

#include <cmath>

#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

using namespace onboarding_kit;

namespace onboarding_shell_view {

// A link between nodes, drawn at the height of the node circles' centres.
Gtk::DrawingArea* link(bool gold) {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(12, 34);
  d->set_hexpand(true);
  d->set_valign(Gtk::ALIGN_START);
  d->signal_draw().connect([d, gold](const Cairo::RefPtr<Cairo::Context>& cr) {
    canvas::roundedRect(cr->cobj(), 0, 16, d->get_allocated_width(), 2, 1);
    canvas::setColour(cr->cobj(), gold ? kGold : kDim);
    cr->fill();
    return true;
  });
  return d;
}

}  // namespace onboarding_shell_view
using namespace onboarding_shell_view;

JourneyTrack::JourneyTrack(const std::vector<OnboardingStepMeta>& steps, int current,
                           std::function<void(int)> onTap)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("journey-track");
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    if (i > 0) pack_start(*link(current >= i), Gtk::PACK_EXPAND_WIDGET);
    bool done = i < current, now = i == current;
    auto* node = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* circle = Gtk::make_managed<Gtk::DrawingArea>();
    circle->set_size_request(46, 38);
    circle->set_halign(Gtk::ALIGN_CENTER);
    char32_t icon = done ? 0xE06C : steps[i].icon;
    circle->signal_draw().connect(
        [circle, done, now, icon](const Cairo::RefPtr<Cairo::Context>& cr) {
          cairo_t* c = cr->cobj();
          double cx = circle->get_allocated_width() / 2.0, cy = 17;
          if (now)
            canvas::boxShadow(c, cx - 17, cy - 17, 34, 34, canvas::Radii::all(17),
                              BoxShadow{kPurple.withOpacity(0.55), 14, 0, 0, 0});
          cairo_arc(c, cx, cy, 16, 0, 2 * M_PI);
          canvas::setColour(c, done ? kGold : now ? kPurple : Color(0xFF221E26));
          cairo_fill_preserve(c);
          canvas::setColour(c, done ? kGold : now ? Color(0xFFB57BCB) : kDim);
          cairo_set_line_width(c, 2);
          cairo_stroke(c);
          auto layout = circle->create_pango_layout(Glib::ustring(1, static_cast<gunichar>(icon)));
          Pango::FontDescription f("lucide");
          f.set_absolute_size(15 * PANGO_SCALE);
          layout->set_font_description(f);
          int w = 0, h = 0;
          layout->get_pixel_size(w, h);
          canvas::setColour(c, done ? Color(0xFF1A1418) : now ? Color(0xFFFFFFFF) : kGrey);
          cr->move_to(cx - w / 2.0, cy - h / 2.0);
          layout->show_in_cairo_context(cr);
          return true;
        });
    node->box().pack_start(*circle, Gtk::PACK_SHRINK);
    auto* label = styledLabel(steps[i].label, {11.5, now ? 700 : 500,
                                               now    ? Color(0xFFFFFFFF)
                                               : done ? kGold
                                                      : kGrey});
    label->set_halign(Gtk::ALIGN_CENTER);
    node->box().pack_start(*label, Gtk::PACK_SHRINK);
    if (done && onTap) {
      node->set_tooltip_text("Voltar para " + steps[i].label);
      node->setOnTap([onTap, i] { onTap(i); });
      setPointerCursor(*node);
    }
    node->set_name("journey-node-" + std::to_string(i));
    pack_start(*node, Gtk::PACK_SHRINK);
  }
  pack_start(*link(false), Gtk::PACK_EXPAND_WIDGET);
  auto* trophy = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* t = Gtk::make_managed<GlyphIcon>(0xE373, 22, kGold);
  t->set_size_request(38, 34);
  t->set_halign(Gtk::ALIGN_CENTER);
  trophy->pack_start(*t, Gtk::PACK_SHRINK);
  auto* p = styledLabel("Pronto", {11.5, 600, kGold});
  p->set_halign(Gtk::ALIGN_CENTER);
  trophy->pack_start(*p, Gtk::PACK_SHRINK);
  pack_start(*trophy, Gtk::PACK_SHRINK);
}

JourneyBar::JourneyBar(int count, int current) : count_(count), current_(current) {
  set_size_request(-1, 20);
  set_hexpand(true);
  std::string label = "Passo " + std::to_string(current + 1) + " de " + std::to_string(count);
  get_accessible()->set_name(label);
  set_tooltip_text(label);
}

bool JourneyBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  double w = get_allocated_width() - 26, y = (get_allocated_height() - 6) / 2.0;
  double seg = (w - 4 * (count_ - 1)) / count_;
  for (int i = 0; i < count_; ++i) {
    canvas::roundedRect(c, i * (seg + 4), y, seg, 6, 3);
    canvas::setColour(c, i < current_ ? kGold : i == current_ ? kPurple : kDim);
    cairo_fill(c);
  }
  auto layout = create_pango_layout(Glib::ustring(1, static_cast<gunichar>(0xE373)));
  Pango::FontDescription f("lucide");
  f.set_absolute_size(16 * PANGO_SCALE);
  layout->set_font_description(f);
  int lw = 0, lh = 0;
  layout->get_pixel_size(lw, lh);
  canvas::setColour(c, current_ == count_ - 1 ? kGold : kGrey);
  cr->move_to(get_allocated_width() - lw, (get_allocated_height() - lh) / 2.0);
  layout->show_in_cairo_context(cr);
  return true;
}

OnboardingPrimaryButton::OnboardingPrimaryButton(double height, std::function<void()> onForward,
                                                 std::function<void()> onForwardAttempt)
    : Surface(Gtk::ORIENTATION_HORIZONTAL, 8),
      onForward_(std::move(onForward)),
      onForwardAttempt_(std::move(onForwardAttempt)) {
  set_name("onboarding-primary");
  set_size_request(-1, static_cast<int>(height));
  setHoverable(true);
  setShadowClip(24);
  setPainter([this](cairo_t* c, double w, double h) {
    Color fill = !state_.enabled ? Color(0xFF3A3640) : state_.last ? kGold : kPurple;
    if (state_.enabled)
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(14),
                        BoxShadow{fill.withOpacity(0.4), 18, 0, 6, 0});
    canvas::roundedRect(c, 0, 0, w, h, 14);
    canvas::setColour(
        c, hovered() && state_.enabled ? Color::lerp(fill, Color(0xFFFFFFFF), 0.08) : fill);
    cairo_fill(c);
  });
  signalHover().connect([this](bool) { queue_draw(); });
  setOnTap([this] {
    if (state_.busy) return;
    if (state_.enabled)
      onForward_();
    else
      onForwardAttempt_();
  });
  setState({});
}

std::string OnboardingPrimaryButton::labelText() const {
  return state_.last ? state_.finishLabel : "Continuar";
}

void OnboardingPrimaryButton::setState(const PrimaryButtonState& state) {
  if (built_ && state.enabled == state_.enabled && state.busy == state_.busy &&
      state.last == state_.last)
    return;
  built_ = true;
  state_ = state;
  for (auto* ch : box().get_children()) {
    box().remove(*ch);
    delete ch;
  }
  box().set_halign(Gtk::ALIGN_CENTER);
  if (state_.busy) {
    auto* sp = Gtk::make_managed<ArcSpinner>(20, 2.5, Color(0xFFFFFFFF));
    sp->set_size_request(20, 20);
    sp->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*sp, Gtk::PACK_SHRINK);
  } else {
    Color fg = !state_.enabled ? Color(0xFF8C8792)
               : state_.last   ? Color(0xFF1A1418)
                               : Color(0xFFFFFFFF);
    auto* l = styledLabel(labelText(), {15, 700, fg, 0.3});
    l->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*l, Gtk::PACK_SHRINK);
    auto* i = Gtk::make_managed<GlyphIcon>(state_.last ? 0xE373 : 0xE049, 17, fg);
    i->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*i, Gtk::PACK_SHRINK);
  }
  get_accessible()->set_name(labelText());
  box().show_all();
  queue_draw();
}

Gtk::Widget* pexaroMark(int size) {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(size, size);
  d->set_valign(Gtk::ALIGN_CENTER);
  d->signal_draw().connect([d, size](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_t* c = cr->cobj();
    double s = size;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, s, s);
    cairo_pattern_add_color_stop_rgb(g, 0, 0xA8 / 255.0, 0x5C / 255.0, 0xC2 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0x5A / 255.0, 0x25 / 255.0, 0x70 / 255.0);
    canvas::roundedRect(c, 0, 0, s, s, s * 0.28);
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
    auto layout = d->create_pango_layout("P");
    Pango::FontDescription f("Poppins");
    f.set_weight(Pango::WEIGHT_HEAVY);
    f.set_absolute_size(s * 0.6 * PANGO_SCALE);
    layout->set_font_description(f);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    canvas::setColour(c, kGold);
    cr->move_to((s - w) / 2, (s - h) / 2);
    layout->show_in_cairo_context(cr);
    return true;
  });
  return d;
}

bool onboardingBackRequest(const OnboardingBackProps& props) {
  if (!props.canGoBack && props.onClose) return false;
  if (!props.busy && props.canGoBack && props.onBack) props.onBack();
  return true;
}

OnboardingBackScope::OnboardingBackScope(std::function<OnboardingBackProps()> props)
    : BackScope([props = std::move(props)] { return onboardingBackRequest(props()); }) {
  set_name("onboarding-back-scope");
}

}  // namespace pexaro
