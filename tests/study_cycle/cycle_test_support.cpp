/*
 * Puts a recording transport between the Supabase client and the dev backend, and sets up and
 * clears the process-wide services around each test. A REST request is logged first, then held,
 * refused or answered with a 503 if the test arranged that for its procedure, and otherwise
 * forwarded. The client and both services are singletons, so SetUp and TearDown reset them to keep
 * one test's state out of the next.
 */
#include "cycle_test_support.h"

#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/streak_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "support/local_stores.h"
#include "support/main_loop.h"

namespace pexaro::test {

Task<HttpResponse> RecordingHttp::send(HttpRequest request) {
  const std::string url = request.url;
  const auto rest = url.find("/rest/v1/");
  std::string name;
  bool procedure = false;
  if (rest != std::string::npos) {
    // Nine is the length of "/rest/v1/", so ".../rest/v1/rpc/foo?x=1" is recorded as "foo". URLs
    // without that part are forwarded unrecorded.
    name = url.substr(rest + 9);
    if (name.rfind("rpc/", 0) == 0) {
      name = name.substr(4);
      procedure = true;
    }
    name = name.substr(0, name.find('?'));
    // With exceptions off, a malformed body parses to a discarded value instead of throwing inside
    // the coroutine.
    calls.push_back(
        {name, procedure ? nlohmann::json::parse(request.body, nullptr, false) : nlohmann::json()});
  }
  if (procedure && heldRequests.count(name) && gate && !gate->isCompleted()) {
    // The local copy keeps the completer alive across the suspension even if the test replaces
    // `gate` meanwhile.
    auto held = gate;
    co_await held->future();
  }
  if (auto it = refusals.find(name); procedure && it != refusals.end()) {
    HttpResponse refused;
    refused.status = 400;
    refused.reason = "Bad Request";
    refused.url = url;
    refused.body = nlohmann::json{{"code", "P0001"}, {"message", it->second}}.dump();
    co_return refused;
  }
  if (procedure && brokenReplies.count(name)) {
    HttpResponse broken;
    broken.status = 503;
    broken.reason = "Service Unavailable";
    broken.url = url;
    co_return broken;
  }
  HttpResponse response = co_await inner()->send(std::move(request));
  if (procedure && response.ok() && blankReplies.count(name)) response.body = "null";
  co_return response;
}

std::vector<std::string> RecordingHttp::namesFrom(size_t from) const {
  std::vector<std::string> out;
  for (size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].name);
  return out;
}

// The pointer reaches into `calls`, so it holds only until the next recorded call, which may
// reallocate the vector.
const RecordedCall* RecordingHttp::last(const std::string& name) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void CycleClientTest::SetUp() {
  useFreshLocalStores(dir_.path());
  SupabaseClient::resetInstance();
  http_ = std::make_shared<RecordingHttp>(std::make_shared<SoupHttpClient>());
  runTask(SupabaseClient::initialize(SupabaseOptions{server_.url(), DevBackendProcess::kKey, http_,
                                                     std::make_shared<MemorySessionStorage>(),
                                                     nullptr}));
  StreakService::instance().resetForTesting();
  StudyCycleService::instance().resetForTesting();
}

void CycleClientTest::TearDown() {
  // Pending main-loop work runs here while the services and the client it may use still exist.
  drainMainContext();
  StudyCycleService::instance().resetForTesting();
  StreakService::instance().resetForTesting();
  SupabaseClient::resetInstance();
  closeLocalStores();
}

std::string CycleClientTest::signIn(const std::string& email) {
  auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
  return res.user ? res.user->id : std::string();
}

}  // namespace pexaro::test
