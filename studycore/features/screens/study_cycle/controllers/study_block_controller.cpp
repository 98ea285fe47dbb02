/*
 * Mirrors the service's blocks and agenda and sends block actions through one guard. The service's
 * notifiers replace blocks_ and today_; actions never write them, and keep only their own reply
 * and their failure. guard() admits one action at a time, and the doComplete(), doSkip() and
 * doCheckin() coroutines wrap the calls whose reply is kept. Code that resumes after an await
 * checks a lifetime observer before it touches a member, since the controller may be gone by then.
 */
#include "features/screens/study_cycle/controllers/study_block_controller.h"

#include <cmath>

#include "core/log/log.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"

namespace pexaro {

namespace {

// Drops the value so that typed service calls can serve as Task<void>; an exception still passes
// through.
template <typename T>
Task<void> blockDiscarded(Task<T> task) {
  co_await std::move(task);
}

constexpr int64_t kBlockUndoWindowUs = 300LL * 1000 * 1000;

}  // namespace

StudyBlockController::StudyBlockController() : service_(StudyCycleService::instance()) {
  blocksSub_ = service_.blocksNotifier.addListener([this] {
    blocks_ = service_.blocksNotifier.value();
    safeNotify();
  });
  todaySub_ = service_.todayNotifier.addListener([this] {
    today_ = service_.todayNotifier.value();
    safeNotify();
  });
  // Seeds the mirrors with what the service already holds, so a screen need not wait for the load
  // below.
  blocks_ = service_.blocksNotifier.value();
  today_ = service_.todayNotifier.value();
  spawn(load());
}

StudyBlockController::~StudyBlockController() {
  dispose();
  lifetime_.invalidate();
}

void StudyBlockController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  blocksSub_.reset();
  todaySub_.reset();
}

void StudyBlockController::safeNotify() {
  if (!disposed_) notifyListeners();
}

// ---- loading ------------------------------------------------------------------------------

Task<void> StudyBlockController::fetch(bool force) {
  co_await whenAll(blockDiscarded(service_.getWeekBlocks(force)),
                   blockDiscarded(service_.getToday(force)));
}

Task<void> StudyBlockController::load(bool force) {
  return loads_.load(force);
}

// ---- lookups and the check-in slot --------------------------------------------------------

const StudyBlock* StudyBlockController::blockById(const std::string& id) const {
  // The pointer looks into the snapshot held by blocks_ and may dangle once the next one replaces
  // it. A caller that awaits has to look the block up again or keep the shared pointer from
  // blocks().
  if (!blocks_) return nullptr;
  for (const auto& b : blocks_->blocks)
    if (b.id == id) return &b;
  return nullptr;
}

const StudyBlock* StudyBlockController::nextBlockOf(const std::string& groupId) const {
  if (!blocks_) return nullptr;
  for (const auto& b : blocks_->blocks)
    if (b.groupId == groupId && b.status == BlockStatus::pending) return &b;
  return nullptr;
}

const StudyBlock* StudyBlockController::pendingCheckin() const {
  if (!blocks_) return nullptr;
  for (const auto& b : blocks_->blocks)
    if (b.checkinPending) return &b;
  return nullptr;
}

bool StudyBlockController::canUndo(const std::string& blockId) const {
  const StudyBlock* b = blockById(blockId);
  if (b == nullptr || !b->undoable || !b->completedAt) return false;
  // The bound is exclusive: 299 s after completion can still be undone, exactly 300 s cannot.
  return DateTime::now().epochUs() - b->completedAt->epochUs() < kBlockUndoWindowUs;
}

bool StudyBlockController::acquireCheckin() {
  // Whoever gets true holds the slot until releaseCheckin(); a second caller gets false meanwhile.
  if (checkinOpen_) return false;
  checkinOpen_ = true;
  return true;
}

// ---- the guard ----------------------------------------------------------------------------

Task<bool> StudyBlockController::guard(Task<void> action) {
  // A refused action returns false without touching error_, so false alone does not prove that a
  // call failed.
  if (busy_) co_return false;
  auto life = lifetime_.observer();
  busy_ = true;
  error_.reset();
  errorCode_.reset();
  safeNotify();
  // Kept in locals because the catch blocks may run after the controller is destroyed; the members
  // are written only past the alive() check.
  std::optional<std::string> failure, code;
  try {
    co_await std::move(action);
  } catch (const StudyCycleException& e) {
    failure = e.message();
    code = e.code();
  } catch (const std::exception& e) {
    debugLog("StudyBlockController: action failed: {}", e.what());
    failure = kStudyCycleGenericError;
  } catch (...) {
    failure = kStudyCycleGenericError;
  }
  if (!life.alive()) co_return !failure;
  error_ = failure;
  errorCode_ = code;
  // Cleared before the notification, so a listener already sees the controller idle and may start
  // the next action.
  busy_ = false;
  safeNotify();
  co_return !failure;
}

// ---- actions ------------------------------------------------------------------------------

Task<void> StudyBlockController::doComplete(std::string blockId) {
  auto life = lifetime_.observer();
  StudyCreditResult credit = co_await service_.completeBlock(blockId);
  // Stored before guard() notifies, so listeners find the credit together with the end of busy_.
  if (life.alive()) lastCredit_ = credit;
}

Task<bool> StudyBlockController::complete(std::string blockId) {
  auto life = lifetime_.observer();
  lastCredit_.reset();
  if (co_await guard(doComplete(blockId))) co_return true;
  // An empty errorCode_, as after a refusal or a generic failure, also differs from this text and
  // ends here.
  if (!life.alive() || errorCode_ != "block_not_found") co_return false;
  // Completed elsewhere (the timer) since this screen last loaded: a fresh round tells.
  try {
    co_await refresh();
  } catch (const std::exception& e) {
    debugLog("StudyBlockController: reload after block_not_found failed: {}", e.what());
  }
  if (!life.alive()) co_return false;
  const StudyBlock* b = blockById(blockId);
  if (b == nullptr || b->status != BlockStatus::done) co_return false;
  // The block is done although this call failed, so the failure message is withdrawn; lastCredit_
  // is not filled on this path.
  error_.reset();
  safeNotify();
  co_return true;
}

Task<bool> StudyBlockController::undo(std::string blockId) {
  co_return co_await guard(service_.undoComplete(blockId));
}

Task<void> StudyBlockController::doSkip(std::string blockId) {
  auto life = lifetime_.observer();
  Json reply = co_await service_.skipBlock(blockId);
  if (!life.alive()) co_return;
  lastSkipsLeft_.reset();
  if (const Json* left = json_kinds::present(reply, "skips_left"); left && left->is_number()) {
    // Truncated toward zero, so 2.7 gives 2. Below 9.0e15 the cast to int64_t is defined and a
    // double still holds whole numbers exactly; NaN fails the comparison and leaves the value
    // empty.
    double v = std::trunc(left->get<double>());
    if (std::abs(v) < 9.0e15) lastSkipsLeft_ = static_cast<int64_t>(v);
  }
  const Json* status = json_kinds::present(reply, "status");
  lastSkipLeftRound_ = status && status->is_string() && status->get<std::string>() == "skipped";
}

Task<bool> StudyBlockController::skip(std::string blockId) {
  co_return co_await guard(doSkip(blockId));
}

Task<bool> StudyBlockController::unskip(std::string blockId) {
  co_return co_await guard(blockDiscarded(service_.unskipBlock(blockId)));
}

Task<bool> StudyBlockController::discard(std::string blockId) {
  co_return co_await guard(service_.setBlockStatus(blockId));
}

Task<bool> StudyBlockController::split(std::string blockId) {
  co_return co_await guard(service_.splitBlock(blockId));
}

Task<bool> StudyBlockController::edit(std::string blockId, BlockIntent intent,
                                      std::optional<std::string> note, bool clearNote,
                                      std::optional<int64_t> plannedMinutes) {
  // The service takes plannedMinutes before clearNote, the reverse of this method's order.
  co_return co_await guard(service_.setBlock(blockId, intent, note, plannedMinutes, clearNote));
}

Task<bool> StudyBlockController::markTopicKnown(std::string topicId) {
  co_return co_await guard(service_.setTopicState(topicId, "known"));
}

Task<bool> StudyBlockController::addExtra(BlockIntent intent, int64_t minutes,
                                          std::string topicId) {
  co_return co_await guard(blockDiscarded(service_.addBlock(topicId, intent, minutes)));
}

Task<bool> StudyBlockController::setTodayMinutes(std::optional<int64_t> minutes) {
  co_return co_await guard(service_.setTodayMinutes(minutes));
}

Task<void> StudyBlockController::doCheckin(std::string blockId, std::string mastery) {
  auto life = lifetime_.observer();
  StudyCheckinResult result = co_await service_.submitCheckin(blockId, mastery);
  if (life.alive()) lastCheckin_ = result;
}

Task<bool> StudyBlockController::submitCheckin(std::string blockId, std::string mastery) {
  // Cleared up front, so a failed check-in cannot leave the previous result to be shown.
  lastCheckin_.reset();
  co_return co_await guard(doCheckin(blockId, mastery));
}

Task<bool> StudyBlockController::dismissAllCheckins() {
  co_return co_await guard(service_.dismissCheckin());
}

}  // namespace pexaro
