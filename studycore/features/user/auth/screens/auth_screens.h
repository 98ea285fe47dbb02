#pragma once
// Factories of the sign-in screens for the route table: "/auth" and "/auth/signup" build the
// sign-in page in its two modes, "/reset-password" the new-password screen. The screens never
// reach the router or the session guard themselves; the table hands them these steps.

#include <functional>
#include <string>

#include "features/user/auth/models/auth_mode.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

struct AuthScreenActions {
  // router.go
  std::function<void(const std::string& location)> go;
  // The session guard's clearPasswordRecovery.
  std::function<void()> clearPasswordRecovery;
};

// Managed widgets; the route's page owns them.
Gtk::Widget* createAuthPage(AuthMode mode, AuthScreenActions actions);
Gtk::Widget* createResetPasswordScreen(AuthScreenActions actions);

}  // namespace pexaro
