/*
 * Calls three backend procedures for the administrator dialogs and turns their replies into plain
 * results. Each method first asks client() for a backend, returns its neutral value if there is
 * none, and otherwise logs a failed call and returns that same value.
 */
#include "core/services/dialogs/admin_dialog_service.h"

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/app_version.h"

namespace pexaro {

using nlohmann::json;

namespace {

// Rethrows the stored exception to find out its type. Handlers are tried in order, so
// BackendException stands first and its message() is logged rather than what().
void logDialogFailure(const char* prefix, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const BackendException& e) {
    debugLog("🛎️ AdminDialogService {}{}", prefix, e.message());
  } catch (const std::exception& e) {
    debugLog("🛎️ AdminDialogService {}{}", prefix, e.what());
  } catch (...) {
    debugLog("🛎️ AdminDialogService {}unknown error", prefix);
  }
}

}  // namespace

AdminDialogService& AdminDialogService::instance() {
  static AdminDialogService service;
  return service;
}

// Looked up on every call and not stored, so a client created after this service is picked up by
// the next call. One set through useClientForTesting takes precedence.
SupabaseClient* AdminDialogService::client() {
  if (client_) return client_;
  return SupabaseClient::hasInstance() ? &SupabaseClient::instance() : nullptr;
}

Task<std::optional<AdminDialog>> AdminDialogService::next() {
  SupabaseClient* c = client();
  if (!c) co_return std::nullopt;
  try {
    json reply = co_await c->rpc("me_dialog_next");
    co_return AdminDialog::fromJson(reply);
  } catch (...) {
    logDialogFailure("next: ", std::current_exception());
  }
  co_return std::nullopt;
}

Task<void> AdminDialogService::markShown(std::string id) {
  SupabaseClient* c = client();
  if (!c) co_return;
  try {
    json params = json::object();
    params["p_dialog_id"] = id;
    co_await c->rpc("me_dialog_shown", params);
  } catch (...) {
    logDialogFailure("shown: ", std::current_exception());
  }
}

Task<bool> AdminDialogService::answer(std::string id, AdminDialogChoice choice) {
  SupabaseClient* c = client();
  if (!c) co_return false;
  try {
    json params = json::object();
    params["p_dialog_id"] = id;
    params["p_choice"] = adminDialogChoiceText(choice);
    params["p_platform"] = kPlatformName;
    params["p_app_version"] = kAppVersionText;
    // The dialog id, choice, platform and version travel together, so one call records the whole
    // answer.
    json reply = co_await c->rpc("me_dialog_answer", params);
    auto it = reply.is_object() ? reply.find("success") : reply.end();
    // True only for an object whose "success" is the boolean true; {"success":"true"} or a bare
    // true gives false.
    co_return reply.is_object() && it != reply.end() && it->is_boolean() && it->get<bool>();
  } catch (...) {
    logDialogFailure("answer: ", std::current_exception());
  }
  co_return false;
}

}  // namespace pexaro
