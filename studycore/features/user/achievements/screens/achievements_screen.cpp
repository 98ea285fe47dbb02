/*
 * Builds the two achievement pages, the user's own and another user's public one, and registers
 * their routes. Both show one page of a stack at a time (loading, error, content, and for the
 * public page also empty) and share a card list that switches between a single column and a grid.
 * The own screen draws from a controller: its listener calls onChanged(), which copies the
 * controller's state into the widgets. The public screen holds its own state, which load() changes
 * and rebuild() shows. App bars and column counts are replaced from idle callbacks, which the
 * destructors disconnect because they capture the object.
 */
#include "features/user/achievements/screens/achievements_screen.h"

#include <fmt/format.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/app/my_app.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/achievements/widgets/achievement_card.h"
#include "features/user/achievements/widgets/emblem_detail.h"

namespace pexaro {

namespace {

constexpr char32_t kAchTrophyIcon = 0xE373;
constexpr char32_t kAchRefreshIcon = 0xE145;  // refresh-cw
constexpr char32_t kAchAlertIcon = 0xE077;    // circle-alert
constexpr uint32_t kAchPage = palette::kPageBackground.argb();
constexpr uint32_t kAchGold = palette::kAccentGold.argb();
constexpr uint32_t kAchBrand = palette::kBrandPurple.argb();

// An upper bound, not a fixed width: relayout() adds columns until no tile needs to be wider than
// this.
constexpr double kAchTileMaxWidth = 360;
constexpr double kAchTileHeight = 110;
constexpr double kAchTileGap = 12;

void achPaintPage(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::Widget& w) {
  canvas::setColour(cr->cobj(), Color(kAchPage));
  cr->rectangle(0, 0, w.get_allocated_width(), w.get_allocated_height());
  cr->fill();
}

// The count in a small gold pill, in the app bar.
Gtk::Widget* achCountPill(const std::string& text, int weight) {
  auto* pill = Gtk::make_managed<Surface>();
  pill->set_name("achievements-count-pill");
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->setPadding(EdgeInsets::symmetric(8, 2));
  pill->setPainter([](cairo_t* cr, double w, double h) {
    const Color gold(kAchGold);
    // The half-pixel inset keeps the 1-wide stroke inside the surface: at width 60 the outline
    // runs from 0.5 to 59.5 and its ink covers 0 to 60.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    canvas::setColour(cr, gold.withOpacity(0.15));
    // Filling with preserve keeps the path, so the stroke below follows the same outline.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, gold.withOpacity(0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  pill->box().pack_start(*styledLabel(text, {12, weight, Color(kAchGold)}), Gtk::PACK_SHRINK);
  return pill;
}

// The gold line over the list: the count of unlocks and the XP they brought.
Gtk::Widget* achSummary(const std::string& count, int64_t xp, Gtk::Label** countOut = nullptr,
                        Gtk::Label** xpOut = nullptr) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  s->set_name("achievements-summary");
  s->setPadding(EdgeInsets::symmetric(14, 10));
  s->setPainter([](cairo_t* cr, double w, double h) {
    const Color gold(kAchGold);
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, gold.withOpacity(0.08));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, gold.withOpacity(0.2));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  s->box().pack_start(*Gtk::make_managed<GlyphIcon>(kAchTrophyIcon, 18, Color(kAchGold)),
                      Gtk::PACK_SHRINK);
  auto* c = styledLabel(count, {13, 600, palette::kWhite});
  // The count takes the free width and is cut with an ellipsis, so a narrow window shortens it and
  // leaves the XP whole.
  c->set_ellipsize(Pango::ELLIPSIZE_END);
  c->set_xalign(0);
  s->box().pack_start(*c, Gtk::PACK_EXPAND_WIDGET);
  auto* x = styledLabel(fmt::format("+{} XP", xp), {13, 700, Color(kAchGold)});
  s->box().pack_end(*x, Gtk::PACK_SHRINK);
  // The out pointers let a caller keep the row and change its texts later. The own screen does so;
  // the public screen passes none and builds a new row each time. The labels belong to the row, so
  // the pointers hold only as long as it does.
  if (countOut) *countOut = c;
  if (xpOut) *xpOut = x;
  return s;
}

Gtk::Widget* achLoading() {
  auto* spinner = Gtk::make_managed<ArcSpinner>(36, 3, Color(kAchBrand));
  spinner->set_name("achievements-loading");
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  return spinner;
}

Gtk::Widget* achRefreshButton(const std::string& name, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->set_name(name);
  b->setPadding(EdgeInsets::all(8));
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(kAchRefreshIcon, 20, palette::kSecondaryText),
                      Gtk::PACK_SHRINK);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->set_margin_end(4);
  b->setHoverable(true);
  b->setOnTap(std::move(onTap));
  // The button has an icon and no text, so assistive technology needs this name.
  b->get_accessible()->set_name("Atualizar");
  OverlayHost::attachTooltip(*b, "Atualizar");
  return b;
}

// The alert, the message and "Tentar novamente".
Gtk::Widget* achErrorView(const std::string& text, Color iconColour, double textSize,
                          std::function<void()> retry) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->set_name("achievements-error");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<GlyphIcon>(kAchAlertIcon, 48, iconColour);
  icon->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* l = styledLabel(text, {textSize, 400, palette::kSecondaryText});
  l->set_halign(Gtk::ALIGN_CENTER);
  l->set_margin_top(12);
  box->pack_start(*l, Gtk::PACK_SHRINK);
  auto* retryButton = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  retryButton->set_name("achievements-retry");
  retryButton->set_halign(Gtk::ALIGN_CENTER);
  retryButton->set_margin_top(16);
  retryButton->setPadding(EdgeInsets::symmetric(12, 8));
  retryButton->setHoverable(true);
  // The highlight is painted only under the pointer, so the hover signal below has to ask for a
  // redraw; otherwise the change would not show until something else redrew the button.
  retryButton->setPainter([retryButton](cairo_t* cr, double w, double h) {
    if (!retryButton->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 8);
    canvas::setColour(cr, Color(kAchBrand).withOpacity(0.12));
    cairo_fill(cr);
  });
  retryButton->signalHover().connect([retryButton](bool) { retryButton->queue_draw(); });
  retryButton->box().pack_start(
      *Gtk::make_managed<GlyphIcon>(kAchRefreshIcon, 16, palette::kLightPurple), Gtk::PACK_SHRINK);
  retryButton->box().pack_start(*styledLabel("Tentar novamente", {14, 600, palette::kLightPurple}),
                                Gtk::PACK_SHRINK);
  retryButton->setOnTap(std::move(retry));
  box->pack_start(*retryButton, Gtk::PACK_SHRINK);
  return box;
}

}  // namespace

// ---- AchievementCardList -----------------------------------------------------------------

AchievementCardList::AchievementCardList(std::function<void(const Achievement&)> onTap,
                                         std::string emptyText, bool publicScreen,
                                         std::function<Task<void>()> refresh)
    : onTap_(std::move(onTap)), public_(publicScreen) {
  set_name("achievement-cards");
  // The list asks for the count, creates cards and fills them by index. All three go through
  // items_, grid_ and memory_ of this object, so whoever changes items_ or grid_ must call
  // reload() for the cards to follow.
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{[this] { return static_cast<int>(items_.size()); },
                    [] { return Gtk::make_managed<AchievementCard>(); },
                    [this](Gtk::Widget& row, int i) {
                      // The cast holds because the factory above creates nothing but
                      // AchievementCard; another row type there must change this line too.
                      auto& card = static_cast<AchievementCard&>(row);
                      const Achievement& a = items_.at(static_cast<size_t>(i));
                      // The tap handler captures the achievement by value. A reference into items_
                      // would dangle once setItems() replaces the vector.
                      card.show(
                          a,
                          [this, a] {
                            if (onTap_) onTap_(a);
                          },
                          &memory_);
                      // Both forms set height and padding, so a card filled again after a switch
                      // keeps nothing from the other form: 110 high in the grid, natural height
                      // (-1) in the single column.
                      card.set_size_request(-1, grid_ ? static_cast<int>(kAchTileHeight) : -1);
                      if (grid_)
                        card.setPadding(EdgeInsets::symmetric(14, 12));
                      else
                        card.setPadding(EdgeInsets::all(14));
                    }},
      kAchTileHeight);
  pull_ = Gtk::make_managed<PullToRefresh>(*list_, std::move(refresh), Color(kAchBrand));
  add(*pull_);
  auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  empty->set_name("achievements-empty");
  empty->set_halign(Gtk::ALIGN_CENTER);
  empty->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<GlyphIcon>(kAchTrophyIcon, 48, palette::kTertiaryText);
  icon->set_halign(Gtk::ALIGN_CENTER);
  empty->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* l = styledLabel(emptyText, {14, 400, palette::kTertiaryText});
  l->set_margin_top(12);
  empty->pack_start(*l, Gtk::PACK_SHRINK);
  empty->show_all();
  // The contents are shown first, because after this call show_all() skips the box. That way a
  // show_all() on the screen cannot bring up the empty text over a filled list; setItems() alone
  // decides on it.
  empty->set_no_show_all(true);
  empty->hide();
  add_overlay(*empty);
  // The box lies over the list, so pointer input must pass through it for the pull gesture beneath
  // to keep working on an empty list.
  set_overlay_pass_through(*empty, true);
  empty_ = empty;
  // Two triggers are needed: the window's width picks list or grid, while the width allocated to
  // this widget sets the number of columns and can change on its own.
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] { scheduleRelayout(); });
  signal_size_allocate().connect([this](Gtk::Allocation&) { scheduleRelayout(); });
  relayout();
}

AchievementCardList::~AchievementCardList() {
  // The idle callback captures this and must not run after destruction.
  pendingLayout_.disconnect();
}

// Columns change outside the allocation pass that revealed the new width.
void AchievementCardList::scheduleRelayout() {
  // One pending callback is enough for a burst of size changes, since relayout() reads the widths
  // when it runs, not when it was scheduled.
  if (pendingLayout_.connected()) return;
  pendingLayout_ = Glib::signal_idle().connect(
      [this] {
        relayout();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void AchievementCardList::relayout() {
  const Responsive r = responsiveFor(*this);
  const double window = r.width();
  // The public screen's narrow form follows the phone width, the own screen's the same 600.
  const bool grid = window >= 600;
  // Before the first allocation the width may be no more than a pixel; the lower bounds here and
  // on inner keep the column arithmetic positive.
  const double width = std::max(1, get_allocated_width());
  int columns = 1;
  if (grid) {
    const double side = public_ ? 40 * r.scaleFactor() : 40;
    const double inner = std::max(1.0, width - 2 * side);
    // N tiles of 360 with N - 1 gaps of 12 cover the inner width once N reaches (inner + 12) /
    // 372, hence the added gap and the rounding up. On the own screen a width of 1200 leaves 1120
    // inside, 1132 / 372 is about 3.04, so there are 4 columns of 271 each.
    columns = std::max(
        1, static_cast<int>(std::ceil((inner + kAchTileGap) / (kAchTileMaxWidth + kAchTileGap))));
  }
  // Each allocation schedules a relayout, and changing the list can cause another allocation.
  // Stopping when nothing changed ends that cycle.
  if (grid == grid_ && columns == columns_) return;
  const bool gridChanged = grid != grid_;
  grid_ = grid;
  columns_ = columns;
  if (grid) {
    const double side = public_ ? 40 * r.scaleFactor() : 40;
    list_->setColumns(columns, kAchTileGap);
    list_->setLineGap(kAchTileGap);
    list_->setPadding({0, 40, side});
  } else {
    list_->setColumns(1, 0);
    list_->setLineGap(8);
    list_->setPadding({0, 40, 16});
  }
  // Height and padding of a card are set when it is filled, so a change of form needs a reload; a
  // change in the number of columns alone does not.
  if (gridChanged) list_->reload();
}

// Takes over the whole list in the order given; filtering and sorting are the caller's work.
// items_ has to be replaced before reload(), which reads it through the model.
void AchievementCardList::setItems(std::vector<Achievement> items) {
  items_ = std::move(items);
  empty_->set_visible(items_.empty());
  list_->reload();
}

// ---- AchievementsScreen ------------------------------------------------------------------

AchievementsScreen::AchievementsScreen(Deps deps)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), deps_(std::move(deps)) {
  set_name("achievements-screen");
  set_app_paintable(true);
  // Created first, because the filter chips below read its starting filter and their callbacks use
  // it.
  controller_ = std::make_unique<AchievementController>(deps_.fetch);
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  buildAppBar();

  summarySlot_.set_margin_start(16);
  summarySlot_.set_margin_end(16);
  summarySlot_.set_margin_top(8);
  // The row is built once with placeholder values; onChanged() writes the real ones through the
  // two label pointers.
  summarySlot_.pack_start(*achSummary("", 0, &summaryCount_, &summaryXp_), Gtk::PACK_SHRINK);
  summarySlot_.show_all();
  // Keeps later show_all() calls from bringing the row back while there is no XP to show. It was
  // already made visible above, so it is hidden explicitly after the screen's own show_all().
  summarySlot_.set_no_show_all(true);
  content_.pack_start(summarySlot_, Gtk::PACK_SHRINK);
  // A tap on a chip only informs the controller; the selected chip is set in onChanged() from the
  // controller's filter, so the two cannot drift apart.
  filter_ = Gtk::make_managed<AchievementCategoryFilter>(
      controller_->filter(), [this](AchievementCategory c) { controller_->setFilter(c); });
  filter_->set_margin_top(12);
  filter_->set_margin_bottom(16);
  content_.pack_start(*filter_, Gtk::PACK_SHRINK);
  // The last argument of showEmblemDetail is true for a locked achievement, so the detail can tell
  // the two cases apart.
  cards_ = Gtk::make_managed<AchievementCardList>(
      [this](const Achievement& a) { showEmblemDetail(*this, a, !a.isUnlocked); },
      "Nenhuma conquista nessa categoria.", false, [this] { return refresh(); });
  pull_ = &cards_->pull();
  content_.pack_start(*cards_, Gtk::PACK_EXPAND_WIDGET);

  stack_.add(*achLoading(), "loading");
  stack_.add(*achErrorView(AchievementController::kLoadError, palette::kErrorRed, 14,
                           [this] { spawn(controller_->load()); }),
             "error");
  stack_.add(content_, "content");
  pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  summarySlot_.hide();

  // Listening starts after all widgets exist, since onChanged() uses the filter, the cards and the
  // stack without null checks.
  controllerWatch_ = controller_->addListener([this] { onChanged(); });
  AchievementNotifier* queue = deps_.notifier ? deps_.notifier : &AchievementNotifier::instance();
  // A toast's push and its pop both reload, so the newest unlock shows at once.
  queueWatch_ = queue->addListener([this] { spawn(controller_->load(true)); });
  // Brings the widgets in line with the controller's present state before the first load is
  // started.
  onChanged();
  spawn(controller_->load());
}

AchievementsScreen::~AchievementsScreen() {
  // The idle callback and both listeners capture this, so they go first; the controller is
  // disposed of last, when no notification can reach onChanged() any more.
  pendingBar_.disconnect();
  queueWatch_.reset();
  controllerWatch_.reset();
  controller_->dispose();
}

Task<void> AchievementsScreen::refresh() {
  // The controller outlives nothing: it goes with the screen, and load checks its own flag.
  co_await controller_->load(true);
}

bool AchievementsScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The background must be painted before the base class draws the children, or it would cover
  // them.
  achPaintPage(cr, *this);
  return Gtk::Box::on_draw(cr);
}

void AchievementsScreen::buildAppBar() {
  // get_children() returns its own vector, so deleting the widgets does not disturb the loop. The
  // old bar may hold the button whose tap led here, which is why changes go through
  // scheduleAppBar().
  for (auto* child : appBarSlot_.get_children()) delete child;
  CustomAppBarConfig bar;
  bar.title = "Conquistas";
  bar.router = deps_.router;
  bar.featureIcon = kAchTrophyIcon;
  bar.featureColor = Color(kAchGold);
  // The builders below capture copies, so each bar keeps the text it was made with even after
  // onChanged() stores a new one.
  const bool pill = pillShown_;
  const std::string pillText = pillText_;
  bar.titleWidget = [pill, pillText]() -> Gtk::Widget* {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->pack_start(*styledLabel("Conquistas", {18, 700, palette::kWhite}), Gtk::PACK_SHRINK);
    if (pill) row->pack_start(*achCountPill(pillText, 600), Gtk::PACK_SHRINK);
    return row;
  };
  // The wide feature bar writes its own title: the pill follows it there.
  if (pill)
    bar.desktopTrailing = [pillText]() -> Gtk::Widget* { return achCountPill(pillText, 600); };
  // The refresh is given twice, as a ready button for the compact bar and as a described action
  // for the desktop bar; both end in refresh().
  bar.actions.push_back(
      [this]() { return achRefreshButton("achievements-refresh", [this] { spawn(refresh()); }); });
  DesktopAppBarAction update;
  update.icon = kAchRefreshIcon;
  update.label = "Atualizar";
  update.onTap = [this] { spawn(refresh()); };
  bar.desktopActions = std::vector<DesktopAppBarAction>{update};
  appBar_ = Gtk::make_managed<CustomAppBar>(bar);
  appBarSlot_.pack_start(*appBar_, Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

void AchievementsScreen::scheduleAppBar() {
  // Several changes before the idle callback lead to one rebuild, which uses the latest pillShown_
  // and pillText_.
  if (pendingBar_.connected()) return;
  pendingBar_ = Glib::signal_idle().connect(
      [this] {
        buildAppBar();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

// Copies the controller's state into the widgets. Loading is checked before error and error before
// content, and the first two return early, so the cards keep their former items until a load
// succeeds.
void AchievementsScreen::onChanged() {
  const auto& c = *controller_;
  const bool pill = !c.loading() && c.totalCount() > 0;
  const std::string pillText =
      std::to_string(c.unlockedCount()) + "/" + std::to_string(c.totalCount());
  // A new text matters only while the pill is visible. With 3 of 40 unlocked, going to "4/40"
  // rebuilds the bar; the same change while loading does not, and the pill's return then brings
  // the current text.
  if (pill != pillShown_ || (pill && pillText != pillText_)) {
    pillShown_ = pill;
    pillText_ = pillText;
    scheduleAppBar();
  }
  filter_->setSelected(c.filter());
  if (c.loading()) {
    stack_.set_visible_child("loading");
    return;
  }
  if (c.error()) {
    stack_.set_visible_child("error");
    return;
  }
  const int64_t xp = c.totalXpEarned();
  // The summary depends on earned XP, not on the number of unlocks: unlocks that brought 0 XP
  // leave it hidden.
  if (xp > 0) {
    summaryCount_->set_text(std::to_string(c.unlockedCount()) + " conquistas desbloqueadas");
    summaryXp_->set_text("+" + std::to_string(xp) + " XP");
    summarySlot_.show();
  } else {
    summarySlot_.hide();
  }
  // The cards are filled before the page is switched, so the old list is not shown under the new
  // state.
  cards_->setItems(c.filteredSorted());
  stack_.set_visible_child("content");
  pull_->setRefreshing(false);
}

// ---- PublicAchievementsScreen ------------------------------------------------------------

PublicAchievementsScreen::PublicAchievementsScreen(std::string username, Router* router,
                                                   Fetch fetch)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      username_(std::move(username)),
      router_(router),
      fetch_(std::move(fetch)) {
  set_name("public-achievements-screen");
  set_app_paintable(true);
  // A fetch passed in replaces the shared service; without one, the service's public request is
  // used.
  if (!fetch_)
    fetch_ = [](std::string u) {
      return AchievementService::instance().fetchPublicAchievementsChecked(std::move(u));
    };
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  buildAppBar();

  summarySlot_.set_margin_start(16);
  summarySlot_.set_margin_end(16);
  summarySlot_.set_margin_top(12);
  summarySlot_.set_margin_bottom(12);
  content_.pack_start(summarySlot_, Gtk::PACK_SHRINK);
  // An empty result never reaches this list: rebuild() sends it to the screen's own empty page
  // before setItems().
  cards_ = Gtk::make_managed<AchievementCardList>(
      [this](const Achievement& a) { showEmblemDetail(*this, a); }, "", true,
      [this] { return load(); });
  pull_ = &cards_->pull();
  content_.pack_start(*cards_, Gtk::PACK_EXPAND_WIDGET);

  auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  empty->set_name("public-achievements-empty");
  empty->set_halign(Gtk::ALIGN_CENTER);
  empty->set_valign(Gtk::ALIGN_CENTER);
  empty->set_margin_start(32);
  empty->set_margin_end(32);
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(80, 80);
  circle->set_halign(Gtk::ALIGN_CENTER);
  circle->setPainter([](cairo_t* cr, double w, double h) {
    // The radius is half a pixel short of the edge to leave room for the stroke: at 80 by 80 it is
    // 39.5, and the line ends at 40.
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5, 0, 2 * G_PI);
    canvas::setColour(cr, palette::kSurface);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, palette::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* trophy = Gtk::make_managed<GlyphIcon>(kAchTrophyIcon, 36, palette::kTertiaryText);
  trophy->set_halign(Gtk::ALIGN_CENTER);
  trophy->set_valign(Gtk::ALIGN_CENTER);
  circle->box().pack_start(*trophy, Gtk::PACK_EXPAND_WIDGET);
  empty->pack_start(*circle, Gtk::PACK_SHRINK);
  auto* title = styledLabel("Nenhuma conquista pública", {16, 600, palette::kWhite});
  title->set_margin_top(20);
  empty->pack_start(*title, Gtk::PACK_SHRINK);
  LabelStyle msg{13, 400, palette::kTertiaryText};
  msg.lineHeight = 1.5;
  msg.wrap = true;
  msg.xalign = 0.5f;
  auto* text = styledLabel(
      "@" + username_ + " ainda não desbloqueou conquistas\nou as mantém privadas.", msg);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_margin_top(8);
  empty->pack_start(*text, Gtk::PACK_SHRINK);

  stack_.add(*achLoading(), "loading");
  // Stays empty until a load fails; rebuild() then puts a new error view in it.
  stack_.add(errorSlot_, "error");
  stack_.add(*empty, "empty");
  stack_.add(content_, "content");
  pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  rebuild();
  spawn(load());
}

PublicAchievementsScreen::~PublicAchievementsScreen() {
  pendingBar_.disconnect();
  // Turns false the observer held by a load() that is still waiting, which then ends without using
  // the screen.
  lifetime_.invalidate();
}

// The bar is rebuilt after the handler that changed it (its own refresh button may be the one
// being clicked).
void PublicAchievementsScreen::scheduleAppBar() {
  if (pendingBar_.connected()) return;
  pendingBar_ = Glib::signal_idle().connect(
      [this] {
        buildAppBar();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

bool PublicAchievementsScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  achPaintPage(cr, *this);
  return Gtk::Box::on_draw(cr);
}

// Fetches the list and shows the result; the first load, the retry button and the pull gesture all
// come here. The loading state is shown before the wait and replaced after it, on success and on
// failure alike.
Task<void> PublicAchievementsScreen::load() {
  auto alive = lifetime_.observer();
  if (!alive) co_return;
  loading_ = true;
  error_.reset();
  rebuild();
  // A copy in the coroutine's own frame: the screen, and fetch_ with it, may be destroyed while
  // the request is still running.
  Fetch fetch = fetch_;
  std::optional<std::vector<Achievement>> list;
  // The failure is only noted in the handler, because error_ is a member and may be written only
  // after the check that the screen still exists.
  bool failed = false;
  try {
    list = co_await fetch(username_);
  } catch (const std::exception&) {
    failed = true;
  }
  // No member may be used between the wait and this check, since the screen can be closed in the
  // meantime.
  if (!alive) co_return;
  // A failure leaves the former list_ in place; rebuild() looks at error_ first, so the error page
  // is shown all the same.
  if (failed)
    error_ = AchievementController::kLoadError;
  else
    list_ = std::move(list);
  loading_ = false;
  rebuild();
}

void PublicAchievementsScreen::buildAppBar() {
  for (auto* child : appBarSlot_.get_children()) delete child;
  CustomAppBarConfig bar;
  bar.title = "Conquistas de @" + username_;
  bar.router = router_;
  bar.featureIcon = kAchTrophyIcon;
  bar.featureColor = Color(kAchGold);
  // The size of the list stands for the number of unlocks, as in the summary, so the pill shows
  // one number rather than a fraction. It is captured by value and stays with this bar.
  const size_t n = list_ ? list_->size() : 0;
  if (!loading_ && n > 0) {
    bar.actions.push_back([n]() {
      auto* pill = achCountPill(std::to_string(n), 700);
      pill->set_margin_end(16);
      return pill;
    });
  }
  appBar_ = Gtk::make_managed<CustomAppBar>(bar);
  appBarSlot_.pack_start(*appBar_, Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

// Picks the page from loading_, then error_, then the list, in that order, because an older list
// may still be held during a reload or after a failure. The bar is scheduled before the early
// returns so that it follows every state.
void PublicAchievementsScreen::rebuild() {
  scheduleAppBar();
  if (loading_) {
    stack_.set_visible_child("loading");
    return;
  }
  if (error_) {
    for (auto* child : errorSlot_.get_children()) delete child;
    errorSlot_.pack_start(
        *achErrorView(*error_, palette::kTertiaryText, 14, [this] { spawn(load()); }),
        Gtk::PACK_EXPAND_WIDGET);
    errorSlot_.show_all();
    stack_.set_visible_child("error");
    return;
  }
  // No list and an empty list lead to the same page, whose text leaves open whether there are no
  // unlocks or they are private.
  if (!list_ || list_->empty()) {
    stack_.set_visible_child("empty");
    return;
  }
  int64_t xp = 0;
  // Adds up the XP granted, not the reward on offer: grants of 50, 0 and 100 give "+150 XP".
  for (const auto& a : *list_) xp += a.xpGranted;
  for (auto* child : summarySlot_.get_children()) delete child;
  summarySlot_.pack_start(
      *achSummary(achievementCountPhrase(static_cast<int64_t>(list_->size())), xp),
      Gtk::PACK_SHRINK);
  summarySlot_.show_all();
  // Passes a copy, because list_ is still needed for the bar's count. The fetched order is kept;
  // unlike on the own screen, nothing is sorted or filtered here.
  cards_->setItems(*list_);
  stack_.set_visible_child("content");
  pull_->setRefreshing(false);
}

// Registers one builder per route, and each call creates a new screen. The public route takes the
// user name from the path, so "/profile/ana/conquistas" opens the page of "ana". The own screen
// gets neither a fetch nor a notifier here and so listens to the shared notifier.
void addAchievementScreens(ScreenBuilders& screens) {
  screens["/achievements"] = [](const RouteState&) -> std::shared_ptr<RoutePage> {
    AchievementsScreen::Deps deps;
    deps.router = &appRouter();
    return std::make_shared<WidgetPage>(Gtk::make_managed<AchievementsScreen>(deps));
  };
  screens["/profile/:username/conquistas"] =
      [](const RouteState& state) -> std::shared_ptr<RoutePage> {
    return std::make_shared<WidgetPage>(
        Gtk::make_managed<PublicAchievementsScreen>(state.param("username"), &appRouter()));
  };
}

}  // namespace pexaro
