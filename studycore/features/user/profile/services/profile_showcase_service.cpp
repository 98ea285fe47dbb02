/*
 * Serves profile documents by username and sends the olympics edits to the backend. A load goes
 * from memory to disk to a remote call, and what disk or the backend supplies is put in memory by
 * remember, which also evicts. Concurrent fetches of one key share a single task in inFlight_,
 * while generation_ ties each request to the session it began in, so that clear can cut off late
 * replies. The edits all pass through write, which on success drops the own copy first and then
 * raises the page revision.
 */
#include "features/user/profile/services/profile_showcase_service.h"

#include <algorithm>
#include <memory>

#include "core/log/log.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/user/ledger_feed.h"
#include "core/user/profile_backend.h"
#include "core/user/user_profile_service.h"
#include "features/user/profile/services/profile_page_service.h"

namespace pexaro {

namespace {
// Throws when there is no client or the call fails; request and write catch that and turn it into
// a fallback document or an error code.
Task<Json> showcaseRpc(std::string name, Json params) {
  SupabaseClient* client = profile_backend::client();
  if (!client) throw std::runtime_error("sem cliente do backend");
  nlohmann::json reply = co_await client->rpc(std::move(name), profile_backend::plain(params));
  co_return profile_backend::ordered(reply);
}
// Her own document holds her total, her week and her records; the open profile reloads.
const Subscription showcaseLedgerDrop = LedgerFeed::instance().addCacheDrop([] {
  // The copy goes before the revision rises, so a listener that reloads at once does not find the
  // old document in memory.
  ProfileShowcaseService::instance().invalidateOwn();
  ProfilePageService::raiseRevision();
});

}  // namespace

ProfileShowcaseService& ProfileShowcaseService::instance() {
  static ProfileShowcaseService s;
  return s;
}

std::string ProfileShowcaseService::normalise(const std::string& username) {
  std::string key = username;
  // Only the ASCII letters change: "Ana_B" becomes "ana_b", while the bytes of accented letters
  // stay as they are. Both caches and the request use this form, so spellings that differ in case
  // share one entry.
  for (auto& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// Empty until a profile with a username is loaded. Until then policyFor treats everyone as another
// user, remember spares nobody and invalidateOwn does nothing.
std::optional<std::string> ProfileShowcaseService::ownKey() const {
  auto profile = UserProfileService::instance().currentProfile();
  if (!profile || profile->username.empty()) return std::nullopt;
  return normalise(profile->username);
}

const CachePolicy& ProfileShowcaseService::policyFor(const std::string& key) const {
  return ownKey() == key ? kOwnShowcasePolicy : kOtherShowcasePolicy;
}

// The pointer leads into the vector, so an insertion or erasure can leave it dangling; do not keep
// it across a co_await.
ProfileShowcaseService::Entry* ProfileShowcaseService::entry(const std::string& key) {
  for (auto& [k, e] : memory_)
    if (k == key) return &e;
  return nullptr;
}

const ProfileShowcaseService::Entry* ProfileShowcaseService::entry(const std::string& key) const {
  for (const auto& [k, e] : memory_)
    if (k == key) return &e;
  return nullptr;
}

Task<ShowcasePtr> ProfileShowcaseService::load(std::string username, bool force,
                                               Revalidated onRevalidated) {
  std::string key = normalise(username);
  CachePolicy policy = policyFor(key);
  if (!force) {
    if (const Entry* e = entry(key)) {
      switch (policy.evaluate(e->fetchedAt)) {
        case CacheFreshness::fresh:
          co_return e->document;
        case CacheFreshness::stale: {
          // Copied before the refetch starts, because remember erases and re-adds the entry that e
          // points to.
          ShowcasePtr held = e->document;
          revalidate(key, onRevalidated);
          co_return held;
        }
        case CacheFreshness::expired:
          break;
      }
    }
    if (auto payload = ProfileCacheService::instance().read("showcase", key, policy)) {
      std::optional<ProfileShowcase> doc;
      try {
        doc = ProfileShowcase::fromJson(payload->data);
      } catch (const std::exception& e) {
        // A stored copy that no longer reads is as good as none.
        debugLog("Erro ao ler vitrine guardada de {}: {}", key, e.what());
      }
      if (doc) {
        auto shared = std::make_shared<const ProfileShowcase>(std::move(*doc));
        // Keeps the time of the disk copy, not the present one. A document cached an hour ago
        // enters memory an hour old, so passing through disk does not make it fresh again.
        remember(key, shared, payload->cachedAt);
        if (payload->freshness == CacheFreshness::stale) revalidate(key, onRevalidated);
        co_return shared;
      }
    }
  }
  // Also the way out for an expired entry or an unreadable disk copy. A forced load skips both
  // caches but still joins a request already running for the key.
  co_return co_await fetch(key);
}

Task<ShowcasePtr> ProfileShowcaseService::fetch(std::string key) {
  SharedTask<ShowcasePtr> shared;
  if (auto it = inFlight_.find(key); it != inFlight_.end()) {
    shared = it->second;
  } else {
    // The completion callback must recognise its own task, which does not exist until it is
    // constructed; the slot is captured empty and filled just after. The sameAs test matters after
    // clear: a newer request may then hold the same key, and the older one must not erase it on
    // finishing.
    auto slot = std::make_shared<SharedTask<ShowcasePtr>>();
    shared = SharedTask<ShowcasePtr>(request(key, generation_), [this, key, slot] {
      auto found = inFlight_.find(key);
      if (found != inFlight_.end() && found->second.sameAs(*slot)) inFlight_.erase(found);
    });
    *slot = shared;
    // Registered before it starts, so a task that finishes at once still finds its entry to remove
    // instead of leaving a completed one behind.
    inFlight_.emplace(key, shared);
    shared.start();
  }
  co_return co_await shared;
}

Task<ShowcasePtr> ProfileShowcaseService::request(std::string key, uint64_t generation) {
  try {
    Json params = Json::object();
    params["p_username"] = key;
    Json reply = co_await showcaseRpc("get_profile_showcase", std::move(params));
    // No object, or no document in it, gives null and leaves the held copy alone; the fallback at
    // the end is for thrown errors.
    if (!reply.is_object()) co_return nullptr;
    auto doc = ProfileShowcase::fromJson(reply);
    if (!doc) co_return nullptr;
    auto shared = std::make_shared<const ProfileShowcase>(std::move(*doc));
    // Started before a sign-out or a wipe: the reply may belong to the previous account.
    if (generation != generation_) co_return shared;
    remember(key, shared, DateTime::now());
    // The reply's own flag picks the store, not ownKey, which may still be empty. The raw reply is
    // written because load parses it again with fromJson.
    if (shared->isOwner)
      ProfileCacheService::instance().write("showcase", key, reply);
    else
      ProfileCacheService::instance().writeOtherProfile(key, reply);
    co_return shared;
  } catch (const std::exception& e) {
    debugLog("Erro ao buscar vitrine de {}: {}", key, e.what());
  }
  if (generation != generation_) co_return nullptr;
  // Load passes over an expired entry without erasing it, so after a failed call the old document
  // can still be shown.
  const Entry* held = entry(key);
  co_return held ? held->document : nullptr;
}

void ProfileShowcaseService::revalidate(const std::string& key, Revalidated onRevalidated) {
  // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
  // while captures would live in run, which is gone once this method returns.
  auto run = [](ProfileShowcaseService* self, std::string k, Revalidated cb) -> Task<void> {
    ShowcasePtr doc = co_await self->fetch(k);
    if (doc && cb) cb(doc);
  };
  spawn(run(this, key, std::move(onRevalidated)));
}

void ProfileShowcaseService::remember(const std::string& key, ShowcasePtr document, DateTime at) {
  // Erasing and appending puts the latest stored key last, so the front is the oldest by storing
  // time; reads do not change the order.
  std::erase_if(memory_, [&](const auto& p) { return p.first == key; });
  memory_.emplace_back(key, Entry{std::move(document), at});
  auto own = ownKey();
  // With a to f held and a the own key, storing g makes seven entries and b is dropped. It is a
  // loop because patch can add entries without trimming.
  while (memory_.size() > kMemoryLimit) {
    auto victim =
        std::find_if(memory_.begin(), memory_.end(), [&](const auto& p) { return p.first != own; });
    memory_.erase(victim == memory_.end() ? memory_.begin() : victim);
  }
}

// Reads memory only, whatever the age of the entry, and starts no request.
ShowcasePtr ProfileShowcaseService::peek(const std::string& username) const {
  const Entry* e = entry(normalise(username));
  return e ? e->document : nullptr;
}

void ProfileShowcaseService::patch(const std::string& username, ShowcasePtr document) {
  std::string key = normalise(username);
  // An existing entry keeps its fetchedAt, so a local change does not postpone the next refetch.
  // The disk copy is dropped below, or a later load could bring back the old document.
  if (Entry* e = entry(key))
    e->document = std::move(document);
  else
    memory_.emplace_back(key, Entry{std::move(document), DateTime::now()});
  ProfileCacheService::instance().invalidateUser(key);
}

void ProfileShowcaseService::invalidate(const std::string& username) {
  std::string key = normalise(username);
  std::erase_if(memory_, [&](const auto& p) { return p.first == key; });
  ProfileCacheService::instance().invalidateUser(key);
}

void ProfileShowcaseService::invalidateOwn() {
  if (auto own = ownKey()) invalidate(*own);
}

// Leaves the disk cache alone. Those already waiting still get their reply, but the next fetch
// starts a request of its own.
void ProfileShowcaseService::clear() {
  memory_.clear();
  inFlight_.clear();
  ++generation_;
}

std::vector<std::string> ProfileShowcaseService::memoryKeys() const {
  std::vector<std::string> keys;
  for (const auto& [k, e] : memory_) keys.push_back(k);
  return keys;
}

void ProfileShowcaseService::resetForTesting() {
  clear();
}

Task<std::optional<std::string>> ProfileShowcaseService::write(std::string procedure, Json params) {
  try {
    Json reply = co_await showcaseRpc(procedure, std::move(params));
    if (!reply.is_object()) throw std::runtime_error("resposta não é objeto");
    // Only a boolean true counts as success. Otherwise a missing or null error becomes "unknown",
    // a string is passed on, and another kind is returned as its JSON text, so 42 gives "42".
    if (auto ok = reply.find("success"); ok != reply.end() && ok->is_boolean() && ok->get<bool>()) {
      invalidateOwn();
      ProfilePageService::raiseRevision();
      co_return std::nullopt;
    }
    auto error = reply.find("error");
    if (error == reply.end() || error->is_null()) co_return std::string("unknown");
    co_return error->is_string() ? error->get<std::string>() : error->dump();
  } catch (const PostgrestException& e) {
    debugLog("Erro em {}: {}", procedure, e.message());
    co_return std::string("error");
  } catch (const std::exception& e) {
    debugLog("Erro em {}: {}", procedure, e.what());
    co_return std::string("network_error");
  }
}

Task<std::optional<std::string>> ProfileShowcaseService::saveMedal(std::string olympiadId,
                                                                   std::string result,
                                                                   int64_t year) {
  Json params{{"p_olympiad_id", olympiadId}, {"p_year", year}, {"p_result", result}};
  co_return co_await write("save_olympic_result", std::move(params));
}

Task<std::optional<std::string>> ProfileShowcaseService::deleteMedal(std::string medalId) {
  // The inner braces are a name and value pair, so this builds an object with one field, not an
  // array.
  Json params{{"p_id", medalId}};
  co_return co_await write("delete_olympic_result", std::move(params));
}

Task<std::optional<std::string>> ProfileShowcaseService::saveGoal(Json goal) {
  Json params{{"p_goal", goal}};
  co_return co_await write("save_profile_goal", std::move(params));
}

Task<std::optional<std::string>> ProfileShowcaseService::deleteGoal(std::string goalId) {
  Json params{{"p_id", goalId}};
  co_return co_await write("delete_profile_goal", std::move(params));
}

}  // namespace pexaro
