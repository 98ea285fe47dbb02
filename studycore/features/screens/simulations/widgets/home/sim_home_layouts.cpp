#include "features/screens/simulations/widgets/home/sim_home_layouts.h"

#include <string>

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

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

constexpr Color kLyMuted{0xFF9E9E9E};
constexpr Color kLyPanel{0xFF1E1E1E};
constexpr Color kLyBorder{0xFF333333};

SimHubHeroActions lyHeroActions(Gtk::Widget& context) {
  SimHubHeroActions actions;
  Gtk::Widget* view = &context;
  actions.onNewSimulation = [view] { SimHomeActions::newSimulation(*view); };
  actions.onJoin = [view] { JoinRoomBottomSheet::show(*view); };
  // The AI tutor chat is not in this build: no action to offer.
  actions.aiAllowed = false;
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
  auto* label = styledLabel(text, {13.5, 400, Color(0xFFCCCCCC), 0, 0, true, false, 0.5});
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
  if (!stats) return "evo:none";
  std::string key = "evo:" + std::to_string(stats->summary.bestScore) + ":" +
                    std::to_string(stats->summary.totalCorrect) + ":" +
                    std::to_string(stats->summary.totalQuestions);
  for (const auto& bar : simEvolutionBars(stats->scoreHistory))
    key += bar.empty ? std::string("|-")
                     : "|" + std::to_string(bar.score) + (bar.latest ? "*" : "") + bar.tooltip;
  return key;
}

enum MobileKind {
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
};

// A line of the narrow list: holds the section or row it shows while the key stays the same.
// History rows and the spinner row paint their slice of the rounded history panel.
class SimHubSlot : public Surface {
 public:
  explicit SimHubSlot(int kind) : Surface(Gtk::ORIENTATION_VERTICAL, 0) {
    set_name("sim-hub-line");
    // A scroll blits the line; an animated one (a skeleton) is painted as it goes.
    setRasterCached(true);
    if (kind == kMobRow || kind == kMobMore)
      setPainter([this](cairo_t* c, double w, double h) { paintPanel(c, w, h); });
  }
  const std::string& key() const { return key_; }
  Gtk::Widget* content() const { return content_; }
  // Shows `content` (made only when the key changed) `gap` pixels below the line above.
  void show(const std::string& key, int gap, bool first, bool last,
            const std::function<Gtk::Widget*()>& make) {
    set_margin_top(gap);
    if (first != first_ || last != last_) {
      first_ = first;
      last_ = last;
      setPadding(EdgeInsets{0, first ? 6.0 : 0.0, 0, last ? 6.0 : 0.0});
      queue_draw();
    }
    if (key == key_ && content_) return;
    delete content_;  // managed; deleting takes it out of the box
    content_ = nullptr;
    key_ = key;
    content_ = make();
    if (!content_) return;
    box().pack_start(*content_, Gtk::PACK_SHRINK);
    content_->show_all();
  }

 private:
  void paintPanel(cairo_t* c, double w, double h) {
    const double r = 18;
    const double top = first_ ? 0.5 : -r - 1, bottom = last_ ? h - 0.5 : h + r + 1;
    cairo_save(c);
    cairo_rectangle(c, 0, 0, w, h);
    cairo_clip(c);
    canvas::roundedRect(c, 0.5, top, w - 1, bottom - top, r);
    canvas::setColour(c, kLyPanel);
    cairo_fill_preserve(c);
    canvas::setColour(c, kLyBorder);
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
    cairo_restore(c);
  }
  std::string key_;
  Gtk::Widget* content_ = nullptr;
  bool first_ = false, last_ = false;
};

}  // namespace

SimHubLayout::SimHubLayout(SimulationsHomeController& controller, bool desktop)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), ctrl_(controller), desktop_(desktop) {
  set_name(desktop ? "sim-hub-desktop" : "sim-hub-mobile");
  if (desktop) {
    scroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 22);
    column->set_name("sim-hub-column");
    column->set_margin_start(24);
    column->set_margin_end(24);
    column->set_margin_top(22);
    column->set_margin_bottom(32);
    buildDesktop(*column);
    scroll_->add(*Gtk::make_managed<MaxWidthBox>(*column, 1240));
  } else {
    buildMobile();
    scroll_ = list_;
    scrolled_ = scroll_->get_vadjustment()->signal_value_changed().connect(
        [this] { scrollEnd_.start(std::chrono::milliseconds(150), [this] { onScrollEnd(); }); });
  }
  SimulationsHomeController* ctrl = &ctrl_;
  pull_ = Gtk::make_managed<PullToRefresh>(*scroll_, [ctrl] { return ctrl->load(true); });
  pack_start(*pull_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

SimHubLayout::~SimHubLayout() {
  scrollEnd_.cancel();
  scrolled_.disconnect();
  sync_.disconnect();
  notified_.reset();
  for (auto it = regions_.rbegin(); it != regions_.rend(); ++it) delete *it;
}

RebuildRegion* SimHubLayout::region(RebuildRegion::BuildFn build) {
  auto* r = Gtk::make_managed<RebuildRegion>(std::move(build), Gtk::ORIENTATION_VERTICAL, 12);
  r->watch(ctrl_);
  regions_.push_back(r);
  return r;
}

void SimHubLayout::onScrollEnd() {
  auto adj = scroll_->get_vadjustment();
  if (adj->get_value() >= adj->get_upper() - adj->get_page_size() - 240)
    spawn(ctrl_.loadMoreFinished());
}

void SimHubLayout::buildDesktop(Gtk::Box& column) {
  SimulationsHomeController* ctrl = &ctrl_;
  auto* hero = region([this, ctrl](RebuildRegion::Builder& b) {
    b.keyed<SimHubHeroDesktop>(
        "hero", [&] { return new SimHubHeroDesktop(ctrl->stats(), lyHeroActions(*this)); },
        [&](SimHubHeroDesktop& h) { h.setStats(ctrl->stats()); });
  });
  hero->set_name("sim-hub-hero");
  column.pack_start(*Gtk::make_managed<SimEntrance>(*hero, 0), Gtk::PACK_SHRINK);

  auto* invites = region([this, ctrl](RebuildRegion::Builder& b) {
    const auto& list = ctrl->invites();
    for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
      RoomInvite invite = list[i];
      b.keyed<SimInviteCard>("inv:" + invite.roomId, [&] {
        return Gtk::make_managed<SimInviteCard>(
            invite, [this, invite] { SimHomeActions::openInvite(*this, invite); },
            [ctrl, invite] { ctrl->dismissInvite(invite); });
      });
    }
  });
  invites->set_name("sim-hub-invites");
  column.pack_start(*invites, Gtk::PACK_SHRINK);

  auto* modes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  modes->pack_start(
      *lyHeader("Comece por um modo", std::string("A criação já abre com ele escolhido."),
                std::nullopt, simhome::kModesIcon, Color(0xFFAB68C4)),
      Gtk::PACK_SHRINK);
  modes->pack_start(*Gtk::make_managed<SimModeShortcuts>(false), Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<SimEntrance>(*modes, 1), Gtk::PACK_SHRINK);

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  auto* main = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* ongoing = region([ctrl](RebuildRegion::Builder& b) {
    const auto& list = ctrl->ongoing();
    if (list.empty()) return;
    // Every notification of the controller rebuilds the section: what shows the same is kept,
    // so a press on it is not lost to a reply arriving before the release.
    b.keyed<SimSectionHeader>("onh:" + std::to_string(list.size()), [&] {
      return lyHeader("Rolando agora", std::nullopt, static_cast<int>(list.size()),
                      simhome::kRunningIcon, Color(0xFFECC855));
    });
    for (const auto& item : list)
      b.keyed<SimOngoingTile>(lyOngoingKey(item),
                              [&] { return Gtk::make_managed<SimOngoingTile>(item, false); });
  });
  ongoing->set_name("sim-hub-ongoing");
  main->pack_start(*ongoing, Gtk::PACK_SHRINK);

  auto* history = Gtk::make_managed<SimPanel>(18, 12);
  history->set_name("sim-hub-history");
  auto* historyBody = region([this, ctrl](RebuildRegion::Builder& b) {
    const auto& finished = ctrl->finished();
    std::optional<int> count;
    if (ctrl->finishedTotal() > 0) count = static_cast<int>(ctrl->finishedTotal());
    b.keyed<SimSectionHeader>(
        "hh:" + std::to_string(count.value_or(-1)) + (finished.empty() ? ":plain" : ":link"), [&] {
          return finished.empty() ? lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon,
                                             Color(0xFF29B6F6))
                                  : lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon,
                                             Color(0xFF29B6F6), std::string("Ver análise geral"),
                                             [this] { SimHomeActions::dashboard(*this); });
        });
    if (ctrl->loading() && finished.empty()) {
      for (int i = 0; i < 4; ++i)
        b.keyed<SkeletonBox>("sk:" + std::to_string(i),
                             [] { return Gtk::make_managed<SkeletonBox>(std::nullopt, 56, 12); });
      return;
    }
    if (ctrl->error()) {
      b.keyed<Gtk::Widget>("msg:error:" + *ctrl->error(), [&] {
        return lyMessage(simhome::kAlertIcon, Color(0xFFEF5350), *ctrl->error(), "Tentar de novo",
                         [ctrl] { spawn(ctrl->load(true)); });
      });
      return;
    }
    if (finished.empty()) {
      b.keyed<Gtk::Widget>("msg:empty", [this] {
        return lyMessage(simhome::kEmptyIcon, kLyMuted,
                         "Nenhum simulado finalizado ainda. Os que você terminar aparecem aqui "
                         "com a nota e a medalha.",
                         "Fazer o primeiro", [this] { SimHomeActions::newSimulation(*this); });
      });
      return;
    }
    b.keyed<SimHistoryHeaderDesktop>("header", [] { return new SimHistoryHeaderDesktop(); });
    b.keyed<Gtk::Separator>("sep", [] { return Gtk::make_managed<Gtk::Separator>(); });
    for (const auto& item : finished)
      b.keyed<SimHistoryRowDesktop>("row:" + item.id, [&] {
        return new SimHistoryRowDesktop(item, [ctrl, item] { ctrl->removeFinished(item); });
      });
    if (ctrl->hasMoreFinished()) {
      const std::string more =
          simShowMoreLabel(ctrl->finishedTotal(), static_cast<int64_t>(finished.size()));
      const bool spinning = ctrl->loadingMore();
      b.keyed<Gtk::Box>(spinning ? std::string("more:loading") : "more:" + more, [&] {
        auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
        footer->set_name("sim-history-more");
        footer->set_margin_top(6);
        Gtk::Widget* inner = nullptr;
        if (spinning)
          inner = Gtk::make_managed<ArcSpinner>(20, 2.5, Color(0xFFAB68C4));
        else
          inner =
              Gtk::make_managed<SimLinkButton>(more, [ctrl] { spawn(ctrl->loadMoreFinished()); });
        inner->set_halign(Gtk::ALIGN_CENTER);
        footer->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
        footer->show_all();
        return footer;
      });
    }
  });
  history->column().pack_start(*historyBody, Gtk::PACK_SHRINK);
  main->pack_start(*history, Gtk::PACK_SHRINK);
  row->pack_start(*main, Gtk::PACK_EXPAND_WIDGET);

  auto* side = region([this, ctrl](RebuildRegion::Builder& b) {
    if (ctrl->weekly() && !ctrl->weekly()->challenges.empty()) {
      b.keyed<SimWeeklySection>(
          "weekly",
          [&] {
            return Gtk::make_managed<SimWeeklySection>(
                *ctrl->weekly(), ctrl->startingTrack(),
                [this, ctrl](const WeeklyChallenge& challenge) {
                  spawn(SimHomeActions::startWeekly(*this, *ctrl, challenge));
                });
          },
          [&](SimWeeklySection& s) { s.update(*ctrl->weekly(), ctrl->startingTrack()); });
    }
    b.keyed<SimEvolutionPanel>(lyEvolutionKey(ctrl->stats()),
                               [&] { return Gtk::make_managed<SimEvolutionPanel>(ctrl->stats()); });
  });
  side->set_name("sim-hub-side");
  side->set_size_request(380, -1);
  row->pack_start(*side, Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<SimEntrance>(*row, 2), Gtk::PACK_SHRINK);
}

void SimHubLayout::buildMobile() {
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{[this] { return static_cast<int>(entries_.size()); }, nullptr,
                    [this](Gtk::Widget& row, int index) { bindMobile(row, index); }},
      72);
  list_->setKinds([this](int index) { return entries_[static_cast<size_t>(index)].kind; },
                  [](int kind) -> Gtk::Widget* { return Gtk::make_managed<SimHubSlot>(kind); });
  // A margin of a viewport and a half: the history's header is there at the top of the hub.
  list_->setMarginViewports(1.5);
  list_->setPadding({14, 58, 16});
  list_->set_name("sim-hub-column");
  entries_ = mobileEntries();
  // The controller notifies once per reply; the list follows before the next frame, so a row
  // never changes under the handler that asked for the change (a deletion's own callback).
  notified_ = ctrl_.addListener([this] {
    if (sync_.connected()) return;
    sync_ = Glib::signal_idle().connect(
        [this] {
          syncMobile();
          return false;
        },
        Glib::PRIORITY_HIGH_IDLE);
  });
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
  ++group;
  for (std::size_t i = 0; i < finished.size(); ++i) {
    add(kMobRow, "row:" + finished[i].id, static_cast<int>(i));
    out.back().sim = std::make_shared<SimulationListItem>(finished[i]);
  }
  if (c.hasMoreFinished()) add(kMobMore, "more");
  for (auto it = out.rbegin(); it != out.rend() && it->group == group; ++it) {
    it->first = std::next(it) == out.rend() || std::next(it)->group != group;
    if (it == out.rbegin()) it->last = true;
  }
  return out;
}

void SimHubLayout::syncMobile() {
  sync_.disconnect();
  std::vector<Entry> next = mobileEntries();
  std::vector<Entry> old = std::move(entries_);
  // Only what changed between the kept start and the kept end is removed and inserted: a page
  // of history arriving touches only the end of the list.
  std::size_t head = 0;
  while (head < old.size() && head < next.size() && old[head].key == next[head].key) ++head;
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < next.size() - head &&
         old[old.size() - 1 - tail].key == next[next.size() - 1 - tail].key)
    ++tail;
  const int removed = static_cast<int>(old.size() - head - tail);
  const int inserted = static_cast<int>(next.size() - head - tail);
  if (removed > 0) {
    entries_ = old;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(head),
                   entries_.begin() + static_cast<std::ptrdiff_t>(head + removed));
    list_->itemsRemoved(static_cast<int>(head), removed);
  }
  entries_ = next;
  if (inserted > 0) list_->itemsInserted(static_cast<int>(head), inserted);
  // Kept lines whose content follows the controller in place (the hero's statistics, the
  // weekly cards) or whose place in the history panel changed are bound again where built.
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (i >= head && i < head + static_cast<std::size_t>(inserted)) continue;
    const std::size_t o = i < head ? i : i - inserted + removed;
    const bool inPlace = next[i].kind == kMobHero || next[i].kind == kMobWeekly;
    const bool moved =
        next[i].first != old[o].first || next[i].last != old[o].last || next[i].item != old[o].item;
    if (!inPlace && !moved) continue;
    if (Gtk::Widget* row = list_->rowFor(static_cast<int>(i)))
      bindMobile(*row, static_cast<int>(i));
  }
}

void SimHubLayout::bindMobile(Gtk::Widget& row, int index) {
  auto& slot = static_cast<SimHubSlot&>(row);
  const Entry& e = entries_.at(static_cast<std::size_t>(index));
  const Entry* before = index > 0 ? &entries_[static_cast<std::size_t>(index - 1)] : nullptr;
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
                        simhome::kRunningIcon, Color(0xFFECC855));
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
                                    simhome::kModesIcon, Color(0xFFAB68C4)),
                          Gtk::PACK_SHRINK);
        // The strip scrolls sideways: the one window this list keeps.
        auto* strip = Gtk::make_managed<Gtk::ScrolledWindow>();
        strip->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
        strip->set_size_request(-1, 118);
        strip->add(*Gtk::make_managed<SimModeShortcuts>(true));
        modes->pack_start(*strip, Gtk::PACK_SHRINK);
        return modes;
      });
      return;
    case kMobWeekly:
      if (!ctrl->weekly()) return;
      slot.show(e.key, gap, false, false, [this, ctrl] {
        return Gtk::make_managed<SimWeeklySection>(
            *ctrl->weekly(), ctrl->startingTrack(), [this, ctrl](const WeeklyChallenge& challenge) {
              spawn(SimHomeActions::startWeekly(*this, *ctrl, challenge));
            });
      });
      if (auto* w = dynamic_cast<SimWeeklySection*>(slot.content()))
        w->update(*ctrl->weekly(), ctrl->startingTrack());
      return;
    case kMobHistoryHeader:
      slot.show(e.key, gap, false, false, [this, total = e.count, rows = e.rows] {
        std::optional<int> count;
        if (total > 0) count = static_cast<int>(total);
        return !rows ? lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon,
                                Color(0xFF29B6F6))
                     : lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon,
                                Color(0xFF29B6F6), std::string("Análise"),
                                [this] { SimHomeActions::dashboard(*this); });
      });
      return;
    case kMobSkeleton:
      slot.show(e.key, gap, false, false,
                [] { return Gtk::make_managed<SkeletonBox>(std::nullopt, 64, 14); });
      return;
    case kMobMessage:
      slot.show(e.key, gap, false, false, [this, ctrl]() -> Gtk::Widget* {
        auto* panel = Gtk::make_managed<SimPanel>(18, 0);
        if (ctrl->error())
          panel->column().pack_start(
              *lyMessage(simhome::kAlertIcon, Color(0xFFEF5350), *ctrl->error(), "Tentar de novo",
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
      slot.show(e.key, gap, e.first, e.last, [] {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
        box->set_name("sim-history-more");
        auto* spinner = Gtk::make_managed<ArcSpinner>(20, 2.5, Color(0xFFAB68C4));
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

void SimHubLayout::revealHistory() {
  if (!list_) return;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].kind == kMobHistoryHeader) return list_->scrollToIndex(static_cast<int>(i));
}

}  // namespace pexaro
