#include "features/screens/simulations/services/simulation_question_cache.h"

#include <chrono>
#include <exception>
#include <vector>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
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
std::string qMetaKey(const std::string& roomId) {
  return "sim_q_meta_" + roomId;
}
std::string qShowingKey(const std::string& roomId) {
  return "sim_q_showing_" + roomId;
}

// Entries of the cache store carry their own expiry beside the payload: the store's lifetime
// counts from the write, the exam's from its start.
std::optional<Json> qEntry(const std::string& key) {
  auto entry = CacheService().getJson(key, std::chrono::hours(24 * 365));
  if (!entry || !entry->is_object()) return std::nullopt;
  auto expiry = entry->find("expiry");
  if (expiry == entry->end() || !expiry->is_number_integer() ||
      Clock::instance().nowMs() >= expiry->get<int64_t>())
    return std::nullopt;
  return entry;
}

Json qCacheOpt(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace

// Older versions kept the questions in the preferences file, where every later change rewrote
// them; they are dropped there and fetched again when needed.
void SimulationQuestionCache::forgetPreferencesCopies() {
  try {
    auto& prefs = PreferencesStore::instance();
    for (const auto& key : prefs.keys())
      if (key.rfind("sim_q_cache_", 0) == 0 || key.rfind("sim_q_expiry_", 0) == 0 ||
          key.rfind("sim_q_meta_", 0) == 0)
        prefs.remove(key);
  } catch (const std::exception& e) {
    debugLog("📝 SimulationQuestionCache: {}", e.what());
  }
}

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
  static const bool dropped = (cache.forgetPreferencesCopies(), true);
  (void)dropped;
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
    const auto lifetime =
        std::chrono::milliseconds(std::max<int64_t>(0, expiry - Clock::instance().nowMs()));
    CacheService cache;
    cache.set(Json{{"expiry", expiry}, {"questions", std::move(list)}}, qCacheKey(roomId),
              lifetime);
    cache.set(Json{{"expiry", expiry}, {"meta", meta.toJson()}}, qMetaKey(roomId), lifetime);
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
    if (CacheService().getJson(qShowingKey(roomId), std::chrono::hours(24))) {
      debugLog("📝 SimulationQuestionCache.get: the last showing never finished; fetching again");
      evict(roomId);
      return std::nullopt;
    }
    auto entry = qEntry(qCacheKey(roomId));
    if (!entry) return std::nullopt;
    const Json& list = (*entry)["questions"];
    if (!list.is_array()) throw RecordFormatError("cached questions are not a list");
    SimulationQuestionList questions = readSimulationQuestions(&list);
    const int64_t expiry = (*entry)["expiry"].get<int64_t>();
    memCache_[roomId] = questions;
    memExpiry_[roomId] = expiry;
    if (auto meta = qEntry(qMetaKey(roomId)))
      if (auto decoded = decodeMetaJson((*meta)["meta"])) memMeta_[roomId] = *decoded;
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
    auto entry = qEntry(qMetaKey(roomId));
    if (!entry) return std::nullopt;
    auto meta = decodeMetaJson((*entry)["meta"]);
    if (!meta) return std::nullopt;
    memMeta_[roomId] = *meta;
    memExpiry_[roomId] = (*entry)["expiry"].get<int64_t>();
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
    return decodeMetaJson(Json::parse(*text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<SimulationQuestionCacheMeta> SimulationQuestionCache::decodeMetaJson(
    const Json& map) {
  try {
    return SimulationQuestionCacheMeta::fromJson(map);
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
    CacheService cache;
    cache.clear(qCacheKey(roomId));
    cache.clear(qMetaKey(roomId));
    cache.clear(qShowingKey(roomId));
  } catch (const std::exception&) {
  }
}

void SimulationQuestionCache::markShowing(const std::string& roomId) {
  if (!isSimulationRoomId(roomId)) return;
  CacheService().set(Json(true), qShowingKey(roomId), std::chrono::hours(24));
}

void SimulationQuestionCache::markShown(const std::string& roomId) {
  if (!isSimulationRoomId(roomId)) return;
  CacheService().clear(qShowingKey(roomId));
}

}  // namespace pexaro
