#pragma once
// Steps the guardian walks share: the guardian's sign-in with the mailed code and a student's way
// to her settings.

#include <string>

#include <nlohmann/json.hpp>

namespace pexaro::test {

class AppRun;

// The dev mailbox's messages to `email` (an array, oldest first).
nlohmann::json guardianMailbox(AppRun& run, const std::string& email);

// Signs responsavel@pexaro.dev in at "/responsavel" with the code of the newest mail, after a
// wrong code is refused, and waits for the panel.
void signInWithCode(AppRun& run);

// Signs in as the student, puts away the first visit's welcome and opens the settings from the
// side rail.
void openSettings(AppRun& run, const std::string& email);

}  // namespace pexaro::test
