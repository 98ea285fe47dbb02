/*
 * Keeps the panel's state and runs each backend call as a coroutine that writes its result into
 * the shared fields and then wakes the listeners. load() fetches the summary, settles which
 * account is selected and goes on to loadDetail(); select() and the edits of an account end in one
 * of these two, so the view shows refetched data. The coroutines that touch fields after a wait
 * take a lifetime observer first, because the controller may be destroyed while a reply is
 * pending. A GuardianPanelException becomes error_ or a returned message, depending on whether a
 * load or an action failed.
 */
#include "features/guardian/controllers/guardian_panel_controller.h"

#include "core/auth/auth_service.h"
#include "features/guardian/services/guardian_panel_service.h"

namespace pexaro {

namespace {
Task<void> appSignOut() {
  AuthService auth;
  co_await auth.signOut();
}
}  // namespace

// A null service selects the shared instance. The reference is not owned, so a service passed in
// has to outlive the controller.
GuardianPanelController::GuardianPanelController(GuardianPanelService* service,
                                                 std::function<Task<void>()> signOut)
    : service_(service ? *service : GuardianPanelService::instance()),
      signOut_(signOut ? std::move(signOut) : std::function<Task<void>()>(appSignOut)) {}

GuardianPanelController::~GuardianPanelController() {
  lifetime_.invalidate();
}

void GuardianPanelController::notify() {
  if (!disposed_) notifyListeners();
}

void GuardianPanelController::dispose() {
  disposed_ = true;
}

Task<void> GuardianPanelController::load() {
  auto alive = lifetime_.observer();
  // Without a summary this is a first load or its retry, and the view shows a spinner. A refresh
  // leaves the flag false, so the old summary stays on screen.
  loading_ = !me_.has_value();
  error_.reset();
  notify();
  std::optional<GuardianMe> fetched;
  try {
    fetched = co_await service_.fetchMe();
  } catch (const GuardianPanelException& e) {
    if (!alive) co_return;
    error_ = e.message();
    loading_ = false;
    notify();
    co_return;
  }
  if (!alive) co_return;
  me_ = std::move(fetched);
  // A selection survives only if the new list still holds it. With B selected, a reply listing
  // just A moves the selection to A.
  if (!me_->teens.empty()) {
    bool kept = false;
    for (const auto& t : me_->teens)
      if (selectedTeenId_ && t.teenId == *selectedTeenId_) kept = true;
    if (!kept) selectedTeenId_ = me_->teens.front().teenId;
  } else {
    selectedTeenId_.reset();
    detail_.reset();
  }
  loading_ = false;
  notify();
  // Awaited here, so load() completes only after the detail request has finished too.
  if (selectedTeenId_) co_await loadDetail(*selectedTeenId_);
}

Task<void> GuardianPanelController::loadDetail(std::string teenId) {
  auto alive = lifetime_.observer();
  notify();
  bool reload = false;
  try {
    GuardianTeenDetail d = co_await service_.fetchTeen(teenId);
    if (!alive) co_return;
    // A late reply for an account no longer selected never replaces the one on screen.
    if (selectedTeenId_ == teenId) detail_ = std::move(d);
  } catch (const GuardianPanelException& e) {
    if (!alive) co_return;
    error_ = e.message();
    reload = e.error() == "link_not_found";
  }
  // co_await is not allowed inside a catch handler, so the flag carries the decision out. load()
  // clears error_, so the message stored above gives way to the fresh summary.
  if (reload) {
    co_await load();
    if (!alive) co_return;
  }
  notify();
}

Task<void> GuardianPanelController::select(std::string teenId) {
  if (selectedTeenId_ == teenId) co_return;
  selectedTeenId_ = teenId;
  // Dropped before notify(), so listeners never see the new selection paired with the previous
  // account's detail.
  detail_.reset();
  notify();
  co_await loadDetail(teenId);
}

Task<std::optional<std::string>> GuardianPanelController::setControl(std::string key,
                                                                     nlohmann::json value) {
  // One change runs at a time. A call refused here sends nothing and returns no message.
  if (!detail_ || busyControl_) co_return std::nullopt;
  auto alive = lifetime_.observer();
  // Copied before the wait, because select() or a reload may replace detail_ meanwhile.
  const std::string teenId = detail_->teenId;
  busyControl_ = key;
  notify();
  std::optional<std::string> failure;
  std::exception_ptr other;
  try {
    // The request holds just the edited control: key "allow_ai" with true gives {"allow_ai":
    // true}.
    nlohmann::json change{{key, value}};
    GuardianControls c = co_await service_.updateControls(teenId, std::move(change));
    if (alive && detail_) detail_ = detail_->copyWith(c);
  } catch (const GuardianPanelException& e) {
    failure = e.message();
  } catch (...) {
    // Held back until the busy mark is cleared and the detail refetched, then rethrown to the
    // caller.
    other = std::current_exception();
  }
  if (!alive) co_return failure;
  busyControl_.reset();
  notify();
  // After every change the panel shows what the backend holds, history entry included.
  if (detail_) co_await loadDetail(teenId);
  if (other) std::rethrow_exception(other);
  co_return failure;
}

Task<std::pair<std::optional<std::string>, bool>> GuardianPanelController::setBirthDate(int month,
                                                                                        int year) {
  if (!detail_) co_return std::pair<std::optional<std::string>, bool>{std::nullopt, false};
  auto alive = lifetime_.observer();
  const std::string teenId = detail_->teenId;
  bool ended = false;
  try {
    ended = co_await service_.setTeenBirthDate(teenId, month, year);
  } catch (const GuardianPanelException& e) {
    co_return std::pair<std::optional<std::string>, bool>{e.message(), false};
  }
  if (!alive) co_return std::pair<std::optional<std::string>, bool>{std::nullopt, ended};
  // An ended link drops the selection and load() picks another account; otherwise refetching this
  // account's detail is enough.
  if (ended) {
    selectedTeenId_.reset();
    detail_.reset();
    co_await load();
  } else {
    co_await loadDetail(teenId);
  }
  co_return std::pair<std::optional<std::string>, bool>{std::nullopt, ended};
}

Task<std::optional<std::string>> GuardianPanelController::endLink() {
  if (!detail_) co_return std::nullopt;
  auto alive = lifetime_.observer();
  const std::string teenId = detail_->teenId;
  try {
    co_await service_.endLink(teenId);
  } catch (const GuardianPanelException& e) {
    co_return e.message();
  }
  if (!alive) co_return std::nullopt;
  selectedTeenId_.reset();
  detail_.reset();
  co_await load();
  co_return std::nullopt;
}

Task<std::optional<std::string>> GuardianPanelController::rename(std::string name) {
  auto alive = lifetime_.observer();
  try {
    co_await service_.updateName(name);
  } catch (const GuardianPanelException& e) {
    co_return e.message();
  }
  // A failure of this reload lands in error_; the returned message speaks only for the rename
  // itself.
  if (alive) co_await load();
  co_return std::nullopt;
}

Task<std::optional<std::string>> GuardianPanelController::deleteAccount() {
  try {
    co_await service_.deleteAccount();
  } catch (const GuardianPanelException& e) {
    co_return e.message();
  }
  // Reached only once the deletion succeeded; a GuardianPanelException above leaves the guardian
  // signed in.
  co_await signOut_();
  co_return std::nullopt;
}

Task<void> GuardianPanelController::signOut() {
  co_await signOut_();
}

}  // namespace pexaro
