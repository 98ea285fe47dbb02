#pragma once

#include <memory>
#include <vector>

#include <gtkmm/eventbox.h>

#include "core/app/app_routes.h"
#include "core/app/app_startup.h"
#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class Router;
class DeepLinkHandler;
struct BannerRouting;

// The application root: runs the start-up steps, then hosts the router's pages inside the
// global overlays. A failed step shows an error page with a retry instead of an empty window.
class MyApp : public Gtk::EventBox {
 public:
  // `screens` are the route builders; the splash is added for "/".
  MyApp(std::vector<StartupStep> steps, ScreenBuilders screens);
  ~MyApp() override;

  Router* router() const { return router_; }
  bool failed() const { return failed_; }
  static MyApp* instance();

 private:
  static Task<void> start(MyApp* self, LifetimeObserver alive);
  void showError();
  void showRoot();
  void onWindowActiveChanged();
  // GdkWindowState bits: minimised or withdrawn puts the app in the background.
  void onWindowStateChanged(unsigned state);
  void onResumed();
  BannerRouting bannerRouting(Router& router);
  void startDeepLinks();

  std::unique_ptr<AppStartup> startup_;
  ScreenBuilders screens_;
  Router* router_ = nullptr;
  bool failed_ = false;
  bool wasActive_ = false;
  bool sawActive_ = false;
  sigc::connection activeConnection_, stateConnection_, hideConnection_, coverConnection_;
  bool hidden_ = false;
  Subscription profileSubscription_;
  ChangeNotifier routeChanges_;  // the banner's navigation source
  sigc::connection routeConnection_;
  std::unique_ptr<DeepLinkHandler> deepLinks_;
  LifetimeToken lifetime_;
};

// The process-wide router, made on first use from the given screens (later calls ignore them).
Router& appRouter(const ScreenBuilders& screens = {});

}  // namespace pexaro
