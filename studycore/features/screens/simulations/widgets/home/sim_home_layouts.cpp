#include "features/screens/simulations/widgets/home/sim_home_layouts.h"

#include <string>

#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_blocks.h"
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
  return "on:" + item.id + ":" + item.status + ":" +
         std::to_string(item.myAnswered.value_or(-1)) + ":" +
         std::to_string(item.startedAtMs.value_or(0)) + ":" +
         std::to_string(item.roomMembersCount.value_or(-1));
}

// The narrow history's rounded panel, with its rows keyed by item id and a spinner row at the
// end while more exist. It puts its rows away itself before its children go.
class SimRowsPanel : public Surface {
 public:
  explicit SimRowsPanel(SimulationsHomeController& ctrl) : Surface(Gtk::ORIENTATION_VERTICAL, 0) {
    set_name("sim-history-list");
    setPainter([](cairo_t* c, double w, double h) {
      canvas::borderedRect(c, w, h, 18, kLyPanel, kLyBorder);
    });
    setPadding(EdgeInsets::symmetric(0, 6));
    SimulationsHomeController* c = &ctrl;
    rows_ = Gtk::make_managed<RebuildRegion>(
        [c](RebuildRegion::Builder& rb) {
          for (const auto& item : c->finished())
            rb.keyed<SimHistoryRowMobile>("row:" + item.id, [&] {
              return new SimHistoryRowMobile(item, [c, item] { c->removeFinished(item); });
            });
          if (c->hasMoreFinished())
            rb.keyed<Gtk::Box>("more", [] {
              auto* box = new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL);
              box->set_name("sim-history-more");
              auto* spinner = Gtk::make_managed<ArcSpinner>(20, 2.5, Color(0xFFAB68C4));
              spinner->set_halign(Gtk::ALIGN_CENTER);
              box->pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
              box->set_margin_top(10);
              box->set_margin_bottom(10);
              box->show_all();
              return box;
            });
        },
        Gtk::ORIENTATION_VERTICAL, 0);
    rows_->set_name("sim-history-rows");
    rows_->watch(ctrl);
    box().pack_start(*rows_, Gtk::PACK_SHRINK);
    show_all();
  }
  ~SimRowsPanel() override { delete rows_; }

 private:
  RebuildRegion* rows_ = nullptr;
};

}  // namespace

SimHubLayout::SimHubLayout(SimulationsHomeController& controller, bool desktop)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), ctrl_(controller), desktop_(desktop) {
  set_name(desktop ? "sim-hub-desktop" : "sim-hub-mobile");
  scroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, desktop ? 22 : 18);
  column->set_name("sim-hub-column");
  if (desktop) {
    column->set_margin_start(24);
    column->set_margin_end(24);
    column->set_margin_top(22);
    column->set_margin_bottom(32);
    buildDesktop(*column);
    scroll_->add(*Gtk::make_managed<MaxWidthBox>(*column, 1240));
  } else {
    column->set_margin_start(16);
    column->set_margin_end(16);
    column->set_margin_top(14);
    buildMobile(*column);
    scroll_->add(*column);
    scrolled_ = scroll_->get_vadjustment()->signal_value_changed().connect([this] {
      scrollEnd_.start(std::chrono::milliseconds(150), [this] { onScrollEnd(); });
    });
  }
  SimulationsHomeController* ctrl = &ctrl_;
  pull_ = Gtk::make_managed<PullToRefresh>(*scroll_, [ctrl] { return ctrl->load(true); });
  pack_start(*pull_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

SimHubLayout::~SimHubLayout() {
  scrollEnd_.cancel();
  scrolled_.disconnect();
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
        return new SimInviteCard(
            invite, [this, invite] { SimHomeActions::openInvite(*this, invite); },
            [ctrl, invite] { ctrl->dismissInvite(invite); });
      });
    }
  });
  invites->set_name("sim-hub-invites");
  column.pack_start(*invites, Gtk::PACK_SHRINK);

  auto* modes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  modes->pack_start(*lyHeader("Comece por um modo", std::string("A criação já abre com ele escolhido."),
                              std::nullopt, simhome::kModesIcon, Color(0xFFAB68C4)),
                    Gtk::PACK_SHRINK);
  modes->pack_start(*Gtk::make_managed<SimModeShortcuts>(false), Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<SimEntrance>(*modes, 1), Gtk::PACK_SHRINK);

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  auto* main = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* ongoing = region([ctrl](RebuildRegion::Builder& b) {
    const auto& list = ctrl->ongoing();
    if (list.empty()) return;
    b.add(lyHeader("Rolando agora", std::nullopt, static_cast<int>(list.size()),
                   simhome::kRunningIcon, Color(0xFFECC855)));
    for (const auto& item : list)
      b.keyed<SimOngoingTile>(lyOngoingKey(item), [&] { return new SimOngoingTile(item, false); });
  });
  ongoing->set_name("sim-hub-ongoing");
  main->pack_start(*ongoing, Gtk::PACK_SHRINK);

  auto* history = Gtk::make_managed<SimPanel>(18, 12);
  history->set_name("sim-hub-history");
  auto* historyBody = region([this, ctrl](RebuildRegion::Builder& b) {
    const auto& finished = ctrl->finished();
    std::optional<int> count;
    if (ctrl->finishedTotal() > 0) count = static_cast<int>(ctrl->finishedTotal());
    b.add(finished.empty()
              ? lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon, Color(0xFF29B6F6))
              : lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon, Color(0xFF29B6F6),
                         std::string("Ver análise geral"),
                         [this] { SimHomeActions::dashboard(*this); }));
    if (ctrl->loading() && finished.empty()) {
      for (int i = 0; i < 4; ++i) b.add(Gtk::make_managed<SkeletonBox>(std::nullopt, 56, 12));
      return;
    }
    if (ctrl->error()) {
      b.add(lyMessage(simhome::kAlertIcon, Color(0xFFEF5350), *ctrl->error(), "Tentar de novo",
                      [ctrl] { spawn(ctrl->load(true)); }));
      return;
    }
    if (finished.empty()) {
      b.add(lyMessage(simhome::kEmptyIcon, kLyMuted,
                      "Nenhum simulado finalizado ainda. Os que você terminar aparecem aqui com a "
                      "nota e a medalha.",
                      "Fazer o primeiro", [this] { SimHomeActions::newSimulation(*this); }));
      return;
    }
    b.keyed<SimHistoryHeaderDesktop>("header", [] { return new SimHistoryHeaderDesktop(); });
    b.add(Gtk::make_managed<Gtk::Separator>());
    for (const auto& item : finished)
      b.keyed<SimHistoryRowDesktop>("row:" + item.id, [&] {
        return new SimHistoryRowDesktop(item, [ctrl, item] { ctrl->removeFinished(item); });
      });
    if (ctrl->hasMoreFinished()) {
      auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
      footer->set_name("sim-history-more");
      footer->set_margin_top(6);
      Gtk::Widget* inner = nullptr;
      if (ctrl->loadingMore())
        inner = Gtk::make_managed<ArcSpinner>(20, 2.5, Color(0xFFAB68C4));
      else
        inner = Gtk::make_managed<SimLinkButton>(
            simShowMoreLabel(ctrl->finishedTotal(), static_cast<int64_t>(finished.size())),
            [ctrl] { spawn(ctrl->loadMoreFinished()); });
      inner->set_halign(Gtk::ALIGN_CENTER);
      footer->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
      footer->show_all();
      b.add(footer);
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
            return new SimWeeklySection(*ctrl->weekly(), ctrl->startingTrack(),
                                        [this, ctrl](const WeeklyChallenge& challenge) {
                                          spawn(SimHomeActions::startWeekly(*this, *ctrl,
                                                                            challenge));
                                        });
          },
          [&](SimWeeklySection& s) { s.update(*ctrl->weekly(), ctrl->startingTrack()); });
    }
    b.add(Gtk::make_managed<SimEvolutionPanel>(ctrl->stats()));
  });
  side->set_name("sim-hub-side");
  side->set_size_request(380, -1);
  row->pack_start(*side, Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<SimEntrance>(*row, 2), Gtk::PACK_SHRINK);
}

void SimHubLayout::buildMobile(Gtk::Box& column) {
  SimulationsHomeController* ctrl = &ctrl_;
  auto* hero = region([this, ctrl](RebuildRegion::Builder& b) {
    b.keyed<SimHubHeroMobile>(
        "hero", [&] { return new SimHubHeroMobile(ctrl->stats(), lyHeroActions(*this)); },
        [&](SimHubHeroMobile& h) { h.setStats(ctrl->stats()); });
  });
  hero->set_name("sim-hub-hero");
  column.pack_start(*hero, Gtk::PACK_SHRINK);

  auto* invites = region([this, ctrl](RebuildRegion::Builder& b) {
    const auto& list = ctrl->invites();
    for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
      RoomInvite invite = list[i];
      b.keyed<SimInviteCard>("inv:" + invite.roomId, [&] {
        return new SimInviteCard(
            invite, [this, invite] { SimHomeActions::openInvite(*this, invite); },
            [ctrl, invite] { ctrl->dismissInvite(invite); });
      });
    }
  });
  invites->set_name("sim-hub-invites");
  column.pack_start(*invites, Gtk::PACK_SHRINK);

  auto* ongoing = region([ctrl](RebuildRegion::Builder& b) {
    const auto& list = ctrl->ongoing();
    if (list.empty()) return;
    b.add(lyHeader("Rolando agora", std::nullopt, static_cast<int>(list.size()),
                   simhome::kRunningIcon, Color(0xFFECC855)));
    for (const auto& item : list)
      b.keyed<SimOngoingTile>(lyOngoingKey(item), [&] { return new SimOngoingTile(item, true); });
  });
  ongoing->set_name("sim-hub-ongoing");
  column.pack_start(*ongoing, Gtk::PACK_SHRINK);

  auto* modes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  modes->pack_start(*lyHeader("Comece por um modo", std::nullopt, std::nullopt,
                              simhome::kModesIcon, Color(0xFFAB68C4)),
                    Gtk::PACK_SHRINK);
  auto* strip = Gtk::make_managed<Gtk::ScrolledWindow>();
  strip->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  strip->set_size_request(-1, 118);
  strip->add(*Gtk::make_managed<SimModeShortcuts>(true));
  modes->pack_start(*strip, Gtk::PACK_SHRINK);
  column.pack_start(*modes, Gtk::PACK_SHRINK);

  auto* weekly = region([this, ctrl](RebuildRegion::Builder& b) {
    if (!ctrl->weekly() || ctrl->weekly()->challenges.empty()) return;
    b.keyed<SimWeeklySection>(
        "weekly",
        [&] {
          return new SimWeeklySection(*ctrl->weekly(), ctrl->startingTrack(),
                                      [this, ctrl](const WeeklyChallenge& challenge) {
                                        spawn(SimHomeActions::startWeekly(*this, *ctrl, challenge));
                                      });
        },
        [&](SimWeeklySection& s) { s.update(*ctrl->weekly(), ctrl->startingTrack()); });
  });
  weekly->set_name("sim-hub-weekly");
  column.pack_start(*weekly, Gtk::PACK_SHRINK);

  auto* history = region([this, ctrl](RebuildRegion::Builder& b) {
    const auto& finished = ctrl->finished();
    std::optional<int> count;
    if (ctrl->finishedTotal() > 0) count = static_cast<int>(ctrl->finishedTotal());
    b.add(finished.empty()
              ? lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon, Color(0xFF29B6F6))
              : lyHeader("Histórico", std::nullopt, count, simhome::kChartIcon, Color(0xFF29B6F6),
                         std::string("Análise"), [this] { SimHomeActions::dashboard(*this); }));
    if (ctrl->loading() && finished.empty()) {
      for (int i = 0; i < 4; ++i) b.add(Gtk::make_managed<SkeletonBox>(std::nullopt, 64, 14));
      return;
    }
    if (ctrl->error() || finished.empty()) {
      auto* panel = Gtk::make_managed<SimPanel>(18, 0);
      if (ctrl->error())
        panel->column().pack_start(
            *lyMessage(simhome::kAlertIcon, Color(0xFFEF5350), *ctrl->error(), "Tentar de novo",
                       [ctrl] { spawn(ctrl->load(true)); }),
            Gtk::PACK_SHRINK);
      else
        panel->column().pack_start(
            *lyMessage(simhome::kEmptyIcon, kLyMuted,
                       "Nenhum simulado finalizado ainda. Os que você terminar aparecem aqui com a "
                       "nota.",
                       "Fazer o primeiro", [this] { SimHomeActions::newSimulation(*this); }),
            Gtk::PACK_SHRINK);
      panel->show_all();
      b.add(panel);
      return;
    }
    // One rounded panel of rows, kept across rebuilds with its rows; a spinner row at the end
    // while more exist.
    b.keyed<SimRowsPanel>("rows", [ctrl] { return new SimRowsPanel(*ctrl); });
  });
  history->set_name("sim-hub-history");
  column.pack_start(*history, Gtk::PACK_SHRINK);

  auto* end = Gtk::make_managed<Gtk::Box>();
  end->set_size_request(-1, 40);
  column.pack_start(*end, Gtk::PACK_SHRINK);
}

}  // namespace pexaro
