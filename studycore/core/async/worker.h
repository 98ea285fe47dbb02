#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/async/task.h"

namespace pexaro {
namespace detail {

// Runs `job` on the worker pool, then resumes `handle` on the main context unless `abandoned` was
// set meanwhile (the awaiting coroutine was destroyed).
struct WorkerTicket {
  std::function<void()> job;
  std::coroutine_handle<> handle;
  bool abandoned = false;  // main thread only
};
void submitToWorker(std::shared_ptr<WorkerTicket> ticket);
// Jobs submitted and not yet finished on a worker.
std::size_t workerJobsInFlight();

template <typename R>
struct WorkerResult {
  using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
  std::variant<std::monostate, Stored, std::exception_ptr> value;
};

template <typename R>
class WorkerAwaiter {
 public:
  explicit WorkerAwaiter(std::function<R()> fn) : fn_(std::move(fn)) {}
  WorkerAwaiter(const WorkerAwaiter&) = delete;
  WorkerAwaiter& operator=(const WorkerAwaiter&) = delete;
  ~WorkerAwaiter() {
    if (ticket_) ticket_->abandoned = true;
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    ticket_ = std::make_shared<WorkerTicket>();
    ticket_->handle = handle;
    ticket_->job = [fn = std::move(fn_), result = result_] {
      try {
        if constexpr (std::is_void_v<R>) {
          fn();
          result->value.template emplace<1>();
        } else {
          result->value.template emplace<1>(fn());
        }
      } catch (...) {
        result->value.template emplace<2>(std::current_exception());
      }
    };
    submitToWorker(ticket_);
  }
  R await_resume() {
    ticket_.reset();
    if (result_->value.index() == 2) std::rethrow_exception(std::get<2>(result_->value));
    if constexpr (!std::is_void_v<R>) return std::move(std::get<1>(result_->value));
  }

 private:
  std::function<R()> fn_;
  std::shared_ptr<WorkerResult<R>> result_ = std::make_shared<WorkerResult<R>>();
  std::shared_ptr<WorkerTicket> ticket_;
};

}  // namespace detail

// Runs `fn` on a background thread and resumes the awaiting coroutine on the main loop with its
// result (or its exception). `fn` must not touch main-thread state.
template <typename F, typename R = std::invoke_result_t<F&>>
Task<R> runOnWorker(F fn) {
  // Held by pointer so that move-only functions fit in std::function. Named locals, not
  // temporaries, inside the co_await: GCC 12 mishandles lambda temporaries there.
  auto shared = std::make_shared<F>(std::move(fn));
  std::function<R()> job = [shared] { return (*shared)(); };
  detail::WorkerAwaiter<R> awaiter(std::move(job));
  co_return co_await awaiter;
}

}  // namespace pexaro
