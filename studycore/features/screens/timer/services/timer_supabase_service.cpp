#include "features/screens/timer/services/timer_supabase_service.h"

#include <exception>
#include <utility>

#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/timer/services/focus_cockpit_service.h"

namespace pexaro {

std::optional<std::string> TimerSupabaseService::currentUserId() {
  if (!SupabaseClient::hasInstance()) return std::nullopt;
  auto user = SupabaseClient::instance().auth().currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

std::optional<std::string> TimerSupabaseService::toUtcIsoString(const std::optional<DateTime>& t) {
  if (!t) return std::nullopt;
  return t->toUtc().toIso();
}

Task<SessionUploadResult> TimerSupabaseService::uploadSession(TimerSessionEntry session) {
  auto user = currentUserId();
  if (!user) co_return SessionUploadResult::transient();
  try {
    co_await SupabaseClient::instance().from(kTable).upsert(session.toRow(*user), "id").execute();
    co_return SessionUploadResult::ok();
  } catch (const PostgrestException& e) {
    if (e.code() == "P0001") co_return SessionUploadResult::rejected(e.what());
    debugLog("TimerSupabaseService.uploadSession: {} {}", e.code(), e.what());
  } catch (const std::exception& e) {
    debugLog("TimerSupabaseService.uploadSession: {}", e.what());
  }
  co_return SessionUploadResult::transient();
}

Task<BatchUploadResult> TimerSupabaseService::uploadBatch(std::vector<TimerSessionEntry> sessions) {
  BatchUploadResult out;
  if (sessions.empty()) co_return out;
  auto user = currentUserId();
  if (!user) {
    for (const auto& s : sessions) out.failedIds.push_back(s.id);
    co_return out;
  }
  bool batched = false;
  try {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& s : sessions) rows.push_back(nlohmann::json(s.toRow(*user)));
    co_await SupabaseClient::instance().from(kTable).upsert(std::move(rows), "id").execute();
    batched = true;
  } catch (const std::exception& e) {
    debugLog("TimerSupabaseService.uploadBatch: {}", e.what());
  }
  if (batched) {
    out.uploaded = static_cast<int64_t>(sessions.size());
    co_return out;
  }
  for (auto& s : sessions) {
    std::string id = s.id;
    SessionUploadResult r = co_await uploadSession(std::move(s));
    if (r.success) {
      ++out.uploaded;
    } else if (r.permanent) {
      out.rejectedIds.push_back(std::move(id));
    } else {
      out.failedIds.push_back(std::move(id));
    }
  }
  co_return out;
}

Task<SessionsPage> TimerSupabaseService::fetchSessionsPage(SessionsPageQuery q) {
  auto user = currentUserId();
  if (!user || q.pageSize <= 0) co_return SessionsPage{};
  try {
    auto query = SupabaseClient::instance().from(kTable);
    query.select("*").eq("user_id", *user);
    // Bound values only: the activity key never shapes the URL.
    if (q.activityType) query.eq("activity_type", *q.activityType);
    if (q.from) query.gte("started_at", *toUtcIsoString(q.from));
    if (q.to) query.lt("started_at", *toUtcIsoString(q.to));
    query.order("started_at", false).range(q.offset, q.offset + q.pageSize - 1);
    if (q.withCount) query.count();
    auto res = co_await query.execute();
    SessionsPage page;
    if (!res.data.is_array()) co_return SessionsPage{};
    int64_t rows = 0;
    for (const auto& row : res.data) {
      ++rows;
      try {
        page.items.push_back(TimerSessionEntry::fromJson(Json(row)));
      } catch (const std::exception& e) {
        debugLog("TimerSupabaseService.fetchSessionsPage: row dropped: {}", e.what());
      }
    }
    if (q.withCount) page.total = res.count;
    page.hasMore = rows >= q.pageSize;
    co_return page;
  } catch (const std::exception& e) {
    debugLog("TimerSupabaseService.fetchSessionsPage: {}", e.what());
  }
  co_return SessionsPage{};
}

Task<bool> TimerSupabaseService::deleteSession(std::string id) {
  auto user = currentUserId();
  if (!user) co_return false;
  try {
    co_await SupabaseClient::instance()
        .from(kTable)
        .remove()
        .eq("id", id)
        .eq("user_id", *user)
        .execute();
    co_return true;
  } catch (const std::exception& e) {
    debugLog("TimerSupabaseService.deleteSession: {}", e.what());
  }
  co_return false;
}

Task<std::optional<AdvancedTimerAnalytics>> TimerSupabaseService::fetchProAnalyticsRpc(
    std::optional<std::string> activity, std::optional<DateTime> start,
    std::optional<DateTime> end) {
  if (!currentUserId()) co_return std::nullopt;
  try {
    auto iso = [](const std::optional<DateTime>& t) {
      auto s = toUtcIsoString(t);
      return s ? nlohmann::json(*s) : nlohmann::json(nullptr);
    };
    nlohmann::json params{{"p_start", iso(start)},
                          {"p_end", iso(end)},
                          {"p_activity", activity ? nlohmann::json(*activity) : nullptr},
                          {"p_tz", "America/Sao_Paulo"}};
    nlohmann::json reply =
        co_await SupabaseClient::instance().rpc("get_timer_pro_analytics", std::move(params));
    if (!reply.is_object()) co_return std::nullopt;
    co_return AdvancedTimerAnalytics::fromJson(Json(reply));
  } catch (const std::exception& e) {
    debugLog("TimerSupabaseService.fetchProAnalyticsRpc: {}", e.what());
  }
  co_return std::nullopt;
}

Task<std::optional<int64_t>> TimerSupabaseService::fetchTodayMinutes(bool force) {
  auto& cockpit = FocusCockpitService::instance();
  std::optional<FocusCockpit> c;
  if (force) {
    c = co_await cockpit.refresh();
  } else {
    c = co_await cockpit.loadFresh();
  }
  if (!c) co_return std::nullopt;
  co_return c->today.focusSeconds / 60;
}

}  // namespace pexaro
