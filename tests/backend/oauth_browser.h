#pragma once
// The browser's part of the Google sign-in against the dev backend: opens the authorisation page,
// sends its form with an account's e-mail and password and follows the redirect to the app's
// loopback callback.

#include <string>

#include "core/async/task.h"

namespace pexaro::test {

// Returns the page the tab ends on (the app's result page).
Task<std::string> signInThroughBrowser(std::string authorizeUrl, std::string email,
                                       std::string password);

}  // namespace pexaro::test
