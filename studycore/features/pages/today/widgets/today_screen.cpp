/*
 * Joins the Today controller to the widgets. A change in the controller queues one idle update,
 * which reads one snapshot and gives it to the layout on screen and to the celebration overlay.
 * Control runs the other way through the closures in `actions_`, which the layouts receive and
 * which end in the router or the controller. No layout exists before the first size allocation,
 * and updates until then do nothing. The coroutines that wait for another screen hold a lifetime
 * observer and test it before they touch this screen again.
 */
#include "features/pages/today/widgets/today_screen.h"

#include <glibmm/main.h>

#include <map>
#include <memory>

#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/streak_service.h"
#include "core/user/user_avatar_widget.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/streak_level_up.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/widgets/today_layouts.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

namespace {

StreakCelebration screenCelebrationOf(const StreakResult& r) {
  StreakCelebration c;
  switch (r.status) {
    case StreakUpdateStatus::updated:
      c.status = StreakOutcome::updated;
      break;
    case StreakUpdateStatus::reset:
      c.status = StreakOutcome::reset;
      break;
    case StreakUpdateStatus::alreadyUpdated:
      c.status = StreakOutcome::alreadyUpdated;
      break;
  }
  c.newStreak = static_cast<int>(r.newStreak);
  c.xpGained = static_cast<int>(r.xpGained);
  c.hasBonus = r.hasBonus;
  c.bonusValue = static_cast<int>(r.bonusValue);
  return c;
}

}  // namespace

TodayScreen::TodayScreen(Deps deps) : deps_(std::move(deps)) {
  set_name("today-screen");
  set_visible_window(true);
  override_background_color(Gdk::RGBA("#1A1A1A"));
  controller_ = deps_.makeController ? deps_.makeController() : std::make_unique<TodayController>();
  bindActions();
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  // Both layouts may live in the stack at once. Without this the hidden wide one would still count
  // in the width request and keep the page from getting narrow.
  stack_.set_hhomogeneous(false);
  celebration_ = Gtk::make_managed<CelebrationOverlay>(
      stack_, false, "triumph", [this] { controller_->dashboard().consumeQodCelebration(); });
  add(*celebration_);
  subscription_ = controller_->addListener([this] { scheduleUpdate(); });
  show_all();
}

// Invalidating comes first, so that suspended coroutines and a queued layout switch find the
// screen gone. The idle callback captures `this` and must be disconnected, and the subscription
// ends before `dispose()` so that no notification from there schedules an update.
TodayScreen::~TodayScreen() {
  lifetime_.invalidate();
  pending_.disconnect();
  subscription_.reset();
  controller_->dispose();
}

TodayLayout* TodayScreen::layout() const {
  // `wide_` is false from the start, so it can't tell "narrow" from "not chosen yet"; `chosen_`
  // does.
  if (!chosen_) return nullptr;
  return wide_ ? wideLayout_ : narrowLayout_;
}

void TodayScreen::bindActions() {
  Router* router = deps_.router;
  // The route table is fixed for the run: each location is looked up once.
  auto known = std::make_shared<std::map<std::string, bool>>();
  // The map sits behind a shared pointer, so copies of this closure fill and read one cache.
  // Without a router no location counts as open, and that answer is not cached.
  actions_.canOpen = [router, known](const std::string& location) {
    if (!router) return false;
    auto it = known->find(location);
    if (it != known->end()) return it->second;
    const bool exists = router->resolve(location, {}).error.empty();
    known->emplace(location, exists);
    return exists;
  };
  actions_.openStep = [this](const TodayStep& step) { openStep(step); };
  actions_.openProfile = [router] {
    if (router) router->go("/eu");
  };
  actions_.openAiChat = [router] {
    if (router) router->push("/ai-chat");
  };
  actions_.openNews = [router] {
    if (router) router->push("/noticias-e-avisos");
  };
  actions_.openLeague = [router] {
    if (router) router->go("/liga");
  };
  actions_.openCalendar = [router] {
    if (router) router->push("/calendario-olimpico");
  };
  actions_.openEvent = [this, router](const TodayEvent& event) {
    if (!router) return;
    if (auto route = todayEventRoute(event.slug, actions_.canOpen)) router->push(*route);
  };
  actions_.openStreak = [this] { openStreak(); };
  actions_.practice = [this] { push("/questions"); };
  actions_.openSearch = [this] {
    if (deps_.openPalette) deps_.openPalette(*this);
  };
  actions_.refreshPage = [this] { spawn(controller_->refresh()); };
}

void TodayScreen::setActive(bool active) {
  // Only a change from false to true revalidates. `active_` starts as true, so the calls true,
  // false, true, true revalidate once, at the third.
  const bool turnedOn = active && !active_;
  active_ = active;
  if (turnedOn) {
    ++revalidations_;
    spawn(controller_->revalidate());
  }
}

void TodayScreen::scheduleUpdate() {
  // Several notifications before the idle callback runs end in one update. The callback returns
  // false, which removes it, so a later notification can queue the next.
  if (pending_.connected()) return;
  // Ahead of the next frame: at the default idle priority a busy loop of frames and timers
  // could hold the page back on an old plan, which Enter would then start.
  pending_ = Glib::signal_idle().connect(
      [this] {
        applyUpdate();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void TodayScreen::refreshNow() {
  pending_.disconnect();
  applyUpdate();
}

void TodayScreen::applyUpdate() {
  if (!chosen_) return;
  const TodaySnapshot snapshot = controller_->snapshot();
  if (TodayLayout* l = layout()) l->update(snapshot);
  celebration_->update(controller_->dashboard().qodCelebration());
}

void TodayScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  const bool wide = todayWideLayout(allocation.get_width());
  if (chosen_ && wide == wide_) return;
  if (!chosen_) {
    // The first layout is made at once and given this same allocation, so the first frame
    // already shows the page. Added inside the allocation, it would otherwise stay unplaced (a
    // blank page) until the window changed: the resize it asks for from here is lost.
    chooseLayout(wide);
    Gtk::EventBox::on_size_allocate(allocation);
    return;
  }
  auto alive = lifetime_.observer();
  // The switch waits until this allocation is over, and by then the screen may be gone, hence the
  // observer. When several switches are queued for the same width class, `chooseLayout` returns
  // early on the repeats.
  beforeNextFrame([this, alive, wide] {
    if (alive) chooseLayout(wide);
  });
}

void TodayScreen::chooseLayout(bool wide) {
  if (chosen_ && wide == wide_) return;
  chosen_ = true;
  wide_ = wide;
  // A reference to the member pointer, so the creation below fills it. Each layout is made once
  // and stays in the stack for later switches.
  TodayLayout*& slot = wide ? wideLayout_ : narrowLayout_;
  if (!slot) {
    auto refresh = [this]() -> Task<void> { return controller_->refresh(); };
    Gtk::Widget* avatar = nullptr;
    if (!wide) {
      const TodaySnapshot s = controller_->snapshot();
      UserAvatarOptions options;
      options.showBorder = true;
      options.borderColor = palette::kAccentGold;
      options.borderWidth = 1.5;
      avatar = Gtk::make_managed<UserAvatarWidget>(s.userId, s.firstName, 40, options);
    }
    slot = Gtk::make_managed<TodayLayout>(wide, actions_, refresh, avatar);
    stack_.add(*slot, wide ? "wide" : "narrow");
    slot->show();
  }
  // Updates reach only the layout on screen, so one that was hidden may hold an old plan and is
  // refreshed before it shows.
  slot->update(controller_->snapshot());
  stack_.set_visible_child(*slot);
}

void TodayScreen::push(const std::string& route, std::any extra) {
  if (!deps_.router) return;
  spawn(pushThenRefresh(this, lifetime_.observer(), route, std::move(extra)));
}

// Static, with the strings taken by value: the coroutine's frame keeps its own copies while the
// other screen is open, and `self` may be used after the wait only if `alive` holds. The next
// action is invalidated before `revalidate()`, so the reload comes after the old one was dropped.
Task<void> TodayScreen::pushThenRefresh(TodayScreen* self, LifetimeObserver alive,
                                        std::string route, std::any extra) {
  PushResult result = self->deps_.router->push(route, std::move(extra));
  co_await result;
  if (!alive) co_return;
  // What was done over there (a session, an exam, a review) shows at once.
  if (self->deps_.invalidateNextAction) self->deps_.invalidateNextAction();
  co_await self->controller_->revalidate();
}

// An unanswered question of the day takes its own path, because its return may bring a
// celebration; that path passes no extra. An answered one opens like the other steps, and a step
// without an extra passes an empty `any`.
void TodayScreen::openStep(const TodayStep& step) {
  if (step.kind == TodayStepKind::qod && !step.done) {
    if (deps_.router) spawn(answerQod(this, lifetime_.observer(), step.route));
    return;
  }
  std::any extra;
  if (step.extra) extra = *step.extra;
  push(step.route, std::move(extra));
}

// The answer is rechecked before the pending streak celebration is taken. Each of the two waits
// can outlast the screen, so `alive` is tested after both.
Task<void> TodayScreen::answerQod(TodayScreen* self, LifetimeObserver alive, std::string route) {
  PushResult result = self->deps_.router->push(route);
  co_await result;
  if (!alive) co_return;
  co_await self->controller_->dashboard().recheckQodAnswer();
  if (!alive) co_return;
  if (auto pending = self->controller_->dashboard().takePendingStreakCelebration())
    StreakSheet::show(*self, screenCelebrationOf(*pending));
  // A right answer raised the celebration flag; the overlay plays it on the next update.
}

// Reuses the celebration sheet to show the current streak: only the status and the count are set,
// and XP and bonus keep their defaults.
void TodayScreen::openStreak() {
  StreakCelebration c;
  c.status = StreakOutcome::alreadyUpdated;
  c.newStreak = static_cast<int>(controller_->snapshot().streakDays);
  StreakSheet::show(*this, c, true);
}

}  // namespace pexaro
