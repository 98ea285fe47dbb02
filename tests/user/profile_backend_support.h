#pragma once
// A dev backend on a free port, the app's backend client on it with a recording HTTP layer, a
// fake clock at the real time (so both sides agree on the study day) and temporary preferences.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/async/completer.h"
#include "core/net/http_client.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace pexaro::test {

// Records every request; can hold requests to a path until released, fail them, or rewrite
// their replies.
class RecordingHttpClient : public ForwardingHttpClient {
 public:
  explicit RecordingHttpClient(std::shared_ptr<HttpClient> inner)
      : ForwardingHttpClient(std::move(inner)) {}
  Task<HttpResponse> send(HttpRequest request) override;

  // Paths (without query) of the requests sent so far, e.g. "GET /rest/v1/user_profiles".
  std::vector<std::string> calls;
  std::size_t count(const std::string& call) const;

  std::map<std::string, std::shared_ptr<Completer<void>>> holds;
  void hold(const std::string& call) { holds[call] = std::make_shared<Completer<void>>(); }
  void release(const std::string& call);
  std::vector<std::string> failing;
  std::map<std::string, std::function<void(HttpResponse&)>> rewrites;
};

class ProfileBackendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Signs the demo account in (password pexaro123); returns its user id.
  std::string signIn(const std::string& email);
  void signOut();
  std::string userId() const;
  // Server-side change of any column of the signed-in user's row (a test hook).
  void patchOwnProfile(const nlohmann::json& patch);

  std::unique_ptr<DevBackendProcess> server_;
  std::unique_ptr<FakeClock> clock_;
  std::unique_ptr<TempDir> dir_;
  std::shared_ptr<RecordingHttpClient> http_;
};

}  // namespace pexaro::test
