#pragma once
// Five quick taps on the version tile unlock the debug tab until the program ends.

#include <cstdint>
#include <optional>

#include "core/notify/value_notifier.h"

namespace pexaro {

class DebugUnlock {
 public:
  static ValueNotifier<bool>& unlocked();
  // Counts one tap at the current time of Clock::instance().
  static void registerTap();
  static void registerTapAt(std::int64_t nowMicros);
  static void resetForTesting();
};

}  // namespace pexaro
