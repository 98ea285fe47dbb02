#include "core/app/app_startup.h"

#include "core/account/suspension_aware_http_client.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/db/hive_db.h"
#include "core/log/log.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cache_service.h"
#include "core/services/notifications/notification_service.h"
#include "core/supabase/backend_config.h"
#include "core/supabase/preferences_session_storage.h"
#include "core/supabase/supabase_client.h"

namespace pexaro {

AppStartup::AppStartup(std::vector<StartupStep> steps)
    : steps_(std::move(steps)), succeeded_(steps_.size(), false) {}

bool AppStartup::done() const {
  for (bool ok : succeeded_)
    if (!ok) return false;
  return true;
}

Task<bool> AppStartup::run() {
  failures_.clear();
  std::vector<SharedTask<void>> running(steps_.size());
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (succeeded_[i] || !steps_[i].run) {
      succeeded_[i] = true;
      continue;
    }
    running[i] = SharedTask<void>(steps_[i].run());
    running[i].start();
  }
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (!running[i].valid()) continue;
    try {
      co_await running[i];
      succeeded_[i] = true;
    } catch (const std::exception& e) {
      debugLog("⚠️ Início: {} falhou: {}", steps_[i].label, e.what());
      failures_.push_back(steps_[i].label + ": " + e.what());
    } catch (...) {
      failures_.push_back(steps_[i].label);
    }
  }
  co_return done();
}

std::vector<StartupStep> defaultStartupSteps(const BackendConfig& backend) {
  std::vector<StartupStep> steps;
  // pt-BR date symbols come with ICU; nothing to load, kept as a step for its place in the order.
  steps.push_back({"formatos de data", []() -> Task<void> { co_return; }});
  steps.push_back({"notificações", []() -> Task<void> {
                     co_await NotificationService::instance().initialize();
                     co_await FcmService::instance().initialize();
                   }});
  steps.push_back({"servidor", [backend]() -> Task<void> {
                     SupabaseOptions options;
                     options.url = backend.url;
                     options.publishableKey = backend.publishableKey;
                     // A 403 that names a suspension refreshes the account status at once.
                     options.http = std::make_shared<SuspensionAwareHttpClient>(
                         std::make_shared<SoupHttpClient>());
                     options.storage =
                         std::make_shared<PreferencesSessionStorage>(PreferencesStore::instance());
                     co_await SupabaseClient::initialize(std::move(options));
                   }});
  steps.push_back({"armazenamento local", []() -> Task<void> {
                     HiveDB::instance().init();
                     CacheService::warmUp();
                     co_return;
                   }});
  return steps;
}

}  // namespace pexaro
