// The built-in grammars, one function each; every grammar is built once and shared.
#pragma once

#include "zeph_highlight/grammar.h"

namespace zeph::highlight::lang {

// One language a line, by hand: the formatter folds a long X-macro differently on each pass.
// clang-format off
#define ZEPH_LANGUAGES(X) \
  X(bash) \
  X(batch) \
  X(c) \
  X(clojure) \
  X(cmake) \
  X(cpp) \
  X(csharp) \
  X(css) \
  X(dart) \
  X(diff) \
  X(dockerfile) \
  X(elixir) \
  X(erlang) \
  X(fsharp) \
  X(generic) \
  X(go) \
  X(graphql) \
  X(groovy) \
  X(haskell) \
  X(hcl) \
  X(html) \
  X(ini) \
  X(java) \
  X(javascript) \
  X(json) \
  X(jsx) \
  X(julia) \
  X(kotlin) \
  X(latex) \
  X(less) \
  X(lua) \
  X(makefile) \
  X(markdown) \
  X(nasm) \
  X(nginx) \
  X(objectivec) \
  X(ocaml) \
  X(perl) \
  X(php) \
  X(plaintext) \
  X(powershell) \
  X(protobuf) \
  X(python) \
  X(r) \
  X(ruby) \
  X(rust) \
  X(scala) \
  X(scss) \
  X(solidity) \
  X(sql) \
  X(swift) \
  X(toml) \
  X(tsx) \
  X(typescript) \
  X(xml) \
  X(yaml) \
  X(zig)
// clang-format on

#define ZEPH_DECLARE_LANGUAGE(n) const GrammarPtr& n##Grammar();
ZEPH_LANGUAGES(ZEPH_DECLARE_LANGUAGE)
#undef ZEPH_DECLARE_LANGUAGE

}  // namespace zeph::highlight::lang
