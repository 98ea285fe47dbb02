/*
 * Shows the simulations hub as one lazy list of lines, arranged for desktop or for mobile. The
 * controller's state is flattened into a vector of keyed entries, and the list calls back into
 * bind() to fill a slot for each line it builds. A controller notification queues sync() in an
 * idle callback, which compares old and new keys, tells the list what was removed and inserted,
 * and binds again the kept lines that need it. A slot remakes its widget only when its key
 * changes, so whatever a line shows must either be part of its key or be updated in place when it
 * is bound. On desktop a side column next to the list follows the controller through its own
 * rebuild region.
 */
#include "features/screens/simulations/widgets/home/sim_home_layouts.h"

#include <string>

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include "core/theme/palette.h"
#include "core/user/ai_access.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/pull_to_refresh.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_texts.h"
#include "features/screens/simulations/widgets/home/sim_home_views.h"
#include "features/screens/simulations/widgets/hub/hub_hero.h"
#include "features/screens/simulations/widgets/hub/weekly_section.h"
#include "features/screens/simulations/widgets/join/join_room_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"

namespace pexaro {

namespace {

constexpr Color kLyMuted{palette::kGrey9E};
constexpr Color kLyPanel{palette::kPanel};
constexpr Color kLyBorder{palette::kTileBorder};

// The callbacks keep a bare pointer to `context`, so it must outlive the hero they are given to.
// The layout passes itself, and the hero sits inside its list.
SimHubHeroActions lyHeroActions(Gtk::Widget& context) {
  SimHubHeroActions actions;
  Gtk::Widget* view = &context;
  actions.onNewSimulation = [view] { SimHomeActions::newSimulation(*view); };
  actions.onJoin = [view] { JoinRoomBottomSheet::show(*view); };
  // Read at each build: a change of age bracket or guardian control shows or hides it.
  actions.aiAllowed = AiAccess::allowed();
  actions.onCreateWithAi = [view] { SimHomeActions::createWithAi(*view); };
  return actions;
}

SimSectionHeader* lyHeader(const std::string& title, std::optional<std::string> subtitle,
                           std::optional<int> count, char32_t icon, Color iconColour,
                           std::optional<std::string> action = {},
                           std::function<void()> onAction = {}) {
  SimSectionHeaderArgs args;
  args.title = title;
  args.subtitle = std::move(subtitle);
  args.count = count;
  args.icon = icon;
  args.iconColour = iconColour;
  args.actionLabel = std::move(action);
  args.onAction = std::move(onAction);
  return Gtk::make_managed<SimSectionHeader>(args);
}

// An icon, a centred text and a link under it: the history's empty and error states.
Gtk::Widget* lyMessage(char32_t icon, Color iconColour, const std::string& text,
                       const std::string& action, std::function<void()> onAction) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  col->set_name("sim-history-message");
  col->set_margin_top(18);
  col->set_margin_bottom(18);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 30, iconColour);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*glyph, Gtk::PACK_SHRINK);
  auto* label = styledLabel(text, {13.5, 400, palette::kGreyCC, 0, 0, true, false, 0.5});
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_max_width_chars(52);
  label->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*label, Gtk::PACK_SHRINK);
  auto* link = Gtk::make_managed<SimLinkButton>(action, std::move(onAction));
  link->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*link, Gtk::PACK_SHRINK);
  col->show_all();
  return col;
}

std::string lyOngoingKey(const SimulationListItem& item) {
  // A tile is made again when what it shows changes.
  return "on:" + item.id + ":" + item.status + ":" + std::to_string(item.myAnswered.value_or(-1)) +
         ":" + std::to_string(item.startedAtMs.value_or(0)) + ":" +
         std::to_string(item.roomMembersCount.value_or(-1));
}

// The evolution panel is made again only when what it shows changes.
std::string lyEvolutionKey(const std::optional<IndividualStats>& stats) {
  // The key joins the summary's numbers and then one part per bar: "|-" for an empty bar,
  // otherwise the score, a "*" on the latest bar and the tooltip. A field the panel starts to show
  // has to be added here, or a change in it would leave the old panel standing.
  if (!stats) return "evo:none";
  std::string key = "evo:" + std::to_string(stats->summary.bestScore) + ":" +
                    std::to_string(stats->summary.totalCorrect) + ":" +
                    std::to_string(stats->summary.totalQuestions);
  for (const auto& bar : simEvolutionBars(stats->scoreHistory))
    key += bar.empty ? std::string("|-")
                     : "|" + std::to_string(bar.score) + (bar.latest ? "*" : "") + bar.tooltip;
  return key;
}

// The order matters: SimHubSlot takes any kind from kDeskHero on as a desktop line, so mobile
// kinds must stay above it and desktop kinds below.
enum HubKind {
  kMobHero,
  kMobInvite,
  kMobOngoingHeader,
  kMobOngoing,
  kMobModes,
  kMobWeekly,
  kMobHistoryHeader,
  kMobSkeleton,
  kMobMessage,
  kMobRow,
  kMobMore,
  kDeskHero,
  kDeskInvite,
  kDeskModes,
  kDeskOngoingHeader,
  kDeskOngoing,
  kDeskHistoryPanel,  // the whole panel: header and placeholders, or header and a message
  kDeskHistoryTop,    // the panel's top: header, column titles and the divider
  kDeskRow,
  kDeskMore,
};

// The desktop's groups: the lines from kDeskOngoingGroup on stand beside the side column.
constexpr int kDeskOngoingGroup = 3;
// The history has to stay the last group of the desktop list, because lyMarkPanel looks for it
// from the end backwards.
constexpr int kDeskHistoryGroup = 4;

// Kinds whose slot paints a part of the shared history panel. The kinds that show a whole panel,
// kDeskHistoryPanel and kMobMessage, are left out since their content is a SimPanel of its own.
bool lyPanelSlice(int kind) {
  return kind == kMobRow || kind == kMobMore || kind == kDeskHistoryTop || kind == kDeskRow ||
         kind == kDeskMore;
}

// A line of the list: holds the section or row it shows while the key stays the same. History
// rows, the panel's top and the footer paint their slice of the rounded history panel.
class SimHubSlot : public Surface {
 public:
  // Radius and painter are fixed here from the kind, so a slot can only be reused for lines of the
  // same kind. The radius is 20 for desktop kinds and 18 for mobile ones.
  explicit SimHubSlot(int kind) : Surface(Gtk::ORIENTATION_VERTICAL, 0) {
    set_name("sim-hub-line");
    radius_ = kind >= kDeskHero ? 20 : 18;
    // A scroll blits the line; an animated one (a skeleton) is painted as it goes.
    setRasterCached(true);
    if (lyPanelSlice(kind))
      setPainter([this](cairo_t* c, double w, double h) { paintPanel(c, w, h); });
  }
  const std::string& key() const { return key_; }
  Gtk::Widget* content() const { return content_; }
  // What the line shows, inside the entrance that may wrap it.
  template <typename W>
  W* shown() const {
    // Looks through a SimEntrance if there is one, so callers need not know whether the line was
    // built during the first frame. Gives null for an empty slot or a widget of another type.
    Gtk::Widget* w = content_;
    if (auto* entrance = dynamic_cast<SimEntrance*>(w)) w = entrance->get_child();
    return dynamic_cast<W*>(w);
  }
  // Shows `content` (made only when the key changed) `gap` pixels below the line above, inset
  // by `padding`; `first` and `last` place a panel slice in its panel.
  void show(const std::string& key, int gap, EdgeInsets padding, bool first, bool last,
            const std::function<Gtk::Widget*()>& make) {
    // The gap depends on the line above and not on the key, so it is set at every bind, even when
    // the content stays.
    set_margin_top(gap);
    // Position and padding are compared apart from the key: when a new page arrives, the row that
    // used to be last loses its rounded bottom and extra padding without being remade.
    if (first != first_ || last != last_ || !(padding == padding_)) {
      first_ = first;
      last_ = last;
      padding_ = padding;
      setPadding(padding);
      queue_draw();
    }
    // The test of content_ means that a slot whose `make` returned null tries again at the next
    // bind, even with the same key.
    if (key == key_ && content_) return;
    delete content_;  // managed; deleting takes it out of the box
    content_ = nullptr;
    key_ = key;
    content_ = make();
    if (!content_) return;
    box().pack_start(*content_, Gtk::PACK_SHRINK);
    content_->show_all();
  }
  // The narrow list's slices: a little air above the first row and below the last.
  void show(const std::string& key, int gap, bool first, bool last,
            const std::function<Gtk::Widget*()>& make) {
    // The insets run left, top, right, bottom. A lone row is both first and last and gets 6 above
    // and 6 below; a middle row gets none.
    show(key, gap, EdgeInsets{0, first ? 6.0 : 0.0, 0, last ? 6.0 : 0.0}, first, last, make);
  }

 private:
  // Each slice draws a complete rounded rectangle but pushes an edge it does not own past the slot
  // by the radius plus one, where the clip cuts it off. With a radius of 20 and a height of 60, a
  // middle slice runs from -21 to 81, so only its straight sides show; a first slice starts at 0.5
  // and shows its top corners. The half pixels put the one-pixel border on whole pixels.
  void paintPanel(cairo_t* c, double w, double h) {
    const double r = radius_;
    const double top = first_ ? 0.5 : -r - 1, bottom = last_ ? h - 0.5 : h + r + 1;
    cairo_save(c);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_clip(c);
    canvas::roundedRect(c, 0.5, top, w - 1, bottom - top, r);
    canvas::setColour(c, kLyPanel);
    // Keeps the path after filling, so the border is stroked along the same outline.
    cairo_fill_preserve(c);
    canvas::setColour(c, kLyBorder);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
    cairo_restore(c);
  }
  std::string key_;
  // Owned by the box as a managed child. Null before the first show, and after a `make` that gave
  // nothing.
  Gtk::Widget* content_ = nullptr;
  bool first_ = false, last_ = false;
  EdgeInsets padding_;
  double radius_ = 18;
};

// The desktop history's footer: a spinner while the next page loads, else the link.
Gtk::Widget* lyMoreFooter(SimulationsHomeController* ctrl, bool spinning, const std::string& more) {
  // The footer never switches between spinner and link by itself: the loading state is part of its
  // line's key, so a change makes a new footer.
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  footer->set_name("sim-history-more");
  footer->set_margin_top(6);
  Gtk::Widget* inner = nullptr;
  if (spinning)
    inner = Gtk::make_managed<ArcSpinner>(20, 2.5, palette::kLightPurple);
  else
    inner = Gtk::make_managed<SimLinkButton>(more, [ctrl] { spawn(ctrl->loadMoreFinished()); });
  inner->set_halign(Gtk::ALIGN_CENTER);
  footer->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  return footer;
}

}  // namespace

SimHubLayout::SimHubLayout(SimulationsHomeController& controller, bool desktop)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), ctrl_(controller), desktop_(desktop) {
  set_name(desktop ? "sim-hub-desktop" : "sim-hub-mobile");
  // Must come before the lines below, which use list_ as the scrolling widget, and relies on ctrl_
  // and desktop_ having been set by the initialisers.
  buildList();
  scroll_ = list_;
  // Only the narrow layout loads more by scrolling, and it does so from a 150 ms timer instead of
  // inside the signal. The desktop has a link in its footer for this.
  if (!desktop)
    scrolled_ = scroll_->get_vadjustment()->signal_value_changed().connect(
        [this] { scrollEnd_.start(std::chrono::milliseconds(150), [this] { onScrollEnd(); }); });
  // The rows of the first frame rise in with their sections; rows built later just show.
  firstDraw_ = signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        // Connected to run after the default handler, so the flag drops once the first frame's
        // children have been drawn. The handler then disconnects itself, and returning false lets
        // the drawing go on.
        entering_ = false;
        firstDraw_.disconnect();
        return false;
      },
      true);
  SimulationsHomeController* ctrl = &ctrl_;
  pull_ = Gtk::make_managed<PullToRefresh>(*scroll_, [ctrl] { return ctrl->load(true); });
  pack_start(*pull_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// The timer, the signal handlers and the listener all capture `this`, so they are stopped first.
// The regions are then deleted by hand, newest first: left to the Gtk::Box base they would go only
// after this class's members were destroyed, while their build functions may still refer to them.
SimHubLayout::~SimHubLayout() {
  scrollEnd_.cancel();
  scrolled_.disconnect();
  sync_.disconnect();
  firstDraw_.disconnect();
  notified_.reset();
  for (auto it = regions_.rbegin(); it != regions_.rend(); ++it) delete *it;
}

// Makes a region that rebuilds when the controller notifies, and remembers it for the destructor.
// The caller places it in the widget tree.
RebuildRegion* SimHubLayout::region(RebuildRegion::BuildFn build) {
  auto* r = Gtk::make_managed<RebuildRegion>(std::move(build), Gtk::ORIENTATION_VERTICAL, 12);
  r->watch(ctrl_);
  regions_.push_back(r);
  return r;
}

// Loads the next page when the view ends within 240 pixels of the bottom. With 3000 pixels of
// content and a view of 800, that is from a scroll position of 1960 on; content shorter than the
// view also qualifies.
void SimHubLayout::onScrollEnd() {
  auto adj = scroll_->get_vadjustment();
  if (adj->get_value() >= adj->get_upper() - adj->get_page_size() - 240)
    spawn(ctrl_.loadMoreFinished());
}

void SimHubLayout::buildList() {
  // The callbacks read entries_ live, so it must agree with what the list has been told at any
  // moment the list may call them. That is why sync() changes it in steps.
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{[this] { return static_cast<int>(entries_.size()); }, nullptr,
                    [this](Gtk::Widget& row, int index) { bind(row, index); }},
      72);
  // Slots are made by kind here and nowhere else, which is what lets the bind functions cast a row
  // to SimHubSlot without checking.
  list_->setKinds([this](int index) { return entries_[static_cast<size_t>(index)].kind; },
                  [](int kind) -> Gtk::Widget* { return Gtk::make_managed<SimHubSlot>(kind); });
  list_->set_name("sim-hub-column");
  // Filled before the desktop branch, since bandStart() searches it to place the side column.
  entries_ = entries();
  if (desktop_) {
    // Three viewports ahead: the history's footer link is there with the first page's rows
    // (built over the frames after the first, within the list's budget).
    list_->setMarginViewports(3);
    list_->setPadding({22, 32, 24});
    // The 24 on each side is taken off a total width of 1240, which leaves 1192 for the content.
    list_->setMaxContentWidth(1240 - 2 * 24);
    // The side column: the weekly challenge and the evolution panel, 380 wide beside the
    // running exams and the history.
    SimulationsHomeController* ctrl = &ctrl_;
    auto* side = region([this, ctrl](RebuildRegion::Builder& b) {
      // The side column leaves the weekly section out both when there is no weekly data and when
      // its list of challenges is empty.
      if (ctrl->weekly() && !ctrl->weekly()->challenges.empty()) {
        // The key never changes, so the section stays and its last argument refreshes the cards in
        // place. The evolution panel below works the other way: its key carries its data, and a
        // change makes a new panel.
        b.keyed<SimWeeklySection>(
            "weekly",
            [&] {
              return Gtk::make_managed<SimWeeklySection>(
                  *ctrl->weekly(), ctrl->startingTrack(),
                  [this, ctrl](const WeeklyChallenge& challenge) {
                    // startWeekly takes the challenge by value, so the spawned task does not
                    // depend on this reference after the handler returns.
                    spawn(SimHomeActions::startWeekly(*this, *ctrl, challenge));
                  });
            },
            [&](SimWeeklySection& s) { s.update(*ctrl->weekly(), ctrl->startingTrack()); });
      }
      b.keyed<SimEvolutionPanel>(lyEvolutionKey(ctrl->stats()), [&] {
        return Gtk::make_managed<SimEvolutionPanel>(ctrl->stats());
      });
    });
    side->set_name("sim-hub-side");
    auto* aside = Gtk::make_managed<SimEntrance>(*side, 2);
    // Level with the first line beside it, which stands 22 below the modes.
    aside->set_margin_top(22);
    aside->show_all();
    list_->setAside(aside, bandStart(), 380, 24);
  } else {
    // A margin of a viewport and a half: the history's header is there at the top of the hub.
    list_->setMarginViewports(1.5);
    list_->setPadding({14, 58, 16});
  }
  // The controller notifies once per reply; the list follows before the next frame, so a row
  // never changes under the handler that asked for the change (a deletion's own callback).
  notified_ = ctrl_.addListener([this] {
    // A sync that is already queued will read the controller's latest state when it runs, so
    // several notifications in a row cost one pass.
    if (sync_.connected()) return;
    // High idle priority comes ahead of GTK's own resize and redraw work, so the list is up to
    // date before it is laid out and drawn. Returning false makes this a single run.
    sync_ = Glib::signal_idle().connect(
        [this] {
          sync();
          return false;
        },
        Glib::PRIORITY_HIGH_IDLE);
  });
}

std::vector<SimHubLayout::Entry> SimHubLayout::entries() const {
  return desktop_ ? desktopEntries() : mobileEntries();
}

// Index of the first line that stands beside the side column. With the hero, two invites and the
// modes above, that is 4, whether the running exams or the history come next. The size is returned
// if no line qualifies.
int SimHubLayout::bandStart() const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].group >= kDeskOngoingGroup) return static_cast<int>(i);
  return static_cast<int>(entries_.size());
}

namespace {

// Marks the first and the last line of the list's last group (the history panel's slices).
void lyMarkPanel(std::vector<SimHubLayout::Entry>& out, int group) {
  // Walks backwards from the end and stops at the first line of another group. Of three rows, the
  // top one becomes `first` and the bottom one `last`; a lone row becomes both. If the list ends
  // with another group, nothing is marked.
  for (auto it = out.rbegin(); it != out.rend() && it->group == group; ++it) {
    it->first = std::next(it) == out.rend() || std::next(it)->group != group;
    if (it == out.rbegin()) it->last = true;
  }
}

}  // namespace

std::vector<SimHubLayout::Entry> SimHubLayout::desktopEntries() const {
  const SimulationsHomeController& c = ctrl_;
  std::vector<Entry> out;
  int group = 0;
  // Captures `group` by reference, so a line gets the group number that is current when it is
  // added.
  auto add = [&out, &group](int kind, std::string key, int item = -1) {
    Entry e;
    e.kind = kind;
    e.key = std::move(key);
    e.group = group;
    e.item = item;
    out.push_back(std::move(e));
  };
  add(kDeskHero, "hero");
  group = 1;
  const auto& invites = c.invites();
  // At most the first three invites are shown. Each entry gets its own copy, so binding a line
  // later does not reach back into the controller's vector.
  for (std::size_t i = 0; i < invites.size() && i < 3; ++i) {
    add(kDeskInvite, "inv:" + invites[i].roomId, static_cast<int>(i));
    out.back().invite = std::make_shared<RoomInvite>(invites[i]);
  }
  group = 2;
  add(kDeskModes, "modes");
  group = kDeskOngoingGroup;
  const auto& ongoing = c.ongoing();
  if (!ongoing.empty()) {
    // The number of running exams is in the key because the header shows it: going from 2 to 3
    // makes a new header.
    add(kDeskOngoingHeader, "onh:" + std::to_string(ongoing.size()));
    out.back().count = static_cast<int64_t>(ongoing.size());
    for (std::size_t i = 0; i < ongoing.size(); ++i) {
      add(kDeskOngoing, lyOngoingKey(ongoing[i]), static_cast<int>(i));
      out.back().sim = std::make_shared<SimulationListItem>(ongoing[i]);
    }
  }
  group = kDeskHistoryGroup;
  const auto& finished = c.finished();
  // With 12 finished exams and rows present the key is "hh:12:link", with none it is "hh:0:plain".
  // The placeholder and message panels append their own state to it, so going from loading to
  // empty or to an error remakes the panel.
  const std::string header =
      "hh:" + std::to_string(c.finishedTotal()) + (finished.empty() ? ":plain" : ":link");
  auto panel = [&](std::string key) {
    add(kDeskHistoryPanel, header + key);
    out.back().count = c.finishedTotal();
  };
  // Placeholders appear only while nothing has been loaded yet, so a refresh keeps the rows on
  // screen. An error, by contrast, replaces the rows even when some are loaded.
  if (c.loading() && finished.empty()) {
    panel(":sk");
    return out;
  }
  if (c.error()) {
    panel(":msg:error:" + *c.error());
    return out;
  }
  if (finished.empty()) {
    panel(":msg:empty");
    return out;
  }
  add(kDeskHistoryTop, header);
  out.back().count = c.finishedTotal();
  out.back().rows = true;
  for (std::size_t i = 0; i < finished.size(); ++i) {
    add(kDeskRow, "row:" + finished[i].id, static_cast<int>(i));
    out.back().sim = std::make_shared<SimulationListItem>(finished[i]);
  }
  // The label travels inside the key, and bindDesktop cuts it out again. The footer is therefore
  // remade when the label changes, or when loading starts or ends.
  if (c.hasMoreFinished())
    add(kDeskMore,
        c.loadingMore()
            ? std::string("more:loading")
            : "more:" + simShowMoreLabel(c.finishedTotal(), static_cast<int64_t>(finished.size())));
  // Has to come after the last line is added, because the marking starts from the end of the
  // vector.
  lyMarkPanel(out, group);
  return out;
}

std::vector<SimHubLayout::Entry> SimHubLayout::mobileEntries() const {
  const SimulationsHomeController& c = ctrl_;
  std::vector<Entry> out;
  int group = 0;
  auto add = [&out, &group](int kind, std::string key, int item = -1) {
    Entry e;
    e.kind = kind;
    e.key = std::move(key);
    e.group = group;
    e.item = item;
    out.push_back(std::move(e));
  };
  add(kMobHero, "hero");
  // Advances even when the section it opens stays empty. Numbers here only need to differ between
  // sections, as bindMobile compares neighbouring groups and nothing else.
  ++group;
  const auto& invites = c.invites();
  for (std::size_t i = 0; i < invites.size() && i < 3; ++i) {
    add(kMobInvite, "inv:" + invites[i].roomId, static_cast<int>(i));
    out.back().invite = std::make_shared<RoomInvite>(invites[i]);
  }
  ++group;
  const auto& ongoing = c.ongoing();
  if (!ongoing.empty()) {
    add(kMobOngoingHeader, "onh:" + std::to_string(ongoing.size()));
    out.back().count = static_cast<int64_t>(ongoing.size());
    for (std::size_t i = 0; i < ongoing.size(); ++i) {
      add(kMobOngoing, lyOngoingKey(ongoing[i]), static_cast<int>(i));
      out.back().sim = std::make_shared<SimulationListItem>(ongoing[i]);
    }
  }
  ++group;
  add(kMobModes, "modes");
  ++group;
  if (c.weekly() && !c.weekly()->challenges.empty()) add(kMobWeekly, "weekly");
  ++group;
  const auto& finished = c.finished();
  // The key records whether there are rows as well as the total, because the header carries its
  // link to the dashboard only when there are.
  add(kMobHistoryHeader,
      "hh:" + std::to_string(c.finishedTotal()) + (finished.empty() ? ":empty" : ":rows"));
  out.back().count = c.finishedTotal();
  out.back().rows = !finished.empty();
  if (c.loading() && finished.empty()) {
    for (int i = 0; i < 4; ++i) add(kMobSkeleton, "sk:" + std::to_string(i));
    return out;
  }
  if (c.error() || finished.empty()) {
    add(kMobMessage, c.error() ? "msg:error:" + *c.error() : std::string("msg:empty"));
    return out;
  }
  // The rows get a group apart from their header, so the painted panel starts at the first row and
  // the header stays outside it.
  ++group;
  for (std::size_t i = 0; i < finished.size(); ++i) {
    add(kMobRow, "row:" + finished[i].id, static_cast<int>(i));
    out.back().sim = std::make_shared<SimulationListItem>(finished[i]);
  }
  if (c.hasMoreFinished()) add(kMobMore, "more");
  lyMarkPanel(out, group);
  return out;
}

void SimHubLayout::sync() {
  // Clears the connection first, so a notification that arrives during this pass can queue
  // another.
  sync_.disconnect();
  std::vector<Entry> next = entries();
  std::vector<Entry> old = std::move(entries_);
  // Only what changed between the kept start and the kept end is removed and inserted: a page
  // of history arriving touches only the end of the list.
  std::size_t head = 0;
  while (head < old.size() && head < next.size() && old[head].key == next[head].key) ++head;
  // The tail search stops short of the lines already counted in the head, so no line is counted
  // twice. From A B C D to A B X C D, head and tail are both 2, nothing is removed and one line is
  // inserted; from A A to A, head is 1, tail is 0 and one line is removed.
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < next.size() - head &&
         old[old.size() - 1 - tail].key == next[next.size() - 1 - tail].key)
    ++tail;
  const int removed = static_cast<int>(old.size() - head - tail);
  const int inserted = static_cast<int>(next.size() - head - tail);
  if (removed > 0) {
    // Shows the list the state between the two edits, the old lines without the removed ones, so
    // that its count and kind callbacks fit the removal it is being told about. The new entries
    // follow only afterwards.
    entries_ = old;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(head),
                   entries_.begin() + static_cast<std::ptrdiff_t>(head + removed));
    list_->itemsRemoved(static_cast<int>(head), removed);
  }
  entries_ = next;
  if (desktop_) list_->setAsideFrom(bandStart());
  if (inserted > 0) list_->itemsInserted(static_cast<int>(head), inserted);
  // Set again after the insertion, so the side column ends up at the index that the new entries
  // give.
  if (desktop_) list_->setAsideFrom(bandStart());
  // Kept lines whose content follows the controller in place (the hero's statistics, the
  // weekly cards) or whose place in the history panel changed are bound again where built.
  for (std::size_t i = 0; i < next.size(); ++i) {
    // Inserted lines are skipped, since the list binds them itself when it builds them.
    if (i >= head && i < head + static_cast<std::size_t>(inserted)) continue;
    const std::size_t o = i < head ? i : i - inserted + removed;
    const bool inPlace =
        next[i].kind == kMobHero || next[i].kind == kMobWeekly || next[i].kind == kDeskHero;
    const bool moved =
        next[i].first != old[o].first || next[i].last != old[o].last || next[i].item != old[o].item;
    if (!inPlace && !moved) continue;
    // Lines that are not built have no row and need nothing now: they are bound from the new
    // entries when the list builds them.
    if (Gtk::Widget* row = list_->rowFor(static_cast<int>(i))) bind(*row, static_cast<int>(i));
  }
}

void SimHubLayout::bind(Gtk::Widget& row, int index) {
  if (desktop_)
    bindDesktop(row, index);
  else
    bindMobile(row, index);
}

void SimHubLayout::bindDesktop(Gtk::Widget& row, int index) {
  auto& slot = static_cast<SimHubSlot&>(row);
  // The reference points into entries_, which sync() replaces. Anything a callback needs later
  // must be copied out of it, as the cases below do.
  const Entry& e = entries_.at(static_cast<std::size_t>(index));
  const Entry* before = index > 0 ? &entries_[static_cast<std::size_t>(index - 1)] : nullptr;
  // No gap above the first line, 22 between groups, but 16 between the running exams and the
  // history. Within a group it is 12, except for rows and the footer, which get 0 so that their
  // slices of the panel join up.
  const int gap =
      !before ? 0
      : before->group != e.group
          ? (e.group == kDeskHistoryGroup && before->group == kDeskOngoingGroup ? 16 : 22)
      : e.kind == kDeskRow || e.kind == kDeskMore ? 0
                                                  : 12;
  SimulationsHomeController* ctrl = &ctrl_;
  // The sections of the first frame rise in: hero, modes, then the columns.
  auto enter = [this](Gtk::Widget* w, int entrance) -> Gtk::Widget* {
    // Only lines built before the first draw is over are wrapped. Later ones, such as rows met
    // while scrolling, are returned as they are.
    if (!entering_) return w;
    return Gtk::make_managed<SimEntrance>(*w, entrance);
  };
  const EdgeInsets none{};
  switch (e.kind) {
    case kDeskHero:
      slot.show(e.key, gap, none, false, false, [this, ctrl, enter] {
        return enter(Gtk::make_managed<SimHubHeroDesktop>(ctrl->stats(), lyHeroActions(*this)), 0);
      });
      // The hero's key is constant, so the widget stays and new statistics reach it here. sync()
      // binds this kind again at every pass for that reason.
      if (auto* hero = slot.shown<SimHubHeroDesktop>()) hero->setStats(ctrl->stats());
      return;
    case kDeskInvite: {
      if (!e.invite) return;
      RoomInvite invite = *e.invite;
      slot.show(e.key, gap, none, false, false, [this, ctrl, invite] {
        return Gtk::make_managed<SimInviteCard>(
            invite, [this, invite] { SimHomeActions::openInvite(*this, invite); },
            [ctrl, invite] { ctrl->dismissInvite(invite); });
      });
      return;
    }
    case kDeskModes:
      slot.show(e.key, gap, none, false, false, [enter] {
        auto* modes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
        modes->pack_start(
            *lyHeader("Comece por um modo", std::string("A criação já abre com ele escolhido."),
                      std::nullopt, simhome::kModesIcon, palette::kLightPurple),
            Gtk::PACK_SHRINK);
        modes->pack_start(*Gtk::make_managed<SimModeShortcuts>(false), Gtk::PACK_SHRINK);
        return enter(modes, 1);
      });
      return;
    case kDeskOngoingHeader:
      slot.show(e.key, gap, none, false, false, [count = e.count, enter] {
        return enter(lyHeader("Rolando agora", std::nullopt, static_cast<int>(count),
                              simhome::kRunningIcon, palette::kAccentGold),
                     2);
      });
      return;
    case kDeskOngoing: {
      if (!e.sim) return;
      SimulationListItem it = *e.sim;
      slot.show(e.key, gap, none, false, false,
                [it, enter] { return enter(Gtk::make_managed<SimOngoingTile>(it, false), 2); });
      return;
    }
    case kDeskHistoryPanel:
      slot.show(e.key, gap, none, false, false, [this, ctrl, enter, total = e.count] {
        auto* panel = Gtk::make_managed<SimPanel>(18, 12);
        panel->set_name("sim-hub-history");
        std::optional<int> count;
        // The header gets no count at all when the total is zero, rather than showing a 0.
        if (total > 0) count = static_cast<int>(total);
        panel->column().pack_start(
            *lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon, palette::kInfo),
            Gtk::PACK_SHRINK);
        // Tests the same conditions in the same order as desktopEntries(), so the content fits the
        // key the entry was given. A different order here could show one state under another's
        // key.
        if (ctrl->loading() && ctrl->finished().empty()) {
          for (int i = 0; i < 4; ++i)
            panel->column().pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 56, 12),
                                       Gtk::PACK_SHRINK);
        } else if (ctrl->error()) {
          panel->column().pack_start(
              *lyMessage(simhome::kAlertIcon, palette::kErrorRed, *ctrl->error(), "Tentar de novo",
                         [ctrl] { spawn(ctrl->load(true)); }),
              Gtk::PACK_SHRINK);
        } else {
          panel->column().pack_start(
              *lyMessage(simhome::kEmptyIcon, kLyMuted,
                         "Nenhum simulado finalizado ainda. Os que você terminar aparecem aqui "
                         "com a nota e a medalha.",
                         "Fazer o primeiro", [this] { SimHomeActions::newSimulation(*this); }),
              Gtk::PACK_SHRINK);
        }
        return enter(panel, 2);
      });
      return;
    case kDeskHistoryTop:
      // No padding at the bottom, because the rows below continue the same panel and bring 12
      // above themselves.
      slot.show(e.key, gap, EdgeInsets{18, 18, 18, 0}, true, e.last, [this, total = e.count] {
        auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
        top->set_name("sim-hub-history");
        std::optional<int> count;
        if (total > 0) count = static_cast<int>(total);
        top->pack_start(*lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon,
                                  palette::kInfo, std::string("Ver análise geral"),
                                  [this] { SimHomeActions::dashboard(*this); }),
                        Gtk::PACK_SHRINK);
        top->pack_start(*Gtk::make_managed<SimHistoryHeaderDesktop>(), Gtk::PACK_SHRINK);
        top->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
        return top;
      });
      return;
    case kDeskRow: {
      if (!e.sim) return;
      SimulationListItem it = *e.sim;
      // The last row closes the panel with 18 at the bottom only when no footer follows; otherwise
      // the footer is the last slice and brings that padding.
      slot.show(e.key, gap, EdgeInsets{18, 12, 18, e.last ? 18.0 : 0.0}, false, e.last, [ctrl, it] {
        return Gtk::make_managed<SimHistoryRowDesktop>(it,
                                                       [ctrl, it] { ctrl->removeFinished(it); });
      });
      return;
    }
    case kDeskMore: {
      const bool spinning = e.key == "more:loading";
      // Drops the five characters of "more:" and keeps the label that desktopEntries() put in the
      // key.
      const std::string more = spinning ? std::string() : e.key.substr(5);
      slot.show(e.key, gap, EdgeInsets{18, 12, 18, 18}, false, true,
                [ctrl, spinning, more] { return lyMoreFooter(ctrl, spinning, more); });
      return;
    }
    default:
      return;
  }
}

void SimHubLayout::bindMobile(Gtk::Widget& row, int index) {
  auto& slot = static_cast<SimHubSlot&>(row);
  const Entry& e = entries_.at(static_cast<std::size_t>(index));
  const Entry* before = index > 0 ? &entries_[static_cast<std::size_t>(index - 1)] : nullptr;
  // Like the desktop's rule but with 18 between groups and no special case. Rows and the spinner
  // line again get 0, so the panel has no breaks.
  const int gap = !before                                   ? 0
                  : before->group != e.group                ? 18
                  : e.kind == kMobRow || e.kind == kMobMore ? 0
                                                            : 12;
  SimulationsHomeController* ctrl = &ctrl_;
  switch (e.kind) {
    case kMobHero:
      slot.show(e.key, gap, false, false, [this, ctrl] {
        return Gtk::make_managed<SimHubHeroMobile>(ctrl->stats(), lyHeroActions(*this));
      });
      // No entrance is used in this layout, so the content can be cast directly without going
      // through shown().
      if (auto* hero = dynamic_cast<SimHubHeroMobile*>(slot.content()))
        hero->setStats(ctrl->stats());
      return;
    case kMobInvite: {
      if (!e.invite) return;
      RoomInvite invite = *e.invite;
      slot.show(e.key, gap, false, false, [this, ctrl, invite] {
        return Gtk::make_managed<SimInviteCard>(
            invite, [this, invite] { SimHomeActions::openInvite(*this, invite); },
            [ctrl, invite] { ctrl->dismissInvite(invite); });
      });
      return;
    }
    case kMobOngoingHeader:
      slot.show(e.key, gap, false, false, [count = e.count] {
        return lyHeader("Rolando agora", std::nullopt, static_cast<int>(count),
                        simhome::kRunningIcon, palette::kAccentGold);
      });
      return;
    case kMobOngoing: {
      if (!e.sim) return;
      SimulationListItem it = *e.sim;
      slot.show(e.key, gap, false, false,
                [it] { return Gtk::make_managed<SimOngoingTile>(it, true); });
      return;
    }
    case kMobModes:
      slot.show(e.key, gap, false, false, [] {
        auto* modes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
        modes->pack_start(*lyHeader("Comece por um modo", std::nullopt, std::nullopt,
                                    simhome::kModesIcon, palette::kLightPurple),
                          Gtk::PACK_SHRINK);
        // The strip scrolls sideways: the one window this list keeps.
        auto* strip = Gtk::make_managed<Gtk::ScrolledWindow>();
        strip->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
        // Fixes only the height request, at 118; the -1 leaves the width to the layout.
        strip->set_size_request(-1, 118);
        strip->add(*Gtk::make_managed<SimModeShortcuts>(true));
        modes->pack_start(*strip, Gtk::PACK_SHRINK);
        return modes;
      });
      return;
    case kMobWeekly:
      // The entry was made while weekly data was there, but the controller is read again at
      // binding time, and the code below dereferences it.
      if (!ctrl->weekly()) return;
      slot.show(e.key, gap, false, false, [this, ctrl] {
        return Gtk::make_managed<SimWeeklySection>(
            *ctrl->weekly(), ctrl->startingTrack(), [this, ctrl](const WeeklyChallenge& challenge) {
              spawn(SimHomeActions::startWeekly(*this, *ctrl, challenge));
            });
      });
      // The key is constant, so a section that was kept gets the current challenges and the track
      // being started here.
      if (auto* w = dynamic_cast<SimWeeklySection*>(slot.content()))
        w->update(*ctrl->weekly(), ctrl->startingTrack());
      return;
    case kMobHistoryHeader:
      slot.show(e.key, gap, false, false, [this, total = e.count, rows = e.rows] {
        std::optional<int> count;
        if (total > 0) count = static_cast<int>(total);
        return !rows
                   ? lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon, palette::kInfo)
                   : lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon, palette::kInfo,
                              std::string("Análise"), [this] { SimHomeActions::dashboard(*this); });
      });
      return;
    case kMobSkeleton:
      slot.show(e.key, gap, false, false,
                [] { return Gtk::make_managed<SkeletonBox>(std::nullopt, 64, 14); });
      return;
    case kMobMessage:
      slot.show(e.key, gap, false, false, [this, ctrl]() -> Gtk::Widget* {
        auto* panel = Gtk::make_managed<SimPanel>(18, 0);
        // This line stands for both an error and an empty history, and the error is tested first,
        // as it is when the key is made.
        if (ctrl->error())
          panel->column().pack_start(
              *lyMessage(simhome::kAlertIcon, palette::kErrorRed, *ctrl->error(), "Tentar de novo",
                         [ctrl] { spawn(ctrl->load(true)); }),
              Gtk::PACK_SHRINK);
        else
          panel->column().pack_start(
              *lyMessage(simhome::kEmptyIcon, kLyMuted,
                         "Nenhum simulado finalizado ainda. Os que você terminar aparecem aqui "
                         "com a nota.",
                         "Fazer o primeiro", [this] { SimHomeActions::newSimulation(*this); }),
              Gtk::PACK_SHRINK);
        return panel;
      });
      return;
    case kMobRow: {
      if (!e.sim) return;
      SimulationListItem it = *e.sim;
      slot.show(e.key, gap, e.first, e.last, [ctrl, it] {
        return Gtk::make_managed<SimHistoryRowMobile>(it, [ctrl, it] { ctrl->removeFinished(it); });
      });
      return;
    }
    case kMobMore:
      // Just a spinner with a constant key: there is no link to press here, since loading is set
      // off by onScrollEnd() when the user gets near the bottom.
      slot.show(e.key, gap, e.first, e.last, [] {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
        box->set_name("sim-history-more");
        auto* spinner = Gtk::make_managed<ArcSpinner>(20, 2.5, palette::kLightPurple);
        spinner->set_halign(Gtk::ALIGN_CENTER);
        box->pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
        box->set_margin_top(10);
        box->set_margin_bottom(10);
        return box;
      });
      return;
    default:
      return;
  }
}

// Scrolls by index, so it works even when the history's line has not been built yet. Both layouts
// have exactly one line of these kinds, whatever state the history is in, and the loop ends at it.
void SimHubLayout::revealHistory() {
  if (!list_) return;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].kind == kMobHistoryHeader || entries_[i].kind == kDeskHistoryTop ||
        entries_[i].kind == kDeskHistoryPanel)
      return list_->scrollToIndex(static_cast<int>(i));
}

}  // namespace pexaro
