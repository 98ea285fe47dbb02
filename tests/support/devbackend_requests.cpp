/*
 * Talks to a dev backend that the test passes in, over blocking libsoup requests or a bare
 * loopback socket. devRequest builds a session and a message for one call and releases both, so no
 * cookie or connection carries over to the next request. The health probe and the password sign-in
 * are short calls on top of it, while devConnect hands out a socket for tests that write their own
 * bytes. devWaitFor stands apart and polls a condition of the caller's.
 */
#include "devbackend_requests.h"

#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "../backend/devbackend_process.h"

namespace pexaro::test {

DevReply devRequest(const DevBackendProcess& server, const std::string& method,
                    const std::string& path, const std::string& bearer, const std::string& body,
                    const std::map<std::string, std::string>& headers) {
  SoupSession* s = soup_session_new_with_options("timeout", 60, nullptr);
  // The path is appended to the base URL as it stands, so it brings its own leading slash and
  // query, as in "/auth/v1/token?grant_type=password".
  SoupMessage* m = soup_message_new(method.c_str(), (server.url() + path).c_str());
  SoupMessageHeaders* h = soup_message_get_request_headers(m);
  soup_message_headers_replace(h, "apikey", DevBackendProcess::kKey);
  if (!bearer.empty())
    soup_message_headers_replace(h, "Authorization", ("Bearer " + bearer).c_str());
  // Replaces rather than appends, and comes after the key and the bearer token, so an "apikey" or
  // "Authorization" entry in the map wins over the one set above. A "Content-Type" entry is itself
  // replaced below when there is a body.
  for (const auto& [k, v] : headers) soup_message_headers_replace(h, k.c_str(), v.c_str());
  if (!body.empty()) {
    GBytes* b = g_bytes_new(body.data(), body.size());
    soup_message_set_request_body_from_bytes(m, "application/json", b);
    // The message keeps its own reference to the bytes.
    g_bytes_unref(b);
  }
  DevReply out;
  // A null reply means that the transfer failed; the body then stays empty.
  if (GBytes* reply = soup_session_send_and_read(s, m, nullptr, nullptr)) {
    gsize len = 0;
    auto* d = static_cast<const char*>(g_bytes_get_data(reply, &len));
    // An empty reply may come with a null data pointer, which std::string must not be given.
    out.body.assign(d ? d : "", len);
    g_bytes_unref(reply);
  }
  out.status = static_cast<int>(soup_message_get_status(m));
  g_object_unref(m);
  g_object_unref(s);
  return out;
}

bool devServerAnswers(const DevBackendProcess& server) {
  return devRequest(server, "GET", "/auth/v1/health").status == 200;
}

std::string devSignIn(const DevBackendProcess& server, const std::string& email) {
  DevReply r = devRequest(server, "POST", "/auth/v1/token?grant_type=password", {},
                          nlohmann::json{{"email", email}, {"password", "pexaro123"}}.dump());
  // EXPECT, not ASSERT: gtest's fatal assertions return without a value and do not compile in a
  // function that returns one.
  EXPECT_EQ(r.status, 200) << r.body;
  return r.json().value("access_token", "");
}

int devConnect(const DevBackendProcess& server) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server.port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  // Bounds reads; the socket stays in blocking mode, and a read that times out returns -1. The
  // caller closes the descriptor.
  timeval tv{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool devWaitFor(double seconds, const std::function<bool()>& done) {
  using Clock = std::chrono::steady_clock;
  const char* scale = std::getenv("PEXARO_TEST_WAIT_SCALE");
  // The scale can lengthen a wait but not shorten it: 5 s with a scale of 3 allows 15 s, while
  // 0.5, or text that atof reads as 0, leaves 5 s.
  const double s = seconds * std::max(1.0, scale ? std::atof(scale) : 1.0);
  const auto until = Clock::now() + std::chrono::milliseconds(static_cast<long long>(s * 1000));
  // The condition is tested before the deadline, so it is tried at least once, and a change during
  // the last sleep still counts.
  while (!done()) {
    if (Clock::now() > until) return false;
    usleep(20 * 1000);
  }
  return true;
}

}  // namespace pexaro::test
