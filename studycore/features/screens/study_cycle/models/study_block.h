/*
 * Plain value records, each filled by its own fromJson and then read through small accessors.
 * StudyBlock is the shared core: rounds, agenda items, the day's finished list and a priority's
 * next block all hold it by value. Equality is defaulted, so a new field joins the comparison by
 * itself but must be added to fromJson by hand. Member defaults repeat the parser's fallbacks, and
 * the two have to change together.
 */
#pragma once
// The round's blocks, today's agenda, fixed study windows and the top priority, as the
// study-cycle procedures return them. Parsing throws RecordFormatError for a missing id or a
// text field of another kind; everything else falls back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/block_intent.h"

namespace pexaro {

enum class BlockStatus { pending, done, skipped };
BlockStatus parseBlockStatus(const Json* v);

enum class CheckinReason { topicEnd, slow, fast, review };
// Gives none for an absent or unknown reason, where parseBlockStatus falls back to a value.
std::optional<CheckinReason> parseCheckinReason(const Json* v);
std::string_view checkinReasonWire(CheckinReason r);

// A minute of the day as "HH:MM"; "--:--" when absent. 1440 reads "24:00" so a window that
// ends at midnight is not shown ending an hour early.
std::string cycleHhmm(std::optional<int64_t> minute);

struct StudyBlock {
  std::string id;
  int64_t displayOrder = 0;
  std::string kind = "study";
  BlockIntent intent = BlockIntent::teoria;
  std::optional<std::string> note;
  BlockStatus status = BlockStatus::pending;
  int64_t plannedSeconds = 3000;
  // actualSeconds drives progress and remaining time; timerSeconds counts only towards
  // doneWithTimer().
  int64_t actualSeconds = 0;
  int64_t timerSeconds = 0;
  int64_t skipCount = 0;
  bool isCommitment = false;
  bool topicImplicit = false;
  std::optional<DateTime> completedAt;
  bool undoable = false;
  bool checkinPending = false;
  std::optional<CheckinReason> checkinReason;
  std::string topicId, topicName, subjectId, subjectName, groupId, groupLabel;
  std::string groupColor = "#8B45A3";

  static StudyBlock fromJson(const Json& map);

  int64_t plannedMinutes() const;
  int64_t actualMinutes() const;
  int64_t remainingMinutes() const;
  double progress() const;
  // Needs pending status: a done or skipped block with time on it does not count as partial.
  bool hasPartialProgress() const { return status == BlockStatus::pending && actualSeconds > 0; }
  bool isReview() const { return kind == "review"; }
  bool doneWithTimer() const {
    // At least 60 % of the plan must come from the timer, tested in whole numbers: for 3000
    // planned seconds, 1800 pass (18000 >= 18000) and 1799 do not.
    return status == BlockStatus::done && timerSeconds * 10 >= plannedSeconds * 6;
  }
  std::string path() const;
  Color color() const;

  bool operator==(const StudyBlock&) const = default;
};

struct StudyCycleRoundBlocks {
  std::vector<StudyBlock> blocks;
  // 0 stands for a reply that named no round.
  int64_t roundNumber = 0;
  bool blocksDirty = false;

  static StudyCycleRoundBlocks fromJson(const Json& map);
  bool operator==(const StudyCycleRoundBlocks&) const = default;
};

struct StudyWindow {
  int64_t weekday = 0;
  // Minutes from midnight: the defaults 480 and 600 are 08:00 to 10:00.
  int64_t startMinute = 480;
  int64_t endMinute = 600;
  std::optional<std::string> label;

  static StudyWindow fromJson(const Json& map);
  Json toJson() const;
  int64_t minutes() const;
  std::string startLabel() const { return cycleHhmm(startMinute); }
  std::string endLabel() const { return cycleHhmm(endMinute); }
  std::string rangeLabel() const { return startLabel() + " \u2013 " + endLabel(); }

  bool operator==(const StudyWindow&) const = default;
};

struct StudyAgendaItem {
  StudyBlock block;
  // An item without a start has no clock range, and rangeLabel() then shows words chosen by
  // `scheduled`.
  std::optional<int64_t> startMinute;
  std::optional<int64_t> endMinute;
  bool scheduled = false;
  bool isNow = false;

  static StudyAgendaItem fromJson(const Json& map);
  std::string startLabel() const { return cycleHhmm(startMinute); }
  std::string endLabel() const { return cycleHhmm(endMinute); }
  std::string rangeLabel() const;

  bool operator==(const StudyAgendaItem&) const = default;
};

struct StudyPendingCheckin {
  std::string blockId;
  std::string topicName;
  bool isReview = false;

  static StudyPendingCheckin fromJson(const Json& map);
  bool operator==(const StudyPendingCheckin&) const = default;
};

struct StudyExamNotice {
  std::string groupLabel;
  std::string groupColor = "#8B45A3";
  // True only for the kind "day"; an absent or different kind leaves it false.
  bool isExamDay = false;

  static StudyExamNotice fromJson(const Json& map);
  bool operator==(const StudyExamNotice&) const = default;
};

struct StudyCycleToday {
  DateTime today;
  int64_t weekday = 0;
  bool isRestDay = false;
  int64_t availableMinutes = 0;
  int64_t remainingMinutesToday = 0;
  bool windowsOver = false;
  bool flexible = false;
  std::optional<int64_t> todayOverride;
  std::vector<StudyWindow> windows;
  // Order carries meaning: the first entry is the current one and the rest are upcoming, so
  // sorting or inserting changes what current() returns.
  std::vector<StudyAgendaItem> agenda;
  std::vector<StudyBlock> doneToday;
  int64_t doneSecondsToday = 0;
  std::vector<StudyExamNotice> examNotices;
  std::vector<StudyPendingCheckin> checkins;

  static StudyCycleToday fromJson(const Json& map);
  // Points into `agenda`, so it holds only while this record lives and the vector is unchanged. An
  // empty agenda gives null, which callers must check.
  const StudyAgendaItem* current() const { return agenda.empty() ? nullptr : &agenda.front(); }
  // Returns copies, which stay valid after this record is gone.
  std::vector<StudyAgendaItem> upcoming() const;
  int64_t doneMinutesToday() const;

  bool operator==(const StudyCycleToday&) const = default;
};

struct StudyCyclePriority {
  std::string topicId;
  std::string topicName, subjectName, groupId, groupLabel;
  std::string groupColor = "#8B45A3";
  int64_t targetSecondsWeek = 0;
  int64_t investedSecondsWeek = 0;
  // Taken as received, not computed from the two weekly figures, so changing those leaves it as it
  // was.
  double deficitRatio = 0.0;
  std::optional<StudyBlock> nextBlock;
  // Both counts are read along with nextBlock and mean nothing without it.
  int64_t totalBlocks = 0;
  int64_t doneBlocks = 0;
  bool topicImplicit = false;

  static StudyCyclePriority fromJson(const Json& map);
  // The disk form, without the next block.
  Json toJson() const;
  int64_t remainingMinutes() const;
  int64_t suggestedMinutes() const;
  std::string path() const;
  Color color() const;

  bool operator==(const StudyCyclePriority&) const = default;
};

}  // namespace pexaro
