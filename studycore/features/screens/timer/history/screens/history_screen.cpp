/*
 * Draws the focus history dashboard and keeps it in step with a HistoryController. Controller
 * notices and width changes go through onChanged to one queued update, which picks a body state,
 * rebuilds the body when state or form changes, and otherwise lets syncList compare fresh entries
 * with those shown. An entry holds a kind, an index and a signature; the binders use the index to
 * read the controller again and fill the row. Wide windows get one list, narrower ones a filter
 * bar and two tabs. Results of the edit, delete and goal dialogs go back to the controller behind
 * a lifetime test.
 */
#include "features/screens/timer/history/screens/history_screen.h"

#include <fmt/format.h>

#include <algorithm>

#include <gtkmm/grid.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include "core/motion/app_entrance.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/timer/history/widgets/focus_history_export_action.h"
#include "features/screens/timer/history/widgets/focus_panel_rules.h"
#include "features/screens/timer/history/widgets/focus_panels.h"
#include "features/screens/timer/history/widgets/session_views.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/widgets/goal_edit_sheet.h"
#include "features/screens/timer/widgets/timer_dialogs.h"
#include "features/screens/timer/widgets/timer_running_pill.h"

namespace pexaro {

namespace fp = focus_panels;

namespace {

const Color kGold(fp::kGold), kPurple(fp::kPurple), kLilac(fp::kLilac), kLightGrey(fp::kLightGrey),
    kBackground(palette::kPageBackground), kWhite(palette::kWhite);

// The wide form starts at exactly this window width: 980 is wide, 979 narrow. update tests it on
// each pass and rebuilds the bar and the body when the side changes.
constexpr double kWideFrom = 980;

// The upper bounds are exclusive: 699 gives 16, 700 and 1099 give 24, 1100 gives 32. The body, the
// filter bar and the binders take their side margins from here, so their widths agree.
double shellPadding(double window) {
  return window < 700 ? 16 : window < 1100 ? 24 : 32;
}

DashDate dashDate(FocusDay day) {
  CivilDateTime c = civilFromDays(day);
  return {c.year, c.month, c.day};
}

// A row of panels side by side by weight from `minRowWidth`, else one under another; every
// panel `height` tall.
Gtk::Widget* bentoRow(double width, double height, double gap, double minRowWidth,
                      std::vector<std::pair<int, Gtk::Widget*>> items) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("focus-bento-row");
  // Equal columns turn the weights into proportions: weights 5 and 8 make 13 columns, of which the
  // first panel spans 5. Without this the columns would follow their content.
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(static_cast<int>(gap));
  grid->set_row_spacing(static_cast<int>(gap));
  const bool side = width >= minRowWidth;
  int col = 0, row = 0;
  for (auto& [weight, w] : items) {
    // The -1 leaves the width to the grid. The height is asked for by each panel, so a stacked row
    // grows: two panels of 384 with a gap of 16 take at least 784.
    w->set_size_request(-1, static_cast<int>(height));
    w->set_hexpand(true);
    if (side) {
      grid->attach(*w, col, 0, weight, 1);
      col += weight;
    } else {
      grid->attach(*w, 0, row++, 1, 1);
    }
  }
  return grid;
}

Gtk::Widget* scrolled(Gtk::Widget& child) {
  auto* s = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Only vertical scrolling is allowed, so the child has to fit the panel's width. The rows made
  // by bentoRow ask for a set height; a long list of records, activities or tags scrolls inside it
  // and does not stretch the row.
  s->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  s->set_overlay_scrolling(true);
  s->add(child);
  return s;
}

// A header button of a card: the icon before the label.
Gtk::Widget* headerAction(char32_t icon, const std::string& label, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  b->set_name("focus-card-action");
  b->setPadding(EdgeInsets::symmetric(8, 4));
  b->setHoverable(true);
  b->setCursorName("pointer");
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 14, kGold), false, false);
  LabelStyle st;
  st.size = 12.5;
  st.weight = 600;
  st.colour = kGold;
  b->box().pack_start(*styledLabel(label, st), false, false);
  b->setOnTap(std::move(onTap));
  b->set_valign(Gtk::ALIGN_CENTER);
  return b;
}

// The whole entry as JSON, so an edit to any serialised field changes the signature and syncList
// binds that row again.
std::string sessionSignature(const TimerSessionEntry& s) {
  return s.toJson().dump();
}

}  // namespace

HistoryScreen::HistoryScreen(Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), router_(router) {
  set_name("focus-history-screen");
  set_app_paintable(true);
  // The controller comes first, as the export action takes a reference to it. Its listener only
  // queues an update, so a notice raised in the middle of a load does not rebuild widgets on the
  // spot.
  controller_ = std::make_unique<HistoryController>();
  listener_ = controller_->addListener([this] { onChanged(); });
  export_ = std::make_unique<FocusHistoryExportAction>(*controller_, *this);
  // The bar shows the export busy while it runs.
  export_->signalChanged().connect([this] {
    // Not inside the tap that may have started it: the bar's buttons are made again.
    auto alive = lifetime_.observer();
    beforeNextFrame([this, alive] {
      if (alive) buildAppBar();
    });
  });
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pillSlot_.pack_start(*Gtk::make_managed<TimerRunningPill>(), false, false);
  pillSlot_.set_halign(Gtk::ALIGN_CENTER);
  // The slot itself is always there; the pill inside shows only while a run is going or paused.
  pillSlot_.show();
  pack_start(pillSlot_, Gtk::PACK_SHRINK);
  pack_start(bodySlot_, Gtk::PACK_EXPAND_WIDGET);
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] { onChanged(); });
  buildAppBar();
  update();
  // Loading starts last, once the listener is attached and update has put up a first body, so the
  // first notices find something to change.
  spawn(controller_->init());
}

// The order matters. Invalidating the lifetime makes waiting dialog and frame callbacks return at
// their alive test; dropping the idle, the listener and the width watch stops further updates. The
// body is destroyed while the controller still exists, because the filter bar and the list
// callbacks refer to it.
HistoryScreen::~HistoryScreen() {
  lifetime_.invalidate();
  pending_.disconnect();
  listener_.reset();
  widthWatch_.reset();
  destroyChildren(bodySlot_);
  controller_->dispose();
}

bool HistoryScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The background is filled before the base class draws the children; done afterwards, the fill
  // would cover them.
  canvas::setColour(cr->cobj(), kBackground);
  cr->paint();
  return Gtk::Box::on_draw(cr);
}

void HistoryScreen::onChanged() {
  // One queued pass serves any number of changes: three notices before the main loop is idle cause
  // one update. Returning false makes the idle run once. At this priority it comes ahead of GTK's
  // own layout and drawing, so the next frame shows the new state.
  if (pending_.connected()) return;
  pending_ = Glib::signal_idle().connect(
      [this] {
        update();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

HistoryScreen::BodyState HistoryScreen::bodyState() const {
  const auto& c = *controller_;
  // A dashboard already held wins over an error, so an error raised while there is one leaves the
  // panels up. The error page needs a failure with nothing to show.
  if (!c.dashboard) return c.error ? BodyState::error : BodyState::skeleton;
  const auto& d = *c.dashboard;
  // The first-session message needs the records' total to be zero as well as the period's focus
  // and break time. With nothing in the chosen period but a records total of 3600 seconds, the
  // panels are still shown.
  if (d.records.totalSeconds == 0 && d.kpi.focusSeconds == 0 && d.kpi.breakSeconds == 0)
    return BodyState::empty;
  return BodyState::layout;
}

void HistoryScreen::update() {
  // Clearing the pending idle first lets a change raised during this pass queue another, since
  // onChanged returns early while pending_ is connected. A direct call also takes the place of a
  // pass already queued.
  pending_.disconnect();
  const double width = windowMetricsOf(*this).width;
  const bool wide = width >= kWideFrom;
  const BodyState st = bodyState();
  // The bar carries the tab strip only in the narrow form, so it is made again when the width
  // crosses the limit. A negative builtWidth_ marks that no body has been built yet.
  if (wide != wide_ || builtWidth_ < 0) {
    wide_ = wide;
    buildAppBar();
  }
  if (st != state_ || wide != builtWide_ || st != BodyState::layout) {
    // Message states are rebuilt when their text could change; the layouts only when their form
    // changes.
    if (st != state_ || wide != builtWide_ || st == BodyState::error) {
      // These are set before buildBody, which chooses its branch by state_ and whose entries take
      // their width bucket from builtWidth_.
      state_ = st;
      builtWide_ = wide;
      builtWidth_ = width;
      buildBody();
    }
  }
  if (state_ == BodyState::layout) {
    // The tracked width follows the window without rebuilding the body. Panel signatures use it
    // divided by 20, so 1000 and 1019 share bucket 50 while 1020 moves to 51, and the panels are
    // then bound again at the new size.
    if (std::abs(width - builtWidth_) >= 1) builtWidth_ = width;
    if (wide_ && wideList_) syncList(*wideList_, wideShown_, wideEntries());
    if (!wide_) syncFilter();
    if (!wide_ && panelList_) syncList(*panelList_, panelShown_, panelEntries());
    if (!wide_ && sessionList_) syncList(*sessionList_, sessionShown_, sessionEntries());
  }
}

void HistoryScreen::syncList(LazyList& list, std::vector<Entry>& shown, std::vector<Entry> next) {
  // Entries are compared position by position, by kind and signature. The index takes no part, so
  // a change reaches its row only if it shows in the signature.
  const size_t common = std::min(shown.size(), next.size());
  std::vector<int> changed;
  bool kindsMoved = false;
  for (size_t i = 0; i < common; ++i) {
    if (shown[i].kind != next[i].kind) kindsMoved = true;
    if (shown[i].kind != next[i].kind || shown[i].signature != next[i].signature)
      changed.push_back(static_cast<int>(i));
  }
  const size_t old = shown.size();
  // The new entries go in before the list is told of them, because its count, kind and bind
  // callbacks read this vector.
  shown = std::move(next);
  // A row's widget is made for its kind and the binders cast by kind, so a changed kind needs a
  // full reload. Adding a page to 25 sessions in the narrow list does this: position 25 was the
  // footer and becomes a session.
  if (kindsMoved) {
    list.reload();
    return;
  }
  if (shown.size() > old)
    list.itemsInserted(static_cast<int>(old), static_cast<int>(shown.size() - old));
  if (shown.size() < old)
    list.itemsRemoved(static_cast<int>(shown.size()), static_cast<int>(old - shown.size()));
  // Changed positions all lie below the shorter length, so they stay valid after an insert or
  // removal at the tail. Going from today to 30 days with activities and tags present takes the
  // panels from 10 entries to 11: one insert at 10, then ten changes.
  for (int i : changed) list.itemChanged(i);
}

void HistoryScreen::goBack() {
  CustomAppBar::defaultBack(router_);
}

void HistoryScreen::selectTab(int tab) {
  // Tab 0 is the panel, 1 the sessions. Both pages are null in the message states and in the wide
  // form; tab_ is stored all the same, and buildBody applies it once the pages exist.
  if (tab == tab_ || tab < 0 || tab > 1) return;
  tab_ = tab;
  buildAppBar();
  if (panelPage_) panelPage_->set_visible(tab_ == 0);
  if (sessionsPage_) sessionsPage_->set_visible(tab_ == 1);
}

LazyList* HistoryScreen::sessionsList() const {
  return wide_ ? wideList_ : sessionList_;
}

void HistoryScreen::buildAppBar() {
  destroyChildren(appBarSlot_);
  CustomAppBarConfig bar;
  bar.title = "Painel do Foco";
  bar.router = router_;
  bar.onBack = [this] { goBack(); };
  bar.showAiButton = true;
  bar.featureIcon = 0xE60C;
  bar.featureColor = kGold;
  // Read once per build and captured, so the bar has to be built again when an export starts or
  // ends; the handler set in the constructor sees to that. While busy, neither form of the button
  // gets a tap handler, so the bar cannot start a second run.
  const bool exporting = export_->exporting();
  bar.actions.push_back([this, exporting]() -> Gtk::Widget* {
    auto* b = Gtk::make_managed<Surface>();
    b->set_name("focus-history-export");
    b->setPadding(EdgeInsets::all(8));
    if (exporting) {
      auto* ring = Gtk::make_managed<Gtk::Spinner>();
      ring->set_size_request(16, 16);
      ring->start();
      b->box().pack_start(*ring, false, false);
    } else {
      b->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE0B2, 20, kLightGrey), false, false);
      b->setHoverable(true);
      b->setCursorName("pointer");
      b->setOnTap([this] { spawn(export_->run()); });
    }
    b->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*b, "Exportar");
    return b;
  });
  bar.actions.push_back([this]() -> Gtk::Widget* {
    auto* b = Gtk::make_managed<Surface>();
    b->set_name("focus-history-refresh");
    b->setPadding(EdgeInsets::all(8));
    b->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE145, 20, kLightGrey), false, false);
    b->set_valign(Gtk::ALIGN_CENTER);
    b->setHoverable(true);
    b->setCursorName("pointer");
    b->setOnTap([this] { spawn(controller_->refresh()); });
    OverlayHost::attachTooltip(*b, "Atualizar");
    return b;
  });
  DesktopAppBarAction exportAction;
  exportAction.icon = 0xE0B2;
  exportAction.label = "Exportar";
  exportAction.busy = exporting;
  if (!exporting) exportAction.onTap = [this] { spawn(export_->run()); };
  DesktopAppBarAction refresh;
  refresh.icon = 0xE145;
  refresh.label = "Atualizar";
  refresh.onTap = [this] { spawn(controller_->refresh()); };
  bar.desktopActions = std::vector<DesktopAppBarAction>{exportAction, refresh};
  // Only the narrow form has tabs; the wide one shows panels and sessions in a single list. The
  // strip's requested height and bottomHeight are both 46 and have to change together.
  if (!wide_) {
    bar.bottom = [this]() -> Gtk::Widget* {
      auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      strip->set_name("focus-history-tabs");
      strip->set_homogeneous(true);
      strip->set_size_request(-1, 46);
      for (int i = 0; i < 2; ++i) {
        const bool sel = tab_ == i;
        auto* t = Gtk::make_managed<Surface>();
        t->set_name(sel ? "focus-history-tab-selected" : "focus-history-tab");
        LabelStyle st;
        st.size = 14;
        st.weight = sel ? 700 : 500;
        st.colour = sel ? kWhite : kLightGrey;
        auto* l = styledLabel(i == 0 ? "Painel" : "Sessões", st);
        l->set_halign(Gtk::ALIGN_CENTER);
        t->box().pack_start(*l, true, true);
        // A line one pixel high runs under both tabs, and the selected one gets a gold bar 3 high,
        // inset by 16 at each side: 168 wide on a tab of 200. The max keeps the width from going
        // negative on a tab under 32.
        t->setPainter([sel](cairo_t* cr, double w, double h) {
          canvas::setColour(cr, Color(fp::kDark));
          cairo_rectangle(cr, 0, h - 1, w, 1);
          cairo_fill(cr);
          if (!sel) return;
          canvas::setColour(cr, kGold);
          canvas::roundedRect(cr, 16, h - 3, std::max(0.0, w - 32), 3, 1.5);
          cairo_fill(cr);
        });
        t->setCursorName("pointer");
        t->setOnTap([this, i] { selectTab(i); });
        strip->pack_start(*t, true, true);
      }
      return strip;
    };
    bar.bottomHeight = 46;
  }
  appBarSlot_.pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

void HistoryScreen::buildBody() {
  destroyChildren(bodySlot_);
  // These pointers refer to children just destroyed, and null is what selectTab, syncFilter and
  // update test for. The shown entries are cleared as well, since they describe rows that are
  // gone.
  wideList_ = panelList_ = sessionList_ = nullptr;
  filterSlot_ = nullptr;
  panelPage_ = sessionsPage_ = nullptr;
  wideShown_.clear();
  panelShown_.clear();
  sessionShown_.clear();
  const Responsive r = responsiveFor(*this);
  auto& c = *controller_;
  switch (state_) {
    case BodyState::none:
    case BodyState::skeleton: {
      auto* s = Gtk::make_managed<Gtk::ScrolledWindow>();
      s->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      auto* sk = Gtk::make_managed<DashSkeleton>(r, wide_);
      sk->set_name("focus-history-skeleton");
      s->add(*sk);
      bodySlot_.pack_start(*s, true, true);
      break;
    }
    case BodyState::error: {
      auto* e = Gtk::make_managed<DashErrorState>(r, c.error.value_or(""),
                                                  [this] { spawn(controller_->refresh()); });
      e->set_name("focus-history-error");
      e->set_valign(Gtk::ALIGN_CENTER);
      bodySlot_.pack_start(*e, true, true);
      break;
    }
    case BodyState::empty: {
      auto* m = Gtk::make_managed<DashMessage>(
          r, 0xE1E0, kGold, "Seu painel começa na primeira sessão",
          "Cada sessão de foco aparece aqui na hora: tempo por dia, horário em que você rende, "
          "recordes e a sua posição no ranking da semana.",
          "Ir para o Modo Foco", [this] { goBack(); });
      m->set_name("focus-history-first-session");
      m->set_valign(Gtk::ALIGN_CENTER);
      bodySlot_.pack_start(*m, true, true);
      break;
    }
    case BodyState::layout: {
      const double window = r.width();
      const double pad = shellPadding(window);
      if (wide_) {
        auto* list = Gtk::make_managed<LazyList>(
            LazyListModel{[this] { return static_cast<int>(wideShown_.size()); },
                          [] { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL); },
                          [this](Gtk::Widget& row, int i) { bindWide(row, i); }},
            300);
        list->set_name("focus-history-wide");
        // The kind fixes the widget a row is made from, and bindWide casts on that basis: day
        // headers and sessions need a SessionTableLine, blocks and the footer a vertical box. A
        // new kind has to be handled in both places.
        list->setKinds([this](int i) { return wideShown_[i].kind; },
                       [](int kind) -> Gtk::Widget* {
                         if (kind == kDayHeader || kind == kSession)
                           return Gtk::make_managed<SessionTableLine>();
                         return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
                       });
        list->setMaxContentWidth(1560);
        list->setPadding({pad * 0.75, pad, pad});
        list->setMarginViewports(1.0);
        list->get_vadjustment()->signal_value_changed().connect([this, list] { nearEnd(*list); });
        wideList_ = list;
        bodySlot_.pack_start(*list, true, true);
        // The entries are computed before the reload, since the list takes its row count from
        // them.
        wideShown_ = wideEntries();
        list->reload();
      } else {
        auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        filterSlot_ = bar;
        // syncFilter returns early when its signature is unchanged. Clearing the stored one makes
        // it fill the new slot, which is still empty.
        filterShown_.clear();
        syncFilter();
        bar->set_margin_start(static_cast<int>(pad));
        bar->set_margin_end(static_cast<int>(pad));
        bar->set_margin_top(12);
        bar->set_margin_bottom(8);
        bar->set_name("focus-filter-slot");
        col->pack_start(*bar, false, false);
        auto* panels = Gtk::make_managed<LazyList>(
            LazyListModel{[this] { return static_cast<int>(panelShown_.size()); },
                          [] { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL); },
                          [this](Gtk::Widget& row, int i) { bindPanel(row, i); }},
            260);
        panels->set_name("focus-history-panels");
        panels->setMaxContentWidth(880);
        panels->setPadding({4, 24, pad});
        panels->setLineGap(12 * r.scaleFactor());
        panelList_ = panels;
        auto* sessions = Gtk::make_managed<LazyList>(
            LazyListModel{[this] { return static_cast<int>(sessionShown_.size()); },
                          [] { return Gtk::make_managed<SessionListItem>(); },
                          [this](Gtk::Widget& row, int i) { bindSession(row, i); }},
            96);
        sessions->set_name("focus-history-sessions");
        // Sessions get a SessionListItem, the footer and the empty message a plain box, matching
        // the casts in bindSession.
        sessions->setKinds([this](int i) { return sessionShown_[i].kind; },
                           [](int kind) -> Gtk::Widget* {
                             if (kind == kSession) return Gtk::make_managed<SessionListItem>();
                             return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
                           });
        sessions->setMaxContentWidth(880);
        sessions->setPadding({4, 24, pad});
        sessions->setLineGap(10);
        sessions->get_vadjustment()->signal_value_changed().connect(
            [this, sessions] { nearEnd(*sessions); });
        sessionList_ = sessions;
        panelPage_ = panels;
        sessionsPage_ = sessions;
        // Both pages are packed and filled together, and a tab change only switches which one is
        // visible, so neither list is rebuilt for it.
        col->pack_start(*panels, true, true);
        col->pack_start(*sessions, true, true);
        bodySlot_.pack_start(*col, true, true);
        panelShown_ = panelEntries();
        sessionShown_ = sessionEntries();
        panels->reload();
        sessions->reload();
      }
      break;
    }
  }
  bodySlot_.show_all();
  // show_all has just made both pages visible, so the one whose tab is not chosen is hidden again.
  // Setting this before show_all would have no effect.
  if (panelPage_) panelPage_->set_visible(tab_ == 0);
  if (sessionsPage_) sessionsPage_->set_visible(tab_ == 1);
}

// The narrow bar stands above both tabs, outside the lists.
void HistoryScreen::syncFilter() {
  if (!filterSlot_) return;
  const auto& c = *controller_;
  const double window = windowMetricsOf(*this).width;
  // Holds the period, the activity, the loading and stale flags and the window width in whole
  // pixels. While these stay the same the bar is left alone, so notices about sessions or
  // analytics do not disturb it.
  const std::string sig =
      fmt::format("{}|{}|{}|{}|{}", static_cast<int>(c.period), c.activity.value_or("*"), c.loading,
                  c.stale, static_cast<int>(window));
  if (sig == filterShown_) return;
  filterShown_ = sig;
  destroyChildren(*filterSlot_);
  const Responsive r = responsiveFor(*this);
  // The width is the window less both margins, at most 880: a window of 600 gives 568, and one of
  // 950 gives 880 because 902 exceeds the cap. filterLooks_ belongs to the screen and is handed to
  // each new bar, so it outlasts the rebuilds.
  filterSlot_->pack_start(
      *Gtk::make_managed<FocusFilterBar>(
          r, *controller_, std::min(window - 2 * shellPadding(window), 880.0), &filterLooks_),
      false, false);
  filterSlot_->show_all();
}

void HistoryScreen::nearEnd(LazyList& list) {
  auto adj = list.get_vadjustment();
  // A list that fits its page has nothing to scroll, and the test below would be true for it at
  // once, so it is left out. With 5000 of content and a page of 800, loading starts from 3700.
  if (adj->get_upper() <= adj->get_page_size()) return;
  if (adj->get_value() >= adj->get_upper() - adj->get_page_size() - 500)
    spawn(controller_->loadMoreSessions());
}

// ---- Entries

std::vector<HistoryScreen::Entry> HistoryScreen::wideEntries() const {
  std::vector<Entry> out;
  const auto& c = *controller_;
  if (!c.dashboard) return out;
  const int widthBucket = static_cast<int>(builtWidth_ / 20);
  const std::string dash = fmt::format(
      "{}|{}|{}|{}", static_cast<int>(c.period), c.activity.value_or("*"), widthBucket,
      std::hash<std::string>{}(
          c.dashboard->records.firstDay ? std::to_string(*c.dashboard->records.firstDay) : ""));
  // The dashboard's content decides whether the panels are built again.
  const std::string content =
      fmt::format("{}:{}:{}", c.dashboard->kpi.focusSeconds, c.dashboard->kpi.sessions,
                  c.dashboard->from) +
      fmt::format(":{}:{}", c.dashboard->week.goalMinutes, c.dashboard->week.focusSeconds);
  // Block 0 follows the loading and stale flags, 1 to 5 the dashboard's figures, 6 the analytics
  // and 7 the state of the session list. A reply that brings only analytics therefore rebinds
  // block 6 and leaves the charts as they are.
  out.push_back({kBlock, 0, fmt::format("{}|{}|{}", dash, c.loading, c.stale)});
  for (int b = 1; b <= 5; ++b) out.push_back({kBlock, b, dash + content});
  out.push_back(
      {kBlock, 6,
       dash + (c.analytics ? fmt::format("{}:{}:{}", c.analytics->focusScore,
                                         c.analytics->activeDays, c.analytics->peakWindow.minutes)
                           : std::string("-"))});
  out.push_back({kBlock, 7,
                 fmt::format("{}|{}|{}|{}", widthBucket, c.sessionsTotal.value_or(-1),
                             c.sessionsOffline, c.sessions.empty())});
  // Session rows follow the eight blocks in the same list. With 3 sessions in one day group and 2
  // in another there are 8 blocks, 2 headers, 5 sessions and a footer: 16 rows.
  if (!c.sessions.empty()) {
    const auto groups =
        fp::sessionGroups(c.sessions, fp::studyDayToday(), DateTime::now().fields().year);
    for (size_t g = 0; g < groups.size(); ++g) {
      // The first group carries an extra mark because bindWide passes showHeader a flag for it; a
      // header that moves to or from the top is then bound again.
      out.push_back({kDayHeader, static_cast<int>(g),
                     groups[g].header.title + groups[g].header.summary + (g == 0 ? "0" : "")});
      for (size_t i : groups[g].indices)
        out.push_back({kSession, static_cast<int>(i), sessionSignature(c.sessions[i])});
    }
    // Either flag changes the footer's signature, so the row can pass between spinner, button and
    // blank.
    out.push_back({kFooter, 0, fmt::format("{}{}", c.loadingMoreSessions, c.hasMoreSessions)});
  }
  return out;
}

std::vector<HistoryScreen::Entry> HistoryScreen::panelEntries() const {
  std::vector<Entry> out;
  const auto& c = *controller_;
  if (!c.dashboard) return out;
  const auto& d = *c.dashboard;
  const std::string sig =
      fmt::format("{}|{}|{}|{}:{}:{}:{}", static_cast<int>(c.period), c.activity.value_or("*"),
                  static_cast<int>(builtWidth_ / 20), d.kpi.focusSeconds, d.kpi.sessions, d.from,
                  d.week.goalMinutes);
  const bool today = c.period == HistoryPeriod::today;
  // The numbers are panelBlock's, not wideBlock's. Block 6, the hours card, is left out for today
  // because block 3 shows the hours then; the activity split and the tags are left out when empty.
  // Today with neither gives 8 entries: 1 to 5, 7, 9 and 11.
  for (int b = 1; b <= 11; ++b) {
    if (b == 6 && today) continue;
    if (b == 8 && d.activities.empty()) continue;
    if (b == 10 && d.tags.empty()) continue;
    std::string s = sig;
    // Only the last panel depends on the analytics, so their arrival rebinds that one alone.
    if (b == 11)
      s += c.analytics ? fmt::format("a{}:{}", c.analytics->focusScore, c.analytics->activeDays)
                       : "-";
    out.push_back({kBlock, b, s});
  }
  return out;
}

std::vector<HistoryScreen::Entry> HistoryScreen::sessionEntries() const {
  std::vector<Entry> out;
  const auto& c = *controller_;
  if (c.sessions.empty()) {
    out.push_back({kBlock, 0, "empty"});
    return out;
  }
  const FocusDay today = fp::localDayOf(DateTime::now());
  for (size_t i = 0; i < c.sessions.size(); ++i) {
    const FocusDay day = fp::localDayOf(c.sessions[i].startedAt);
    std::string header;
    // A session opens a day when it is the first or its local day differs from the one before.
    // Sessions of one day have to be adjacent in the list, or their label would repeat.
    if (i == 0 || fp::localDayOf(c.sessions[i - 1].startedAt) != day)
      header = fp::sessionDayLabel(day, today);
    // The day label travels in the signature ahead of the first bar, where bindSession cuts it out
    // again, so a label must not contain a bar itself. Deleting the first session of a day changes
    // the next one's signature, and the label moves to it.
    out.push_back({kSession, static_cast<int>(i), header + "|" + sessionSignature(c.sessions[i])});
  }
  out.push_back({kFooter, 0, fmt::format("{}", c.loadingMoreSessions)});
  return out;
}

// ---- Binders

void HistoryScreen::bindWide(Gtk::Widget& row, int index) {
  if (index < 0 || index >= static_cast<int>(wideShown_.size())) return;
  const Entry e = wideShown_[index];
  const auto& c = *controller_;
  if (e.kind == kDayHeader) {
    // An entry keeps only the group's number, so the groups are worked out again from the current
    // sessions. The controller can change before the queued update runs, which is why the number
    // is checked against the new count.
    const auto groups =
        fp::sessionGroups(c.sessions, fp::studyDayToday(), DateTime::now().fields().year);
    if (e.index < static_cast<int>(groups.size()))
      static_cast<SessionTableLine&>(row).showHeader(groups[e.index].header, e.index == 0);
    return;
  }
  if (e.kind == kSession) {
    if (e.index >= static_cast<int>(c.sessions.size())) return;
    // The session is copied because the tap handlers outlive this call, and the controller's
    // vector may have changed by the time of a tap.
    const TimerSessionEntry s = c.sessions[e.index];
    static_cast<SessionTableLine&>(row).showSession(
        s, [this, s] { openSession(s); }, [this, s] { deleteSession(s); });
    return;
  }
  auto& box = static_cast<Gtk::Box&>(row);
  destroyChildren(box);
  const Responsive r = responsiveFor(*this);
  const double window = r.width();
  const double width = std::min(1560.0, window - 2 * shellPadding(window));
  if (e.kind == kFooter) {
    auto* f = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    f->set_name("focus-sessions-footer");
    // The spinner takes the place of the button while a page is loading. With neither flag set,
    // the footer is just a strip of 4 pixels times the scale factor.
    if (c.loadingMoreSessions) {
      auto* sp = Gtk::make_managed<ArcSpinner>(20, 2, kLightGrey);
      sp->set_halign(Gtk::ALIGN_CENTER);
      sp->set_margin_top(10);
      f->pack_start(*sp, false, false);
    } else if (c.hasMoreSessions) {
      auto* more = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
      more->set_name("focus-load-more");
      more->setPadding(EdgeInsets::symmetric(12, 8));
      more->setHoverable(true);
      more->setCursorName("pointer");
      LabelStyle st;
      st.size = 13;
      st.weight = 600;
      st.colour = kGold;
      more->box().pack_start(*styledLabel("Carregar mais", st), false, false);
      more->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE06D, 14, kGold), false, false);
      more->setOnTap([this] { spawn(controller_->loadMoreSessions()); });
      more->set_halign(Gtk::ALIGN_CENTER);
      more->set_margin_top(8);
      f->pack_start(*more, false, false);
    }
    f->set_size_request(-1, static_cast<int>(4 * r.scaleFactor()));
    box.pack_start(*f, false, false);
    box.show_all();
    return;
  }
  auto* w = wideBlock(e.index, width);
  // The seven panels are wrapped in AppEntrance and numbered 0 to 6. The filter bar stays out of
  // it; its row is bound again at each change of the loading or stale flag.
  if (e.index >= 1 && e.index <= 7) w = Gtk::make_managed<AppEntrance>(*w, e.index - 1);
  // Block 7 is only the head of the session table, so a gap of 4 keeps it close to the rows below
  // it.
  w->set_margin_bottom(e.index == 7 ? 4 : static_cast<int>(16 * r.scaleFactor()));
  box.pack_start(*w, false, false);
  box.show_all();
}

void HistoryScreen::bindPanel(Gtk::Widget& row, int index) {
  if (index < 0 || index >= static_cast<int>(panelShown_.size())) return;
  auto& box = static_cast<Gtk::Box&>(row);
  destroyChildren(box);
  const Responsive r = responsiveFor(*this);
  const double width = std::min(880.0, r.width() - 2 * shellPadding(r.width()));
  box.pack_start(*panelBlock(panelShown_[index].index, width), false, false);
  box.show_all();
}

void HistoryScreen::bindSession(Gtk::Widget& row, int index) {
  if (index < 0 || index >= static_cast<int>(sessionShown_.size())) return;
  const Entry e = sessionShown_[index];
  const auto& c = *controller_;
  if (e.kind == kSession) {
    if (e.index >= static_cast<int>(c.sessions.size())) return;
    const TimerSessionEntry s = c.sessions[e.index];
    // A bar at position 0 means the session opens no day. "Label|{…}" has the bar at 5, so the
    // first five characters become the header. JSON after that may contain bars, as only the first
    // one counts.
    const auto bar = e.signature.find('|');
    std::optional<std::string> header;
    if (bar != std::string::npos && bar > 0) header = e.signature.substr(0, bar);
    auto& item = static_cast<SessionListItem&>(row);
    // The extra space sets a new day off from the one above it; the first item has nothing above.
    item.set_margin_top(header && e.index > 0 ? 10 : 0);
    item.show(s, header, [this, s] { openSession(s); });
    return;
  }
  auto& box = static_cast<Gtk::Box&>(row);
  destroyChildren(box);
  const Responsive r = responsiveFor(*this);
  if (e.kind == kFooter) {
    if (c.loadingMoreSessions) {
      auto* sp = Gtk::make_managed<ArcSpinner>(20, 2, kLightGrey);
      sp->set_halign(Gtk::ALIGN_CENTER);
      box.pack_start(*sp, false, false);
    } else {
      auto* gap = Gtk::make_managed<Gtk::Box>();
      gap->set_size_request(-1, 8);
      box.pack_start(*gap, false, false);
    }
  } else {
    auto* empty = Gtk::make_managed<DashCardEmpty>(r, 0xE249, "Nenhuma sessão neste período.", 240);
    empty->set_name("focus-sessions-empty");
    box.pack_start(*empty, false, false);
  }
  box.show_all();
}

// ---- Blocks

Gtk::Widget* HistoryScreen::wideBlock(int block, double width) {
  const Responsive r = responsiveFor(*this);
  auto& c = *controller_;
  // The dashboard has to be there. Without one wideEntries returns no entries, so no row asks for
  // a block.
  const auto& d = *c.dashboard;
  const double gap = 16 * r.scaleFactor();
  const FocusDay today = fp::studyDayToday();
  const int year = DateTime::now().fields().year;
  auto card = [&](char32_t icon, const std::string& title, std::optional<std::string> subtitle,
                  Color accent, Gtk::Widget& body, Gtk::Widget* trailing = nullptr,
                  bool hover = true, bool expand = true) {
    return Gtk::make_managed<DashCard>(r, icon, title, std::move(subtitle), accent, body, trailing,
                                       std::function<void()>{}, hover, expand);
  };
  switch (block) {
    case 0:
      return Gtk::make_managed<FocusFilterBar>(r, c, width, &filterLooks_);
    case 1: {
      // The hero gets no edit callback here, because the card's header carries the goal button.
      // panelBlock does the reverse and hands editGoal to the hero itself.
      auto* hero =
          Gtk::make_managed<FocusWeekHero>(r, d.week, 0, nullptr, false, today, true, &heroLooks_);
      auto* action =
          headerAction(d.week.hasGoal() ? 0xE1F9 : 0xE180,
                       d.week.hasGoal() ? "Editar meta" : "Definir meta", [this] { editGoal(); });
      auto* week = card(0xE180, "Esta semana", std::string("domingo a sábado · meta e bônus"),
                        kGold, *hero, action);
      week->set_name("focus-card-week");
      std::vector<DashKpi> kpis;
      for (const auto& k : fp::buildFocusKpis(d, historyPeriodComparisonLabel(c.period))) {
        DashKpi kpi;
        kpi.icon = k.icon;
        kpi.label = k.label;
        kpi.value = static_cast<double>(k.value);
        // The formatter captures k by value: it is called after the loop, when the list that k
        // came from is gone.
        kpi.format = [k](double v) { return k.formatted(v); };
        kpi.accent = Color(k.colour);
        kpi.delta = k.delta;
        kpi.spark = k.spark;
        kpi.caption = k.hint;
        kpis.push_back(std::move(kpi));
      }
      auto* grid = Gtk::make_managed<DashKpiGrid>(r, kpis, gap, true, true, 200, 3);
      grid->set_name("focus-kpis");
      // Side by side from a width of 1120, where the other rows need 980. Between the two, the
      // week card stands above the KPIs while the other rows keep their columns.
      return bentoRow(width, 364, gap, 1120, {{5, week}, {8, grid}});
    }
    case 2: {
      Gtk::Widget* chartCard;
      // A single day has only one daily point, so today is drawn by hour and the longer periods as
      // a time series.
      if (c.period == HistoryPeriod::today) {
        auto* chart = Gtk::make_managed<FocusHoursChart>(r, d.hours, 120, true);
        chartCard =
            card(0xE087, "Hoje, hora a hora",
                 std::string("cada sessão dividida pelas horas em que aconteceu"), kGold, *chart);
      } else {
        auto* chart = Gtk::make_managed<FocusTimeChart>(r, d, 296, today);
        chartCard = card(0xE2A3, "Tempo de foco", fp::chartSubtitle(d, year), kGold, *chart);
      }
      chartCard->set_name("focus-card-chart");
      auto* records = Gtk::make_managed<FocusRecordsList>(r, d.records);
      auto* rec = card(0xE36F, "Recordes", std::string("desde a sua primeira sessão"), kGold,
                       *scrolled(*records));
      rec->set_name("focus-card-records");
      return bentoRow(width, 384, gap, 980, {{8, chartCard}, {4, rec}});
    }
    case 3: {
      DayValues values;
      for (const auto& [day, s] : d.heatmap) values[dashDate(day)] = s;
      auto* heat =
          Gtk::make_managed<DashHeatmap>(r, values, dashDate(d.heatFrom), dashDate(d.today), true);
      auto* w = card(0xE0E9, "Consistência", fp::consistencySubtitle(d, true), kLilac, *heat,
                     nullptr, true, false);
      w->set_name("focus-card-consistency");
      return w;
    }
    case 4: {
      auto* hours = card(0xE179, "Hora do dia", std::string("tempo de foco por hora no período"),
                         kPurple, *Gtk::make_managed<FocusHoursChart>(r, d.hours, 120, true));
      hours->set_name("focus-card-hours");
      auto* days = card(0xE2B9, "Dia da semana", std::string("média por dia, contando os sem foco"),
                        kPurple, *Gtk::make_managed<FocusWeekdayChart>(r, d.weekdays, 120, true));
      days->set_name("focus-card-weekdays");
      Gtk::Widget* splitBody;
      if (d.activities.empty()) {
        splitBody = Gtk::make_managed<DashCardEmpty>(r, 0xE06B, "Nenhuma sessão no período.", 140);
      } else {
        std::function<void(const std::string&)> tap;
        // With an activity already chosen, tap stays empty and the split offers no further
        // filtering; the card's subtitle follows the same test.
        if (!c.activity) tap = [this](const std::string& key) { controller_->setActivity(key); };
        splitBody = scrolled(*Gtk::make_managed<FocusActivitySplit>(r, d.activities, 6, tap));
      }
      auto* split = card(0xE06B, "Para onde foi o tempo",
                         std::string(c.activity ? "só a atividade filtrada"
                                                : "por atividade · clique para filtrar"),
                         kPurple, *splitBody);
      split->set_name("focus-card-split");
      return bentoRow(width, 290, gap, 980, {{4, hours}, {3, days}, {3, split}});
    }
    case 5: {
      // Side by side, the ranking card spans 6 of 10 columns, so its width is worked out ahead: at
      // 1400 with a gap of 16 it is 830.4, and the chart is given 40 less. The 980 has to match
      // the bentoRow call below, or the chart would be sized for the wrong arrangement.
      const double side = width >= 980 ? (width - gap) * 0.6 : width;
      auto* hist = Gtk::make_managed<FocusRankingHistory>(
          r, d.ranking, d.records, [this] { openRanking(); }, 130, true, side - 40);
      auto* ranking =
          card(0xE373, "Ranking semanal",
               std::string("suas últimas semanas fechadas · horas e posição"), kGold, *hist);
      ranking->set_name("focus-card-ranking");
      Gtk::Widget* tagsBody;
      if (d.tags.empty())
        tagsBody = Gtk::make_managed<DashCardEmpty>(
            r, 0xE17F,
            "Marque tags ao salvar uma sessão (matéria, conteúdo, tipo de estudo) e elas aparecem "
            "aqui.",
            140);
      else
        tagsBody = scrolled(*Gtk::make_managed<FocusTagsList>(r, d.tags, d.kpi.sessions));
      auto* tags =
          card(0xE35C, "Tags", std::string("o que você anotou nas sessões"), kLilac, *tagsBody);
      tags->set_name("focus-card-tags");
      return bentoRow(width, 290, gap, 980, {{6, ranking}, {4, tags}});
    }
    case 6:
      return Gtk::make_managed<FocusAnalyticsPanel>(r, c.analytics, width - 40);
    case 7: {
      auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      // Only the head of the table is built here. The sessions are list rows of their own below
      // it, so a long history does not have to be built inside one card.
      if (c.sessions.empty())
        body->pack_start(
            *Gtk::make_managed<DashCardEmpty>(r, 0xE249, "Nenhuma sessão neste período.", 140),
            false, false);
      else
        body->pack_start(*sessionTableColumnHeader(r), false, false);
      const std::string title =
          c.sessionsTotal ? fmt::format("Sessões ({})", *c.sessionsTotal) : std::string("Sessões");
      auto* w =
          card(0xE1D1, title,
               std::string(c.sessionsOffline ? "sem conexão · mostrando as salvas neste aparelho"
                                             : "clique numa sessão para ver, editar ou apagar"),
               kPurple, *body, nullptr, false, false);
      w->set_name("focus-card-sessions");
      return w;
    }
  }
  // A number without a case gives an empty box, so bindWide still has a widget to set a margin on.
  return Gtk::make_managed<Gtk::Box>();
}

Gtk::Widget* HistoryScreen::panelBlock(int block, double width) {
  const Responsive r = responsiveFor(*this);
  auto& c = *controller_;
  // Like wideBlock this needs a loaded dashboard, which panelEntries ensures by listing nothing
  // without one. What the wide form pairs in rows has a number of its own here, so the same number
  // means different cards in the two methods.
  const auto& d = *c.dashboard;
  const FocusDay today = fp::studyDayToday();
  auto card = [&](char32_t icon, const std::string& title, std::optional<std::string> subtitle,
                  Color accent, Gtk::Widget& body) {
    return Gtk::make_managed<DashCard>(r, icon, title, std::move(subtitle), accent, body);
  };
  Gtk::Widget* w = nullptr;
  switch (block) {
    case 1:
      w = card(0xE180, "Esta semana", std::string("domingo a sábado · meta e bônus"), kGold,
               *Gtk::make_managed<FocusWeekHero>(
                   r, d.week, 0, [this] { editGoal(); }, true, today, true, &heroLooks_));
      w->set_name("focus-card-week");
      break;
    case 2: {
      std::vector<DashKpi> kpis;
      for (const auto& k : fp::buildFocusKpis(d, historyPeriodComparisonLabel(c.period))) {
        DashKpi kpi;
        kpi.icon = k.icon;
        kpi.label = k.label;
        kpi.value = static_cast<double>(k.value);
        kpi.format = [k](double v) { return k.formatted(v); };
        kpi.accent = Color(k.colour);
        kpi.delta = k.delta;
        kpi.spark = k.spark;
        kpi.caption = k.hint;
        kpis.push_back(std::move(kpi));
      }
      w = Gtk::make_managed<DashKpiGrid>(r, kpis, 12 * r.scaleFactor(), false, false, 150, 2);
      w->set_name("focus-kpis");
      break;
    }
    case 3:
      if (c.period == HistoryPeriod::today)
        w = card(0xE087, "Hoje, hora a hora", std::nullopt, kGold,
                 *Gtk::make_managed<FocusHoursChart>(r, d.hours, 120, false));
      else
        w = card(0xE2A3, "Tempo de foco", std::nullopt, kGold,
                 *Gtk::make_managed<FocusTimeChart>(r, d, 210, today));
      w->set_name("focus-card-chart");
      break;
    case 4:
      w = card(0xE36F, "Recordes", std::string("desde a sua primeira sessão"), kGold,
               *Gtk::make_managed<FocusRecordsList>(r, d.records));
      w->set_name("focus-card-records");
      break;
    case 5: {
      DayValues values;
      for (const auto& [day, s] : d.heatmap) values[dashDate(day)] = s;
      w = card(0xE0E9, "Consistência", fp::consistencySubtitle(d, false), kLilac,
               *Gtk::make_managed<DashHeatmap>(r, values, dashDate(d.heatFrom), dashDate(d.today),
                                               false));
      w->set_name("focus-card-consistency");
      break;
    }
    case 6:
      w = card(0xE179, "Hora do dia", std::nullopt, kPurple,
               *Gtk::make_managed<FocusHoursChart>(r, d.hours, 100, false));
      w->set_name("focus-card-hours");
      break;
    case 7:
      w = card(0xE2B9, "Dia da semana", std::string("média por dia, contando os sem foco"), kPurple,
               *Gtk::make_managed<FocusWeekdayChart>(r, d.weekdays, 100, false));
      w->set_name("focus-card-weekdays");
      break;
    case 8: {
      std::function<void(const std::string&)> tap;
      // As in the wide form, a tap filters only while no activity is chosen.
      if (!c.activity) tap = [this](const std::string& key) { controller_->setActivity(key); };
      w = card(0xE06B, "Para onde foi o tempo", std::nullopt, kPurple,
               *Gtk::make_managed<FocusActivitySplit>(r, d.activities, 6, tap));
      w->set_name("focus-card-split");
      break;
    }
    case 9:
      w = card(0xE373, "Ranking semanal", std::string("suas últimas semanas fechadas"), kGold,
               *Gtk::make_managed<FocusRankingHistory>(
                   r, d.ranking, d.records, [this] { openRanking(); }, 120, false, width - 40));
      w->set_name("focus-card-ranking");
      break;
    case 10:
      w = card(0xE35C, "Tags", std::nullopt, kLilac,
               *Gtk::make_managed<FocusTagsList>(r, d.tags, d.kpi.sessions));
      w->set_name("focus-card-tags");
      break;
    case 11:
      w = Gtk::make_managed<FocusAnalyticsPanel>(r, c.analytics, width - 40);
      break;
  }
  if (!w) w = Gtk::make_managed<Gtk::Box>();
  return w;
}

// ---- Actions

void HistoryScreen::openSession(const TimerSessionEntry& session) {
  // Both callbacks hold their own copy of the session, so a reload of the list while the sheet is
  // open does not change which one is edited or deleted.
  SessionDetailsSheet::show(
      *this, session, [this, session] { deleteSession(session); },
      [this, session] { editSession(session); });
}

void HistoryScreen::editSession(const TimerSessionEntry& session) {
  auto alive = lifetime_.observer();
  SaveSessionDialog::show(
      *this, session, [](const std::string&) {}, true, 0)
      .then([this, alive](const std::any& v) {
        if (!alive) return;
        // The pointer form of any_cast gives null, not an exception, when the dialog closes with
        // something other than a SaveSessionResult; nothing changes then.
        const auto* result = std::any_cast<SaveSessionResult>(&v);
        if (!result) return;
        // The edited entry goes into the list whichever outcome follows, so an edit still waiting
        // for the connection is handed over too.
        controller_->replaceInList(result->session);
        if (result->outcome.status == SessionSaveStatus::pendingOffline)
          AppMessage::info(*this, "Edição guardada. Vai quando a conexão voltar.");
        else
          AppMessage::success(*this, "Sessão atualizada");
      });
}

void HistoryScreen::deleteSession(const TimerSessionEntry& session) {
  auto alive = lifetime_.observer();
  CustomDialogConfig cfg;
  cfg.icon = 0xE18E;
  cfg.iconColor = Color(fp::kRed);
  cfg.title = "Apagar sessão";
  cfg.subtitle =
      "Ela sai do histórico, da meta e do ranking. O XP que ela rendeu continua com você. Não dá "
      "para desfazer.";
  // These two booleans are what any_cast<bool> reads below. A dialog that closes without a boolean
  // counts as a no.
  cfg.primaryAction = DialogAction::returning("Apagar", true, 0, true);
  cfg.secondaryAction = DialogAction::returning("Cancelar", false);
  CustomDialog::show(*this, cfg).then([this, alive, session](const std::any& v) {
    if (!alive) return;
    const auto* yes = std::any_cast<bool>(&v);
    if (!yes || !*yes) return;
    // The coroutine takes its values as parameters, not captures: the lambda object is destroyed
    // at the end of this statement, while parameters are copied into the coroutine's frame and
    // last across co_await.
    spawn([](HistoryScreen* self, LifetimeObserver alive, TimerSessionEntry s) -> Task<void> {
      bool ok = true;
      try {
        co_await self->controller_->deleteSession(s);
      } catch (...) {
        ok = false;
      }
      // The screen may have closed during the await, so alive is tested before self is used for
      // either message. Keeping the failure in ok lets one test cover both.
      if (!alive) co_return;
      if (ok)
        AppMessage::success(*self, "Sessão apagada");
      else
        AppMessage::error(*self, "Não deu para apagar. Tente de novo.");
    }(this, alive, session));
  });
}

void HistoryScreen::editGoal() {
  auto alive = lifetime_.observer();
  // Without a dashboard the sheet opens with a goal of 0.
  const int64_t goal = controller_->dashboard ? controller_->dashboard->week.goalMinutes : 0;
  GoalEditSheet::show(*this, goal).then([this, alive](const std::any& v) {
    if (!alive) return;
    const auto* saved = std::any_cast<bool>(&v);
    // Only a saved goal leads to a reload. The week card takes its goal from the dashboard, so it
    // shows the new one once the reload has replaced that.
    if (!saved || !*saved) return;
    spawn(controller_->refresh());
  });
}

void HistoryScreen::openRanking() {
  TimerWeeklyRankingSheet::show(*this);
}

}  // namespace pexaro
