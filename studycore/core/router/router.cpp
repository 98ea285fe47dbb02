/*
 * Turns locations into a stack of pages. A location is resolved first, by matching the route tree
 * and following redirects until none answers, and the stack changes only if that succeeds. go
 * rebuilds the stack from the whole matched chain, while push and replace use just its last page.
 * Each change emits changed_ after the stack is in place, so listeners can read it. Refreshes
 * asked for while a builder runs wait until the navigation has finished.
 */
#include "core/router/router.h"

#include <algorithm>
#include <set>

namespace pexaro {

namespace {

// Empty pieces are dropped, so "/" gives no segments and matches a location that has none.
std::vector<std::string> splitPattern(const std::string& pattern) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= pattern.size()) {
    size_t slash = pattern.find('/', pos);
    if (slash == std::string::npos) slash = pattern.size();
    if (slash > pos) out.push_back(pattern.substr(pos, slash - pos));
    pos = slash + 1;
  }
  return out;
}

std::string joinPattern(const std::string& parent, const std::string& child) {
  if (child.starts_with('/')) return child;
  if (parent.empty() || parent == "/") return "/" + child;
  return parent + "/" + child;
}

// Works on decoded segments, so the result can differ from the raw path in the location; count
// must not exceed the number of segments.
std::string joinSegments(const std::vector<std::string>& segments, size_t count) {
  if (count == 0) return "/";
  std::string out;
  for (size_t i = 0; i < count; ++i) out += "/" + segments[i];
  return out;
}

RouteState baseState(const std::string& location, const LocationUri& uri, const std::any& extra) {
  RouteState s;
  s.location = location;
  s.uri = uri;
  // emplace does not overwrite, so the first value of a repeated name stays.
  for (const auto& [k, v] : uri.queryAll) s.queryParameters.emplace(k, v);
  s.extra = extra;
  return s;
}

}  // namespace

void PushResult::Slot::complete(std::any v) {
  if (done) return;
  // Set before the callbacks run: a second complete from inside one does nothing, and a callback
  // added there through then runs at once.
  done = true;
  value = std::move(v);
  auto cbs = std::move(callbacks);
  callbacks.clear();
  for (auto& cb : cbs) cb(value);
  completer.complete(value);
}

namespace {

// The slot is taken by value so that the waiting coroutine keeps it alive after the PushResult and
// the page's entry are gone.
Task<std::any> awaitSlot(std::shared_ptr<PushResult::Slot> slot) {
  if (slot->done) co_return slot->value;
  co_return co_await slot->completer.future();
}

}  // namespace

Task<std::any> PushResult::future() const {
  return awaitSlot(slot_);
}

void PushResult::then(std::function<void(const std::any&)> callback) {
  if (slot_->done)
    callback(slot_->value);
  else
    slot_->callbacks.push_back(std::move(callback));
}

// The routes from the outermost to the innermost that together consume the segments. The def
// pointers lead into the router's own route table.
struct Router::Match {
  struct Step {
    const RouteDef* def;
    size_t end;  // segments consumed up to here
    std::string fullPath;
    std::map<std::string, std::string> params;
  };
  std::vector<Step> steps;
};

Router::Router(RouterConfig config) : config_(std::move(config)) {
  // Redirects and builders already run here, before anyone can have connected to changed_; a
  // listener that comes later has to read the stack itself first.
  go(config_.initialLocation);
}

Router::~Router() = default;

// Depth first in declaration order, and the first full match wins, so a fixed "history" must stand
// before ":id" to be reached. For "/simulations/room/7" the route "/simulations" consumes one
// segment and its child "room/:roomId" the other two, with roomId = "7".
bool Router::matchRoutes(const std::vector<RouteDef>& routes,
                         const std::vector<std::string>& segments, size_t offset,
                         const std::string& parentPattern, Match& out) const {
  for (const RouteDef& def : routes) {
    const std::vector<std::string> pattern = splitPattern(def.path);
    if (offset + pattern.size() > segments.size()) continue;
    // Starts from the parent's parameters, so the innermost step holds those of the whole chain.
    std::map<std::string, std::string> params =
        out.steps.empty() ? std::map<std::string, std::string>{} : out.steps.back().params;
    bool ok = true;
    for (size_t i = 0; i < pattern.size() && ok; ++i) {
      const std::string& p = pattern[i];
      const std::string& s = segments[offset + i];
      if (p.size() > 1 && p[0] == ':')
        params[p.substr(1)] = s;
      else
        ok = p == s;
    }
    if (!ok) continue;
    const size_t end = offset + pattern.size();
    out.steps.push_back({&def, end, joinPattern(parentPattern, def.path), std::move(params)});
    if (end == segments.size()) return true;
    if (!def.routes.empty() &&
        matchRoutes(def.routes, segments, end, out.steps.back().fullPath, out))
      return true;
    // Neither this route nor its children used up the segments: its step is taken back before the
    // next sibling is tried.
    out.steps.pop_back();
  }
  return false;
}

Router::Resolution Router::resolve(const std::string& location, const std::any& extra) const {
  Resolution res;
  std::string current = location;
  std::set<std::string> seen{current};
  int redirects = 0;
  for (;;) {
    const LocationUri uri = LocationUri::parse(current);
    const std::string normalised = uri.toString();
    Match match;
    const bool matched = matchRoutes(config_.routes, uri.segments, 0, "", match);

    std::vector<RouteState> states;
    for (const auto& step : match.steps) {
      RouteState s = baseState(normalised, uri, extra);
      s.matchedLocation = joinSegments(uri.segments, step.end);
      s.fullPath = step.fullPath;
      s.pathParameters = step.params;
      // The key leaves out the query, so going from "/timer?x=1" to "/timer?x=2" updates the page
      // instead of building another.
      s.pageKey = step.def->pageKey.empty() ? s.matchedLocation : step.def->pageKey;
      states.push_back(std::move(s));
    }

    std::optional<std::string> next;
    {
      // The router's redirect is asked even when nothing matched, so it can still lead an unknown
      // address somewhere.
      RouteState top = matched ? states.back() : baseState(normalised, uri, extra);
      if (config_.redirect) next = config_.redirect(top);
      // An answer equal to the current location means stay; otherwise it would count as a loop.
      if (next && *next == normalised) next.reset();
    }
    if (!next && matched) {
      // Parents are asked before children, and the first answer ends the search.
      for (size_t i = 0; i < match.steps.size() && !next; ++i) {
        const RouteDef& def = *match.steps[i].def;
        if (def.redirect) next = def.redirect(states[i]);
        if (next && *next == normalised) next.reset();
      }
    }
    if (!next) {
      res.location = normalised;
      if (!matched) {
        res.error = "no route for " + normalised;
        return res;
      }
      for (size_t i = 0; i < match.steps.size(); ++i) {
        // Routes without a builder add no page, though their redirects have been asked above.
        if (match.steps[i].def->builder)
          res.chain.emplace_back(match.steps[i].def, std::move(states[i]));
      }
      if (res.chain.empty()) res.error = "no page for " + normalised;
      return res;
    }
    // With a limit of 5, five redirects are followed and the sixth fails.
    if (++redirects > config_.redirectLimit) {
      res.location = *next;
      res.error = "too many redirects at " + *next;
      return res;
    }
    // For "/a" to "/b" to "/a", the second "/a" is already in seen and ends the loop before the
    // limit does.
    if (!seen.insert(*next).second) {
      res.location = *next;
      res.error = "redirect loop at " + *next;
      return res;
    }
    current = *next;
  }
}

// A returned resolution has at least one page in its chain, since an empty chain is an error; push
// and replace rely on this for chain.back().
std::optional<Router::Resolution> Router::resolveOrFail(const std::string& location,
                                                        const std::any& extra, NavigationKind) {
  Resolution res = resolve(location, extra);
  if (res.error.empty()) return res;
  reportFailure(res, extra);
  return std::nullopt;
}

void Router::reportFailure(const Resolution& res, const std::any& extra) {
  // Without a handler a failed navigation is dropped silently and the stack stays as it was.
  if (!config_.onException) return;
  RouteState s = baseState(res.location, LocationUri::parse(res.location), extra);
  s.error = res.error;
  config_.onException(*this, s);
}

std::shared_ptr<RoutePage> Router::build(const RouteDef& def, const RouteState& state) const {
  // Counts down in the destructor, so a builder that throws does not leave refreshes postponed for
  // good.
  struct Building {
    int& n;
    explicit Building(int& count) : n(count) { ++n; }
    ~Building() { --n; }
  } building(building_);
  return def.builder(state);
}

void Router::runPendingRefresh() {
  if (building_ > 0 || !refreshPending_) return;
  // Cleared before the call, because refresh can navigate and come back here.
  refreshPending_ = false;
  refresh();
}

void Router::go(const std::string& location, std::any extra) {
  auto res = resolveOrFail(location, extra, NavigationKind::go);
  if (!res) return;
  show(std::move(*res));
}

void Router::show(Resolution resolved) {
  auto* res = &resolved;
  std::vector<PageEntry> next;
  next.reserve(res->chain.size());
  std::vector<PageEntry> old = std::move(stack_);
  stack_.clear();
  for (size_t i = 0; i < res->chain.size(); ++i) {
    auto& [def, state] = res->chain[i];
    PageEntry e;
    // Pages are kept by position and key: from "/a/b" to "/a/c" the first entry is updated with
    // its state intact and the second is built. Keys of pushed pages carry a suffix, so they are
    // normally not reused here.
    if (i < old.size() && old[i].page && old[i].state.pageKey == state.pageKey) {
      e = std::move(old[i]);
      e.route = def;
      e.state = std::move(state);
      e.page->update(e.state);
    } else {
      e.route = def;
      e.state = std::move(state);
      e.page = build(*def, e.state);
    }
    // The top reports the full location with its query, a parent only its own part: under
    // "/simulations/room/7?x=1" it is "/simulations".
    e.location = i + 1 == res->chain.size() ? e.state.location : e.state.matchedLocation;
    next.push_back(std::move(e));
  }
  stack_ = std::move(next);
  changed_.emit(NavigationKind::go);
  // Pages that left the stack complete their pushes with no result.
  for (auto& e : old)
    if (e.page) dropEntry(e);
  runPendingRefresh();
}

void Router::dropEntry(PageEntry& e) {
  if (e.result) e.result->complete({});
}

PushResult Router::push(const std::string& location, std::any extra) {
  auto res = resolveOrFail(location, extra, NavigationKind::push);
  // The caller gets a result that is already complete and empty, so waiting on it does not hang.
  if (!res) {
    auto slot = std::make_shared<PushResult::Slot>();
    slot->complete({});
    return PushResult(slot);
  }
  auto& [def, state] = res->chain.back();
  // The counter keeps two pushes of one location apart, as "/timer#p1" and "/timer#p2".
  state.pageKey += "#p" + std::to_string(++pushCounter_);
  PageEntry e;
  e.route = def;
  e.state = std::move(state);
  e.page = build(*def, e.state);
  e.location = e.state.location;
  e.pushed = true;
  e.result = std::make_shared<PushResult::Slot>();
  // Copied before the entry moves into the stack; a listener may pop that entry before this
  // function returns.
  auto slot = e.result;
  stack_.push_back(std::move(e));
  changed_.emit(NavigationKind::push);
  runPendingRefresh();
  return PushResult(slot);
}

void Router::replace(const std::string& location, std::any extra) {
  if (stack_.empty()) {
    go(location, std::move(extra));
    return;
  }
  auto res = resolveOrFail(location, extra, NavigationKind::replace);
  if (!res) return;
  auto& [def, state] = res->chain.back();
  PageEntry& top = stack_.back();
  // The entry keeps its key and its pending push result, so whoever pushed the old page gets the
  // answer of the one that replaces it.
  state.pageKey = top.state.pageKey;
  const bool samePage =
      top.route == def || (!def->pageKey.empty() && def->pageKey == top.route->pageKey);
  top.state = std::move(state);
  top.location = top.state.location;
  std::shared_ptr<RoutePage> dropped;
  if (samePage) {
    top.page->update(top.state);
  } else {
    // Holds the old page until the function ends, so listeners can still detach it.
    dropped = std::move(top.page);
    top.page = build(*def, top.state);
  }
  top.route = def;
  changed_.emit(NavigationKind::replace);
  runPendingRefresh();
}

bool Router::pop(std::any result) {
  if (!canPop()) return false;
  PageEntry e = std::move(stack_.back());
  stack_.pop_back();
  changed_.emit(NavigationKind::pop);
  // Completed after the signal, so callbacks find the page already off the stack; the local entry
  // keeps it alive until then.
  if (e.result) e.result->complete(std::move(result));
  return true;
}

bool Router::back() {
  // The page is asked first, then the stack is popped, then the route's fallback is used; false
  // tells the caller that nothing took the request.
  if (!stack_.empty() && stack_.back().page && stack_.back().page->handleBackRequest()) return true;
  if (canPop()) return pop();
  if (!stack_.empty() && stack_.back().route && stack_.back().route->backFallback) {
    go(*stack_.back().route->backFallback);
    return true;
  }
  return false;
}

void Router::refresh() {
  // Mid-navigation the stack is being rebuilt: look again once it stands.
  if (building_ > 0) {
    refreshPending_ = true;
    return;
  }
  if (stack_.empty()) {
    go(config_.initialLocation);
    return;
  }
  // Location and extra are copied because show moves the stack away.
  const std::string current = location();
  const std::any extra = stack_.back().state.extra;
  Resolution res = resolve(current, extra);
  // An unchanged answer leaves the pages alone, without even an update call.
  if (res.location == current && res.error.empty()) return;
  // The redirect has run: it is not asked again, since it may have acted on this answer (a
  // pending link it handed out is gone by now).
  if (!res.error.empty()) {
    reportFailure(res, extra);
    return;
  }
  show(std::move(res));
}

void Router::addRefreshSource(ChangeNotifier& source) {
  refreshSources_.push_back(source.addListener([this] { refresh(); }));
}

std::string Router::location() const {
  return stack_.empty() ? std::string() : stack_.back().location;
}

// The pointer leads into the stack, so use it at once and do not keep it across a navigation.
const RouteState* Router::currentState() const {
  return stack_.empty() ? nullptr : &stack_.back().state;
}

}  // namespace pexaro
