#pragma once
// A change to the study cycle proposed by the AI tutor: read tolerantly from the final event of a
// chat reply (and from the stored conversation), written back in the same form, with the rules
// the chat card, the review sheet and the applier share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

enum class StudyCyclePlanKind {
  createGroup,
  addTopics,
  adjustWeights,
  reorderTrail,
  adjustAvailability,
  adjustPreferences,
  setTargetDate,
  archiveGroup,
  unknown
};
// Exact match of the eight wire texts; none or anything else is unknown.
StudyCyclePlanKind studyCyclePlanKindFromWire(const std::optional<std::string>& wire);
std::string_view studyCyclePlanKindWire(StudyCyclePlanKind k);
// "StudyCyclePlanKind." and the value's name.
std::string studyCyclePlanKindText(StudyCyclePlanKind k);
// The title the chat's plan card and the review sheet give a plan ("Novo ciclo", … "Proposta").
std::string_view studyCyclePlanTitle(StudyCyclePlanKind kind);

// The topic size (1..4) and priority (1..3) a topic object asks for, from "size"/"priority" or
// else from "difficulty"/"weight" read as 1..10 values. A wrong kind throws RecordFormatError.
int64_t topicSizeFrom(const Json& object);
int64_t topicPriorityFrom(const Json& object);

struct StudyCyclePlanTopic {
  std::string name;
  int64_t size = 2;
  int64_t priority = 2;
  std::optional<std::string> why;

  static std::optional<StudyCyclePlanTopic> fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StudyCyclePlanTopic&) const = default;
};

struct StudyCyclePlanSubject {
  std::string name;
  int64_t weight = 6;
  int64_t difficulty = 6;
  std::vector<StudyCyclePlanTopic> topics;

  static std::optional<StudyCyclePlanSubject> fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StudyCyclePlanSubject&) const = default;
};

struct StudyCyclePlanGroup {
  std::string label;
  std::string focusKind = "custom";
  std::optional<std::string> focusOlympiadId;
  int64_t weight = 6;
  std::optional<DateTime> targetDate;
  std::vector<StudyCyclePlanSubject> subjects;

  static std::optional<StudyCyclePlanGroup> fromJson(const Json& map);
  Json toJson() const;
  int64_t topicCount() const;
  bool operator==(const StudyCyclePlanGroup&) const = default;
};

struct StudyCyclePlanChange {
  std::string target;  // "group", "subject" or "topic"
  std::string field;
  std::optional<std::string> groupLabel;
  std::optional<std::string> subjectName;
  std::optional<std::string> topicName;
  std::optional<std::string> from;
  std::string to;
  std::optional<std::string> why;

  static std::optional<StudyCyclePlanChange> fromJson(const Json& map);
  Json toJson() const;
  bool isApplicable() const;
  std::string fieldLabel() const;
  // The present names joined by " › ".
  std::string path() const;
  bool operator==(const StudyCyclePlanChange&) const = default;
};

struct StudyCyclePlanPreviewItem {
  std::string path;
  int64_t fromMinutes = 0;
  int64_t toMinutes = 0;

  static std::optional<StudyCyclePlanPreviewItem> fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StudyCyclePlanPreviewItem&) const = default;
};

struct StudyCyclePlan {
  StudyCyclePlanKind kind = StudyCyclePlanKind::unknown;
  std::string rationale;
  std::string confidence = "medium";
  bool heuristic = false;
  bool ready = false;
  std::string buttonLabel = "Aplicar";
  std::vector<std::string> missingContext;
  std::optional<StudyCyclePlanGroup> group;
  std::vector<StudyCyclePlanChange> changes;
  std::vector<StudyCyclePlanPreviewItem> preview;

  // None without a rationale. A present key of the wrong JSON kind throws RecordFormatError.
  static std::optional<StudyCyclePlan> fromJson(const Json& map);
  Json toJson() const;

  std::vector<StudyCyclePlanChange> applicableChanges() const;
  bool hasContent() const;
  bool canApply() const;
  bool operator==(const StudyCyclePlan&) const = default;
};

// What applying a plan did.
struct StudyCyclePlanResult {
  std::optional<std::string> createdGroupId;
  int64_t subjectsCreated = 0;
  int64_t topicsCreated = 0;
  int64_t changesApplied = 0;
  std::vector<std::string> failures;
  std::optional<std::string> errorText;

  static StudyCyclePlanResult error(std::string text) {
    StudyCyclePlanResult r;
    r.errorText = std::move(text);
    return r;
  }
  std::string summary() const;
  bool isPartial() const;
  bool operator==(const StudyCyclePlanResult&) const = default;
};

}  // namespace pexaro
