/*
 * Turns a list of events into the labels, counts and lists that the printed calendar shows.
 * fromEvents filters by scope, sorts by start and then walks the result once, so the months and
 * exam rows come out in date order without further sorting. toRow produces the texts of one event.
 * The filter and the past mark share one local midnight, so rows of an upcoming edition are not
 * marked as past.
 */
#include "features/screens/calendar/models/calendar_pdf_data.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "features/screens/calendar/widgets/calendar_view_rules.h"

namespace pexaro {

namespace {

// Serves as a sort key, so the printed name keeps its own case.
std::string pdfLower(const std::string& s) {
  gchar* low = g_utf8_strdown(s.c_str(), static_cast<gssize>(s.size()));
  std::string out(low);
  g_free(low);
  return out;
}

std::string pdfTrim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  const size_t a = s.find_first_not_of(ws);
  // Text made of nothing but white space gives an empty string.
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

std::string pdfDayMonth(const DateTime& t) {
  auto f = t.toLocal().fields();
  return CalendarPdfData::clean(fmt::format("{} {}", f.day, ptMonthShort(f.month)));
}

DateTime pdfMidnight(const DateTime& t) {
  auto f = t.toLocal().fields();
  return DateTime::local(f.year, f.month, f.day);
}

}  // namespace

std::string CalendarPdfData::clean(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '.') out += c;
  return out;
}

std::string CalendarPdfData::timeOf(const DateTime& moment) {
  auto f = moment.toLocal().fields();
  if (f.minute == 0) return fmt::format("{}h", f.hour);
  // The two-digit padding makes 14:05 "14h05" instead of "14h5".
  return fmt::format("{}h{:02d}", f.hour, f.minute);
}

CalendarPdfRow CalendarPdfData::toRow(const CalendarEvent& e, const DateTime& today) {
  CalendarPdfRow row;
  // Stage 0 stands for a single phase, stage 2 gives "Fase 2", and an event without a stage gets
  // no tag.
  if (e.stage)
    row.tags.push_back(*e.stage == 0 ? "Fase única" : "Fase " + std::to_string(*e.stage));
  if (e.isFree) row.tags.push_back("Gratuita");
  if (e.isNational) row.tags.push_back("Nacional");
  if (e.type == CalendarEventType::inscricao)
    row.tags.push_back(e.inscAluno ? "Inscrição pelo aluno" : "Inscrição pela escola");
  const auto start = e.startDate.toLocal().fields();
  const std::string weekday = clean(ptWeekdayShort(start.weekday));
  // The order matters: an event over several days shows its end even when it has a start time. A
  // timed event starting at exactly 00:00 shows just the weekday, like an all-day one.
  if (e.isMultiDay())
    row.whenLabel = "até " + pdfDayMonth(e.endDate);
  else if (e.allDay)
    row.whenLabel = weekday;
  else if (start.hour != 0 || start.minute != 0)
    row.whenLabel = weekday + " · " + timeOf(e.startDate);
  else
    row.whenLabel = weekday;
  row.dayLabel = pdfDayMonth(e.startDate);
  const auto& look = calendarTypeLook(e.type);
  row.typeLabel = look.label;
  row.typeArgb = look.colour.argb();
  row.olympiad = e.olympiad ? e.olympiad->shortName : "";
  row.title = e.title;
  // An all-day event ending today has its end at today's midnight, so the strict comparison keeps
  // it from being marked past.
  row.isPast = e.endDate.epochUs() < today.epochUs();
  if (e.officialUrl) {
    const std::string url = pdfTrim(*e.officialUrl);
    // The parsed scheme decides: "httpx:" or "http-foo:" are not web addresses.
    if (!url.empty() && calendarWebAddress(url)) row.url = url;
  }
  return row;
}

CalendarPdfData CalendarPdfData::fromEvents(const std::vector<CalendarEvent>& events,
                                            CalendarPdfScope scope) {
  const DateTime now = DateTime::now();
  const DateTime today = pdfMidnight(now);
  std::vector<CalendarEvent> included;
  for (const auto& e : events)
    if (scope == CalendarPdfScope::all || e.endDate.epochUs() >= today.epochUs())
      included.push_back(e);
  // Events with the same start are ordered by title, and full ties keep their incoming order.
  std::stable_sort(included.begin(), included.end(),
                   [](const CalendarEvent& a, const CalendarEvent& b) {
                     if (a.startDate.epochUs() != b.startDate.epochUs())
                       return a.startDate.epochUs() < b.startDate.epochUs();
                     return a.title < b.title;
                   });
  CalendarPdfData d;
  d.upcomingOnly = scope == CalendarPdfScope::upcoming;
  std::map<std::pair<int, int>, size_t> monthIndex;
  std::set<int> years;
  std::set<CalendarEventType> types;
  std::vector<std::string> names;
  for (const auto& e : included) {
    const auto f = e.startDate.toLocal().fields();
    // The map holds each month's position in d.months. emplace leaves an existing entry alone: the
    // first March event stores 0, the first April event 1, and the next March event finds 0 again.
    auto [it, added] = monthIndex.emplace(std::make_pair(f.year, f.month), d.months.size());
    if (added) d.months.push_back({calendarMonthLabel(DateTime::local(f.year, f.month, 1)), {}});
    d.months[it->second].rows.push_back(toRow(e, today));
    years.insert(f.year);
    types.insert(e.type);
    if (e.olympiad && !e.olympiad->shortName.empty() &&
        std::find(names.begin(), names.end(), e.olympiad->shortName) == names.end())
      names.push_back(e.olympiad->shortName);
    if (e.type == CalendarEventType::prova) {
      // An exam is listed twice, here and in its month.
      ++d.examCount;
      d.exams.push_back(toRow(e, today));
    }
    if (e.type == CalendarEventType::inscricao) ++d.inscriptionCount;
  }
  // The set is ordered, so its ends are the earliest and latest years: 2025, 2026 and 2027 give
  // "2025/2027". With no events the current year is used.
  if (years.empty())
    d.yearLabel = std::to_string(now.fields().year);
  else if (years.size() == 1)
    d.yearLabel = std::to_string(*years.begin());
  else
    d.yearLabel = std::to_string(*years.begin()) + "/" + std::to_string(*years.rbegin());
  // Keys are compared byte by byte, so a name starting with an accented letter comes after those
  // starting with z.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return pdfLower(a) < pdfLower(b);
  });
  d.olympiads = std::move(names);
  d.generatedOn = ptLongDate(now);
  d.totalCount = static_cast<int>(included.size());
  // The legend follows the order of kCalendarTypes, not that of the events, and lists just the
  // types that occur.
  for (CalendarEventType t : kCalendarTypes)
    if (types.count(t)) {
      const auto& look = calendarTypeLook(t);
      d.legend.push_back({look.label, look.colour.argb(), look.legend});
    }
  return d;
}

int calendarPdfCountFor(const std::vector<CalendarEvent>& events, CalendarPdfScope scope) {
  if (scope == CalendarPdfScope::all) return static_cast<int>(events.size());
  // Counts by calendar day. With local end dates this matches the midnight cutoff in fromEvents,
  // and the two need to stay in step for the count to fit the document.
  return static_cast<int>(std::count_if(
      events.begin(), events.end(), [](const CalendarEvent& e) { return e.daysUntilEnd() >= 0; }));
}

std::string calendarPdfCountText(int n, const std::string& tail) {
  // Zero takes the plural: "0 eventos, ".
  return std::to_string(n) + (n == 1 ? " evento, " : " eventos, ") + tail;
}

}  // namespace pexaro
