#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "core/async/task.h"

namespace pexaro {

// Bridges callback-style APIs (GLib async calls, channel replies) to tasks: hand out future(),
// later call complete() or fail() from the callback. Waiting coroutines resume inside that call.
// A Completer destroyed before completing fails its futures with std::logic_error, so nothing
// waits forever.
template <typename T = void>
class Completer {
 public:
  Completer() : state_(std::make_shared<detail::SharedState<T>>()) { state_->started = true; }
  ~Completer() { breakIfPending(); }
  Completer(Completer&&) noexcept = default;
  Completer& operator=(Completer&& other) noexcept {
    if (this != &other) {
      breakIfPending();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Completer(const Completer&) = delete;
  Completer& operator=(const Completer&) = delete;

  // A task that finishes with the completion; any number may be taken, each gets a copy.
  Task<T> future() const { return wait(SharedTask<T>::fromState(state_)); }

  bool isCompleted() const { return state_ && state_->done; }

  template <typename... Args>
  void complete(Args&&... args) {
    checkOpen();
    if constexpr (std::is_void_v<T>) {
      static_assert(sizeof...(Args) == 0);
      state_->result.template emplace<1>();
    } else {
      state_->result.template emplace<1>(std::forward<Args>(args)...);
    }
    settle();
  }

  void fail(std::exception_ptr error) {
    checkOpen();
    state_->result.template emplace<2>(std::move(error));
    settle();
  }

  template <typename E>
  void failWith(E exception) {
    fail(std::make_exception_ptr(std::move(exception)));
  }

 private:
  static Task<T> wait(SharedTask<T> shared) { co_return co_await shared; }

  void breakIfPending() {
    if (state_ && !state_->done) {
      fail(std::make_exception_ptr(std::logic_error("Completer destroyed before completing")));
    }
  }

  void checkOpen() const {
    if (!state_) throw std::logic_error("Completer was moved from");
    if (state_->done) throw std::logic_error("Completer completed twice");
  }

  void settle() {
    // The state outlives this call even if a resumed waiter destroys the Completer.
    auto state = state_;
    state->done = true;
    while (!state->waiters.empty()) {
      auto next = state->waiters.front();
      state->waiters.erase(state->waiters.begin());
      next.resume();
    }
  }

  std::shared_ptr<detail::SharedState<T>> state_;
};

}  // namespace pexaro
