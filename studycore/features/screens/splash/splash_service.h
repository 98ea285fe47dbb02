#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/async/task.h"

namespace pexaro {

class AuthGuardProvider;
class MaintenanceReadings;
class AccountStatusReadings;

// The start-up checks behind the splash; the answer is the first location.
struct SplashDeps {
  AuthGuardProvider* guard = nullptr;
  MaintenanceReadings* maintenance = nullptr;
  AccountStatusReadings* accountStatus = nullptr;
  std::function<Task<void>()> initializeStreak;
  std::function<Task<void>()> hydrateAchievements;
  std::chrono::milliseconds guardWait{10000};

  static SplashDeps shared();
};

struct SplashService {
  // Never fails: each step logs and swallows its own failure.
  static Task<std::string> initialize(SplashDeps deps);
};

// Runs `step` and, on failure, logs "⚠️ Erro ao inicializar <label>: …" and goes on.
Task<void> splashGuardStep(std::string label, std::function<Task<void>()> step);

}  // namespace pexaro
