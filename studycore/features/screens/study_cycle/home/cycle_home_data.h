#pragma once
// What the cycle home shows, derived from the controllers' current records for one redraw:
// the wheel's blocks, the block to study now, the list groups' next items, the round's split by
// subject with its shades, counts, minutes and today's lists. It reads, never writes, and has a
// value for every absent or empty input.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

struct CycleNow {
  StudyBlock block;
  CycleNowKind kind = CycleNowKind::ahead;
  std::optional<std::string> timeLabel;
};

struct CycleListNext {
  StudyCycleGroup group;
  StudyCycleSubject subject;
  StudyCycleTopic topic;
};

struct CycleSubjectSlice {
  std::string subjectName;
  std::string groupLabel;
  Color color;
  int doneCount = 0;
  int blockCount = 0;
};

// Subject id to colour, in order of first appearance.
using CycleSubjectColors = std::vector<std::pair<std::string, Color>>;
const Color* cycleColorOf(const CycleSubjectColors& colors, const std::string& subjectId);

// The shades of the subjects of `blocks`: each subject's group colour turned alternately to
// either side of its hue, further out every second subject, and a little lighter or darker.
CycleSubjectColors cycleShades(const std::vector<StudyBlock>& blocks);
// The shade of the i-th subject (0-based) of a round, from its group colour.
Color cycleShade(Color base, int index);

class CycleHomeData {
 public:
  // A null state reads as an empty cycle.
  CycleHomeData(std::shared_ptr<const StudyCycleState> state,
                std::shared_ptr<const StudyCycleRoundBlocks> roundBlocks,
                std::shared_ptr<const StudyCycleToday> today);

  const StudyCycleState& state() const { return *state_; }
  const StudyCycleRoundBlocks* roundBlocks() const { return roundBlocks_.get(); }
  const StudyCycleToday* today() const { return today_.get(); }

  // Cached on first read.
  const std::vector<StudyBlock>& wheelBlocks() const;
  const CycleSubjectColors& subjectColors() const;
  const std::vector<CycleSubjectSlice>& slices() const;
  const std::vector<CycleListNext>& listNext() const;

  std::optional<CycleNow> now() const;
  const StudyBlock* nextInRound() const;
  bool multiGroup() const;
  int doneCount() const;
  int pendingCount() const { return totalCount() - doneCount(); }
  int totalCount() const { return static_cast<int>(wheelBlocks().size()); }
  int timerDoneCount() const;
  int64_t roundMinutesLeft() const;
  bool hasRound() const { return !wheelBlocks().empty(); }
  bool roundComplete() const { return hasRound() && doneCount() == totalCount(); }
  // The round's number as the wheel and the strip title it: the blocks' record's, else the
  // state's round; 0 when neither says.
  int64_t roundNumber() const;

  int64_t todayDoneMinutes() const;
  std::vector<StudyAgendaItem> todayUpcoming() const;
  std::vector<StudyAgendaItem> todayOverflow() const;

  StudyCycleSetupStep setupStep() const { return state_->setupStep(); }
  std::vector<StudyCycleGroup> groups() const { return state_->activeGroupList(); }
  bool showToday() const;
  bool readyButEmpty() const;
  bool onlyLists() const;
  std::vector<StudyCycleGroup> deadlineGroups() const;

 private:
  std::shared_ptr<const StudyCycleState> state_;
  std::shared_ptr<const StudyCycleRoundBlocks> roundBlocks_;
  std::shared_ptr<const StudyCycleToday> today_;
  mutable std::optional<std::vector<StudyBlock>> wheelBlocks_;
  mutable std::optional<CycleSubjectColors> subjectColors_;
  mutable std::optional<std::vector<CycleSubjectSlice>> slices_;
  mutable std::optional<std::vector<CycleListNext>> listNext_;
};

// "Como a rodada se divide", with " entre seus ciclos" from two engine groups on.
std::string distributionTitle(const StudyCycleState& state);

}  // namespace pexaro
