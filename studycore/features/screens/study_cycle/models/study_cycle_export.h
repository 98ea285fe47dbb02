#pragma once
// The ".pxa" document: one study group's structure (subjects, topics, weights, commitments and,
// optionally, the routine) as it travels between students. Writing follows the cycle as it is;
// reading is tolerant: every value is clamped, snapped, cut or defaulted, the amount of data is
// capped, and only the repairs that change the student's choices come back as fix notes.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace pexaro {

// A file that cannot become a group; the message is what the student reads.
class StudyCycleImportException : public std::runtime_error {
 public:
  explicit StudyCycleImportException(std::string message)
      : std::runtime_error(message), message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  std::string toString() const { return "StudyCycleImportException(" + message_ + ")"; }

 private:
  std::string message_;
};

namespace pxa {
// Reading limits of the document.
inline constexpr int kMaxSubjects = 30;
inline constexpr int kMaxTopicsPerSubject = 150;
inline constexpr int kMaxTopics = 800;
inline constexpr int kMaxWindows = 21;
inline constexpr int kMaxWindowsPerDay = 3;

// The whole-number rule: a number's integer part, or a text read as an integer (sign, 0x) or a
// decimal; none when unreadable. A value that is not finite throws std::domain_error (not an
// import refusal); a finite one beyond 64 bits is held at the nearest end of that range.
std::optional<int64_t> wholeNumber(const Json* value);
// The weight rule: the whole number (6 when unreadable) times `factor`, clamped to 1..10.
int64_t clampWeight(const Json* value, int64_t factor);
// Nearest allowed value (the earlier on a tie); a change appends "label (read → snapped)".
std::optional<int64_t> snap(const Json* value, const std::vector<int64_t>& allowed,
                            std::vector<std::string>& notes, std::string_view label);
// A name: absent or null gives the fallback; numbers and booleans as their text; trimmed; cut
// to `max` UTF-16 units on a character boundary.
std::string truncateName(const Json* value, std::size_t max, std::string_view fallback);
// "#RRGGBB" in capitals, "#abc" doubled; anything else the cycle's violet (noted when it was a
// text that is not blank).
std::string colorOrDefault(const Json* value, std::vector<std::string>& notes);
std::string iconOrDefault(const Json* value, std::vector<std::string>& notes);
// "https://" and at least one more character, none of them blanks, at most 300 in all.
std::optional<std::string> httpsLink(const Json* value);
}  // namespace pxa

struct StudyCycleExportCommitment {
  int64_t weekday = 1;
  int64_t minutes = 60;
  std::string intent = "questoes";
  std::string frequency = "weekly";

  static StudyCycleExportCommitment fromCommitment(const StudyCommitment& c);
  // None for anything that is not a readable commitment.
  static std::optional<StudyCycleExportCommitment> tryParse(
      const Json& value, std::string_view defaultFrequency = "weekly");
  // A subject's commitment leaves a weekly frequency out; the mock-exam event always has it.
  Json toJson(bool alwaysFrequency = false) const;
  bool operator==(const StudyCycleExportCommitment&) const = default;
};

struct StudyCycleExportTopic {
  std::string name;
  int64_t size = 2;      // 1..4
  int64_t priority = 2;  // 1..3
  std::optional<std::string> note;
  std::optional<std::string> link;
  bool archived = false;

  static StudyCycleExportTopic fromTopic(const StudyCycleTopic& t);
  static StudyCycleExportTopic fromJson(const Json& map, int64_t factor);
  Json toJson() const;
  bool operator==(const StudyCycleExportTopic&) const = default;
};

struct StudyCycleExportSubject {
  std::string name;
  int64_t weight = 6;
  int64_t difficulty = 6;
  std::optional<int64_t> lockedMinutesWeek;
  std::optional<int64_t> sessionsPerRound;
  std::optional<int64_t> blockMinutes;
  std::optional<int64_t> examPhase;
  std::vector<StudyCycleExportCommitment> commitments;
  std::vector<StudyCycleExportTopic> topics;

  static StudyCycleExportSubject fromSubject(const StudyCycleSubject& s,
                                             const std::vector<StudyCommitment>& commitments);
  static StudyCycleExportSubject fromJson(const Json& map, int64_t factor);
  Json toJson() const;
  bool operator==(const StudyCycleExportSubject&) const = default;
};

struct StudyCycleExportPreferences {
  std::optional<int64_t> blockMinutes, breakMinutes, dayStartMinute, reviewMinutes,
      sessionGroupBlocks;

  // Snapping notes go to `notes`.
  static StudyCycleExportPreferences fromJson(const Json& map, std::vector<std::string>& notes);
  Json toJson() const;
  bool operator==(const StudyCycleExportPreferences&) const = default;
};

struct StudyCycleExportGroup {
  std::string label = "Meu ciclo";
  std::string focusKind = "custom";
  std::optional<std::string> focusOlympiadId;
  std::string iconName = "target";
  std::string colorHex = "#8B45A3";
  std::optional<std::string> templateSlug;
  std::optional<DateTime> targetDate;
  int64_t weight = 5;
  std::string mode = "planejado";
  std::string phaseMode = "auto";
  std::optional<int64_t> examMinutes;
  std::optional<StudyCycleExportCommitment> examEvent;
  std::vector<std::string> fixes;
  std::vector<StudyCycleExportSubject> subjects;

  // `commitments`: the cycle's commitments the export carries (empty to leave them out).
  static StudyCycleExportGroup fromGroup(const StudyCycleGroup& g,
                                         const std::vector<StudyCommitment>& commitments);
  static StudyCycleExportGroup fromJson(const Json& map, int64_t factor);
  Json toJson() const;

  int64_t topicsCount() const;
  int64_t archivedCount() const;
  int64_t secondPhaseSubjects() const;
  int64_t commitmentsCount() const;
  bool operator==(const StudyCycleExportGroup&) const = default;
};

struct StudyCycleExportFile {
  int64_t version = 3;
  int64_t scale = 10;
  DateTime exportedAt;
  std::optional<std::string> exportedBy;
  std::optional<std::string> exportedWith;
  StudyCycleExportGroup group;
  std::optional<std::vector<StudyWindow>> windows;
  std::optional<StudyCycleExportPreferences> preferences;
  std::optional<std::vector<StudyAvailabilityDay>> dailyMinutes;
  std::vector<std::string> ownFixes;

  // Throws StudyCycleImportException for a document that cannot become a group. `fixes` are
  // the notes gathered before (the repaired text) and come first in the file's own list.
  static StudyCycleExportFile fromJson(const Json& map, std::vector<std::string> fixes = {});
  Json toJson() const;

  // The group's notes, then the file's own.
  std::vector<std::string> fixes() const;
  bool hasRoutine() const;
  bool operator==(const StudyCycleExportFile&) const = default;
};

}  // namespace pexaro
