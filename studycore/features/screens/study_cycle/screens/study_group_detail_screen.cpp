/*
 * Shows one group of the study cycle, looked up by id in the state of a cycle controller that the
 * screen owns, and runs the edits that start from it. A notice from either controller queues one
 * rebuild before the next frame; it renews the app bar when its content changed, picks a body from
 * the load state, the group and the width, and refills summary and structure in place while the
 * shape stays. Operations are coroutines started through operate(), which queues a redraw when
 * they end. They hold their group, subject or topic by value, and test a lifetime observer after a
 * wait before touching the screen again.
 */
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/group/group_detail_panels.h"
#include "features/screens/study_cycle/group/group_structure_list.h"
#include "features/screens/study_cycle/group/group_summary_cards.h"
#include "features/screens/study_cycle/group/group_topic_ops.h"
#include "features/screens/study_cycle/home/cycle_alert_cards.h"
#include "features/screens/study_cycle/home/cycle_block_flows.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/home/cycle_edit_sheets.h"
#include "features/screens/study_cycle/home/cycle_home_texts.h"
#include "features/screens/study_cycle/home/cycle_priority_card.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/screens/cycle_screen_dialogs.h"
#include "features/screens/study_cycle/screens/cycle_screen_rules.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/sharing/export_group_sheet.h"
#include "features/screens/study_cycle/sheets/bulk_topic_sheet.h"
#include "features/screens/study_cycle/sheets/commitment_sheet.h"
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"
#include "features/screens/study_cycle/sheets/distribution_panel.h"
#include "features/screens/study_cycle/sheets/exam_event_sheet.h"
#include "features/screens/study_cycle/sheets/group_form_sheet.h"
#include "features/screens/study_cycle/sheets/node_form_sheet.h"
#include "features/screens/study_cycle/sheets/reorder_nodes_sheet.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/window_editor_sheet.h"
#include "features/screens/study_cycle/widgets/library/library_publish_sheet.h"

namespace pexaro {

namespace {

// Takes the place of the group's own colour in the app bar and the tab indicator while no group is
// found.
constexpr Color kGsDefault{palette::kBrandPurple};
constexpr Color kGsGrey{palette::kSecondaryText};
constexpr Color kGsMuted{palette::kTertiaryText};
constexpr Color kGsRed{palette::kErrorRed};
constexpr Color kGsAmber{palette::kWarning};
constexpr Color kGsWhite{palette::kWhite};
// These code points lie in Unicode's private use area, so they stand for the pictures named beside
// them only in the icon font that has them.
constexpr char32_t kGsIconTarget = 0xE180;   // target
constexpr char32_t kGsIconRefresh = 0xE145;  // refresh-cw
constexpr char32_t kGsIconClock = 0xE087;    // clock
constexpr char32_t kGsIconEdit = 0xE1F9;     // pencil
constexpr char32_t kGsIconMore = 0xE0B6;     // ellipsis
constexpr char32_t kGsIconDelete = 0xE18E;   // trash-2
constexpr char32_t kGsIconArchive = 0xE247;  // folder-open
constexpr char32_t kGsIconRestore = 0xE148;  // rotate-ccw
constexpr char32_t kGsIconChart = 0xE2A3;    // chart-column
constexpr char32_t kGsIconSearch = 0xE151;   // search
constexpr char32_t kGsIconOffline = 0xE08D;  // cloud-off
constexpr char32_t kGsIconExport = 0xE0B2;   // download

// Lets a task with a bool result go to operate(), which takes a Task<void>. The result is dropped,
// so a failure passed through here raises no message. The task is taken by value, which keeps it
// in this coroutine's frame until it has finished.
Task<void> gsDiscard(Task<bool> task) {
  co_await std::move(task);
}

char32_t gsMenuIcon(GroupMenuKey key) {
  switch (key) {
    case GroupMenuKey::progress:
      return kGsIconChart;
    case GroupMenuKey::archive:
      return kGsIconArchive;
    case GroupMenuKey::restore:
      return kGsIconRestore;
    case GroupMenuKey::delete_:
      return kGsIconDelete;
    case GroupMenuKey::export_:
      return kGsIconExport;
    default:
      return kGsIconChart;
  }
}

}  // namespace

// Both controllers must exist before the first rebuild(), which reads their loading flags. That
// rebuild runs before the screen has a size, so buildBody() works with an assumed width, and the
// real one arrives through on_size_allocate() or with the next rebuild.
StudyGroupDetailScreen::StudyGroupDetailScreen(Router* router, std::string groupId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), router_(router), groupId_(std::move(groupId)) {
  set_name("group-detail-screen");
  cycle_ = std::make_unique<StudyCycleController>();
  blocks_ = std::make_unique<StudyBlockController>();
  cycleSub_ = cycle_->addListener([this] { scheduleRebuild(); });
  blocksSub_ = blocks_->addListener([this] { scheduleRebuild(); });
  pack_start(appBarSlot_, Gtk::PACK_SHRINK);
  pack_start(bodySlot_, Gtk::PACK_EXPAND_WIDGET);
  rebuild();
  show_all();
  // Not waited for: until the answer comes, the menu works with the default libraryAccess_.
  // openMenu() reads the field at each opening, so the answer needs no rebuild.
  spawn(loadLibraryAccess());
}

// The answer goes into a local first and reaches the field only if the screen still exists,
// because the request may end after the screen has been destroyed.
Task<void> StudyGroupDetailScreen::loadLibraryAccess() {
  auto alive = lifetime_.observer();
  const LibraryAccess access = co_await StudyCycleService::instance().getLibraryAccess();
  if (alive) libraryAccess_ = access;
}

// The order matters. Subscriptions go first, so nothing the controllers announce while being
// disposed can queue a rebuild. Then the observers are invalidated, which tells waiting coroutines
// and queued callbacks to leave the screen alone. Only after that are the controllers disposed and
// freed.
StudyGroupDetailScreen::~StudyGroupDetailScreen() {
  cycleSub_.reset();
  blocksSub_.reset();
  lifetime_.invalidate();
  blocks_->dispose();
  cycle_->dispose();
  blocks_.reset();
  cycle_.reset();
}

// Null without a state and also when the state has no group of this id, so callers that must tell
// the two apart look at the state first. The pointer leads into the current state, which a reload
// can replace: use it at once, or copy the group before a wait.
const StudyCycleGroup* StudyGroupDetailScreen::group() const {
  const auto& state = cycle_->state();
  return state ? state->groupById(groupId_) : nullptr;
}

// The fill has to come before the parent's on_draw(), which draws the children; after it, the
// background would cover them.
bool StudyGroupDetailScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  canvas::setColour(cr->cobj(), AppTheme::theme().scaffoldBackground);
  cr->paint();
  return Gtk::Box::on_draw(cr);
}

// Nothing is rebuilt or resized inside the allocation itself: a size request changed here would
// ask for a new layout while this one is still running. Both kinds of work wait for the next
// frame.
void StudyGroupDetailScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const double w = allocation.get_width();
  // builtWidth_ is the width the body was last made or sized for. In the wide shape sizeColumns()
  // updates it, so the allocation that follows its own size request ends here instead of starting
  // another round.
  if (std::abs(w - builtWidth_) < 0.5) return;
  // The spinner and the message views centre themselves and need no help with a new width.
  // buildBody() reads the width afresh when content replaces them.
  if (body_ != Body::narrow && body_ != Body::wide) return;
  const bool wide = groupDetailIsWide(sectionWidth(w));
  const bool wasWide = body_ == Body::wide;
  // The section's margins change at 900 and the columns at 1100: both need the shape again.
  if (wide != wasWide || (w > 900) != (builtWidth_ > 900)) {
    scheduleRebuild();
    return;
  }
  // By the next frame the screen may be gone, so the callback asks the observer before it uses the
  // screen.
  beforeNextFrame([alive = lifetime_.observer(), this] {
    if (alive) sizeColumns();
  });
}

// The width left for content, matching what buildShape() sets up: 64 is its two side margins of
// 32, and 1560 is its limit of 1624 less those margins. So 900 gives 900, 901 gives 837, 1280
// gives 1216, and 1700 gives 1560, not 1636. Change the numbers in both places together.
double StudyGroupDetailScreen::sectionWidth(double width) const {
  const double inner = width > 900 ? width - 64 : width;
  return width > 900 ? std::min(inner, 1560.0) : inner;
}

// The observer is taken before the wait, because afterwards `this` may point at a destroyed
// screen. The redraw follows whatever the outcome was, since the operation reports its own
// failures.
Task<void> StudyGroupDetailScreen::thenRedraw(Task<void> op) {
  auto alive = lifetime_.observer();
  co_await std::move(op);
  // A write's end clears the busy flag without a notice of its own: the controls it disabled
  // come back now.
  if (alive) scheduleRebuild();
}

// Returns at once while the operation runs on, beyond the tap that started it. The coroutines
// passed in therefore take their arguments by value; a reference into the state would not last
// across a reload.
void StudyGroupDetailScreen::operate(Task<void> op) {
  spawn(thenRedraw(std::move(op)));
}

// However many notices come within a frame, they end in one rebuild. Waiting for the next frame
// also lets a tap handler return before the rebuild deletes the widget it belongs to.
void StudyGroupDetailScreen::scheduleRebuild() {
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  beforeNextFrame([alive = lifetime_.observer(), this] {
    if (!alive) return;
    // Cleared before rebuild() and not after it, so that a notice raised during the rebuild can
    // queue the next one.
    rebuildQueued_ = false;
    rebuild();
  });
}

void StudyGroupDetailScreen::rebuild() {
  const StudyCycleGroup* g = group();
  // Deleted from here: the screen is about to leave, not to say the group is missing.
  if (!g && leaving_) return;
  buildAppBar(g);
  buildBody(g);
}

// A screen opened straight from its location has nothing beneath it to pop to, so it goes to the
// cycle's own route instead.
void StudyGroupDetailScreen::goBack() {
  if (!router_) return;
  if (router_->canPop())
    router_->pop();
  else
    router_->go("/ciclo-de-estudos");
}

// ---- app bar

void StudyGroupDetailScreen::buildAppBar(const StudyCycleGroup* g) {
  // A cycle reload that still has its old state does not count as refreshing, while a load of the
  // blocks does each time.
  const bool refreshing = (cycle_->loading() && !cycle_->state()) || blocks_->loading();
  // Made again only when what it shows changes: a menu open from it stays open across reloads.
  const std::string key =
      g ? g->label + "\n" + g->iconName + "\n" + g->colorHex + "\n" + (refreshing ? "1" : "0")
        : std::string("-");
  // The second test covers a slot with no bar in it yet. The key of a found group contains line
  // breaks, so it can never equal the "-" used when there is none.
  if (key == barKey_ && !appBarSlot_.get_children().empty()) return;
  barKey_ = key;
  // get_children() returns a list of its own, so taking children out does not disturb the walk.
  for (Gtk::Widget* child : appBarSlot_.get_children()) {
    appBarSlot_.remove(*child);
    delete child;
  }
  CustomAppBarConfig bar;
  bar.title = g ? g->label : "Grupo";
  bar.router = router_;
  bar.showBackButton = true;
  bar.showAiButton = true;
  bar.featureIcon = g ? cycle::groupIconGlyph(g->iconName) : kGsIconTarget;
  bar.featureColor = g ? parseHexColor(g->colorHex) : kGsDefault;
  if (g) {
    // The bar's callbacks capture the screen and no group. editGroup() and openMenu() look the
    // group up when tapped, so a bar kept across several reloads still acts on the current data.
    bar.actions.push_back([this] {
      return cycle::screenIconButton("group-edit", kGsIconEdit, "Editar grupo",
                                     [this](Gtk::Widget&) { operate(editGroup()); });
    });
    bar.actions.push_back([this] {
      return cycle::screenIconButton("group-menu", kGsIconMore, "Mais opções",
                                     [this](Gtk::Widget& a) { openMenu(a); });
    });
    std::vector<DesktopAppBarAction> desk;
    DesktopAppBarAction refresh{kGsIconRefresh, "Atualizar", [this] { operate(reload()); }};
    // This flag is part of the bar's key as well; otherwise the kept bar would go on showing the
    // button as it was before the load began or ended.
    refresh.busy = refreshing;
    desk.push_back(refresh);
    desk.push_back({kGsIconClock, "Horários", [this] { operate(openWindows()); }});
    desk.push_back({kGsIconEdit, "Editar grupo", [this] { operate(editGroup()); }});
    bar.desktopActions = desk;
    bar.desktopTrailing = [this] {
      return cycle::screenIconButton("group-desktop-menu", kGsIconMore, "Mais opções",
                                     [this](Gtk::Widget& a) { openMenu(a); });
    };
  } else {
    bar.desktopActions = std::vector<DesktopAppBarAction>{};
  }
  appBarSlot_.pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  appBarSlot_.show_all();
}

void StudyGroupDetailScreen::openMenu(Gtk::Widget& anchor) {
  const StudyCycleGroup* g = group();
  if (!g) return;
  // The entries act on this copy, because a reload may replace the state while the menu is open.
  const StudyCycleGroup copy = *g;
  // Progress comes with the cycle's dashboard.
  const bool dashboard = StudyCycleScreen::dashboardExists(router_, groupProgressLocation(copy.id));
  std::vector<OverlayHost::MenuItem> items;
  for (const GroupMenuEntry& e :
       groupMenu(copy, true, libraryAccess_.uploadsEnabled, libraryAccess_.canPublish)) {
    if (e.key == GroupMenuKey::progress && !dashboard) continue;
    OverlayHost::MenuItem item{
        e.label, [this, key = e.key, copy] { onMenu(key, copy); }, gsMenuIcon(e.key), false, {},
        true};
    // "Reativar grupo" green, "Excluir grupo" red; the rest in the menu's own colour.
    if (e.key == GroupMenuKey::restore || e.key == GroupMenuKey::delete_) item.color = e.colour;
    items.push_back(std::move(item));
  }
  OverlayHost::showMenu(anchor, items, MenuOptions{0, false, 48});
}

// g belongs to the tapped entry's callback and need not outlive this call. The operations receive
// copies of it.
void StudyGroupDetailScreen::onMenu(GroupMenuKey key, const StudyCycleGroup& g) {
  switch (key) {
    case GroupMenuKey::progress:
      if (router_) router_->push(groupProgressLocation(g.id));
      break;
    case GroupMenuKey::archive:
      operate(archiveGroup(g));
      break;
    case GroupMenuKey::restore:
      operate(restoreGroup(g));
      break;
    case GroupMenuKey::delete_:
      operate(deleteGroup(g));
      break;
    case GroupMenuKey::export_:
      // Shown without operate(), as the publish sheet is, so closing either one brings no redraw
      // by itself.
      ExportGroupSheet::show(*this, *cycle_, g);
      break;
    case GroupMenuKey::publish:
      LibraryPublishSheet::show(*this, libraryAccess_, *cycle_, g);
      break;
  }
}

// ---- body

Gtk::Widget* StudyGroupDetailScreen::statusView(Body body) {
  // buildBody() calls this for three bodies: loading, failed and not found. Whatever is neither
  // loading nor failed gets the not-found texts. The two messages offer different ways out: a
  // failed load can be tried again, a missing group only leads back.
  if (body == Body::loading) {
    auto* spinner = Gtk::make_managed<ArcSpinner>(32, 3, palette::kAccentGold);
    spinner->set_name("group-loading");
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    return spinner;
  }
  const bool failed = body == Body::failed;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  box->set_name(failed ? "group-load-failed" : "group-not-found");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  // The screen's width less 48, held between 240 and 420: a width of 360 gives 312, 600 gives 420,
  // and a screen not laid out yet, whose width is 1, gives 240.
  box->set_size_request(std::min(420, std::max(240, get_allocated_width() - 48)), -1);
  auto* icon = Gtk::make_managed<GlyphIcon>(failed ? kGsIconOffline : kGsIconSearch, 56, kGsMuted);
  icon->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* title = cycle::screenLabel(
      failed ? "Não deu para carregar seu ciclo" : "Grupo não encontrado", 18, 700, kGsWhite);
  title->set_justify(Gtk::JUSTIFY_CENTER);
  title->set_xalign(0.5);
  box->pack_start(*title, Gtk::PACK_SHRINK);
  auto* text = cycle::screenLabel(failed ? "Verifique sua conexão e tente de novo."
                                         : "Ele pode ter sido excluído em outro dispositivo.",
                                  14, 400, kGsGrey);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_xalign(0.5);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  Surface* button =
      failed ? kitButton("Tentar de novo", KitButtonKind::outlined, [this] { operate(reload()); })
             : kitButton("Voltar ao ciclo", KitButtonKind::outlined, [this] { goBack(); });
  button->set_name(failed ? "group-retry" : "group-back");
  button->set_halign(Gtk::ALIGN_CENTER);
  button->set_margin_top(8);
  box->pack_start(*button, Gtk::PACK_SHRINK);
  return box;
}

// Chooses the body and makes its widgets only when the shape changes; otherwise it refills the
// ones that stand. g may be null here, but never in the narrow and wide branches, which are
// reached only after the test for a missing group.
void StudyGroupDetailScreen::buildBody(const StudyCycleGroup* g) {
  // GTK reports a width of 1 before the first layout, so 600 is assumed until there is a real one.
  const double width = get_allocated_width() > 1 ? get_allocated_width() : 600;
  Body next = Body::narrow;
  // The state is tested before the group because group() is null without a state too. The other
  // way round, each first load would show the not-found view.
  if (!cycle_->state())
    // A load that failed offers its retry; it is no proof that the group is gone.
    next = cycle_->loading() ? Body::loading : Body::failed;
  else if (!g)
    next = Body::notFound;
  else if (groupDetailIsWide(sectionWidth(width)))
    next = Body::wide;
  // The same body is not enough to keep the widgets: margins and the width limit are built into
  // the shape and change at 900. Going from 850 to 950 stays narrow yet needs new widgets. The
  // loading and message views never count as the same shape, so they are made anew each time.
  const bool sameShape = next == body_ && (next == Body::narrow || next == Body::wide) &&
                         (width > 900) == (builtWidth_ > 900);
  // Written only now, because the comparison above needs the width of the previous build.
  builtWidth_ = width;
  if (!sameShape) {
    for (Gtk::Widget* child : bodySlot_.get_children()) {
      bodySlot_.remove(*child);
      delete child;
    }
    // These point at widgets that were just deleted. selectTab() and sizeColumns() take a null as
    // a sign that their part is not in the current shape.
    summaryScroll_ = nullptr;
    summaryColumn_ = nullptr;
    structure_ = nullptr;
    columns_ = nullptr;
    stack_ = nullptr;
    tabs_[0] = tabs_[1] = nullptr;
    // Set before anything is filled: fillSummary() takes its margins from body_, and sizeColumns()
    // does nothing unless it says wide.
    body_ = next;
    if (next == Body::narrow || next == Body::wide) {
      buildShape(next, *g);
    } else {
      bodySlot_.pack_start(*statusView(next), Gtk::PACK_EXPAND_WIDGET);
      bodySlot_.show_all();
      return;
    }
  }
  if (next != Body::narrow && next != Body::wide) return;
  fillSummary(*g);
  fillStructure(*g);
  // selectTab() also writes the tab labels, and the second one depends on the group, so it runs at
  // each refill and not only on a tap.
  if (stack_) selectTab(tab_);
  sizeColumns();
  // Once laid out, the columns take their share of the row they really got.
  if (next == Body::wide)
    afterLayout([alive = lifetime_.observer(), this] {
      if (!alive) return;
      sizeColumns();
    });
}

// Builds the frame only: scrollers, columns or tabs, and the structure's callbacks. The content
// comes from fillSummary() and fillStructure(), which buildBody() calls next and again at later
// refills. g serves here for the colour alone.
void StudyGroupDetailScreen::buildShape(Body shape, const StudyCycleGroup& g) {
  const double width = builtWidth_;
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  section->set_name("group-section");
  if (width > 900) {
    section->set_margin_start(32);
    section->set_margin_end(32);
    section->set_margin_top(24);
    section->set_margin_bottom(24);
  }
  // Content of at most 1560 on very wide windows, centred.
  auto* limit = Gtk::make_managed<ResponsiveSection>(*section, width > 900 ? 1624 : 1e6);
  bodySlot_.pack_start(*limit, Gtk::PACK_EXPAND_WIDGET);

  // These callbacks last as long as the shape, which can span many reloads. Those that need the
  // group therefore ask group() at the tap, and do nothing if it has gone by then.
  GroupStructureActions sa;
  sa.addSubject = [this] {
    if (const auto* g = group()) operate(addSubject(*g));
  };
  sa.reorderSubjects = [this] {
    if (const auto* g = group()) operate(reorderSubjects(*g));
  };
  sa.setFilter = [this](TopicFilter f) {
    filter_ = f;
    scheduleRebuild();
  };
  sa.toggleCollapse = [this](const std::string& id) {
    // erase() returns how many ids it removed. 0 means the subject was open, so its id is
    // inserted; 1 means it was collapsed and has just been opened.
    if (!collapsed_.erase(id)) collapsed_.insert(id);
    scheduleRebuild();
  };
  sa.subjectAction = [this](const StudyCycleSubject& s, SubjectMenuAction a) {
    if (const auto* g = group()) operate(onSubjectAction(*g, s, a));
  };
  sa.raiseDifficulty = [this](const StudyCycleSubject& s) {
    if (const auto* g = group()) operate(raiseDifficulty(*g, s));
  };
  sa.dismissHint = [this](const StudyCycleSubject& s) {
    operate(gsDiscard(cycle_->dismissDifficultyHint(s.id)));
  };
  sa.study = [this](const StudyCycleSubject& s, const StudyCycleTopic& t) {
    if (const auto* g = group()) studyTopic(*g, s, t);
  };
  sa.topicAction = [this](const StudyCycleSubject& s, const StudyCycleTopic& t, TopicAction a) {
    if (const auto* g = group()) operate(onTopicAction(*g, s, t, a));
  };
  sa.toggleListItem = [this](const StudyCycleTopic& t, bool ticked) {
    operate(toggleListItem(t, ticked));
  };
  sa.openLink = [](const std::string& url) { spawn(openURL(url)); };
  structure_ = Gtk::make_managed<GroupStructureList>(std::move(sa));

  summaryScroll_ = cycle::screenScroller("group-summary");
  summaryColumn_ = nullptr;

  if (shape == Body::wide) {
    columns_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 20);
    columns_->set_name("group-columns");
    columns_->set_margin_start(16);
    columns_->set_margin_end(16);
    columns_->set_margin_top(12);
    // Each column keeps its own scroll; the summary's thumb always shows. The structure keeps
    // the overlay thumb: the lazily built list lays its rows out for a width that a classic
    // scrollbar would change under them.
    summaryScroll_->set_overlay_scrolling(false);
    structure_->setPadding({0, 40, 4});
    // The summary keeps its two fifths; only the structure takes what is left.
    summaryScroll_->set_hexpand(false);
    summaryScroll_->set_halign(Gtk::ALIGN_FILL);
    structure_->set_hexpand(true);
    columns_->pack_start(*summaryScroll_, Gtk::PACK_SHRINK);
    columns_->pack_start(*structure_, Gtk::PACK_EXPAND_WIDGET);
    section->pack_start(*columns_, Gtk::PACK_EXPAND_WIDGET);
    bodySlot_.show_all();
    return;
  }

  // The tabs: "Resumo" and "Conteúdos", each keeping its content and scroll.
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  bar->set_name("group-tabs");
  bar->set_homogeneous(true);
  // Index 0 is the summary and 1 the topics. tab_, tabs_ and the labels in selectTab() share this
  // numbering, and the coverage card's callback relies on it when it sets tab_ to 1.
  for (int i = 0; i < 2; ++i) {
    auto* tab = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    tab->set_name(i == 0 ? "group-tab-summary" : "group-tab-topics");
    tab->setPadding({8, 12, 8, 0});
    tab->setHoverable(true);
    tab->setCursorName("pointer");
    tab->setOnTap([this, i] { selectTab(i); });
    tabs_[i] = tab;
    bar->pack_start(*tab, true, true);
  }
  auto* barFrame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  barFrame->box().pack_start(*bar, Gtk::PACK_SHRINK);
  barFrame->setPainter([](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, h - 1, w, 1);
    canvas::setColour(cr, palette::kRaisedSurface);
    cairo_fill(cr);
  });
  section->pack_start(*barFrame, Gtk::PACK_SHRINK);

  stack_ = Gtk::make_managed<Gtk::Stack>();
  stack_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  const Color colour = parseHexColor(g.colorHex);
  // Only the tabbed shape has pull to refresh. reload() is handed over as a task instead of going
  // through operate(), so that the widget has something to wait for.
  auto* pullSummary = Gtk::make_managed<PullToRefresh>(
      *summaryScroll_, [this] { return reload(); }, colour);
  structure_->setPadding({8, 40, 16});
  auto* pullTopics = Gtk::make_managed<PullToRefresh>(
      *structure_, [this] { return reload(); }, colour);
  stack_->add(*pullSummary, "summary");
  stack_->add(*pullTopics, "topics");
  section->pack_start(*stack_, Gtk::PACK_EXPAND_WIDGET);
  bodySlot_.show_all();
}

// tab_ belongs to the screen, not to the stack. After a spell in the wide shape, buildBody()
// passes it in again and the same tab comes back.
void StudyGroupDetailScreen::selectTab(int tab) {
  tab_ = tab;
  if (!stack_) return;
  const StudyCycleGroup* g = group();
  const Color readable = AppTheme::readableOnDark(g ? parseHexColor(g->colorHex) : kGsDefault);
  const std::string labels[2] = {"Resumo", g ? topicsTabLabel(*g) : std::string("Conteúdos")};
  for (int i = 0; i < 2; ++i) {
    Surface* t = tabs_[i];
    if (!t) continue;
    // Only the inside of each tab is replaced. The tap that leads here is being handled by the
    // tab's own Surface, which must still exist when this returns.
    for (Gtk::Widget* child : t->box().get_children()) {
      t->box().remove(*child);
      delete child;
    }
    const bool on = i == tab;
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
    inner->set_halign(Gtk::ALIGN_CENTER);
    auto* label = cycle::screenLabel(labels[i], 14, on ? 700 : 500, on ? kGsWhite : kGsMuted);
    label->set_line_wrap(false);
    inner->pack_start(*label, Gtk::PACK_SHRINK);
    // The indicator: 3 high and as wide as the label.
    auto* indicator = Gtk::make_managed<Gtk::DrawingArea>();
    indicator->set_size_request(-1, 3);
    indicator->signal_draw().connect(
        [on, readable, indicator](const Cairo::RefPtr<Cairo::Context>& cr) {
          // The tab that is not selected keeps its 3 empty pixels, so both labels stay at the same
          // height.
          if (!on) return true;
          canvas::roundedRect(cr->cobj(), 0, 0, indicator->get_allocated_width(), 3, 1.5);
          canvas::setColour(cr->cobj(), readable);
          cairo_fill(cr->cobj());
          return true;
        });
    inner->pack_start(*indicator, Gtk::PACK_SHRINK);
    t->box().pack_start(*inner, Gtk::PACK_SHRINK);
    t->show_all();
  }
  stack_->set_visible_child(tab == 0 ? "summary" : "topics");
}

// Runs right after a build, after the layout that follows it, and when the width changes. In the
// narrow shape it returns at once.
void StudyGroupDetailScreen::sizeColumns() {
  if (body_ != Body::wide || !summaryScroll_) return;
  const double width = get_allocated_width() > 1 ? get_allocated_width() : builtWidth_;
  // Recorded so that on_size_allocate() takes this width as dealt with.
  builtWidth_ = width;
  // The row inside the section's 16 on each side, then the 20 between the columns: 2 to 3.
  const double row = columns_ && columns_->get_allocated_width() > 1
                         ? columns_->get_allocated_width()
                         : sectionWidth(width) - 32;
  // At a width of 1280 the section has 1216 and the row 1184. Less the gap of 20 that is 1164, and
  // two fifths of it, rounded down, are 465. The structure gets the other 699.
  const int summary = static_cast<int>(std::floor((row - 20) * 2 / 5));
  // Setting a size request asks for a new layout, and that comes back through on_size_allocate().
  // Skipping an unchanged value lets the exchange settle.
  if (summaryScroll_->property_width_request().get_value() != summary)
    summaryScroll_->set_size_request(summary, -1);
}

// Makes a whole new column at each refill and swaps it in at the end. What has to survive that,
// such as the filter, the tab and whether the distribution is unfolded, is kept in the screen's
// fields and not in the cards.
void StudyGroupDetailScreen::fillSummary(const StudyCycleGroup& g) {
  // Held by value, so the state, and pointers taken from it such as the exam event, last until the
  // cards are made even if the controller moves on to another.
  const auto state = cycle_->state();
  const auto round = blocks_->blocks();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("group-summary-column");
  column->set_margin_bottom(40);
  if (body_ == Body::wide) {
    column->set_margin_end(8);
  } else {
    column->set_margin_start(16);
    column->set_margin_end(16);
    column->set_margin_top(12);
  }
  // The gap goes above a card and only when another one precedes it, so cards that are left out
  // leave no double space.
  auto add = [column](Gtk::Widget* w, int gap) {
    if (!column->get_children().empty()) w->set_margin_top(gap);
    column->pack_start(*w, Gtk::PACK_SHRINK);
  };

  // 1. The hero.
  std::set<std::string> roundTopics;
  // Counts the topics of this group that the round touches, not its blocks: a topic with three
  // blocks counts once, and a block without a topic is left out. Without a loaded round the hero
  // gets 0.
  if (round)
    for (const StudyBlock& b : round->blocks)
      if (b.groupId == g.id && !b.topicId.empty()) roundTopics.insert(b.topicId);
  GroupHeroCallbacks hero;
  hero.openWindows = [this] { operate(openWindows()); };
  hero.editGroup = [this] { operate(editGroup()); };
  add(Gtk::make_managed<GroupHero>(g, state ? state->poolMinutesWeek : 0,
                                   static_cast<int64_t>(roundTopics.size()), hero),
      0);

  // 2. Whether the first phase was passed.
  if (g.askStage && g.isActive)
    add(Gtk::make_managed<StagePromptBanner>(g, *cycle_, *this,
                                             [this, g] { operate(resolveDeadline(g)); }),
        12);

  // 3. The passed exam date, or how far the plan covers until the exam.
  if (g.deadlinePassed && g.isActive) {
    // The callback copies g, because the reference leads into a state that a reload may replace
    // while the banner is still on screen.
    auto* banner = cycleDeadlinePassedBanner(g, false, [this, g] { operate(resolveDeadline(g)); });
    add(banner, 12);
  } else if (coverageShown(g)) {
    add(Gtk::make_managed<CoverageCard>(g,
                                        [this] {
                                          // Shows the reader the topics outside the plan. The wide
                                          // shape has the list in view already, while the narrow
                                          // one must change tabs. Setting tab_ is enough: the
                                          // queued rebuild calls selectTab(), and by then this
                                          // handler has returned, which matters because the
                                          // rebuild deletes this card.
                                          filter_ = TopicFilter::outOfScope;
                                          if (body_ == Body::narrow) tab_ = 1;
                                          scheduleRebuild();
                                        }),
        12);
  }

  // 4. The group's next block, or the cycle's priority when the round is empty.
  const StudyBlock* next = blocks_->nextBlockOf(g.id);
  // Both the next block and the priority are copied for their cards. The priority takes this place
  // only for a round that is loaded and has no blocks, and only if it belongs to this group; a
  // round not loaded yet is not taken for an empty one.
  if (next && g.isActive) {
    CycleNow now{*next, CycleNowKind::next, std::nullopt};
    add(Gtk::make_managed<CycleNowCard>(now, blockActions(), false, false, false,
                                        std::string("PRÓXIMO DESTE CICLO")),
        16);
  } else if (round && round->blocks.empty() && state && state->topPriority &&
             state->topPriority->groupId == g.id) {
    const StudyCyclePriority p = *state->topPriority;
    add(Gtk::make_managed<StudyCyclePriorityCard>(
            p,
            [this, p] {
              if (router_)
                openTimerForTopic(*router_, StudyTopicRef::fromPriority(p), p.suggestedMinutes());
            },
            [this, p] { operate(markPriorityManual(p)); }),
        16);
  }

  // 5. The exam card.
  if (g.isActive && g.mode != StudyGroupMode::lista) {
    const StudyCommitment* event = state ? state->examEventOf(g.id) : nullptr;
    GroupExamCallbacks exam;
    exam.editDate = [this] { operate(editGroup()); };
    exam.switchOn = [this, g] { operate(quickExam(g)); };
    exam.adjust = [this, g] { ExamEventSheet::show(*this, *cycle_, g); };
    // The busy flag is passed as it stands now and does not follow the controller, which is why
    // thenRedraw() rebuilds when an operation ends.
    add(Gtk::make_managed<GroupExamCard>(g, event, cycle_->busy(), exam), 20);
  }

  // 6. How the time divides, folded at first.
  if (g.topicsCount() > 0 && g.mode != StudyGroupMode::lista && state) {
    auto* panel = Gtk::make_managed<DistributionPanel>(
        *cycle_, state, g.id, round ? round->blocks : std::vector<StudyBlock>{});
    panel->set_margin_top(4);
    // The fold reports its changes to distributionOpen_, since the panel itself is made anew at
    // each refill and would otherwise close with each reload.
    auto* fold = Gtk::make_managed<CollapsiblePanel>(
        kGsIconChart, "Como o tempo se divide", std::string(distributionPanelSubtitle(g.mode)),
        *panel, distributionOpen_, [this](bool open) { distributionOpen_ = open; });
    add(fold, 16);
  }

  // Refilled in place, keeping where the column was scrolled to.
  const double at = summaryScroll_->get_vadjustment()->get_value();
  // The cast relies on cycle::screenScroller() returning a scroller whose child is a viewport. A
  // viewport holds a single child, so the old column must be out before the new one is added.
  auto* viewport = static_cast<Gtk::Viewport*>(summaryScroll_->get_child());
  if (Gtk::Widget* old = viewport->get_child()) {
    viewport->remove();
    delete old;
  }
  viewport->add(*column);
  summaryColumn_ = column;
  summaryScroll_->show_all();
  if (at > 0)
    afterLayout([alive = widgetLifetime(*summaryScroll_), s = summaryScroll_, at] {
      // An adjustment clamps its value to its range, so the position can be set only once the new
      // column has a height. The observer here is the scroller's, not the screen's: a change of
      // shape deletes the scroller while the screen lives on.
      if (alive) s->get_vadjustment()->set_value(at);
    });
}

// Hands the list its complete input each time. Filter and collapsed subjects make a round trip:
// the list's callbacks change them in the screen, and the queued rebuild brings them back here.
// Without a state the commitments stay at their default.
void StudyGroupDetailScreen::fillStructure(const StudyCycleGroup& g) {
  GroupStructureList::Input in;
  in.group = g;
  if (const auto& state = cycle_->state()) in.commitments = state->commitments;
  in.filter = filter_;
  in.collapsed = collapsed_;
  in.busy = cycle_->busy();
  structure_->show(std::move(in));
}

// ---- the next block's callbacks

CycleHomeActions StudyGroupDetailScreen::blockActions() {
  // Starting from noop() leaves the actions not set below without effect. The callbacks hold
  // references to the screen and its block controller, so they are meant for cards inside this
  // screen only.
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
  auto state = cycle_->state();
  // Returns a function only for a block that has a tool route, and nullopt otherwise or without a
  // router. The state is captured as it was when the card was made; the next refill makes new
  // actions with the newer one.
  a.toolActionFor = [router, state](const StudyBlock& b) -> std::optional<std::function<void()>> {
    if (!router || !blockToolRoute(b, state.get())) return std::nullopt;
    return std::function<void()>([router, b] { openBlockTool(*router, b); });
  };
  a.busy = blocks_->busy() || cycle_->busy();
  return a;
}

// ---- group actions

Task<void> StudyGroupDetailScreen::reload() {
  // Refreshes the cycle first and the blocks after it, one at a time. The test in between is
  // needed because the screen may close during the first wait, taking blocks_ with it.
  auto alive = lifetime_.observer();
  co_await cycle_->refresh();
  if (!alive) co_return;
  co_await blocks_->refresh();
}

Task<void> StudyGroupDetailScreen::openWindows() {
  auto alive = lifetime_.observer();
  const std::any answer = co_await showStudyWindowsEditor(*this, *cycle_);
  // The pointer form of any_cast gives null instead of throwing when the answer holds no bool, so
  // closing the editor without an answer ends the flow like a plain no. The dialogs below are read
  // the same way.
  const bool* saved = std::any_cast<bool>(&answer);
  if (!saved || !*saved || !alive) co_return;
  // The round is fetched again before a toast appears, so the message does not come ahead of the
  // blocks it speaks of.
  co_await blocks_->refresh();
  if (!alive) co_return;
  const std::optional<StudyBlockFit> fit = cycle_->consumeBlockFit();
  // A fit from 50 to 40 names both numbers in its message. Equal numbers, or no fit at all, give
  // the plain confirmation.
  if (fit && fit->from != fit->to)
    AppMessage::info(*this, cycleBlockFitMessage(fit->from, fit->to));
  else
    AppMessage::info(*this, "Horários atualizados!");
}

Task<void> StudyGroupDetailScreen::editGroup() {
  const StudyCycleGroup* g = group();
  if (!g) co_return;
  co_await GroupFormSheet::show(*this, *cycle_, *g);
}

// g is a copy in the coroutine's frame, so it lasts through the dialog and the write whatever
// happens to the state meanwhile.
Task<void> StudyGroupDetailScreen::archiveGroup(StudyCycleGroup g) {
  auto alive = lifetime_.observer();
  CustomDialogConfig c;
  c.icon = kGsIconArchive;
  c.iconColor = kGsAmber;
  c.title = archiveGroupTitle(g);
  c.subtitle = std::string(archiveGroupText());
  c.primaryAction = DialogAction::returning("Arquivar", true, kGsIconArchive);
  c.secondaryAction = DialogAction::returning("Cancelar", false);
  const std::any answer = co_await CustomDialog::show(*this, c);
  const bool* yes = std::any_cast<bool>(&answer);
  if (!yes || !*yes || !alive) co_return;
  const bool ok = co_await cycle_->setGroupActive(g.id, false);
  if (!alive) co_return;
  // The screen stays on a failure and shows the controller's error, or a general text when it has
  // none.
  if (!ok) {
    AppMessage::error(*this, cycle_->error().value_or("Não foi possível arquivar."));
    co_return;
  }
  // The window's toasts outlive this screen, which leaves now.
  AppMessage::success(*this, "Grupo arquivado.");
  goBack();
}

Task<void> StudyGroupDetailScreen::restoreGroup(StudyCycleGroup g) {
  auto alive = lifetime_.observer();
  const bool ok = co_await cycle_->setGroupActive(g.id, true);
  // Success has no toast: the screen stays, and the redraw from operate() shows the group as
  // active again.
  if (!alive || ok) co_return;
  AppMessage::error(*this, cycle_->error().value_or("Não foi possível reativar."));
}

Task<void> StudyGroupDetailScreen::deleteGroup(StudyCycleGroup g) {
  auto alive = lifetime_.observer();
  const bool yes = co_await confirmDelete(std::string(deleteGroupText()), deleteGroupTitle(g));
  if (!yes || !alive) co_return;
  // The screen leaves once the group is gone, so the not-found view never shows meanwhile.
  leaving_ = true;
  const bool ok = co_await cycle_->deleteGroup(g.id);
  if (!alive) co_return;
  if (!ok) {
    // The group is still there, so the flag must go back. If it stayed set, a group that vanished
    // later would leave its old content standing, because rebuild() would return early.
    leaving_ = false;
    AppMessage::error(*this, cycle_->error().value_or("Não foi possível excluir."));
    co_return;
  }
  // The toast comes before goBack(), which may destroy the screen that the message is given as its
  // context.
  AppMessage::success(*this, "Grupo excluído.");
  goBack();
}

Task<void> StudyGroupDetailScreen::quickExam(StudyCycleGroup g) {
  auto alive = lifetime_.observer();
  const GroupOpOutcome out = co_await runQuickExam(*cycle_, *blocks_, g);
  if (alive) report(out.ok, out.message);
}

// Serves the first-phase prompt and the passed-date banner alike. The sheet answers whether the
// group was archived; with any other outcome the screen stays open on it.
Task<void> StudyGroupDetailScreen::resolveDeadline(StudyCycleGroup g) {
  auto alive = lifetime_.observer();
  const bool archived = co_await DeadlinePassedSheet::show(*this, *cycle_, g);
  if (alive && archived) goBack();
}

// Feeds the same flow as markManual(), but from the cycle's priority, which brings its own minutes
// and colour.
Task<void> StudyGroupDetailScreen::markPriorityManual(StudyCyclePriority p) {
  ManualStudyTopic topic;
  topic.topicId = p.topicId;
  topic.topicName = p.topicName;
  topic.subjectName = p.subjectName;
  topic.suggestedMinutes = p.suggestedMinutes();
  topic.accent = p.color();
  co_await manualStudyFlow(*this, *cycle_, topic);
}

// ---- subject and topic operations

void StudyGroupDetailScreen::report(bool ok, const std::optional<std::string>& message) {
  // A success without a message passes in silence, while a failure always shows something, with a
  // general text when none came with it.
  if (ok) {
    if (message) AppMessage::success(*this, *message);
  } else {
    AppMessage::error(*this, message.value_or("Não deu certo."));
  }
}

Task<void> StudyGroupDetailScreen::onTopicAction(StudyCycleGroup g, StudyCycleSubject s,
                                                 StudyCycleTopic t, TopicAction action) {
  auto alive = lifetime_.observer();
  // The actions with a dialog or form of their own go to a coroutine that deals with its own
  // messages. The others return an outcome for report().
  switch (action) {
    case TopicAction::manual:
      co_await markManual(g, s, t);
      co_return;
    case TopicAction::edit:
      co_await editTopic(g, s, t);
      co_return;
    case TopicAction::moveTop: {
      const GroupOpOutcome out = co_await runMoveTopicToTop(*cycle_, *blocks_, s, t);
      if (alive) report(out.ok, out.message);
      co_return;
    }
    case TopicAction::delete_:
      co_await deleteTopic(t);
      co_return;
    // Takes in every action without a case above and passes it on unchanged, so a new TopicAction
    // ends up in runTopicState() unless it gets a case of its own.
    default: {
      const GroupOpOutcome out = co_await runTopicState(*cycle_, *blocks_, t, action);
      if (alive) report(out.ok, out.message);
      co_return;
    }
  }
}

Task<void> StudyGroupDetailScreen::onSubjectAction(StudyCycleGroup g, StudyCycleSubject s,
                                                   SubjectMenuAction action) {
  // No observer is needed here, because nothing touches the screen after the wait; the coroutines
  // called keep their own.
  switch (action) {
    case SubjectMenuAction::addTopic:
      co_await addTopic(g, s);
      break;
    case SubjectMenuAction::commitment:
      co_await CommitmentSheet::show(*this, parseHexColor(g.colorHex), *cycle_, s);
      break;
    case SubjectMenuAction::reorderTopics:
      co_await reorderTopics(g, s);
      break;
    case SubjectMenuAction::edit:
      co_await editSubject(g, s);
      break;
    case SubjectMenuAction::delete_:
      co_await deleteSubject(s);
      break;
  }
}

// True only for the "Excluir" button; cancelling and closing the dialog both give false. The text
// comes first and the title second, and as both are strings, swapped arguments would still
// compile. The screen may have closed by the time of the answer, so callers test their own
// observer as well.
Task<bool> StudyGroupDetailScreen::confirmDelete(std::string text, std::string title) {
  CustomDialogConfig c;
  c.icon = kGsIconDelete;
  c.iconColor = kGsRed;
  c.title = std::move(title);
  c.subtitle = std::move(text);
  c.primaryAction = DialogAction::returning("Excluir", true, kGsIconDelete, true);
  c.secondaryAction = DialogAction::returning("Cancelar", false);
  const std::any answer = co_await CustomDialog::show(*this, c);
  const bool* yes = std::any_cast<bool>(&answer);
  co_return yes&&* yes;
}

Task<void> StudyGroupDetailScreen::deleteTopic(StudyCycleTopic t) {
  auto alive = lifetime_.observer();
  const bool yes = co_await confirmDelete(std::string(deleteTopicText()), deleteTopicTitle(t));
  if (!yes || !alive) co_return;
  const bool ok = co_await cycle_->deleteTopic(t.id);
  if (alive && !ok) AppMessage::error(*this, cycle_->error().value_or("Não foi possível excluir."));
}

Task<void> StudyGroupDetailScreen::deleteSubject(StudyCycleSubject s) {
  auto alive = lifetime_.observer();
  const bool yes = co_await confirmDelete(std::string(deleteSubjectText()), deleteSubjectTitle(s));
  // The dialog can stay open while the screen closes, so a yes alone does not allow the use of
  // cycle_.
  if (!yes || !alive) co_return;
  const bool ok = co_await cycle_->deleteSubject(s.id);
  if (alive && !ok) AppMessage::error(*this, cycle_->error().value_or("Não foi possível excluir."));
}

Task<void> StudyGroupDetailScreen::editTopic(StudyCycleGroup g, StudyCycleSubject s,
                                             StudyCycleTopic t) {
  NodeFormInitial initial;
  initial.nodeId = t.id;
  initial.name = t.name;
  initial.size = t.size;
  initial.priority = t.priority;
  initial.note = t.note;
  initial.link = t.linkUrl;
  // The id after the mode is the parent's: the subject for a topic, the group for a subject. The
  // edited node's own id travels in `initial`, which addSubject() leaves out.
  co_await NodeFormSheet::show(*this, parseHexColor(g.colorHex), *cycle_, StudyNodeKind::topic,
                               g.mode, s.id, initial);
}

Task<void> StudyGroupDetailScreen::editSubject(StudyCycleGroup g, StudyCycleSubject s) {
  NodeFormInitial initial;
  initial.nodeId = s.id;
  initial.name = s.name;
  initial.weight = s.weight;
  initial.difficulty = s.difficulty;
  // A count the student has set wins, and otherwise the form starts from the planned one: 3 set
  // against 2 planned shows 3, and nothing set shows 2. The test is whether a value exists, not
  // whether it is above zero.
  initial.sessions = s.sessionsPerRound ? *s.sessionsPerRound : s.planRoundBlocks;
  initial.blockMinutes = s.blockMinutes;
  initial.secondPhase = s.examPhase == 2;
  co_await NodeFormSheet::show(*this, parseHexColor(g.colorHex), *cycle_, StudyNodeKind::subject,
                               g.mode, g.id, initial);
}

Task<void> StudyGroupDetailScreen::addSubject(StudyCycleGroup g) {
  co_await NodeFormSheet::show(*this, parseHexColor(g.colorHex), *cycle_, StudyNodeKind::subject,
                               g.mode, g.id);
}

Task<void> StudyGroupDetailScreen::addTopic(StudyCycleGroup g, StudyCycleSubject s) {
  co_await BulkTopicSheet::show(*this, *cycle_, g.mode, s.id, s.name);
}

Task<void> StudyGroupDetailScreen::reorderTopics(StudyCycleGroup g, StudyCycleSubject s) {
  auto alive = lifetime_.observer();
  std::vector<cycle::ReorderItem> items;
  // Follows the subject's own order, so the sheet opens with the topics as they stand now.
  for (const StudyCycleTopic& t : s.topics) items.push_back({t.id, t.name, std::nullopt});
  // The sheet's callbacks hold the controller and not the screen. It exists until the screen's
  // destructor frees it.
  StudyCycleController* c = cycle_.get();
  auto errorOf = [c] { return c->error(); };
  auto save = [c](std::vector<std::string> ids) { return c->reorderTopics(std::move(ids)); };
  const std::any answer = co_await ReorderNodesSheet::show(
      *this, parseHexColor(g.colorHex), errorOf,
      "O ciclo passa pelos conteúdos de cima para baixo. Deixe primeiro o que é base para os "
      "outros.",
      items, save, reorderTopicsTitle(s));
  const bool* saved = std::any_cast<bool>(&answer);
  if (!saved || !*saved || !alive) co_return;
  // The cycle goes through topics from top to bottom, so a new order can change the round and the
  // blocks are fetched again. reorderSubjects() does without this, since the order of subjects
  // affects only how they are listed.
  co_await blocks_->refresh();
}

Task<void> StudyGroupDetailScreen::reorderSubjects(StudyCycleGroup g) {
  std::vector<cycle::ReorderItem> items;
  for (const StudyCycleSubject& s : g.subjects())
    items.push_back({s.id, s.name, reorderSubjectDetail(s)});
  StudyCycleController* c = cycle_.get();
  auto errorOf = [c] { return c->error(); };
  auto save = [c](std::vector<std::string> ids) { return c->reorderSubjects(std::move(ids)); };
  co_await ReorderNodesSheet::show(
      *this, parseHexColor(g.colorHex), errorOf,
      "Arraste pela alça. Isso muda só a ordem em que as matérias aparecem aqui, o tempo de cada "
      "uma continua vindo do peso.",
      items, save, "Ordenar matérias");
}

Task<void> StudyGroupDetailScreen::raiseDifficulty(StudyCycleGroup g, StudyCycleSubject s) {
  auto alive = lifetime_.observer();
  const GroupOpOutcome out = co_await runRaiseDifficulty(*cycle_, g.id, s);
  if (alive) report(out.ok, out.message);
}

Task<void> StudyGroupDetailScreen::toggleListItem(StudyCycleTopic t, bool ticked) {
  auto alive = lifetime_.observer();
  const GroupOpOutcome out = co_await runToggleListItem(*cycle_, t, ticked);
  if (alive) report(out.ok, out.message);
}

void StudyGroupDetailScreen::studyTopic(const StudyCycleGroup& g, const StudyCycleSubject& s,
                                        const StudyCycleTopic& t) {
  // Nothing waits in this method, so references are enough here, unlike in the coroutines. The
  // topic's names, ids and colour are copied into ref for the timer.
  if (!router_) return;
  StudyTopicRef ref;
  ref.topicId = t.id;
  ref.topicName = t.name;
  ref.subjectName = s.name;
  ref.groupId = g.id;
  ref.groupLabel = g.label;
  ref.colorHex = g.colorHex;
  openTimerForTopic(*router_, ref, studyTopicMinutes(t));
}

Task<void> StudyGroupDetailScreen::markManual(StudyCycleGroup g, StudyCycleSubject s,
                                              StudyCycleTopic t) {
  ManualStudyTopic topic;
  topic.topicId = t.id;
  topic.topicName = t.name;
  topic.subjectName = s.name;
  // The minutes come from markManualMinutes(), whereas studyTopic() gives the timer those of
  // studyTopicMinutes(); a change to one does not carry over to the other call.
  topic.suggestedMinutes = markManualMinutes(t);
  topic.accent = parseHexColor(g.colorHex);
  co_await manualStudyFlow(*this, *cycle_, topic);
}

}  // namespace pexaro
