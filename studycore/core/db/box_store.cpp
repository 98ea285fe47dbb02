/*
 * Keeps key/value boxes, each in an SQLite file of its own inside one folder. BoxStore needs init
 * before openBox, and then hands out one shared open Box per name. A Box passes values through the
 * codec on the way in and out and does its writes inside a transaction that rolls back if anything
 * throws. Values that fail to decode are logged and left out of reads, while the row itself stays.
 * After close, reads and writes on that Box throw; openBox then gives a new one.
 */
#include "core/db/box_store.h"

#include <fcntl.h>
#include <glib.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/log/log.h"

namespace pexaro {

namespace {

// Owns one prepared statement and finalizes it on every way out of a scope. A failed prepare
// leaves s_ null, so the throw from the constructor leaks nothing.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) {
      throw BoxStoreException(std::string("prepare failed: ") + sqlite3_errmsg(db));
    }
  }
  ~Stmt() { sqlite3_finalize(s_); }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

void check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw BoxStoreException(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

// One transaction around a group of statements; rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {
    // Takes the write lock at once, so waiting for another writer happens here and not halfway
    // through the statements.
    check(db_, sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
  }
  void commit() {
    check(db_, sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), "commit");
    // Set only after COMMIT succeeds; a failed commit still ends in the destructor's rollback.
    done_ = true;
  }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// SQLite reports a side file it could not grow (the shared-memory index of a store that exists)
// as an I/O error without the system's errno; a folder with next to no free space is that cause.
bool nearlyFull(const std::filesystem::path& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return false;
  const unsigned long long blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  // Below 1 MiB counts as nearly full: with 4096-byte units, 255 free blocks qualify and 256 do
  // not.
  return blocks * fs.f_frsize < (1u << 20);
}

}  // namespace

Box::Box(std::string name, std::filesystem::path file, const BoxCodec& codec)
    : name_(std::move(name)), file_(std::move(file)), codec_(codec) {
  // Boxes hold chats and study data: readable by the user alone. SQLite gives its WAL and
  // shared-memory files the mode of the main file, so creating that one 0600 covers all three.
  int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // The mode given to open applies only to a new file, so fchmod narrows one that already exists.
  // A failed open is left for sqlite3_open_v2 to report.
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  for (const char* suffix : {"-wal", "-shm"}) ::chmod((file_.string() + suffix).c_str(), 0600);
  // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use one Box at
  // once.
  int rc =
      sqlite3_open_v2(file_.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) failOpen(rc);
  // SQLite puts off reading the file until the first statements, so a damaged file can pass the
  // open above and show up only here.
  try {
    sqlite3_busy_timeout(db_, 2000);
    exec("PRAGMA journal_mode=WAL");
    // FULL: a commit is on disk (WAL synced) before the write reports success.
    exec("PRAGMA synchronous=FULL");
    exec(
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)"
        " WITHOUT ROWID");
  } catch (const BoxStoreException&) {
    failOpen(sqlite3_extended_errcode(db_));
  }
}

void Box::failOpen(int rc) {
  // Text and errno belong to the connection, so they are taken before it is closed. The close has
  // to happen here, as a constructor that throws never reaches ~Box.
  std::string detail = db_ ? sqlite3_errmsg(db_) : "out of memory";
  const int systemErrno = db_ ? sqlite3_system_errno(db_) : 0;
  sqlite3_close(db_);
  db_ = nullptr;
  using Reason = BoxStoreFileException::Reason;
  std::error_code cause;
  Reason reason = Reason::system;
  // The low byte of an extended code is its primary code: 778, a failed write, gives 10,
  // SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_FULL:
      cause = std::make_error_code(std::errc::no_space_on_device);
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      reason = Reason::damaged;
      break;
    default: {
      // The folder or the file refusing writes (a read-only file system, another owner) is the
      // cause, asked first: SQLite's errno is then that of whatever it tried last, often a side
      // file it could not find (ENOENT), which would send the student to look for a missing file.
      int e = 0;
      if (::access(file_.parent_path().c_str(), W_OK) != 0) e = errno;
      if (e == 0 && ::access(file_.c_str(), F_OK) == 0 && ::access(file_.c_str(), W_OK) != 0)
        e = errno;
      if (e == 0) e = systemErrno;
      if (e == 0 && (rc & 0xff) == SQLITE_IOERR && nearlyFull(file_.parent_path())) e = ENOSPC;
      if (e == 0 && (rc & 0xff) == SQLITE_READONLY) e = EACCES;
      if (e != 0) cause = std::error_code(e, std::generic_category());
      break;
    }
  }
  if (reason == Reason::system && !cause)
    throw BoxStoreException("cannot open box " + name_ + ": " + detail);
  throw BoxStoreFileException(file_, reason, cause, detail);
}

Box::~Box() {
  close();
}

void Box::close() {
  if (db_ != nullptr) {
    sqlite3_close_v2(db_);
    // Makes a second close do nothing and lets requireOpen reject later use.
    db_ = nullptr;
  }
}

void Box::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw BoxStoreException("box " + name_ + ": " + msg);
  }
}

void Box::requireOpen() const {
  if (db_ == nullptr) throw BoxStoreException("box " + name_ + " is closed");
}

std::optional<BoxValue> Box::decodeLogged(const std::string& key, const void* blob,
                                          int size) const {
  // Catches adapter failures as well as the codec's, so one unreadable row does not stop entries()
  // from returning the rest.
  try {
    return codec_.decode(std::string_view(static_cast<const char*>(blob), size));
  } catch (const std::exception& e) {
    debugLog("📦 Box(" + name_ + ") skipped undecodable value under \"" + key + "\": " + e.what());
    return std::nullopt;
  }
}

std::optional<BoxValue> Box::get(const std::string& key) const {
  requireOpen();
  Stmt st(db_, "SELECT value FROM entries WHERE key = ?1");
  // SQLITE_STATIC means SQLite keeps the pointer without copying; key outlives the statement, so
  // that holds.
  sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(st.get());
  check(db_, rc, "read");
  if (rc != SQLITE_ROW) return std::nullopt;
  // The blob pointer is valid only until the statement moves on or is finalized, so decoding is
  // done while st lives. None can mean a missing key or an undecodable value; containsKey tells
  // them apart.
  return decodeLogged(key, sqlite3_column_blob(st.get(), 0), sqlite3_column_bytes(st.get(), 0));
}

bool Box::containsKey(const std::string& key) const {
  requireOpen();
  Stmt st(db_, "SELECT 1 FROM entries WHERE key = ?1");
  sqlite3_bind_text(st.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(st.get());
  check(db_, rc, "read");
  return rc == SQLITE_ROW;
}

void Box::put(const std::string& key, const BoxValue& value) {
  putAll({{key, value}});
}

void Box::putAll(const std::vector<std::pair<std::string, BoxValue>>& entries) {
  requireOpen();
  // Encode everything first: a value the store cannot encode writes nothing.
  std::vector<std::string> blobs;
  blobs.reserve(entries.size());
  for (const auto& [k, v] : entries) blobs.push_back(codec_.encode(v));
  // Declared before the statement, so on a throw st is finalized first and the rollback follows.
  Transaction tx(db_);
  Stmt st(db_, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)");
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& k = entries[i].first;
    sqlite3_bind_text(st.get(), 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_bind_blob(st.get(), 2, blobs[i].data(), static_cast<int>(blobs[i].size()),
                      SQLITE_STATIC);
    check(db_, sqlite3_step(st.get()), "write");
    // A statement that has been stepped must be reset before new values can be bound.
    sqlite3_reset(st.get());
  }
  tx.commit();
}

void Box::remove(const std::string& key) {
  removeAll({key});
}

void Box::removeAll(const std::vector<std::string>& keys) {
  requireOpen();
  Transaction tx(db_);
  Stmt st(db_, "DELETE FROM entries WHERE key = ?1");
  for (const auto& k : keys) {
    sqlite3_bind_text(st.get(), 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    // A key that is not there deletes no row and is no error.
    check(db_, sqlite3_step(st.get()), "delete");
    sqlite3_reset(st.get());
  }
  tx.commit();
}

void Box::clear() {
  requireOpen();
  Transaction tx(db_);
  exec("DELETE FROM entries");
  tx.commit();
}

std::vector<std::string> Box::keys() const {
  requireOpen();
  // Byte order, not number order: "10" comes before "2".
  Stmt st(db_, "SELECT key FROM entries ORDER BY key");
  std::vector<std::string> out;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                     sqlite3_column_bytes(st.get(), 0));
  }
  // The loop also ends on an error; without this test a partial list would pass as complete.
  check(db_, rc, "read");
  return out;
}

std::vector<std::pair<std::string, BoxValue>> Box::entries() const {
  requireOpen();
  Stmt st(db_, "SELECT key, value FROM entries ORDER BY key");
  std::vector<std::pair<std::string, BoxValue>> out;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                    sqlite3_column_bytes(st.get(), 0));
    auto v = decodeLogged(key, sqlite3_column_blob(st.get(), 1), sqlite3_column_bytes(st.get(), 1));
    if (v) out.emplace_back(std::move(key), std::move(*v));
  }
  check(db_, rc, "read");
  return out;
}

std::vector<BoxValue> Box::values() const {
  std::vector<BoxValue> out;
  for (auto& [k, v] : entries()) out.push_back(std::move(v));
  return out;
}

size_t Box::length() const {
  requireOpen();
  Stmt st(db_, "SELECT COUNT(*) FROM entries");
  // Counts rows without decoding them, so it can exceed the size of entries().
  check(db_, sqlite3_step(st.get()), "read");
  return static_cast<size_t>(sqlite3_column_int64(st.get(), 0));
}

BoxStore& BoxStore::instance() {
  static BoxStore store;
  return store;
}

std::filesystem::path BoxStore::defaultDirectory() {
  const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  std::filesystem::path base =
      docs ? std::filesystem::path(docs) : std::filesystem::path(g_get_home_dir()) / "Documents";
  return base / "pexaro_db";
}

void BoxStore::init(const std::filesystem::path& directory) {
  // Only the first successful call sets the folder; a later one returns at once, even with another
  // path.
  if (isInitialized()) return;
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (!ec && !std::filesystem::is_directory(directory, ec) && !ec)
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) throw BoxStoreFolderException(directory, ec);
  // The store's own folder only; the folders above it belong to the user.
  std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  if (ec) debugLog("📦 BoxStore: cannot restrict " + directory.string() + ": " + ec.message());
  directory_ = directory;
}

// Names become file names, so the characters allowed leave out slashes and dots: notes_2 passes,
// Notes and ../notes do not.
bool BoxStore::isValidBoxName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

std::filesystem::path BoxStore::fileOf(const std::string& name) const {
  if (!isValidBoxName(name)) throw BoxStoreException("invalid box name");
  // Before init the default folder is used, so deleteBoxFromDisk can run without it.
  const auto& dir = isInitialized() ? directory_ : defaultDirectory();
  return dir / (name + ".sqlite");
}

std::shared_ptr<Box> BoxStore::openBox(const std::string& name) {
  if (!isInitialized()) throw BoxStoreException("box store not initialised");
  auto it = open_.find(name);
  // A closed box is replaced by a new one, not reopened; pointers to the old one stay closed.
  if (it != open_.end() && it->second->isOpen()) return it->second;
  auto box = std::make_shared<Box>(name, fileOf(name), codec_);
  open_[name] = box;
  return box;
}

bool BoxStore::isBoxOpen(const std::string& name) const {
  auto it = open_.find(name);
  return it != open_.end() && it->second->isOpen();
}

std::shared_ptr<Box> BoxStore::box(const std::string& name) const {
  auto it = open_.find(name);
  // May return a box that has been closed, where openBox would not.
  return it == open_.end() ? nullptr : it->second;
}

void BoxStore::deleteBoxFromDisk(const std::string& name) {
  std::filesystem::path file = fileOf(name);
  auto it = open_.find(name);
  if (it != open_.end()) {
    it->second->close();
    open_.erase(it);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    // A file that is not there is no error, so a box without side files is deleted without
    // complaint.
    std::filesystem::remove(file.string() + suffix, ec);
    if (ec) throw BoxStoreException("cannot delete box " + name + ": " + ec.message());
  }
}

void BoxStore::resetForTesting() {
  // Closes boxes that others may still hold. The fresh codec set below has no adapters, so they
  // must be registered again.
  for (auto& [n, b] : open_) b->close();
  open_.clear();
  directory_.clear();
  codec_ = BoxCodec();
}

}  // namespace pexaro
