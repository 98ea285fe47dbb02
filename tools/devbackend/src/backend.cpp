/*
 * Keeps the registry's tables in SQLite and answers row reads and writes with Postgres-style error
 * codes. Values go in through toStorage and come back through fromStorage, so callers see JSON
 * types while SQLite holds integers, reals and text. Inserts, updates and deletes pass their
 * changes to emit, which calls the listener at once or, inside a Unit, queues them until the
 * outermost commit. Timestamps come from nowMs, a real or frozen clock plus an offset. The event
 * queue and unit depth belong to the server loop, so a Unit on a reader thread leaves them alone.
 */
#include "backend.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "crypto.h"

namespace devbackend {

std::string quoteIdent(const std::string& name) {
  // Names reach SQL only after a registry check; the quoting is a second fence.
  std::string out = "\"";
  // A quote inside the name is doubled, so a"b comes out as "a""b" and cannot end the identifier
  // early.
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

namespace {
// Booleans share INTEGER because toStorage writes them as 0 or 1; json, timestamp and uuid columns
// fall to TEXT along with plain text.
const char* sqlType(ColumnType t) {
  switch (t) {
    case ColumnType::integer:
    case ColumnType::boolean:
      return "INTEGER";
    case ColumnType::real:
      return "REAL";
    default:
      return "TEXT";
  }
}

// A value as Postgres prints it in "Failing row contains (...)".
std::string backendRowText(const Json& v) {
  if (v.is_null()) return "null";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "t" : "f";
  return v.dump();
}

// SQLite's constraint failures in Postgres terms: only keys are duplicates.
PgError backendConstraintError(const Table& t, const SqlError& e) {
  // The cases are SQLite's extended codes, so this needs the full code and not the low byte the
  // callers test. SQLite's own message travels along as the detail.
  switch (e.code) {
    case SQLITE_CONSTRAINT_NOTNULL:
      return PgError("23502", "null value violates not-null constraint on \"" + t.name + "\"", 400,
                     e.what());
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
      return PgError("23505",
                     "duplicate key value violates unique constraint \"" + t.name + "_pkey\"", 409,
                     e.what());
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return PgError("23503", "insert or update violates foreign key constraint", 409, e.what());
    default:
      return PgError("23514", "new row violates check constraint", 400, e.what());
  }
}
}  // namespace

Backend::Backend(Options options, Registry registry)
    : options_(std::move(options)), registry_(std::move(registry)) {
  db_ = std::make_unique<Db>(options_.dbPath);
  // Drawn anew for each Backend, so a token signed under an earlier instance does not verify here,
  // even when the database file is the same.
  jwtSecret_ = crypto::randomBytes(32);
  // Stored as a distance from real time (microseconds / 1000), so the clock starts at the wanted
  // instant and then runs on. It must be set before anything asks for nowMs.
  if (options_.clockStartMs) clockOffsetMs_ = *options_.clockStartMs - g_get_real_time() / 1000;
  createSchema();
}

Backend::~Backend() = default;

void Backend::createSchema() {
  // IF NOT EXISTS lets a database file be reopened with its rows, but it also means a column
  // changed in the registry does not alter a table that already exists.
  for (const auto& [name, t] : registry_.tables()) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdent(name) + " (";
    bool first = true;
    for (const auto& c : t.columns) {
      if (!first) sql += ", ";
      first = false;
      sql += quoteIdent(c.name) + " " + sqlType(c.type);
      if (!c.nullable) sql += " NOT NULL";
    }
    // A table-level key clause covers keys of several columns. The table stays an ordinary rowid
    // table, which updateRows and deleteRows rely on to address a row.
    sql += ", PRIMARY KEY (";
    for (size_t i = 0; i < t.primaryKey.size(); ++i)
      sql += (i ? ", " : "") + quoteIdent(t.primaryKey[i]);
    sql += "))";
    db_->exec(sql);
    for (const auto& columns : t.indexes) {
      // The name joins table and columns: columns a and b of table t give t_a_b_idx. The unique
      // indexes below end in _key, so both kinds can exist over the same columns.
      std::string index = name, list;
      for (const auto& c : columns) {
        index += "_" + c;
        list += (list.empty() ? "" : ", ") + quoteIdent(c);
      }
      db_->exec("CREATE INDEX IF NOT EXISTS " + quoteIdent(index + "_idx") + " ON " +
                quoteIdent(name) + " (" + list + ")");
    }
    for (const auto& columns : t.uniqueKeys) {
      std::string index = name, list;
      for (const auto& c : columns) {
        index += "_" + c;
        list += (list.empty() ? "" : ", ") + quoteIdent(c);
      }
      db_->exec("CREATE UNIQUE INDEX IF NOT EXISTS " + quoteIdent(index + "_key") + " ON " +
                quoteIdent(name) + " (" + list + ")");
    }
  }
}

long long Backend::nowMs() const {
  // Loaded once, so the test and the use see the same value even if another thread freezes or
  // releases the clock in between. The offset is added in both cases, which is how advances still
  // move a frozen clock.
  const long long frozen = frozenMs_.load();
  return (frozen != kNotFrozen ? frozen : g_get_real_time() / 1000) + clockOffsetMs_.load();
}

void Backend::freezeClock(bool on) {
  // Holds real time without the offset, since nowMs adds it; storing nowMs() here would count the
  // offset twice.
  frozenMs_ = on ? g_get_real_time() / 1000 : kNotFrozen;
}

std::string Backend::isoFromMs(long long ms) {
  // Held within the years 1 to 9999, which every reader of the text can parse: an instant a
  // client pushed past them (a huge offset from now) still prints.
  ms = std::clamp(ms, -62135596800000LL, 253402300799999LL);
  // GLib returns null for an instant outside its supported years, so the clamp above must come
  // first.
  GDateTime* dt = g_date_time_new_from_unix_utc(ms / 1000);
  gchar* base = g_date_time_format(dt, "%Y-%m-%dT%H:%M:%S");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s.%03lldZ", base, (ms % 1000 + 1000) % 1000);
  g_free(base);
  g_date_time_unref(dt);
  return buf;
}

// The milliseconds are dropped, not rounded: 1999 gives 1970-01-01T00:00:01Z.
std::string Backend::isoSecondsFromMs(long long ms) {
  GDateTime* dt = g_date_time_new_from_unix_utc(ms / 1000);
  gchar* s = g_date_time_format(dt, "%Y-%m-%dT%H:%M:%SZ");
  std::string out = s;
  g_free(s);
  g_date_time_unref(dt);
  return out;
}

std::optional<long long> Backend::msFromIso(const std::string& text) {
  // No default time zone is passed, so a text without "Z" or an offset gives none rather than
  // being read as local time.
  GDateTime* dt = g_date_time_new_from_iso8601(text.c_str(), nullptr);
  if (!dt) return std::nullopt;
  long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
}

std::string Backend::nowIso() const {
  return isoFromMs(nowMs());
}

void Backend::log(const std::string& line) const {
  if (!options_.quiet) std::cerr << line << std::endl;
}

Json Backend::toStorage(const Column& c, const Json& v) {
  // Null is settled before the type switch: a nullable column of any type, json included, stores
  // SQL NULL.
  if (v.is_null()) {
    if (!c.nullable)
      throw PgError("23502",
                    "null value in column \"" + c.name + "\" violates not-null constraint");
    return nullptr;
  }
  auto bad = [&]() -> PgError {
    return PgError("22P02", "invalid input syntax for column \"" + c.name + "\": " + v.dump());
  };
  switch (c.type) {
    case ColumnType::integer: {
      // Integer columns are 64-bit: anything outside is refused, never wrapped or truncated.
      if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) throw bad();
        return static_cast<long long>(v.get<std::uint64_t>());
      }
      if (v.is_number_integer()) return v;
      if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63 itself does not fit; every smaller whole double does.
        if (std::floor(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
          throw bad();
        // 3.0 is stored as 3, while 3.5 was refused above. NaN fails the floor comparison and
        // infinity the range check, so the cast sees only values that fit.
        return static_cast<long long>(d);
      }
      if (v.is_string()) return parseText(c, v.get<std::string>());
      throw bad();
    }
    case ColumnType::real:
      if (v.is_number()) return v.get<double>();
      if (v.is_string()) return parseText(c, v.get<std::string>());
      throw bad();
    case ColumnType::boolean:
      if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
      // parseText gives a JSON boolean; the column holds 0 or 1, so it is converted once more.
      if (v.is_string()) return parseText(c, v.get<std::string>()).get<bool>() ? 1 : 0;
      throw bad();
    case ColumnType::json:
      // The JSON text is stored, so a string keeps its quotes and fromStorage can parse it back to
      // the same value.
      return v.dump();
    case ColumnType::text:
    case ColumnType::timestamp:
    case ColumnType::uuid:
      if (v.is_string()) return v;
      // A number or boolean becomes its JSON text, 5 turning into "5"; objects and arrays are
      // refused.
      if (v.is_number() || v.is_boolean()) return v.dump();
      throw bad();
  }
  throw bad();
}

// insertRow also runs bound values through here in place of reading the row back, so the result
// has to match what a later select returns.
Json Backend::fromStorage(const Column& c, const Json& s) {
  if (s.is_null()) return nullptr;
  switch (c.type) {
    case ColumnType::boolean:
      return s.is_number() ? Json(s.get<long long>() != 0) : s;
    case ColumnType::json:
      if (s.is_string()) {
        // Parsing runs without exceptions; text that is not JSON is handed back as the plain
        // string instead of failing the whole read.
        auto j = Json::parse(s.get<std::string>(), nullptr, false);
        return j.is_discarded() ? s : j;
      }
      return s;
    case ColumnType::real:
      return s.is_number() ? Json(s.get<double>()) : s;
    default:
      return s;
  }
}

Json Backend::parseText(const Column& c, const std::string& text) {
  auto bad = [&]() -> PgError {
    return PgError("22P02", "invalid input syntax for column \"" + c.name + "\": \"" + text + "\"");
  };
  switch (c.type) {
    case ColumnType::integer: {
      if (text.empty()) throw bad();
      char* end = nullptr;
      // strtoll sets errno on overflow but does not reset it on success, so a leftover value would
      // make a good number look bad.
      errno = 0;
      long long v = std::strtoll(text.c_str(), &end, 10);
      // A character left after the digits refuses the text: "12x" stops at x, and "1.5" at the
      // point.
      if (errno || *end) throw bad();
      return v;
    }
    case ColumnType::real: {
      if (text.empty()) throw bad();
      char* end = nullptr;
      double v = std::strtod(text.c_str(), &end);
      // "1e999" overflows to infinity and "nan" parses as a number; both are refused here, as JSON
      // has no form for them.
      if (*end || !std::isfinite(v)) throw bad();
      return v;
    }
    case ColumnType::boolean: {
      // Postgres's boolean input: any case, blanks around.
      std::string word;
      for (char ch : text)
        if (ch != ' ' && ch != '\t' && ch != '\n') word += static_cast<char>(g_ascii_tolower(ch));
      if (word == "true" || word == "t" || word == "yes" || word == "y" || word == "on" ||
          word == "1")
        return true;
      if (word == "false" || word == "f" || word == "no" || word == "n" || word == "off" ||
          word == "0")
        return false;
      throw bad();
    }
    default:
      // Text, timestamp, uuid and json columns take the text unchanged; its format is not checked
      // here.
      return text;
  }
}

Json Backend::rowFromStorage(const Table& t, const std::vector<std::string>& names,
                             const std::vector<Json>& values, size_t skip) const {
  Json row = Json::object();
  // skip passes over leading helper columns, such as the rowid that updateRows and deleteRows
  // select first. A name the table doesn't know keeps its raw value.
  for (size_t i = skip; i < names.size(); ++i) {
    const Column* c = t.column(names[i]);
    row[names[i]] = c ? fromStorage(*c, values[i]) : values[i];
  }
  return row;
}

SqlWhere Backend::equals(const Table& t, const Json& columnValues) {
  SqlWhere w;
  std::string sql;
  for (auto it = columnValues.begin(); it != columnValues.end(); ++it) {
    const Column* c = t.column(it.key());
    if (!c) throw PgError("42703", "column " + t.name + "." + it.key() + " does not exist");
    if (!sql.empty()) sql += " AND ";
    // In SQL "= NULL" matches no row, so null needs IS NULL and binds no parameter.
    if (it.value().is_null()) {
      sql += quoteIdent(c->name) + " IS NULL";
    } else {
      sql += quoteIdent(c->name) + " = ?";
      w.params.push_back(toStorage(*c, it.value()));
    }
  }
  // An empty object leaves the default condition "1", which matches every row. Check for that
  // before passing the result to updateRows or deleteRows.
  if (!sql.empty()) w.sql = sql;
  return w;
}

Json Backend::selectRows(const Table& t, const SqlWhere& where, const std::string& orderSql,
                         std::optional<long long> limit, long long offset) {
  // where.sql and orderSql enter the statement as text, so names in them must already be quoted
  // and values bound through params.
  std::string sql = "SELECT * FROM " + quoteIdent(t.name) + " WHERE " + where.sql;
  if (!orderSql.empty()) sql += " ORDER BY " + orderSql;
  auto params = where.params;
  if (limit || offset) {
    sql += " LIMIT ? OFFSET ?";
    // SQLite accepts OFFSET only after LIMIT, and -1 means no limit; an offset of 20 alone binds
    // -1 and 20. Both follow the condition's values, in the order of the question marks.
    params.push_back(limit ? *limit : -1);
    params.push_back(offset);
  }
  std::vector<std::string> names;
  auto rows = db().query(sql, params, &names);
  Json out = Json::array();
  for (const auto& r : rows) out.push_back(rowFromStorage(t, names, r));
  return out;
}

long long Backend::countRows(const Table& t, const SqlWhere& where) {
  auto rows = db().query("SELECT count(*) FROM " + quoteIdent(t.name) + " WHERE " + where.sql,
                         where.params);
  return rows.at(0).at(0).get<long long>();
}

Json Backend::insertRow(const Table& t, const Json& row, const std::optional<std::string>&) {
  if (!row.is_object()) throw PgError("PGRST102", "All object keys must match", 400);
  // Unknown keys are refused before anything is written; the loop below walks the table's columns
  // and would otherwise pass over them silently.
  for (auto it = row.begin(); it != row.end(); ++it)
    if (!t.column(it.key()))
      throw PgError(
          "PGRST204",
          "Could not find the '" + it.key() + "' column of '" + t.name + "' in the schema cache",
          400);
  std::string cols, marks;
  std::vector<Json> params;
  std::string autoColumn;
  const Column* missing = nullptr;  // the first NOT NULL column left without a value
  std::string failingRow;
  // The row as stored, built from the values bound rather than read back: every value is known
  // here, and parsing each JSON column back was most of what seeding the demo data cost.
  Json out = Json::object();
  for (const auto& c : t.columns) {
    Json v;
    if (row.contains(c.name)) {
      // A key that is present with null counts as given: the default is not used, and a NOT NULL
      // column then fails.
      v = row.at(c.name);
    } else {
      switch (c.defaultKind) {
        case Column::Default::none:
          // The error waits until the loop ends, so its detail can show the whole row; the first
          // such column is the one named.
          if (!c.nullable && !missing) missing = &c;
          failingRow += (failingRow.empty() ? "" : ", ") + std::string("null");
          // The column is left out of the INSERT and SQLite stores null, so the returned row says
          // null too.
          out[c.name] = nullptr;
          continue;
        case Column::Default::value:
          v = c.defaultValue;
          break;
        case Column::Default::uuid:
          v = crypto::uuid4();
          break;
        case Column::Default::now:
          v = nowIso();
          break;
        case Column::Default::autoincrement: {
          // One more than the highest value present: 1 for an empty table, 8 when the highest is
          // 7.
          auto r = db().query("SELECT coalesce(max(" + quoteIdent(c.name) + "), 0) + 1 FROM " +
                              quoteIdent(t.name));
          v = r.at(0).at(0);
          break;
        }
      }
    }
    failingRow += (failingRow.empty() ? "" : ", ") + backendRowText(v);
    if (v.is_null() && !c.nullable) {
      if (!missing) missing = &c;
      continue;
    }
    // cols, marks and params grow together, so each question mark lines up with its column and
    // value.
    if (!cols.empty()) {
      cols += ", ";
      marks += ", ";
    }
    cols += quoteIdent(c.name);
    marks += "?";
    params.push_back(toStorage(c, v));
    // A JSON column stores v's text, which reads back as v itself.
    out[c.name] = c.type == ColumnType::json ? v : fromStorage(c, params.back());
  }
  if (missing)
    throw PgError("23502",
                  "null value in column \"" + missing->name + "\" of relation \"" + t.name +
                      "\" violates not-null constraint",
                  400, "Failing row contains (" + failingRow + ").");
  try {
    db().query("INSERT INTO " + quoteIdent(t.name) + " (" + cols + ") VALUES (" + marks + ")",
               params);
  } catch (const SqlError& e) {
    // The low byte of an extended code is the primary one: a unique violation is 2067, and 2067 &
    // 0xFF is 19, SQLITE_CONSTRAINT. Other SQLite errors pass through unchanged.
    if ((e.code & 0xFF) == SQLITE_CONSTRAINT) throw backendConstraintError(t, e);
    throw;
  }
  emit(t, "INSERT", out, Json::object());
  return out;
}

Json Backend::updateRows(const Table& t, const SqlWhere& where, const Json& patch) {
  if (!patch.is_object()) throw PgError("PGRST102", "Empty or invalid json", 400);
  std::string set;
  std::vector<Json> setParams;
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    const Column* c = t.column(it.key());
    if (!c)
      throw PgError(
          "PGRST204",
          "Could not find the '" + it.key() + "' column of '" + t.name + "' in the schema cache",
          400);
    if (!set.empty()) set += ", ";
    set += quoteIdent(c->name) + " = ?";
    // The whole patch is converted before a row is touched, so a bad value or unknown column
    // changes nothing.
    setParams.push_back(toStorage(*c, it.value()));
  }
  std::vector<std::string> names;
  // The matching rows are fixed before the first write, so a patch that changes a column in the
  // condition still reaches all of them. The rowid comes first and is skipped when the row is
  // rebuilt.
  auto before = db().query("SELECT rowid, * FROM " + quoteIdent(t.name) + " WHERE " + where.sql,
                           where.params, &names);
  Json out = Json::array();
  for (const auto& r : before) {
    Json old = rowFromStorage(t, names, r, 1);
    // An empty patch writes nothing, yet the matched rows are still returned and reported as
    // UPDATE.
    if (!set.empty()) {
      // Copied for each row because the rowid is appended for the last question mark. If a later
      // row fails, earlier ones are already written, so a caller needing all or nothing wraps the
      // call in a Unit.
      auto params = setParams;
      params.push_back(r.at(0));
      try {
        db().query("UPDATE " + quoteIdent(t.name) + " SET " + set + " WHERE rowid = ?", params);
      } catch (const SqlError& e) {
        if ((e.code & 0xFF) == SQLITE_CONSTRAINT) throw backendConstraintError(t, e);
        throw;
      }
    }
    std::vector<std::string> n2;
    auto after =
        db().query("SELECT * FROM " + quoteIdent(t.name) + " WHERE rowid = ?", {r.at(0)}, &n2);
    Json now = rowFromStorage(t, n2, after.at(0));
    emit(t, "UPDATE", now, old);
    out.push_back(std::move(now));
  }
  return out;
}

Json Backend::deleteRows(const Table& t, const SqlWhere& where) {
  std::vector<std::string> names;
  // The rows are read in full before deletion, since the result and the events need their old
  // values.
  auto before = db().query("SELECT rowid, * FROM " + quoteIdent(t.name) + " WHERE " + where.sql,
                           where.params, &names);
  Json out = Json::array();
  for (const auto& r : before) {
    db().query("DELETE FROM " + quoteIdent(t.name) + " WHERE rowid = ?", {r.at(0)});
    Json old = rowFromStorage(t, names, r, 1);
    emit(t, "DELETE", Json::object(), old);
    out.push_back(std::move(old));
  }
  return out;
}

void Backend::emit(const Table& t, const std::string& type, const Json& newRow,
                   const Json& oldRow) {
  if (suppressEvents_ || !t.realtime || !changeListener_) return;
  // The timestamp is taken when the row changes, not at commit, so a queued event keeps the
  // earlier time.
  ChangeEvent e{t.name, type, newRow, oldRow, nowIso()};
  if (unitDepth_ > 0)
    pending_.push_back(std::move(e));
  else
    changeListener_(e);
}

// On a read pool thread a unit writes nothing (its connection refuses writes) and leaves the
// server loop's pending events alone.
Backend::Unit::Unit(Backend& backend) : backend_(backend), tx_(backend.db()) {
  // The transaction is opened in the initializer list, before this line; if that throws, the depth
  // has not been raised and needs no undoing.
  if (!onReaderThread()) ++backend_.unitDepth_;
}

Backend::Unit::~Unit() {
  if (onReaderThread()) return;
  // When the outermost unit ends without commit(), its queued events are dropped, so the listener
  // does not hear of them.
  if (--backend_.unitDepth_ == 0 && !committed_) backend_.pending_.clear();
}

void Backend::Unit::commit() {
  // Commits before anything is announced. If this throws, committed_ stays false and the
  // destructor drops the events.
  tx_.commit();
  committed_ = true;
  if (onReaderThread()) return;
  // The depth falls in the destructor, so 1 here means the outermost unit. An inner commit, at
  // depth 2 or more, leaves its events queued for the outer one.
  if (backend_.unitDepth_ == 1) {
    // The queue is emptied before the listener runs, so a row change made by the listener adds to
    // pending_ and not to the list being walked.
    auto events = std::move(backend_.pending_);
    backend_.pending_.clear();
    if (backend_.changeListener_)
      for (const auto& e : events) backend_.changeListener_(e);
  }
}

}  // namespace devbackend
