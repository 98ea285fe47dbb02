#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glibmm/refptr.h>
#include <gtkmm/overlay.h>

#include "core/router/page_transition.h"
#include "core/router/router.h"

namespace Gtk {
class GestureMultiPress;
}

namespace pexaro {

class AnimationController;
class TickerMode;
class WidgetTickerProvider;

// A routed page that owns its widget. Screens build one in their route's builder.
class WidgetPage : public RoutePage {
 public:
  explicit WidgetPage(Gtk::Widget* widget);  // takes ownership
  ~WidgetPage() override;

  Gtk::Widget& widget() { return *widget_; }
  // Muted while the page is covered, so its animations stop drawing.
  const std::shared_ptr<TickerMode>& tickerMode() const { return mode_; }
  // Called when a navigation keeps this page for a new location (tabs of one shell, replace).
  std::function<void(const RouteState&)> onUpdate;
  void update(const RouteState& state) override;
  // Called when the page is on top again because the pages over it left.
  std::function<void()> onFront;

  static WidgetPage* of(Gtk::Widget& inside);

  // Back scopes inside the page; the latest one that answers true takes the request.
  bool handleBackRequest() override;
  void addBackHandler(const void* owner, std::function<bool()> handler);
  void removeBackHandler(const void* owner);

 private:
  Gtk::Widget* widget_;
  std::vector<std::pair<const void*, std::function<bool()>>> backHandlers_;
  std::shared_ptr<TickerMode> mode_;
};

// Whether the page holding `inside` is the one in front: the top of its navigator's stack, in a
// window. A widget on no routed page counts as in front while it is in a window. A page that is
// covered by a pushed screen (or already leaving) is not.
bool isFrontPage(Gtk::Widget& inside);

// Makes a ticker provider for a widget whose tickers mute with the page the widget is on.
std::unique_ptr<WidgetTickerProvider> tickerProviderFor(Gtk::Widget& widget);

// Shows the router's page stack inside the window and plays the page transitions. Covered pages
// keep their widgets (and so their state) but are hidden and their tickers muted.
class Navigator : public Gtk::Overlay {
 public:
  explicit Navigator(Router& router, PageTransition transition = defaultTransition());
  ~Navigator() override;

  Router& router() { return router_; }
  static Navigator* of(Gtk::Widget& inside);
  bool transitionRunning() const;
  // Ends a running transition at once.
  void settle();

 private:
  struct Shown;
  void sync(NavigationKind kind);
  bool onChildPosition(Gtk::Widget* widget, Gdk::Rectangle& rect);
  void applyFrame(Shown& s);
  void finishTransition();
  void detach(Shown& s);
  void releasePages();

  Router& router_;
  PageTransition transition_;
  Gtk::Widget* base_;
  std::vector<std::unique_ptr<Shown>> shown_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> anim_;
  Shown* moving_ = nullptr;   // the page that enters or leaves
  Shown* covered_ = nullptr;  // the page under it during the transition
  bool leaving_ = false;
  sigc::connection changed_;
  unsigned long destroyHandler_ = 0;
  // The mouse's back button, taken before the page's widgets (a text field claims every button).
  Glib::RefPtr<Gtk::GestureMultiPress> backButton_;
};

}  // namespace pexaro
