#pragma once
// The weekly focus ranking: the board of one state ("Estadual") and the national board
// ("Nacional"), as a dialog with a side panel on wide windows and a tall sheet with tabs on
// narrow ones. Both boards load on opening; refreshes are limited by the ranking service.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/router/router.h"
#include "features/screens/timer/ranking/timer_weekly_ranking.h"

namespace pexaro {

class TimerWeeklyRankingSheet : public Gtk::Box {
 public:
  static PushResult show(Gtk::Widget& context);
  explicit TimerWeeklyRankingSheet(bool dialog);
  ~TimerWeeklyRankingSheet() override;

  // The tab shown: 0 the state board, 1 the national board.
  int tab() const { return tab_; }
  void selectTab(int tab);

 private:
  void rebuild();
  void later(std::function<void()> work);
  Gtk::Widget* header();
  Gtk::Widget* summary(bool sectionTitle);
  Gtk::Widget* stateTab();
  Gtk::Widget* board(const std::optional<TimerWeeklyRankingData>& data, bool loading);
  Gtk::Widget* refreshButton();
  Task<void> loadNacional(bool force);
  Task<void> loadEstadual(std::optional<std::string> code, bool force);
  Task<void> loadAll();
  Task<void> handleRefresh();
  void openStatePicker();
  bool browsingOtherState() const;
  void openProfile(const TimerWeeklyRankingEntry& entry);

  bool dialog_;
  int tab_ = 0;
  std::optional<TimerWeeklyRankingData> national_, state_;
  bool nationalLoading_ = true, stateLoading_ = true;
  std::optional<std::string> ownState_, shownState_;
  std::map<std::string, std::optional<TimerWeeklyRankingData>> visited_;
  bool refreshing_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
