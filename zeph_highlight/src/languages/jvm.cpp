// Java, Kotlin, Scala and Groovy.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {
// Builds the grammars of four languages from shared helpers and ordered rule lists. Where two
// rules can start at the same character, the more specific one is listed first: doc comments
// before block comments, triple quotes before single ones. Kotlin, Scala and Groovy also fill a
// repository with interpolation rules, which their strings include by name and which lead back
// into the whole grammar through $self. Each grammar is a function-local static, built on the
// first call.
const char* const kJvmOperators = "+-*/%=<>!&|^~?:";
}

const GrammarPtr& javaGrammar() {
  static const GrammarPtr g = grammar(
      "java",
      {
          blockComment("/**", "*/",
                       {.scope = "comment.doc", .rules = {tok("@[A-Za-z]+", "keyword")}}),
          blockComment("/*", "*/"),
          lineComment("//"),
          str("\"\"\"", {.escape = "\\", .multiline = true}),
          str("\"", {.escape = "\\"}),
          tok("'(?:[^'\\\\\\n]|\\\\(?:u+[0-9a-fA-F]{4}|[0-7]{1,3}|.))'", "string"),
          annotation(),
          numbers({.hex = true, .bin = true, .separator = "_", .suffix = "[lLfFdD]?"}),
          // A contextual keyword only where it declares something.
          tok("\\b(?:record|sealed|permits|non-sealed|yield)\\b(?=\\s+[A-Za-z_])", "keyword"),
          tok(kMemberCall, "function"),
          tok(kMember),
          keywords(
              {{"keyword",
                "abstract assert break case catch class const continue default do else enum "
                "extends final finally for goto if implements import instanceof interface "
                "native new package private protected public return static strictfp "
                "switch synchronized throw throws transient try var volatile while module "
                "exports requires transitive open"},
               {"literal", "true false null"},
               {"variable.language", "this super"},
               {"type.builtin",
                "boolean byte char short int long float double void String Object Integer Long "
                "Double Float Boolean Character Byte Short List Map"}},
              {kTypeFallback, kCallFallback}),
          operators(kJvmOperators),
      });
  return g;
}

const GrammarPtr& kotlinGrammar() {
  // The lambda runs once, inside the initialiser of g, which lets the repository be filled step by
  // step before the grammar is made from it.
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // A bare template ends at the first character outside the name pattern, so "$user.name" marks
    // only "$user". Longer expressions go through the braces, where the whole grammar applies
    // again.
    repo["templates"] = {tok("\\$[A-Za-z_]\\w*", "interpolation"),
                         interp("${", "}", {inc("$self")})};
    return grammar(
        "kotlin",
        {
            tok("(?<![\\w$])[A-Za-z_]\\w*@(?=\\s|$)", "meta"),
            blockComment(
                "/**", "*/",
                {.scope = "comment.doc",
                 .rules = {tok("@[a-z]+", "keyword"),
                           blockComment("/*", "*/", {.nested = true, .scope = "comment.doc"})}}),
            blockComment("/*", "*/", {.nested = true}),
            lineComment("//"),
            str("\"\"\"", {.multiline = true, .noRepeat = true, .rules = {inc("templates")}}),
            str("\"", {.escape = "\\", .rules = {inc("templates")}}),
            tok("'(?:[^'\\\\\\n]|\\\\(?:u[0-9a-fA-F]{4}|.))'", "string"),
            annotation(),
            tok("(?<=\\b(?:return|break|continue|this|super))@[A-Za-z_]\\w*", "meta"),
            numbers(
                {.hex = true, .bin = true, .separator = "_", .suffix = "(?:[uU][lL]?|[lL]|[fF])?"}),
            tok("`[^`\\n]+`"),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords(
                {{"keyword",
                  "as break class continue do else for fun if in interface is object package "
                  "return throw try typealias typeof val var when while by catch constructor "
                  "finally get import init "
                  "set where abstract actual annotation companion const "
                  "crossinline data enum expect external final infix inline inner internal "
                  "lateinit noinline open operator out override private protected public "
                  "reified sealed suspend tailrec vararg"},
                 {"literal", "true false null"},
                 {"variable.language", "this super it field"},
                 {"type.builtin",
                  "Any Unit Nothing String Int Long Short Byte Double Float Boolean Char Array "
                  "IntArray LongArray ShortArray ByteArray DoubleArray FloatArray BooleanArray "
                  "CharArray List MutableList Map MutableMap Set MutableSet Pair Triple "
                  "Sequence Iterable Collection Comparable Number UInt ULong UShort UByte "
                  "Result Lazy"}},
                {kTypeFallback, kCallFallback}),
            operators("+-*/%=<>!&|?:"),
        },
        repo);
  }();
  return g;
}

const GrammarPtr& scalaGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // The double dollar is an escape: in "$$x" it takes both signs, and without it the second one
    // would open an interpolation of x.
    repo["interpolation"] = {tok("\\$\\$", "string.escape"),
                             tok("\\$[A-Za-z_]\\w*", "interpolation"),
                             interp("${", "}", {inc("$self")})};
    // Prefixed strings include the interpolation rules and plain ones do not, so s"$x" marks $x
    // while "$x" is only text. The raw form must precede the general prefix form, whose pattern
    // also matches the word raw; it sets no escape, so the backslash in raw"a\n" stays plain. A
    // character literal must close after one character or escape, so a symbol such as 'name opens
    // nothing.
    return grammar(
        "scala",
        {
            blockComment(
                "/**", "*/",
                {.scope = "comment.doc",
                 .rules = {blockComment("/*", "*/", {.nested = true, .scope = "comment.doc"})}}),
            blockComment("/*", "*/", {.nested = true}),
            lineComment("//"),
            str("\"\"\"", {.prefix = "[A-Za-z_]\\w*",
                           .multiline = true,
                           .noRepeat = true,
                           .rules = {inc("interpolation")}}),
            str("\"\"\"", {.multiline = true, .noRepeat = true}),
            str("\"", {.prefix = "raw", .rules = {inc("interpolation")}}),
            str("\"", {.prefix = "[A-Za-z_]\\w*", .escape = "\\", .rules = {inc("interpolation")}}),
            str("\"", {.escape = "\\"}),
            tok("'(?:[^'\\\\\\n]|\\\\(?:u[0-9a-fA-F]{4}|.))'", "string"),
            annotation(),
            numbers({.hex = true, .bin = true, .separator = "_", .suffix = "[lLfFdD]?"}),
            tok("`[^`\\n]+`"),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords(
                {{"keyword",
                  "abstract case catch class def do else extends final finally for forSome if "
                  "implicit import lazy match new object override package private protected "
                  "return sealed throw trait try type val var while with yield given using enum "
                  "export then derives end extension inline opaque open transparent infix macro"},
                 {"literal", "true false null"},
                 {"variable.language", "this super"},
                 {"type.builtin",
                  "Any AnyRef AnyVal Unit Nothing Null String Int Long Short Byte Double Float "
                  "Boolean Char Array List Seq Vector Map Set Option Some"}},
                {kTypeFallback, kCallFallback}),
            operators("+-*/%=<>!&|^~?:#"),
        },
        repo);
  }();
  return g;
}

const GrammarPtr& groovyGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // The name pattern also takes dots, so "$user.name" is marked as a whole, unlike in the Kotlin
    // rule.
    repo["gstring"] = {tok("\\$[A-Za-z_][\\w.]*", "interpolation"),
                       interp("${", "}", {inc("$self")})};
    // The script line matches only at the very start of the text, since the lookbehind allows no
    // character before it. Strings in single quotes, short or triple, get no interpolation; the
    // double-quoted ones do. The last fallback covers calls without parentheses: a name, at least
    // one blank, then a quote, a word character, a dollar or an opening brace, as in
    // "implementation 'lib'" or "dependencies {".
    return grammar(
        "groovy",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            blockComment("/**", "*/", {.scope = "comment.doc"}),
            blockComment("/*", "*/"),
            lineComment("//"),
            str("'''", {.escape = "\\", .multiline = true}),
            str("\"\"\"", {.escape = "\\", .multiline = true, .rules = {inc("gstring")}}),
            str("\"", {.escape = "\\", .rules = {inc("gstring")}}),
            str("'", {.escape = "\\"}),
            annotation(),
            numbers({.hex = true, .bin = true, .separator = "_", .suffix = "[gGlLiIdDfF]?"}),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords(
                {{"keyword",
                  "abstract as assert break case catch class const continue def default do else "
                  "enum extends final finally for goto if implements import in instanceof "
                  "interface native new package private protected public return static "
                  "strictfp switch synchronized throw throws trait transient try var volatile "
                  "while threadsafe record sealed permits yield"},
                 {"literal", "true false null"},
                 {"function", "println print printf sprintf"},
                 {"variable.language", "this super it delegate owner"},
                 {"type.builtin",
                  "boolean byte char short int long float double void String Object Integer "
                  "Long Double Float Boolean BigDecimal BigInteger List Map Closure GString"}},
                {kTypeFallback,
                 kCallFallback,
                 {"[A-Za-z_]\\w*(?=[ \\t]+(?:[\"'\\w$]|\\{))", "function"}}),
            operators(kJvmOperators),
        },
        repo);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
