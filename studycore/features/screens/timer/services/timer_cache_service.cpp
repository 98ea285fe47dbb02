#include "features/screens/timer/services/timer_cache_service.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "core/db/adapters/pomodoro_config_adapter.h"
#include "core/db/hive_db.h"
#include "core/log/log.h"

namespace pexaro {

namespace {
constexpr const char* kTimerTagsKey = "tags";
constexpr const char* kTimerPomodoroKey = "pomodoro";
constexpr const char* kTimerLastModeKey = "last_mode";
}  // namespace

bool TimerCacheService::isStorable(const TimerSessionEntry& s) {
  int64_t nowUs = DateTime::now().epochUs();
  return !s.id.empty() && s.durationSeconds > 0 && s.startedAt.epochUs() <= nowUs &&
         s.savedAt.epochUs() <= nowUs + 60LL * 1000 * 1000;
}

void TimerCacheService::addSession(const TimerSessionEntry& session) {
  if (!isStorable(session)) return;
  auto& box = HiveDB::instance().sessions();
  if (box.raw().containsKey(session.id)) return;
  box.put(session.id, session);
  if (box.raw().length() <= kMaxSessions) return;
  auto all = box.entries();
  if (all.size() <= kMaxSessions) return;
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.second.startedAt.epochUs() < b.second.startedAt.epochUs();
  });
  std::vector<std::string> drop;
  for (size_t i = 0; i < all.size() - kMaxSessions; ++i) drop.push_back(all[i].first);
  box.raw().removeAll(drop);
}

std::vector<TimerSessionEntry> TimerCacheService::getSessions() {
  try {
    auto all = HiveDB::instance().sessions().values();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.startedAt.epochUs() > b.startedAt.epochUs();
    });
    return all;
  } catch (const std::exception& e) {
    debugLog("TimerCacheService.getSessions: {}", e.what());
    return {};
  }
}

void TimerCacheService::updateSession(const TimerSessionEntry& session) {
  auto& box = HiveDB::instance().sessions();
  if (!box.raw().containsKey(session.id)) return;
  box.put(session.id, session);
}

void TimerCacheService::removeSession(const std::string& id) {
  auto& box = HiveDB::instance().sessions().raw();
  if (box.containsKey(id)) box.remove(id);
}

void TimerCacheService::keepForRetry(const TimerSessionEntry& session) {
  if (session.id.empty()) return;
  auto& box = HiveDB::instance().sessions();
  if (!box.raw().containsKey(session.id)) box.put(session.id, session);
}

bool TimerCacheService::containsSession(const std::string& id) {
  return HiveDB::instance().sessions().raw().containsKey(id);
}

void TimerCacheService::saveRecentTags(const std::vector<std::string>& tags) {
  try {
    std::vector<std::string> merged;
    std::set<std::string> seen;
    auto take = [&](const std::string& t) {
      if (merged.size() < kMaxRecentTags && seen.insert(t).second) merged.push_back(t);
    };
    for (const auto& t : tags) take(t);
    for (const auto& t : loadRecentTags()) take(t);
    BoxValue::List list;
    for (auto& t : merged) list.emplace_back(std::move(t));
    HiveDB::instance().config().put(kTimerTagsKey, BoxValue(std::move(list)));
  } catch (const std::exception& e) {
    debugLog("TimerCacheService.saveRecentTags: {}", e.what());
  }
}

std::vector<std::string> TimerCacheService::loadRecentTags() {
  try {
    auto v = HiveDB::instance().config().get(kTimerTagsKey);
    if (!v || !v->isList()) return {};
    std::vector<std::string> out;
    for (const auto& t : v->asList()) {
      if (!t.isString()) return {};
      out.push_back(t.asString());
    }
    return out;
  } catch (const std::exception& e) {
    debugLog("TimerCacheService.loadRecentTags: {}", e.what());
    return {};
  }
}

void TimerCacheService::saveConfig(const PomodoroConfig& config) {
  try {
    HiveDB::instance().config().put(kTimerPomodoroKey,
                                    BoxValue::record(PomodoroConfigAdapter::kTypeId, config));
  } catch (const std::exception& e) {
    debugLog("TimerCacheService.saveConfig: {}", e.what());
  }
}

std::optional<PomodoroConfig> TimerCacheService::loadConfig() {
  try {
    auto v = HiveDB::instance().config().get(kTimerPomodoroKey);
    if (!v) return std::nullopt;
    const PomodoroConfig* c = v->recordAs<PomodoroConfig>();
    if (!c) return std::nullopt;
    PomodoroConfig config = *c;
    // The cycle divides by it; the settings panel never writes less than 1.
    if (config.sessionsUntilLongBreak < 1) config.sessionsUntilLongBreak = 1;
    return config;
  } catch (const std::exception& e) {
    debugLog("TimerCacheService.loadConfig: {}", e.what());
    return std::nullopt;
  }
}

void TimerCacheService::saveLastMode(const std::string& mode) {
  try {
    HiveDB::instance().config().put(kTimerLastModeKey, mode);
  } catch (const std::exception& e) {
    debugLog("TimerCacheService.saveLastMode: {}", e.what());
  }
}

std::optional<std::string> TimerCacheService::loadLastMode() {
  try {
    auto v = HiveDB::instance().config().get(kTimerLastModeKey);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
  } catch (const std::exception& e) {
    debugLog("TimerCacheService.loadLastMode: {}", e.what());
    return std::nullopt;
  }
}

}  // namespace pexaro
