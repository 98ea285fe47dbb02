#include "macros/extensions/package.h"

namespace zeph::latex::pkg {

const PackageTable& packageMacros() {
  static const PackageTable table;
  return table;
}

const PackageTable& overPhysicsFallbacks() {
  static const PackageTable table;
  return table;
}

}  // namespace zeph::latex::pkg
