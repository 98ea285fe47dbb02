// Syntax tree of an ECMAScript pattern (non-Unicode mode, web-compatibility syntax included).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "regex/char_set.h"

namespace zeph::highlight::rx {

constexpr int kInfinite = -1;

struct Ast {
  enum class Kind {
    Empty,
    Char,    // code
    Class,   // set, negated
    Seq,     // children
    Alt,     // children
    Group,   // capture (0: non-capturing), children[0]
    Repeat,  // children[0], min, max, greedy
    LineStart,
    LineEnd,
    WordBoundary,  // negated
    Look,          // behind, negated, children[0]
    Backref,       // capture
  };
  Kind kind = Kind::Empty;
  int code = 0;
  CharSet set;
  bool negated = false;
  bool behind = false;
  bool greedy = true;
  // Char or Class written with a web-compatibility escape (legacy octal, \8, a lone \c, \x or
  // \u without their digits, \k \p \P as letters): readers that only know the standard
  // forms give up on these.
  bool webCompat = false;
  // The first Char of a \1 to \9 outside a class that names no group (read as octal or as a
  // digit).
  bool digitEscape = false;
  int capture = 0;
  int min = 0;
  int max = 0;
  // First capture number inside this node and one past the last (for resets and saves).
  int capFrom = 0;
  int capTo = 0;
  std::vector<std::unique_ptr<Ast>> children;
};

struct ParsedPattern {
  std::unique_ptr<Ast> root;
  int groupCount = 0;
  std::vector<std::pair<std::u16string, int>> names;
};

// Throws RegExpSyntaxError.
ParsedPattern parsePattern(std::u16string_view source);

}  // namespace zeph::highlight::rx
