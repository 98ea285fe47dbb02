#include "features/screens/timer/services/timer_storage_service.h"

#include <stdexcept>
#include <utility>

#include "core/db/box_json.h"
#include "core/db/hive_db.h"
#include "core/log/log.h"

namespace pexaro {

namespace {

constexpr const char* kSnapshotKey = "snapshot";
constexpr int64_t kHourUs = 3600LL * 1000 * 1000;

BoxValue snapshotOptInt(const std::optional<int64_t>& v) {
  return v ? BoxValue(*v) : BoxValue(nullptr);
}

const BoxValue* snapshotPresent(const BoxValue& map, std::string_view key) {
  const BoxValue* v = map.find(key);
  return v && !v->isNull() ? v : nullptr;
}

const std::string& snapshotText(const BoxValue& map, std::string_view key) {
  const BoxValue* v = snapshotPresent(map, key);
  if (!v) throw std::runtime_error("snapshot: missing " + std::string(key));
  if (!v->isString()) throw std::runtime_error("snapshot: " + std::string(key) + " is not text");
  return v->asString();
}

std::optional<int64_t> snapshotInt(const BoxValue& map, std::string_view key) {
  const BoxValue* v = snapshotPresent(map, key);
  if (!v) return std::nullopt;
  if (!v->isInt()) throw std::runtime_error("snapshot: " + std::string(key) + " is not an integer");
  return v->asInt();
}

DateTime snapshotTime(const BoxValue& map, std::string_view key) {
  auto t = DateTime::parseIso(snapshotText(map, key));
  if (!t) throw std::runtime_error("snapshot: " + std::string(key) + " is not a date-time");
  return t->toLocal();
}

}  // namespace

BoxValue TimerStateSnapshot::toMap() const {
  BoxValue::Map m;
  m.emplace_back("startedAt", startedAt.toLocal().toIso());
  // GCC 12 reads vector's inlined growth on this second emplace as a store past a zero-length
  // array; the vector has grown to hold it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
  m.emplace_back("mode", std::string(timerModeName(mode)));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  m.emplace_back("activity", activity);
  m.emplace_back("targetDurationMs", snapshotOptInt(targetDurationMs));
  m.emplace_back("pomodoroWorkMinutes", snapshotOptInt(pomodoroWorkMinutes));
  m.emplace_back("pomodoroCurrentPhase", static_cast<int64_t>(pomodoroCurrentPhase));
  m.emplace_back("pomodoroCompletedSessions", pomodoroCompletedSessions);
  m.emplace_back("isPaused", isPaused);
  m.emplace_back("pausedElapsedMs", snapshotOptInt(pausedElapsedMs));
  m.emplace_back("studyTopic", studyTopic ? boxFromJson(studyTopic->toJson()) : BoxValue(nullptr));
  m.emplace_back("timestamp", timestamp.toLocal().toIso());
  return BoxValue(std::move(m));
}

TimerStateSnapshot TimerStateSnapshot::fromMap(const BoxValue& map) {
  if (!map.isMap()) throw std::runtime_error("snapshot is not a map");
  TimerStateSnapshot s;
  s.startedAt = snapshotTime(map, "startedAt");
  auto mode = timerModeFromName(snapshotText(map, "mode"));
  if (!mode) throw std::runtime_error("snapshot: unknown mode");
  s.mode = *mode;
  if (snapshotPresent(map, "activity")) s.activity = snapshotText(map, "activity");
  s.targetDurationMs = snapshotInt(map, "targetDurationMs");
  s.pomodoroWorkMinutes = snapshotInt(map, "pomodoroWorkMinutes");
  if (auto phase = snapshotInt(map, "pomodoroCurrentPhase")) {
    auto p = pomodoroPhaseFromIndex(*phase);
    if (!p) throw std::runtime_error("snapshot: unknown phase");
    s.pomodoroCurrentPhase = *p;
  }
  s.pomodoroCompletedSessions = snapshotInt(map, "pomodoroCompletedSessions").value_or(0);
  if (const BoxValue* v = snapshotPresent(map, "isPaused")) {
    if (!v->isBool()) throw std::runtime_error("snapshot: isPaused is not a bool");
    s.isPaused = v->asBool();
  }
  s.pausedElapsedMs = snapshotInt(map, "pausedElapsedMs");
  if (const BoxValue* v = snapshotPresent(map, "studyTopic"); v && v->isMap()) {
    s.studyTopic = StudyTopicRef::fromJson(jsonFromBox(*v));
  }
  if (snapshotPresent(map, "timestamp")) {
    if (auto t = DateTime::parseIso(snapshotText(map, "timestamp"))) s.timestamp = t->toLocal();
  }
  return s;
}

void TimerStorageService::saveState(const TimerStateSnapshot& snapshot) {
  try {
    HiveDB::instance().state().put(kSnapshotKey, snapshot.toMap());
  } catch (const std::exception& e) {
    debugLog("TimerStorageService.saveState: {}", e.what());
  }
}

std::optional<TimerStateSnapshot> TimerStorageService::loadState() {
  try {
    auto stored = HiveDB::instance().state().get(kSnapshotKey);
    if (!stored) return std::nullopt;
    if (!stored->isMap()) throw std::runtime_error("snapshot is not a map");
    DateTime started = snapshotTime(*stored, "startedAt");
    // Whole hours, truncated toward zero: a start in the future counts as young.
    int64_t hours = (DateTime::now().epochUs() - started.epochUs()) / kHourUs;
    if (hours <= 24) return TimerStateSnapshot::fromMap(*stored);
  } catch (const std::exception& e) {
    debugLog("TimerStorageService.loadState: {}", e.what());
  }
  clearState();
  return std::nullopt;
}

void TimerStorageService::clearState() {
  try {
    HiveDB::instance().state().remove(kSnapshotKey);
  } catch (const std::exception& e) {
    debugLog("TimerStorageService.clearState: {}", e.what());
  }
}

TimerBeacon& TimerBeacon::instance() {
  static TimerBeacon beacon;
  return beacon;
}

const TimerRunningInfo& TimerBeacon::publish(TimerRunningInfo info) {
  info_.setValue(std::move(info));
  return *info_.value();
}

void TimerBeacon::clear() {
  lastClearedAt_ = DateTime::now();
  info_.setValue(std::nullopt);
}

void TimerBeacon::resetForTesting() {
  lastClearedAt_.reset();
  info_.setValue(std::nullopt);
}

TimerTabLock& TimerTabLock::instance() {
  static TimerTabLock lock;
  return lock;
}

}  // namespace pexaro
