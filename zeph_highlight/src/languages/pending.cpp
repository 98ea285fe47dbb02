// Grammars still to be written.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

// Defines one function for each of seventeen languages, returning a grammar that has a name and an
// empty rule list. With no rules there is no pattern to match, so the grammar itself gives no part
// of a text a scope. The functions are needed because the language list declares them, and code
// that goes through that list must be able to link. When a language gets its own file, its
// function must leave this one, or the program has two definitions of it.
const GrammarPtr& clojureGrammar() {
  // The repository argument is left out, as an empty root refers to no named rules.
  static const GrammarPtr g = grammar("clojure", {});
  return g;
}

const GrammarPtr& dartGrammar() {
  static const GrammarPtr g = grammar("dart", {});
  return g;
}

const GrammarPtr& elixirGrammar() {
  static const GrammarPtr g = grammar("elixir", {});
  return g;
}

const GrammarPtr& erlangGrammar() {
  static const GrammarPtr g = grammar("erlang", {});
  return g;
}

const GrammarPtr& fsharpGrammar() {
  static const GrammarPtr g = grammar("fsharp", {});
  return g;
}

const GrammarPtr& genericGrammar() {
  static const GrammarPtr g = grammar("generic", {});
  return g;
}

const GrammarPtr& haskellGrammar() {
  static const GrammarPtr g = grammar("haskell", {});
  return g;
}

const GrammarPtr& juliaGrammar() {
  static const GrammarPtr g = grammar("julia", {});
  return g;
}

const GrammarPtr& luaGrammar() {
  static const GrammarPtr g = grammar("lua", {});
  return g;
}

const GrammarPtr& nasmGrammar() {
  static const GrammarPtr g = grammar("nasm", {});
  return g;
}

const GrammarPtr& ocamlGrammar() {
  static const GrammarPtr g = grammar("ocaml", {});
  return g;
}

const GrammarPtr& perlGrammar() {
  static const GrammarPtr g = grammar("perl", {});
  return g;
}

const GrammarPtr& phpGrammar() {
  static const GrammarPtr g = grammar("php", {});
  return g;
}

const GrammarPtr& protobufGrammar() {
  static const GrammarPtr g = grammar("protobuf", {});
  return g;
}

const GrammarPtr& rGrammar() {
  static const GrammarPtr g = grammar("r", {});
  return g;
}

const GrammarPtr& rubyGrammar() {
  static const GrammarPtr g = grammar("ruby", {});
  return g;
}

const GrammarPtr& solidityGrammar() {
  static const GrammarPtr g = grammar("solidity", {});
  return g;
}

}  // namespace zeph::highlight::lang
