#pragma once

#include <functional>
#include <optional>

#include "core/async/lifetime.h"
#include "core/async/task.h"

namespace pexaro {

// A controller's load, one at a time: a plain call while one runs returns at once; a forced call
// waits for the running one and then loads once more, that one reload shared by every forced call
// made meanwhile. A failure reaches the caller whose load failed.
class CoalescedLoad {
 public:
  using Work = std::function<Task<void>(bool force)>;
  // `changed` runs when `loading()` turns on and off, never after this object is gone.
  CoalescedLoad(Work work, std::function<void()> changed)
      : work_(std::move(work)), changed_(std::move(changed)) {}
  CoalescedLoad(const CoalescedLoad&) = delete;
  CoalescedLoad& operator=(const CoalescedLoad&) = delete;

  bool loading() const { return loading_; }
  Task<void> load(bool force);

 private:
  Task<void> run(bool force);
  Task<void> forcedAfterRunning();

  Work work_;
  std::function<void()> changed_;
  bool loading_ = false;
  std::optional<SharedTask<void>> running_, queuedForce_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
