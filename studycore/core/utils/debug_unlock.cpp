/*
 * Counts taps in one process-wide state and raises an observable flag on the fifth in a row; once
 * it is up, further taps return early.
 */
#include "core/utils/debug_unlock.h"

#include "core/time/clock.h"

namespace pexaro {

namespace {
struct TapState {
  int count = 0;
  std::optional<std::int64_t> lastTap;
};
TapState& tapState() {
  static TapState s;
  return s;
}
}  // namespace

ValueNotifier<bool>& DebugUnlock::unlocked() {
  static ValueNotifier<bool> flag{false};
  return flag;
}

void DebugUnlock::registerTap() {
  registerTapAt(Clock::instance().nowMs() * 1000);
}

void DebugUnlock::registerTapAt(std::int64_t now) {
  if (unlocked().value()) return;
  TapState& s = tapState();
  // Microseconds: each tap must follow the previous one within 0.6 s, else counting restarts at 1.
  if (s.lastTap && now - *s.lastTap <= 600000)
    ++s.count;
  else
    s.count = 1;
  s.lastTap = now;
  if (s.count >= 5) {
    s.count = 0;
    s.lastTap.reset();
    unlocked().setValue(true);
  }
}

void DebugUnlock::resetForTesting() {
  tapState() = TapState{};
  unlocked().setValue(false);
}

}  // namespace pexaro
