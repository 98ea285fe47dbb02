/*
 * Keeps the League tab's selection and loads the boards that belong to it. A selection is turned
 * into a string key, and boards, load times, loading flags and failures are all stored under that
 * key, so switching back to an earlier selection can show its board at once. Setters change the
 * selection, notify, then call ensureBoard, which starts loadBoard only when the held copy is
 * absent or old. Loads are coroutines that outlast the call that began them, so they copy alive_
 * first and check it after each wait before touching members. Listeners read the outcome through
 * snapshot().
 */
#include "features/pages/liga/controllers/liga_controller.h"

#include <algorithm>
#include <unordered_set>

#include "core/time/clock.h"
#include "core/user/ledger_feed.h"
#include "core/user/user_profile_service.h"
#include "features/pages/liga/services/league_service.h"
#include "features/pages/liga/services/ranking_service.h"

namespace pexaro {

// These names serve both as the first part of a board key and as the scope sent to the ranking
// service, so changing one affects both. The final return covers a value outside the enum.
const char* ligaScopeName(LigaScope scope) {
  switch (scope) {
    case LigaScope::nacional:
      return "nacional";
    case LigaScope::estadual:
      return "estadual";
    case LigaScope::liga:
      return "liga";
    case LigaScope::amigos:
      return "amigos";
    case LigaScope::privada:
      return "privada";
  }
  return "nacional";
}

const char* ligaPeriodName(LigaPeriod period) {
  return period == LigaPeriod::week ? "week" : "all";
}

LigaController::Deps LigaController::Deps::production() {
  Deps d;
  d.ranking = &RankingService::instance();
  d.leagues = &LeagueService::instance();
  d.profileStateCode = []() -> std::optional<std::string> {
    auto p = UserProfileService::instance().currentProfile();
    if (!p) return std::nullopt;
    return p->stateCode;
  };
  d.nowMs = [] { return Clock::instance().nowMs(); };
  d.ledger = &LedgerFeed::instance();
  return d;
}

// The state is read before the first load is spawned because it picks the opening board: estadual
// when the profile has a state, nacional otherwise.
LigaController::LigaController(Deps deps) : deps_(std::move(deps)) {
  stateCode_ = profileState();
  scope_ = stateCode_ ? LigaScope::estadual : LigaScope::nacional;
  if (deps_.ledger) ledgerSubscription_ = deps_.ledger->addListener([this] { onLedgerMoved(); });
  spawn(fullLoad());
}

LigaController::~LigaController() {
  dispose();
}

// Can be called before destruction and again by the destructor. Clearing *alive_ makes waiting
// loads end when they resume, and disposed_ silences notify while the object still exists.
void LigaController::dispose() {
  disposed_ = true;
  ledgerSubscription_.reset();
  *alive_ = false;
}

int64_t LigaController::now() const {
  return deps_.nowMs ? deps_.nowMs() : Clock::instance().nowMs();
}

void LigaController::notify() {
  if (!disposed_) notifyListeners();
}

// An empty code becomes nullopt here, so callers need only test for presence.
std::optional<std::string> LigaController::profileState() const {
  if (!deps_.profileStateCode) return std::nullopt;
  auto code = deps_.profileStateCode();
  if (!code || code->empty()) return std::nullopt;
  return code;
}

// The chosen state wins. Without one the profile is asked again each time, so a profile that
// arrives after construction is still picked up.
std::optional<std::string> LigaController::stateForBoard() const {
  if (stateCode_ && !stateCode_->empty()) return stateCode_;
  return profileState();
}

// The qualifier separates boards that share scope and period: tier 2 over all time gives
// "liga|all|2", and no chosen tier gives "liga|all|-". National and friends boards always end in
// "-". afterPrivateChange depends on the scope coming first.
std::string LigaController::keyFor(LigaScope scope, LigaPeriod period) const {
  std::string qualifier = "-";
  switch (scope) {
    case LigaScope::liga:
      if (tier_) qualifier = std::to_string(*tier_);
      break;
    case LigaScope::estadual:
      qualifier = stateForBoard().value_or("-");
      break;
    case LigaScope::privada:
      qualifier = leagueId_.value_or("-");
      break;
    default:
      break;
  }
  return std::string(ligaScopeName(scope)) + "|" + ligaPeriodName(period) + "|" + qualifier;
}

std::string LigaController::currentKey() const {
  return keyFor(scope_, period_);
}

LigaSnapshot LigaController::snapshot() const {
  LigaSnapshot s;
  s.period = period_;
  s.scope = scope_;
  s.myState = profileState();
  s.stateCode = stateCode_;
  s.tier = tier_;
  s.myLeagues = leagues_;
  const std::string key = currentKey();
  if (auto it = boards_.find(key); it != boards_.end()) s.board = it->second;
  if (leagueId_) {
    for (const auto& l : leagues_)
      if (l.id == *leagueId_) s.league = l;
  }
  // The board's own league fills in when the list does not hold the selected one, for instance
  // before myLeagues has answered.
  if (!s.league && s.board && s.board->league) s.league = s.board->league;
  // A held board hides both loading and failure, so a background reload never replaces it with a
  // spinner or an error.
  s.loading = loading_.count(key) && !s.board;
  s.loadingMore = loadingMore_.count(key) > 0;
  s.failed = failed_.count(key) && !s.board;
  s.summary = summary_;
  return s;
}

// The three loads run side by side and each notifies when it lands, so the tab fills in piece by
// piece.
Task<void> LigaController::fullLoad() {
  co_await whenAll(loadSummary(false), loadLeagues(), loadBoard(currentRequest(), false));
}

void LigaController::onLedgerMoved() {
  if (disposed_) return;
  // The services dropped their copies: an ordinary load fetches the new week, and every other
  // board held here is loaded again when it is next shown.
  loadedAt_.clear();
  spawn(loadSummary(false));
  // The private scope without a chosen league has no board to ask for.
  if (scope_ != LigaScope::privada || leagueId_) spawn(loadBoard(currentRequest(), false));
}

// Any successful board load moves lastLoadMs_; failed ones do not. After a success at 10,000 ms, a
// call at 69,999 does nothing and one at 70,000 loads.
Task<void> LigaController::revalidate() {
  if (lastLoadMs_ && now() - *lastLoadMs_ < kRevalidateAfterMs) co_return;
  co_await fullLoad();
}

LigaController::BoardRequest LigaController::currentRequest() const {
  return BoardRequest{currentKey(), scope_, period_, stateForBoard(), tier_, leagueId_};
}

// The request is fixed when asked for: a reply that lands after the user moved on is kept under
// its own key.
Task<void> LigaController::loadBoard(BoardRequest request, bool force) {
  auto alive = alive_;
  const std::string key = request.key;
  // Each load takes a new serial and records it as the latest for its key. If serials 4 and 5 are
  // both out for one key, the reply to 4 finds 5 recorded and is dropped, whichever lands first.
  const uint64_t serial = ++nextSerial_;
  requestSerial_[key] = serial;
  loading_.insert(key);
  failed_.erase(key);
  notify();

  const LigaScope scope = request.scope;
  const LigaPeriod period = request.period;
  const std::optional<std::string>& state = request.state;
  const std::optional<int>& tier = request.tier;
  const std::optional<std::string>& leagueId = request.leagueId;
  // A state board without a known state sends no request and is not marked as failed either, so
  // the snapshot shows neither a board nor an error.
  const bool noState = scope == LigaScope::estadual && !state;

  std::optional<RankingData> result;
  try {
    if (scope == LigaScope::privada) {
      if (leagueId && deps_.leagues)
        result = co_await deps_.leagues->board(*leagueId, ligaPeriodName(period));
    } else if (!noState && deps_.ranking) {
      RankingService::Request r;
      r.forceRefresh = force;
      r.period = ligaPeriodName(period);
      if (scope == LigaScope::estadual) r.stateCode = state;
      if (scope == LigaScope::liga && tier) r.tier = *tier;
      result = co_await deps_.ranking->getRanking(ligaScopeName(scope), r);
    }
  } catch (const std::exception&) {
    result.reset();
  }
  if (!*alive) co_return;
  // A later request of the same key owns its loading state and its result.
  if (requestSerial_[key] != serial) co_return;
  loading_.erase(key);
  if (!result) {
    // A failed reload leaves the board that was on show in place.
    if (!noState && !boards_.count(key)) failed_.insert(key);
  } else {
    boards_[key] = std::move(*result);
    loadedAt_[key] = now();
    lastLoadMs_ = now();
  }
  notify();
}

// A load already under way for the key is enough, even with force. Otherwise force only skips the
// age check; the request itself goes out unforced. A board loaded at 0 ms is reused up to 119,999
// ms, and one without a load time counts as old.
void LigaController::ensureBoard(bool force) {
  const std::string key = currentKey();
  if (loading_.count(key)) return;
  if (!force && boards_.count(key)) {
    auto at = loadedAt_.find(key);
    if (at != loadedAt_.end() && now() - at->second < kEnsureFreshMs) return;
  }
  spawn(loadBoard(currentRequest(), false));
}

Task<void> LigaController::loadSummary(bool force) {
  auto alive = alive_;
  if (!deps_.leagues) co_return;
  auto summary = co_await deps_.leagues->getSummary(force);
  if (!*alive) co_return;
  // An empty reply keeps the summary that was already there.
  if (summary) summary_ = std::move(summary);
  notify();
}

Task<void> LigaController::loadLeagues() {
  auto alive = alive_;
  std::vector<PrivateLeague> list;
  if (deps_.leagues) list = co_await deps_.leagues->myLeagues();
  if (!*alive) co_return;
  leagues_ = std::move(list);
  // The selected private league may be gone from the new list, after leaving it for example. The
  // selection then falls back to the national board, and leagueId_ is cleared so that no key
  // refers to the old league.
  if (scope_ == LigaScope::privada) {
    const bool present =
        leagueId_ && std::any_of(leagues_.begin(), leagues_.end(),
                                 [&](const PrivateLeague& l) { return l.id == *leagueId_; });
    if (!present) {
      scope_ = LigaScope::nacional;
      leagueId_.reset();
      ensureBoard();
    }
  }
  notify();
}

Task<int64_t> LigaController::refresh() {
  // The ranking service may impose a wait, which is returned unchanged: 45 means nothing was
  // reloaded. The qualifier is chosen as in keyFor, so the wait asked about is that of the board
  // on show. Private leagues skip this check.
  if (scope_ != LigaScope::privada && deps_.ranking) {
    std::optional<std::string> qualifier;
    if (scope_ == LigaScope::liga && tier_) qualifier = std::to_string(*tier_);
    if (scope_ == LigaScope::estadual) qualifier = stateForBoard();
    const int64_t wait = deps_.ranking->secondsUntilRefresh(ligaScopeName(scope_),
                                                            ligaPeriodName(period_), qualifier);
    if (wait > 0) co_return wait;
  }
  co_await whenAll(loadSummary(true), loadLeagues(), loadBoard(currentRequest(), true));
  co_return 0;
}

Task<void> LigaController::loadMore() {
  auto alive = alive_;
  const std::string key = currentKey();
  auto it = boards_.find(key);
  if (it == boards_.end()) co_return;
  // Every participant is already listed, so there is no further page.
  if (static_cast<int64_t>(it->second.entries.size()) >= it->second.participants) co_return;
  if (loadingMore_.count(key) || scope_ == LigaScope::privada || !deps_.ranking) co_return;
  // A copy, because boards_ can change during the wait and an iterator into it might no longer be
  // valid.
  const RankingData held = it->second;
  loadingMore_.insert(key);
  notify();

  RankingService::Request r;
  r.period = ligaPeriodName(period_);
  if (scope_ == LigaScope::estadual) r.stateCode = stateForBoard();
  if (scope_ == LigaScope::liga && tier_) r.tier = *tier_;
  // The number of rows held is the start of the next page: with 50 entries the request begins at
  // offset 50.
  r.offset = static_cast<int64_t>(held.entries.size());
  std::optional<RankingData> page;
  try {
    page = co_await deps_.ranking->getRanking(ligaScopeName(scope_), r);
  } catch (const std::exception&) {
    page.reset();
  }
  if (!*alive) co_return;
  loadingMore_.erase(key);
  if (page && !page->entries.empty()) {
    // Ranks can shift between two pages, so someone already listed may come back in the next one.
    // Each userId is kept once, at its earlier place. loadedAt_ stays as it was, so adding a page
    // does not make the board count as fresh.
    std::unordered_set<std::string> seen;
    for (const auto& e : held.entries) seen.insert(e.userId);
    std::vector<RankingEntry> merged = held.entries;
    for (const auto& e : page->entries)
      if (seen.insert(e.userId).second) merged.push_back(e);
    boards_[key] = held.copyWith(std::move(merged), std::nullopt);
  }
  notify();
}

void LigaController::setPeriod(LigaPeriod period) {
  if (period == period_) return;
  period_ = period;
  notify();
  ensureBoard();
}

void LigaController::setScope(LigaScope scope) {
  // Choosing the current scope again does nothing, except for privada, which goes on to check its
  // board.
  if (scope == scope_ && scope != LigaScope::privada) return;
  scope_ = scope;
  if (scope == LigaScope::estadual && !(stateCode_ && !stateCode_->empty()))
    stateCode_ = profileState();
  // Entering the liga scope starts without a chosen tier, which is how the user's own tier is
  // represented.
  if (scope == LigaScope::liga) tier_.reset();
  notify();
  ensureBoard();
}

// An empty code clears the choice, and stateForBoard then falls back to the profile's state.
void LigaController::setStateCode(std::string code) {
  scope_ = LigaScope::estadual;
  if (code.empty())
    stateCode_.reset();
  else
    stateCode_ = std::move(code);
  notify();
  ensureBoard();
}

void LigaController::setTier(int tier) {
  scope_ = LigaScope::liga;
  tier = std::clamp(tier, 0, 5);
  // The user's own tier is stored as no tier, so it shares the key used by setScope. With a
  // summary tier of 3, setTier(3) gives the qualifier "-", while setTier(9) is clamped to 5 and
  // gives "5".
  if (summary_ && summary_->tier == tier)
    tier_.reset();
  else
    tier_ = tier;
  notify();
  ensureBoard();
}

void LigaController::selectLeague(std::string leagueId) {
  scope_ = LigaScope::privada;
  leagueId_ = std::move(leagueId);
  notify();
  ensureBoard(true);
}

// Common ending of the private-league actions. It drops the held private boards, reloads the
// league list, then moves the selection away from forget or onto select.
Task<void> LigaController::afterPrivateChange(std::optional<std::string> forget,
                                              std::optional<std::string> select) {
  auto alive = alive_;
  for (auto it = boards_.begin(); it != boards_.end();)
    it = it->first.rfind("privada|", 0) == 0 ? boards_.erase(it) : std::next(it);
  co_await loadLeagues();
  if (!*alive) co_return;
  // loadLeagues has already handled this when the private board was on show and the league left
  // the list. This step also clears an id remembered from behind another scope.
  if (forget && leagueId_ == forget) {
    leagueId_.reset();
    if (scope_ == LigaScope::privada) {
      scope_ = LigaScope::nacional;
      ensureBoard();
    }
  }
  // Only a league present in the reloaded list is selected.
  if (select && std::any_of(leagues_.begin(), leagues_.end(),
                            [&](const PrivateLeague& l) { return l.id == *select; }))
    selectLeague(*select);
  notify();
}

// Needs deps_.leagues to be set, as do the actions below. If the service call throws,
// afterPrivateChange is not reached and the held boards and selection stay as they were.
Task<PrivateLeague> LigaController::createLeague(std::string name) {
  PrivateLeague league = co_await deps_.leagues->create(std::move(name));
  co_await afterPrivateChange(std::nullopt, league.id);
  co_return league;
}

Task<PrivateLeague> LigaController::joinLeague(std::string code) {
  PrivateLeague league = co_await deps_.leagues->join(std::move(code));
  co_await afterPrivateChange(std::nullopt, league.id);
  co_return league;
}

// A rename also brings that league's board to the front, because its id is passed as select.
Task<void> LigaController::renameLeague(std::string leagueId, std::string name) {
  co_await deps_.leagues->rename(leagueId, std::move(name));
  co_await afterPrivateChange(std::nullopt, leagueId);
}

Task<void> LigaController::rotateLeagueCode(std::string leagueId) {
  co_await deps_.leagues->rotateCode(leagueId);
  co_await afterPrivateChange(std::nullopt, leagueId);
}

Task<void> LigaController::kickMember(std::string leagueId, std::string userId) {
  co_await deps_.leagues->kick(leagueId, std::move(userId));
  co_await afterPrivateChange(std::nullopt, leagueId);
}

// The id is passed as forget, so the selection does not stay on a league the user has left.
Task<void> LigaController::leaveLeague(std::string leagueId) {
  co_await deps_.leagues->leave(leagueId);
  co_await afterPrivateChange(leagueId, std::nullopt);
}

Task<void> LigaController::deleteLeague(std::string leagueId) {
  co_await deps_.leagues->remove(leagueId);
  co_await afterPrivateChange(leagueId, std::nullopt);
}

}  // namespace pexaro
