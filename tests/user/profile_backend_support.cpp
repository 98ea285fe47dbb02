#include "profile_backend_support.h"

#include <glib.h>

#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/age_service.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/avatar_svg_service.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile_service.h"
#include "support/default_servers_guard.h"
#include "support/main_loop.h"

namespace pexaro::test {

namespace {
std::string pathOf(const std::string& url) {
  auto scheme = url.find("://");
  auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (slash == std::string::npos) return "/";
  return url.substr(slash, url.find('?', slash) - slash);
}
std::string callOf(const HttpRequest& r) {
  return r.method + " " + pathOf(r.url);
}
}  // namespace

Task<HttpResponse> RecordingHttpClient::send(HttpRequest request) {
  std::string call = callOf(request);
  calls.push_back(call);
  if (auto it = holds.find(call); it != holds.end()) {
    auto gate = it->second;
    co_await gate->future();
  }
  for (const auto& f : failing)
    if (f == call) throw HttpError(HttpError::Kind::connection, "offline (test)");
  HttpResponse res = co_await inner()->send(std::move(request));
  if (auto it = rewrites.find(call); it != rewrites.end()) it->second(res);
  co_return res;
}

std::size_t RecordingHttpClient::count(const std::string& call) const {
  std::size_t n = 0;
  for (const auto& c : calls) n += c == call;
  return n;
}

void RecordingHttpClient::release(const std::string& call) {
  auto it = holds.find(call);
  if (it == holds.end()) return;
  auto gate = it->second;
  holds.erase(it);
  gate->complete();
}

void ProfileBackendTest::SetUp() {
  // Both clocks at one instant, Tuesday 29 December 2026 at noon in Brasília: the demo accounts'
  // birth dates are fixed years, so their ages, brackets and unlocks would move with the date.
  constexpr long long kInstantMs = 1798556400000;
  server_ = std::make_unique<DevBackendProcess>(DevBackendProcess::at(kInstantMs));
  clock_ = std::make_unique<FakeClock>(kInstantMs);
  dir_ = std::make_unique<TempDir>("pexaro-profile");
  PreferencesStore::useFileForTesting(dir_->file("prefs.json"));
  http_ = std::make_shared<RecordingHttpClient>(std::make_shared<SoupHttpClient>());
  SupabaseClient::resetInstance();
  runTask(SupabaseClient::initialize(SupabaseOptions{server_->url(), DevBackendProcess::kKey, http_,
                                                     std::make_shared<MemorySessionStorage>(),
                                                     nullptr}));
  avatar::setServiceBase(server_->url() + "/avatars");
  UserProfileService::instance().resetForTesting();
  StreakService::instance().resetForTesting();
  AgeService::instance().resetForTesting();
  AgeNotifier::instance().reset();
  AvatarCacheService::instance().resetForTesting();
  AvatarSvgService::setInstanceForTesting(nullptr);
}

void ProfileBackendTest::TearDown() {
  if (!http_) return;  // skipped before the set-up ran
  for (auto& [call, gate] : http_->holds) gate->complete();
  http_->holds.clear();
  drainMainContext();
  UserProfileService::instance().resetForTesting();
  StreakService::instance().resetForTesting();
  AvatarCacheService::instance().resetForTesting();
  AvatarSvgService::setInstanceForTesting(nullptr);
  test::guardDefaultServers();
  SupabaseClient::resetInstance();
  server_.reset();
}

std::string ProfileBackendTest::signIn(const std::string& email) {
  auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
  return res.user ? res.user->id : std::string();
}

void ProfileBackendTest::signOut() {
  runTask(SupabaseClient::instance().auth().signOut());
}

std::string ProfileBackendTest::userId() const {
  const auto& s = SupabaseClient::instance().auth().currentSession();
  return s ? s->user.id : std::string();
}

void ProfileBackendTest::patchOwnProfile(const nlohmann::json& patch) {
  // Through the test hook: these columns are not the client's to write.
  runTask(SupabaseClient::instance().rpc("dev_patch_my_profile", {{"p_patch", patch}}));
}

}  // namespace pexaro::test
