#pragma once
// The new-password screen after a recovery link. The user may also leave recovery without a new
// password: that signs out on this device.

#include <memory>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/user/auth/screens/auth_screens.h"

namespace pexaro {

class AuthButton;
class AuthService;
class AuthTextField;
class ResetPasswordController;

class ResetPasswordScreen : public Gtk::EventBox {
 public:
  explicit ResetPasswordScreen(AuthScreenActions actions,
                               std::unique_ptr<AuthService> service = nullptr);
  ~ResetPasswordScreen() override;

  ResetPasswordController& controller() { return *controller_; }
  AuthTextField& newPasswordField() { return *newPassword_; }
  AuthTextField& confirmField() { return *confirm_; }
  void handleSubmit();
  void handleCancel();

 private:
  void refresh();
  void unfocus();

  AuthScreenActions actions_;
  std::unique_ptr<ResetPasswordController> controller_;
  AuthTextField* newPassword_ = nullptr;
  AuthTextField* confirm_ = nullptr;
  AuthButton* submit_ = nullptr;
  AuthButton* cancel_ = nullptr;
  bool obscureNew_ = true;
  bool obscureConfirm_ = true;
  Subscription sub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
