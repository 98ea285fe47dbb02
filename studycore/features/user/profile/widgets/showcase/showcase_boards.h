#pragma once
// The showcase boards of a profile page, each a view over blocks of the profile document: the
// records, the glory (rankings and the weekly focus race), the emblem shelf, the achievements
// summary and the olympics (goals and declared results).

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/container.h>

#include "core/theme/color.h"
#include "features/user/profile/models/profile_showcase.h"

namespace pexaro {

// Children in rows of equal cells; `columns` decides their number for a width. Rows take the
// tallest cell; a short last row is centred when asked.
class ShowcaseGrid : public Gtk::Container {
 public:
  ShowcaseGrid(std::function<int(double width)> columns, double columnGap, double rowGap,
               bool centreLastRow = false);
  ~ShowcaseGrid() override;
  void append(Gtk::Widget& child);
  int columnsFor(double width) const { return std::max(1, columns_(width)); }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  double cellWidth(double width, int n) const;
  std::vector<int> rowHeights(int width) const;
  std::function<int(double)> columns_;
  double columnGap_, rowGap_;
  bool centre_;
  std::vector<Gtk::Widget*> items_;
};

// Children on lines as wide as the width allows, `gap` apart both ways; lines start at the left
// or are centred.
class ShowcaseWrap : public Gtk::Container {
 public:
  ShowcaseWrap(int gap, bool centred);
  ~ShowcaseWrap() override;
  void append(Gtk::Widget& child);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void forall_vfunc(gboolean, GtkCallback callback, gpointer data) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  struct Line {
    std::vector<Gtk::Widget*> items;
    int width = 0, height = 0;
  };
  std::vector<Line> lines(int width) const;
  int gap_;
  bool centred_;
  std::vector<Gtk::Widget*> items_;
};

Gtk::Widget* recordsBoard(const ProfileShowcase& doc, bool ownerOnly, Color accent);
Gtk::Widget* gloryBoard(const ProfileShowcase& doc, bool ownerOnly, std::function<void()> onTap);
// `width`: the shelf's inner width as the page lays it out, which sizes the medallions.
Gtk::Widget* emblemShelf(const ShowcaseAchievements& block, bool owner, bool ownerOnly,
                         Color accent, double width, std::function<void()> onPick,
                         std::function<void()> onSeeAll);
Gtk::Widget* achievementsBoard(const ShowcaseAchievements& block, bool owner, bool ownerOnly,
                               Color accent, std::function<void()> onSeeAll);

struct OlympicsBoardActions {
  std::function<void()> addMedal, addGoal;
  std::function<void(const OlympicMedal&)> editMedal;
  std::function<void(const ProfileGoal&)> editGoal;
};
Gtk::Widget* olympicsBoard(const ShowcaseOlympics& block, bool owner, bool medalsHidden,
                           bool goalsHidden, Color accent, OlympicsBoardActions actions);

// The result's disc: a lit sphere in its colour with its icon; glowing from bronze up.
Gtk::Widget* medalDisc(MedalResult result, double size);

}  // namespace pexaro
