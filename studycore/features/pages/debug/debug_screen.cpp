/*
 * Builds a debug screen: a box for jumping to a route, then folding groups of action tiles, with a
 * status banner floating over the list. Account, cache and notification actions call functions
 * held in deps_, which production() ties to the app's services. Each group's actions are also
 * stored in runs_ by title, so runAction can start the same work as a tap on the tile.
 * Asynchronous actions are static coroutines that take the screen as a pointer with a lifetime
 * observer, and they must check it before touching the screen after an await. Results are reported
 * through status_, whose listener shows and hides the banner.
 */
#include "features/pages/debug/debug_screen.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <fmt/format.h>

#include "core/auth/auth_service.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/services/cache_service.h"
#include "core/services/notifications/notification_service.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_theme.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/pages/debug/debug_seeds.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_view_rules.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/timer/history/widgets/export_preview_screens.h"
#include "features/user/profile/services/profile_page_service.h"

namespace pexaro {

using namespace today_colour;

namespace {

// The status lane in the DebugScreen constructor repeats this 760 as a literal, so the two must
// change together to stay aligned.
constexpr double kDebugMaxWidth = 760;
constexpr char32_t kDebugBug = 0xE20C;       // the tab's icon
constexpr char32_t kDebugGo = 0xE049;        // arrow-right
constexpr char32_t kDebugChevron = 0xE06D;   // chevron-down
constexpr char32_t kDebugUser = 0xE19F;      // user
constexpr char32_t kDebugRefresh = 0xE145;   // refresh-cw
constexpr char32_t kDebugDownload = 0xE0B2;  // download
constexpr char32_t kDebugFlame = 0xE0D2;     // flame
constexpr char32_t kDebugTour = 0xE110;      // map
constexpr char32_t kDebugDatabase = 0xE0AD;  // database
constexpr char32_t kDebugTrash = 0xE18E;     // trash-2
constexpr char32_t kDebugList = 0xE106;      // list
constexpr char32_t kDebugEraser = 0xE28F;    // eraser
constexpr char32_t kDebugCopy = 0xE09E;      // copy
constexpr char32_t kDebugBell = 0xE059;      // bell
constexpr char32_t kDebugBellOff = 0xE05A;   // bell-off
constexpr char32_t kDebugBellRing = 0xE224;  // bell-ring
constexpr char32_t kDebugImage = 0xE31C;     // image
constexpr char32_t kDebugChart = 0xE2A3;     // chart-column
constexpr char32_t kDebugCycle = 0xE54A;     // the cycle's icon

// Accents are written as plain RGB and need the alpha byte added: 0x29B6F6 becomes 0xFF29B6F6.
// Without it the colour would be fully transparent.
Color debugAccent(uint32_t rgb) {
  return Color(0xFF000000u | rgb);
}

Gtk::Label* debugText(const std::string& text, double size, int weight, Color colour) {
  Gtk::Label* l = todayText(text, size, weight, colour);
  l->set_xalign(0);
  return l;
}

// Centres the list at most 760 wide.
class DebugCentre : public Gtk::Bin {
 public:
  explicit DebugCentre(Gtk::Widget& child) {
    add(child);
    child.show();
  }

 protected:
  // The child holds texts and tiles whose height can depend on the width, so GTK has to settle the
  // width first and then ask for the height.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override {
    return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
  }
  // The child's widths are passed on without the cap; the limit is applied when measuring height
  // and when allocating.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    get_child()->get_preferred_width(minimum, natural);
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    // Measured at the capped width, the one the child will really get. Measuring a 1000 wide
    // screen at 1000 would give the height of a layout that is never shown.
    get_child()->get_preferred_height_for_width(inner(width), minimum, natural);
  }
  void on_size_allocate(Gtk::Allocation& a) override {
    // Needed because the base class handler is not called, and it would otherwise record this
    // widget's own allocation.
    set_allocation(a);
    const int w = inner(a.get_width());
    int m = 0, n = 0;
    get_child()->get_preferred_height_for_width(w, m, n);
    // At a width of 1000 the child gets 760 and starts 120 from the left; below 760 it gets the
    // full width. Its height is the one it asks for, not the one available, so a short list stays
    // at the top.
    Gtk::Allocation c(a.get_x() + (a.get_width() - w) / 2, a.get_y(), w, std::max(m, n));
    get_child()->size_allocate(c);
  }

 private:
  static int inner(int width) { return std::min(width, static_cast<int>(kDebugMaxWidth)); }
};

Gtk::Widget* debugActionTile(const DebugAction& action) {
  const Color accent = debugAccent(action.accent);
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->setPadding(EdgeInsets::all(12));
  row->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, kPage, kPanelBorder);
  });
  auto* square = Gtk::make_managed<Surface>();
  square->set_size_request(36, 36);
  square->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 9);
    canvas::setColour(cr, accent.withOpacity(0.15));
    cairo_fill(cr);
  });
  // The raw accent is only a faint tint behind the glyph; the glyph itself takes the adjusted
  // colour because it has to stand out from the dark tile.
  auto* glyph = Gtk::make_managed<GlyphIcon>(action.icon, 17, AppTheme::readableOnDark(accent));
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  square->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  square->set_valign(Gtk::ALIGN_CENTER);
  row->box().pack_start(*square, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*debugText(action.title, 13.5, 600, kText), Gtk::PACK_SHRINK);
  texts->pack_start(*debugText(action.subtitle, 12, 400, kMuted), Gtk::PACK_SHRINK);
  row->box().pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // Copied into the handler so that the tile does not depend on the DebugAction it was built from.
  auto run = action.run;
  auto* tile = Gtk::make_managed<TodayPressable>(
      *row,
      [run] {
        if (run) run();
      },
      12, action.title);
  tile->show_all();
  return tile;
}

}  // namespace

// ---- DebugGroup -------------------------------------------------------------------------------

DebugGroup::DebugGroup(char32_t icon, const std::string& title, uint32_t accent,
                       std::vector<DebugAction> actions, std::optional<DebugInfoCard> info)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      title_(title),
      actions_(std::move(actions)),
      info_(std::move(info)) {
  // A group starts closed, but its info rows and tiles are built straight away, so opening it is
  // only a change of visibility.
  set_name("debug-group");
  auto* header = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->setPadding({14, 12, 14, 12});
  auto* glyph =
      Gtk::make_managed<GlyphIcon>(icon, 18, AppTheme::readableOnDark(debugAccent(accent)));
  glyph->set_valign(Gtk::ALIGN_CENTER);
  header->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  header->box().pack_start(*debugText(title, 15, 700, kText), Gtk::PACK_EXPAND_WIDGET);
  // A group without actions, such as the session one, shows no count rather than a 0.
  if (!actions_.empty()) {
    Gtk::Label* count = debugText(std::to_string(actions_.size()), 12, 600, kMuted);
    count->set_name("debug-group-count");
    header->box().pack_start(*count, Gtk::PACK_SHRINK);
  }
  auto* chevron = Gtk::make_managed<GlyphIcon>(kDebugChevron, 16, kMuted);
  chevron->set_valign(Gtk::ALIGN_CENTER);
  chevron_ = chevron;
  header->box().pack_start(*chevron, Gtk::PACK_SHRINK);
  auto* pressable = Gtk::make_managed<TodayPressable>(
      *header, [this] { toggle(); }, 14, title);
  pressable->set_name("debug-group-header");
  pack_start(*pressable, Gtk::PACK_SHRINK);

  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  // These two side margins of 14 are the 28 that on_size_allocate takes off the width; change them
  // together.
  body_->set_margin_start(14);
  body_->set_margin_end(14);
  body_->set_margin_bottom(14);
  body_->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  // Created even without info, so setInfo can fill it at any time.
  infoBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  body_->pack_start(*infoBox_, Gtk::PACK_SHRINK);
  grid_ = Gtk::make_managed<Gtk::Grid>();
  grid_->set_column_spacing(8);
  grid_->set_row_spacing(8);
  grid_->set_column_homogeneous(true);
  body_->pack_start(*grid_, Gtk::PACK_SHRINK);
  body_->show_all();
  // Stops a later show_all on the group or the screen from opening the body. It is set after the
  // show_all above, because a widget with this flag ignores that call on itself.
  body_->set_no_show_all(true);
  body_->hide();
  pack_start(*body_, Gtk::PACK_SHRINK);
  fillInfo();
  // A starting guess, so that the tiles exist before the first allocation; on_size_allocate
  // corrects the column count once the real width is known.
  layoutFor(520);
  show_all();
  body_->hide();
  // Connected to run before the default handler, so the panel is painted behind the children.
  // Returning false lets the drawing go on to them; true would leave the group blank.
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::borderedRect(cr->cobj(), get_allocated_width(), get_allocated_height(), 14,
                             today_colour::kPanel, kPanelBorder);
        return false;
      },
      false);
}

// open_ is the state, and the body's visibility and the chevron follow it. Both must be updated
// here, since nothing else keeps them in step.
void DebugGroup::toggle() {
  open_ = !open_;
  body_->set_visible(open_);
  if (open_) body_->show_all();
  if (auto* g = dynamic_cast<GlyphIcon*>(chevron_)) g->setCodePoint(open_ ? 0xE070 : kDebugChevron);
}

// Replaces the whole card, not single rows, and works whether the group is open or closed.
void DebugGroup::setInfo(const DebugInfoCard& info) {
  info_ = info;
  fillInfo();
}

void DebugGroup::fillInfo() {
  // get_children returns its own list, so removing from the box does not disturb the loop. The
  // delete is needed because remove() only detaches a managed widget.
  for (Gtk::Widget* c : infoBox_->get_children()) {
    infoBox_->remove(*c);
    delete c;
  }
  // Checked after the clearing, so a group without info ends up with an empty box and no old rows.
  if (!info_) return;
  for (const auto& [label, value] : info_->rows) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    Gtk::Label* l = debugText(label, 12.5, 600, kMuted);
    // A minimum width that lines the values up in a column as long as the labels fit within 120.
    l->set_size_request(120, -1);
    row->pack_start(*l, Gtk::PACK_SHRINK);
    Gtk::Label* v = debugText(value, 12.5, 400, kText);
    v->set_selectable(true);
    v->set_name("debug-info-" + label);
    row->pack_start(*v, Gtk::PACK_EXPAND_WIDGET);
    infoBox_->pack_start(*row, Gtk::PACK_SHRINK);
  }
  infoBox_->show_all();
}

// Two columns are used when debugActionWidth gives a tile less than the full inner width,
// otherwise one. on_size_allocate repeats this test and has to agree with it, or it would keep
// asking for a layout that changes nothing.
void DebugGroup::layoutFor(double innerWidth) {
  const int columns = debugActionWidth(innerWidth) < innerWidth ? 2 : 1;
  // With the same column count the tiles are left alone, so an ordinary resize does not rebuild
  // them.
  if (columns == columns_) return;
  columns_ = columns;
  // The old tiles are thrown away and made again from actions_, which the group keeps for this
  // purpose. State held only in a tile would be lost here.
  for (Gtk::Widget* t : grid_->get_children()) {
    grid_->remove(*t);
    delete t;
  }
  // Fills row by row: with two columns, i = 3 lands in column 1 of row 1; with one column, it
  // lands in column 0 of row 3.
  for (size_t i = 0; i < actions_.size(); ++i)
    grid_->attach(*debugActionTile(actions_[i]), static_cast<int>(i) % columns,
                  static_cast<int>(i) / columns);
  grid_->show_all();
}

void DebugGroup::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // A group 548 wide has 520 inside its two margins.
  const double inner = allocation.get_width() - 28;
  // Stops when the columns already fit or a new layout is already waiting. Changing the tiles
  // brings another allocation, so a width that moved in the meantime is tested again.
  if ((debugActionWidth(inner) < inner ? 2 : 1) == columns_ || relayout_.connected()) return;
  // Laid out again after this allocation, not inside it.
  relayout_ = beforeNextFrame([this, inner] { layoutFor(inner); });
}

// ---- DebugScreen ------------------------------------------------------------------------------

DebugScreen::Deps DebugScreen::Deps::production(Router* router) {
  // The guard and the preferences store are fetched now and kept as pointers, while the lambdas
  // look up their service on each call. They therefore see the user who is signed in at the time
  // of the tap.
  Deps d;
  d.router = router;
  d.guard = &AuthGuardProvider::instance();
  d.prefs = &PreferencesStore::instance();
  d.userId = [] {
    auto user = AuthService().currentUser();
    return user ? std::optional<std::string>(user->id) : std::nullopt;
  };
  d.userEmail = []() -> std::optional<std::string> {
    auto user = AuthService().currentUser();
    // Empty both when nobody is signed in and when the account has no email.
    return user ? user->email : std::nullopt;
  };
  d.sessionKey = []() -> std::string {
    // The client may not have been created yet, and an empty key then stands for no session.
    if (!SupabaseClient::hasInstance()) return {};
    return SupabaseClient::instance().auth().storageKey();
  };
  d.refreshGuard = [] { return AuthGuardProvider::instance().refresh(); };
  d.refreshProfile = []() -> Task<void> { co_await UserProfileService::instance().refresh(); };
  d.activateStreak = []() -> Task<void> { co_await StreakService::instance().activateStreak(); };
  // The caches are cleared one after another, and the streak clear is awaited before the remaining
  // ones start. If it throws, those after it are skipped. StudyCycleService is not called here; an
  // action in the cycle group does that.
  d.clearCaches = []() -> Task<void> {
    CacheService().clearAll();
    UserProfileService::instance().clearCache();
    co_await StreakService::instance().clearCache();
    ProfilePageService::instance().clearCache();
    SimulationListCache::instance().clear();
    SimulationStatsCache::instance().clear();
  };
  d.fireStreak = []() -> Task<void> {
    const auto& profile = AuthGuardProvider::instance().userProfile();
    // The streak is read when the notification is fired, and a missing profile counts as a streak
    // of 0.
    co_await SmartNotificationService::instance().fireStreakNow(profile ? profile->currentStreak
                                                                        : 0);
  };
  d.fireStudyGoal = [] { return SmartNotificationService::instance().fireStudyGoalNow(); };
  d.fireDailyMotivation = [] {
    return SmartNotificationService::instance().fireDailyMotivationNow();
  };
  d.fireWeeklyRecap = [] { return SmartNotificationService::instance().fireWeeklyRecapNow(); };
  d.cancelNotifications = [] { return SmartNotificationService::instance().cancelAll(); };
  d.signOut = []() -> Task<void> { co_await AuthService().signOut(); };
  d.copyToClipboard = [](const std::string& text) { Gtk::Clipboard::get()->set_text(text); };
  return d;
}

DebugScreen::DebugScreen(Deps deps) : deps_(std::move(deps)) {
  set_name("debug-screen");
  // The event box needs a window of its own for the background colour below to be painted.
  set_visible_window(true);
  override_background_color(Gdk::RGBA("#1A1A1A"));
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  list_ = list;

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->pack_start(*Gtk::make_managed<GlyphIcon>(kDebugBug, 22, kAccent), Gtk::PACK_SHRINK);
  header->pack_start(*debugText("Debug", 24, 800, kText), Gtk::PACK_SHRINK);
  list->pack_start(*header, Gtk::PACK_SHRINK);

  auto* routeRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  route_.set_name("debug-route");
  route_.set_placeholder_text("Ir para rota: /hoje, /ai-chat, /timer");
  // Enter in the field and the button beside it share one handler, so both ways behave alike.
  route_.signal_activate().connect([this] { submitRoute(); });
  route_.set_valign(Gtk::ALIGN_CENTER);
  routeRow->pack_start(route_, Gtk::PACK_EXPAND_WIDGET);
  auto* goBody = Gtk::make_managed<Surface>();
  goBody->set_size_request(44, 40);
  goBody->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, palette::kBrandPurple);
    cairo_fill(cr);
  });
  auto* goGlyph = Gtk::make_managed<GlyphIcon>(kDebugGo, 18, kText);
  goGlyph->set_halign(Gtk::ALIGN_CENTER);
  goGlyph->set_valign(Gtk::ALIGN_CENTER);
  goBody->box().pack_start(*goGlyph, Gtk::PACK_EXPAND_WIDGET);
  auto* go = Gtk::make_managed<TodayPressable>(
      *goBody, [this] { submitRoute(); }, 10, std::string("Ir"));
  go->set_name("debug-route-go");
  go->set_valign(Gtk::ALIGN_CENTER);
  routeRow->pack_start(*go, Gtk::PACK_SHRINK);
  list->pack_start(*routeRow, Gtk::PACK_SHRINK);

  // Starts with an empty card that refreshSession fills just below; the same call refreshes it
  // later.
  session_ = Gtk::make_managed<DebugGroup>(kDebugUser, "Sessão", 0x29B6F6,
                                           std::vector<DebugAction>{}, DebugInfoCard{});
  // The order in groups_ is the order on the screen, because the loop near the end packs the
  // groups as they were added.
  groups_.push_back(session_);
  refreshSession();

  auto report = [this](std::function<Task<void>()> op, std::string message) {
    // The operation and message are copied into the handler, which outlives this constructor along
    // with the local lambda's parameters. A fresh observer is taken for each tap.
    return [this, op, message] { spawn(runAndReport(this, lifetime_.observer(), op, message)); };
  };
  std::vector<DebugAction> account{
      {kDebugRefresh, "Refresh AuthGuard", "Recarrega o estado de auth", 0x8B45A3,
       report(deps_.refreshGuard, "AuthGuardProvider atualizado.")},
      {kDebugDownload, "Recarregar perfil", "Busca o perfil no servidor", 0x29B6F6,
       report(deps_.refreshProfile, "Perfil recarregado do servidor.")},
      {kDebugFlame, "Ativar streak", "Força a ofensiva de hoje", 0xFF9600,
       report(deps_.activateStreak, "Streak ativado.")},
      {kDebugTour, "Resetar tour", "Feche e abra o app", 0x4CAF50,
       [this] {
         // The flag the session guard reads at start.
         if (deps_.prefs) deps_.prefs->remove("presentation_seen");
         showStatus("Tour resetado. Feche e abra o app para ver o tour.");
       }},
  };
  // Filled before the vector is moved into its group on the next line, after which it can't be
  // relied on to hold the actions. Titles have to be unique across all groups, since a repeated
  // one would replace the earlier entry in runs_.
  for (const auto& a : account) runs_[a.title] = a.run;
  groups_.push_back(
      Gtk::make_managed<DebugGroup>(kDebugUser, "Conta e perfil", 0x8B45A3, std::move(account)));
  std::vector<DebugAction> local{
      {kDebugTrash, "Limpar todos os caches", "Cache, perfil, streak, simulados", 0xEF5350,
       report(deps_.clearCaches, "Todos os caches limpos.")},
      {kDebugList, "Ver SharedPreferences", "Todas as chaves e valores", 0x29B6F6,
       [this] { openPreferences(); }},
      {kDebugEraser, "Limpar SharedPreferences", "Remove TODAS as chaves", 0xEF5350,
       [this] { spawn(clearPreferences(this, lifetime_.observer())); }},
  };
  for (const auto& a : local) runs_[a.title] = a.run;
  groups_.push_back(
      Gtk::make_managed<DebugGroup>(kDebugDatabase, "Dados locais", 0xFF9600, std::move(local)));
  // The cycle dashboard over made-up data: every range stored as a fresh local copy.
  std::vector<DebugAction> cycle;
  // Makes one action per profile; the profile is captured by value, so each tile keeps its own.
  for (CycleDebugProfile profile : kCycleDebugProfiles) {
    const CycleDebugProfileInfo& info = cycleDebugProfileInfo(profile);
    cycle.push_back(
        {kDebugChart, std::string("Inflar: ") + info.label, info.description, 0x8B45A3,
         [this, profile] { spawn(inflateCycleDashboard(this, lifetime_.observer(), profile)); }});
  }
  cycle.push_back(
      {kDebugTrash, "Limpar cache do Ciclo", "Volta a ler do servidor", 0xEF5350,
       report([]() -> Task<void> { co_await StudyCycleService::instance().clearLocalCaches(); },
              "Cache do Ciclo limpo. A próxima leitura vem do servidor.")});
  for (const auto& a : cycle) runs_[a.title] = a.run;
  groups_.push_back(
      Gtk::make_managed<DebugGroup>(kDebugCycle, "Ciclo de Estudos", 0x66BB6A, std::move(cycle)));
  std::vector<DebugAction> notifications{
      {kDebugFlame, "Ofensiva", "Dispara agora (ID 1200)", 0xFF9600,
       report(deps_.fireStreak, "Notificação de ofensiva disparada.")},
      {kDebugBell, "Meta de estudo", "Dispara agora (ID 1201)", 0x4CAF50,
       report(deps_.fireStudyGoal, "Notificação de meta de estudo disparada.")},
      {kDebugBell, "Motivação diária", "Dispara agora (ID 1220)", 0x29B6F6,
       report(deps_.fireDailyMotivation, "Notificação de motivação disparada.")},
      {kDebugBell, "Recap semanal", "Dispara agora (ID 1202)", 0x8B45A3,
       report(deps_.fireWeeklyRecap, "Notificação de recap semanal disparada.")},
      {kDebugBellOff, "Cancelar todas", "Remove os agendamentos", 0xEF5350,
       report(deps_.cancelNotifications, "Todas as smart notifications canceladas.")},
  };
  for (const auto& a : notifications) runs_[a.title] = a.run;
  groups_.push_back(Gtk::make_managed<DebugGroup>(kDebugBellRing, "Notificações", 0xECC855,
                                                  std::move(notifications)));
  // The story card of each period over made-up data; nothing opens when the seed gives none.
  auto mockExport = [this](ExportPeriod period) {
    return [this, period] {
      if (auto data = buildMockExportData(period))
        ExportPreviewScreen::push(*this, std::move(*data));
    };
  };
  std::vector<DebugAction> exports{
      {kDebugImage, "Hoje", "Story 9:16 do dia", 0xECC855, mockExport(ExportPeriod::today)},
      {kDebugImage, "Esta semana", "Story 9:16 de 7 dias", 0x29B6F6,
       mockExport(ExportPeriod::thisWeek)},
      {kDebugImage, "Este mês", "Story 9:16 com tendência", 0x4CAF50,
       mockExport(ExportPeriod::thisMonth)},
      {kDebugImage, "Este ano", "Story 9:16 com evolução", 0xFFA726,
       mockExport(ExportPeriod::thisYear)},
  };
  for (const auto& a : exports) runs_[a.title] = a.run;
  groups_.push_back(
      Gtk::make_managed<DebugGroup>(kDebugImage, "Export (mock)", 0x8B45A3, std::move(exports)));
  for (DebugGroup* g : groups_) list->pack_start(*g, Gtk::PACK_SHRINK);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(*Gtk::make_managed<DebugCentre>(*list));
  overlay_.add(scroller_);

  auto* banner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  banner->set_name("debug-status");
  banner->setPadding({16, 12, 16, 12});
  banner->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 12, kRaised, kStrongBorder);
  });
  bannerText_ = debugText("", 13, 500, kText);
  bannerText_->set_line_wrap(true);
  banner->box().pack_start(*bannerText_, Gtk::PACK_EXPAND_WIDGET);
  // Across the screen less 16 each side, at most 760 wide, centred.
  auto* lane = Gtk::make_managed<MaxWidthBox>(*banner, 760);
  lane->set_name("debug-status-lane");
  lane->set_valign(Gtk::ALIGN_END);
  lane->set_halign(Gtk::ALIGN_FILL);
  lane_ = lane;
  // Keeps the show_all below, or a later one from a parent, from bringing up an empty banner.
  banner->set_no_show_all(true);
  banner_ = banner;
  overlay_.add_overlay(*lane);
  // The lane lies over the list, so clicks on its empty parts have to pass through to the tiles
  // underneath.
  overlay_.set_overlay_pass_through(*lane, true);
  add(overlay_);
  statusSub_ = status_.addListener([this] {
    bannerText_->set_text(status_.text());
    // An empty text means there is no status, so clearing the text is what hides the banner.
    banner_->set_visible(!status_.text().empty());
    // show_all skips the banner because of its no-show-all flag and so never reaches this label,
    // which has to be shown here.
    if (!status_.text().empty()) bannerText_->show();
  });
  // Keeps the session card in step with sign-in changes while the screen is open; without a guard
  // it is refreshed only by setActive and at construction.
  if (deps_.guard) guardSub_ = deps_.guard->addListener([this] { refreshSession(); });
  show_all();
  banner_->hide();
  applySpacing();
  // The scale comes from the window the screen ends up in, which does not exist yet here.
  scaleWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] { applySpacing(); });
}

// Runs at construction and again from the width watch, so it sets each value outright and adds
// nothing to what is there. Scaled values are cut to whole pixels: 16 at a scale of 1.1 gives 17.
void DebugScreen::applySpacing() {
  const Responsive r = responsiveFor(*this);
  const auto px = [&](double v) { return static_cast<int>(r.space(v)); };
  list_->set_spacing(px(8));
  list_->set_margin_start(px(16));
  list_->set_margin_end(px(16));
  list_->set_margin_top(px(16));
  // The larger bottom margin lets the last group scroll clear of a short status banner, which
  // floats over the end of the list.
  list_->set_margin_bottom(px(96));
  lane_->set_margin_start(px(16));
  lane_->set_margin_end(px(16));
  lane_->set_margin_bottom(px(16));
}

DebugScreen::~DebugScreen() {
  // Done first, so that coroutines and sheet callbacks still waiting find the screen gone before
  // its members are destroyed.
  lifetime_.invalidate();
  status_.cancelAll();
}

void DebugScreen::setActive(bool active) {
  // Brings the card up to date each time the screen becomes active; leaving it needs no work.
  if (active) refreshSession();
}

// Matches the exact title and returns null when there is none, so callers have to check the
// result.
DebugGroup* DebugScreen::group(const std::string& title) const {
  for (DebugGroup* g : groups_)
    if (g->title() == title) return g;
  return nullptr;
}

void DebugScreen::refreshSession() {
  const AuthGuardProvider* guard = deps_.guard;
  DebugInfoCard card;
  // Each source may be missing: without the user functions or the guard, the rows are built from
  // empty values and false flags.
  card.rows =
      debugSessionRows(deps_.userId ? deps_.userId() : std::nullopt,
                       deps_.userEmail ? deps_.userEmail() : std::nullopt,
                       guard ? guard->userProfile() : std::nullopt, guard && guard->isInitialized(),
                       guard && guard->isPasswordRecovery());
  if (session_) session_->setInfo(card);
}

void DebugScreen::showStatus(std::string text) {
  status_.show(std::move(text));
}

void DebugScreen::submitRoute() {
  Router* router = deps_.router;
  const DebugRouteOutcome outcome = debugRouteTool(
      route_.get_text().raw(),
      [router](const std::string& route) -> std::string {
        // A missing router is reported as a resolve error, so it travels the same way as an
        // unknown route and needs no case of its own.
        if (!router) return "sem roteador";
        return router->resolve(route, {}).error;
      },
      [router](const std::string& route) {
        if (router) router->go(route);
      });
  // The field is cleared only after a jump, so a mistyped route stays there to be corrected.
  if (outcome.navigated) route_.set_text("");
  showStatus(outcome.status);
}

// Starts the action behind a tile without a tap. True means that it was started, not that it
// finished: asynchronous actions report later through the banner. An unknown title or an empty
// function gives false.
bool DebugScreen::runAction(const std::string& title) {
  auto it = runs_.find(title);
  if (it == runs_.end() || !it->second) return false;
  it->second();
  return true;
}

// The parameters are taken by value because the coroutine outlives the tap that started it;
// references could dangle after the first suspension.
Task<void> DebugScreen::runAndReport(DebugScreen* self, LifetimeObserver alive,
                                     std::function<Task<void>()> op, std::string message) {
  if (op) co_await op();
  // The screen may have been destroyed while the operation ran, so self must not be touched before
  // this check. If the operation throws, the message is skipped as well.
  if (!alive) co_return;
  self->showStatus(message);
}

Task<void> DebugScreen::inflateCycleDashboard(DebugScreen* self, LifetimeObserver alive,
                                              CycleDebugProfile profile) {
  const bool signedIn =
      SupabaseClient::hasInstance() && SupabaseClient::instance().auth().currentUser();
  if (!signedIn) {
    self->showStatus("Sem sessão ativa — entre numa conta primeiro.");
    co_return;
  }
  // The ranges are stored one after another. The loop does not use self, so the seeding goes on to
  // the end even if the screen is closed halfway; only the message depends on it.
  for (DashboardRange range : kDashboardRanges)
    co_await StudyCycleDashboardService::instance().debugSeed(
        range, buildFakeCycleDashboard(profile, range));
  if (!alive) co_return;
  self->showStatus(std::string("Painel do Ciclo inflado (") + cycleDebugProfileInfo(profile).label +
                   "). Vale por 10 min, depois o painel volta a buscar do servidor.");
}

Task<void> DebugScreen::clearPreferences(DebugScreen* self, LifetimeObserver alive) {
  PreferencesStore* prefs = self->deps_.prefs;
  // Counted before the clear, since afterwards there would be nothing left to count.
  const size_t count = prefs ? prefs->keys().size() : 0;
  if (prefs) prefs->clear();
  self->showStatus(fmt::format("SharedPreferences limpo ({} chaves removidas).", count));
  // The stored session went with the store: the sign-out wipe follows, so no cache or account
  // box outlives it.
  auto signOut = self->deps_.signOut;
  // signOut is a copy held by the coroutine, and self is not read after this await, so the
  // sign-out can finish even if it takes the screen away.
  if (signOut) co_await signOut();
  (void)alive;
}

std::vector<DebugPrefRow> DebugScreen::preferenceRows() const {
  // Without a store the list is empty, and the sheet then opens with a count of 0.
  if (!deps_.prefs) return {};
  return debugPreferenceRows(*deps_.prefs, deps_.sessionKey ? deps_.sessionKey() : std::string());
}

void DebugScreen::copyPreferences() {
  // The rows are read afresh, so the copied text reflects the store at this moment and can differ
  // from a sheet that was opened earlier.
  const std::string text = debugClipboardText(preferenceRows());
  if (deps_.copyToClipboard) deps_.copyToClipboard(text);
  // viewer_ is set only while a sheet is open, so copying without one skips the closing.
  if (viewer_) OverlayHost::closeModalOf(*viewer_);
  viewer_ = nullptr;
  showStatus("Copiado para clipboard.");
}

void DebugScreen::openPreferences() {
  OverlayHost* host = OverlayHost::of(*this);
  // Without an overlay host above the screen there is nowhere to put the sheet, so nothing is
  // built.
  if (!host) return;
  // Read once, so the count in the title and the entries below it agree even if the store changes
  // while the sheet is open.
  const std::vector<DebugPrefRow> rows = preferenceRows();
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name("debug-prefs");
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    // The shape is drawn 20 taller than the sheet, which pushes the rounded bottom corners out of
    // view. At a height of 400 it ends at 420 and its lower curves start at 400, so the visible
    // bottom edge is square.
    canvas::roundedRect(cr, 0, 0, w, h + 20, 20);
    canvas::setColour(cr, today_colour::kPanel);
    cairo_fill(cr);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->set_margin_start(20);
  head->set_margin_end(12);
  head->set_margin_top(14);
  head->set_margin_bottom(10);
  head->pack_start(*debugText(fmt::format("SharedPreferences ({})", rows.size()), 16, 700, kText),
                   Gtk::PACK_EXPAND_WIDGET);
  auto* copyBody = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  copyBody->setPadding({10, 6, 10, 6});
  copyBody->box().pack_start(*Gtk::make_managed<GlyphIcon>(kDebugCopy, 15, kAccent),
                             Gtk::PACK_SHRINK);
  copyBody->box().pack_start(*debugText("Copiar", 12.5, 600, kAccent), Gtk::PACK_SHRINK);
  auto* copy = Gtk::make_managed<TodayPressable>(
      *copyBody, [this] { copyPreferences(); }, 10, std::string("Copiar"));
  copy->set_name("debug-prefs-copy");
  head->pack_start(*copy, Gtk::PACK_SHRINK);
  sheet->box().pack_start(*head, Gtk::PACK_SHRINK);
  sheet->box().pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  auto* listBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  listBox->set_margin_start(20);
  listBox->set_margin_end(20);
  listBox->set_margin_top(12);
  listBox->set_margin_bottom(20);
  for (const auto& row : rows) {
    auto* entry = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    Gtk::Label* key = debugText(row.key, 12.5, 700, kText);
    key->set_selectable(true);
    entry->pack_start(*key, Gtk::PACK_SHRINK);
    Gtk::Label* value = debugText(debugPreview(row.value), 12, 400, kSecondary);
    value->set_line_wrap(true);
    // Stored values can be long runs without spaces, so a line may also break inside a word;
    // otherwise such a value would force the sheet wider.
    value->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    value->set_ellipsize(Pango::ELLIPSIZE_NONE);
    value->set_selectable(true);
    entry->pack_start(*value, Gtk::PACK_SHRINK);
    listBox->pack_start(*entry, Gtk::PACK_SHRINK);
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->add(*listBox);
  // Only the list scrolls; the title and the copy button are packed outside it and stay in view.
  sheet->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  sheet->show_all();
  SheetOptions options;
  // The snap points are fractions of this height and not of the window: 0.9 * 2/3 gives the 60 %.
  options.maxHeightFraction = 0.9;
  // 30 %, 60 % and 90 % of the window; it opens at 60 %.
  options.snapPoints = {1.0 / 3.0, 2.0 / 3.0, 1.0};
  // An index into snapPoints counted from 0, so 1 picks the middle one.
  options.initialSnap = 1;
  // Kept so that copyPreferences can close the sheet it was called from.
  viewer_ = sheet;
  auto alive = lifetime_.observer();
  // However the sheet is closed, viewer_ must be cleared or it would point to a widget that is
  // gone. The observer is checked because the callback may come after the screen itself has been
  // destroyed.
  host->showSheet(*sheet, options).then([this, alive](const std::any&) {
    if (alive) viewer_ = nullptr;
  });
}

}  // namespace pexaro
