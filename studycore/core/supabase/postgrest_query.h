#pragma once
// PostgREST query builder under /rest/v1/. Every column, operator value and table name is
// percent-encoded into the URL; nothing from a caller changes the URL's structure.
//
//   auto res = co_await client.from("questions").select("id,title").eq("area", "fisica")
//                  .order("created_at", false).limit(20).execute();

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/net/http_headers.h"
#include "core/net/url.h"

namespace pexaro {

class SupabaseClient;

enum class CountOption { exact, planned, estimated };

struct PostgrestResponse {
  nlohmann::json data;  // array, object (single), or null (maybeSingle, no row)
  std::optional<std::int64_t> count;
  int status = 0;
};

class PostgrestQuery {
 public:
  PostgrestQuery(SupabaseClient* client, std::string table);

  // Reads.
  PostgrestQuery& select(std::string columns = "*");
  // Writes; chain select() to get the rows back.
  PostgrestQuery& insert(nlohmann::json rows);
  PostgrestQuery& upsert(nlohmann::json rows, std::string onConflict = {},
                         bool ignoreDuplicates = false);
  PostgrestQuery& update(nlohmann::json patch);
  PostgrestQuery& remove();  // DELETE

  // Filters. Values are texts, numbers, booleans or null as JSON.
  PostgrestQuery& eq(const std::string& column, const nlohmann::json& value);
  PostgrestQuery& neq(const std::string& column, const nlohmann::json& value);
  PostgrestQuery& gt(const std::string& column, const nlohmann::json& value);
  PostgrestQuery& gte(const std::string& column, const nlohmann::json& value);
  PostgrestQuery& lt(const std::string& column, const nlohmann::json& value);
  PostgrestQuery& lte(const std::string& column, const nlohmann::json& value);
  PostgrestQuery& like(const std::string& column, const std::string& pattern);
  PostgrestQuery& ilike(const std::string& column, const std::string& pattern);
  // null, true or false.
  PostgrestQuery& is(const std::string& column, const nlohmann::json& value);
  PostgrestQuery& in(const std::string& column, const std::vector<nlohmann::json>& values);
  PostgrestQuery& notFilter(const std::string& column, const std::string& op,
                            const nlohmann::json& value);
  // PostgREST logic text, e.g. "score.gt.4,tag.eq.x" (the parentheses are added).
  PostgrestQuery& orFilter(const std::string& filters);
  PostgrestQuery& filter(const std::string& column, const std::string& op,
                         const nlohmann::json& value);
  PostgrestQuery& match(const nlohmann::json& columnValues);

  // Modifiers.
  PostgrestQuery& order(const std::string& column, bool ascending = true,
                        std::optional<bool> nullsFirst = std::nullopt);
  PostgrestQuery& limit(std::int64_t count);
  // Rows from..to inclusive (zero-based).
  PostgrestQuery& range(std::int64_t from, std::int64_t to);
  PostgrestQuery& single();
  PostgrestQuery& maybeSingle();
  PostgrestQuery& count(CountOption option = CountOption::exact);
  PostgrestQuery& head();  // count only, no rows
  PostgrestQuery& timeout(std::chrono::milliseconds limit);

  // Runs the request. Failures: PostgrestException (the backend's error), BackendFormatException
  // (a reply of the wrong shape), HttpError (no reply), AuthException (session refused).
  Task<PostgrestResponse> execute() const;

  // For tests: method and URL the request would use.
  std::string method() const { return method_; }
  std::string url() const;

  // Text form of a filter value ("null", "true", numbers, texts as they are).
  static std::string valueText(const nlohmann::json& value);
  // An element of an in-list, quoted when it holds reserved characters.
  static std::string listItem(const nlohmann::json& value);

 private:
  static Task<PostgrestResponse> run(PostgrestQuery query);
  PostgrestQuery& addFilter(const std::string& column, const std::string& expression);
  std::string preferHeader() const;

  SupabaseClient* client_;
  std::string table_;
  std::string method_ = "GET";
  QueryParams params_;
  std::vector<std::string> orders_;
  std::optional<std::string> select_;
  std::optional<nlohmann::json> body_;
  std::optional<std::int64_t> limit_, offset_;
  bool single_ = false, maybeSingle_ = false, head_ = false, returnRows_ = false;
  std::optional<CountOption> count_;
  std::optional<std::string> resolution_;
  std::optional<std::chrono::milliseconds> timeout_;
};

}  // namespace pexaro
