#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/async/task.h"

namespace pexaro {

// A failure whose cause the student can mend: its text, in Portuguese, says the cause and the
// remedy, and the start-up error page shows it instead of the general advice.
class StartupProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Não foi possível criar a pasta …: <the reason>." with what to do about it, for a local folder
// the app could not make.
std::string localFolderProblem(const std::filesystem::path& folder, std::error_code cause);

// "Não foi possível abrir o armazenamento local na pasta …: <the reason>." with the remedy, for
// an existing folder whose store would not open. No cause: the file named is damaged.
std::string localStoreProblem(const std::filesystem::path& folder, const std::string& file,
                              std::error_code cause);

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
  // The texts of the last run's StartupProblem failures, in step order.
  const std::vector<std::string>& problems() const { return problems_; }
  bool done() const;

 private:
  std::vector<StartupStep> steps_;
  std::vector<bool> succeeded_;
  std::vector<std::string> failures_;
  std::vector<std::string> problems_;
};

struct BackendConfig;
// The application's four steps: date formats, notifications, the backend client (its session
// restored from the preferences), and the box store followed by the cache warm-up.
std::vector<StartupStep> defaultStartupSteps(const BackendConfig& backend);

}  // namespace pexaro
