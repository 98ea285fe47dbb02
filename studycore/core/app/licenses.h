#pragma once

#include <string>
#include <vector>

namespace pexaro {

struct LicenseNotice {
  std::vector<std::string> packages;
  std::string text;  // keeps its line breaks
};

// Adds the notices of the art and fonts the program carries to the licence registry.
void registerThirdPartyLicenses();
// Every registered notice, in order.
const std::vector<LicenseNotice>& licenseNotices();

}  // namespace pexaro
