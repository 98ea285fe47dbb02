#include "core/app/deep_link_handler.h"

#include <glib.h>

#include <memory>
#include <optional>

#include "core/app/my_app.h"
#include "core/auth/auth_service.h"
#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/utils/app_message.h"
#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"

namespace pexaro {

namespace {

bool tokenShaped(const std::string& token) {
  if (token.size() > 256) return false;
  for (char c : token)
    if (!g_ascii_isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

// The guardian route's location with its token, or nullopt when the query is not one of ours.
std::optional<std::string> guardianLocation(const char* query, const char* route,
                                            const char* param) {
  std::string location = route;
  if (!query || !*query) return location;
  g_autoptr(GError) error = nullptr;
  // Each pair by hand: the table form would keep only the last of a repeated name.
  std::optional<std::string> token;
  GUriParamsIter iter;
  g_uri_params_iter_init(&iter, query, -1, "&", G_URI_PARAMS_NONE);
  char* name = nullptr;
  char* value = nullptr;
  while (g_uri_params_iter_next(&iter, &name, &value, &error)) {
    const bool ours = g_str_equal(name, param);
    std::string text = value ? value : "";
    g_free(name);
    g_free(value);
    if (!ours) continue;
    if (token) return std::nullopt;
    token = std::move(text);
  }
  if (error) return std::nullopt;
  if (!token || token->empty()) return location;
  if (!tokenShaped(*token)) return std::nullopt;
  return location + "?" + param + "=" + *token;
}

}  // namespace

DeepLink parseDeepLink(const std::string& link) {
  DeepLink out;
  GUri* uri = g_uri_parse(link.c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr);
  if (!uri) return out;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const char* path = g_uri_get_path(uri);
  const bool ours = scheme && g_ascii_strcasecmp(scheme, "pexaro") == 0 && host;
  if (ours && g_ascii_strcasecmp(host, "login-callback") == 0 &&
      (!path || !*path || g_str_equal(path, "/"))) {
    out.kind = DeepLinkKind::signInCallback;
  } else if (ours && g_ascii_strcasecmp(host, "responsavel") == 0 && path) {
    const char* query = g_uri_get_query(uri);
    std::optional<std::string> location;
    if (g_str_equal(path, "/convite")) {
      location = guardianLocation(query, "/responsavel/convite", "t");
      if (location) out.kind = DeepLinkKind::guardianInvite;
    } else if (g_str_equal(path, "/entrar")) {
      location = guardianLocation(query, "/responsavel/entrar", "th");
      if (location) out.kind = DeepLinkKind::guardianSignIn;
    }
    if (location) out.location = std::move(*location);
  }
  g_uri_unref(uri);
  return out;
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
  d.navigate = [](const std::string& location) { appRouter().go(location); };
  d.showError = [](const std::string& message) {
    MyApp* app = MyApp::instance();
    if (!app) return;
    // Toasts live in the root's overlay layer, the app's child once the root shows; shown on the
    // app itself they would find no layer and be dropped.
    auto show = [app, message] {
      Gtk::Widget* layer = app->get_child();
      AppMessage::error(layer ? *layer : *app, message);
    };
    auto inWindow = [app] {
      Gtk::Widget* top = app->get_toplevel();
      return top && top->get_is_toplevel();
    };
    if (inWindow()) {
      show();
      return;
    }
    // A link given at start is read before the root is in its window: the message waits for it.
    auto waiting = std::make_shared<sigc::connection>();
    *waiting = app->signal_hierarchy_changed().connect([show, inWindow, waiting](Gtk::Widget*) {
      if (!inWindow()) return;
      waiting->disconnect();
      show();
    });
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
  auto alive = lifetime_.observer();
  DeepLink parsed = parseDeepLink(link);
  // The link carries a token: nothing of it reaches the log.
  if (parsed.kind == DeepLinkKind::refused) {
    debugLog("🔗 Link recusado (não abre nada no app)");
    if (deps_.showError) deps_.showError(kUnknownLinkMessage);
    co_return;
  }
  if (parsed.kind != DeepLinkKind::signInCallback) {
    debugLog("🔗 Link do responsável aberto");
    if (deps_.navigate) deps_.navigate(parsed.location);
    co_return;
  }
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
