#pragma once
// What a study-cycle screen acts on single blocks with: it mirrors the service's round blocks
// and today's agenda, runs one action at a time, keeps the last credit, skip and check-in for
// the message shown next, and holds the one slot of the mastery check-in sheet.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/async/coalesced_load.h"
#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {

class StudyBlockController : public ChangeNotifier {
 public:
  StudyBlockController();
  ~StudyBlockController() override;

  const std::shared_ptr<const StudyCycleRoundBlocks>& blocks() const { return blocks_; }
  const std::shared_ptr<const StudyCycleToday>& today() const { return today_; }
  bool loading() const { return loads_.loading(); }
  bool busy() const { return busy_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& errorCode() const { return errorCode_; }
  const std::optional<StudyCreditResult>& lastCredit() const { return lastCredit_; }
  const std::optional<StudyCheckinResult>& lastCheckin() const { return lastCheckin_; }
  std::optional<int64_t> lastSkipsLeft() const { return lastSkipsLeft_; }
  bool lastSkipLeftRound() const { return lastSkipLeftRound_; }

  // As the cycle controller's: a forced load asked while one runs runs once more after it.
  Task<void> load(bool force = false);
  Task<void> refresh() { return load(true); }

  const StudyBlock* blockById(const std::string& id) const;
  const StudyBlock* nextBlockOf(const std::string& groupId) const;
  const StudyBlock* pendingCheckin() const;
  // Completed less than 300 s ago on the injectable clock, and undoable.
  bool canUndo(const std::string& blockId) const;
  bool acquireCheckin();
  void releaseCheckin() { checkinOpen_ = false; }
  // Ends when the controller is disposed or destroyed: work that outlives a screen checks it.
  LifetimeObserver lifetimeObserver() const { return lifetime_.observer(); }
  void dispose();

  // A block already done elsewhere (by the timer) counts as completed.
  Task<bool> complete(std::string blockId);
  Task<bool> undo(std::string blockId);
  Task<bool> skip(std::string blockId);
  Task<bool> unskip(std::string blockId);
  // Takes the block out of this round.
  Task<bool> discard(std::string blockId);
  Task<bool> split(std::string blockId);
  Task<bool> edit(std::string blockId, BlockIntent intent, std::optional<std::string> note,
                  bool clearNote = false, std::optional<int64_t> plannedMinutes = std::nullopt);
  Task<bool> markTopicKnown(std::string topicId);
  Task<bool> addExtra(BlockIntent intent, int64_t minutes, std::string topicId);
  // None returns today to the normal plan.
  Task<bool> setTodayMinutes(std::optional<int64_t> minutes);
  // "yes", "partial" or "no".
  Task<bool> submitCheckin(std::string blockId, std::string mastery);
  Task<bool> dismissAllCheckins();

 private:
  Task<bool> guard(Task<void> action);
  Task<void> fetch(bool force);
  Task<void> doComplete(std::string blockId);
  Task<void> doSkip(std::string blockId);
  Task<void> doCheckin(std::string blockId, std::string mastery);
  void safeNotify();

  StudyCycleService& service_;
  std::shared_ptr<const StudyCycleRoundBlocks> blocks_;
  std::shared_ptr<const StudyCycleToday> today_;
  bool busy_ = false;
  std::optional<std::string> error_, errorCode_;
  bool disposed_ = false;
  std::optional<StudyCreditResult> lastCredit_;
  bool checkinOpen_ = false;
  std::optional<StudyCheckinResult> lastCheckin_;
  std::optional<int64_t> lastSkipsLeft_;
  bool lastSkipLeftRound_ = false;
  Subscription blocksSub_, todaySub_;
  CoalescedLoad loads_{[this](bool force) { return fetch(force); }, [this] { safeNotify(); }};
  LifetimeToken lifetime_;
};

}  // namespace pexaro
