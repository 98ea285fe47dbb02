#pragma once
// The app's one way into the backend's authentication: current user, e-mail and Google sign-in,
// password reset and change, sign-out with the local wipe, account deletion, and the Portuguese
// sentence for any sign-in failure. The session itself lives in the backend client.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/auth/google_loopback.h"
#include "core/supabase/auth_client.h"

namespace pexaro {

class CancellationSource;
class SupabaseClient;

// The app's sign-in callback link: e-mail links (confirmation, recovery) lead back to it, and the
// desktop hands it to the app as its "pexaro" URL scheme.
inline constexpr const char* kSignInCallbackLink = "pexaro://login-callback";

class AuthService {
 public:
  // Opens the authorisation address in the browser; answers whether that worked.
  using BrowserLauncher = std::function<Task<bool>(std::string url)>;

  // Over the app's backend client.
  AuthService();
  // Tests: another client, loopback ports/time-out and browser.
  AuthService(SupabaseClient& client, LoopbackOptions loopback = {},
              BrowserLauncher browser = nullptr);
  // A Google wait still pending is cancelled, so its port is freed.
  ~AuthService();
  AuthService(const AuthService&) = delete;
  AuthService& operator=(const AuthService&) = delete;

  std::optional<AuthUser> currentUser() const;
  bool isLoggedIn() const;
  bool isEmailConfirmed() const;
  // The client's auth-state stream; a new listener first gets the latest event.
  AuthSubscription authStateChanges(std::function<void(const AuthState&)> listener);

  // The e-mail is trimmed; the password goes as typed.
  Task<AuthResponse> signUp(std::string email, std::string password);
  Task<AuthResponse> loginWithEmail(std::string email, std::string password);
  // Browser flow through the loopback callback; true once a session was obtained.
  Task<bool> loginWithGoogle();
  // Ends this instance's pending Google wait as cancelled; nothing otherwise.
  void cancelGoogleLogin();
  bool googleLoginPending() const;

  // The e-mail's link returns through kSignInCallbackLink.
  Task<void> sendPasswordResetEmail(std::string email);
  Task<AuthUser> updatePassword(std::string password);
  // Wipes local data first, then signs out at the backend (whose failure comes afterwards).
  Task<void> signOut();
  Task<void> deleteOwnAccount();

  static std::string getErrorMessage(const std::exception& error);
  static std::string getErrorMessage(std::exception_ptr error);

  // In-memory state of later services that sign-out must empty (step after the stores). Each
  // hook runs once per wipe; failures are logged and ignored.
  static void addSignOutHook(std::string name, std::function<void()> hook);
  // Tests only.
  static void clearSignOutHooksForTesting();

  // Preferences, cache box, account boxes, then the hooks; never fails.
  static void wipeLocalData();

 private:
  SupabaseClient& client_;
  LoopbackOptions loopback_;
  BrowserLauncher browser_;
  std::shared_ptr<CancellationSource> pendingGoogleLogin_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
