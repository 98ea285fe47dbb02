#include "support/main_loop.h"

#include <glib.h>

namespace pexaro::test {

void drainMainContext() {
  GMainContext* context = g_main_context_default();
  // On a window that animates, frames are due again by the time one is painted and the queue
  // never empties; the time bound keeps a fake clock's step from turning into seconds of frames.
  const gint64 until = g_get_monotonic_time() + 100 * 1000;
  for (int i = 0; i < 10000 && g_main_context_pending(context); ++i) {
    g_main_context_iteration(context, FALSE);
    if (g_get_monotonic_time() > until) break;
  }
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  if (done()) return true;
  GMainContext* context = g_main_context_default();
  bool expired = false;
  GSource* guard = g_timeout_source_new(static_cast<guint>(timeout.count()));
  g_source_set_callback(
      guard,
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired, nullptr);
  g_source_attach(guard, context);
  // A condition on outside state (a thread, a pipe, a child process) wakes no source: a short
  // tick makes sure it is looked at again instead of waiting for the guard.
  GSource* tick = g_timeout_source_new(10);
  g_source_set_callback(
      tick, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  g_source_attach(tick, context);
  // The condition is asked once per turn and its last answer kept: a condition with side effects
  // (opening a file, taking an item) must not run again after it held.
  bool held = false;
  while (!(held = done()) && !expired) g_main_context_iteration(context, TRUE);
  g_source_destroy(tick);
  g_source_unref(tick);
  g_source_destroy(guard);
  g_source_unref(guard);
  return held;
}

}  // namespace pexaro::test
