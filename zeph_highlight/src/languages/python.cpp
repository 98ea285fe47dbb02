// Python.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

// Builds the Python grammar from a repository in which code and strings refer to each other: the
// root includes the expression rules, those include the strings, and the braces of an f-string
// lead back to the expression rules. The string rules are generated from prefix families and quote
// kinds, and each family names the entry that handles its content. The grammar is made on the
// first call and then shared.
const GrammarPtr& pythonGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    repo["expression"] = {
        inc("strings"),
        tok("^[ \\t]*@[A-Za-z_][\\w.]*", "meta"),
        tok("(?<![\\w.])(?:0[xX](?:_?[0-9a-fA-F])+|0[bB](?:_?[01])+|0[oO](?:_?[0-7])+|"
            "(?:\\d(?:_?\\d)*(?:\\.(?:\\d(?:_?\\d)*)?)?|\\.\\d(?:_?\\d)*)(?:[eE][+-]?\\d(?:_?\\d)*)"
            "?[jJ]?)"
            "(?![\\w])",
            "number"),
        tok(kMemberCall, "function"),
        tok(kMember),
        keywords({{"keyword",
                   "and as assert async await break class continue def del elif else except "
                   "finally for from global if import in is lambda nonlocal not or pass raise "
                   "return try while with yield match case"},
                  {"literal", "True False None NotImplemented Ellipsis"},
                  {"variable.language", "self cls"},
                  {"type.builtin",
                   "int float complex str bytes bytearray bool list tuple dict set frozenset "
                   "object range memoryview Exception"}},
                 {kTypeFallback, kCallFallback}),
        tok("[+\\-*/%@=<>!&|^~:]+|->", "operator"),
    };
    // Sixteen string forms: quote kind by prefix family, long quotes first.
    const char* quotes[] = {"\"\"\"", "'''", "\"", "'"};
    struct Family {
      const char* prefix;
      const char* content;
    };
    const Family families[] = {
        {"(?:[rR][fFtT]|[fFtT][rR])", "rawFContent"},
        {"[fFtT]", "fContent"},
        {"(?:[rR][bB]?|[bB][rR])", "rawEscape"},
        {"[bBuU]?", "escape"},
    };
    // A rule with a one-character quote also ends at the line end, a triple-quoted one only at its
    // closing quotes. The prefix of the last family is optional, so that family covers ordinary
    // strings too.
    for (const auto& f : families) {
      for (const char* q : quotes) {
        std::string qs = escapePattern(q);
        bool single = std::string(q).size() == 1;
        repo["strings"].push_back(reg(std::string("(?<![\\w])") + f.prefix + qs,
                                      qs + (single ? "|$" : ""),
                                      {.scope = "string", .rules = {inc(f.content)}}));
      }
    }
    // The backslash pair is taken without a scope, so in r"\"" the middle quote does not end the
    // string.
    repo["rawEscape"] = {tok("\\\\[\\s\\S]")};
    repo["escape"] = {tok(
        "\\\\(?:N\\{[^}]*\\}|x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[0-7]{1,3}|[\\s\\S])",
        "string.escape")};
    repo["rawFContent"] = {tok("\\\\[\\s\\S]"), inc("fBody")};
    repo["fContent"] = {inc("escape"), inc("fBody")};
    // Doubled braces come first, so "{{x}}" is literal text. The conversion rule needs ":" or "}"
    // after the letter: it takes "!r" in "{x!r}" but leaves "!=" to the operators.
    repo["fBody"] = {
        tok("\\{\\{|\\}\\}", "string.escape"),
        reg("\\{", "\\}",
            {.scope = "interpolation",
             .rules = {tok("![rsa](?=[:}])", "operator"), inc("fBraces"), inc("expression")}})};
    repo["fBraces"] = {nest("\\{", "\\}", {inc("expression")})};
    // The comment rule stays in the root and out of the expression rules, because "#" can be a
    // format sign inside an f-string: in "{n:#x}" a comment would swallow the closing brace.
    return grammar("python", {tok("#.*$", "comment"), inc("expression")}, repo);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
