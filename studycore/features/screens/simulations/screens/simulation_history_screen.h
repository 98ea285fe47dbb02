#pragma once
// The mock-exam history: without a room id the dashboard over every finished exam (overview,
// content, rivals); with one, that exam's own performance and, when others took the room, the
// room's standings and answer key. Owns its two controllers and the tab index.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include "core/app/app_routes.h"
#include "core/notify/change_notifier.h"
#include "core/widgets/keys_across_remakes.h"

namespace pexaro {

class Router;
class SimulationAnalyticsController;
class SimulationHistoryController;
class WindowWidthWatch;

class SimulationHistoryScreen : public Gtk::Box {
 public:
  struct TabItem {
    std::string label;
    char32_t icon;
  };
  SimulationHistoryScreen(std::optional<std::string> roomId, Router* router);
  ~SimulationHistoryScreen() override;

  bool isDashboard() const { return !roomId_; }
  // The room's statistics are in and have at most one ranked member.
  bool isSolo() const;
  bool tabBarShown() const { return isDashboard() || !isSolo(); }
  const std::vector<TabItem>& tabs() const { return tabs_; }
  int index() const { return index_; }
  void selectTab(int index);
  // "Atualizar": every slot of the screen again, past the cache.
  void refresh();
  SimulationHistoryController& history() { return *history_; }
  SimulationAnalyticsController* analytics() { return analytics_.get(); }
  // Sees every location the tabs open, before the router does (walks check the links of screens
  // that are not in this build).
  static std::function<void(const std::string&)>& openObserver();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void build();
  void buildAppBar();
  void makeAppBar();
  void buildBody();
  Gtk::Widget* tabBar();
  void open(const std::string& location);

  std::optional<std::string> roomId_;
  Router* router_;
  std::unique_ptr<SimulationHistoryController> history_;
  std::unique_ptr<SimulationAnalyticsController> analytics_;
  std::vector<TabItem> tabs_;
  int index_ = 0;
  bool builtSolo_ = false;
  Gtk::Box appBarSlot_;
  Gtk::Box bodySlot_;
  // A tab chosen makes the bar anew: the keys stay on that tab.
  KeysAcrossRemakes barKeys_{appBarSlot_};
  Gtk::Stack* stack_ = nullptr;
  Subscription listener_;
  sigc::connection pending_;
};

// "/simulations/history" and "/simulations/history/:roomId".
void addSimulationHistoryScreens(ScreenBuilders& screens);

}  // namespace pexaro
