#pragma once
// "/achievements": the signed-in student's achievements with progress, a summary of the XP
// earned, the category chips and a grid (wide windows) or list (narrow ones) of cards that open
// the emblem detail. "/profile/:username/conquistas": another student's public achievements.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_routes.h"
#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/user/achievements/controllers/achievement_controller.h"
#include "features/user/achievements/widgets/achievement_card.h"

namespace pexaro {

class CustomAppBar;
class LazyList;
class PullToRefresh;
class Router;
class WindowWidthWatch;
class AchievementNotifier;

// The grid and list of achievement cards both screens show: a lazily built list whose columns
// follow the window (tiles at most 360 wide from 600 up, one column below).
class AchievementCardList : public Gtk::Overlay {
 public:
  AchievementCardList(std::function<void(const Achievement&)> onTap, std::string emptyText,
                      bool publicScreen, std::function<Task<void>()> refresh);
  ~AchievementCardList() override;
  void setItems(std::vector<Achievement> items);
  const std::vector<Achievement>& items() const { return items_; }
  LazyList& list() { return *list_; }
  PullToRefresh& pull() { return *pull_; }
  bool grid() const { return grid_; }
  int columns() const { return columns_; }

 private:
  void relayout();
  void scheduleRelayout();
  std::function<void(const Achievement&)> onTap_;
  PullToRefresh* pull_ = nullptr;
  sigc::connection pendingLayout_;
  std::vector<Achievement> items_;
  // What the cards showed so far: rebinding animates only a new bar, a new value or an unlock.
  AchievementCardMemory memory_;
  LazyList* list_ = nullptr;
  Gtk::Widget* empty_ = nullptr;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  bool grid_ = false, public_ = false;
  int columns_ = 0;
};

class AchievementsScreen : public Gtk::Box {
 public:
  struct Deps {
    Router* router = nullptr;
    AchievementController::Fetch fetch;       // none: the achievement service
    AchievementNotifier* notifier = nullptr;  // none: the app's unlock queue
  };
  explicit AchievementsScreen(Deps deps);
  ~AchievementsScreen() override;

  AchievementController& controller() { return *controller_; }
  AchievementCardList* cards() const { return cards_; }
  PullToRefresh* pull() const { return pull_; }
  Task<void> refresh();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void onChanged();
  void buildAppBar();
  void scheduleAppBar();
  Deps deps_;
  sigc::connection pendingBar_;
  std::unique_ptr<AchievementController> controller_;
  Subscription controllerWatch_, queueWatch_;
  Gtk::Box appBarSlot_{Gtk::ORIENTATION_VERTICAL};
  CustomAppBar* appBar_ = nullptr;
  Gtk::Stack stack_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box summarySlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label* summaryCount_ = nullptr;
  Gtk::Label* summaryXp_ = nullptr;
  AchievementCategoryFilter* filter_ = nullptr;
  AchievementCardList* cards_ = nullptr;
  PullToRefresh* pull_ = nullptr;
  bool pillShown_ = false;
  std::string pillText_;
  LifetimeToken lifetime_;
};

class PublicAchievementsScreen : public Gtk::Box {
 public:
  using Fetch = std::function<Task<std::vector<Achievement>>(std::string username)>;
  PublicAchievementsScreen(std::string username, Router* router, Fetch fetch = {});
  ~PublicAchievementsScreen() override;

  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<std::vector<Achievement>>& achievements() const { return list_; }
  AchievementCardList* cards() const { return cards_; }
  PullToRefresh* pull() const { return pull_; }
  Task<void> load();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void rebuild();
  void buildAppBar();
  void scheduleAppBar();
  sigc::connection pendingBar_;
  std::string username_;
  Router* router_;
  Fetch fetch_;
  std::optional<std::vector<Achievement>> list_;
  bool loading_ = true;
  std::optional<std::string> error_;
  Gtk::Box appBarSlot_{Gtk::ORIENTATION_VERTICAL};
  CustomAppBar* appBar_ = nullptr;
  Gtk::Stack stack_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box summarySlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box errorSlot_{Gtk::ORIENTATION_VERTICAL};
  AchievementCardList* cards_ = nullptr;
  PullToRefresh* pull_ = nullptr;
  LifetimeToken lifetime_;
};

// Registers "/achievements" and "/profile/:username/conquistas".
void addAchievementScreens(ScreenBuilders& screens);

}  // namespace pexaro
