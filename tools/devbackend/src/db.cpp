#include "db.h"

#include <glib.h>

#include <algorithm>

namespace devbackend {

namespace {
constexpr std::size_t kMaxNotedRows = 200'000;
// A logged table's rows kept in its log at most (the oldest commits go first), and the rows a
// cache is handed one by one at most: past either it reads what it keeps anew.
constexpr std::size_t kMaxLoggedRows = 200'000;
constexpr std::size_t kMaxFollowedRows = 20'000;

// iso_ms(text): the instant of an ISO 8601 text in ms, read as the server's procedures read it
// (GLib, an offset required), or null; for triggers that keep totals by the instant of a row.
void dbIsoMs(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT) return sqlite3_result_null(context);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  GDateTime* dt = text ? g_date_time_new_from_iso8601(text, nullptr) : nullptr;
  if (!dt) return sqlite3_result_null(context);
  const long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  sqlite3_result_int64(context, ms);
}
}  // namespace

void Db::open(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw SqlError(SQLITE_CANTOPEN, msg);
  }
  sqlite3_busy_timeout(db_, 2000);
  sqlite3_create_function_v2(db_, "iso_ms", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             &dbIsoMs, nullptr, nullptr, nullptr);
}

void Db::setUp(const char* pragmas) {
  // A file that opens but is no database fails here, and a constructor that throws runs no
  // destructor: the connection is closed before the error goes on.
  try {
    exec(pragmas);
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Db::Db(const std::string& path) {
  open(path);
  // A page cache that holds the statistics indexes of a long history (the default is 2 MB). A
  // REPLACE's removal of the row it displaces runs that table's delete triggers too, so that
  // totals kept by triggers never count the displaced row.
  setUp(
      "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536; "
      "PRAGMA recursive_triggers=ON;");
  sqlite3_update_hook(db_, &Db::onUpdate, this);
  sqlite3_commit_hook(db_, &Db::onCommit, this);
  sqlite3_rollback_hook(db_, &Db::onRollback, this);
  feed_ = std::make_shared<Feed>();
}

Db::Db(const std::string& path, Db& writer) : writer_(&writer) {
  open(path);
  // Nothing is written through it: a write fails here and is run again by the writer.
  setUp("PRAGMA query_only=ON; PRAGMA cache_size=-65536;");
  feed_ = writer.feed_;
  std::lock_guard<std::mutex> hold(feed_->lock);
  feed_->readers.push_back(this);
}

void Db::note(NotedTables& into, const std::string& table, const Noted& rows) {
  Noted& n = into[table];
  if (n.all) return;
  if (rows.all || n.rowids.size() + rows.rowids.size() > kMaxNotedRows) {
    n.all = true;
    n.rowids.clear();
    return;
  }
  n.rowids.insert(rows.rowids.begin(), rows.rowids.end());
}

void Db::publish() {
  if (committed_.empty() || !sqlite3_get_autocommit(db_)) return;
  NotedTables rows = std::move(committed_);
  committed_.clear();
  std::lock_guard<std::mutex> hold(feed_->lock);
  for (Db* reader : feed_->readers)
    for (const auto& [table, noted] : rows) note(reader->inbox_, table, noted);
  bool counted = false;
  for (const auto& table : logged_) {
    auto it = rows.find(table);
    if (it == rows.end() || (!it->second.all && it->second.rowids.empty())) continue;
    if (!counted) ++feed_->seq;
    counted = true;
    auto& log = feed_->logs[table];
    std::size_t& held = feed_->loggedRows[table];
    log.push_back(Log{feed_->seq, it->second});
    held += it->second.all ? 1 : it->second.rowids.size();
    while (held > kMaxLoggedRows && log.size() > 1) {
      held -= log.front().rows.all ? 1 : log.front().rows.rowids.size();
      feed_->trimmedTo[table] = log.front().seq;
      log.pop_front();
    }
  }
}

void Db::logChanges(const std::string& table) {
  logged_.insert(table);
}

std::uint64_t Db::seen() {
  if (readOnly()) return seen_;
  std::lock_guard<std::mutex> hold(feed_->lock);
  return feed_->seq;
}

Db::Changed Db::loggedSince(const std::string& table, std::uint64_t after, std::uint64_t upTo) {
  Changed out;
  if (upTo <= after) return out;
  std::lock_guard<std::mutex> hold(feed_->lock);
  const auto trimmed = feed_->trimmedTo.find(table);
  if (trimmed != feed_->trimmedTo.end() && after < trimmed->second) {
    out.all = true;
    return out;
  }
  const auto log = feed_->logs.find(table);
  if (log == feed_->logs.end()) return out;
  auto from = std::upper_bound(log->second.begin(), log->second.end(), after,
                               [](std::uint64_t seq, const Log& l) { return seq < l.seq; });
  std::unordered_set<long long> rowids;
  for (auto it = from; it != log->second.end() && it->seq <= upTo; ++it) {
    if (it->rows.all || rowids.size() + it->rows.rowids.size() > kMaxFollowedRows) {
      out.all = true;
      return out;
    }
    rowids.insert(it->rows.rowids.begin(), it->rows.rowids.end());
  }
  out.rowids.assign(rowids.begin(), rowids.end());
  std::sort(out.rowids.begin(), out.rowids.end());
  return out;
}

void Db::catchUp() {
  NotedTables rows;
  {
    std::lock_guard<std::mutex> hold(feed_->lock);
    rows.swap(inbox_);
    seen_ = feed_->seq;
  }
  // Only the tables this connection keeps in memory: another one is read whole on its first
  // take, after this point.
  for (auto& [table, noted] : rows) {
    auto it = watches_.find(table);
    if (it == watches_.end() || it->second.all) continue;
    Watch& w = it->second;
    if (noted.all || w.changed.size() + noted.rowids.size() >= kMaxNotedRows) {
      w.all = true;
      w.changed.clear();
    } else {
      w.changed.insert(noted.rowids.begin(), noted.rowids.end());
    }
  }
}

SqlError Db::failure(int rc) {
  if ((rc & 0xff) == SQLITE_READONLY) writeRefused_ = true;
  return SqlError(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

void Db::onUpdate(void* self, int, const char*, const char* table, sqlite3_int64 rowid) {
  Db* db = static_cast<Db*>(self);
  if (db->feed_ && (!db->feed_->readers.empty() || db->logged_.count(table))) {
    Noted& n = db->writing_[table];
    if (!n.all) {
      if (n.rowids.size() >= kMaxNotedRows) {
        n.all = true;
        n.rowids.clear();
      } else {
        n.rowids.insert(rowid);
      }
    }
  }
  auto& watches = db->watches_;
  if (watches.empty()) return;
  auto it = watches.find(table);
  if (it == watches.end() || it->second.all) return;
  // A table written far more than it is read: its cache reads it whole next time.
  if (it->second.changed.size() >= kMaxNotedRows) {
    it->second.all = true;
    it->second.changed.clear();
    return;
  }
  it->second.changed.insert(rowid);
}

int Db::onCommit(void* self) {
  Db* db = static_cast<Db*>(self);
  for (auto& [table, w] : db->watches_) {
    w.taken.clear();
    w.allTaken = false;
  }
  // Handed on once the commit is done (publish), not here: a reader told now could read the
  // rows before they are there to read.
  for (const auto& [table, noted] : db->writing_) note(db->committed_, table, noted);
  db->writing_.clear();
  return 0;
}

void Db::onRollback(void* self) {
  static_cast<Db*>(self)->writing_.clear();
  for (auto& [table, w] : static_cast<Db*>(self)->watches_) {
    w.changed.insert(w.taken.begin(), w.taken.end());
    w.taken.clear();
    if (w.allTaken) w.all = true;
    w.allTaken = false;
  }
}

Db::Changed Db::takeChanged(const std::string& table) {
  Watch& w = watches_[table];
  Changed out;
  out.all = w.all;
  if (w.all) {
    w.all = false;
    // A reading connection writes nothing that could roll back under its caches.
    w.allTaken = !readOnly();
    w.changed.clear();
  } else {
    out.rowids.assign(w.changed.begin(), w.changed.end());
    if (!readOnly()) w.taken.insert(w.changed.begin(), w.changed.end());
    w.changed.clear();
  }
  return out;
}

Db::~Db() {
  if (writer_) {
    std::lock_guard<std::mutex> hold(feed_->lock);
    auto& readers = feed_->readers;
    readers.erase(std::remove(readers.begin(), readers.end(), this), readers.end());
  }
  sqlite3_close(db_);
}

void Db::exec(const std::string& sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : "sqlite error";
    sqlite3_free(err);
    if ((rc & 0xff) == SQLITE_READONLY) writeRefused_ = true;
    throw SqlError(sqlite3_errcode(db_), msg);
  }
  publish();
}

sqlite3_stmt* Db::prepare(const std::string& sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* st = nullptr;
  if (const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr); rc != SQLITE_OK) {
    if ((rc & 0xff) == SQLITE_READONLY) writeRefused_ = true;
    throw SqlError(sqlite3_errcode(db_), sqlite3_errmsg(db_));
  }
  try {
    for (size_t i = 0; i < params.size(); ++i) {
      const auto& p = params[i];
      int idx = static_cast<int>(i + 1);
      if (p.is_null()) {
        sqlite3_bind_null(st, idx);
      } else if (p.is_boolean()) {
        sqlite3_bind_int64(st, idx, p.get<bool>() ? 1 : 0);
      } else if (p.is_number_integer()) {
        sqlite3_bind_int64(st, idx, p.get<long long>());
      } else if (p.is_number()) {
        sqlite3_bind_double(st, idx, p.get<double>());
      } else if (p.is_string()) {
        const auto& s = p.get_ref<const std::string&>();
        sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      } else {
        std::string s = p.dump();
        sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
  } catch (...) {
    sqlite3_finalize(st);
    throw;
  }
  return st;
}

namespace {
struct Finalize {
  sqlite3_stmt* s;
  ~Finalize() { sqlite3_finalize(s); }
};
}  // namespace

void Db::each(const std::string& sql, const std::vector<SqlValue>& params,
              const std::function<void(const Row&)>& onRow) {
  sqlite3_stmt* st = prepare(sql, params);
  Finalize fin{st};
  const Row row(st);
  for (;;) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw failure(rc);
    onRow(row);
  }
  publish();
}

std::vector<std::vector<SqlValue>> Db::query(const std::string& sql,
                                             const std::vector<SqlValue>& params,
                                             std::vector<std::string>* columnNames) {
  sqlite3_stmt* st = prepare(sql, params);
  Finalize fin{st};
  std::vector<std::vector<SqlValue>> rows;
  int cols = sqlite3_column_count(st);
  if (columnNames) {
    columnNames->clear();
    for (int c = 0; c < cols; ++c) columnNames->push_back(sqlite3_column_name(st, c));
  }
  for (;;) {
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw failure(rc);
    std::vector<SqlValue> row;
    row.reserve(cols);
    for (int c = 0; c < cols; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<long long>(sqlite3_column_int64(st, c)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(st, c));
          break;
        case SQLITE_NULL:
          row.emplace_back(nullptr);
          break;
        default: {
          auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          row.emplace_back(std::string(t ? t : "", sqlite3_column_bytes(st, c)));
        }
      }
    }
    rows.push_back(std::move(row));
  }
  // The statement is finalized first: an autocommit write is done only then.
  sqlite3_reset(st);
  publish();
  return rows;
}

Db::Transaction::Transaction(Db& db) : db_(db) {
  // A reading connection runs its whole call in the read transaction its pool opened.
  if (db_.readOnly()) {
    done_ = true;
    return;
  }
  db_.exec("BEGIN IMMEDIATE");
}
Db::Transaction::~Transaction() {
  if (!done_) {
    try {
      db_.exec("ROLLBACK");
    } catch (...) {
    }
  }
}
void Db::Transaction::commit() {
  if (db_.readOnly()) return;
  db_.exec("COMMIT");
  done_ = true;
}

}  // namespace devbackend
