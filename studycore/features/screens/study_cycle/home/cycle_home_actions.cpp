/*
 * Builds callback records in two ways: one whose callbacks do nothing, and a copy of an existing
 * record with chosen slots replaced. Callers of either get a record of their own, so changing it
 * leaves the source as it was.
 */
#include "features/screens/study_cycle/home/cycle_home_actions.h"

namespace pexaro {

namespace {
Task<void> cycleActionsNothing() {
  co_return;
}
}  // namespace

CycleHomeActions CycleHomeActions::noop() {
  CycleHomeActions a;
  a.onStudy = [](const StudyBlock&) {};
  // One lambda fills the whole chain: the rightmost slot takes it first and the assignment hands
  // it leftwards.
  a.onComplete = a.onSkip = a.onEdit = a.onNeedMoreTime =
      a.onUndo = [](const StudyBlock&) { return cycleActionsNothing(); };
  a.toolActionFor = [](const StudyBlock&) { return std::optional<std::function<void()>>(); };
  a.canUndo = [](const std::string&) { return false; };
  a.onPickTodayMinutes = a.onDismissCheckins = a.onCreateGroup = a.onOpenDashboard =
      a.onOpenDistribution = a.onHowItWorks = a.onRefresh = [] { return cycleActionsNothing(); };
  a.onAnswerCheckin = [](const StudyPendingCheckin&, const std::string&) {
    return cycleActionsNothing();
  };
  a.onStudyListItem = [](const CycleListNext&) {};
  a.onListItemDone = [](const CycleListNext&) { return cycleActionsNothing(); };
  a.onOpenGroup =
      a.onResolveDeadline = [](const StudyCycleGroup&) { return cycleActionsNothing(); };
  a.onOpenWindows = [](bool) { return cycleActionsNothing(); };
  a.busy = false;
  return a;
}

CycleHomeActions CycleHomeActions::copyWith(BlockSlots s) const {
  CycleHomeActions a = *this;
  // The test asks whether the slot was given, not whether its function is callable: a given but
  // empty function still replaces the old one. Likewise a given busy of false clears a true.
  if (s.onStudy) a.onStudy = std::move(*s.onStudy);
  if (s.onComplete) a.onComplete = std::move(*s.onComplete);
  if (s.onSkip) a.onSkip = std::move(*s.onSkip);
  if (s.onEdit) a.onEdit = std::move(*s.onEdit);
  if (s.onNeedMoreTime) a.onNeedMoreTime = std::move(*s.onNeedMoreTime);
  if (s.toolActionFor) a.toolActionFor = std::move(*s.toolActionFor);
  if (s.busy) a.busy = *s.busy;
  return a;
}

}  // namespace pexaro
