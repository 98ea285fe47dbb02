#include "core/app/deep_link_handler.h"

#include <glib.h>

#include "core/app/my_app.h"
#include "core/auth/auth_service.h"
#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/app_message.h"
#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"

namespace pexaro {

DeepLinkKind classifyDeepLink(const std::string& link) {
  GUri* uri = g_uri_parse(link.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return DeepLinkKind::ignored;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const char* path = g_uri_get_path(uri);
  const bool callback = scheme && g_ascii_strcasecmp(scheme, "pexaro") == 0 && host &&
                        g_ascii_strcasecmp(host, "login-callback") == 0 &&
                        (!path || !*path || g_str_equal(path, "/"));
  g_uri_unref(uri);
  return callback ? DeepLinkKind::signInCallback : DeepLinkKind::ignored;
}

DeepLinkHandler::DeepLinkHandler(Deps deps) : deps_(std::move(deps)) {}

DeepLinkHandler::~DeepLinkHandler() {
  lifetime_.invalidate();
  if (stopListening_) stopListening_();
}

DeepLinkHandler::Deps DeepLinkHandler::production() {
  Deps d;
  d.exchange = [](std::string link) -> Task<void> {
    co_await SupabaseClient::instance().auth().getSessionFromUrl(std::move(link));
  };
  d.showError = [](const std::string& message) {
    if (MyApp* app = MyApp::instance()) AppMessage::error(*app, message);
  };
  return d;
}

void DeepLinkHandler::listen() {
  if (stopListening_) return;
  auto alive = lifetime_.observer();
  stopListening_ =
      listenPlugin(PEXARO_CHANNEL_DEEP_LINK_EVENTS, [this, alive](const nlohmann::json& event) {
        if (alive && event.is_string()) handle(event.get<std::string>());
      });
}

void DeepLinkHandler::handle(const std::string& link) {
  spawn(process(link));
}

Task<void> DeepLinkHandler::process(std::string link) {
  if (classifyDeepLink(link) != DeepLinkKind::signInCallback) {
    debugLog("🔗 Link ignorado (não é do Pexaro)");
    co_return;
  }
  auto alive = lifetime_.observer();
  std::string message;
  try {
    co_await deps_.exchange(std::move(link));
    debugLog("🔗 Link de acesso aceito");
    co_return;
  } catch (const AuthException& e) {
    // A used or expired code, a link from another computer (no stored verifier) or one the
    // server refused: the same fixed sentence, never the link's own error text.
    debugLog("🔗 Link de acesso recusado ({})", e.code());
    message = kExpiredLinkMessage;
  } catch (const std::exception& e) {
    message = AuthService::getErrorMessage(e);
  }
  if (alive && deps_.showError) deps_.showError(message);
}

}  // namespace pexaro
