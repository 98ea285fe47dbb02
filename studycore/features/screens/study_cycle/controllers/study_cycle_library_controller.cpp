/*
 * Runs the library's searches through a replaceable backend and publishes each result to
 * listeners. Filter and sort setters change a field and search at once, while typing goes through
 * a timer; both paths end in search(), which replaces the list from offset 0. loadMore() appends
 * further pages to that list. A sequence number shared by search() and nextPage() decides whether
 * a reply still belongs to the current filters, and a lifetime observer is checked before a
 * resumed coroutine touches the controller.
 */
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"

#include <numeric>

#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace pexaro {

namespace {

Task<LibraryPage> serviceSearch(LibrarySearchArgs a) {
  co_return co_await StudyCycleService::instance().searchLibrary(
      std::move(a.query), a.category, std::move(a.tag), a.verifiedOnly, a.sort, a.offset, a.limit);
}

Task<LibraryItemDetail> serviceItem(std::string id) {
  co_return co_await StudyCycleService::instance().getLibraryItem(std::move(id));
}

Task<LibraryAccess> serviceAccess() {
  co_return co_await StudyCycleService::instance().getLibraryAccess();
}

bool blank(const std::string& s) {
  // An empty string also has no non-blank character, so it counts as blank.
  return s.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

}  // namespace

LibraryBackend LibraryBackend::service() {
  return {serviceSearch, serviceItem, serviceAccess};
}

StudyCycleLibraryController::StudyCycleLibraryController(LibraryBackend backend)
    : backend_(std::move(backend)) {}

StudyCycleLibraryController::~StudyCycleLibraryController() {
  debounce_.cancel();
}

// Text made of spaces alone does not count as a filter. Neither the verified-only switch nor the
// sort order counts, and clearFilters() leaves both as they are.
bool StudyCycleLibraryController::hasFilters() const {
  return !blank(query_) || category_.has_value() || tag_.has_value();
}

int64_t StudyCycleLibraryController::totalCount() const {
  int64_t total = 0;
  for (const auto& [c, n] : categoryCounts_) total += n;
  return total;
}

void StudyCycleLibraryController::notify() {
  if (!disposed_) notifyListeners();
}

LibrarySearchArgs StudyCycleLibraryController::args(int64_t offset) const {
  LibrarySearchArgs a;
  a.query = query_;
  a.category = category_;
  a.tag = tag_;
  a.verifiedOnly = verifiedOnly_;
  a.sort = sort_;
  a.offset = offset;
  a.limit = kPageSize;
  return a;
}

Task<void> StudyCycleLibraryController::start() {
  spawn(loadAccess());
  co_await search();
}

Task<void> StudyCycleLibraryController::loadAccess() {
  auto alive = lifetime_.observer();
  co_await backend_.access();
  if (alive) notify();
}

void StudyCycleLibraryController::runSearch() {
  spawn(search());
}

Task<void> StudyCycleLibraryController::search() {
  auto alive = lifetime_.observer();
  debounce_.cancel();
  // Taking a new number makes each reply still on its way stale.
  const uint64_t mine = ++seq_;
  loading_ = true;
  error_.reset();
  notify();
  std::optional<LibraryPage> page;
  std::optional<std::string> failure;
  try {
    page = co_await backend_.search(args(0));
  } catch (const StudyCycleException& e) {
    failure = e.message();
  } catch (...) {
    failure = kLibraryLoadError;
  }
  // The lifetime check comes first because seq_ is a member. A stale reply leaves loading_ alone,
  // since the newer search still owns it.
  if (!alive || seq_ != mine) co_return;
  if (page) {
    items_ = std::move(page->items);
    hasMore_ = page->hasMore;
    // A page without counts keeps the earlier ones.
    if (page->categories) categoryCounts_ = std::move(*page->categories);
  } else {
    error_ = failure;
  }
  loading_ = false;
  notify();
}

void StudyCycleLibraryController::loadMore() {
  if (!hasMore_ || loading_ || loadingMore_) return;
  spawn(nextPage());
}

// Takes the current number without advancing it, so a search started meanwhile makes this page
// stale. With 20 items loaded it asks from offset 20.
Task<void> StudyCycleLibraryController::nextPage() {
  auto alive = lifetime_.observer();
  const uint64_t mine = seq_;
  loadingMore_ = true;
  notify();
  std::optional<LibraryPage> page;
  try {
    page = co_await backend_.search(args(int64_t(items_.size())));
  } catch (...) {
    // A page that fails is dropped: scrolling again retries it.
  }
  if (!alive) co_return;
  if (page && seq_ == mine) {
    for (auto& item : page->items) items_.push_back(std::move(item));
    hasMore_ = page->hasMore;
  }
  // Cleared for a stale page too; otherwise loadMore() would return early from then on.
  loadingMore_ = false;
  notify();
}

// query_ changes before the timer fires, so a filter changed in the meantime searches with the new
// text, and search() cancels the pending timer.
void StudyCycleLibraryController::setQuery(std::string text) {
  if (text == query_) return;
  query_ = std::move(text);
  debounce_.cancel();
  debounce_.start(kDebounce, [this] { runSearch(); });
}

void StudyCycleLibraryController::setTag(std::optional<std::string> tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  runSearch();
}

void StudyCycleLibraryController::setCategory(std::optional<LibraryCategory> category) {
  if (category == category_) return;
  category_ = category;
  runSearch();
}

void StudyCycleLibraryController::setVerifiedOnly(bool on) {
  if (on == verifiedOnly_) return;
  verifiedOnly_ = on;
  runSearch();
}

void StudyCycleLibraryController::setSort(LibrarySort sort) {
  if (sort == sort_) return;
  sort_ = sort;
  runSearch();
}

void StudyCycleLibraryController::clearFilters() {
  query_.clear();
  category_.reset();
  tag_.reset();
  runSearch();
}

void StudyCycleLibraryController::refresh() {
  runSearch();
}

Task<LibraryItemDetail> StudyCycleLibraryController::loadDetail(std::string id) {
  return backend_.item(std::move(id));
}

void StudyCycleLibraryController::dropItem(const std::string& id) {
  std::vector<LibraryItem> kept;
  for (const auto& item : items_)
    if (item.id != id) kept.push_back(item);
  items_ = std::move(kept);
  notify();
}

// Requests in flight still finish and update the fields; notify() just stays silent.
void StudyCycleLibraryController::dispose() {
  disposed_ = true;
  debounce_.cancel();
}

}  // namespace pexaro
