#pragma once
// The dev backend's state: database, registry, clock, signing secret and change fan-out.

#include <atomic>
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
  // Reading connections beside the one writer (a database file only): the reads they may serve
  // run on them, each on a thread of its own. 0 serves every request on the server loop.
  int readConnections = 4;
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
  // The writer, or on a thread of the read pool its reading connection.
  Db& db() { return readerDb_ ? *readerDb_ : *db_; }
  Db& writerDb() { return *db_; }
  // Set by a read pool thread for the calls it runs.
  static void setThreadReader(Db* db) { readerDb_ = db; }
  static bool onReaderThread() { return readerDb_ != nullptr; }
  const Registry& registry() const { return registry_; }
  const std::string& jwtSecret() const { return jwtSecret_; }

  long long nowMs() const;
  std::string nowIso() const;
  static std::string isoFromMs(long long ms);
  // The same instant to the whole second ("...T12:00:00Z"), as the study cycle's rows give it.
  static std::string isoSecondsFromMs(long long ms);
  // Milliseconds of an ISO 8601 instant; none when the text is not one.
  static std::optional<long long> msFromIso(const std::string& text);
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
  // Read by the read pool's threads too.
  std::atomic<long long> clockOffsetMs_{0};
  std::atomic<long long> frozenMs_{kNotFrozen};
  static constexpr long long kNotFrozen = INT64_MIN;
  static inline thread_local Db* readerDb_ = nullptr;
  std::string baseUrl_;
  bool suppressEvents_ = false;
  int unitDepth_ = 0;
  std::vector<ChangeEvent> pending_;
  std::function<void(const ChangeEvent&)> changeListener_;
};

std::string quoteIdent(const std::string& name);

}  // namespace devbackend
