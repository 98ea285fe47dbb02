/*
 * Gives the suspension page one object to listen to, drawn from the account service, and keeps
 * refresh and sign-out from running twice at once. Service changes and the one-second timer both
 * end in notifyListeners(), which carries no data, so the listener reads the getters again. The
 * coroutines copy the shared alive_ flag, which the destructor clears, and test it after each
 * co_await before touching a member.
 */
#include "features/screens/account_suspended/account_suspended_controller.h"

#include "core/account/account_status_service.h"

namespace pexaro {

AccountSuspendedController::AccountSuspendedController(AccountStatusService& service,
                                                       std::function<Task<void>()> signOut)
    : service_(service), signOutAction_(std::move(signOut)) {
  sub_ = service_.addListener([this] {
    if (disposed_) return;
    retick();
    notifyListeners();
  });
  retick();
}

AccountSuspendedController::~AccountSuspendedController() {
  *alive_ = false;
}

void AccountSuspendedController::retick() {
  // Any status change can add or remove the end date, so the timer is matched to it here; one
  // already running keeps its rhythm.
  bool wants = suspension() && suspension()->endsAtUs;
  if (wants && !ticker_.isActive())
    ticker_.startPeriodic(std::chrono::seconds(1), [this] {
      if (!disposed_) notifyListeners();
    });
  if (!wants) ticker_.cancel();
}

std::optional<AccountSuspension> AccountSuspendedController::suspension() const {
  const auto& st = service_.status();
  if (!st) return std::nullopt;
  return st->suspension;
}

AppealState AccountSuspendedController::appeal() const {
  const auto& st = service_.status();
  return st ? st->appeal : AppealState{};
}

int64_t AccountSuspendedController::now() const {
  return service_.now();
}

std::optional<int64_t> AccountSuspendedController::remaining() const {
  auto s = suspension();
  if (!s) return std::nullopt;
  return s->remainingAt(now());
}

Task<void> AccountSuspendedController::refresh() {
  if (refreshing_) co_return;
  refreshing_ = true;
  notifyListeners();
  auto alive = alive_;
  co_await service_.refresh(true);  // never fails
  if (!*alive) co_return;
  refreshing_ = false;
  if (!disposed_) notifyListeners();
}

Task<void> AccountSuspendedController::signOut() {
  if (signingOut_ || !signOutAction_) co_return;
  signingOut_ = true;
  notifyListeners();
  auto alive = alive_;
  // The error waits until the busy flag is cleared and listeners know, then goes on to the caller.
  std::exception_ptr error;
  try {
    co_await signOutAction_();
  } catch (...) {
    error = std::current_exception();
  }
  if (!*alive) co_return;
  signingOut_ = false;
  if (!disposed_) notifyListeners();
  if (error) std::rethrow_exception(error);
}

void AccountSuspendedController::dispose() {
  disposed_ = true;
  ticker_.cancel();
  sub_.reset();
}

}  // namespace pexaro
