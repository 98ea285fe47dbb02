/*
 * Derives the home's figures from three shared records: the cycle state, the round's blocks and
 * today's agenda. The base is wheelBlocks(), the round without its skipped blocks; shades, slices,
 * counts, the next block and the minutes left come from it, so a skipped block counts in none of
 * them. The cached lists are filled on first read and not refreshed, so changed records need a new
 * object. A null state is replaced at construction, while the round and today may stay null and
 * are tested where they are read.
 */
#include "features/screens/study_cycle/home/cycle_home_data.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "features/screens/study_cycle/models/study_cycle_color.h"

namespace pexaro {

namespace {

const std::shared_ptr<const StudyCycleState>& cycleHomeEmptyState() {
  static const auto s = std::make_shared<const StudyCycleState>();
  return s;
}

bool cycleHomeIsEngine(const StudyCycleGroup& g) {
  return g.mode != StudyGroupMode::lista;
}

}  // namespace

const Color* cycleColorOf(const CycleSubjectColors& colors, const std::string& subjectId) {
  for (const auto& [id, c] : colors)
    if (id == subjectId) return &c;
  return nullptr;
}

// The turn grows by 16 degrees every second index and its sign alternates: indexes 0, 1, 2, 3 give
// +16, -16, +32, -32. Lightness runs on a cycle of three, -0.07, 0, +0.07, so neighbours differ in
// both.
Color cycleShade(Color base, int i) {
  HslColor hsl = HslColor::fromColor(base);
  const int d = i % 2 == 0 ? 1 : -1;
  hsl.hue = std::fmod(hsl.hue + d * 16.0 * (i / 2 + 1), 360.0);
  // fmod keeps the sign of its input: hue 10 at index 1 becomes -6, which must wrap to 354.
  if (hsl.hue < 0) hsl.hue += 360.0;
  // The clamps keep very dark, pale or grey group colours within a visible range, whatever the
  // offset.
  hsl.lightness = std::clamp(hsl.lightness + ((i % 3) - 1) * 0.07, 0.38, 0.72);
  hsl.saturation = std::clamp(hsl.saturation, 0.45, 0.95);
  hsl.alpha = 1.0;
  return hsl.toColor();
}

CycleSubjectColors cycleShades(const std::vector<StudyBlock>& blocks) {
  CycleSubjectColors out;
  std::set<std::string> seen;
  for (const StudyBlock& b : blocks) {
    // A block without a subject id, or of a subject already seen, takes no shade and uses up no
    // index. A subject's colour therefore comes from its first block.
    if (b.subjectId.empty() || !seen.insert(b.subjectId).second) continue;
    const int index = static_cast<int>(out.size());
    out.emplace_back(b.subjectId, cycleShade(parseHexColor(b.groupColor), index));
  }
  return out;
}

CycleHomeData::CycleHomeData(std::shared_ptr<const StudyCycleState> state,
                             std::shared_ptr<const StudyCycleRoundBlocks> roundBlocks,
                             std::shared_ptr<const StudyCycleToday> today)
    : state_(state ? std::move(state) : cycleHomeEmptyState()),
      roundBlocks_(std::move(roundBlocks)),
      today_(std::move(today)) {}

const std::vector<StudyBlock>& CycleHomeData::wheelBlocks() const {
  // The emplace marks the cache as filled even when there is no round, so an empty result is not
  // computed again. The vector does not change afterwards, which keeps the pointer from
  // nextInRound() valid while this object lives.
  if (!wheelBlocks_) {
    wheelBlocks_.emplace();
    if (roundBlocks_)
      for (const StudyBlock& b : roundBlocks_->blocks)
        if (b.status != BlockStatus::skipped) wheelBlocks_->push_back(b);
  }
  return *wheelBlocks_;
}

const CycleSubjectColors& CycleHomeData::subjectColors() const {
  if (!subjectColors_) subjectColors_ = cycleShades(wheelBlocks());
  return *subjectColors_;
}

const std::vector<CycleSubjectSlice>& CycleHomeData::slices() const {
  if (!slices_) {
    slices_.emplace();
    std::vector<std::string> ids;  // parallel to *slices_
    const CycleSubjectColors& colors = subjectColors();
    for (const StudyBlock& b : wheelBlocks()) {
      auto it = std::find(ids.begin(), ids.end(), b.subjectId);
      // For a new subject this is the old size, which is the position the slice pushed below will
      // take. Both lists must grow together for that to hold.
      size_t at = static_cast<size_t>(it - ids.begin());
      if (it == ids.end()) {
        ids.push_back(b.subjectId);
        const Color* shade = cycleColorOf(colors, b.subjectId);
        // Blocks without a subject id have no shade; they share one slice in the plain group
        // colour.
        slices_->push_back(
            {b.subjectName, b.groupLabel, shade ? *shade : parseHexColor(b.groupColor), 0, 0});
      }
      // Taken after the push, since growing the vector could leave an earlier reference dangling.
      CycleSubjectSlice& s = (*slices_)[at];
      ++s.blockCount;
      if (b.status == BlockStatus::done) ++s.doneCount;
    }
  }
  return *slices_;
}

const std::vector<CycleListNext>& CycleHomeData::listNext() const {
  if (!listNext_) {
    listNext_.emplace();
    for (const StudyCycleGroup& g : state_->listGroups()) {
      // The limit counts items, not groups: a group with no open topic adds nothing and leaves
      // room for a later one.
      if (listNext_->size() >= 3) break;
      bool found = false;
      for (const StudyCycleSubject& s : g.subjects()) {
        for (const StudyCycleTopic& t : s.topics) {
          if (!t.isVisible() || t.doneAt) continue;
          listNext_->push_back({g, s, t});
          found = true;
          break;
        }
        // The inner break leaves only the topics, so the flag is needed to stop at one item per
        // group.
        if (found) break;
      }
    }
  }
  return *listNext_;
}

const StudyBlock* CycleHomeData::nextInRound() const {
  for (const StudyBlock& b : wheelBlocks())
    if (b.status == BlockStatus::pending) return &b;
  return nullptr;
}

std::optional<CycleNow> CycleHomeData::now() const {
  // The front of the agenda wins. Without an agenda, the first pending block of the round is
  // offered as work ahead of the plan, with no time label.
  if (today_ && !today_->agenda.empty()) {
    const StudyAgendaItem& item = today_->agenda.front();
    CycleNow n{item.block, item.isNow ? CycleNowKind::now : CycleNowKind::next, std::nullopt};
    if (item.scheduled) n.timeLabel = item.rangeLabel();
    return n;
  }
  if (const StudyBlock* b = nextInRound()) return CycleNow{*b, CycleNowKind::ahead, std::nullopt};
  return std::nullopt;
}

bool CycleHomeData::multiGroup() const {
  const auto& blocks = wheelBlocks();
  for (const StudyBlock& b : blocks)
    if (b.groupId != blocks.front().groupId) return true;
  return false;
}

int CycleHomeData::doneCount() const {
  // Both calls return the same cached vector, so the two iterators belong to one range.
  return static_cast<int>(std::count_if(wheelBlocks().begin(), wheelBlocks().end(),
                                        [](auto& b) { return b.status == BlockStatus::done; }));
}

int CycleHomeData::timerDoneCount() const {
  return static_cast<int>(std::count_if(wheelBlocks().begin(), wheelBlocks().end(),
                                        [](auto& b) { return b.doneWithTimer(); }));
}

int64_t CycleHomeData::roundMinutesLeft() const {
  // Wide enough that no realistic round overflows before the clamp.
  long double seconds = 0;
  // The sum is net over the pending blocks, so time beyond one block's plan reduces the total.
  // With 2100 of 1800 seconds worked on one block and 0 of 3000 on another, -300 + 3000 gives 2700
  // seconds, or 45 minutes. Part minutes are dropped.
  for (const StudyBlock& b : wheelBlocks())
    if (b.status == BlockStatus::pending)
      seconds += static_cast<long double>(b.plannedSeconds) - b.actualSeconds;
  seconds = std::clamp<long double>(seconds, 0, 1073741824.0L);
  return static_cast<int64_t>(seconds) / 60;
}

int64_t CycleHomeData::roundNumber() const {
  if (roundBlocks_) return roundBlocks_->roundNumber;
  if (state_->round) return state_->round->number;
  return 0;
}

int64_t CycleHomeData::todayDoneMinutes() const {
  if (!today_) return 0;
  // Rounds to the nearest minute: 89 seconds read as 1 and 90 as 2.
  return static_cast<int64_t>(std::llround(static_cast<double>(today_->doneSecondsToday) / 60.0));
}

std::vector<StudyAgendaItem> CycleHomeData::todayUpcoming() const {
  std::vector<StudyAgendaItem> out;
  if (!today_) return out;
  // Starts at 1 because now() already presents the front item. The same start in todayOverflow()
  // makes the two lists split the rest of the agenda between them.
  for (size_t i = 1; i < today_->agenda.size(); ++i)
    if (today_->agenda[i].scheduled) out.push_back(today_->agenda[i]);
  return out;
}

std::vector<StudyAgendaItem> CycleHomeData::todayOverflow() const {
  std::vector<StudyAgendaItem> out;
  if (!today_) return out;
  for (size_t i = 1; i < today_->agenda.size(); ++i)
    if (!today_->agenda[i].scheduled) out.push_back(today_->agenda[i]);
  return out;
}

bool CycleHomeData::showToday() const {
  if (!today_ || wheelBlocks().empty()) return false;
  // A rest day shows the section only when something was done on it.
  if (today_->isRestDay) return !today_->doneToday.empty();
  return true;
}

bool CycleHomeData::readyButEmpty() const {
  if (setupStep() != StudyCycleSetupStep::ready || !wheelBlocks().empty()) return false;
  for (const StudyCycleGroup& g : state_->activeGroupList())
    if (cycleHomeIsEngine(g)) return true;
  return false;
}

bool CycleHomeData::onlyLists() const {
  bool anyList = false;
  for (const StudyCycleGroup& g : state_->activeGroupList()) {
    if (cycleHomeIsEngine(g)) return false;
    anyList = true;
  }
  // False without active groups, so an empty cycle does not pass for a list-only one.
  return anyList;
}

std::vector<StudyCycleGroup> CycleHomeData::deadlineGroups() const {
  std::vector<StudyCycleGroup> out;
  for (const StudyCycleGroup& g : state_->activeGroupList())
    if (cycleHomeIsEngine(g) && g.deadlinePassed) out.push_back(g);
  return out;
}

std::string distributionTitle(const StudyCycleState& state) {
  return state.engineGroups().size() >= 2 ? "Como a rodada se divide entre seus ciclos"
                                          : "Como a rodada se divide";
}

}  // namespace pexaro
