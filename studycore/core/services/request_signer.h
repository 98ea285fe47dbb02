#pragma once
// Signature of the guardian web requests: a per-user key derived from the access token under
// the application secret, then an HMAC-SHA256 of method, path, time and body under that key.

#include <cstdint>
#include <map>
#include <string>

namespace pexaro {

class RequestSigner {
 public:
  // {"X-PX-Ts": epoch milliseconds now, "X-PX-Sig": 64 lower-case hex characters}.
  static std::map<std::string, std::string> sign(const std::string& accessToken,
                                                 const std::string& body, const std::string& method,
                                                 const std::string& path);

  // The same with a given secret and time.
  static std::map<std::string, std::string> signWith(const std::string& secret, int64_t tsMs,
                                                     const std::string& accessToken,
                                                     const std::string& body,
                                                     const std::string& method,
                                                     const std::string& path);
  static std::string canonical(const std::string& method, const std::string& path,
                               const std::string& ts, const std::string& body);
};

}  // namespace pexaro
