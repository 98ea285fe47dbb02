#include "macros/extensions/package.h"

namespace zeph::latex::pkg {

const PackageTable& siunitxTable() {
  static const PackageTable table;
  return table;
}

}  // namespace zeph::latex::pkg
