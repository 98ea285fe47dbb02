#pragma once
// Where a Pomodoro cycle stands: completed work phases, the phase that runs next and the lengths.

#include <cstdint>
#include <optional>
#include <string_view>

#include "features/screens/timer/models/pomodoro_config.h"

namespace pexaro {

// Stored by position (0, 1, 2) in the running-timer snapshot.
enum class PomodoroPhase { work, shortBreak, longBreak };

inline std::optional<PomodoroPhase> pomodoroPhaseFromIndex(int64_t index) {
  if (index == 0) return PomodoroPhase::work;
  if (index == 1) return PomodoroPhase::shortBreak;
  if (index == 2) return PomodoroPhase::longBreak;
  return std::nullopt;
}

// Every other key selects the work phase.
inline PomodoroPhase pomodoroPhaseForActivity(std::string_view key) {
  if (key == "pausa") return PomodoroPhase::shortBreak;
  if (key == "descanso") return PomodoroPhase::longBreak;
  return PomodoroPhase::work;
}

struct PomodoroSession {
  int completedSessions = 0;
  PomodoroPhase currentPhase = PomodoroPhase::work;
  PomodoroConfig config = PomodoroConfig::kDefault;

  int64_t currentPhaseDurationMs() const {
    int minutes = currentPhase == PomodoroPhase::work         ? config.workMinutes
                  : currentPhase == PomodoroPhase::shortBreak ? config.breakMinutes
                                                              : config.longBreakMinutes;
    return static_cast<int64_t>(minutes) * 60000;
  }

  std::string_view currentPhaseName() const {
    switch (currentPhase) {
      case PomodoroPhase::work:
        return "Foco";
      case PomodoroPhase::shortBreak:
        return "Pausa Curta";
      case PomodoroPhase::longBreak:
        return "Pausa Longa";
    }
    return "Foco";
  }

  PomodoroSession nextPhase() const {
    if (currentPhase != PomodoroPhase::work)
      return {completedSessions, PomodoroPhase::work, config};
    int n = completedSessions + 1;
    // A divisor below 1 cannot come from the settings panel; a damaged store must not divide by 0.
    int every = config.sessionsUntilLongBreak < 1 ? 1 : config.sessionsUntilLongBreak;
    return {n, n % every == 0 ? PomodoroPhase::longBreak : PomodoroPhase::shortBreak, config};
  }

  PomodoroSession copyWith(std::optional<PomodoroConfig> newConfig = std::nullopt,
                           std::optional<PomodoroPhase> newPhase = std::nullopt) const {
    return {completedSessions, newPhase.value_or(currentPhase), newConfig.value_or(config)};
  }

  PomodoroSession reset() const { return {0, PomodoroPhase::work, config}; }

  bool operator==(const PomodoroSession&) const = default;
};

}  // namespace pexaro
