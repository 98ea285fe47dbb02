#pragma once
// The Today tab's two layouts over one snapshot and one actions record: wide (a header over two
// columns, Enter starts the next step) and narrow (one list). Both pull to refresh.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/task.h"
#include "core/theme/color.h"
#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/widgets/today_actions.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class AppEntrance;
class PullToRefresh;
class TodayGoalPanel;
class TodayHeroCard;
class TodayPlanList;
class TodayPressable;

class TodayLayout : public Gtk::EventBox {
 public:
  using RefreshFn = std::function<Task<void>()>;
  // `avatar` (narrow only) is the signed-in user's face, taken over.
  TodayLayout(bool wide, const TodayActions& actions, RefreshFn refresh,
              Gtk::Widget* avatar = nullptr);
  ~TodayLayout() override;

  void update(const TodaySnapshot& snapshot);
  bool wide() const { return wide_; }
  // Enter on the wide page: the next step, else the next optional one, else the bank.
  void startNext();
  PullToRefresh& pull() { return *pull_; }
  Gtk::ScrolledWindow& scroller() { return scroller_; }
  TodayHeroCard& hero() { return *hero_; }
  TodayPlanList& plan() { return *plan_; }
  TodayGoalPanel& goal() { return *goal_; }

 protected:
  void on_map() override;

 private:
  // Whether Enter starts the next step now: not under a dialog, not from a text field.
  bool enterHeard();
  Gtk::Widget* entrance(Gtk::Widget& child, int index);
  void buildWide();
  void buildNarrow(Gtk::Widget* avatar);
  Gtk::Widget* searchButton();
  Gtk::Widget* roundButton(char32_t icon, const std::string& label, Color colour,
                           std::function<void()> onTap, Gtk::Widget** badge);
  TodayPressable* streakPill(bool large);
  void updateStreakPill(const TodaySnapshot& s);
  void updateOptional(const TodaySnapshot& s);

  bool wide_;
  const TodayActions& actions_;
  RefreshFn refresh_;
  TodaySnapshot last_;
  Gtk::ScrolledWindow scroller_;
  PullToRefresh* pull_ = nullptr;
  Gtk::Box* content_ = nullptr;
  Gtk::Box* left_ = nullptr;
  Gtk::Box* right_ = nullptr;
  // Header parts updated in place.
  Gtk::Label* date_ = nullptr;
  Gtk::Label* greeting_ = nullptr;
  Gtk::Label* headline_ = nullptr;
  Gtk::Label* searchText_ = nullptr;
  Gtk::Widget* newsDot_ = nullptr;
  Gtk::Widget* aiButton_ = nullptr;
  Gtk::Box* pillHolder_ = nullptr;
  TodayPressable* pill_ = nullptr;
  std::string pillKey_;
  // Blocks.
  TodayHeroCard* hero_ = nullptr;
  TodayPlanList* plan_ = nullptr;
  TodayGoalPanel* goal_ = nullptr;
  Gtk::Box* eventsHolder_ = nullptr;
  Gtk::Widget* eventsEntrance_ = nullptr;
  Gtk::Box* leagueHolder_ = nullptr;
  Gtk::Widget* leagueEntrance_ = nullptr;
  Gtk::Box* newsHolder_ = nullptr;
  Gtk::Widget* newsEntrance_ = nullptr;
  std::optional<std::vector<TodayEvent>> shownEvents_;
  std::optional<std::optional<TodayLeague>> shownLeague_;
  std::optional<std::optional<std::string>> shownNews_;
  bool focused_ = false;
};

}  // namespace pexaro
