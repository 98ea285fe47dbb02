#pragma once
// One olympiad's page ("/olimpiadas/<slug>"): its names in the colour of its area, the
// independence notice and its Markdown description; a top bar, a wide hero and a sidebar from
// 1024 wide, a collapsing header over one column below. Inside the sign-up invitation for
// visitors.

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"
#include "features/screens/olympiads/controllers/olympiads_controllers.h"

namespace Gtk {
class ScrolledWindow;
}

namespace pexaro {

class Router;
class AuthPromoOverlay;
class AuthPromoService;
class Surface;
class WindowWidthWatch;

// What opening a link of the page does: web addresses go to the browser; anything else, or a
// failure, shows "Não foi possível abrir o link.".
bool isOlympiadWebLink(const std::string& url);

class OlympiadDetailScreen : public Gtk::Box {
 public:
  struct Deps {
    Router* router = nullptr;
    OlympiadsService* service = nullptr;  // none: the app's
    std::optional<bool> loggedIn;         // none: from the session
    AuthPromoService* promo = nullptr;
  };
  OlympiadDetailScreen(std::string slug, Deps deps);
  ~OlympiadDetailScreen() override;

  OlympiadDetailController& controller() { return *controller_; }
  AuthPromoOverlay& promo() { return *promo_; }
  bool desktopLayout() const { return desktop_; }
  // Every back control: pop when there is a page beneath, else the catalog.
  void handleBack();
  void openLink(const std::string& url);

 private:
  void rebuild();
  void scheduleRebuild();
  Gtk::Widget* errorView();
  Gtk::Widget* desktopContent(const Olympiad& o);
  Gtk::Widget* mobileContent(const Olympiad& o);
  Gtk::Widget* disclaimer(const Olympiad& o);
  Gtk::Widget* markdown(const Olympiad& o, bool wide);

  Deps deps_;
  std::unique_ptr<OlympiadDetailController> controller_;
  AuthPromoOverlay* promo_ = nullptr;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  Subscription watch_;
  sigc::connection pending_;
  bool desktop_ = false;
};

}  // namespace pexaro
