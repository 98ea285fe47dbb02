#pragma once
// What the hub's views start from anywhere on the hub: open an item, delete a finished exam,
// start the weekly challenge, open the dashboard, configure a new exam or a mode, or have the AI
// tutor set one up. Each checks after every wait that its view is still shown before it
// navigates or shows a toast.

#include <functional>
#include <string>

#include "core/async/task.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/models/simulation_room_config.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class Router;
class SimulationsHomeController;

class SimHomeActions {
 public:
  // The router the actions navigate with; the app's unless a test gives its own.
  static Router*& router();
  // Sees every navigation ("go:" or "push:" and the location) before the router does; true
  // takes it over (a walk checking a destination whose screen is not in this build).
  static std::function<bool(const std::string&)>& navigationObserver();

  static void dashboard(Gtk::Widget& context);
  static void newSimulation(Gtk::Widget& context);
  static void openMode(Gtk::Widget& context, SimulationMode mode);
  static void openInvite(Gtk::Widget& context, const RoomInvite& invite);
  // Running exams replace the location; finished ones push their history.
  static Task<void> open(Gtk::Widget& context, SimulationListItem item);
  static Task<void> startWeekly(Gtk::Widget& context, SimulationsHomeController& controller,
                                WeeklyChallenge challenge);
  // Confirms, then deletes a finished solo exam; true when it was deleted.
  static Task<bool> remove(Gtk::Widget& context, SimulationListItem item);
  // The AI tutor's chat, opened with "Monta um simulado pra mim" as its first message.
  static void createWithAi(Gtk::Widget& context);

  static void go(const std::string& location);
  static void push(const std::string& location);
};

}  // namespace pexaro
