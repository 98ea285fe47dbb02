// JavaScript, TypeScript and their JSX forms: one structure, two keyword tables.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {

// Builds four grammars with one function, which takes a keyword list, a type list and a flag for
// element syntax. The root list names repository entries, and some of these lead back to the root
// through $self, so code inside a template string or an element's braces gets the same rules as
// code outside. Order matters: comments and strings stand ahead of the regular expression and
// operator rules. Each public function builds its grammar on the first call and returns the same
// object after that.
const char* const kJsKeywords =
    "async await break case catch class const continue debugger default delete do else export "
    "extends finally for from function get if import in instanceof let new of return set static "
    "switch throw try typeof var void while with yield as";
const char* const kJsTypes =
    "Array ArrayBuffer BigInt Boolean DataView Date Error Function Intl JSON Map Math Number "
    "Object Promise Proxy Reflect RegExp Set String Symbol TypeError WeakMap WeakSet console "
    "globalThis window";
// This list repeats the JavaScript words before adding its own, so a word new to both languages
// has to go into both tables.
const char* const kTsKeywords =
    "async await break case catch class const continue debugger default delete do else export "
    "extends finally for from function get if import in instanceof let new of return set static "
    "switch throw try typeof var void while with yield as abstract declare enum implements "
    "interface is keyof namespace module private protected public readonly type infer override "
    "satisfies asserts unique";
const char* const kTsTypes =
    "Array ArrayBuffer BigInt Boolean DataView Date Error Function Intl JSON Map Math Number "
    "Object Promise Proxy Reflect RegExp Set String Symbol TypeError WeakMap WeakSet console "
    "globalThis window document any unknown never string number boolean bigint symbol object "
    "Record Partial";

// The shared structure; jsx adds the element rules before the regular expressions.
GrammarPtr build(const char* name, const char* keywordWords, const char* typeWords, bool jsx) {
  RuleList root = {tok("(?<![\\s\\S])#!.*$", "meta"), inc("comments"), inc("strings")};
  if (jsx) root.push_back(inc("jsx"));
  for (const char* r : {"regexp", "numbers", "decorator", "words", "operators"})
    root.push_back(inc(r));

  std::map<std::string, RuleList> repo;
  repo["comments"] = {
      reg("/\\*\\*(?!/)", "\\*/",
          {.scope = "comment.doc", .rules = {tok("@[A-Za-z]+", "keyword")}}),
      reg("/\\*", "\\*/", {.scope = "comment"}),
      tok("//.*$", "comment"),
  };
  repo["escape"] = {
      tok("\\\\(?:x[0-9A-Fa-f]{2}|u\\{[0-9A-Fa-f]+\\}|u[0-9A-Fa-f]{4}|[\\s\\S])", "string.escape")};
  // Pairs inner braces, so that in "${ {a: 1}.a }" the first "}" closes the object and not the
  // interpolation.
  repo["braces"] = {nest("\\{", "\\}", {inc("$self")})};
  repo["strings"] = {
      reg("'", "'|$", {.scope = "string", .rules = {inc("escape")}}),
      reg("\"", "\"|$", {.scope = "string", .rules = {inc("escape")}}),
      reg("`", "`",
          {.scope = "string",
           .rules = {inc("escape"),
                     reg("\\$\\{", "\\}",
                         {.scope = "interpolation", .rules = {inc("braces"), inc("$self")}})}}),
  };
  // A slash opens a regular expression only after a line start, one of the listed signs, or
  // return, typeof or case. In "x = /a[/]b/g" the "=" qualifies it, and the bracket alternative
  // keeps the inner slash from ending it. In "a / b" the slash follows a name and stays an
  // operator.
  repo["regexp"] = {tok(
      "(?:(?<=(?:^|[(\\[{,;:=!&|?+\\-*%<>~^])\\s*)|(?<=(?:^|[^\\w$.])(?:return|typeof|case)\\s*))"
      "/(?![*/])(?:[^/\\\\\\[\\n]|\\\\.|\\[(?:[^\\]\\\\\\n]|\\\\.)*\\])+/[dgimsuvy]*",
      "regexp")};
  // An underscore must sit between two digits, and the outer guards reject digits that belong to a
  // name: "1_000n" matches whole, "a1" not at all.
  repo["numbers"] = {
      tok("(?<![\\w$.])(?:0[xX][0-9a-fA-F](?:_?[0-9a-fA-F])*|0[bB][01](?:_?[01])*|"
          "0[oO][0-7](?:_?[0-7])*|(?:\\d(?:_?\\d)*(?:\\.(?:\\d(?:_?\\d)*)?)?|\\.\\d(?:_?\\d)*)"
          "(?:[eE][+-]?\\d(?:_?\\d)*)?)n?(?![\\w$])",
          "number")};
  repo["decorator"] = {tok("@[A-Za-z_$][\\w$.]*", "meta")};
  repo["operators"] = {tok("[+\\-*/%=<>!&|^~?:]+|\\.\\.\\.", "operator")};
  // Names after a dot are taken before the keyword table, so "p.catch(" is a function and
  // "o.default" stays plain.
  repo["words"] = {
      tok("(?<=\\.)[A-Za-z_$][\\w$]*(?=(?:<[\\w\\s,.?<>\\[\\]]*>)?\\s*\\()", "function"),
      tok("(?<=\\.)[A-Za-z_$#][\\w$]*"),
      keywords({{"keyword", keywordWords},
                {"literal", "true false null undefined NaN Infinity"},
                {"variable.language", "this super arguments"},
                {"type.builtin", typeWords}},
               {{"_*[A-Z][\\w$]*", "type"},
                {"[A-Za-z_$][\\w$]*(?=(?:<[\\w\\s,.?<>\\[\\]]*>)?\\s*\\()", "function"}},
               "(?<![\\w$])[A-Za-z_$][\\w$]*"),
  };
  if (jsx) {
    // An element opens after a line start, an opening bracket, an operator or return.
    const std::string lead = "(?:(?<=^|[(,=:?&|{\\[;]|=>|\\breturn|\\bdefault)[ \\t]*)";
    const std::string notType = "(?![A-Z][\\w.]*\\s+extends\\b)(?![A-Z][\\w.]*>\\()";
    // Group 1 is "<" and group 2 the name. endUsesBegin lets "\2" in the end pattern stand for
    // that name, so "<b>" closes on "</b>" and not on "</i>". A name pattern must therefore add no
    // capturing groups of its own.
    auto element = [&](const std::string& namePattern, const char* nameScope) {
      return reg(lead + notType + "(<)(" + namePattern + ")(?=[\\s/>])", "(/>)|(<)(/)(\\2)\\s*(>)",
                 {.beginCaptures = {{1, "punctuation"}, {2, nameScope}},
                  .endCaptures = {{1, "punctuation"},
                                  {2, "punctuation"},
                                  {3, "punctuation"},
                                  {4, nameScope},
                                  {5, "punctuation"}},
                  .rules = {inc("jsxAttributes")},
                  .endUsesBegin = true});
    };
    auto childElement = [&](const std::string& namePattern, const char* nameScope) {
      auto e = element(namePattern, nameScope);
      // A child may follow plain text, so the test on what stands before it is dropped; the group
      // numbers stay the same and the captures still fit.
      e->begin = "(<)(" + namePattern + ")(?=[\\s/>])";
      return e;
    };
    const std::string lower = "[a-z][\\w-]*(?::[\\w-]+)?";
    // The last alternative is an empty name before ">", which lets "<>" open an element and "</>"
    // close it.
    const std::string upper = "[A-Z][\\w$]*(?:\\.[\\w$]+)*|[a-z][\\w$]*(?:\\.[\\w$]+)+|(?=>)";
    repo["jsx"] = {element(lower, "tag"), element(upper, "type")};
    repo["jsxChild"] = {childElement(lower, "tag"), childElement(upper, "type")};
    // Attributes until the ">" that ends the opening tag; the children follow up to the close.
    repo["jsxAttributes"] = {
        reg("(?<=[\\w.$-]|<)(?=[\\s/>])", "(?=/>)|(?=<\\/)",
            {.rules = {
                 tok("[A-Za-z_$][\\w$:-]*", "attribute"),
                 tok("=", "punctuation"),
                 reg("\"", "\"", {.scope = "string"}),
                 reg("'", "'", {.scope = "string"}),
                 inc("jsxExpression"),
                 reg(">", "(?=<\\/)", {.beginScope = "punctuation", .rules = {inc("jsxChildren")}}),
             }})};
    // The root rules are not included, so "for" in an element's text is not marked as a keyword.
    repo["jsxChildren"] = {inc("jsxChild"), inc("jsxExpression"),
                           tok("&(?:[A-Za-z]+|#\\d+|#x[0-9A-Fa-f]+);", "string.escape")};
    repo["jsxExpression"] = {reg("\\{", "\\}",
                                 {.beginScope = "punctuation",
                                  .endScope = "punctuation",
                                  .rules = {inc("braces"), inc("$self")}})};
  }
  return grammar(name, root, repo);
}

}  // namespace

const GrammarPtr& javascriptGrammar() {
  static const GrammarPtr g = build("javascript", kJsKeywords, kJsTypes, false);
  return g;
}

const GrammarPtr& typescriptGrammar() {
  static const GrammarPtr g = build("typescript", kTsKeywords, kTsTypes, false);
  return g;
}

const GrammarPtr& jsxGrammar() {
  static const GrammarPtr g = build("jsx", kJsKeywords, kJsTypes, true);
  return g;
}

const GrammarPtr& tsxGrammar() {
  static const GrammarPtr g = build("tsx", kTsKeywords, kTsTypes, true);
  return g;
}

}  // namespace zeph::highlight::lang
