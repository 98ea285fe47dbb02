#pragma once
// A thin strip above every page in the last five minutes before a window that closes what the
// user is looking at. It keeps its own timer, so the strip appears when the five minutes begin
// even when nothing else happens.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/maintenance/maintenance_models.h"

namespace pexaro {

class ChangeNotifier;
class MaintenanceService;

struct BannerRouting {
  std::function<std::string()> location;  // the router's current location
  ChangeNotifier* changes = nullptr;      // notifies on navigation
  std::function<std::optional<MaintenanceFeature>(const std::string&)> featureForLocation;
};

class MaintenanceCountdownBanner : public Gtk::Box {
 public:
  MaintenanceCountdownBanner(Gtk::Widget& child, BannerRouting routing,
                             MaintenanceService* service = nullptr);
  ~MaintenanceCountdownBanner() override;

  std::optional<MaintenanceWindow> imminentWindow() const;
  bool showingStrip() const;
  std::string stripText() const;

 private:
  struct State;
  void refresh();
  std::unique_ptr<State> state_;
};

}  // namespace pexaro
