// Dart, Solidity, Protocol Buffers and the generic fallback grammar.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {
// Solidity and the generic grammar pass this set to operators(). Dart spells out the same
// characters in its own pattern and Protocol Buffers accepts just = and ;, so an edit here reaches
// neither of them.
const char* const kOperatorChars = "+-*/%=<>!&|^~?:";
}

// Named rule lists are used because Dart comments, braces and interpolated code recurse. The
// lambda runs once, on the first call, and the static keeps the result alive, so the returned
// reference stays valid.
const GrammarPtr& dartGrammar() {
  static const GrammarPtr g = [] {
    // inc() is handed a list's name, so "strings" can refer to "stringContent" before that list is
    // filled. A misspelt name still compiles. The lists must be complete before grammar() receives
    // the map.
    std::map<std::string, RuleList> repo;
    repo["comments"] = {
        tok("///.*$", "comment.doc"),
        tok("//.*$", "comment"),
        reg("/\\*\\*(?!/)", "\\*/", {.scope = "comment.doc", .rules = {inc("nestedComment")}}),
        reg("/\\*", "\\*/", {.scope = "comment", .rules = {inc("nestedComment")}}),
    };
    repo["nestedComment"] = {nest("/\\*", "\\*/")};
    // Raw forms first, long quotes before short ones; short forms end at the end of the line.
    for (bool raw : {true, false}) {
      for (const char* q : {"'''", "\"\"\"", "'", "\""}) {
        std::string qs = q;
        // Length tells the two families apart: one character means a string that may not run past
        // its line, three mean one that may.
        bool single = qs.size() == 1;
        // Raw strings keep this list empty, so a backslash or $ inside r'\d$' stays ordinary text.
        RuleList content;
        if (!raw) content = {inc("stringContent")};
        // For raw and ' this builds the opener r' and the end '|$, so an unclosed quote stops at
        // the line end. For ''' both ends are just '''.
        repo["strings"].push_back(reg(std::string(raw ? "r" : "") + qs, qs + (single ? "|$" : ""),
                                      {.scope = "string", .rules = content}));
      }
    }
    repo["stringContent"] = {
        tok("\\\\(?:u\\{[0-9a-fA-F]+\\}|u[0-9a-fA-F]{4}|x[0-9a-fA-F]{2}|[\\s\\S])",
            "string.escape"),
        tok("\\$[A-Za-z_]\\w*", "interpolation"),
        reg("\\$\\{", "\\}", {.scope = "interpolation", .rules = {inc("interpolationBody")}}),
    };
    // Nested braces are paired first, so the map in ${ {1: 2}.length } does not end the
    // interpolation early. $self brings back the whole grammar, which lets '${m['k']}' open an
    // inner string instead of closing the outer one.
    repo["interpolationBody"] = {nest("\\{", "\\}", {inc("$self")}), inc("$self")};
    // Underscores must sit between digits: 1_000 matches whole, 1_ not at all. A fraction needs a
    // digit after the dot, so 1.abs() yields the number 1 and leaves .abs for the member rules.
    repo["numbers"] = {tok(
        "(?<![\\w$.])(?:0[xX][0-9a-fA-F](?:_*[0-9a-fA-F])*|(?:\\d(?:_*\\d)*(?:\\.\\d(?:_*\\d)*)?|"
        "\\.\\d(?:_*\\d)*)(?:[eE][+-]?\\d(?:_*\\d)*)?)(?![\\w$])",
        "number")};
    repo["words"] = {
        tok(kMemberCall, "function"),
        tok(kMember),
        keywords({{"keyword",
                   "abstract as assert async await base break case catch class const continue "
                   "covariant default deferred do dynamic else enum export extends extension "
                   "external factory final finally for  get  if implements import in "
                   "interface is late library mixin new on operator part required rethrow "
                   "return sealed set static switch sync throw try typedef var void "
                   "when while with yield"},
                  {"literal", "true false null"},
                  {"variable.language", "this super"},
                  {"type.builtin",
                   "int double num String bool List Map Set Iterable Future Stream Object "
                   "Never Null Record Symbol Type Duration DateTime Uri BigInt Comparable "
                   "Iterator"}},
                 {kTypeFallback, kCallFallback}),
    };
    // Comments must precede the operator token, which accepts / and * itself. The repo goes along
    // as the last argument so the included names can be resolved.
    return grammar("dart",
                   {inc("comments"), inc("strings"), tok("@[A-Za-z_][\\w.]*", "meta"),
                    inc("numbers"), inc("words"), tok("[+\\-*/%=<>!&|^~?:]+", "operator")},
                   repo);
  }();
  return g;
}

const GrammarPtr& solidityGrammar() {
  static const GrammarPtr g = grammar(
      "solidity",
      {
          tok("^[ \\t]*pragma\\b[^;\\n]*;?", "meta"),
          lineComment("///", "comment.doc"),
          blockComment("/**", "*/",
                       {.scope = "comment.doc", .rules = {tok("@[A-Za-z:]+", "keyword")}}),
          blockComment("/*", "*/"),
          lineComment("//"),
          str("\"", {.prefix = "(?<![\\w$])(?:unicode|hex)?", .escape = "\\"}),
          str("'", {.prefix = "(?<![\\w$])(?:unicode|hex)?", .escape = "\\"}),
          numbers({.hex = true, .separator = "_"}),
          tok(kMemberCall, "function"),
          tok(kMember),
          keywords(
              {{"keyword",
                "abstract anonymous as assembly break catch constant constructor continue "
                "contract delete do else emit enum event external fallback for function if "
                "immutable import indexed interface internal is library mapping memory modifier "
                "new override payable private public pure receive return returns revert storage "
                "struct try type unchecked using view virtual while calldata error global "
                "case default"},
               {"literal", "true false"},
               {"number", "wei gwei ether seconds minutes hours days weeks"},
               {"variable.language", "this super msg block tx abi"},
               {"type.builtin", "address bool string bytes int uint byte fixed ufixed"},
               {"function",
                "require assert keccak256 sha256 ripemd160 ecrecover addmod mulmod selfdestruct "
                "blockhash gasleft sha3"}},
              {{"(?:u?int|bytes)\\d+(?![\\w$])", "type.builtin"},
               {"[A-Z][A-Z0-9_]*(?![\\w$])", ""},
               kTypeFallback,
               kCallFallback}),
          operators(kOperatorChars),
      });
  return g;
}

const GrammarPtr& protobufGrammar() {
  // Names after a dot are consumed before the word lists, so the last part of foo.message is not
  // taken for the keyword. Here the call fallback is listed ahead of the capitals and type
  // patterns.
  static const GrammarPtr g = grammar(
      "protobuf",
      {
          blockComment("/*", "*/"),
          lineComment("//"),
          str("\"", {.escape = "\\"}),
          str("'", {.escape = "\\"}),
          numbers({.hex = true}),
          tok("(?<=\\.)[A-Za-z_]\\w*"),
          keywords({{"keyword",
                     "syntax edition package import public weak option message enum service rpc "
                     "returns stream oneof map reserved extensions extend repeated optional "
                     "required to max group"},
                    {"type.builtin",
                     "double float int32 int64 uint32 uint64 sint32 sint64 fixed32 fixed64 "
                     "sfixed32 sfixed64 bool string bytes"},
                    {"literal", "true false inf nan"}},
                   {kCallFallback, {"[A-Z][A-Z0-9_]*(?![\\w])", ""}, kTypeFallback}),
          tok("[=;]", "operator"),
      });
  return g;
}

const GrammarPtr& genericGrammar() {
  // Order settles the overlaps between language families. The shebang matches only with no
  // character before it, directives such as #include must precede the # comment, and triple quotes
  // must precede single ones, or """ would read as an empty string plus an opener. A single-quoted
  // string has to close on its own line, so a stray apostrophe does not swallow what follows;
  // backquoted text may span lines.
  static const GrammarPtr g = grammar(
      "generic",
      {
          tok("(?<![\\s\\S])#!.*$", "meta"),
          tok("^[ \\t]*#[ "
              "\\t]*(?:include|define|if|ifdef|ifndef|else|elif|endif|pragma|import)\\b.*$",
              "meta"),
          blockComment("/**", "*/", {.scope = "comment.doc"}),
          blockComment("/*", "*/"),
          lineComment("///", "comment.doc"),
          lineComment("//"),
          lineComment("#", "comment", true),
          str("\"\"\"", {.escape = "\\", .multiline = true}),
          str("'''", {.escape = "\\", .multiline = true}),
          str("\"", {.escape = "\\"}),
          tok("'(?:[^'\\\\\\n]|\\\\.)*'", "string"),
          tok("`[^`]*`", "string"),
          annotation(),
          numbers({.hex = true,
                   .bin = true,
                   .oct = true,
                   .separator = "_",
                   .suffix = "[uUlLfFdDnmM]{0,3}"}),
          tok(kMemberCall, "function"),
          tok(kMember),
          keywords(
              {{"keyword",
                "abstract and as assert async await begin break case catch class const "
                "constructor continue def default defer del delete do elif else elsif end enum "
                "except export extends extern final finally fn for foreach from func function "
                "global go goto if impl implements import in include instanceof interface is "
                "lambda let loop match mod module mut namespace new not of or override package "
                "pass private protected pub public raise readonly record ref require return "
                "sealed select static struct super switch template  throw throws trait try "
                "type typedef typeof union unless until use using val var virtual void when "
                "where while with yield   "},
               {"literal",
                "true false null nil None True False undefined NaN Infinity YES NO NULL"},
               {"variable.language", "this self Self"},
               {"type.builtin",
                "int float double char bool boolean string str byte short long unsigned signed "
                "any object number i32 i64 u8 "}},
              {kTypeFallback, kCallFallback}),
          operators(kOperatorChars),
      });
  return g;
}

}  // namespace zeph::highlight::lang
