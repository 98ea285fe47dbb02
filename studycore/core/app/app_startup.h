#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/async/task.h"

namespace pexaro {

// One of the independent start-up tasks that run together before the root view.
struct StartupStep {
  std::string label;
  std::function<Task<void>()> run;
};

// Runs the start-up steps together and remembers which failed, so that a retry runs only
// those (a box store that opened is not opened twice).
class AppStartup {
 public:
  explicit AppStartup(std::vector<StartupStep> steps);

  // True when every step has succeeded; never throws.
  Task<bool> run();
  // Labels of the steps that failed in the last run, and their messages.
  const std::vector<std::string>& failures() const { return failures_; }
  bool done() const;

 private:
  std::vector<StartupStep> steps_;
  std::vector<bool> succeeded_;
  std::vector<std::string> failures_;
};

struct BackendConfig;
// The application's four steps: date formats, notifications, the backend client (its session
// restored from the preferences), and the box store followed by the cache warm-up.
std::vector<StartupStep> defaultStartupSteps(const BackendConfig& backend);

}  // namespace pexaro
