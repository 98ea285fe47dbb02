#pragma once
// A scrolling list that builds rows only for the lines in view plus a margin and re-binds them
// as they scroll in again (rows that leave the range go back to a pool). Each line's height is
// kept once measured (estimated before), so the scrollbar and the rows in view do not jump; the
// rows in view stay where they are when items are inserted, removed or measured above them.
// One column for a plain list, two or more for the wide grids (each line as tall as its tallest
// card, cards top-aligned). New rows are built and bound within a time budget per frame, rows in
// view first and the margin after them; what the budget leaves follows on the next frames.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtkmm/layout.h>
#include <gtkmm/scrolledwindow.h>

#include "core/widgets/lazy_list_layout.h"

namespace pexaro {

struct LazyListModel {
  std::function<int()> count;
  // A new row, not bound yet; the list shows it (show_all) and manages it.
  std::function<Gtk::Widget*()> create;
  // Shows item `index` in a row made by `create` (a recycled row shows another item before).
  // A binder that throws is logged and its item shown as an empty row.
  std::function<void(Gtk::Widget& row, int index)> bind;
  // Optional: a row going back to the pool, out of every item's place. A binder whose rows hold
  // one item's own widgets (a card with its figures) lets go of them here, so an item the list
  // let go of keeps nothing alive while its row waits to be bound again.
  std::function<void(Gtk::Widget& row)> unbind = {};
};

class LazyList : public Gtk::ScrolledWindow {
 public:
  struct Padding {
    double top = 0, bottom = 0, side = 0;
  };

  explicit LazyList(LazyListModel model, double estimatedHeight = 120);
  ~LazyList() override;

  // Lines of `columns` items, `columnGap` apart; the lines `lineGap` apart.
  void setColumns(int columns, double columnGap = 0);
  void setLineGap(double gap);
  void setPadding(Padding padding);
  const Padding& padding() const { return padding_; }
  // Centres the lines at most this wide (0: the whole width).
  void setMaxContentWidth(double width);
  // A side column beside the lines from item `fromItem` on: `aside` stands at the end of the
  // content, `width` wide and `gap` from those lines, which narrow to make room for it. It
  // scrolls with the lines, is always built (it is not a row) and the list is at least as tall
  // as it. Insertions and removals before `fromItem` move it with its item. Null removes it.
  void setAside(Gtk::Widget* aside, int fromItem, double width, double gap);
  void setAsideFrom(int fromItem);
  int asideFrom() const { return asideFrom_; }
  // Rows of several kinds (section headers, cards, a footer): `kindOf(index)` names an item's
  // kind and `create(kind)` makes a row for it; a row is only ever bound to items of its kind.
  void setKinds(std::function<int(int index)> kindOf, std::function<Gtk::Widget*(int kind)> create);
  // Time spent building, binding and laying out rows per frame (ms); rows past it wait for the
  // next frame. GTK lays a row out after the pass that built it: what that took per row so far
  // is counted with each new row, and the layout itself is the frame's work, not a pause.
  // A view with nothing built in it yet (the first fill, a jump) is filled within the larger
  // kViewFillMs, so it shows whole at once unless its rows are very costly.
  void setFrameBudget(double ms);
  // Rows built beyond the view on each side, in viewports (half a viewport unless set).
  void setMarginViewports(double viewports);
  // Rows that scroll out stay with their items, up to `rows` of them (the ones out longest go
  // back to the pool first): an item scrolling in again gets the row it had, measured already,
  // and is bound again to that same item, which a binder can tell and keep what it built. For
  // rows that cost a frame to build and lists short enough to keep them. Notices of inserted,
  // removed or changed items and reloads let go of the rows they touch.
  void setKeptRows(int rows);
  int keptRowCount() const { return static_cast<int>(kept_.size()); }
  static constexpr double kDefaultFrameBudgetMs = 6;
  static constexpr double kViewFillMs = 32;
  static constexpr double kFrameMs = 16.7;
  // A main loop this long without a pass is between two frames.
  static constexpr double kFramePauseMs = 4;

  // The model changed as a whole (a new search): every row is bound again, from the top.
  void reload();
  // Items appended, inserted or removed: the other rows keep their heights, and the rows in
  // view stay where they are.
  void itemsInserted(int index, int n = 1);
  void itemsRemoved(int index, int n = 1);
  // One item's content changed: its row is bound again and measured anew.
  void itemChanged(int index);
  // Rows changed height by themselves (a card that follows its own state, a figure that
  // arrived): the rows built are measured again before the next frame, the rows in view stay
  // still. Nothing is bound again.
  void remeasure() { schedule(); }
  // Puts item `index` at the top of the view (`offset` pixels below it).
  void scrollToIndex(int index, double offset = 0);

  // What is built now, for tests and benchmarks.
  ListLayout::Range builtLines() const { return built_; }
  int builtRowCount() const;
  Gtk::Widget* rowFor(int index) const;
  const ListLayout& layout() const { return layout_; }
  double scrollTop() const;
  // Rows made so far (built rows plus the pool).
  int createdRowCount() const { return created_; }
  // Test hook: runs the pending layout pass now.
  void flush() { update(); }
  // Test hook: the clock the frame budget reads (ms; steady clock by default).
  void setClockForTesting(std::function<double()> nowMs) {
    clock_ = std::move(nowMs);
    frameStart_ = lastPassEnd_ = -1e18;
    spent_ = allocPerRowMs_ = 0;
    builtInFrame_ = builtSinceAlloc_ = 0;
  }
  // Whether rows wait for a later frame.
  bool pending() const { return pendingWork_; }

 protected:
  void on_realize() override;
  void on_unrealize() override;

 private:
  class Canvas;
  struct Row {
    Gtk::Widget* widget = nullptr;
    bool failed = false;  // the binder threw: an empty row stands in
    int kind = 0;
  };
  void update();
  // The frame whose budget the work starting at `t` spends: a new one after a pause between frames.
  void enterFrame(double t);
  // The canvas laid its rows out from `start` to `end`: the frame's work, not a pause; with
  // the same width, what it cost per row built since the last time is learnt.
  void allocated(double start, double end, bool sameWidth);
  void schedule(bool beforeFrame = true);
  Row& build(int index, double width);
  void release(int index);
  // Into the pool of `kind`, unbound.
  void toPool(int kind, Gtk::Widget* row);
  // A row leaving the built range: kept for its item, or released.
  void retire(int index);
  void dropKept(int from = 0);
  void rebind(int from);
  void onScrolled();
  void onWidth(int width);
  double columnWidth(int line = 0) const;
  double lineX(int column, int line = 0) const;
  double contentWidth(int line) const;
  bool besideAside(int line) const;
  void placeAside(double total);
  void placeAll();
  int kindOf(int index) const;
  double now() const;
  void scheduleNextFrame();

  LazyListModel model_;
  ListLayout layout_;
  std::unique_ptr<Canvas> canvas_;
  std::map<int, Row> rows_;                        // by item index
  std::map<int, std::vector<Gtk::Widget*>> pool_;  // by kind
  struct KeptRow {
    Row row;
    unsigned long long since = 0;  // when it left the range, in retirements
  };
  std::map<int, KeptRow> kept_;  // by item index
  int keptLimit_ = 0;
  unsigned long long retirements_ = 0;
  std::function<int(int)> kindOf_;
  std::function<Gtk::Widget*(int)> createKind_;
  std::function<double()> clock_;
  double budget_ = kDefaultFrameBudgetMs;
  double marginViewports_ = 0.5;
  // The frame whose budget is being spent: when it began and what was spent in it.
  double frameStart_ = -1e18, spent_ = 0, lastPassEnd_ = -1e18;
  int builtInFrame_ = 0;
  // GTK lays a new row out after the pass that built it: what that costs per row (learnt from
  // the canvas's allocations) is counted in the budget with the row, for the rows built since.
  double allocPerRowMs_ = 0;
  int builtSinceAlloc_ = 0;
  bool pendingWork_ = false;
  sigc::connection nextFrame_;
  ListLayout::Range built_;
  ListLayout::Anchor anchor_;
  Padding padding_;
  double maxWidth_ = 0, columnGap_ = 0;
  Gtk::Widget* aside_ = nullptr;
  int asideFrom_ = 0;
  double asideWidth_ = 0, asideGap_ = 0, asideHeight_ = 0;
  int width_ = 0, created_ = 0;
  bool updating_ = false, settingScroll_ = false;
  // Inside the canvas's size allocation: size requests changed now would be lost for the rows
  // it has already placed (GTK 3 clears their parents' allocation marks when it returns).
  bool allocating_ = false;
  sigc::connection idle_;
  int idlePriority_ = 0;
  // GTK's overlay-scrollbar hook on the adjustment, added at realize (see on_realize).
  std::vector<gulong> indicatorHooks_;
  Glib::RefPtr<Gtk::Adjustment> hookedAdjustment_;
};

}  // namespace pexaro
