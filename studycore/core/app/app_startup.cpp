/*
 * Runs the start-up steps side by side and turns storage failures into Portuguese sentences the
 * student can act on. defaultStartupSteps supplies the work, AppStartup::run starts each pending
 * step and then collects the results, and the succeeded_ flags carry over so that a later run
 * skips what already worked. The box store step translates its exceptions through
 * localFolderProblem and localStoreProblem into a StartupProblem, whose text ends up in problems_
 * for the error page.
 */
#include "core/app/app_startup.h"

#include "core/account/suspension_aware_http_client.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <utility>

#include "core/db/box_store.h"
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

namespace {

struct FolderReason {
  std::string cause;
  std::string remedy;
};

// The system's reason in the student's words (strerror's texts are English without the
// translations installed) and what mends it.
FolderReason folderReason(std::error_code cause) {
  const std::string check = "Verifique esse local e tente de novo.";
  // The cases below are errno numbers, which mean nothing in a foreign category, so such a code
  // keeps its own message.
  if (cause.category() != std::generic_category() && cause.category() != std::system_category())
    return {cause.message(), check};
  const std::string grant = "Permita a gravação nesse local e tente de novo.";
  const std::string space = "Libere espaço no disco e tente de novo.";
  switch (cause.value()) {
    case EROFS:
      return {"sistema de arquivos somente leitura", grant};
    case EACCES:
    case EPERM:
      return {"permissão negada", grant};
    case ENOSPC:
      return {"não há espaço livre no disco", space};
    case EDQUOT:
      return {"a cota de disco acabou", space};
    case ENOTDIR:
    case EEXIST:
      return {"um arquivo ocupa o lugar de uma pasta desse caminho",
              "Mova ou renomeie esse arquivo e tente de novo."};
    case EISDIR:
      return {"uma pasta ocupa o lugar de um arquivo do armazenamento",
              "Mova ou renomeie essa pasta e tente de novo."};
    case ENAMETOOLONG:
      return {"o caminho é longo demais", check};
    default:
      return {cause.message(), check};
  }
}

}  // namespace

std::string localStoreProblem(const std::filesystem::path& folder, const std::string& file,
                              std::error_code cause) {
  const std::string where =
      "Não foi possível abrir o armazenamento local na pasta " + folder.string() + ": ";
  // An error code of value 0 tests false and selects the damaged-file text, the only one that
  // names the file.
  if (!cause)
    return where + "o arquivo " + file +
           " está danificado. Com o Pexaro fechado, mova esse arquivo para fora da pasta (o "
           "Pexaro cria outro vazio) e tente de novo.";
  const FolderReason why = folderReason(cause);
  return where + why.cause + ". " + why.remedy;
}

std::string localFolderProblem(const std::filesystem::path& folder, std::error_code cause) {
  const FolderReason why = folderReason(cause);
  return "Não foi possível criar a pasta " + folder.string() + ": " + why.cause + ". " + why.remedy;
}

// steps_ is declared before succeeded_, so it is initialised first and size() already counts the
// moved-in steps.
AppStartup::AppStartup(std::vector<StartupStep> steps)
    : steps_(std::move(steps)), succeeded_(steps_.size(), false) {}

bool AppStartup::done() const {
  for (bool ok : succeeded_)
    if (!ok) return false;
  return true;
}

Task<bool> AppStartup::run() {
  // The lists describe one run only, whereas succeeded_ is kept: if step 2 of 4 failed, the next
  // run starts step 2 alone.
  failures_.clear();
  problems_.clear();
  std::vector<SharedTask<void>> running(steps_.size());
  for (size_t i = 0; i < steps_.size(); ++i) {
    // A step without a function counts as succeeded; its slot in running stays empty and the
    // second loop passes over it.
    if (succeeded_[i] || !steps_[i].run) {
      succeeded_[i] = true;
      continue;
    }
    // Everything is started before the first await, so a slow step does not delay the start of the
    // next.
    running[i] = SharedTask<void>(steps_[i].run());
    running[i].start();
  }
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (!running[i].valid()) continue;
    // Each await has its own try, so one failure does not keep the later results from being
    // collected. Awaiting by index keeps failures_ and problems_ in step order, whichever step
    // ends first. StartupProblem must be caught before its base std::exception, or its text would
    // never reach problems_.
    try {
      co_await running[i];
      succeeded_[i] = true;
    } catch (const StartupProblem& e) {
      debugLog("⚠️ Início: {} falhou: {}", steps_[i].label, e.what());
      failures_.push_back(steps_[i].label + ": " + e.what());
      problems_.push_back(e.what());
    } catch (const std::exception& e) {
      debugLog("⚠️ Início: {} falhou: {}", steps_[i].label, e.what());
      failures_.push_back(steps_[i].label + ": " + e.what());
    } catch (...) {
      // Something thrown that is not a std::exception has no message, so the label stands alone.
      failures_.push_back(steps_[i].label);
    }
  }
  co_return done();
}

std::vector<StartupStep> defaultStartupSteps(const BackendConfig& backend) {
  std::vector<StartupStep> steps;
  // pt-BR date symbols come with ICU; nothing to load, kept as a step for its place in the order.
  steps.push_back({"formatos de data", []() -> Task<void> { co_return; }});
  // The second service starts only after the first is initialised; if either throws, a retry
  // repeats both.
  steps.push_back({"notificações", []() -> Task<void> {
                     co_await NotificationService::instance().initialize();
                     co_await FcmService::instance().initialize();
                   }});
  // backend is captured by value because the step runs after this function has returned. The
  // coroutine reads it through the stored closure, so the step list has to outlive the run. The
  // options are built anew on each attempt, since initialize receives them by move.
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
                     try {
                       // Exceptions other than the two below pass through unchanged and leave
                       // problems_ empty, which gives the general advice.
                       HiveDB::instance().init();
                     } catch (const BoxStoreFolderException& e) {
                       throw StartupProblem(localFolderProblem(e.folder(), e.cause()));
                     } catch (const BoxStoreFileException& e) {
                       // A damaged file is reported with an empty code, even if the exception has
                       // a cause, to get the damaged-file text.
                       const bool damaged = e.reason() == BoxStoreFileException::Reason::damaged;
                       throw StartupProblem(
                           localStoreProblem(e.folder(), e.file().filename().string(),
                                             damaged ? std::error_code() : e.cause()));
                     }
                     // Reached only once the store has opened, as a failed init leaves by
                     // exception.
                     CacheService::warmUp();
                     co_return;
                   }});
  return steps;
}

}  // namespace pexaro
