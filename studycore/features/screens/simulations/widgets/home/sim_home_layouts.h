#pragma once
// The two bodies of the mock-exam hub over one controller: the desktop layout (from a body of
// 980 pixels: hero, invites, modes, then running exams and history beside the weekly challenge
// and the evolution panel) and the narrow one (every section in one scroll, the history paged
// by scrolling). Each section rebuilds on the controller's notifications; rows keep their
// widgets by item id.

#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/widgets/rebuild_region.h"

namespace pexaro {

class PullToRefresh;
class SimulationsHomeController;

class SimHubLayout : public Gtk::Box {
 public:
  SimHubLayout(SimulationsHomeController& controller, bool desktop);
  ~SimHubLayout() override;
  bool desktop() const { return desktop_; }
  Gtk::ScrolledWindow& scroller() { return *scroll_; }
  PullToRefresh& refresher() { return *pull_; }
  // The narrow layout's rule at the end of a scroll: within 240 pixels of the end, next page.
  void onScrollEnd();

 private:
  void buildDesktop(Gtk::Box& column);
  void buildMobile(Gtk::Box& column);
  // A section rebuilt on every notification of the controller; deleted by this layout before
  // its own children go, so that the section can still put its rows away.
  RebuildRegion* region(RebuildRegion::BuildFn build);
  std::vector<RebuildRegion*> regions_;

  SimulationsHomeController& ctrl_;
  bool desktop_;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  PullToRefresh* pull_ = nullptr;
  Timer scrollEnd_;
  sigc::connection scrolled_;
};

}  // namespace pexaro
