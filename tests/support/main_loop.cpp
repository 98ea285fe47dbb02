#include "support/main_loop.h"
#include "support/idle_loop.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include <glib.h>

namespace pexaro::test {

namespace {
bool runUntilUnscaled(const std::function<bool()>& done, std::chrono::milliseconds timeout);
void noteExpiredWait(const WaitPlace& where, std::chrono::milliseconds limit);
}  // namespace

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

double waitScale() {
  static const double scale = [] {
    const char* text = std::getenv("PEXARO_TEST_WAIT_SCALE");
    if (!text || !*text) return 1.0;
    // Read as the C locale writes it: the runner's pt_BR locale must not make "2.5" read 2.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 1;
    in >> value;
    return in && value >= 1 && value <= 100 ? value : 1.0;
  }();
  return scale;
}

namespace {
void noteExpiredWait(const WaitPlace& where, std::chrono::milliseconds limit) {
  const char* log = std::getenv("PEXARO_TEST_WAIT_LOG");
  if (!log || !*log) return;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::ofstream out(log, std::ios::app);
  out << (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("-"))
      << ' ' << std::filesystem::path(where.file).filename().string() << ':' << where.line << ' '
      << limit.count() << '\n';
}
}  // namespace

void runFor(std::chrono::milliseconds duration) {
  runUntilUnscaled([] { return false; }, duration);
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
              WaitPlace where) {
  const bool held = runUntilUnscaled(
      done, std::chrono::milliseconds(static_cast<std::int64_t>(timeout.count() * waitScale())));
  if (!held) noteExpiredWait(where, timeout);
  return held;
}

namespace {

bool runUntilUnscaled(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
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
  // Below the app's own work, idles and frames included: at the default priority, on a loop
  // busy enough that each turn outlasts the tick, it would be due again at every turn and keep
  // everything at idle priority (layout, paint, work queued before the next frame) from running.
  g_source_set_priority(tick, G_PRIORITY_LOW);
  g_source_set_callback(
      tick, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  g_source_attach(tick, context);
  // The condition is asked once per turn and its last answer kept: a condition with side effects
  // (opening a file, taking an item) must not run again after it held.
  bool held = false;
  // The clock as well as the guard: a source above the default priority that is due at every
  // turn keeps the guard from ever being dispatched. GDK queues its crossing events for a moved
  // window at GDK_PRIORITY_EVENTS - 1, so a condition that moves windows each time it is asked
  // (a scroll) starved the guard, the replies and the frames for minutes: a walk killed as hung
  // with no failed step. The deadline ends the wait whatever the loop dispatches.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!(held = done()) && !expired && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(context, TRUE);
  g_source_destroy(tick);
  g_source_unref(tick);
  g_source_destroy(guard);
  g_source_unref(guard);
  return held;
}

}  // namespace

void idleFor(std::chrono::milliseconds span, std::chrono::milliseconds grace) {
  bool expired = false;
  const guint guard = g_timeout_add(
      static_cast<guint>(span.count()),
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  const auto deadline = std::chrono::steady_clock::now() + span + grace;
  while (!expired && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(guard);
}

}  // namespace pexaro::test
