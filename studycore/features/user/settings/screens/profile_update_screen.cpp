/*
 * Reuses the onboarding steps as a wizard that edits one section of the saved profile. The
 * constructor shows a spinner and spawns load(), which fills the controller with the saved answers
 * and then reveals the wizard; its finish button leads through complete() to save(). A load that
 * didn't complete blocks saving, and a successful save leaves the screen before the profile is
 * refreshed.
 */
#include "features/user/settings/screens/profile_update_screen.h"

#include <gtkmm/window.h>

#include "core/log/log.h"
#include "core/router/router.h"
#include "core/user/user_profile_service.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/onboarding/steps/choice_steps.h"
#include "features/user/onboarding/widgets/onboarding_kit.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "features/user/settings/profile_update_service.h"

namespace pexaro {

namespace {
Task<void> reloadProfile() {
  co_await UserProfileService::instance().refresh();
}
}  // namespace

ProfileUpdateScreen::ProfileUpdateScreen(Router* router, ProfileUpdateSection section)
    : router_(router) {
  set_name("profile-update-screen");
  auto owned = std::make_unique<ProfileUpdateController>(section);
  // Taken before ownership moves into the wizard's parts below. The steps and load() go on using
  // the controller through this pointer.
  ctrl_ = owned.get();

  OnboardingScreenParts parts;
  const auto& metas = OnboardingController::stepMetas();
  for (int step : ctrl_->visibleSteps()) {
    Gtk::Widget* page = nullptr;
    switch (step) {
      case 1:
        page = Gtk::make_managed<StateStep>(*ctrl_, false);
        break;
      case 2:
        page = Gtk::make_managed<OlympicsStep>(*ctrl_);
        break;
      case 3:
        page = Gtk::make_managed<ExperienceStep>(*ctrl_);
        break;
      case 4:
        page = Gtk::make_managed<GoalsStep>(*ctrl_);
        break;
      case 5:
        page = Gtk::make_managed<DailyTimeStep>(*ctrl_, false);
        break;
      // An unknown step still gets an empty page, so pages and steps keep equal lengths and page i
      // goes with step meta i.
      default:
        page = Gtk::make_managed<Gtk::Box>();
    }
    parts.pages.push_back(page);
    parts.steps.push_back(metas[static_cast<std::size_t>(step)]);
  }
  parts.controller = std::move(owned);
  parts.finishLabel = "Salvar";
  parts.complete = [this] { complete(); };

  OnboardingScreenHooks hooks;
  hooks.title = profileUpdateTitle(section);
  hooks.onClose = [this] {
    // Closing is refused while a save is running. With no page to go back to, the settings screen
    // is opened instead.
    if (saving_ || !router_) return;
    if (router_->canPop())
      router_->pop();
    else
      router_->go("/config");
  };
  wizard_ = Gtk::make_managed<OnboardingScreen>(std::move(hooks), std::move(parts));

  auto* waiting = Gtk::make_managed<Surface>();
  waiting->setPainter([](cairo_t* c, double, double) {
    canvas::setColour(c, onboarding_kit::kPage);
    cairo_paint(c);
  });
  auto* spinner = Gtk::make_managed<ArcSpinner>(32, 3, onboarding_kit::kGold);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  waiting->box().pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  add(*waiting, "loading");
  add(*wizard_, "wizard");
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  show_all();
  // Comes after show_all(), because a Gtk::Stack switches only to a child that is visible.
  set_visible_child("loading");
  spawn(load());
}

ProfileUpdateScreen::~ProfileUpdateScreen() {
  lifetime_.invalidate();
}

Task<void> ProfileUpdateScreen::load() {
  auto alive = lifetime_.observer();
  try {
    // The state and olympiad lists load together; the answers are applied after both.
    co_await whenAll(ctrl_->loadStates(), ctrl_->loadOlympics());
    // The screen may be destroyed during any wait, so the observer is checked after each one
    // before a member is touched.
    if (!alive) co_return;
    ProfileAnswersLoad load = co_await ProfileUpdateService::instance().loadForUpdate();
    if (!alive) co_return;
    loadComplete_ = load.complete;
    ctrl_->prePopulateFrom(load.answers);
  } catch (const std::exception& e) {
    debugLog("❌ ProfileUpdateScreen: {}", e.what());
  }
  // Also reached after an exception: the wizard opens anyway, and complete() refuses to save
  // unless loadComplete_ was set.
  if (!alive) co_return;
  loading_ = false;
  set_visible_child("wizard");
}

void ProfileUpdateScreen::complete() {
  if (saving_) return;
  if (!loadComplete_) {
    AppMessage::dismissAll();
    AppMessage::error(*this, "Não deu para carregar seu perfil. Feche e abra de novo.");
    return;
  }
  spawn(save());
}

Task<void> ProfileUpdateScreen::save() {
  auto alive = lifetime_.observer();
  saving_ = true;
  wizard_->setBusy(true);
  try {
    co_await ProfileUpdateService::instance().save(ctrl_->getFinalData());
  } catch (const std::exception& e) {
    debugLog("❌ ProfileUpdateScreen save: {}", e.what());
    if (!alive) co_return;
    AppMessage::error(*this, "Não deu para salvar. Tente de novo.");
    saving_ = false;
    wizard_->setBusy(false);
    co_return;
  }
  // saving_ stays true after success, so neither a second finish nor a close gets in before the
  // screen leaves.
  if (!alive) co_return;
  beforeNextFrame([this, alive] {
    if (!alive || !router_) return;
    OverlayHost* host = OverlayHost::of(*this);
    // Leaving the route may destroy this screen, so the host and router are copied to locals first
    // and nothing after the navigation uses a member.
    LifetimeObserver hostAlive = host ? widgetLifetime(*host) : LifetimeObserver{};
    Router* router = router_;
    if (router->canPop())
      router->pop(std::any(true));
    else
      router->go("/config");
    spawn(reloadProfile());
    if (host)
      beforeNextFrame([host, hostAlive] {
        if (hostAlive) AppMessage::success(*host, "Perfil atualizado!");
      });
  });
}

}  // namespace pexaro
