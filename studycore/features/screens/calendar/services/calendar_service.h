#pragma once
// The olympiad calendar's events of a span of years from the data API ("/calendar", one request
// per year), kept in the time-to-live cache for 24 hours; a forced reload at most every 30 s.

#include <cstdint>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/errors/app_exception.h"
#include "core/services/cache_service.h"
#include "features/screens/calendar/models/calendar_event.h"

namespace pexaro {

class CloudflareService;

class CalendarRateLimitException : public AppException {
 public:
  explicit CalendarRateLimitException(int64_t secondsLeft);
  int64_t secondsLeft() const { return secondsLeft_; }

 private:
  int64_t secondsLeft_;
};

class CalendarService {
 public:
  static constexpr int64_t kLifetimeMs = 86'400'000;

  static CalendarService& instance();
  // None: the app's data API client.
  explicit CalendarService(CloudflareService* api = nullptr);

  // Events of `fromYear` to `toYear`, ordered by start. A data API failure reaches the caller;
  // an unreadable row is left out. Throws CalendarRateLimitException for a forced reload within
  // 30 s of the last fetch of the span.
  Task<std::vector<CalendarEvent>> loadEvents(int fromYear, int toYear, bool forceRefresh = false);
  int64_t secondsUntilNextRefresh(int fromYear, int toYear) const;

  static std::string cacheKey(int fromYear, int toYear);

 private:
  Task<std::vector<CalendarEvent>> fetchAndCache(int fromYear, std::string key, int toYear);

  CloudflareService* api_;
  CacheService cache_;
};

}  // namespace pexaro
