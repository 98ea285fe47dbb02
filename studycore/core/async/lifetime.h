#pragma once

#include <memory>
#include <utility>

namespace pexaro {

// Weak view of a LifetimeToken, kept by coroutines of an object that may die while they wait.
class LifetimeObserver {
 public:
  LifetimeObserver() = default;
  bool alive() const { return !flag_.expired(); }
  explicit operator bool() const { return alive(); }

 private:
  friend class LifetimeToken;
  explicit LifetimeObserver(std::weak_ptr<const bool> flag) : flag_(std::move(flag)) {}
  std::weak_ptr<const bool> flag_;
};

// Held by an owner (screen, controller). Its coroutines take observer() and check alive() after
// every co_await before touching the owner. Dies with the owner or on invalidate().
class LifetimeToken {
 public:
  using Observer = LifetimeObserver;

  LifetimeToken() : flag_(std::make_shared<const bool>(true)) {}
  LifetimeToken(const LifetimeToken&) = delete;
  LifetimeToken& operator=(const LifetimeToken&) = delete;

  LifetimeObserver observer() const { return LifetimeObserver(flag_); }
  bool alive() const { return static_cast<bool>(flag_); }
  // Ends every observer now (e.g. on dispose); a later observer() is dead from the start.
  void invalidate() { flag_.reset(); }

 private:
  std::shared_ptr<const bool> flag_;
};

}  // namespace pexaro
