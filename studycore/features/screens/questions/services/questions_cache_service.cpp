/*
 * Keeps question pages, single questions and filter options as JSON in the shared cache, under
 * keys that carry the user id. Each getter and its setter must use the same key and lifetime, and
 * the readers throw RecordFormatError when a stored value has the wrong shape. Clearing works by
 * key prefix, so the key layout and the prefixes in the clear methods have to change together.
 */
#include "features/screens/questions/services/questions_cache_service.h"

#include <chrono>

#include "core/services/cache_service.h"

namespace pexaro {

namespace {

using std::chrono::seconds;

// readQuestions reads these objects back with fromJson, so toJson has to write what it expects.
// The pointers are dereferenced and must not be null.
Json questionList(const std::vector<QuestionPtr>& questions) {
  Json list = Json::array();
  for (const auto& q : questions) list.push_back(q->toJson());
  return list;
}

// One unreadable element makes the whole entry a miss.
std::vector<QuestionPtr> readQuestions(const Json& value) {
  if (!value.is_array()) throw RecordFormatError("cached page is not a list");
  std::vector<QuestionPtr> out;
  out.reserve(value.size());
  for (const auto& e : value) {
    if (!e.is_object()) throw RecordFormatError("cached question is not a map");
    out.push_back(std::make_shared<const QuestionModel>(QuestionModel::fromJson(e)));
  }
  return out;
}

// Elements go to T::fromJson unchecked, so T itself has to reject a value of the wrong kind. An
// exception from it abandons the whole list.
template <typename T>
std::vector<T> readOptions(const Json& value) {
  if (!value.is_array()) throw RecordFormatError("cached options are not a list");
  std::vector<T> out;
  for (const auto& e : value) out.push_back(T::fromJson(e));
  return out;
}

// Counterpart of readOptions: T needs a toJson whose output its own fromJson accepts.
template <typename T>
Json optionList(const std::vector<T>& items) {
  Json list = Json::array();
  for (const auto& i : items) list.push_back(i.toJson());
  return list;
}

}  // namespace

// The page number is fixed because only the first feed page is cached; no page argument exists to
// ask for another.
std::string QuestionsCacheService::feedKey(const std::string& userId) {
  return "questions_feed_" + userId + "_p0";
}

// For user u1 and page 2 the key is "questions_filter_u1_", the digest, then "_p2". The digest
// depends on the exact text, so the same filter written in another order is a separate entry.
std::string QuestionsCacheService::filteredKey(const std::string& filterText, int page,
                                               const std::string& userId) {
  return "questions_filter_" + userId + "_" + CacheService::digest(filterText) + "_p" +
         std::to_string(page);
}

std::optional<std::vector<QuestionPtr>> QuestionsCacheService::getFeedPage(
    const std::string& userId) const {
  return CacheService().get<std::vector<QuestionPtr>>(feedKey(userId), seconds(kFeedSeconds),
                                                      readQuestions);
}

void QuestionsCacheService::setFeedPage(const std::vector<QuestionPtr>& questions,
                                        const std::string& userId) const {
  CacheService().set(questionList(questions), feedKey(userId), seconds(kFeedSeconds));
}

// A filter without matches is stored as an empty list and comes back as an optional holding an
// empty vector. Only nullopt means a miss, so test the optional and not the size.
std::optional<std::vector<QuestionPtr>> QuestionsCacheService::getFiltered(
    const std::string& filterText, int page, const std::string& userId) const {
  return CacheService().get<std::vector<QuestionPtr>>(filteredKey(filterText, page, userId),
                                                      seconds(kFilteredSeconds), readQuestions);
}

void QuestionsCacheService::setFiltered(const std::string& filterText, int page,
                                        const std::vector<QuestionPtr>& questions,
                                        const std::string& userId) const {
  CacheService().set(questionList(questions), filteredKey(filterText, page, userId),
                     seconds(kFilteredSeconds));
}

// The single question carries the user's own last answer: the entry is the user's.
std::optional<QuestionPtr> QuestionsCacheService::getQuestionById(const std::string& questionId,
                                                                  const std::string& userId) const {
  return CacheService().get<QuestionPtr>(
      singleKey(questionId, userId), seconds(kSingleSeconds), [](const Json& v) {
        if (!v.is_object()) throw RecordFormatError("cached question is not a map");
        return std::make_shared<const QuestionModel>(QuestionModel::fromJson(v));
      });
}

// The question is stored as JSON, so later changes to the model do not reach the cache. After a
// new answer the entry has to be set again or cleared.
void QuestionsCacheService::setQuestionById(const std::string& questionId,
                                            const QuestionModel& question,
                                            const std::string& userId) const {
  CacheService().set(question.toJson(), singleKey(questionId, userId), seconds(kSingleSeconds));
}

// Removes the single entry only; a feed or filtered page that holds the same question keeps its
// own copy.
void QuestionsCacheService::clearQuestionById(const std::string& questionId,
                                              const std::string& userId) const {
  CacheService().clear(singleKey(questionId, userId));
}

// Get, set and clear all build their key here, so they cannot drift apart.
std::string QuestionsCacheService::singleKey(const std::string& questionId,
                                             const std::string& userId) {
  return "questions_single_" + userId + "_" + questionId;
}

// The key is spelled out here and again in setSubjects. A change to its "v2" part must be made in
// both, and then entries under the old key are no longer read.
std::optional<std::vector<SubjectOption>> QuestionsCacheService::getSubjects(
    const std::string& userId) const {
  return CacheService().get<std::vector<SubjectOption>>(
      "questions_subjects_v2_" + userId, seconds(kOptionsSeconds), readOptions<SubjectOption>);
}

void QuestionsCacheService::setSubjects(const std::string& userId,
                                        const std::vector<SubjectOption>& subjects) const {
  CacheService().set(optionList(subjects), "questions_subjects_v2_" + userId,
                     seconds(kOptionsSeconds));
}

// As with the subjects, the "v4" key must match the one in setOlympiads. None of the clear methods
// below covers the options, so they last until overwritten or expired.
std::optional<std::vector<OlympiadOption>> QuestionsCacheService::getOlympiads(
    const std::string& userId) const {
  return CacheService().get<std::vector<OlympiadOption>>(
      "questions_olympiads_v4_" + userId, seconds(kOptionsSeconds), readOptions<OlympiadOption>);
}

void QuestionsCacheService::setOlympiads(const std::string& userId,
                                         const std::vector<OlympiadOption>& options) const {
  CacheService().set(optionList(options), "questions_olympiads_v4_" + userId,
                     seconds(kOptionsSeconds));
}

// Prefixes must include the leading "cache_", because they are compared with the keys as
// getAllKeys lists them.
void QuestionsCacheService::clearPrefixes(const std::vector<std::string>& prefixes) const {
  // The try surrounds the whole sweep, so the caller sees no error, but the first failure ends it
  // and later keys stay until they expire.
  try {
    CacheService cache;
    for (const auto& key : cache.getAllKeys()) {
      for (const auto& prefix : prefixes) {
        // rfind with position 0 tests only the start of the key. "cache_questions_feed_u1_p0"
        // matches the feed prefix of u1 and is cleared as "questions_feed_u1_p0".
        if (key.rfind(prefix, 0) == 0) {
          cache.clear(key.substr(6));  // without "cache_"
          break;
        }
      }
    }
  } catch (...) {
  }
}

// The "_p" closes the user id, so clearing u1 does not touch the feed of u12.
void QuestionsCacheService::clearFeed(const std::string& userId) const {
  clearPrefixes({"cache_questions_feed_" + userId + "_p"});
}

// The key holds only a digest of the filter text, so pages that depend on a status cannot be
// picked out; filtered pages go whatever their filter or page number.
void QuestionsCacheService::clearStatusFilterCache(const std::string& userId) const {
  clearPrefixes({"cache_questions_filter_" + userId});
}

// Clears feed and filtered pages in one pass over the keys. Single questions and filter options
// stay.
void QuestionsCacheService::clearUserQuestionsCache(const std::string& userId) const {
  clearPrefixes({"cache_questions_feed_" + userId + "_p", "cache_questions_filter_" + userId});
}

}  // namespace pexaro
