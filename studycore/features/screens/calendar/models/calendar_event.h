#pragma once
// One dated event of the olympiad calendar (registration, exam, answer key, result, appeal)
// with the day rules every calendar view relies on.

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/json_kinds.h"
#include "core/utils/date_time.h"

namespace pexaro {

enum class CalendarEventType { inscricao, prova, gabarito, resultado, recurso, outro };

const char* calendarEventTypeName(CalendarEventType type);
// The type whose name equals `text` exactly, else `outro`.
CalendarEventType calendarEventTypeFromString(const std::string& text);

struct OlympiadInfo {
  std::string id;
  std::string name;
  std::string shortName;
  std::string slug;
  std::optional<std::string> area;

  // Throws RecordFormatError when a required text is missing or of another kind.
  static OlympiadInfo fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const OlympiadInfo&) const = default;
};

struct CalendarEvent {
  std::string id;
  std::string olympiadId;
  std::optional<OlympiadInfo> olympiad;
  int64_t year = 0;
  CalendarEventType type = CalendarEventType::outro;
  std::optional<int64_t> stage;
  std::string title;
  std::optional<std::string> description;
  DateTime startDate;  // local; an all-day event's date at local midnight
  DateTime endDate;
  bool allDay = false;
  std::optional<std::string> officialUrl;
  bool isActive = true;
  bool isFree = false;
  bool isNational = false;
  bool inscAluno = false;
  DateTime createdAt;
  DateTime updatedAt;

  // Throws RecordFormatError for a missing "id", "olympiad_id" or "year", a value of another
  // kind, or a date text that is not ISO 8601.
  static CalendarEvent fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const CalendarEvent&) const = default;

  // Whole calendar days from today's local date (device zone) to the start's and end's dates.
  int64_t daysUntilStart() const;
  int64_t daysUntilEnd() const;
  bool isCurrentlyActive() const;
  bool isExpired() const;
  bool isMultiDay() const;
  bool isForSchoolStaff() const;
  // Days from the start's date to the end's date, plus 1.
  int64_t durationDays() const;
  bool occursOnDay(const DateTime& day) const;
  // The start while it lies after `now`, else the end.
  DateTime deadline(const DateTime& now) const;
};

// Whole calendar days from the date of `from` to the date of `to`, each read in its own zone.
int64_t calendarDaysBetween(const DateTime& from, const DateTime& to);

}  // namespace pexaro
