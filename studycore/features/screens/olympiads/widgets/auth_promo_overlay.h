#pragma once
// The sign-up invitation around the public olympiad pages: for a visitor, a pill "Entrar no
// Pexaro" slides in at the bottom after 800 ms and the promotion opens by itself after 10 s when
// its two-hour cooldown allows (a dialog from 700 wide, a bottom sheet below). A signed-in user
// sees the page alone.

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "core/theme/color.h"
#include "features/screens/olympiads/services/auth_promo_service.h"

namespace pexaro {

class Router;
class Surface;
class AnimationController;
class WidgetTickerProvider;

// A four-pointed star of the given size and colour.
class StarDot : public Gtk::DrawingArea {
 public:
  StarDot(double size, Color colour);
  void setColour(Color colour);
  Color colour() const { return colour_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color colour_;
};

class AuthPromoOverlay : public Gtk::Overlay {
 public:
  struct Deps {
    Router* router = nullptr;
    // None: signed in when the backend client holds a session with a user.
    std::optional<bool> loggedIn;
    AuthPromoService* service = nullptr;
  };
  // `page` is taken over (a managed widget).
  AuthPromoOverlay(Gtk::Widget& page, Deps deps);
  ~AuthPromoOverlay() override;

  const AuthPromoSchedule& schedule() const { return *schedule_; }
  Surface* pill() const { return pill_; }
  // The pill's offset from the bottom edge now (−80 while hidden).
  double pillOffset() const;

 private:
  void present(std::function<void()> closed);
  void navigate(Gtk::Widget& inside);
  bool placeChild(Gtk::Widget* widget, Gdk::Rectangle& rect);

  Deps deps_;
  std::unique_ptr<AuthPromoSchedule> schedule_;
  Surface* pill_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> slide_;
};

}  // namespace pexaro
