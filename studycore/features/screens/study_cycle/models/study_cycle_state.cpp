/*
 * Rebuilds the whole study-cycle state from one JSON object and writes it back under the same
 * keys. StudyCycleState::fromJson descends through groups, subjects and topics by way of listOf,
 * toJson walks the same tree through listJson, and the enum parsers and wire functions form
 * matching pairs at the leaves. Numbers, flags and enums degrade to a fallback, but a
 * RecordFormatError from a nested record is not caught here and ends the whole read. A new field
 * needs both a read and a write line, or it is lost on the next round trip.
 */
#include "features/screens/study_cycle/models/study_cycle_state.h"

#include <algorithm>

#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/models/study_cycle_readers.h"

namespace pexaro {

using namespace cycle_read;

namespace {

// Never throws, so the enum parsers treat a wrong kind like an absent value. The text is not
// trimmed: "lista " with a trailing space matches no mode.
std::optional<std::string> wireText(const Json* v) {
  if (v && v->is_string()) return v->get<std::string>();
  return std::nullopt;
}

// An absent or non-array key gives an empty list and entries that are not objects are skipped, but
// an object that T::fromJson rejects ends the whole list, because its exception passes straight
// through.
template <class T>
std::vector<T> listOf(const Json& map, std::string_view key) {
  std::vector<T> out;
  for (const Json* item : toList(at(map, key))) out.push_back(T::fromJson(*item));
  return out;
}

template <class T>
Json listJson(const std::vector<T>& items) {
  // The explicit array makes an empty vector come out as [], where a default-constructed Json
  // would stay null.
  Json a = Json::array();
  for (const T& i : items) a.push_back(i.toJson());
  return a;
}

}  // namespace

// An empty optional compares unequal to any text, so null, numbers and unknown words all fall
// through to planejado. Matching is case-sensitive: the label "Lista" is not the wire text
// "lista".
StudyGroupMode parseStudyGroupMode(const Json* v) {
  auto t = wireText(v);
  if (t == "lista") return StudyGroupMode::lista;
  if (t == "rodizio") return StudyGroupMode::rodizio;
  return StudyGroupMode::planejado;
}

std::string_view studyGroupModeWire(StudyGroupMode m) {
  switch (m) {
    case StudyGroupMode::lista:
      return "lista";
    case StudyGroupMode::rodizio:
      return "rodizio";
    case StudyGroupMode::planejado:
      return "planejado";
  }
  // Reached only when m holds a value outside the enumerators; the answer agrees with the parser's
  // default.
  return "planejado";
}

std::string_view studyGroupModeLabel(StudyGroupMode m) {
  switch (m) {
    case StudyGroupMode::lista:
      return "Lista";
    case StudyGroupMode::rodizio:
      return "Rodízio";
    case StudyGroupMode::planejado:
      return "Planejado";
  }
  return "Planejado";
}

std::string_view studyPhaseWire(StudyPhase p) {
  switch (p) {
    case StudyPhase::semData:
      return "sem_data";
    case StudyPhase::base:
      return "base";
    case StudyPhase::consolidacao:
      return "consolidacao";
    case StudyPhase::retaFinal:
      return "reta_final";
    case StudyPhase::vespera:
      return "vespera";
  }
  return "sem_data";
}

std::string_view studyPhaseLabel(StudyPhase p) {
  switch (p) {
    case StudyPhase::semData:
      return "Sem data";
    case StudyPhase::base:
      return "Base";
    case StudyPhase::consolidacao:
      return "Consolidação";
    case StudyPhase::retaFinal:
      return "Reta final";
    case StudyPhase::vespera:
      return "Véspera";
  }
  return "Sem data";
}

// Compares against studyPhaseWire instead of repeating its texts, so writing and reading cannot
// drift apart. A new phase must also join the list below, or it would be written correctly and
// read back as semData.
StudyPhase parseStudyPhase(const Json* v) {
  auto t = wireText(v);
  for (StudyPhase p : {StudyPhase::semData, StudyPhase::base, StudyPhase::consolidacao,
                       StudyPhase::retaFinal, StudyPhase::vespera})
    if (t && *t == studyPhaseWire(p)) return p;
  return StudyPhase::semData;
}

// toInt runs first, so 3, 3.7 and "3" all give g. Values outside 1..4 are not moved to the nearest
// size: 9 gives m, not gg.
TopicSize parseTopicSize(const Json* v) {
  switch (toInt(v, 2)) {
    case 1:
      return TopicSize::p;
    case 3:
      return TopicSize::g;
    case 4:
      return TopicSize::gg;
    default:
      return TopicSize::m;
  }
}

// Inverse of parseTopicSize, which holds only while the enumerators count from 0 in the order p,
// m, g, gg: gg is 3 and is written as 4.
int64_t topicSizeWire(TopicSize s) {
  return static_cast<int64_t>(s) + 1;
}

// Indexed by the enum value without a bounds check, so the entries must keep the enumerators'
// order, and a new size needs an entry here and in the two tables that follow.
std::string_view topicSizeShort(TopicSize s) {
  static constexpr std::string_view v[] = {"P", "M", "G", "GG"};
  return v[static_cast<int>(s)];
}
std::string_view topicSizeName(TopicSize s) {
  static constexpr std::string_view v[] = {"Pequeno", "Médio", "Grande", "Enorme"};
  return v[static_cast<int>(s)];
}
// The "~2h" of m agrees with the 7200 seconds that StudyCycleTopic::fromJson uses when
// size_seconds is missing (7200 / 3600 = 2).
std::string_view topicSizeHint(TopicSize s) {
  static constexpr std::string_view v[] = {"~1h", "~2h", "~3h", "~5h"};
  return v[static_cast<int>(s)];
}

// Only 1 and 3 leave the middle value, so 0, 4 and a missing priority are all normal.
TopicPriority parseTopicPriority(const Json* v) {
  switch (toInt(v, 2)) {
    case 1:
      return TopicPriority::low;
    case 3:
      return TopicPriority::high;
    default:
      return TopicPriority::normal;
  }
}

// Depends on low, normal, high being numbered 0, 1, 2: high is written as 3, the number
// parseTopicPriority turns back into high.
int64_t topicPriorityWire(TopicPriority p) {
  return static_cast<int64_t>(p) + 1;
}

std::string_view topicPriorityLabel(TopicPriority p) {
  static constexpr std::string_view v[] = {"Baixa", "Normal", "Alta"};
  return v[static_cast<int>(p)];
}

std::string_view commitmentFrequencyWire(CommitmentFrequency f) {
  switch (f) {
    case CommitmentFrequency::weekly:
      return "weekly";
    case CommitmentFrequency::biweekly:
      return "biweekly";
    case CommitmentFrequency::monthly:
      return "monthly";
    // The enumerator carries an underscore because auto is a C++ keyword; the wire text does not.
    case CommitmentFrequency::auto_:
      return "auto";
  }
  return "weekly";
}

// Looks the text up through commitmentFrequencyWire, so a new frequency has to be added to the
// loop's list as well as to that switch. No match means weekly.
CommitmentFrequency parseCommitmentFrequency(const Json* v) {
  auto t = wireText(v);
  for (CommitmentFrequency f : {CommitmentFrequency::weekly, CommitmentFrequency::biweekly,
                                CommitmentFrequency::monthly, CommitmentFrequency::auto_})
    if (t && *t == commitmentFrequencyWire(f)) return f;
  return CommitmentFrequency::weekly;
}

// Everything except popular counts as recent, so a third sort order would be written as "recent"
// without any compile error.
std::string_view librarySortWire(LibrarySort s) {
  return s == LibrarySort::popular ? "popular" : "recent";
}
std::string_view librarySortLabel(LibrarySort s) {
  return s == LibrarySort::popular ? "Mais baixados" : "Mais recentes";
}

std::string_view weekdayLongLabel(int64_t weekday) {
  static constexpr std::string_view v[] = {"Domingo", "Segunda", "Terça", "Quarta",
                                           "Quinta",  "Sexta",   "Sábado"};
  // Days count from Sunday as 0. Clamping keeps the index inside the table but does not wrap
  // around: 7 gives "Sábado", not "Domingo", and -1 gives "Domingo".
  return v[std::clamp<int64_t>(weekday, 0, 6)];
}

StudyCycleRound StudyCycleRound::fromJson(const Json& map) {
  StudyCycleRound r;
  // A round without an id is accepted with an empty one, unlike topics, subjects, groups and
  // commitments, whose missing id throws.
  r.id = textOr(map, "id", "");
  r.number = intOf(map, "number", 1);
  r.startedAt = dateOf(map, "started_at");
  r.scale = realOf(map, "scale", 1.0);
  return r;
}

Json StudyCycleRound::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["number"] = number;
  j["started_at"] = dateJson(startedAt);
  j["scale"] = scale;
  return j;
}

StudyCycleTotals StudyCycleTotals::fromJson(const Json& map) {
  // The values fill the members by position, so this order must follow the struct's declaration;
  // reordering the members alone would swap totals silently.
  return {intOf(map, "target_seconds_week", 0), intOf(map, "invested_seconds_week", 0),
          intOf(map, "topics_behind", 0), intOf(map, "topics_done", 0)};
}

Json StudyCycleTotals::toJson() const {
  Json j = Json::object();
  j["target_seconds_week"] = targetSecondsWeek;
  j["invested_seconds_week"] = investedSecondsWeek;
  j["topics_behind"] = topicsBehind;
  j["topics_done"] = topicsDone;
  return j;
}

StudyCycleBlockSummary StudyCycleBlockSummary::fromJson(const Json& map) {
  // Positional as well: all seven reads yield int64_t, so two exchanged entries would still
  // compile and only show up as wrong counts.
  return {
      intOf(map, "total", 0),     intOf(map, "pending", 0),         intOf(map, "done", 0),
      intOf(map, "skipped", 0),   intOf(map, "planned_seconds", 0), intOf(map, "done_seconds", 0),
      intOf(map, "timer_done", 0)};
}

Json StudyCycleBlockSummary::toJson() const {
  Json j = Json::object();
  j["total"] = total;
  j["pending"] = pending;
  j["done"] = done;
  j["skipped"] = skipped;
  j["planned_seconds"] = plannedSeconds;
  j["done_seconds"] = doneSeconds;
  j["timer_done"] = timerDone;
  return j;
}

StudyCommitment StudyCommitment::fromJson(const Json& map) {
  StudyCommitment c;
  c.id = requiredText(map, "id");
  c.subjectId = textOr(map, "subject_id", "");
  c.subjectName = textOr(map, "subject_name", "");
  c.groupId = textOr(map, "group_id", "");
  // Not range-checked here, so 9 is kept as 9. The default 1 is "Segunda" in weekdayLongLabel's
  // count, while an availability day without a weekday gets 0, "Domingo".
  c.weekday = intOf(map, "weekday", 1);
  c.minutes = intOf(map, "minutes", 60);
  c.intent = textOr(map, "intent", "questoes");
  c.frequency = parseCommitmentFrequency(at(map, "frequency"));
  c.isExam = trueOnly(map, "is_exam");
  return c;
}

Json StudyCommitment::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["subject_id"] = subjectId;
  j["subject_name"] = subjectName;
  j["group_id"] = groupId;
  j["weekday"] = weekday;
  j["minutes"] = minutes;
  j["intent"] = intent;
  j["frequency"] = commitmentFrequencyWire(frequency);
  j["is_exam"] = isExam;
  return j;
}

StudyAvailabilityDay StudyAvailabilityDay::fromJson(const Json& map) {
  return {intOf(map, "weekday", 0), intOf(map, "minutes", 0)};
}

Json StudyAvailabilityDay::toJson() const {
  Json j = Json::object();
  j["weekday"] = weekday;
  j["minutes"] = minutes;
  return j;
}

StudyCycleCoverage StudyCycleCoverage::fromJson(const Json& map) {
  StudyCycleCoverage c;
  c.totalSeconds = intOf(map, "total_seconds", 0);
  c.coveredSeconds = intOf(map, "covered_seconds", 0);
  // The two ratios stay unset when absent or unreadable, which keeps "no ratio" distinct from a
  // ratio of 0; real_blocks_week makes no such distinction and becomes 0.
  c.planRatio = optRealOf(map, "plan_ratio");
  c.realRatio = optRealOf(map, "real_ratio");
  c.realBlocksWeek = realOf(map, "real_blocks_week", 0.0);
  return c;
}

Json StudyCycleCoverage::toJson() const {
  Json j = Json::object();
  j["total_seconds"] = totalSeconds;
  j["covered_seconds"] = coveredSeconds;
  j["plan_ratio"] = optJson(planRatio);
  j["real_ratio"] = optJson(realRatio);
  j["real_blocks_week"] = realBlocksWeek;
  return j;
}

StudyCycleTopic StudyCycleTopic::fromJson(const Json& map) {
  StudyCycleTopic t;
  // The one member a topic cannot do without: if it is absent or not text, the exception also
  // discards the subject, group and state being read around it.
  t.id = requiredText(map, "id");
  t.name = textOr(map, "name", "");
  t.size = parseTopicSize(at(map, "size"));
  t.priority = parseTopicPriority(at(map, "priority"));
  t.displayOrder = intOf(map, "display_order", 0);
  t.targetSecondsWeek = intOf(map, "target_seconds_week", 0);
  t.investedSecondsWeek = intOf(map, "invested_seconds_week", 0);
  t.manualSecondsWeek = intOf(map, "manual_seconds_week", 0);
  t.sessionsCountWeek = intOf(map, "sessions_count_week", 0);
  t.investedSecondsTotal = intOf(map, "invested_seconds_total", 0);
  t.lastStudiedAt = dateOf(map, "last_studied_at");
  t.masteryState = textOr(map, "mastery_state", "novo");
  // Opposite default to the flags read by trueOnly: a topic that says nothing about its scope
  // counts as in scope.
  t.inScopeCurrent = trueUnlessFalse(map, "in_scope_current");
  t.nextReviewDue = dateOf(map, "next_review_due");
  t.passSeconds = intOf(map, "pass_seconds", 0);
  t.sizeSeconds = intOf(map, "size_seconds", 7200);
  t.passesCompleted = intOf(map, "passes_completed", 0);
  t.relearn = trueOnly(map, "relearn");
  t.roundBlocks = intOf(map, "round_blocks", 0);
  t.roundBlocksDone = intOf(map, "round_blocks_done", 0);
  // toStr trims and turns a blank text into none, so "  ler  " is kept and later written as "ler".
  // A note of the wrong kind also becomes none, whereas a wrong kind in name throws.
  t.note = toStr(at(map, "note"));
  t.linkUrl = toStr(at(map, "link_url"));
  t.doneAt = dateOf(map, "done_at");
  t.forceScope = trueOnly(map, "force_scope");
  t.isImplicit = trueOnly(map, "is_implicit");
  t.isArchived = trueOnly(map, "is_archived");
  // Keeps three states: true, false and unset for anything that is not a boolean. Using trueOnly
  // here would merge unset with false.
  if (const Json* v = at(map, "in_progress"); v && v->is_boolean()) t.inProgress = v->get<bool>();
  t.weak = trueOnly(map, "weak");
  t.sizeFactor = realOf(map, "size_factor", 1.0);
  return t;
}

Json StudyCycleTopic::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  j["size"] = topicSizeWire(size);
  j["priority"] = topicPriorityWire(priority);
  j["display_order"] = displayOrder;
  j["target_seconds_week"] = targetSecondsWeek;
  j["invested_seconds_week"] = investedSecondsWeek;
  j["manual_seconds_week"] = manualSecondsWeek;
  j["sessions_count_week"] = sessionsCountWeek;
  j["invested_seconds_total"] = investedSecondsTotal;
  j["last_studied_at"] = dateJson(lastStudiedAt);
  j["mastery_state"] = masteryState;
  j["in_scope_current"] = inScopeCurrent;
  j["next_review_due"] = dateJson(nextReviewDue);
  j["pass_seconds"] = passSeconds;
  j["size_seconds"] = sizeSeconds;
  j["passes_completed"] = passesCompleted;
  j["relearn"] = relearn;
  j["round_blocks"] = roundBlocks;
  j["round_blocks_done"] = roundBlocksDone;
  j["note"] = optJson(note);
  j["link_url"] = optJson(linkUrl);
  j["done_at"] = dateJson(doneAt);
  j["force_scope"] = forceScope;
  j["is_implicit"] = isImplicit;
  j["is_archived"] = isArchived;
  // Unset is written as null, which the boolean check in fromJson skips, so all three states
  // survive a round trip.
  j["in_progress"] = optJson(inProgress);
  j["weak"] = weak;
  j["size_factor"] = sizeFactor;
  return j;
}

StudyCycleSubject StudyCycleSubject::fromJson(const Json& map) {
  StudyCycleSubject s;
  s.id = requiredText(map, "id");
  s.name = textOr(map, "name", "");
  // Weight and difficulty are taken as they come: 99 stays 99, and 6 is used only when the value
  // is missing or unreadable.
  s.weight = intOf(map, "weight", 6);
  s.difficulty = intOf(map, "difficulty", 6);
  s.displayOrder = intOf(map, "display_order", 0);
  s.targetSecondsWeek = intOf(map, "target_seconds_week", 0);
  s.investedSecondsWeek = intOf(map, "invested_seconds_week", 0);
  // The optional numbers separate "not set" from "set but unreadable": an absent or null
  // sessions_per_round stays none, while "abc" becomes 2.
  s.lockedMinutesWeek = optIntOf(map, "locked_minutes_week", 0);
  s.sessionsPerRound = optIntOf(map, "sessions_per_round", 2);
  s.blockMinutes = optIntOf(map, "block_minutes", 50);
  s.planRoundBlocks = intOf(map, "plan_round_blocks", 0);
  s.examPhase = optIntOf(map, "exam_phase", 2);
  s.struggling = trueOnly(map, "struggling");
  s.isExam = trueOnly(map, "is_exam");
  s.planExpectedBlocks = realOf(map, "plan_expected_blocks", 0.0);
  // Topics keep the order of the JSON array; display_order is stored on each one but not used for
  // sorting here.
  s.topics = listOf<StudyCycleTopic>(map, "topics");
  return s;
}

Json StudyCycleSubject::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  j["weight"] = weight;
  j["difficulty"] = difficulty;
  j["display_order"] = displayOrder;
  j["target_seconds_week"] = targetSecondsWeek;
  j["invested_seconds_week"] = investedSecondsWeek;
  // None goes out as null and optIntOf reads null as none, so an unset value never turns into the
  // fallback number by being saved.
  j["locked_minutes_week"] = optJson(lockedMinutesWeek);
  j["sessions_per_round"] = optJson(sessionsPerRound);
  j["block_minutes"] = optJson(blockMinutes);
  j["plan_round_blocks"] = planRoundBlocks;
  j["plan_expected_blocks"] = planExpectedBlocks;
  j["exam_phase"] = optJson(examPhase);
  j["struggling"] = struggling;
  j["is_exam"] = isExam;
  j["topics"] = listJson(topics);
  return j;
}

StudyCycleGroup StudyCycleGroup::fromJson(const Json& map) {
  StudyCycleGroup g;
  g.id = requiredText(map, "id");
  g.label = textOr(map, "label", "");
  g.focusKind = textOr(map, "focus_kind", "custom");
  // textOf keeps an absent id as none instead of an empty string; a number under this key throws
  // and fails the group.
  g.focusOlympiadId = textOf(map, "focus_olympiad_id");
  g.iconName = textOr(map, "icon_name", "target");
  // Stored as plain text without checking its form; it is interpreted only when color() is called.
  g.colorHex = textOr(map, "color_hex", "#8B45A3");
  g.weight = intOf(map, "weight", 6);
  g.isActive = trueUnlessFalse(map, "is_active");
  g.mode = parseStudyGroupMode(at(map, "mode"));
  g.displayOrder = intOf(map, "display_order", 0);
  g.targetSecondsWeek = intOf(map, "target_seconds_week", 0);
  g.investedSecondsWeek = intOf(map, "invested_seconds_week", 0);
  g.templateSlug = textOf(map, "template_slug");
  // The nested reads happen here: one subject, or one topic inside it, without a text id makes the
  // whole group throw.
  g.allSubjects = listOf<StudyCycleSubject>(map, "subjects");
  g.examMinutes = optIntOf(map, "exam_minutes", 0);
  g.targetDate = dateOf(map, "target_date");
  g.effectiveTargetDate = dateOf(map, "effective_target_date");
  g.targetDateEstimated = trueOnly(map, "target_date_estimated");
  g.daysUntilTarget = optIntOf(map, "days_until_target", 0);
  g.deadlinePassed = trueOnly(map, "deadline_passed");
  g.topicsNeverStudied = intOf(map, "topics_never_studied", 0);
  // Only an object replaces the coverage; null, a list or an absent key leaves the one the group
  // was constructed with.
  if (const Json* c = objectOf(map, "coverage")) g.coverage = StudyCycleCoverage::fromJson(*c);
  g.phase = parseStudyPhase(at(map, "phase"));
  g.phaseMode = textOr(map, "phase_mode", "auto");
  g.examStage = intOf(map, "exam_stage", 1);
  g.examStageSet = optIntOf(map, "exam_stage_set", 1);
  g.nextExamStage = optIntOf(map, "next_exam_stage", 1);
  g.askStage = trueOnly(map, "ask_stage");
  return g;
}

Json StudyCycleGroup::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["label"] = label;
  j["focus_kind"] = focusKind;
  j["focus_olympiad_id"] = optJson(focusOlympiadId);
  j["icon_name"] = iconName;
  j["color_hex"] = colorHex;
  j["weight"] = weight;
  j["is_active"] = isActive;
  j["mode"] = studyGroupModeWire(mode);
  j["display_order"] = displayOrder;
  j["target_seconds_week"] = targetSecondsWeek;
  j["invested_seconds_week"] = investedSecondsWeek;
  j["template_slug"] = optJson(templateSlug);
  j["subjects"] = listJson(allSubjects);
  j["target_date"] = dateJson(targetDate);
  j["effective_target_date"] = dateJson(effectiveTargetDate);
  j["target_date_estimated"] = targetDateEstimated;
  j["days_until_target"] = optJson(daysUntilTarget);
  j["deadline_passed"] = deadlinePassed;
  j["topics_never_studied"] = topicsNeverStudied;
  // Written unconditionally as an object, so a group read without coverage gains one in its
  // written form.
  j["coverage"] = coverage.toJson();
  j["phase"] = studyPhaseWire(phase);
  j["phase_mode"] = phaseMode;
  j["exam_stage"] = examStage;
  j["exam_stage_set"] = optJson(examStageSet);
  j["next_exam_stage"] = optJson(nextExamStage);
  j["ask_stage"] = askStage;
  j["exam_minutes"] = optJson(examMinutes);
  return j;
}

// Parses the text on each call and caches nothing, so a changed colorHex takes effect at the next
// call.
Color StudyCycleGroup::color() const {
  return parseHexColor(colorHex);
}

StudyCycleState StudyCycleState::fromJson(const Json& map) {
  StudyCycleState s;
  // Without a readable week_start the current time steps in, so reading the same object twice can
  // give two different values.
  s.weekStart = dateOf(map, "week_start").value_or(DateTime::now());
  s.activeGroups = intOf(map, "active_groups", 0);
  s.poolMinutesWeek = intOf(map, "pool_minutes_week", 0);
  s.availability = listOf<StudyAvailabilityDay>(map, "availability");
  s.hasWindows = trueOnly(map, "has_windows");
  s.reminderEnabled = trueUnlessFalse(map, "reminder_enabled");
  // The qualifier is needed: inside this class the bare name finds the data member, which hides
  // the reader function. An hour of 23 is kept, 0 and 24 become 19.
  s.reminderHour = cycle_read::reminderHour(at(map, "reminder_hour"));
  s.reminderMode = textOr(map, "reminder_mode", "before_window");
  s.flexibleSchedule = trueOnly(map, "flexible_schedule");
  // None means no value was given for today, which differs from an explicit 0; an unreadable value
  // also counts as 0.
  s.todayMinutes = optIntOf(map, "today_minutes", 0);
  s.syncTimerGoal = trueUnlessFalse(map, "sync_timer_goal");
  s.blockMinutes = intOf(map, "block_minutes", 50);
  s.breakMinutes = intOf(map, "break_minutes", 10);
  s.dayStartMinute = intOf(map, "day_start_minute", 480);
  s.reviewMinutes = intOf(map, "review_minutes", 15);
  s.sessionGroupBlocks = intOf(map, "session_group_blocks", 2);
  s.blocksDirty = trueOnly(map, "blocks_dirty");
  s.locksOverSubscribed = trueOnly(map, "locks_over_subscribed");
  s.floorsOverSubscribed = trueOnly(map, "floors_over_subscribed");
  s.lockedMinutesTotal = intOf(map, "locked_minutes_total", 0);
  // Blocks and totals are plain members, so anything but an object leaves their initial values,
  // while top_priority and round are optional and stay unset.
  if (const Json* b = objectOf(map, "blocks")) s.blocks = StudyCycleBlockSummary::fromJson(*b);
  if (const Json* t = objectOf(map, "totals")) s.totals = StudyCycleTotals::fromJson(*t);
  if (const Json* p = objectOf(map, "top_priority"))
    s.topPriority = StudyCyclePriority::fromJson(*p);
  s.groups = listOf<StudyCycleGroup>(map, "groups");
  if (const Json* r = objectOf(map, "round")) s.round = StudyCycleRound::fromJson(*r);
  s.roundsCompleted = intOf(map, "rounds_completed", 0);
  s.lastActivityAt = dateOf(map, "last_activity_at");
  s.commitments = listOf<StudyCommitment>(map, "commitments");
  // Kept exactly as received, without trimming. A value that is neither text nor null throws at
  // this last step and discards everything read before it.
  s.fp = textOf(map, "fp");
  return s;
}

Json StudyCycleState::toJson() const {
  Json j = Json::object();
  j["fp"] = optJson(fp);
  j["week_start"] = weekStart.toIso();
  j["active_groups"] = activeGroups;
  j["pool_minutes_week"] = poolMinutesWeek;
  j["availability"] = listJson(availability);
  j["has_windows"] = hasWindows;
  j["reminder_enabled"] = reminderEnabled;
  j["reminder_hour"] = reminderHour;
  j["reminder_mode"] = reminderMode;
  j["flexible_schedule"] = flexibleSchedule;
  j["today_minutes"] = optJson(todayMinutes);
  j["sync_timer_goal"] = syncTimerGoal;
  j["block_minutes"] = blockMinutes;
  j["break_minutes"] = breakMinutes;
  j["day_start_minute"] = dayStartMinute;
  j["review_minutes"] = reviewMinutes;
  j["session_group_blocks"] = sessionGroupBlocks;
  j["blocks_dirty"] = blocksDirty;
  j["locks_over_subscribed"] = locksOverSubscribed;
  j["floors_over_subscribed"] = floorsOverSubscribed;
  j["locked_minutes_total"] = lockedMinutesTotal;
  j["blocks"] = blocks.toJson();
  j["totals"] = totals.toJson();
  // Calls the record's own toJson, as round does below; none becomes null, which objectOf treats
  // like an absent key on the next read.
  j["top_priority"] = topPriority ? topPriority->toJson() : Json(nullptr);
  j["groups"] = listJson(groups);
  j["round"] = round ? round->toJson() : Json(nullptr);
  j["rounds_completed"] = roundsCompleted;
  j["last_activity_at"] = dateJson(lastActivityAt);
  j["commitments"] = listJson(commitments);
  return j;
}

// Scans in list order, so with duplicate ids the first group wins, and no match gives nullptr. The
// pointer refers into groups: it must not be used after that vector is changed or the state is
// gone.
const StudyCycleGroup* StudyCycleState::groupById(std::string_view id) const {
  for (const auto& g : groups)
    if (g.id == id) return &g;
  return nullptr;
}

}  // namespace pexaro
