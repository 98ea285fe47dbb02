#pragma once
// The backend settings of this build and where the session is kept between runs.

#include <string>

namespace pexaro {

struct BackendConfig {
  std::string url;
  std::string publishableKey;

  // Decodes the base64 build values; throws std::invalid_argument when they are not base64 of
  // UTF-8 text.
  static BackendConfig fromBuild();
  static BackendConfig decode(const std::string& urlBase64, const std::string& keyBase64);
};

}  // namespace pexaro
