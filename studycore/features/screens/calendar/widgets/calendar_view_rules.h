#pragma once
// The display-free rules of the calendar views: the look of each event type, urgency lines and
// banners, the countdown's clock and live strip, the agenda summary, closing texts and the pt-BR
// date texts of cards, detail views and month views.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/calendar/controllers/calendar_controller.h"

namespace pexaro {

inline constexpr double kCalendarWideWidth = 1080;

inline constexpr char32_t kCalChevronRight = 0xE06F;
inline constexpr char32_t kCalChevronLeft = 0xE06E;
inline constexpr char32_t kCalOlympiadIcon = 0xE3E3;
inline constexpr char32_t kCalDatesIcon = 0xE063;
inline constexpr char32_t kCalNationalIcon = 0xE110;
inline constexpr char32_t kCalFeatureIcon = 0xE2B9;
inline constexpr char32_t kCalDownloadIcon = 0xE318;
inline constexpr char32_t kCalUpcomingIcon = 0xE304;
inline constexpr char32_t kCalAllIcon = 0xE2BD;
inline constexpr char32_t kCalRefreshIcon = 0xE145;
inline constexpr char32_t kCalMonthIcon = 0xE2B7;
inline constexpr char32_t kCalCloseIcon = 0xE1B2;
inline constexpr char32_t kCalLinkIcon = 0xE0B9;
inline constexpr char32_t kCalClockIcon = 0xE087;
inline constexpr char32_t kCalTimerIcon = 0xE1E0;
inline constexpr char32_t kCalStudentIcon = 0xE19F;
inline constexpr char32_t kCalSchoolIcon = 0xE290;
inline constexpr char32_t kCalFreeIcon = 0xE0E1;
inline constexpr char32_t kCalPaidIcon = 0xE052;
inline constexpr char32_t kCalAlertIcon = 0xE193;
inline constexpr char32_t kCalErrorIcon = 0xE077;
inline constexpr char32_t kCalFlameIcon = 0xE0D2;
inline constexpr char32_t kCalHourglassIcon = 0xE296;
inline constexpr char32_t kCalOpenIcon = 0xE10C;
inline constexpr char32_t kCalClosedIcon = 0xE2BE;
inline constexpr char32_t kCalNoMatchIcon = 0xE3B5;
inline constexpr char32_t kCalPointerIcon = 0xE120;
inline constexpr char32_t kCalFreeDayIcon = 0xE2BB;
inline constexpr char32_t kCalTextIcon = 0xE185;

struct CalendarTypeLook {
  const char* label;
  const char* plural;
  Color colour;
  char32_t icon;
  const char* legend;
};
const CalendarTypeLook& calendarTypeLook(CalendarEventType type);
inline constexpr CalendarEventType kCalendarTypes[] = {
    CalendarEventType::inscricao, CalendarEventType::prova,   CalendarEventType::gabarito,
    CalendarEventType::resultado, CalendarEventType::recurso, CalendarEventType::outro};

// The agenda card's urgency line.
struct CalendarUrgency {
  std::string text;
  Color colour;
  bool emphasised = false;
  bool operator==(const CalendarUrgency&) const = default;
};
std::optional<CalendarUrgency> calendarUrgency(const CalendarEvent& event);

// The detail views' status banner.
struct CalendarBanner {
  std::string text;
  Color colour;
  char32_t icon = 0;
  bool operator==(const CalendarBanner&) const = default;
};
std::optional<CalendarBanner> calendarBanner(const CalendarEvent& event);

// The countdown's headline, in capitals.
std::string calendarCountdownHeadline(const CalendarEvent& event);
// Time left until the start, never negative.
int64_t calendarRemainingUs(const CalendarEvent& event);

struct CalendarClockUnit {
  std::string number;
  std::string label;
  bool accent = false;  // the seconds
  bool operator==(const CalendarClockUnit&) const = default;
};
// Days (only when above 0), hours, minutes and seconds of a remaining time.
std::vector<CalendarClockUnit> calendarClockUnits(int64_t remainingUs);

struct CalendarLiveShare {
  double share = 0;   // 0..1 of the event's days passed
  bool late = false;  // red from 0.8
  std::string text;
};
CalendarLiveShare calendarLiveShare(const CalendarEvent& event);

// The one line above the wide agenda.
std::string calendarAgendaSummary(const CalendarController& controller);

// Closing texts of the open registrations: the wide guide's rows (lower case) and the narrow
// cards ("Último dia!"); red at 3 days or fewer.
std::string calendarClosingRowText(int64_t daysUntilEnd);
std::string calendarClosingCardText(int64_t daysUntilEnd);
inline bool calendarClosingUrgent(int64_t daysUntilEnd) {
  return daysUntilEnd <= 3;
}
std::string calendarOpenInscriptionsText(size_t count);

// The reminder toggle's answer.
struct CalendarToast {
  enum class Kind { info, warning } kind = Kind::info;
  std::string title;
  std::string text;
};
CalendarToast calendarToggleToast(CalendarNotificationToggleResult result, CalendarEventType type);

// pt-BR names, from the app's own tables.
std::string ptMonthLong(int month);       // "março"
std::string ptMonthShort(int month);      // "mar."
std::string ptWeekdayLong(int weekday);   // 1 = Monday: "segunda-feira"
std::string ptWeekdayShort(int weekday);  // "seg."
std::string capitalizeFirst(const std::string& text);
// "d 'de' MMMM 'de' y" and friends.
std::string ptLongDate(const DateTime& t);   // "5 de março de 2026"
std::string ptDayMonth(const DateTime& t);   // "5 de março"
std::string ptMonthYear(const DateTime& t);  // "março de 2026"

// The card's date pill: "05/03", "05/03 - 12/03"; both dates carry their years when they fall
// on the same day and month of different years.
std::string calendarCardDateRange(const CalendarEvent& event);
// The detail views' date and time rows.
std::string calendarDetailDate(const CalendarEvent& event);
std::string calendarDetailTime(const CalendarEvent& event);

// Month labels of the agendas: "Março 2026" (wide); "Março", with the year only outside the
// current one (narrow).
std::string calendarMonthLabel(const DateTime& t);
std::string calendarMonthDivider(const DateTime& t, int currentYear);
// Month views: "Nada marcado em 5 de março" and "Terça-feira, 3 de março".
std::string calendarFreeDayText(const DateTime& day);
std::string calendarDayHeading(const DateTime& day);

// Up to three types of a day's events, in order of first appearance.
std::vector<CalendarEventType> calendarMarkerTypes(const std::vector<CalendarEvent>& events);

// One month of the grid: rows of seven day numbers (0: a blank cell of a neighbouring month),
// Monday first, four to six rows.
std::vector<std::vector<int>> calendarMonthRows(int year, int month);

// Chips of the type rail (narrow) and rows of the filter rail (wide).
struct CalendarTypeEntry {
  std::optional<CalendarEventType> type;  // none: "Tudo"
  std::optional<int> count;
  bool selected = false;
  bool operator==(const CalendarTypeEntry&) const = default;
};
// Narrow: empty when no type has upcoming events and none is chosen; a chosen type without
// upcoming events keeps its chip without a count.
std::vector<CalendarTypeEntry> calendarTypeRail(const CalendarController& controller);
// Wide: "Tudo" and the types with upcoming events.
std::vector<CalendarTypeEntry> calendarFilterRailTypes(const CalendarController& controller);

// The olympiad rails count what the agenda lists: upcoming events that pass the type filter,
// whatever the olympiad filter; "Todas" counts them all, so it agrees with "Tudo". The olympiads
// and their order are those of the controller's options.
struct CalendarOlympiadRail {
  int all = 0;
  std::vector<OlympiadTally> options;
};
CalendarOlympiadRail calendarOlympiadRail(const CalendarController& controller);

// The open registrations the wide detail's idle page lists under its headline: every one, so
// that the headline's count is the number of rows.
struct CalendarIdleInscriptions {
  std::string headline;
  std::vector<CalendarEvent> rows;
};
std::optional<CalendarIdleInscriptions> calendarIdleInscriptions(
    const CalendarController& controller);

// The facts of the detail views.
struct CalendarMetaChip {
  char32_t icon;
  std::string label;
  Color colour;
  bool operator==(const CalendarMetaChip&) const = default;
};
std::vector<CalendarMetaChip> calendarMetaChips(const CalendarEvent& event);

// Only http and https addresses are opened or linked.
bool calendarWebAddress(const std::string& url);

}  // namespace pexaro
