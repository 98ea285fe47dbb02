#pragma once

#include <optional>
#include <string_view>

namespace pexaro {

// Stored and uploaded by name.
enum class TimerMode { stopwatch, pomodoro };

inline std::string_view timerModeName(TimerMode m) {
  return m == TimerMode::stopwatch ? "stopwatch" : "pomodoro";
}

inline std::optional<TimerMode> timerModeFromName(std::string_view name) {
  if (name == "stopwatch") return TimerMode::stopwatch;
  if (name == "pomodoro") return TimerMode::pomodoro;
  return std::nullopt;
}

}  // namespace pexaro
