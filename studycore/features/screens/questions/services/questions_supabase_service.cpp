/*
 * Builds the parameters of the question bank's backend calls and turns the JSON replies into
 * models. The two page fetches convert a failed call into QuestionsFailure and let it propagate,
 * while the other calls log the error or fold it into their result. Page replies go through
 * readRows(), which tolerates single bad rows; the option lists are all or nothing. The coroutines
 * take their arguments by value, so these live in the coroutine frame across the suspension.
 */
#include "features/screens/questions/services/questions_supabase_service.h"

#include "core/utils/unicode_trim.h"

#include <glib.h>

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "features/screens/questions/services/questions_failure.h"

namespace pexaro {

namespace {

using nlohmann::json;

// The reader is a parameter because feed rows and filtered rows are parsed by different factories.
// A reply that is not an array gives an empty page, not an error.
template <typename Read>
std::vector<QuestionPtr> readRows(const json& reply, Read read) {
  std::vector<QuestionPtr> out;
  if (!reply.is_array()) return out;
  out.reserve(reply.size());
  for (const auto& row : reply) {
    if (!row.is_object()) continue;
    // The try sits inside the loop so that one unparsable row costs just itself: ten rows with one
    // bad give nine questions, in the reply's order.
    try {
      out.push_back(std::make_shared<const QuestionModel>(read(Json(row))));
    } catch (const std::exception&) {
    }
  }
  return out;
}

// An empty set is sent as null, not as []. Otherwise each member passes through the given
// function, in the set's order.
template <typename T, typename F>
json listOrNull(const OrderedSet<T>& set, F value) {
  if (set.empty()) return nullptr;
  json out = json::array();
  for (const auto& m : set) out.push_back(value(m));
  return out;
}

}  // namespace

json QuestionsSupabaseService::filteredParams(const QuestionFilterState& f, int offset,
                                              const std::optional<std::string>& search) {
  json p = json::object();
  p["p_limit"] = kPageSize;
  // The offset is passed on as given and is not multiplied by the page size, so callers count in
  // rows: the second page starts at 10.
  p["p_offset"] = offset;
  p["p_statuses"] =
      listOrNull(f.selectedStatuses, [](QuestionStatus s) { return std::string(name(s)); });
  p["p_olympiad_ids"] = listOrNull(f.selectedOlympiadIds, [](const std::string& s) { return s; });
  p["p_subject_ids"] = listOrNull(f.selectedSubjectIds, [](const std::string& s) { return s; });
  p["p_levels"] = listOrNull(f.selectedLevels, [](OlympiadLevel l) { return dbInt(l); });
  // Not done by listOrNull(), which yields one value per member: a band can stand for several
  // database numbers, and these are flattened into a single array.
  if (f.selectedDifficulties.empty()) {
    p["p_difficulties"] = nullptr;
  } else {
    json values = json::array();
    for (auto band : f.selectedDifficulties)
      for (int v : dbValues(band)) values.push_back(v);
    p["p_difficulties"] = values;
  }
  p["p_years"] = listOrNull(f.selectedYears, [](int64_t y) { return y; });
  p["p_question_types"] = listOrNull(f.selectedQuestionTypes,
                                     [](QuestionType t) { return std::string(queryValue(t)); });
  p["p_stages"] = listOrNull(f.selectedStages, [](OlympiadStage s) { return dbInt(s); });
  // Trimmed before the emptiness test, so "  abc " is sent as "abc" and a search of blanks alone
  // is sent as null, like no search at all.
  std::string text = search ? trimAscii(*search) : std::string();
  p["p_search"] = text.empty() ? json(nullptr) : json(text);
  return p;
}

Task<std::vector<QuestionPtr>> QuestionsSupabaseService::fetchFeed(
    std::vector<std::string> excludeIds) {
  json params = json::object();
  params["p_limit"] = kPageSize;
  params["p_offset"] = 0;
  params["p_exclude_ids"] = excludeIds.empty() ? json(nullptr) : json(excludeIds);
  json reply;
  try {
    reply = co_await client_->rpc("get_personalized_feed_v2", std::move(params));
  } catch (...) {
    // Has to run inside the handler, where current_exception() still refers to the failed call.
    throw QuestionsFailure::from(std::current_exception());
  }
  co_return readRows(reply, [](const Json& row) { return QuestionModel::fromFeedJson(row); });
}

Task<std::vector<QuestionPtr>> QuestionsSupabaseService::fetchFiltered(
    QuestionFilterState filter, int offset, std::optional<std::string> search) {
  json params = filteredParams(filter, offset, search);
  json reply;
  try {
    reply = co_await client_->rpc("get_filtered_questions_by_status", std::move(params));
  } catch (...) {
    throw QuestionsFailure::from(std::current_exception());
  }
  co_return readRows(reply, [](const Json& row) { return QuestionModel::fromJson(row); });
}

Task<std::optional<QuestionPtr>> QuestionsSupabaseService::fetchQuestionById(std::string id) {
  try {
    json params = json::object();
    params["p_id"] = id;
    json reply = co_await client_->rpc("get_question_by_id", std::move(params));
    if (!reply.is_object()) co_return std::nullopt;
    // Parsing happens inside the try, so an unreadable question ends as none, just like a failed
    // call.
    co_return std::make_shared<const QuestionModel>(QuestionModel::fromJson(Json(reply)));
  } catch (const std::exception& e) {
    debugLog(std::string_view(std::string("❓ Questions get_question_by_id: ") + e.what()));
  }
  co_return std::nullopt;
}

// The alternative comes before the question, and both are strings, so swapped arguments would
// compile unnoticed.
Task<AnswerResult> QuestionsSupabaseService::submitAnswer(std::string alternativeId,
                                                          std::string questionId,
                                                          int timeSpentSeconds) {
  json params = json::object();
  params["p_question_id"] = questionId;
  params["p_alternative_id"] = alternativeId;
  params["p_time_spent"] = timeSpentSeconds;
  try {
    json reply = co_await client_->rpc("submit_question_answer", std::move(params));
    if (!reply.is_object()) {
      AnswerResult r;
      // A reply of the wrong shape still yields a result with a message to show.
      r.message = "Resposta inesperada do servidor";
      co_return r;
    }
    co_return AnswerResult::fromJson(Json(reply));
  } catch (const std::exception& e) {
    co_return AnswerResult::error(e.what());
  } catch (...) {
    co_return AnswerResult::error("erro desconhecido");
  }
}

Task<std::vector<SubjectOption>> QuestionsSupabaseService::fetchSubjects() {
  std::vector<SubjectOption> out;
  try {
    auto query = client_->from("subjects").select("id, name").order("name", true);
    PostgrestResponse res = co_await query.execute();
    if (!res.data.is_array()) co_return out;
    for (const auto& row : res.data) out.push_back(SubjectOption::fromJson(Json(row)));
  } catch (const std::exception& e) {
    debugLog(std::string_view(std::string("❓ Questions subjects: ") + e.what()));
    // Drops the subjects read before the failure: if the third row throws, the first two are not
    // returned as if they were the full list.
    out.clear();
  }
  co_return out;
}

Task<std::vector<OlympiadOption>> QuestionsSupabaseService::fetchOlympiads() {
  std::vector<OlympiadOption> rows;
  try {
    json reply = co_await client_->rpc("get_olympiad_filter_metadata");
    if (!reply.is_array()) co_return rows;
    for (const auto& row : reply) rows.push_back(OlympiadOption::fromJson(Json(row)));
  } catch (const std::exception& e) {
    debugLog(std::string_view(std::string("❓ Questions olympiad metadata: ") + e.what()));
    co_return std::vector<OlympiadOption>{};
  }
  // The raw rows are not the options yet; mergeRows() makes the final list from the complete set,
  // which is why it runs after the loop.
  co_return OlympiadOption::mergeRows(rows);
}

}  // namespace pexaro
