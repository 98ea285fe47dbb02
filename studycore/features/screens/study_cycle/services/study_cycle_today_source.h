#pragma once
// The study cycle as the Today page and Practice's tool line read it: the cycle state and its
// top priority from the one study-cycle service.

#include "features/pages/practice/controllers/study_stats_controller.h"

namespace pexaro {

struct StudyCycleState;

void installStudyCycleTodaySource();

// Practice's cycle line: the block summary of the loaded state; none without a state.
std::optional<CycleStatInput> cycleStatInputOf(const StudyCycleState* state);

}  // namespace pexaro
