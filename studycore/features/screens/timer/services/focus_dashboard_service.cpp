#include "features/screens/timer/services/focus_dashboard_service.h"

#include <chrono>
#include <exception>
#include <memory>
#include <vector>

#include "core/log/log.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "features/screens/timer/services/timer_supabase_service.h"

namespace pexaro {

namespace {

int64_t dashNowMs() {
  return Clock::instance().nowMs();
}

}  // namespace

FocusDashboardService& FocusDashboardService::instance() {
  static FocusDashboardService service;
  return service;
}

const FocusDashboardService::Entry* FocusDashboardService::entry(const std::string& key) const {
  for (const auto& [k, e] : memory_) {
    if (k == key) return &e;
  }
  return nullptr;
}

void FocusDashboardService::remember(const std::string& key, FocusDashboard dashboard,
                                     int64_t fetchedMs) {
  memory_.remove_if([&key](const auto& p) { return p.first == key; });
  memory_.emplace_back(key, Entry{std::move(dashboard), fetchedMs});
  while (memory_.size() > kMemoryEntries) memory_.pop_front();
}

Task<FocusDashboardLoad> FocusDashboardService::load(FocusDashboardQuery query, bool force) {
  auto id = TimerSupabaseService::currentUserId();
  if (!id) co_return FocusDashboardLoad{};
  const std::string key = fullKey(*id, query);
  if (const Entry* e = entry(key); !force && e && dashNowMs() - e->fetchedMs < kFreshMs) {
    co_return FocusDashboardLoad{e->dashboard, false};
  }
  std::optional<FocusDashboard> fetched;
  try {
    fetched = co_await deduped(key, query);
  } catch (const std::exception& e) {
    debugLog("FocusDashboardService.load: {}", e.what());
  }
  if (fetched) co_return FocusDashboardLoad{std::move(fetched), false};
  std::optional<FocusDashboard> fallback;
  if (const Entry* e = entry(key)) {
    fallback = e->dashboard;
  } else {
    fallback = peek(query);
  }
  bool stale = fallback.has_value();
  co_return FocusDashboardLoad{std::move(fallback), stale};
}

Task<std::optional<FocusDashboard>> FocusDashboardService::deduped(std::string key,
                                                                   FocusDashboardQuery query) {
  SharedTask<std::optional<FocusDashboard>> running;
  if (auto it = inFlight_.find(key); it != inFlight_.end()) {
    running = it->second;
  } else {
    auto self = this;
    auto slot = std::make_shared<SharedTask<std::optional<FocusDashboard>>>();
    SharedTask<std::optional<FocusDashboard>> shared(
        fetch(key, query, generation_), [self, key, slot] {
          auto found = self->inFlight_.find(key);
          if (found != self->inFlight_.end() && found->second.sameAs(*slot))
            self->inFlight_.erase(found);
        });
    *slot = shared;
    running = shared;
    inFlight_.emplace(key, shared);
    shared.start();
  }
  co_return co_await running;
}

Task<std::optional<FocusDashboard>> FocusDashboardService::fetch(std::string key,
                                                                 FocusDashboardQuery query,
                                                                 uint64_t generation) {
  nlohmann::json reply = co_await SupabaseClient::instance().rpc("get_focus_dashboard",
                                                                 nlohmann::json(query.params()));
  if (!reply.is_object()) co_return std::nullopt;
  Json copy = Json(reply);
  FocusDashboard dashboard = FocusDashboard::fromJson(copy);
  // Fetched before an invalidation: the caller gets it, the caches do not.
  if (generation == generation_) {
    remember(key, dashboard, dashNowMs());
    CacheService().set(copy, key, std::chrono::milliseconds(kDiskLifetimeMs));
  }
  co_return dashboard;
}

std::optional<FocusDashboard> FocusDashboardService::peek(const FocusDashboardQuery& query) {
  auto id = TimerSupabaseService::currentUserId();
  if (!id) return std::nullopt;
  const std::string key = fullKey(*id, query);
  if (const Entry* e = entry(key)) return e->dashboard;
  try {
    CacheService cache;
    auto stored = cache.getJson(key, std::chrono::milliseconds(kDiskLifetimeMs));
    if (!stored) return std::nullopt;
    FocusDashboard dashboard = FocusDashboard::fromJson(*stored);
    int64_t age = cache.getAgeInMinutes(key).value_or(120);
    remember(key, dashboard, dashNowMs() - age * 60'000);
    return dashboard;
  } catch (const std::exception& e) {
    debugLog("FocusDashboardService.peek: {}", e.what());
  }
  return std::nullopt;
}

Task<void> FocusDashboardService::invalidate() {
  memory_.clear();
  ++generation_;
  auto id = TimerSupabaseService::currentUserId();
  if (!id) co_return;
  try {
    CacheService cache;
    const std::string prefix = std::string(kCachePrefix) + "_" + *id + "_";
    std::vector<std::string> doomed;
    for (const auto& k : cache.getAllKeys()) {
      std::string bare = k.rfind("cache_", 0) == 0 ? k.substr(6) : k;
      if (bare.rfind(prefix, 0) == 0) doomed.push_back(std::move(bare));
    }
    for (const auto& k : doomed) cache.clear(k);
  } catch (const std::exception& e) {
    debugLog("FocusDashboardService.invalidate: {}", e.what());
  }
}

void FocusDashboardService::reset() {
  memory_.clear();
  inFlight_.clear();
  ++generation_;
}

}  // namespace pexaro
