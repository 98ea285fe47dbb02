/*
 * Builds the two layouts of a loaded dashboard, each a LazyList whose rows are empty boxes that
 * bind() fills from one shared, constant snapshot. The constructors first replace the tap handlers
 * and work out the row vector, then create the list, and call reload() last, because the list's
 * callbacks read that vector. Taps on a week, day or subject open a detail, in a sheet or dialog
 * for the narrow view and in the side panel for the wide one. Taps on a group or a range go to the
 * controller.
 */
#include "features/screens/study_cycle/dashboard/views/dashboard_views.h"

#include <gtkmm/grid.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/task.h"
#include "core/motion/app_entrance.h"
#include "core/theme/palette.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/shared/dash_kpis.h"
#include "features/screens/study_cycle/dashboard/widgets/dash_parts.h"

namespace pexaro {

namespace {

// Rows are reused, so the old content must go before a row is filled again. In gtkmm 3, remove()
// keeps a managed child alive so that it can be moved elsewhere, hence the explicit delete.
// get_children() returns its own vector, which the removals do not disturb. The row must be a
// Gtk::Box, as the list's row factory makes it.
void dvClearRow(Gtk::Widget& row) {
  auto& box = static_cast<Gtk::Box&>(row);
  for (Gtk::Widget* c : box.get_children()) {
    box.remove(*c);
    delete c;
  }
}

// The group filter toggles: the filtered group clears it, another one takes its place.
void dvToggleGroup(StudyCycleDashboardController& c, const DashGroup& g) {
  // With group "a" filtered, a tap on "a" sets no filter and a tap on "b" sets "b". The optional
  // is tested before it is dereferenced.
  if (c.groupId && *c.groupId == g.group_id)
    spawn(c.setGroup(std::nullopt));
  else
    spawn(c.setGroup(g.group_id));
}

}  // namespace

// ---- narrow

DashboardMobileView::DashboardMobileView(StudyCycleDashboardController& controller,
                                         std::shared_ptr<const StudyCycleDashboard> dashboard,
                                         DashTaps taps)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      dashboard_(std::move(dashboard)),
      taps_(std::move(taps)) {
  set_name("cycle-dash-mobile");
  const Responsive r = responsiveFor(*this);
  auto* bar = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The chips scroll sideways when they do not fit. With vertical scrolling off, the natural
  // height is passed on so the bar is as tall as its chips.
  bar->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  bar->set_overlay_scrolling(true);
  bar->set_propagate_natural_height(true);
  // The range is read once here and the chips do not follow later changes of the controller.
  auto* chips = Gtk::make_managed<DashRangeBar>(
      r, controller_.range, [this](DashboardRange range) { spawn(controller_.setRange(range)); },
      false);
  chips->set_margin_start(16);
  chips->set_margin_end(16);
  bar->add(*chips);
  bar->set_margin_top(12);
  bar->set_margin_bottom(8);
  pack_start(*bar, false, false);
  if (controller_.stale) {
    auto* badge = Gtk::make_managed<DashStaleBadge>(r);
    badge->set_margin_start(16);
    badge->set_margin_bottom(8);
    pack_start(*badge, false, false);
  }
  auto* self = this;
  // These four handlers overwrite whatever the caller passed in; only openQueue is kept.
  taps_.week = [self](const DashWeek& w) { spawn(DashDetailSheet::showWeek(*self, w)); };
  taps_.day = [self](const DashDay& d) { spawn(DashDetailSheet::showDay(*self, d)); };
  taps_.subject = [self](const DashSubject& s) { spawn(DashDetailSheet::showSubject(*self, s)); };
  taps_.group = [self](const DashGroup& g) { dvToggleGroup(self->controller_, g); };
  // Must be filled before the list is created, since the list's count and bind callbacks read it.
  sections_ = dashMobileSections(*dashboard_);
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{[this] { return static_cast<int>(sections_.size()); },
                    [] { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL); },
                    [this](Gtk::Widget& row, int i) { bind(row, i); }},
      260);
  list_->set_name("cycle-dash-mobile-list");
  list_->setPadding({4, 24, 16});
  list_->setLineGap(14 * r.scaleFactor());
  // Charts and lists are costly to build (a row takes longer than a frame): the whole column
  // stays built, so scrolling back down never builds a card again.
  list_->setMarginViewports(6);
  pull_ = Gtk::make_managed<PullToRefresh>(
      *list_, [this]() -> Task<void> { co_await controller_.refresh(true, true); },
      palette::kBrandPurple);
  pack_start(*pull_, true, true);
  list_->reload();
}

// Fills one reused row with the section at `index`: clear, build the content, wrap it in its
// entrance, show it.
void DashboardMobileView::bind(Gtk::Widget& row, int index) {
  // Clearing comes before the range check, so a row bound to an index that no longer exists ends
  // up empty instead of showing its old card.
  dvClearRow(row);
  if (index < 0 || index >= static_cast<int>(sections_.size())) return;
  const Responsive r = responsiveFor(*this);
  const DashSection s = sections_[index];
  Gtk::Widget* content = nullptr;
  // The pager scrolls sideways by itself and is placed without the card frame and heading.
  if (s == DashSection::kpis) {
    content = Gtk::make_managed<DashKpiPager>(r, *dashboard_);
  } else {
    const DashCardLook look = dashCardLook(s, *dashboard_, false);
    Gtk::Widget* body = dashSectionBody(s, r, *dashboard_, false, controller_.groupId, taps_);
    auto* card = Gtk::make_managed<DashCard>(r, look.icon, look.title, look.subtitle, look.accent,
                                             *body, nullptr, std::function<void()>{}, false);
    card->set_name("cycle-dash-card");
    content = card;
  }
  // The stagger grows with the index and stops at 8, so the cards at indexes 8, 9 and 10 of a full
  // column enter together.
  auto* entrance = Gtk::make_managed<AppEntrance>(*content, std::min(index, 8));
  static_cast<Gtk::Box&>(row).pack_start(*entrance, false, false);
  row.show_all();
}

// ---- wide

DashboardDesktopView::DashboardDesktopView(StudyCycleDashboardController& controller,
                                           std::shared_ptr<const StudyCycleDashboard> dashboard,
                                           DashTaps taps)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      dashboard_(std::move(dashboard)),
      taps_(std::move(taps)) {
  set_name("cycle-dash-desktop");
  const Responsive r = responsiveFor(*this);
  auto* self = this;
  // panel_ is still null here; the handlers go through `self`, so they find it once it has been
  // created below.
  taps_.week = [self](const DashWeek& w) { self->openDetail(DashDetail::week(w)); };
  taps_.day = [self](const DashDay& d) { self->openDetail(DashDetail::day(d)); };
  taps_.subject = [self](const DashSubject& s) { self->openDetail(DashDetail::subject(s)); };
  taps_.group = [self](const DashGroup& g) { dvToggleGroup(self->controller_, g); };
  // The badge is a row of its own and shifts the others by one: six rows when stale, five
  // otherwise. bind() allows for that shift in its stagger.
  if (controller_.stale) rows_.push_back(Row::stale);
  for (Row row : {Row::hero, Row::consistency, Row::adherence, Row::charts, Row::lists})
    rows_.push_back(row);
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{[this] { return static_cast<int>(rows_.size()); },
                    [] { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL); },
                    [this](Gtk::Widget& row, int i) { bind(row, i); }},
      320);
  list_->set_name("cycle-dash-desktop-list");
  // At a width of 1000 the padding values are 18, 24 and 24; from 1100 upwards they are 24, 32 and
  // 32.
  const double pad = r.width() < 1100 ? 24 : 32;
  list_->setMaxContentWidth(1560);
  list_->setPadding({pad * 0.75, pad, pad});
  list_->setLineGap(16 * r.scaleFactor());
  // Five tall rows of charts: all of them stay built, so scrolling never builds one again.
  list_->setMarginViewports(4);
  // The list becomes the child of the panel's overlay, so the detail slides over the grid without
  // changing its layout.
  panel_ = Gtk::make_managed<DashDetailPanel>(*list_, [self] { self->closeDetail(); });
  pack_start(*panel_, true, true);
  list_->reload();
}

// Also used while another detail is open: the contents are swapped and the panel stays where it
// is.
void DashboardDesktopView::openDetail(DashDetail detail) {
  panel_->setDetail(std::move(detail));
}

void DashboardDesktopView::closeDetail() {
  panel_->setDetail(std::nullopt);
}

// Builds a framed section for the wide grid. The caller must pack the returned widget, which is
// managed.
Gtk::Widget* DashboardDesktopView::card(DashSection section, bool expand) {
  const Responsive r = responsiveFor(*this);
  const DashCardLook look = dashCardLook(section, *dashboard_, true);
  Gtk::Widget* body = dashSectionBody(section, r, *dashboard_, true, controller_.groupId, taps_);
  auto* c = Gtk::make_managed<DashCard>(r, look.icon, look.title, look.subtitle, look.accent, *body,
                                        nullptr, std::function<void()>{}, true, expand);
  c->set_name("cycle-dash-card");
  // Expanding both ways lets the card fill its grid cell, which is what makes neighbours in a row
  // equally tall.
  c->set_hexpand(true);
  c->set_vexpand(true);
  return c;
}

namespace {

// Tiles side by side by flex weight, all as tall as the tallest.
Gtk::Widget* dvBentoRow(double gap, std::vector<std::pair<int, Gtk::Widget*>> tiles) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("cycle-dash-bento-row");
  // Equal columns turn the weights into spans. Weights 3 and 2 make five columns; in a row 1000
  // wide with gaps of 16 each column is (1000 - 64) / 5 = 187.2, so the tiles get about 594 and
  // 390, since a span also covers the gaps inside it.
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(static_cast<int>(gap));
  int col = 0;
  for (auto& [flex, w] : tiles) {
    w->set_hexpand(true);
    w->set_vexpand(true);
    grid->attach(*w, col, 0, flex, 1);
    col += flex;
  }
  return grid;
}

}  // namespace

void DashboardDesktopView::bind(Gtk::Widget& rowWidget, int index) {
  dvClearRow(rowWidget);
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  const Responsive r = responsiveFor(*this);
  // The same scaled gap as the list puts between rows, so the grid is spaced evenly in both
  // directions.
  const double g = 16 * r.scaleFactor();
  const StudyCycleDashboard& d = *dashboard_;
  Gtk::Widget* content = nullptr;
  const Row row = rows_[index];
  switch (row) {
    case Row::stale: {
      auto* badge = Gtk::make_managed<DashStaleBadge>(r);
      badge->set_halign(Gtk::ALIGN_START);
      static_cast<Gtk::Box&>(rowWidget).pack_start(*badge, false, false);
      rowWidget.show_all();
      // Leaves early because the badge has no entrance animation and sits at the start of the row
      // instead of filling it.
      return;
    }
    case Row::hero: {
      auto* kpis = Gtk::make_managed<DashKpiGrid>(r, buildDashKpis(d), g, true, true, 196, 3);
      kpis->set_name("cycle-dash-kpis");
      // Without a current week there is no pulse card, and the key figures take the full row.
      if (d.currentWeek())
        content = dvBentoRow(g, {{5, card(DashSection::pulse)}, {6, kpis}});
      else
        content = dvBentoRow(g, {{1, kpis}});
      break;
    }
    case Row::consistency:
      content = dvBentoRow(g, {{1, card(DashSection::consistency)}});
      break;
    case Row::adherence:
      if (d.nearestDeadline())
        content = dvBentoRow(g, {{3, card(DashSection::adherence)}, {2, card(DashSection::pace)}});
      else
        content = dvBentoRow(g, {{1, card(DashSection::adherence)}});
      break;
    case Row::charts:
      content = dvBentoRow(g, {{3, card(DashSection::groups)},
                               {3, card(DashSection::rhythm)},
                               {4, card(DashSection::subjects)}});
      break;
    case Row::lists: {
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(g));
      Gtk::Widget* intents = card(DashSection::intents);
      // card() makes its result expand vertically. Undoing that here keeps this card at its
      // natural height, and the one below takes the rest of the column.
      intents->set_vexpand(false);
      column->pack_start(*intents, false, false);
      column->pack_start(*card(DashSection::top, true), true, true);
      content = dvBentoRow(g, {{4, column}, {3, card(DashSection::neglected)}});
      break;
    }
  }
  // The badge must not delay the cards: the hero row gets 0 both at index 0 without a badge and at
  // index 1 with one. The constructor always adds rows, so front() is valid.
  const int stagger = index - (rows_.front() == Row::stale ? 1 : 0);
  auto* entrance = Gtk::make_managed<AppEntrance>(*content, std::max(0, stagger));
  static_cast<Gtk::Box&>(rowWidget).pack_start(*entrance, false, false);
  rowWidget.show_all();
}

}  // namespace pexaro
