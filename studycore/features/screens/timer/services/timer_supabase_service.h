#pragma once
// The backend rows of the focus sessions: upload one or a batch, read a page, delete.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/utils/date_time.h"
#include "features/screens/timer/models/advanced_timer_analytics.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {

struct SessionUploadResult {
  bool success = false;
  bool permanent = false;
  std::optional<std::string> message;

  static SessionUploadResult ok() { return {true, false, std::nullopt}; }
  static SessionUploadResult transient() { return {}; }
  static SessionUploadResult rejected(std::string message) {
    return {false, true, std::move(message)};
  }
};

struct BatchUploadResult {
  int64_t uploaded = 0;
  std::vector<std::string> failedIds;
  std::vector<std::string> rejectedIds;
};

struct SessionsPage {
  std::vector<TimerSessionEntry> items;
  std::optional<int64_t> total;
  bool hasMore = false;
};

struct SessionsPageQuery {
  int64_t pageSize = 25;
  int64_t offset = 0;
  std::optional<DateTime> from;  // inclusive
  std::optional<DateTime> to;    // exclusive
  std::optional<std::string> activityType;
  bool withCount = false;
};

// Stateless; reads the signed-in user from the app's backend client at each call.
class TimerSupabaseService {
 public:
  static constexpr const char* kTable = "timer_sessions";

  Task<SessionUploadResult> uploadSession(TimerSessionEntry session);
  Task<BatchUploadResult> uploadBatch(std::vector<TimerSessionEntry> sessions);
  // Never fails: the empty page; one unreadable row drops only itself.
  Task<SessionsPage> fetchSessionsPage(SessionsPageQuery query);
  // True when the delete request completed.
  Task<bool> deleteSession(std::string id);

  // The period's analytics (start inclusive, end exclusive; none for the whole history), for
  // one activity or every focus activity. Never fails: none on any failure or when signed out.
  Task<std::optional<AdvancedTimerAnalytics>> fetchProAnalyticsRpc(
      std::optional<std::string> activity, std::optional<DateTime> start,
      std::optional<DateTime> end);
  // Today's whole focus minutes from the cockpit (a fresh copy unless forced); none without one.
  Task<std::optional<int64_t>> fetchTodayMinutes(bool force);

  static std::optional<std::string> toUtcIsoString(const std::optional<DateTime>& t);
  static std::optional<std::string> currentUserId();
};

}  // namespace pexaro
