#pragma once
// Links that open the app. The sign-in callback ("pexaro://login-callback?code=…", where the
// recovery e-mail leads) is exchanged for a session; the backend client then reports the
// recovery sign-in, the session guard enters recovery mode and the router's redirect shows the
// reset screen; a confirmation link signs the new account in. Other links are not routes of
// this app and are ignored.

#include <functional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"

namespace pexaro {

enum class DeepLinkKind { signInCallback, ignored };

// Scheme "pexaro" (any case) with the host "login-callback"; anything else is ignored.
DeepLinkKind classifyDeepLink(const std::string& link);

// The fixed sentence shown when a callback link cannot be used; nothing of the link is echoed.
inline constexpr const char* kExpiredLinkMessage =
    "Este link expirou ou já foi usado. Peça um novo e-mail.";

class DeepLinkHandler {
 public:
  struct Deps {
    // Exchanges the callback link for a session (the backend client's getSessionFromUrl).
    std::function<Task<void>(std::string link)> exchange;
    // Shows a failure to the user.
    std::function<void(const std::string& message)> showError;
  };

  explicit DeepLinkHandler(Deps deps);
  ~DeepLinkHandler();
  DeepLinkHandler(const DeepLinkHandler&) = delete;
  DeepLinkHandler& operator=(const DeepLinkHandler&) = delete;

  // The app's wiring: the backend client and an error toast on the app root.
  static Deps production();

  // Listens to the deep-link plugin's stream (links that came before are delivered first).
  void listen();
  // Handles one link without waiting for it.
  void handle(const std::string& link);
  // The same, awaited; never fails (failures are shown through showError).
  Task<void> process(std::string link);

 private:
  Deps deps_;
  std::function<void()> stopListening_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
