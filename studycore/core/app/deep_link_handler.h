#pragma once
// Links that open the app. The sign-in callback ("pexaro://login-callback?code=…", where the
// recovery e-mail leads) is exchanged for a session; the backend client then reports the
// recovery sign-in, the session guard enters recovery mode and the router's redirect shows the
// reset screen; a confirmation link signs the new account in. The guardian's mailed links
// ("pexaro://responsavel/convite?t=…" and "pexaro://responsavel/entrar?th=…", handed over by the
// web address of the e-mail) open the invitation page and the guardian sign-in. Any other link
// is refused with a message.

#include <functional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"

namespace pexaro {

enum class DeepLinkKind { signInCallback, guardianInvite, guardianSignIn, refused };

struct DeepLink {
  DeepLinkKind kind = DeepLinkKind::refused;
  // The app's location for a guardian link, its token encoded again; empty otherwise.
  std::string location;
};

// Scheme "pexaro" (any case) with the host "login-callback", or the host "responsavel" with the
// path "/convite" (token `t`) or "/entrar" (token `th`). A guardian link without its token still
// opens its page, which says the link is incomplete; a token given twice or holding anything but
// letters, digits, "-" and "_" refuses the link.
DeepLink parseDeepLink(const std::string& link);
inline DeepLinkKind classifyDeepLink(const std::string& link) {
  return parseDeepLink(link).kind;
}

// The fixed sentence shown when a callback link cannot be used; nothing of the link is echoed.
inline constexpr const char* kExpiredLinkMessage =
    "Este link expirou ou já foi usado. Peça um novo e-mail.";
// Shown for a link the app cannot open; nothing of the link is echoed either.
inline constexpr const char* kUnknownLinkMessage =
    "Este link não abre nada no Pexaro. Confira se ele veio de um e-mail do Pexaro e se foi "
    "copiado inteiro.";

class DeepLinkHandler {
 public:
  struct Deps {
    // Exchanges the callback link for a session (the backend client's getSessionFromUrl).
    std::function<Task<void>(std::string link)> exchange;
    // Opens a location of the app (the router's go).
    std::function<void(const std::string& location)> navigate;
    // Shows a failure to the user.
    std::function<void(const std::string& message)> showError;
  };

  explicit DeepLinkHandler(Deps deps);
  ~DeepLinkHandler();
  DeepLinkHandler(const DeepLinkHandler&) = delete;
  DeepLinkHandler& operator=(const DeepLinkHandler&) = delete;

  // The app's wiring: the backend client, the app's router and an error toast on the app root.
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
