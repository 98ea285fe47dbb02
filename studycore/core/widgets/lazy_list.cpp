#include "core/widgets/lazy_list.h"

#include <atkmm/object.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/log/callback_guard.h"

namespace pexaro {

class LazyList::Canvas : public Gtk::Layout {
 public:
  explicit Canvas(LazyList& list) : list_(list) {
    get_accessible()->set_role(Atk::ROLE_LIST);
    set_can_focus(false);
  }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override {
    const bool sameWidth = allocation.get_width() == list_.width_;
    list_.onWidth(allocation.get_width());
    list_.allocating_ = true;
    const double start = list_.now();
    Gtk::Layout::on_size_allocate(allocation);
    list_.allocated(start, list_.now(), sameWidth);
    list_.allocating_ = false;
    // Allocated again at the same width: a row changed its size on its own (a section whose
    // data arrived) and is measured again before the next frame.
    if (sameWidth && !list_.updating_) list_.schedule();
  }

 private:
  LazyList& list_;
};

LazyList::LazyList(LazyListModel model, double estimatedHeight)
    : model_(std::move(model)), layout_(estimatedHeight), canvas_(std::make_unique<Canvas>(*this)) {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(*canvas_);
  canvas_->show();
  canvas_->set_focus_vadjustment(get_vadjustment());
  get_vadjustment()->signal_value_changed().connect([this] { onScrolled(); });
  get_vadjustment()->signal_changed().connect([this] {
    if (!updating_) schedule();
  });
  schedule();
}

LazyList::~LazyList() {
  idle_.disconnect();
  nextFrame_.disconnect();
}

void LazyList::setKinds(std::function<int(int)> kindOf, std::function<Gtk::Widget*(int)> create) {
  for (auto it = rows_.begin(); it != rows_.end();) release((it++)->first);
  dropKept();
  kindOf_ = std::move(kindOf);
  createKind_ = std::move(create);
  schedule();
}

void LazyList::setFrameBudget(double ms) {
  budget_ = std::max(0.0, ms);
}

void LazyList::setMarginViewports(double viewports) {
  marginViewports_ = std::max(0.0, viewports);
  schedule();
}

void LazyList::setKeptRows(int rows) {
  keptLimit_ = std::max(0, rows);
  while (static_cast<int>(kept_.size()) > keptLimit_) {
    auto oldest = std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
      return a.second.since < b.second.since;
    });
    toPool(oldest->second.row.kind, oldest->second.row.widget);
    kept_.erase(oldest);
  }
}

void LazyList::dropKept(int from) {
  for (auto it = kept_.lower_bound(from); it != kept_.end();) {
    toPool(it->second.row.kind, it->second.row.widget);
    it = kept_.erase(it);
  }
}

void LazyList::retire(int index) {
  auto it = rows_.find(index);
  if (it == rows_.end()) return;
  if (keptLimit_ <= 0 || it->second.failed) return release(index);
  Row row = it->second;
  rows_.erase(it);
  row.widget->hide();
  kept_[index] = {row, ++retirements_};
  setKeptRows(keptLimit_);
}

int LazyList::kindOf(int index) const {
  if (!kindOf_) return 0;
  return guardCallback("LazyList.kind", 0, [&] { return kindOf_(index); });
}

double LazyList::now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void LazyList::scheduleNextFrame() {
  if (nextFrame_.connected()) return;
  // The rest waits until this frame's budget window has passed, then goes before GTK's layout
  // pass of the frame that shows it.
  const double wait = std::max(1.0, frameStart_ + kFrameMs - now());
  nextFrame_ = Glib::signal_timeout().connect(
      [this] {
        // Not in a window (never yet, or no longer): left for the realize.
        if (get_realized()) update();
        return false;
      },
      static_cast<unsigned>(std::ceil(wait)), Glib::PRIORITY_HIGH_IDLE);
}

void LazyList::setColumns(int columns, double columnGap) {
  columnGap_ = std::max(0.0, columnGap);
  if (columns == layout_.columns()) return schedule();
  const int firstItem = layout_.firstItemOf(anchor_.line);
  for (auto it = rows_.begin(); it != rows_.end();) release((it++)->first);
  dropKept();
  layout_.setColumns(columns);
  anchor_ = {layout_.lineOf(firstItem), 0};
  schedule();
}

void LazyList::setLineGap(double gap) {
  ListLayout fresh(layout_.estimate(), layout_.columns(), gap);
  fresh.setCount(layout_.count());
  layout_ = fresh;
  schedule();
}

void LazyList::setPadding(Padding padding) {
  // At the very top, the space above the first line stays in view.
  const bool atTop = anchor_.line == 0 && anchor_.within <= 0.5 - padding_.top;
  padding_ = padding;
  if (atTop) anchor_.within = -padding_.top;
  schedule();
}

void LazyList::setMaxContentWidth(double width) {
  maxWidth_ = std::max(0.0, width);
  schedule();
}

void LazyList::setAside(Gtk::Widget* aside, int fromItem, double width, double gap) {
  if (aside != aside_) {
    if (aside_) canvas_->remove(*aside_);  // managed: goes with its last reference
    aside_ = aside;
    if (aside_) {
      canvas_->put(*aside_, 0, 0);
      aside_->show();
    }
  }
  asideWidth_ = std::max(0.0, width);
  asideGap_ = std::max(0.0, gap);
  asideHeight_ = 0;
  setAsideFrom(fromItem);
  // Every line beside it is narrower now: measured again where built.
  for (auto& [i, row] : rows_) row.widget->set_size_request(-1, -1);
  schedule();
}

void LazyList::setAsideFrom(int fromItem) {
  fromItem = std::max(0, fromItem);
  if (fromItem == asideFrom_) return;
  // The lines between the old and the new start change width: measured again.
  const int a = std::min(fromItem, asideFrom_), b = std::max(fromItem, asideFrom_);
  for (int line = layout_.lineOf(a); line <= layout_.lineOf(b) && line < layout_.lineCount();
       ++line)
    layout_.invalidate(line);
  asideFrom_ = fromItem;
  schedule();
}

bool LazyList::besideAside(int line) const {
  return aside_ && line >= layout_.lineOf(asideFrom_);
}

int LazyList::builtRowCount() const {
  return static_cast<int>(rows_.size());
}

Gtk::Widget* LazyList::rowFor(int index) const {
  auto it = rows_.find(index);
  return it == rows_.end() ? nullptr : it->second.widget;
}

double LazyList::scrollTop() const {
  return get_vadjustment()->get_value();
}

void LazyList::reload() {
  for (auto it = rows_.begin(); it != rows_.end();) release((it++)->first);
  dropKept();
  ListLayout fresh(layout_.estimate(), layout_.columns(), layout_.spacing());
  layout_ = fresh;
  anchor_ = {0, -padding_.top};
  settingScroll_ = true;
  get_vadjustment()->set_value(0);
  settingScroll_ = false;
  update();
}

namespace {
// The unblocked "value-changed" handlers on an adjustment (GLib lists none: each one found is
// blocked until the next search finds nothing, then all are unblocked).
std::vector<gulong> valueChangedHandlers(GObject* adjustment) {
  const guint signal = g_signal_lookup("value-changed", GTK_TYPE_ADJUSTMENT);
  std::vector<gulong> found;
  while (gulong h = g_signal_handler_find(
             adjustment,
             static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED), signal, 0,
             nullptr, nullptr, nullptr)) {
    found.push_back(h);
    g_signal_handler_block(adjustment, h);
  }
  for (gulong h : found) g_signal_handler_unblock(adjustment, h);
  return found;
}
}  // namespace

// GTK's scrolled window hooks its overlay scrollbar to the adjustment on realize and leaves the
// hook behind on unrealize, pointing at the scrollbar it let go: a list taken out of its window
// and kept (a page under another, a tab moved between layouts) then logs criticals at each move
// of its scroll, and gathers one more hook at each realize. The hook GTK adds is noted here and
// taken off when GTK is done with it.
void LazyList::on_realize() {
  GObject* adjustment = G_OBJECT(get_vadjustment()->gobj());
  const std::vector<gulong> before = valueChangedHandlers(adjustment);
  Gtk::ScrolledWindow::on_realize();
  indicatorHooks_.clear();
  for (gulong h : valueChangedHandlers(adjustment))
    if (std::find(before.begin(), before.end(), h) == before.end()) indicatorHooks_.push_back(h);
  hookedAdjustment_ = get_vadjustment();
  // Work put off while the list was out of its window goes on now.
  if (pendingWork_ && !nextFrame_.connected()) scheduleNextFrame();
}

void LazyList::on_unrealize() {
  // A list out of its window binds no rows: its model's owner may be gone (a layout kept aside
  // by a screen that was then closed). What is left to do waits for the next realize.
  if (idle_.connected() || nextFrame_.connected()) pendingWork_ = true;
  idle_.disconnect();
  nextFrame_.disconnect();
  Gtk::ScrolledWindow::on_unrealize();
  if (hookedAdjustment_) {
    GObject* adjustment = G_OBJECT(hookedAdjustment_->gobj());
    for (gulong h : indicatorHooks_)
      if (g_signal_handler_is_connected(adjustment, h)) g_signal_handler_disconnect(adjustment, h);
  }
  indicatorHooks_.clear();
  hookedAdjustment_.reset();
}

void LazyList::rebind(int from) {
  for (auto it = rows_.lower_bound(from); it != rows_.end(); ++it) {
    if (it->second.failed) continue;
    Gtk::Widget* w = it->second.widget;
    const int i = it->first;
    guardCallback("LazyList.bind", [&] { model_.bind(*w, i); });
  }
}

void LazyList::itemsInserted(int index, int n) {
  if (n <= 0) return;
  if (index < asideFrom_) asideFrom_ += n;
  anchor_ = layout_.shiftedForInsert(anchor_, index, n);
  layout_.insert(index, n);
  // Rows after the insertion show the same items under new indices: bound again so that what
  // they captured (the index of their taps) follows.
  std::map<int, Row> moved;
  for (auto& [i, row] : rows_) moved.emplace(i >= index ? i + n : i, row);
  rows_.swap(moved);
  dropKept(index);
  rebind(index + n);
  update();
}

void LazyList::itemsRemoved(int index, int n) {
  if (n <= 0) return;
  if (index + n <= asideFrom_)
    asideFrom_ -= n;
  else if (index < asideFrom_)
    asideFrom_ = index;
  anchor_ = layout_.shiftedForRemove(anchor_, index, n);
  for (int i = index; i < index + n; ++i) release(i);
  layout_.remove(index, n);
  std::map<int, Row> moved;
  for (auto& [i, row] : rows_) moved.emplace(i >= index + n ? i - n : i, row);
  rows_.swap(moved);
  dropKept(index);
  rebind(index);
  update();
}

void LazyList::itemChanged(int index) {
  if (index < 0 || index >= layout_.count()) return;
  if (auto k = kept_.find(index); k != kept_.end()) {
    toPool(k->second.row.kind, k->second.row.widget);
    kept_.erase(k);
  }
  if (rows_.count(index)) {
    release(index);
    layout_.invalidate(layout_.lineOf(index));
    update();
    return;
  }
  // Off screen: measured again when it comes back; the rows in view keep their place.
  layout_.invalidate(layout_.lineOf(index));
  schedule();
}

void LazyList::scrollToIndex(int index, double offset) {
  // A list just made has not read its count yet: the place is kept for its first pass.
  if (layout_.count() == 0 && rows_.empty() && model_.count)
    layout_.setCount(
        std::max(0, guardCallback("LazyList.count", 0, [&] { return model_.count(); })));
  if (layout_.count() == 0) return;
  index = std::clamp(index, 0, layout_.count() - 1);
  anchor_ = {layout_.lineOf(index), offset};
  update();
}

void LazyList::schedule(bool beforeFrame) {
  if (idle_.connected()) {
    if (!beforeFrame || idlePriority_ == Glib::PRIORITY_HIGH_IDLE) return;
    idle_.disconnect();
  }
  // The rows in view: before GTK's own layout pass (which runs at a lower priority), so they are
  // there for the frame that shows them. The margin's rows: after the frame is drawn.
  idlePriority_ = beforeFrame ? Glib::PRIORITY_HIGH_IDLE : Glib::PRIORITY_DEFAULT_IDLE;
  idle_ = Glib::signal_idle().connect(
      [this] {
        // Not in a window (never yet, or no longer): its model's owner may be gone, so not even
        // the count is read; the pass waits for the realize.
        if (!get_realized()) {
          pendingWork_ = true;
          return false;
        }
        update();
        return false;
      },
      idlePriority_);
}

void LazyList::onScrolled() {
  if (settingScroll_) return;
  anchor_ = layout_.anchorAt(get_vadjustment()->get_value() - padding_.top);
  // A view moved by the allocation itself (a window made taller at the end of the list, a
  // reader kept at the end): the pass waits until the allocation is over.
  if (allocating_) return schedule();
  update();
}

void LazyList::onWidth(int width) {
  if (width == width_) return;
  width_ = width;
  // Text wraps anew at another width: every line is measured again, around the same anchor.
  ListLayout fresh(layout_.estimate(), layout_.columns(), layout_.spacing());
  fresh.setCount(layout_.count());
  layout_ = fresh;
  // The rows take the new width at once: the allocation under way lays them out at it.
  for (auto& [i, row] : rows_)
    row.widget->set_size_request(static_cast<int>(columnWidth(layout_.lineOf(i))), -1);
  schedule();
}

double LazyList::contentWidth(int line) const {
  double content = std::max(0.0, width_ - 2 * padding_.side);
  if (maxWidth_ > 0) content = std::min(content, maxWidth_);
  if (line >= 0 && besideAside(line)) content = std::max(1.0, content - asideWidth_ - asideGap_);
  return content;
}

double LazyList::columnWidth(int line) const {
  const int cols = layout_.columns();
  return std::max(1.0, std::floor((contentWidth(line) - columnGap_ * (cols - 1)) / cols));
}

double LazyList::lineX(int column, int line) const {
  const int cols = layout_.columns();
  // Centred as a whole: the lines beside the aside start where the others do.
  const double whole = columnWidth(-1) * cols + columnGap_ * (cols - 1);
  const double left = std::max(0.0, std::floor((width_ - whole) / 2));
  return left + column * (columnWidth(line) + columnGap_);
}

void LazyList::placeAside(double top) {
  if (!aside_) return;
  const int line = layout_.lineOf(asideFrom_);
  const int x = static_cast<int>(lineX(0, line) + contentWidth(line) + asideGap_);
  const int y = static_cast<int>(std::lround(top));
  int cx = 0, cy = 0;
  gtk_container_child_get(GTK_CONTAINER(canvas_->gobj()), aside_->gobj(), "x", &cx, "y", &cy,
                          nullptr);
  if (cx != x || cy != y) canvas_->move(*aside_, x, y);
}

LazyList::Row& LazyList::build(int index, double width) {
  Row row;
  row.kind = kindOf(index);
  Gtk::Widget* w = nullptr;
  auto& pool = pool_[row.kind];
  if (auto k = kept_.find(index); k != kept_.end()) {
    // Its own row: bound again to the same item.
    w = k->second.row.widget;
    if (k->second.row.kind != row.kind) {
      toPool(k->second.row.kind, w);
      w = nullptr;
    }
    kept_.erase(k);
  }
  if (!w && !pool.empty()) {
    w = pool.back();
    pool.pop_back();
  } else if (!w) {
    w = guardCallback("LazyList.create", static_cast<Gtk::Widget*>(nullptr), [&]() -> Gtk::Widget* {
      if (createKind_) return createKind_(row.kind);
      return model_.create ? model_.create() : nullptr;
    });
    if (w) {
      ++created_;
      w->get_accessible()->set_role(Atk::ROLE_LIST_ITEM);
      // Made after the window was shown: its parts are shown here, before the binder hides
      // what an item does not need.
      w->show_all();
      canvas_->put(*w, 0, 0);
    }
  }
  bool ok = w != nullptr;
  if (ok) {
    try {
      model_.bind(*w, index);
    } catch (...) {
      logDroppedException("LazyList.bind");
      ok = false;
    }
  }
  if (!ok) {
    if (w) {
      w->hide();
      toPool(row.kind, w);
    }
    w = Gtk::make_managed<Gtk::Box>();
    canvas_->put(*w, 0, 0);
    row.failed = true;
  }
  w->set_size_request(static_cast<int>(width), -1);
  w->show();
  row.widget = w;
  return rows_[index] = row;
}

void LazyList::release(int index) {
  auto it = rows_.find(index);
  if (it == rows_.end()) return;
  Gtk::Widget* w = it->second.widget;
  const bool failed = it->second.failed;
  const int kind = it->second.kind;
  rows_.erase(it);
  if (failed) {
    canvas_->remove(*w);  // managed: goes with its last reference
    return;
  }
  w->hide();
  toPool(kind, w);
}

void LazyList::toPool(int kind, Gtk::Widget* row) {
  if (model_.unbind) guardCallback("LazyList.unbind", [&] { model_.unbind(*row); });
  pool_[kind].push_back(row);
}

void LazyList::enterFrame(double t) {
  // A new frame's budget after the pause between two frames, or once a frame's time has passed
  // and only after a pause: work that follows at once (a reply's notice, then the frame's
  // layout; a scroll that moves the adjustment again) shares one budget. The pause alone starts
  // one too: counted from an earlier frame, a pass that came just before that frame's time was
  // up would spend a whole budget there and the next pass of its own frame another.
  const double pause = t - lastPassEnd_;
  if (pause >= kFramePauseMs || (t - frameStart_ >= kFrameMs && pause >= 1)) {
    frameStart_ = t;
    spent_ = 0;
    builtInFrame_ = 0;
  }
}

void LazyList::allocated(double start, double end, bool sameWidth) {
  enterFrame(start);
  const double took = std::max(0.0, end - start);
  spent_ += took;
  lastPassEnd_ = end;
  // Rows laid out at another width are all laid out anew: no measure of the new rows' cost.
  if (sameWidth && builtSinceAlloc_ > 0) {
    const double perRow = took / builtSinceAlloc_;
    allocPerRowMs_ = allocPerRowMs_ > 0 ? (allocPerRowMs_ + perRow) / 2 : perRow;
  }
  builtSinceAlloc_ = 0;
}

void LazyList::update() {
  if (updating_ || width_ <= 0) return;
  updating_ = true;
  idle_.disconnect();
  nextFrame_.disconnect();
  const double passStart = now();
  enterFrame(passStart);
  // Whether one more row may be built in this frame: at least one a frame, so the list always
  // gets on, however many passes the frame runs (a scroll moves the adjustment several times).
  auto withinBudget = [&](double limit, bool withLayout) {
    const double layout = withLayout ? builtSinceAlloc_ * allocPerRowMs_ : 0;
    return builtInFrame_ == 0 || spent_ + (now() - passStart) + layout < limit;
  };
  const int n = std::max(
      0, guardCallback("LazyList.count", 0, [&] { return model_.count ? model_.count() : 0; }));
  if (n != layout_.count()) {
    // The model grew or shrank without a notice (a page arrived during a scroll): the rows that
    // are gone are dropped, the ones that stay keep their place.
    for (auto it = rows_.begin(); it != rows_.end();) {
      const int i = (it++)->first;
      if (i >= n) release(i);
    }
    dropKept(n);
    layout_.setCount(n);
  }
  auto vadj = get_vadjustment();
  const double page = vadj->get_page_size() > 0 ? vadj->get_page_size() : get_allocated_height();
  const double margin = page * marginViewports_;
  const int cols = layout_.columns();
  double top = layout_.topFor(anchor_);
  bool more = false;
  bool fillView = false;
  ListLayout::Range range;
  for (int pass = 0; pass < 4; ++pass) {
    const ListLayout::Range inView = layout_.visible(std::max(0.0, top), page, 0);
    range = layout_.visible(std::max(0.0, top), page, margin);
    // Nothing built in view yet (the first fill, a jump): the whole view now, within the view
    // fill's larger limit, also where measuring showed more lines in view than estimated.
    if (pass == 0) {
      fillView = true;
      for (int line = inView.first; line < inView.last && fillView; ++line)
        for (int c = 0; c < cols && fillView; ++c)
          if (rows_.count(line * cols + c)) fillView = false;
    }
    std::vector<int> drop;
    for (const auto& [i, row] : rows_) {
      const int line = layout_.lineOf(i);
      if (line < range.first || line >= range.last) drop.push_back(i);
    }
    for (int i : drop) retire(i);
    bool changed = false;
    // The rows in view first, then the margin below and above them.
    std::vector<int> order;
    for (int line = inView.first; line < inView.last; ++line) order.push_back(line);
    for (int line = inView.last; line < range.last; ++line) order.push_back(line);
    for (int line = inView.first - 1; line >= range.first; --line) order.push_back(line);
    for (int line : order) {
      const bool visibleLine = line >= inView.first && line < inView.last;
      const double colWidth = columnWidth(line);
      double h = 0;
      bool complete = true;
      for (int c = 0; c < cols; ++c) {
        const int item = line * cols + c;
        if (item >= n) break;
        auto it = rows_.find(item);
        if (it == rows_.end()) {
          // The anchored line (the top of the view, a jump's target) is built whatever the
          // budget: the view is never without the row a caller scrolled to. The view's fill
          // keeps its larger limit for the building alone: its rows are all wanted in the
          // frame that shows them.
          const bool fill = visibleLine && fillView;
          if (line != anchor_.line &&
              !withinBudget(fill ? std::max(budget_, kViewFillMs) : budget_, !fill)) {
            complete = false;
            more = true;
            continue;
          }
          build(item, colWidth);
          ++builtInFrame_;
          ++builtSinceAlloc_;
          it = rows_.find(item);
        }
        Gtk::Widget* w = it->second.widget;
        int requestW = 0, requestH = 0;
        w->get_size_request(requestW, requestH);
        if (requestW != static_cast<int>(colWidth))
          w->set_size_request(static_cast<int>(colWidth), -1);
        int minH = 0, natH = 0;
        w->get_preferred_height_for_width(static_cast<int>(colWidth), minH, natH);
        h = std::max(h, static_cast<double>(minH));
      }
      if (complete && (!layout_.measured(line) || layout_.heightOf(line) != h)) {
        layout_.setMeasured(line, h);
        changed = true;
      }
    }
    const double anchored = layout_.topFor(anchor_);
    if (!changed && std::abs(anchored - top) < 0.5) break;
    top = anchored;
  }
  built_ = range;
  double content = layout_.totalHeight();
  double asideTop = 0;
  if (aside_) {
    const int w = static_cast<int>(asideWidth_);
    int requestW = 0, requestH = 0;
    aside_->get_size_request(requestW, requestH);
    if (requestW != w) aside_->set_size_request(w, requestH);
    int minH = 0, natH = 0;
    aside_->get_preferred_height_for_width(w, minH, natH);
    asideHeight_ = minH;
    asideTop = layout_.offsetOf(layout_.lineOf(asideFrom_));
    content = std::max(content, asideTop + asideHeight_);
  }
  const double total = padding_.top + content + padding_.bottom;
  const auto canvasW = static_cast<guint>(std::max(1, width_));
  const auto canvasH = static_cast<guint>(std::ceil(total));
  guint nowW = 0, nowH = 0;
  canvas_->get_size(nowW, nowH);
  if (nowW != canvasW || nowH != canvasH) canvas_->set_size(canvasW, canvasH);
  placeAll();
  placeAside(padding_.top + asideTop);
  const double maxTop = std::max(0.0, total - page);
  const double value = std::clamp(top + padding_.top, 0.0, maxTop);
  if (std::abs(vadj->get_value() - value) >= 0.5) {
    settingScroll_ = true;
    vadj->set_value(value);
    settingScroll_ = false;
  }
  // Pinned at the end: the anchor follows what the clamp left in view.
  if (value < top + padding_.top) anchor_ = layout_.anchorAt(value - padding_.top);
  lastPassEnd_ = now();
  spent_ += lastPassEnd_ - passStart;
  updating_ = false;
  pendingWork_ = more;
  if (more) scheduleNextFrame();
}

void LazyList::placeAll() {
  const int cols = layout_.columns();
  for (auto& [item, row] : rows_) {
    const int line = layout_.lineOf(item);
    const int x = static_cast<int>(lineX(item % cols, line));
    const int y = static_cast<int>(std::lround(padding_.top + layout_.offsetOf(line)));
    int cx = 0, cy = 0;
    gtk_container_child_get(GTK_CONTAINER(canvas_->gobj()), row.widget->gobj(), "x", &cx, "y", &cy,
                            nullptr);
    if (cx == x && cy == y) continue;
    canvas_->move(*row.widget, x, y);
  }
}

}  // namespace pexaro
