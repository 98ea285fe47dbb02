/*
 * Builds one PostgREST request step by step and runs it. Builder calls store their part and return
 * the same object; execute() then copies the builder into a coroutine, which assembles URL,
 * headers and body, sends them through the client and checks that the reply has the shape asked
 * for. Call insert(), upsert(), update() or remove() before select(), because select() asks for
 * the written rows only when the method is already a write. The client is held by plain pointer
 * and has to outlive the request.
 */
#include "core/supabase/postgrest_query.h"

#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"

namespace pexaro {

using nlohmann::json;

PostgrestQuery::PostgrestQuery(SupabaseClient* client, std::string table)
    : client_(client), table_(std::move(table)) {}

// A text goes out without quotes, so the text "4" and the number 4 both give 4. Arrays and objects
// fall through to dump() and become JSON text.
std::string PostgrestQuery::valueText(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump();
}

// Only texts get quotes, and only when empty or holding a reserved character: the number 1.5 stays
// bare, while the text 1.5 is quoted for its dot. A quote or backslash inside gets a backslash in
// front.
std::string PostgrestQuery::listItem(const json& v) {
  std::string t = valueText(v);
  bool reserved = t.empty() || t.find_first_of(",()\" \\:.") != std::string::npos;
  if (!v.is_string() || !reserved) return t;
  std::string out = "\"";
  for (char c : t) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

PostgrestQuery& PostgrestQuery::select(std::string columns) {
  // Blanks outside quotes mean nothing to PostgREST; drop them like its clients do.
  std::string clean;
  // Each double quote flips the state, so "my col", id loses only the blank after the comma.
  bool quoted = false;
  for (char c : columns) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\n' || c == '\t')) continue;
    clean += c;
  }
  select_ = clean.empty() ? "*" : clean;
  // Without this flag a write asks for a minimal reply and url() leaves the column list out.
  if (method_ != "GET" && method_ != "HEAD") returnRows_ = true;
  return *this;
}

PostgrestQuery& PostgrestQuery::insert(json rows) {
  method_ = "POST";
  body_ = std::move(rows);
  return *this;
}

PostgrestQuery& PostgrestQuery::upsert(json rows, std::string onConflict, bool ignoreDuplicates) {
  method_ = "POST";
  body_ = std::move(rows);
  resolution_ = ignoreDuplicates ? "ignore-duplicates" : "merge-duplicates";
  // The conflict columns travel as a query parameter next to the filters, not in the body.
  if (!onConflict.empty()) params_.emplace_back("on_conflict", onConflict);
  return *this;
}

PostgrestQuery& PostgrestQuery::update(json patch) {
  method_ = "PATCH";
  body_ = std::move(patch);
  return *this;
}

PostgrestQuery& PostgrestQuery::remove() {
  method_ = "DELETE";
  return *this;
}

// Appends and does not replace: gte 1 and lt 5 on the same column both reach the URL, and
// PostgREST requires both to hold.
PostgrestQuery& PostgrestQuery::addFilter(const std::string& column, const std::string& expr) {
  params_.emplace_back(column, expr);
  return *this;
}

PostgrestQuery& PostgrestQuery::eq(const std::string& c, const json& v) {
  return addFilter(c, "eq." + valueText(v));
}
PostgrestQuery& PostgrestQuery::neq(const std::string& c, const json& v) {
  return addFilter(c, "neq." + valueText(v));
}
PostgrestQuery& PostgrestQuery::gt(const std::string& c, const json& v) {
  return addFilter(c, "gt." + valueText(v));
}
PostgrestQuery& PostgrestQuery::gte(const std::string& c, const json& v) {
  return addFilter(c, "gte." + valueText(v));
}
PostgrestQuery& PostgrestQuery::lt(const std::string& c, const json& v) {
  return addFilter(c, "lt." + valueText(v));
}
PostgrestQuery& PostgrestQuery::lte(const std::string& c, const json& v) {
  return addFilter(c, "lte." + valueText(v));
}
PostgrestQuery& PostgrestQuery::like(const std::string& c, const std::string& p) {
  return addFilter(c, "like." + p);
}
PostgrestQuery& PostgrestQuery::ilike(const std::string& c, const std::string& p) {
  return addFilter(c, "ilike." + p);
}
PostgrestQuery& PostgrestQuery::is(const std::string& c, const json& v) {
  return addFilter(c, "is." + valueText(v));
}
PostgrestQuery& PostgrestQuery::in(const std::string& c, const std::vector<json>& values) {
  std::string list;
  for (const auto& v : values) {
    // Testing the list for emptiness is enough because listItem() turns an empty text into two
    // quotes, so an empty first value still gets its comma. With no values the filter is in.(),
    // which matches no row.
    if (!list.empty()) list += ',';
    list += listItem(v);
  }
  return addFilter(c, "in.(" + list + ")");
}
PostgrestQuery& PostgrestQuery::notFilter(const std::string& c, const std::string& op,
                                          const json& v) {
  return addFilter(c, "not." + op + "." + valueText(v));
}
PostgrestQuery& PostgrestQuery::orFilter(const std::string& filters) {
  return addFilter("or", "(" + filters + ")");
}
PostgrestQuery& PostgrestQuery::filter(const std::string& c, const std::string& op, const json& v) {
  return addFilter(c, op + "." + valueText(v));
}
PostgrestQuery& PostgrestQuery::match(const json& columnValues) {
  // Adds one eq filter per key, so all pairs must match. A JSON null or an empty object adds none;
  // a non-empty array throws, since its iterators have no key.
  for (auto it = columnValues.begin(); it != columnValues.end(); ++it) eq(it.key(), it.value());
  return *this;
}

PostgrestQuery& PostgrestQuery::order(const std::string& column, bool ascending,
                                      std::optional<bool> nullsFirst) {
  // Calls accumulate, the first being the main sort key. Descending with nullsFirst false gives
  // created_at.desc.nullslast; without nullsFirst the database's own placement of nulls applies.
  std::string o = column + (ascending ? ".asc" : ".desc");
  if (nullsFirst) o += *nullsFirst ? ".nullsfirst" : ".nullslast";
  orders_.push_back(o);
  return *this;
}

PostgrestQuery& PostgrestQuery::limit(std::int64_t count) {
  limit_ = count;
  return *this;
}

PostgrestQuery& PostgrestQuery::range(std::int64_t from, std::int64_t to) {
  offset_ = from;
  // Both ends count, hence the plus one: 20 to 39 gives offset 20 and limit 20. This replaces an
  // earlier limit().
  limit_ = to - from + 1;
  return *this;
}

PostgrestQuery& PostgrestQuery::single() {
  single_ = true;
  return *this;
}
PostgrestQuery& PostgrestQuery::maybeSingle() {
  // Unlike single(), this leaves the Accept header alone: the reply is still an array, and run()
  // reduces it to one row or null.
  maybeSingle_ = true;
  return *this;
}
PostgrestQuery& PostgrestQuery::count(CountOption option) {
  count_ = option;
  return *this;
}
PostgrestQuery& PostgrestQuery::head() {
  head_ = true;
  // A count option chosen earlier is kept; exact is only the default, since a request without rows
  // is of use for its count.
  if (!count_) count_ = CountOption::exact;
  return *this;
}
PostgrestQuery& PostgrestQuery::timeout(std::chrono::milliseconds limit) {
  timeout_ = limit;
  return *this;
}

std::string PostgrestQuery::url() const {
  QueryParams q;
  if (select_ && (method_ == "GET" || method_ == "HEAD" || returnRows_))
    q.emplace_back("select", *select_);
  for (const auto& p : params_) q.push_back(p);
  if (!orders_.empty()) {
    std::string o;
    for (const auto& item : orders_) o += (o.empty() ? "" : ",") + item;
    q.emplace_back("order", o);
  }
  if (limit_) q.emplace_back("limit", std::to_string(*limit_));
  if (offset_) q.emplace_back("offset", std::to_string(*offset_));
  // Without a client the URL starts at the path, so it can be built and inspected, though run()
  // refuses to send it.
  std::string base = client_ ? client_->url() : std::string();
  return appendQuery(base + "/rest/v1/" + percentEncode(table_), q);
}

// Joins the wishes with commas: an insert with an exact count gives return=minimal,count=exact. A
// plain read without a count gives an empty text, and run() then sends no header.
std::string PostgrestQuery::preferHeader() const {
  std::vector<std::string> parts;
  if (method_ != "GET" && method_ != "HEAD")
    parts.push_back(returnRows_ ? "return=representation" : "return=minimal");
  if (resolution_) parts.push_back("resolution=" + *resolution_);
  if (count_) {
    const char* c = *count_ == CountOption::exact     ? "exact"
                    : *count_ == CountOption::planned ? "planned"
                                                      : "estimated";
    parts.push_back(std::string("count=") + c);
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
  return out;
}

// The copy passed by value lives in the coroutine frame, so a builder made as a temporary in a
// call chain may be gone before the reply arrives.
Task<PostgrestResponse> PostgrestQuery::execute() const {
  return run(*this);
}

Task<PostgrestResponse> PostgrestQuery::run(PostgrestQuery q) {
  if (!q.client_) throw std::logic_error("PostgrestQuery without a client");
  HttpRequest req;
  // Only a read turns into HEAD. A write combined with head() keeps its method, and its rows are
  // ignored further down.
  req.method = q.head_ && q.method_ == "GET" ? "HEAD" : q.method_;
  req.url = q.url();
  req.timeout = q.timeout_;
  if (q.single_)
    req.headers.set("Accept", "application/vnd.pgrst.object+json");
  else
    req.headers.set("Accept", "application/json");
  if (q.body_) {
    req.headers.set("Content-Type", "application/json");
    req.body = q.body_->dump();
  }
  std::string prefer = q.preferHeader();
  if (!prefer.empty()) req.headers.set("Prefer", prefer);
  HttpResponse res = co_await q.client_->sendRest(std::move(req));
  if (!res.ok()) throw SupabaseClient::errorFromReply(res);

  PostgrestResponse out;
  // Kept now because the response is moved away for decoding, and later errors still need the
  // status.
  out.status = res.status;
  if (auto range = res.headers.get("Content-Range")) {
    auto slash = range->find('/');
    if (slash != std::string::npos && slash + 1 < range->size() && (*range)[slash + 1] != '*') {
      try {
        size_t used = 0;
        std::string total = range->substr(slash + 1);
        long long n = std::stoll(total, &used);
        // The whole text must be a number: 57x leaves the count unset, whereas text with no
        // leading number, or a number too large, makes stoll throw and ends in the format error.
        if (used == total.size() && n >= 0) out.count = n;
      } catch (...) {
        throw BackendFormatException("bad Content-Range header", res.status);
      }
    }
  }
  if (q.head_ || res.body.empty()) {
    out.data = (q.single_ || q.maybeSingle_) ? json() : json::array();
    // A write that did not ask for its rows back has an empty reply by design, so single() fails
    // here only when rows were requested.
    if (q.single_ && !q.head_ && q.returnRows_)
      throw BackendFormatException("empty reply where one row was expected", res.status);
    co_return out;
  }
  json data = co_await SupabaseClient::decodeReply(std::move(res));
  if (q.single_) {
    if (!data.is_object()) throw BackendFormatException("expected one row object", out.status);
  } else if (!data.is_array()) {
    throw BackendFormatException("expected an array of rows", out.status);
  } else if (q.maybeSingle_) {
    // The array may hold zero or one row. More than one raises the same code and status PostgREST
    // uses when a single object was requested.
    if (data.size() > 1)
      throw PostgrestException("JSON object requested, multiple (or no) rows returned", "PGRST116",
                               "The result contains " + std::to_string(data.size()) + " rows", "",
                               406);
    data = data.empty() ? json() : json(data[0]);
  }
  out.data = std::move(data);
  co_return out;
}

}  // namespace pexaro
