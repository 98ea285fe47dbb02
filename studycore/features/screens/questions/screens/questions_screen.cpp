/*
 * Runs the question bank page: an olympiad view and an ENEM view, each fed by its own controller,
 * under a shared app bar and display settings. Controller and settings listeners drive the
 * updates, and rebuildAppBar replaces the bar only when a key made from the current state differs.
 * State flows out to the router through syncUrl and back in through adoptLocation, with
 * lastSynced_ telling the screen's own writes from outside navigation. In attach mode attach_
 * holds the picks and confirmAttach pops the page with them. Deferred work carries an observer of
 * lifetime_, which the destructor invalidates first.
 */
#include "features/screens/questions/screens/questions_screen.h"

#include <gtkmm.h>

#include <algorithm>

#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/palette.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/exports/booklet/questions_pdf_controller.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/screens/bank_answer_hooks.h"
#include "features/screens/questions/screens/bank_celebration.h"
#include "features/screens/questions/screens/tabs/bank_tabs.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "features/screens/questions/widgets/filter/filter_dialog.h"
#include "features/screens/questions/widgets/questions_search_bar.h"
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"
#include "features/screens/questions/widgets/shared/bank_list_states.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_menu_parts.h"

namespace pexaro {

namespace {
constexpr char32_t kBankBookletIcon = 0xE0CC;  // file-text
}  // namespace

namespace {

// Builds a managed button around an icon, so the container it is packed into takes ownership. The
// result is also used as an anchor for menus and tour steps, which is why the Surface itself is
// returned.
Surface* bankBarButton(Gtk::Widget& icon, const std::string& tooltip, const std::string& name,
                       std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  b->set_size_request(40, 40);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  b->setPainter([b](cairo_t* c, double w, double h) {
    if (!b->hovered()) return;
    // The radius comes from the shorter side, so the hover mark stays a circle if the button is
    // stretched: 40 by 40 gives radius 20, and so does 60 by 40.
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    canvas::setColour(c, palette::kWhiteA14);
    cairo_fill(c);
  });
  icon.set_halign(Gtk::ALIGN_CENTER);
  icon.set_valign(Gtk::ALIGN_CENTER);
  b->box().set_center_widget(icon);
  b->setOnTap(std::move(onTap));
  OverlayHost::attachTooltip(*b, tooltip);
  setPointerCursor(*b);
  return b;
}

// What the ENEM filter's content-tag search asks; each open editor keeps its
// own repository.
EnemTagFetch enemTagFetch() {
  // The returned function holds the shared pointer, so the repository lives as long as some copy
  // of that function does. The lambda is not a coroutine itself; it just passes on the task that
  // getTags returns.
  auto repository = std::make_shared<EnemRepository>(SupabaseClient::instance());
  return [repository](std::vector<EnemDiscipline> areas,
                      std::string query) -> Task<std::vector<EnemTagOption>> {
    return repository->getTags(std::move(areas), std::move(query));
  };
}

}  // namespace

// Members are created in dependency order: attach_ must exist before its raw pointer goes into the
// tab hosts, and tabBar_ before the first showTab, which calls it.
QuestionsScreen::QuestionsScreen(QuestionsRouteParams params, std::optional<BankTab> initialTab,
                                 Router* router)
    : params_(std::move(params)), router_(router) {
  set_name("questions-screen");
  set_visible_window(true);
  set_app_paintable(true);
  // Start-up, in order: controllers and settings, tab, listeners, search from
  // the location.
  olymp_ = std::make_unique<QuestionsController>(params_, SupabaseClient::instance(),
                                                 bankFeedbackHooks());
  enem_ = std::make_unique<EnemController>(SupabaseClient::instance(), bankFeedbackHooks());
  display_.load();
  currentTab_ = initialTab.value_or(BankTab::olimpiadas);
  tabs_ = visibleBankTabs(display_.settings().showOlympiads, display_.settings().showEnem);
  // A requested tab that the settings hide falls back to the first visible one. This relies on
  // visibleBankTabs returning at least one entry.
  if (std::find(tabs_.begin(), tabs_.end(), currentTab_) == tabs_.end()) currentTab_ = tabs_[0];

  // Stays null outside attach mode, and the rest of the class tests this pointer to know whether
  // picking is on.
  if (params_.attach) attach_ = std::make_unique<QuestionAttachController>(params_.limit);

  root_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  celebration_ = Gtk::make_managed<BankCelebration>(session_, *root_);
  add(*celebration_);
  appBarSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  root_->pack_start(*appBarSlot_, Gtk::PACK_SHRINK);
  // The tab strip is the app bar's bottom strip; it outlives each rebuilt app bar.
  tabBarOwned_ = std::make_unique<BankTabBar>(display_, [this](int index) {
    // The index counts visible tabs, not enum values: when only ENEM is shown, index 0 means ENEM.
    // The range check covers an index that no longer fits after tabs_ shrinks.
    if (index >= 0 && index < static_cast<int>(tabs_.size())) selectTab(tabs_[index]);
  });
  tabBar_ = tabBarOwned_.get();
  stack_ = Gtk::make_managed<Gtk::Stack>();
  stack_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  stack_->set_vexpand(true);
  root_->pack_start(*stack_, Gtk::PACK_EXPAND_WIDGET);
  bottomSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  root_->pack_start(*bottomSlot_, Gtk::PACK_SHRINK);

  BankTabHost olympHost;
  olympHost.openFilter = [this] { openOlympiadFilter(); };
  olympHost.changed = [this] {
    if (!lifetime_.alive()) return;
    rebuildAppBar();
  };
  olympHost.attach = attach_.get();
  olympTab_ = BankTabView::olympiad(*olymp_, display_, session_, std::move(olympHost));
  BankTabHost enemHost;
  enemHost.openFilter = [this] { openEnemFilter(); };
  enemHost.changed = [this] {
    if (!lifetime_.alive()) return;
    rebuildAppBar();
  };
  enemHost.attach = attach_.get();
  enemTab_ = BankTabView::enem(*enem_, display_, session_, std::move(enemHost));
  stack_->add(*olympTab_, "olimpiadas");
  stack_->add(*enemTab_, "enem");

  easePage();
  displayChanged_ = display_.addListener([this] {
    easePage();
    onDisplayChanged();
  });
  if (attach_)
    attachChanged_ = attach_->addListener([this] {
      if (lifetime_.alive()) rebuildAppBar();
    });
  // Registered under this as its key; the destructor clears it with the same key, so the hook
  // cannot be called on a destroyed screen.
  if (attach_)
    setAskAiHandOff(this, [this](const Json& attachment) { return handOffToChat(attachment); });
  if (params_.search && !params_.search->empty()) {
    // The olympiad controller already received the search inside params_, so its tab only has to
    // open the field. The ENEM controller was built without params_ and must be given the text
    // here.
    if (currentTab_ == BankTab::enem) {
      enemTab_->openSearchWith(*params_.search);
      enem_->onSearchChanged(*params_.search);
    } else {
      olympTab_->openSearchWith(*params_.search);
    }
  }
  if (params_.focusedQuestionId) olympTab_->requestFocusScroll();
  olympChanged_ = olymp_->addListener([this] { syncUrl(); });
  // ENEM changes reach the location only while its tab is current.
  enemChanged_ = enem_->addListener([this] {
    if (currentTab_ == BankTab::enem) syncUrl();
  });
  show_all();
  // Comes after show_all because a GtkStack switches only to a child that is already visible.
  showTab(currentTab_);
  tabBar_->setTabs(tabs_, bankTabIndex(currentTab_, tabs_));
}

QuestionsScreen::~QuestionsScreen() {
  lifetime_.invalidate();
  clearAskAiHandOff(this);
  // The tabs and the app bar watch the controllers and the settings: they go first.
  detachTabBar();
  if (olympTab_) olympTab_->dispose();
  if (enemTab_) enemTab_->dispose();
  // Drops the whole widget tree while the controllers and display_ still exist, since widgets in
  // it hold references to them.
  remove();
  olympChanged_.reset();
  enemChanged_.reset();
  displayChanged_.reset();
  attachChanged_.reset();
  // Closing the screen mid-tour marks nothing: it starts again on the next
  // visit.
  if (tour_) tour_->stop();
  olymp_->dispose();
  enem_->dispose();
}

// Measures the whole window rather than this widget. Before the screen is placed in a window it
// falls back to its own allocation.
bool QuestionsScreen::isLarge() const {
  Gtk::Widget* top = const_cast<QuestionsScreen*>(this)->get_toplevel();
  const int w = top && top->get_is_toplevel() ? top->get_allocated_width() : get_allocated_width();
  return bankIsLarge(w);
}

// 0 below 700, 1 from 700 to 1023, 2 from 1024 (the desktop feature bar).
int QuestionsScreen::widthForm() const {
  Gtk::Widget* top = const_cast<QuestionsScreen*>(this)->get_toplevel();
  const int w = top && top->get_is_toplevel() ? top->get_allocated_width() : get_allocated_width();
  return !bankIsLarge(w) ? 0 : w < 1024 ? 1 : 2;
}

// Differs from currentTab_ alone: if the settings hide ENEM while it is current, this is already
// false, so filters, printing and search act on the olympiad bank.
bool QuestionsScreen::enemActive() const {
  return currentTab_ == BankTab::enem && display_.settings().showEnem;
}

BankTabView& QuestionsScreen::activeTab() {
  return enemActive() ? *enemTab_ : *olympTab_;
}

// Switch requested by a tap or by a new location. Focus is released before the old tab is hidden,
// and syncUrl comes last because it builds the location from currentTab_.
void QuestionsScreen::selectTab(BankTab tab) {
  if (tab == currentTab_) return;
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  showTab(tab);
  syncUrl();
}

// Switches without writing the location, so the constructor and onDisplayChanged can use it too.
// The child names must match those given to stack_->add.
void QuestionsScreen::showTab(BankTab tab) {
  currentTab_ = tab;
  stack_->set_visible_child(tab == BankTab::enem ? "enem" : "olimpiadas");
  // The ENEM bank loads on its first visit only.
  if (tab == BankTab::enem) spawn(enem_->ensureLoaded());
  tabBar_->setTabs(tabs_, bankTabIndex(currentTab_, tabs_));
  rebuildAppBar();
}

// Serves both a settings change and a change of width form, so it refreshes everything that
// depends on either: visible tabs, layout, app bar and attach bar.
void QuestionsScreen::onDisplayChanged() {
  if (!lifetime_.alive()) return;
  queue_draw();
  auto next = visibleBankTabs(display_.settings().showOlympiads, display_.settings().showEnem);
  if (next != tabs_) {
    tabs_ = std::move(next);
    // Keeps the current tab if it survived the change. With ENEM open and then hidden, the screen
    // moves to tabs_[0].
    BankTab tab =
        std::find(tabs_.begin(), tabs_.end(), currentTab_) != tabs_.end() ? currentTab_ : tabs_[0];
    showTab(tab);
  }
  // A search from the location forces the list view over the saved mode.
  const QuestionsViewMode mode =
      params_.hasSearch() ? QuestionsViewMode::list : display_.settings().mobileViewMode;
  olympTab_->setLayout(isLarge(), mode);
  enemTab_->setLayout(isLarge(), mode);
  // The key holds no colours, yet the bar's icons take theirs when they are built. Clearing it
  // forces a rebuild, without which a theme change would leave old icon colours.
  appBarKey_.clear();
  rebuildAppBar();
  updateBottomBar();
}

// Reacts only when a width boundary is crossed: going from 1100 to 1200 keeps form 2 and does
// nothing, while 1100 to 900 gives form 1 and a rebuild. The rebuild is deferred because replacing
// widgets in the middle of an allocation would disturb the layout pass under way.
void QuestionsScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  const int form = widthForm();
  if (form == builtForm_) return;
  // Recorded before the idle runs, so further allocations at the same form do not queue a second
  // rebuild.
  builtForm_ = form;
  auto alive = lifetime_.observer();
  // Ahead of the next frame: a page that keeps animating would starve a default idle.
  Glib::signal_idle().connect_once(
      [this, alive] {
        if (!alive) return;
        onDisplayChanged();
        // Runs after onDisplayChanged because the tour points at buttons of the bar built there.
        if (!tourChecked_) checkTour();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

// Hands over the new background as the target; each step reported back is stored in pageShown_,
// the colour on_draw paints.
void QuestionsScreen::easePage() {
  qcard::easeRememberedBox(*this, pageLook_, "page", {display_.scaffoldBackground()},
                           std::chrono::milliseconds(280), curves::easeInOut,
                           [this](const qcard::BoxLook& now) {
                             pageShown_ = now.fill;
                             queue_draw();
                           });
}

// Paints the background before the base class draws the children, otherwise it would cover them.
bool QuestionsScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), pageShown_);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

// Applies a location to the screen already built, without creating a new one. Locations that do
// not resolve to the bank page are ignored.
void QuestionsScreen::adoptLocation(const std::string& location) {
  const BankRouteChoice c = bankRouteFor(location);
  if (c.page != BankRouteChoice::Page::bank) return;
  // The view mode follows the location's search; a location from elsewhere also picks the tab.
  params_.search = c.params.search;
  // syncUrl stores its target in lastSynced_ before calling the router, so a location written by
  // this screen compares equal here and leaves the tab alone.
  if (!lastSynced_ || *lastSynced_ != location) selectTab(c.tab);
  const QuestionsViewMode mode =
      params_.hasSearch() ? QuestionsViewMode::list : display_.settings().mobileViewMode;
  olympTab_->setLayout(isLarge(), mode);
  enemTab_->setLayout(isLarge(), mode);
}

// Cheap to call often: it stops early unless something in the key changed. Any new value that
// affects the bar's look must join the key, or the bar will keep showing the old one.
void QuestionsScreen::rebuildAppBar() {
  // The changed hook is given to the olympiad tab before the ENEM tab exists, so a call during
  // construction has to stop here.
  if (!olympTab_ || !enemTab_) return;
  const bool large = isLarge();
  BankTabView& tab = activeTab();
  const int filterCount =
      enemActive() ? enem_->filter().activeCount() : olymp_->params().filter.activeCount();
  const int picked = attach_ ? attach_->count() : 0;
  const std::string title = bankTitle(large, params_.attach, picked, params_.limit);
  // A narrow olympiad view with no picks, two filters and the search closed gives the title, then
  // 0, 2, the strip height, shut, N and O. Opening the search turns shut into open and triggers a
  // rebuild.
  const std::string key = title + "|" + std::to_string(picked) + "|" + std::to_string(filterCount) +
                          "|" + std::to_string(tabBar_->preferredHeight()) + "|" +
                          (tab.searchOpen() ? "open" : "shut") + "|" + (large ? "L" : "N") + "|" +
                          (enemActive() ? "E" : "O");
  if (key == appBarKey_) return;
  appBarKey_ = key;
  // The strip belongs to tabBarOwned_ and is reused, so it must leave the old bar before that bar
  // is deleted.
  detachTabBar();
  for (auto* c : appBarSlot_->get_children()) appBarSlot_->remove(*c), delete c;
  // Both pointed into the bar just deleted. On large widths no filter button is made again, so
  // filterButton_ stays null there.
  filterButton_ = nullptr;
  overflowButton_ = nullptr;

  CustomAppBarConfig config;
  config.title = title;
  config.showBackButton = true;
  config.router = router_;
  config.featureIcon = bank_icons::kBank;
  std::vector<DesktopAppBarAction> desktop;
  if (attach_)
    desktop.push_back(
        {bank_icons::kAttach, attachButtonLabel(picked), [this] { confirmAttach(); }});
  desktop.push_back({kBankBookletIcon, "Gerar PDF", [this] { printBooklet(); }});
  desktop.push_back({bank_icons::kSettings, "Configurações", [this] { openSettings(); }});
  config.desktopActions = std::move(desktop);
  config.showBottomBorder = false;
  // The bar may outlive the screen by a frame: the screen is read only while it lives.
  QuestionsDisplayNotifier* d = &display_;
  LifetimeObserver alive = lifetime_.observer();
  config.bottomHeight = tabBar_->preferredHeight();
  if (config.bottomHeight > 0)
    config.bottom = [this, alive]() -> Gtk::Widget* {
      if (!alive) return Gtk::make_managed<Gtk::Box>();
      // A GTK widget can have only one parent, so the strip is released from any earlier holder
      // before it is handed to the new bar.
      detachTabBar();
      return tabBar_;
    };
  // Given as functions rather than values, so each call reads the current theme from the settings.
  config.backgroundColorOf = [d, alive]() -> std::optional<Color> {
    if (!alive) return std::nullopt;
    return d->cardBackground();
  };
  config.titleStyleOf = [d, alive]() -> std::optional<TextStyle> {
    if (!alive) return std::nullopt;
    TextStyle s;
    s.size = 20;
    s.weight = 600;
    s.color = d->textPrimary();
    return s;
  };
  config.foregroundColorOf = [d, alive]() -> std::optional<Color> {
    if (!alive) return std::nullopt;
    return d->textPrimary();
  };
  if (!large) {
    // filterCount is fixed at build time, which is why it is part of the key. The tap, in
    // contrast, checks enemActive at that moment to choose the filter.
    config.actions.push_back([this, alive, filterCount]() -> Gtk::Widget* {
      if (!alive) return Gtk::make_managed<Gtk::Box>();
      Gtk::Widget* icon =
          bankFilterIcon(filterCount, display_.textSecondary(), display_.primaryAccent());
      auto* b = bankBarButton(*icon, "Filtrar", "bank-filter-button", [this] {
        if (enemActive())
          openEnemFilter();
        else
          openOlympiadFilter();
      });
      filterButton_ = b;
      return b;
    });
  }
  config.actions.push_back([this, alive]() -> Gtk::Widget* {
    if (!alive) return Gtk::make_managed<Gtk::Box>();
    auto* icon = Gtk::make_managed<GlyphIcon>(bank_icons::kMore, 20, display_.textPrimary());
    Surface* b = bankBarButton(*icon, "Mais opções", "bank-overflow-button", [this, alive] {
      if (!alive || !overflowButton_) return;
      std::vector<OverlayHost::MenuItem> items;
      items.push_back({"Configurações",
                       [this, alive] {
                         if (alive) openSettings();
                       },
                       bank_icons::kSettings});
      items.push_back({"Gerar PDF",
                       [this, alive] {
                         if (alive) printBooklet();
                       },
                       kBankBookletIcon});
      OverlayHost::showMenu(*overflowButton_, std::move(items));
    });
    overflowButton_ = b;
    return b;
  });
  if (!large) {
    const bool searchOpen = tab.searchOpen();
    config.actions.push_back([this, alive, searchOpen]() -> Gtk::Widget* {
      if (!alive) return Gtk::make_managed<Gtk::Box>();
      auto* icon = Gtk::make_managed<GlyphIcon>(
          searchOpen ? bank_icons::kClose : bank_icons::kSearch, 20,
          searchOpen ? display_.primaryAccent() : display_.textPrimary());
      // The bar is made again on each change: the other icon fades and scales in over 220 ms.
      Gtk::Widget* shown = icon;
      // Animates only on a real toggle. The first build has no previous state, and a rebuild
      // caused by, say, a new filter count finds the same state, so neither fades the icon.
      if (searchIconShown_ && *searchIconShown_ != searchOpen)
        shown = Gtk::make_managed<StagedEntrance>(
            *icon, EntranceTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(220),
                                  std::chrono::milliseconds(220), 0.0, 0, curves::easeOut});
      searchIconShown_ = searchOpen;
      return bankBarButton(*shown, searchOpen ? "Fechar" : "Pesquisar", "bank-search-toggle",
                           [this] { activeTab().toggleSearch(); });
    });
  }
  config.actions.push_back([] {
    auto* spacer = Gtk::make_managed<Gtk::Box>();
    spacer->set_size_request(4, -1);
    return spacer;
  });
  auto* bar = Gtk::make_managed<CustomAppBar>(std::move(config));
  appBarSlot_->pack_start(*bar, Gtk::PACK_SHRINK);
  appBarSlot_->show_all();
}

// Can be called repeatedly: it acts only when the wanted state differs from the present one. In
// attach mode, widening from 1000 to 1100 removes the bar and narrowing again creates a new one;
// outside attach mode none is made.
void QuestionsScreen::updateBottomBar() {
  // The attach bar confirms below 1024, where the desktop bar's "Anexar" is not drawn.
  const bool want = attach_ && widthForm() < 2;
  if (want == (bottomBar_ != nullptr)) return;
  if (bottomBar_) {
    bottomSlot_->remove(*bottomBar_);
    delete bottomBar_;
    bottomBar_ = nullptr;
    return;
  }
  auto* bar = Gtk::make_managed<AttachBottomBar>(display_, *attach_, [this] { confirmAttach(); });
  bottomBar_ = bar;
  bottomSlot_->pack_start(*bar, Gtk::PACK_SHRINK);
  bottomSlot_->show_all();
}

void QuestionsScreen::printBooklet() {
  if (enemActive())
    spawn(QuestionsPdfController::fromEnem(*this, *enem_));
  else
    spawn(QuestionsPdfController::fromOlympiads(*this, *olymp_));
}

void QuestionsScreen::openSettings() {
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  showQuestionsSettings(*this, display_);
}

// Shared end of the picking flow, reached from the desktop action, the bottom bar and
// handOffToChat. With nothing picked it shows a message and the page stays open.
void QuestionsScreen::confirmAttach() {
  if (!attach_) return;
  if (attach_->count() == 0) {
    AppMessage::info(*this, "Marque pelo menos uma questão para anexar.");
    return;
  }
  // Closed after the tap that asked for it has finished: the screen goes with the button.
  auto alive = lifetime_.observer();
  Glib::signal_idle().connect_once(
      [this, alive] {
        if (!alive || !router_) return;
        // The picks travel as a std::any, so whoever opened the page must cast to exactly the type
        // picked() yields.
        router_->pop(std::any(attach_->picked()));
      },
      Glib::PRIORITY_HIGH_IDLE);
}

// Returns true when the request was dealt with here, including when the limit message was shown,
// and false to let the caller ask in its usual way.
bool QuestionsScreen::handOffToChat(const Json& attachment) {
  // Only while the bank is the page in front: a question opened over it asks as usual.
  if (!attach_ || !router_ || !lifetime_.alive()) return false;
  const std::string at = router_->location();
  // Comparing rfind at position 0 is a prefix test. "/questions?attach=1" passes, while
  // "/questions/<uuid>" lacks the attach mark and returns false.
  if (at.rfind("/questions", 0) != 0 || at.find("attach=1") == std::string::npos) return false;
  const AiQuestionAttachment picked = AiQuestionAttachment::fromJson(attachment);
  // A question already picked must skip toggle, which would unmark it, and it passes even at the
  // limit. With a limit of 5 and 5 picked, only a sixth question is refused.
  if (!attach_->mode().isSelected(picked.source, picked.id)) {
    if (attach_->count() >= attach_->limit()) {
      AppMessage::info(*this,
                       "Você atingiu o limite de anexos. Desmarque uma questão para "
                       "perguntar sobre esta.");
      return true;
    }
    attach_->toggle(picked);
  }
  confirmAttach();
  return true;
}

// Does nothing when the strip has no parent, so callers need not know where it currently sits.
void QuestionsScreen::detachTabBar() {
  if (auto* parent = tabBar_ ? tabBar_->get_parent() : nullptr)
    static_cast<Gtk::Container*>(parent)->remove(*tabBar_);
}

// Writes the current tab, filters and search into the location. Attach mode is left out because
// handOffToChat recognises the page by the attach mark in its location.
void QuestionsScreen::syncUrl() {
  if (!lifetime_.alive() || params_.attach || !router_) return;
  // Covered by a page, a dialog or a sheet: the location stays until it is on
  // top again.
  const auto& stack = router_->stack();
  if (stack.empty()) return;
  WidgetPage* mine = WidgetPage::of(*this);
  // Only the topmost page may write, otherwise a late controller change would replace the location
  // of a page opened over the bank.
  if (!mine || stack.back().page.get() != mine) return;
  if (auto* host = OverlayHost::of(*this); host && host->modalCount() > 0) return;
  const std::string target = bankLocation(currentTab_, olymp_->params(), enem_->search());
  if (lastSynced_ && *lastSynced_ == target) return;
  // Set before replace, so that adoptLocation recognises the new location as this screen's own
  // even if it is called during that replace. It is also set when the router is already there.
  lastSynced_ = target;
  if (router_->location() == target) return;
  router_->replace(target);
}

void QuestionsScreen::openOlympiadFilter() {
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  auto alive = lifetime_.observer();
  QuestionsController* c = olymp_.get();
  // The values are passed as parameters because a coroutine copies those into its frame. Captures
  // would live in the temporary lambda, which is gone by the time the wait resumes.
  spawn([](QuestionsScreen* self, QuestionsController* c, LifetimeObserver alive) -> Task<void> {
    co_await c->ensureMetadata();
    // The screen may close during this wait, so the observer is checked before self is touched
    // again. The dialog needs the metadata for its olympiad and subject options.
    if (!alive) co_return;
    PushResult r = showFilterDialog(*self, c->params().filter, self->display_, c->olympiadOptions(),
                                    c->subjectOptions());
    r.then([self, alive](const std::any& v) {
      if (!alive) return;
      // The pointer form of any_cast gives null for an empty or different result, so closing
      // without a filter leaves the current one in place.
      if (const auto* f = std::any_cast<QuestionFilterState>(&v)) self->olymp_->updateFilter(*f);
      self->syncUrl();
    });
  }(this, c, alive));
}

// Opens at once with the years the controller has now, unlike the olympiad filter, which waits for
// its metadata first.
void QuestionsScreen::openEnemFilter() {
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  auto alive = lifetime_.observer();
  PushResult r = showEnemFilterSheet(*this, enem_->availableYears(), enem_->filter(), display_,
                                     enemTagFetch());
  r.then([this, alive](const std::any& v) {
    if (!alive) return;
    if (const auto* f = std::any_cast<EnemFilterState>(&v)) enem_->updateFilter(*f);
    syncUrl();
  });
}

// The flag is set before any test, so one screen checks at most once. Attach mode leaves without
// marking the tour as seen, so a later ordinary visit can still offer it.
void QuestionsScreen::checkTour() {
  tourChecked_ = true;
  if (params_.attach || !AppTourService::shouldShowFeatureTour(kTourKey)) return;
  auto alive = lifetime_.observer();
  beforeNextFrame([this, alive] {
    if (!alive) return;
    // The tour's controls exist on narrow windows only: a wide first visit
    // marks it seen.
    if (isLarge()) {
      spawn(AppTourService::markFeatureTourSeen(kTourKey));
      return;
    }
    startTour();
  });
}

// Repeats itself every 120 ms until the filter button is mapped, since a step needs a control that
// is on screen to point at.
void QuestionsScreen::startTour() {
  if (!filterButton_ || !filterButton_->get_mapped()) {
    // Not drawn yet: try again after the next layout.
    auto alive = lifetime_.observer();
    Glib::signal_timeout().connect_once(
        [this, alive] {
          if (alive) startTour();
        },
        120);
    return;
  }
  std::vector<CoachMarkStep> steps;
  steps.push_back({filterButton_, "Filtrar",
                   "Escolha olimpíada, matéria, nível, ano e o que você ainda "
                   "não respondeu."});
  if (overflowButton_)
    steps.push_back({overflowButton_, "Configurações e PDF",
                     "Mude o modo de exibição, ative ENEM ou olimpíadas e exporte as questões em "
                     "PDF."});
  auto alive = lifetime_.observer();
  // tour_ is cleared when the tour ends so the destructor does not stop a finished one. Marking it
  // as seen needs nothing from the screen and therefore sits outside the observer check.
  tour_ = CoachMarkTour::start(*this, std::move(steps), [this, alive](CoachMarkTour::End how) {
    if (alive) tour_ = nullptr;
    if (how != CoachMarkTour::End::abandoned) spawn(AppTourService::markFeatureTourSeen(kTourKey));
  });
}

}  // namespace pexaro
