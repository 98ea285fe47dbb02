#pragma once
// The state of one opening of the public library: search text, filters, sort, the loaded
// pages and the loading and error flags. Typing waits 320 ms before it searches; only the
// latest search's answer is applied, and a next page started before it is dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/study_cycle_library.h"

namespace pexaro {

inline constexpr const char* kLibraryLoadError =
    "Não deu para carregar a biblioteca. Confira sua conexão.";

struct LibrarySearchArgs {
  std::optional<std::string> query;
  std::optional<LibraryCategory> category;
  std::optional<std::string> tag;
  bool verifiedOnly = false;
  LibrarySort sort = LibrarySort::popular;
  int64_t offset = 0;
  int64_t limit = 20;
};

// Where the library's searches, details and access come from.
struct LibraryBackend {
  std::function<Task<LibraryPage>(LibrarySearchArgs)> search;
  std::function<Task<LibraryItemDetail>(std::string)> item;
  std::function<Task<LibraryAccess>()> access;
  // Bound to the study-cycle service.
  static LibraryBackend service();
};

class StudyCycleLibraryController : public ChangeNotifier {
 public:
  static constexpr int kPageSize = 20;
  static constexpr std::chrono::milliseconds kDebounce{320};

  explicit StudyCycleLibraryController(LibraryBackend backend = LibraryBackend::service());
  ~StudyCycleLibraryController() override;

  const std::string& query() const { return query_; }
  const std::optional<LibraryCategory>& category() const { return category_; }
  const std::optional<std::string>& tag() const { return tag_; }
  bool verifiedOnly() const { return verifiedOnly_; }
  LibrarySort sort() const { return sort_; }
  const std::vector<LibraryItem>& items() const { return items_; }
  const std::map<LibraryCategory, int64_t>& categoryCounts() const { return categoryCounts_; }
  bool hasMore() const { return hasMore_; }
  bool loading() const { return loading_; }
  bool loadingMore() const { return loadingMore_; }
  const std::optional<std::string>& error() const { return error_; }
  bool hasFilters() const;
  int64_t totalCount() const;

  // The first search and the access request; completes with the search.
  Task<void> start();
  void setQuery(std::string text);
  void setTag(std::optional<std::string> tag);
  void setCategory(std::optional<LibraryCategory> category);
  void setVerifiedOnly(bool on);
  void setSort(LibrarySort sort);
  void clearFilters();
  void refresh();
  void loadMore();
  Task<LibraryItemDetail> loadDetail(std::string id);
  void dropItem(const std::string& id);
  void dispose();

 private:
  Task<void> search();
  Task<void> nextPage();
  Task<void> loadAccess();
  void runSearch();
  void notify();
  LibrarySearchArgs args(int64_t offset) const;

  LibraryBackend backend_;
  std::string query_;
  std::optional<LibraryCategory> category_;
  std::optional<std::string> tag_;
  bool verifiedOnly_ = false;
  LibrarySort sort_ = LibrarySort::popular;
  std::vector<LibraryItem> items_;
  std::map<LibraryCategory, int64_t> categoryCounts_;
  bool hasMore_ = false, loading_ = false, loadingMore_ = false;
  std::optional<std::string> error_;
  Timer debounce_;
  uint64_t seq_ = 0;
  bool disposed_ = false;
  // Replies that arrive after the controller is gone touch nothing.
  LifetimeToken lifetime_;
};

}  // namespace pexaro
