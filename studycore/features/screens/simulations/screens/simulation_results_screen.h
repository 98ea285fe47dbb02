#pragma once
// "/simulations/results/<roomId>": one finished exam's result, revealed part by part: the hero
// with score and standing, the ENEM breakdown, the question strip and facts, and the next steps;
// a celebration for a high score and the streak sheet after the reveal. While a room withholds
// its results the student waits on the waiting-for-results screen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "features/screens/simulations/widgets/results/result_views.h"

namespace Gtk {
class Box;
}  // namespace Gtk

namespace pexaro {

class Router;
class SimulationCelebration;

class SimulationResultsScreen : public Gtk::EventBox {
 public:
  struct Options {
    // None: the app's services.
    std::optional<SimulationResultsController::Deps> deps;
    bool handedOff = false;
    ResultNextStepsActions nextSteps;
    ResultStripSources strip;
    std::function<void(const std::string&)> playSound;
    // Opens the share sheet; none leaves the tile without an action.
    std::function<void(Gtk::Widget& context, const SimulationResultModel&)> share;
  };
  SimulationResultsScreen(std::string roomId, Router* router, Options options);
  SimulationResultsScreen(std::string roomId, Router* router);
  ~SimulationResultsScreen() override;

  SimulationResultsController& controller() { return *controller_; }
  SimCelebrationController& celebrationController() { return celebration_; }
  SimulationCelebration& celebration() { return *overlay_; }
  bool desktopLayout() const { return desktop_; }
  // "Voltar" and the app bar's back: the mock-exam list.
  void goBack();
  // Where the mock-exam list lives in this build.
  static std::string hubLocation(Router* router);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  enum class BodyKind { none, loading, error, processing, desktop, mobile };
  void onControllerChanged();
  void rebuildBar();
  void rebuildBody();
  Gtk::Widget* buildLoading();
  Gtk::Widget* buildError(const std::string& code);
  Gtk::Widget* buildLayout(bool desktop);

  std::string roomId_;
  Router* router_;
  Options options_;
  SimCelebrationController celebration_;
  std::unique_ptr<SimulationResultsController> controller_;
  Gtk::Box* root_ = nullptr;
  Gtk::Box* barSlot_ = nullptr;
  Gtk::Box* body_ = nullptr;
  SimulationCelebration* overlay_ = nullptr;
  std::string barTitle_;
  BodyKind built_ = BodyKind::none;
  std::optional<SimulationResultModel> builtResult_;
  std::string builtError_;
  bool desktop_ = false;
  bool widthKnown_ = false;
  Subscription sub_;
  LifetimeToken lifetime_;
};

// The route's page builder ("/simulations/results/:roomId").
class RoutePage;
struct RouteState;
std::shared_ptr<RoutePage> simulationResultsPage(const RouteState& state, Router* router);

}  // namespace pexaro
