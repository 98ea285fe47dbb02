/*
 * Keeps the name-keyed maps of tables, procedures, data routes and service routes that features
 * fill at registration, and gives procedures the context they run with. Registration checks names
 * and column references and throws std::logic_error on a bad one, so a mistake in a feature shows
 * at startup, not at a request. Lookups return a pointer into the maps, or null for an unknown
 * name. CallContext adds the caller's id to a Backend and forwards row work to it after resolving
 * the table name. Failures meant for a client travel as PgError instead, which toJson turns into a
 * reply body.
 */
#include "registry.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "backend.h"
#include "http.h"

namespace devbackend {

// The HTTP status is left out of the body. Empty details or hint become JSON null, not an empty
// string.
Json PgError::toJson() const {
  return Json{{"code", code},
              {"message", what()},
              {"details", details.empty() ? Json(nullptr) : Json(details)},
              {"hint", hint.empty() ? Json(nullptr) : Json(hint)}};
}

void raise(const std::string& message) {
  throw PgError("P0001", message, 400);
}

// Each number kind is brought to a long long in its own branch, and the range check at the end
// covers them all. Params that are not an object count as an absent key.
std::optional<long long> optBoundedInt(const Json& params, const char* key, long long min,
                                       long long max, const std::string& code) {
  if (!params.is_object()) return std::nullopt;
  auto it = params.find(key);
  if (it == params.end() || it->is_null()) return std::nullopt;
  long long v = 0;
  // nlohmann's is_number_integer() is also true for unsigned values, so this test has to come
  // first.
  if (it->is_number_unsigned()) {
    // Compared while still unsigned: 9223372036854775808 cast to long long first would turn
    // negative and could pass as a small number.
    if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxClientInteger)) raise(code);
    v = static_cast<long long>(it->get<std::uint64_t>());
  } else if (it->is_number_integer()) {
    v = it->get<long long>();
  } else if (it->is_number_float()) {
    const double d = it->get<double>();
    // The range test runs before the cast, because casting a double outside long long's range is
    // undefined; its negated form also catches NaN. The round trip then refuses fractions: 4.0
    // gives 4, while 4.5 casts to 4, differs and raises.
    if (!(d >= -9007199254740991.0 && d <= 9007199254740991.0) ||
        d != static_cast<double>(static_cast<long long>(d)))
      raise(code);
    v = static_cast<long long>(d);
  } else {
    raise(code);
  }
  if (v < min || v > max) raise(code);
  return v;
}

// The fallback is returned as given, without a check against min and max.
long long boundedInt(const Json& params, const char* key, long long min, long long max,
                     long long fallback, const std::string& code) {
  return optBoundedInt(params, key, min, max, code).value_or(fallback);
}

const Column* Table::column(const std::string& n) const {
  for (const auto& c : columns)
    if (c.name == n) return &c;
  return nullptr;
}

// Accepts 1 to 63 characters of a-z, 0-9 and underscore, not starting with a digit: "week_day"
// passes, "Week" and "2nd" do not.
bool Registry::validIdentifier(const std::string& name) {
  if (name.empty() || name.size() > 63) return false;
  if (!((name[0] >= 'a' && name[0] <= 'z') || name[0] == '_')) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Every check runs before the table is stored, so a throw leaves the registry as it was. A second
// table of the same name replaces the first.
void Registry::addTable(Table table) {
  if (!validIdentifier(table.name)) throw std::logic_error("bad table name " + table.name);
  for (const auto& c : table.columns)
    if (!validIdentifier(c.name)) throw std::logic_error("bad column name " + c.name);
  for (const auto& k : table.primaryKey)
    if (!table.column(k)) throw std::logic_error("primary key column missing: " + k);
  if (table.primaryKey.empty()) throw std::logic_error("table without primary key " + table.name);
  if ((table.read == Access::owner || table.write == Access::owner) &&
      !table.column(table.ownerColumn))
    throw std::logic_error("owner column missing in " + table.name);
  // Columns of the guarded table must exist here, but the membership table and its columns are
  // checked only for the form of their names, so that table may be registered later.
  if (table.read == Access::member || table.write == Access::member) {
    const Membership& m = table.membership;
    if (!table.column(m.groupColumn) || !validIdentifier(m.table) ||
        !validIdentifier(m.memberGroupColumn) || !validIdentifier(m.memberUserColumn) ||
        (!m.memberExcludeColumn.empty() && !validIdentifier(m.memberExcludeColumn)) ||
        (!m.ownRowColumn.empty() && !table.column(m.ownRowColumn)))
      throw std::logic_error("bad membership of " + table.name);
  }
  if (table.clientColumns)
    for (const auto& c : *table.clientColumns)
      if (!table.column(c)) throw std::logic_error("client column missing: " + c);
  for (const auto& c : table.redactedColumns)
    if (!table.column(c)) throw std::logic_error("redacted column missing: " + c);
  for (const auto& key : table.uniqueKeys)
    for (const auto& c : key)
      if (!table.column(c)) throw std::logic_error("unique key column missing: " + c);
  auto name = table.name;
  tables_[name] = std::move(table);
}

void Registry::addProcedure(const std::string& name, Procedure procedure) {
  if (!validIdentifier(name)) throw std::logic_error("bad procedure name " + name);
  procedures_[name] = std::move(procedure);
}

// Registers first, so a bad name throws before it can be marked as read-only.
void Registry::addReadProcedure(const std::string& name, Procedure procedure) {
  addProcedure(name, std::move(procedure));
  readOnly_.insert(name);
}

// Affects only what is registered when it runs, so it belongs after the features' registration.
// The loop continues from the iterator erase() returns, since the erased one is no longer valid.
void Registry::dropTestProcedures() {
  for (auto it = procedures_.begin(); it != procedures_.end();)
    it = it->first.rfind("dev_", 0) == 0 ? procedures_.erase(it) : std::next(it);
}

void Registry::addDataRoute(const std::string& path, DataRoute route) {
  dataRoutes_[path] = std::move(route);
}

void Registry::addServiceRoute(const std::string& path, ServiceRoute route, std::size_t maxBody) {
  static const char* reserved[] = {"/auth/", "/rest/",      "/realtime/",
                                   "/data/", "/downloads/", "/_dev/"};
  if (path.size() < 2 || path.front() != '/') throw std::logic_error("bad service path " + path);
  for (const char* r : reserved)
    if (path.rfind(r, 0) == 0) throw std::logic_error("reserved service path " + path);
  serviceRoutes_[path] = std::move(route);
  if (maxBody) bodyLimits_[path] = maxBody;
}

// A route can raise the cap but not lower it: with a gateway cap of 1000, a route's 500 still
// gives 1000.
std::size_t Registry::bodyLimit(const std::string& path, std::size_t gateway) const {
  auto it = bodyLimits_.find(path);
  return it == bodyLimits_.end() ? gateway : std::max(gateway, it->second);
}

// An exact match wins over any prefix. Prefixes are then tried in the map's sorted order, where a
// shorter one comes before a longer one that extends it: with "/a/" and "/a/b/" registered,
// "/a/b/c" goes to "/a/". Calling back() relies on addServiceRoute refusing empty paths.
const ServiceRoute* Registry::serviceRoute(const std::string& path) const {
  if (auto it = serviceRoutes_.find(path); it != serviceRoutes_.end()) return &it->second;
  for (const auto& [prefix, route] : serviceRoutes_)
    if (prefix.back() == '/' && path.size() > prefix.size() && path.rfind(prefix, 0) == 0)
      return &route;
  return nullptr;
}

Json ServiceRequest::json() const {
  return parseClientJson(body);
}

// The content type stays at its JSON default. dump() throws when a string in the body is not valid
// UTF-8.
ServiceResponse ServiceResponse::json(int status, const Json& body) {
  ServiceResponse r;
  r.status = status;
  r.body = body.dump();
  return r;
}

void Registry::addSeed(std::function<void(CallContext&)> seed) {
  seeds_.push_back(std::move(seed));
}

void Registry::addSweep(std::function<void(CallContext&)> sweep) {
  sweeps_.push_back(std::move(sweep));
}

void Registry::addStartup(std::function<void(CallContext&)> startup) {
  startups_.push_back(std::move(startup));
}

const Table* Registry::table(const std::string& name) const {
  auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : &it->second;
}
const Procedure* Registry::procedure(const std::string& name) const {
  auto it = procedures_.find(name);
  return it == procedures_.end() ? nullptr : &it->second;
}
const DataRoute* Registry::dataRoute(const std::string& path) const {
  auto it = dataRoutes_.find(path);
  return it == dataRoutes_.end() ? nullptr : &it->second;
}

CallContext::CallContext(Backend& backend, std::optional<std::string> userId)
    : backend_(backend), userId_(std::move(userId)) {}

const Registry& CallContext::registry() const {
  return backend_.registry();
}

const std::string& CallContext::baseUrl() const {
  return backend_.baseUrl();
}

void CallContext::log(const std::string& line) const {
  backend_.log(line);
}

// The returned reference points into this context and must not outlive it.
const std::string& CallContext::requireUser() const {
  if (!userId_) throw PgError("42501", "not_authenticated", 401);
  return *userId_;
}
Db& CallContext::db() {
  return backend_.db();
}
long long CallContext::nowMs() const {
  return backend_.nowMs();
}
std::string CallContext::nowIso() const {
  return backend_.nowIso();
}

namespace {
// An unknown table here is a mistake in the calling procedure, not in the client's input, hence
// logic_error and not PgError.
const Table& mustTable(Backend& b, const std::string& name) {
  const Table* t = b.registry().table(name);
  if (!t) throw std::logic_error("unknown table " + name);
  return *t;
}
}  // namespace

Json CallContext::select(const std::string& table, const Json& equals) {
  const Table& t = mustTable(backend_, table);
  return backend_.selectRows(t, Backend::equals(t, equals));
}
Json CallContext::selectWhere(const std::string& table, const std::string& conditionSql,
                              const std::vector<Json>& params, const std::string& orderSql) {
  return backend_.selectRows(mustTable(backend_, table), SqlWhere{conditionSql, params}, orderSql);
}
// The only row helper that hands the caller's id to the backend along with the row.
Json CallContext::insert(const std::string& table, const Json& row) {
  return backend_.insertRow(mustTable(backend_, table), row, userId_);
}
Json CallContext::update(const std::string& table, const Json& equals, const Json& patch) {
  const Table& t = mustTable(backend_, table);
  return backend_.updateRows(t, Backend::equals(t, equals), patch);
}
Json CallContext::remove(const std::string& table, const Json& equals) {
  const Table& t = mustTable(backend_, table);
  return backend_.deleteRows(t, Backend::equals(t, equals));
}

// The key allows one row per user and week. `figure` is moved into the third column, so the index
// has to take the name from there. The result is not registered yet: the caller passes it to
// addTable, which also checks both names.
Table keptWeeksTable(std::string name, std::string figure) {
  Table weeks;
  weeks.name = std::move(name);
  weeks.columns = {
      Column{"user_id", ColumnType::uuid, false, Column::Default::none, {}},
      Column{"week_day", ColumnType::integer, false, Column::Default::none, {}},
      Column{std::move(figure), ColumnType::integer, false, Column::Default::none, {}}};
  weeks.primaryKey = {"user_id", "week_day"};
  // A week's board read from the index alone, in the figure's order.
  weeks.indexes = {{"week_day", weeks.columns[2].name, "user_id"}};
  weeks.read = Access::nobody;
  weeks.write = Access::nobody;
  weeks.realtime = false;
  return weeks;
}

}  // namespace devbackend
