#pragma once

#include <sigc++/connection.h>
#include <sigc++/signal.h>

#include <functional>
#include <memory>

namespace pexaro {

// A listener's registration; disconnects when destroyed or reset. Safe to outlive the notifier.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(sigc::connection connection) : connection_(connection) {}
  ~Subscription() { reset(); }
  Subscription(Subscription&& other) noexcept : connection_(other.connection_) {
    other.connection_ = sigc::connection();
  }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      connection_ = other.connection_;
      other.connection_ = sigc::connection();
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void reset() { connection_.disconnect(); }
  bool connected() const { return connection_.connected(); }

 private:
  sigc::connection connection_;
};

// Observable object. Listeners run in the order they were added; one removed during a
// notification is not called afterwards, one added during it is called from the next
// notification on. A listener that throws is logged and the others still run. A listener may
// destroy the notifier.
class ChangeNotifier {
 public:
  ChangeNotifier() = default;
  virtual ~ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;

  Subscription addListener(std::function<void()> listener);
  void notifyListeners();
  bool hasListeners() const;

 private:
  using Signal = sigc::signal<void()>;
  // Shared so that a listener may destroy the notifier while it is notifying.
  std::shared_ptr<Signal> signal_ = std::make_shared<Signal>();
};

}  // namespace pexaro
