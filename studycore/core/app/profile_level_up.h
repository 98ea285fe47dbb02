#pragma once

#include <cstdint>
#include <optional>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

// The profile service's pending level-up as plain numbers. Its record and the celebration's
// share a name, so no file includes both; this keeps them apart.
struct ProfileLevelUp {
  int64_t oldLevel = 1;
  int64_t newLevel = 1;
  int64_t xp = 0;
};
std::optional<ProfileLevelUp> consumeProfileLevelUp();
// The profile service as a notifier, and its foreground-return revalidation.
ChangeNotifier& profileNotifier();
Task<void> profileOnAppResumed();

}  // namespace pexaro
