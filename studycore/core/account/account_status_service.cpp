/*
 * Keeps the last account status and refreshes it through backend calls, correcting the device
 * clock by the server's. refresh goes through a single flight into runRefresh, which stores the
 * parsed reply and the clock skew, arms a timer for the suspension's end and then notifies
 * listeners. The getters judge the stored status against now(), so a suspension can lapse without
 * a new reply. Acknowledgements and appeals make their own calls and follow a success with a
 * forced refresh, except for the return notice, which is only dropped locally.
 */
#include "core/account/account_status_service.h"

#include <chrono>

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/text/utf16.h"
#include "core/time/clock.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

namespace {

AccountStatusService* gAccountOverride = nullptr;

int64_t deviceNowMs() {
  return Clock::instance().nowMs();
}

constexpr int64_t kThrottleMs = 60'000;
constexpr int64_t kSignalSpacingMs = 5'000;
constexpr int64_t kBoundaryPadUs = 2'000'000;
constexpr int64_t kBoundaryMaxUs = 48LL * 3600 * 1'000'000;

bool successOf(const nlohmann::json& reply) {
  if (!reply.is_object()) return false;
  auto it = reply.find("success");
  return it != reply.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

AccountStatusService::Deps AccountStatusService::defaultDeps() {
  Deps d;
  d.currentUserId = []() -> std::optional<std::string> {
    // Without a client the user counts as signed out, so a refresh clears the state and ends
    // before it reaches the rpc below.
    if (!SupabaseClient::hasInstance()) return std::nullopt;
    auto user = SupabaseClient::instance().auth().currentUser();
    if (!user) return std::nullopt;
    return user->id;
  };
  d.rpc = [](std::string name, nlohmann::json params) {
    return SupabaseClient::instance().rpc(std::move(name), std::move(params));
  };
  return d;
}

AccountStatusService& AccountStatusService::instance() {
  if (gAccountOverride) return *gAccountOverride;
  // Allocated once and never deleted, so its destructor does not run at program exit.
  static AccountStatusService* service = new AccountStatusService(defaultDeps());
  return *service;
}

void AccountStatusService::setInstanceForTesting(AccountStatusService* service) {
  gAccountOverride = service;
}

AccountStatusService::AccountStatusService(Deps deps) : deps_(std::move(deps)) {}

// Coroutines copy the shared flag before they wait, so they can still read it once this object is
// gone and return without touching its members.
AccountStatusService::~AccountStatusService() {
  *alive_ = false;
}

int64_t AccountStatusService::now() const {
  return deviceNowMs() * 1000 + skewUs_;
}

std::optional<AccountSuspension> AccountStatusService::suspension() const {
  if (!status_ || !status_->suspension) return std::nullopt;
  if (!status_->suspension->isActiveAt(now())) return std::nullopt;
  return status_->suspension;
}

// An active suspension hides the warning, which shows again once the suspension lapses if the
// status still holds it.
std::optional<AccountWarning> AccountStatusService::warning() const {
  if (!status_ || suspension()) return std::nullopt;
  return status_->warning;
}

std::optional<AccountReturnNotice> AccountStatusService::returnNotice() const {
  if (!status_ || suspension()) return std::nullopt;
  return status_->returned;
}

Task<void> AccountStatusService::refresh(bool force) {
  // A refresh while one runs shares it, forced or not.
  std::function<Task<void>()> run = [this, force] { return runRefresh(force); };
  co_await pending_.run(0, std::move(run));
}

Task<void> AccountStatusService::runRefresh(bool force) {
  auto user = deps_.currentUserId ? deps_.currentUserId() : std::nullopt;
  if (!user) {
    clear();
    co_return;
  }
  if (userId_ != user) {
    status_.reset();
    userId_ = user;
  }
  int64_t t = deviceNowMs();
  if (!force && lastFetchMs_ && t - *lastFetchMs_ < kThrottleMs) co_return;
  // Set before the call, so a failed attempt also uses up the throttle window for unforced
  // refreshes.
  lastFetchMs_ = t;
  auto alive = alive_;
  try {
    int64_t t0 = deviceNowMs() * 1000;
    nlohmann::json params = nlohmann::json::object();
    nlohmann::json reply = co_await deps_.rpc("me_account_status", std::move(params));
    int64_t t1 = deviceNowMs() * 1000;
    // This check comes first after the wait because the later ones read members, which no longer
    // exist if the service was destroyed.
    if (!*alive) co_return;
    if (!reply.is_object()) co_return;
    if (userId_ != user) co_return;  // signed out or switched while waiting
    AccountStatus parsed = AccountStatus::fromJson(reply, t1);
    // The server is taken to have read its clock halfway through the call. With t0 = 1,000,000, t1
    // = 1,200,000 and a server time of 1,600,000, the midpoint is 1,100,000 and the skew 500,000,
    // so now() runs half a second ahead of the device.
    skewUs_ = parsed.nowUs - (t0 + (t1 - t0) / 2);
    status_ = std::move(parsed);
  } catch (const std::exception& e) {
    // The status held so far stays in place, and neither the timer nor the listeners are touched.
    debugLog("⚠️ AccountStatusService.refresh: {}", e.what());
    co_return;
  }
  scheduleBoundary();
  notifyListeners();
}

void AccountStatusService::scheduleBoundary() {
  boundary_.cancel();
  if (!status_ || !status_->suspension || !status_->suspension->endsAtUs) return;
  // The pad makes the timer fire after the end: with 10 s left it is set to 12 s. An end more than
  // 2 s past gives a negative delay and no timer, and one beyond 48 hours waits for a later
  // refresh to arm it.
  int64_t delayUs = (*status_->suspension->endsAtUs - now()) + kBoundaryPadUs;
  if (delayUs < 0 || delayUs > kBoundaryMaxUs) return;
  boundary_.start(std::chrono::milliseconds(delayUs / 1000), [this] {
    // Listeners are told before the refresh, since suspension() already turns empty by the clock
    // even if the backend cannot be reached. The refresh is forced to get past the throttle.
    notifyListeners();
    spawn(refresh(true));
  });
}

void AccountStatusService::clear() {
  boundary_.cancel();
  bool had = status_.has_value();
  status_.reset();
  userId_.reset();
  // Forgetting the fetch time lets the next sign-in load at once instead of being throttled.
  lastFetchMs_.reset();
  if (had) notifyListeners();
}

Task<bool> AccountStatusService::acknowledgeWarning(std::string warningId) {
  auto alive = alive_;
  try {
    nlohmann::json params = {{"p_warning_id", warningId}};
    nlohmann::json reply = co_await deps_.rpc("me_account_ack_warning", std::move(params));
    if (!*alive || !successOf(reply)) co_return false;
    // The status may have been replaced during the wait, so the id is compared again and a newer
    // warning is kept.
    if (status_ && status_->warning && status_->warning->id == warningId) {
      status_->warning.reset();
      notifyListeners();
    }
  } catch (const std::exception& e) {
    debugLog("⚠️ AccountStatusService.acknowledgeWarning: {}", e.what());
    co_return false;
  }
  spawn(refresh(true));
  co_return true;
}

Task<void> AccountStatusService::acknowledgeReturn() {
  // Dropped before the call so that it never shows twice in one run.
  if (status_ && status_->returned) {
    status_->returned.reset();
    notifyListeners();
  }
  try {
    nlohmann::json params = nlohmann::json::object();
    co_await deps_.rpc("me_account_ack_return", std::move(params));
  } catch (const std::exception& e) {
    debugLog("⚠️ AccountStatusService.acknowledgeReturn: {}", e.what());
  }
}

Task<std::optional<AppealSubmitError>> AccountStatusService::submitAppeal(std::string text) {
  std::string body = trimUnicode(text);
  // Counted in UTF-16 units after trimming, so an emoji outside the basic plane counts as two.
  // Lengths of 30 and 2000 pass; 29 and 2001 are refused without a call.
  std::size_t length = utf16Length(body);
  if (length < 30) co_return AppealSubmitError::tooShort;
  if (length > 2000) co_return AppealSubmitError::tooLong;
  auto alive = alive_;
  nlohmann::json reply;
  try {
    nlohmann::json params = {{"p_body", body}};
    reply = co_await deps_.rpc("me_account_appeal", std::move(params));
  } catch (const std::exception& e) {
    debugLog("⚠️ AccountStatusService.submitAppeal: {}", e.what());
    co_return AppealSubmitError::network;
  }
  // An empty object stands in for any other kind of reply, so the lookup of "error" below works
  // and the result ends as notAllowed.
  if (!reply.is_object()) reply = nlohmann::json::object();
  if (successOf(reply)) {
    // Awaited rather than spawned, so the caller resumes only after the refresh has ended. An
    // empty result means the appeal was accepted for sending.
    if (*alive) co_await refresh(true);
    co_return std::nullopt;
  }
  auto error = reply.find("error");
  std::string code = error != reply.end() && error->is_string() ? error->get<std::string>() : "";
  if (code == "body_too_short") co_return AppealSubmitError::tooShort;
  if (code == "body_too_long") co_return AppealSubmitError::tooLong;
  if (code == "not_suspended") co_return AppealSubmitError::notSuspended;
  co_return AppealSubmitError::notAllowed;
}

void AccountStatusService::onSuspendedResponse() {
  int64_t t = deviceNowMs();
  // Further signals within the spacing are dropped, not queued: after one at 0 s, another at 3 s
  // is ignored and one at 5 s goes through.
  if (lastSignalMs_ && t - *lastSignalMs_ < kSignalSpacingMs) return;
  lastSignalMs_ = t;
  spawn(refresh(true));
}

}  // namespace pexaro
