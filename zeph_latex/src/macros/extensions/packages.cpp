#include "macros/extensions/package.h"

namespace zeph::latex::pkg {

const PackageTable& packageMacros() {
  static const PackageTable table = [] {
    PackageTable t;
    t.add(u"\\definecolor", colorDefinition(false, false));
    t.add(u"\\providecolor", providecolorDefinition());
    t.add(u"\\colorlet", colorDefinition(false, true));
    return t;
  }();
  return table;
}

const PackageTable& overPhysicsFallbacks() {
  static const PackageTable table;
  return table;
}

}  // namespace zeph::latex::pkg
