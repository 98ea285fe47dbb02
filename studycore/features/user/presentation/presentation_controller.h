#pragma once
// The tour's state: the current slide, the page view it drives, the keys it answers and the
// seen flag its exits write.

#include <chrono>
#include <set>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/presentation/presentation_slides.h"

namespace pexaro {

class PreferencesStore;

// The page view's side, as the controller drives it.
class PresentationPager {
 public:
  virtual ~PresentationPager() = default;
  // False until a page view uses it.
  virtual bool hasView() const = 0;
  virtual void animateToPage(int page, std::chrono::milliseconds duration) = 0;
};

class PresentationController : public ChangeNotifier {
 public:
  static constexpr std::chrono::milliseconds kPageAnimation{380};

  static const std::vector<PresentationSlide>& slides() { return presentation::slides(); }
  int index() const { return index_; }
  const PresentationSlide& current() const { return slides()[index_]; }
  bool isLastPage() const { return index_ == static_cast<int>(slides().size()) - 1; }

  // Animates the attached page view there; the index follows through onPageChanged.
  void goToPage(int page);
  void nextPage();
  void previousPage();
  void onPageChanged(int page);

  void attach(PresentationPager* pager) { pager_ = pager; }
  // Clears the attachment only when it is this pager (a newer layout keeps its own).
  void detach(PresentationPager* pager);
  PresentationPager* attached() const { return pager_; }

 private:
  int index_ = 0;
  PresentationPager* pager_ = nullptr;
};

// What a key does in the tour. Only a first press counts: a held key's repeats and every
// release are ignored, so holding an arrow moves one slide.
enum class TourKey { next, previous, finish, ignored };
class TourKeys {
 public:
  TourKey onKey(unsigned keyval, bool press);

 private:
  std::set<unsigned> down_;
};

namespace presentation {
// The tour has been left once: writes "presentation_seen" = true; false when the store cannot
// keep it.
bool markSeen(PreferencesStore& store);
}  // namespace presentation

}  // namespace pexaro
