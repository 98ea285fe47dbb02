#pragma once
// The study-cycle service suites' shared frame: a client signed in to a dev backend through a
// transport that records every backend call (procedure or table, and its parameters) and can
// blank one procedure's reply after the backend has acted on it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/completer.h"
#include "core/net/http_client.h"
#include "devbackend_process.h"
#include "support/temp_dir.h"

namespace pexaro::test {

struct RecordedCall {
  std::string name;  // the procedure, or the table read
  // The procedure's parameters as sent (keys in the wire's order); null for a table read.
  nlohmann::json params;
};

class RecordingHttp : public ForwardingHttpClient {
 public:
  using ForwardingHttpClient::ForwardingHttpClient;
  Task<HttpResponse> send(HttpRequest request) override;

  std::vector<RecordedCall> calls;
  // Procedures whose successful reply reaches the client as JSON null.
  std::set<std::string> blankReplies;
  // Procedures that answer 503 without reaching the backend (a failure with no refusal code).
  std::set<std::string> brokenReplies;
  // Procedures whose request waits for `gate` before it is sent: a write kept running for as
  // long as a test needs its controller busy.
  std::set<std::string> heldRequests;
  // Procedures refused with P0001 and this message, as the backend would send it.
  std::map<std::string, std::string> refusals;
  std::shared_ptr<Completer<void>> gate;

  // The calls recorded from position `from` on, by name.
  std::vector<std::string> namesFrom(size_t from) const;
  // The last call of `name`, or null when there was none.
  const RecordedCall* last(const std::string& name) const;
};

class CycleClientTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string signIn(const std::string& email);

  TempDir dir_;
  DevBackendProcess server_;
  std::shared_ptr<RecordingHttp> http_;
};

}  // namespace pexaro::test
