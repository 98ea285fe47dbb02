/*
 * Registers listeners on a shared signal and calls them in turn, holding the signal for the length
 * of each notification.
 */
#include "core/notify/change_notifier.h"

#include <exception>

#include "core/log/log.h"

namespace pexaro {

Subscription ChangeNotifier::addListener(std::function<void()> listener) {
  return Subscription(signal_->connect([listener = std::move(listener)] {
    // Caught for each listener, because an exception leaving the slot would end the emission
    // early.
    try {
      listener();
    } catch (const std::exception& e) {
      debugLog("⚠️ ChangeNotifier: listener failed: {}", e.what());
    } catch (...) {
      debugLog("⚠️ ChangeNotifier: listener failed");
    }
  }));
}

void ChangeNotifier::notifyListeners() {
  auto keepAlive = signal_;
  keepAlive->emit();
}

bool ChangeNotifier::hasListeners() const {
  return !signal_->empty();
}

}  // namespace pexaro
