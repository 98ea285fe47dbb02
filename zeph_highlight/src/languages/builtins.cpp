#include "zeph_highlight/language_registry.h"

namespace zeph::highlight {

// The built-in grammars join this list, alphabetically, as they are written.
std::vector<GrammarPtr> builtinGrammars() {
  static const std::vector<GrammarPtr> kBuiltins;
  return kBuiltins;
}

}  // namespace zeph::highlight
