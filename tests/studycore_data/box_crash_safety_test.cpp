// A child process streams session records into a box and reports each write that returned; the
// parent kills it mid-stream. The reopened box must hold every reported write, intact.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "core/db/adapters/timer_session_entry_adapter.h"
#include "core/db/box_store.h"
#include "data_test_support.h"

namespace pexaro {
namespace {

TimerSessionEntry sessionNumber(int i) {
  TimerSessionEntry e;
  e.id = "session-" + std::to_string(i);
  e.startedAt = DateTime::fromEpochMs(1700000000000LL + i * 1000LL, true);
  e.savedAt = e.startedAt.addUs(1500LL * 1000000);
  e.durationSeconds = 1500 + i;
  e.mode = i % 2 ? TimerMode::pomodoro : TimerMode::stopwatch;
  e.tags = {"tag" + std::to_string(i), std::string(200 + i % 50, 'x')};
  e.notes = "nota " + std::to_string(i);
  return e;
}

[[noreturn]] void writeForever(const std::filesystem::path& dir, int round, int ackFd) {
  BoxStore& store = BoxStore::instance();
  store.resetForTesting();
  store.init(dir);
  store.registerAdapter(std::make_shared<TimerSessionEntryAdapter>());
  TypedBox<TimerSessionEntry> box(store.openBox("timer_sessions"), 0);
  for (int i = round * 100000;; ++i) {
    box.put("k" + std::to_string(i), sessionNumber(i));
    if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(3);
  }
}

TEST(BoxCrashSafety, KilledWriterLosesNoReportedWriteAndTearsNoRecord) {
  test_data::ScratchDir scratch;
  const auto dir = scratch.path() / "pexaro_db";
  std::set<int> acked;

  for (int round = 0; round < 3; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      writeForever(dir, round, fds[1]);
    }
    ::close(fds[1]);
    const int killAfter = 40 + round * 35;
    int got = 0;
    int i;
    while (::read(fds[0], &i, sizeof i) == sizeof i) {
      acked.insert(i);
      if (++got == killAfter) ::kill(pid, SIGKILL);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own";
  }

  BoxStore& store = BoxStore::instance();
  store.resetForTesting();
  store.init(dir);
  store.registerAdapter(std::make_shared<TimerSessionEntryAdapter>());
  auto raw = store.openBox("timer_sessions");
  TypedBox<TimerSessionEntry> box(raw, 0);

  for (int k : acked) {
    auto e = box.get("k" + std::to_string(k));
    ASSERT_TRUE(e) << "reported write k" << k << " is missing";
    auto want = sessionNumber(k);
    EXPECT_EQ(e->toJson(), want.toJson());
  }
  // Nothing in the box is torn: every stored value decodes (at most one unreported write per
  // round may have committed before the kill).
  auto keys = raw->keys();
  EXPECT_EQ(box.values().size(), keys.size());
  EXPECT_LE(keys.size(), acked.size() + 3);
  store.resetForTesting();
}

}  // namespace
}  // namespace pexaro
