#pragma once
// One demo student signed in through the app's own client against a pexaro-devbackend: her
// backend client and mock-exam service, for the suites that play several students in a room.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/main_loop.h"

namespace pexaro::test {

struct SimBackendClient {
  std::shared_ptr<SoupHttpClient> http = std::make_shared<SoupHttpClient>();
  std::unique_ptr<SupabaseClient> client;
  std::unique_ptr<SimulationService> service;
  std::string userId;

  SimBackendClient(const std::string& url, const std::string& email) {
    client = std::make_unique<SupabaseClient>(SupabaseOptions{
        url, DevBackendProcess::kKey, http, std::make_shared<MemorySessionStorage>(), nullptr});
    runTask(client->start());
    service = std::make_unique<SimulationService>(*client);
    auto res = runTask(client->auth().signInWithPassword(email, "pexaro123"));
    userId = res.user ? res.user->id : std::string();
  }
  nlohmann::json rpc(const std::string& name, nlohmann::json params) {
    return runTask(client->rpc(name, std::move(params)));
  }
};

}  // namespace pexaro::test
