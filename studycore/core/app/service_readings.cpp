/*
 * Connects four singleton services to the interfaces the shell reads. The adapters keep no copy of
 * a service's state: queries and commands go straight to its instance(), and a subscription relays
 * its change notices to the adapter's own listeners. installServiceReadings() hands one of each to
 * ShellReadings in place of the defaults. Listeners added to a default are not carried over, so it
 * has to run before anything subscribes.
 */
#include "core/app/service_readings.h"

#include <memory>

#include "core/account/account_status_service.h"
#include "core/app/shell_readings.h"
#include "core/maintenance/maintenance_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"

namespace pexaro {

namespace {

// Each adapter forwards the service's change notices so the router re-runs its redirect.
class MaintenanceServiceReadings : public MaintenanceReadings {
 public:
  // The callback holds a raw this, so the adapter must keep its address; being owned through a
  // unique_ptr gives it that. The ChangeNotifier base is built before sub_, so it is ready when
  // the listener is added.
  MaintenanceServiceReadings()
      : sub_(MaintenanceService::instance().addListener([this] { notifyListeners(); })) {}
  bool isFullyDown() const override { return MaintenanceService::instance().isFullyDown(); }
  bool isFeatureDown(std::string_view key) const override {
    // A key that fromKey does not know reads as not down.
    auto f = maintenance_feature::fromKey(key);
    return f && MaintenanceService::instance().isFeatureDown(*f);
  }
  Task<void> initializeOnSplash() override {
    return MaintenanceService::instance().initializeOnSplash();
  }
  Task<void> refresh() override { return MaintenanceService::instance().refresh(); }

 private:
  Subscription sub_;
};

class AccountStatusServiceReadings : public AccountStatusReadings {
 public:
  AccountStatusServiceReadings()
      : sub_(AccountStatusService::instance().addListener([this] { notifyListeners(); })) {}
  bool isSuspended() const override { return AccountStatusService::instance().isSuspended(); }
  Task<void> refresh(bool force) override {
    return AccountStatusService::instance().refresh(force);
  }
  void clear() override { AccountStatusService::instance().clear(); }

 private:
  Subscription sub_;
};

class GuardianServiceReadings : public GuardianReadings {
 public:
  GuardianServiceReadings()
      : sub_(GuardianStatusService::instance().addListener([this] { notifyListeners(); })) {}
  // Passes the optional through unchanged, so that an unknown answer stays distinct from a
  // refusal.
  std::optional<bool> aiAllowed() const override {
    return GuardianStatusService::instance().aiAllowed();
  }
  bool remindersAllowed() const override {
    return GuardianStatusService::instance().remindersAllowed();
  }
  bool profileDetailsAllowed() const override {
    return GuardianStatusService::instance().profileDetailsAllowed();
  }
  bool supervised() const override { return GuardianStatusService::instance().supervised(); }
  Task<void> refresh(bool force) override {
    // Awaiting here keeps the return type Task<void> whatever the service's own task yields.
    co_await GuardianStatusService::instance().refresh(force);
  }
  void clear() override { GuardianStatusService::instance().clear(); }

 private:
  Subscription sub_;
};

class UsageTrackerReadings : public UsageReadings {
 public:
  UsageTrackerReadings()
      : sub_(UsageTracker::instance().addListener([this] { notifyListeners(); })) {}
  bool limitReached() const override { return UsageTracker::instance().limitReached(); }
  void sync() override { UsageTracker::instance().sync(); }
  void reset() override { UsageTracker::instance().reset(); }

 private:
  Subscription sub_;
};

}  // namespace

// The adapter's base class selects the install() overload. The four calls do not depend on each
// other's order, but each destroys the readings it replaces.
void installServiceReadings() {
  ShellReadings::install(std::make_unique<MaintenanceServiceReadings>());
  ShellReadings::install(std::make_unique<AccountStatusServiceReadings>());
  ShellReadings::install(std::make_unique<GuardianServiceReadings>());
  ShellReadings::install(std::make_unique<UsageTrackerReadings>());
}

}  // namespace pexaro
