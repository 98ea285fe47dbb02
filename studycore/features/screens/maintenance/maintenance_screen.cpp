/*
 * Draws the closed-app or closed-feature page and keeps it in step with the maintenance service.
 * Service events, a new window width and a one-second ticker lead to rebuild(), which asks for the
 * blocking window, discards the widgets under the holder and builds a wide or a narrow layout. A
 * tick that finds nothing changed just rewrites the countdown label. State holds what outlives a
 * rebuild, such as the backdrop, the timer and the window last drawn. When nothing blocks any
 * more, rebuild() schedules a departure; retry() and tryAdminExit() leave by their own routes
 * after awaiting the service.
 */
#include "features/screens/maintenance/maintenance_screen.h"

#include <glibmm/main.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/scrolledwindow.h>
#include <algorithm>
#include <cmath>

#include "core/async/timer.h"
#include "core/maintenance/maintenance_service.h"
#include "core/maintenance/maintenance_text.h"
#include "core/theme/app_theme.h"
#include "core/time/clock.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/flexible_lottie.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/announcements/announcements_screen.h"
#include "features/user/auth/widgets/animated_gradient_background.h"

namespace pexaro {

namespace mt = maintenance_text;
using namespace status_kit;

// Members are destroyed in reverse order: the width watch, the subscription and the ticker go
// before the widgets, and `base` goes before the `backdrop` it was given.
struct MaintenanceScreen::State {
  MaintenanceService* service = nullptr;
  Backdrop backdrop{palette::kPageBackground, palette::kAccentGold.withAlpha(22),
                    palette::kBrandPurple.withAlpha(40)};
  // The wide layout stands on the moving gradient.
  StatusBackdrop base{&backdrop, AnimatedGradientBackground::defaultColors()};
  FadeIn fade{std::chrono::milliseconds(350)};
  Gtk::ScrolledWindow scroller;
  Gtk::Box holder{Gtk::ORIENTATION_VERTICAL};
  // Points into the tree under `holder`, which owns the label. Null whenever the last rebuild drew
  // no countdown card, so test it before use.
  Gtk::Label* countdown = nullptr;
  Timer ticker;
  Subscription serviceSub;
  std::unique_ptr<WindowWidthWatch> widthWatch;
  // The window the widgets were last built from; tick() compares the service's answer with it to
  // decide on a rebuild.
  std::optional<MaintenanceWindow> shown;
  bool wide = false;
  // Goes from false to true and never back. Once it is set, rebuild() queues no further departure.
  bool leaving = false;
  // In GTK 3 a widget does not own its gestures, so this reference is what keeps the long press
  // working. Each rebuild replaces it along with the widget it listens on.
  Glib::RefPtr<Gtk::GestureLongPress> longPress;
};

namespace {

// Current time in microseconds, the unit of endsAtUs. Until the service has a status the app
// clock's milliseconds are scaled up, so 1,500 ms becomes 1,500,000.
int64_t nowFor(const MaintenanceService& s) {
  return s.hasStatus() ? s.now() : Clock::instance().nowMs() * 1000;
}

// The notice's body is Markdown, drawn like an announcement's.
Gtk::Widget* maintenanceBody(const std::string& md) {
  auto* view = announcementMarkdownBody(md, 14);
  view->set_name("maintenance-body");
  return view;
}

}  // namespace

// A null `service` means the shared instance. The pointer must be set before the listener, the
// ticker and rebuild(), since they all read it.
MaintenanceScreen::MaintenanceScreen(std::optional<MaintenanceFeature> feature, PageNavigation nav,
                                     MaintenanceService* service)
    : feature_(feature), nav_(std::move(nav)), state_(std::make_unique<State>()) {
  set_name("maintenance-screen");
  state_->service = service ? service : &MaintenanceService::instance();
  add(state_->base);
  // The wide layout is sized from the window's width; asking that width back as a minimum would
  // keep the window from ever getting narrower while this page is open.
  state_->scroller.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  state_->scroller.add(state_->holder);
  state_->fade.add(state_->scroller);
  add_overlay(state_->fade);
  state_->serviceSub = state_->service->addListener([this] { rebuild(); });
  // The window tells of its new width while it lays out its children; widgets made then would
  // miss that layout and stay undrawn, so the new layout is built right after it.
  state_->widthWatch = std::make_unique<WindowWidthWatch>(*this, [this] {
    // The page may be destroyed between the width callback and the next frame; the observer keeps
    // the delayed call from touching it then.
    auto alive = widgetLifetime(*this);
    beforeNextFrame([this, alive] {
      if (alive) rebuild();
    });
  });
  state_->ticker.startPeriodic(std::chrono::seconds(1), [this] { tick(); });
  rebuild();
  show_all();
}

// Defined here because deleting State through the unique_ptr needs the complete type, which the
// header only declares.
MaintenanceScreen::~MaintenanceScreen() = default;

// Returns true when the press was used up here. For the whole app it navigates nowhere and returns
// false, leaving the outcome to the caller.
bool MaintenanceScreen::handleBack() {
  if (isFull()) return false;
  nav_.leave("/hoje");
  return true;
}

// Rebuilds when the blocking window differs from the drawn one, has ended or is gone; otherwise
// only the label's text changes, which spares the page a new widget tree every second.
void MaintenanceScreen::tick() {
  auto& s = *state_->service;
  auto window = s.blockingWindow(feature_);
  int64_t now = nowFor(s);
  // The end itself does not count as passed: with 0 µs left the countdown still shows, and at -1
  // µs the page is rebuilt without it. countdownCard() uses the same test.
  bool endPassed = state_->shown && state_->shown->endsAtUs - now < 0;
  // The return below also guarantees that `window` holds a value where the countdown reads it.
  if (window != state_->shown || endPassed || !window) {
    rebuild();
    return;
  }
  if (state_->countdown) state_->countdown->set_text(mt::countdown(window->endsAtUs - now));
}

// Nothing is updated in place: the whole tree under the holder is made again from the service's
// present answer, so no pointer to an old widget may be kept across this call.
void MaintenanceScreen::rebuild() {
  auto& s = *state_->service;
  auto window = s.blockingWindow(feature_);
  int64_t now = nowFor(s);
  state_->shown = window;
  // rebuild() can run again before the page has gone, from a tick or a service event; without the
  // `leaving` flag each run would queue another leave().
  if (!window && !state_->leaving) {
    // Over, withdrawn or bypassed: this frame still draws, then the page goes.
    state_->leaving = true;
    // Leaving right here could destroy the page while the rest of this method still uses it, so
    // the call waits for the next frame and checks that the page is still there.
    auto alive = widgetLifetime(*this);
    beforeNextFrame([this, alive] {
      if (alive) nav_.leave("/hoje");
    });
  }
  auto r = responsiveFor(*this);
  bool wide = r.isDesktop();
  state_->wide = wide;
  state_->base.setMoving(wide);
  // get_children() returns a separate list, so deleting while walking it does not disturb the
  // loop. Deleting a child also removes it from the holder.
  for (auto* old : state_->holder.get_children()) delete old;
  // The label died with the old tree. Left as it was, the pointer would send the next tick into
  // freed memory.
  state_->countdown = nullptr;

  // Stays empty when the whole app is closed.
  std::vector<MaintenanceFeature> features;
  if (feature_) features.push_back(*feature_);
  // Without a window the page still draws once more before it leaves, so default texts fill in.
  std::string title = window ? window->title : mt::defaultTitle(features);
  std::string summary = window ? window->summary : mt::defaultSummary(isFull());
  std::string contact = window ? window->contactEmail : MaintenanceWindow::defaultContactEmail();

  // Builds the animation with a glyph as its fallback. A long press on it starts tryAdminExit().
  auto animation = [&](double size, double iconSize) -> Gtk::Widget* {
    auto* fallback =
        Gtk::make_managed<GlyphIcon>(icon::construction, iconSize, palette::kAccentGold);
    auto* lottie = FlexibleLottie::asset("assets/lottie/loader_cat.lottie", *fallback, size);
    auto* press = Gtk::make_managed<Gtk::EventBox>();
    press->set_name("maintenance-animation");
    press->add(*lottie);
    press->set_halign(Gtk::ALIGN_CENTER);
    state_->longPress = Gtk::GestureLongPress::create(*press);
    state_->longPress->signal_pressed().connect([this](double, double) { tryAdminExit(); });
    return press;
  };

  // Returns null when there is no window or its end has passed, so callers must test the result.
  // As a side effect it sets the label that tick() keeps up to date.
  auto countdownCard = [&]() -> Gtk::Widget* {
    if (!window || window->endsAtUs - now < 0) return nullptr;
    auto* c = card(0, palette::kWhite, "", 20);
    c->set_name("maintenance-countdown");
    auto* caption = text("volta em", 12.5, palette::kTertiaryText, 500, 0.5);
    c->box().pack_start(*caption, Gtk::PACK_SHRINK);
    LabelStyle digits;
    digits.size = wide ? 40 : 34;
    digits.weight = 700;
    digits.colour = palette::kAccentGold;
    digits.xalign = 0.5;
    state_->countdown = styledLabel(mt::countdown(window->endsAtUs - now), digits);
    // Equal-width digits so the countdown does not wobble.
    auto attrs = state_->countdown->get_attributes();
    auto tnum = Pango::Attribute::create_attr_font_features("tnum");
    // The feature is added to the label's existing attributes, because set_attributes() replaces
    // the whole list and a fresh one would drop any styling already there.
    attrs.insert(tnum);
    state_->countdown->set_attributes(attrs);
    c->box().pack_start(*state_->countdown, Gtk::PACK_SHRINK);
    c->box().pack_start(*text(mt::clock(window->endsAtUs) + " · horário de Brasília", 12.5,
                              palette::kTertiaryText, 400, 0.5),
                        Gtk::PACK_SHRINK);
    return c;
  };

  // Null when the window carries no body. A body that is present but empty still gets a card.
  auto details = [&]() -> Gtk::Widget* {
    if (!window || !window->bodyMd) return nullptr;
    auto* c = card(0, palette::kWhite, "");
    c->set_name("maintenance-details");
    c->box().pack_start(*maintenanceBody(*window->bodyMd), Gtk::PACK_SHRINK);
    return c;
  };

  auto actions = [&](Gtk::Box& into) {
    // While `checking_` is set the button is built busy and without a working tap, which is how
    // the rebuild in retry() shows that a check is running.
    auto* retryButton = primaryButton(
        checking_ ? "Verificando..." : "Tentar de novo", icon::refresh, [this] { retry(); }, 48,
        checking_);
    retryButton->set_name("maintenance-retry");
    into.pack_start(*retryButton, Gtk::PACK_SHRINK);
    // The address is copied into the callback, since the local string is gone by the time the link
    // is tapped.
    auto* mail = linkButton("Algo urgente? " + contact, icon::mail, palette::kAccentGold, 13,
                            [contact] { spawn(openURL("mailto:" + contact)); });
    mail->set_halign(Gtk::ALIGN_CENTER);
    into.pack_start(*mail, Gtk::PACK_SHRINK);
  };

  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Only a closed feature gets a way back, which matches handleBack().
  if (feature_) {
    auto* back = linkButton("Voltar", icon::back, palette::kSecondaryText, 14,
                            [this] { nav_.leave("/hoje"); });
    back->set_name("maintenance-back");
    back->set_halign(Gtk::ALIGN_START);
    back->set_margin_start(16);
    back->set_margin_top(12);
    page->pack_start(*back, Gtk::PACK_SHRINK);
  }
  if (wide) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 40);
    // Filled between computed margins rather than centred at its natural width: the hero's
    // unwrapped summary would otherwise widen the row to the window's edges.
    const int inset = static_cast<int>(std::max(48.0, std::ceil((r.width() - 1040) / 2)));
    row->set_name("maintenance-wide-row");
    row->set_halign(Gtk::ALIGN_FILL);
    // A 1440 wide page gives (1440 - 1040) / 2 = 200 on each side and a row of 1040. At 1100 the
    // result is 30, so the minimum of 48 applies and the row gets 1004.
    row->set_margin_start(inset);
    row->set_margin_end(inset);
    row->set_valign(Gtk::ALIGN_CENTER);
    row->set_vexpand(true);
    row->set_margin_top(32);
    row->set_margin_bottom(32);
    auto* hero = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    hero->set_valign(Gtk::ALIGN_CENTER);
    hero->pack_start(*animation(260, 120), Gtk::PACK_SHRINK);
    hero->pack_start(*text(title, 32, palette::kWhite, 700, 0, 1.2), Gtk::PACK_SHRINK);
    hero->pack_start(*text(summary, 16, palette::kSecondaryText, 400, 0, 1.5), Gtk::PACK_SHRINK);
    auto* divider = Gtk::make_managed<Gtk::DrawingArea>();
    divider->set_size_request(2, -1);
    // The handler belongs to the divider's own signal, so the captured pointer does not outlive
    // the widget. The gold fades in and out: on a height of 400 it is clear at 0, at opacity 0.6
    // at 200 and clear again at 400.
    divider->signal_draw().connect([divider](const Cairo::RefPtr<Cairo::Context>& c) {
      cairo_t* cr = c->cobj();
      double h = divider->get_allocated_height();
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
      Color g = palette::kAccentGold;
      cairo_pattern_add_color_stop_rgba(p, 0, g.redF(), g.green() / 255.0, g.blue() / 255.0, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.5, g.redF(), g.green() / 255.0, g.blue() / 255.0, 0.6);
      cairo_pattern_add_color_stop_rgba(p, 1, g.redF(), g.green() / 255.0, g.blue() / 255.0, 0);
      cairo_set_source(cr, p);
      cairo_rectangle(cr, 0, 0, 2, h);
      cairo_fill(cr);
      // The context holds its own reference after cairo_set_source(); without this call each draw
      // would leak a pattern.
      cairo_pattern_destroy(p);
      return true;
    });
    auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    side->set_valign(Gtk::ALIGN_CENTER);
    side->set_size_request(380, -1);
    if (auto* cd = countdownCard()) side->pack_start(*cd, Gtk::PACK_SHRINK);
    if (auto* d = details()) side->pack_start(*d, Gtk::PACK_SHRINK);
    actions(*side);
    // The hero takes the spare width. In a 1040 row with two gaps of 40, the 2 wide divider and a
    // side column at its minimum of 380, that is 578.
    row->pack_start(*hero, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*divider, Gtk::PACK_SHRINK);
    row->pack_start(*side, Gtk::PACK_SHRINK);
    page->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  } else {
    double scale = r.scaleFactor();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    // At most 520 wide with 24 at the sides, filled rather than centred at its natural width
    // (a long unwrapped title would otherwise push the column to the window's edges).
    const int inset = static_cast<int>(std::max(24.0, std::ceil((r.width() - 520) / 2)));
    column->set_name("maintenance-column");
    column->set_halign(Gtk::ALIGN_FILL);
    // A 600 wide page gives 40 on each side and a column of 520. At 400 the formula yields -60, so
    // the minimum of 24 applies and the column gets 352.
    column->set_margin_start(inset);
    column->set_margin_end(inset);
    column->set_valign(Gtk::ALIGN_CENTER);
    column->set_vexpand(true);
    column->set_margin_top(24);
    column->set_margin_bottom(24);
    column->pack_start(*animation((isFull() ? 200 : 140) * scale, (isFull() ? 96 : 72) * scale),
                       Gtk::PACK_SHRINK);
    column->pack_start(*text(title, 24, palette::kWhite, 700, 0.5, 1.25), Gtk::PACK_SHRINK);
    column->pack_start(*text(summary, 15, palette::kSecondaryText, 400, 0.5, 1.5),
                       Gtk::PACK_SHRINK);
    if (auto* cd = countdownCard()) column->pack_start(*cd, Gtk::PACK_SHRINK);
    if (auto* d = details()) column->pack_start(*d, Gtk::PACK_SHRINK);
    actions(*column);
    page->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  }
  page->set_vexpand(true);
  state_->holder.pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  // GTK 3 widgets start hidden, and the constructor's show_all() reaches only the first tree, so
  // each rebuild has to show its own.
  state_->holder.show_all();
}

// `checking_` blocks a second check while one is pending. It is set before the first rebuild and
// cleared before the last, so the button turns busy and back.
void MaintenanceScreen::retry() {
  if (checking_) return;
  checking_ = true;
  rebuild();
  auto alive = widgetLifetime(*this);
  auto* service = state_->service;
  auto feature = feature_;
  // Everything the coroutine needs is passed as a parameter, which is copied into its frame.
  // Captures would live in the temporary lambda, which is gone once this statement ends, while the
  // coroutine may still be suspended.
  spawn([](MaintenanceScreen* self, LifetimeObserver alive, MaintenanceService* service,
           std::optional<MaintenanceFeature> feature) -> Task<void> {
    bool failed = false;
    try {
      co_await service->refresh(true, true);
    } catch (const std::exception&) {
      // Only noted here; the message needs the page, whose lifetime is tested first.
      failed = true;
    }
    if (!alive) co_return;
    // Three outcomes: nothing blocks and the app restarts at "/", the check failed and a message
    // says so, or the window still stands and the page is simply redrawn. `leaving` is set first
    // so that the rebuild below queues no second departure.
    if (!failed && !service->blockingWindow(feature)) {
      self->state_->leaving = true;
      self->nav_.go("/");
    } else if (failed) {
      AppMessage::error(*self, "Não deu para verificar agora. Tente de novo em alguns segundos.");
    }
    // Navigation may have destroyed the page in the meantime, so its lifetime is tested again
    // before its members are used.
    if (!alive) co_return;
    self->checking_ = false;
    self->rebuild();
  }(this, alive, service, feature));
}

// Asks the service for the admin bypass and, when granted, moves on to "/hoje". A refusal ends
// without any message.
void MaintenanceScreen::tryAdminExit() {
  auto alive = widgetLifetime(*this);
  spawn([](MaintenanceScreen* self, LifetimeObserver alive,
           MaintenanceService* service) -> Task<void> {
    bool ok = co_await service->tryAdminBypass();
    if (!ok || !alive) co_return;
    // Set before navigating, so that a later rebuild does not add a leave() of its own.
    self->state_->leaving = true;
    AppMessage::success(*self, "Saída de admin liberada até fechar o app.");
    self->nav_.go("/hoje");
  }(this, alive, state_->service));
}

// The widget is managed: the container it is added to owns and deletes it.
Gtk::Widget* makeMaintenanceScreen(const std::string& featureKey, PageNavigation nav) {
  return Gtk::make_managed<MaintenanceScreen>(maintenance_feature::fromKey(featureKey),
                                              std::move(nav));
}

}  // namespace pexaro
