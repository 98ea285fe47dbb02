#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

// What the shell reads of the maintenance, account-status, guardian and usage services. Those
// services install themselves here; until they do, the defaults say "nothing under maintenance,
// not suspended, no guardian controls, no limit".
class MaintenanceReadings : public ChangeNotifier {
 public:
  virtual bool isFullyDown() const { return false; }
  virtual bool isFeatureDown(std::string_view /*key*/) const { return false; }
  // The splash's start-up load; handles its own failures and time-outs.
  virtual Task<void> initializeOnSplash() { co_return; }
  virtual Task<void> refresh() { co_return; }
};

class AccountStatusReadings : public ChangeNotifier {
 public:
  virtual bool isSuspended() const { return false; }
  virtual Task<void> refresh(bool /*force*/) { co_return; }
  virtual void clear() {}
};

class GuardianReadings : public ChangeNotifier {
 public:
  // Unknown (none) keeps a teen out of the AI tutor; the default has no controls.
  virtual std::optional<bool> aiAllowed() const { return true; }
  virtual bool remindersAllowed() const { return true; }
  // The profile-details control of the controls in force; true with none.
  virtual bool profileDetailsAllowed() const { return true; }
  // A guardian is linked to the account.
  virtual bool supervised() const { return false; }
  virtual Task<void> refresh(bool /*force*/) { co_return; }
  virtual void clear() {}
};

class UsageReadings : public ChangeNotifier {
 public:
  virtual bool limitReached() const { return false; }
  virtual void sync() {}
  virtual void reset() {}
};

// The process-wide readings; install() replaces a default (kept for the process).
struct ShellReadings {
  static MaintenanceReadings& maintenance();
  static AccountStatusReadings& accountStatus();
  static GuardianReadings& guardian();
  static UsageReadings& usage();
  static void install(std::unique_ptr<MaintenanceReadings> r);
  static void install(std::unique_ptr<AccountStatusReadings> r);
  static void install(std::unique_ptr<GuardianReadings> r);
  static void install(std::unique_ptr<UsageReadings> r);
};

}  // namespace pexaro
