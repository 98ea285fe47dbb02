/*
 * Talks to the backend for the profile pages: settings, edits, follows, name changes, mission
 * claims and performance breakdowns. Requests go through pageRpc or a table query, and failures
 * are caught and turned into an empty result or an error code, so callers check values instead of
 * catching. Settings and breakdowns are held in memory, with breakdowns also kept on disk.
 * Successful own edits drop the cached showcase first and then raise the revision that open
 * screens listen to. A generation number, raised by clearCache(), keeps replies requested before a
 * sign-out from entering the next account's caches.
 */
#include "features/user/profile/services/profile_page_service.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/user/ledger_feed.h"
#include "core/user/profile_backend.h"
#include "features/user/profile/models/profile_json.h"
#include "features/user/profile/services/profile_cache_service.h"
#include "features/user/profile/services/profile_showcase_service.h"

namespace pexaro {

namespace pj = profile_json;

namespace {
// Throws when there is no client. The public calls reach this inside their try blocks, so a
// missing client ends like any other failed request.
SupabaseClient& pageBackend() {
  SupabaseClient* client = profile_backend::client();
  if (!client) throw std::runtime_error("sem cliente do pageBackend");
  return *client;
}

// The client works with plain nlohmann::json while this code uses Json, so parameters and reply
// are converted on the way out and back.
Task<Json> pageRpc(std::string name, Json params) {
  nlohmann::json reply =
      co_await pageBackend().rpc(std::move(name), profile_backend::plain(params));
  co_return profile_backend::ordered(reply);
}

// Callers that still need to tell a null reply apart must test for it before calling this, since
// null is not an object and throws.
Json pageObject(const Json& reply) {
  if (!reply.is_object()) throw std::runtime_error("resposta não é objeto");
  return reply;
}

// Strict on purpose of meaning: a missing key, the number 1 and the text "true" all count as
// false.
bool pageTrue(const Json& map, const char* key) {
  auto it = map.find(key);
  return it != map.end() && it->is_boolean() && it->get<bool>();
}

// An error that is not text is dumped as JSON, so 42 becomes "42"; a missing or null one becomes
// "unknown".
std::string pageError(const Json& reply) {
  auto it = reply.find("error");
  if (it == reply.end() || it->is_null()) return "unknown";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The codes a raise of save_profile_edits carries, in the order they are looked for.
std::string pageCodeIn(const std::string& message) {
  static const char* kCodes[] = {"bio_contact_info",
                                 "showcase_not_unlocked",
                                 "showcase_duplicate",
                                 "title_not_owned",
                                 "invalid_olympiad",
                                 "invalid_accent_color",
                                 "profile_settings_avatar_frame_check"};
  // The code may stand anywhere in the message, and the first match in the table's order wins. A
  // message such as "failed: title_not_owned" gives "title_not_owned"; one without a known code
  // gives "error".
  for (const char* code : kCodes)
    if (message.find(code) != std::string::npos) return code;
  return "error";
}

// Stands for a user with no settings row yet: the model's defaults, tied to that user.
ProfileSettingsModel pageDefaultSettings(const std::string& userId) {
  ProfileSettingsModel s;
  s.userId = userId;
  return s;
}
}  // namespace

// An age of exactly kMemoryTtlSeconds is still valid. Expiry does not remove the entry, which can
// still serve as a fallback when a fetch fails.
template <typename T>
bool ProfilePageService::CacheEntry<T>::isExpired() const {
  return DateTime::now().epochUs() - storedAt.epochUs() > kMemoryTtlSeconds * 1'000'000;
}

// Sign-out clears it through the session guard's account caches.
ProfilePageService& ProfilePageService::instance() {
  static ProfilePageService service;
  return service;
}

ValueNotifier<int64_t>& ProfilePageService::revision() {
  static ValueNotifier<int64_t> counter(0);
  return counter;
}

// Counting up gives a new value at every raise, so listeners can tell it from the last one.
void ProfilePageService::raiseRevision() {
  revision().setValue(revision().value() + 1);
}

// A row that is not an object throws, which makes getFollowList give up the whole list rather than
// skip the row. A missing level reads as 1.
FollowUserModel FollowUserModel::fromJson(const Json& map) {
  if (!map.is_object()) throw RecordFormatError("linha de follow não é objeto");
  FollowUserModel m;
  m.userId = pj::text(map, "user_id", "");
  m.name = pj::text(map, "name", "");
  m.username = pj::text(map, "username", "");
  m.level = pj::strictNumber(map, "level").value_or(1);
  m.isFollowing = pj::flag(map, "is_following", false);
  m.nameStyle = NameStyleConfig::fromJson(map);
  return m;
}

// Returns what is held whatever its age; an empty result means nothing was loaded or the entry was
// dropped.
std::optional<ProfileSettingsModel> ProfilePageService::cachedSettings() const {
  if (!settingsEntry_) return std::nullopt;
  return settingsEntry_->data;
}

// Keys come in the order of storing, so the first is the next to be evicted.
std::vector<std::string> ProfilePageService::breakdownKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, e] : breakdowns_) keys.push_back(k);
  return keys;
}

// The cached showcase must go before the revision is raised, because listeners start their refresh
// from that notice and could otherwise be given the old copy.
void ProfilePageService::ownEdited() {
  ProfileShowcaseService::instance().invalidateOwn();
  raiseRevision();
}

// A null reply, one not marked available and a failed request all give an empty result, so the
// caller cannot tell them apart.
Task<std::optional<XpComparisonData>> ProfilePageService::getXpComparison(std::string userId) {
  try {
    Json params = Json::object();
    params["p_target_user_id"] = userId;
    Json reply = co_await pageRpc("get_xp_comparison", std::move(params));
    if (reply.is_null()) co_return std::nullopt;
    pageObject(reply);
    if (!pageTrue(reply, "available")) co_return std::nullopt;
    co_return XpComparisonData::fromJson(reply);
  } catch (const std::exception& e) {
    debugLog("Erro ao buscar comparação de XP: {}", e.what());
  }
  co_return std::nullopt;
}

void ProfilePageService::storeBreakdown(const std::string& key, PerformanceBreakdown breakdown) {
  // Removing the old entry first keeps keys unique and moves a stored one to the back, where it is
  // evicted last.
  std::erase_if(breakdowns_, [&](const auto& p) { return p.first == key; });
  // The bound holds whichever way an entry arrives (fetch or disk).
  while (breakdowns_.size() >= kBreakdownLimit) breakdowns_.erase(breakdowns_.begin());
  breakdowns_.emplace_back(key,
                           CacheEntry<PerformanceBreakdown>{std::move(breakdown), DateTime::now()});
}

// Looks in memory, then on disk, then asks the server. A fresh or stale disk copy is returned at
// once, and a stale one also starts a fetch whose result reaches the caller through onFresh. The
// key is normalised so that different spellings of a name share one entry, while the request keeps
// the name as typed.
Task<std::optional<PerformanceBreakdown>> ProfilePageService::getPerformanceBreakdown(
    std::string username, BreakdownCallback onFresh) {
  std::string key = ProfileShowcaseService::normalise(username);
  for (const auto& [k, e] : breakdowns_)
    if (k == key && !e.isExpired()) co_return e.data;
  auto payload = ProfileCacheService::instance().read("breakdown", key, kBreakdownPolicy);
  std::optional<PerformanceBreakdown> fromDisk;
  if (payload) {
    // A stored reply that no longer parses is treated as missing, and the fetch below replaces it.
    try {
      fromDisk = PerformanceBreakdown::fromJson(payload->data);
    } catch (const std::exception& e) {
      debugLog("Erro ao ler desempenho guardado de {}: {}", key, e.what());
    }
  }
  if (!fromDisk) co_return co_await fetchBreakdown(username, key, generation_);
  // Stored with the present time rather than the time on disk, so calls within the memory lifetime
  // are answered without reading the disk again.
  storeBreakdown(key, *fromDisk);
  if (payload->freshness == CacheFreshness::stale) {
    // The lambda captures nothing and takes its values as parameters. Those are copied into the
    // coroutine's frame, whereas captures would live in a temporary closure that is gone when the
    // coroutine resumes.
    auto background = [](ProfilePageService* self, std::string user, std::string k,
                         uint64_t generation, BreakdownCallback cb) -> Task<void> {
      auto fresh = co_await self->fetchBreakdown(user, k, generation);
      // A failed fetch falls back on the memory entry, so the callback can receive the same
      // breakdown the caller already has.
      if (fresh && cb) cb(*fresh);
    };
    spawn(background(this, username, key, generation_, std::move(onFresh)));
  }
  co_return fromDisk;
}

// The generation is taken by the caller before the request starts and compared after it. If
// clearCache() ran in between, the reply is still returned to whoever asked but goes into neither
// cache.
Task<std::optional<PerformanceBreakdown>> ProfilePageService::fetchBreakdown(std::string username,
                                                                             std::string key,
                                                                             uint64_t generation) {
  try {
    Json params = Json::object();
    params["p_username"] = username;
    Json reply = co_await pageRpc("get_profile_performance_breakdown", std::move(params));
    if (reply.is_null()) co_return std::nullopt;
    pageObject(reply);
    PerformanceBreakdown breakdown = PerformanceBreakdown::fromJson(reply);
    // Asked for before a sign-out: not this account's to keep.
    if (generation != generation_) co_return breakdown;
    storeBreakdown(key, breakdown);
    // The raw reply is written rather than the parsed model, so reading from disk goes through the
    // same fromJson as a fetch.
    ProfileCacheService::instance().write("breakdown", key, reply);
    co_return breakdown;
  } catch (const std::exception& e) {
    debugLog("Erro ao buscar desempenho: {}", e.what());
  }
  // After a failure the memory entry is served even if expired, unless the account's caches were
  // cleared meanwhile.
  if (generation != generation_) co_return std::nullopt;
  for (const auto& [k, e] : breakdowns_)
    if (k == key) co_return e.data;
  co_return std::nullopt;
}

Task<std::vector<FollowUserModel>> ProfilePageService::getFollowList(std::string username,
                                                                     std::string type) {
  std::vector<FollowUserModel> out;
  try {
    Json params = Json::object();
    params["p_username"] = username;
    params["p_type"] = type;
    Json reply = pageObject(co_await pageRpc("get_follow_list", std::move(params)));
    auto ok = reply.find("success");
    // Anything but a boolean true ends with an empty list, the same answer a user without follows
    // gets.
    if (ok == reply.end() || *ok != Json(true)) co_return out;
    auto items = reply.find("items");
    if (items == reply.end()) co_return out;
    if (!items->is_array()) throw RecordFormatError("\"items\" não é lista");
    for (const auto& row : *items) out.push_back(FollowUserModel::fromJson(row));
    co_return out;
  } catch (const std::exception& e) {
    debugLog("Erro ao buscar lista de follows: {}", e.what());
  }
  // A new empty list, since out may already hold rows read before one of them failed: with a bad
  // third row, the first two are not returned.
  co_return std::vector<FollowUserModel>{};
}

// The name is copied into the request, not moved, because the catch block still needs it for the
// log.
Task<bool> ProfilePageService::socialRpc(std::string name, Json params) {
  try {
    Json reply = pageObject(co_await pageRpc(name, std::move(params)));
    co_return pageTrue(reply, "success");
  } catch (const std::exception& e) {
    debugLog("Erro em {}: {}", name, e.what());
  }
  co_return false;
}

// Like the other two follow calls, this touches no cache and raises no revision; the caller learns
// just whether the server accepted it.
Task<bool> ProfilePageService::followUser(std::string userId) {
  Json params = Json::object();
  params["p_target_user_id"] = userId;
  co_return co_await socialRpc("follow_user", std::move(params));
}

Task<bool> ProfilePageService::unfollowUser(std::string userId) {
  Json params = Json::object();
  params["p_target_user_id"] = userId;
  co_return co_await socialRpc("unfollow_user", std::move(params));
}

// The id here is that of the person who follows, not of the one being followed, hence the
// different parameter name.
Task<bool> ProfilePageService::removeFollower(std::string followerId) {
  Json params = Json::object();
  params["p_follower_user_id"] = followerId;
  co_return co_await socialRpc("remove_follower", std::move(params));
}

Task<UsernameChangeResult> ProfilePageService::changeUsername(std::string username) {
  UsernameChangeResult result;
  try {
    Json params = Json::object();
    params["p_new_username"] = username;
    Json reply = pageObject(co_await pageRpc("update_profile_username", std::move(params)));
    if (pageTrue(reply, "success")) {
      // Showcases are cleared as a whole, and before the revision is raised, so that a listener's
      // refresh does not start from a copy with the old username.
      ProfileShowcaseService::instance().clear();
      raiseRevision();
      result.success = true;
      co_return result;
    }
    result.error = pageError(reply);
    result.daysRemaining = pj::optInteger(reply, "days_remaining");
    co_return result;
  } catch (const std::exception& e) {
    debugLog("Erro ao trocar username: {}", e.what());
  }
  // Reading the error details can itself throw after result.error was set, so the half-filled
  // result is replaced before the network code goes in.
  result = UsernameChangeResult{};
  result.error = "network_error";
  co_return result;
}

Task<NameChangeResult> ProfilePageService::changeName(std::string name) {
  NameChangeResult result;
  try {
    Json params = Json::object();
    params["p_new_name"] = name;
    Json reply = pageObject(co_await pageRpc("update_profile_name", std::move(params)));
    if (pageTrue(reply, "success")) {
      // The held settings are dropped so that cachedSettings() gives nothing until the next load
      // from the server.
      settingsEntry_.reset();
      ownEdited();
      result.success = true;
      co_return result;
    }
    result.error = pageError(reply);
    result.hoursRemaining = pj::optInteger(reply, "hours_remaining");
    co_return result;
  } catch (const std::exception& e) {
    debugLog("Erro ao trocar nome: {}", e.what());
  }
  result = NameChangeResult{};
  result.error = "network_error";
  co_return result;
}

// Without a signed-in user, or when the query fails, the caller gets an empty UsernameInfo rather
// than an error.
Task<UsernameInfo> ProfilePageService::getUsernameInfo() {
  auto uid = profile_backend::currentUserId();
  if (!uid) co_return UsernameInfo{};
  try {
    auto query = pageBackend().from("user_profiles");
    // single() demands exactly one row, so a missing profile is a failure here, unlike the
    // settings query, where no row is a normal answer.
    query.select("username, previous_username, last_username_change").eq("user_id", *uid).single();
    auto response = co_await query.execute();
    Json row = profile_backend::ordered(response.data);
    if (!row.is_object()) throw std::runtime_error("sem linha");
    UsernameInfo info;
    info.username = pj::text(row, "username", "");
    info.previousUsername = pj::text(row, "previous_username");
    if (auto t = pj::text(row, "last_username_change"))
      info.lastChange = DateTime::parseIso(*t, true);
    co_return info;
  } catch (const std::exception& e) {
    debugLog("Erro ao buscar info de username: {}", e.what());
  }
  co_return UsernameInfo{};
}

Task<std::optional<ProfileSettingsModel>> ProfilePageService::getSettings() {
  auto uid = profile_backend::currentUserId();
  if (!uid) co_return std::nullopt;
  // Taken before the first wait, so that a sign-out during the query shows up as a difference
  // afterwards.
  uint64_t generation = generation_;
  try {
    auto query = pageBackend().from("profile_settings");
    query.select("*").eq("user_id", *uid).maybeSingle();
    auto response = co_await query.execute();
    Json row = profile_backend::ordered(response.data);
    ProfileSettingsModel settings =
        row.is_null() ? pageDefaultSettings(*uid) : ProfileSettingsModel::fromJson(row);
    // Settings asked for under an earlier generation are returned but not kept, or they would be
    // offered to the next account.
    if (generation == generation_)
      settingsEntry_ = CacheEntry<ProfileSettingsModel>{settings, DateTime::now()};
    co_return settings;
  } catch (const std::exception& e) {
    debugLog("Erro ao buscar settings: {}", e.what());
  }
  // On failure the last settings held are returned, however old; with none held the result is
  // empty.
  co_return cachedSettings();
}

// An empty result means success; otherwise it holds an error code. The code comes from the reply
// when the server refuses, from the message when the database raises, and is "network_error" for
// other failures.
Task<std::optional<std::string>> ProfilePageService::sendEdits(Json params, bool logFailures) {
  try {
    Json reply = pageObject(co_await pageRpc("save_profile_edits", std::move(params)));
    if (!pageTrue(reply, "success")) co_return pageError(reply);
    co_return std::nullopt;
  } catch (const PostgrestException& e) {
    if (logFailures) debugLog("Erro ao salvar edições do perfil: {}", e.message());
    co_return pageCodeIn(e.message());
  } catch (const std::exception& e) {
    if (logFailures) debugLog("Erro ao salvar edições do perfil: {}", e.what());
  }
  co_return std::string("network_error");
}

Task<std::optional<std::string>> ProfilePageService::saveProfileEdits(
    std::optional<std::string> bio, std::optional<NameStyleConfig> nameStyle,
    ProfileSettingsModel settings) {
  Json params = Json::object();
  // A missing bio is sent as an explicit null, while a missing name style leaves its two
  // parameters out of the request.
  params["p_bio"] = bio ? Json(*bio) : Json();
  if (nameStyle) {
    Json style = nameStyle->toJson();
    params["p_name_style"] = style["name_style"];
    params["p_name_speed"] = style["name_speed"];
  }
  Json sent = settings.toJson();
  // The name style travels in its own parameters, so it is taken out of the settings object and
  // not sent twice.
  sent.erase("name_style");
  sent.erase("name_speed");
  params["p_settings"] = std::move(sent);
  auto code = co_await sendEdits(std::move(params), true);
  if (code) co_return code;
  // Kept only once the server has accepted the edits, so a refused save leaves the earlier
  // settings in memory. The model is moved here, after toJson() has read it.
  settingsEntry_ = CacheEntry<ProfileSettingsModel>{std::move(settings), DateTime::now()};
  ownEdited();
  co_return std::nullopt;
}

Task<std::optional<std::string>> ProfilePageService::saveSettingsPatch(Json patch) {
  Json params = Json::object();
  params["p_settings"] = std::move(patch);
  auto code = co_await sendEdits(std::move(params), false);
  if (code) co_return code;
  // A patch holds just some of the fields and cannot replace the held model, so the entry is
  // dropped and the next getSettings() reads the full row.
  settingsEntry_.reset();
  ownEdited();
  co_return std::nullopt;
}

// A failed request returns a default ClaimResult.
Task<ClaimResult> ProfilePageService::claimMission(std::string code) {
  try {
    Json params = Json::object();
    params["p_template_code"] = code;
    Json reply = pageObject(co_await pageRpc("claim_weekly_mission", std::move(params)));
    ClaimResult result;
    result.claimed = pageTrue(reply, "claimed");
    result.xpGained = pj::integer(reply, "xp_gained");
    // A reply without a claim changed nothing, so the showcase stays cached and the ledger feed is
    // not told of a credit.
    if (result.claimed) {
      ProfileShowcaseService::instance().invalidateOwn();
      LedgerFeed::instance().credited();
    }
    co_return result;
  } catch (const std::exception& e) {
    debugLog("Erro ao resgatar missão: {}", e.what());
  }
  co_return ClaimResult{};
}

void ProfilePageService::invalidateProfile(const std::string& username) {
  // Normalised as in getPerformanceBreakdown, otherwise the comparison with the stored keys would
  // miss.
  std::string key = ProfileShowcaseService::normalise(username);
  std::erase_if(breakdowns_, [&](const auto& p) { return p.first == key; });
  ProfileShowcaseService::instance().invalidate(key);
}

void ProfilePageService::clearCache() {
  settingsEntry_.reset();
  breakdowns_.clear();
  // Emptying the caches is not enough: a request still under way would fill them again. With the
  // number raised from 3 to 4, a reply that carries 3 is not stored.
  ++generation_;
  ProfileShowcaseService::instance().clear();
  ProfileCacheService::instance().clearAll();
}

// Unlike clearCache(), this does not call the disk cache's clearAll(). The generation still rises,
// so requests left over from one test do not store into the next.
void ProfilePageService::resetForTesting() {
  settingsEntry_.reset();
  breakdowns_.clear();
  ++generation_;
  ProfileShowcaseService::instance().resetForTesting();
}

}  // namespace pexaro
