#include "devbackend_requests.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include "../backend/devbackend_process.h"

namespace pexaro::test {

DevReply devRequest(const DevBackendProcess& server, const std::string& method,
                    const std::string& path, const std::string& bearer, const std::string& body,
                    const std::map<std::string, std::string>& headers) {
  SoupSession* s = soup_session_new_with_options("timeout", 60, nullptr);
  SoupMessage* m = soup_message_new(method.c_str(), (server.url() + path).c_str());
  SoupMessageHeaders* h = soup_message_get_request_headers(m);
  soup_message_headers_replace(h, "apikey", DevBackendProcess::kKey);
  if (!bearer.empty())
    soup_message_headers_replace(h, "Authorization", ("Bearer " + bearer).c_str());
  for (const auto& [k, v] : headers) soup_message_headers_replace(h, k.c_str(), v.c_str());
  if (!body.empty()) {
    GBytes* b = g_bytes_new(body.data(), body.size());
    soup_message_set_request_body_from_bytes(m, "application/json", b);
    g_bytes_unref(b);
  }
  DevReply out;
  if (GBytes* reply = soup_session_send_and_read(s, m, nullptr, nullptr)) {
    gsize len = 0;
    auto* d = static_cast<const char*>(g_bytes_get_data(reply, &len));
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
  EXPECT_EQ(r.status, 200) << r.body;
  return r.json().value("access_token", "");
}

}  // namespace pexaro::test
