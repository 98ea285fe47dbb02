/*
 * Resumes waiting coroutines one per idle callback on the GLib main loop, in the order they
 * suspended. await_suspend queues the awaiter and arms one shared source, which removes itself
 * when the queue is empty.
 */
#include "core/async/loop_turn.h"

#include <glib.h>

#include <algorithm>
#include <deque>

namespace pexaro {

struct LoopTurnQueue {
  std::deque<LoopTurnAwaiter*> waiting;
  guint source = 0;

  static LoopTurnQueue& get() {
    static LoopTurnQueue q;
    return q;
  }

  static gboolean turn(gpointer) {
    LoopTurnQueue& q = get();
    if (!q.waiting.empty()) {
      LoopTurnAwaiter* next = q.waiting.front();
      q.waiting.pop_front();
      // Unlinked before resuming, since the coroutine may destroy this awaiter or queue another.
      // The source id is still set then, so arm() adds no second source.
      next->queued_ = false;
      next->handle_.resume();
    }
    if (!q.waiting.empty()) return G_SOURCE_CONTINUE;
    q.source = 0;
    return G_SOURCE_REMOVE;
  }

  void arm() {
    if (source != 0) return;
    // After GDK's redraws (G_PRIORITY_HIGH_IDLE + 20): a frame due now is drawn before the next
    // piece.
    source = g_idle_add_full(G_PRIORITY_HIGH_IDLE + 30, &LoopTurnQueue::turn, nullptr, nullptr);
  }
};

LoopTurnAwaiter::~LoopTurnAwaiter() {
  // An awaiter destroyed while queued takes itself out, so turn() never follows a dead pointer.
  if (!queued_) return;
  auto& w = LoopTurnQueue::get().waiting;
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

void LoopTurnAwaiter::await_suspend(std::coroutine_handle<> handle) {
  handle_ = handle;
  queued_ = true;
  LoopTurnQueue& q = LoopTurnQueue::get();
  q.waiting.push_back(this);
  q.arm();
}

int loopTurnsWaiting() {
  return static_cast<int>(LoopTurnQueue::get().waiting.size());
}

}  // namespace pexaro
