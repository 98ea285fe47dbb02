#pragma once
// The user's web browser in the Google sign-in: opens the dev backend's authorisation page,
// sends its form with an account's e-mail and password and follows the redirect to the app's
// loopback callback.

#include <memory>
#include <string>
#include <vector>

namespace pexaro::test {

struct BrowserVisit {
  std::string authorizeUrl;  // what the app asked the desktop to open
  std::string tabPage;       // the page the tab ended on (the app's result page)
};

// Installs itself as the app's way to open links for the rest of the run.
std::shared_ptr<std::vector<BrowserVisit>> installBrowserStandIn(std::string email,
                                                                 std::string password);

}  // namespace pexaro::test
