#pragma once
// For tests: every notice as it is queued, with its action, whatever then happens on screen (a
// toast on a loaded machine may leave before a test could look at it).

#include <functional>

#include "core/utils/app_message_queue.h"

namespace pexaro {

void setAppMessageObserverForTesting(std::function<void(const QueuedMessage&)> observer);

}  // namespace pexaro
