/*
 * Answers the app's request to open a link by carrying out the sign-in itself. A launch records
 * the address and returns at once, while a spawned coroutine signs in and later writes the final
 * page into the same record. The launcher, its coroutines and the test share one list of visits.
 */
#include "e2e/browser_stand_in.h"

#include <gtest/gtest.h>

#include <utility>

#include "backend/oauth_browser.h"
#include "core/utils/open_url_launcher.h"

namespace pexaro::test {

namespace {

Task<void> browse(std::shared_ptr<std::vector<BrowserVisit>> visits, size_t index,
                  std::string email, std::string password) {
  // Copied before the await, and the element is looked up by index again afterwards: another
  // launch may grow the vector meanwhile and move its elements.
  const std::string url = (*visits)[index].authorizeUrl;
  std::string tab = co_await signInThroughBrowser(url, std::move(email), std::move(password));
  (*visits)[index].tabPage = std::move(tab);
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
