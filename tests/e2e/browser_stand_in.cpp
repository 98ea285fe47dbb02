#include "e2e/browser_stand_in.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/net/soup_http_client.h"
#include "core/net/url.h"
#include "core/utils/open_url_launcher.h"

namespace pexaro::test {

namespace {

Task<void> browse(std::shared_ptr<std::vector<BrowserVisit>> visits, size_t index,
                  std::string email, std::string password) {
  const std::string url = (*visits)[index].authorizeUrl;
  SoupHttpClient http;
  HttpRequest page;
  page.url = url;
  HttpResponse form = co_await http.send(std::move(page));
  EXPECT_EQ(form.status, 200) << form.body;
  QueryParams query = parseQuery(url.substr(url.find('?') + 1));
  QueryParams fields;
  for (const char* key : {"provider", "redirect_to", "code_challenge", "code_challenge_method"})
    if (auto v = findParam(query, key)) fields.push_back({key, *v});
  fields.push_back({"email", email});
  fields.push_back({"password", password});
  HttpRequest post;
  post.method = "POST";
  post.url = url.substr(0, url.find('?'));
  post.headers.set("Content-Type", "application/x-www-form-urlencoded");
  post.body = buildQuery(fields);
  post.followRedirects = false;
  HttpResponse sent = co_await http.send(std::move(post));
  EXPECT_EQ(sent.status, 303) << sent.body;
  HttpRequest back;
  back.url = sent.headers.get("Location").value_or("");
  EXPECT_EQ(back.url.rfind("http://localhost:", 0), 0u) << back.url;
  HttpResponse tab = co_await http.send(std::move(back));
  (*visits)[index].tabPage = tab.body;
}

class BrowserStandIn : public UrlSystem {
 public:
  BrowserStandIn(std::string email, std::string password)
      : email_(std::move(email)), password_(std::move(password)) {}
  Task<bool> canLaunch(std::string) override { co_return true; }
  Task<void> launch(std::string url) override {
    visits->push_back({url, {}});
    // The browser works on its own; the app goes on waiting for the callback.
    spawn(browse(visits, visits->size() - 1, email_, password_));
    co_return;
  }
  std::shared_ptr<std::vector<BrowserVisit>> visits = std::make_shared<std::vector<BrowserVisit>>();

 private:
  std::string email_, password_;
};

}  // namespace

std::shared_ptr<std::vector<BrowserVisit>> installBrowserStandIn(std::string email,
                                                                 std::string password) {
  auto browser = std::make_shared<BrowserStandIn>(std::move(email), std::move(password));
  auto visits = browser->visits;
  setUrlSystem(browser);
  return visits;
}

}  // namespace pexaro::test
