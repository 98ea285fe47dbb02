// The web addresses of the guardian's e-mails ("/responsavel/convite?t=…" and
// "/responsavel/entrar?th=…"). The hosted web app answers them by handing the link over to the
// desktop app: a short page that opens the "pexaro://" link at once and offers it as a button.
// The token is carried over percent-encoded and escaped for HTML; the page is kept out of caches
// and sends no referrer, so the token leaves no copy behind.

#include <glib.h>

#include <string>

#include "registry.h"

namespace devbackend {

namespace {

std::string percentEncoded(const std::string& text) {
  g_autofree char* out = g_uri_escape_string(text.c_str(), nullptr, FALSE);
  return out ? out : "";
}

std::string htmlEscaped(const std::string& text) {
  g_autofree char* out = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  return out ? out : "";
}

struct LinkPage {
  const char* route;  // the app's route, below "pexaro://"
  const char* param;  // the token's query parameter
  const char* title;
  const char* lead;
};

ServiceResponse handOver(const LinkPage& page, const ServiceRequest& r) {
  if (r.method != "GET" && r.method != "HEAD") {
    ServiceResponse res = ServiceResponse::json(405, Json{{"error", "method_not_allowed"}});
    res.headers.emplace_back("Allow", "GET, HEAD");
    return res;
  }
  // The first value only: the app takes one token and refuses a link that repeats it.
  std::string token;
  for (const auto& [name, value] : r.query)
    if (name == page.param) {
      token = value;
      break;
    }
  std::string link = std::string("pexaro://") + page.route;
  if (!token.empty()) link += std::string("?") + page.param + "=" + percentEncoded(token);
  const std::string href = htmlEscaped(link);

  ServiceResponse res;
  res.contentType = "text/html; charset=utf-8";
  res.headers.emplace_back("Cache-Control", "no-store");
  res.headers.emplace_back("Referrer-Policy", "no-referrer");
  res.headers.emplace_back("Content-Security-Policy",
                           "default-src 'none'; style-src 'unsafe-inline'");
  res.headers.emplace_back("X-Content-Type-Options", "nosniff");
  res.body =
      std::string("<!doctype html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n") +
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"referrer\" content=\"no-referrer\">\n"
      "<meta http-equiv=\"refresh\" content=\"0; url=" +
      href +
      "\">\n"
      "<title>" +
      page.title +
      " · Pexaro</title>\n"
      "<style>body{font-family:sans-serif;background:#121212;color:#eee;max-width:32rem;"
      "margin:4rem auto;padding:0 1rem;line-height:1.5}a.botao{display:inline-block;"
      "background:#4FB8A6;color:#08201c;padding:.75rem 1.25rem;border-radius:12px;"
      "text-decoration:none;font-weight:bold}p.nota{color:#aaa}</style>\n"
      "</head>\n<body>\n<p>PEXARO · RESPONSÁVEL</p>\n<h1>" +
      page.title + "</h1>\n<p>" + page.lead + "</p>\n<p><a class=\"botao\" id=\"abrir\" href=\"" +
      href +
      "\">Abrir no Pexaro</a></p>\n"
      "<p class=\"nota\">Se nada acontecer, instale o Pexaro neste computador e abra de "
      "novo o link do e-mail.</p>\n</body>\n</html>\n";
  if (r.method == "HEAD") res.body.clear();
  return res;
}

}  // namespace

void registerGuardianLinks(Registry& registry) {
  static const LinkPage invite{"responsavel/convite", "t", "Convite de responsável",
                               "Abrindo o convite no app Pexaro…"};
  static const LinkPage signIn{"responsavel/entrar", "th", "Entrar no painel",
                               "Abrindo o painel do responsável no app Pexaro…"};
  registry.addServiceRoute("/responsavel/convite", [](CallContext&, const ServiceRequest& r) {
    return handOver(invite, r);
  });
  registry.addServiceRoute("/responsavel/entrar", [](CallContext&, const ServiceRequest& r) {
    return handOver(signIn, r);
  });
}

}  // namespace devbackend
