#pragma once
// "Novo simulado" (/simulations/config): the student sets up a mock exam, alone or as a room,
// and creates it. The screen lays the form out from its configuration controller (one at a
// time, made anew when the question source switches) and reacts to the end of a creation.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "core/router/route_state.h"
#include "core/widgets/rebuild_region.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/controllers/simulation_config_rules.h"

namespace pexaro {

class Router;
class Surface;
class MaxWidthBox;
class WindowWidthWatch;
class ConfigModeSection;

struct SimulationConfigScreenDeps {
  Router* router = nullptr;
  // Makes the calls of each new controller; none: the app's services.
  std::function<SimulationConfigCalls()> calls;
};

class SimulationConfigScreen : public Gtk::Box {
 public:
  SimulationConfigScreen(SimulationConfigArgs args, SimulationConfigScreenDeps deps);
  ~SimulationConfigScreen() override;

  SimulationConfigController& controller() { return *ctrl_; }
  SimulationType type() const { return type_; }
  const SimulationConfigArgs& args() const { return args_; }
  // The cards of the form as last built, in order.
  const std::vector<ConfigCard>& cards() const { return built_; }
  bool wide() const { return wide_; }
  Surface* createButton() const { return button_; }
  ConfigModeSection* modeSection() const;
  // The room left for after a creation, once it is known.
  const std::optional<std::string>& createdRoomId() const { return createdRoomId_; }

  // Olympiad or ENEM: a new controller that keeps only the solo flag and the mode.
  void switchType(SimulationType type);
  // The route was opened again with another query: the screen starts over from it.
  void reopen(SimulationConfigArgs args);
  // Rebuilds the form and the bar now (tests; the screen itself waits for the next turn).
  void flush();

 private:
  std::unique_ptr<SimulationConfigController> newController(bool solo, SimulationMode mode);
  void replaceController(bool solo, SimulationMode mode);
  void onUpdate();
  void onCreatePressed();
  void buildForm(RebuildRegion::Builder& b);
  void buildBar();
  void applyWidth();
  void reportCreateError();
  // Where a created room is taken: its waiting room when that route exists; otherwise the
  // screen stays and shows the creation as done.
  void leaveForRoom(const std::string& roomId);

  SimulationConfigArgs args_;
  SimulationConfigScreenDeps deps_;
  SimulationType type_;
  std::unique_ptr<SimulationConfigController> ctrl_;
  Subscription listening_;
  int generation_ = 0;
  std::vector<ConfigCard> built_;
  bool wide_ = false;
  bool done_ = false;
  bool errorPending_ = false;
  std::optional<std::string> createdRoomId_;
  Gtk::ScrolledWindow scroller_;
  RebuildRegion* form_ = nullptr;
  MaxWidthBox* formCap_ = nullptr;
  Gtk::Box bar_{Gtk::ORIENTATION_VERTICAL};
  MaxWidthBox* buttonCap_ = nullptr;
  Surface* button_ = nullptr;
  Gtk::Box buttonSlot_{Gtk::ORIENTATION_VERTICAL};
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  sigc::connection barPending_;
  LifetimeToken lifetime_;
};

// The route's page: the screen reads "solo", "type", "mode", "rival" and "rival_name" from the
// query, and starts over when the route is opened again with another query.
PageBuilder simulationConfigPage(std::function<Router*()> router);

}  // namespace pexaro
