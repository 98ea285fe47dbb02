/*
 * Turns taps on the hub into navigations, and runs the flows that must wait for a reply first:
 * opening an item that needs its progress, starting a weekly challenge and deleting an exam. All
 * navigations here end in homeActionsNavigate, which offers them to the observer and then queues
 * them for the router. The coroutines take a lifetime token from a widget before they wait and
 * test it after each wait, because the widget they were started from may be destroyed meanwhile.
 */
#include "features/screens/simulations/widgets/home/sim_home_actions.h"

#include <any>

#include <glibmm/main.h>
#include <gtkmm/widget.h>

#include "core/app/my_app.h"
#include "core/models/json_kinds.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/controllers/sim_home_rules.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/home/sim_home_texts.h"

namespace pexaro {

namespace {

Router* homeActionsRouter() {
  Router* r = SimHomeActions::router();
  return r ? r : &appRouter();
}

// On the next turn: the tapped tile may belong to a page the navigation removes.
void homeActionsNavigate(bool replace, const std::string& location, std::any extra = {}) {
  // An empty std::function tests false, so without an observer this step is skipped. The observer
  // runs at once, in the caller's turn, and sees a string such as "push:/simulations/join/AB12"
  // but not `extra`.
  if (auto& observer = SimHomeActions::navigationObserver())
    if (observer((replace ? "go:" : "push:") + location)) return;
  Router* router = homeActionsRouter();
  // The lambda owns copies of the location and `extra`, since the caller's references are gone by
  // the time it runs. The router is the one chosen now, even if the slot changes before then.
  beforeNextFrame([router, replace, location, extra = std::move(extra)] {
    if (replace)
      router->go(location, extra);
    else
      router->push(location, extra);
  });
}

}  // namespace

// Returns a reference to the static slot, so assigning through the call replaces the router for
// later navigations; null means the app's own.
Router*& SimHomeActions::router() {
  static Router* r = nullptr;
  return r;
}

std::function<bool(const std::string&)>& SimHomeActions::navigationObserver() {
  static std::function<bool(const std::string&)> observer;
  return observer;
}

void SimHomeActions::go(const std::string& location) {
  homeActionsNavigate(true, location);
}
void SimHomeActions::push(const std::string& location) {
  homeActionsNavigate(false, location);
}

void SimHomeActions::dashboard(Gtk::Widget&) {
  push(kSimDashboardRoute);
}

void SimHomeActions::newSimulation(Gtk::Widget&) {
  push(kSimNewRoute);
}

void SimHomeActions::createWithAi(Gtk::Widget&) {
  // The std::any holds a Json, so whoever reads it has to cast to exactly that type.
  homeActionsNavigate(false, kSimAiChatRoute, Json{{"initialMessage", kSimAiExamRequest}});
}

void SimHomeActions::openMode(Gtk::Widget&, SimulationMode mode) {
  push(simModeRoute(mode));
}

void SimHomeActions::openInvite(Gtk::Widget&, const RoomInvite& invite) {
  push("/simulations/join/" + invite.code);
}

// The item is taken by value, so the coroutine keeps its own copy while it waits; `context` is
// only a reference, which is why its lifetime is watched. Only askProgress waits: the other kinds
// finish in the caller's turn.
Task<void> SimHomeActions::open(Gtk::Widget& context, SimulationListItem item) {
  const SimOpenStep step = simOpenStep(item);
  switch (step.kind) {
    case SimOpenStep::Kind::none:
      co_return;
    case SimOpenStep::Kind::go:
      go(step.route);
      co_return;
    case SimOpenStep::Kind::push:
      push(step.route);
      co_return;
    case SimOpenStep::Kind::askProgress:
      break;
  }
  auto alive = widgetLifetime(context);
  Gtk::Widget* view = &context;
  auto progress =
      co_await SimulationService::instance().getRoomProgress(item.navigableRoomId().value_or(""));
  if (!alive) co_return;
  // The progress reply decides the destination; no route at all means the item can't be opened,
  // and the user is told so.
  auto route = simRouteAfterProgress(item, progress);
  if (!route) {
    AppMessageOptions options;
    options.title = "Simulado indisponível";
    AppMessage::error(*view, "Não deu para abrir o simulado agora.", options);
    co_return;
  }
  go(*route);
}

Task<void> SimHomeActions::startWeekly(Gtk::Widget& context, SimulationsHomeController& controller,
                                       WeeklyChallenge challenge) {
  auto alive = widgetLifetime(context);
  Gtk::Widget* view = &context;
  auto result = co_await controller.startWeekly(challenge.track);
  if (!alive) co_return;
  // Success needs both an ok result and its data, because the room id for the route is read from
  // the data.
  if (result.ok() && result.data) {
    push("/simulations/room/" + result.data->roomId);
    co_return;
  }
  AppMessage::error(*view, toSimulationErrorMessage(result.error));
}

Task<bool> SimHomeActions::remove(Gtk::Widget& context, SimulationListItem item) {
  // The dialog and toasts belong to the window's overlay, not to the row: a refresh may rebuild
  // the rows while the call is out, and a toast waiting its turn would go with the old row.
  Gtk::Widget* host = OverlayHost::of(context);
  Gtk::Widget* view = host ? host : &context;
  auto alive = widgetLifetime(*view);
  CustomDialogConfig dialog;
  dialog.icon = simhome::kTrashIcon;
  dialog.iconColor = palette::kErrorRed;
  dialog.title = "Apagar este simulado?";
  dialog.subtitle =
      "Ele sai do seu histórico e dos seus gráficos, junto com as respostas. O XP que você "
      "ganhou continua com você. Não dá para desfazer.";
  dialog.primaryAction =
      DialogAction::returning("Apagar", std::any(true), simhome::kTrashIcon, true);
  dialog.secondaryAction = DialogAction::closing("Cancelar");
  const std::any answer = co_await CustomDialog::show(*view, std::move(dialog));
  if (!alive) co_return false;
  // The pointer form of any_cast gives null when the answer holds no bool, so only an explicit
  // true from the confirm button goes on to delete.
  const bool* yes = std::any_cast<bool>(&answer);
  if (!yes || !*yes) co_return false;
  auto result = co_await simDeleteFinished(SimulationService::instance(), item);
  // Once the view is gone the result is not looked at, so a false from here does not tell the
  // caller that the exam still exists.
  if (!alive) co_return false;
  if (!result.ok()) {
    AppMessage::error(*view, toSimulationErrorMessage(result.error));
    co_return false;
  }
  AppMessage::success(*view, "Simulado apagado.");
  co_return true;
}

}  // namespace pexaro
