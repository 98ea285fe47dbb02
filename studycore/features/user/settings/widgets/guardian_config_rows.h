#pragma once
// The settings rows that follow the guardian status: the "Responsável" section (only for
// accounts that need or needed a guardian) and "Aparecer em rankings" with its guardian lock.

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class ConfigController;
class ConfigSwitch;
class GuardianStatusService;
class Router;

class GuardianConfigSection : public Gtk::Box {
 public:
  GuardianConfigSection(Router* router, double gapBelow, double scale,
                        GuardianStatusService* service = nullptr);
  ~GuardianConfigSection() override;

 private:
  void rebuild();
  Router* router_;
  double gap_, scale_;
  GuardianStatusService* service_;
  Subscription sub_;
  LifetimeToken lifetime_;
};

class RankingsPrivacyTile : public Gtk::Box {
 public:
  RankingsPrivacyTile(Router* router, ConfigController& controller, double scale,
                      GuardianStatusService* service = nullptr);
  ~RankingsPrivacyTile() override;
  // The controller's value changed: the switch follows it.
  void refreshValue();

 private:
  void rebuild();
  Router* router_;
  ConfigController& controller_;
  double scale_;
  GuardianStatusService* service_;
  ConfigSwitch* switch_ = nullptr;
  Subscription sub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
