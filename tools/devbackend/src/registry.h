#pragma once
// What the dev backend serves: tables (stored in SQLite), remote procedures written in C++ and
// data API documents. Features add theirs in a `register...` function listed in features.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace devbackend {

using Json = nlohmann::json;
class Db;
class Backend;
class Registry;

// A Postgres-style failure: SQLSTATE code, message, details, hint and the HTTP status PostgREST
// would answer with.
struct PgError : std::runtime_error {
  std::string code, details, hint;
  int status;
  PgError(std::string code_, const std::string& message, int status_ = 400,
          std::string details_ = {}, std::string hint_ = {})
      : std::runtime_error(message),
        code(std::move(code_)),
        details(std::move(details_)),
        hint(std::move(hint_)),
        status(status_) {}
  Json toJson() const;
};

// `raise exception 'code'` of a procedure: SQLSTATE P0001.
[[noreturn]] void raise(const std::string& message);

// The widest whole number a client's JSON carries exactly (2^53 - 1): every integer a procedure
// receives lies within it, so that a parameter times a few thousand still fits.
inline constexpr long long kMaxClientInteger = 9007199254740991LL;

// An integer parameter of a procedure, read once and bounded before any arithmetic: absent or
// null gives `fallback`; a whole number within [min, max] gives itself; anything else (a
// fraction, a text, a value out of range) raises `code`.
long long boundedInt(const Json& params, const char* key, long long min, long long max,
                     long long fallback, const std::string& code);
// The same for a parameter without a default: none when absent or null.
std::optional<long long> optBoundedInt(const Json& params, const char* key, long long min,
                                       long long max, const std::string& code);

// A text field of a client's row or parameters: empty when missing, null or of another kind, so
// that a rule reading it raises its own message rather than failing on the kind.
inline std::string textField(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// a + b, held at the ends of the range instead of overflowing: sums over stored rows.
inline long long addSaturated(long long a, long long b) {
  long long r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

enum class ColumnType { text, integer, real, boolean, json, timestamp, uuid };

struct Column {
  std::string name;
  ColumnType type = ColumnType::text;
  bool nullable = true;
  // Filled on insert when the row has no value: a fixed JSON value, or generated.
  enum class Default { none, value, uuid, now, autoincrement } defaultKind = Default::none;
  Json defaultValue;
  // A JSON column's bounds on what a client writes (its text's bytes, its nesting); 0 takes the
  // ones every JSON column has. Every reader of the row is served what is stored.
  std::size_t maxClientBytes = 0;
  std::size_t maxClientDepth = 0;
};

// Who may do what with a table's rows. `owner` limits rows to those whose owner column equals
// the caller's user id; `member` to those whose group column names a group the caller belongs
// to (a row of the membership table with that group and the caller's user id).
enum class Access { nobody, anyone, authenticated, owner, member };

struct Membership {
  std::string groupColumn;        // in the guarded table
  std::string table;              // the membership table
  std::string memberGroupColumn;  // its group column
  std::string memberUserColumn = "user_id";
  // A membership row whose column holds this value (a removed member) counts nowhere.
  std::string memberExcludeColumn, memberExcludeValue;
  // The caller's own rows of the guarded table stay readable without a membership (so a removed
  // member still learns of the removal).
  std::string ownRowColumn;
};

class CallContext;

struct Table {
  std::string name;
  std::vector<Column> columns;
  std::vector<std::string> primaryKey;
  // Secondary indexes, each a list of columns: what the procedures look rows up by.
  std::vector<std::vector<std::string>> indexes;
  // Unique indexes besides the primary key: with it, the only targets of an upsert's conflict.
  std::vector<std::vector<std::string>> uniqueKeys;
  Access read = Access::owner;
  Access write = Access::owner;
  std::string ownerColumn = "user_id";
  Membership membership;  // for Access::member
  bool realtime = true;
  // The only columns an owner may write through the table; none means every column. The others
  // change only through their procedures.
  std::optional<std::set<std::string>> clientColumns;
  // Rows made and removed only by the server's procedures (a sign-up makes a profile): a client
  // updates its own rows, never inserts, upserts or deletes one.
  bool rowsByProcedures = false;
  // The row as `viewer` may read it (a read or a realtime push); none leaves rows as stored.
  std::function<Json(Db&, const Json& row, const std::optional<std::string>& viewer)> redact;
  // Columns `redact` may hide; a client never filters or orders by them.
  std::set<std::string> redactedColumns;
  // The table's row checks (a trigger of the hosted database): run for each row a client inserts
  // or upserts, before it is stored, with the row as it will be written and the stored row it
  // replaces (null for a new one); raise() refuses the write.
  std::function<void(CallContext&, const Json& row, const Json& replaced)> checkWrite;
  // Runs once a request through the table has changed the caller's rows, in its transaction:
  // what follows from her rows (a ledger) follows the write itself, so that a read after it
  // finds nothing left to bring up to date.
  std::function<void(CallContext&, const std::string& userId)> afterWrite;

  const Column* column(const std::string& n) const;
};

// Everything a procedure may use: the caller, the clock and row helpers that keep realtime and
// the access rules in step. SQL through db() must bind every value.
class CallContext {
 public:
  CallContext(Backend& backend, std::optional<std::string> userId);
  const std::optional<std::string>& userId() const { return userId_; }
  // For work a reply does after its route returned (the end of a streamed reply).
  Backend& backend() const { return backend_; }
  const Registry& registry() const;
  // The caller's id, or a raise of "not_authenticated" (SQLSTATE 42501).
  const std::string& requireUser() const;
  Db& db();
  // Server time (includes the test clock offset).
  long long nowMs() const;
  std::string nowIso() const;
  // "http://127.0.0.1:<port>" of this server, for addresses in replies (figures).
  const std::string& baseUrl() const;
  // A line in the server's log (what a hosted service would send or print).
  void log(const std::string& line) const;

  // Row helpers without access checks (procedures are SECURITY DEFINER): filters are
  // column → value equalities.
  Json select(const std::string& table, const Json& equals = Json::object());
  // Rows matching a fixed SQL condition whose values are all bound ("?"), in the given order.
  Json selectWhere(const std::string& table, const std::string& conditionSql,
                   const std::vector<Json>& params, const std::string& orderSql = {});
  Json insert(const std::string& table, const Json& row);
  Json update(const std::string& table, const Json& equals, const Json& patch);
  Json remove(const std::string& table, const Json& equals);

 private:
  Backend& backend_;
  std::optional<std::string> userId_;
};

using Procedure = std::function<Json(CallContext&, const Json& params)>;

// A data API document; query parameters decoded.
using DataRoute = std::function<Json(CallContext&, const std::map<std::string, std::string>&)>;

// A stand-in for another service of the product, served at a path or under a path prefix of its
// own with any content type. The context's user is the verified bearer (none when missing or
// refused).
struct ServiceRequest {
  std::string method;
  std::string path;  // the whole path, prefix included
  std::vector<std::pair<std::string, std::string>> query;
  std::string body;
  bool hasBearer = false;
  std::map<std::string, std::string> headers;  // lower-case names
  // The body read by the gateway's guarded reader: a discarded value for text that is not JSON
  // or nests too deep.
  Json json() const;
  // The header's value, empty when absent.
  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};
// One piece of a reply written over time: sent `delayMs` after the piece before it.
struct StreamPiece {
  int delayMs = 0;
  std::string bytes;
};
struct ServiceResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // A streamed reply (an event stream): `body` goes out first, then each piece at its time, and
  // the reply ends after the last. `onEnd` runs once, with the number of pieces written: just
  // before the last piece is written (all of them), or as soon as the client hangs up before it.
  bool streamed = false;
  std::vector<StreamPiece> stream;
  std::function<void(std::size_t written)> onEnd;
  static ServiceResponse json(int status, const Json& body);
};
using ServiceRoute = std::function<ServiceResponse(CallContext&, const ServiceRequest&)>;

// A table of one kept figure per student and week (the week's first day), which the server keeps
// beside the rows it sums and no client reads or writes.
Table keptWeeksTable(std::string name, std::string figure);

class Registry {
 public:
  // Names must be lower-case identifiers; anything else is a programming error.
  void addTable(Table table);
  void addProcedure(const std::string& name, Procedure procedure);
  // A procedure that reads (a board, a dashboard) and touches no state of the server's beside its
  // database connection's caches: it may run on a reading connection, on a thread of its own.
  // A call of it that writes after all (a first standing) is run again by the writer.
  void addReadProcedure(const std::string& name, Procedure procedure);
  bool readsOnly(const std::string& name) const { return readOnly_.count(name) > 0; }
  void addDataRoute(const std::string& path, DataRoute route);
  // An exact path such as "/ai/questions/analyze", or a prefix ending in "/" that serves every
  // path below it; never one of the backend's own paths. A route may answer with a streamed
  // reply (ServiceResponse::streamed), written over time on the server loop. `maxBody` raises
  // the gateway's cap on a request body for this route (0: the gateway's own).
  void addServiceRoute(const std::string& path, ServiceRoute route, std::size_t maxBody = 0);
  // Rows inserted once, after the tables exist, without realtime events.
  void addSeed(std::function<void(CallContext&)> seed);
  // Work the server runs every second without a caller (a scheduled job of the hosted
  // backend); its changes reach realtime like any other.
  void addSweep(std::function<void(CallContext&)> sweep);
  // Work run at every start, after the seeds and before the first request: tables derived from
  // what the server holds in memory, and rows older databases lack.
  void addStartup(std::function<void(CallContext&)> startup);

  const Table* table(const std::string& name) const;
  const Procedure* procedure(const std::string& name) const;
  const DataRoute* dataRoute(const std::string& path) const;
  // The exact route of `path`, else the route whose prefix begins it.
  const ServiceRoute* serviceRoute(const std::string& path) const;
  // The cap a route raised for its request bodies, or `gateway` for every other path.
  std::size_t bodyLimit(const std::string& path, std::size_t gateway) const;
  // Drops every "dev_" procedure: the test switches answer only on a server started with
  // --test-hooks, wherever a feature registers them.
  void dropTestProcedures();
  const std::map<std::string, Procedure>& procedures() const { return procedures_; }
  const std::map<std::string, ServiceRoute>& serviceRoutes() const { return serviceRoutes_; }
  const std::map<std::string, Table>& tables() const { return tables_; }
  const std::vector<std::function<void(CallContext&)>>& seeds() const { return seeds_; }
  const std::vector<std::function<void(CallContext&)>>& sweeps() const { return sweeps_; }
  const std::vector<std::function<void(CallContext&)>>& startups() const { return startups_; }

  static bool validIdentifier(const std::string& name);

 private:
  std::map<std::string, Table> tables_;
  std::map<std::string, Procedure> procedures_;
  std::set<std::string> readOnly_;
  std::map<std::string, DataRoute> dataRoutes_;
  std::map<std::string, ServiceRoute> serviceRoutes_;
  std::map<std::string, std::size_t> bodyLimits_;
  std::vector<std::function<void(CallContext&)>> seeds_;
  std::vector<std::function<void(CallContext&)>> sweeps_;
  std::vector<std::function<void(CallContext&)>> startups_;
};

// Every feature's registration; listed in features.cpp.
void registerFeatures(Registry& registry);
// Tables and procedures that only the client's own tests use (enabled with --test-hooks).
void registerTestFixtures(Registry& registry);
// The mock-exam engine's switches (stalls, closing a room), beside the engine they drive.
void registerSimulationTestSwitches(Registry& registry);
// The AI stand-in's pace switch, under --test-hooks.
void registerAiTutorTestSwitches(Registry& registry);

}  // namespace devbackend
