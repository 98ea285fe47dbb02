/*
 * Draws the page on which a room member waits for the results, using state held by a
 * SimulationWaitingResultsController. Controller notifications, and window resizes that cross the
 * wide threshold, go through onUpdate(), which first writes the changing numbers into the existing
 * widgets. It rebuilds the body only when the key from structure() differs from the one last
 * built. Rebuilds and navigation are put off to the next frame, and their callbacks check a
 * lifetime observer because the screen may be gone by then. Regaining window focus is passed to
 * the controller as a resume. The wide and narrow builders fill the same member pointers, which
 * stay null for sections they leave out.
 */
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"

#include <glibmm/main.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>

#include "core/app/my_app.h"
#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/user_avatar_widget.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/simulations/widgets/wait/waiting_results_rules.h"

namespace pexaro {

namespace {

// Private-use code points, which show as icons only in a font that maps them; the emblem below
// draws its hourglass with the "lucide" family.
constexpr char32_t kWrIconHourglass = 0xE296, kWrIconUsers = 0xE1A4, kWrIconClock = 0xE087,
                   kWrIconUserPen = 0xE468, kWrIconAlarm = 0xE62A, kWrIconRefresh = 0xE145;
constexpr Color kWrPurple{palette::kBrandPurple}, kWrLightPurple{palette::kLightPurple},
    kWrOrange{palette::kWarning};
constexpr Color kWrGrey{palette::kGrey9E}, kWrCardFill{0xFF222026},  // One-off: the waiting card.
    kWrCardBorder{palette::kWhiteA1A};

Gtk::Label* wrText(const std::string& text, LabelStyle style) {
  return styledLabel(text, style);
}

// The common card frame: a bordered rectangle of radius 18 with 18 px of padding. The padding is
// just a starting value, and the wide layout's top card replaces it.
Surface* wrCard(int spacing = 12) {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, spacing);
  card->setPadding(EdgeInsets::all(18));
  card->setPainter([](cairo_t* c, double w, double h) {
    canvas::borderedRect(c, w, h, 18, kWrCardFill, kWrCardBorder);
  });
  return card;
}

// The breathing emblem: a tinted circle whose icon fades between 60 % and full every 1.4 s.
class WaitPulseEmblem : public Gtk::DrawingArea {
 public:
  // The size fixes both the requested square and, through size_, the glyph height, so one number
  // scales the whole emblem.
  explicit WaitPulseEmblem(double size)
      : size_(size), ticks_(std::make_unique<WidgetTickerProvider>(*this)) {
    set_size_request(static_cast<int>(size), static_cast<int>(size));
    set_halign(Gtk::ALIGN_CENTER);
    set_name("waiting-results-emblem");
  }
  // Full opacity is the resting state, so an emblem that has no pulse, or a stopped one, is drawn
  // solid rather than stuck half faded. While running, the eased value maps 0..1 onto 0.6..1.0: an
  // eased 0.5 gives 0.6 + 0.4 * 0.5 = 0.8.
  double opacityNow() const {
    if (!pulse_ || !pulse_->isAnimating()) return 1.0;
    return 0.6 + 0.4 * curves::easeInOut(pulse_->value());
  }

 protected:
  // The pulse starts when the widget is mapped, not when it is built. With reduced motion the
  // method returns before creating the controller, which leaves opacityNow() at 1.0.
  void on_map() override {
    Gtk::DrawingArea::on_map();
    if (AppMotion::isReduced(ticks_->motionContext())) return;
    // A widget can be mapped more than once. The controller and its redraw connection are made on
    // the first pass only, or each further map would add another queue_draw() per tick.
    if (!pulse_) {
      pulse_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(1400));
      pulse_->signalValue().connect([this] { queue_draw(); });
    }
    // Restarting a pulse that is still running would make the fade jump, so it is left alone.
    if (!pulse_->isAnimating()) pulse_->repeat(true);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    const double r = std::min(w, h) / 2;
    // Disc, ring and glyph are drawn into one group, which is then painted with a single alpha.
    // Fading them one by one would let the disc show through the glyph. The group must be popped
    // on every path out of this method.
    cairo_push_group(c);
    canvas::setColour(c, kWrPurple.withOpacity(0.16));
    // The radius is 1 px short of the edge because the 1.5 px ring is centred on the path and
    // reaches 0.75 px outside it; at r it would be clipped.
    cairo_arc(c, w / 2, h / 2, r - 1, 0, 2 * M_PI);
    // Keeps the arc as the current path, so the stroke below follows the same circle.
    cairo_fill_preserve(c);
    canvas::setColour(c, kWrPurple.withOpacity(0.45));
    cairo_set_line_width(c, 1.5);
    cairo_stroke(c);
    // g_unichar_to_utf8 writes no terminator; the zeroed buffer supplies it for the C string
    // passed to Pango.
    char buf[8] = {};
    g_unichar_to_utf8(static_cast<gunichar>(kWrIconHourglass), buf);
    auto layout = create_pango_layout(buf);
    Pango::FontDescription desc("lucide");
    const double glyph = size_ * 0.44;
    // An absolute size is in device units times PANGO_SCALE, so the glyph follows the pixel size
    // of the emblem and not the font resolution. An 84 px emblem gets a glyph of 84 * 0.44 = 36.96
    // px.
    desc.set_absolute_size(glyph * PANGO_SCALE);
    layout->set_font_description(desc);
    Pango::Rectangle ink, logical;
    layout->get_pixel_extents(ink, logical);
    canvas::setColour(c, kWrPurple);
    // Centres the logical box. The glyph terms cancel, leaving (h - logical height) / 2: with h =
    // 84 and a logical height of 44, 23.52 - 3.52 = 20.
    cr->move_to((w - logical.get_width()) / 2.0,
                (h - glyph) / 2.0 - (logical.get_height() - glyph) / 2.0);
    layout->show_in_cairo_context(cr);
    cairo_pop_group_to_source(c);
    cairo_paint_with_alpha(c, opacityNow());
    return true;
  }

 private:
  double size_;
  // Declared before pulse_ so that it is destroyed after it: the animation controller is built on
  // this ticker provider.
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> pulse_;
};

enum class WrButton { filled, outlined, text };

// Builds one button in the given style. A busy button shows a spinner in place of any icon, gets
// no tap handler or pointer cursor, and is disabled; its onTap is simply dropped. Nothing here
// turns a busy button back into an active one, so the caller has to build a new one. Without
// fullWidth the button is centred at its natural width.
Surface* wrButton(const std::string& label, WrButton kind, std::function<void()> onTap,
                  bool fullWidth, bool busy = false) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding(EdgeInsets::symmetric(22, 12));
  b->setHoverable(true);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  const Color fg = kind == WrButton::filled ? palette::kWhite
                   // One-off: text of the outlined button.
                   : kind == WrButton::outlined ? Color(0xFFE0D4E6)
                                                : kWrLightPurple;
  if (busy)
    inner->pack_start(*Gtk::make_managed<ArcSpinner>(16, 2, fg), Gtk::PACK_SHRINK);
  else if (kind == WrButton::filled)
    inner->pack_start(*Gtk::make_managed<GlyphIcon>(kWrIconRefresh, 16, fg), Gtk::PACK_SHRINK);
  inner->pack_start(*wrText(label, {14, 600, fg}), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  // The painter reads the hover state on each draw, while kind and busy are fixed copies.
  // Capturing the raw pointer b works because the painter is held by that same surface.
  b->setPainter([b, kind, busy](cairo_t* c, double w, double h) {
    // Hover counts only while the button can be tapped, so a busy one does not light up under the
    // pointer.
    const bool hover = b->hovered() && b->tappable();
    switch (kind) {
      case WrButton::filled:
        canvas::roundedRect(c, 0, 0, w, h, 12);
        canvas::setColour(c, busy    ? kWrPurple.withOpacity(0.6)
                             : hover ? palette::kExamPurpleHover
                                     : kWrPurple);
        cairo_fill(c);
        break;
      case WrButton::outlined:
        canvas::borderedRect(c, w, h, 12, hover ? palette::kWhiteA14 : palette::kTransparent,
                             kWrLightPurple.withOpacity(hover ? 0.8 : 0.5));
        break;
      case WrButton::text:
        if (hover) {
          canvas::roundedRect(c, 0, 0, w, h, 12);
          canvas::setColour(c, palette::kWhiteA12);
          cairo_fill(c);
        }
        break;
    }
  });
  if (!busy) {
    b->setOnTap(std::move(onTap));
    setPointerCursor(*b);
  }
  b->setEnabled(!busy);
  if (!fullWidth) b->set_halign(Gtk::ALIGN_CENTER);
  return b;
}

}  // namespace

// A thin pill-shaped bar of a fraction.
class WaitProgressBar : public Gtk::DrawingArea {
 public:
  WaitProgressBar() {
    set_size_request(-1, 6);
    set_name("waiting-results-bar");
  }
  // Values outside 0..1 are clamped before the comparison, so 1.2 followed by 1.0 causes no second
  // redraw. The early return matters because refreshValues() calls this on every controller
  // update, even when just the clock has changed.
  void setFraction(double f) {
    f = std::clamp(f, 0.0, 1.0);
    if (f == fraction_) return;
    fraction_ = f;
    queue_draw();
  }
  double fraction() const { return fraction_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    canvas::roundedRect(c, 0, 0, w, h, h / 2);
    canvas::setColour(c, palette::kWhiteA1F);
    cairo_fill(c);
    if (fraction_ > 0) {
      // The fill is never narrower than the bar is high, so its rounded ends stay whole. On a 200
      // x 6 bar, a fraction of 0.01 would be 2 px wide and is drawn as a 6 px dot. A fraction of 0
      // skips this block and leaves the bare track.
      canvas::roundedRect(c, 0, 0, std::max(h, w * fraction_), h, h / 2);
      canvas::setColour(c, kWrPurple);
      cairo_fill(c);
    }
    return true;
  }

 private:
  double fraction_ = 0;
};

// Wires the screen to the application router: go and the app bar's router both refer to the same
// appRouter() instance.
SimulationWaitingResultsDeps SimulationWaitingResultsDeps::production() {
  SimulationWaitingResultsDeps d;
  d.calls = WaitingResultsCalls::production();
  d.go = [](const std::string& l) { appRouter().go(l); };
  d.router = &appRouter();
  return d;
}

// The order of steps matters: the controller must exist before rebuildBody(), which reads its
// state, and start() comes last so that the listener and widgets are ready for the first update.
// deps_.calls is moved into the controller and must not be used from deps_ afterwards.
SimulationWaitingResultsScreen::SimulationWaitingResultsScreen(std::string roomId,
                                                               SimulationWaitingResultsDeps deps)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), roomId_(std::move(roomId)), deps_(std::move(deps)) {
  set_name("simulation-waiting-results-screen");
  // Connected ahead of the default draw handler (the false argument), so the background lands
  // under the children. Returning false lets drawing go on to them; true would leave a blank page.
  signal_draw().connect(
      [](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kPageBackground);
        cr->paint();
        return false;
      },
      false);
  CustomAppBarConfig bar;
  bar.title = "Aguardando resultado";
  bar.featureIcon = kWrIconHourglass;
  bar.featureColor = kWrPurple;
  bar.onBack = [this] { leaveTo("/simulations"); };
  bar.onDesktopBack = [this] { leaveTo("/simulations"); };
  bar.router = deps_.router;
  pack_start(*Gtk::make_managed<CustomAppBar>(std::move(bar)), Gtk::PACK_SHRINK);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->set_name("waiting-results-body");
  body_->set_valign(Gtk::ALIGN_CENTER);
  body_->set_halign(Gtk::ALIGN_FILL);
  scroller->add(*body_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  const auto alive = lifetime_.observer();
  // Leaving is done on the next turn: the controller is still inside the reply that decided it.
  ctrl_ = std::make_unique<SimulationWaitingResultsController>(
      roomId_,
      [this, alive](const std::string& location) {
        if (alive) leaveTo(location);
      },
      std::move(deps_.calls));
  sub_ = ctrl_->addListener([this] { onUpdate(); });
  // Set before the first build because both structure() and the choice of layout read it.
  wide_ = windowMetricsOf(*this).width >= waitresults::kWideFrom;
  rebuildBody();
  show_all();
  ctrl_->start();
}

// The window may outlive this screen, and its signal holds a lambda with a bare this, so that
// connection is cut by hand. The listener goes before dispose() so that no notification from the
// controller can reach a half-destroyed screen.
SimulationWaitingResultsScreen::~SimulationWaitingResultsScreen() {
  activeConnection_.disconnect();
  sub_.reset();
  ctrl_->dispose();
}

// Returns true in every case, also when a departure is already under way and leaveTo() does
// nothing.
bool SimulationWaitingResultsScreen::handleBack() {
  leaveTo("/simulations");
  return true;
}

// Every way out of the page ends here: the back buttons, the body's buttons and the controller's
// own decision. leaving_ is never reset, so the first destination wins and later calls are
// ignored; a tap on "Meus simulados" followed by a controller redirect in the same frame navigates
// once, to /simulations.
void SimulationWaitingResultsScreen::leaveTo(const std::string& location) {
  if (leaving_) return;
  leaving_ = true;
  const auto alive = lifetime_.observer();
  // location is captured by copy, since the caller's string may be gone by the next frame. An
  // empty go leaves the user on the page.
  beforeNextFrame([this, alive, location] {
    if (alive && deps_.go) deps_.go(location);
  });
}

// Chooses the layout by the window's width, not by this widget's allocation. Only a crossing of
// the threshold does any work, and it goes through onUpdate(), whose deferred rebuild avoids
// replacing children in the middle of size allocation.
void SimulationWaitingResultsScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool wide = windowMetricsOf(*this).width >= waitresults::kWideFrom;
  if (wide != wide_) {
    wide_ = wide;
    onUpdate();
  }
}

// Moves the focus tracking to the new toplevel, dropping the old connection first so that two
// windows never report at once. Outside a window get_toplevel() returns something that is not a
// Gtk::Window, the cast gives null and nothing is tracked.
void SimulationWaitingResultsScreen::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  activeConnection_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  // Both flags start from the window's present state, so attaching to an already active window
  // does not itself count as a resume.
  wasActive_ = window->property_is_active().get_value();
  sawActive_ = wasActive_;
  activeConnection_ =
      window->property_is_active().signal_changed().connect([this] { onWindowActive(); });
}

// Back in the foreground after the window lost the focus.
void SimulationWaitingResultsScreen::onWindowActive() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  const bool active = window->property_is_active().get_value();
  // A resume needs an earlier active state followed by a loss of focus. For a window that starts
  // inactive, the sequence active, inactive, active calls onResumed() once, on the last step; the
  // first activation is just the window opening.
  if (active && sawActive_ && !wasActive_) ctrl_->onResumed();
  if (active) sawActive_ = true;
  wasActive_ = active;
}

// A key of everything that decides which widgets exist. A wide page with time left and one pending
// member gives "w-t--|u1:Ana"; a lone user on the same layout without a clock gives "wa---". The
// clock adds only whether time remains, and the finished count is left out, so a tick does not
// rebuild the page: refreshValues() handles those. Any new condition in the builders needs a part
// here, or the page will not follow it.
std::string SimulationWaitingResultsScreen::structure() const {
  const auto& c = *ctrl_;
  std::string s = wide_ ? "w" : "n";
  s += c.alone() ? "a" : "-";
  s += c.remainingSeconds() > 0 ? "t" : "-";
  s += c.timeUp() ? "u" : "-";
  s += c.manualCheck() ? "m" : "-";
  for (const auto& m : c.pendingMembers()) s += "|" + m.userId + ":" + m.name;
  return s;
}

// At most one rebuild is queued at a time, however many notifications arrive before the frame. The
// values are refreshed at once in any case, so the numbers do not wait for it.
void SimulationWaitingResultsScreen::onUpdate() {
  refreshValues();
  if (structure() == builtStructure_ || rebuildQueued_) return;
  // Rebuilt on the next turn: a tap's own button must outlive the handler that runs it.
  rebuildQueued_ = true;
  const auto alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (!alive) return;
    rebuildQueued_ = false;
    // Compared again because the state may have returned to what is on screen, such as a manual
    // check that began and ended before this frame.
    if (structure() != builtStructure_) rebuildBody();
  });
}

// A null pointer means the current layout has no such widget: a lone user has no counter, and the
// clock exists only on the wide page while time remains. New changing values belong here and must
// be reset in rebuildBody().
void SimulationWaitingResultsScreen::refreshValues() {
  const auto& c = *ctrl_;
  if (finishedValue_)
    finishedValue_->set_text(std::to_string(c.membersFinished()) + " / " +
                             std::to_string(c.membersTotal()));
  if (finishedBar_) finishedBar_->setFraction(c.progressFraction());
  if (timeValue_) timeValue_->set_text(c.roomTimerLabel());
}

// Replaces the whole body. It deletes the widget whose handler might be running, so after
// construction it should be reached through onUpdate() and not called straight from a tap.
void SimulationWaitingResultsScreen::rebuildBody() {
  // get_children() returns a separate list, so removing children inside the loop does not disturb
  // the iteration.
  for (auto* child : body_->get_children()) {
    body_->remove(*child);
    delete child;
  }
  // These pointed into the children just deleted. A builder sets only those it needs, so any left
  // over would dangle in the next refreshValues().
  finishedValue_ = nullptr;
  timeValue_ = nullptr;
  finishedBar_ = nullptr;
  builtStructure_ = structure();
  Gtk::Widget* content = wide_ ? buildWide() : buildNarrow();
  body_->pack_start(*content, Gtk::PACK_SHRINK);
  // The builders create the value labels with empty text; this fills them before they are shown.
  refreshValues();
  body_->show_all();
}

// The label and busy look are fixed when the button is built. They follow the check because
// manualCheck() is part of structure(), so its start and end each lead to a rebuild with a fresh
// button.
Gtk::Widget* SimulationWaitingResultsScreen::buildCheckButton(bool fullWidth) {
  const bool busy = ctrl_->manualCheck();
  auto* b = wrButton(
      busy ? "Verificando..." : "Verificar agora", WrButton::filled,
      [this] { spawn(ctrl_->runImmediateCheck()); }, fullWidth, busy);
  b->set_name("waiting-results-check");
  return b;
}

// The wide page: top card, counter and clock side by side, the pending people, then the buttons.
// The cards about other members are skipped for a lone user.
Gtk::Widget* SimulationWaitingResultsScreen::buildWide() {
  const auto& c = *ctrl_;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_name("waiting-results-wide");

  auto* hero = wrCard(10);
  hero->setPadding(EdgeInsets::symmetric(28, 30));
  hero->box().pack_start(*Gtk::make_managed<WaitPulseEmblem>(84), Gtk::PACK_SHRINK);
  auto* title =
      wrText(waitresults::title(c.alone()), {24, 800, palette::kWhite, 0, 0, true, false, 0.5f});
  title->set_margin_top(8);
  hero->box().pack_start(*title, Gtk::PACK_SHRINK);
  hero->box().pack_start(*wrText(waitresults::subtitle(c.alone(), true),
                                 {15, 400, palette::kSecondaryText, 0, 0, true, false, 0.5f}),
                         Gtk::PACK_SHRINK);
  column->pack_start(*hero, Gtk::PACK_SHRINK);

  if (!c.alone()) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->set_homogeneous(true);
    // Builds one figure card and hands its value label back through the reference, so
    // finishedValue_ or timeValue_ is set as a side effect. A null bar means a card without a
    // progress bar.
    auto infoCard = [](char32_t icon, const std::string& label, bool mono, Gtk::Label*& value,
                       WaitProgressBar** bar) {
      auto* card = wrCard(10);
      card->set_name("waiting-results-info");
      auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      head->pack_start(*Gtk::make_managed<GlyphIcon>(icon, 16, kWrGrey), Gtk::PACK_SHRINK);
      head->pack_start(*wrText(label, {13, 500, kWrGrey}), Gtk::PACK_SHRINK);
      card->box().pack_start(*head, Gtk::PACK_SHRINK);
      LabelStyle vs{26, 800, kWrLightPurple};
      // Equal digit widths keep the clock from shifting sideways as it counts down.
      if (mono) vs.family = "Monospace";
      value = wrText("", vs);
      card->box().pack_start(*value, Gtk::PACK_SHRINK);
      if (bar) {
        *bar = Gtk::make_managed<WaitProgressBar>();
        card->box().pack_start(**bar, Gtk::PACK_SHRINK);
      }
      return card;
    };
    row->pack_start(
        *infoCard(kWrIconUsers, "Jogadores finalizados", false, finishedValue_, &finishedBar_),
        Gtk::PACK_EXPAND_WIDGET);
    // The clock card vanishes when the time reaches zero: the "t" in structure() becomes "-",
    // which triggers the rebuild.
    if (c.remainingSeconds() > 0) {
      auto* time = infoCard(kWrIconClock, "Tempo restante da sala", true, timeValue_, nullptr);
      time->set_name("waiting-results-time");
      row->pack_start(*time, Gtk::PACK_EXPAND_WIDGET);
    } else {
      row->set_homogeneous(false);
    }
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }

  if (!c.alone() && !c.pendingMembers().empty()) {
    auto* card = wrCard(14);
    card->set_name("waiting-results-pending");
    auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    head->pack_start(*Gtk::make_managed<GlyphIcon>(kWrIconUserPen, 16, kWrGrey), Gtk::PACK_SHRINK);
    head->pack_start(
        *wrText(waitresults::pendingHeader(c.pendingMembers().size()), {14, 600, palette::kWhite}),
        Gtk::PACK_SHRINK);
    card->box().pack_start(*head, Gtk::PACK_SHRINK);
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    flow->set_column_spacing(14);
    flow->set_row_spacing(12);
    // An upper limit per line, so nine pending people take at least two lines; a tighter window
    // wraps sooner.
    flow->set_max_children_per_line(8);
    flow->set_homogeneous(true);
    for (const auto& m : c.pendingMembers()) {
      auto* person = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      person->set_size_request(72, -1);
      UserAvatarOptions o;
      o.avatarConfig = m.avatarConfig;
      auto* avatar = Gtk::make_managed<UserAvatarWidget>(m.userId, m.name, 38, o);
      // Centred so that the 38 px avatar is not stretched across the 72 px cell.
      avatar->set_halign(Gtk::ALIGN_CENTER);
      person->pack_start(*avatar, Gtk::PACK_SHRINK);
      auto* name = wrText(m.name, {12, 500, palette::kSecondaryText, 0, 0, false, true, 0.5f});
      name->set_max_width_chars(10);
      person->pack_start(*name, Gtk::PACK_SHRINK);
      flow->add(*person);
    }
    card->box().pack_start(*flow, Gtk::PACK_SHRINK);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }

  auto* auto_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto_->set_halign(Gtk::ALIGN_CENTER);
  auto_->pack_start(*Gtk::make_managed<ArcSpinner>(14, 2, kWrPurple), Gtk::PACK_SHRINK);
  auto_->pack_start(*wrText(waitresults::kAutoRefreshLine, {13, 400, kWrGrey}), Gtk::PACK_SHRINK);
  column->pack_start(*auto_, Gtk::PACK_SHRINK);

  if (c.timeUp()) {
    auto* banner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    banner->set_name("waiting-results-banner");
    banner->setPadding(EdgeInsets::all(16));
    banner->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, kWrOrange.withOpacity(0.12), kWrOrange.withOpacity(0.4));
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kWrIconAlarm, 20, kWrOrange);
    icon->set_valign(Gtk::ALIGN_START);
    banner->box().pack_start(*icon, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    texts->pack_start(*wrText(waitresults::kBannerTitle, {14, 700, kWrOrange}), Gtk::PACK_SHRINK);
    texts->pack_start(
        *wrText(waitresults::bannerBody(true), {13, 400, palette::kSecondaryText, 0, 0, true}),
        Gtk::PACK_SHRINK);
    banner->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*banner, Gtk::PACK_SHRINK);
  }

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  buttons->set_halign(Gtk::ALIGN_CENTER);
  buttons->set_margin_top(4);
  buttons->pack_start(*buildCheckButton(false), Gtk::PACK_SHRINK);
  auto* mine = wrButton(
      "Meus simulados", WrButton::outlined, [this] { leaveTo("/simulations"); }, false);
  mine->set_name("waiting-results-mine");
  buttons->pack_start(*mine, Gtk::PACK_SHRINK);
  auto* home = wrButton(
      "Ir para o início", WrButton::text, [this] { leaveTo("/hoje"); }, false);
  home->set_name("waiting-results-home");
  buttons->pack_start(*home, Gtk::PACK_SHRINK);
  column->pack_start(*buttons, Gtk::PACK_SHRINK);
  return Gtk::make_managed<CentredColumn>(*column, waitresults::kWideMaxWidth,
                                          EdgeInsets::symmetric(24, 32));
}

// The narrow page shows neither the clock nor the pending people, so timeValue_ stays null here.
// Its buttons keep the widget names used on the wide page, so a lookup by name works in both.
Gtk::Widget* SimulationWaitingResultsScreen::buildNarrow() {
  const auto& c = *ctrl_;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
  column->set_name("waiting-results-narrow");
  // The 40 px are the two side margins of 20 set below. A 360 px window gives 320 px, and a 260 px
  // one gives 220, raised to the floor of 240; kNarrowMaxWidth caps the result.
  const double width =
      std::min(waitresults::kNarrowMaxWidth, std::max(240.0, windowMetricsOf(*this).width - 40));
  column->set_size_request(static_cast<int>(width), -1);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_margin_top(28);
  column->set_margin_bottom(28);
  column->set_margin_start(20);
  column->set_margin_end(20);

  column->pack_start(*Gtk::make_managed<WaitPulseEmblem>(104), Gtk::PACK_SHRINK);
  auto* title =
      wrText(waitresults::title(c.alone()), {22, 800, palette::kWhite, 0, 0, true, false, 0.5f});
  title->set_margin_top(6);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*wrText(waitresults::subtitle(c.alone(), false),
                             {14, 400, palette::kSecondaryText, 0, 0, true, false, 0.5f}),
                     Gtk::PACK_SHRINK);

  if (!c.alone()) {
    auto* card = wrCard(12);
    card->set_name("waiting-results-progress");
    card->set_margin_top(6);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*Gtk::make_managed<GlyphIcon>(kWrIconUsers, 16, kWrGrey), Gtk::PACK_SHRINK);
    row->pack_start(*wrText("Jogadores finalizados", {14, 500, palette::kSecondaryText}),
                    Gtk::PACK_SHRINK);
    // Fills the same members as the wide page's counter card, which lets refreshValues() serve
    // both layouts without knowing which is shown.
    finishedValue_ = wrText("", {16, 800, kWrLightPurple});
    row->pack_end(*finishedValue_, Gtk::PACK_SHRINK);
    card->box().pack_start(*row, Gtk::PACK_SHRINK);
    finishedBar_ = Gtk::make_managed<WaitProgressBar>();
    card->box().pack_start(*finishedBar_, Gtk::PACK_SHRINK);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }

  auto* spinner = Gtk::make_managed<ArcSpinner>(22, 2.5, kWrPurple);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_margin_top(4);
  spinner->set_margin_bottom(4);
  column->pack_start(*spinner, Gtk::PACK_SHRINK);

  if (c.timeUp()) {
    auto* banner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    banner->set_name("waiting-results-banner");
    banner->setPadding(EdgeInsets::all(14));
    banner->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, kWrOrange.withOpacity(0.12), kWrOrange.withOpacity(0.4));
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kWrIconAlarm, 20, kWrOrange);
    icon->set_valign(Gtk::ALIGN_START);
    banner->box().pack_start(*icon, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    texts->pack_start(*wrText(waitresults::kBannerTitle, {14, 700, kWrOrange}), Gtk::PACK_SHRINK);
    texts->pack_start(
        *wrText(waitresults::bannerBody(false), {13, 400, palette::kSecondaryText, 0, 0, true}),
        Gtk::PACK_SHRINK);
    banner->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*banner, Gtk::PACK_SHRINK);
  }

  column->pack_start(*buildCheckButton(true), Gtk::PACK_SHRINK);
  auto* back = wrButton(
      "Voltar aos simulados", WrButton::outlined, [this] { leaveTo("/simulations"); }, true);
  back->set_name("waiting-results-mine");
  column->pack_start(*back, Gtk::PACK_SHRINK);
  auto* home = wrButton(
      "Ir para o início", WrButton::text, [this] { leaveTo("/hoje"); }, true);
  home->set_name("waiting-results-home");
  column->pack_start(*home, Gtk::PACK_SHRINK);
  return Gtk::make_managed<CentredColumn>(*column, waitresults::kNarrowMaxWidth,
                                          EdgeInsets::symmetric(20, 28));
}

}  // namespace pexaro
