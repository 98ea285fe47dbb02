// Data and configuration formats: JSON, YAML, TOML, INI, nginx, Dockerfile, Makefile, CMake,
// HCL, diff and plain text.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

// Tells a key from a string value by lookahead: a quote opens a key when its closing quote is
// followed by a colon, so in {"a": "b"} the text a is a property and b a string. The key rule
// stands first because both open on the same character. The "escape" list takes a backslash with
// the character after it, so \" does not close the text; what its first pattern refuses, such as
// \q, is scoped invalid.
const GrammarPtr& jsonGrammar() {
  // The static is built on the first call and shared by later ones. If grammar() throws because
  // the catalog has no such name, the static stays unset and the next call tries again.
  static const GrammarPtr g =
      grammar("json",
              {
                  tok("//.*$", "comment"),
                  reg("/\\*", "\\*/", {.scope = "comment"}),
                  reg("\"(?=(?:[^\"\\\\\\n]|\\\\.)*\"\\s*:)", "\"",
                      {.scope = "property", .rules = {inc("escape")}}),
                  reg("\"", "\"|$", {.scope = "string", .rules = {inc("escape")}}),
                  tok("-?(?:0|[1-9]\\d*)(?:\\.\\d+)?(?:[eE][+-]?\\d+)?(?![\\w.])", "number"),
                  tok("(?<![\\w])(?:true|false|null)(?![\\w])", "literal"),
                  tok("[{}\\[\\],:]", "punctuation"),
              },
              {{"escape",
                {tok("\\\\(?:[\"\\\\/bfnrt]|u[0-9a-fA-F]{4})", "string.escape"),
                 tok("\\\\.?", "invalid")}}});
  return g;
}

// In "  - name: web" the key rule captures "  - " as punctuation and "name" as the property. The
// colon after a key must be followed by white space or the line end, so the start of "a:b" is not
// a key.
const GrammarPtr& yamlGrammar() {
  static const GrammarPtr g = [] {
    // Just blanks and a comment may follow, so "80 # port" holds a number while "80 apples" stays
    // plain text.
    const std::string fill = "(?=[ \\t]*(?:#.*)?$)";  // the scalar fills the rest of the value
    // A scalar must follow the line start, an indicator or a blank, which keeps the 80 in "v80"
    // from being a number. The lookbehind varies in length, so the regex engine has to support
    // that.
    const std::string plainStart = "(?<=^|[:\\-?,\\[{][ \\t]*|[ \\t])";
    // For "  run: |" the block scalar's begin captures the two leading blanks, and endUsesBegin
    // lets \1 in the end pattern stand for them. A line with four blanks starts with \1 and one
    // blank more, so it stays in the text; "  next:" does not and ends it. The end has no width,
    // which leaves that line to the other rules. In a single-quoted scalar the end refuses a
    // doubled quote, so the inner rule can take '' as an escape.
    return grammar(
        "yaml",
        {
            tok("(?<=^|\\s)#.*$", "comment"),
            tok("^(?:---|\\.\\.\\.)(?=\\s|$)", "meta"),
            tok("^%.*$", "meta"),
            // A block scalar ends at the first non-blank line indented no further than its key.
            reg("(?<=^([ \\t]*)(?:[^\\n]*?[:-])[ \\t]*)[|>][0-9+-]*(?=[ \\t]*(?:#.*)?$)",
                "^(?![ \\t]*$)(?!\\1[ \\t])",
                {.beginScope = "operator",
                 .rules = {tok("[^\\n]+", "string")},
                 .endUsesBegin = true}),
            tok("^([ \\t]*(?:-[ "
                "\\t]+)*)((?:[^\\s#'\"\\[\\]{},:\\-]|-(?=\\S))[^\\n#:{}\\[\\],]*?|\"[^\"\\n]*\"|'[^"
                "'\\n]*')[ \\t]*(?=:(?:\\s|$))",
                {}, {{1, "punctuation"}, {2, "property"}}),
            tok("(?<=[{,][ \\t]*)([^\\s#'\"\\[\\]{},:][^\\n#:,{}\\[\\]]*?)?([ \\t]*)(?=:(?:\\s|$))",
                {}, {{1, "property"}, {2, "punctuation"}}),
            tok("[&*][^\\s\\[\\]{},]+", "variable"),
            tok("!!?[\\w/.-]*", "type"),
            reg("\"", "\"", {.scope = "string", .rules = {tok("\\\\[\\s\\S]", "string.escape")}}),
            reg("'", "'(?!')", {.scope = "string", .rules = {tok("''", "string.escape")}}),
            tok(plainStart + "(?:true|false|True|False|TRUE|FALSE|yes|no|on|off|null|Null|NULL|~)" +
                    fill,
                "literal"),
            tok(plainStart +
                    "[-+]?(?:0x[0-9a-fA-F]+|0o[0-7]+|(?:\\d[\\d_]*)?\\.?\\d+(?:[eE][-+]?\\d+)?|\\."
                    "inf|\\.nan)" +
                    fill,
                "number"),
            tok("^[ \\t]*-(?=\\s|$)|(?<=[ \\t])-(?=[ \\t])", "punctuation"),
            tok("[\\[\\]{},:]", "punctuation"),
        });
  }();
  return g;
}

// Longer openers stand before their prefixes: the table rule would take "[[x]" out of "[[x]]", and
// a single quote mark would split a triple one. Dates and times precede numbers, or 1979-05-27
// would fall apart into 1979, -05 and -27. In "a.b = 1" the first key rule takes a because a dot
// follows, and the second takes ".b" in two captures. Strings in single quotes are given no
// escape, so a backslash in them is plain.
const GrammarPtr& tomlGrammar() {
  static const GrammarPtr g = grammar(
      "toml",
      {
          lineComment("#"),
          tok("^[ \\t]*\\[\\[[^\\]\\n]*\\]\\]", "heading"),
          tok("^[ \\t]*\\[[^\\]\\n]*\\]", "heading"),
          tok("(?<=^[ \\t]*|[{,][ \\t]*)(?:[A-Za-z0-9_-]+|\"[^\"\\n]*\"|'[^'\\n]*')(?=[ \\t]*[.=])",
              "property"),
          tok("(\\.)[ \\t]*([A-Za-z0-9_-]+|\"[^\"\\n]*\")(?=[ \\t]*[.=])", {},
              {{1, "punctuation"}, {2, "property"}}),
          str("\"\"\"", {.escape = "\\", .multiline = true}),
          str("'''", {.multiline = true}),
          str("\"", {.escape = "\\"}),
          str("'"),
          tok("\\d{4}-\\d{2}-\\d{2}(?:[T "
              "]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?(?:Z|[+-]\\d{2}:\\d{2})?)?",
              "number"),
          tok("\\d{2}:\\d{2}:\\d{2}(?:\\.\\d+)?", "number"),
          tok("[+-]?(?:inf|nan)(?![\\w])", "number"),
          tok("[+-](?=[\\d.])(?:\\d(?:_?\\d)*)(?:\\.\\d(?:_?\\d)*)?(?:[eE][+-]?\\d(?:_?\\d)*)?",
              "number"),
          numbers({.hex = true, .bin = true, .oct = true, .separator = "_"}),
          tok("(?<![\\w])(?:true|false)(?![\\w])", "literal"),
          tok("=", "operator"),
          tok("[\\[\\]{},.]", "punctuation"),
      });
  return g;
}

// The first "=" or ":" opens a region that runs to the line end, so a later separator, as in
// "url=a:b", belongs to the value and starts no new one. Quoted text also stops at the line end
// when its closing quote is missing.
const GrammarPtr& iniGrammar() {
  static const GrammarPtr g = [] {
    // Words and numbers count as such when nothing but blanks follows: "port = 8080" has a number,
    // "port = 8080 tcp" has none.
    const std::string fill = "(?=[ \\t]*$)";
    return grammar(
        "ini",
        {
            tok("^[ \\t]*[;#!].*$", "comment"),
            tok("^[ \\t]*\\[[^\\]\\n]*\\]", "heading"),
            tok("^[ \\t]*[^\\s=:;#\\[][^=:\\n]*?(?=[ \\t]*[=:])", "property"),
            reg("[=:]", "$",
                {.beginScope = "operator",
                 .rules =
                     {
                         tok("\\\\.", "string.escape"),
                         reg("\"", "\"|$",
                             {.scope = "string", .rules = {tok("\\\\.", "string.escape")}}),
                         reg("'", "'|$", {.scope = "string"}),
                         tok("\\$\\{[^}\\n]*\\}|%\\([^)\\n]*\\)s?", "variable"),
                         tok("(?<=[=:][ \\t]*)(?:true|false|yes|no|on|off)" + fill, "literal"),
                         tok("(?<=[=:][ \\t]*)[+-]?\\d+(?:\\.\\d+)?" + fill, "number"),
                     }}),
        });
  }();
  return g;
}

// Block names come before the general directive rule, which would match them too. The character
// after the name decides: "server {" is a keyword, but in "server_name" an underscore follows
// "server", so the word falls through to property. Numbers refuse a neighbouring dot, word
// character or dash, which leaves dotted values such as 1.2 plain while 10m is a number.
const GrammarPtr& nginxGrammar() {
  static const GrammarPtr g =
      grammar("nginx",
              {
                  lineComment("#", "comment", true),
                  str("\"", {.escape = "\\", .rules = {inc("variables")}}),
                  str("'", {.escape = "\\", .rules = {inc("variables")}}),
                  inc("variables"),
                  tok("^[ "
                      "\\t]*(http|server|location|upstream|events|stream|map|geo|if|types|limit_"
                      "except|mail)(?=[\\s{(])",
                      {}, {{1, "keyword"}}),
                  tok("(?<=[{;]\\s*)(?:if|location|server)(?=[\\s(])", "keyword"),
                  tok("^[ \\t]*([A-Za-z_][\\w.-]*)", {}, {{1, "property"}}),
                  tok("(?<=[{;][ \\t]*)[A-Za-z_][\\w.-]*", "property"),
                  tok("[~=!^*]+(?=\\s)", "operator"),
                  tok("(?<![\\w.-])(?:on|off)(?![\\w.-])", "literal"),
                  tok("(?<![\\w.-])\\d+[kmgsdhKMG]?(?![\\w.-])", "number"),
                  tok("[{};]", "punctuation"),
              },
              {{"variables", {tok("\\$(?:\\{[A-Za-z_]\\w*\\}|[A-Za-z_0-9]\\w*)", "variable")}}});
  return g;
}

// An instruction opens a region that ends at a line end not preceded by a backslash, so "RUN a &&
// \" carries on into the next line with the same argument rules. A heredoc captures its delimiter
// without the quotes around it: <<"EOF" closes at a line holding exactly EOF. A number may not
// follow a colon, so 80/tcp is a number but the 20 in "image:20" is not.
const GrammarPtr& dockerfileGrammar() {
  static const GrammarPtr g = grammar(
      "dockerfile",
      {
          tok("^#[ \\t]*(?:syntax|escape|check)[ \\t]*=.*$", "meta"),
          tok("^[ \\t]*#.*$", "comment"),
          reg("^[ \\t]*(?:ONBUILD[ \\t]+)?(?:FROM|RUN|CMD|LABEL|MAINTAINER|EXPOSE|ENV|ADD|COPY|"
              "ENTRYPOINT|VOLUME|USER|WORKDIR|ARG|ONBUILD|STOPSIGNAL|HEALTHCHECK|SHELL)(?=\\s|$)",
              "(?<!\\\\)$", {.beginScope = "keyword", .rules = {inc("arguments")}}),
      },
      {{"arguments",
        {tok("^[ \\t]*#.*$", "comment"),
         reg("(<<-?)[ \\t]*[\"']?([A-Za-z_]\\w*)[\"']?", "^(\\2)$",
             {.beginScope = "operator", .endScope = "operator", .endUsesBegin = true}),
         str("\"", {.escape = "\\", .rules = {inc("variables")}}), str("'"), inc("variables"),
         tok("--[A-Za-z][\\w-]*", "attribute"), tok("(?<=\\s)AS(?=\\s)", "keyword"),
         tok("(?<=^[ \\t]*HEALTHCHECK.*\\s)CMD(?=\\s)", "keyword"),
         tok("&&|\\|\\|?|[;>]", "operator"),
         tok("(?<![\\w.:-])\\d+(?:/(?:tcp|udp))?(?![\\w.-])", "number"), tok("\\\\$", "operator")}},
       {"variables", {tok("\\$\\{[^}\\n]*\\}", "variable"), tok("\\$[A-Za-z_]\\w*", "variable")}}});
  return g;
}

// The recipe region stands first and takes lines that start with a tab, so a colon or "=" in a
// shell command is not read as a target or an assignment. The target rule refuses a colon followed
// by "=", which keeps "X := 1" out of it. "variables" and "reference" include each other by name,
// and nest() pairs inner parentheses, so $(call f,(a),$(X)) closes at its last one. In
// $(filter-out a,b) the white space required after a function name makes the match pass over
// "filter" and take "filter-out".
const GrammarPtr& makefileGrammar() {
  static const GrammarPtr g = grammar(
      "makefile",
      {
          reg("^\\t", "(?<!\\\\)$",
              {.rules = {tok("(?<=^\\t)[@+-]+", "operator"), lineComment("#"),
                         reg("\"", "\"|$", {.scope = "string", .rules = {inc("variables")}}),
                         reg("'", "'|$", {.scope = "string"}), inc("variables")}}),
          lineComment("#"),
          tok("^[ "
              "\\t]*(?:-?include|sinclude|ifeq|ifneq|ifdef|ifndef|else|endif|define|endef|export|"
              "unexport|override|vpath)(?=\\s|$)",
              "keyword"),
          tok("^[ \\t]*[A-Za-z_][\\w.-]*(?=[ \\t]*(?:[:+?!]?=))", "variable"),
          tok("(?<=^[ \\t]*(?:export|override)[ \\t]+)[A-Za-z_][\\w.-]*", "variable"),
          tok("^[^\\s:#=$][^:#=\\n]*?(?=[ \\t]*::?(?!=))", "function"),
          inc("variables"),
          tok("[:+?!]?=|::?", "operator"),
          tok("[|;]", "operator"),
      },
      {{"variables",
        {reg("\\$\\(", "\\)", {.scope = "variable", .rules = {inc("reference")}}),
         reg("\\$\\{", "\\}", {.scope = "variable", .rules = {inc("reference")}}),
         tok("\\$\\$", "string.escape"), tok("\\$[@<^?*%+|A-Za-z0-9]", "variable")}},
       {"reference",
        {tok("(?<=\\$[({])(?:subst|patsubst|strip|findstring|filter|filter-out|sort|word|words|"
             "wordlist|firstword|lastword|dir|notdir|suffix|basename|addsuffix|addprefix|join|"
             "wildcard|realpath|abspath|if|or|and|foreach|call|value|eval|origin|flavor|shell|"
             "error|warning|info)(?=\\s)",
             "function"),
         nest("\\(", "\\)"), inc("variables")}}});
  return g;
}

// Bracket comments and strings capture their "=" signs, and the end must repeat them: #[=[ is
// closed by ]=] and not by ]]. The bracket comment has to precede the "#" line comment, which
// would otherwise take its first line. "references" includes itself, so in ${A_${B}} the first
// brace closes the inner reference. The version rule takes 3.16.2 as one number before numbers()
// can see it.
const GrammarPtr& cmakeGrammar() {
  static const GrammarPtr g = grammar(
      "cmake",
      {
          reg("#\\[(=*)\\[", "\\]\\1\\]", {.scope = "comment", .endUsesBegin = true}),
          lineComment("#"),
          reg("\\[(=*)\\[", "\\]\\1\\]", {.scope = "string", .endUsesBegin = true}),
          str("\"", {.escape = "\\", .multiline = true, .rules = {inc("references")}}),
          inc("references"),
          keywords(
              {{"keyword",
                "if elseif else endif foreach endforeach while endwhile function endfunction macro "
                "endmacro return break continue block endblock set unset option include "
                "project cmake_minimum_required add_executable add_library add_subdirectory "
                "target_link_libraries target_include_directories target_compile_options "
                "target_compile_definitions find_package install message list"},
               {"literal", "ON OFF TRUE FALSE YES NO Y N NOTFOUND IGNORE"}},
              {{"[A-Za-z_]\\w*(?=\\s*\\()", "function"},
               {"[A-Z][A-Z0-9_]*(?![\\w])", "attribute"}}),
          tok("(?<![\\w.])\\d+\\.\\d+(?:\\.\\d+)*(?![\\w.])", "number"),
          numbers(),
      },
      {{"references",
        {reg("\\$(?:ENV|CACHE)?\\{", "\\}", {.scope = "variable", .rules = {inc("references")}}),
         reg("\\$<", ">", {.scope = "meta", .rules = {inc("references")}}),
         tok("\\\\[\\s\\S]", "string.escape")}}});
  return g;
}

// A word at the line start is a block type if labels and "{" follow it, as in resource "a" "b" {,
// and an attribute if a single "=" does. The labels are just looked at, so the expression rules
// still scope them. "expression" and "templates" include each other, which lets a string hold an
// interpolation that holds a string. $${ is taken whole, or its last two characters would open an
// interpolation.
const GrammarPtr& hclGrammar() {
  static const GrammarPtr g = grammar(
      "hcl",
      {
          inc("comments"),
          tok("^[ \\t]*([A-Za-z_][\\w-]*)(?=(?:[ \\t]+(?:\"[^\"\\n]*\"|[A-Za-z_][\\w-]*))*[ "
              "\\t]*\\{)",
              {}, {{1, "keyword"}}),
          tok("^[ \\t]*([A-Za-z_][\\w-]*)(?=[ \\t]*=(?!=))", {}, {{1, "property"}}),
          inc("expression"),
      },
      {{"comments", {blockComment("/*", "*/"), lineComment("#"), lineComment("//")}},
       {"expression",
        {inc("comments"),
         reg("(<<-?)([A-Za-z_]\\w*)$", "^[ \\t]*(\\2)$",
             {.scope = "string",
              .beginScope = "operator",
              .endScope = "operator",
              .endUsesBegin = true}),
         str("\"", {.escape = "\\", .rules = {inc("templates")}}), numbers({.hex = true}),
         tok(kMemberCall, "function"), tok(kMember),
         keywords({{"keyword", "for in if else endif endfor"},
                   {"literal", "true false null"},
                   {"variable.language", "var local module data each count path self terraform"},
                   {"type.builtin", "string number bool list map set object tuple any"}},
                  {kCallFallback}, "(?<![\\w$-])[A-Za-z_][\\w-]*"),
         tok("[+\\-*/%=<>!&|?:.]+|=>", "operator")}},
       {"templates",
        {tok("\\$\\$\\{|%%\\{", "string.escape"), interp("${", "}", {inc("expression")}),
         interp("%{", "}", {inc("expression")})}}});
  return g;
}

// File headers stand before the added and deleted lines because "+++ b" and "--- a" also start
// with those signs. The blank after the three signs is required, so "+++x" is an addition. Context
// lines start with a blank and match no rule.
const GrammarPtr& diffGrammar() {
  static const GrammarPtr g =
      grammar("diff", {
                          tok("^(?:\\+\\+\\+|---) .*$", "meta"),
                          tok("^(?:diff|index|Index:|new file|deleted file|similarity|rename|old "
                              "mode|new mode|Only in|\\*\\*\\*) ?.*$",
                              "meta"),
                          tok("^@@.*$", "heading"),
                          tok("^[+>].*$", "addition"),
                          tok("^[-<].*$", "deletion"),
                          tok("^\\\\ .*$", "comment"),
                      });
  return g;
}

// Without rules no text gets a scope, but grammar() still needs a catalog entry under this name.
const GrammarPtr& plaintextGrammar() {
  static const GrammarPtr g = grammar("plaintext", {});
  return g;
}

}  // namespace zeph::highlight::lang
