#pragma once

// Drives tasks on the GLib main context from tests.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "core/async/task.h"
#include "support/wait_place.h"

namespace pexaro::test {

// Real time allowed before a test is failed as hung: a safety net, not a timing. Two loaded
// cores under the sanitizers took over 10 s to show a toast that a quiet machine shows at once.
inline constexpr std::chrono::milliseconds kSafetyTimeout{60000};

// Runs ready main-context work without blocking (bounded in count and time, in case something
// re-arms itself, such as an animation's frames).
void drainMainContext();

// How many times longer than its stated time a wait may take before it gives up: the test
// runner sets PEXARO_TEST_WAIT_SCALE on a small or busy machine, where a step that is quick on a
// quiet one takes many times as long. 1 when unset.
double waitScale();

// Iterates the main context until `done()` holds or `timeout` (times `waitScale()`) of real time
// passes; returns whether it held. A wait that runs out while PEXARO_TEST_WAIT_LOG names a file
// appends "test place limit" to it: a wait that always runs out costs its whole limit.
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kSafetyTimeout,
              WaitPlace where = {__builtin_FILE(), __builtin_LINE()});

// Lets the main context run for `duration` of real time, as asked (not scaled).
void runFor(std::chrono::milliseconds duration);

// A task started now, watched from the test (for work driven by a FakeClock).
template <typename T>
class TaskHandle {
 public:
  explicit TaskHandle(Task<T> task) : shared_(std::move(task)) { shared_.start(); }

  bool done() const { return shared_.done(); }
  bool failed() const { return done() && shared_.sharedState()->result.index() == 2; }
  // A copy of the result, or the task's exception rethrown; throws if it has not finished.
  decltype(auto) result() const {
    if (!done()) throw std::logic_error("TaskHandle::result: the task has not finished");
    return detail::readShared<T>(*shared_.sharedState());
  }
  // Moves the result out (move-only results); read it once.
  T take() {
    if (!done()) throw std::logic_error("TaskHandle::take: the task has not finished");
    return detail::takeShared<T>(*shared_.sharedState());
  }
  std::exception_ptr error() const {
    return failed() ? std::get<2>(shared_.sharedState()->result) : nullptr;
  }

 private:
  SharedTask<T> shared_;
};

template <typename T>
TaskHandle<T> launch(Task<T> task) {
  return TaskHandle<T>(std::move(task));
}

// Runs `task` on the main loop until it finishes and returns its result (or rethrows its
// failure). A task still running after `timeout` of real time fails the test.
template <typename T>
T runTask(Task<T> task, std::chrono::milliseconds timeout = kSafetyTimeout) {
  TaskHandle<T> handle(std::move(task));
  if (!runUntil([&] { return handle.done(); }, timeout)) {
    ADD_FAILURE() << "runTask: the task did not finish within " << timeout.count() << " ms";
    throw std::runtime_error("runTask: timed out");
  }
  return handle.take();
}

}  // namespace pexaro::test
