#include "core/supabase/backend_config.h"

#include <glib.h>

#include <stdexcept>

#include "core/build_config.h"
#include "core/crypto/digest.h"

namespace pexaro {

namespace {
std::string decodeText(const std::string& b64, const char* what) {
  std::string text = base64Decode(b64);
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    throw std::invalid_argument(std::string(what) + " is not UTF-8 text");
  return text;
}
}  // namespace

BackendConfig BackendConfig::decode(const std::string& urlBase64, const std::string& keyBase64) {
  BackendConfig c{decodeText(urlBase64, "backend URL"), decodeText(keyBase64, "publishable key")};
  while (!c.url.empty() && c.url.back() == '/') c.url.pop_back();
  return c;
}

BackendConfig BackendConfig::fromBuild() {
  return decode(build::kBackendUrlBase64, build::kPublishableKeyBase64);
}

}  // namespace pexaro
