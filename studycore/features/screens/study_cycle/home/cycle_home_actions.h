#pragma once
// Everything a home card can do, as one record of callbacks that the screen fills with the
// block flows. Cards call only these; they never reach a controller.

#include <functional>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/screens/study_cycle/home/cycle_home_data.h"

namespace pexaro {

struct CycleHomeActions {
  using BlockTask = std::function<Task<void>(const StudyBlock&)>;
  using Plain = std::function<Task<void>()>;

  std::function<void(const StudyBlock&)> onStudy;
  BlockTask onComplete;
  BlockTask onSkip;
  BlockTask onEdit;
  BlockTask onNeedMoreTime;
  BlockTask onUndo;
  // The block's practice tool, or none when it has none.
  std::function<std::optional<std::function<void()>>(const StudyBlock&)> toolActionFor;
  std::function<bool(const std::string& blockId)> canUndo;
  Plain onPickTodayMinutes;
  std::function<Task<void>(const StudyPendingCheckin&, const std::string& answer)> onAnswerCheckin;
  Plain onDismissCheckins;
  std::function<void(const CycleListNext&)> onStudyListItem;
  std::function<Task<void>(const CycleListNext&)> onListItemDone;
  std::function<Task<void>(const StudyCycleGroup&)> onOpenGroup;
  std::function<Task<void>(const StudyCycleGroup&)> onResolveDeadline;
  Plain onCreateGroup;
  std::function<Task<void>(bool silent)> onOpenWindows;
  Plain onOpenDashboard;
  Plain onOpenDistribution;
  Plain onHowItWorks;
  Plain onRefresh;
  bool busy = false;

  // Every callback does nothing and completes at once; no tool, no undo, not busy.
  static CycleHomeActions noop();

  // The seven slots a block card of another screen replaces; the others stay.
  struct BlockSlots {
    std::optional<std::function<void(const StudyBlock&)>> onStudy;
    std::optional<BlockTask> onComplete, onSkip, onEdit, onNeedMoreTime;
    std::optional<std::function<std::optional<std::function<void()>>(const StudyBlock&)>>
        toolActionFor;
    std::optional<bool> busy;
  };
  CycleHomeActions copyWith(BlockSlots slots) const;
};

}  // namespace pexaro
