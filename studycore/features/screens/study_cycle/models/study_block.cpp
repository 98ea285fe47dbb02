/*
 * Turns the JSON maps into plain records and derives minutes, ratios and labels from them. Larger
 * records build on smaller ones: an agenda item, a round, the day and a priority all parse their
 * blocks through StudyBlock::fromJson, so its fallbacks and its exceptions reach each of them.
 * Times stay in seconds as received and become minutes only in the accessors.
 */
#include "features/screens/study_cycle/models/study_block.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/models/study_cycle_readers.h"

namespace pexaro {

using namespace cycle_read;

namespace {

// Rounds to the nearest minute, halves away from zero: 89 seconds give 1 and 90 give 2.
int64_t roundedMinutes(int64_t seconds) {
  return static_cast<int64_t>(std::round(static_cast<double>(seconds) / 60.0));
}

// Rounds up. Division already truncates negatives towards zero, so only a positive remainder adds
// one: 61 gives 2, 60 gives 1, -61 gives -1.
int64_t ceilDiv60(int64_t v) {
  int64_t q = v / 60;
  if (v % 60 != 0 && v > 0) ++q;
  return q;
}

// An implicit topic is left out of the path, which then shows the subject alone.
std::string cyclePath(bool implicit, const std::string& subject, const std::string& topic) {
  if (implicit) return subject;
  return subject + " \u203a " + topic;
}

}  // namespace

// An absent value, another JSON kind or an unknown text reads as pending, so a block is never
// taken as done by mistake of form.
BlockStatus parseBlockStatus(const Json* v) {
  if (v && v->is_string()) {
    const auto& s = v->get_ref<const std::string&>();
    if (s == "done") return BlockStatus::done;
    if (s == "skipped") return BlockStatus::skipped;
  }
  return BlockStatus::pending;
}

std::string_view checkinReasonWire(CheckinReason r) {
  switch (r) {
    case CheckinReason::topicEnd:
      return "topic_end";
    case CheckinReason::slow:
      return "slow";
    case CheckinReason::fast:
      return "fast";
    case CheckinReason::review:
      return "review";
  }
  return "review";
}

std::optional<CheckinReason> parseCheckinReason(const Json* v) {
  if (!v || !v->is_string()) return std::nullopt;
  // Compares with checkinReasonWire, so the texts live in one place. A new reason must also join
  // this list, or its text reads as none.
  for (CheckinReason r :
       {CheckinReason::topicEnd, CheckinReason::slow, CheckinReason::fast, CheckinReason::review})
    if (checkinReasonWire(r) == v->get_ref<const std::string&>()) return r;
  return std::nullopt;
}

std::string cycleHhmm(std::optional<int64_t> minute) {
  if (!minute) return "--:--";
  if (*minute == 1440) return "24:00";
  // Hours are clamped but minutes wrap: 1500 reads "23:00" and -30 reads "00:30". The test for
  // 1440 has to come before this, as the clamp would turn it into "23:00".
  int64_t h = std::clamp<int64_t>(*minute / 60, 0, 23);
  int64_t m = std::clamp<int64_t>(((*minute % 60) + 60) % 60, 0, 59);
  return fmt::format("{:02}:{:02}", h, m);
}

StudyBlock StudyBlock::fromJson(const Json& map) {
  StudyBlock b;
  // "id" wins and "block_id" is read only without it; a map with neither throws.
  if (auto id = textOf(map, "id")) {
    b.id = *id;
  } else {
    b.id = requiredText(map, "block_id");
  }
  b.displayOrder = intOf(map, "display_order", 0);
  b.kind = textOr(map, "kind", "study");
  const Json* intent = at(map, "intent");
  // get_ref throws on a value that is not a string, so the kind is tested first.
  b.intent =
      parseBlockIntent(intent && intent->is_string() ? intent->get_ref<const std::string&>() : "");
  textOf(map, "note");  // kind check
  b.note = toStr(at(map, "note"));
  b.status = parseBlockStatus(at(map, "status"));
  b.plannedSeconds = intOf(map, "planned_seconds", 3000);
  b.actualSeconds = intOf(map, "actual_seconds", 0);
  b.timerSeconds = intOf(map, "timer_seconds", 0);
  b.skipCount = intOf(map, "skip_count", 0);
  b.isCommitment = trueOnly(map, "is_commitment");
  b.topicImplicit = trueOnly(map, "topic_implicit");
  b.completedAt = dateOf(map, "completed_at");
  b.undoable = trueOnly(map, "undoable");
  b.checkinPending = trueOnly(map, "checkin_pending");
  b.checkinReason = parseCheckinReason(at(map, "checkin_reason"));
  b.topicId = textOr(map, "topic_id", "");
  b.topicName = textOr(map, "topic_name", "");
  b.subjectId = textOr(map, "subject_id", "");
  b.subjectName = textOr(map, "subject_name", "");
  b.groupId = textOr(map, "group_id", "");
  b.groupLabel = textOr(map, "group_label", "");
  b.groupColor = textOr(map, "group_color", "#8B45A3");
  // The results are dropped: the calls only make a record fail when one of these fields has
  // another kind.
  textOf(map, "origin");
  textOf(map, "group_icon");
  return b;
}

int64_t StudyBlock::plannedMinutes() const {
  return roundedMinutes(plannedSeconds);
}
int64_t StudyBlock::actualMinutes() const {
  return roundedMinutes(actualSeconds);
}

int64_t StudyBlock::remainingMinutes() const {
  int64_t left = ceilDiv60(plannedSeconds - actualSeconds);
  // Never under 5 minutes, even when overrun: 3000 planned and 2900 spent leave 2, shown as 5. The
  // upper bound is raised to 5 as well, because std::clamp needs ordered bounds and a 120-second
  // block plans only 2 minutes.
  return std::clamp<int64_t>(left, 5, std::max<int64_t>(5, plannedMinutes()));
}

double StudyBlock::progress() const {
  // Guards the division; a block with nothing planned reports no progress whatever was spent.
  if (plannedSeconds < 1) return 0.0;
  return std::clamp(static_cast<double>(actualSeconds) / static_cast<double>(plannedSeconds), 0.0,
                    1.0);
}

std::string StudyBlock::path() const {
  return cyclePath(topicImplicit, subjectName, topicName);
}
Color StudyBlock::color() const {
  return parseHexColor(groupColor);
}

StudyCycleRoundBlocks StudyCycleRoundBlocks::fromJson(const Json& map) {
  StudyCycleRoundBlocks r;
  for (const Json* item : toList(at(map, "blocks")))
    r.blocks.push_back(StudyBlock::fromJson(*item));
  // Without a "round" object the number stays 0 and the blocks are kept.
  if (const Json* round = objectOf(map, "round")) {
    r.roundNumber = intOf(*round, "number", 0);
    textOf(*round, "id");
  }
  r.blocksDirty = trueOnly(map, "blocks_dirty");
  return r;
}

StudyWindow StudyWindow::fromJson(const Json& map) {
  StudyWindow w;
  w.weekday = intOf(map, "weekday", 0);
  w.startMinute = intOf(map, "start_minute", 480);
  w.endMinute = intOf(map, "end_minute", 600);
  // Unlike the text fields read through textOf, a label of another kind is ignored and does not
  // throw.
  if (const Json* l = at(map, "label"); l && l->is_string()) w.label = l->get<std::string>();
  return w;
}

Json StudyWindow::toJson() const {
  Json j = Json::object();
  j["weekday"] = weekday;
  j["start_minute"] = startMinute;
  j["end_minute"] = endMinute;
  // Left out when absent, so fromJson reads it back as none.
  if (label) j["label"] = *label;
  return j;
}

int64_t StudyWindow::minutes() const {
  // A window that ends before it starts counts as 0 minutes.
  return std::clamp<int64_t>(endMinute - startMinute, 0, 1440);
}

StudyAgendaItem StudyAgendaItem::fromJson(const Json& map) {
  StudyAgendaItem a;
  // The block's fields and its time slot sit side by side in the same map, so both are read from
  // it.
  a.block = StudyBlock::fromJson(map);
  a.startMinute = optIntOf(map, "start_minute", 0);
  a.endMinute = optIntOf(map, "end_minute", 0);
  a.scheduled = trueOnly(map, "scheduled");
  a.isNow = trueOnly(map, "is_now");
  return a;
}

std::string StudyAgendaItem::rangeLabel() const {
  // Only the start decides: a start without an end still gives a range, such as "08:00 – --:--".
  if (!startMinute) return scheduled ? "Hoje" : "Sem horário";
  return startLabel() + " \u2013 " + endLabel();
}

StudyPendingCheckin StudyPendingCheckin::fromJson(const Json& map) {
  StudyPendingCheckin c;
  c.blockId = textOr(map, "block_id", "");
  c.topicName = textOr(map, "topic_name", "");
  // An absent kind compares unequal, so the check-in is not a review.
  c.isReview = textOf(map, "kind") == std::optional<std::string>("review");
  textOf(map, "subject_name");
  textOf(map, "group_color");
  textOf(map, "reason");
  return c;
}

StudyExamNotice StudyExamNotice::fromJson(const Json& map) {
  StudyExamNotice n;
  n.groupLabel = textOr(map, "group_label", "");
  n.groupColor = textOr(map, "group_color", "#8B45A3");
  n.isExamDay = textOf(map, "kind") == std::optional<std::string>("day");
  textOf(map, "group_id");
  return n;
}

StudyCycleToday StudyCycleToday::fromJson(const Json& map) {
  StudyCycleToday t;
  // Without a date the parse takes the current time, so two parses of the same map can compare
  // unequal.
  t.today = dateOf(map, "today").value_or(DateTime::now());
  t.weekday = intOf(map, "weekday", 0);
  t.isRestDay = trueOnly(map, "is_rest_day");
  t.availableMinutes = intOf(map, "available_minutes", 0);
  t.remainingMinutesToday = intOf(map, "remaining_minutes_today", 0);
  t.windowsOver = trueOnly(map, "windows_over");
  t.flexible = trueOnly(map, "flexible");
  t.todayOverride = optIntOf(map, "today_override", 0);
  for (const Json* i : toList(at(map, "windows"))) t.windows.push_back(StudyWindow::fromJson(*i));
  // One agenda entry without an id throws out of the whole parse; the entry is not skipped.
  for (const Json* i : toList(at(map, "agenda"))) t.agenda.push_back(StudyAgendaItem::fromJson(*i));
  for (const Json* i : toList(at(map, "done_today")))
    t.doneToday.push_back(StudyBlock::fromJson(*i));
  t.doneSecondsToday = intOf(map, "done_seconds_today", 0);
  for (const Json* i : toList(at(map, "exam_notices")))
    t.examNotices.push_back(StudyExamNotice::fromJson(*i));
  for (const Json* i : toList(at(map, "checkins")))
    t.checkins.push_back(StudyPendingCheckin::fromJson(*i));
  return t;
}

std::vector<StudyAgendaItem> StudyCycleToday::upcoming() const {
  // The first entry is what current() returns, so only later ones follow. The check also keeps
  // begin() + 1 from being formed on an empty vector.
  if (agenda.size() < 2) return {};
  return {agenda.begin() + 1, agenda.end()};
}

int64_t StudyCycleToday::doneMinutesToday() const {
  return roundedMinutes(doneSecondsToday);
}

StudyCyclePriority StudyCyclePriority::fromJson(const Json& map) {
  StudyCyclePriority p;
  p.topicId = requiredText(map, "topic_id");
  p.topicName = textOr(map, "topic_name", "");
  p.subjectName = textOr(map, "subject_name", "");
  p.groupId = textOr(map, "group_id", "");
  p.groupLabel = textOr(map, "group_label", "");
  p.groupColor = textOr(map, "group_color", "#8B45A3");
  p.targetSecondsWeek = intOf(map, "target_seconds_week", 0);
  p.investedSecondsWeek = intOf(map, "invested_seconds_week", 0);
  p.deficitRatio = realOf(map, "deficit_ratio", 0.0);
  // The block totals travel inside "next_block", so without that object both stay 0.
  if (const Json* nb = objectOf(map, "next_block")) {
    p.nextBlock = StudyBlock::fromJson(*nb);
    p.totalBlocks = intOf(*nb, "total_blocks", 0);
    p.doneBlocks = intOf(*nb, "done_blocks", 0);
  }
  p.topicImplicit = trueOnly(map, "topic_implicit");
  return p;
}

Json StudyCyclePriority::toJson() const {
  // totalBlocks and doneBlocks are not written either, so a priority read back from this form has
  // them at 0 and no next block.
  Json j = Json::object();
  j["topic_id"] = topicId;
  j["topic_name"] = topicName;
  j["subject_name"] = subjectName;
  j["group_id"] = groupId;
  j["group_label"] = groupLabel;
  j["group_color"] = groupColor;
  j["target_seconds_week"] = targetSecondsWeek;
  j["invested_seconds_week"] = investedSecondsWeek;
  j["deficit_ratio"] = deficitRatio;
  j["topic_implicit"] = topicImplicit;
  return j;
}

int64_t StudyCyclePriority::remainingMinutes() const {
  // Rounds up, so 7200 targeted and 3650 invested give 60 minutes; a target met or passed gives 0.
  return std::clamp<int64_t>(ceilDiv60(targetSecondsWeek - investedSecondsWeek), 0, 100000);
}

int64_t StudyCyclePriority::suggestedMinutes() const {
  // Stays within 5 to 120, so a met target still suggests 5 minutes.
  return std::clamp<int64_t>(remainingMinutes(), 5, 120);
}

std::string StudyCyclePriority::path() const {
  return cyclePath(topicImplicit, subjectName, topicName);
}
Color StudyCyclePriority::color() const {
  return parseHexColor(groupColor);
}

}  // namespace pexaro
