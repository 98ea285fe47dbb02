/*
 * Loads calendar events for a span of years, from the cache when it can and otherwise from the
 * data API. A normal load tries the cache first; a forced one must pass the refresh limit and then
 * skips the cached copy. Fetched rows are parsed, sorted by start and written back as raw JSON, so
 * a cached load goes through the same CalendarEvent::fromJson as a fresh one.
 */
#include "features/screens/calendar/services/calendar_service.h"

#include <algorithm>
#include <chrono>

#include "core/log/log.h"
#include "core/services/cloudflare_service.h"

namespace pexaro {
namespace {

// Keeps the rows that read as events, in their order; the others are logged and left out.
std::vector<std::pair<Json, CalendarEvent>> calendarReadRows(std::vector<Json> rows) {
  std::vector<std::pair<Json, CalendarEvent>> out;
  out.reserve(rows.size());
  for (auto& row : rows) {
    try {
      const Json* start = json_kinds::present(row, "start_date");
      if (start == nullptr || !start->is_string()) throw RecordFormatError("no start_date text");
      CalendarEvent event = CalendarEvent::fromJson(row);
      // The row moves only after fromJson has read it. The raw JSON travels beside its event so
      // that sorting keeps the two together.
      out.emplace_back(std::move(row), std::move(event));
    } catch (const std::exception& e) {
      // dump() copes with a numeric id as well as a text one; a row that is no object, or has no
      // id, is logged as "?".
      std::string id = row.is_object() && row.contains("id") ? row["id"].dump() : "?";
      debugLog("⚠️ CalendarService: evento {} ignorado ({})", id, e.what());
    }
  }
  // Stable, so events that start at the same instant keep the order of the replies.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.second.startDate.epochUs() < b.second.startDate.epochUs();
  });
  return out;
}

}  // namespace

CalendarRateLimitException::CalendarRateLimitException(int64_t secondsLeft)
    : AppException("calendar_rate_limited",
                   "Aguarde " + std::to_string(secondsLeft) + "s para atualizar novamente."),
      secondsLeft_(secondsLeft) {}

CalendarService& CalendarService::instance() {
  static CalendarService service;
  return service;
}

CalendarService::CalendarService(CloudflareService* api) : api_(api) {}

// The years 2025 and 2026 give "calendar_2025_2026". The cached rows and the refresh limit share
// this key, so each span has its own limit.
std::string CalendarService::cacheKey(int fromYear, int toYear) {
  return "calendar_" + std::to_string(fromYear) + "_" + std::to_string(toYear);
}

int64_t CalendarService::secondsUntilNextRefresh(int fromYear, int toYear) const {
  return cache_.getSecondsUntilNextRefresh(cacheKey(fromYear, toYear));
}

Task<std::vector<CalendarEvent>> CalendarService::loadEvents(int fromYear, int toYear,
                                                             bool forceRefresh) {
  const std::string key = cacheKey(fromYear, toYear);
  if (forceRefresh) {
    if (!cache_.canRefresh(key))
      throw CalendarRateLimitException(cache_.getSecondsUntilNextRefresh(key));
  } else {
    auto cached = cache_.get<std::vector<CalendarEvent>>(
        key, std::chrono::milliseconds(kLifetimeMs), [](const Json& stored) {
          if (!stored.is_array()) throw RecordFormatError("cached calendar is not a list");
          std::vector<CalendarEvent> events;
          for (const auto& row : stored) events.push_back(CalendarEvent::fromJson(row));
          return events;
        });
    if (cached) co_return std::move(*cached);
  }
  co_return co_await fetchAndCache(fromYear, key, toYear);
}

Task<std::vector<CalendarEvent>> CalendarService::fetchAndCache(int fromYear, std::string key,
                                                                int toYear) {
  CloudflareService& api = api_ ? *api_ : CloudflareService::instance();
  std::vector<Task<std::vector<Json>>> requests;
  // Both ends count: 2025 to 2026 makes two requests.
  for (int year = fromYear; year <= toYear; ++year)
    requests.push_back(api.getList("/calendar", QueryParams{{"year", std::to_string(year)}}));
  std::vector<std::vector<Json>> replies = co_await whenAll(std::move(requests));
  std::vector<Json> joined;
  for (auto& reply : replies)
    for (auto& row : reply) joined.push_back(std::move(row));
  auto rows = calendarReadRows(std::move(joined));
  Json stored = Json::array();
  std::vector<CalendarEvent> events;
  events.reserve(rows.size());
  for (auto& [raw, event] : rows) {
    stored.push_back(std::move(raw));
    events.push_back(std::move(event));
  }
  // Reached after the replies have arrived, so a failed fetch neither replaces the cached rows nor
  // restarts the refresh limit.
  cache_.set(stored, key, std::chrono::milliseconds(kLifetimeMs));
  cache_.markRefreshed(key);
  co_return events;
}

}  // namespace pexaro
