/*
 * Turns the controller's loaded showcase into a scrolling page and rebuilds it when the controller
 * or the width class changes. A build runs from arrangement, which takes the presence flags,
 * places the hero, then asks section for each block in the order the view rules give. Taps go back
 * out through push or as controller tasks. The cover view, the mission looks and the entrance flag
 * live in the layout, not in the built widgets, so they carry over from one build to the next. The
 * showcase must be loaded before hero or section runs, since both dereference it unchecked.
 */
#include "features/user/profile/widgets/profile_layout.h"

#include <gtkmm.h>

#include "core/async/task.h"
#include "core/motion/app_entrance.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/user_name_widget.h"
#include "core/utils/app_message.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/celebration_rules.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/pull_to_refresh.h"
#include "core/widgets/rebuild_region.h"
#include "core/widgets/responsive_widgets.h"
#include "features/user/profile/card/screens/player_card_screen.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/cover/profile_cover_view.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/frame_level_badge.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/showcase/showcase_boards.h"
#include "features/user/profile/widgets/showcase/showcase_editors.h"
#include "features/user/profile/widgets/showcase/showcase_hero.h"
#include "features/user/profile/widgets/showcase/showcase_rules.h"

namespace pexaro {

using namespace profile_tokens;
namespace pv = profile_view;

namespace {

ConfettiConfig missionClaimConfetti() {
  return {0.02,
          18,
          7,
          18,
          0.28,
          0.05,
          {palette::kAccentGold, palette::kBrandPurple, palette::kLightPurple, palette::kSuccess},
          std::nullopt,
          900};
}

// A missing stats or focus block counts as zero. An owner with 0 XP, no stats and 0 focus seconds
// is fresh; one answered question ends that, even with XP still at 0. A visitor never gets this
// state.
bool profileIsFresh(const ProfileShowcase& d) {
  return d.isOwner && d.identity.xp == 0 && (!d.stats || d.stats->questions == 0) &&
         (!d.focus || d.focus->totalSeconds == 0);
}

Gtk::Widget* withTitle(Gtk::Widget* title, Gtk::Widget* content) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  // The content takes the spare height and the title keeps its own, so a block stretched by its
  // row grows below the heading.
  col->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  col->show_all();
  return col;
}

}  // namespace

// Static, so the flags can be had without a layout. Without a showcase the default flags come back
// untouched. Several flags double as null checks: section dereferences the pulse, missions,
// breakdown and heatmap without testing them again, so a flag loosened here must be matched by a
// check there.
pv::SectionPresence ProfileLayout::presenceOf(const ProfileController& c) {
  pv::SectionPresence p;
  if (!c.showcase) return p;
  const ProfileShowcase& d = *c.showcase;
  p.owner = d.isOwner;
  p.fresh = profileIsFresh(d);
  p.weekPulse = d.pulse().has_value();
  p.missions = d.missions && !d.missions->isEmpty();
  p.performance = c.breakdown && c.breakdown->visible && c.breakdown->hasAnyData();
  p.activity = d.heatmap.has_value();
  p.memberSince = !d.identity.memberSince().empty();
  p.playerCard = d.isOwner;
  p.shelf = showcase::shelfShown(d.achievements, d.isOwner);
  p.achievements = showcase::achievementsBoardShown(d.achievements);
  p.glory = showcase::gloryHasContent(d.rank, d.focus);
  p.olympics = showcase::olympicsHasContent(d.olympics, d.isOwner);
  // At least one source block must exist and must also yield an item; absent blocks go in as null
  // pointers.
  p.records = (d.records || d.focus || d.stats) &&
              !showcase::recordItems(d.records ? &*d.records : nullptr,
                                     d.focus ? &*d.focus : nullptr, d.stats ? &*d.stats : nullptr)
                   .empty();
  return p;
}

ProfileLayout::ProfileLayout(ProfileController& controller, Router* router)
    : controller_(controller), router_(router) {
  set_name("profile-layout");
  set_hexpand(true);
  set_vexpand(true);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_name("profile-scroller");
  region_ = Gtk::make_managed<RebuildRegion>([this](RebuildRegion::Builder& b) {
    // Until a showcase is loaded the region stays empty, which also keeps the entrance animation
    // unspent for the first real build.
    if (controller_.showcase) b.add(arrangement());
  });
  region_->watch(controller_);
  auto* page = Gtk::make_managed<Surface>();
  page->setPainter([](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, kPage);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  page->box().pack_start(*region_, Gtk::PACK_EXPAND_WIDGET);
  scroller_.add(*page);
  pull_ = std::make_unique<PullToRefresh>(
      scroller_, [this] { return controller_.refresh(); }, kBrand);
  add(*pull_);
  confetti_ = std::make_unique<ConfettiLayer>(missionClaimConfetti(), 0.5, 0.3);
  add_overlay(*confetti_);
  // The confetti lies over the whole page, so input has to pass through it to reach the scroller.
  set_overlay_pass_through(*confetti_, true);
  subscription_ = controller_.addListener([this] { onControllerChanged(); });
  signal_size_allocate().connect([this](Gtk::Allocation& a) {
    // 699 is narrow, 700 is wide. `wide_` starts false, so a first allocation of 700 or more
    // already asks for a rebuild.
    const bool wide = a.get_width() >= 700;
    if (wide == wide_) return;
    pendingWidth_.disconnect();
    // Replacing widgets inside a size allocation would disturb the layout pass in progress, so the
    // switch waits for the next frame. Disconnecting the earlier request first leaves one rebuild
    // pending at most.
    pendingWidth_ = beforeNextFrame([this, wide] {
      wide_ = wide;
      region_->markNeedsBuild();
    });
  });
  show_all();
}

ProfileLayout::~ProfileLayout() {
  // The pending callback captures `this` and must not run once the layout is gone.
  pendingWidth_.disconnect();
}

// Resolves the location first, so one the router reports an error for is dropped silently instead
// of being opened. A null router turns every navigation into a no-op.
void ProfileLayout::push(const std::string& location) {
  if (!router_) return;
  if (!router_->resolve(location, {}).error.empty()) return;
  router_->push(location);
}

void ProfileLayout::onControllerChanged() {
  // An unmapped page leaves the reward pending; a later notification that finds the page mapped
  // celebrates it then.
  if (!controller_.pendingClaimReward || !get_mapped()) return;
  const int64_t reward = *controller_.pendingClaimReward;
  ++celebrations_;
  // Reduced motion skips only the confetti; the sound and the message still come.
  if (!AppMotion::isReduced(MotionPreferences::contextFor(this))) confetti_->fire();
  spawn(AudioHelper::play("xp"));
  AppMessageOptions options;
  options.duration = std::chrono::seconds(2);
  AppMessage::success(*this, "Missão concluída · +" + std::to_string(reward) + " XP", options);
  // Clearing the reward last keeps later notifications from celebrating the same claim again.
  controller_.consumeClaimReward();
}

Gtk::Widget* ProfileLayout::hero() {
  const ProfileShowcase& d = *controller_.showcase;
  const auto& id = d.identity;
  const Color accent = AppTheme::resolveAccent(id.accentColor);
  // The actions capture `base` by value, because `d` refers to the controller's showcase, which
  // may be replaced while the hero is still on screen.
  const std::string base = "/profile/" + id.username;
  ShowcaseHeroActions actions;
  actions.followers = [this, base] { push(base + "/seguidores"); };
  actions.following = [this, base] { push(base + "/seguindo"); };
  actions.ranking = [this] { push("/ranking"); };
  actions.olympiad = [this](const OlympiadRef& o) {
    if (!o.slug.empty()) push("/olimpiadas/" + o.slug);
  };
  if (d.isOwner) {
    actions.avatar = [this] { push("/eu/avatar"); };
    actions.edit = [this] { push("/eu/edit"); };
  } else {
    actions.follow = [this] { spawn(controller_.toggleFollow()); };
  }
  // The cover fills the hero's band; one view lives across rebuilds, so only a new cover replays
  // its intro.
  const double coverHeight = wide_ ? 220 : 156;
  // The height is fixed when the view is made, so crossing the width limit (156 to 220, or back)
  // makes a new view. That also keeps the `wide` captured by the allocation handler below correct
  // for the view's whole life.
  if (!cover_ || coverHeight_ != coverHeight) {
    coverHeight_ = coverHeight;
    if (cover_ && cover_->get_parent()) cover_->get_parent()->remove(*cover_);
    cover_ = std::make_unique<ProfileCoverView>(id.coverTheme, accent, coverHeight, 0);
    cover_->setTopRadius(27);
    // The avatar's shadow follows the avatar: its place is a share of the band's width.
    ProfileCoverView* view = cover_.get();
    const bool wide = wide_;
    view->signal_size_allocate().connect([view, wide](Gtk::Allocation& a) {
      view->setAvatarX(showcaseHeroAvatarX(wide, a.get_width()));
    });
  }
  // A widget can have only one parent, so the cover must leave the previous hero before the new
  // one takes it. `cover_` keeps ownership; the hero gets a plain pointer.
  if (cover_->get_parent()) cover_->get_parent()->remove(*cover_);
  // Passing the current avatar position back keeps it unchanged until the next allocation sets it.
  cover_->update(id.coverTheme, accent, cover_->avatarX());
  auto* surface =
      showcaseHero(d, accent, wide_, controller_.followBusy, std::move(actions), cover_.get());
  if (!wide_) {
    surface->set_margin_start(16);
    surface->set_margin_end(16);
    surface->set_margin_top(12);
  }
  return surface;
}

namespace {

// Pins the picked emblems at once; the page reloads through the profile revision.
Task<void> pinEmblems(Gtk::Widget* anchor, std::vector<std::string> pinned, int64_t slots) {
  // The anchor may be destroyed while the picker or the save is waiting, so `alive` is tested
  // after each co_await, before the anchor is used again. The list comes in by value, so the
  // coroutine has its own copy.
  auto alive = widgetLifetime(*anchor);
  std::any picked = co_await pickShowcaseEmblems(*anchor, std::move(pinned), slots);
  // No value means nothing was chosen and nothing is saved. An empty list is still a value and is
  // sent as an empty array, which is a different outcome.
  if (!alive || !picked.has_value()) co_return;
  Json ids = Json::array();
  for (const auto& id : std::any_cast<std::vector<std::string>>(picked)) ids.push_back(id);
  Json patch = Json::object();
  patch["showcase_achievements"] = std::move(ids);
  auto code = co_await ProfilePageService::instance().saveSettingsPatch(std::move(patch));
  if (!alive) co_return;
  if (code)
    AppMessage::error(*anchor, "Não deu pra salvar a vitrine agora.");
  else
    AppMessage::success(*anchor, "Vitrine atualizada");
}

}  // namespace

// Builds one block and returns null for a section it has no case for; arrangement skips such a
// null in the narrow column. Callbacks that outlive the call capture copies of codes, routes and
// names, not references into `d`.
Gtk::Widget* ProfileLayout::section(pv::Section s) {
  const ProfileShowcase& d = *controller_.showcase;
  const Color accent = AppTheme::resolveAccent(d.identity.accentColor);
  const bool owner = d.isOwner;
  const auto& vis = d.visibility;
  switch (s) {
    case pv::Section::firstSteps:
      return profileEmptyPath(accent);
    case pv::Section::nextStep: {
      const ProfileNextStep step = ProfileNextStep::decide(controller_.breakdown, d);
      // Busy only when the running claim is for this very mission: with "a" being claimed, a card
      // for "b" stays active. A step without a mission code is never busy.
      const bool busy = step.missionCode && controller_.claimingCode &&
                        *step.missionCode == *controller_.claimingCode;
      auto act = [this, code = step.missionCode, route = step.route] {
        // A mission code wins over a route, so a step that carries both claims and does not
        // navigate.
        if (code)
          spawn(controller_.claimMission(*code));
        else if (route)
          push(*route);
      };
      return nextStepCard(step, wide_, act, busy, responsiveFor(*this).width() >= 480);
    }
    case pv::Section::playerCard:
      return playerCardEntryBanner(d.identity.level, responsiveFor(*this).width() >= 700);
    case pv::Section::weekPulse:
      return weekPulseBoard(*d.pulse(), accent, wide_);
    case pv::Section::missions:
      return withTitle(
          profileSectionTitle("Missões", "O que fecha esta semana", accent,
                              missionsSummary(*d.missions)),
          weeklyMissionsBoard(
              *d.missions, controller_.claimingCode, accent, wide_,
              [this](std::string code) { spawn(controller_.claimMission(std::move(code))); },
              &missionLooks_));
    case pv::Section::performance: {
      // One of the two settings being off is enough for the badge. `practise` stays empty for a
      // visitor, so the slices have no action to run.
      const bool hidden = owner && (!vis.stats || !vis.performance);
      std::function<void(const PerformanceSlice&)> practise;
      if (owner)
        practise = [this](const PerformanceSlice& slice) {
          push(ProfileNextStep::routeForSlice(slice));
        };
      return withTitle(
          profileSectionTitle("Desempenho",
                              owner ? "Onde você acerta e onde não" : "Onde acerta e onde não",
                              accent, hidden ? Gtk::make_managed<OnlyYouBadge>() : nullptr),
          performanceSection(*controller_.breakdown, accent, owner, practise));
    }
    case pv::Section::activity: {
      const bool hidden = owner && !vis.heatmap;
      Gtk::Widget* map = Gtk::make_managed<ProfileActivityHeatmap>(*d.heatmap);
      Gtk::Widget* content = map;
      // Without a chart to show, the map stands alone. With one, the wide page shares the row 3 to
      // 2 between map and chart, and the narrow page stacks them.
      if (controller_.xpComparison && controller_.xpComparison->showChart()) {
        auto* chart = profileXpChart(*controller_.xpComparison, owner ? "" : d.identity.username,
                                     wide_, accent);
        if (wide_) {
          auto* row = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{3, 2}, 16);
          row->append(*map);
          row->append(*chart);
          content = row;
        } else {
          auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
          col->pack_start(*map, Gtk::PACK_SHRINK);
          col->pack_start(*chart, Gtk::PACK_SHRINK);
          content = col;
        }
      }
      return withTitle(profileSectionTitle("Atividade", "Os dias em que apareceu", accent,
                                           hidden ? Gtk::make_managed<OnlyYouBadge>() : nullptr),
                       content);
    }
    case pv::Section::memberSince: {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      row->set_name("profile-member-since");
      row->set_halign(Gtk::ALIGN_CENTER);
      row->set_margin_top(8);
      row->set_margin_bottom(8);
      auto* icon = Gtk::make_managed<GlyphIcon>(0xE087, 14, kMuted);
      icon->set_valign(Gtk::ALIGN_CENTER);
      row->pack_start(*icon, Gtk::PACK_SHRINK);
      row->pack_start(
          *styledLabel("No Pexaro desde " + d.identity.memberSince(), ProfileType::caption()),
          Gtk::PACK_SHRINK);
      return row;
    }
    case pv::Section::records:
      return recordsBoard(d, owner && !vis.records, accent);
    case pv::Section::glory:
      // Here both settings must be off before the board counts as hidden, unlike the performance
      // badge, where one suffices.
      return gloryBoard(d, owner && !vis.rankings && !vis.records, [this] { push("/ranking"); });
    case pv::Section::shelf:
    case pv::Section::achievements: {
      const ShowcaseAchievements& block = *d.achievements;
      const std::string seeAll =
          owner ? std::string("/achievements") : "/profile/" + d.identity.username + "/conquistas";
      auto onSeeAll = [this, seeAll] { push(seeAll); };
      const bool hidden = owner && !vis.achievements;
      if (s == pv::Section::achievements)
        return achievementsBoard(block, owner, hidden, accent, onSeeAll);
      std::function<void()> onPick;
      if (owner) {
        // The picker starts from the shown emblems only if `block.pinned` is set; otherwise it
        // gets an empty list even when the showcase has entries.
        std::vector<std::string> pinned;
        if (block.pinned)
          for (const auto& a : block.showcase) pinned.push_back(a.id);
        onPick = [this, pinned, slots = block.slots] { spawn(pinEmblems(this, pinned, slots)); };
      }
      // The shelf's inner width: the page's column less its margins and the card's padding.
      const double window = responsiveFor(*this).width();
      // Wide, a 1400 window is capped at 1180, then loses 40 of page margin and 40 of card
      // padding: 1100. Narrow, a 400 window loses 32 and 40: 328. These figures mirror the margins
      // set in arrangement and must change with them.
      const double width = (wide_ ? std::min(1180.0, window) - 40 : window - 32) - 40;
      return emblemShelf(block, owner, hidden, accent, width, onPick, onSeeAll);
    }
    case pv::Section::olympics: {
      OlympicsBoardActions actions;
      if (owner) {
        actions.addGoal = [this] { showGoalEditor(*this); };
        actions.addMedal = [this] { showMedalEditor(*this); };
        actions.editGoal = [this](const ProfileGoal& g) { showGoalEditor(*this, g); };
        actions.editMedal = [this](const OlympicMedal& m) { showMedalEditor(*this, m); };
      }
      return olympicsBoard(d.olympics, owner, !vis.medals, !vis.goals, accent, std::move(actions));
    }
    default:
      return nullptr;
  }
}

Gtk::Widget* ProfileLayout::arrangement() {
  const pv::SectionPresence p = presenceOf(controller_);
  // Only the first build wraps its blocks in an entrance; later rebuilds, such as after a claim or
  // a resize, show them in place.
  const bool animate = !entered_;
  entered_ = true;
  auto enter = [animate](Gtk::Widget* w, int index) -> Gtk::Widget* {
    if (!animate) return w;
    return Gtk::make_managed<AppEntrance>(*w, index, 16);
  };
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name(wide_ ? "profile-desktop" : "profile-mobile");
  col->pack_start(*hero(), Gtk::PACK_SHRINK);
  if (!wide_) {
    int index = 0;
    bool first = true;
    for (pv::Section s : pv::mobileSections(p)) {
      Gtk::Widget* w = section(s);
      if (!w) continue;
      w->set_margin_start(16);
      w->set_margin_end(16);
      w->set_margin_bottom(16);
      // Spacing comes from the bottom margins, so only the first block shown needs a top margin to
      // part it from the hero. A skipped null does not use up `first`.
      if (first) w->set_margin_top(16);
      first = false;
      col->pack_start(*enter(w, index++), Gtk::PACK_SHRINK);
    }
    col->set_margin_bottom(40);
    col->show_all();
    return col;
  }
  int index = 0;
  for (const pv::DesktopRow& row : pv::desktopRows(p)) {
    Gtk::Widget* left = nullptr;
    // A lone left section goes in directly, so the row stretches the section itself; several share
    // a stack with 16 between them, and nulls are left out.
    if (row.left.size() == 1) {
      left = section(row.left.front());
    } else {
      auto* stack = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
      for (pv::Section s : row.left)
        if (auto* w = section(s)) stack->pack_start(*w, Gtk::PACK_SHRINK);
      left = stack;
    }
    Gtk::Widget* w = left;
    if (row.right) {
      // The two flex values set the width shares, and the shorter side is matched to the taller.
      // If the right section comes back null, the left stays alone in the pair.
      auto* pair = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{row.flexA, row.flexB}, 16);
      pair->append(*left);
      if (auto* r = section(*row.right)) pair->append(*r);
      w = pair;
    }
    if (!w) continue;
    w->set_margin_top(16);
    col->pack_start(*enter(w, index++), Gtk::PACK_SHRINK);
  }
  col->show_all();
  // The column is at most 1180 wide, with 20 at each side; the shelf width in section counts on
  // both figures.
  return Gtk::make_managed<CentredColumn>(*col, 1180, EdgeInsets{20, 16, 20, 40});
}

}  // namespace pexaro
