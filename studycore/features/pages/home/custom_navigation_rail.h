#pragma once
// The desktop side rail of the home shell: extended (260 wide, labelled tiles, the AI entry, the
// streak card and the user's row) from 1100 px, else a compact 92 px strip holding a floating
// pill of round buttons with a sliding gold indicator.

#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/rail_streak.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class Router;
class Surface;
class SvgImage;
class UserAvatarWidget;
class UserNameWidget;
class RailItemStack;

class CustomNavigationRail : public Gtk::Box {
 public:
  CustomNavigationRail(bool extended, std::function<void(int)> onSelect, Router* router,
                       std::function<void()> onLogout);
  ~CustomNavigationRail() override;

  void update(int selectedIndex, const std::vector<NavItemModel>& items);
  bool extended() const { return extended_; }
  const RailStreakLook& streakLook() const { return streak_; }
  bool showsAiEntry() const;
  // The user's row as shown: name and "@" + username.
  std::string shownName() const;
  std::string shownUsername() const;
  // The compact indicator's target top (-1 when no item is selected).
  double indicatorTop() const;

 protected:
  // Exactly 260 (extended) or 92 (compact) wide, whatever its texts would like.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void buildExtended();
  void buildCompact();
  void rebuildItems();
  void refreshIdentity();
  void refreshStreak();
  void refreshAi();
  bool routeExists(const std::string& location) const;
  void push(const std::string& location);

  bool extended_;
  std::function<void(int)> onSelect_;
  Router* router_;
  std::function<void()> onLogout_;
  int selected_ = -1;
  std::vector<NavItemModel> items_;
  RailStreakLook streak_;

  Gtk::Box* items_box_ = nullptr;  // the tiles, or the compact stack's buttons
  RailItemStack* stack_ = nullptr;
  std::vector<Surface*> tiles_;
  Gtk::Widget* aiSection_ = nullptr;
  // Streak display.
  SvgImage* streakIcon_ = nullptr;
  Gtk::Label* streakTitle_ = nullptr;
  Gtk::Label* streakSubtitle_ = nullptr;
  Surface* streakBox_ = nullptr;
  // Identity.
  UserAvatarWidget* avatar_ = nullptr;
  UserNameWidget* name_ = nullptr;
  Gtk::Label* username_ = nullptr;
  Surface* compactAvatar_ = nullptr;
  std::string userId_, userName_, userHandle_;

  Subscription guardSub_, profileSub_, streakSub_, ageSub_, guardianSub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
