// The web addresses in the guardian's e-mails hand the link over to the desktop app: a page that
// opens "pexaro://responsavel/…" with the token percent-encoded, never raw in the HTML, and that
// leaves no copy of the token in caches or referrers.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "devbackend_process.h"
#include "support/devbackend_requests.h"

namespace {

using nlohmann::json;
using pexaro::test::DevBackendProcess;

// 30 December 2026, 15:00 in Brasília: the seeded invitations are still open then.
constexpr long long kNowMs = 1798653600000;

struct RawReply {
  std::string head;  // status line and headers, lower-cased
  std::string body;
  int status = 0;
};

// One request on a socket of its own, the reply read whole: the headers matter here.
RawReply rawRequest(const DevBackendProcess& server, const std::string& method,
                    const std::string& pathAndQuery) {
  RawReply out;
  const int fd = pexaro::test::devConnect(server);
  if (fd < 0) return out;
  const std::string req = method + " " + pathAndQuery +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                          "Content-Length: 0\r\n\r\n";
  if (send(fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
    close(fd);
    return out;
  }
  std::string all;
  char buf[4096];
  for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, n);
  close(fd);
  const auto split = all.find("\r\n\r\n");
  if (split == std::string::npos) return out;
  out.head = all.substr(0, split);
  for (char& c : out.head) c = static_cast<char>(g_ascii_tolower(c));
  out.body = all.substr(split + 4);
  if (out.head.size() > 12) out.status = std::atoi(out.head.c_str() + 9);
  return out;
}

std::string pathOf(const std::string& link) {
  const auto start = link.find('/', link.find("//") + 2);
  return link.substr(start);
}

std::string lastMailLink(const DevBackendProcess& server, const std::string& email) {
  json mails = json::parse(server.get("/_dev/mailbox?email=" + email), nullptr, false);
  if (!mails.is_array() || mails.empty()) return {};
  return mails.back().value("link", "");
}

void expectHandOverPage(const RawReply& page, const std::string& link) {
  EXPECT_EQ(page.status, 200) << page.head;
  EXPECT_NE(page.head.find("content-type: text/html; charset=utf-8"), std::string::npos)
      << page.head;
  EXPECT_NE(page.head.find("cache-control: no-store"), std::string::npos) << page.head;
  EXPECT_NE(page.head.find("referrer-policy: no-referrer"), std::string::npos) << page.head;
  // Opened at once, and offered as a button for a browser that asks first.
  EXPECT_NE(page.body.find("<meta http-equiv=\"refresh\" content=\"0; url=" + link + "\">"),
            std::string::npos)
      << page.body;
  EXPECT_NE(page.body.find("href=\"" + link + "\">Abrir no Pexaro</a>"), std::string::npos)
      << page.body;
  EXPECT_NE(page.body.find("lang=\"pt-BR\""), std::string::npos);
}

TEST(DevBackendGuardianLinks, TheMailedLinksHandTheirTokenOverToTheApp) {
  DevBackendProcess server{DevBackendProcess::at(kNowMs)};
  // The seeded invitation's mail: the token passes unchanged (it is URL-safe already).
  const std::string invite = lastMailLink(server, "mae.da.livia@exemplo.com.br");
  ASSERT_NE(invite.find("/responsavel/convite?t="), std::string::npos) << invite;
  const std::string token = invite.substr(invite.find("t=") + 2);
  RawReply page = rawRequest(server, "GET", pathOf(invite));
  expectHandOverPage(page, "pexaro://responsavel/convite?t=" + token);
  EXPECT_NE(page.body.find("Convite de responsável"), std::string::npos);
  // Handing over opens nothing: the invitation is still there to be answered.
  pexaro::test::DevReply view = pexaro::test::devRequest(server, "POST", "/guardian/invite/view",
                                                         {}, json{{"token", token}}.dump());
  EXPECT_EQ(view.json().value("status", ""), "pending") << view.body;

  // The guardian's sign-in mail.
  server.post("/guardian/login", R"({"email":"responsavel@pexaro.dev"})");
  const std::string signIn = lastMailLink(server, "responsavel@pexaro.dev");
  ASSERT_NE(signIn.find("/responsavel/entrar?th="), std::string::npos) << signIn;
  const std::string hash = signIn.substr(signIn.find("th=") + 3);
  page = rawRequest(server, "GET", pathOf(signIn));
  expectHandOverPage(page, "pexaro://responsavel/entrar?th=" + hash);
  EXPECT_NE(page.body.find("Entrar no painel"), std::string::npos);

  // A HEAD gets the headers alone.
  page = rawRequest(server, "HEAD", pathOf(signIn));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body.find(hash), std::string::npos);
}

TEST(DevBackendGuardianLinks, HostileTokensArePercentEncodedAndOtherVerbsRefused) {
  DevBackendProcess server{DevBackendProcess::at(kNowMs)};
  struct Case {
    std::string query;
    std::string handed;  // the link's query, or empty for none
  };
  const Case cases[] = {
      // Markup and quotes: encoded, so nothing of them is HTML.
      {"t=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E",
       "?t=%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E"},
      // A second parameter smuggled inside the token stays inside it.
      {"t=abc%26next%3D%2Fhome", "?t=abc%26next%3D%2Fhome"},
      {"t=a'b%20c", "?t=a%27b%20c"},
      // Repeated: the first only.
      {"t=primeiro&t=segundo", "?t=primeiro"},
      // Without a token the app's page says the link is incomplete.
      {"", ""},
      {"t=", ""},
      {"th=abc", ""},
  };
  for (const auto& c : cases) {
    RawReply page = rawRequest(server, "GET", "/responsavel/convite?" + c.query);
    SCOPED_TRACE(c.query);
    expectHandOverPage(page, "pexaro://responsavel/convite" + c.handed);
    EXPECT_EQ(page.body.find("<script"), std::string::npos);
    EXPECT_EQ(page.body.find("\"><"), std::string::npos);
  }
  for (const char* verb : {"POST", "PUT", "DELETE"}) {
    RawReply refused = rawRequest(server, verb, "/responsavel/entrar?th=abc");
    EXPECT_EQ(refused.status, 405) << verb;
    EXPECT_NE(refused.head.find("allow: get, head"), std::string::npos) << refused.head;
  }
}

}  // namespace
