#pragma once
// The one client of the study-cycle backend: reads that answer from memory or the disk copy
// when the backend fails, single flight per read, the fingerprint that spares an unchanged
// state, and writes that refresh what they may have moved.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/notify/value_notifier.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

class StudyCycleService {
 public:
  static StudyCycleService& instance();

  ValueNotifier<std::shared_ptr<const StudyCycleState>> stateNotifier;
  ValueNotifier<std::shared_ptr<const StudyCycleRoundBlocks>> blocksNotifier;
  ValueNotifier<std::shared_ptr<const StudyCycleToday>> todayNotifier;
  ValueNotifier<std::shared_ptr<const std::vector<StudyWindow>>> windowsNotifier;

  Task<std::shared_ptr<const StudyCycleState>> getState(bool force = false);
  Task<std::shared_ptr<const StudyCycleToday>> getToday(bool force = false);
  Task<std::shared_ptr<const StudyCycleRoundBlocks>> getWeekBlocks(bool force = false);
  Task<std::vector<StudyWindow>> getWindows(bool force = false);
  Task<std::optional<StudyCyclePriority>> getTopPriority();

  // After work elsewhere changed the cycle (a focus session linked to it).
  Task<void> invalidate();
  // Sign-out: everything held in memory is dropped, and replies of calls started before are
  // neither published nor written to disk.
  void reset();

  Task<StudyCreditResult> completeBlock(std::string blockId);

  // The call frame: one retry after 150 ms on a deadlock or serialization failure.
  Task<Json> call(std::string name, Json params);
  // Writes: StudyCycleException for a refusal or without a user.
  Task<Json> rpc(std::string name, Json params);

  static std::string stateKey(const std::string& userId) { return "study_cycle_state_" + userId; }
  static std::string stateTimeKey(const std::string& userId) {
    return "study_cycle_state_ts_" + userId;
  }

  void resetForTesting();

 private:
  StudyCycleService() = default;

  std::optional<std::string> userId() const;
  Task<std::shared_ptr<const StudyCycleState>> fetch(bool force);
  Task<std::shared_ptr<const StudyCycleState>> fetchRemote(std::string userId);
  std::shared_ptr<const StudyCycleState> readDiskCache(const std::string& userId, bool allowStale);
  void writeDiskCache(const std::string& userId, const StudyCycleState& state);
  Task<std::shared_ptr<const StudyCycleToday>> fetchToday();
  Task<std::shared_ptr<const StudyCycleRoundBlocks>> fetchBlocks();
  Task<std::vector<StudyWindow>> fetchWindows();
  Task<void> refreshBlocks();
  Task<StudyCreditResult> creditResult(Json reply);

  std::optional<int64_t> stateFetchedAt_, blocksFetchedAt_, todayFetchedAt_, windowsFetchedAt_;
  std::optional<SharedTask<std::shared_ptr<const StudyCycleState>>> stateInFlight_;
  std::optional<SharedTask<std::shared_ptr<const StudyCycleToday>>> todayInFlight_;
  std::optional<SharedTask<std::shared_ptr<const StudyCycleRoundBlocks>>> blocksInFlight_;
  std::optional<SharedTask<std::vector<StudyWindow>>> windowsInFlight_;
  // Bumped by reset: a reply whose request began under an older generation is dropped.
  uint64_t generation_ = 0;
};

}  // namespace pexaro
