/*
 * Exercises the coroutine layer that runs on the GLib main loop: lazy tasks, detached spawns,
 * delays, loop turns, shared flights, timeouts, worker threads, completers and lifetime tokens.
 * Small coroutines that succeed or fail after a delay serve as the work. runTask drives one to its
 * result, while launch starts one and returns a handle to inspect later. Where a FakeClock is in
 * scope, delays fire when the test advances it, so order and deadlines are exact. Much of the
 * checking concerns who may be destroyed while something is still waiting.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/async/completer.h"
#include "core/async/lifetime.h"
#include "core/async/loop_turn.h"
#include "core/async/single_flight.h"
#include "core/async/task.h"
#include "core/async/worker.h"
#include "core/errors/app_exception.h"
#include "core/log/log.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;
using test::launch;
using test::runTask;

Task<int> valueAfter(int value, std::chrono::milliseconds wait) {
  co_await delay(wait);
  co_return value;
}

// The message is taken by value so that it lives in the coroutine frame. A reference to the
// caller's temporary would dangle by the time the delay ends.
Task<int> failAfter(std::string message, std::chrono::milliseconds wait) {
  co_await delay(wait);
  throw std::runtime_error(message);
}

Task<int> immediateFailure() {
  throw AppException("bad", "Algo deu errado.");
  // Never reached, but its presence makes this function a coroutine. Without it the exception
  // would leave the call itself instead of being kept in the task for the awaiter.
  co_return 0;
}

Task<std::unique_ptr<int>> moveOnly() {
  co_return std::make_unique<int>(7);
}

// Starts `task` by hand, as an awaiting parent would, so the test can destroy it mid-way.
template <typename T>
void startByHand(Task<T>& task) {
  auto awaiter = task.operator co_await();
  // await_suspend hands back the coroutine to run next, which a real co_await would resume on its
  // own. The no-op coroutine stands in as the parent, so finishing resumes nothing. The task keeps
  // owning the frame.
  awaiter.await_suspend(std::noop_coroutine()).resume();
}

// Each level adds one to the result of the level below, so the sum equals the depth when every
// child has resumed its parent. Nothing here waits for the loop.
Task<int> sumOfNested(int depth) {
  if (depth == 0) co_return 0;
  co_return 1 + co_await sumOfNested(depth - 1);
}

TEST(TaskTest, ResultsAndFailuresReachTheAwaiter) {
  EXPECT_EQ(runTask(valueAfter(42, 1ms)), 42);
  EXPECT_EQ(*runTask(moveOnly()), 7);
  // Caught by hand rather than with EXPECT_THROW, so that the code and message can be shown to
  // survive the trip through the task.
  try {
    runTask(immediateFailure());
    FAIL() << "expected an AppException";
  } catch (const AppException& e) {
    EXPECT_EQ(e.code(), "bad");
    EXPECT_STREQ(e.what(), "Algo deu errado.");
  }
  EXPECT_THROW(runTask(failAfter("late", 1ms)), std::runtime_error);
}

TEST(TaskTest, NestedChainsComplete) {
  EXPECT_EQ(runTask(sumOfNested(1000)), 1000);
}

TEST(TaskTest, IsLazyUntilAwaited) {
  bool started = false;
  // The flag comes in as a parameter, not a capture: parameters are copied into the coroutine
  // frame, while captures stay in the lambda object and die with it.
  auto body = [](bool* flag) -> Task<void> {
    *flag = true;
    co_return;
  };
  Task<void> task = body(&started);
  EXPECT_FALSE(started);
  runTask(std::move(task));
  EXPECT_TRUE(started);
}

TEST(TaskTest, DestroyingAnUnfinishedTaskCancelsItsDelay) {
  FakeClock clock;
  bool resumed = false;
  auto body = [](bool* flag) -> Task<void> {
    co_await delay(100ms);
    *flag = true;
  };
  Task<void> task = body(&resumed);
  startByHand(task);
  EXPECT_EQ(clock.pendingTimers(), 1u);
  // Assigning an empty task destroys the suspended frame, and with it the pending delay. A timer
  // left behind would resume freed memory in the advance below.
  task = Task<void>();
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(1s);
  EXPECT_FALSE(resumed);
}

TEST(SpawnTest, FailuresAreLoggedAndSwallowed) {
  test::LogCapture log;
  FakeClock clock;
  // The count is shared by the whole process, so the test compares against a baseline instead of
  // zero.
  const auto before = detail::liveDetachedCount();
  spawn(immediateFailure());
  spawn(failAfter("later", 50ms));
  // The first task failed before spawn returned and is already gone. The second is still waiting
  // on its delay, which leaves one more than before.
  EXPECT_EQ(detail::liveDetachedCount(), before + 1);
  EXPECT_NO_THROW(clock.advance(50ms));
  EXPECT_EQ(detail::liveDetachedCount(), before);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("Algo deu errado."), std::string::npos);
  EXPECT_NE(log.lines()[1].find("later"), std::string::npos);
}

TEST(SpawnTest, RunsAtOnceUpToTheFirstSuspension) {
  FakeClock clock;
  std::vector<std::string> steps;
  auto body = [](std::vector<std::string>* out) -> Task<void> {
    out->push_back("start");
    co_await delay(10ms);
    out->push_back("end");
  };
  spawn(body(&steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
  clock.advance(10ms);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "end"}));
}

TEST(DelayTest, FollowsTheFakeClockExactly) {
  FakeClock clock;
  auto handle = launch(valueAfter(5, 1000ms));
  clock.advance(999ms);
  EXPECT_FALSE(handle.done());
  clock.advance(1ms);
  ASSERT_TRUE(handle.done());
  EXPECT_EQ(handle.result(), 5);
}

TEST(DelayTest, ChainedDelaysSettleInOneAdvance) {
  FakeClock clock;
  auto steps = [](FakeClock* c) -> Task<std::vector<std::int64_t>> {
    std::vector<std::int64_t> seen;
    for (int i = 0; i < 3; ++i) {
      co_await delay(250ms);
      seen.push_back(c->steadyMs());
    }
    co_return seen;
  };
  auto handle = launch(steps(&clock));
  // One advance has to stop at each deadline in turn, since the next delay is set up only when the
  // previous one ends. Jumping straight to the end would record 1000 instead of 250, 500 and 750.
  clock.advance(1s);
  ASSERT_TRUE(handle.done());
  EXPECT_EQ(handle.result(), (std::vector<std::int64_t>{250, 500, 750}));
  EXPECT_EQ(clock.steadyMs(), 1000);
}

TEST(DelayTest, ZeroDelayYieldsToTheLoop) {
  std::vector<int> order;
  auto first = [](std::vector<int>* out) -> Task<void> {
    out->push_back(1);
    // Even a zero delay suspends. Control returns to the caller, which adds 2, and the 3 follows
    // once the loop runs.
    co_await delay(0ms);
    out->push_back(3);
  };
  auto handle = launch(first(&order));
  order.push_back(2);
  test::runUntil([&] { return handle.done(); });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Many coroutines waiting at once still get one loop turn each, in the order they asked; one
// destroyed while it waits is left out, and one that asks again goes to the back.
TEST(LoopTurnTest, WaitersResumeOnePerIterationInOrder) {
  std::vector<int> order;
  auto piece = [](int id, int rounds, std::vector<int>* out) -> Task<void> {
    for (int r = 0; r < rounds; ++r) {
      co_await nextLoopTurn();
      out->push_back(id);
    }
  };
  std::vector<Task<void>> tasks;
  // The first coroutine asks for two turns, the others for one.
  for (int id = 1; id <= 4; ++id) tasks.push_back(piece(id, id == 1 ? 2 : 1, &order));
  for (auto& t : tasks) startByHand(t);
  EXPECT_EQ(loopTurnsWaiting(), 4);
  tasks[2] = Task<void>();  // the third is gone before its turn
  EXPECT_EQ(loopTurnsWaiting(), 3);
  std::vector<size_t> perIteration;
  while (loopTurnsWaiting() > 0) {
    const size_t before = order.size();
    // TRUE blocks until a source is ready, so the loop does not spin. It ends because every
    // resumption either finishes a coroutine or uses up one of its rounds.
    g_main_context_iteration(nullptr, TRUE);
    perIteration.push_back(order.size() - before);
  }
  // After its first turn, 1 queues again behind 2 and 4, and the destroyed 3 never appears.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 1}));
  for (size_t n : perIteration) EXPECT_LE(n, 1u);
  // The shared source is gone once nobody waits.
  EXPECT_FALSE(g_main_context_pending(nullptr));
}

TEST(SingleFlightTest, ConcurrentCallersShareOneResult) {
  FakeClock clock;
  SingleFlight<std::string, int> flight;
  int calls = 0;
  // A plain function that returns a task, so the counter rises when the flight calls it. The value
  // is fixed at that moment: 10 for the first call, 20 for the second, 30 for the third.
  auto fetch = [&calls]() -> Task<int> {
    ++calls;
    return valueAfter(calls * 10, 100ms);
  };
  auto a = launch(flight.run("profile", fetch));
  auto b = launch(flight.run("profile", fetch));
  auto other = launch(flight.run("league", fetch));
  EXPECT_TRUE(flight.inFlight("profile"));
  clock.advance(100ms);
  ASSERT_TRUE(a.done() && b.done() && other.done());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(a.result(), 10);
  EXPECT_EQ(b.result(), 10);
  EXPECT_EQ(other.result(), 20);
  // The key is forgotten once settled: the next call fetches again.
  EXPECT_FALSE(flight.inFlight("profile"));
  auto again = launch(flight.run("profile", fetch));
  clock.advance(100ms);
  EXPECT_EQ(again.result(), 30);
}

TEST(SingleFlightTest, EveryCallerReceivesTheFailure) {
  FakeClock clock;
  SingleFlight<int, int> flight;
  int calls = 0;
  auto fetch = [&calls]() -> Task<int> {
    ++calls;
    return failAfter("offline", 10ms);
  };
  std::vector<test::TaskHandle<int>> callers;
  // The first caller starts the work and the other two join it, so one failure has to be rethrown
  // three times.
  for (int i = 0; i < 3; ++i) callers.push_back(launch(flight.run(1, fetch)));
  clock.advance(10ms);
  EXPECT_EQ(calls, 1);
  for (auto& caller : callers) {
    ASSERT_TRUE(caller.failed());
    EXPECT_THROW(caller.result(), std::runtime_error);
  }
  EXPECT_EQ(flight.size(), 0u);
}

TEST(SingleFlightTest, CallerResumedFirstCanStartAFreshFlight) {
  FakeClock clock;
  SingleFlight<int, int> flight;
  int calls = 0;
  auto fetch = [&calls]() -> Task<int> {
    ++calls;
    return valueAfter(calls, 10ms);
  };
  // The first caller asks again as soon as it has its answer; the second still gets the first.
  auto twice = [](SingleFlight<int, int>* f, std::function<Task<int>()> make) -> Task<int> {
    const int first = co_await f->run(1, make);
    // The key must be released before waiters are resumed. If the old flight were still registered
    // here, this call would join it and get 1 again, giving 101 instead of 102.
    const int second = co_await f->run(1, make);
    co_return first * 100 + second;
  };
  // Launched first so that it is also resumed first, while the second caller is still owed the old
  // result.
  auto a = launch(twice(&flight, fetch));
  auto b = launch(flight.run(1, fetch));
  clock.advance(10ms);
  EXPECT_EQ(b.result(), 1);
  clock.advance(10ms);
  EXPECT_EQ(a.result(), 102);
}

// The work ends without ever suspending, so the flight must not leave an entry behind after it has
// finished. The second run calls fetch again and gets 2.
TEST(SingleFlightTest, SynchronousResultsAreNotKept) {
  SingleFlight<int, int> flight;
  int calls = 0;
  auto fetch = [&calls]() -> Task<int> {
    ++calls;
    co_return calls;
  };
  EXPECT_EQ(runTask(flight.run(1, fetch)), 1);
  EXPECT_EQ(runTask(flight.run(1, fetch)), 2);
  EXPECT_EQ(flight.size(), 0u);
}

TEST(SingleFlightTest, VoidWorkIsSharedToo) {
  FakeClock clock;
  SingleFlight<std::string, void> flight;
  int calls = 0;
  auto refresh = [&calls]() -> Task<void> {
    ++calls;
    co_await delay(5ms);
  };
  auto a = launch(flight.run("status", refresh));
  // A timeout can wrap a caller that joined someone else's flight, and the work still runs once.
  auto b = launch(withTimeout(flight.run("status", refresh), 1s));
  clock.advance(5ms);
  EXPECT_TRUE(a.done() && b.done() && !a.failed() && !b.failed());
  EXPECT_EQ(calls, 1);
}

TEST(SharedTaskTest, AbandonedAwaiterIsNotResumed) {
  FakeClock clock;
  SharedTask<int> shared(valueAfter(3, 10ms));
  // The shared task is copied into the reader's frame, so each reader keeps the common state alive
  // for as long as it waits.
  auto reader = [](SharedTask<int> s) -> Task<int> { co_return co_await s; };
  auto kept = launch(reader(shared));
  { auto dropped = launch(reader(shared)); }
  // The dropped reader is gone by now. Completion has to skip it, or it would resume a destroyed
  // frame.
  clock.advance(10ms);
  EXPECT_EQ(kept.result(), 3);
}

TEST(WithTimeoutTest, FiresOnTheFakeClockWithoutCancellingTheWork) {
  FakeClock clock;
  bool workFinished = false;
  auto work = [](bool* done) -> Task<int> {
    co_await delay(8s);
    *done = true;
    co_return 1;
  };
  // The caller fails at 5 s while the work carries on to its own end at 8 s. The flag it writes
  // through a pointer must therefore outlive the handle's failure.
  auto handle = launch(withTimeout(work(&workFinished), 5s));
  clock.advance(4999ms);
  EXPECT_FALSE(handle.done());
  clock.advance(1ms);
  ASSERT_TRUE(handle.failed());
  EXPECT_THROW(handle.result(), TimeoutException);
  EXPECT_FALSE(workFinished);
  clock.advance(3s);
  EXPECT_TRUE(workFinished);
}

TEST(WithTimeoutTest, ResultOrFailureInTimeCancelsTheTimer) {
  FakeClock clock;
  auto ok = launch(withTimeout(valueAfter(9, 10ms), 1s));
  auto bad = launch(withTimeout(failAfter("no", 10ms), 1s));
  clock.advance(10ms);
  EXPECT_EQ(ok.result(), 9);
  EXPECT_THROW(bad.result(), std::runtime_error);
  // Both one-second timers have to go as soon as their work settles, whether by value or by
  // exception.
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_EQ(runTask(withTimeout(sumOfNested(3), 1s)), 3);
}

TEST(WhenAllTest, RunsConcurrentlyAndKeepsOrder) {
  FakeClock clock;
  std::vector<Task<int>> tasks;
  tasks.push_back(valueAfter(1, 300ms));
  tasks.push_back(valueAfter(2, 100ms));
  tasks.push_back(valueAfter(3, 200ms));
  auto all = launch(whenAll(std::move(tasks)));
  clock.advance(299ms);
  EXPECT_FALSE(all.done());
  clock.advance(1ms);
  // The tasks finish in the order 2, 3, 1, yet results keep the order in which they were passed
  // in. The total wait is the longest delay, 300 ms, not the sum of 600.
  EXPECT_EQ(all.result(), (std::vector<int>{1, 2, 3}));
  // With no tasks there is no last one to resume the awaiter, so an empty list must complete by
  // itself.
  EXPECT_TRUE(runTask(whenAll(std::vector<Task<int>>{})).empty());
}

TEST(WhenAllTest, WaitsForAllThenRethrowsTheFirstFailure) {
  FakeClock clock;
  int finished = 0;
  auto step = [](int* count, std::chrono::milliseconds wait, bool fail) -> Task<void> {
    co_await delay(wait);
    ++*count;
    if (fail) throw std::runtime_error("step failed");
  };
  auto all = launch(whenAll(step(&finished, 10ms, true), step(&finished, 50ms, false),
                            step(&finished, 20ms, true)));
  // Both failing steps have ended at 20 ms, but the one due at 50 ms is still running. The failure
  // is held back until it ends too, so no step outlives the call that started it.
  clock.advance(20ms);
  EXPECT_FALSE(all.done());
  clock.advance(30ms);
  ASSERT_TRUE(all.failed());
  EXPECT_EQ(finished, 3);
}

TEST(WorkerTest, ResultArrivesOnTheMainLoopThread) {
  const auto mainThread = std::this_thread::get_id();
  // This coroutine lambda does capture, which works because the named object outlives the runTask
  // call that drives it.
  auto job = [mainThread]() -> Task<bool> {
    auto threadId = [] { return std::this_thread::get_id(); };
    const auto workerThread = co_await runOnWorker(threadId);
    // Resumed back on the main thread, after the work ran elsewhere.
    co_return workerThread != mainThread&& std::this_thread::get_id() == mainThread;
  };
  EXPECT_TRUE(runTask(job()));
  // The exception is thrown on the worker thread and has to be carried across to be rethrown here.
  EXPECT_THROW(runTask(runOnWorker([]() -> int { throw std::runtime_error("worker"); })),
               std::runtime_error);
  int sideEffect = 0;
  runTask(runOnWorker([&sideEffect] { sideEffect = 5; }));
  EXPECT_EQ(sideEffect, 5);
  // Move-only work and results, as for a PDF built off the main thread.
  auto bytes = std::make_unique<std::string>("%PDF");
  // The lambda is mutable because returning the pointer moves it out of the capture.
  auto built = runTask(runOnWorker([b = std::move(bytes)]() mutable { return std::move(b); }));
  EXPECT_EQ(*built, "%PDF");
}

TEST(WorkerTest, ResultIsDroppedWhenTheAwaiterIsGone) {
  // Holds the worker back until the awaiter has been destroyed, which makes the order certain
  // instead of a race.
  std::atomic<bool> release{false};
  std::atomic<bool> ran{false};
  auto task = runOnWorker([&] {
    while (!release) std::this_thread::yield();
    ran = true;
    return 1;
  });
  startByHand(task);
  task = Task<int>();
  // The function refers to flags on this stack frame, so the test must let it go and wait for it
  // to run before returning.
  release = true;
  // Only the resumption is dropped; the function still runs.
  EXPECT_TRUE(test::runUntil([&] { return ran.load(); }));
  test::drainMainContext();
}

TEST(CompleterTest, CallbackCompletionReachesEveryFuture) {
  Completer<std::string> reply;
  auto first = launch(reply.future());
  auto second = launch(reply.future());
  EXPECT_FALSE(first.done());
  reply.complete("ok");
  // Read with no turn of the loop in between: complete() resumes its waiters before it returns.
  EXPECT_EQ(first.result(), "ok");
  EXPECT_EQ(second.result(), "ok");
  // A future taken after completion is ready at once; a second completion is a bug.
  EXPECT_EQ(runTask(reply.future()), "ok");
  EXPECT_THROW(reply.complete("again"), std::logic_error);

  Completer<void> done;
  auto waiting = launch(done.future());
  done.failWith(AppException("channel_error", "Falha no canal."));
  EXPECT_THROW(waiting.result(), AppException);
}

TEST(CompleterTest, DroppedCompleterFailsItsWaiters) {
  auto completer = std::make_unique<Completer<int>>();
  auto waiting = launch(completer->future());
  // Destroying a completer that never answered counts as a failure, so its waiters end with a
  // logic_error instead of hanging.
  completer.reset();
  ASSERT_TRUE(waiting.failed());
  EXPECT_THROW(waiting.result(), std::logic_error);

  // A waiter may drop the completer while it is being resumed.
  auto owned = std::make_unique<Completer<int>>();
  auto dropper = [](std::unique_ptr<Completer<int>>* holder) -> Task<int> {
    const int value = co_await (*holder)->future();
    // Runs inside complete(), which is still on the stack when its completer is destroyed. The
    // second waiter must still get its 4, so the value and the waiter list can't depend on the
    // completer being alive.
    holder->reset();
    co_return value;
  };
  auto a = launch(dropper(&owned));
  auto b = launch(owned->future());
  owned->complete(4);
  EXPECT_EQ(a.result(), 4);
  EXPECT_EQ(b.result(), 4);
}

TEST(LifetimeTokenTest, ObserversSeeTheOwnerDie) {
  FakeClock clock;
  struct Screen {
    LifetimeToken lifetime;
    int updates = 0;
  };
  auto load = [](Screen* screen) -> Task<void> {
    // Taken before the first suspension, while the screen is certain to exist. Afterwards the
    // observer in this frame is the one thing that may be asked.
    auto alive = screen->lifetime.observer();
    co_await delay(10ms);
    // Must come before any use of the pointer, which dangles once the screen is gone.
    if (!alive.alive()) co_return;
    ++screen->updates;
  };
  auto screen = std::make_unique<Screen>();
  spawn(load(screen.get()));
  clock.advance(10ms);
  EXPECT_EQ(screen->updates, 1);
  spawn(load(screen.get()));
  // The second load is waiting on its delay at this point. When the clock moves on it resumes,
  // sees the dead owner and returns without touching the screen.
  screen.reset();
  EXPECT_NO_THROW(clock.advance(10ms));

  LifetimeToken token;
  auto observer = token.observer();
  // Has the same effect as destroying the owner: existing observers turn dead, and one taken
  // afterwards is dead from the start.
  token.invalidate();
  EXPECT_FALSE(observer.alive());
  EXPECT_FALSE(token.observer());
}

}  // namespace
}  // namespace pexaro
