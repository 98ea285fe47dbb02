#pragma once
// The public catalog of olympiads ("/olimpiadas"): a search field, a row of area chips and the
// olympiad cards (two columns from 600 wide), inside the sign-up invitation for visitors.

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/notify/change_notifier.h"
#include "core/widgets/look_motion.h"
#include "features/screens/olympiads/controllers/olympiads_controllers.h"

namespace pexaro {

class Router;
class PullToRefresh;
class AuthPromoOverlay;
class AuthPromoService;
class Surface;
class MaxWidthBox;
class WindowWidthWatch;

class OlympiadsScreen : public Gtk::Box {
 public:
  struct Deps {
    Router* router = nullptr;
    OlympiadsService* service = nullptr;  // none: the app's
    std::optional<bool> loggedIn;         // none: from the session
    AuthPromoService* promo = nullptr;
  };
  explicit OlympiadsScreen(Deps deps);
  ~OlympiadsScreen() override;

  OlympiadsCatalogController& controller() { return *controller_; }
  Gtk::Entry& searchField() { return search_; }
  // The list's pull-to-refresh, while the list is shown.
  PullToRefresh* pull() const { return pull_; }
  AuthPromoOverlay& promo() { return *promo_; }
  void refresh();

 private:
  void rebuild();
  void scheduleRebuild();
  void rebuildHeader();
  void rebuildChips();
  Gtk::Widget* body();
  Gtk::Widget* loadingView(bool wide);
  Gtk::Widget* listView(bool wide);
  void open(const Olympiad& o);

  Deps deps_;
  std::unique_ptr<OlympiadsCatalogController> controller_;
  AuthPromoOverlay* promo_ = nullptr;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box searchRow_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Entry search_;
  Surface* clear_ = nullptr;
  Surface* searchBox_ = nullptr;
  MaxWidthBox* searchHolder_ = nullptr;
  Gtk::Box chips_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  PullToRefresh* pull_ = nullptr;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  // What the area chips last showed: they are built again on every choice.
  LookMemory chipLooks_;
  Subscription watch_;
  sigc::connection pending_;
  int widthClass_ = -1;
};

}  // namespace pexaro
