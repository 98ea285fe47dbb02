// Grammars of the code highlighter: plain immutable data. Patterns are ECMAScript regular
// expressions written in UTF-8; scope names are short dotted names ("string.escape"). An empty
// scope or pattern string stands for "none".
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zeph::highlight {

class CompiledGrammar;
struct Grammar;

struct Rule {
  enum class Kind { Token, Keyword, Region, Include, Block };
  virtual ~Rule() = default;
  virtual Kind kind() const = 0;
};

using RulePtr = std::shared_ptr<const Rule>;

// One entry of a rule list. A region may list itself among its inner rules; that entry is held
// weakly so self-nesting regions do not keep themselves alive.
class RuleRef {
 public:
  RuleRef(RulePtr rule) : strong_(std::move(rule)) {}  // NOLINT: lists are written as literals
  template <class T>
  RuleRef(std::shared_ptr<T> rule) : strong_(std::move(rule)) {}  // NOLINT
  static RuleRef weak(const RulePtr& rule) {
    RuleRef r;
    r.weak_ = rule;
    return r;
  }
  // Valid while the list's owner lives.
  const Rule* get() const { return strong_ ? strong_.get() : weak_.lock().get(); }
  const Rule* operator->() const { return get(); }

 private:
  RuleRef() = default;
  RulePtr strong_;
  std::weak_ptr<const Rule> weak_;
};

using RuleList = std::vector<RuleRef>;
using CaptureMap = std::map<int, std::string>;

struct TokenRule final : Rule {
  std::string pattern;
  std::string scope;  // empty: the match keeps the surrounding scope
  CaptureMap captures;
  Kind kind() const override { return Kind::Token; }
};

struct KeywordRule final : Rule {
  // Scope name and its words, in order; a word listed twice takes the later scope.
  std::vector<std::pair<std::string, std::vector<std::string>>> keywords;
  std::string wordPattern;
  std::vector<std::shared_ptr<const TokenRule>> fallback;
  Kind kind() const override { return Kind::Keyword; }
};

struct RegionRule final : Rule {
  std::string begin;
  std::string end;
  std::string scope;
  std::string beginScope;
  std::string endScope;
  CaptureMap beginCaptures;
  CaptureMap endCaptures;
  RuleList rules;
  std::shared_ptr<const Grammar> grammar;  // embedded grammar for the content, or null
  std::optional<int> languageGroup;        // begin group naming a grammar to embed
  bool endUsesBegin = false;               // \1 to \9 in end stand for begin groups' texts
  Kind kind() const override { return Kind::Region; }
};

struct IncludeRule final : Rule {
  std::string name;  // "$self" or a repository key
  Kind kind() const override { return Kind::Include; }
};

// A rule template standing for a small list of ordinary rules.
struct BlockRule : Rule {
  Kind kind() const override { return Kind::Block; }
  virtual RuleList expand() const = 0;

 private:
  friend class CompiledGrammar;
  mutable std::optional<RuleList> expansion_;  // lives exactly as long as the template
};

struct EditingSyntax {
  std::optional<std::string> lineComment;
  std::optional<std::pair<std::string, std::string>> blockComment;
  std::string brackets;
  std::string quotes;
  bool operator==(const EditingSyntax&) const = default;
  std::string toString() const;
};

struct Grammar {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<std::string> extensions;
  std::vector<std::string> fileNames;
  RuleList rules;
  std::map<std::string, RuleList> repository;
  bool caseInsensitive = false;
  std::vector<std::string> interpreters;
  std::vector<std::string> contentPatterns;
  EditingSyntax editing;

  std::string toString() const { return "Grammar(" + name + ")"; }

 private:
  friend class CompiledGrammar;
  mutable std::shared_ptr<CompiledGrammar> compiled_;  // lives exactly as long as the grammar
};

using GrammarPtr = std::shared_ptr<const Grammar>;

class GrammarException : public std::runtime_error {
 public:
  GrammarException(std::string grammar, std::string message)
      : std::runtime_error("GrammarException(" + grammar + "): " + message),
        grammar_(std::move(grammar)),
        message_(std::move(message)) {}
  const std::string& grammar() const { return grammar_; }
  const std::string& message() const { return message_; }
  std::string toString() const { return what(); }

 private:
  std::string grammar_;
  std::string message_;
};

// Shorthands for writing grammars.
std::shared_ptr<TokenRule> token(std::string pattern, std::string scope = {},
                                 CaptureMap captures = {});
std::shared_ptr<IncludeRule> include(std::string name);

}  // namespace zeph::highlight
