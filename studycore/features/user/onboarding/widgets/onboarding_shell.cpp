/*
 * Draws the wizard's progress in two forms and its forward button, and decides what a back request
 * does. Both progress widgets hold a StepProgressMotion: setCurrent moves it, its change signal
 * queues redraws, and the draw handlers read the eased amounts back as they paint. Texts, tooltips
 * and tap handlers do not ease; setCurrent replaces them at once. The button's painter and tap
 * handler read the stored PrimaryButtonState when they run, while setState builds its label or
 * spinner anew.
 */
#include "features/user/onboarding/widgets/onboarding_shell.h"

#include <cmath>

#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/utils/app_assets.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/svg_image.h"
#include "features/user/onboarding/models/onboarding_motion.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"

namespace pexaro {

using namespace onboarding_kit;

namespace onboarding_shell_view {

constexpr Color kNodeAhead{palette::kPlumSurface};
constexpr Color kRingNow{0xFFB57BCB};  // One-off: ring of the current step.

// A link between nodes, drawn at the height of the node circles' centres; `gold` gives how far
// it has turned gold.
Gtk::DrawingArea* link(std::function<double()> gold) {
  auto* d = Gtk::make_managed<Gtk::DrawingArea>();
  d->set_size_request(12, 34);
  d->set_hexpand(true);
  d->set_valign(Gtk::ALIGN_START);
  d->signal_draw().connect([d, gold = std::move(gold)](const Cairo::RefPtr<Cairo::Context>& cr) {
    // The bar covers y 16 to 18, so its middle is 17, the cy of the node circles. Top alignment
    // keeps it there whatever height the labels take.
    canvas::roundedRect(cr->cobj(), 0, 16, d->get_allocated_width(), 2, 1);
    canvas::setColour(cr->cobj(), Color::lerp(kDim, kGold, gold()));
    cr->fill();
    return true;
  });
  return d;
}

// The look of a node between ahead, current and done.
Color nodeColour(Color ahead, Color now, Color done, double active, double doneness) {
  // The done colour is laid over the blend of the other two, so at doneness 1 the result is plain
  // done whatever active says. With active 1 and doneness 0.5 it is half now, half done.
  return Color::lerp(Color::lerp(ahead, now, active), done, doneness);
}

}  // namespace onboarding_shell_view
using namespace onboarding_shell_view;

JourneyTrack::JourneyTrack(const std::vector<OnboardingStepMeta>& steps, int current,
                           std::function<void(int)> onTap)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      steps_(steps),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
  set_name("journey-track");
  const int count = static_cast<int>(steps.size());
  // Made before the loop because the link and circle handlers read motion_ when they paint. It is
  // declared after ticks_, so it is destroyed first, while its ticker provider still exists.
  motion_ =
      std::make_unique<StepProgressMotion>(*ticks_, count, current, std::chrono::milliseconds(300),
                                           std::chrono::milliseconds(350), curves::easeInOut);
  for (int i = 0; i < count; ++i) {
    Node node;
    if (i > 0) {
      node.linkBefore = link([this, i] { return motion_->reached(i); });
      pack_start(*node.linkBefore, Gtk::PACK_EXPAND_WIDGET);
    }
    node.surface = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* circle = Gtk::make_managed<Gtk::DrawingArea>();
    circle->set_size_request(46, 38);
    circle->set_halign(Gtk::ALIGN_CENTER);
    const char32_t stepIcon = steps[static_cast<size_t>(i)].icon;
    circle->signal_draw().connect(
        [this, circle, i, stepIcon](const Cairo::RefPtr<Cairo::Context>& cr) {
          cairo_t* c = cr->cobj();
          const double active = motion_->active(i), done = motion_->done(i);
          // The 2 px ring on radius 16 reaches 17 from the centre, so the circle spans y 0 to 34.
          // The glow's 34 px square with corner radius 17 is that same disc.
          double cx = circle->get_allocated_width() / 2.0, cy = 17;
          if (active > 0.01)
            canvas::boxShadow(c, cx - 17, cy - 17, 34, 34, canvas::Radii::all(17),
                              BoxShadow{kPurple.withOpacity(0.55 * active), 14, 0, 0, 0});
          cairo_arc(c, cx, cy, 16, 0, 2 * M_PI);
          canvas::setColour(c, nodeColour(kNodeAhead, kPurple, kGold, active, done));
          cairo_fill_preserve(c);
          canvas::setColour(c, nodeColour(kDim, kRingNow, kGold, active, done));
          cairo_set_line_width(c, 2);
          cairo_stroke(c);
          // The check mark takes the icon's place half-way through the change.
          const char32_t icon = done >= 0.5 ? 0xE06C : stepIcon;
          auto layout = circle->create_pango_layout(Glib::ustring(1, static_cast<gunichar>(icon)));
          Pango::FontDescription f("lucide");
          f.set_absolute_size(15 * PANGO_SCALE);
          layout->set_font_description(f);
          int w = 0, h = 0;
          layout->get_pixel_size(w, h);
          canvas::setColour(c, nodeColour(kGrey, palette::kWhite, palette::kPlumInk, active, done));
          cr->move_to(cx - w / 2.0, cy - h / 2.0);
          layout->show_in_cairo_context(cr);
          return true;
        });
    node.circle = circle;
    node.surface->box().pack_start(*circle, Gtk::PACK_SHRINK);
    node.label = styledLabel(steps[static_cast<size_t>(i)].label, {11.5, 500, kGrey});
    node.label->set_halign(Gtk::ALIGN_CENTER);
    node.surface->box().pack_start(*node.label, Gtk::PACK_SHRINK);
    node.surface->set_name("journey-node-" + std::to_string(i));
    pack_start(*node.surface, Gtk::PACK_SHRINK);
    nodes_.push_back(node);
  }
  pack_start(*link([] { return 0.0; }), Gtk::PACK_EXPAND_WIDGET);
  auto* trophy = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* t = Gtk::make_managed<GlyphIcon>(0xE373, 22, kGold);
  t->set_size_request(38, 34);
  t->set_halign(Gtk::ALIGN_CENTER);
  trophy->pack_start(*t, Gtk::PACK_SHRINK);
  auto* p = styledLabel("Pronto", {11.5, 600, kGold});
  p->set_halign(Gtk::ALIGN_CENTER);
  trophy->pack_start(*p, Gtk::PACK_SHRINK);
  pack_start(*trophy, Gtk::PACK_SHRINK);
  // A pointer cursor over the nodes that can be tapped at the moment.
  for (const Node& n : nodes_) {
    Surface* node = n.surface;
    // tappable() is asked on each hover event because setCurrent gives and takes tap handlers.
    // Before the node is realized there is no window to set a cursor on.
    onHover(*node, [node](bool inside) {
      auto window = node->get_window();
      if (!window) return;
      if (inside && node->tappable())
        window->set_cursor(Gdk::Cursor::create(node->get_display(), "pointer"));
      else
        window->set_cursor();
    });
  }
  motion_->signalChanged().connect([this] {
    for (const Node& n : nodes_) {
      n.circle->queue_draw();
      if (n.linkBefore) n.linkBefore->queue_draw();
    }
  });
  // The motion already stands at current; this call gives the labels, tooltips and tap handlers
  // their first state, so it has to follow the filling of nodes_.
  setCurrent(current, std::move(onTap));
}

JourneyTrack::~JourneyTrack() = default;

int JourneyTrack::current() const {
  return motion_->current();
}

// Restyles each node by its place relative to current. With current 2 of 6 steps, nodes 0 and 1
// are gold and can take taps, node 2 is white and bold, and nodes 3 to 5 are grey and inert. There
// is no early return for an unchanged step, since onTap may still be a new one.
void JourneyTrack::setCurrent(int current, std::function<void(int)> onTap) {
  motion_->setCurrent(current);
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    const Node& n = nodes_[static_cast<size_t>(i)];
    const bool done = i < current, now = i == current;
    applyLabelStyle(*n.label, {11.5, now ? 700 : 500,
                               now    ? palette::kWhite
                               : done ? kGold
                                      : kGrey});
    // Only done nodes react.
    const bool tappable = done && onTap;
    n.surface->set_tooltip_text(tappable ? "Voltar para " + steps_[static_cast<size_t>(i)].label
                                         : "");
    n.surface->set_has_tooltip(tappable);
    // The nullptr clears a handler left from an earlier call, as when a step that was done lies
    // ahead again after going back.
    if (tappable)
      n.surface->setOnTap([onTap, i] { onTap(i); });
    else
      n.surface->setOnTap(nullptr);
  }
}

// current_ starts at -1 so that the setCurrent at the end passes its equality check and writes the
// first accessible name and tooltip, even for step 0.
JourneyBar::JourneyBar(int count, int current)
    : count_(count),
      current_(-1),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      motion_(std::make_unique<StepProgressMotion>(
          *ticks_, count, current, std::chrono::milliseconds(350), std::chrono::milliseconds(350),
          curves::easeOutCubic)) {
  set_size_request(-1, 20);
  set_hexpand(true);
  motion_->signalChanged().connect([this] { queue_draw(); });
  setCurrent(current);
}

JourneyBar::~JourneyBar() = default;

void JourneyBar::setCurrent(int current) {
  if (current == current_) return;
  current_ = current;
  motion_->setCurrent(current);
  // Steps count from 0 in the code and from 1 in the text: current 2 of 6 reads "Passo 3 de 6".
  std::string label = "Passo " + std::to_string(current + 1) + " de " + std::to_string(count_);
  get_accessible()->set_name(label);
  set_tooltip_text(label);
  queue_draw();
}

bool JourneyBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  // The right 26 px are kept for the end icon and the rest is shared out with 4 px gaps. At 346 px
  // and 6 steps, w is 320 and seg is (320 - 20) / 6 = 50, so segments start at 0, 54, 108 and so
  // on, and the last ends at 320.
  double w = get_allocated_width() - 26, y = (get_allocated_height() - 6) / 2.0;
  double seg = (w - 4 * (count_ - 1)) / count_;
  for (int i = 0; i < count_; ++i) {
    canvas::roundedRect(c, i * (seg + 4), y, seg, 6, 3);
    canvas::setColour(c, nodeColour(kDim, kPurple, kGold, motion_->active(i), motion_->done(i)));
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

// Both callbacks are called without a test for empty, so the caller has to pass both.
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
    // One-off: the disabled button.
    Color fill = !state_.enabled ? Color(0xFF3A3640) : state_.last ? kGold : kPurple;
    if (state_.enabled)
      canvas::boxShadow(c, 0, 0, w, h, canvas::Radii::all(14),
                        BoxShadow{fill.withOpacity(0.4), 18, 0, 6, 0});
    canvas::roundedRect(c, 0, 0, w, h, 14);
    canvas::setColour(
        c, hovered() && state_.enabled ? Color::lerp(fill, palette::kWhite, 0.08) : fill);
    cairo_fill(c);
  });
  signalHover().connect([this](bool) { queue_draw(); });
  setOnTap([this] {
    // Busy is tested first: a tap then neither moves on nor reports what is missing.
    if (state_.busy) return;
    if (state_.enabled)
      onForward_();
    else
      onForwardAttempt_();
  });
  // built_ is still false, so this default state gets built although it equals the state_ the
  // button starts with.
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
  // Greyed, it still answers a tap (saying what is missing) but is no Tab stop.
  setTakesKeys(state_.enabled);
  // gtkmm's remove() leaves a managed widget alive, so the delete is what frees it. get_children()
  // returns its own vector, which the removals do not disturb.
  for (auto* ch : box().get_children()) {
    box().remove(*ch);
    delete ch;
  }
  box().set_halign(Gtk::ALIGN_CENTER);
  if (state_.busy) {
    auto* sp = Gtk::make_managed<ArcSpinner>(20, 2.5, palette::kWhite);
    sp->set_size_request(20, 20);
    sp->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*sp, Gtk::PACK_SHRINK);
  } else {
    Color fg = !state_.enabled ? Color(0xFF8C8792)  // One-off: text of the disabled button.
               : state_.last   ? palette::kPlumInk
                               : palette::kWhite;
    auto* l = styledLabel(labelText(), {15, 700, fg, 0.3});
    l->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*l, Gtk::PACK_SHRINK);
    auto* i = Gtk::make_managed<GlyphIcon>(state_.last ? 0xE373 : 0xE049, 17, fg);
    i->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*i, Gtk::PACK_SHRINK);
  }
  // Set in the busy state too, where only the spinner shows and no label supplies a name.
  get_accessible()->set_name(labelText());
  box().show_all();
  queue_draw();
}

Gtk::Widget* pexaroMark(int size) {
  auto* icon = Gtk::make_managed<SvgImage>(
      readAsset("assets/app_icons/icon_svg/icon.svg").value_or(""), size, size);
  icon->set_name("onboarding-logo");
  icon->set_valign(Gtk::ALIGN_CENTER);
  return icon;
}

// With no step behind and an onClose, the answer is false and the route may close. With a step
// behind and no completion running, onBack runs and the route stays. Otherwise, as on the wizard's
// first step, the request is swallowed and nothing moves.
bool onboardingBackRequest(const OnboardingBackProps& props) {
  if (!props.canGoBack && props.onClose) return false;
  if (!props.busy && props.canGoBack && props.onBack) props.onBack();
  return true;
}

// props is a function rather than a value, so canGoBack and busy are read at the request and not
// at construction.
OnboardingBackScope::OnboardingBackScope(std::function<OnboardingBackProps()> props)
    : BackScope([props = std::move(props)] { return onboardingBackRequest(props()); }) {
  set_name("onboarding-back-scope");
}

}  // namespace pexaro
