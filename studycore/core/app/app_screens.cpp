#include "core/app/app_screens.h"

#include <memory>

#include "core/app/my_app.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/navigator.h"
#include "features/user/auth/screens/auth_screens.h"

namespace pexaro {

namespace {

AuthScreenActions authScreenActions() {
  AuthScreenActions actions;
  actions.go = [](const std::string& location) { appRouter().go(location); };
  actions.clearPasswordRecovery = [] { AuthGuardProvider::instance().clearPasswordRecovery(); };
  return actions;
}

PageBuilder authPageBuilder(AuthMode mode) {
  return [mode](const RouteState&) -> std::shared_ptr<RoutePage> {
    return std::make_shared<WidgetPage>(createAuthPage(mode, authScreenActions()));
  };
}

}  // namespace

ScreenBuilders appScreens() {
  ScreenBuilders screens;
  screens["/auth"] = authPageBuilder(AuthMode::login);
  screens["/auth/signup"] = authPageBuilder(AuthMode::signup);
  screens["/reset-password"] = [](const RouteState&) -> std::shared_ptr<RoutePage> {
    return std::make_shared<WidgetPage>(createResetPasswordScreen(authScreenActions()));
  };
  return screens;
}

}  // namespace pexaro
