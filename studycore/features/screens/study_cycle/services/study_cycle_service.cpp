/*
 * Holds the signed-in user's study cycle for the whole process and sends each change to the
 * backend as a remote procedure call. The state, the round blocks, today's agenda and the windows
 * are served from notifiers while they are young enough, and otherwise fetched by one task that
 * concurrent callers share. These fetches log an ordinary failure and fall back to what is held,
 * whereas writes go through rpc, which throws, and then reload what they affected. The reset at
 * sign-out counts generation_ up, and the fetches compare it after each await, so a reply meant
 * for the previous account is dropped.
 */
#include "features/screens/study_cycle/services/study_cycle_service.h"

#include <chrono>

#include "core/auth/auth_service.h"
#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/user/ledger_feed.h"
#include "core/user/streak_service.h"
#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/models/study_cycle_readers.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace {

// Milliseconds: the state and the windows count as fresh for five minutes, the round blocks and
// today's agenda for one.
constexpr int64_t kCycleStateFreshMs = 300'000;
constexpr int64_t kCycleBlocksFreshMs = 60'000;
constexpr int64_t kCycleWindowsFreshMs = 300'000;

int64_t cycleNowMs() {
  return Clock::instance().nowMs();
}

// Without a time the value counts as old, which is why clearing a fetch time is enough to force
// the next fetch. The limit itself is already too old: at 60'000 ms the blocks are fetched again.
bool cycleYounger(const std::optional<int64_t>& at, int64_t ms) {
  return at && cycleNowMs() - *at < ms;
}

// Compares calendar days on the local clock, not a distance in time: 23:59 and 00:01 are two
// minutes apart and still different days.
bool cycleSameDay(const DateTime& a, const DateTime& b) {
  CivilDateTime x = a.toLocal().fields(), y = b.toLocal().fields();
  return x.year == y.year && x.month == y.month && x.day == y.day;
}

}  // namespace

StudyCycleService& StudyCycleService::instance() {
  // The inner lambda runs once, on first use, so the sign-out hook is registered a single time
  // however often instance() is called.
  static StudyCycleService& service = []() -> StudyCycleService& {
    static StudyCycleService s;
    // One account's cycle never shows under the next one.
    AuthService::addSignOutHook("study_cycle", [] { s.reset(); });
    return s;
  }();
  return service;
}

// Also nullopt while the Supabase client isn't set up, so callers need one test for both "no
// client" and "nobody signed in".
std::optional<std::string> StudyCycleService::userId() const {
  if (!SupabaseClient::hasInstance()) return std::nullopt;
  auto user = SupabaseClient::instance().auth().currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

// Sends the request, and once more after a short pause if PostgreSQL ended it with a deadlock
// (40P01) or a serialization failure (40001). Both roll the transaction back, so the repeat can't
// apply a change twice. Any other error, and any error of the second try, reaches the caller. The
// parameters are copied for each try because the second one needs them intact.
Task<Json> StudyCycleService::call(std::string name, Json params) {
  std::optional<std::string> retryCode;
  try {
    co_return Json(co_await SupabaseClient::instance().rpc(name, nlohmann::json(params)));
  } catch (const PostgrestException& e) {
    if (e.code() != "40P01" && e.code() != "40001") throw;
    // The pause and the second try have to wait until the handler is left, since co_await isn't
    // allowed inside it.
    retryCode = e.code();
  }
  debugLog("↻ {}: {}, tentando de novo", name, *retryCode);
  co_await delay(std::chrono::milliseconds(150));
  co_return Json(co_await SupabaseClient::instance().rpc(name, nlohmann::json(params)));
}

// The entry for writes and library reads: call() plus a sign-in check before anything is sent and
// a translation of refusals. P0001 is what a raise in a PL/pgSQL function reports, so its message
// becomes a StudyCycleException; other backend errors are logged and passed on unchanged.
Task<Json> StudyCycleService::rpc(std::string name, Json params) {
  if (!userId()) throw StudyCycleException("not_authenticated");
  std::optional<std::string> refusal;
  try {
    co_return co_await call(name, std::move(params));
  } catch (const PostgrestException& e) {
    if (e.code() != "P0001") {
      debugLog("❌ {}: {}", name, e.message());
      throw;
    }
    refusal = e.message();
  }
  throw StudyCycleException::fromRefusal(*refusal);
}

Task<std::shared_ptr<const StudyCycleState>> StudyCycleService::getState(bool force) {
  if (!force && stateNotifier.value() && cycleYounger(stateFetchedAt_, kCycleStateFreshMs))
    co_return stateNotifier.value();
  // The callback empties the slot when the fetch ends, so the next old read starts a new one.
  if (!stateInFlight_) {
    stateInFlight_.emplace(fetch(force), [this] { stateInFlight_.reset(); });
  }
  // Awaits a copy, because that callback or a reset may empty the slot while this coroutine is
  // suspended.
  auto flight = *stateInFlight_;
  co_return co_await flight;
}

Task<std::shared_ptr<const StudyCycleState>> StudyCycleService::fetch(bool force) {
  auto uid = userId();
  if (!uid) co_return nullptr;
  // The first unforced read shows a disk copy at once and leaves the backend to a background task.
  // The copy is put in the notifier before that task is spawned, so that fetchRemote finds it and
  // can send its fp.
  if (!force && !stateNotifier.value()) {
    if (auto disk = readDiskCache(*uid, false)) {
      stateNotifier.setValue(disk);
      spawn(fetchRemote(*uid));
      co_return disk;
    }
  }
  co_return co_await fetchRemote(*uid);
}

Task<std::shared_ptr<const StudyCycleState>> StudyCycleService::fetchRemote(std::string uid) {
  // Remembered before the first await. If reset() ran meanwhile the numbers differ, and the reply
  // is neither shown nor written to disk.
  const uint64_t generation = generation_;
  std::string failure;
  try {
    auto held = stateNotifier.value();
    Json params = Json::object();
    // With the fp of the held state the backend may answer just that nothing changed, which spares
    // sending and reading the whole state.
    if (held && held->fp) params["p_known_fp"] = *held->fp;
    Json reply = co_await call("get_study_cycle_state", params);
    if (generation != generation_) co_return nullptr;
    if (!reply.is_object()) throw RecordFormatError("reply is not an object");
    if (const Json* u = cycle_read::at(reply, "unchanged");
        u && u->is_boolean() && u->get<bool>()) {
      // Read again after the await, as the held value may have been replaced meanwhile. The same
      // object stays in the notifier; its fetch time alone is renewed.
      if (auto now = stateNotifier.value()) {
        stateFetchedAt_ = cycleNowMs();
        co_return now;
      }
      // "Unchanged" is of no use when nothing is held any more, so the full state is asked for
      // without an fp.
      reply = co_await call("get_study_cycle_state", Json::object());
      if (generation != generation_) co_return nullptr;
      if (!reply.is_object()) throw RecordFormatError("reply is not an object");
    }
    auto state = std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(reply));
    // Set before the notifier, so that a listener calling getState already finds the state fresh.
    stateFetchedAt_ = cycleNowMs();
    stateNotifier.setValue(state);
    writeDiskCache(uid, *state);
    co_return state;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getState: {}", failure);
  // A failure from before a reset must not bring the old account's state back from disk.
  if (generation != generation_) co_return nullptr;
  auto held = stateNotifier.value();
  // After a failure any copy is better than none, so the disk copy is taken whatever its age. The
  // fetch time isn't renewed, so an old state stays old and the next read tries the backend again.
  if (!held) held = readDiskCache(uid, true);
  if (held) stateNotifier.setValue(held);
  co_return held;
}

// Reads the copy kept under the user's keys. Without allowStale it must have a saved time no more
// than five minutes back, and that time becomes the fetch time: a copy written four minutes ago
// stays fresh for one more minute, not for five. With allowStale the age isn't looked at and the
// fetch time is left alone.
std::shared_ptr<const StudyCycleState> StudyCycleService::readDiskCache(const std::string& uid,
                                                                        bool allowStale) {
  try {
    auto& store = PreferencesStore::instance();
    auto text = store.getString(stateKey(uid));
    if (!text) return nullptr;
    std::optional<int64_t> at;
    if (!allowStale) {
      at = store.getInt(stateTimeKey(uid));
      if (!at || cycleNowMs() - *at > kCycleStateFreshMs) return nullptr;
    }
    // Parsing with exceptions off turns broken text into a value that is no object, which the next
    // line treats like a missing copy.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) return nullptr;
    auto state = std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(j));
    if (at) stateFetchedAt_ = at;
    return state;
  } catch (const std::exception& e) {
    debugLog("❌ study cycle disk copy: {}", e.what());
    return nullptr;
  }
}

// An error is logged and goes no further: the state has already been fetched and shown, and the
// disk copy just speeds up a later start.
void StudyCycleService::writeDiskCache(const std::string& uid, const StudyCycleState& state) {
  try {
    auto& store = PreferencesStore::instance();
    store.setString(stateKey(uid), state.toJson().dump());
    store.setInt(stateTimeKey(uid), cycleNowMs());
  } catch (const std::exception& e) {
    debugLog("❌ study cycle disk copy: {}", e.what());
  }
}

// Age alone isn't enough for an agenda. One fetched at 23:59:40 is only 40 seconds old at 00:00:20
// but belongs to yesterday, so the local day must match too.
Task<std::shared_ptr<const StudyCycleToday>> StudyCycleService::getToday(bool force) {
  auto held = todayNotifier.value();
  if (!force && held && cycleYounger(todayFetchedAt_, kCycleBlocksFreshMs) &&
      cycleSameDay(held->today, DateTime::now()))
    co_return held;
  if (!todayInFlight_) todayInFlight_.emplace(fetchToday(), [this] { todayInFlight_.reset(); });
  auto flight = *todayInFlight_;
  co_return co_await flight;
}

// Follows the pattern of the other fetches: a reply from before a reset is dropped, and after a
// failure the last agenda is returned, or null if there was none. The fetch time isn't renewed
// then, so the failure isn't taken for a fresh result.
Task<std::shared_ptr<const StudyCycleToday>> StudyCycleService::fetchToday() {
  if (!userId()) co_return nullptr;
  const uint64_t generation = generation_;
  std::string failure;
  try {
    Json reply = co_await call("get_study_cycle_today", Json::object());
    if (generation != generation_) co_return nullptr;
    auto today = std::make_shared<const StudyCycleToday>(StudyCycleToday::fromJson(reply));
    todayFetchedAt_ = cycleNowMs();
    todayNotifier.setValue(today);
    co_return today;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getToday: {}", failure);
  if (generation != generation_) co_return nullptr;
  co_return todayNotifier.value();
}

// The round blocks under the one-minute limit. Unlike the agenda they need no day check.
Task<std::shared_ptr<const StudyCycleRoundBlocks>> StudyCycleService::getWeekBlocks(bool force) {
  if (!force && blocksNotifier.value() && cycleYounger(blocksFetchedAt_, kCycleBlocksFreshMs))
    co_return blocksNotifier.value();
  if (!blocksInFlight_) blocksInFlight_.emplace(fetchBlocks(), [this] { blocksInFlight_.reset(); });
  auto flight = *blocksInFlight_;
  co_return co_await flight;
}

// On failure the blocks held before stay in the notifier and are returned, so a lost connection
// doesn't empty what is shown.
Task<std::shared_ptr<const StudyCycleRoundBlocks>> StudyCycleService::fetchBlocks() {
  if (!userId()) co_return nullptr;
  const uint64_t generation = generation_;
  std::string failure;
  try {
    Json reply = co_await call("get_study_cycle_round_blocks", Json::object());
    if (generation != generation_) co_return nullptr;
    auto blocks =
        std::make_shared<const StudyCycleRoundBlocks>(StudyCycleRoundBlocks::fromJson(reply));
    blocksFetchedAt_ = cycleNowMs();
    blocksNotifier.setValue(blocks);
    co_return blocks;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getWeekBlocks: {}", failure);
  if (generation != generation_) co_return nullptr;
  co_return blocksNotifier.value();
}

// Returns a copy of the list, so a caller may change it without touching the one shared through
// the notifier.
Task<std::vector<StudyWindow>> StudyCycleService::getWindows(bool force) {
  if (!force && windowsNotifier.value() && cycleYounger(windowsFetchedAt_, kCycleWindowsFreshMs))
    co_return *windowsNotifier.value();
  if (!windowsInFlight_)
    windowsInFlight_.emplace(fetchWindows(), [this] { windowsInFlight_.reset(); });
  auto flight = *windowsInFlight_;
  co_return co_await flight;
}

Task<std::vector<StudyWindow>> StudyCycleService::fetchWindows() {
  auto uid = userId();
  if (!uid) co_return std::vector<StudyWindow>{};
  const uint64_t generation = generation_;
  std::string failure;
  try {
    // Filtered by the user as well: row security alone is not relied on.
    auto res = co_await SupabaseClient::instance()
                   .from("user_study_windows")
                   .select("*")
                   .eq("user_id", *uid)
                   .execute();
    if (generation != generation_) co_return std::vector<StudyWindow>{};
    std::vector<StudyWindow> out;
    // Rows that aren't objects are skipped one by one. A reply that is no array counts as a list
    // without windows and is held like any other.
    if (res.data.is_array())
      for (const auto& row : res.data)
        if (row.is_object()) out.push_back(StudyWindow::fromJson(Json(row)));
    windowsFetchedAt_ = cycleNowMs();
    windowsNotifier.setValue(std::make_shared<const std::vector<StudyWindow>>(out));
    co_return out;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getWindows: {}", failure);
  // After a failure this gives the last known windows, or an empty list when none were ever loaded
  // or a reset came in between.
  if (generation != generation_ || !windowsNotifier.value()) co_return std::vector<StudyWindow>{};
  co_return *windowsNotifier.value();
}

// A fresh state already contains the answer, so the smaller request is made just when the state is
// old. Its reply isn't stored in the notifier, which holds whole states. If the request fails, the
// held state answers whatever its age.
Task<std::optional<StudyCyclePriority>> StudyCycleService::getTopPriority() {
  auto fromState = [this]() -> std::optional<StudyCyclePriority> {
    auto s = stateNotifier.value();
    return s ? s->topPriority : std::nullopt;
  };
  if (cycleYounger(stateFetchedAt_, kCycleStateFreshMs)) co_return fromState();
  if (!userId()) co_return std::nullopt;
  std::string failure;
  try {
    Json reply = co_await call("get_study_cycle_top_priority", Json::object());
    // A null reply means there is no top priority; it is an answer, not a failure.
    if (reply.is_null()) co_return std::nullopt;
    co_return StudyCyclePriority::fromJson(reply);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getTopPriority: {}", failure);
  co_return fromState();
}

// Both values are drawn from the same blocks, so they are reloaded together. Their times are
// cleared first: if a reload fails, the old value is still shown, but the next read doesn't take
// it for fresh.
Task<void> StudyCycleService::refreshBlocks() {
  blocksFetchedAt_.reset();
  todayFetchedAt_.reset();
  auto blocks = getWeekBlocks(true);
  auto today = getToday(true);
  co_await blocks;
  co_await today;
}

// Reloads everything a batch of writes may have made old, except the windows. The caller waits for
// the state and then the blocks; the dashboard is refreshed in the background.
Task<void> StudyCycleService::invalidate() {
  stateFetchedAt_.reset();
  blocksFetchedAt_.reset();
  todayFetchedAt_.reset();
  spawn(StudyCycleDashboardService::instance().invalidate());
  co_await getState(true);
  co_await refreshBlocks();
}

void StudyCycleService::reset() {
  // Fetches still running aren't cancelled. The new number makes them drop their replies when they
  // come back, so it has to change whenever the held data is given up for another account.
  ++generation_;
  stateInFlight_.reset();
  todayInFlight_.reset();
  blocksInFlight_.reset();
  windowsInFlight_.reset();
  stateFetchedAt_.reset();
  blocksFetchedAt_.reset();
  todayFetchedAt_.reset();
  windowsFetchedAt_.reset();
  // Access to the library and a pending block note belong to the account as well, so they go with
  // the rest.
  libraryAccess_.reset();
  blockFit_.reset();
  stateNotifier.setValue(nullptr);
  blocksNotifier.setValue(nullptr);
  todayNotifier.setValue(nullptr);
  windowsNotifier.setValue(nullptr);
  spawn(StudyCycleDashboardService::instance().reset());
}

// Forgets the ages and the disk copy but leaves the values in the notifiers, so screens keep
// showing them while the next read goes to the backend. The disk keys are made from the user id,
// so the copy is removed just while someone is signed in.
Task<void> StudyCycleService::clearLocalCaches() {
  stateFetchedAt_.reset();
  blocksFetchedAt_.reset();
  todayFetchedAt_.reset();
  windowsFetchedAt_.reset();
  co_await StudyCycleDashboardService::instance().reset();
  if (auto uid = userId()) {
    try {
      auto& store = PreferencesStore::instance();
      store.remove(stateKey(*uid));
      store.remove(stateTimeKey(*uid));
    } catch (const std::exception& e) {
      debugLog("❌ study cycle disk copy: {}", e.what());
    }
  }
}

void StudyCycleService::resetForTesting() {
  reset();
}

// The last step of the calls that may credit study time. The credit is already stored when this
// runs, so a streak that can't be adopted is logged and doesn't make the call fail, and the ledger
// is told either way. A reply that is no object is read as an empty one.
Task<StudyCreditResult> StudyCycleService::creditResult(Json reply) {
  if (!reply.is_object()) reply = Json::object();
  if (const Json* streak = cycle_read::objectOf(reply, "streak")) {
    try {
      co_await StreakService::instance().adoptServerResult(nlohmann::json(*streak));
    } catch (const std::exception& e) {
      debugLog("❌ study cycle streak: {}", e.what());
    }
  }
  LedgerFeed::instance().credited();
  co_return StudyCreditResult::fromJson(reply);
}

Task<StudyCreditResult> StudyCycleService::completeBlock(std::string blockId) {
  // Built before the await: g++ 12 cannot keep a braced list across a suspension.
  Json params{{"p_block_id", blockId}, {"p_minutes", nullptr}};
  Json reply = co_await rpc("complete_study_block", std::move(params));
  // The caller waits for the new blocks, while the state and the achievement check go on in the
  // background. creditResult comes last and takes the reply over.
  co_await refreshBlocks();
  startStateRefresh();
  spawn(AchievementService::instance().triggerStudyCycleCheck());
  co_return co_await creditResult(std::move(reply));
}

}  // namespace pexaro

namespace pexaro {

namespace {

// Year, month and day of the time in its own zone, "yyyy-MM-dd"; null without a time.
Json cycleDateParam(const std::optional<DateTime>& date) {
  if (!date) return nullptr;
  // The fields are read without a change of zone, so a date picked as 5 March 2026 goes out as
  // "2026-03-05" and can't slip to a neighbouring day.
  CivilDateTime f = date->fields();
  return fmt::format("{:04d}-{:02d}-{:02d}", f.year, f.month, f.day);
}

// Keeps the key in the request with an explicit null, as opposed to leaving it out.
template <typename T>
Json cycleOrNull(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// Lets callers look up keys without testing the reply first; anything but an object becomes {}.
Json cycleReplyObject(const Json& reply) {
  return reply.is_object() ? reply : Json::object();
}

// The weekly minutes after a save, or 0 if the key is missing or no number. A fraction is cut off,
// not rounded: 420.9 gives 420.
int64_t cyclePoolOf(const Json& reply) {
  const Json* pool = cycle_read::at(reply, "pool_minutes_week");
  if (!pool || !pool->is_number()) return 0;
  return pool->is_number_integer() ? pool->get<int64_t>()
                                   : static_cast<int64_t>(pool->get<double>());
}

}  // namespace

// Reading the note also clears it, so one adjustment is told to the student once; a second call
// gives nothing until another save leaves a note.
std::optional<StudyBlockFit> StudyCycleService::consumeBlockFit() {
  auto fit = blockFit_;
  blockFit_.reset();
  return fit;
}

// Remembers that the backend changed the block length to make it fit. From 50 to 45 leaves the
// note {50, 45}; equal numbers or a missing one leave none. The old note goes first, so one from
// an earlier save can't be taken for this one.
void StudyCycleService::noteBlockFit(const Json& reply) {
  blockFit_.reset();
  if (!reply.is_object()) return;
  const Json* from = cycle_read::at(reply, "block_adjusted_from");
  const Json* to = cycle_read::at(reply, "block_minutes");
  if (!from || !to || !from->is_number() || !to->is_number()) return;
  auto whole = [](const Json& v) {
    return v.is_number_integer() ? v.get<int64_t>() : static_cast<int64_t>(v.get<double>());
  };
  if (whole(*from) != whole(*to)) blockFit_ = StudyBlockFit{whole(*from), whole(*to)};
}

// Callers run this after their reload, so an id that is returned can be looked up in the new state
// if the reload worked.
std::optional<std::string> StudyCycleService::idOf(const std::string& name, const Json& reply) {
  if (reply.is_object())
    if (const Json* id = cycle_read::at(reply, "id"); id && id->is_string())
      return id->get<std::string>();
  // The change went through: a reply without an id is not reported as a failure.
  debugLog("❌ {}: resposta sem id", name);
  return std::nullopt;
}

// Called after a write that went through, since rpc throws on one that didn't. A reload that fails
// is logged in fetchRemote rather than thrown, so it doesn't make the finished write look failed.
// The time is cleared first so that the state then still counts as old.
Task<void> StudyCycleService::refreshAfterWrite() {
  stateFetchedAt_.reset();
  co_await getState(true);
}

// The same reload without waiting, for block actions, where the caller needs the blocks first.
void StudyCycleService::startStateRefresh() {
  stateFetchedAt_.reset();
  spawn(getState(true));
}

// Asked once per sign-in and kept until reset(). After a failure the answer is "no access", but
// that isn't stored, so the next call asks again.
Task<LibraryAccess> StudyCycleService::getLibraryAccess() {
  if (libraryAccess_) co_return *libraryAccess_;
  if (!userId()) co_return LibraryAccess::none();
  const uint64_t generation = generation_;
  std::string failure;
  try {
    Json reply = cycleReplyObject(co_await call("get_study_cycle_library_access", Json::object()));
    // Just a JSON true opens a right; a missing key, null or the text "true" counts as no.
    auto flag = [&](const char* key) {
      const Json* v = cycle_read::at(reply, key);
      return v && v->is_boolean() && v->get<bool>();
    };
    LibraryAccess access{flag("uploads_enabled"), flag("can_publish")};
    // The caller still gets its answer after a reset, but it isn't stored for the next account.
    if (generation == generation_) libraryAccess_ = access;
    co_return access;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getLibraryAccess: {}", failure);
  co_return LibraryAccess::none();
}

// ---- groups

Task<std::optional<std::string>> StudyCycleService::createGroup(
    std::string colorHex, std::string focusKind, std::optional<std::string> focusOlympiadId,
    std::string iconName, std::string label, StudyGroupMode mode,
    std::optional<DateTime> targetDate, int64_t weight) {
  // Parameters without a value go out as explicit nulls. The id is returned after the state was
  // reloaded, and nullopt means the reply had none, not that the group wasn't created.
  Json params = Json::object();
  params["p_label"] = label;
  params["p_focus_kind"] = focusKind;
  params["p_focus_olympiad_id"] = cycleOrNull(focusOlympiadId);
  params["p_icon_name"] = iconName;
  params["p_color_hex"] = colorHex;
  params["p_weight"] = weight;
  params["p_target_date"] = cycleDateParam(targetDate);
  params["p_mode"] = std::string(studyGroupModeWire(mode));
  Json reply = co_await rpc("create_study_group", std::move(params));
  co_await refreshAfterWrite();
  co_return idOf("create_study_group", reply);
}

Task<void> StudyCycleService::updateGroup(std::string groupId, std::optional<std::string> label,
                                          std::optional<std::string> iconName,
                                          std::optional<std::string> colorHex,
                                          std::optional<int64_t> weight,
                                          std::optional<DateTime> targetDate, bool clearTargetDate,
                                          std::optional<StudyGroupMode> mode) {
  // Null stands for "not given" here, so it can't also remove the target date; that needs the
  // separate p_clear_target_date flag. The other fields have no such flag and can just be
  // replaced.
  Json params = Json::object();
  params["p_group_id"] = groupId;
  params["p_label"] = cycleOrNull(label);
  params["p_icon_name"] = cycleOrNull(iconName);
  params["p_color_hex"] = cycleOrNull(colorHex);
  params["p_weight"] = cycleOrNull(weight);
  params["p_target_date"] = cycleDateParam(targetDate);
  params["p_clear_target_date"] = clearTargetDate;
  params["p_mode"] = mode ? Json(std::string(studyGroupModeWire(*mode))) : Json(nullptr);
  co_await rpc("update_study_group", std::move(params));
  co_await refreshAfterWrite();
  // A new mode reaches the planned blocks, so they are reloaded too; a change of label, icon,
  // colour, weight or date stops at the state.
  if (mode) co_await refreshBlocks();
}

Task<void> StudyCycleService::setGroupActive(std::string groupId, bool active) {
  Json args = Json{{"p_group_id", groupId}, {"p_active", active}};
  co_await rpc("set_study_group_active", std::move(args));
  co_await refreshAfterWrite();
}

Task<void> StudyCycleService::setGroupStage(std::string groupId, int64_t stage) {
  Json args = Json{{"p_group_id", groupId}, {"p_stage", stage}};
  co_await rpc("set_study_group_stage", std::move(args));
  co_await refreshAfterWrite();
  // The stage affects the planned blocks too. They are reloaded after the state, as in the other
  // writes that need both.
  co_await refreshBlocks();
}

Task<void> StudyCycleService::setGroupPhaseMode(std::string groupId, bool automatic) {
  Json args = Json{{"p_group_id", groupId}, {"p_mode", automatic ? "auto" : "off"}};
  co_await rpc("set_study_group_phase_mode", std::move(args));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

Task<void> StudyCycleService::deleteGroup(std::string groupId) {
  Json args = Json{{"p_group_id", groupId}};
  co_await rpc("delete_study_group", std::move(args));
  co_await refreshAfterWrite();
}

// One exam setting takes two backend calls that share no transaction: the group's exam minutes,
// then the weekly event. If the second fails, the first is undone by hand, so that the two don't
// disagree. Going from 240 to 300 minutes, a failed event call sends 240 again. The caller gets
// the event's error in any case.
Task<void> StudyCycleService::setExamEvent(std::string groupId, int64_t weekday, int64_t minutes,
                                           CommitmentFrequency frequency) {
  // What the first call overwrites, so that a failed second call can put it back.
  std::optional<int64_t> previous;
  // Has to be read before the first write, whose reload would replace it. The read is unforced, so
  // a fresh held state is enough.
  if (auto state = co_await getState())
    if (const StudyCycleGroup* g = state->groupById(groupId)) previous = g->examMinutes;
  Json args = Json{{"p_group_id", groupId}, {"p_minutes", minutes}};
  co_await rpc("set_study_group_exam_minutes", std::move(args));
  std::exception_ptr failure;
  try {
    Json args2 = Json{{"p_group_id", groupId},
                      {"p_weekday", weekday},
                      {"p_minutes", minutes},
                      {"p_frequency", std::string(commitmentFrequencyWire(frequency))}};
    co_await rpc("set_study_exam_event", std::move(args2));
  } catch (...) {
    // Kept for later because the undo call can't be awaited inside the handler.
    failure = std::current_exception();
  }
  // Equal minutes mean the first call changed nothing, so there is nothing to undo. Minutes that
  // weren't set before differ from any number and go back as null.
  if (failure && previous != minutes) {
    try {
      Json args3 = Json{{"p_group_id", groupId}, {"p_minutes", cycleOrNull(previous)}};
      co_await rpc("set_study_group_exam_minutes", std::move(args3));
    } catch (const std::exception& e) {
      // A failed undo is just logged, so that it doesn't hide the error that caused it.
      debugLog("❌ set_study_group_exam_minutes: {}", e.what());
    }
  }
  if (failure) std::rethrow_exception(failure);
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

Task<std::optional<Json>> StudyCycleService::importGroup(Json file, bool applyRoutine) {
  Json args = Json{{"p_file", std::move(file)}, {"p_apply_routine", applyRoutine}};
  Json reply = co_await rpc("import_study_group", std::move(args));
  co_await refreshAfterWrite();
  // The import has been done by now; nullopt just means that the reply carries no details.
  if (!reply.is_object()) co_return std::nullopt;
  co_return reply;
}

// ---- subjects, locks and commitments

Task<std::optional<std::string>> StudyCycleService::upsertSubject(
    std::string groupId, std::optional<std::string> id, std::string name, int64_t weight,
    int64_t difficulty, int64_t sessionsPerRound, std::optional<int64_t> blockMinutes,
    bool clearBlockMinutes) {
  // A null p_id asks for a new subject, an id for a change to that one. The block length works
  // differently from the other values: its keys are left out altogether unless a length is given
  // or is to be cleared. Sessions have a value in each call, so their clear flag is fixed to
  // false.
  Json params = Json::object();
  params["p_group_id"] = groupId;
  params["p_name"] = name;
  params["p_id"] = cycleOrNull(id);
  params["p_weight"] = weight;
  params["p_difficulty"] = difficulty;
  params["p_sessions_per_round"] = sessionsPerRound;
  params["p_clear_sessions"] = false;
  if (blockMinutes) params["p_block_minutes"] = *blockMinutes;
  if (clearBlockMinutes) params["p_clear_block_minutes"] = true;
  Json reply = co_await rpc("upsert_study_group_subject", std::move(params));
  co_await refreshAfterWrite();
  co_return idOf("upsert_study_group_subject", reply);
}

Task<void> StudyCycleService::deleteSubject(std::string id) {
  Json args = Json{{"p_id", id}};
  co_await rpc("delete_study_group_subject", std::move(args));
  co_await refreshAfterWrite();
}

// Missing minutes go out as null under the same key. A lock shifts minutes between subjects, so
// the blocks are reloaded along with the state.
Task<void> StudyCycleService::setSubjectLock(std::string subjectId,
                                             std::optional<int64_t> minutes) {
  Json args = Json{{"p_subject_id", subjectId}, {"p_minutes", cycleOrNull(minutes)}};
  co_await rpc("set_study_subject_lock", std::move(args));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

// The flag travels as a phase number, 2 when set and 0 when not.
Task<void> StudyCycleService::setSubjectSecondPhase(std::string subjectId, bool secondPhase) {
  Json args = Json{{"p_subject_id", subjectId}, {"p_phase", secondPhase ? 2 : 0}};
  co_await rpc("set_study_subject_exam_phase", std::move(args));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

Task<void> StudyCycleService::dismissDifficultyHint(std::string subjectId) {
  Json args = Json{{"p_subject_id", subjectId}};
  co_await rpc("dismiss_study_difficulty_hint", std::move(args));
  co_await refreshAfterWrite();
}

// Fixes a subject to a weekday. Intent and frequency are sent as their wire texts, and as the
// planned blocks may move, both the state and the blocks are reloaded.
Task<void> StudyCycleService::setCommitment(std::string subjectId, int64_t weekday, int64_t minutes,
                                            BlockIntent intent, CommitmentFrequency frequency) {
  Json args = Json{{"p_subject_id", subjectId},
                   {"p_weekday", weekday},
                   {"p_minutes", minutes},
                   {"p_intent", std::string(blockIntentWire(intent))},
                   {"p_frequency", std::string(commitmentFrequencyWire(frequency))}};
  co_await rpc("set_study_commitment", std::move(args));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

Task<void> StudyCycleService::deleteCommitment(std::string id) {
  Json args = Json{{"p_id", id}};
  co_await rpc("delete_study_commitment", std::move(args));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

// ---- topics

Task<std::optional<std::string>> StudyCycleService::upsertTopic(
    std::string subjectId, std::optional<std::string> id, std::string name,
    std::optional<TopicSize> size, std::optional<TopicPriority> priority,
    std::optional<std::string> note, std::optional<std::string> linkUrl, bool clearNote,
    bool clearLink) {
  // Null for size, priority, note or link means "not given". Emptying a note or link therefore
  // needs its own flag, since leaving it out keeps it.
  Json params = Json::object();
  params["p_subject_id"] = subjectId;
  params["p_name"] = name;
  params["p_id"] = cycleOrNull(id);
  params["p_size"] = size ? Json(topicSizeWire(*size)) : Json(nullptr);
  params["p_priority"] = priority ? Json(topicPriorityWire(*priority)) : Json(nullptr);
  params["p_note"] = cycleOrNull(note);
  params["p_link_url"] = cycleOrNull(linkUrl);
  params["p_clear_note"] = clearNote;
  params["p_clear_link"] = clearLink;
  Json reply = co_await rpc("upsert_study_group_topic", std::move(params));
  co_await refreshAfterWrite();
  co_return idOf("upsert_study_group_topic", reply);
}

Task<Json> StudyCycleService::bulkAddTopics(std::string subjectId, std::vector<std::string> names,
                                            std::optional<TopicSize> size,
                                            std::optional<TopicPriority> priority) {
  // Names are trimmed of ASCII white space and blank ones dropped, which suits a pasted list with
  // empty lines. In "  Ondas " the first kept byte is 2 and the last 6, so 6 - 2 + 1 = 5 bytes
  // remain.
  Json kept = Json::array();
  for (const std::string& name : names) {
    const auto first = name.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) continue;
    const auto last = name.find_last_not_of(" \t\r\n\f\v");
    kept.push_back(name.substr(first, last - first + 1));
  }
  // With no name left the backend isn't called. The result has the shape of a real reply, so a
  // caller that reads "added", as the plan applier does, needs no special case.
  if (kept.empty()) co_return Json{{"added", 0}};
  Json args = Json{{"p_subject_id", subjectId},
                   {"p_names", std::move(kept)},
                   {"p_size", size ? Json(topicSizeWire(*size)) : Json(nullptr)},
                   {"p_priority", priority ? Json(topicPriorityWire(*priority)) : Json(nullptr)}};
  Json reply = co_await rpc("bulk_add_study_group_topics", std::move(args));
  co_await refreshAfterWrite();
  co_return cycleReplyObject(reply);
}

Task<void> StudyCycleService::deleteTopic(std::string id) {
  Json args = Json{{"p_id", id}};
  co_await rpc("delete_study_group_topic", std::move(args));
  co_await refreshAfterWrite();
}

Task<void> StudyCycleService::setTopicState(std::string topicId, std::string action) {
  Json args = Json{{"p_topic_id", topicId}, {"p_action", action}};
  co_await rpc("set_study_topic_state", std::move(args));
  co_await refreshAfterWrite();
  // Marking a topic done or undone reloads the state alone; other actions may change the plan, so
  // the blocks follow.
  if (action != "done" && action != "undone") co_await refreshBlocks();
}

Task<void> StudyCycleService::reorder(std::vector<std::string> ids, StudyNodeKind kind) {
  // The place in the list is the new order, so an empty list says nothing and ends without a call
  // or a reload.
  if (ids.empty()) co_return;
  Json args =
      Json{{"p_kind", kind == StudyNodeKind::topic ? "topic" : "subject"}, {"p_ids", Json(ids)}};
  co_await rpc("reorder_study_cycle_nodes", std::move(args));
  co_await refreshAfterWrite();
}

Task<StudyCreditResult> StudyCycleService::markTopicStudied(std::string topicId, int64_t minutes,
                                                            DateTime studiedAt) {
  // The moment is converted to UTC before it becomes text, so it names the same instant whatever
  // zone the device is in.
  Json args = Json{
      {"p_topic_id", topicId}, {"p_minutes", minutes}, {"p_studied_at", studiedAt.toUtc().toIso()}};
  Json reply = co_await rpc("mark_topic_studied_manual", std::move(args));
  co_await refreshAfterWrite();
  spawn(AchievementService::instance().triggerStudyCycleCheck());
  co_return co_await creditResult(std::move(reply));
}

// ---- preferences, availability and windows

Task<void> StudyCycleService::setPreferences(StudyCyclePreferencesPatch patch) {
  // A patch: a preference that isn't set goes out as null. The day's start has no field in the
  // patch and is sent as null each time.
  Json params = Json::object();
  params["p_reminder_enabled"] = cycleOrNull(patch.reminderEnabled);
  params["p_reminder_hour"] = cycleOrNull(patch.reminderHour);
  params["p_sync_timer_goal"] = cycleOrNull(patch.syncTimerGoal);
  params["p_block_minutes"] = cycleOrNull(patch.blockMinutes);
  params["p_break_minutes"] = cycleOrNull(patch.breakMinutes);
  params["p_day_start_minute"] = nullptr;
  params["p_review_minutes"] = cycleOrNull(patch.reviewMinutes);
  params["p_session_group_blocks"] = cycleOrNull(patch.sessionGroupBlocks);
  params["p_reminder_mode"] = cycleOrNull(patch.reminderMode);
  params["p_flexible_schedule"] = cycleOrNull(patch.flexibleSchedule);
  co_await rpc("set_study_cycle_preferences", std::move(params));
  co_await refreshAfterWrite();
  // These four shape the blocks, so just they cause the second reload. The tests ask whether a
  // value was given, not what it is: turning flexibleSchedule off counts as well.
  if (patch.blockMinutes || patch.breakMinutes || patch.sessionGroupBlocks ||
      patch.flexibleSchedule)
    co_await refreshBlocks();
}

Task<int64_t> StudyCycleService::setAvailability(std::vector<StudyAvailabilityDay> days,
                                                 bool syncTimerGoal) {
  Json list = Json::array();
  for (const auto& d : days) list.push_back(d.toJson());
  Json args = Json{{"p_days", std::move(list)}, {"p_sync_timer_goal", syncTimerGoal}};
  Json reply = co_await rpc("set_study_availability_bulk", std::move(args));
  // The note about an adjusted block length is taken from the reply before the reload, so it is
  // ready by the time listeners see the new state.
  noteBlockFit(reply);
  co_await refreshAfterWrite();
  // With the sync on, the timer's goal follows the new availability, so what the focus cockpit
  // holds is old. Its refresh isn't waited for.
  if (syncTimerGoal) spawn(FocusCockpitService::instance().invalidate());
  // Tested last on purpose of order: the change is stored and the state reloaded by now, so this
  // exception means an unreadable reply, not a save that didn't happen.
  if (!reply.is_object())
    throw RecordFormatError("set_study_availability_bulk: reply is not an object");
  co_return cyclePoolOf(reply);
}

Task<int64_t> StudyCycleService::setWindows(bool syncTimerGoal, std::vector<StudyWindow> windows) {
  // The request's list must be built before the windows are moved into the notifier further down.
  // The windows travel under p_days, as the availability does.
  Json list = Json::array();
  for (const auto& w : windows) list.push_back(w.toJson());
  Json args = Json{{"p_days", std::move(list)}, {"p_sync_timer_goal", syncTimerGoal}};
  Json reply = co_await rpc("set_study_windows_bulk", std::move(args));
  noteBlockFit(reply);
  // What was saved is what the backend holds: no read back.
  windowsFetchedAt_ = cycleNowMs();
  windowsNotifier.setValue(std::make_shared<const std::vector<StudyWindow>>(std::move(windows)));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
  if (syncTimerGoal) spawn(FocusCockpitService::instance().invalidate());
  // As in setAvailability, the windows are saved and shown when this throws; only the weekly total
  // is missing.
  if (!reply.is_object()) throw RecordFormatError("set_study_windows_bulk: reply is not an object");
  co_return cyclePoolOf(reply);
}

// ---- round and blocks

Task<void> StudyCycleService::setTodayMinutes(std::optional<int64_t> minutes) {
  // No value is sent as null, in place of a number of minutes for today.
  Json args = Json{{"p_minutes", cycleOrNull(minutes)}};
  co_await rpc("set_study_today_minutes", std::move(args));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

Task<void> StudyCycleService::resetRound(std::string mode) {
  Json args = Json{{"p_mode", mode}};
  co_await rpc("reset_study_round", std::move(args));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
}

Task<std::optional<std::string>> StudyCycleService::addBlock(std::string topicId,
                                                             BlockIntent intent, int64_t minutes) {
  // Adds an extra block for a topic, with the same note on each. The held state isn't reloaded,
  // just the round blocks and the agenda.
  Json args = Json{{"p_topic_id", topicId},
                   {"p_intent", std::string(blockIntentWire(intent))},
                   {"p_minutes", minutes},
                   {"p_note", "Reforço: não fixei da primeira vez"}};
  Json reply = co_await rpc("add_study_block", std::move(args));
  co_await refreshBlocks();
  co_return idOf("add_study_block", reply);
}

Task<void> StudyCycleService::setBlock(std::string blockId, BlockIntent intent,
                                       std::optional<std::string> note,
                                       std::optional<int64_t> plannedMinutes, bool clearNote) {
  // The note follows the rule used for topics: null leaves it out and p_clear_note empties it.
  Json args = Json{{"p_block_id", blockId},
                   {"p_intent", std::string(blockIntentWire(intent))},
                   {"p_note", cycleOrNull(note)},
                   {"p_planned_minutes", cycleOrNull(plannedMinutes)},
                   {"p_clear_note", clearNote}};
  co_await rpc("set_study_block", std::move(args));
  co_await refreshBlocks();
}

Task<void> StudyCycleService::splitBlock(std::string blockId) {
  Json args = Json{{"p_block_id", blockId}};
  co_await rpc("split_study_block", std::move(args));
  co_await refreshBlocks();
}

// The reply is handed to the caller after the blocks were reloaded, as an empty object if it
// wasn't one.
Task<Json> StudyCycleService::skipBlock(std::string blockId) {
  Json args = Json{{"p_block_id", blockId}};
  Json reply = co_await rpc("skip_study_block", std::move(args));
  co_await refreshBlocks();
  co_return cycleReplyObject(reply);
}

Task<Json> StudyCycleService::unskipBlock(std::string blockId) {
  Json args = Json{{"p_block_id", blockId}};
  Json reply = co_await rpc("unskip_study_block", std::move(args));
  co_await refreshBlocks();
  co_return cycleReplyObject(reply);
}

// Takes no status: the one value it sends is "skipped". Unlike skipBlock it returns nothing from
// the reply.
Task<void> StudyCycleService::setBlockStatus(std::string blockId) {
  Json args = Json{{"p_block_id", blockId}, {"p_status", "skipped"}};
  co_await rpc("set_study_block_status", std::move(args));
  co_await refreshBlocks();
}

// The counterpart of completeBlock: blocks while the caller waits, the state in the background. It
// starts no achievement check and reads no credit from the reply.
Task<void> StudyCycleService::undoComplete(std::string blockId) {
  Json args = Json{{"p_block_id", blockId}};
  co_await rpc("undo_complete_study_block", std::move(args));
  // The block's XP went back out of the ledger.
  LedgerFeed::instance().credited();
  co_await refreshBlocks();
  startStateRefresh();
}

// The answer is read last, after the blocks were reloaded, so the result and the plan on screen
// belong together. A reply that is no object is read as an empty one.
Task<StudyCheckinResult> StudyCycleService::submitCheckin(std::string blockId,
                                                          std::string mastery) {
  Json args = Json{{"p_block_id", blockId}, {"p_mastery", mastery}};
  Json reply = co_await rpc("submit_study_checkin", std::move(args));
  co_await refreshBlocks();
  startStateRefresh();
  co_return StudyCheckinResult::fromJson(cycleReplyObject(reply));
}

// The null block id means that the dismissal isn't tied to one particular block.
Task<void> StudyCycleService::dismissCheckin() {
  Json args = Json{{"p_block_id", nullptr}};
  co_await rpc("dismiss_study_checkin", std::move(args));
  co_await refreshBlocks();
}

// ---- the public library

Task<Json> StudyCycleService::installLibraryItem(std::string id, LibraryInstallChoices choices) {
  // Topics the student already knows go out as pairs with short keys: ("Física", "Óptica") becomes
  // {"s": "Física", "t": "Óptica"}. An empty list is sent as [], whereas missing difficulties are
  // sent as null.
  Json known = Json::array();
  for (const auto& [subject, topic] : choices.knownTopics)
    known.push_back(Json{{"s", subject}, {"t", topic}});
  Json params = Json::object();
  params["p_id"] = id;
  params["p_label"] = cycleOrNull(choices.label);
  params["p_difficulties"] = choices.difficulties ? Json(*choices.difficulties) : Json(nullptr);
  params["p_known"] = std::move(known);
  params["p_apply_routine"] = choices.applyRoutine;
  Json reply = co_await rpc("install_study_cycle_library_item", std::move(params));
  co_await refreshAfterWrite();
  co_await refreshBlocks();
  // The item's routine may have replaced the windows.
  if (choices.applyRoutine) windowsFetchedAt_.reset();
  co_return cycleReplyObject(reply);
}

Task<Json> StudyCycleService::submitLibraryItem(Json file, std::string title,
                                                std::string description, std::string category,
                                                std::vector<std::string> tags, bool includeRoutine,
                                                std::optional<std::string> sourceGroupId) {
  // p_item_id is null in each call, so this sends no reference to an existing item. The student's
  // own cycle doesn't change, so nothing is reloaded.
  Json params = Json::object();
  params["p_file"] = std::move(file);
  params["p_title"] = title;
  params["p_description"] = description;
  params["p_category"] = category;
  params["p_tags"] = Json(tags);
  params["p_include_routine"] = includeRoutine;
  params["p_item_id"] = nullptr;
  params["p_source_group_id"] = cycleOrNull(sourceGroupId);
  co_return cycleReplyObject(co_await rpc("submit_study_cycle_library_item", std::move(params)));
}

Task<LibraryPage> StudyCycleService::searchLibrary(std::optional<std::string> query,
                                                   std::optional<LibraryCategory> category,
                                                   std::optional<std::string> tag,
                                                   bool verifiedOnly, LibrarySort sort,
                                                   int64_t offset, int64_t limit) {
  // A query of nothing but white space stays nullopt and is sent as null, like no query at all; "
  // enem " is sent as "enem".
  std::optional<std::string> trimmed;
  if (query) {
    const auto first = query->find_first_not_of(" \t\n\r\f\v");
    if (first != std::string::npos)
      trimmed = query->substr(first, query->find_last_not_of(" \t\n\r\f\v") - first + 1);
  }
  Json params = Json::object();
  params["p_query"] = cycleOrNull(trimmed);
  params["p_category"] = category ? Json(std::string(libraryCategoryWire(*category))) : Json();
  params["p_tag"] = cycleOrNull(tag);
  params["p_verified_only"] = verifiedOnly;
  params["p_sort"] = std::string(librarySortWire(sort));
  params["p_offset"] = offset;
  params["p_limit"] = limit;
  Json reply = co_await rpc("search_study_cycle_library", std::move(params));
  // A reply that is no object is shown as a page without results. Errors from the backend aren't
  // caught here and reach the caller, unlike those of the cached reads.
  if (!reply.is_object()) co_return LibraryPage{};
  co_return LibraryPage::fromJson(reply);
}

// A single item has to be an object to be shown, so any other reply throws instead of giving an
// empty item as the search does.
Task<LibraryItemDetail> StudyCycleService::getLibraryItem(std::string id) {
  Json params = Json{{"p_id", id}};
  Json reply = co_await rpc("get_study_cycle_library_item", std::move(params));
  if (!reply.is_object()) throw RecordFormatError(std::string("library item: not an object"));
  co_return LibraryItemDetail::fromJson(reply);
}

// The one status sent is "removed", without a note. No copy of library items is kept here, so
// there is nothing to refresh; a list on screen has to be searched again by its owner.
Task<void> StudyCycleService::setLibraryItemStatus(std::string id) {
  Json args = Json{{"p_id", id}, {"p_status", "removed"}, {"p_note", nullptr}};
  co_await rpc("set_study_cycle_library_status", std::move(args));
}

}  // namespace pexaro
