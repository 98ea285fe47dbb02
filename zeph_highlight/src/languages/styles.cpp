// CSS, SCSS and Less.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {

// Builds three style sheet grammars from shared selector patterns and rule builders. The top-level
// list reads selectors, and the "values" group reads what follows a property, a variable name or
// an opening parenthesis. A brace enters the "block" group, which lists declarations ahead of the
// whole grammar, so nested rules are read as selectors again. Declarations stop at a semicolon or
// just before the closing brace, which is left for the block to consume.
const char* const kColor = "#[0-9a-fA-F]{3,8}(?![\\w-])";
// The unit is any run of letters or a percent sign. In 2em the exponent part needs a digit after
// e, finds m and is skipped, so em becomes the unit. The lookbehind keeps the digits of h1 and
// col-2 from matching.
const char* const kDimension =
    "(?<![\\w-])[+-]?(?:\\d+(?:\\.\\d+)?|\\.\\d+)(?:e[+-]?\\d+)?(?:%|[a-z]+)?(?![\\w-])";
const char* const kClass = "\\.-?[A-Za-z_][\\w-]*";
// A text such as #abc fits both this and kColor. Context decides: ids are used only in the
// selector lists, colours only in the values groups.
const char* const kId = "#-?[A-Za-z_][\\w-]*";
const char* const kPseudo = "::?[A-Za-z-]+";
const char* const kCombinator = "[>+~,*&]";
const char* const kElement = "(?<![\\w-])[A-Za-z][\\w-]*";

RulePtr attributeSelector() {
  return reg("\\[", "\\]",
             {.scope = "attribute", .rules = {tok("\"[^\"\\n]*\"|'[^'\\n]*'", "string")}});
}

// A declaration: the property name up to ";" or the end of the block.
RulePtr declaration(const char* name) {
  // The parentheses make the name group 1 for the capture and also hold its alternatives together,
  // so the colon applies to all of them. The (?!:) keeps a::before from counting as a declaration.
  // With {color:red} the lookahead end fires before }, so the block still sees its closer.
  return reg(std::string("(") + name + ")\\s*:(?!:)", ";|(?=\\})",
             {.beginCaptures = {{1, "property"}}, .rules = {inc("values")}});
}

RulePtr url() {
  // The contents have no inner rules, so a // or ; in an unquoted address is plain string text. It
  // must be listed before the general function rule, which also matches url.
  return reg("(url)\\(", "\\)", {.scope = "string", .beginCaptures = {{1, "function"}}});
}

}  // namespace

const GrammarPtr& cssGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    repo["comments"] = {reg("/\\*", "\\*/", {.scope = "comment"})};
    repo["atRule"] = {tok("@[A-Za-z-]+", "keyword")};
    // An unclosed string ends with its line instead of running through the rest of the sheet. A
    // backslash before the newline is consumed as an escape, so a continued string carries on.
    repo["strings"] = {
        reg("\"", "\"|$", {.scope = "string", .rules = {tok("\\\\[\\s\\S]", "string.escape")}}),
        reg("'", "'|$", {.scope = "string", .rules = {tok("\\\\[\\s\\S]", "string.escape")}})};
    // The lookahead tells a property from a nested selector. For "color: red;" it reaches the
    // semicolon and matches; for "a:hover {" it meets the brace first, fails, and the text goes to
    // the selectors through "$self". Custom properties starting with -- skip the test.
    repo["block"] = {
        reg("\\{", "\\}",
            {.rules = {inc("comments"),
                       declaration("--[\\w-]+|-?[A-Za-z][\\w-]*(?=\\s*:(?!:)[^{};]*(?:;|\\}|$))"),
                       inc("$self")}})};
    repo["values"] = {
        inc("comments"),
        inc("strings"),
        tok("!important\\b", "keyword"),
        tok(kColor, "number"),
        tok(kDimension, "number"),
        tok("--[\\w-]+", "variable"),
        url(),
        tok("[A-Za-z-][\\w-]*(?=\\()", "function"),
        nest("\\(", "\\)", {inc("values")}),
    };
    return grammar(
        "css",
        {inc("comments"), inc("atRule"), inc("strings"), nest("\\(", "\\)", {inc("values")}),
         tok(kClass, "type"), tok(kId, "meta"), tok(kPseudo, "keyword"), attributeSelector(),
         tok(kCombinator, "operator"), tok(kElement, "tag"), inc("block")},
        repo);
  }();
  return g;
}

const GrammarPtr& scssGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    repo["comments"] = {blockComment("/*", "*/"), lineComment("//")};
    repo["variableDeclaration"] = {reg("\\$[\\w-]+(?=\\s*:)", ";|(?=\\})",
                                       {.beginScope = "variable", .rules = {inc("values")}})};
    // Control rules read their condition as values and stop just before {, leaving it to open the
    // block. "else if" precedes else because the first fitting alternative wins. The last rule is
    // the catch-all for other at-words.
    repo["atRule"] = {
        reg("@(?:if|else if|else|each|for|while|return)\\b", "(?=\\{)|;",
            {.beginScope = "keyword", .rules = {inc("values")}}),
        tok("(?<=@(?:mixin|include|function)\\s+)[\\w-]+", "function"),
        tok("@[A-Za-z-]+", "keyword"),
    };
    repo["strings"] = {str("\"", {.escape = "\\", .rules = {inc("interpolation")}}),
                       str("'", {.escape = "\\", .rules = {inc("interpolation")}})};
    repo["variable"] = {tok("\\$[\\w-]+", "variable")};
    repo["interpolation"] = {interp("#{", "}", {inc("values")})};
    // Names may contain interpolation, as in margin-#{$side}: 1px. The lookahead treats #{...} as
    // a unit, since its braces would otherwise look like the start of a nested rule.
    repo["block"] = {
        reg("\\{", "\\}",
            {.rules = {inc("comments"), inc("variableDeclaration"),
                       declaration("--[\\w-]+|-?[A-Za-z][\\w-]*(?:#\\{[^}\\n]*\\}[\\w-"
                                   "]*)*(?=\\s*:(?!:)(?:[^{};]|#\\{[^}\\n]*\\})*(?:;|\\}|$))"),
                       inc("$self")}})};
    // The scopeless word rule takes no-repeat whole, so its hyphen never reaches the operator
    // rule. Function names may contain a dot for module calls such as math.div(.
    repo["values"] = {
        inc("comments"),
        inc("strings"),
        inc("variable"),
        inc("interpolation"),
        tok("!(?:important|default|global|optional)\\b", "keyword"),
        tok(kColor, "number"),
        tok(kDimension, "number"),
        tok("--[\\w-]+", "variable"),
        tok("(?<![\\w-])(?:true|false|null)(?![\\w-])", "literal"),
        tok("(?<![\\w-])(?:and|or|not|in|from|through|to)(?![\\w-])", "keyword"),
        url(),
        tok("[A-Za-z-][\\w.-]*(?=\\()", "function"),
        tok("[A-Za-z-][\\w-]*"),
        nest("\\(", "\\)", {inc("values")}),
        tok("[+\\-*/%=<>!]+", "operator"),
    };
    return grammar("scss",
                   {inc("comments"), inc("variableDeclaration"), inc("atRule"), inc("strings"),
                    inc("variable"), inc("interpolation"), nest("\\(", "\\)", {inc("values")}),
                    tok(kClass, "type"), tok("%[A-Za-z_][\\w-]*", "type"), tok(kId, "meta"),
                    tok(kPseudo, "keyword"), attributeSelector(), tok(kCombinator, "operator"),
                    tok(kElement, "tag"), inc("block")},
                   repo);
  }();
  return g;
}

const GrammarPtr& lessGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    repo["comments"] = {blockComment("/*", "*/"), lineComment("//")};
    repo["strings"] = {str("\"", {.escape = "\\", .rules = {inc("variable")}}),
                       str("'", {.escape = "\\", .rules = {inc("variable")}})};
    repo["variableDeclaration"] = {reg("@[\\w-]+(?=\\s*:)", ";|(?=\\})",
                                       {.beginScope = "variable", .rules = {inc("values")}})};
    // Covers @name, the indirect @@name and the interpolated @{name}.
    repo["variable"] = {tok("@@?\\{?[\\w-]+\\}?", "variable")};
    repo["block"] = {
        reg("\\{", "\\}",
            {.rules = {inc("comments"), inc("variableDeclaration"),
                       declaration("--[\\w-]+|-?[A-Za-z][\\w-]*(?=\\s*:(?!:)[^{};]*(?:;|\\}|$))"),
                       inc("$self")}})};
    repo["values"] = {
        inc("comments"),
        inc("strings"),
        inc("variable"),
        tok("!important\\b", "keyword"),
        tok(kColor, "number"),
        tok(kDimension, "number"),
        tok("--[\\w-]+", "variable"),
        tok("(?<![\\w-])(?:when|and|not)(?![\\w-])", "keyword"),
        tok("~(?=[\"'])", "operator"),
        url(),
        tok("[A-Za-z-][\\w.-]*(?=\\()", "function"),
        tok("[A-Za-z-][\\w-]*"),
        nest("\\(", "\\)", {inc("values")}),
        tok("[+\\-*/%=<>!]+", "operator"),
    };
    // Variables and at-rules both start with @, so the known at-rule names are listed first and
    // other names fall to the variable rules. A class or id followed by ( is a mixin call and
    // precedes kClass and kId, which would match the same name.
    return grammar(
        "less",
        {inc("comments"),
         tok("@(?:import|media|plugin|supports|keyframes|font-face|charset)\\b", "keyword"),
         inc("variableDeclaration"), inc("strings"), inc("variable"),
         nest("\\(", "\\)", {inc("values")}), tok("(?<![\\w-])when(?![\\w-])", "keyword"),
         tok("[.#][A-Za-z_][\\w-]*(?=\\s*\\()", "function"), tok(kClass, "type"), tok(kId, "meta"),
         tok(kPseudo, "keyword"), attributeSelector(), tok(kCombinator, "operator"),
         tok(kElement, "tag"), inc("block")},
        repo);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
