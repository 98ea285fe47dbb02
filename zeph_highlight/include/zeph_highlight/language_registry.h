// Names, aliases, file extensions and file names of grammars.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "zeph_highlight/grammar.h"

namespace zeph::highlight {

// The built-in grammars, in registration order.
std::vector<GrammarPtr> builtinGrammars();

class LanguageRegistry {
 public:
  // A registry holding the built-in grammars.
  LanguageRegistry();
  struct Empty {};
  explicit LanguageRegistry(Empty) {}

  void add(GrammarPtr grammar, const std::vector<std::string>& aliases = {});
  // Compared after lower-casing; the caller trims.
  GrammarPtr lookup(const std::string& name) const;
  GrammarPtr resolve(const std::string& name) const { return lookup(name); }

  const std::map<std::string, GrammarPtr>& byName() const { return byName_; }
  const std::map<std::string, GrammarPtr>& byExtension() const { return byExtension_; }
  const std::map<std::string, GrammarPtr>& byFileName() const { return byFileName_; }
  const std::vector<GrammarPtr>& grammars() const { return grammars_; }

 private:
  std::map<std::string, GrammarPtr> byName_;
  std::map<std::string, GrammarPtr> byExtension_;
  std::map<std::string, GrammarPtr> byFileName_;
  std::vector<GrammarPtr> grammars_;
};

}  // namespace zeph::highlight
