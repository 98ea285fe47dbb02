#include "features/screens/timer/services/focus_cockpit_service.h"

#include <chrono>
#include <exception>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_xp.h"
#include "features/screens/timer/services/timer_supabase_service.h"

namespace pexaro {

namespace {

int64_t cockpitNowMs() {
  return Clock::instance().nowMs();
}

FocusDay cockpitStudyToday() {
  CivilDateTime f = StudyDay::now();
  return daysFromCivil(f.year, f.month, f.day);
}

}  // namespace

FocusCockpitService& FocusCockpitService::instance() {
  static FocusCockpitService service;
  return service;
}

std::optional<std::string> FocusCockpitService::uid() {
  return TimerSupabaseService::currentUserId();
}

std::optional<FocusCockpit> FocusCockpitService::value() const {
  auto id = uid();
  if (!id || owner_ != id) return std::nullopt;
  return notifier_.value();
}

void FocusCockpitService::resetMemory(std::optional<std::string> id) {
  owner_ = std::move(id);
  fetchMs_.reset();
  pending_.clear();
  notifier_.setValue(std::nullopt);
}

std::optional<std::pair<FocusCockpit, int64_t>> FocusCockpitService::readDisk(
    const std::string& id) const {
  try {
    CacheService cache;
    const std::string key = diskKey(id);
    auto stored = cache.getJson(key, std::chrono::milliseconds(kDiskLifetimeMs));
    if (!stored) return std::nullopt;
    int64_t ageMinutes = cache.getAgeInMinutes(key).value_or(120);
    int64_t fetched = cockpitNowMs() - ageMinutes * 60'000;
    FocusCockpit cockpit = FocusCockpit::fromJson(*stored);
    if (cockpit.today.day != cockpitStudyToday()) return std::nullopt;
    return std::make_pair(std::move(cockpit), fetched);
  } catch (const std::exception& e) {
    debugLog("FocusCockpitService disk copy: {}", e.what());
  }
  return std::nullopt;
}

void FocusCockpitService::ensure() {
  auto id = uid();
  if (!id) return;
  if (owner_ != id) resetMemory(id);
  if (!notifier_.value()) {
    auto disk = readDisk(*id);
    // A refresh that finished meanwhile wins over the disk copy.
    if (disk && !notifier_.value()) {
      fetchMs_ = disk->second;
      notifier_.setValue(std::move(disk->first));
    }
  }
  if (!fetchMs_ || cockpitNowMs() - *fetchMs_ >= kFreshMs) spawn(refresh());
}

Task<std::optional<FocusCockpit>> FocusCockpitService::refresh(bool detect) {
  SharedTask<std::optional<FocusCockpit>> running = inFlight_;
  if (!refreshInFlight()) {
    auto self = this;
    auto slot = std::make_shared<SharedTask<std::optional<FocusCockpit>>>();
    inFlight_ = SharedTask<std::optional<FocusCockpit>>(fetch(detect), [self, slot] {
      if (self->inFlight_.sameAs(*slot)) self->inFlight_ = {};
    });
    *slot = inFlight_;
    running = inFlight_;
    running.start();
  }
  co_return co_await running;
}

Task<std::optional<FocusCockpit>> FocusCockpitService::loadFresh() {
  auto current = value();
  if (current && fetchMs_ && cockpitNowMs() - *fetchMs_ < kFreshMs) co_return current;
  co_return co_await refresh();
}

Task<std::optional<FocusCockpit>> FocusCockpitService::invalidate() {
  fetchMs_.reset();
  if (refreshInFlight()) {
    SharedTask<std::optional<FocusCockpit>> running = inFlight_;
    try {
      co_await running;
    } catch (const std::exception&) {
    }
  }
  co_return co_await refresh(true);
}

Task<std::optional<FocusCockpit>> FocusCockpitService::fetch(bool detect) {
  auto id = uid();
  if (!id) co_return std::nullopt;
  if (owner_ != id) resetMemory(id);
  try {
    nlohmann::json reply = co_await SupabaseClient::instance().rpc("get_focus_cockpit");
    if (!reply.is_object() || uid() != id) co_return value();
    Json copy = Json(reply);
    FocusCockpit fresh = FocusCockpit::fromJson(copy);
    // Nothing is awaited from here on: the reply is stored for the user it was asked for.
    if (detect && notifier_.value()) {
      for (auto& c : detectFocusCelebrations(*notifier_.value(), fresh)) {
        pending_.push_back(std::move(c));
      }
    }
    detectMilestone(*id, fresh, detect);
    fetchMs_ = cockpitNowMs();
    notifier_.setValue(fresh);
    CacheService().set(copy, diskKey(*id), std::chrono::milliseconds(kDiskLifetimeMs));
    co_return fresh;
  } catch (const std::exception& e) {
    debugLog("FocusCockpitService.refresh: {}", e.what());
  }
  co_return value();
}

void FocusCockpitService::detectMilestone(const std::string& id, const FocusCockpit& fresh,
                                          bool detect) {
  try {
    int64_t reached = focusMilestoneReached(fresh.records.totalSeconds);
    if (reached == 0) return;
    PreferencesStore& prefs = PreferencesStore::instance();
    const std::string key = std::string(kMilestonePrefKey) + "_" + id;
    int64_t stored = prefs.getInt(key).value_or(0);
    if (stored < reached) {
      if (detect && stored > 0) pending_.push_back(FocusMilestoneCelebration{reached});
      prefs.setInt(key, reached);
    }
  } catch (const std::exception& e) {
    debugLog("FocusCockpitService milestone: {}", e.what());
  }
}

Task<bool> FocusCockpitService::setGoal(int64_t minutes) {
  nlohmann::json params = nlohmann::json::object();
  params["p_minutes"] = minutes;
  try {
    co_await SupabaseClient::instance().rpc(std::string("set_weekly_timer_goal"),
                                            std::move(params));
  } catch (const std::exception& e) {
    debugLog("FocusCockpitService.setGoal: {}", e.what());
    co_return false;
  }
  fetchMs_.reset();
  co_await refresh();
  co_return true;
}

std::vector<FocusCelebration> FocusCockpitService::takeCelebrations() {
  std::vector<FocusCelebration> out = orderFocusCelebrations(std::move(pending_));
  pending_.clear();
  return out;
}

void FocusCockpitService::reset() {
  resetMemory(std::nullopt);
}

}  // namespace pexaro
