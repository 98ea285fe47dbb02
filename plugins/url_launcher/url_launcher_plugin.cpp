// Opens addresses with the desktop's default handler. No shell is involved: the address goes to
// GIO as one value, so its text cannot become a command.
#include "url_launcher/url_launcher_plugin.h"

#include <gio/gio.h>

#include <string>

#include "engine/messenger.h"
#include "engine/method_args.h"
#include "engine/plugin_channels.h"

namespace {

// Only well-formed absolute addresses reach GIO.
std::string readUrl(const engine::Json& args) {
  std::string url = engine::argString(args, "url");
  // Text without a scheme, such as "example.org/a", gives NULL here and is refused as a bad
  // argument.
  g_autofree char* scheme = g_uri_parse_scheme(url.c_str());
  if (!scheme || !g_uri_is_valid(url.c_str(), G_URI_FLAGS_NONE, nullptr))
    throw engine::BadArguments("\"url\" is not an absolute address");
  return url;
}

// Expects an address that passed readUrl, so the scheme is not NULL.
bool canLaunch(const std::string& url) {
  g_autofree char* scheme = g_uri_parse_scheme(url.c_str());
  // A file's handler depends on its content type, not on the "file" scheme, so GIO has to query
  // the file itself. A missing file has no type to look up and gives false.
  if (g_strcmp0(scheme, "file") == 0) {
    g_autoptr(GFile) file = g_file_new_for_uri(url.c_str());
    g_autoptr(GAppInfo) info = g_file_query_default_handler(file, nullptr, nullptr);
    return info != nullptr;
  }
  g_autoptr(GAppInfo) info = g_app_info_get_default_for_uri_scheme(scheme);
  return info != nullptr;
}

}  // namespace

void url_launcher_plugin_register_with_registrar(EnginePluginRegistrar* registrar) {
  auto messenger = engine::registrarMessenger(registrar);
  messenger->setMethodHandler(PEXARO_CHANNEL_URL_LAUNCHER, [](const engine::MethodCallPtr& call) {
    const auto& args = call->arguments();
    if (call->method() == "canLaunch") {
      // No handler is a normal answer of false here, while a failed launch is answered as an
      // error.
      call->success(canLaunch(readUrl(args)));
    } else if (call->method() == "launch") {
      std::string url = readUrl(args);
      g_autoptr(GError) error = nullptr;
      // Success means that GIO handed the address to a handler, not that the handler managed to
      // open it.
      if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error))
        call->success(true);
      else
        call->error("launch_failed", error ? error->message : "");
    } else {
      call->notImplemented();
    }
  });
}
