// HTML, XML, Markdown and LaTeX.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {

// The rules html and xml share; html adds script and style elements.
std::map<std::string, RuleList> tagRepository(bool html) {
  std::map<std::string, RuleList> repo;
  repo["comment"] = {reg("<!--", "-->", {.scope = "comment"})};
  repo["cdata"] = {reg("<!\\[CDATA\\[", "\\]\\]>",
                       {.scope = "string", .beginScope = "meta", .endScope = "meta"})};
  // A letter must follow "<!", so comments and CDATA sections do not match here.
  repo["declaration"] = {reg("<![A-Za-z]", ">", {.scope = "meta"}),
                         reg("<\\?", "\\?>", {.scope = "meta"})};
  repo["entity"] = {tok("&(?:[A-Za-z][A-Za-z0-9]*|#\\d+|#[xX][0-9A-Fa-f]+);", "string.escape")};
  repo["attributes"] = {tok("[^\\s\"'<>/=]+", "attribute"), tok("=", "punctuation"),
                        inc("attributeValue")};
  repo["attributeValue"] = {reg("\"", "\"", {.scope = "string", .rules = {inc("entity")}}),
                            reg("'", "'", {.scope = "string", .rules = {inc("entity")}})};
  const std::string name = html ? "[A-Za-z][\\w:.-]*" : "[A-Za-z_][\\w:.-]*";
  auto plainTag = reg("(</?)(" + name + ")", "/?>",
                      {.endScope = "punctuation",
                       .beginCaptures = {{1, "punctuation"}, {2, "tag"}},
                       .rules = {inc("attributes")}});
  if (!html) {
    repo["tag"] = {plainTag};
    return repo;
  }
  // script and style: the opening tag, the embedded content up to the closing tag, the closing tag.
  auto element = [&](const char* tag, GrammarPtr embedded) {
    std::string t = tag;
    // The lookahead rejects longer names, so "<script-x>" falls to the plain tag rule.
    auto open = reg("(<)(" + t + ")(?![\\w:-])", ">",
                    {.endScope = "punctuation",
                     .beginCaptures = {{1, "punctuation"}, {2, "tag"}},
                     .rules = {inc("attributes")}});
    // The end is compiled with the embedded grammar's case rules, so it spells out both cases.
    std::string anyCase;
    // Subtracting 32 gives the capital only for the ASCII letters a to z, so the tag must consist
    // of those: "style" becomes "[sS][tT][yY][lL][eE]".
    for (char c : t) anyCase += std::string("[") + c + static_cast<char>(c - 32) + "]";
    // Both ends have zero width: the region starts just after the opening tag's ">" and stops
    // before the closing tag, which is left for the next rule.
    auto content =
        reg("(?<=>)", "(?=</" + anyCase + "(?![\\w:-]))", {.grammar = std::move(embedded)});
    auto close =
        reg("(</)(" + t + ")", ">",
            {.endScope = "punctuation", .beginCaptures = {{1, "punctuation"}, {2, "tag"}}});
    // The outer region consumes nothing itself. It opens in front of "<", so the first inner rule
    // can match the tag, and ends by looking back at the finished closing tag.
    return reg("(?=<" + t + "(?![\\w:-]))", "(?<=</" + t + "\\s*>)",
               {.rules = {open, content, close}});
  };
  // The plain rule also matches "<script", so it has to come last.
  repo["tag"] = {element("script", javascriptGrammar()), element("style", cssGrammar()), plainTag};
  return repo;
}

// Both grammars use this root. Its names resolve in the repository passed with it, so "tag" stands
// for different rules in HTML and XML.
RuleList tagRoot() {
  return {inc("comment"), inc("cdata"), inc("declaration"), inc("tag"), inc("entity")};
}

}  // namespace

const GrammarPtr& htmlGrammar() {
  static const GrammarPtr g = grammar("html", tagRoot(), tagRepository(true));
  return g;
}

const GrammarPtr& xmlGrammar() {
  static const GrammarPtr g = grammar("xml", tagRoot(), tagRepository(false));
  return g;
}

const GrammarPtr& markdownGrammar() {
  static const GrammarPtr g = [] {
    auto fence = [](const char* ch) {
      std::string c = ch;
      // Group 1 holds the whole opening run, and the end repeats it plus any more of the same
      // character, so a block opened with four backticks is not closed by three. The character
      // goes into the pattern as it is, so it must be a single one with no special meaning there.
      // Group 2 is the language word, as "js" in "~~~js".
      return reg("^[ \\t]{0,3}(" + c + "{3,})[ \\t]*([\\w#+.-]*)[^\\n]*$",
                 "^[ \\t]{0,3}\\1" + c + "*[ \\t]*$",
                 {.beginScope = "code",
                  .endScope = "code",
                  .rules = {tok("[^\\n]+", "code")},
                  .languageGroup = 2,
                  .endUsesBegin = true});
    };
    // Fences precede inline code, and strong precedes emphasis. Inline code closes on a run of the
    // same length, so "``a`b``" is one span. Emphasis marks may not touch a word character on
    // their outer side, which leaves "snake_case_name" alone.
    return grammar(
        "markdown",
        {
            fence("`"),
            fence("~"),
            blockComment("<!--", "-->"),
            tok("^[ \\t]{0,3}#{1,6}(?:[ \\t].*)?$", "heading"),
            tok("^[ \\t]{0,3}(?:=+|-+)[ \\t]*$(?<=\\S[ \\t]*)", "heading"),
            tok("^[ \\t]{0,3}(?:(?:\\*[ \\t]*){3,}|(?:_[ \\t]*){3,})$", "meta"),
            tok("^[ \\t]{0,3}>.*$", "quote"),
            tok("^[ \\t]*(?:[-*+]|\\d{1,9}[.)])(?=[ \\t])", "punctuation"),
            tok("(`+)(?!`)[\\s\\S]*?(?<!`)\\1(?!`)", "code"),
            tok("!?\\[[^\\[\\]\\n]*\\](?:\\([^()\\s]*(?:[ "
                "\\t]+\"[^\"\\n]*\")?\\)|\\[[^\\]\\n]*\\])",
                "link"),
            tok("<(?:https?|ftp|mailto):[^\\s<>]+>", "link"),
            tok("(\\*\\*|__)(?=\\S)[^\\n]*?\\S\\1", "strong"),
            tok("(?<![\\w*])(\\*|_)(?=[^\\s*_])[^\\n]*?[^\\s\\\\]\\1(?![\\w*])", "emphasis"),
            tok("~~(?=\\S)[^\\n]*?\\S~~", "deletion"),
            tok("</?[A-Za-z][\\w-]*(?:\\s[^<>\\n]*)?/?>", "tag"),
            tok("\\\\[!-/:-@\\[-`{-~]", "string.escape"),
        });
  }();
  return g;
}

const GrammarPtr& latexGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // The lookahead makes the listed commands whole words: "\define" is not read as "\def" and
    // falls to the general command rule.
    repo["commands"] = {
        tok("\\\\(?:(?:sub)*section|chapter|part|paragraph|documentclass|usepackage|newcommand|"
            "renewcommand|providecommand|newenvironment|renewenvironment|def|let|input|include|"
            "title|author|date|maketitle|label|ref|cite|item)\\*?(?![A-Za-z@])",
            "keyword"),
        tok("\\\\[A-Za-z@]+\\*?", "function"),
        tok("\\\\.", "string.escape"),
        tok("#\\d", "variable"),
    };
    // Escapes come first, so "\$" does not close the formula and "\%" does not start a comment.
    repo["math"] = {tok("\\\\[$%&#_{}\\\\]", "string.escape"), lineComment("%"), inc("commands")};
    // The double dollar is tried before the single one, which would otherwise read "$$" as an
    // empty formula. Both also end at a blank line, so an unclosed "$" colours no more than its
    // paragraph. The "\[" and "\(" rules precede the commands, whose last patterns would take them
    // as escapes.
    return grammar(
        "latex",
        {
            tok("\\\\[$%&#_{}]", "string.escape"),
            lineComment("%"),
            tok("(\\\\(?:begin|end))\\s*\\{([^{}\\n]*)\\}", {}, {{1, "keyword"}, {2, "type"}}),
            reg("\\$\\$", "\\$\\$|^(?=[ \\t]*$)", {.scope = "code", .rules = {inc("math")}}),
            reg("\\\\\\[", "\\\\\\]", {.scope = "code", .rules = {inc("math")}}),
            reg("\\\\\\(", "\\\\\\)", {.scope = "code", .rules = {inc("math")}}),
            reg("\\$", "\\$|^(?=[ \\t]*$)", {.scope = "code", .rules = {inc("math")}}),
            inc("commands"),
            tok("[{}\\[\\]]", "punctuation"),
            tok("[&~^_]", "operator"),
        },
        repo);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
