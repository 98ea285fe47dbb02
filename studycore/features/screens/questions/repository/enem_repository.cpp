/*
 * Puts a cache and an in-memory tag map in front of the ENEM service. Question pages are cached
 * per user and need a signed-in user, while years and tags are looked up without one. Empty
 * answers are not stored, so the next call asks the service again. Arguments are taken by value
 * because each coroutine may still need them after it has been suspended.
 */
#include "features/screens/questions/repository/enem_repository.h"

#include <glib.h>

#include <algorithm>

#include "core/supabase/supabase_client.h"

namespace pexaro {

EnemRepository::EnemRepository(SupabaseClient& client) : client_(&client), service_(client) {}

std::optional<std::string> EnemRepository::currentUserId() const {
  auto user = client_->auth().currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

// Signed out, this returns an empty list without a request. The service gets page * 10, so page 3
// asks from 30.
Task<std::vector<EnemQuestionPtr>> EnemRepository::getQuestions(EnemFilterState filter, int page,
                                                                std::string search) {
  auto userId = currentUserId();
  if (!userId) co_return std::vector<EnemQuestionPtr>{};
  std::optional<std::string> query;
  if (!search.empty()) query = search;
  // A status filter skips the cache both ways, as its matches shift with the student's answers.
  if (!filter.selectedStatuses.empty())
    co_return co_await service_.fetchQuestions(filter, page * 10, query);
  // The search text is part of the key, so pages of different searches stay apart.
  std::string filterKey = filter.cacheKey() + "|" + search;
  if (auto cached = cache_.getPage(filterKey, page, *userId)) co_return *cached;
  auto fetched = co_await service_.fetchQuestions(filter, page * 10, query);
  if (!fetched.empty()) cache_.setPage(filterKey, page, fetched, *userId);
  co_return fetched;
}

// Trims and lowercases the search and sorts the slugs before building the key, so the order of the
// disciplines, letter case and outer spaces don't cause a second request. Slugs "b" and "a" with
// the search " Foo " give the key "a,b|foo".
Task<std::vector<EnemTagOption>> EnemRepository::getTags(std::vector<EnemDiscipline> disciplines,
                                                         std::string search) {
  size_t b = 0, e = search.size();
  while (b < e && g_ascii_isspace(search[b])) ++b;
  while (e > b && g_ascii_isspace(search[e - 1])) --e;
  // GLib returns a new string that must be released with g_free, so it is copied first. The length
  // passed is in bytes.
  gchar* lower = g_utf8_strdown(search.c_str() + b, static_cast<gssize>(e - b));
  std::string normalized = lower ? lower : "";
  g_free(lower);
  std::vector<std::string> slugs;
  for (auto d : disciplines) slugs.emplace_back(slug(d));
  std::sort(slugs.begin(), slugs.end());
  std::string key;
  for (size_t i = 0; i < slugs.size(); ++i) key += (i ? "," : "") + slugs[i];
  key += "|" + normalized;
  if (auto it = tagMemory_.find(key); it != tagMemory_.end()) co_return it->second;
  std::optional<std::string> query;
  if (!normalized.empty()) query = normalized;
  auto tags = co_await service_.fetchTags(disciplines, query);
  if (!tags.empty()) tagMemory_[key] = tags;
  co_return tags;
}

Task<std::vector<int64_t>> EnemRepository::getAvailableYears() {
  if (auto cached = cache_.getYears(); cached && !cached->empty()) co_return *cached;
  auto years = co_await service_.fetchAvailableYears();
  if (!years.empty()) cache_.setYears(years);
  co_return years;
}

Task<std::optional<EnemQuestionPtr>> EnemRepository::getQuestionById(int64_t id) {
  co_return co_await service_.fetchById(id);
}

Task<EnemAnswerResult> EnemRepository::submitAnswer(int64_t questionId, std::string letter,
                                                    int seconds) {
  EnemAnswerResult result = co_await service_.submitAnswer(questionId, letter, seconds);
  // An answer that did not succeed leaves the cached pages in place.
  if (result.success)
    if (auto userId = currentUserId()) cache_.clearStatusCache(*userId);
  co_return result;
}

Task<void> EnemRepository::clearUserCache() {
  if (auto userId = currentUserId()) cache_.clearUserCache(*userId);
  co_return;
}

}  // namespace pexaro
