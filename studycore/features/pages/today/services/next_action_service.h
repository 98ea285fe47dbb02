#pragma once
// The single most useful thing for the student to do now: a mock exam left open, a focus session
// running or paused, the study cycle's top priority or questions waiting for review.

#include <cstdint>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/pages/today/models/next_action.h"
#include "features/pages/today/services/today_backend.h"
#include "features/pages/today/services/today_sources.h"

namespace pexaro {

class NextActionService {
 public:
  static constexpr int64_t kFreshMs = 120'000;

  static NextActionService& instance();
  explicit NextActionService(TodayBackend backend);

  // Never fails.
  Task<std::optional<NextAction>> resolve(bool forceRefresh = false);
  // The next resolve asks the remote sources again.
  void invalidate();
  // invalidate() and forget the remote answer (sign-out).
  void clear();

  // The timer step's texts for a session `elapsedMs` long.
  static NextAction timerAction(int64_t elapsedMs, bool paused, const std::string& title);
  // The cycle steps, as built from the cycle's top priority.
  static NextAction studyCycleAction(const StudyPriorityView& priority);
  // Minutes handed to the timer: rounded, kept within 5..120.
  static int64_t targetMinutes(int64_t minutes);

  void setBackendForTesting(TodayBackend backend) { backend_ = std::move(backend); }

 private:
  Task<std::optional<NextAction>> resolveRemote(bool force);
  std::optional<NextAction> resolveTimer() const;

  TodayBackend backend_;
  std::optional<NextAction> cached_;
  std::optional<int64_t> cachedAtMs_;
  bool valid_ = false;
  uint64_t passes_ = 0;               // numbers the remote passes; only the newest one stores
  std::optional<std::string> owner_;  // the user the remote answer belongs to
};

}  // namespace pexaro
