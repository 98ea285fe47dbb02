// C#.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

// Names after a dot are taken without a scope before the keyword table sees them, so x.value is
// not a keyword; called ones are picked out as functions first. @class is left unscoped the same
// way. In the fallbacks the call comes before the type, so Foo( is a function and a bare Foo a
// type.
const GrammarPtr& csharpGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // Doubled braces are taken first, so {{x}} stays text while {x} opens code. That code uses the
    // whole grammar again, strings included.
    repo["interpolation"] = {tok("\\{\\{|\\}\\}", "string.escape"),
                             interp("{", "}", {inc("$self")})};
    // Order matters among the quotes: three or more must be tried before one, and $@ before its
    // single-sign forms. A raw string captures its opening run and closes on the same run with no
    // quote after it. Opened by three quotes and ended by four, it refuses the first position,
    // closes one later and keeps one quote as text.
    RuleList root = {
        preprocessor("#"),
        lineComment("///", "comment.doc"),
        blockComment("/*", "*/"),
        lineComment("//"),
        // Raw strings: three or more quotes, after one "$" (single braces interpolate) or after
        // several (doubled braces interpolate).
        reg("\\$(\"{3,})", "\\1(?!\")",
            {.scope = "string", .rules = {interp("{", "}", {inc("$self")})}, .endUsesBegin = true}),
        reg("\\${2,}(\"{3,})", "\\1(?!\")",
            {.scope = "string",
             .rules = {tok("\\{\\{[^{}\\n]*\\}\\}", "interpolation")},
             .endUsesBegin = true}),
        reg("(\"{3,})", "\\1(?!\")", {.scope = "string", .endUsesBegin = true}),
        str("\"", {.prefix = "(?:\\$@|@\\$)",
                   .doubled = true,
                   .multiline = true,
                   .rules = {inc("interpolation")}}),
        str("\"", {.prefix = "@", .doubled = true, .multiline = true}),
        str("\"", {.prefix = "\\$", .escape = "\\", .rules = {inc("interpolation")}}),
        str("\"", {.escape = "\\"}),
        tok("'(?:[^'\\\\\\n]|\\\\(?:u[0-9a-fA-F]{4}|x[0-9a-fA-F]{1,4}|.))'", "string"),
        tok("^[ \\t]*\\[(?:[a-z]+:\\s*)?([A-Za-z_][\\w.]*)", {}, {{1, "meta"}}),
        numbers({.hex = true,
                 .bin = true,
                 .separator = "_",
                 .suffix = "(?:[uU][lL]?|[lL][uU]?|[fFdDmM])?"}),
        tok("@[A-Za-z_]\\w*"),
        tok(kMemberCall, "function"),
        tok(kMember),
        keywords(
            {{"keyword",
              "abstract as base break case catch checked class const continue default delegate "
              "do else enum event explicit extern finally fixed for foreach goto if implicit in "
              "interface internal is lock namespace new operator out override params private "
              "protected public readonly ref return sealed sizeof stackalloc static struct "
              "switch throw try typeof unchecked unsafe using virtual volatile while add alias "
              "and ascending async await by descending dynamic equals from get global group "
              "init into join let nameof not notnull on or orderby partial record "
              "remove required scoped select set value var when where with yield"},
             {"literal", "true false null"},
             {"variable.language", "this base"},
             {"type.builtin",
              "bool byte sbyte char decimal double float int uint nint nuint long ulong short "
              "ushort object string void String Object Task"}},
            {kCallFallback, kTypeFallback}),
        operators("+-*/%=<>!&|^~?:"),
    };
    return grammar("csharp", root, repo);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
