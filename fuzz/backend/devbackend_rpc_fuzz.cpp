// Every registered procedure of the dev backend with hostile values in every parameter.
// Input: two bytes pick the procedure, one the caller (anonymous, a student, a guardian, a
// supervised teen); then one byte per parameter name picks its value (an absent one, or one of
// the hostile values), cycling over the input; the rest of the input is one more text value.
// The server must answer every call with JSON (or nothing) and never end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/hostile_params.h"
#include "server.h"

namespace {

struct World {
  std::unique_ptr<devbackend::Server> server;
  std::vector<std::string> procedures;
  std::vector<std::string> params;
  std::vector<std::string> bearers;
  std::string key;
};

std::string bearerOf(devbackend::Server& server, const std::string& key, const char* email) {
  devbackend::Request in;
  in.method = "POST";
  in.path = "/auth/v1/token";
  in.query = {{"grant_type", "password"}};
  in.headers["apikey"] = key;
  in.body = nlohmann::json{{"email", email}, {"password", "pexaro123"}}.dump();
  auto reply = nlohmann::json::parse(server.route(in).body, nullptr, false);
  return reply.is_object() ? reply.value("access_token", std::string()) : std::string();
}

World& world() {
  static World* w = [] {
    auto* w = new World;
    devbackend::Options options;
    options.port = 0;
    options.quiet = true;
    options.testHooks = true;
    w->key = options.publishableKey;
    devbackend::Registry registry;
    devbackend::registerFeatures(registry);
    devbackend::registerTestFixtures(registry);
    devbackend::registerSimulationTestSwitches(registry);
    devbackend::registerAiTutorTestSwitches(registry);
    w->server = std::make_unique<devbackend::Server>(options, std::move(registry));
    w->server->start();
    for (const auto& [name, proc] : w->server->backend().registry().procedures())
      // The caller's own deletion would leave every later input without its account; the
      // history copier and the league crowd make as many exams or students as they are asked
      // (20 000 and 200 000 at most) by design.
      if (name != "fn_delete_own_account" && name != "dev_sim_copy_history" &&
          name != "dev_league_crowd")
        w->procedures.push_back(name);
    w->params = pexaro::test::procedureParamNames(PEXARO_DEVBACKEND_SOURCE_DIR);
    w->bearers = {std::string(), bearerOf(*w->server, w->key, "aluna@pexaro.dev"),
                  bearerOf(*w->server, w->key, "responsavel@pexaro.dev"),
                  bearerOf(*w->server, w->key, "bia@pexaro.dev")};
    return w;
  }();
  return *w;
}

}  // namespace

// The seeded server is made before the first input, outside any input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  World& w = world();
  const std::string& name = w.procedures[(data[0] | data[1] << 8) % w.procedures.size()];
  const std::string& bearer = w.bearers[data[2] % w.bearers.size()];
  const uint8_t* choices = data + 3;
  const size_t n = size - 3;
  const size_t textAt = std::min(n, w.params.size());
  const auto values = pexaro::test::hostileValues(
      std::string(reinterpret_cast<const char*>(choices + textAt), n - textAt));
  nlohmann::json params = nlohmann::json::object();
  for (size_t i = 0; n > 0 && i < w.params.size(); ++i) {
    const size_t pick = choices[i % n] % (values.size() + 1);
    if (pick < values.size()) params[w.params[i]] = values[pick];
  }
  devbackend::Request r;
  r.method = "POST";
  r.path = "/rest/v1/rpc/" + name;
  r.headers["apikey"] = w.key;
  if (!bearer.empty()) r.headers["authorization"] = "Bearer " + bearer;
  r.body = params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  devbackend::Response res = w.server->route(r);
  if (!res.body.empty() && !res.streamed &&
      nlohmann::json::parse(res.body, nullptr, false).is_discarded())
    __builtin_trap();
  return 0;
}
