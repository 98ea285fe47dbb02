/*
 * Holds the tutor's saved settings for one screen section and moves them between memory and the AI
 * service. Loading first takes the last configuration known in memory and asks the service only
 * when there is none. Changing the switch and revoking a permission share one busy flag, so a
 * write asked for while another runs is dropped. Listeners are notified before each wait and again
 * after it, provided the controller still exists.
 */
#include "features/user/settings/ai_context_controller.h"

namespace pexaro {

// The service calls capture the same shared pointer by value, so the client lives as long as any
// copy of these functions does.
AiContextDeps AiContextDeps::app() {
  std::shared_ptr<AiChatService> service = AiChatService::create();
  AiContextDeps d;
  d.lastKnown = [] { return AiChatService::lastUserConfig(); };
  d.fetch = [service]() -> Task<std::optional<AiSettings>> {
    co_return co_await service->fetchSettings();
  };
  d.save = [service](AiUserConfig config) -> Task<AiConfigSaveResult> {
    co_return co_await service->saveSettings(std::move(config));
  };
  d.revoke = [service](std::string key) -> Task<std::optional<AiUserConfig>> {
    co_return co_await service->grantPermission(std::move(key), true);
  };
  return d;
}

AiContextController::AiContextController(AiContextDeps deps) : deps_(std::move(deps)) {}

AiContextController::~AiContextController() {
  lifetime_.invalidate();
}

std::string AiContextController::permissionLabel(const std::string& key) {
  if (key == "cycle.archive_group") return "Arquivar grupos do ciclo";
  if (key == "cycle.adjust_availability") return "Mudar minha disponibilidade";
  if (key == "cycle.reorder_trail") return "Reordenar a trilha de conteúdos";
  if (key == "cycle.set_target_date") return "Mudar a data da prova";
  return "Permissão concedida";
}

Task<void> AiContextController::load() {
  auto alive = lifetime_.observer();
  failed_ = false;
  // A known configuration ends the load here, without a service call and with the earlier failure
  // flag already cleared.
  if (auto known = deps_.lastKnown ? deps_.lastKnown() : std::nullopt) {
    config_ = known;
    loading_ = false;
    notifyListeners();
    co_return;
  }
  loading_ = true;
  notifyListeners();
  // A coroutine lambda reads its captures through the function object, so this local copy must
  // outlive the wait even if the controller and deps_ are gone.
  auto fetch = deps_.fetch;
  std::optional<AiSettings> settings = co_await fetch();
  if (!alive) co_return;
  loading_ = false;
  if (!settings) {
    // No answer: what the student saved is unknown, so nothing is shown as saved.
    failed_ = true;
    config_.reset();
  } else {
    // An answer without a user configuration is a success and shows the defaults; only a missing
    // answer counts as a failed load.
    config_ = settings->userConfig.value_or(AiUserConfig{});
  }
  notifyListeners();
}

Task<void> AiContextController::toggle(bool value) {
  if (!config_ || busy_) co_return;
  auto alive = lifetime_.observer();
  // The snapshot is what a failed save restores, since config_ already holds the new value while
  // the call runs.
  const AiUserConfig kept = *config_;
  config_ = kept.copyWith(value);
  busy_ = true;
  notifyListeners();
  auto save = deps_.save;
  AiConfigSaveResult result = co_await save(*config_);
  if (!alive) co_return;
  busy_ = false;
  if (!result.userConfig) {
    config_ = kept;
    message_ = kSaveFailed;
  } else {
    config_ = result.userConfig;
  }
  notifyListeners();
}

Task<void> AiContextController::revoke(std::string key) {
  if (busy_) co_return;
  auto alive = lifetime_.observer();
  busy_ = true;
  notifyListeners();
  auto call = deps_.revoke;
  std::optional<AiUserConfig> next = co_await call(key);
  if (!alive) co_return;
  busy_ = false;
  // Nothing was changed ahead of the answer, so a failure needs no rollback and only leaves a
  // message.
  if (next)
    config_ = next;
  else
    message_ = kRevokeFailed;
  notifyListeners();
}

std::optional<std::string> AiContextController::takeMessage() {
  auto m = std::move(message_);
  // Moving from an optional leaves it engaged, so without the reset a second call would return a
  // message again.
  message_.reset();
  return m;
}

}  // namespace pexaro
