#pragma once
// One announcement ("comunicado") of the backend table "announcements".

#include <optional>
#include <string>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

enum class AnnouncementActionType { urlLauncher, router, noAction };
AnnouncementActionType announcementActionTypeFromString(const std::optional<std::string>& text);
const char* announcementActionTypeText(AnnouncementActionType type);

struct AnnouncementModel {
  std::string id;
  std::string title;
  std::string content;  // Markdown
  std::optional<std::string> imageUrl;
  AnnouncementActionType actionType = AnnouncementActionType::noAction;
  std::optional<std::string> actionValue;
  bool isActive = true;
  std::optional<std::string> createdBy;
  DateTime createdAt;
  DateTime updatedAt;

  // Throws RecordFormatError when a required key is missing or of another kind.
  static AnnouncementModel fromJson(const Json& map);
  Json toJson() const;

  bool hasAction() const;
  bool hasImage() const;
  // Age as a short Portuguese text, against the clock's current time.
  std::string formattedDate() const;
  std::string contentPreview() const;

  // Same id and same update time.
  bool operator==(const AnnouncementModel& other) const {
    return id == other.id && updatedAt == other.updatedAt;
  }
};

// The plain one-line form of a Markdown text (headings, emphasis, links, code and list marks
// removed).
std::string announcementPreviewText(const std::string& markdown);
// The age text of an announcement created at `createdAt`, seen at `nowMs`.
std::string announcementAgeText(const DateTime& createdAt, int64_t nowMs);

}  // namespace pexaro
