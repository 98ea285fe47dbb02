#pragma once

#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "core/async/completer.h"
#include "core/notify/change_notifier.h"
#include "core/router/route_state.h"

namespace pexaro {

class Router;

// The result a pushed page is closed with; empty when it was closed without one (or removed by
// another navigation). Await it from any number of coroutines or attach callbacks. A coroutine
// destroyed while it waits is never resumed.
class PushResult {
 public:
  struct Slot {
    bool done = false;
    std::any value;
    Completer<std::any> completer;
    std::vector<std::function<void(const std::any&)>> callbacks;
    void complete(std::any v);
  };

  PushResult() : slot_(std::make_shared<Slot>()) {}
  explicit PushResult(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}

  bool done() const { return slot_->done; }
  const std::any& value() const { return slot_->value; }
  void then(std::function<void(const std::any&)> callback);

  // A task that finishes with the result; it keeps the slot alive while it waits.
  Task<std::any> future() const;

  struct Awaiter {
    explicit Awaiter(Task<std::any> t) : task(std::move(t)), inner(task.operator co_await()) {}
    Task<std::any> task;
    Task<std::any>::Awaiter inner;
    bool await_ready() const noexcept { return inner.await_ready(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> h) noexcept {
      return inner.await_suspend(h);
    }
    std::any await_resume() { return inner.await_resume(); }
  };
  Awaiter operator co_await() const { return Awaiter(future()); }

 private:
  std::shared_ptr<Slot> slot_;
};

struct RouterConfig {
  std::vector<RouteDef> routes;
  std::string initialLocation = "/";
  // Runs before every navigation, before the routes' own redirects; nullopt keeps the location.
  RedirectFn redirect;
  int redirectLimit = 5;
  // A location that matches no route, or a redirect that loops or runs past the limit.
  std::function<void(Router&, const RouteState&)> onException;
};

// One entry of the page stack.
struct PageEntry {
  RouteState state;
  // What the router reports while this entry is on top: the whole location for the page that
  // was navigated to, the matched part for the parents stacked under it.
  std::string location;
  const RouteDef* route = nullptr;
  std::shared_ptr<RoutePage> page;
  std::shared_ptr<PushResult::Slot> result;  // set on pushed entries
  bool pushed = false;
};

enum class NavigationKind { go, push, pop, replace };

// URL router: matches locations to nested routes, runs redirects, keeps the page stack. The
// navigator widget shows the stack and plays the transitions.
class Router {
 public:
  explicit Router(RouterConfig config);
  ~Router();
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Replaces the stack with the pages of the location's route chain. Pages whose key is already
  // at the same place on the stack are kept (and updated).
  void go(const std::string& location, std::any extra = {});
  // Puts the location's page on top; the result arrives when that page is popped.
  PushResult push(const std::string& location, std::any extra = {});
  // Replaces the top page, keeping its page key (and so its state when it is the same route).
  void replace(const std::string& location, std::any extra = {});
  bool canPop() const { return stack_.size() > 1; }
  // Closes the top page with a result; false when there is nothing under it.
  bool pop(std::any result = {});
  // A back request (Alt+Left, the mouse's back button): the top page may take it; else pops when
  // it can, else goes to the page's fallback when it has one.
  bool back();
  // Re-runs the redirect for the current location (a watched notifier changed).
  void refresh();
  // Every notification of `source` re-runs the redirect; kept for the router's life.
  void addRefreshSource(ChangeNotifier& source);

  // The location of the top page (imperative navigations update it too).
  std::string location() const;
  const std::vector<PageEntry>& stack() const { return stack_; }
  const RouteState* currentState() const;

  // Emitted after every change of the stack.
  sigc::signal<void(NavigationKind)>& signalChanged() { return changed_; }

  // Resolves a location (redirects included) without navigating; for tests and deep links.
  struct Resolution {
    std::string location;
    std::vector<std::pair<const RouteDef*, RouteState>>
        chain;  // routes with a page, outermost first
    std::string error;
  };
  Resolution resolve(const std::string& location, const std::any& extra) const;

 private:
  struct Match;
  bool matchRoutes(const std::vector<RouteDef>& routes, const std::vector<std::string>& segments,
                   size_t offset, const std::string& parentPattern, Match& out) const;
  std::optional<Resolution> resolveOrFail(const std::string& location, const std::any& extra,
                                          NavigationKind kind);
  void reportFailure(const Resolution& res, const std::any& extra);
  // Replaces the stack with a resolved location's pages (what `go` does once resolved).
  void show(Resolution resolved);
  std::shared_ptr<RoutePage> build(const RouteDef& def, const RouteState& state) const;
  void dropEntry(PageEntry& e);

  RouterConfig config_;
  std::vector<PageEntry> stack_;
  sigc::signal<void(NavigationKind)> changed_;
  int pushCounter_ = 0;
  std::vector<Subscription> refreshSources_;
  // A page being built may make a watched service notify; its refresh waits for the navigation.
  mutable int building_ = 0;
  bool refreshPending_ = false;
  void runPendingRefresh();
};

}  // namespace pexaro
