#pragma once
// The mock-exam hub at "/simulations": what is running, the pending invites, the modes, this
// week's challenge and the history. Owns the hub controller, picks the desktop layout from a
// body of 980 pixels and the narrow one below, and reloads when the window comes back.

#include <memory>

#include <gtkmm/box.h>

#include "core/app/app_routes.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class Router;
class SimHubLayout;
class SimulationsHomeController;

class SimulationsScreen : public Gtk::Box {
 public:
  explicit SimulationsScreen(Router* router);
  ~SimulationsScreen() override;

  SimulationsHomeController& controller() { return *ctrl_; }
  bool desktopLayout() const { return desktop_; }
  SimHubLayout* layout() const { return layout_; }
  // The window came back to the foreground.
  void onResumed();
  // A page pushed over the hub closed.
  void onFront();
  // Body width from which the desktop layout shows.
  static constexpr int kDesktopBody = 980;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;

 private:
  void buildAppBar();
  void showLayout(bool desktop);
  void onWindowActive();

  Router* router_;
  std::unique_ptr<SimulationsHomeController> ctrl_;
  Gtk::Box appBarSlot_;
  Gtk::Box body_;
  SimHubLayout* layout_ = nullptr;
  bool desktop_ = false;
  bool hasLayout_ = false;
  bool wasActive_ = false;
  bool sawActive_ = false;
  sigc::connection active_, swap_;
};

// "/simulations".
void addSimulationsScreen(ScreenBuilders& screens);

}  // namespace pexaro
