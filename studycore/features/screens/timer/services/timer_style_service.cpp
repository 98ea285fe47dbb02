#include "features/screens/timer/services/timer_style_service.h"

#include <exception>

#include "core/db/hive_db.h"
#include "core/log/log.h"

namespace pexaro {

namespace {
constexpr const char* kTimerStyleKey = "display_style";

template <typename E>
E timerStyleIndex(const BoxValue& map, std::string_view key, int64_t last, E fallback) {
  const BoxValue* v = map.isMap() ? map.find(key) : nullptr;
  if (!v || !v->isInt() || v->asInt() < 0 || v->asInt() > last) return fallback;
  return static_cast<E>(v->asInt());
}
}  // namespace

BoxValue TimerStyleConfig::toMap() const {
  BoxValue::Map m;
  m.emplace_back("faceStyle", static_cast<int64_t>(faceStyle));
  m.emplace_back("accentPreset", static_cast<int64_t>(accentPreset));
  m.emplace_back("pomodoroDirection", static_cast<int64_t>(pomodoroDirection));
  return BoxValue(std::move(m));
}

TimerStyleConfig TimerStyleConfig::fromMap(const BoxValue& map) {
  TimerStyleConfig c;
  c.faceStyle = timerStyleIndex(map, "faceStyle", 1, TimerFaceStyle::ring);
  c.accentPreset = timerStyleIndex(map, "accentPreset", 6, TimerAccentPreset::automatic);
  c.pomodoroDirection =
      timerStyleIndex(map, "pomodoroDirection", 1, PomodoroCountDirection::countDown);
  return c;
}

TimerStyleService& TimerStyleService::instance() {
  static TimerStyleService service;
  return service;
}

TimerStyleService::TimerStyleService() : config_(load()) {}

TimerStyleConfig TimerStyleService::load() {
  try {
    auto v = HiveDB::instance().config().get(kTimerStyleKey);
    if (v && v->isMap()) return TimerStyleConfig::fromMap(*v);
  } catch (const std::exception& e) {
    debugLog("TimerStyleService._load: {}", e.what());
  }
  return {};
}

void TimerStyleService::update(const TimerStyleConfig& config) {
  config_.setValue(config);
  try {
    HiveDB::instance().config().put(kTimerStyleKey, config.toMap());
  } catch (const std::exception& e) {
    debugLog("TimerStyleService.update: {}", e.what());
  }
}

void TimerStyleService::reload() {
  config_.setValue(load());
}

}  // namespace pexaro
