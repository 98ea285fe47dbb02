/*
 * Joins the Practice controller to the page layout that fits the current width. A controller
 * change goes to scheduleUpdate, which waits for the next frame, and then to applyUpdate, which
 * gives the fresh snapshot to the chosen layout only. Layouts are made on first need and kept, so
 * a hidden one can hold old data until chooseLayout updates it. Taps come back through the actions
 * record, and work that finishes later checks the lifetime token before it touches the screen.
 */
#include "features/pages/practice/widgets/practice_screen.h"

#include <glibmm/main.h>

#include <map>

#include "core/router/router.h"
#include "core/widgets/interaction.h"
#include "features/pages/practice/controllers/practice_controller.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

PracticeScreen::PracticeScreen(Deps deps) : deps_(std::move(deps)) {
  set_name("practice-screen");
  set_visible_window(true);
  override_background_color(Gdk::RGBA("#1A1A1A"));
  Router* router = deps_.router;
  // The route table is fixed for the run: each location is looked up once.
  auto known = std::make_shared<std::map<std::string, bool>>();
  // Copies of this function share one cache through the pointer. Without a router no location can
  // be opened.
  canOpen_ = [router, known](const std::string& location) {
    if (!router) return false;
    auto it = known->find(location);
    if (it != known->end()) return it->second;
    const bool exists = router->resolve(location, {}).error.empty();
    known->emplace(location, exists);
    return exists;
  };
  // Must come after canOpen_ is set, because it copies that function and calls it at once.
  bindActions();
  controller_ = deps_.makeController
                    ? deps_.makeController()
                    : std::make_unique<PracticeController>(PracticeSources::production(canOpen_));
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  // A homogeneous stack asks for the width of its widest child, even a hidden one, so the wide
  // layout would keep the window from shrinking.
  stack_.set_hhomogeneous(false);
  add(stack_);
  subscription_ = controller_->addListener([this] { scheduleUpdate(); });
  show_all();
}

PracticeScreen::~PracticeScreen() {
  // Invalidated first, so that a coroutine or frame callback that runs later finds the screen
  // gone.
  lifetime_.invalidate();
  pending_.disconnect();
  subscription_.reset();
  controller_->dispose();
}

PracticeLayout* PracticeScreen::layout() const {
  if (!chosen_) return nullptr;
  return wide_ ? wideLayout_ : narrowLayout_;
}

void PracticeScreen::bindActions() {
  Router* router = deps_.router;
  auto canOpen = canOpen_;
  actions_.onOpen = [this](const std::string& route) {
    if (deps_.router) spawn(openThenRefresh(this, lifetime_.observer(), route));
  };
  actions_.onSearch = [this] {
    if (deps_.openPalette) deps_.openPalette(*this);
  };
  actions_.onEvent = [router, canOpen](const TodayEvent& event) {
    if (!router) return;
    if (auto route = todayEventRoute(event.slug, canOpen)) router->push(*route);
  };
  if (canOpen("/calendario-olimpico"))
    actions_.onCalendar = [router] { router->push("/calendario-olimpico"); };
  // Without this route the action stays empty, and the narrow layout then shows its events title
  // without a link.
  if (canOpen("/olimpiadas")) actions_.onOlympiads = [router] { router->push("/olimpiadas"); };
}

// The screen can be destroyed while the pushed page is open. The route is therefore held by value,
// and alive is tested before self is used again.
Task<void> PracticeScreen::openThenRefresh(PracticeScreen* self, LifetimeObserver alive,
                                           std::string route) {
  PushResult result = self->deps_.router->push(route);
  co_await result;
  if (!alive) co_return;
  ++self->returns_;
  co_await self->controller_->onReturnedFrom(route);
}

void PracticeScreen::setActive(bool active) {
  // active_ starts as true, so only a return after setActive(false) revalidates.
  const bool turnedOn = active && !active_;
  active_ = active;
  if (turnedOn) {
    ++revalidations_;
    spawn(controller_->revalidate());
  }
}

void PracticeScreen::scheduleUpdate() {
  // Several changes before one frame share a single update.
  if (pending_.connected()) return;
  pending_ = beforeNextFrame([this] { applyUpdate(); });
}

void PracticeScreen::refreshNow() {
  pending_.disconnect();
  applyUpdate();
}

void PracticeScreen::applyUpdate() {
  if (PracticeLayout* l = layout()) l->update(controller_->snapshot());
}

void PracticeScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  const bool wide = practiceWideLayout(allocation.get_width());
  if (chosen_ && wide == wide_) return;
  if (!chosen_) {
    // The first layout is made at once and given this same allocation, so the first frame
    // already shows the page.
    chooseLayout(wide);
    Gtk::EventBox::on_size_allocate(allocation);
    return;
  }
  // Adding or switching children during an allocation would ask for a new layout in the middle of
  // this one. The connection is not kept, so alive guards the callback instead.
  auto alive = lifetime_.observer();
  beforeNextFrame([this, alive, wide] {
    if (alive) chooseLayout(wide);
  });
}

void PracticeScreen::chooseLayout(bool wide) {
  // Checked again because several allocations may have queued the same switch before the frame
  // came.
  if (chosen_ && wide == wide_) return;
  chosen_ = true;
  wide_ = wide;
  PracticeLayout*& slot = wide ? wideLayout_ : narrowLayout_;
  if (!slot) {
    slot = Gtk::make_managed<PracticeLayout>(wide, actions_);
    stack_.add(*slot, wide ? "wide" : "narrow");
    slot->show();
  }
  // Updated before it becomes visible, as a layout that was hidden has missed the changes since.
  slot->update(controller_->snapshot());
  stack_.set_visible_child(*slot);
}

}  // namespace pexaro
