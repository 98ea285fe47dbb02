#pragma once
// Thin SQLite wrapper: prepared statements with bound values only.

#include <sqlite3.h>

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace devbackend {

using Json = nlohmann::json;

struct SqlError : std::runtime_error {
  int code;
  SqlError(int c, const std::string& m) : std::runtime_error(m), code(c) {}
};

// A bound value: null, integer, real or text.
using SqlValue = Json;

class Db {
 public:
  explicit Db(const std::string& path);
  // A connection that only reads the database `writer` writes (WAL lets it read beside the
  // writer): its caches (kept) learn of the rows the writer commits through catchUp().
  Db(const std::string& path, Db& writer);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void exec(const std::string& sql);
  // Runs one statement; rows come back as arrays of column values (JSON null/int/real/text).
  std::vector<std::vector<SqlValue>> query(const std::string& sql,
                                           const std::vector<SqlValue>& params = {},
                                           std::vector<std::string>* columnNames = nullptr);
  // A row of each(), read in place: valid during its callback only.
  class Row {
   public:
    explicit Row(sqlite3_stmt* st) : st_(st) {}
    bool isInteger(int c) const { return sqlite3_column_type(st_, c) == SQLITE_INTEGER; }
    bool isText(int c) const { return sqlite3_column_type(st_, c) == SQLITE_TEXT; }
    long long integer(int c) const { return sqlite3_column_int64(st_, c); }
    std::string_view text(int c) const {
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
      return t ? std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(st_, c)))
               : std::string_view();
    }

   private:
    sqlite3_stmt* st_;
  };
  // Runs one statement and hands each row to `onRow` without copying its cells: for reads over
  // a whole large table (a board of every student).
  void each(const std::string& sql, const std::vector<SqlValue>& params,
            const std::function<void(const Row&)>& onRow);
  int changes() const { return sqlite3_changes(db_); }

  // Row changes, for a cache of a table kept in memory beside it. The first take of a table
  // asks for all of it; later ones hand over the rowids inserted, updated or deleted since the
  // last. Rows handed over in a transaction that rolls back are handed over again (the cache
  // read them as that transaction saw them), and so is the whole table after a whole read. A
  // REPLACE's removal of the row it displaces is not reported by SQLite: a cache finds that row
  // by its key.
  struct Changed {
    bool all = false;
    std::vector<long long> rowids;
  };
  Changed takeChanged(const std::string& table);
  // A value kept with this connection (a cache of its tables), made on first use.
  template <typename T>
  T& kept(const std::string& key) {
    std::any& slot = kept_[key];
    if (!slot.has_value()) slot = std::make_shared<T>();
    return *std::any_cast<std::shared_ptr<T>&>(slot);
  }
  long long lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

  // A value shared by a writer and all its reading connections (one cache for all), made on
  // first use. It guards itself: any of their threads may use it at once.
  template <typename T>
  T& shared(const std::string& key) {
    std::lock_guard<std::mutex> hold(feed_->lock);
    std::shared_ptr<void>& slot = feed_->shared[key];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // The writer keeps a log of the rows each commit writes to `table`, numbered, for a shared
  // cache to follow from any connection (called on the writer).
  void logChanges(const std::string& table);
  // The commits this connection's reads surely see: on a reading connection those published
  // before its read transaction began, on the writer all of them.
  std::uint64_t seen();
  // The rows of `table` written by the commits after `after` up to `upTo` (`all` when the log no
  // longer holds them all, or they are too many to follow one by one).
  Changed loggedSince(const std::string& table, std::uint64_t after, std::uint64_t upTo);
  // Whether this connection's open transaction wrote `table` (rows not committed yet).
  bool writing(const std::string& table) const {
    auto it = writing_.find(table);
    return it != writing_.end() && (it->second.all || !it->second.rowids.empty());
  }

  // A reading connection: hands the rows the writer committed since the last call to this
  // connection's takeChanged. Called before its read transaction begins, so that every row it
  // hands over is seen by that transaction.
  void catchUp();
  bool readOnly() const { return writer_ != nullptr; }
  // Whether a statement of this reading connection tried to write since the last clear.
  bool writeRefused() const { return writeRefused_; }
  void clearWriteRefused() { writeRefused_ = false; }

  // RAII transaction; rolls back unless committed.
  class Transaction {
   public:
    explicit Transaction(Db& db);
    ~Transaction();
    void commit();

   private:
    Db& db_;
    bool done_ = false;
  };

 private:
  sqlite3_stmt* prepare(const std::string& sql, const std::vector<SqlValue>& params);
  struct Watch {
    bool all = true, allTaken = false;
    std::unordered_set<long long> changed, taken;
  };
  static void onUpdate(void* self, int op, const char* database, const char* table,
                       sqlite3_int64 rowid);
  static int onCommit(void* self);
  static void onRollback(void* self);
  void open(const std::string& path);
  // Runs the connection's pragmas; on a failure the connection is closed and the error goes on.
  void setUp(const char* pragmas);
  // Hands the rows of the transaction that just committed to the reading connections.
  void publish();
  SqlError failure(int rc);
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Watch> watches_;
  std::unordered_map<std::string, std::any> kept_;

  // Rows written, by table, for the reading connections: `all` once there are too many.
  struct Noted {
    bool all = false;
    std::unordered_set<long long> rowids;
  };
  using NotedTables = std::unordered_map<std::string, Noted>;
  static void note(NotedTables& into, const std::string& table, const Noted& rows);
  // The writer's side: the open transaction's rows, and those committed but not yet handed on.
  NotedTables writing_, committed_;
  struct Log {
    std::uint64_t seq;
    Noted rows;
  };
  struct Feed {
    std::mutex lock;
    std::vector<Db*> readers;
    std::unordered_map<std::string, std::shared_ptr<void>> shared;
    std::uint64_t seq = 0;  // commits logged so far
    std::unordered_map<std::string, std::deque<Log>> logs;
    std::unordered_map<std::string, std::size_t> loggedRows;
    std::unordered_map<std::string, std::uint64_t> trimmedTo;  // logs hold nothing up to it
  };
  std::shared_ptr<Feed> feed_;
  // A reader's side: what the writer handed over (under the feed's lock) and its writer.
  NotedTables inbox_;
  std::uint64_t seen_ = 0;
  Db* writer_ = nullptr;
  std::unordered_set<std::string> logged_;  // the writer's logged tables
  bool writeRefused_ = false;
};

}  // namespace devbackend
