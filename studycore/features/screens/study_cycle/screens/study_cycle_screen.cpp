/*
 * Draws the study cycle's home screen from two controllers, one for the cycle and one for its
 * blocks, and runs the flows that its cards and menus start. A notification from either controller
 * queues a single rebuild for the next frame, which replaces the app bar and refills the body;
 * resizing queues the same rebuild when the layout no longer fits. User actions run as coroutines
 * that open a sheet or dialog, call a controller and then show a message or push a route. Because
 * the screen can be destroyed while such a flow is suspended, flows take a lifetime observer first
 * and test it before touching the screen again. The greeting and the check-in open by themselves,
 * and share flags and a counter so that one does not cover the other or a creation flow.
 */
#include "features/screens/study_cycle/screens/study_cycle_screen.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/home/cycle_alert_cards.h"
#include "features/screens/study_cycle/home/cycle_block_flows.h"
#include "features/screens/study_cycle/home/cycle_block_sheets.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_edit_sheets.h"
#include "features/screens/study_cycle/home/cycle_group_cards.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/home/cycle_round_visuals.h"
#include "features/screens/study_cycle/home/cycle_today_section.h"
#include "features/screens/study_cycle/screens/cycle_screen_dialogs.h"
#include "features/screens/study_cycle/sharing/cycle_library_entry.h"
#include "features/screens/study_cycle/sharing/cycle_start_sheet.h"
#include "features/screens/study_cycle/sharing/import_group_sheet.h"
#include "features/screens/study_cycle/sheets/cycle_preferences_sheet.h"
#include "features/screens/study_cycle/sheets/distribution_panel.h"
#include "features/screens/study_cycle/sheets/group_form_sheet.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/window_editor_sheet.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"

namespace pexaro {

namespace {

constexpr Color kScAccent{0xFF66BB6A};  // One-off: the cycle's green.
constexpr Color kScGrey{palette::kSecondaryText};
constexpr Color kScMuted{palette::kTertiaryText};
constexpr Color kScRed{palette::kErrorRed};
constexpr char32_t kScIconCycle = 0xE54A;
constexpr char32_t kScIconProgress = 0xE2A3;  // chart-column
constexpr char32_t kScIconWindows = 0xE087;   // clock
constexpr char32_t kScIconNew = 0xE13D;       // plus
constexpr char32_t kScIconMore = 0xE0B6;      // ellipsis
constexpr char32_t kScIconOffline = 0xE08D;   // cloud-off
constexpr char32_t kScIconRetry = 0xE145;     // refresh-cw
constexpr char32_t kScIconDelete = 0xE18E;    // trash-2
// The cycle's menus have rows 48 high.
const MenuOptions kScMenuRows{0, false, 48};
// Used for the space under cards, the spacing between the two panes and the width sums in both
// on_size_allocate and buildBody, so those places move together when it changes.
constexpr double kScGap = 16;

// Adapts a task with a bool result to the callbacks that must return Task<void>. The task is taken
// by value so that this coroutine's frame owns it while it is awaited.
Task<void> scDiscard(Task<bool> task) {
  co_await std::move(task);
}

// Gives callbacks that do their work synchronously something to return where a Task<void> is
// expected.
Task<void> scNothing() {
  co_return;
}

// Replaces the scroller's column, keeping where it was scrolled to.
void scFill(Gtk::ScrolledWindow& scroll, Gtk::Widget& column) {
  // The scroller must already hold a viewport with its column inside. The old column is deleted
  // along with the cards in it, so a widget that has to outlive the refill, such as the section in
  // today_, must be taken out beforehand.
  const double at = scroll.get_vadjustment()->get_value();
  auto* viewport = static_cast<Gtk::Viewport*>(scroll.get_child());
  if (Gtk::Widget* old = viewport->get_child()) {
    viewport->remove();
    delete old;
  }
  viewport->add(column);
  scroll.show_all();
  // The new column has no height until it is laid out, and an adjustment clamps its value to the
  // current range, so the old offset is put back after layout. An offset of 0 needs no restoring.
  if (at > 0)
    afterLayout([alive = widgetLifetime(scroll), &scroll, at] {
      if (alive) scroll.get_vadjustment()->set_value(at);
    });
}

// The column inside a scroller: centred, at most `maxWidth`, with side margins.
Gtk::Box* scColumn(double maxWidth, double margin) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_halign(Gtk::ALIGN_FILL);
  column->set_margin_start(margin);
  column->set_margin_end(margin);
  column->set_margin_top(16);
  column->set_margin_bottom(32);
  // The section becomes the column's parent. Callers fill the returned inner column but hand
  // column->get_parent() to the scroller, otherwise the width limit would be left out.
  auto* limit = Gtk::make_managed<ResponsiveSection>(*column, maxWidth);
  (void)limit;
  return column;
}

}  // namespace

StudyCycleScreen::StudyCycleScreen(Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), router_(router) {
  set_name("study-cycle-screen");
  cycle_ = std::make_unique<StudyCycleController>();
  blocks_ = std::make_unique<StudyBlockController>();
  checkinSub_ = blocks_->addListener([this] { maybeShowCheckin(); });
  // A check-in held back while another page was in front asks again when this one is back.
  signal_map().connect([this] { maybeShowCheckin(); });
  recalcSub_ = blocks_->addListener([this] { maybeRecalculate(); });
  welcomeSub_ = cycle_->addListener([this] { maybeWelcomeBack(); });
  redrawCycleSub_ = cycle_->addListener([this] { scheduleRebuild(); });
  redrawBlocksSub_ = blocks_->addListener([this] { scheduleRebuild(); });
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pack_start(bodySlot_, Gtk::PACK_EXPAND_WIDGET);
  // Nothing has been allocated yet, so this first build uses the fallback width in buildBody;
  // on_size_allocate queues another one if the real width calls for a different layout.
  rebuild();
  // A state already in memory (or on disk) counts as the first one.
  maybeWelcomeBack();
  show_all();
}

// Callbacks are cut off before what they use goes away: first the connection and the
// subscriptions, then the lifetime observers held by queued frames and suspended flows, and the
// controllers last.
StudyCycleScreen::~StudyCycleScreen() {
  activeConn_.disconnect();
  checkinSub_.reset();
  recalcSub_.reset();
  welcomeSub_.reset();
  redrawCycleSub_.reset();
  redrawBlocksSub_.reset();
  lifetime_.invalidate();
  // The section belongs to today_ and not to the column showing it, so it leaves its parent here,
  // before the widget tree is torn down around it.
  if (today_ && today_->get_parent()) today_->get_parent()->remove(*today_);
  blocks_->dispose();
  cycle_->dispose();
  blocks_.reset();
  cycle_.reset();
}

void StudyCycleScreen::on_realize() {
  Gtk::Box::on_realize();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // A widget can be realized more than once, for instance after moving to another window, so the
    // earlier connection is dropped to avoid refreshing twice. Seeding wasActive_ from the current
    // state means that just a real change from inactive to active triggers a refresh.
    activeConn_.disconnect();
    wasActive_ = window->property_is_active().get_value();
    activeConn_ = window->property_is_active().signal_changed().connect([this, window] {
      const bool active = window->property_is_active().get_value();
      // Back in front: the day may have moved on meanwhile.
      if (active && !wasActive_) spawn(blocks_->refresh());
      wasActive_ = active;
    });
  }
}

void StudyCycleScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const double w = allocation.get_width();
  // The layout is not changed during allocation; a rebuild is queued for the next frame. This
  // check catches crossing the wide threshold, the next one a change of side margin within the
  // narrow layout.
  if (body_ == Body::content && cycleBodyIsWide(w) != wide_) scheduleRebuild();
  if (body_ == Body::content && !wide_ && cycleNarrowMargin(w) != cycleNarrowMargin(builtWidth_))
    scheduleRebuild();
  if (body_ == Body::content && wide_ && leftPane_ && rightPane_) {
    // Must stay the same sum as in buildBody. For a width of 1200, inner is 1200 - 48 = 1152 and
    // the left pane gets 672. From 1360 upwards inner stays at 1312 and the left pane at 765, so
    // growing further causes no rebuild here.
    const double inner = std::min(w, 1360.0) - 3 * kScGap;
    const int left = static_cast<int>(inner * 7 / 12);
    // The comparison with builtWidth_ ends the cycle: if the pane cannot take the wanted width, a
    // rebuild at an unchanged screen width would not help and would otherwise be queued again
    // after each allocation.
    if (leftPane_->get_width() != left && std::abs(builtWidth_ - w) > 0.5) scheduleRebuild();
  }
}

void StudyCycleScreen::scheduleRebuild() {
  // Several notifications before the next frame lead to one rebuild. The flag is cleared before
  // rebuild() runs, so a change reported during the rebuild queues a further one instead of being
  // lost.
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  beforeNextFrame([alive = lifetime_.observer(), this] {
    if (!alive) return;
    rebuildQueued_ = false;
    rebuild();
  });
}

void StudyCycleScreen::rebuild() {
  buildAppBar();
  buildBody();
}

// Resolves the location without navigating to it. A null router counts as no route, which lets
// callers use router_ without a separate check once this has returned true.
bool StudyCycleScreen::routeExists(const std::string& location) const {
  return router_ && router_->resolve(location, {}).error.empty();
}

bool StudyCycleScreen::dashboardExists(Router* router, const std::string& location) {
  if (!router) return false;
  const Router::Resolution r = router->resolve(location, {});
  // Until the dashboard has its screen, "dashboard" reads as a group's id.
  return r.error.empty() && !r.chain.empty() && r.chain.back().second.param("groupId").empty();
}

// ---- app bar

void StudyCycleScreen::buildAppBar() {
  // get_children() returns a separate list, so removing widgets inside the loop does not disturb
  // it. The bar is made anew each time because its buttons depend on the routes and on busy().
  for (Gtk::Widget* child : appBarSlot_.get_children()) {
    appBarSlot_.remove(*child);
    delete child;
  }
  const bool dashboard = dashboardExists(router_, "/ciclo-de-estudos/dashboard?range=12");
  CustomAppBarConfig bar;
  bar.title = "Ciclo de Estudos";
  bar.router = router_;
  bar.showBackButton = true;
  bar.showAiButton = true;
  bar.featureIcon = kScIconCycle;
  bar.featureColor = kScAccent;
  if (dashboard)
    bar.actions.push_back([this] {
      return cycle::screenIconButton("cycle-progress", kScIconProgress, "Progresso",
                                     [this](Gtk::Widget&) { openDashboard(); });
    });
  bar.actions.push_back([this] {
    return cycle::screenIconButton(
        "cycle-menu", kScIconMore, "Mais opções", [this](Gtk::Widget& a) {
          std::vector<OverlayHost::MenuItem> items;
          for (const CycleMenuEntry& e : cycleCompactMenu())
            items.push_back(
                {e.label, [this, key = e.key] { onMenu(key); }, e.icon, false, {}, true});
          OverlayHost::showMenu(a, items, kScMenuRows);
        });
  });
  std::vector<DesktopAppBarAction> desk;
  if (dashboard) desk.push_back({kScIconProgress, "Progresso", [this] { openDashboard(); }});
  desk.push_back({kScIconWindows, "Horários", [this] { onMenu("windows"); }});
  DesktopAppBarAction create{kScIconNew, "Novo ciclo", {}};
  // While the cycle controller is busy the action keeps its empty callback. The bar is rebuilt on
  // the controller's notifications, which is how the callback comes back afterwards.
  if (!cycle_->busy()) create.onTap = [this] { onMenu("new"); };
  desk.push_back(create);
  bar.desktopActions = desk;
  bar.desktopTrailing = [this] {
    return cycle::screenIconButton(
        "cycle-desktop-menu", kScIconMore, "Mais opções", [this](Gtk::Widget& a) {
          std::vector<OverlayHost::MenuItem> items;
          for (const CycleMenuEntry& e : cycleDesktopMenu())
            items.push_back(
                {e.label, [this, key = e.key] { onMenu(key); }, e.icon, false, {}, true});
          OverlayHost::showMenu(a, items, kScMenuRows);
        });
  };
  appBarSlot_.pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

// The keys come from the entries of cycleCompactMenu() and cycleDesktopMenu(), and the desktop
// buttons pass some directly. A key that matches none of these tests does nothing, so a new menu
// entry needs a line here too. spawn starts a flow without waiting for it.
void StudyCycleScreen::onMenu(const std::string& key) {
  if (key == "windows") spawn(openWindows(false));
  if (key == "new") spawn(createGroup());
  if (key == "preferences") CyclePreferencesSheet::show(*this, *cycle_);
  if (key == "archived") spawn(openArchived());
  if (key == "how") spawn(CycleHowItWorks::show(*this));
  if (key == "refresh") spawn(refreshAll());
  if (key == "library") spawn(openLibrary());
}

Task<void> StudyCycleScreen::openLibrary() {
  auto alive = lifetime_.observer();
  // While this counter is above zero, maybeShowCheckin opens nothing. It is a counter and not a
  // flag, so that one flow ending does not lift the hold of another still running.
  ++creating_;
  const std::any result = co_await StudyCycleLibrary::show(*this, *cycle_);
  if (!alive) co_return;
  // An install closes the library with the new group's id: the exam date is asked for, then the
  // cycle goes on with it here.
  if (const std::string* id = std::any_cast<std::string>(&result)) co_await afterInstall(*id);
  if (!alive) co_return;
  // The count must drop before maybeShowCheckin is called, or that call would return at once. It
  // asks again because a check-in that came up while the library was open was turned away.
  --creating_;
  maybeShowCheckin();
}

Task<void> StudyCycleScreen::afterInstall(std::string groupId) {
  auto alive = lifetime_.observer();
  co_await promptTargetDateIfNeeded(groupId);
  if (!alive) co_return;
  // False keeps the user on this screen with a success message, instead of opening the group's
  // page as the import and form paths do.
  co_await afterCreate(groupId, false);
}

Task<void> StudyCycleScreen::promptTargetDateIfNeeded(std::string groupId) {
  auto alive = lifetime_.observer();
  // Holding the state in a local keeps the group that g points into alive. Neither is used after
  // the first co_await, since the controller may have a newer state by then.
  auto state = cycle_->state();
  const StudyCycleGroup* g = state ? state->groupById(groupId) : nullptr;
  if (!cycleAsksForExamDate(g)) co_return;
  CustomDialogConfig c;
  c.title = "Quando é sua prova?";
  c.subtitle =
      "Com a data, o ciclo conta os dias, muda de fase sozinho perto da prova e avisa se o ritmo "
      "não está dando conta. Totalmente opcional.";
  c.primaryAction = DialogAction::returning("Definir data", true);
  c.secondaryAction = DialogAction::returning("Agora não", false);
  const std::any answer = co_await CustomDialog::show(*this, c);
  // The pointer form of any_cast gives null when the answer holds no bool, so a dialog closed
  // without a choice counts the same as a refusal.
  const bool* yes = std::any_cast<bool>(&answer);
  if (!yes || !*yes || !alive) co_return;
  const std::optional<DateTime> day =
      co_await pickCycleDate(*this, "Quando é sua prova?", cycleDateRange(DateTime::now(), 30));
  if (!day || !alive) co_return;
  StudyGroupUpdate update;
  update.targetDate = *day;
  // alive is read after the update has finished, so a failure is reported just when there is still
  // a screen to show it on.
  if (!co_await cycle_->updateGroup(groupId, update) && alive)
    AppMessage::error(*this, cycle_->error().value_or("Não deu para salvar."));
}

// ---- body

Gtk::Widget* StudyCycleScreen::failedView() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name("cycle-load-failed");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  // The width follows the screen less 48, held between 240 and 420: a screen of 1000 gives 420,
  // one of 400 gives 352 and one of 260 gives 240.
  box->set_size_request(std::min(420, std::max(240, get_allocated_width() - 48)), -1);
  auto* icon = Gtk::make_managed<GlyphIcon>(kScIconOffline, 56, kScMuted);
  icon->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* title = cycle::screenLabel("Não deu para carregar seu ciclo", 18, 700, palette::kWhite);
  title->set_justify(Gtk::JUSTIFY_CENTER);
  box->pack_start(*title, Gtk::PACK_SHRINK);
  auto* text = cycle::screenLabel("Verifique sua conexão e tente de novo.", 14, 400, kScGrey);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  // Needs no redraw of its own: when the refresh changes the controller and it notifies, the
  // listener set in the constructor queues the rebuild that replaces this view.
  Surface* retry =
      kitButton("Tentar de novo", KitButtonKind::outlined, [this] { spawn(cycle_->refresh()); });
  retry->set_name("cycle-retry");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->set_margin_top(8);
  box->pack_start(*retry, Gtk::PACK_SHRINK);
  return box;
}

// Turns one entry of the card lists into a widget. The callbacks capture the actions record by
// value, as they run long after the references passed in here have ended. The result is null for a
// value outside the cases, and fillColumn skips it.
Gtk::Widget* StudyCycleScreen::buildCard(CycleHomeCard card, const CycleHomeData& data,
                                         const CycleHomeActions& a, bool wide, double width) {
  const StudyCycleToday* today = data.today();
  switch (card) {
    case CycleHomeCard::alerts: {
      auto* alerts = Gtk::make_managed<CycleHomeAlerts>(data, a);
      return alerts;
    }
    case CycleHomeCard::setupHero: {
      // A copy of the groups, held by the callback below, so continuing setup opens the first
      // group as it was at this build, or starts creating one when there were none.
      const std::vector<StudyCycleGroup> groups = data.groups();
      CycleSetupCallbacks cb;
      cb.createGroup = [a] { spawn(a.onCreateGroup()); };
      cb.continueSetup = [a, groups] {
        if (groups.empty())
          spawn(a.onCreateGroup());
        else
          spawn(a.onOpenGroup(groups.front()));
      };
      cb.openWindows = [a] { spawn(a.onOpenWindows(false)); };
      cb.refresh = [a] { spawn(a.onRefresh()); };
      cb.howItWorks = [a] { spawn(a.onHowItWorks()); };
      return Gtk::make_managed<CycleSetupHero>(data.setupStep(), data.readyButEmpty(), cb);
    }
    case CycleHomeCard::firstUseTip:
      return Gtk::make_managed<CycleFirstUseTip>([a] { spawn(a.onHowItWorks()); });
    case CycleHomeCard::strip:
      return Gtk::make_managed<CycleRoundStrip>(data, wide);
    // This case dereferences data.now(), and the check-ins case dereferences today, so the
    // functions that choose the cards must list them just when that data exists.
    case CycleHomeCard::now:
      return Gtk::make_managed<CycleNowCard>(*data.now(), a, today && today->isRestDay,
                                             today && today->windowsOver, wide);
    case CycleHomeCard::checkins:
      return Gtk::make_managed<CycleCheckinsCard>(today->checkins, a);
    case CycleHomeCard::today:
      // Unlike the other cards, this section is made once and then updated, so what it holds
      // itself survives a rebuild. A widget can have one parent at a time, hence the removal
      // before it is packed into the new column.
      if (!today_) {
        today_ = std::make_unique<CycleTodaySection>(data, a);
      } else {
        if (today_->get_parent()) today_->get_parent()->remove(*today_);
        today_->update(data, a);
      }
      today_->show_all();
      return today_.get();
    case CycleHomeCard::aiNudge:
      return Gtk::make_managed<CycleAiNudgeCard>(data.state(), router_);
    case CycleHomeCard::list:
      return Gtk::make_managed<CycleListSection>(data.listNext(), a);
    case CycleHomeCard::roundHero:
      return Gtk::make_managed<CycleRoundHero>(
          data, [a] { spawn(a.onOpenDistribution()); }, width);
    case CycleHomeCard::groups:
      return Gtk::make_managed<CycleGroupsSection>(
          data.groups(), [a](const StudyCycleGroup& g) { spawn(a.onOpenGroup(g)); },
          [a] { spawn(a.onCreateGroup()); });
    case CycleHomeCard::howItWorks:
      return Gtk::make_managed<CycleHowItWorksGrid>();
  }
  return nullptr;
}

void StudyCycleScreen::buildBody() {
  // GTK reports a width of 1 before the first allocation, so 600 stands in until a real one is
  // known.
  const double width = get_allocated_width() > 1 ? get_allocated_width() : 600;
  Body next = Body::content;
  // Loading and failure views appear just while there is no state at all. A refresh that runs or
  // fails while a state is held leaves the content on screen.
  if (!cycle_->state()) next = cycle_->loading() ? Body::loading : Body::failed;
  const bool wide = cycleBodyIsWide(width);
  std::optional<CycleHomeData> data;
  if (next == Body::content) data.emplace(cycle_->state(), blocks_->blocks(), blocks_->today());
  const bool setup = data && cycleSetupMode(*data);
  // The scrollers stay while the shape stays, so each keeps where it was scrolled to.
  const bool sameShape = next == body_ && next == Body::content && wide == wide_ &&
                         (wide ? (setup == (rightPane_ == nullptr)) : narrowList_ != nullptr);
  // Must happen before old widgets are deleted below or in scFill: destroying a GTK container
  // destroys its children too, and this section is owned by today_.
  if (today_ && today_->get_parent()) today_->get_parent()->remove(*today_);
  if (!sameShape) {
    for (Gtk::Widget* child : bodySlot_.get_children()) {
      bodySlot_.remove(*child);
      delete child;
    }
    // These pointed into the widgets just deleted. Null is also what tells the code further down
    // to create new scrollers.
    leftPane_ = rightPane_ = narrowList_ = nullptr;
  }
  body_ = next;
  wide_ = wide;
  builtWidth_ = width;
  if (next == Body::loading) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(32, 3, palette::kAccentGold);
    spinner->set_name("cycle-loading");
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    bodySlot_.pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    bodySlot_.show_all();
    return;
  }
  if (next == Body::failed) {
    bodySlot_.pack_start(*failedView(), Gtk::PACK_EXPAND_WIDGET);
    bodySlot_.show_all();
    return;
  }
  const CycleHomeActions a = actions();
  const bool nudge = CycleAiNudgeCard::shouldConsider(data->state());
  // The given width is what a card may use inside the column's margins; buildCard passes it to the
  // round hero. The pointers in the card lists' data stay valid because data lives until this
  // function ends.
  auto fillColumn = [&](Gtk::Box& column, const std::vector<CycleHomeCard>& cards, double w) {
    for (CycleHomeCard card : cards) {
      Gtk::Widget* widget = buildCard(card, *data, a, wide, w);
      if (!widget) continue;
      auto* alerts = dynamic_cast<CycleHomeAlerts*>(widget);
      // The alerts carry their own gaps; the last card needs none.
      if (!alerts) widget->set_margin_bottom(kScGap);
      column.pack_start(*widget, Gtk::PACK_SHRINK);
    }
  };
  if (!wide) {
    const double margin = cycleNarrowMargin(width);
    const double inner = std::min(width - 2 * margin, 760.0);
    Gtk::Box* column = scColumn(760, margin);
    fillColumn(*column, narrowCycleCards(*data, nudge), inner);
    // The scroller and its pull-to-refresh wrapper are made once per shape, and later rebuilds
    // just swap the column inside. The pull gesture gets the task of refreshAll, so it can follow
    // the refresh to its end.
    if (!narrowList_) {
      narrowList_ = cycle::screenScroller("cycle-narrow-list");
      auto* pull = Gtk::make_managed<PullToRefresh>(*narrowList_, [this] { return refreshAll(); });
      bodySlot_.pack_start(*pull, Gtk::PACK_EXPAND_WIDGET);
    }
    scFill(*narrowList_, *column->get_parent());
    bodySlot_.show_all();
    return;
  }
  const WideCycleCards cards = wideCycleCards(*data, nudge);
  if (cards.setup) {
    Gtk::Box* column = scColumn(860, 24);
    // The 48 is the margin of 24 on both sides: a width of 900 leaves 852 for the cards, while
    // 1000 reaches the limit of 860.
    fillColumn(*column, cards.left, std::min(width - 48, 860.0));
    if (!leftPane_) {
      leftPane_ = cycle::screenScroller("cycle-setup-column");
      bodySlot_.pack_start(*leftPane_, Gtk::PACK_EXPAND_WIDGET);
    }
    scFill(*leftPane_, *column->get_parent());
    bodySlot_.show_all();
    return;
  }
  // Three gaps are taken off: one between the panes and one on either side of the centred pair. At
  // a width of 1200 the panes get 672 and 480, which with the 16 between them makes 1168 and
  // leaves 16 at both edges.
  const double inner = std::min(width, 1360.0) - 3 * kScGap;
  const double leftWidth = inner * 7 / 12, rightWidth = inner - leftWidth;
  if (!leftPane_ || !rightPane_) {
    auto* panes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, kScGap);
    panes->set_name("cycle-panes");
    panes->set_halign(Gtk::ALIGN_CENTER);
    leftPane_ = cycle::screenScroller("cycle-left-pane");
    rightPane_ = cycle::screenScroller("cycle-right-pane");
    panes->pack_start(*leftPane_, Gtk::PACK_SHRINK);
    panes->pack_start(*rightPane_, Gtk::PACK_SHRINK);
    bodySlot_.pack_start(*panes, Gtk::PACK_EXPAND_WIDGET);
  }
  // Set on every wide rebuild with two panes, also when the scrollers are kept, because the window
  // may have changed width without changing shape.
  leftPane_->set_size_request(static_cast<int>(leftWidth), -1);
  rightPane_->set_size_request(static_cast<int>(rightWidth), -1);
  auto pane = [&](Gtk::ScrolledWindow& scroll, const std::vector<CycleHomeCard>& list, double w) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    column->set_margin_top(16);
    column->set_margin_bottom(32);
    column->set_margin_end(8);
    // The 8 matches the column's end margin, so cards are told the width they really get.
    fillColumn(*column, list, w - 8);
    scFill(scroll, *column);
  };
  pane(*leftPane_, cards.left, leftWidth);
  pane(*rightPane_, cards.right, rightWidth);
  bodySlot_.show_all();
}

// ---- the callback record

CycleHomeActions StudyCycleScreen::actions() {
  // Starting from the no-op record leaves a callable default in any field not assigned below.
  CycleHomeActions a = CycleHomeActions::noop();
  Router* router = router_;
  Gtk::Widget& ctx = *this;
  StudyBlockController& bc = *blocks_;
  a.onStudy = [router](const StudyBlock& b) {
    if (router) openTimerForBlock(*router, b);
  };
  a.onComplete = [&ctx, &bc](const StudyBlock& b) { return completeBlockFlow(ctx, bc, b); };
  a.onSkip = [&ctx, &bc](const StudyBlock& b) { return skipBlockFlow(ctx, bc, b); };
  a.onEdit = [&ctx, &bc](const StudyBlock& b) { return BlockEditSheet::show(ctx, b, bc); };
  a.onNeedMoreTime = [&ctx, &bc](const StudyBlock& b) { return needMoreTimeFlow(ctx, bc, b); };
  a.onUndo = [&ctx, &bc](const StudyBlock& b) { return undoBlockFlow(ctx, bc, b); };
  auto state = cycle_->state();
  a.toolActionFor = [router, state](const StudyBlock& b) -> std::optional<std::function<void()>> {
    // An empty result means there is no tool to offer for this block. The captured state keeps the
    // snapshot alive for as long as the callback exists.
    if (!router || !blockToolRoute(b, state.get())) return std::nullopt;
    return std::function<void()>([router, b] { openBlockTool(*router, b); });
  };
  a.canUndo = [&bc](const std::string& id) { return bc.canUndo(id); };
  a.onPickTodayMinutes = [&ctx, &bc] { return pickTodayMinutesFlow(ctx, bc); };
  a.onAnswerCheckin = [&ctx, &bc](const StudyPendingCheckin& c, const std::string& answer) {
    return answerCheckinFlow(ctx, bc, c, answer);
  };
  a.onDismissCheckins = [&bc] { return scDiscard(bc.dismissAllCheckins()); };
  a.onStudyListItem = [this](const CycleListNext& item) { studyListItem(item); };
  a.onListItemDone = [this](const CycleListNext& item) { return markListItemDone(item); };
  a.onOpenGroup = [this](const StudyCycleGroup& g) {
    openGroup(g);
    return scNothing();
  };
  a.onResolveDeadline = [this](const StudyCycleGroup& g) { return resolveDeadline(g); };
  a.onCreateGroup = [this] { return createGroup(); };
  a.onOpenWindows = [this](bool silent) { return openWindows(silent); };
  a.onOpenDashboard = [this] {
    openDashboard();
    return scNothing();
  };
  a.onOpenDistribution = [this] { return openDistribution(); };
  a.onHowItWorks = [&ctx] { return CycleHowItWorks::show(ctx); };
  a.onRefresh = [this] { return refreshAll(); };
  // Either controller working marks the whole record as busy, since flows started from the cards
  // can change both.
  a.busy = blocks_->busy() || cycle_->busy();
  return a;
}

// ---- flows

Task<void> StudyCycleScreen::refreshAll() {
  auto alive = lifetime_.observer();
  // The cycle comes first and the blocks are loaded once it has finished. The lifetime test
  // between them is needed because blocks_ is gone if the screen was closed meanwhile.
  co_await cycle_->refresh();
  if (!alive) co_return;
  co_await blocks_->refresh();
}

// With silent set, the plain success message is left out because the caller goes on to say
// something itself, as afterCreate does.
Task<void> StudyCycleScreen::openWindows(bool silent) {
  auto alive = lifetime_.observer();
  const std::any answer = co_await showStudyWindowsEditor(*this, *cycle_);
  const bool* saved = std::any_cast<bool>(&answer);
  if (!saved || !*saved || !alive) co_return;
  co_await blocks_->refresh();
  if (!alive) co_return;
  // Read after the blocks are refreshed. A fit that goes from 50 to 40 is announced even in silent
  // mode; one from 50 to 50 changes nothing and falls through to the ordinary message, if that is
  // wanted.
  const std::optional<StudyBlockFit> fit = cycle_->consumeBlockFit();
  if (fit && fit->from != fit->to)
    AppMessage::info(*this, cycleBlockFitMessage(fit->from, fit->to));
  else if (!silent)
    AppMessage::success(*this, "Horários atualizados!");
}

// Last step shared by the creation paths. An absent id means nothing was created and ends it at
// once.
Task<void> StudyCycleScreen::afterCreate(std::optional<std::string> groupId, bool openDetail) {
  auto alive = lifetime_.observer();
  if (!groupId || !alive) co_return;
  // The new group may need study hours before blocks can be made for it. Closing the editor
  // without saving does not stop the flow: the blocks are refreshed and the group is opened or
  // announced either way.
  if (cycleCreationNeedsWindows(cycle_->state().get(), *groupId, cycle_->hasAvailability())) {
    co_await openWindows(true);
    if (!alive) co_return;
  }
  co_await blocks_->refresh();
  if (!alive) co_return;
  const std::string route = "/ciclo-de-estudos/" + *groupId;
  // When the group's page has no route, the success message takes its place, so creation still
  // ends with a visible result.
  if (openDetail && routeExists(route))
    router_->push(route);
  else
    AppMessage::success(*this, "Seu ciclo está pronto. Bora pro 1º bloco!");
}

Task<void> StudyCycleScreen::createGroup() {
  auto alive = lifetime_.observer();
  ++creating_;
  // The steps are a separate coroutine so that their many early returns all come back here and the
  // counter is lowered once, whichever path was taken.
  co_await createGroupSteps();
  if (!alive) co_return;
  --creating_;
  maybeShowCheckin();
}

Task<void> StudyCycleScreen::createGroupSteps() {
  auto alive = lifetime_.observer();
  const std::any pick = co_await CycleStartSheet::show(*this);
  if (!alive) co_return;
  const CycleStartChoice* choice = std::any_cast<CycleStartChoice>(&pick);
  if (!choice) co_return;
  std::optional<std::string> created;
  // An installed group asks for its exam date and stays on this screen, the AI choice leaves for
  // the chat with no group made here, and the import and form choices return an id that goes on to
  // the group's page.
  if (*choice == CycleStartChoice::library) {
    const std::optional<std::string> installed = co_await openCycleLibrary(*this, *cycle_);
    if (alive && installed) co_await afterInstall(*installed);
    co_return;
  } else if (*choice == CycleStartChoice::ai) {
    if (router_) router_->push("/ai-chat", Json{{"cycleMode", true}});
    co_return;
  } else if (*choice == CycleStartChoice::import) {
    const std::any result = co_await ImportGroupSheet::show(*this, *cycle_);
    if (const std::string* id = std::any_cast<std::string>(&result)) created = *id;
  } else {
    const std::any result = co_await GroupFormSheet::show(*this, *cycle_);
    if (const std::string* id = std::any_cast<std::string>(&result)) created = *id;
  }
  if (!alive || !created) co_return;
  co_await afterCreate(*created, true);
}

Task<void> StudyCycleScreen::openArchived() {
  auto alive = lifetime_.observer();
  std::vector<StudyCycleGroup> archived = cycle_->archivedGroups();
  if (archived.empty()) {
    AppMessage::info(*this, "Você não tem ciclos arquivados.");
    co_return;
  }
  // Named, not temporaries inside the co_await: GCC 12 destroys such lambdas twice.
  std::function<void(const StudyCycleGroup&)> restore = [this, alive](const StudyCycleGroup& g) {
    if (alive) spawn(restoreGroup(g));
  };
  std::function<void(const StudyCycleGroup&)> remove = [this, alive](const StudyCycleGroup& g) {
    if (alive) spawn(deleteGroup(g));
  };
  co_await showArchivedGroups(*this, std::move(archived), std::move(restore), std::move(remove));
}

// The group is taken by value: the caller holds it by reference, and that reference may end while
// this coroutine is suspended. The other flows that receive a group or list item do the same.
Task<void> StudyCycleScreen::restoreGroup(StudyCycleGroup group) {
  auto alive = lifetime_.observer();
  const bool ok = co_await cycle_->setGroupActive(group.id, true);
  if (!alive) co_return;
  if (ok)
    AppMessage::success(*this, group.label + " reativado.");
  else
    AppMessage::error(*this, cycle_->error().value_or("Não foi possível reativar."));
}

Task<void> StudyCycleScreen::deleteGroup(StudyCycleGroup group) {
  auto alive = lifetime_.observer();
  CustomDialogConfig c;
  c.icon = kScIconDelete;
  c.iconColor = kScRed;
  c.title = "Excluir \"" + group.label + "\"?";
  c.subtitle =
      "Matérias, conteúdos e o tempo investido neste ciclo somem de vez. O histórico de semanas "
      "fechadas é preservado.";
  c.primaryAction = DialogAction::returning("Excluir", true, kScIconDelete, true);
  c.secondaryAction = DialogAction::returning("Cancelar", false);
  const std::any answer = co_await CustomDialog::show(*this, c);
  // Deletion goes ahead just on an explicit true. Cancelling, or closing the dialog without an
  // answer, leaves the group untouched.
  const bool* yes = std::any_cast<bool>(&answer);
  if (!yes || !*yes || !alive) co_return;
  const bool ok = co_await cycle_->deleteGroup(group.id);
  if (!alive) co_return;
  if (ok)
    AppMessage::success(*this, "Ciclo excluído.");
  else
    AppMessage::error(*this, "Não foi possível excluir.");
}

Task<void> StudyCycleScreen::resolveDeadline(StudyCycleGroup group) {
  auto alive = lifetime_.observer();
  co_await DeadlinePassedSheet::show(*this, *cycle_, group);
  if (!alive) co_return;
  // Runs whatever was chosen in the sheet, because a changed deadline or group can alter the
  // blocks and the sheet's result is not looked at here.
  co_await blocks_->refresh();
}

Task<void> StudyCycleScreen::openDistribution() {
  // The title is worked out once from the state at opening, while the panel below it is refilled
  // as the controllers change.
  const auto state = cycle_->state();
  const std::string title = state ? distributionTitle(*state) : "Como a rodada se divide";
  const bool dialog = DesktopDialog::applies(*this);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body->set_name("cycle-distribution");
  // The panel follows both controllers while it is open.
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Throws away the old panel and builds one from the current state and blocks. Without a state
  // the slot stays empty, and without a round the panel gets an empty block list.
  auto fill = [this, slot] {
    for (Gtk::Widget* child : slot->get_children()) {
      slot->remove(*child);
      delete child;
    }
    const auto now = cycle_->state();
    if (!now) return;
    const auto round = blocks_->blocks();
    slot->pack_start(*Gtk::make_managed<DistributionPanel>(
        *cycle_, now, std::nullopt, round ? round->blocks : std::vector<StudyBlock>{}));
    slot->show_all();
  };
  fill();
  // The subscriptions live in this coroutine's frame, which lasts until the awaited dialog or
  // sheet closes, so the panel stops following the controllers when the flow ends. fill ran once
  // before, as subscribing alone is not relied on to draw anything.
  auto subs = std::make_shared<std::pair<Subscription, Subscription>>(cycle_->addListener(fill),
                                                                      blocks_->addListener(fill));
  if (dialog) {
    body->pack_start(
        *cycle::screenLabel("Quanto da rodada vai para cada matéria, e por quê. Peso e "
                            "dificuldade mudam no formulário da matéria.",
                            13.5, 400, kScGrey),
        Gtk::PACK_SHRINK);
    body->pack_start(*slot, Gtk::PACK_SHRINK);
    DesktopDialogConfig c;
    c.icon = 0xE2A3;
    c.title = title;
    c.child = body;
    c.maxWidth = 760;
    c.palette = DesktopDialogPalette::dark();
    co_await DesktopDialog::show(*this, *Gtk::make_managed<DesktopDialog>(c));
    co_return;
  }
  body->set_margin_start(20);
  body->set_margin_end(20);
  body->set_margin_top(24);
  body->pack_start(*cycle::screenLabel(title, 18, 800, palette::kWhite), Gtk::PACK_SHRINK);
  body->pack_start(
      *cycle::screenLabel("Quanto da rodada vai para cada matéria, e por quê.", 13, 400, kScGrey),
      Gtk::PACK_SHRINK);
  // In the sheet just the panel scrolls, vertically, and the title and explanation above it stay
  // in place.
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*slot);
  body->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  body->show_all();
  SheetOptions options;
  options.snapPoints = {0.25, 0.85, 0.95};
  options.initialSnap = 1;
  if (OverlayHost* host = OverlayHost::of(*this)) co_await host->showSheet(*body, options);
}

Task<void> StudyCycleScreen::markListItemDone(CycleListNext item) {
  auto alive = lifetime_.observer();
  const bool ok = co_await cycle_->setTopicState(item.topic.id, "done");
  if (!alive) co_return;
  // The list is not touched here; success is just announced, and the card changes through the
  // rebuild that a controller notification queues.
  if (ok)
    AppMessage::success(*this, "\"" + item.topic.name + "\" feito.");
  else
    AppMessage::error(*this, cycle_->error().value_or("Não deu certo."));
}

void StudyCycleScreen::studyListItem(const CycleListNext& item) {
  if (!router_) return;
  // Copies the names and ids the timer needs out of the item, so the timer does not depend on this
  // screen's data.
  StudyTopicRef ref;
  ref.topicId = item.topic.id;
  ref.topicName = item.topic.name;
  ref.subjectName = item.subject.name;
  ref.groupId = item.group.id;
  ref.groupLabel = item.group.label;
  ref.colorHex = item.group.colorHex;
  openTimerForTopic(*router_, ref);
}

void StudyCycleScreen::openGroup(const StudyCycleGroup& group) {
  const std::string route = "/ciclo-de-estudos/" + group.id;
  // routeExists is false for a null router, so router_ can be used directly after it.
  // openDashboard relies on dashboardExists in the same way.
  if (routeExists(route)) router_->push(route);
}

void StudyCycleScreen::openDashboard() {
  const std::string route = "/ciclo-de-estudos/dashboard?range=12";
  if (dashboardExists(router_, route)) router_->push(route);
}

// ---- prompts that open by themselves

void StudyCycleScreen::maybeWelcomeBack() {
  // Runs from the constructor and from each cycle notification, but goes past this line once in
  // the screen's life, at the first moment a state exists.
  if (welcomeScheduled_ || !cycle_->state()) return;
  welcomeScheduled_ = true;
  ++welcomeChecks_;
  // Running from now, not from the frame it opens on: a check-in asked for in between would
  // otherwise open on that same frame, and the two sheets over each other.
  welcomeRunning_ = true;
  beforeNextFrame([alive = lifetime_.observer(), this] {
    if (!alive) return;
    // The screen and observer are parameters and not captures: parameters are copied into the
    // coroutine's frame, while captures would live in this temporary lambda, which is destroyed
    // when the statement ends.
    spawn([](StudyCycleScreen* self, LifetimeObserver alive) -> Task<void> {
      co_await WelcomeBackSheet::maybeShow(*self, *self->cycle_);
      if (!alive) co_return;
      // Has to be cleared before the next call, because maybeShowCheckin returns early while it is
      // set.
      self->welcomeRunning_ = false;
      // A check-in that arrived meanwhile opens now, not over the greeting.
      self->maybeShowCheckin();
      co_await self->blocks_->refresh();
    }(this, alive));
  });
}

void StudyCycleScreen::maybeRecalculate() {
  // recalc_ decides from the blocks and the two flags whether a refresh is due. If that refresh
  // notifies again, this method runs again, so it is onBlocks returning false that ends the chain.
  if (!recalc_.onBlocks(blocks_->blocks().get(), blocks_->busy(), blocks_->loading())) return;
  ++recalculations_;
  // This runs inside a notification from blocks_, so the refresh waits for the next frame instead
  // of starting in the middle of it.
  beforeNextFrame([alive = lifetime_.observer(), this] {
    if (alive) spawn(blocks_->refresh());
  });
}

void StudyCycleScreen::maybeShowCheckin() {
  // Not over the failure view nor over the greeting; the greeting's end asks again. Not from a
  // page that is covered or leaving either: the sheet would open over the page in front.
  if (blocks_->busy() || welcomeRunning_ || creating_ > 0 || !cycle_->state()) return;
  if (!isFrontPage(*this)) return;
  // Takes the first pending block that was not put aside. With A dismissed earlier and B also
  // pending, A is skipped and B is chosen.
  const StudyBlock* pending = nullptr;
  if (const auto round = blocks_->blocks())
    for (const StudyBlock& b : round->blocks)
      if (b.checkinPending && !checkinsPutAside_.count(b.id)) {
        pending = &b;
        break;
      }
  // The claim is tried last, so it is not taken when there is nothing to show. Once it succeeds,
  // the paths below on a living screen must release it, or later check-ins could not claim it.
  if (!pending || !blocks_->acquireCheckin()) return;
  // The id and not the pointer is carried to the next frame, because the round may have been
  // replaced by then.
  const std::string blockId = pending->id;
  beforeNextFrame([alive = lifetime_.observer(), this, blockId] {
    if (!alive) return;
    // Checked a second time, since another page may have come to the front while waiting for the
    // frame. The claim is given back, and the map handler asks again when this page returns.
    if (!isFrontPage(*this)) {
      blocks_->releaseCheckin();
      return;
    }
    spawn([](StudyCycleScreen* self, LifetimeObserver alive, std::string id) -> Task<void> {
      // The block is looked up afresh and copied, so the sheet keeps a valid one even if the
      // controller replaces its list while the sheet is open. If it has vanished, the claim is
      // released and nothing opens.
      const std::optional<StudyBlock> block = [&]() -> std::optional<StudyBlock> {
        if (const StudyBlock* b = self->blocks_->blockById(id)) return *b;
        return std::nullopt;
      }();
      if (!block) {
        self->blocks_->releaseCheckin();
        co_return;
      }
      auto result = co_await MasteryCheckinSheet::show(*self, *block, *self->blocks_);
      if (!alive) co_return;
      self->blocks_->releaseCheckin();
      // No result means the sheet was closed unanswered. The block stays pending, but its id is
      // remembered for the life of this screen so that the next notification does not open the
      // same question again.
      if (!result) {
        self->checkinsPutAside_.insert(id);
        co_return;
      }
      if (auto reaction = checkinReactionMessage(*result)) AppMessage::info(*self, *reaction);
    }(this, alive, blockId));
  });
}

}  // namespace pexaro
