#pragma once

#include <cstdint>
#include <optional>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/utils/level_utils.h"

namespace pexaro {

// The profile service's pending level-up, taken once.
std::optional<LevelUpInfo> consumeProfileLevelUp();
// The profile service as a notifier, and its foreground-return revalidation.
ChangeNotifier& profileNotifier();
Task<void> profileOnAppResumed();

}  // namespace pexaro
