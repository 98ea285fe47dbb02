#pragma once
// The sign-in and sign-up page: animated backdrop, logo block and one card with Google sign-in,
// the e-mail form, the mode switch, the guardian entry and the terms notice. Wider than 900 it
// shows logo and card side by side; otherwise one scrolling column.

#include <memory>
#include <string>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/user/auth/screens/auth_screens.h"

namespace Gtk {
class Box;
class Label;
class ScrolledWindow;
}  // namespace Gtk

namespace pexaro {

class AuthController;
class AuthTextField;
class AuthButton;
class AnimationController;
class DrawTransformBin;
class WidgetTickerProvider;
class MaxWidthBox;
class WindowWidthWatch;
class AnimatedGradientBackground;
class AuthLogoSection;

class AuthPage : public Gtk::EventBox {
 public:
  static constexpr double kWideAbove = 900;

  AuthPage(AuthMode mode, AuthScreenActions actions,
           std::unique_ptr<AuthController> controller = nullptr);
  ~AuthPage() override;

  AuthController& controller() { return *controller_; }
  bool wideLayout() const { return wide_; }
  AuthTextField& emailField() { return *email_; }
  AuthTextField& passwordField() { return *password_; }

  // Handlers of the card's controls (the buttons call them; tests may too).
  void handleSubmit();
  void handleGoogleSignIn();
  void handleToggleMode();

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  Gtk::Widget* buildCard();
  // Wide: toasts come in over the logo's half, never over the card.
  void placeToasts();
  void applyLayout();
  void refresh();
  void unfocus();
  void onControllerChanged();
  void applyModeValue();
  void applyContentValue();

  AuthScreenActions actions_;
  std::unique_ptr<AuthController> controller_;
  AuthMode lastMode_;
  AuthMode displayedMode_;  // the texts shown; follows the mode at the content switch's midpoint
  bool wide_ = false;
  bool layoutBuilt_ = false;
  bool obscurePassword_ = true;

  // The card is kept across layout changes, so typed text survives a resize.
  std::unique_ptr<Gtk::Widget> card_;
  AnimatedGradientBackground* backdrop_ = nullptr;
  DrawTransformBin* layoutFx_ = nullptr;
  DrawTransformBin* logoFx_ = nullptr;
  DrawTransformBin* contentFx_ = nullptr;
  Gtk::Box* layoutHolder_ = nullptr;
  MaxWidthBox* cardCap_ = nullptr;

  Gtk::Label* title_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  AuthButton* google_ = nullptr;
  Gtk::Widget* waitingHint_ = nullptr;
  AuthTextField* email_ = nullptr;
  AuthTextField* password_ = nullptr;
  Gtk::Widget* forgotRow_ = nullptr;
  AuthButton* forgot_ = nullptr;
  AuthButton* primary_ = nullptr;
  Gtk::Label* footerQuestion_ = nullptr;
  AuthButton* footerAction_ = nullptr;

  Subscription controllerSub_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> modeAnim_;     // 1: the layout fully shown
  std::unique_ptr<AnimationController> contentAnim_;  // 0 to 1 across one content switch
  LifetimeToken lifetime_;
};

}  // namespace pexaro
