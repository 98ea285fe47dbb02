#pragma once
// One saved focus or break session, its local JSON form and its backend row.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/timer/models/timer_mode.h"

namespace pexaro {

struct TimerSessionEntry {
  std::string id;
  DateTime startedAt;
  int64_t durationSeconds = 0;
  TimerMode mode = TimerMode::stopwatch;
  std::string activityType = "estudo";
  DateTime savedAt;
  std::vector<std::string> tags;
  std::optional<std::string> notes;
  std::optional<int64_t> pomodoroSessionNumber;
  std::optional<StudyTopicRef> studyTopic;
  std::optional<std::string> source;

  // Local form: all eleven camelCase keys.
  Json toJson() const;
  // The backend row as the upload writes it.
  Json toRow(const std::string& userId) const;
  // Reads the local form, the backend row or a mix (snake_case wins). Throws RecordFormatError.
  static TimerSessionEntry fromJson(const Json& map);

  TimerSessionEntry copyWith(std::string newActivityType, std::vector<std::string> newTags,
                             std::optional<std::string> newNotes = std::nullopt,
                             std::optional<StudyTopicRef> newStudyTopic = std::nullopt,
                             bool clearNotes = false, bool clearStudyTopic = false) const;

  std::string toString() const;

  // Records are the same session when their ids are equal.
  bool operator==(const TimerSessionEntry& o) const { return id == o.id; }
  size_t hash() const;
};

struct TimerSessionLimits {
  static bool isFocus(std::string_view activityKey);
  // The Portuguese reason a session may not be saved, or none.
  static std::optional<std::string> rejectionFor(std::string_view activityKey, int64_t seconds);
};

enum class SessionSaveStatus { synced, pendingOffline, rejected };

struct SessionSaveOutcome {
  SessionSaveStatus status = SessionSaveStatus::synced;
  std::optional<std::string> message;
  bool operator==(const SessionSaveOutcome&) const = default;
};

}  // namespace pexaro
