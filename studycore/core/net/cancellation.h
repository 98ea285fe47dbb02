#pragma once
// Cooperative cancellation for network calls: a source fires, every token copy sees it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace pexaro {

class CancellationToken {
 public:
  // A default token is never cancelled.
  CancellationToken() = default;

  bool cancelled() const { return state_ && state_->cancelled; }
  bool canBeCancelled() const { return static_cast<bool>(state_); }

  // Runs `callback` once on cancellation (at once when already cancelled). The returned id
  // removes it again; 0 means nothing was registered.
  std::uint64_t onCancel(std::function<void()> callback) const;
  void removeCallback(std::uint64_t id) const;

 private:
  friend class CancellationSource;
  struct State {
    bool cancelled = false;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks;
  };
  explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class CancellationSource {
 public:
  CancellationSource() : state_(std::make_shared<CancellationToken::State>()) {}
  CancellationToken token() const { return CancellationToken(state_); }
  bool cancelled() const { return state_->cancelled; }
  // Idempotent; callbacks run synchronously on the caller's thread (the main loop).
  void cancel();

 private:
  std::shared_ptr<CancellationToken::State> state_;
};

}  // namespace pexaro
