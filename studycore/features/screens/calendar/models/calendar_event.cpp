/*
 * Reads calendar events from JSON, writes them back, and answers day questions about them. Reading
 * throws when an id or the year is missing but fills in defaults for many other absent values, and
 * the all-day flag decides how the two dates are read. The day questions compare day numbers taken
 * from calendar fields, so the hour plays no part in them, while deadline compares exact instants.
 * Questions about today read the clock on each call, so their answers can change at midnight.
 */
#include "features/screens/calendar/models/calendar_event.h"

#include <glib.h>

#include <array>
#include <charconv>

namespace pexaro {
namespace {

using namespace json_kinds;

// The order has to match the enumerators of CalendarEventType: writing uses the value as an index
// here, and reading casts the index back to the value.
constexpr std::array<const char*, 6> kCalendarTypeNames{"inscricao", "prova",   "gabarito",
                                                        "resultado", "recurso", "outro"};

// The fields are read in the zone that t carries, with no conversion. 23:59 and 00:01 the next day
// are one day apart here, though two minutes separate them.
int64_t calendarDayIndex(const DateTime& t) {
  CivilDateTime f = t.fields();
  return daysFromCivil(f.year, f.month, f.day);
}

bool calendarReadPart(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must fill the whole text: "3x" stops before the x and is refused, and so is a
  // leading space.
  return ec == std::errc() && end == text.data() + text.size();
}

// The date of the first ten characters ("YYYY-MM-DD") at local midnight; anything after them
// (a time, a zone) is ignored.
DateTime calendarParseDateOnly(const Json* value, const DateTime& fallback) {
  if (value == nullptr || !value->is_string()) return fallback;
  const std::string& text = value->get_ref<const std::string&>();
  if (text.size() < 10) return fallback;
  std::string_view head(text.data(), 10);
  // For "2026-03-05" the dashes are found at 4 and 7, giving the parts 2026, 03 and 05. With no
  // first dash the second search is skipped, so one test below covers both cases.
  auto first = head.find('-');
  auto second = first == std::string_view::npos ? first : head.find('-', first + 1);
  if (second == std::string_view::npos) return fallback;
  int year = 0, month = 0, day = 0;
  if (!calendarReadPart(head.substr(0, first), year) ||
      !calendarReadPart(head.substr(first + 1, second - first - 1), month) ||
      !calendarReadPart(head.substr(second + 1), day))
    return fallback;
  // This runs before the round trip below, so daysFromCivil gets a month from 1 to 12.
  if (month < 1 || month > 12 || day < 1 || day > 31) return fallback;
  // A day past the month's end (31 April) is not a date.
  if (civilFromDays(daysFromCivil(year, month, day)).month != month) return fallback;
  return DateTime::local(year, month, day);
}

// Absent, non-string or empty values give the fallback, but text that cannot be parsed throws,
// whereas calendarParseDateOnly falls back there too. The result is made local because
// calendarDayIndex reads the date in the value's own zone.
DateTime calendarParseTs(const Json* value, std::string_view key, const DateTime& fallback) {
  if (value == nullptr || !value->is_string()) return fallback;
  const std::string& text = value->get_ref<const std::string&>();
  if (text.empty()) return fallback;
  auto parsed = DateTime::parseIso(text, true);
  if (!parsed) throw RecordFormatError("\"" + std::string(key) + "\" is not an ISO 8601 date");
  return parsed->toLocal();
}

bool calendarFlag(const Json& map, std::string_view key, bool whenNull) {
  return optBool(map, key).value_or(whenNull);
}

// Lowercases by Unicode rules, so accented capitals change too. GLib returns a new buffer, which
// is copied and then freed here.
std::string calendarLower(const std::string& text) {
  gchar* folded = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = folded ? folded : text;
  g_free(folded);
  return out;
}

// An empty optional becomes JSON null, so its key still appears in the output.
Json calendarOptText(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json();
}

}  // namespace

const char* calendarEventTypeName(CalendarEventType type) {
  return kCalendarTypeNames[static_cast<std::size_t>(type)];
}

CalendarEventType calendarEventTypeFromString(const std::string& text) {
  // The match is case-sensitive: "Prova" is not found and ends as outro.
  for (std::size_t i = 0; i < kCalendarTypeNames.size(); ++i)
    if (text == kCalendarTypeNames[i]) return static_cast<CalendarEventType>(i);
  return CalendarEventType::outro;
}

OlympiadInfo OlympiadInfo::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("olympiad is not an object");
  auto required = [&](const char* key) {
    auto it = map.find(key);
    // This catches an absent key; a key holding null is found and goes on to text().
    if (it == map.end()) throw RecordFormatError(std::string("\"") + key + "\" is missing");
    return text(*it, key);
  };
  OlympiadInfo o;
  o.id = required("id");
  o.name = required("name");
  o.shortName = required("short_name");
  o.slug = required("slug");
  o.area = optText(map, "area");
  return o;
}

Json OlympiadInfo::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = name;
  j["short_name"] = shortName;
  j["slug"] = slug;
  j["area"] = calendarOptText(area);
  return j;
}

CalendarEvent CalendarEvent::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("event is not an object");
  // One clock reading serves every fallback below, so dates missing from the same record get the
  // same instant.
  const DateTime now = DateTime::now();
  auto need = [&](const char* key) -> const Json& {
    const Json* v = present(map, key);
    if (v == nullptr) throw RecordFormatError(std::string("\"") + key + "\" is missing");
    return *v;
  };
  CalendarEvent e;
  e.id = text(need("id"), "id");
  e.olympiadId = text(need("olympiad_id"), "olympiad_id");
  if (const Json* o = present(map, "olympiads"); o != nullptr && o->is_object()) {
    try {
      // The assignment happens after fromJson returns, so a throw leaves no half-filled summary
      // behind.
      e.olympiad = OlympiadInfo::fromJson(*o);
    } catch (const RecordFormatError&) {
      // An incomplete olympiad summary leaves the event without one.
    }
  }
  e.year = integer(need("year"), "year");
  e.type = calendarEventTypeFromString(optText(map, "type").value_or("outro"));
  e.stage = optInteger(map, "stage");
  e.title = optText(map, "title").value_or("");
  e.description = optText(map, "description");
  // Has to be read before the dates, since it picks their reader. The all-day text
  // "2026-03-05T00:00:00Z" stays 5 March, but read as a timestamp it would become 4 March in a
  // zone behind UTC.
  e.allDay = calendarFlag(map, "all_day", false);
  if (e.allDay) {
    e.startDate = calendarParseDateOnly(present(map, "start_date"), now);
    // Without an end date the event ends on its start date, which makes it a one-day event.
    e.endDate = calendarParseDateOnly(present(map, "end_date"), e.startDate);
  } else {
    e.startDate = calendarParseTs(present(map, "start_date"), "start_date", now);
    e.endDate = calendarParseTs(present(map, "end_date"), "end_date", e.startDate);
  }
  e.officialUrl = optText(map, "official_url");
  // An absent flag counts as active, while the other flags default to false.
  e.isActive = calendarFlag(map, "is_active", true);
  e.isFree = calendarFlag(map, "is_free", false);
  e.isNational = calendarFlag(map, "is_national", false);
  e.inscAluno = calendarFlag(map, "insc_aluno", false);
  e.createdAt = calendarParseTs(present(map, "created_at"), "created_at", now);
  e.updatedAt = calendarParseTs(present(map, "updated_at"), "updated_at", now);
  return e;
}

Json CalendarEvent::toJson() const {
  // Dates are written in local time, so an all-day event keeps the local date that the all-day
  // reader takes back from the text.
  auto localIso = [](const DateTime& t) { return t.toLocal().toIso(); };
  Json j = Json::object();
  j["id"] = id;
  j["olympiad_id"] = olympiadId;
  j["olympiads"] = olympiad ? olympiad->toJson() : Json();
  j["year"] = year;
  j["type"] = calendarEventTypeName(type);
  j["stage"] = stage ? Json(*stage) : Json();
  j["title"] = title;
  j["description"] = calendarOptText(description);
  j["start_date"] = localIso(startDate);
  j["end_date"] = localIso(endDate);
  j["all_day"] = allDay;
  j["official_url"] = calendarOptText(officialUrl);
  j["is_active"] = isActive;
  j["is_free"] = isFree;
  j["is_national"] = isNational;
  j["insc_aluno"] = inscAluno;
  j["created_at"] = localIso(createdAt);
  j["updated_at"] = localIso(updatedAt);
  return j;
}

// The result is negative when `to` falls on an earlier date.
int64_t calendarDaysBetween(const DateTime& from, const DateTime& to) {
  return calendarDayIndex(to) - calendarDayIndex(from);
}

int64_t CalendarEvent::daysUntilStart() const {
  return calendarDaysBetween(DateTime::now(), startDate);
}

int64_t CalendarEvent::daysUntilEnd() const {
  return calendarDaysBetween(DateTime::now(), endDate);
}

bool CalendarEvent::isCurrentlyActive() const {
  // Both ends count: an event from 5 to 7 March is active on the 5th, 6th and 7th. The isActive
  // field is not consulted.
  return daysUntilStart() <= 0 && daysUntilEnd() >= 0;
}

bool CalendarEvent::isExpired() const {
  // An event that ended this morning is not expired until tomorrow.
  return daysUntilEnd() < 0;
}

bool CalendarEvent::isMultiDay() const {
  return calendarDayIndex(endDate) > calendarDayIndex(startDate);
}

bool CalendarEvent::isForSchoolStaff() const {
  const std::string lower = calendarLower(title);
  // These are substrings of a lowercased title, so they must be lowercase themselves. "professor"
  // also matches "professores", but "escola" alone does not match "escolas".
  for (const char* word : {"professor", "docente", "coordenador", "cadastro de escola", "escolas"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

int64_t CalendarEvent::durationDays() const {
  // The plus 1 counts the first day: 5 to 5 March gives 1, and 5 to 7 March gives 3.
  return calendarDaysBetween(startDate, endDate) + 1;
}

bool CalendarEvent::occursOnDay(const DateTime& day) const {
  const int64_t d = calendarDayIndex(day);
  return d >= calendarDayIndex(startDate) && d <= calendarDayIndex(endDate);
}

DateTime CalendarEvent::deadline(const DateTime& now) const {
  // An all-day start lies at midnight, so during the start day itself this already returns the
  // end. A start equal to now also gives the end.
  return startDate.epochUs() > now.epochUs() ? startDate : endDate;
}

}  // namespace pexaro
