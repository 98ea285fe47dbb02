// Long work on the main loop taken in pieces, one piece a loop turn.
//
// A zero delay (yieldToLoop) gives every waiter an idle source of its own, and GLib dispatches
// every ready source of one priority in a single iteration: a hundred coroutines yielding at
// once all run in the same turn. These waiters share one source instead, which resumes one of
// them per turn, in the order they came, and below the window's redraw priority, so frames are
// drawn between the pieces.
#pragma once

#include <coroutine>

namespace pexaro {

class LoopTurnAwaiter {
 public:
  LoopTurnAwaiter() = default;
  LoopTurnAwaiter(const LoopTurnAwaiter&) = delete;
  LoopTurnAwaiter& operator=(const LoopTurnAwaiter&) = delete;
  // A coroutine destroyed while it waits leaves the queue.
  ~LoopTurnAwaiter();

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const noexcept {}

 private:
  friend struct LoopTurnQueue;
  std::coroutine_handle<> handle_;
  bool queued_ = false;
};

inline LoopTurnAwaiter nextLoopTurn() {
  return {};
}

// Waiters still queued (tests).
int loopTurnsWaiting();

}  // namespace pexaro
