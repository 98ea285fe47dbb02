/*
 * Hosts the onboarding wizard: a stack of step pages with bars around it that are remade to suit
 * the window width and the controller's state. Input from buttons, step chips, keys and back
 * requests goes to the controller, which moves the stack through its `move` callback. Its listener
 * schedules a rebuild in an idle, so a burst of changes costs one rebuild and no bar is replaced
 * while its own handler runs. Finishing the last step either calls the caller's completion or lays
 * the preparing screen over the wizard, with `busy_` holding back input until that screen is
 * closed.
 */
#include "features/user/onboarding/widgets/onboarding_screen.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/editable.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/user/streak_service.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_dropdown.h"
#include "core/widgets/overlay_host.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/models/athlete_card_data.h"
#include "features/user/onboarding/services/onboarding_service.h"
#include "features/user/onboarding/steps/choice_steps.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/widgets/athlete_card.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"
#include "features/user/onboarding/widgets/onboarding_shell.h"
#include "features/user/onboarding/widgets/preparing_profile_screen.h"

namespace pexaro {

using namespace onboarding_kit;

namespace onboarding_screen_view {

// Empties a box and frees what was in it: remove() only unparents a child, so it is deleted here.
// A view held by a member must be taken out before its box is cleared, or the member is left
// pointing at freed memory.
void screenClear(Gtk::Box& b) {
  for (auto* c : b.get_children()) {
    b.remove(*c);
    delete c;
  }
}

// The layout boxes are shown or hidden by the layout; show_all from above must not undo it.
void showChildren(Gtk::Container& c) {
  // show_all() on the box itself would do nothing, since GTK skips a widget marked no-show-all
  // together with its children, so they are shown one by one.
  for (auto* child : c.get_children()) child->show_all();
}

// Looks at the widget and all its ancestors, because the focus can sit on a part inside an entry
// or text view. Null gives false.
bool editableFocused(Gtk::Widget* w) {
  for (; w; w = w->get_parent())
    if (dynamic_cast<Gtk::Editable*>(w) || dynamic_cast<Gtk::TextView*>(w)) return true;
  return false;
}

// Enter is the page's "Continuar" on a choice tile (Space chooses it), on a closed dropdown
// (Space opens it) and where nothing acts on it; a button, a step chip or an open list's row
// with the keys presses what it shows.
bool enterIsThePages(Gtk::Widget* focus) {
  // With no focus at all, Enter belongs to the page. Tiles and dropdowns are recognised before
  // takesEnter() is asked, so its answer does not count for them.
  if (!focus || dynamic_cast<ChoiceSurface*>(focus) || dynamic_cast<KitDropdown*>(focus))
    return true;
  return !takesEnter(focus);
}

}  // namespace onboarding_screen_view
using namespace onboarding_screen_view;

namespace {
constexpr std::chrono::milliseconds kStepCrossFade{400};
}  // namespace

// The full wizard. Hooks the caller left empty get defaults that use the app's services and
// navigator; `onClose`, `title` and `checkUsername` stay as given, and an empty `onClose` means no
// close button.
OnboardingScreen::OnboardingScreen(OnboardingScreenHooks hooks) : hooks_(std::move(hooks)) {
  set_name("onboarding-screen");
  installOnboardingCss();
  if (!hooks_.refreshSession)
    hooks_.refreshSession = []() -> Task<void> {
      co_await UserProfileService::instance().refresh();
    };
  if (!hooks_.markOnboardingComplete)
    hooks_.markOnboardingComplete = [] {
      return UserProfileService::instance().markOnboardingComplete();
    };
  if (!hooks_.recordStudyToday)
    hooks_.recordStudyToday = []() -> Task<void> {
      co_await StreakService::instance().activateStreak();
    };
  if (!hooks_.goHome)
    hooks_.goHome = [](Gtk::Widget& w) {
      if (auto* nav = Navigator::of(w)) nav->router().go("/");
    };

  ctrl_ = std::make_unique<OnboardingController>(std::make_shared<OnboardingPageController>());
  steps_ = OnboardingController::stepMetas();
  // The order of the pages is the step order: a page's index becomes its name in the stack, and
  // the controller asks for pages by that number. It must also match the order of `stepMetas()`.
  build({Gtk::make_managed<IdentityStep>(*ctrl_, hooks_.checkUsername),
         Gtk::make_managed<StateStep>(*ctrl_, true), Gtk::make_managed<OlympicsStep>(*ctrl_),
         Gtk::make_managed<ExperienceStep>(*ctrl_), Gtk::make_managed<GoalsStep>(*ctrl_),
         Gtk::make_managed<DailyTimeStep>(*ctrl_, true)});
  spawn(ctrl_->loadStates());
  spawn(ctrl_->loadOlympics());
  // The draft is read only after a yield to the main loop, so it acts on a wizard that is already
  // built.
  spawn(restoreDraft());
  rebuild();
  show_all();
}

// A wizard made of the caller's own controller, pages and steps. Nothing is loaded and no draft is
// restored here, and the hooks get no defaults: if `parts.complete` is empty, the last step runs
// startCompletion() with the hooks exactly as passed.
OnboardingScreen::OnboardingScreen(OnboardingScreenHooks hooks, OnboardingScreenParts parts)
    : hooks_(std::move(hooks)),
      ctrl_(std::move(parts.controller)),
      steps_(std::move(parts.steps)),
      complete_(std::move(parts.complete)) {
  set_name("onboarding-screen");
  installOnboardingCss();
  if (!parts.finishLabel.empty()) finishLabel_ = parts.finishLabel;
  build(std::move(parts.pages));
  rebuild();
  show_all();
}

// Builds everything that lives as long as the screen; what changes with the step or the width is
// left to rebuildBars(). Both constructors call this before rebuild(), which needs the card, the
// strip and the buttons to exist.
void OnboardingScreen::build(std::vector<Gtk::Widget*> pages) {
  ctrl_->pageController().move = [this](int page, bool animate) {
    // The steps cross-fade over 400 ms; with reduced motion they change at once.
    const auto ms = AppMotion::duration(MotionPreferences::contextFor(this), kStepCrossFade);
    // A duration of 0 ms turns the fade off even when the controller asked for one. Type and
    // duration are set before the child changes because the stack uses them at that moment.
    animate = animate && ms.count() > 0;
    pages_.set_transition_duration(static_cast<guint>(ms.count()));
    pages_.set_transition_type(animate ? Gtk::STACK_TRANSITION_TYPE_CROSSFADE
                                       : Gtk::STACK_TRANSITION_TYPE_NONE);
    // A step comes in from its top, wherever it was left scrolled.
    if (auto* shown =
            dynamic_cast<Gtk::ScrolledWindow*>(pages_.get_child_by_name(std::to_string(page))))
      if (pages_.get_visible_child() != shown) shown->get_vadjustment()->set_value(0);
    pages_.set_visible_child(std::to_string(page));
  };

  root_.setPainter([](cairo_t* c, double, double) {
    canvas::setColour(c, kPage);
    cairo_paint(c);
  });
  // The properties come from a callback instead of fixed values, so each call reads the step and
  // `busy_` as they are then.
  backScope_ = std::make_unique<OnboardingBackScope>([this] {
    OnboardingBackProps p;
    p.canGoBack = ctrl_->canGoBack();
    p.busy = busy_;
    p.onBack = [this] { back(); };
    p.onClose = hooks_.onClose;
    return p;
  });
  backScope_->add(root_);
  add(*backScope_);
  root_.box().pack_start(column_, Gtk::PACK_EXPAND_WIDGET);
  root_.box().pack_start(cardPanel_, Gtk::PACK_SHRINK);
  column_.pack_start(desktopTop_, Gtk::PACK_SHRINK);
  column_.pack_start(mobileTop_, Gtk::PACK_SHRINK);
  column_.pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
  column_.pack_start(desktopBottom_, Gtk::PACK_SHRINK);
  column_.pack_start(mobileBottom_, Gtk::PACK_SHRINK);
  // The layout decides which of these are visible. Without the mark, the constructor's show_all()
  // would show the desktop and the mobile bars together.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
           &desktopTop_, &mobileTop_, &desktopBottom_, &mobileBottom_, &cardPanel_})
    w->set_no_show_all(true);

  // The stack takes the width of its widest page, so the column does not jump sideways between
  // steps, while its height follows the page shown.
  pages_.set_hhomogeneous(true);
  pages_.set_vhomogeneous(false);
  // Pages are named "0", "1", "2" and so on; `move` and restoreDraft() find them by the same text.
  for (std::size_t i = 0; i < pages.size(); ++i) pages_.add(*pages[i], std::to_string(i));
  pages_.set_halign(Gtk::ALIGN_FILL);

  // Card panel: a darker surface with a soft purple glow.
  cardPanel_.set_name("card-panel");
  cardPanel_.set_size_request(420, -1);
  // Exactly its width: the extra room is the page's (an expanding child inside would otherwise
  // make the panel take a share of it, and the share would move with the page's content).
  cardPanel_.set_hexpand(false);
  // The two side paddings of 34 leave 420 - 68 = 352, the width given to the card below. Change
  // these numbers together.
  cardPanel_.setPadding(EdgeInsets{34, 40, 34, 28});
  cardPanel_.setPainter([](cairo_t* c, double w, double h) {
    canvas::setColour(c, Color(0xFF0F0D11));  // One-off: the backdrop's darkest corner.
    cairo_rectangle(c, 0, 0, w, h);
    cairo_fill(c);
    // The glow is centred at 40 % of the height and fades to nothing at 0.9 of the width, 378
    // pixels in a panel 420 wide. Past that radius the last, fully transparent colour goes on, so
    // painting the whole area adds nothing there.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.4, 0, w / 2, h * 0.4, w * 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0, 0.14);
    cairo_pattern_add_color_stop_rgba(g, 1, 0x8B / 255.0, 0x45 / 255.0, 0xA3 / 255.0, 0);
    cairo_set_source(c, g);
    cairo_paint(c);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(g);
    canvas::setColour(c, palette::kWhiteA14);
    // A line one pixel wide down the left edge divides the panel from the page.
    cairo_rectangle(c, 0, 0, 1, h);
    cairo_fill(c);
  });
  auto* caption = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  caption->pack_start(*Gtk::make_managed<GlyphIcon>(0xE412, 15, kGold), Gtk::PACK_SHRINK);
  caption->pack_start(*styledLabel("Seu cartão, ao vivo", {13, 600, kLightGrey}), Gtk::PACK_SHRINK);
  cardPanel_.box().pack_start(*caption, Gtk::PACK_SHRINK);
  card_ = Gtk::make_managed<AthleteCard>(AthleteCardData::from(ctrl_->data(), {}), 0);
  card_->set_size_request(352, -1);
  // The card's lines ellipsize: a long name must not widen the panel and move the split.
  cardPanel_.box().pack_start(*Gtk::make_managed<MaxWidthBox>(*card_, 352), Gtk::PACK_SHRINK);
  LabelStyle ps{12.5, 400, kGrey};
  ps.wrap = true;
  ps.lineHeight = 1.45;
  auto* panelNote =
      styledLabel("Cada resposta preenche uma linha. É com ele que você entra no ranking.", ps);
  panelNote->set_max_width_chars(44);  // wraps inside the 420 panel instead of widening it
  cardPanel_.box().pack_start(*panelNote, Gtk::PACK_SHRINK);

  // Both primary buttons are owned by the screen and moved in and out of the bars, so they survive
  // every rebuild, even one started from their own tap.
  desktopButton_ = std::make_unique<OnboardingPrimaryButton>(
      50, [this] { forward(); }, [this] { forwardAttempt(); });
  desktopButton_->set_size_request(240, 50);
  mobileButton_ = std::make_unique<OnboardingPrimaryButton>(
      54, [this] { forward(); }, [this] { forwardAttempt(); });
  strip_ = std::make_unique<AthleteCardStrip>(AthleteCardData::from(ctrl_->data(), {}));
  // The gap to the button sits inside the reveal, so it closes with the strip.
  strip_->set_margin_bottom(10);
  stripReveal_ = std::make_unique<AnimatedReveal>(std::chrono::milliseconds(220));
  stripReveal_->set_name("athlete-strip-reveal");
  stripReveal_->add(*strip_);

  unfocusOnTapOutside(root_);

  // Changes that arrive while an idle is pending share its rebuild. The delay also matters for
  // taps: "Voltar" changes the step from its own handler, and a rebuild at that point would delete
  // the button still running it.
  sub_ = ctrl_->addListener([this] {
    if (!idle_.connected())
      idle_ = Glib::signal_idle().connect(
          [this] {
            rebuild();
            return false;
          },
          kBeforeNextFrame);
  });
}

// Invalidating `lifetime_` first makes waiting coroutines and queued callbacks give up. The views
// held by members are then taken out of their parents, so that they are not torn down both with a
// box and by their member. The key and idle handlers capture `this` and must be gone before the
// controller is disposed.
OnboardingScreen::~OnboardingScreen() {
  lifetime_.invalidate();
  for (Gtk::Widget* w :
       {static_cast<Gtk::Widget*>(strip_.get()), static_cast<Gtk::Widget*>(stripReveal_.get()),
        static_cast<Gtk::Widget*>(desktopButton_.get()),
        static_cast<Gtk::Widget*>(mobileButton_.get()), static_cast<Gtk::Widget*>(track_.get()),
        static_cast<Gtk::Widget*>(bar_.get())})
    if (w && w->get_parent()) w->get_parent()->remove(*w);
  key_.disconnect();
  idle_.disconnect();
  sub_.reset();
  ctrl_->dispose();
}

// The screen can be destroyed during either wait, so `alive` is checked after each one before any
// member is touched. The saved step appears without a fade; `move` sets the transition again at
// the next change. Steps count from 0, so step 2 is announced as "passo 3".
Task<void> OnboardingScreen::restoreDraft() {
  auto alive = lifetime_.observer();
  co_await yieldToLoop();
  if (!alive) co_return;
  if (!ctrl_->restoreFromDraft()) co_return;
  co_await yieldToLoop();
  if (!alive) co_return;
  int step = ctrl_->currentStep();
  pages_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pages_.set_visible_child(std::to_string(step));
  AppMessage::info(*this, "Você parou no passo " + std::to_string(step + 1) + ". Seguimos de lá.");
}

// Schedules a rebuild only on the first allocation or when the width crosses 820 or 1080: going
// from 1000 to 900 keeps the bars, going from 900 to 800 swaps them for the mobile ones. The work
// waits for an idle because children must not be replaced while GTK is allocating them. A pending
// idle serves as well, since it reads the members when it runs.
void OnboardingScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Overlay::on_size_allocate(allocation);
  int w = allocation.get_width();
  bool d = w >= kDesktopWidth, c = w >= kCardPanelWidth;
  if (w != width_ && (d != desktop_ || c != wideCard_ || width_ == 0)) {
    width_ = w;
    desktop_ = d;
    wideCard_ = c;
    if (!idle_.connected())
      idle_ = Glib::signal_idle().connect(
          [this] {
            rebuild();
            return false;
          },
          kBeforeNextFrame);
  }
  width_ = w;
}

void OnboardingScreen::on_map() {
  Gtk::Overlay::on_map();
  // Toasts come in under the step bar, over the page, never over the journey or the card.
  if (auto* host = OverlayHost::of(*this)) host->setToastLane(&pages_);
  // Connected ahead of the window's own handler, so onKey() sees a key before the focused widget
  // does and has to let through whatever that widget needs. The check on `key_` prevents a second
  // connection.
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel()); top && !key_.connected()) {
    top->add_events(Gdk::KEY_PRESS_MASK);
    key_ =
        top->signal_key_press_event().connect([this](GdkEventKey* e) { return onKey(e); }, false);
  }
}

// An unmapped wizard must not react to the window's keys. The toast lane is given back only if it
// is still ours, as another screen may have set its own by now.
void OnboardingScreen::on_unmap() {
  key_.disconnect();
  if (auto* host = OverlayHost::of(*this); host && host->toastLane() == &pages_)
    host->setToastLane(nullptr);
  Gtk::Overlay::on_unmap();
}

// Returning true stops the key from going further. Keys are left alone while the preparing screen
// is up.
bool OnboardingScreen::onKey(GdkEventKey* e) {
  if (!get_mapped() || preparing_) return false;
  // Alt+Left is consumed even when there is no step to go back to, so nothing else in the window
  // acts on it.
  if (e->keyval == GDK_KEY_Left && (e->state & GDK_MOD1_MASK)) {
    if (ctrl_->canGoBack() && !busy_) back();
    return true;
  }
  if (e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter) {
    auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
    // An entry, a text view or a focused control that uses Enter itself gets the key instead of
    // the page.
    if (top && (editableFocused(top->get_focus()) || !enterIsThePages(top->get_focus())))
      return false;
    if (ctrl_->canGoForward() && !busy_)
      forward();
    else
      forwardAttempt();
    return true;
  }
  return false;
}

void OnboardingScreen::forward() {
  if (busy_) return;
  // Dropping the focus lets a field handle its focus-out before the step is read and changed.
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  // Pages count from 0: with six of them, step 5 is the last. It is checked once more before
  // completing, and a `complete_` from the caller takes the place of the built-in saving.
  if (ctrl_->currentStep() == ctrl_->totalPages() - 1) {
    if (!ctrl_->canGoForward()) return;
    if (complete_)
      complete_();
    else
      startCompletion();
    return;
  }
  ctrl_->nextPage();
}

// Tells the user what keeps the step from going on, and does nothing if the controller has no
// message. Earlier messages are dismissed first, so repeated attempts do not pile up.
void OnboardingScreen::forwardAttempt() {
  auto message = ctrl_->blockedMessage();
  if (!message) return;
  AppMessage::dismissAll();
  AppMessage::warning(*this, *message);
}

void OnboardingScreen::back() {
  if (busy_ || !ctrl_->canGoBack()) return;
  ctrl_->previousPage();
}

// Only steps already passed can be tapped: at step 3, indexes 0 to 2 work, while 3 and above do
// nothing.
void OnboardingScreen::stepTap(int index) {
  if (busy_ || index >= ctrl_->currentStep()) return;
  ctrl_->goToStep(index, true);
}

void OnboardingScreen::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  rebuild();
}

// `busy_` is set before anything else, so a second tap or Enter cannot start another save. It
// stays set until closePreparing() clears it.
void OnboardingScreen::startCompletion() {
  if (busy_) return;
  busy_ = true;
  // Runs at once, possibly inside the primary button's tap. That is fine because the button is
  // only moved between boxes, never deleted.
  rebuild();
  // Answers and card are taken once, here; the preparing screen works with these copies.
  Json answers = ctrl_->getFinalData();
  auto card = AthleteCardData::from(ctrl_->data(), ctrl_->olympics());
  OnboardingCompletionHooks hooks;
  hooks.refreshSession = hooks_.refreshSession;
  hooks.markOnboardingComplete = hooks_.markOnboardingComplete;
  hooks.recordStudyToday = hooks_.recordStudyToday;
  auto draft = std::make_shared<OnboardingDraftService>();
  hooks.clearDraft = [draft] { draft->clear(); };
  // Shared with the callback below, so the sequence lives as long as the preparing screen can call
  // it, and each call goes to the same object.
  auto sequence = std::make_shared<OnboardingSaveSequence>(OnboardingService(), hooks);
  auto alive = lifetime_.observer();
  preparing_ = Gtk::make_managed<PreparingProfileScreen>(
      card, answers, [sequence](Json a) { return sequence->run(std::move(a)); },
      [this, alive] {
        if (alive) hooks_.goHome(*this);
      },
      [this, alive](int step) {
        // The preparing screen is running this callback: close it once the tap is over.
        beforeNextFrame([this, alive, step] {
          if (!alive) return;
          closePreparing();
          ctrl_->goToStep(step, false);
        });
      });
  // The preparing screen stands in for a route of its own: a back request closes it and the
  // wizard is usable again.
  auto* scope = Gtk::make_managed<BackScope>([this, alive] {
    beforeNextFrame([this, alive] {
      if (alive) closePreparing();
    });
    return true;
  });
  // It comes in over 500 ms, like a route of its own.
  auto* fade = Gtk::make_managed<FadeIn>(std::chrono::milliseconds(500));
  // closePreparing() finds the scope by going up two parents from the preparing screen. Any widget
  // added between them has to be accounted for there.
  fade->add(*preparing_);
  scope->add(*fade);
  add_overlay(*scope);
  scope->show_all();
  preparing_->start();
}

// May be asked for twice, by a back request and a step tap queued together; the second call finds
// `preparing_` null and returns. Deleting the scope takes the fade and the preparing screen with
// it, so no callback of theirs may be running.
void OnboardingScreen::closePreparing() {
  if (!preparing_) return;
  auto* scope = preparing_->get_parent()->get_parent();  // the back scope around its fade
  preparing_ = nullptr;
  Gtk::Container::remove(*scope);
  delete scope;
  busy_ = false;
  rebuild();
}

// Makes a new button each time, since the bar holding it is cleared on every rebuild. It is
// disabled according to `busy_` at that moment, and the tap checks `busy_` again.
Surface* OnboardingScreen::closeButton() {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name("onboarding-close");
  b->setPadding(EdgeInsets::all(8));
  b->set_tooltip_text("Fechar sem salvar");
  b->get_accessible()->set_name("Fechar sem salvar");
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE1B2, 20, palette::kWhite));
  b->setHoverable(true);
  b->setPainter([b](cairo_t* c, double w, double h) {
    if (!b->hovered()) return;
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(c, palette::kWhiteA14);
    cairo_fill(c);
  });
  // The painter draws its disc only while hovered, so a hover change needs a redraw.
  b->signalHover().connect([b](bool) { b->queue_draw(); });
  b->setOnTap([this] {
    if (!busy_ && hooks_.onClose) hooks_.onClose();
  });
  b->setEnabled(!busy_);
  return b;
}

// The focus is remembered as a path of strings, not as a pointer, because the focused widget may
// be deleted in between. An empty path means there is nothing to restore.
void OnboardingScreen::rebuild() {
  // The bars are made again: "Voltar" or the close button that had the keys keeps them.
  const std::vector<std::string> focus = focusPathIn(*this);
  rebuildBars();
  if (!focus.empty()) restoreFocus(*this, focus);
}

// Fills only the bars of the current layout; those of the other one are hidden and keep their old
// content until the width brings them back. Views held by members are always detached before the
// box around them is cleared.
void OnboardingScreen::rebuildBars() {
  const int step = ctrl_->currentStep();
  const int total = ctrl_->totalPages();
  const auto& steps = steps_;
  auto data = AthleteCardData::from(ctrl_->data(), ctrl_->olympics());
  PrimaryButtonState bs{ctrl_->canGoForward() && !busy_, busy_, step == total - 1, finishLabel_};

  desktopTop_.set_visible(desktop_);
  desktopBottom_.set_visible(desktop_);
  mobileTop_.set_visible(!desktop_);
  mobileBottom_.set_visible(!desktop_);
  cardPanel_.set_visible(desktop_ && wideCard_);
  int pad = width_ >= kDesktopWidth ? 28 : 16;

  // The journey's views outlive the rebuild of the bars that hold them.
  if (track_ && track_->get_parent()) track_->get_parent()->remove(*track_);
  if (bar_ && bar_->get_parent()) bar_->get_parent()->remove(*bar_);
  if (desktop_) {
    screenClear(desktopTop_);
    desktopTop_.set_margin_start(pad);
    desktopTop_.set_margin_end(pad);
    desktopTop_.set_margin_top(18);
    desktopTop_.set_margin_bottom(4);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    // Up to 190 on each side; narrower desktop windows give the room to the track.
    const int side = width_ >= kCardPanelWidth + 240 || (!wideCard_ && width_ >= 1000) ? 190 : -1;
    // At 1400 wide the sides get 190. At 1100 the card panel takes 420, so they shrink to their
    // natural width (-1); at 1050 there is no panel and they get 190 again.
    left->set_size_request(side, -1);
    if (hooks_.title) {
      LabelStyle ts{15, 700, palette::kWhite};
      ts.wrap = true;
      auto* title = styledLabel(*hooks_.title, ts);
      title->set_name("onboarding-title");
      title->set_lines(2);
      title->set_ellipsize(Pango::ELLIPSIZE_END);
      title->set_max_width_chars(18);
      left->pack_start(*title, Gtk::PACK_SHRINK);
    } else {
      left->pack_start(*pexaroMark(28), Gtk::PACK_SHRINK);
      auto* brand = styledLabel("Pexaro", {17, 800, palette::kWhite, 0.4});
      brand->set_valign(Gtk::ALIGN_CENTER);
      left->pack_start(*brand, Gtk::PACK_SHRINK);
    }
    left->set_valign(Gtk::ALIGN_START);
    left->set_margin_top(4);
    desktopTop_.pack_start(*left, Gtk::PACK_SHRINK);
    std::function<void(int)> onTap;
    // While busy the track gets an empty callback, so its chips have nothing to call.
    if (!busy_) onTap = [this](int i) { stepTap(i); };
    if (!track_)
      track_ = std::make_unique<JourneyTrack>(steps, step, onTap);
    else
      track_->setCurrent(step, onTap);
    auto* track = track_.get();
    track->set_halign(Gtk::ALIGN_FILL);
    auto* mid = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    mid->set_halign(Gtk::ALIGN_CENTER);
    // At most 110 for each step plus one more, at least 300. With six steps the cap is 770: a
    // window 1400 wide leaves 1400 - 420 - 380 - 112 = 488, and one 1100 wide leaves 188, which is
    // raised to 300.
    int trackWidth = std::min((total + 1) * 110,
                              std::max(300, width_ - (wideCard_ ? 420 : 0) - 2 * 190 - 4 * pad));
    track->set_size_request(trackWidth, -1);
    mid->pack_start(*track, Gtk::PACK_SHRINK);
    desktopTop_.pack_start(*mid, Gtk::PACK_EXPAND_WIDGET);
    // Close button and step counter ask for the same width as the left side, which keeps the track
    // centred between them.
    if (hooks_.onClose) {
      auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      right->set_size_request(side, -1);
      auto* close = closeButton();
      close->set_halign(Gtk::ALIGN_END);
      close->set_valign(Gtk::ALIGN_START);
      right->pack_end(*close, Gtk::PACK_SHRINK);
      desktopTop_.pack_start(*right, Gtk::PACK_SHRINK);
    } else {
      auto* counter =
          styledLabel("Passo " + std::to_string(step + 1) + " de " + std::to_string(total),
                      {13, 600, kLightGrey});
      counter->set_name("step-counter");
      counter->set_size_request(side, -1);
      counter->set_xalign(1);
      counter->set_valign(Gtk::ALIGN_START);
      counter->set_margin_top(10);
      desktopTop_.pack_start(*counter, Gtk::PACK_SHRINK);
    }

    // The buttons and the strip must leave their boxes before the clearing below. Taking the strip
    // out of the mobile bar also tells the mobile branch to put it back later.
    if (mobileButton_->get_parent()) mobileButton_->get_parent()->remove(*mobileButton_);
    if (stripReveal_->get_parent()) stripReveal_->get_parent()->remove(*stripReveal_);
    if (desktopButton_->get_parent()) desktopButton_->get_parent()->remove(*desktopButton_);
    screenClear(desktopBottom_);
    desktopBottom_.set_margin_start(pad + 20);
    desktopBottom_.set_margin_end(pad + 20);
    desktopBottom_.set_margin_bottom(24);
    desktopBottom_.set_margin_top(12);
    if (ctrl_->canGoBack()) {
      auto* backBtn = kitButton("Voltar", KitButtonKind::text, [this] { back(); });
      backBtn->set_name("onboarding-back");
      backBtn->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE048, 16, kGold), Gtk::PACK_SHRINK);
      // The icon was packed last, after the button's own content; index 0 moves it in front of the
      // text.
      backBtn->box().reorder_child(*backBtn->box().get_children().back(), 0);
      backBtn->setEnabled(!busy_);
      backBtn->set_valign(Gtk::ALIGN_CENTER);
      // Its own width at the start of the bar: the room between it and the button is the
      // spacer's, so the Enter hint coming and going leaves it where it is.
      backBtn->set_hexpand(false);
      backBtn->set_halign(Gtk::ALIGN_START);
      desktopBottom_.pack_start(*backBtn, Gtk::PACK_SHRINK);
    }
    // Takes all the spare room, which holds the primary button at the right edge even on a step
    // without "Voltar".
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    desktopBottom_.pack_start(*spacer, Gtk::PACK_EXPAND_WIDGET);
    if (ctrl_->canGoForward() && !busy_) {
      auto* hint = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      hint->set_valign(Gtk::ALIGN_CENTER);
      hint->pack_start(*styledLabel("ou aperte", {12, 500, kGrey}), Gtk::PACK_SHRINK);
      auto* cap = pill("Enter ↵", kLightGrey, palette::kPlumSurface, palette::kPlumDim, 11);
      hint->pack_start(*cap, Gtk::PACK_SHRINK);
      desktopBottom_.pack_start(*hint, Gtk::PACK_SHRINK);
    }
    desktopButton_->setState(bs);
    desktopButton_->set_valign(Gtk::ALIGN_CENTER);
    desktopBottom_.pack_start(*desktopButton_, Gtk::PACK_SHRINK);
    showChildren(desktopBottom_);
    showChildren(desktopTop_);
  } else {
    screenClear(mobileTop_);
    mobileTop_.set_margin_start(pad);
    mobileTop_.set_margin_end(pad);
    mobileTop_.set_margin_top(12);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    // One slot, three choices: back where there is a step to return to, otherwise close if the
    // caller supports it, otherwise the mark.
    if (ctrl_->canGoBack()) {
      auto* b = Gtk::make_managed<Surface>();
      b->set_name("onboarding-back");
      b->setPadding(EdgeInsets::all(8));
      b->set_tooltip_text("Voltar");
      b->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE048, 20, palette::kWhite));
      b->setOnTap([this] { back(); });
      b->setEnabled(!busy_);
      row->pack_start(*b, Gtk::PACK_SHRINK);
    } else if (hooks_.onClose) {
      row->pack_start(*closeButton(), Gtk::PACK_SHRINK);
    } else {
      row->pack_start(*pexaroMark(26), Gtk::PACK_SHRINK);
    }
    if (!bar_)
      bar_ = std::make_unique<JourneyBar>(total, step);
    else
      bar_->setCurrent(step);
    row->pack_start(*bar_, Gtk::PACK_EXPAND_WIDGET);
    mobileTop_.pack_start(*row, Gtk::PACK_SHRINK);
    auto* line = styledLabel(
        steps[step].label + " · " + std::to_string(step + 1) + " de " + std::to_string(total),
        {12.5, 600, kLightGrey});
    line->set_name("step-counter");
    mobileTop_.pack_start(*line, Gtk::PACK_SHRINK);
    showChildren(mobileTop_);

    if (desktopButton_->get_parent()) desktopButton_->get_parent()->remove(*desktopButton_);
    // The bottom bar is not cleared on every pass, so the button is taken out by hand and packed
    // again below, after the strip.
    if (mobileButton_->get_parent()) mobileButton_->get_parent()->remove(*mobileButton_);
    // The strip stays where it is between rebuilds: taken out, it would be unmapped, and an
    // unmapped reveal jumps instead of growing.
    if (stripReveal_->get_parent() != &mobileBottom_) {
      if (stripReveal_->get_parent()) stripReveal_->get_parent()->remove(*stripReveal_);
      screenClear(mobileBottom_);
      mobileBottom_.pack_start(*stripReveal_, Gtk::PACK_SHRINK);
    }
    mobileBottom_.set_margin_start(pad);
    mobileBottom_.set_margin_end(pad);
    mobileBottom_.set_margin_bottom(16);
    mobileBottom_.set_margin_top(8);
    strip_->update(data);
    // The strip stays folded until at least one line of the card is filled.
    stripReveal_->setShown(data.filled() > 0);
    mobileButton_->setState(bs);
    mobileBottom_.pack_start(*mobileButton_, Gtk::PACK_SHRINK);
    showChildren(mobileBottom_);
  }
  // Narrow windows keep the content in a centred column at most 640 wide.
  column_.set_halign(desktop_ ? Gtk::ALIGN_FILL : Gtk::ALIGN_CENTER);
  // A window 500 wide gives a column of 500, one 700 wide gives 640. Before the first allocation
  // the width is 0.
  column_.set_size_request(desktop_ ? -1 : std::min(640, std::max(0, width_)), -1);
  // The large card is updated only while its panel shows; crossing the width threshold triggers a
  // rebuild that brings it up to date.
  if (desktop_ && wideCard_) card_->update(data, ctrl_->currentOnboardingStep());
  showChildren(cardPanel_);
}

// The result is managed: the container it is added to takes ownership.
Gtk::Widget* makeOnboardingScreen(OnboardingScreenHooks hooks) {
  return Gtk::make_managed<OnboardingScreen>(std::move(hooks));
}

}  // namespace pexaro
