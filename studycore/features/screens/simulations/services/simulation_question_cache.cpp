#include "features/screens/simulations/services/simulation_question_cache.h"

#include <exception>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/time/clock.h"
#include "core/utils/date_time.h"
#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/services/simulation_room_id.h"

namespace pexaro {

namespace {

constexpr int64_t kQuestionCacheGraceMs = 600'000;

std::string qCacheKey(const std::string& roomId) {
  return "sim_q_cache_" + roomId;
}
std::string qExpiryKey(const std::string& roomId) {
  return "sim_q_expiry_" + roomId;
}
std::string qMetaKey(const std::string& roomId) {
  return "sim_q_meta_" + roomId;
}

Json qCacheOpt(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace

Json SimulationQuestionCacheMeta::toJson() const {
  Json out = Json::object();
  out["duration_seconds"] = durationSeconds;
  out["started_at"] =
      startedAtMs ? Json(DateTime::fromEpochMs(*startedAtMs).toIso()) : Json(nullptr);
  out["clock_skew_ms"] = clockSkewMs;
  out["title"] = qCacheOpt(title);
  out["code"] = qCacheOpt(code);
  out["max_members"] = maxMembers ? Json(*maxMembers) : Json(nullptr);
  out["show_progress"] = showProgress ? Json(*showProgress) : Json(nullptr);
  return out;
}

SimulationQuestionCacheMeta SimulationQuestionCacheMeta::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("meta is not a map");
  SimulationQuestionCacheMeta m;
  m.durationSeconds = sim_json::numberOr(map, "duration_seconds", 3600);
  m.startedAtMs = parseSimulationTs(json_kinds::present(map, "started_at"));
  m.clockSkewMs = sim_json::numberOr(map, "clock_skew_ms", 0);
  m.title = sim_json::optText(map, "title");
  m.code = sim_json::optText(map, "code");
  m.maxMembers = sim_json::optNumber(map, "max_members");
  m.showProgress = json_kinds::optBool(map, "show_progress");
  return m;
}

SimulationQuestionCache& SimulationQuestionCache::instance() {
  static SimulationQuestionCache cache;
  return cache;
}

void SimulationQuestionCache::resetMemoryForTesting() {
  memCache_.clear();
  memExpiry_.clear();
  memMeta_.clear();
}

void SimulationQuestionCache::set(const std::string& roomId, SimulationQuestionList questions,
                                  const SimulationQuestionCacheFacts& facts) {
  const int64_t expiry =
      Clock::instance().nowMs() + facts.durationSeconds * 1000 + kQuestionCacheGraceMs;
  SimulationQuestionCacheMeta meta;
  meta.durationSeconds = facts.durationSeconds;
  meta.startedAtMs = facts.startedAtMs;
  meta.clockSkewMs = facts.clockSkewMs;
  meta.title = facts.title;
  meta.code = facts.code;
  meta.maxMembers = facts.maxMembers;
  meta.showProgress = facts.showProgress;
  if (auto old = memMeta_.find(roomId); old != memMeta_.end()) {
    if (!meta.title) meta.title = old->second.title;
    if (!meta.code) meta.code = old->second.code;
  }
  Json list = Json::array();
  for (const auto& q : questions) list.push_back(q->toJson());
  memCache_[roomId] = std::move(questions);
  memExpiry_[roomId] = expiry;
  memMeta_[roomId] = meta;
  if (!isSimulationRoomId(roomId)) return;
  try {
    auto& prefs = PreferencesStore::instance();
    if (!prefs.setString(qCacheKey(roomId), list.dump())) return;
    if (!prefs.setInt(qExpiryKey(roomId), expiry)) return;
    prefs.setString(qMetaKey(roomId), meta.toJson().dump());
  } catch (const std::exception& e) {
    debugLog("📝 SimulationQuestionCache.set: {}", e.what());
  }
}

bool SimulationQuestionCache::memFresh(const std::string& roomId) const {
  auto it = memExpiry_.find(roomId);
  return it != memExpiry_.end() && Clock::instance().nowMs() < it->second;
}

std::optional<SimulationQuestionList> SimulationQuestionCache::get(const std::string& roomId) {
  if (memCache_.count(roomId) && memFresh(roomId)) return memCache_.at(roomId);
  if (!isSimulationRoomId(roomId)) return std::nullopt;
  try {
    auto& prefs = PreferencesStore::instance();
    auto expiry = prefs.getInt(qExpiryKey(roomId));
    auto text = prefs.getString(qCacheKey(roomId));
    if (!expiry || Clock::instance().nowMs() >= *expiry || !text) return std::nullopt;
    Json list = Json::parse(*text);
    if (!list.is_array()) throw RecordFormatError("cached questions are not a list");
    SimulationQuestionList questions = readSimulationQuestions(&list);
    memCache_[roomId] = questions;
    memExpiry_[roomId] = *expiry;
    if (auto meta = decodeMeta(prefs.getString(qMetaKey(roomId)))) memMeta_[roomId] = *meta;
    return questions;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationQuestionCache.get: {}", e.what());
  }
  return std::nullopt;
}

std::optional<SimulationQuestionCacheMeta> SimulationQuestionCache::getMeta(
    const std::string& roomId) {
  if (memMeta_.count(roomId) && memFresh(roomId)) return memMeta_.at(roomId);
  if (!isSimulationRoomId(roomId)) return std::nullopt;
  try {
    auto& prefs = PreferencesStore::instance();
    auto expiry = prefs.getInt(qExpiryKey(roomId));
    if (!expiry || Clock::instance().nowMs() >= *expiry) return std::nullopt;
    auto meta = decodeMeta(prefs.getString(qMetaKey(roomId)));
    if (!meta) return std::nullopt;
    memMeta_[roomId] = *meta;
    memExpiry_[roomId] = *expiry;
    return meta;
  } catch (const std::exception& e) {
    debugLog("📝 SimulationQuestionCache.getMeta: {}", e.what());
  }
  return std::nullopt;
}

std::optional<SimulationQuestionCacheMeta> SimulationQuestionCache::decodeMeta(
    const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  try {
    return SimulationQuestionCacheMeta::fromJson(Json::parse(*text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SimulationQuestionCache::evict(const std::string& roomId) {
  memCache_.erase(roomId);
  memExpiry_.erase(roomId);
  memMeta_.erase(roomId);
  if (!isSimulationRoomId(roomId)) return;
  try {
    auto& prefs = PreferencesStore::instance();
    prefs.remove(qCacheKey(roomId));
    prefs.remove(qExpiryKey(roomId));
    prefs.remove(qMetaKey(roomId));
  } catch (const std::exception&) {
  }
}

}  // namespace pexaro
