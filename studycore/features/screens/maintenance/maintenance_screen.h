#pragma once
// The page shown while the whole app ("/manutencao") or one feature ("/manutencao/:feature") is
// closed: what is closed and until when, a countdown, a re-check, a contact link. It leaves by
// itself when the window is over.

#include <memory>
#include <optional>

#include <gtkmm/overlay.h>

#include "core/maintenance/maintenance_models.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

class MaintenanceService;

class MaintenanceScreen : public Gtk::Overlay {
 public:
  MaintenanceScreen(std::optional<MaintenanceFeature> feature, PageNavigation nav,
                    MaintenanceService* service = nullptr);
  ~MaintenanceScreen() override;

  bool isFull() const { return !feature_; }
  bool checking() const { return checking_; }
  // System back: refused for the whole app, leaves a closed feature.
  bool handleBack();
  void retry();
  void tryAdminExit();

 private:
  struct State;
  void rebuild();
  void tick();
  std::optional<MaintenanceFeature> feature_;
  PageNavigation nav_;
  bool checking_ = false;
  std::unique_ptr<State> state_;
};

// Route builder for "/manutencao" and "/manutencao/:feature" (an unknown key is the whole app).
Gtk::Widget* makeMaintenanceScreen(const std::string& featureKey, PageNavigation nav);

}  // namespace pexaro
