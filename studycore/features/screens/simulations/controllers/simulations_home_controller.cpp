/*
 * Holds what the simulations hub shows: the ongoing and finished lists, the statistics, the weekly
 * challenges and the invites. loadAll() shows cached lists first, then runs the four reads
 * together, and each notifies listeners as its own reply is applied. Every read takes a number
 * from its own counter and a lifetime observer before waiting; a reply is applied to the hub only
 * if it is still the newest and the hub is alive. The weekly reply also goes into a process-wide
 * copy that seeds the next hub.
 */
#include "features/screens/simulations/controllers/simulations_home_controller.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "core/log/log.h"
#include "core/time/clock.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

// The last weekly reply of the process and when it came, shared by every hub.
struct HubCtlWeeklyCopy {
  std::optional<WeeklyChallenges> challenges;
  // Can be reset while challenges stays, as startWeekly() does: a new hub then still has something
  // to show while a fresh read is due.
  std::optional<int64_t> loadedAtMs;
};

HubCtlWeeklyCopy& hubCtlWeeklyCopy() {
  static HubCtlWeeklyCopy copy;
  return copy;
}

int64_t hubCtlNowMs() {
  return Clock::instance().nowMs();
}

}  // namespace

SimulationsHomeController::Deps SimulationsHomeController::appDeps() {
  Deps deps;
  deps.service = &SimulationService::instance();
  deps.history = &SimulationHistoryService::instance();
  deps.cache = &SimulationListCache::instance();
  return deps;
}

// The pointers in deps are used without null checks, and a reply may still use them after
// dispose(), so they must outlive the pending reads. Seeding weekly_ matters because loadWeekly()
// skips its read while the copy is fresh.
SimulationsHomeController::SimulationsHomeController(Deps deps)
    : deps_(deps), weekly_(hubCtlWeeklyCopy().challenges) {
  spawn(load());
}

SimulationsHomeController::~SimulationsHomeController() {
  dispose();
}

void SimulationsHomeController::dispose() {
  // There are no timers to stop: pending coroutines see the dead observer and leave the hub's
  // members alone.
  lifetime_.invalidate();
}

void SimulationsHomeController::resetWeeklyCopyForTesting() {
  hubCtlWeeklyCopy() = {};
}

void SimulationsHomeController::notify() {
  if (lifetime_.alive()) notifyListeners();
}

Task<void> SimulationsHomeController::load(bool force) {
  co_await loadAll(force, false);
}

Task<void> SimulationsHomeController::reloadQuietly() {
  // Quiet only over lists already shown; a hub still loading or showing its error loads as usual.
  co_await loadAll(false, !loading_ && !error_);
}

Task<void> SimulationsHomeController::loadAll(bool force, bool quiet) {
  if (!lifetime_.alive()) co_return;
  if (force) deps_.cache->clear();
  auto cachedOngoing = deps_.cache->get("ongoing");
  auto cachedFinished = deps_.cache->get("finished");
  // Both lists must be cached; one alone is ignored, so the hub never pairs a cached list with a
  // missing one.
  const bool cached = cachedOngoing && cachedFinished;
  if (cached) {
    ongoing_ = cachedOngoing->items;
    finished_ = cachedFinished->items;
    finishedTotal_ = cachedFinished->total.value_or(0);
    loading_ = false;
    notify();
  }
  // Counted from the start of the load, not its reply, so a resume during a slow load does not
  // begin another one.
  lastLoadAtMs_ = hubCtlNowMs();
  // Cached lists are still read again, only silently: the rows stay visible, without a loading
  // state or an error.
  co_await whenAll(loadLists(cached || quiet), loadStats(force), loadWeekly(force), loadInvites());
}

// A silent load that fails keeps the rows already shown and reports nothing.
Task<void> SimulationsHomeController::loadLists(bool silent) {
  const uint64_t request = ++listRequest_;
  LifetimeObserver alive = lifetime_.observer();
  if (!silent) {
    loading_ = true;
    error_.reset();
    notify();
  }
  SimulationService* service = deps_.service;
  SimulationListCache* cache = deps_.cache;
  std::vector<Task<SimulationListResult>> calls;
  calls.push_back(service->getUserSimulations("ongoing", kPageSize, 0));
  calls.push_back(service->getUserSimulations("finished", kPageSize, 0));
  std::optional<std::vector<SimulationListResult>> pages;
  try {
    // The pages stand or fall together: if either call throws, pages stays empty and neither list
    // changes.
    pages = co_await whenAll(std::move(calls));
  } catch (const std::exception&) {
    // Reported below as the list error.
  }
  // A newer load (or a refresh after a deletion) owns the lists now.
  if (!alive || request != listRequest_) co_return;
  if (pages) {
    // The cache keeps this immutable object while the members take copies of its rows, so later
    // edits of the shown lists cannot alter the cached entry.
    auto ongoing = std::make_shared<const SimulationListResult>(std::move((*pages)[0]));
    auto finished = std::make_shared<const SimulationListResult>(std::move((*pages)[1]));
    cache->put("ongoing", ongoing);
    cache->put("finished", finished);
    ongoing_ = ongoing->items;
    finished_ = finished->items;
    finishedTotal_ = finished->total.value_or(0);
    error_.reset();
  } else if (!silent) {
    error_ = kListError;
  }
  loading_ = false;
  notify();
}

Task<void> SimulationsHomeController::loadStats(bool force) {
  const uint64_t request = ++statsRequest_;
  LifetimeObserver alive = lifetime_.observer();
  SimulationHistoryService* history = deps_.history;
  auto stats = co_await history->getIndividualStats(force);
  // A missing reply keeps the statistics already shown.
  if (!alive || request != statsRequest_ || !stats) co_return;
  stats_ = std::move(stats);
  notify();
}

Task<void> SimulationsHomeController::loadWeekly(bool force) {
  auto& copy = hubCtlWeeklyCopy();
  // The age is that of the last reply to any hub, so opening several hubs in a row costs one read.
  if (!force && copy.loadedAtMs && hubCtlNowMs() - *copy.loadedAtMs < kWeeklyFreshMs) co_return;
  const uint64_t request = ++weeklyRequest_;
  LifetimeObserver alive = lifetime_.observer();
  SimulationService* service = deps_.service;
  auto weekly = co_await service->getWeeklyChallenges();
  // A failed read leaves the shared copy and its time untouched, so it does not count as fresh.
  if (!weekly) co_return;
  // The process-wide copy takes every reply, even one this hub no longer waits for.
  auto& shared = hubCtlWeeklyCopy();
  shared.challenges = weekly;
  shared.loadedAtMs = hubCtlNowMs();
  if (!alive || request != weeklyRequest_) co_return;
  weekly_ = std::move(weekly);
  notify();
}

Task<void> SimulationsHomeController::loadInvites() {
  const uint64_t request = ++inviteRequest_;
  LifetimeObserver alive = lifetime_.observer();
  SimulationService* service = deps_.service;
  auto invites = co_await service->getMyRoomInvites();
  if (!alive || request != inviteRequest_) co_return;
  invites_.clear();
  for (auto& invite : invites)
    if (!dismissed_.count(invite.roomId)) invites_.push_back(std::move(invite));
  notify();
}

// Appends the next page of finished rows. loadingMore_ keeps two calls from asking for the same
// offset.
Task<void> SimulationsHomeController::loadMoreFinished() {
  if (!lifetime_.alive() || loadingMore_ || !hasMoreFinished()) co_return;
  // A reload that starts meanwhile replaces the list; this page would not fit it.
  const uint64_t listRequest = listRequest_;
  LifetimeObserver alive = lifetime_.observer();
  loadingMore_ = true;
  notify();
  SimulationService* service = deps_.service;
  SimulationListCache* cache = deps_.cache;
  const int64_t offset = static_cast<int64_t>(finished_.size());
  std::optional<SimulationListResult> page;
  try {
    page = co_await service->getUserSimulations("finished", kPageSize, offset);
  } catch (const std::exception&) {
    // Swallowed: the control can be used again.
  }
  if (!alive) co_return;
  // The request number catches a reload, the size catches a removal. If 20 rows were held and one
  // was removed meanwhile, 19 no longer matches offset 20 and the page is dropped.
  if (page && listRequest == listRequest_ && static_cast<int64_t>(finished_.size()) == offset) {
    std::vector<SimulationListItem> grown = finished_;
    grown.insert(grown.end(), page->items.begin(), page->items.end());
    finished_ = std::move(grown);
    if (page->total) finishedTotal_ = *page->total;
    // The whole grown list is cached, not just the new page, so a hub opened later starts with
    // every row loaded so far.
    cache->put("finished", std::make_shared<const SimulationListResult>(
                               SimulationListResult{finished_, finishedTotal_}));
  }
  // Reached after a failed or dropped page too; otherwise no further page could be requested.
  loadingMore_ = false;
  notify();
}

// Changes only what is shown here, then forces a new read of the statistics.
void SimulationsHomeController::removeFinished(const SimulationListItem& item) {
  if (!lifetime_.alive()) return;
  // The item may be one of the list's own rows.
  const std::string id = item.id;
  std::vector<SimulationListItem> kept;
  kept.reserve(finished_.size());
  for (const auto& f : finished_)
    if (f.id != id) kept.push_back(f);
  finished_ = std::move(kept);
  // The total drops by one per call, so call this once for each deleted row; it never goes below
  // 0.
  finishedTotal_ = std::max<int64_t>(0, finishedTotal_ - 1);
  notify();
  spawn(loadStats(true));
}

void SimulationsHomeController::dismissInvite(const RoomInvite& shown) {
  if (!lifetime_.alive()) return;
  // The invite may be one of the list's own entries.
  const RoomInvite invite = shown;
  std::vector<RoomInvite> kept;
  for (const auto& i : invites_)
    if (i.roomId != invite.roomId) kept.push_back(i);
  invites_ = std::move(kept);
  // An invites load already in flight must not bring it back.
  dismissed_.insert(invite.roomId);
  notify();
  // The invite is already gone from the list by now; the screen does not wait for the backend's
  // answer.
  spawn(deps_.service->dismissRoomInvite(invite.roomId));
}

// startingTrack_ holds the track while the request runs and is cleared on success and failure
// alike.
Task<SimulationResult<CreateRoomData>> SimulationsHomeController::startWeekly(std::string track) {
  LifetimeObserver alive = lifetime_.observer();
  startingTrack_ = track;
  notify();
  SimulationService* service = deps_.service;
  SimulationListCache* cache = deps_.cache;
  auto result = co_await service->startWeeklyChallenge(track);
  // A started challenge makes the shared weekly copy and the cached lists out of date, so the next
  // load reads both again. This is done even if the hub has gone, because other hubs share them.
  if (result.ok()) {
    hubCtlWeeklyCopy().loadedAtMs.reset();
    cache->clear();
  }
  if (alive) {
    startingTrack_.reset();
    notify();
  }
  co_return result;
}

void SimulationsHomeController::onResumed() {
  if (!lifetime_.alive()) return;
  // Brief absences do not reload. Before any load has been recorded, the check is passed over and
  // a load begins.
  if (lastLoadAtMs_ && hubCtlNowMs() - *lastLoadAtMs_ < kResumeReloadMs) return;
  spawn(load());
}

}  // namespace pexaro
