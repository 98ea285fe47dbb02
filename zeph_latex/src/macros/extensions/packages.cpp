#include "macros/extensions/package.h"

namespace zeph::latex::pkg {

const PackageTable& packageMacros() {
  static const PackageTable table = [] {
    PackageTable t;
    addCommathAndInterval(t);
    addDelimitersAndCodes(t);
    addPackageEnvironments(t);
    t.add(u"\\definecolor", colorDefinition(false, false));
    t.add(u"\\providecolor", providecolorDefinition());
    t.add(u"\\colorlet", colorDefinition(false, true));
    return t;
  }();
  return table;
}

}  // namespace zeph::latex::pkg
