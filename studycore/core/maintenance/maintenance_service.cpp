/*
 * Holds the latest maintenance status and answers what is closed at the server-corrected time. A
 * refresh passes the throttles, fetches the document, derives the clock skew, replaces the status,
 * writes the cache, arms the boundary timer and then notifies. At splash the cached copy is loaded
 * before the network is tried, so the queries have an answer early. Without a status, or once the
 * admin bypass is on, the down queries report nothing closed.
 */
#include "core/maintenance/maintenance_service.h"

#include <algorithm>
#include <chrono>

#include "core/errors/app_exception.h"
#include "core/log/log.h"
#include "core/services/cache_service.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {

MaintenanceService* gOverride = nullptr;

int64_t deviceMs() {
  return Clock::instance().nowMs();
}

std::string featureKeys(const MaintenanceStatus& st) {
  std::string out = "[";
  for (size_t i = 0; i < st.features.size(); ++i) {
    if (i) out += ", ";
    out += maintenance_feature::key(st.features[i].first);
  }
  return out + "]";
}

}  // namespace

MaintenanceService::Deps MaintenanceService::defaultDeps() {
  Deps d;
  d.fetchStatus = [](HttpHeaders headers) {
    return CloudflareService::instance().getOne("/status", std::move(headers));
  };
  d.readCache = [] {
    CacheService cache;
    return cache.getJson(kCacheKey, std::chrono::milliseconds(kCacheLifetimeMs));
  };
  d.writeCache = [](const Json& value) {
    CacheService cache;
    cache.set(value, kCacheKey, std::chrono::milliseconds(kCacheLifetimeMs));
  };
  d.askAdmin = [] { return SupabaseClient::instance().rpc("ops_am_i_maintenance_admin"); };
  return d;
}

MaintenanceService& MaintenanceService::instance() {
  if (gOverride) return *gOverride;
  // Allocated once and never deleted, so its destructor does not run at process exit.
  static MaintenanceService* service = new MaintenanceService(defaultDeps());
  return *service;
}

void MaintenanceService::setInstanceForTesting(MaintenanceService* service) {
  gOverride = service;
}

MaintenanceService::MaintenanceService(Deps deps) : deps_(std::move(deps)) {}

// Suspended coroutines hold their own reference to this flag and test it on resuming, before they
// touch any member.
MaintenanceService::~MaintenanceService() {
  *alive_ = false;
}

void MaintenanceService::dispose() {
  boundary_.cancel();
}

// A positive skew means the server's clock is ahead of the device's.
int64_t MaintenanceService::now() const {
  return deviceMs() * 1000 + skewUs_;
}

bool MaintenanceService::isFullyDown() const {
  if (bypass_ || !status_) return false;
  return status_->isFullyDownAt(now());
}

bool MaintenanceService::isFeatureDown(MaintenanceFeature feature) const {
  if (bypass_ || !status_) return false;
  return status_->isFeatureDownAt(feature, now());
}

std::optional<MaintenanceWindow> MaintenanceService::blockingWindow(
    std::optional<MaintenanceFeature> feature) const {
  if (bypass_ || !status_) return std::nullopt;
  return status_->blockingWindow(feature, now());
}

// Unlike the down queries, this ignores the bypass. On equal starts the first window in
// allWindows() order wins.
std::optional<MaintenanceWindow> MaintenanceService::upcomingWindow() const {
  if (!status_) return std::nullopt;
  int64_t t = now();
  std::optional<MaintenanceWindow> best;
  for (const auto& w : status_->allWindows()) {
    if (!w.isUpcomingAt(t)) continue;
    if (w.noticeFromUs && *w.noticeFromUs > t) continue;
    if (!best || w.startsAtUs < best->startsAtUs) best = w;
  }
  return best;
}

std::vector<MaintenanceFeature> MaintenanceService::featuresOf(
    const MaintenanceWindow& window) const {
  if (!status_) return {};
  return status_->featuresOf(window);
}

Task<void> MaintenanceService::refresh(bool force, bool bustEdgeCache) {
  // While a request is in flight its flags stay those of the caller that started it; a joining
  // caller's force and bustEdgeCache have no effect.
  if (!inFlight_.valid() || inFlight_.done()) {
    inFlight_ = SharedTask<void>(runRefresh(force, bustEdgeCache));
    inFlight_.start();
  }
  // The local copy ties this caller to the current run even if a later refresh replaces inFlight_.
  SharedTask<void> shared = inFlight_;
  co_await shared;
}

Task<void> MaintenanceService::runRefresh(bool force, bool bustEdgeCache) {
  const int64_t t = deviceMs();
  // A status that came from the cache does not stop the first fetch, because no attempt has been
  // recorded yet.
  if (!force && status_ && lastAttemptMs_ && t - *lastAttemptMs_ < 300'000) co_return;
  // This floor holds even with force. A forced call 2 s after a good fetch returns without a
  // request or an error; after a failure the wait is 10 s.
  if (lastAttemptMs_) {
    int64_t limit = failed_ ? 10'000 : 3'000;
    int64_t elapsed = t - *lastAttemptMs_;
    if (elapsed < limit) {
      debugLog("🧊 trava de rede: {}ms < {}ms", elapsed, limit);
      co_return;
    }
  }
  bool bust = bustEdgeCache;
  // The no-cache header is granted at most once a minute. A refused bust still fetches, just
  // without the header.
  if (bust) {
    if (lastBustMs_ && t - *lastBustMs_ < 60'000)
      bust = false;
    else
      lastBustMs_ = t;
  }
  // Set before the await, so failed attempts count towards the limits too.
  lastAttemptMs_ = t;
  auto alive = alive_;
  std::optional<MaintenanceStatus> parsed;
  int64_t t0 = 0, t1 = 0;
  try {
    HttpHeaders headers;
    if (bust) headers.set("Cache-Control", "no-cache");
    t0 = deviceMs() * 1000;
    Json doc = co_await deps_.fetchStatus(std::move(headers));
    t1 = deviceMs() * 1000;
    // The service may have been destroyed during the await; only locals may be used until this
    // check passes.
    if (!*alive) co_return;
    parsed = MaintenanceStatus::fromJson(doc);
  } catch (const std::exception& e) {
    if (!*alive) throw;
    failed_ = true;
    debugLog("⚠️ /status falhou: {}", e.what());
    throw;
  }
  // An unusable document marks the attempt as failed without throwing, and the previous status
  // stays in force.
  if (!parsed) {
    failed_ = true;
    co_return;
  }
  // The server's stamp is matched to the middle of the round trip. Sent at 1000 ms and received at
  // 1400 ms with a server time of 6200 ms gives 6200 - 1200 = 5000 ms of skew.
  skewUs_ = parsed->nowUs - (t0 + (t1 - t0) / 2);
  status_ = std::move(parsed);
  failed_ = false;
  try {
    Json entry = status_->toJson();
    // Stored beside the status so that hydrate can restore the corrected clock; the part below a
    // millisecond is dropped.
    entry["_skew_ms"] = skewUs_ / 1000;
    deps_.writeCache(entry);
  } catch (const std::exception& e) {
    debugLog("⚠️ falha ao gravar o cache de manutenção: {}", e.what());
  }
  // Must follow the new skew and status, since both decide which edge comes next.
  scheduleBoundary();
  debugLog("✅ /status: total={} features={} desvio={}s", status_->full.has_value(),
           featureKeys(*status_), skewUs_ / 1'000'000);
  notifyListeners();
}

// Leaves lastAttemptMs_ alone so the refresh that follows still reaches the network, and leaves
// notifying to initializeOnSplash.
void MaintenanceService::hydrate() {
  try {
    auto cached = deps_.readCache ? deps_.readCache() : std::nullopt;
    if (!cached || !cached->is_object()) return;
    auto st = MaintenanceStatus::fromJson(*cached);
    if (!st) return;
    if (auto s = cached->find("_skew_ms"); s != cached->end() && s->is_number_integer())
      skewUs_ = s->get<int64_t>() * 1000;
    status_ = std::move(st);
    scheduleBoundary();
    debugLog("💾 status do cache: total={}", status_->full.has_value());
  } catch (const std::exception& e) {
    debugLog("⚠️ falha ao ler o cache de manutenção: {}", e.what());
  }
}

Task<void> MaintenanceService::initializeOnSplash() {
  hydrate();
  auto alive = alive_;
  auto wait = std::chrono::milliseconds(status_ ? 2000 : 6000);
  try {
    co_await withTimeout(refresh(), wait);
  } catch (const TimeoutException&) {
  } catch (const std::exception& e) {
    debugLog("⚠️ /status falhou no splash: {}", e.what());
  }
  // Runs after a timeout or failure as well, so listeners learn of a status that came only from
  // the cache.
  if (*alive) notifyListeners();
}

// Only a JSON boolean true turns the bypass on; another reply or an error leaves it unchanged.
// Nothing in the class turns it off again.
Task<bool> MaintenanceService::tryAdminBypass() {
  auto alive = alive_;
  try {
    nlohmann::json reply = co_await deps_.askAdmin();
    if (!*alive || !(reply.is_boolean() && reply.get<bool>())) co_return false;
  } catch (const std::exception& e) {
    debugLog("⚠️ falha ao checar a saída do admin: {}", e.what());
    co_return false;
  }
  bypass_ = true;
  notifyListeners();
  co_return true;
}

void MaintenanceService::scheduleBoundary() {
  boundary_.cancel();
  if (!status_) return;
  int64_t t = now();
  std::optional<int64_t> next;
  for (const auto& w : status_->allWindows())
    for (int64_t edge : {w.startsAtUs, w.endsAtUs})
      if (edge > t && (!next || edge < *next)) next = edge;
  if (!next) return;
  // The extra second lands the wake-up past the edge, when isActiveAt has already changed. The
  // one-hour cap makes long waits go in steps: an edge 3 h away wakes after 1 h, notifies, and is
  // planned again with the clock of that moment.
  int64_t delayMs = std::min<int64_t>((*next - t) / 1000 + 1000, 3'600'000);
  boundary_.start(std::chrono::milliseconds(delayMs), [this] {
    notifyListeners();
    scheduleBoundary();
  });
}

}  // namespace pexaro
