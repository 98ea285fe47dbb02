#pragma once
// The two bodies of a loaded cycle dashboard. Narrow: the range bar, the stale badge and one
// lazily built column of cards with pull to refresh; details open in a sheet or a dialog. Wide:
// the bento grid of five rows (lazily built too) under the stale badge, with details in a
// side panel over it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "features/screens/study_cycle/dashboard/models/dash_detail.h"
#include "features/screens/study_cycle/dashboard/views/dash_sections.h"

namespace pexaro {

class DashDetailPanel;
class LazyList;
class PullToRefresh;
class StudyCycleDashboardController;

class DashboardMobileView : public Gtk::Box {
 public:
  DashboardMobileView(StudyCycleDashboardController& controller,
                      std::shared_ptr<const StudyCycleDashboard> dashboard, DashTaps taps);
  const std::vector<DashSection>& sections() const { return sections_; }
  LazyList& list() { return *list_; }

 private:
  void bind(Gtk::Widget& row, int index);
  StudyCycleDashboardController& controller_;
  std::shared_ptr<const StudyCycleDashboard> dashboard_;
  DashTaps taps_;
  std::vector<DashSection> sections_;
  LazyList* list_ = nullptr;
  PullToRefresh* pull_ = nullptr;
};

class DashboardDesktopView : public Gtk::Box {
 public:
  DashboardDesktopView(StudyCycleDashboardController& controller,
                       std::shared_ptr<const StudyCycleDashboard> dashboard, DashTaps taps);
  void openDetail(DashDetail detail);
  void closeDetail();
  const DashDetailPanel& panel() const { return *panel_; }
  LazyList& list() { return *list_; }
  // The rows of the grid, the stale badge first when shown.
  int rowCount() const { return static_cast<int>(rows_.size()); }

 private:
  enum class Row { stale, hero, consistency, adherence, charts, lists };
  void bind(Gtk::Widget& row, int index);
  Gtk::Widget* card(DashSection section, bool expand = false);
  StudyCycleDashboardController& controller_;
  std::shared_ptr<const StudyCycleDashboard> dashboard_;
  DashTaps taps_;
  std::vector<Row> rows_;
  LazyList* list_ = nullptr;
  DashDetailPanel* panel_ = nullptr;
};

}  // namespace pexaro
