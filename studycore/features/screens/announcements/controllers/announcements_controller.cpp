/*
 * Shows the cached announcements first and then replaces them with the backend's, keeping list,
 * status, error text and selection in step. Loading, manual refresh and retry all end in the same
 * fetch routine, which turns failures into state instead of letting them out. Coroutines that
 * touch members after a wait first check the lifetime observer, because the controller may be gone
 * by then.
 */
#include "features/screens/announcements/controllers/announcements_controller.h"

namespace pexaro {

AnnouncementsController::AnnouncementsController(SupabaseClient* client) : service_(client) {}

AnnouncementsController::~AnnouncementsController() {
  dispose();
}

void AnnouncementsController::dispose() {
  disposed_ = true;
  lifetime_.invalidate();
}

void AnnouncementsController::notify() {
  if (!disposed_) notifyListeners();
}

Task<void> AnnouncementsController::init() {
  loadFromCache();
  co_await backgroundRefresh();
}

void AnnouncementsController::loadFromCache() {
  auto cached = AnnouncementsService::readCache(cache_);
  if (!cached || cached->empty()) return;
  items_ = *cached;
  status_ = AnnouncementsStatus::success;
  selected_ = items_.front();
  notify();
}

Task<void> AnnouncementsController::backgroundRefresh() {
  bool shown = !items_.empty();
  if (!shown) {
    status_ = AnnouncementsStatus::loading;
    notify();
  }
  co_await fetchFromBackend(shown);
}

Task<void> AnnouncementsController::fetchFromBackend(bool silent) {
  auto alive = lifetime_.observer();
  // Numbered before the wait, so the order is that of starting, not of answering. If fetches 1 and
  // 2 overlap and 2 answers first, newestApplied_ becomes 2 and reply 1 is dropped, whether it
  // succeeded or failed.
  uint64_t order = ++fetchesStarted_;
  std::optional<std::vector<AnnouncementModel>> fresh;
  std::optional<std::string> failure;
  try {
    fresh = co_await service_.fetchAll(true);
  } catch (const AnnouncementsServiceException& e) {
    failure = e.message();
  } catch (...) {
    failure = "Não foi possível carregar os comunicados.";
  }
  if (!alive) co_return;
  // A reply that started before the one already applied is older than what is shown.
  if (order < newestApplied_) co_return;
  bool changed = false;
  if (fresh) {
    newestApplied_ = order;
    // Must compare before items_ is overwritten below. Models count as equal on id and update time
    // alone.
    changed = *fresh != items_ || status_ != AnnouncementsStatus::success;
    items_ = std::move(*fresh);
    status_ = AnnouncementsStatus::success;
    errorMessage_.reset();
    bool keep = false;
    if (selected_)
      for (const auto& a : items_)
        if (a.id == selected_->id) keep = true;
    // With the selected id gone, or nothing selected yet, the first item takes over; an empty list
    // clears the selection.
    if (!keep) {
      if (items_.empty()) {
        changed = changed || selected_.has_value();
        selected_.reset();
      } else {
        selected_ = items_.front();
        changed = true;
      }
    }
  } else if (items_.empty()) {
    // Reached only with nothing to show: a failed fetch leaves a list already held, and its
    // status, as they were.
    status_ = AnnouncementsStatus::error;
    errorMessage_ = failure;
    changed = true;
  }
  // A silent refresh still tells the screen when the list it shows changed.
  if (!silent || changed) notify();
}

Task<bool> AnnouncementsController::refresh() {
  auto alive = lifetime_.observer();
  const std::string key = AnnouncementsService::kCacheKey;
  if (!cache_.canRefresh(key)) {
    secondsUntilRefresh_ = cache_.getSecondsUntilNextRefresh(key);
    notify();
    co_return false;
  }
  refreshing_ = true;
  secondsUntilRefresh_ = 0;
  notify();
  co_await fetchFromBackend(true);
  if (!alive) co_return true;
  // The fetch lets no exception through, so the waiting period starts after a failed attempt too.
  cache_.markRefreshed(key);
  refreshing_ = false;
  notify();
  co_return true;
}

Task<void> AnnouncementsController::retry() {
  status_ = AnnouncementsStatus::loading;
  errorMessage_.reset();
  notify();
  co_await fetchFromBackend(false);
}

void AnnouncementsController::select(const AnnouncementModel& announcement) {
  if (selected_ && selected_->id == announcement.id) return;
  selected_ = announcement;
  notify();
}

}  // namespace pexaro
