#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/notify/change_notifier.h"

namespace pexaro {

class WindowWidthWatch;

// A section whose structure follows state: its builder runs again whenever a watched notifier
// changes (coalesced to once per main-loop turn). Children made with keyed() survive rebuilds,
// so their own state (scroll position, text entry, expanded rows) is kept; everything else is
// made afresh. The keys survive a rebuild: a control made anew under the same names as the one
// that held them takes them back (name what the user can touch); when it went, they go to the
// first control of the nearest named place on its path that is still there.
class RebuildRegion : public Gtk::Box {
 public:
  class Builder {
   public:
    // A child kept across rebuilds under `key`: `create` runs the first time only, `update`
    // (optional) every rebuild.
    template <typename W>
    W& keyed(const std::string& key, std::function<W*()> create,
             std::function<void(W&)> update = {}) {
      Gtk::Widget* w = take(key, [&] { return static_cast<Gtk::Widget*>(create()); });
      W& typed = dynamic_cast<W&>(*w);
      if (update) update(typed);
      return typed;
    }
    // A child made for this build only (the region owns it).
    void add(Gtk::Widget* widget);
    // The region being built, e.g. for responsiveFor(b.region()).
    RebuildRegion* region() const { return &region_; }

   private:
    friend class RebuildRegion;
    explicit Builder(RebuildRegion& region) : region_(region) {}
    Gtk::Widget* take(const std::string& key, const std::function<Gtk::Widget*()>& create);
    RebuildRegion& region_;
    std::vector<Gtk::Widget*> order_;
    std::vector<std::string> usedKeys_;
  };

  using BuildFn = std::function<void(Builder&)>;

  explicit RebuildRegion(BuildFn build, Gtk::Orientation orientation = Gtk::ORIENTATION_VERTICAL,
                         int spacing = 0);
  ~RebuildRegion() override;

  void watch(ChangeNotifier& notifier);
  // Rebuilds whenever the width of the region's window changes (sizes read through
  // responsiveFor follow the window).
  void watchWindowWidth();
  // Rebuilds on the next main-loop turn (many changes, one rebuild).
  void markNeedsBuild();
  // Rebuilds now.
  void rebuild();
  int buildCount() const { return builds_; }

 private:
  // Removes and deletes every child the region made, while they are all still there.
  void releaseChildren();
  // After a build: the keys back where `path` (focusPathIn before it) says.
  void keepKeys(const std::vector<std::string>& path, bool retry = true);

  BuildFn build_;
  std::map<std::string, Gtk::Widget*> keyed_;
  std::vector<Gtk::Widget*> transient_;
  std::vector<Subscription> subscriptions_;
  std::unique_ptr<WindowWidthWatch> windowWidth_;
  sigc::connection pending_;
  // Another try at the keys on the next frame: a builder's controls may be shown only after the
  // rebuild (by the view that holds the region), and hidden ones take no keys.
  sigc::connection keysRetry_;
  gulong destroyHandler_ = 0;
  int builds_ = 0;
};

}  // namespace pexaro
