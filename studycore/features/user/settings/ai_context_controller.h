#pragma once
// The "Pexaro AI" section's state: whether the tutor may use the student's level, XP and streak,
// and the actions it may apply without asking. A read that failed shows an error with a retry,
// never the defaults as if they were saved.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/ai/services/ai_chat_service.h"

namespace pexaro {

struct AiContextDeps {
  std::function<std::optional<AiUserConfig>()> lastKnown;
  std::function<Task<std::optional<AiSettings>>()> fetch;
  std::function<Task<AiConfigSaveResult>(AiUserConfig)> save;
  std::function<Task<std::optional<AiUserConfig>>(std::string)> revoke;
  // Over one AI service client of the section's own.
  static AiContextDeps app();
};

class AiContextController : public ChangeNotifier {
 public:
  static constexpr const char* kSaveFailed = "Não foi possível salvar. Tente novamente.";
  static constexpr const char* kRevokeFailed = "Não foi possível revogar. Tente novamente.";

  explicit AiContextController(AiContextDeps deps = AiContextDeps::app());
  ~AiContextController() override;

  static std::string permissionLabel(const std::string& key);

  Task<void> load();
  Task<void> toggle(bool value);
  Task<void> revoke(std::string key);

  bool loading() const { return loading_; }
  bool loadFailed() const { return failed_; }
  bool busy() const { return busy_; }
  const std::optional<AiUserConfig>& config() const { return config_; }
  std::optional<std::string> takeMessage();

 private:
  AiContextDeps deps_;
  bool loading_ = true;
  bool failed_ = false;
  bool busy_ = false;
  std::optional<AiUserConfig> config_;
  std::optional<std::string> message_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
