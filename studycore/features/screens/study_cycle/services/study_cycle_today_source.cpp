/*
 * Adapts the study-cycle service to the plain view values that the Today page and the stats line
 * read. The installed source passes the service's state notifications on to its own listeners,
 * answers the group question from the state already held, and awaits the state before it asks for
 * the top priority. The stats conversion reads nothing but the state pointer it is given. On both
 * routes an absent state gives an empty optional, which is not the same as a state without groups.
 */
#include "features/screens/study_cycle/services/study_cycle_today_source.h"

#include <algorithm>
#include <memory>

#include "features/pages/today/services/today_sources.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {

namespace {

// Copies by value, so the view does not follow later changes to the priority. `nextBlock` stays
// empty when the priority has none.
StudyPriorityView cyclePriorityView(const StudyCyclePriority& p) {
  StudyPriorityView v;
  v.path = p.path();
  v.remainingMinutes = p.remainingMinutes();
  v.groupLabel = p.groupLabel;
  v.totalBlocks = p.totalBlocks;
  v.doneBlocks = p.doneBlocks;
  v.topicRef = StudyTopicRef::fromPriority(p).toJson();
  if (p.nextBlock) {
    const StudyBlock& b = *p.nextBlock;
    StudyBlockView bv;
    bv.displayOrder = b.displayOrder;
    bv.plannedSeconds = b.plannedSeconds;
    bv.intent = b.intent;
    bv.path = b.path();
    bv.topicRef = StudyTopicRef::fromBlock(b).toJson();
    v.nextBlock = std::move(bv);
  }
  return v;
}

class ServiceStudyCycleSource : public StudyCycleSource {
 public:
  // The listener captures `this`, so the subscription is kept as a member and must not outlive the
  // source.
  ServiceStudyCycleSource()
      : subscription_(StudyCycleService::instance().stateNotifier.addListener(
            [this] { notifyListeners(); })) {}

  // Empty means no state is held yet; false means a state is held and it has no group.
  std::optional<bool> hasGroups() const override {
    auto state = StudyCycleService::instance().stateNotifier.value();
    if (!state) return std::nullopt;
    return state->hasAnyGroup();
  }

  Task<std::optional<StudyPriorityView>> getTopPriority() override {
    auto& service = StudyCycleService::instance();
    // The state carries the priority: one read serves both the steps and the next action.
    co_await service.getState();
    auto priority = co_await service.getTopPriority();
    if (!priority) co_return std::nullopt;
    co_return cyclePriorityView(*priority);
  }

 private:
  Subscription subscription_;
};

}  // namespace

void installStudyCycleTodaySource() {
  TodaySources::install(std::make_unique<ServiceStudyCycleSource>());
}

// With 10 blocks in total and 2 skipped, `blocksTotal` is 8; the clamp gives 0 if skipped ever
// exceeds the total.
std::optional<CycleStatInput> cycleStatInputOf(const StudyCycleState* state) {
  if (!state) return std::nullopt;
  CycleStatInput in;
  in.hasGroups = state->hasAnyGroup();
  in.poolMinutesWeek = state->poolMinutesWeek;
  // A skipped block counts nowhere, as on the cycle's own round strip and wheel: the two
  // screens show the same round.
  in.blocksTotal = std::max<int64_t>(0, state->blocks.total - state->blocks.skipped);
  in.blocksDone = state->blocks.done;
  in.targetSecondsWeek = state->totals.targetSecondsWeek;
  return in;
}

}  // namespace pexaro
