/*
 * Moves the tour between slides and turns raw key events into tour actions. A move request only
 * asks the attached pager to animate; index_ changes, and listeners hear of it, when the page view
 * reports back through onPageChanged. Without an attached view a request is dropped and the slide
 * stays.
 */
#include "features/user/presentation/presentation_controller.h"

#include "core/prefs/preferences_store.h"

namespace pexaro {

void PresentationController::goToPage(int page) {
  if (!pager_ || !pager_->hasView()) return;
  pager_->animateToPage(page, kPageAnimation);
}

void PresentationController::nextPage() {
  if (!isLastPage()) goToPage(index_ + 1);
}

void PresentationController::previousPage() {
  if (index_ > 0) goToPage(index_ - 1);
}

void PresentationController::onPageChanged(int page) {
  if (page == index_ || page < 0 || page >= static_cast<int>(slides().size())) return;
  index_ = page;
  notifyListeners();
}

void PresentationController::detach(PresentationPager* pager) {
  if (pager_ == pager) pager_ = nullptr;
}

TourKey TourKeys::onKey(unsigned keyval, bool press) {
  if (!press) {
    down_.erase(keyval);
    return TourKey::ignored;
  }
  // A press while the key is still down is the keyboard's repeat.
  if (!down_.insert(keyval).second) return TourKey::ignored;
  switch (keyval) {
    case 0xff53:  // Right
    case 0xff56:  // Page_Down
    case 0x020:   // space
      return TourKey::next;
    case 0xff51:  // Left
    case 0xff55:  // Page_Up
      return TourKey::previous;
    case 0xff1b:  // Escape
      return TourKey::finish;
    default:
      // Keys with no meaning here leave the set at once, so down_ holds tour keys alone until
      // their release.
      down_.erase(keyval);
      return TourKey::ignored;
  }
}

namespace presentation {

bool markSeen(PreferencesStore& store) {
  return store.setBool("presentation_seen", true);
}

}  // namespace presentation

}  // namespace pexaro
