/*
 * Value types for one study cycle, nested as state, groups, subjects and topics, with commitments,
 * availability and round totals held beside the groups. The structs that travel as JSON pair
 * fromJson with toJson, and the enums that travel have small functions turning them into wire
 * values and labels. Derived answers such as status, progress and setup step are computed from the
 * fields on each call and never stored, so they can't drift from the data. Equality is defaulted
 * throughout: a field added to a struct takes part in comparing whole states at once.
 */
#pragma once
// The whole study cycle as get_study_cycle_state returns it, and its disk form. The backend
// computes everything here; the client reads, derives views and keeps a copy on disk.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_block.h"

namespace pexaro {

// lista stands apart from the other two modes. Such a group is left out of engineGroups() and
// passedDeadlineGroups(), and during setup it needs a visible topic but no weekly minutes, while
// the others need minutes and have no topic check.
enum class StudyGroupMode { lista, rodizio, planejado };
StudyGroupMode parseStudyGroupMode(const Json* v);
std::string_view studyGroupModeWire(StudyGroupMode m);
std::string_view studyGroupModeLabel(StudyGroupMode m);

enum class StudyPhase { semData, base, consolidacao, retaFinal, vespera };
StudyPhase parseStudyPhase(const Json* v);
std::string_view studyPhaseWire(StudyPhase p);
std::string_view studyPhaseLabel(StudyPhase p);

// Sizes and priorities have integer wire values, unlike modes, phases and frequencies, which use
// text.
enum class TopicSize { p, m, g, gg };
TopicSize parseTopicSize(const Json* v);
int64_t topicSizeWire(TopicSize s);
std::string_view topicSizeShort(TopicSize s);
std::string_view topicSizeName(TopicSize s);
std::string_view topicSizeHint(TopicSize s);

enum class TopicPriority { low, normal, high };
TopicPriority parseTopicPriority(const Json* v);
int64_t topicPriorityWire(TopicPriority p);
std::string_view topicPriorityLabel(TopicPriority p);

// The underscore is there because auto is a C++ keyword; the wire text comes from
// commitmentFrequencyWire, not from this spelling.
enum class CommitmentFrequency { weekly, biweekly, monthly, auto_ };
CommitmentFrequency parseCommitmentFrequency(const Json* v);
std::string_view commitmentFrequencyWire(CommitmentFrequency f);

enum class LibrarySort { popular, recent };
std::string_view librarySortWire(LibrarySort s);
std::string_view librarySortLabel(LibrarySort s);

enum class CycleNowKind { now, next, ahead };
enum class CycleStartChoice { library, blank, ai, import };
enum class StudyNodeKind { subject, topic };
enum class SkipChoice { skip, split, questions, known, drop };
enum class TopicAction {
  manual,
  edit,
  moveTop,
  known,
  relearn,
  scopeOn,
  scopeOff,
  archive,
  unarchive,
  resetSize,
  // Spelled with an underscore because delete is a keyword.
  delete_
};

// A topic can fit several kinds at once, so status() picks the first match in its own order:
// archived, mastered, inRound, outOfScope, inProgress, learned, then waiting. The order of the
// values here plays no part in that.
enum class TopicStatusKind {
  inRound,
  inProgress,
  waiting,
  outOfScope,
  learned,
  mastered,
  archived
};

struct TopicStatus {
  // waiting covers two labels, "Na fila" for a topic without a finished pass and "Visto" for one
  // that has been through a pass, so code that must tell them apart can't rely on the kind.
  TopicStatusKind kind = TopicStatusKind::waiting;
  std::string label;
  std::string detail;
  bool operator==(const TopicStatus&) const = default;
};

// setupStepName() uses these values as indexes into an array, so a step added or moved here must
// be added or moved there too.
enum class StudyCycleSetupStep { ready, noGroup, noSubject, noTopic, noAvailability };
std::string_view setupStepName(StudyCycleSetupStep s);

struct StudyCycleRound {
  std::string id;
  int64_t number = 1;
  std::optional<DateTime> startedAt;
  double scale = 1.0;

  static StudyCycleRound fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StudyCycleRound&) const = default;
};

struct StudyCycleTotals {
  int64_t targetSecondsWeek = 0, investedSecondsWeek = 0, topicsBehind = 0, topicsDone = 0;

  static StudyCycleTotals fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StudyCycleTotals&) const = default;
};

struct StudyCycleBlockSummary {
  int64_t total = 0, pending = 0, done = 0, skipped = 0, plannedSeconds = 0, doneSeconds = 0,
          timerDone = 0;

  static StudyCycleBlockSummary fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StudyCycleBlockSummary&) const = default;
};

// Weekday clamped to 0..6, "Domingo" .. "Sábado".
std::string_view weekdayLongLabel(int64_t weekday);

// A commitment is looked up in two ways: by subjectId through commitmentsOf(), and by groupId
// through examEventOf(), which also requires isExam.
struct StudyCommitment {
  std::string id;
  std::string subjectId, subjectName, groupId;
  int64_t weekday = 1;
  int64_t minutes = 60;
  std::string intent = "questoes";
  CommitmentFrequency frequency = CommitmentFrequency::weekly;
  bool isExam = false;

  static StudyCommitment fromJson(const Json& map);
  Json toJson() const;
  std::string_view weekdayLabel() const { return weekdayLongLabel(weekday); }
  bool operator==(const StudyCommitment&) const = default;
};

struct StudyAvailabilityDay {
  int64_t weekday = 0;
  int64_t minutes = 0;

  static StudyAvailabilityDay fromJson(const Json& map);
  Json toJson() const;
  std::string_view longLabel() const { return weekdayLongLabel(weekday); }
  bool operator==(const StudyAvailabilityDay&) const = default;
};

struct StudyCycleCoverage {
  int64_t totalSeconds = 0;
  int64_t coveredSeconds = 0;
  // The ratios are optional so that having no ratio stays distinct from a ratio of 0.0.
  std::optional<double> planRatio;
  std::optional<double> realRatio;
  double realBlocksWeek = 0.0;

  static StudyCycleCoverage fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StudyCycleCoverage&) const = default;
};

// Time is kept on separate scales. The week's target and invested seconds feed progress() and
// isBehind(); passSeconds against sizeSeconds feeds passProgress() and remainingMinutes();
// investedSecondsTotal appears in the text for a mastered topic. Mixing them gives plausible but
// wrong figures.
struct StudyCycleTopic {
  std::string id;
  std::string name;
  TopicSize size = TopicSize::m;
  TopicPriority priority = TopicPriority::normal;
  int64_t displayOrder = 0;
  int64_t targetSecondsWeek = 0;
  int64_t investedSecondsWeek = 0;
  int64_t manualSecondsWeek = 0;
  int64_t sessionsCountWeek = 0;
  int64_t investedSecondsTotal = 0;
  std::optional<DateTime> lastStudiedAt;
  // Kept as raw text. "dominado" and "aprendido" are the values tested below; with other text,
  // such as the default, the topic is neither mastered nor learned.
  std::string masteryState = "novo";
  bool inScopeCurrent = true;
  std::optional<DateTime> nextReviewDue;
  int64_t passSeconds = 0;
  // 7200 seconds is two hours, so an untouched topic of default size reports 120 remaining
  // minutes.
  int64_t sizeSeconds = 7200;
  int64_t passesCompleted = 0;
  bool relearn = false;
  int64_t roundBlocks = 0;
  int64_t roundBlocksDone = 0;
  std::optional<std::string> note;
  std::optional<std::string> linkUrl;
  std::optional<DateTime> doneAt;
  bool forceScope = false;
  bool isImplicit = false;
  bool isArchived = false;
  // When present, this decides isInProgress() outright, even for a mastered topic; when empty, the
  // answer is derived from the pass fields.
  std::optional<bool> inProgress;
  bool weak = false;
  double sizeFactor = 1.0;

  static StudyCycleTopic fromJson(const Json& map);
  Json toJson() const;

  bool isMastered() const { return masteryState == "dominado"; }
  bool isLearned() const { return masteryState == "aprendido"; }
  // An implicit topic is the placeholder of a subject studied without topics, so lists and counts
  // must not show it as one of the user's own.
  bool isVisible() const { return !isImplicit && !isArchived; }
  bool isInProgress() const;
  int64_t remainingMinutes() const;
  double progress() const;
  double passProgress() const;
  // A topic without a weekly target is never behind. With a target of 3600, 3599 invested seconds
  // is behind and 3600 is not.
  bool isBehind() const { return targetSecondsWeek > 0 && investedSecondsWeek < targetSecondsWeek; }
  TopicStatus status() const;
  bool operator==(const StudyCycleTopic&) const = default;
};

struct StudyCycleSubject {
  std::string id;
  std::string name;
  int64_t weight = 6;
  int64_t difficulty = 6;
  int64_t displayOrder = 0;
  int64_t targetSecondsWeek = 0;
  int64_t investedSecondsWeek = 0;
  std::optional<int64_t> lockedMinutesWeek;
  std::optional<int64_t> sessionsPerRound;
  std::optional<int64_t> blockMinutes;
  int64_t planRoundBlocks = 0;
  std::optional<int64_t> examPhase;
  bool struggling = false;
  // Marks the mock-exam subject, which the group's counts and topic lists skip.
  bool isExam = false;
  double planExpectedBlocks = 0.0;
  std::vector<StudyCycleTopic> topics;

  static StudyCycleSubject fromJson(const Json& map);
  Json toJson() const;

  // The lists are copies: they outlive a replaced state, and editing one leaves the subject's
  // topics as they were.
  std::vector<StudyCycleTopic> visibleTopics() const;
  std::vector<StudyCycleTopic> archivedTopics() const;
  int64_t topicsMastered() const;
  int64_t topicsDone() const;
  int64_t topicsOutOfScope() const;
  bool isFullyMastered() const;
  int64_t targetMinutes() const;
  bool operator==(const StudyCycleSubject&) const = default;
};

struct StudyCycleGroup {
  std::string id;
  std::string label;
  std::string focusKind = "custom";
  std::optional<std::string> focusOlympiadId;
  std::string iconName = "target";
  std::string colorHex = "#8B45A3";
  int64_t weight = 6;
  bool isActive = true;
  StudyGroupMode mode = StudyGroupMode::planejado;
  int64_t displayOrder = 0;
  int64_t targetSecondsWeek = 0;
  int64_t investedSecondsWeek = 0;
  std::optional<std::string> templateSlug;
  // Includes the mock-exam subject. Code that counts or lists subjects for the user should go
  // through subjects() or the counters below, which leave it out.
  std::vector<StudyCycleSubject> allSubjects;
  std::optional<int64_t> examMinutes;
  std::optional<DateTime> targetDate;
  // The passed-deadline sheet builds its title from this date, not from targetDate.
  std::optional<DateTime> effectiveTargetDate;
  bool targetDateEstimated = false;
  std::optional<int64_t> daysUntilTarget;
  bool deadlinePassed = false;
  int64_t topicsNeverStudied = 0;
  StudyCycleCoverage coverage;
  StudyPhase phase = StudyPhase::semData;
  std::string phaseMode = "auto";
  int64_t examStage = 1;
  std::optional<int64_t> examStageSet;
  std::optional<int64_t> nextExamStage;
  bool askStage = false;

  static StudyCycleGroup fromJson(const Json& map);
  Json toJson() const;
  Color color() const;

  // Without the mock-exam subject.
  std::vector<StudyCycleSubject> subjects() const;
  int64_t topicsCount() const;
  std::vector<StudyCycleTopic> allVisibleTopics() const;
  int64_t topicsMastered() const;
  int64_t listDone() const;
  int64_t topicsInScope() const;
  int64_t topicsOutOfScope() const;
  bool hasSecondPhaseSubject() const;

  bool operator==(const StudyCycleGroup&) const = default;
};

struct StudyCycleState {
  DateTime weekStart;
  int64_t activeGroups = 0;
  // Setup stops at noAvailability while this is below 1 and some active group is not a lista.
  int64_t poolMinutesWeek = 0;
  std::vector<StudyAvailabilityDay> availability;
  bool hasWindows = false;
  bool reminderEnabled = true;
  int64_t reminderHour = 19;
  std::string reminderMode = "before_window";
  bool flexibleSchedule = false;
  std::optional<int64_t> todayMinutes;
  bool syncTimerGoal = true;
  int64_t blockMinutes = 50;
  int64_t breakMinutes = 10;
  int64_t dayStartMinute = 480;
  int64_t reviewMinutes = 15;
  int64_t sessionGroupBlocks = 2;
  bool blocksDirty = false;
  bool locksOverSubscribed = false;
  bool floorsOverSubscribed = false;
  int64_t lockedMinutesTotal = 0;
  StudyCycleBlockSummary blocks;
  StudyCycleTotals totals;
  std::optional<StudyCyclePriority> topPriority;
  // Holds inactive groups too, which is how archivedGroups() finds them; the other group lists
  // filter on isActive.
  std::vector<StudyCycleGroup> groups;
  std::optional<StudyCycleRound> round;
  int64_t roundsCompleted = 0;
  std::optional<DateTime> lastActivityAt;
  std::vector<StudyCommitment> commitments;
  std::optional<std::string> fp;

  static StudyCycleState fromJson(const Json& map);
  Json toJson() const;

  std::vector<StudyCycleGroup> activeGroupList() const;
  std::vector<StudyCycleGroup> engineGroups() const;
  std::vector<StudyCycleGroup> listGroups() const;
  std::vector<StudyCycleGroup> archivedGroups() const;
  std::vector<StudyCycleGroup> passedDeadlineGroups() const;
  // True even when the groups are all archived, a case in which setupStep() still answers noGroup.
  bool hasAnyGroup() const { return !groups.empty(); }
  StudyCycleSetupStep setupStep() const;
  // Worked out afresh on each call, and setupStep() copies the subjects of the active groups on
  // the way, so keep the result instead of asking in a loop.
  bool isReady() const { return setupStep() == StudyCycleSetupStep::ready; }
  const StudyCycleGroup* groupById(std::string_view id) const;
  std::vector<StudyCommitment> commitmentsOf(std::string_view subjectId) const;
  // The pointer leads into commitments, so it must not be kept once that vector changes or the
  // state is gone.
  const StudyCommitment* examEventOf(std::string_view groupId) const;
  // Whole days since the last activity, truncated toward zero; `now` from the injectable clock.
  std::optional<int64_t> daysSinceLastActivity() const;
  bool operator==(const StudyCycleState&) const = default;
};

}  // namespace pexaro
