/*
 * Calls the ENEM procedures through the Supabase client, reads their rows into ENEM records, and
 * keeps question pages and exam years in the shared cache. The service and the cache do not call
 * each other, so a caller has to look in the cache, fetch on a miss and store the result itself.
 * fetchQuestions reports a failed call as an exception, while the other calls turn standard
 * exceptions into an empty or error result. Page keys start with the user id so that one user's
 * pages can be cleared by prefix.
 */
#include "features/screens/questions/services/enem_supabase_service.h"

#include "core/utils/unicode_trim.h"

#include <glib.h>

#include <algorithm>
#include <chrono>

#include "core/log/log.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/questions/models/question_json.h"
#include "features/screens/questions/services/questions_failure.h"

namespace pexaro {

namespace {

using nlohmann::json;

}  // namespace

// A filter that is not set adds no key at all, rather than a null or an empty list. The page size
// is fixed at 10 and the offset is passed on as given, so a caller that pages has to advance it
// itself.
json EnemSupabaseService::questionParams(const EnemFilterState& f, int offset,
                                         const std::optional<std::string>& search) {
  json p = json::object();
  p["p_limit"] = 10;
  p["p_offset"] = offset;
  if (!f.selectedDisciplines.empty()) {
    json list = json::array();
    for (auto d : f.selectedDisciplines) list.push_back(std::string(slug(d)));
    p["p_disciplines"] = list;
  }
  if (!f.selectedYears.empty()) p["p_years"] = f.selectedYears.items();
  if (f.language) p["p_language"] = std::string(dbValue(*f.language));
  if (!f.selectedStatuses.empty()) {
    json list = json::array();
    for (auto s : f.selectedStatuses) list.push_back(std::string(dbValue(s)));
    p["p_statuses"] = list;
  }
  if (search) {
    std::string t = trimAscii(*search);
    if (!t.empty()) p["p_search"] = t;
  }
  if (!f.selectedTags.empty()) {
    // Sorting a copy makes the request independent of the order in which tags were picked: b then
    // a sends the same list as a then b, and the filter itself stays untouched.
    std::vector<std::string> tags = f.selectedTags.items();
    std::sort(tags.begin(), tags.end());
    p["p_tags"] = tags;
  }
  if (!f.selectedDifficulties.empty()) p["p_difficulties"] = f.difficultyDbValues();
  return p;
}

Task<std::vector<EnemQuestionPtr>> EnemSupabaseService::fetchQuestions(
    EnemFilterState filter, int offset, std::optional<std::string> search) {
  json params = questionParams(filter, offset, search);
  json reply;
  try {
    reply = co_await client_->rpc("get_enem_questions", std::move(params));
  } catch (...) {
    // Whatever the call throws, even a type outside std::exception, reaches the caller as a
    // QuestionsFailure.
    throw QuestionsFailure::from(std::current_exception());
  }
  std::vector<EnemQuestionPtr> out;
  // A reply that is not a list counts as no questions, which the caller cannot tell from a filter
  // without matches.
  if (!reply.is_array()) co_return out;
  for (const auto& row : reply) {
    if (!row.is_object()) continue;
    // The try sits inside the loop so that a bad row costs only itself: ten rows with one
    // unreadable give nine questions. A page shorter than 10 is therefore no proof that it was the
    // last one.
    try {
      out.push_back(
          std::make_shared<const EnemQuestionModel>(EnemQuestionModel::fromRpc(Json(row))));
    } catch (const std::exception&) {
    }
  }
  co_return out;
}

Task<std::vector<EnemTagOption>> EnemSupabaseService::fetchTags(
    std::vector<EnemDiscipline> disciplines, std::optional<std::string> search) {
  std::vector<EnemTagOption> out;
  json params = json::object();
  if (!disciplines.empty()) {
    json list = json::array();
    for (auto d : disciplines) list.push_back(std::string(slug(d)));
    params["p_disciplines"] = list;
  }
  if (search) {
    std::string t = trimAscii(*search);
    if (!t.empty()) params["p_search"] = t;
  }
  params["p_limit"] = 300;
  try {
    json reply = co_await client_->rpc("get_enem_tags", std::move(params));
    if (!reply.is_array()) co_return out;
    for (const auto& row : reply) {
      if (!row.is_object()) continue;
      auto tag = EnemTagOption::fromJson(Json(row));
      // Tags without a name are dropped, so the list can be shorter than the reply.
      if (!tag.name.empty()) out.push_back(std::move(tag));
    }
  } catch (const std::exception& e) {
    debugLog(std::string_view(std::string("❓ ENEM tags: ") + e.what()));
    // A row that fails midway also discards the tags read before it: the result is the whole list
    // or nothing, unlike fetchQuestions, which keeps the good rows.
    out.clear();
  }
  co_return out;
}

Task<std::vector<int64_t>> EnemSupabaseService::fetchAvailableYears() {
  std::vector<int64_t> out;
  try {
    json reply = co_await client_->rpc("get_enem_available_years");
    if (!reply.is_array()) co_return out;
    for (const auto& e : reply) {
      // Zero marks a year that could not be read, and the test after it drops it. {"year": 2019}
      // gives 2019; a missing or null year stays 0; a value of another kind goes through its text
      // form and counts only if that parses as a whole number.
      int64_t year = 0;
      if (e.is_object()) {
        auto it = e.find("year");
        if (it != e.end() && !it->is_null())
          year = it->is_number_integer()
                     ? it->get<int64_t>()
                     : qjson::parseWhole(qjson::textForm(Json(*it))).value_or(0);
      }
      if (year > 0) out.push_back(year);
    }
  } catch (const std::exception& e) {
    debugLog(std::string_view(std::string("❓ ENEM years: ") + e.what()));
    out.clear();
  }
  co_return out;
}

// An unknown id, an unexpected reply and a failed call all come back as nullopt; the log line is
// the only trace of a failure.
Task<std::optional<EnemQuestionPtr>> EnemSupabaseService::fetchById(int64_t id) {
  try {
    json params = json::object();
    params["p_question_id"] = id;
    json reply = co_await client_->rpc("get_enem_question_by_id", std::move(params));
    // The empty test must come before reply[0]: on a non-const nlohmann array, indexing past the
    // end appends a null instead of failing. Rows after the first are ignored.
    if (!reply.is_array() || reply.empty() || !reply[0].is_object()) co_return std::nullopt;
    co_return std::make_shared<const EnemQuestionModel>(EnemQuestionModel::fromRpc(Json(reply[0])));
  } catch (const std::exception& e) {
    debugLog(std::string_view(std::string("❓ ENEM question: ") + e.what()));
  }
  co_return std::nullopt;
}

Task<EnemAnswerResult> EnemSupabaseService::submitAnswer(int64_t questionId, std::string letter,
                                                         int seconds) {
  json params = json::object();
  params["p_question_id"] = questionId;
  params["p_selected_letter"] = letter;
  params["p_time_spent"] = seconds;
  // Failures come back as a result with a message, so the caller has to inspect the result. An
  // error does not prove that the server refused the answer, since reading the reply can also fail
  // after it has arrived.
  try {
    json reply = co_await client_->rpc("submit_enem_answer", std::move(params));
    if (!reply.is_object()) {
      EnemAnswerResult r;
      r.message = "Resposta inesperada do servidor";
      co_return r;
    }
    co_return EnemAnswerResult::fromJson(Json(reply));
  } catch (const std::exception& e) {
    co_return EnemAnswerResult::error(e.what());
  } catch (...) {
    co_return EnemAnswerResult::error("erro desconhecido");
  }
}

// For user u1 and page 2 the key is "enem_questions_u1_", the digest of the filter key, then
// "_p2". clearUserCache relies on the user id coming before the digest.
std::string EnemCacheService::pageKey(const std::string& filterKey, int page,
                                      const std::string& userId) {
  return "enem_questions_" + userId + "_" + CacheService::digest(filterKey) + "_p" +
         std::to_string(page);
}

std::optional<std::vector<EnemQuestionPtr>> EnemCacheService::getPage(
    const std::string& filterKey, int page, const std::string& userId) const {
  // Unlike fetchQuestions, one element that is not an object rejects the whole page, so a cached
  // page is not served with gaps.
  return CacheService().get<std::vector<EnemQuestionPtr>>(
      pageKey(filterKey, page, userId), std::chrono::seconds(kPageSeconds), [](const Json& v) {
        if (!v.is_array()) throw RecordFormatError("cached page is not a list");
        std::vector<EnemQuestionPtr> out;
        for (const auto& e : v) {
          if (!e.is_object()) throw RecordFormatError("cached question is not a map");
          out.push_back(std::make_shared<const EnemQuestionModel>(EnemQuestionModel::fromRpc(e)));
        }
        return out;
      });
}

void EnemCacheService::setPage(const std::string& filterKey, int page,
                               const std::vector<EnemQuestionPtr>& questions,
                               const std::string& userId) const {
  Json list = Json::array();
  // Entries are written with toJson but read back with fromRpc, so the two must agree on field
  // names. The pointers are dereferenced and must not be null.
  for (const auto& q : questions) list.push_back(q->toJson());
  CacheService().set(list, pageKey(filterKey, page, userId), std::chrono::seconds(kPageSeconds));
}

// The key has no user id: the years are shared by all users for 86400 s, one day, and
// clearUserCache leaves them in place.
std::optional<std::vector<int64_t>> EnemCacheService::getYears() const {
  return CacheService().get<std::vector<int64_t>>(
      "enem_years", std::chrono::seconds(kYearsSeconds), [](const Json& v) {
        if (!v.is_array()) throw RecordFormatError("cached years are not a list");
        std::vector<int64_t> out;
        for (const auto& e : v) out.push_back(json_kinds::integer(e, "year"));
        return out;
      });
}

void EnemCacheService::setYears(const std::vector<int64_t>& years) const {
  CacheService().set(Json(years), "enem_years", std::chrono::seconds(kYearsSeconds));
}

// getAllKeys lists keys with a leading "cache_", while clear takes them without it, hence
// substr(6). The underscore after the user id keeps u1 from matching the pages of u12. Errors are
// swallowed, so pages not yet reached stay until they expire.
void EnemCacheService::clearUserCache(const std::string& userId) const {
  try {
    CacheService cache;
    const std::string prefix = "cache_enem_questions_" + userId + "_";
    for (const auto& key : cache.getAllKeys())
      if (key.rfind(prefix, 0) == 0) cache.clear(key.substr(6));
  } catch (...) {
  }
}

}  // namespace pexaro
