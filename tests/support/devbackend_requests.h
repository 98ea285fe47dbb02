#pragma once
// Plain blocking requests to a pexaro-devbackend under test, as a client on loopback sends
// them: the publishable key always, a bearer token and a JSON body when given. For the suites
// that probe the server's wire behaviour outside the app's own client.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace pexaro::test {

class DevBackendProcess;

struct DevReply {
  int status = 0;  // 0 when no reply came
  std::string body;
  // The body as JSON (discarded when it is none).
  nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

DevReply devRequest(const DevBackendProcess& server, const std::string& method,
                    const std::string& path, const std::string& bearer = {},
                    const std::string& body = {},
                    const std::map<std::string, std::string>& headers = {});

// Whether the server still answers its health route.
bool devServerAnswers(const DevBackendProcess& server);

// A demo account's access token (password sign-in); empty, with a test failure, when refused.
std::string devSignIn(const DevBackendProcess& server, const std::string& email);

// A blocking TCP socket connected to the server on loopback, whose reads give up after ten
// seconds; -1 when it could not connect.
int devConnect(const DevBackendProcess& server);

// Checks `done` every 20 ms until it holds, for at most `seconds` times the runner's wait scale
// (PEXARO_TEST_WAIT_SCALE); whether it held.
bool devWaitFor(double seconds, const std::function<bool()>& done);

}  // namespace pexaro::test
