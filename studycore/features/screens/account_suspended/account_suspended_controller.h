#pragma once
// State of the suspension page: the held case (even once ended), its appeal, a 1 s tick while the
// case has an end, and the busy flags of sign-out and refresh.

#include <functional>
#include <optional>

#include "core/account/account_status.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class AccountStatusService;

class AccountSuspendedController : public ChangeNotifier {
 public:
  AccountSuspendedController(AccountStatusService& service, std::function<Task<void>()> signOut);
  ~AccountSuspendedController() override;

  std::optional<AccountSuspension> suspension() const;
  AppealState appeal() const;
  int64_t now() const;
  std::optional<int64_t> remaining() const;
  bool signingOut() const { return signingOut_; }
  bool refreshing() const { return refreshing_; }

  Task<void> refresh();
  Task<void> signOut();
  void dispose();

 private:
  void retick();
  AccountStatusService& service_;
  std::function<Task<void>()> signOutAction_;
  Subscription sub_;
  Timer ticker_;
  bool disposed_ = false, signingOut_ = false, refreshing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pexaro
