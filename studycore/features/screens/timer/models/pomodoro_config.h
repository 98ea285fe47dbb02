#pragma once

#include <cstddef>

namespace pexaro {

struct PomodoroConfig {
  int workMinutes = 25;
  int breakMinutes = 5;
  int longBreakMinutes = 15;
  int sessionsUntilLongBreak = 4;

  static const PomodoroConfig kDefault;

  bool operator==(const PomodoroConfig&) const = default;
  size_t hash() const;
};

inline const PomodoroConfig PomodoroConfig::kDefault{};

inline size_t PomodoroConfig::hash() const {
  size_t h = 17;
  for (int v : {workMinutes, breakMinutes, longBreakMinutes, sessionsUntilLongBreak}) {
    h = h * 31 + static_cast<size_t>(v);
  }
  return h;
}

}  // namespace pexaro
