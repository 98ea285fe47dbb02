// Bash, Windows batch files and PowerShell.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

// Builds the shell grammars, keeping quoting apart from expansion. Variable rules sit in named
// groups, and string and heredoc rules include them only where the shell would expand. In Bash and
// PowerShell, command substitution includes "$self", so code inside a string is highlighted as
// code, and a parenthesis group beside it stops an inner ) from ending the region early. Batch
// needs no such nesting and uses flat variable tokens. Each grammar is created on its first
// request and then reused.
const GrammarPtr& bashGrammar() {
  static const GrammarPtr g = [] {
    // The heredoc rules stored here reject a preceding <, because otherwise the last two
    // characters of the here-string operator in <<<word would open a heredoc. Their end line may
    // be indented with tabs but not with spaces, and it repeats the captured delimiter: group 3
    // when quoted, group 2 when bare.
    std::map<std::string, RuleList> repo;
    // Matches a backslash with whatever follows, a newline included, so a line continuation is a
    // single escape.
    const char* escape = "\\\\[\\s\\S]";
    // Quoted delimiter: the body is plain text; a bare one keeps escapes and expansions.
    repo["heredocs"] = {
        reg("(?<!<)(<<-?)[ \\t]*(['\"])([A-Za-z_][\\w-]*)\\2.*$", "^\\t*\\3$",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {3, "meta"}},
             .rules = {tok("[^\\n]+", "string")},
             .endUsesBegin = true}),
        reg("(?<!<)(<<-?)[ \\t]*\\\\?([A-Za-z_][\\w-]*).*$", "^\\t*\\2$",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {2, "meta"}},
             .rules = {tok(escape, "string.escape"), inc("variables")},
             .endUsesBegin = true}),
    };
    // Plain single quotes have no inner rules, so 'a\' ends at its second quote, whereas $'a\'b'
    // continues past the escaped one. Double quotes accept a backslash only before ", \, $, a
    // backtick or a newline; the \n in "a\n" is ordinary string text.
    repo["strings"] = {
        reg("\\$'", "'", {.scope = "string", .rules = {tok(escape, "string.escape")}}),
        reg("'", "'", {.scope = "string"}),
        reg("\"", "\"",
            {.scope = "string",
             .rules = {tok("\\\\[\"\\\\$`\\n]", "string.escape"), inc("variables")}}),
        reg("`", "`", {.scope = "interpolation", .rules = {inc("$self")}}),
    };
    // The arithmetic form comes before $( because both match at $((. In $((1+(2*3))) the parens
    // group consumes (2*3); without it the region would end one parenthesis too soon. Inside
    // ${...} quoted strings are matched as units, so the quoted brace in ${x:-'}'} does not close
    // the expansion.
    repo["variables"] = {
        reg("\\$\\(\\(", "\\)\\)",
            {.scope = "interpolation", .rules = {inc("parens"), inc("$self")}}),
        reg("\\$\\(", "\\)", {.scope = "interpolation", .rules = {inc("parens"), inc("$self")}}),
        reg("\\$\\{", "\\}", {.scope = "variable", .rules = {inc("strings"), inc("variables")}}),
        tok("\\$(?:[A-Za-z_]\\w*|[0-9@*#?$!_-])", "variable"),
    };
    repo["parens"] = {nest("\\(", "\\)", {inc("$self")})};
    // A # starts a comment only at line start or after whitespace or one of ; | & (, so a#b is
    // left alone. The bare backslash rule precedes the strings, which stops \" from opening one.
    // Words include hyphens, so for-each is one name and not the keyword for.
    return grammar(
        "bash",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            tok("(?<=^|[\\s;|&(])#.*$", "comment"),
            inc("heredocs"),
            tok("\\\\[\\s\\S]"),
            inc("strings"),
            inc("variables"),
            tok("(?<![\\w$-])[A-Za-z_]\\w*(?=\\+?=)", "variable"),
            tok("(?<=\\s)--?[A-Za-z0-9][\\w-]*", "attribute"),
            tok("(?<![\\w.-])\\d+(?:\\.\\d+)?(?![\\w.])", "number"),
            keywords(
                {{"keyword",
                  "if then else elif fi case esac for select while until do done in function "
                  "time coproc"},
                 {"function",
                  "alias bg bind builtin cd command declare disown "
                  "echo enable eval exec exit export fc fg getopts hash help history jobs kill "
                  "let local logout mapfile popd printf pushd pwd read readonly return set shift "
                  "shopt source"},
                 {"literal", "true false"}},
                {{"[A-Za-z_][\\w-]*(?=\\s*\\(\\))", "function"}}, "(?<![\\w$-])[A-Za-z_][\\w-]*"),
            tok("[|&;<>!=]+|\\[\\[?|\\]\\]?", "operator"),
        },
        repo);
  }();
  return g;
}

const GrammarPtr& batchGrammar() {
  // rem is a comment only at the start of a command, at line start or after &, and must be
  // followed by a blank or the line end, so "echo rem" and "remove" do not qualify. The caret rule
  // precedes the operators and takes ^& as one escape. Among the variables, %%~nxi matches with nx
  // as modifiers and the final i as the loop variable, because the modifier run gives back one
  // letter.
  static const GrammarPtr g = grammar(
      "batch",
      {
          tok("(?<=^[ \\t@]*)rem(?:[ \\t].*)?$", "comment"),
          tok("(?<=&[ \\t]*)rem(?:[ \\t].*)?$", "comment"),
          tok("^[ \\t]*::.*$", "comment"),
          tok("^[ \\t]*:[A-Za-z_][\\w.-]*", "function"),
          tok("^[ \\t]*@", "operator"),
          tok("(?<=\\b(?:goto|call)[ \\t]+):?[A-Za-z_][\\w.-]*", "function"),
          str("\"", {.rules = {inc("variables")}}),
          inc("variables"),
          tok("\\^.", "string.escape"),
          tok("(?<=\\s)/[A-Za-z?][\\w:]*", "attribute"),
          tok("(?<![\\w.])\\d+(?![\\w.])", "number"),
          keywords(
              {{"keyword",
                "if else for in do goto call exit setlocal endlocal not exist defined errorlevel "
                "equ neq lss leq gtr geq shift enabledelayedexpansion "
                "disabledelayedexpansion enableextensions disableextensions"},
               {"function",
                "echo set cd chdir pushd popd dir copy xcopy robocopy move del erase ren "
                "rename md mkdir rd rmdir type cls pause start title color find findstr "
                "sort more where timeout choice attrib ftype path prompt date "
                "time tasklist taskkill"},
               {"literal", "on off nul con"}}),
          tok("[|&<>=()]+", "operator"),
      },
      {{"variables",
        {tok("%%(?:~[a-z]*)?[A-Za-z]", "variable"), tok("%~?[0-9*]", "variable"),
         tok("%[A-Za-z_][\\w#$'()*+,\\-.?@\\[\\]`{}~ ]*(?::[^%\\n]*)?%", "variable"),
         tok("![A-Za-z_][\\w.-]*(?::[^!\\n]*)?!", "variable")}}});
  return g;
}

const GrammarPtr& powershellGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // The constants and automatic variables also fit the general pattern, so they come first. The
    // \b keeps $trueValue out of the literals. The general rule allows a scope prefix, as in
    // $script:count, and @ for splatting.
    repo["variables"] = {
        tok("\\$(?:true|false|null)\\b", "literal"),
        tok("\\$(?:_|args|input|this|PSItem|PSScriptRoot|MyInvocation|env:\\w+)\\b",
            "variable.language"),
        tok("\\$\\{[^}\\n]+\\}", "variable"), tok("[$@](?:[A-Za-z]+:)?[A-Za-z_]\\w*", "variable")};
    // In "$($a.Count)" the whole expression is read as code, while in "$a.Count" only $a is a
    // variable and .Count stays text, which is how PowerShell expands it.
    repo["expandable"] = {
        reg("\\$\\(", "\\)", {.scope = "interpolation", .rules = {inc("parens"), inc("$self")}}),
        inc("variables")};
    repo["parens"] = {nest("\\(", "\\)", {inc("$self")})};
    // A here-string opens only at the end of a line and closes only at the start of one, so quotes
    // within its body are harmless. Named operators precede the general parameter rule, and their
    // trailing guard makes -join an operator but lets -joinPath fall through to attribute.
    // Bracketed attributes such as [Parameter(...)] likewise precede the type rule, which would
    // claim a bare [Parameter].
    return grammar(
        "powershell",
        {
            tok("^#requires\\b.*$", "meta"),
            blockComment("<#", "#>"),
            lineComment("#"),
            reg("@\"[ \\t]*$", "^\"@",
                {.scope = "string",
                 .rules = {tok("`[\\s\\S]", "string.escape"), inc("expandable")}}),
            reg("@'[ \\t]*$", "^'@", {.scope = "string"}),
            str("\"", {.escape = "`", .multiline = true, .rules = {inc("expandable")}}),
            str("'", {.doubled = true, .multiline = true}),
            inc("variables"),
            tok("\\[(?:CmdletBinding|Parameter|Alias|OutputType|Validate\\w+)(?:\\([^)\\n]*\\))?"
                "\\]",
                "meta"),
            tok("\\[[A-Za-z_][\\w.]*(?:\\[\\])?\\]", "type"),
            tok("-(?:eq|ne|gt|ge|lt|le|like|notlike|match|notmatch|contains|notcontains|in|notin|"
                "replace|split|join|and|or|xor|not|band|bor|bxor|is|isnot|as|f|"
                "c?(?:eq|ne|like|match))(?![\\w-])",
                "operator"),
            tok("(?<=\\s)-[A-Za-z][\\w]*", "attribute"),
            numbers({.hex = true, .bin = true, .suffix = "(?:[kmgtp]b)?[ld]?"}),
            tok("(?<![\\w-])[A-Za-z]+-[A-Za-z][\\w]*", "function"),
            tok("(?<=::)[A-Za-z_]\\w*", "function"),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords({{"keyword",
                       "begin break catch class clean configuration continue data define do "
                       "dynamicparam else elseif end enum exit filter finally for foreach from "
                       "function hidden if in inlinescript parallel param process return "
                       "sequence static switch throw trap try until using var while workflow"}},
                     {kCallFallback}),
            operators("+-*/%=<>!|,"),
        },
        repo);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
