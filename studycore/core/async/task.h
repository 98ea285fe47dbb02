#pragma once

// Coroutine tasks on the GLib main context.
//
// Task<T> is lazy: its body starts when it is awaited (or handed to spawn). Completion resumes the
// awaiter directly (symmetric transfer), and an exception thrown in the body is rethrown in the
// awaiter. Coroutine parameters are taken by value; a coroutine whose owner can die while it waits
// checks a LifetimeToken after every co_await.
//
// GCC 12 destroys a lambda or brace-initialised aggregate temporary twice when it is written
// inside a co_await expression (a use-after-free once it owns anything, e.g. a captured string).
// Name it first, or build the task in a statement of its own:
//   auto fetch = [this, id] { return load(id); };
//   co_return co_await flight_.run(id, fetch);

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/errors/app_exception.h"

namespace pexaro {

template <typename T = void>
class Task;

namespace detail {

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <typename Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> done) noexcept {
    if (auto next = done.promise().continuation) return next;
    return std::noop_coroutine();
  }
  void await_resume() const noexcept {}
};

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
};

template <typename T>
struct Promise : PromiseBase {
  std::variant<std::monostate, T, std::exception_ptr> result;

  Task<T> get_return_object() noexcept;
  template <typename U = T>
  requires std::is_constructible_v<T, U&&>
  void return_value(U&& value) { result.template emplace<1>(std::forward<U>(value)); }
  void unhandled_exception() noexcept { result.template emplace<2>(std::current_exception()); }
  T take() {
    if (result.index() == 2) std::rethrow_exception(std::get<2>(result));
    if (result.index() != 1) throw std::logic_error("Task result read twice or before completion");
    T value = std::move(std::get<1>(result));
    result.template emplace<0>();
    return value;
  }
};

template <>
struct Promise<void> : PromiseBase {
  std::exception_ptr error;

  Task<void> get_return_object() noexcept;
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
  void take() {
    if (error) std::rethrow_exception(std::exchange(error, nullptr));
  }
};

// A self-destroying coroutine that nobody awaits: the root of spawned work and of the drivers of
// shared tasks. Live ones are kept in a registry so that work still waiting when the process ends
// is reachable (no false leak reports) and countable in tests.
struct Detached {
  struct promise_type {
    promise_type();
    ~promise_type();
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    Detached get_return_object() const noexcept { return {}; }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    [[noreturn]] void unhandled_exception() const noexcept { std::terminate(); }
  };
};

// Number of spawned or driving coroutines that have not finished yet.
std::size_t liveDetachedCount();

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  Task() noexcept = default;
  explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool valid() const noexcept { return static_cast<bool>(handle_); }
  bool done() const noexcept { return handle_ && handle_.done(); }

  struct Awaiter {
    std::coroutine_handle<promise_type> handle;
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
      handle.promise().continuation = awaiting;
      return handle;
    }
    T await_resume() {
      if (!handle) throw std::logic_error("awaiting an empty Task");
      return handle.promise().take();
    }
  };

  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }

 private:
  void reset() noexcept {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

Detached spawnDetached(Task<void> task);

template <typename T>
Task<void> discardResult(Task<T> task) {
  co_await std::move(task);
}

// State shared by every holder and awaiter of one SharedTask.
template <typename T>
struct SharedState {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  Task<T> task;
  bool started = false;
  bool done = false;
  std::variant<std::monostate, Stored, std::exception_ptr> result;
  std::vector<std::coroutine_handle<>> waiters;
  std::function<void()> onSettled;

  void removeWaiter(std::coroutine_handle<> handle) { std::erase(waiters, handle); }
};

template <typename T>
Detached driveShared(std::shared_ptr<SharedState<T>> state) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(state->task);
      state->result.template emplace<1>();
    } else {
      state->result.template emplace<1>(co_await std::move(state->task));
    }
  } catch (...) {
    state->result.template emplace<2>(std::current_exception());
  }
  state->done = true;
  state->task = Task<T>();
  if (state->onSettled) {
    auto settled = std::move(state->onSettled);
    state->onSettled = nullptr;
    settled();
  }
  // One at a time from the front: a resumed waiter may destroy another one, which then removes
  // itself from the list.
  while (!state->waiters.empty()) {
    auto next = state->waiters.front();
    state->waiters.erase(state->waiters.begin());
    next.resume();
  }
}

template <typename T>
T readShared(SharedState<T>& state) {
  if (state.result.index() == 2) std::rethrow_exception(std::get<2>(state.result));
  if constexpr (!std::is_void_v<T>) return std::get<1>(state.result);
}

// Moves the result out, for a holder that is the only reader.
template <typename T>
T takeShared(SharedState<T>& state) {
  if (state.result.index() == 2) std::rethrow_exception(std::get<2>(state.result));
  if constexpr (!std::is_void_v<T>) return std::move(std::get<1>(state.result));
}

}  // namespace detail

// Starts `task` without waiting. It runs at once up to its first suspension. A failure is logged at
// debug level and swallowed.
inline void spawn(Task<void> task) {
  detail::spawnDetached(std::move(task));
}

template <typename T>
void spawn(Task<T> task) {
  spawn(detail::discardResult(std::move(task)));
}

// A task whose one result (or failure) every awaiter receives; copies share it. The work starts on
// the first co_await or on start(). T must be copyable: each awaiter gets its own copy.
template <typename T = void>
class SharedTask {
 public:
  SharedTask() = default;
  explicit SharedTask(Task<T> task, std::function<void()> onSettled = nullptr)
      : state_(std::make_shared<detail::SharedState<T>>()) {
    state_->task = std::move(task);
    state_->onSettled = std::move(onSettled);
  }

  bool valid() const noexcept { return static_cast<bool>(state_); }
  bool done() const noexcept { return state_ && state_->done; }
  bool sameAs(const SharedTask& other) const noexcept { return state_ == other.state_; }

  void start() const {
    if (!state_ || state_->started) return;
    state_->started = true;
    detail::driveShared<T>(state_);
  }

  struct Awaiter {
    std::shared_ptr<detail::SharedState<T>> state;
    std::coroutine_handle<> waiting;

    Awaiter(std::shared_ptr<detail::SharedState<T>> s) : state(std::move(s)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      if (state && waiting) state->removeWaiter(waiting);
    }

    bool await_ready() const noexcept { return !state || state->done; }
    bool await_suspend(std::coroutine_handle<> handle) {
      if (!state->started) {
        state->started = true;
        detail::driveShared<T>(state);
        if (state->done) return false;
      }
      waiting = handle;
      state->waiters.push_back(handle);
      return true;
    }
    T await_resume() {
      waiting = {};
      if (!state) throw std::logic_error("awaiting an empty SharedTask");
      return detail::readShared<T>(*state);
    }
  };

  Awaiter operator co_await() const { return Awaiter(state_); }

  // For helpers in this folder that race the shared work against something else.
  const std::shared_ptr<detail::SharedState<T>>& sharedState() const noexcept { return state_; }
  static SharedTask fromState(std::shared_ptr<detail::SharedState<T>> state) {
    SharedTask shared;
    shared.state_ = std::move(state);
    return shared;
  }

 private:
  std::shared_ptr<detail::SharedState<T>> state_;
};

// Resumes on the main context after `duration` measured on Clock::instance(). A zero or negative
// duration still yields to the main loop once.
class DelayAwaiter {
 public:
  explicit DelayAwaiter(std::chrono::milliseconds duration) : duration_(duration) {}
  DelayAwaiter(const DelayAwaiter&) = delete;
  DelayAwaiter& operator=(const DelayAwaiter&) = delete;
  ~DelayAwaiter();

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const noexcept {}

 private:
  std::chrono::milliseconds duration_;
  void* clock_ = nullptr;
  std::uint64_t timer_ = 0;
  unsigned idleSource_ = 0;
};

inline DelayAwaiter delay(std::chrono::milliseconds duration) {
  return DelayAwaiter(duration);
}

// Yields to the main loop once (other ready work runs first).
inline DelayAwaiter yieldToLoop() {
  return DelayAwaiter(std::chrono::milliseconds(0));
}

namespace detail {

// Waits for a shared task or for a clock timer, whichever comes first.
template <typename T>
class TimeoutAwaiter {
 public:
  TimeoutAwaiter(std::shared_ptr<SharedState<T>> state, std::chrono::milliseconds timeout)
      : state_(std::move(state)), timeout_(timeout) {}
  TimeoutAwaiter(const TimeoutAwaiter&) = delete;
  TimeoutAwaiter& operator=(const TimeoutAwaiter&) = delete;
  ~TimeoutAwaiter() {
    cancelTimer();
    if (waiting_) state_->removeWaiter(waiting_);
  }

  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(std::coroutine_handle<> handle) {
    waiting_ = handle;
    state_->waiters.push_back(handle);
    scheduleTimer();
  }
  T await_resume() {
    cancelTimer();
    if (timedOut_) throw TimeoutException();
    waiting_ = {};
    return readShared<T>(*state_);
  }

 private:
  void scheduleTimer();
  void cancelTimer();

  std::shared_ptr<SharedState<T>> state_;
  std::chrono::milliseconds timeout_;
  std::coroutine_handle<> waiting_;
  void* clock_ = nullptr;
  std::uint64_t timer_ = 0;
  bool timedOut_ = false;
};

void* scheduleOnClock(std::chrono::milliseconds delay, std::function<void()> callback,
                      std::uint64_t& timerId);
void cancelOnClock(void* clock, std::uint64_t timerId);

template <typename T>
void TimeoutAwaiter<T>::scheduleTimer() {
  clock_ = scheduleOnClock(
      timeout_,
      [this] {
        timer_ = 0;
        if (!waiting_) return;
        timedOut_ = true;
        auto handle = std::exchange(waiting_, {});
        state_->removeWaiter(handle);
        handle.resume();
      },
      timer_);
}

template <typename T>
void TimeoutAwaiter<T>::cancelTimer() {
  if (timer_ != 0) cancelOnClock(clock_, std::exchange(timer_, 0));
}

}  // namespace detail

// Awaits `task` for at most `timeout` on Clock::instance(); then throws TimeoutException. The work
// is not cancelled: it runs on, and its late result or failure is dropped.
template <typename T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds timeout) {
  SharedTask<T> shared(std::move(task));
  shared.start();
  detail::TimeoutAwaiter<T> awaiter(shared.sharedState(), timeout);
  co_return co_await awaiter;
}

// Runs all tasks concurrently and waits for every one. Results keep the input order; if any
// failed, the first failure in input order is rethrown once all have finished.
template <typename T>
Task<std::vector<T>> whenAll(std::vector<Task<T>> tasks) {
  std::vector<SharedTask<T>> running;
  running.reserve(tasks.size());
  for (auto& task : tasks) {
    running.emplace_back(std::move(task));
    running.back().start();
  }
  std::vector<T> results;
  results.reserve(running.size());
  std::exception_ptr firstError;
  for (auto& one : running) {
    try {
      results.push_back(co_await one);
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  co_return results;
}

Task<void> whenAll(std::vector<Task<void>> tasks);

template <typename... Tasks>
requires(sizeof...(Tasks) > 1 &&
         (std::is_same_v<Tasks, Task<void>> && ...)) Task<void> whenAll(Tasks... tasks) {
  std::vector<Task<void>> all;
  all.reserve(sizeof...(Tasks));
  (all.push_back(std::move(tasks)), ...);
  return whenAll(std::move(all));
}

}  // namespace pexaro
