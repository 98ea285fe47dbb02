#pragma once
// The navigation around the shell's tab area: the side rail on windows 700 wide or more
// (extended from 1100), the bottom bar below that. It keeps no selection of its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/home/app_tabs.h"

namespace pexaro {

class CustomNavigationRail;
class ImplicitValue;
class Router;
class Surface;
class WidgetTickerProvider;

struct NavItemModel {
  char32_t icon = 0;
  std::string label;
  int index = 0;
  bool operator==(const NavItemModel&) const = default;
};
std::vector<NavItemModel> navigationItems(const ShellTabs& tabs);

class CustomBottomNavBar : public Gtk::EventBox {
 public:
  explicit CustomBottomNavBar(std::function<void(int)> onSelect);
  ~CustomBottomNavBar() override;
  void update(int selectedIndex, const std::vector<NavItemModel>& items);
  // Where the indicator is heading (left edge) and its target opacity.
  double indicatorTarget() const;
  double indicatorOpacityTarget() const;
  int barHeight() const;
  const std::vector<NavItemModel>& items() const { return items_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Slot;
  void rebuildSlots();
  void placeIndicator(bool animate);

  std::function<void(int)> onSelect_;
  int selected_ = -1;
  std::vector<NavItemModel> items_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL};
  std::vector<std::unique_ptr<Slot>> slots_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> indicatorX_, indicatorOpacity_;
  double lastWidth_ = 0;
};

// What the desktop layout needs of the app: the router (for the rail's entries) and sign-out.
struct NavigationHooks {
  Router* router = nullptr;
  std::function<Task<void>()> signOut;
};

class AdaptiveNavigation : public Gtk::Box {
 public:
  AdaptiveNavigation(Gtk::Widget& body, std::function<void(int)> onSelect, NavigationHooks hooks);
  ~AdaptiveNavigation() override;

  void update(int selectedIndex, const std::vector<NavItemModel>& items);
  NavForm form() const { return form_; }
  CustomBottomNavBar& bottomBar() { return *bottomBar_; }
  CustomNavigationRail& extendedRail() { return *extended_; }
  CustomNavigationRail& compactRail() { return *compact_; }
  // The sign-out confirmation (the rail's sign-out button).
  void confirmLogout();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void applyForm();
  void rebuildMeBar();

  std::function<void(int)> onSelect_;
  NavigationHooks hooks_;
  int selected_ = 0;
  std::vector<NavItemModel> items_;
  NavForm form_ = NavForm::extendedRail;
  CustomNavigationRail* extended_ = nullptr;
  CustomNavigationRail* compact_ = nullptr;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Widget* titleBar_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Box* meBar_ = nullptr;
  bool meBarNamed_ = false;
  Subscription profileSub_;
  CustomBottomNavBar* bottomBar_ = nullptr;
};

}  // namespace pexaro
