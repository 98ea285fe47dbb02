#include "rest.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>

namespace devbackend {
namespace {

PgError parseError(const std::string& what) {
  return PgError("PGRST100", "\"failed to parse filter (" + what + ")\"", 400);
}

const Column& mustColumn(const Table& t, const std::string& name) {
  const Column* c = t.column(name);
  if (!c) throw PgError("42703", "column " + t.name + "." + name + " does not exist", 400);
  return *c;
}

// A column a client filters or orders by: never one the table's redaction may hide, since the
// rows a filter keeps would tell the hidden value.
const Column& filterable(const Table& t, const std::string& name) {
  const Column& c = mustColumn(t, name);
  if (t.redactedColumns.count(c.name))
    throw PgError("42501", "permission denied for column " + c.name, 403);
  return c;
}

// Splits on commas outside parentheses and double quotes.
std::vector<std::string> splitTopLevel(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      cur += c;
      if (c == '\\' && i + 1 < s.size()) {
        cur += s[++i];
      } else if (c == '"') {
        quoted = false;
      }
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth < 0) throw parseError(std::string(s));
    if (c == ',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (quoted || depth != 0) throw parseError(std::string(s));
  out.push_back(cur);
  return out;
}

std::string unquote(const std::string& v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
    std::string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      if (v[i] == '\\' && i + 2 < v.size()) ++i;
      out += v[i];
    }
    return out;
  }
  return v;
}

// PostgREST like pattern ('*' or '%' any run, '_' one char) to a GLOB pattern.
std::string likeToGlob(const std::string& p) {
  std::string g;
  for (char c : p) {
    switch (c) {
      case '*':
      case '%':
        g += '*';
        break;
      case '_':
        g += '?';
        break;
      case '?':
        g += "[?]";
        break;
      case '[':
        g += "[[]";
        break;
      default:
        g += c;
    }
  }
  return g;
}

std::string lowerAscii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// One "op.value" condition on a column.
void condition(const Table& t, const std::string& colName, std::string expr, SqlWhere& w) {
  const Column& c = filterable(t, colName);
  bool negate = false;
  if (expr.rfind("not.", 0) == 0) {
    negate = true;
    expr = expr.substr(4);
  }
  auto dot = expr.find('.');
  if (dot == std::string::npos) throw parseError(expr);
  std::string op = expr.substr(0, dot);
  std::string value = expr.substr(dot + 1);
  std::string col = quoteIdent(c.name);
  std::string sql;
  static const std::map<std::string, std::string> cmp = {
      {"eq", "="}, {"neq", "<>"}, {"gt", ">"}, {"gte", ">="}, {"lt", "<"}, {"lte", "<="}};
  if (auto it = cmp.find(op); it != cmp.end()) {
    sql = col + " " + it->second + " ?";
    w.params.push_back(Backend::toStorage(c, Backend::parseText(c, unquote(value))));
  } else if (op == "like") {
    sql = col + " GLOB ?";
    w.params.push_back(likeToGlob(unquote(value)));
  } else if (op == "ilike") {
    sql = "lower(" + col + ") GLOB ?";
    w.params.push_back(lowerAscii(likeToGlob(unquote(value))));
  } else if (op == "is") {
    if (value == "null" || value == "unknown")
      sql = col + " IS NULL";
    else if (value == "true")
      sql = col + " = 1";
    else if (value == "false")
      sql = col + " = 0";
    else
      throw parseError(expr);
  } else if (op == "in") {
    if (value.size() < 2 || value.front() != '(' || value.back() != ')') throw parseError(expr);
    auto inner = value.substr(1, value.size() - 2);
    std::string marks;
    if (!inner.empty()) {
      for (const auto& item : splitTopLevel(inner)) {
        if (!marks.empty()) marks += ", ";
        marks += "?";
        w.params.push_back(Backend::toStorage(c, Backend::parseText(c, unquote(item))));
      }
    }
    sql = marks.empty() ? "0" : col + " IN (" + marks + ")";
  } else {
    throw PgError("PGRST100", "unknown operator \"" + op + "\"", 400);
  }
  w.sql = negate ? "NOT (" + sql + ")" : "(" + sql + ")";
}

SqlWhere logicTree(const Table& t, const std::string& kind, const std::string& list, bool negate,
                   int depth);

// One element of a logic list: "col.op.value", "not.col.op.value", "and(...)", "not.or(...)".
SqlWhere logicItem(const Table& t, std::string item, int depth) {
  bool negate = false;
  if (item.rfind("not.", 0) == 0) {
    negate = true;
    item = item.substr(4);
  }
  for (std::string kind : {"and", "or"}) {
    if (item.rfind(kind + "(", 0) == 0 && item.back() == ')')
      return logicTree(t, kind, item.substr(kind.size() + 1, item.size() - kind.size() - 2), negate,
                       depth + 1);
  }
  auto dot = item.find('.');
  if (dot == std::string::npos) throw parseError(item);
  SqlWhere w;
  condition(t, item.substr(0, dot), item.substr(dot + 1), w);
  if (negate) w.sql = "NOT " + w.sql;
  return w;
}

SqlWhere logicTree(const Table& t, const std::string& kind, const std::string& list, bool negate,
                   int depth) {
  if (depth > 16) throw parseError("nesting too deep");
  SqlWhere w;
  std::string sql;
  for (const auto& item : splitTopLevel(list)) {
    SqlWhere part = logicItem(t, item, depth);
    if (!sql.empty()) sql += kind == "and" ? " AND " : " OR ";
    sql += part.sql;
    w.params.insert(w.params.end(), part.params.begin(), part.params.end());
  }
  if (sql.empty()) throw parseError(list);
  w.sql = std::string(negate ? "NOT " : "") + "(" + sql + ")";
  return w;
}

// Query keys that are not column filters; "apikey" is the key itself, for clients that cannot
// send headers.
const std::set<std::string> kReserved = {"select",  "order",       "limit", "offset",
                                         "columns", "on_conflict", "apikey"};

void andInto(SqlWhere& into, const SqlWhere& part) {
  into.sql = into.sql == "1" ? part.sql : into.sql + " AND " + part.sql;
  into.params.insert(into.params.end(), part.params.begin(), part.params.end());
}

// No table here has more columns than this; a longer ordering is a malformed request.
constexpr std::size_t kMaxOrderTerms = 64;
constexpr std::size_t kMaxOrderLength = 2048;

std::string orderClause(const Table& t, const std::string& order) {
  std::string out;
  if (order.size() > kMaxOrderLength)
    throw PgError("PGRST100", "\"failed to parse order (ordering too long)\"", 400);
  const auto items = splitTopLevel(order);
  if (items.size() > kMaxOrderTerms)
    throw PgError("PGRST100", "\"failed to parse order (too many terms)\"", 400);
  for (const auto& item : items) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (true) {
      auto d = item.find('.', pos);
      parts.push_back(item.substr(pos, d == std::string::npos ? std::string::npos : d - pos));
      if (d == std::string::npos) break;
      pos = d + 1;
    }
    const Column& c = filterable(t, parts[0]);
    bool desc = false;
    std::optional<bool> nullsFirst;
    for (size_t i = 1; i < parts.size(); ++i) {
      if (parts[i] == "asc")
        desc = false;
      else if (parts[i] == "desc")
        desc = true;
      else if (parts[i] == "nullsfirst")
        nullsFirst = true;
      else if (parts[i] == "nullslast")
        nullsFirst = false;
      else
        throw PgError("PGRST100", "\"failed to parse order (" + order + ")\"", 400);
    }
    // Postgres puts nulls last ascending and first descending.
    bool nf = nullsFirst.value_or(desc);
    if (!out.empty()) out += ", ";
    out += quoteIdent(c.name) + (desc ? " DESC" : " ASC") + (nf ? " NULLS FIRST" : " NULLS LAST");
  }
  return out;
}

std::vector<std::string> selectedColumns(const Table& t, const Request& r) {
  const std::string* sel = r.param("select");
  std::vector<std::string> cols;
  if (!sel || *sel == "*" || sel->empty()) return cols;
  for (auto name : splitTopLevel(*sel)) {
    if (name.find('(') != std::string::npos || name.find(':') != std::string::npos)
      throw PgError("PGRST100", "embedded resources and aliases are not served here", 400);
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name == "*") return {};
    mustColumn(t, name);
    cols.push_back(name);
  }
  return cols;
}

Json project(const Json& rows, const std::vector<std::string>& cols) {
  if (cols.empty()) return rows;
  Json out = Json::array();
  for (const auto& row : rows) {
    Json o = Json::object();
    for (const auto& c : cols) o[c] = row.contains(c) ? row.at(c) : Json(nullptr);
    out.push_back(std::move(o));
  }
  return out;
}

bool prefers(const Request& r, const std::string& token) {
  return r.header("prefer").find(token) != std::string::npos;
}

bool wantsObject(const Request& r) {
  return r.header("accept").find("application/vnd.pgrst.object+json") != std::string::npos;
}

// Digits only, and within range: a value that does not fit is refused, never wrapped or clamped.
std::optional<long long> nonNegative(std::string_view s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || s.front() == '-' || ec != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  return v;
}

long long parseNonNegative(const std::string& s, const char* what) {
  auto v = nonNegative(s);
  if (!v) throw PgError("PGRST100", std::string("invalid ") + what + ": " + s, 400);
  return *v;
}

PgError unsatisfiable() {
  return PgError("PGRST103", "Requested range not satisfiable", 416);
}

// "from-" or "from-to", both inclusive: the offset and, for a closed range, the row count.
std::pair<long long, std::optional<long long>> parseRange(const std::string& range) {
  auto dash = range.find('-');
  if (dash == std::string::npos) throw unsatisfiable();
  auto from = nonNegative(std::string_view(range).substr(0, dash));
  if (!from) throw unsatisfiable();
  std::string_view toText = std::string_view(range).substr(dash + 1);
  if (toText.empty()) return {*from, std::nullopt};
  auto to = nonNegative(toText);
  if (!to || *to < *from) throw unsatisfiable();
  long long span = *to - *from;  // no overflow: both are non-negative
  return {*from, span == std::numeric_limits<long long>::max() ? span : span + 1};
}

// Row-level rule for one access kind; false means "no rows for this caller".
bool addAccess(const Table& t, Access a, const std::optional<std::string>& uid, SqlWhere& w) {
  switch (a) {
    case Access::anyone:
      return true;
    case Access::authenticated:
      return uid.has_value();
    case Access::nobody:
      return false;
    case Access::owner:
      if (!uid) return false;
      andInto(w, SqlWhere{quoteIdent(t.ownerColumn) + " = ?", {*uid}});
      return true;
    case Access::member: {
      if (!uid) return false;
      const Membership& m = t.membership;
      SqlWhere rule{quoteIdent(m.groupColumn) + " IN (SELECT " + quoteIdent(m.memberGroupColumn) +
                        " FROM " + quoteIdent(m.table) + " WHERE " +
                        quoteIdent(m.memberUserColumn) + " = ?",
                    {*uid}};
      if (!m.memberExcludeColumn.empty()) {
        rule.sql += " AND " + quoteIdent(m.memberExcludeColumn) + " IS NOT ?";
        rule.params.push_back(m.memberExcludeValue);
      }
      rule.sql += ")";
      if (!m.ownRowColumn.empty()) {
        rule.sql = "(" + rule.sql + " OR " + quoteIdent(m.ownRowColumn) + " = ?)";
        rule.params.push_back(*uid);
      }
      andInto(w, rule);
      return true;
    }
  }
  return false;
}

PgError rlsError(const Table& t, const std::optional<std::string>& uid) {
  return PgError("42501", "new row violates row-level security policy for table \"" + t.name + "\"",
                 uid ? 403 : 401);
}

// A client's integer column is a Postgres "integer": what does not fit is refused before any
// row check does arithmetic with it (a duration in seconds times 1000 must not overflow).
constexpr long long kClientIntMin = -2147483648LL;
constexpr long long kClientIntMax = 2147483647LL;

// What a client writes into a JSON column, unless the column sets its own bounds: every reader
// of the row (a showcase, a board) is served it whole.
constexpr std::size_t kClientJsonBytes = 64 * 1024;
constexpr std::size_t kClientJsonDepth = 16;

bool uuidText(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !g_ascii_isxdigit(s[i])) return false;
  }
  return true;
}

// ISO 8601 as Postgres reads a timestamptz: a date alone is its midnight, a blank may stand for
// the "T", and no zone is UTC.
bool timestampText(std::string s) {
  if (s.size() == 10) s += "T00:00:00";
  if (s.size() > 10 && s[10] == ' ') s[10] = 'T';
  GTimeZone* utc = g_time_zone_new_utc();
  GDateTime* dt = g_date_time_new_from_iso8601(s.c_str(), utc);
  g_time_zone_unref(utc);
  if (!dt) return false;
  g_date_time_unref(dt);
  return true;
}

std::size_t nesting(const Json& v) {
  if (!v.is_structured()) return 0;
  std::size_t deepest = 0;
  for (const auto& item : v) deepest = std::max(deepest, nesting(item));
  return deepest + 1;
}

PgError invalidInput(const char* type, const std::string& text) {
  return PgError("22P02",
                 "invalid input syntax for type " + std::string(type) + ": \"" + text + "\"", 400);
}

// One value a client writes, as it will be stored and read back in its column's type: the rules
// then see what is kept ("true" sent for a boolean is true), never the text that was sent.
Json clientValue(const Table& t, const Column& c, const Json& v) {
  if (v.is_null()) return v;  // the insert or update names the row it refuses
  const Json stored = Backend::toStorage(c, v);
  switch (c.type) {
    case ColumnType::integer:
      if (stored.is_number_integer()) {
        const long long n = stored.get<long long>();
        if (n < kClientIntMin || n > kClientIntMax)
          throw PgError(
              "22003", "value \"" + std::to_string(n) + "\" is out of range for type integer", 400);
      }
      break;
    case ColumnType::uuid:
      if (!stored.is_string() || !uuidText(stored.get<std::string>()))
        throw invalidInput("uuid", stored.is_string() ? stored.get<std::string>() : v.dump());
      return Json(lowerAscii(stored.get<std::string>()));
    case ColumnType::timestamp:
      if (!stored.is_string() || !timestampText(stored.get<std::string>()))
        throw invalidInput("timestamp with time zone",
                           stored.is_string() ? stored.get<std::string>() : v.dump());
      break;
    case ColumnType::json: {
      const std::size_t bytes = c.maxClientBytes ? c.maxClientBytes : kClientJsonBytes;
      const std::size_t depth = c.maxClientDepth ? c.maxClientDepth : kClientJsonDepth;
      if (stored.get_ref<const std::string&>().size() > bytes || nesting(v) > depth)
        throw PgError("23514",
                      "new row for relation \"" + t.name + "\" violates check constraint \"" +
                          t.name + "_" + c.name + "_check\"",
                      400);
      return v;
    }
    default:
      break;
  }
  return Backend::fromStorage(c, stored);
}

PgError permissionDenied(const Table& t, const std::optional<std::string>& uid) {
  return PgError("42501", "permission denied for table " + t.name, uid ? 403 : 401);
}

// A row a client writes, checked in the order the hosted database checks it: the schema (a
// column the table lacks is PGRST204 whatever the privileges), the table's privileges, the
// column privileges (only the table's client columns, and on insert its keys), then each value,
// converted to what will be stored. The row returned holds the converted values.
Json clientRow(const Table& t, const Json& row, const std::optional<std::string>& uid,
               bool inserting) {
  for (auto it = row.begin(); it != row.end(); ++it)
    if (!t.column(it.key()))
      throw PgError(
          "PGRST204",
          "Could not find the '" + it.key() + "' column of '" + t.name + "' in the schema cache",
          400);
  if (inserting) {
    if (t.rowsByProcedures) throw permissionDenied(t, uid);
    // A closed table refuses the row before reading any of its values.
    if (t.write == Access::nobody || t.write == Access::member ||
        (t.write != Access::anyone && !uid))
      throw rlsError(t, uid);
  }
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (!t.clientColumns) break;
    const std::string& name = it.key();
    if (t.clientColumns->count(name)) continue;
    if (inserting && (name == t.ownerColumn || std::find(t.primaryKey.begin(), t.primaryKey.end(),
                                                         name) != t.primaryKey.end()))
      continue;
    throw permissionDenied(t, uid);
  }
  Json out = Json::object();
  for (auto it = row.begin(); it != row.end(); ++it)
    out[it.key()] = clientValue(t, *t.column(it.key()), it.value());
  return out;
}

// An upsert's conflict target: the primary key or a unique index, in any order, as Postgres
// matches an ON CONFLICT to a constraint.
std::vector<std::string> conflictTarget(const Table& t, const Request& r) {
  const std::string* oc = r.param("on_conflict");
  if (!oc) return t.primaryKey;
  std::vector<std::string> target;
  for (const auto& c : splitTopLevel(*oc)) target.push_back(mustColumn(t, c).name);
  const std::set<std::string> wanted(target.begin(), target.end());
  auto matches = [&](const std::vector<std::string>& key) {
    return std::set<std::string>(key.begin(), key.end()) == wanted && key.size() == target.size();
  };
  if (matches(t.primaryKey)) return target;
  for (const auto& key : t.uniqueKeys)
    if (matches(key)) return target;
  throw PgError("42P10",
                "there is no unique or exclusion constraint matching the ON CONFLICT specification",
                400);
}

// Checks (and for owner tables fills) the owner column of a row to be written.
Json ownedRow(const Table& t, Json row, const std::optional<std::string>& uid) {
  switch (t.write) {
    case Access::anyone:
      return row;
    case Access::authenticated:
      if (!uid) throw rlsError(t, uid);
      return row;
    case Access::nobody:
      throw rlsError(t, uid);
    case Access::owner:
      if (!uid) throw rlsError(t, uid);
      if (!row.contains(t.ownerColumn)) row[t.ownerColumn] = *uid;
      if (row[t.ownerColumn] != Json(*uid)) throw rlsError(t, uid);
      return row;
    case Access::member:
      // Membership is granted by procedures, never by a client's insert.
      throw rlsError(t, uid);
  }
  return row;
}

// The primary key values of a stored row.
Json keyOf(const Table& t, const Json& row) {
  Json key = Json::object();
  for (const auto& k : t.primaryKey) key[k] = row.contains(k) ? row[k] : Json(nullptr);
  return key;
}

// The table's row checks for an update of `stored` by `changes`: they see the row as it will be
// written. An owner row stays its owner's.
void checkRow(Backend& b, const Table& t, const std::optional<std::string>& uid, const Json& stored,
              const Json& changes) {
  Json merged = stored;
  for (auto it = changes.begin(); it != changes.end(); ++it) merged[it.key()] = it.value();
  if (t.write == Access::owner && merged.value(t.ownerColumn, Json()) != Json(uid ? *uid : ""))
    throw rlsError(t, uid);
  if (!t.checkWrite) return;
  CallContext ctx(b, uid);
  t.checkWrite(ctx, merged, stored);
}

// The table's follow-up of a request that changed the caller's rows, before it commits.
void afterWrite(Backend& b, const Table& t, const std::optional<std::string>& uid,
                const Json& changed) {
  if (!t.afterWrite || !uid || changed.empty()) return;
  CallContext ctx(b, uid);
  t.afterWrite(ctx, *uid);
}

Response singleOr(const Request& r, Json rows, int status) {
  if (wantsObject(r)) {
    if (rows.size() != 1)
      return Response::json(
          406, Json{{"code", "PGRST116"},
                    {"message", "JSON object requested, multiple (or no) rows returned"},
                    {"details", "The result contains " + std::to_string(rows.size()) + " rows"},
                    {"hint", nullptr}});
    return Response::json(status, rows[0]);
  }
  return Response::json(status, rows);
}

Response writeReply(const Request& r, Json rows, int representationStatus, int minimalStatus,
                    const std::vector<std::string>& cols) {
  if (prefers(r, "return=representation"))
    return singleOr(r, project(rows, cols), representationStatus);
  return Response::empty(minimalStatus);
}

Response handleTable(Backend& b, const Table& t, const Request& r,
                     const std::optional<std::string>& uid) {
  SqlWhere filters = buildFilters(t, r);
  auto cols = selectedColumns(t, r);
  const std::string& m = r.method;

  if (m == "GET" || m == "HEAD") {
    SqlWhere w = filters;
    bool visible = addAccess(t, t.read, uid, w);
    std::optional<long long> limit;
    long long offset = 0;
    if (auto* l = r.param("limit")) limit = parseNonNegative(*l, "limit");
    if (auto* o = r.param("offset")) offset = parseNonNegative(*o, "offset");
    std::string range = r.header("range");
    if (!range.empty()) {
      auto [from, count] = parseRange(range);
      offset = from;
      if (count) limit = std::min(limit.value_or(*count), *count);
    }
    std::string order;
    if (auto* o = r.param("order")) order = orderClause(t, *o);
    Json rows = visible ? b.selectRows(t, w, order, limit, offset) : Json::array();
    if (t.redact)
      for (auto& row : rows) row = t.redact(b.db(), row, uid);
    std::string total = "*";
    if (prefers(r, "count=exact") || prefers(r, "count=planned") || prefers(r, "count=estimated"))
      total = std::to_string(visible ? b.countRows(t, w) : 0);
    Response res = singleOr(r, project(rows, cols), 200);
    std::string span = rows.empty() ? "*"
                                    : std::to_string(offset) + "-" +
                                          std::to_string(offset + (long long)rows.size() - 1);
    res.headers.emplace_back("Content-Range", span + "/" + total);
    if (m == "HEAD") res.body.clear();
    return res;
  }

  if (m == "POST") {
    Json body = parseClientJson(r.body);
    if (body.is_discarded()) throw PgError("PGRST102", "Empty or invalid json", 400);
    Json rows = body.is_array() ? body : Json::array({body});
    bool merge = prefers(r, "resolution=merge-duplicates");
    bool ignore = prefers(r, "resolution=ignore-duplicates");
    const std::vector<std::string> conflict = conflictTarget(t, r);
    Backend::Unit unit(b);
    Json out = Json::array();
    for (const auto& sent : rows) {
      if (!sent.is_object()) throw PgError("PGRST102", "All object keys must match", 400);
      Json row = ownedRow(t, clientRow(t, sent, uid, true), uid);
      if (merge || ignore) {
        Json key = Json::object();
        bool complete = true;
        for (const auto& c : conflict) {
          if (!row.contains(c))
            complete = false;
          else
            key[c] = row[c];
        }
        if (complete) {
          // The conflict is looked for among the caller's own rows: no other row's values are
          // told by an upsert's answer.
          SqlWhere w = Backend::equals(t, key);
          auto existing = addAccess(t, t.write, uid, w) ? b.selectRows(t, w) : Json::array();
          if (!existing.empty()) {
            if (ignore) continue;
            // Row by row, as a row trigger runs: each row the merge touches is checked as it
            // will be stored (the old one with the sent columns) and updated by its own key.
            for (const auto& old : existing) {
              checkRow(b, t, uid, old, row);
              for (auto& u : b.updateRows(t, Backend::equals(t, keyOf(t, old)), row))
                out.push_back(std::move(u));
            }
            continue;
          }
        }
      }
      if (t.checkWrite) {
        CallContext ctx(b, uid);
        t.checkWrite(ctx, row, Json());
      }
      out.push_back(b.insertRow(t, row, uid));
    }
    afterWrite(b, t, uid, out);
    unit.commit();
    return writeReply(r, out, 201, 201, cols);
  }

  if (m == "PATCH") {
    Json sent = parseClientJson(r.body);
    if (sent.is_discarded() || !sent.is_object())
      throw PgError("PGRST102", "Empty or invalid json", 400);
    SqlWhere w = filters;
    Json out = Json::array();
    // A table closed to the caller updates nothing, whatever the values.
    if (!addAccess(t, t.write, uid, w)) return writeReply(r, out, 200, 204, cols);
    const Json patch = clientRow(t, sent, uid, false);
    if (t.write == Access::owner && patch.contains(t.ownerColumn) &&
        patch[t.ownerColumn] != Json(uid ? *uid : std::string()))
      throw rlsError(t, uid);
    Backend::Unit unit(b);
    if (!t.checkWrite) {
      out = b.updateRows(t, w, patch);
    } else {
      // Row by row, as a row trigger runs: each row is checked against the others as they
      // stand, the ones this request already changed included, so that a PATCH of many rows
      // cannot make them overlap or pass a daily total together.
      for (const auto& old : b.selectRows(t, w)) {
        checkRow(b, t, uid, old, patch);
        for (auto& u : b.updateRows(t, Backend::equals(t, keyOf(t, old)), patch))
          out.push_back(std::move(u));
      }
    }
    afterWrite(b, t, uid, out);
    unit.commit();
    return writeReply(r, out, 200, 204, cols);
  }

  if (m == "DELETE") {
    if (t.rowsByProcedures) throw permissionDenied(t, uid);
    SqlWhere w = filters;
    Json out = Json::array();
    Backend::Unit unit(b);
    if (addAccess(t, t.write, uid, w)) out = b.deleteRows(t, w);
    afterWrite(b, t, uid, out);
    unit.commit();
    return writeReply(r, out, 200, 204, cols);
  }
  return Response::json(405, Json{{"code", "PGRST117"}, {"message", "Unsupported HTTP method"}});
}

// Every number of a procedure's parameters, at any depth, held within the integers JSON carries
// exactly (a fraction keeps its sign): the procedures bound each one further where they read it,
// and none can overflow by multiplying a parameter by a thousand first.
void holdNumbersInClientRange(Json& v) {
  constexpr double kMax = static_cast<double>(kMaxClientInteger);
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxClientInteger))
      v = kMaxClientInteger;
  } else if (v.is_number_integer()) {
    v = std::clamp(v.get<long long>(), -kMaxClientInteger, kMaxClientInteger);
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isnan(d))
      v = nullptr;
    else if (d > kMax || d < -kMax)
      v = d > 0 ? kMaxClientInteger : -kMaxClientInteger;
  } else if (v.is_structured()) {
    for (auto& item : v) holdNumbersInClientRange(item);
  }
}

}  // namespace

SqlWhere buildFilters(const Table& t, const Request& r) {
  SqlWhere w;
  for (const auto& [key, value] : r.query) {
    if (kReserved.count(key)) continue;
    if (key == "or" || key == "and" || key == "not.or" || key == "not.and") {
      bool negate = key.rfind("not.", 0) == 0;
      std::string kind = negate ? key.substr(4) : key;
      if (value.size() < 2 || value.front() != '(' || value.back() != ')') throw parseError(value);
      andInto(w, logicTree(t, kind, value.substr(1, value.size() - 2), negate, 0));
      continue;
    }
    SqlWhere part;
    condition(t, key, value, part);
    andInto(w, part);
  }
  return w;
}

Response handleRest(Backend& b, const Request& r, const std::string& path,
                    const std::optional<std::string>& uid) {
  try {
    if (path.rfind("rpc/", 0) == 0) {
      std::string name = path.substr(4);
      const Procedure* proc =
          Registry::validIdentifier(name) ? b.registry().procedure(name) : nullptr;
      if (!proc)
        return Response::json(
            404, Json{{"code", "PGRST202"},
                      {"message", "Could not find the function public." +
                                      (Registry::validIdentifier(name) ? name : std::string("?")) +
                                      " in the schema cache"},
                      {"details", nullptr},
                      {"hint", nullptr}});
      if (r.method != "POST")
        return Response::json(
            405, Json{{"code", "PGRST101"}, {"message", "Only POST is served for procedures"}});
      Json params = r.body.empty() ? Json::object() : parseClientJson(r.body);
      if (params.is_discarded() || !params.is_object())
        throw PgError("PGRST102", "Empty or invalid json", 400);
      holdNumbersInClientRange(params);
      CallContext ctx(b, uid);
      Backend::Unit unit(b);
      Json result = (*proc)(ctx, params);
      unit.commit();
      return Response::json(200, result);
    }
    if (!Registry::validIdentifier(path) || !b.registry().table(path))
      return Response::json(404, Json{{"code", "PGRST205"},
                                      {"message", "Could not find the table 'public." + path +
                                                      "' in the schema cache"},
                                      {"details", nullptr},
                                      {"hint", nullptr}});
    return handleTable(b, *b.registry().table(path), r, uid);
  } catch (const PgError& e) {
    return Response::json(e.status, e.toJson());
  } catch (const SqlError& e) {
    // A read that writes after all is run again by the writer: nothing to report.
    if (!(Backend::onReaderThread() && (e.code & 0xff) == SQLITE_READONLY))
      b.log("⚠️ sql: " + std::string(e.what()));
    return Response::json(500, Json{{"code", "XX000"},
                                    {"message", "internal error"},
                                    {"details", nullptr},
                                    {"hint", nullptr}});
  } catch (const Json::exception& e) {
    // A value of a kind a table's rule or a procedure did not expect (a null label): the client
    // is told that much, never the JSON library's own words, which name our code, not its input.
    b.log("⚠️ valor de tipo inesperado: " + std::string(e.what()));
    return Response::json(400, Json{{"code", "22023"},
                                    {"message", kWrongKindMessage},
                                    {"details", nullptr},
                                    {"hint", nullptr}});
  }
}

}  // namespace devbackend
