#pragma once
// Desktop Google sign-in: a short-lived HTTP server on the loopback interface receives the
// browser's return from the authorisation page.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/net/cancellation.h"

namespace pexaro {

struct LoopbackOptions {
  std::vector<int> ports{8976, 8977, 8978};
  std::chrono::milliseconds timeout{180'000};
};

// Receives the redirect address ("http://127.0.0.1:<port>/callback?state=…") and answers
// whether the browser could be opened.
using LoopbackLaunch = std::function<Task<bool>(std::string redirectUrl)>;

// Binds the first free port, runs `launch`, and waits for a GET "/callback" that carries the
// random state of this wait and "code", "error" or "error_description". Returns that request's
// address (path and query). Fails with AuthException code "pexaro_desktop_login" (no port,
// browser not opened, time-out) or "pexaro_desktop_login_canceled" (cancel fired). Every
// server is closed before it returns.
Task<std::string> awaitGoogleLoopbackCallback(CancellationToken cancel, LoopbackLaunch launch,
                                              LoopbackOptions options = {});

namespace loopback {
inline constexpr const char* kPortFailure =
    "Não consegui abrir uma porta local para receber a resposta do Google. Feche outros "
    "programas e tente de novo.";
inline constexpr const char* kBrowserFailure =
    "Não consegui abrir seu navegador para continuar o login. Abra o navegador e tente de novo.";
inline constexpr const char* kTimeoutFailure =
    "O login demorou demais e foi cancelado. Tente de novo.";
inline constexpr const char* kCancelled = "Login cancelado";
inline constexpr const char* kCode = "pexaro_desktop_login";
inline constexpr const char* kCancelCode = "pexaro_desktop_login_canceled";

// The page the browser tab shows afterwards; fixed texts only.
std::string resultPage(bool failed);
}  // namespace loopback

}  // namespace pexaro
