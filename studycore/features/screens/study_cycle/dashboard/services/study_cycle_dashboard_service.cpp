/*
 * Decides for each request whether the stored copy will do or the backend must be called, and what
 * to return when that call fails. A load goes from the signed-in user to a key, then to the
 * snapshot in the box, and only then to a fetch shared through the in-flight map; a successful
 * fetch writes the box before its waiters get the result. Storage is optional throughout: without
 * a usable box, reads find nothing and writes do nothing.
 */
#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"

#include <vector>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"

namespace pexaro {

namespace {

// Without a client or a session there is no key to build, so callers treat an empty result as
// "nothing to load".
std::optional<std::string> signedInUser() {
  if (!SupabaseClient::hasInstance()) return std::nullopt;
  auto user = SupabaseClient::instance().auth().currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

// Null stands for a box that is not ready or cannot be opened, so every caller has to test it. The
// pointer refers to the database's own box and must not be deleted.
TypedBox<StudyCycleDashboardSnapshot>* dashboardBox() {
  try {
    if (!HiveDB::instance().isReady()) return nullptr;
    return &HiveDB::instance().cycleDashboard();
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool sameDate(const DateTime& a, const DateTime& b) {
  const CivilDateTime x = a.fields(), y = b.fields();
  return x.year == y.year && x.month == y.month && x.day == y.day;
}

}  // namespace

StudyCycleDashboardService& StudyCycleDashboardService::instance() {
  static StudyCycleDashboardService service;
  return service;
}

// User "u1" at 12 weeks without a group gives "u1_12_all". The user id must stay in front, because
// invalidate() finds a user's copies by the prefix "u1_".
std::string StudyCycleDashboardService::key(const std::string& userId, DashboardRange range,
                                            const std::optional<std::string>& groupId) {
  return userId + "_" + std::to_string(dashboardRangeWeeks(range)) + "_" + groupId.value_or("all");
}

// Shifts the instant back three hours and reads its date: 01:30 UTC on 10 March becomes 22:30 on
// the 9th, so the result is 9 March.
DateTime StudyCycleDashboardService::todayBrt() {
  const CivilDateTime c =
      DateTime::fromEpochMs(Clock::instance().nowMs() - 3LL * 3'600'000, true).fields();
  return DateTime::local(c.year, c.month, c.day);
}

bool StudyCycleDashboardService::isStaleSnapshot(const StudyCycleDashboardSnapshot& snapshot) {
  // The age is in microseconds, so the limit is 600,000 ms times 1000; an age exactly at the limit
  // is already stale. The day test catches young copies too: one from 23:55 is stale at 00:02.
  if (snapshot.ageUs() >= kFreshMs * 1000) return true;
  return snapshot.dashboard && !sameDate(snapshot.dashboard->today, todayBrt());
}

std::optional<StudyCycleDashboardSnapshot> StudyCycleDashboardService::snapshotOf(
    const std::string& key) const {
  auto* box = dashboardBox();
  if (!box) return std::nullopt;
  try {
    return box->get(key);
  } catch (const std::exception& e) {
    debugLog("⚠️ read({}): {}", key, e.what());
    return std::nullopt;
  }
}

std::shared_ptr<const StudyCycleDashboard> StudyCycleDashboardService::cached(
    const std::optional<std::string>& groupId, DashboardRange range) const {
  auto user = signedInUser();
  if (!user) return nullptr;
  auto snapshot = snapshotOf(key(*user, range, groupId));
  // A snapshot of another version counts as absent, so raise kCurrentVersion when the stored
  // layout changes.
  if (!snapshot || snapshot->version != StudyCycleDashboardSnapshot::kCurrentVersion ||
      !snapshot->dashboard)
    return nullptr;
  return std::make_shared<const StudyCycleDashboard>(std::move(*snapshot->dashboard));
}

// A failed write is only logged; the fetched dashboard still reaches the caller.
void StudyCycleDashboardService::write(const std::string& key,
                                       const StudyCycleDashboard& dashboard) {
  auto* box = dashboardBox();
  if (!box) return;
  try {
    box->put(key, StudyCycleDashboardSnapshot::now(dashboard));
  } catch (const std::exception& e) {
    debugLog("⚠️ write({}): {}", key, e.what());
  }
}

Task<StudyCycleDashboardService::Result> StudyCycleDashboardService::fetch(
    std::string key, DashboardRange range, std::optional<std::string> groupId) {
  nlohmann::json params{{"p_weeks", dashboardRangeWeeks(range)},
                        {"p_group_id", groupId ? nlohmann::json(*groupId) : nlohmann::json()}};
  std::optional<std::string> refusal;
  nlohmann::json reply;
  try {
    reply = co_await SupabaseClient::instance().rpc(kProcedure, std::move(params));
  } catch (const PostgrestException& e) {
    // P0001 is PostgreSQL's code for an exception raised by a procedure, so its message is taken
    // as a deliberate refusal. Other codes go on as ordinary failures, which load() absorbs.
    if (e.code() != "P0001") throw;
    refusal = e.message();
  }
  if (refusal) throw StudyCycleException::fromRefusal(*refusal);
  if (!reply.is_object()) co_return nullptr;
  auto dashboard = std::make_shared<const StudyCycleDashboard>(
      StudyCycleDashboard::fromJson(Json(std::move(reply))));
  write(key, *dashboard);
  co_return dashboard;
}

// The first caller for a key starts the fetch and later ones await the same task.
Task<StudyCycleDashboardService::Result> StudyCycleDashboardService::dedupedFetch(
    std::string key, DashboardRange range, std::optional<std::string> groupId) {
  SharedTask<Result> shared;
  if (auto it = inFlight_->find(key); it != inFlight_->end()) {
    shared = it->second;
  } else {
    std::weak_ptr<std::map<std::string, SharedTask<Result>>> weak = inFlight_;
    auto slot = std::make_shared<SharedTask<Result>>();
    // Runs when the fetch ends and removes its entry. The weak pointer covers a map that is
    // already gone. The sameAs test covers a reset() during the fetch: a newer fetch may then hold
    // the key, and its entry must stay.
    shared = SharedTask<Result>(fetch(key, range, std::move(groupId)), [weak, key, slot] {
      auto map = weak.lock();
      if (!map) return;
      auto found = map->find(key);
      if (found != map->end() && found->second.sameAs(*slot)) map->erase(found);
    });
    *slot = shared;
    inFlight_->emplace(key, shared);
    // Started last, so that even a fetch that finishes at once finds its slot filled and its entry
    // in the map to remove.
    shared.start();
  }
  co_return co_await shared;
}

Task<DashboardLoad> StudyCycleDashboardService::load(DashboardRange range,
                                                     std::optional<std::string> groupId,
                                                     bool force) {
  auto user = signedInUser();
  if (!user) co_return DashboardLoad{};
  const std::string k = key(*user, range, groupId);
  auto snapshot = snapshotOf(k);
  Result cachedDashboard;
  // Copied rather than moved, because the staleness test below still reads the snapshot's
  // dashboard.
  if (snapshot && snapshot->version == StudyCycleDashboardSnapshot::kCurrentVersion &&
      snapshot->dashboard)
    cachedDashboard = std::make_shared<const StudyCycleDashboard>(*snapshot->dashboard);
  if (!force && cachedDashboard && !isStaleSnapshot(*snapshot))
    co_return DashboardLoad{cachedDashboard, false, false};
  Result fetched;
  bool failed = false;
  try {
    // A forced load skips only the fresh copy: it still joins a running fetch and can still fall
    // back on the copy.
    fetched = co_await dedupedFetch(k, range, std::move(groupId));
  } catch (const StudyCycleException&) {
    throw;
  } catch (const std::exception& e) {
    debugLog("❌ load({}): {}", k, e.what());
    failed = true;
  }
  // A reply that is not an object gives a null result without an exception, so with no copy the
  // caller gets neither a dashboard nor the failed flag.
  if (fetched) co_return DashboardLoad{fetched, false, false};
  if (cachedDashboard) co_return DashboardLoad{cachedDashboard, true, false};
  co_return DashboardLoad{nullptr, false, failed};
}

Task<void> StudyCycleDashboardService::invalidate() {
  try {
    auto user = signedInUser();
    auto* box = dashboardBox();
    if (!user || !box) co_return;
    const std::string prefix = *user + "_";
    std::vector<std::string> doomed;
    // Keys are collected first and removed afterwards, so the box is not altered while its keys
    // are being walked.
    for (const auto& k : box->raw().keys())
      if (k.rfind(prefix, 0) == 0) doomed.push_back(k);
    if (!doomed.empty()) box->raw().removeAll(doomed);
  } catch (const std::exception& e) {
    debugLog("⚠️ invalidate: {}", e.what());
  }
}

Task<void> StudyCycleDashboardService::reset() {
  // Dropping the entries does not cancel anything: callers already waiting hold their own handle
  // to the task.
  inFlight_->clear();
  try {
    if (auto* box = dashboardBox()) box->raw().clear();
  } catch (const std::exception&) {
  }
  co_return;
}

Task<void> StudyCycleDashboardService::debugSeed(DashboardRange range,
                                                 StudyCycleDashboard dashboard) {
  auto user = signedInUser();
  if (!user || !dashboardBox()) co_return;
  write(key(*user, range, std::nullopt), dashboard);
}

}  // namespace pexaro
