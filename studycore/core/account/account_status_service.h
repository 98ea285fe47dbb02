#pragma once
// Holds the signed-in account's suspension, warning, return notice and appeal state, read on a
// server-corrected clock. No polling: start-up, sign-in, foreground returns, the suspension's end
// and the 403 hook are what refresh it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/account/account_status.h"
#include "core/async/single_flight.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class AccountStatusService : public ChangeNotifier {
 public:
  struct Deps {
    std::function<std::optional<std::string>()> currentUserId;
    std::function<Task<nlohmann::json>(std::string name, nlohmann::json params)> rpc;
  };

  static AccountStatusService& instance();
  static void setInstanceForTesting(AccountStatusService* service);
  static Deps defaultDeps();

  explicit AccountStatusService(Deps deps);
  ~AccountStatusService() override;

  int64_t now() const;  // device UTC time plus the skew, microseconds
  int64_t skewUs() const { return skewUs_; }
  // The held status as received, the ended case included (the suspension screen reads it).
  const std::optional<AccountStatus>& status() const { return status_; }
  const std::optional<std::string>& userId() const { return userId_; }

  std::optional<AccountSuspension> suspension() const;  // only while active
  bool isSuspended() const { return suspension().has_value(); }
  std::optional<AccountWarning> warning() const;
  std::optional<AccountReturnNotice> returnNotice() const;

  // Never fails; concurrent calls share one backend call.
  Task<void> refresh(bool force = false);
  void clear();
  Task<bool> acknowledgeWarning(std::string warningId);
  Task<void> acknowledgeReturn();
  Task<std::optional<AppealSubmitError>> submitAppeal(std::string text);
  // A 403 naming "account_suspended" was seen somewhere: one forced refresh per 5 s at most.
  void onSuspendedResponse();

 private:
  Task<void> runRefresh(bool force);
  void scheduleBoundary();

  Deps deps_;
  std::optional<AccountStatus> status_;
  std::optional<std::string> userId_;
  int64_t skewUs_ = 0;
  std::optional<int64_t> lastFetchMs_;
  std::optional<int64_t> lastSignalMs_;
  SingleFlight<int, void> pending_;
  Timer boundary_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
