#pragma once
// The dev backend's state: database, registry, clock, signing secret and change fan-out.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db.h"
#include "registry.h"

namespace devbackend {

struct Options {
  std::string host = "127.0.0.1";
  int port = 54321;  // 0 picks a free port
  std::string dbPath = ":memory:";
  std::string publishableKey = "dev-publishable-key";
  int accessTokenTtlSeconds = 3600;
  bool testHooks = false;
  bool quiet = false;
  // New e-mail accounts wait for the link of their confirmation mail before they can sign in.
  bool confirmEmail = false;
  // Tests: the clock reads this instant (epoch ms) when the backend is made, seeds included.
  std::optional<long long> clockStartMs;
  // Connections held open at once; 0 takes what the process's descriptor limit leaves room for.
  int maxConnections = 0;
};

// One SQL condition with its bound values.
struct SqlWhere {
  std::string sql = "1";
  std::vector<Json> params;
};

struct ChangeEvent {
  std::string table;
  std::string type;  // INSERT, UPDATE, DELETE
  Json newRow;       // {} for DELETE
  Json oldRow;       // {} for INSERT
  std::string commitTimestamp;
};

class Backend {
 public:
  Backend(Options options, Registry registry);
  ~Backend();

  const Options& options() const { return options_; }
  Db& db() { return *db_; }
  const Registry& registry() const { return registry_; }
  const std::string& jwtSecret() const { return jwtSecret_; }

  long long nowMs() const;
  std::string nowIso() const;
  static std::string isoFromMs(long long ms);
  void advanceClock(long long ms) { clockOffsetMs_ += ms; }
  // Test hook: holds the clock still (advances still apply), so requests share one millisecond.
  void freezeClock(bool on);
  // "http://127.0.0.1:<port>", known once the server is bound.
  const std::string& baseUrl() const { return baseUrl_; }
  void setBaseUrl(std::string url) { baseUrl_ = std::move(url); }

  // Storage form <-> JSON form of one column value; throws PgError 22P02 on a bad value.
  static Json toStorage(const Column& column, const Json& value);
  static Json fromStorage(const Column& column, const Json& stored);
  // Parses a URL text into the column's type (integers, booleans...).
  static Json parseText(const Column& column, const std::string& text);

  // Row operations (no access checks: the caller adds the owner condition). Each emits realtime
  // changes for the rows it touched and returns them in JSON form.
  Json selectRows(const Table& table, const SqlWhere& where, const std::string& orderSql = {},
                  std::optional<long long> limit = {}, long long offset = 0);
  long long countRows(const Table& table, const SqlWhere& where);
  Json insertRow(const Table& table, const Json& row, const std::optional<std::string>& userId);
  Json updateRows(const Table& table, const SqlWhere& where, const Json& patch);
  Json deleteRows(const Table& table, const SqlWhere& where);
  // Equality condition over JSON-form values.
  static SqlWhere equals(const Table& table, const Json& columnValues);

  void setChangeListener(std::function<void(const ChangeEvent&)> listener) {
    changeListener_ = std::move(listener);
  }
  void suppressEvents(bool on) { suppressEvents_ = on; }

  // One write unit: a transaction whose change events go out only after it commits.
  class Unit {
   public:
    explicit Unit(Backend& backend);
    ~Unit();
    void commit();

   private:
    Backend& backend_;
    Db::Transaction tx_;
    bool committed_ = false;
  };

  void log(const std::string& line) const;

 private:
  void createSchema();
  Json rowFromStorage(const Table& table, const std::vector<std::string>& names,
                      const std::vector<Json>& values, size_t skip = 0) const;
  void emit(const Table& table, const std::string& type, const Json& newRow, const Json& oldRow);

  Options options_;
  Registry registry_;
  std::unique_ptr<Db> db_;
  std::string jwtSecret_;
  long long clockOffsetMs_ = 0;
  std::optional<long long> frozenMs_;
  std::string baseUrl_;
  bool suppressEvents_ = false;
  int unitDepth_ = 0;
  std::vector<ChangeEvent> pending_;
  std::function<void(const ChangeEvent&)> changeListener_;
};

std::string quoteIdent(const std::string& name);

}  // namespace devbackend
