#pragma once
// Asking for the recovery e-mail: a desktop dialog on windows at least 700 wide, a bottom sheet on
// narrower ones, with one content.

#include <memory>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "core/router/router.h"

namespace pexaro {

class AuthButton;
class AuthService;
class AuthTextField;
class ForgotPasswordController;

class ForgotPasswordBottomSheet : public Gtk::Box {
 public:
  // Completes when the sheet or dialog closes.
  static PushResult show(Gtk::Widget& context, std::unique_ptr<AuthService> service = nullptr);

  ForgotPasswordBottomSheet(bool asDialog, std::unique_ptr<AuthService> service);
  ~ForgotPasswordBottomSheet() override;

  AuthTextField& emailField() { return *email_; }
  ForgotPasswordController& controller() { return *controller_; }
  AuthButton& sendButton() { return *send_; }
  AuthButton& cancelButton() { return *cancel_; }
  void handleSend();

 private:
  void refresh();

  bool asDialog_;
  std::unique_ptr<ForgotPasswordController> controller_;
  AuthTextField* email_ = nullptr;
  AuthButton* send_ = nullptr;
  AuthButton* cancel_ = nullptr;
  Subscription sub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
