#include "macros/extensions/package.h"

namespace zeph::latex::pkg {

const PackageTable& derivativeMacros() {
  static const PackageTable table;
  return table;
}

}  // namespace zeph::latex::pkg
