#pragma once
// A wizard step page: a vertical scroll view with the step padding whose sections are refilled
// from the controller on every notification and when the width crosses a breakpoint.

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <set>
#include <string>

#include "core/notify/change_notifier.h"

namespace pexaro {

namespace onboarding_kit {
class ChoiceSurface;
}

class OnboardingController;

class StepPage : public Gtk::ScrolledWindow {
 public:
  explicit StepPage(OnboardingController& controller);
  ~StepPage() override;

  // Page wide from 620; window desktop from 820 (the padding and title size follow it).
  bool wide() const { return pageWidth_ >= 620; }
  double windowWidth() const;

 protected:
  // Refills the sections; called once the page has a width and after every change.
  virtual void refill() = 0;
  void scheduleRefill();
  static void clear(Gtk::Box& box);
  // For the selection mark of the tile `key`: true when it is selected now and was not at the
  // previous fill, so its check pops in.
  bool popsIn(const std::string& key, bool selected);
  // Shows a choice made again on this fill, easing from how the last fill showed it (by its
  // name; the first fill shows a restored draft as it was).
  void showChoice(onboarding_kit::ChoiceSurface& tile, bool selected);
  void on_size_allocate(Gtk::Allocation& allocation) override;

  OnboardingController& controller_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 22};

 private:
  void applyPadding();
  Subscription sub_;
  sigc::connection idle_;
  int pageWidth_ = 0;
  std::set<std::string> selectedBefore_, selectedNow_;
  bool wideSeen_ = false, desktopSeen_ = false, filled_ = false;
};

}  // namespace pexaro
