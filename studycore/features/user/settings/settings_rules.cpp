/*
 * Composes the support e-mail and its mailto link, checks the support form and the typed deletion
 * word, and builds site addresses. The functions keep no state and work only on their arguments
 * and build constants, so their order of use is free.
 */
#include "features/user/settings/settings_rules.h"

#include <glib.h>

#include "core/utils/app_version.h"
#include "core/utils/unicode_trim.h"

namespace pexaro::settings {

namespace {

std::string escaped(std::string_view text) {
  std::string s(text);
  // The copy gives GLib the terminated string it needs. With no extra characters allowed and UTF-8
  // off, "&" and accented letters are encoded too ("ã" becomes %C3%A3), so a message cannot break
  // the link's query.
  g_autofree char* e = g_uri_escape_string(s.c_str(), nullptr, FALSE);
  return e ? std::string(e) : std::string();
}

std::string asciiLower(std::string_view text) {
  std::string s(text);
  // Touches A to Z only, so the locale has no say and UTF-8 bytes stay whole.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::string supportSubject(const std::optional<std::string>& subject) {
  return "[Pexaro] " + (subject ? *subject : std::string("Contato"));
}

std::string supportBody(std::string_view message, const std::optional<std::string>& userId,
                        const std::optional<std::string>& email) {
  std::string body = trimUnicode(message) + "\n";
  body += "\n";
  body += "---\n";
  body += std::string("App: Pexaro v") + kAppVersionText + "\n";
  body += std::string("Plataforma: ") + kPlatformName + "\n";
  body += "Web: false\n";
  // An empty id counts as a missing one.
  body += "User ID: " + (userId && !userId->empty() ? *userId : std::string("desconhecido")) + "\n";
  body += "E-mail: " + (email && !email->empty() ? *email : std::string("desconhecido")) + "\n";
  return body;
}

std::string supportMailto(std::string_view address, std::string_view subject,
                          std::string_view body) {
  return "mailto:" + std::string(address) + "?subject=" + escaped(subject) +
         "&body=" + escaped(body);
}

SupportErrors checkSupport(const std::optional<std::string>& subject, std::string_view message) {
  SupportErrors e;
  if (!subject) e.subject = "Selecione um assunto";
  if (trimUnicode(message).empty()) e.message = "Escreva sua mensagem";
  return e;
}

bool deletionWordMatches(std::string_view typed) {
  return asciiLower(trimUnicode(typed)) == "excluir";
}

std::string sitePage(std::string_view site, std::string_view path) {
  std::string host = withoutScheme(site);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return "https://" + host + std::string(path);
}

std::string withoutScheme(std::string_view url) {
  const auto p = url.find("://");
  return std::string(p == std::string_view::npos ? url : url.substr(p + 3));
}

}  // namespace pexaro::settings
