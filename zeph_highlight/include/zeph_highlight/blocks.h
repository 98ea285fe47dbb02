// Rule templates: one object standing for a comment, string, number or similar rule list.
#pragma once

#include <string>

#include "zeph_highlight/grammar.h"

namespace zeph::highlight {

// x as a pattern matching x literally.
std::string escapePattern(const std::string& x);
// x with a backslash before every backslash, "]", "[", "^" and "-", for use in a bracket class.
std::string escapeClass(const std::string& x);

struct LineComment final : BlockRule {
  std::string token;
  std::string scope;
  bool spaceBefore = false;  // only at a line start or after whitespace
  RuleList expand() const override;
};

struct BlockComment final : BlockRule {
  std::string begin;
  std::string end;
  bool nested = false;
  std::string scope;
  RuleList rules;
  RuleList expand() const override;
};

struct QuotedString final : BlockRule {
  std::string quote;
  std::string prefix;  // a pattern, empty for none
  std::optional<std::string> escape;
  bool doubled = false;
  bool multiline = false;
  bool noRepeat = false;
  RuleList rules;
  std::string scope;
  RuleList expand() const override;
};

struct Interpolation final : BlockRule {
  std::string open;
  std::string close;
  RuleList rules;
  std::string scope = "interpolation";
  RuleList expand() const override;
};

struct Numbers final : BlockRule {
  bool hex = false;
  bool bin = false;
  bool oct = false;
  std::optional<std::string> separator;
  std::string suffix;  // a pattern, may be empty
  std::string scope = "number";
  RuleList expand() const override;
};

struct Operators final : BlockRule {
  std::string chars;
  std::string scope = "operator";
  RuleList expand() const override;
};

struct Annotation final : BlockRule {
  std::string prefix = "@";
  std::string scope = "meta";
  RuleList expand() const override;
};

struct Preprocessor final : BlockRule {
  std::string marker;  // "#" or "%"
  std::string scope = "meta";
  RuleList expand() const override;
};

// Perl quote-like operators (q, qq, qw, m, s ...) with bracket and punctuation delimiters.
struct PerlQuoteLike final : BlockRule {
  std::string operators;  // pattern
  std::string scope;
  bool interpolate = false;
  std::string modifiers;  // pattern, may be empty
  RuleList expand() const override;
};

// Ruby percent literals (%w(), %q[] ...).
struct RubyPercentLiteral final : BlockRule {
  std::string letters;  // pattern
  std::string scope;
  bool interpolate = false;
  std::string modifiers;
  RuleList expand() const override;
};

// Elixir sigils (~r/.../, ~S"""...""" ...).
struct ElixirSigils final : BlockRule {
  RuleList expand() const override;
};

}  // namespace zeph::highlight
