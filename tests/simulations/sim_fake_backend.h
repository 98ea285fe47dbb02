#pragma once
// A backend client over the fake HTTP client, with helpers to answer procedures and read what
// was sent.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "fake_http_client.h"

namespace pexaro::test {

struct SimFakeBackend {
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  SupabaseClient client{SupabaseOptions{"http://backend.test", "pk-test", http,
                                        std::make_shared<MemorySessionStorage>(), nullptr}};

  static std::string rpcPath(const std::string& name) { return "/rest/v1/rpc/" + name; }

  // Every call of the procedure answers `reply` with status 200.
  void answer(const std::string& name, const nlohmann::json& reply) {
    http->on("POST", rpcPath(name),
             [body = reply.dump()](const HttpRequest&) { return FakeHttpClient::json(200, body); });
  }
  void answerOnce(const std::string& name, const nlohmann::json& reply) {
    http->once("POST", rpcPath(name), [body = reply.dump()](const HttpRequest&) {
      return FakeHttpClient::json(200, body);
    });
  }
  // The parameters of the n-th request.
  nlohmann::json sentParams(std::size_t n = 0) const {
    return nlohmann::json::parse(http->requests.at(n).body);
  }
};

}  // namespace pexaro::test
