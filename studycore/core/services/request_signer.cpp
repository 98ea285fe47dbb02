#include "core/services/request_signer.h"

#include "core/build_config.h"
#include "core/crypto/digest.h"
#include "core/time/clock.h"

namespace pexaro {

namespace {
// Joined at the moment of signing; the whole secret is never a single constant.
std::string appSecret() {
  std::string s;
  for (const char* part : build::kAppSecretParts) s += part;
  return s;
}
}  // namespace

std::string RequestSigner::canonical(const std::string& method, const std::string& path,
                                     const std::string& ts, const std::string& body) {
  return method + "\n" + path + "\n" + ts + "\n" + body;
}

std::map<std::string, std::string> RequestSigner::signWith(const std::string& secret, int64_t tsMs,
                                                           const std::string& accessToken,
                                                           const std::string& body,
                                                           const std::string& method,
                                                           const std::string& path) {
  const std::string ts = std::to_string(tsMs);
  // The key is the secret's 64 characters as bytes, not the 32 bytes they spell in hex.
  const std::string userKey = hmacSha256(secret, accessToken);
  return {{"X-PX-Ts", ts}, {"X-PX-Sig", hmacSha256Hex(userKey, canonical(method, path, ts, body))}};
}

std::map<std::string, std::string> RequestSigner::sign(const std::string& accessToken,
                                                       const std::string& body,
                                                       const std::string& method,
                                                       const std::string& path) {
  return signWith(appSecret(), Clock::instance().nowMs(), accessToken, body, method, path);
}

}  // namespace pexaro
