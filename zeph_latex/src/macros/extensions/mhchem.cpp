#include "macros/extensions/package.h"

namespace zeph::latex::pkg {

const PackageTable& mhchemTable() {
  static const PackageTable table;
  return table;
}

}  // namespace zeph::latex::pkg
