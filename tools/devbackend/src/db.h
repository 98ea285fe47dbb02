#pragma once
// Thin SQLite wrapper: prepared statements with bound values only.

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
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
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void exec(const std::string& sql);
  // Runs one statement; rows come back as arrays of column values (JSON null/int/real/text).
  std::vector<std::vector<SqlValue>> query(const std::string& sql,
                                           const std::vector<SqlValue>& params = {},
                                           std::vector<std::string>* columnNames = nullptr);
  int changes() const { return sqlite3_changes(db_); }
  long long lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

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
  sqlite3* db_ = nullptr;
};

}  // namespace devbackend
