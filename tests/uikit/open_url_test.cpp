// Opening links: the normal form, the fallbacks and the schemes that are never handed on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/utils/open_url_launcher.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

class FakeDesktop : public UrlSystem {
 public:
  std::set<std::string> openable;  // what canLaunch admits
  std::set<std::string> launchable;
  bool launchesAll = false;
  std::vector<std::string> launched, asked;
  Task<bool> canLaunch(std::string url) override {
    asked.push_back(url);
    co_return openable.count(url) > 0;
  }
  Task<void> launch(std::string url) override {
    if (!launchesAll && !launchable.count(url)) throw std::runtime_error("launch_failed");
    launched.push_back(url);
    co_return;
  }
};

std::string failure(Task<void> t) {
  try {
    test::runTask(std::move(t));
  } catch (const OpenUrlError& e) {
    return e.what();
  }
  return "";
}

TEST(OpenUrlTest, BareHostsGetHttpsAndFallbacksSayWhy) {
  auto desktop = std::make_shared<FakeDesktop>();
  setUrlSystem(desktop);
  desktop->openable = {"https://pexaro.com.br/olimpiadas"};
  desktop->launchable = desktop->openable;
  test::runTask(openURL("  pexaro.com.br/olimpiadas  "));
  EXPECT_EQ(desktop->launched, (std::vector<std::string>{"https://pexaro.com.br/olimpiadas"}));

  // Not openable in any form: the caught failure's text is in the message.
  EXPECT_EQ(failure(openURL("https://nada.example/x")),
            "Não foi possível abrir (fallback): https://nada.example/x — erro: Exception: Não foi "
            "possível abrir: https://nada.example/x");
  // canLaunch says no, but handing it on works.
  desktop->launchable.insert("mailto:contato@pexaro.com.br");
  test::runTask(openURL("mailto:contato@pexaro.com.br"));
  EXPECT_EQ(desktop->launched.back(), "mailto:contato@pexaro.com.br");
  setUrlSystem(nullptr);
}

TEST(OpenUrlTest, OnlyWebAndMailSchemesAreHandedOn) {
  auto desktop = std::make_shared<FakeDesktop>();
  setUrlSystem(desktop);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1",
                          "smb://host/share", "x-scheme-handler:cmd"}) {
    desktop->openable.insert(url);
    desktop->launchable.insert(url);
    EXPECT_EQ(failure(openURL(url)), std::string("Não foi possível abrir: ") + url);
  }
  EXPECT_TRUE(desktop->launched.empty());
  EXPECT_TRUE(desktop->asked.empty());
  EXPECT_EQ(failure(openURL("isto não é um link")),
            "Não foi possível abrir (string fallback): isto não é um link");
  EXPECT_TRUE(isOpenableScheme("HTTPS://a.b"));
  EXPECT_FALSE(isOpenableScheme("ftp://a.b"));
  setUrlSystem(nullptr);
}

// A mail link from content or a server field reaches the mail program with its address, subject,
// body and copy only: an "attach" header would have it attach one of the user's files.
TEST(OpenUrlTest, MailLinksAreRebuiltFromAddressSubjectBodyAndCopy) {
  auto desktop = std::make_shared<FakeDesktop>();
  desktop->launchesAll = true;
  setUrlSystem(desktop);
  struct Row {
    const char* link;
    const char* handedOn;  // nullptr: refused
  } rows[] = {
      {"mailto:contato@pexaro.com.br?subject=Oi&attach=/home/aluna/.ssh/id_rsa",
       "mailto:contato@pexaro.com.br?subject=Oi"},
      {"mailto:a@b.com?ATTACH=%2Fetc%2Fpasswd&Body=linha%0D%0Aoutra&cc=c@d.com&bcc=x@y.z",
       "mailto:a@b.com?body=linha%0D%0Aoutra&cc=c@d.com"},
      {"MAILTO:a@b.com?subject=Ol%C3%A1%20mundo&subject=segundo",
       "mailto:a@b.com?subject=Ol%C3%A1%20mundo"},
      {"mailto:a@b.com?to=intruso@x.com&attachment=file:///etc/passwd", "mailto:a@b.com"},
      // An escaped "&" stays part of the subject: it never becomes a header of its own.
      {"mailto:a@b.com?subject=a%26attach%3D%2Fetc%2Fpasswd",
       "mailto:a@b.com?subject=a%26attach%3D%2Fetc%2Fpasswd"},
      {"mailto:a@b.com?cc=%3Cx%3E&subject=%FF&body=%00", "mailto:a@b.com"},
      {"mailto:a@b.com,c@d.com", "mailto:a@b.com,c@d.com"},
      {"mailto:a@b.com%3Fattach%3D%2Fetc%2Fpasswd", nullptr},
      {"mailto:a%20b@c.com", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.link);
    desktop->launched.clear();
    desktop->asked.clear();
    std::string failed = failure(openURL(r.link));
    if (r.handedOn) {
      EXPECT_EQ(failed, "");
      EXPECT_EQ(desktop->launched, (std::vector<std::string>{r.handedOn}));
      EXPECT_EQ(desktop->asked, (std::vector<std::string>{r.handedOn}));
    } else {
      EXPECT_NE(failed, "");
      EXPECT_TRUE(desktop->launched.empty());
      EXPECT_TRUE(desktop->asked.empty());
    }
  }
  // Web addresses keep their escapes.
  desktop->launched.clear();
  test::runTask(openURL("https://pexaro.com.br/busca?q=a%26b"));
  EXPECT_EQ(desktop->launched, (std::vector<std::string>{"https://pexaro.com.br/busca?q=a%26b"}));
  setUrlSystem(nullptr);
}

}  // namespace
}  // namespace pexaro
