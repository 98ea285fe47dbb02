#pragma once
// The two bodies of the mock-exam hub over one controller: the desktop layout (from a body of
// 980 pixels: hero, invites, modes, then running exams and history beside the weekly challenge
// and the evolution panel) and the narrow one (every section in one scroll, the history paged
// by scrolling). Each is one lazily built list of its sections and history rows, which follows
// the controller's notifications: rows exist only for the view and a margin around it, and keep
// their widgets while they show the same item. The desktop's side column stands beside the
// lines of the running exams and the history.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/widgets/rebuild_region.h"

namespace pexaro {

class LazyList;
struct RoomInvite;
struct SimulationListItem;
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
  // Scrolls the history's header to the top of the view.
  void revealHistory();

  // One line of the list: a section or a history row.
  struct Entry {
    int kind = 0;
    std::string key;                   // the same key shows the same content
    int group = 0;                     // lines of one group 12 apart, groups further
    int item = -1;                     // index in the controller's list it shows, if any
    bool first = false, last = false;  // a history row's place in its panel
    int64_t count = 0;                 // a header's count
    bool rows = false;                 // the history header: rows follow
    std::shared_ptr<const SimulationListItem> sim;
    std::shared_ptr<const RoomInvite> invite;
  };

 private:
  void buildList();
  std::vector<Entry> entries() const;
  std::vector<Entry> desktopEntries() const;
  std::vector<Entry> mobileEntries() const;
  void sync();
  void bind(Gtk::Widget& row, int index);
  void bindDesktop(Gtk::Widget& row, int index);
  void bindMobile(Gtk::Widget& row, int index);
  // The desktop's first line beside the side column.
  int bandStart() const;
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
  LazyList* list_ = nullptr;
  std::vector<Entry> entries_;
  Subscription notified_;
  sigc::connection sync_, firstDraw_;
  // Until the first frame: the desktop's sections rise in as they come.
  bool entering_ = true;
};

}  // namespace pexaro
