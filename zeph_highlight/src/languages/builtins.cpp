/*
 * Builds the list of built-in grammars on the first call and returns a copy of its pointers.
 */
#include "languages/languages.h"
#include "zeph_highlight/language_registry.h"

namespace zeph::highlight {

std::vector<GrammarPtr> builtinGrammars() {
#define ZEPH_LIST_LANGUAGE(n) lang::n##Grammar(),
  static const std::vector<GrammarPtr> kBuiltins = {ZEPH_LANGUAGES(ZEPH_LIST_LANGUAGE)};
#undef ZEPH_LIST_LANGUAGE
  return kBuiltins;
}

}  // namespace zeph::highlight
