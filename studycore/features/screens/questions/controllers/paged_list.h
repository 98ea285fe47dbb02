#pragma once
// The paging part of a question list: first page, next pages, their flags and messages. Items
// are shared pointers to records with an `id`; a page repeats no id already listed. A page that
// finishes after a newer first-page load started is dropped.

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/screens/questions/services/questions_failure.h"

namespace pexaro {

template <typename Item>
class PagedList {
 public:
  using Items = std::vector<Item>;
  // Fetches page `page` (0 = first) given the items already listed.
  using Fetch = std::function<Task<Items>(int page, const Items& loaded)>;

  // `changed` runs after every change of the list's state.
  explicit PagedList(std::function<void()> changed) : changed_(std::move(changed)) {}

  const Items& items() const { return items_; }
  bool isLoading() const { return isLoading_; }
  bool isLoadingMore() const { return isLoadingMore_; }
  bool hasMore() const { return hasMore_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::string>& loadMoreError() const { return loadMoreError_; }
  int currentPage() const { return currentPage_; }

  // Puts a changed list in place (same items, updated records); does not notify.
  void replaceItems(Items items) { items_ = std::move(items); }
  // After this, replies are dropped and no load starts.
  void dispose() { disposed_ = true; }

  Task<void> loadFirst(Fetch fetch) {
    if (disposed_) co_return;
    auto alive = lifetime_.observer();
    const int generation = ++generation_;
    isLoading_ = true;
    error_.reset();
    changed_();
    std::optional<Items> reply;
    std::optional<std::string> failure;
    try {
      reply = co_await fetch(0, Items{});
    } catch (...) {
      failure = QuestionsFailure::from(std::current_exception()).message();
    }
    if (!alive || disposed_ || generation != generation_) co_return;
    if (reply) {
      currentPage_ = 0;
      Items list;
      Seen seen;
      appendNew(list, seen, *reply);
      items_ = std::move(list);
      hasMore_ = reply->size() >= kPageSize;
    } else {
      items_.clear();
      hasMore_ = false;
      error_ = failure;
    }
    isLoading_ = false;
    isLoadingMore_ = false;
    loadMoreError_.reset();
    changed_();
  }

  Task<void> loadMore(Fetch fetch) {
    if (isLoadingMore_ || !hasMore_ || isLoading_ || disposed_) co_return;
    auto alive = lifetime_.observer();
    const int generation = generation_;
    isLoadingMore_ = true;
    loadMoreError_.reset();
    changed_();
    std::optional<Items> reply;
    std::optional<std::string> failure;
    try {
      reply = co_await fetch(currentPage_ + 1, items_);
    } catch (...) {
      failure = QuestionsFailure::from(std::current_exception()).message();
    }
    if (!alive || disposed_ || generation != generation_) co_return;
    if (reply && !reply->empty()) {
      ++currentPage_;
      Seen seen;
      for (const auto& q : items_) seen.insert(q->id);
      Items list = items_;
      appendNew(list, seen, *reply);
      items_ = std::move(list);
      hasMore_ = reply->size() >= kPageSize;
    } else if (reply) {
      hasMore_ = false;
    } else {
      loadMoreError_ = failure;
    }
    isLoadingMore_ = false;
    changed_();
  }

  // The whole list for an export: `items` (the pages up to `page` already listed), then the
  // next pages through `fetch` until the last one or `limit` items, without touching any list.
  // Throws what the fetch throws.
  static Task<Items> collect(Fetch fetch, Items items, int page, bool more, std::size_t limit) {
    Seen seen;
    for (const auto& q : items) seen.insert(q->id);
    while (more && items.size() < limit) {
      Items reply = co_await fetch(++page, items);
      const std::size_t before = items.size();
      appendNew(items, seen, reply);
      more = reply.size() >= kPageSize && items.size() > before;
    }
    if (items.size() > limit) items.resize(limit);
    co_return items;
  }

  Task<void> retryLoadMore(Fetch fetch) {
    if (!loadMoreError_) co_return;
    loadMoreError_.reset();
    changed_();
    co_await loadMore(std::move(fetch));
  }

 private:
  // A full page; a shorter one is the last.
  static constexpr std::size_t kPageSize = 10;
  using Id = std::remove_cvref_t<decltype(std::declval<const Item&>()->id)>;
  using Seen = std::set<Id>;

  static void appendNew(Items& into, Seen& seen, const Items& reply) {
    for (const auto& q : reply)
      if (seen.insert(q->id).second) into.push_back(q);
  }

  std::function<void()> changed_;
  Items items_;
  bool isLoading_ = false;
  bool isLoadingMore_ = false;
  bool hasMore_ = true;
  std::optional<std::string> error_;
  std::optional<std::string> loadMoreError_;
  int currentPage_ = 0;
  int generation_ = 0;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
