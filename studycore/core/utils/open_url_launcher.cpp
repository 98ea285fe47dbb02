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
  // Encoded: decoding and encoding again would turn an escaped "&" or "=" into a separator.
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return std::nullopt;
  std::optional<std::string> out;
  if (g_uri_get_scheme(uri)) {
    g_autofree char* s = g_uri_to_string(uri);
    out = s;
  }
  g_uri_unref(uri);
  return out;
}

bool isMailto(const std::string& url) {
  return g_ascii_strncasecmp(url.c_str(), "mailto:", 7) == 0;
}

// Percent-decoded, or none when that does not give UTF-8 text without control characters
// (line breaks only where `lineBreaks`).
std::optional<std::string> mailtoDecoded(const std::string& part, bool lineBreaks) {
  g_autofree char* d = g_uri_unescape_string(part.c_str(), nullptr);
  if (!d || !g_utf8_validate(d, -1, nullptr)) return std::nullopt;
  for (const char* p = d; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if ((c < 0x20 && !(lineBreaks && (c == '\n' || c == '\r' || c == '\t'))) || c == 0x7F)
      return std::nullopt;
  }
  return std::string(d);
}

// Mail addresses only: no blanks, brackets, quotes or query characters.
bool plainAddresses(const std::string& text) {
  for (unsigned char c : text)
    if (c == ' ' || c == '<' || c == '>' || c == '"' || c == '\\' || c == '?' || c == '&' ||
        c == '#' || c == '%')
      return false;
  return true;
}

std::string mailtoEncoded(const std::string& text, const char* allowed) {
  g_autofree char* e = g_uri_escape_string(text.c_str(), allowed, FALSE);
  return e;
}

}  // namespace

std::optional<std::string> rebuiltMailto(const std::string& url) {
  if (!isMailto(url)) return std::nullopt;
  std::string rest = url.substr(7);
  rest = rest.substr(0, rest.find('#'));
  const std::size_t q = rest.find('?');
  auto to = mailtoDecoded(rest.substr(0, q), false);
  if (!to || !plainAddresses(*to)) return std::nullopt;
  std::optional<std::string> subject, body, cc;
  if (q != std::string::npos) {
    std::string query = rest.substr(q + 1);
    std::size_t pos = 0;
    while (pos <= query.size()) {
      std::size_t amp = std::min(query.find('&', pos), query.size());
      std::string field = query.substr(pos, amp - pos);
      pos = amp + 1;
      const std::size_t eq = field.find('=');
      if (eq == std::string::npos) continue;
      auto key = mailtoDecoded(field.substr(0, eq), false);
      if (!key) continue;
      g_autofree char* lower = g_ascii_strdown(key->c_str(), -1);
      const std::string name = lower;
      std::optional<std::string>* slot = name == "subject" ? &subject
                                         : name == "body"  ? &body
                                         : name == "cc"    ? &cc
                                                           : nullptr;
      if (!slot || *slot) continue;  // another header ("attach", "bcc", "to"...), or a repeat
      auto value = mailtoDecoded(field.substr(eq + 1), slot == &body);
      if (!value || (slot == &cc && !plainAddresses(*value))) continue;
      *slot = std::move(value);
    }
  }
  std::string out = "mailto:" + mailtoEncoded(*to, "@,");
  char sep = '?';
  auto add = [&](const char* name, const std::optional<std::string>& value, const char* allowed) {
    if (!value) return;
    out += sep;
    out += name;
    out += '=';
    out += mailtoEncoded(*value, allowed);
    sep = '&';
  };
  add("subject", subject, nullptr);
  add("body", body, nullptr);
  add("cc", cc, "@,");
  return out;
}

namespace {

// What may reach the desktop: web addresses as they are, mail links rebuilt; none otherwise.
std::optional<std::string> handedOn(const std::string& text) {
  if (!isOpenableScheme(text)) return std::nullopt;
  if (isMailto(text)) return rebuiltMailto(text);
  return text;
}

// Hands the text on when its scheme is allowed; false when it was refused or failed.
Task<bool> tryLaunch(std::string text) {
  auto link = handedOn(text);
  if (!link) co_return false;
  try {
    co_await urlSystem().launch(*link);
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
  // Other schemes (file, javascript, custom handlers) are never handed on, and a mail link
  // reaches the mail program only with its address, subject, body and copy.
  if (!handedOn(*address)) throw OpenUrlError("Não foi possível abrir: " + url);
  std::string caught;
  try {
    bool can = false;
    try {
      can = co_await urlSystem().canLaunch(*handedOn(*address));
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
