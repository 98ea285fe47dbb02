#pragma once
// Steps the guardian walks share: the guardian's sign-in with the mailed code (a student's way to
// her settings is in e2e_checks.h).

#include <string>

#include <nlohmann/json.hpp>

namespace pexaro::test {

class AppRun;

// The dev mailbox's messages to `email` (an array, oldest first).
nlohmann::json guardianMailbox(AppRun& run, const std::string& email);

// Signs responsavel@pexaro.dev in at "/responsavel" with the code of the newest mail, after a
// wrong code is refused, and waits for the panel.
void signInWithCode(AppRun& run);

}  // namespace pexaro::test
