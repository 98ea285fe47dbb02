#include "core/utils/open_url_launcher.h"

#include <glib.h>

#include <optional>

#include "core/utils/plugin_channel.h"
#include "engine/plugin_channels.h"

namespace pexaro {

namespace {

class PluginUrlSystem : public UrlSystem {
 public:
  Task<bool> canLaunch(std::string url) override {
    nlohmann::json args = {{"url", url}};
    nlohmann::json reply = co_await invokePlugin(std::string(PEXARO_CHANNEL_URL_LAUNCHER),
                                                 std::string("canLaunch"), std::move(args));
    co_return reply.is_boolean() && reply.get<bool>();
  }
  Task<void> launch(std::string url) override {
    nlohmann::json args = {{"url", url}};
    co_await invokePlugin(std::string(PEXARO_CHANNEL_URL_LAUNCHER), std::string("launch"),
                          std::move(args));
  }
};

std::shared_ptr<UrlSystem>& systemSlot() {
  static std::shared_ptr<UrlSystem> s;
  return s;
}

UrlSystem& urlSystem() {
  if (!systemSlot()) systemSlot() = std::make_shared<PluginUrlSystem>();
  return *systemSlot();
}

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && g_ascii_isspace(s[b])) ++b;
  while (e > b && g_ascii_isspace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The address in its normal form, or none when it does not parse or has no scheme.
std::optional<std::string> parse(const std::string& text) {
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return std::nullopt;
  std::optional<std::string> out;
  if (g_uri_get_scheme(uri)) {
    g_autofree char* s = g_uri_to_string(uri);
    out = s;
  }
  g_uri_unref(uri);
  return out;
}

// Hands the text on when its scheme is allowed; false when it was refused or failed.
Task<bool> tryLaunch(std::string text) {
  if (!isOpenableScheme(text)) co_return false;
  try {
    co_await urlSystem().launch(text);
    co_return true;
  } catch (const std::exception&) {
    co_return false;
  }
}

}  // namespace

void setUrlSystem(std::shared_ptr<UrlSystem> system) {
  systemSlot() = std::move(system);
}

bool isOpenableScheme(const std::string& url) {
  g_autofree char* scheme = g_uri_parse_scheme(url.c_str());
  if (!scheme) return false;
  g_autofree char* lower = g_ascii_strdown(scheme, -1);
  const std::string s = lower;
  return s == "http" || s == "https" || s == "mailto";
}

Task<void> openURL(std::string url) {
  const std::string trimmed = trim(url);
  std::optional<std::string> address = parse(trimmed);
  if (!address) address = parse("https://" + trimmed);
  if (!address) {
    if (co_await tryLaunch(trimmed)) co_return;
    throw OpenUrlError("Não foi possível abrir (string fallback): " + url);
  }
  // Other schemes (file, javascript, custom handlers) are never handed on.
  if (!isOpenableScheme(*address)) throw OpenUrlError("Não foi possível abrir: " + url);
  std::string caught;
  try {
    bool can = false;
    try {
      can = co_await urlSystem().canLaunch(*address);
    } catch (const std::exception&) {
      can = false;
    }
    if (can && co_await tryLaunch(*address)) co_return;
    if (co_await tryLaunch(*address)) co_return;
    throw OpenUrlError("Não foi possível abrir: " + url);
  } catch (const OpenUrlError& e) {
    caught = e.text();
  }
  if (co_await tryLaunch(trimmed)) co_return;
  throw OpenUrlError("Não foi possível abrir (fallback): " + url + " — erro: " + caught);
}

}  // namespace pexaro
