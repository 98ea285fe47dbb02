/*
 * Loads a profile document, publishes it to listeners and applies follows and mission claims to
 * it. Documents arrive through loadProfile, revalidate or the onFresh callback and pass through
 * apply, which also derives the owner's XP chart; loadProfile then starts the fetches for the
 * lower part of the page. The shared document is const, so a confirmed follow or claim builds a
 * changed copy and patches it into ProfileShowcaseService. Coroutines that touch members after a
 * co_await test a life_ observer first, because the controller can be destroyed while a call is
 * out.
 */
#include "features/user/profile/controllers/profile_controller.h"

#include <algorithm>

#include "core/user/user_profile_service.h"
#include "core/utils/level_utils.h"
#include "core/utils/study_day.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"

namespace pexaro {

// Answers that land after dispose() may still set members, but listeners hear nothing more.
void ProfileController::notify() {
  if (!disposed_) notifyListeners();
}

void ProfileController::dispose() {
  disposed_ = true;
}

void ProfileController::apply(ShowcasePtr document) {
  showcase = document;
  if (!document || !document->isOwner) return;
  // The own chart: the heat map's last 30 study days, cut at the same study day the chart ends on.
  const DateTime first = StudyDay::today().addUs(-29LL * 86'400'000'000LL);
  // Today is one of the 30 days, so the cut lies 29 days back: on 30 June the first day kept is 1
  // June. No heat map gives an empty chart.
  std::vector<XpDayPoint> recent;
  if (document->heatmap)
    for (const auto& p : *document->heatmap)
      if (dashDayKey(p.day).epochUs() >= first.epochUs()) recent.push_back(p);
  xpComparison = XpComparisonData::solo(std::move(recent));
}

Task<void> ProfileController::loadOwnProfile(bool forceRefresh) {
  auto life = life_.observer();
  std::string name;
  if (auto p = UserProfileService::instance().currentProfile()) name = p->username;
  if (name.empty()) {
    auto p = co_await UserProfileService::instance().getProfile();
    if (!life) co_return;
    if (p) name = p->username;
  }
  if (name.empty()) {
    error = "Não deu pra carregar seu perfil.";
    loading = false;
    notify();
    co_return;
  }
  co_await loadProfile(name, forceRefresh);
}

Task<void> ProfileController::loadProfile(std::string name, bool forceRefresh) {
  auto life = life_.observer();
  // If load 1 is still out when load 2 starts, loadSeq_ is 2 and the answer to load 1 leaves
  // without touching the page or the loading flag.
  const uint64_t seq = ++loadSeq_;
  username = name;
  error.reset();
  // A held copy is shown before the await; loading is raised only when the page is still empty. A
  // forced refresh skips both and keeps what is on screen.
  if (!forceRefresh) {
    if (auto held = ProfileShowcaseService::instance().peek(name)) {
      apply(held);
      loading = false;
    } else if (!showcase) {
      loading = true;
    }
  }
  notify();
  auto onFreshCb = [this, life](ShowcasePtr d) {
    if (life) onFresh(std::move(d));
  };
  ShowcasePtr doc = co_await ProfileShowcaseService::instance().load(name, forceRefresh, onFreshCb);
  if (!life) co_return;
  // A newer load started meanwhile: its answer sets the page.
  if (seq != loadSeq_) co_return;
  if (doc) {
    apply(doc);
    loadBelowFold(doc);
  } else if (!showcase) {
    // With a document already on the page a failed load stays silent and that document remains.
    error = "Perfil não encontrado.";
  }
  loading = false;
  notify();
}

void ProfileController::onFresh(ShowcasePtr document) {
  if (disposed_ || !document || !showcase) return;
  // A late copy of a profile the page has since left must not replace the one shown now.
  if (document->identity.username != showcase->identity.username) return;
  apply(document);
  notify();
}

void ProfileController::loadBelowFold(ShowcasePtr document) {
  auto life = life_.observer();
  const auto& vis = document->visibility;
  if (document->isOwner || (vis.stats && vis.performance)) {
    // The lambda captures nothing and takes all it needs as parameters: those are copied into the
    // coroutine frame, while captures would die with the lambda when this method returns.
    auto run = [](ProfileController* self, LifetimeObserver life, std::string user) -> Task<void> {
      auto cb = [self, life](const PerformanceBreakdown& fresh) {
        if (!life) return;
        self->breakdown = fresh;
        self->notify();
      };
      auto result = co_await ProfilePageService::instance().getPerformanceBreakdown(user, cb);
      if (!life) co_return;
      self->breakdown = std::move(result);
      self->notify();
    };
    spawn(run(this, life, document->identity.username));
  }
  // Visitors only, as apply() already built the owner's chart from the heat map.
  if (!document->isOwner && vis.stats && document->heatmap) {
    auto run = [](ProfileController* self, LifetimeObserver life, std::string id) -> Task<void> {
      auto result = co_await ProfilePageService::instance().getXpComparison(id);
      if (!life) co_return;
      self->xpComparison = std::move(result);
      self->notify();
    };
    spawn(run(this, life, document->identity.userId));
  }
}

Task<void> ProfileController::refresh() {
  if (!username) co_return co_await loadOwnProfile(true);
  co_await loadProfile(*username, true);
}

Task<void> ProfileController::revalidate() {
  if (!username || !showcase) co_return;
  auto life = life_.observer();
  ShowcasePtr shown = showcase;
  auto onFreshCb = [this, life](ShowcasePtr d) {
    if (life) onFresh(std::move(d));
  };
  ShowcasePtr doc = co_await ProfileShowcaseService::instance().load(*username, false, onFreshCb);
  if (!life) co_return;
  // Compares pointers, not contents: getting the same shared document back means there is nothing
  // to redraw.
  if (doc && doc != shown) {
    apply(doc);
    notify();
  }
}

Task<void> ProfileController::toggleFollow() {
  if (!showcase || showcase->isOwner || followBusy) co_return;
  auto life = life_.observer();
  // Keeps the document alive across the await, since id refers into it and showcase may be
  // replaced meanwhile.
  ShowcasePtr doc = showcase;
  followBusy = true;
  notify();
  const auto& id = doc->identity;
  // No co_await inside a conditional expression: g++ 12 miscompiles it.
  bool ok = false;
  if (id.isFollowing)
    ok = co_await ProfilePageService::instance().unfollowUser(id.userId);
  else
    ok = co_await ProfilePageService::instance().followUser(id.userId);
  if (!life) co_return;
  if (ok) {
    // 12 followers become 13 on a follow and 11 on an unfollow; a count of 0 stays 0.
    int64_t followers = std::max<int64_t>(0, id.followers + (id.isFollowing ? -1 : 1));
    auto copy = std::make_shared<const ProfileShowcase>(
        doc->copyWith(id.copyWith(followers, !id.isFollowing)));
    showcase = copy;
    ProfileShowcaseService::instance().patch(id.username, copy);
    ProfileShowcaseService::instance().invalidateOwn();
  }
  followBusy = false;
  notify();
}

Task<void> ProfileController::claimMission(std::string code) {
  // One claim at a time: claimingCode stays set until the answer is in.
  if (claimingCode || !showcase || !showcase->missions) co_return;
  ShowcasePtr doc = showcase;
  const auto& list = doc->missions->missions;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const WeeklyMission& m) { return m.code == code; });
  if (it == list.end() || !it->isCompleted || it->isClaimed) co_return;
  WeeklyMission mission = *it;
  auto life = life_.observer();
  claimingCode = code;
  notify();
  ClaimResult result = co_await ProfilePageService::instance().claimMission(code);
  if (!life) co_return;
  if (result.claimed) {
    // The level is worked out again from the new XP total, so both change in the same copy.
    int64_t xp = doc->identity.xp + result.xpGained;
    auto missions = doc->missions->copyWithMission(mission.copyWith());
    auto copy = std::make_shared<const ProfileShowcase>(doc->copyWith(
        doc->identity.copyWith(std::nullopt, std::nullopt, LevelUtils::levelFromXp(xp), xp),
        missions));
    showcase = copy;
    ProfileShowcaseService::instance().patch(doc->identity.username, copy);
    // Held until consumeClaimReward() clears it, so the reward can be presented once.
    pendingClaimReward = result.xpGained;
  }
  claimingCode.reset();
  notify();
}

void ProfileController::consumeClaimReward() {
  if (!pendingClaimReward) return;
  pendingClaimReward.reset();
  notify();
}

}  // namespace pexaro
