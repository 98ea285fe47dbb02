#pragma once
// "Painel do Ciclo": the cycle dashboard of one range and group. Skeleton while the first load
// runs, the error state with "Tentar de novo", the two empty states, and from 1100 wide the
// bento grid, narrower the column of cards at most 880 wide.

#include <memory>
#include <optional>
#include <string>

#include <glibmm/main.h>
#include <gtkmm/bin.h>
#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/dashboard/models/dashboard_range.h"

namespace pexaro {

class Router;
class StudyCycleDashboardController;
class WindowWidthWatch;

// Centres its child at most 880 wide.
class MobileWidthGuard : public Gtk::Bin {
 public:
  static constexpr int kMaxWidth = 880;
  explicit MobileWidthGuard(Gtk::Widget& child);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
};

class StudyCycleDashboardScreen : public Gtk::Box {
 public:
  static constexpr double kWideFrom = 1100;
  enum class Body { skeleton, empty, emptyWithCycle, error, desktop, mobile };

  StudyCycleDashboardScreen(Router* router, DashboardRange range,
                            std::optional<std::string> groupId);
  ~StudyCycleDashboardScreen() override;

  StudyCycleDashboardController& controller() { return *controller_; }
  Body body() const { return body_; }
  bool exporting() const { return exporting_; }
  Gtk::Widget* view() const { return view_; }
  Task<void> exportDashboard();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void onChanged();
  void update();
  void buildAppBar();
  void buildBody();
  Body bodyFor(bool wide) const;
  void goToQueue();

  Router* router_;
  std::unique_ptr<StudyCycleDashboardController> controller_;
  Subscription listener_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  Gtk::Box appBarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box bodySlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Widget* view_ = nullptr;
  Body body_ = Body::skeleton;
  std::string builtSignature_;
  std::string barSignature_;
  bool exporting_ = false;
  sigc::connection pending_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
