/*
 * Keeps the application's locations in one flat table and turns it into the nested RouteDef tree
 * the router takes. buildAppRoutes matches the table with the screens it is given, drops rows that
 * would lead nowhere, and then hangs children under their parents. The table's order carries
 * meaning: parents stand before their children and redirect targets before the rows that point to
 * them, since both are looked up among the rows already built. The redirect functions at the end
 * are pure and work only on the route state and the user name passed in.
 */
#include "core/app/app_routes.h"

#include <glib.h>

#include <set>
#include <utility>

namespace pexaro {

namespace {

// Guarded here decides only the back fallback in buildAppRoutes; access is decided by the router's
// redirect.
enum class Guard { no, yes };

// One row of the table: a screen route, or a redirect-only route when `target` is set.
struct Row {
  std::string pattern;  // full pattern
  std::string parent;   // full pattern of the parent, empty at the top level
  Guard guarded = Guard::no;
  std::string pageKey;
  // Its presence is what marks a row as redirect-only; buildAppRoutes then looks for no screen.
  RedirectFn redirectOnly;  // redirect-only row
  std::string target;       // location the redirect-only row needs registered
  // Marks the row whose redirect is profileRedirect, bound later because it needs the user name
  // function.
  bool profileParent = false;
};

Row screenRow(std::string pattern, Guard g = Guard::no, std::string parent = {}) {
  Row r;
  r.pattern = std::move(pattern);
  r.parent = std::move(parent);
  r.guarded = g;
  return r;
}

Row tabRow(std::string pattern) {
  Row r = screenRow(std::move(pattern));
  r.pageKey = kMainShellPageKey;
  return r;
}

// The bank's two locations share one page: switching tabs replaces the location in place.
Row bankRow(std::string pattern) {
  Row r = screenRow(std::move(pattern), Guard::yes);
  r.pageKey = kQuestionsBankPageKey;
  return r;
}

// The target is stored twice: in the row for the check that it is registered, and in the lambda as
// the answer.
Row redirectRow(std::string pattern, std::string target, std::string parent = {}) {
  Row r;
  r.pattern = std::move(pattern);
  r.parent = std::move(parent);
  r.target = target;
  r.redirectOnly = [target](const RouteState&) { return std::optional<std::string>(target); };
  return r;
}

const std::vector<Row>& routeRows() {
  static const std::vector<Row> kRows = [] {
    const std::string sim = "/simulations";
    const std::string prof = "/profile/:username";
    std::vector<Row> r{
        screenRow("/"),
        screenRow("/presentation"),
        screenRow("/manutencao"),
        screenRow("/manutencao/:feature", Guard::no, "/manutencao"),
        screenRow("/tempo-esgotado"),
        screenRow("/responsavel"),
        screenRow("/responsavel/entrar", Guard::no, "/responsavel"),
        screenRow("/responsavel/convite", Guard::no, "/responsavel"),
        screenRow("/conta-suspensa"),
        screenRow("/onboarding"),
        screenRow("/auth"),
        screenRow("/auth/signup"),
        screenRow("/reset-password"),
        tabRow("/hoje"),
        tabRow("/praticar"),
        tabRow("/liga"),
        tabRow("/eu"),
        tabRow("/debug"),
    };
    // Written out by hand because its answer depends on the query; the target names the default
    // answer of homeTabRedirect.
    Row home;
    home.pattern = "/home";
    home.target = "/hoje";
    home.redirectOnly = homeTabRedirect;
    r.push_back(std::move(home));
    // Elements of an initializer list are const, so each row is copied into the loop variable and
    // that copy is moved on.
    for (auto row : {redirectRow("/dashboard", "/hoje"), redirectRow("/study", "/praticar"),
                     redirectRow("/trails", "/praticar"), redirectRow("/profile", "/eu")})
      r.push_back(std::move(row));
    r.push_back(screenRow("/calendario-olimpico", Guard::yes));
    r.push_back(redirectRow("/ranking", "/liga"));
    for (auto row : {
             screenRow("/timer", Guard::yes),
             screenRow("/timer/history", Guard::yes, "/timer"),
             screenRow("/ciclo-de-estudos", Guard::yes),
             screenRow("/ciclo-de-estudos/dashboard", Guard::yes, "/ciclo-de-estudos"),
             screenRow("/ciclo-de-estudos/:groupId", Guard::yes, "/ciclo-de-estudos"),
             bankRow("/questions"),
             screenRow("/questions/:id", Guard::yes, "/questions"),
             bankRow("/enem"),
             screenRow("/enem/:id", Guard::yes, "/enem"),
             screenRow(sim, Guard::yes),
             screenRow(sim + "/config", Guard::yes, sim),
             screenRow(sim + "/room/:roomId", Guard::yes, sim),
             screenRow(sim + "/exam/:roomId", Guard::no, sim),
             screenRow(sim + "/results/:roomId", Guard::yes, sim),
             screenRow(sim + "/results/:roomId/gabarito", Guard::yes, sim + "/results/:roomId"),
             screenRow(sim + "/waiting-results/:roomId", Guard::no, sim),
             screenRow(sim + "/history", Guard::yes, sim),
             screenRow(sim + "/history/:roomId", Guard::yes, sim + "/history"),
             screenRow(sim + "/join/:code", Guard::no, sim),
             screenRow("/olimpiadas", Guard::yes),
             screenRow("/olimpiadas/:slug", Guard::yes, "/olimpiadas"),
             screenRow("/ai-chat", Guard::yes),
             screenRow("/achievements", Guard::yes),
             screenRow("/noticias-e-avisos", Guard::yes),
             screenRow("/config", Guard::yes),
             screenRow("/config/responsavel", Guard::yes, "/config"),
             screenRow("/config/update-profile", Guard::no, "/config"),
             screenRow("/eu/edit", Guard::yes),
             screenRow("/eu/avatar", Guard::yes),
         })
      r.push_back(std::move(row));
    Row profile = screenRow(prof, Guard::yes);
    profile.profileParent = true;
    r.push_back(std::move(profile));
    // The target stands outside the profile branch and is listed earlier, so it is already built
    // when this row is checked.
    r.push_back(redirectRow(prof + "/edit", "/eu/edit", prof));
    r.push_back(redirectRow(prof + "/avatar", "/eu/avatar", prof));
    r.push_back(screenRow(prof + "/seguidores", Guard::yes, prof));
    r.push_back(screenRow(prof + "/seguindo", Guard::yes, prof));
    r.push_back(screenRow(prof + "/conquistas", Guard::yes, prof));
    return r;
  }();
  return kRows;
}

// The pattern relative to the parent: "/timer/history" under "/timer" → "history".
std::string routeRelativePath(const Row& row) {
  if (row.parent.empty()) return row.pattern;
  // Needs a pattern that starts with its parent and a slash; the extra one skips that slash.
  // "/simulations/results/:roomId/gabarito" under "/simulations/results/:roomId" gives "gabarito".
  return row.pattern.substr(row.parent.size() + 1);
}

// Repeated, leading and trailing slashes yield no empty segments: "/profile//ana/" gives "profile"
// and "ana".
std::vector<std::string> routeSegments(const std::string& path) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    if (i > start) out.push_back(path.substr(start, i - start));
  }
  return out;
}

// Case folding makes "Ana" and "ana" equal, also for letters outside ASCII. The lengths are passed
// because a string_view need not end in a null byte, and both folded copies belong to this
// function, which frees them.
bool sameUsername(std::string_view a, std::string_view b) {
  gchar* fa = g_utf8_casefold(a.data(), static_cast<gssize>(a.size()));
  gchar* fb = g_utf8_casefold(b.data(), static_cast<gssize>(b.size()));
  bool same = g_strcmp0(fa, fb) == 0;
  g_free(fa);
  g_free(fb);
  return same;
}

}  // namespace

std::vector<std::string> appRoutePatterns() {
  std::vector<std::string> out;
  for (const auto& r : routeRows()) out.push_back(r.pattern);
  return out;
}

// A missing tab and any value other than 2, 3 or 4 lead to "/hoje".
std::optional<std::string> homeTabRedirect(const RouteState& state) {
  auto tabQuery = state.query("tab");
  if (tabQuery == "2") return "/praticar";
  if (tabQuery == "3") return "/eu";
  if (tabQuery == "4") return "/debug";
  return "/hoje";
}

bool isOwnUsername(std::string_view username, const std::optional<std::string>& own) {
  // "_" stands for the signed-in user and counts as own even while the name is not known.
  if (username == "_") return true;
  if (!own || own->empty()) return false;
  return sameUsername(*own, username);
}

std::string ownProfilePath(std::string_view rest, const std::optional<std::string>& own) {
  if (own && !own->empty()) return "/profile/" + *own + "/" + std::string(rest);
  return "/eu";
}

// With own name "ana", "/profile/Ana/edit" goes to "/eu/edit", "/profile/_/seguidores" to
// "/profile/ana/seguidores", and "/profile/ana/seguidores" stays. That last answer ends the chain
// the "_" form starts. While the name is unknown, "/profile/_/seguidores" falls back to "/eu".
std::optional<std::string> profileRedirect(const RouteState& state,
                                           const std::optional<std::string>& own) {
  const std::string u = state.param("username");
  const auto segments = routeSegments(state.uri.path);
  if (isOwnUsername(u, own)) {
    std::string rest;
    // Segments 0 and 1 are "profile" and the name, so the rest starts at 2.
    for (size_t i = 2; i < segments.size(); ++i) {
      if (!rest.empty()) rest += "/";
      rest += segments[i];
    }
    if (rest.empty()) return "/eu";
    if (rest == "edit") return "/eu/edit";
    if (rest == "avatar") return "/eu/avatar";
    if (u == "_") return ownProfilePath(rest, own);
    return std::nullopt;
  }
  // Editing belongs to the own profile only: "/profile/bia/avatar" opens "/profile/bia" for anyone
  // but bia.
  if (!segments.empty() && (segments.back() == "edit" || segments.back() == "avatar"))
    return "/profile/" + u;
  return std::nullopt;
}

std::vector<RouteDef> buildAppRoutes(const ScreenBuilders& screens, OwnUsernameFn ownUsername) {
  // Rows are built flat by full pattern, then nested. A screen row without its screen stays as
  // a path without a page while a child of it has one, so "/simulations/config" opens on its
  // own before the hub exists (its back falls back); a parent with no kept child is dropped.
  std::map<std::string, RouteDef> built;
  std::set<std::string> pageless;
  std::vector<std::string> order;
  for (const auto& row : routeRows()) {
    // A parent without a page is still in built at this point, so its children pass this check.
    if (!row.parent.empty() && !built.count(row.parent)) continue;
    RouteDef def;
    def.path = routeRelativePath(row);
    def.pageKey = row.pageKey;
    if (row.redirectOnly) {
      // A target that is only a path without a page counts as missing, as a redirect to it would
      // show nothing.
      if (!built.count(row.target) || pageless.count(row.target)) continue;
      def.redirect = row.redirectOnly;
    } else {
      auto it = screens.find(row.pattern);
      if (it == screens.end() || !it->second) {
        // Only noted here: whether the row is needed as a path is not known until its children
        // have been seen.
        pageless.insert(row.pattern);
      } else {
        def.builder = it->second;
        if (row.guarded == Guard::yes) def.backFallback = kSafeBackFallback;
      }
      if (row.profileParent)
        def.redirect = [ownUsername](const RouteState& s) {
          return profileRedirect(s, ownUsername ? ownUsername() : std::nullopt);
        };
    }
    // The full pattern is the key of all the later passes, so it has to be unique in the table.
    built.emplace(row.pattern, std::move(def));
    order.push_back(row.pattern);
  }
  {
    // Children come after their parents in the table: from the end, a page-less row is kept
    // only when some kept row names it as parent.
    std::map<std::string, std::string> parentOfRow;
    for (const auto& row : routeRows()) parentOfRow[row.pattern] = row.parent;
    std::set<std::string> hasChild;
    std::vector<std::string> kept;
    // Take "/simulations/results/:roomId" without a screen but with its gabarito page. The child
    // is met first and marks its parent, so the parent is kept and in turn marks "/simulations". A
    // redirect-only child keeps its parent too, since it is never in pageless.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      if (pageless.count(*it) && !hasChild.count(*it)) {
        built.erase(*it);
        continue;
      }
      hasChild.insert(parentOfRow[*it]);
      kept.push_back(*it);
    }
    // The rows were collected from the end, so they are turned back into table order.
    order.assign(kept.rbegin(), kept.rend());
  }
  // Attach children to parents from the deepest rows up, keeping the table order.
  std::map<std::string, std::string> parentOf;
  for (const auto& row : routeRows()) parentOf[row.pattern] = row.parent;
  // Going backwards, a row has received all its own children before it is moved into its parent;
  // the other way round they would be attached to a moved-from entry.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const std::string& parent = parentOf[*it];
    if (parent.empty()) continue;
    auto& siblings = built.at(parent).routes;
    // Inserting at the front undoes the reversed walk, so "dashboard" stays ahead of ":groupId"
    // under "/ciclo-de-estudos".
    siblings.insert(siblings.begin(), std::move(built.at(*it)));
  }
  std::vector<RouteDef> top;
  // Nested rows have already been moved into their parents, so only top-level entries are still
  // whole.
  for (const auto& pattern : order)
    if (parentOf[pattern].empty()) top.push_back(std::move(built.at(pattern)));
  return top;
}

}  // namespace pexaro
