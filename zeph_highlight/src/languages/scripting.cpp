// Ruby, Perl, PHP, Lua, R and Julia.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {

// Builds the scripting grammars from regex rules, with small helpers for rule kinds that several
// entries share. Rules needed in more than one context sit in a named repository and are pulled in
// by inc, while "$self" brings back the whole grammar, so code embedded in a string is read as
// code again. Each public function creates its grammar once, on first use, and returns a reference
// to the stored pointer. The PHP grammar also embeds the html grammar, which is therefore fetched
// while PHP's own is being built.
RulePtr percentLiteral(std::string letters, std::string scope, bool interpolate,
                       std::string modifiers = {}) {
  // The string parameters are moved into the node below, so they must not be read after that. The
  // letters value is a regex fragment such as "[qwis]", not a plain list of characters.
  auto p = std::make_shared<RubyPercentLiteral>();
  p->letters = std::move(letters);
  p->scope = std::move(scope);
  p->interpolate = interpolate;
  p->modifiers = std::move(modifiers);
  return p;
}

// Perl's counterpart to percentLiteral. Here operators is an alternation such as "qw|q" because
// the names can be two letters long, so a further operator is added with another bar.
RulePtr quoteLike(std::string operators, std::string scope, bool interpolate,
                  std::string modifiers = {}) {
  auto q = std::make_shared<PerlQuoteLike>();
  q->operators = std::move(operators);
  q->scope = std::move(scope);
  q->interpolate = interpolate;
  q->modifiers = std::move(modifiers);
  return q;
}

// The body is the full grammar, so in "a#{h["k"]}b" the inner quotes belong to a nested string and
// do not end the outer one.
RulePtr hashInterpolation() {
  return interp("#{", "}", {inc("$self")});
}

}  // namespace

// Several lookbehinds have variable length, such as the one that finds a name after def and any
// amount of whitespace. The regex engine must support that, which many engines do not.
const GrammarPtr& rubyGrammar() {
  static const GrammarPtr g = [] {
    // Each heredoc end is made from the word captured at its start, so <<~SQL ends at a line
    // holding SQL with optional indent. The word is group 3 where a quote group comes before it
    // and group 2 in the last rule; adding a group to a begin pattern means renumbering both the
    // captures and the end. The plain << forms also need line start, whitespace, a comma, ( or =
    // in front, which keeps a<<B a shift.
    std::map<std::string, RuleList> repo;
    // "<<~" and "<<-" allow an indented end; plain "<<" needs the word alone on its line.
    repo["heredocs"] = {
        reg("(<<[~-])(['\"`]?)([A-Za-z_]\\w*)\\2", "^[ \\t]*\\3$",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {3, "meta"}},
             .rules = {inc("heredocBody")},
             .endUsesBegin = true}),
        reg("(?<=[\\s(,=]|^)(<<)(['\"`])([A-Za-z_]\\w*)\\2", "^\\3$",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {3, "meta"}},
             .rules = {inc("heredocBody")},
             .endUsesBegin = true}),
        reg("(?<=[\\s(,=]|^)(<<)([A-Z_][A-Z0-9_]*)", "^\\2$",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {2, "meta"}},
             .rules = {inc("heredocBody")},
             .endUsesBegin = true}),
    };
    // The text rule stops at a backslash and at # so that escapes and interpolation get their
    // turn. A # that opens no interpolation is picked up by the last alternative: "a #1" gives "a
    // ", "#" and "1", all scoped as string.
    repo["heredocBody"] = {tok("\\\\[\\s\\S]", "string.escape"), hashInterpolation(),
                           tok("[^\\n\\\\#]+|#", "string")};
    repo["strings"] = {
        str("\"", {.escape = "\\", .multiline = true, .rules = {hashInterpolation()}}),
        str("'", {.multiline = true, .rules = {tok("\\\\['\\\\]", "string.escape")}}),
        str("`", {.escape = "\\", .multiline = true, .rules = {hashInterpolation()}}),
        percentLiteral("[qwis]", "string", false),
        percentLiteral("[QWIx]?", "string", true),
        percentLiteral("r", "regexp", true, "[imxo]*"),
    };
    // Heredocs stand ahead of the operators, which would otherwise claim <<. A slash opens a
    // regexp only after line start, an opening bracket, an operator or a word such as if, and not
    // before whitespace or =, so a / b remains a division. The scopeless rule for names after a
    // dot precedes the keywords, which keeps x.class from being coloured as class. The word
    // pattern admits a trailing ? or ! because entries such as defined? contain one. After __END__
    // the end pattern matches only where no character is left, so the rest of the text is a
    // comment.
    return grammar(
        "ruby",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            reg("^=begin(?=\\s|$)", "^=end.*$", {.scope = "comment"}),
            reg("^__END__$", "(?![\\s\\S])", {.scope = "comment"}),
            inc("heredocs"),
            lineComment("#"),
            tok("(?<=\\bdef\\s+)(?:self\\.)?[A-Za-z_]\\w*[?!=]?", "function"),
            tok("(?<![\\w)\\]}])\\?(?:\\\\.|[^\\s\\\\])(?![\\w])", "string"),
            inc("strings"),
            tok("(?<!:):(?:[A-Za-z_]\\w*[?!=]?|\\[\\]=?|[+\\-*/%<>=!~^&|]+)", "literal.symbol"),
            tok(":\"(?:[^\"\\\\\\n]|\\\\.)*\"", "literal.symbol"),
            tok("(?<![\\w:])[A-Za-z_]\\w*[?!]?:(?!:)", "literal.symbol"),
            reg("(?:(?<=(?:^|[(\\[{,;=!&|?~+\\-*<>])\\s*)|(?<=\\b(?:if|unless|when|and|or|not|"
                "return|puts)\\s+))/(?![\\s=])",
                "/[imxounse]*",
                {.scope = "regexp",
                 .rules = {tok("\\\\[\\s\\S]", "string.escape"), hashInterpolation()}}),
            tok("@@?[A-Za-z_]\\w*", "variable"),
            tok("\\$(?:[A-Za-z_]\\w*|[0-9!@&`'+~=/\\\\,;.<>_*$?:\"])", "variable"),
            numbers(
                {.hex = true, .bin = true, .oct = true, .separator = "_", .suffix = "[ri]{0,2}"}),
            tok("(?<=\\.)[A-Za-z_]\\w*[?!]?(?=\\s*\\()", "function"),
            tok("(?<=\\.|::)[A-Za-z_]\\w*[?!]?"),
            keywords({{"keyword",
                       "BEGIN END alias and begin break case class def defined? do else elsif end "
                       "ensure for if in module next not or redo rescue retry return then undef "
                       "unless until when while yield __method__ __FILE__ __LINE__ __dir__ "
                       "__ENCODING__"},
                      {"literal", "true false nil"},
                      {"variable.language", "self super"},
                      {"function",
                       "puts print p pp require require_relative load attr_reader attr_writer "
                       "attr_accessor include extend prepend raise private protected public "
                       "module_function lambda proc loop catch throw format sprintf gets sleep "
                       "rand freeze exit"}},
                     {{"[a-z_]\\w*[?!](?=\\s|\\(|$)", "function"}, kTypeFallback, kCallFallback},
                     "(?<![\\w$@])[A-Za-z_]\\w*[?!]?"),
            tok("\\.\\.\\.?|::|->|=>", "operator"),
            operators("+-*/%=<>!&|^~?:"),
        },
        repo);
  }();
  return g;
}

const GrammarPtr& perlGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // Taking $# together with the name that follows keeps the # in $#list from starting a comment.
    // The sigil rule also accepts package paths, so $Foo::bar is one token.
    repo["variables"] = {
        tok("\\$#?\\{\\^?\\w+\\}", "variable"),
        tok("\\$#[A-Za-z_]\\w*", "variable"),
        tok("[$@%&](?:::)?[A-Za-z_]\\w*(?:::\\w+)*", "variable"),
        tok("\\$(?:\\^[A-Z]|[0-9]+|[_&`'+!@/\\\\,;.<>\\[\\]|?$0])", "variable"),
        tok("@_|%ENV|@ARGV|%INC|@INC", "variable"),
    };
    // Strings expand only $ and @, so the percent sign in 50%off is text here, unlike in the
    // variables group. A name may bring one subscript with it: $row->{id} is a single token, but
    // in $h{a}{b} the {b} is left as string text.
    repo["interpolated"] = {
        tok("\\$\\{[^}\\n]*\\}", "variable"),
        tok("[$@][A-Za-z_]\\w*(?:::\\w+)*(?:->)?(?:\\[[^\\]\\n]*\\]|\\{[^}\\n]*\\})?", "variable"),
        tok("\\$(?:[0-9]+|[_&!@])", "variable"),
    };
    // The begin patterns run to the end of the line, so the body rules start on the following
    // line. Only the form with single quotes treats its body as plain text; a bare or
    // double-quoted word allows escapes and variables. In the second body the text rule stops at
    // \, $ and @, and a lone $ or @ falls to its last alternative.
    repo["heredocs"] = {
        reg("(<<~?)'([A-Za-z_]\\w*)'.*$", "^[ \\t]*\\2$",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {2, "meta"}},
             .rules = {tok("[^\\n]+", "string")},
             .endUsesBegin = true}),
        reg("(<<~?)\"?([A-Za-z_]\\w*)\"?.*$", "^[ \\t]*\\2$",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {2, "meta"}},
             .rules = {tok("\\\\[\\s\\S]", "string.escape"), inc("interpolated"),
                       tok("[^\\n\\\\$@]+|[$@]", "string")},
             .endUsesBegin = true}),
    };
    // In "qw|q" the longer name comes first because alternation takes the first branch that fits.
    // The two-part operators need two rules: with braces the opener and closer differ, while
    // s/a/b/g repeats one delimiter, which \1 enforces. The lookbehind rejects a sigil or arrow in
    // front, so the y in $y/2/3 is a variable name and not a transliteration.
    repo["quoteLike"] = {
        quoteLike("qq|qx", "string", true),
        quoteLike("qw|q", "string", false),
        quoteLike("qr|m", "regexp", true, "[msixpodualngc]*"),
        tok("(?<![\\w$@%&>-])(?:s|tr|y)\\s*\\{(?:[^{}\\\\]|\\\\.)*\\}\\s*\\{(?:[^{}\\\\]|\\\\.)*\\}"
            "[msixpodualngcer]*",
            "regexp"),
        tok("(?<![\\w$@%&>-])(?:s|tr|y)([/"
            "|!#,])(?:[^\\\\\\n]|\\\\.)*?\\1(?:[^\\\\\\n]|\\\\.)*?\\1[msixpodualngcer]*",
            "regexp"),
    };
    // A bare slash starts a regexp only after =~ or !~, an opening bracket, a separator, line
    // start or a word such as split or grep. In $total / $count none of these precedes it, so it
    // stays an operator. Documentation blocks run from a line starting with = and a word to the
    // =cut line, and __END__ or __DATA__ turns the remainder of the text into a comment.
    return grammar(
        "perl",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            reg("^=[A-Za-z]\\w*", "^=cut\\b.*$", {.scope = "comment.doc"}),
            reg("^__(?:END|DATA)__$", "(?![\\s\\S])", {.scope = "comment"}),
            inc("heredocs"),
            inc("variables"),
            lineComment("#"),
            inc("quoteLike"),
            str("\"", {.escape = "\\", .multiline = true, .rules = {inc("interpolated")}}),
            str("'", {.multiline = true, .rules = {tok("\\\\['\\\\]", "string.escape")}}),
            str("`", {.escape = "\\", .multiline = true, .rules = {inc("interpolated")}}),
            tok("(?:(?<=[=!]~\\s*)|(?<=(?:^|[(\\[{,;])\\s*)|(?<=\\b(?:split|grep|if|unless|and|or|"
                "return)\\s*\\(?\\s*))"
                "/(?:[^/\\\\\\n]|\\\\.)+/[msixpodualngc]*",
                "regexp"),
            numbers({.hex = true, .bin = true, .oct = true, .separator = "_"}),
            tok("(?<=\\bsub\\s+)[A-Za-z_]\\w*", "function"),
            keywords(
                {{"keyword",
                  "my our local state sub package use no require if elsif else unless while until "
                  "for foreach do last next redo return and or not xor eq ne lt gt le ge cmp "
                  "BEGIN END INIT CHECK  AUTOLOAD DESTROY given when default continue "
                  "goto eval wantarray __PACKAGE__ __FILE__ __LINE__  "},
                 {"literal", "undef"},
                 {"variable.language", "STDIN STDOUT STDERR ARGV DATA"},
                 {"function",
                  "print printf say push pop shift unshift splice split join keys values each "
                  "exists delete defined scalar ref bless die warn open close binmode chomp chop "
                  "chdir mkdir rmdir unlink length substr index rindex sprintf lc uc lcfirst "
                  "ucfirst sort reverse map grep"}},
                {{"[A-Za-z_]\\w*(?=\\s*\\()", "function"},
                 {"[A-Za-z_]\\w*(?=\\s*=>)", "property"},
                 {"_*[A-Z]\\w*(?:::\\w+)+", "type"},
                 {"[a-z_]\\w*(?=\\s+[$@%\"'])", "function"}}),
            operators("+-*/%=<>!&|^~?:.\\"),
        },
        repo);
  }();
  return g;
}

const GrammarPtr& phpGrammar() {
  // htmlGrammar() is called while this static is being initialised. It must not call phpGrammar()
  // during its own construction, because re-entering a function whose static is still initialising
  // is undefined behaviour.
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // A line comment stops before ?>, since PHP leaves code mode there even inside a comment: in
    // "// done ?><b>" only "// done " is comment. The (?!\[) guard leaves #[ to the attribute rule
    // below it. Member names after -> get no scope, so $x->list is not read as the keyword list.
    // The same rule leaves out ::, which lets class in Foo::class still reach the keywords.
    repo["code"] = {
        blockComment("/**", "*/", {.scope = "comment.doc"}),
        blockComment("/*", "*/"),
        tok("(?://|#(?!\\[)).*?(?=\\?>|$)", "comment"),
        reg("#\\[", "\\]", {.scope = "meta", .rules = {inc("brackets")}}),
        inc("heredocs"),
        inc("strings"),
        tok("\\$this\\b", "variable.language"),
        tok("\\$+[A-Za-z_]\\w*", "variable"),
        numbers({.hex = true, .bin = true, .oct = true, .separator = "_"}),
        tok("(?<=->|::|\\?->)[A-Za-z_]\\w*(?=\\s*\\()", "function"),
        tok("(?<=->|\\?->)[A-Za-z_]\\w*"),
        keywords(
            {{"keyword",
              "abstract and as break callable case catch class clone const continue declare "
              "default do echo else elseif empty enddeclare endfor endforeach endif endswitch "
              "endwhile enum extends final finally fn for foreach function global goto if "
              "implements include include_once instanceof insteadof interface isset list match "
              "namespace new or print private protected public readonly require require_once "
              "return static switch throw trait try unset use var while xor yield from exit die "
              "eval __halt_compiler"},
             {"literal",
              "true false null TRUE FALSE NULL PHP_EOL PHP_VERSION PHP_INT_MAX PHP_INT_MIN "
              "E_ALL E_ERROR E_WARNING __CLASS__ __DIR__ __FILE__ __FUNCTION__ __LINE__ "
              "__METHOD__"},
             {"variable.language", "self parent"},
             {"type.builtin", "int float bool string array object mixed void never"}},
            {kTypeFallback, kCallFallback}),
        operators("+-*/%=<>!&|^~?:.@\\"),
    };
    // Pairs inner brackets inside an attribute, so in #[A([1, 2])] the first ] closes the array
    // and not the attribute. The groups refer to each other by name, which is what lets code
    // contain brackets and brackets contain code.
    repo["brackets"] = {nest("\\[", "\\]", {inc("code")})};
    repo["strings"] = {
        str("'", {.multiline = true, .rules = {tok("\\\\['\\\\]", "string.escape")}}),
        str("\"", {.escape = "\\", .multiline = true, .rules = {inc("interpolated")}}),
        str("`", {.escape = "\\", .multiline = true, .rules = {inc("interpolated")}}),
    };
    // A brace opens code only when $ follows at once, so "{ $x }" keeps its braces as text. The
    // short form takes a single property or subscript, as PHP does: in "$a->b->c" the variable is
    // $a->b and ->c remains text. Longer expressions need the brace form, whose body is the full
    // code group.
    repo["interpolated"] = {
        reg("\\{(?=\\$)", "\\}", {.scope = "interpolation", .rules = {inc("code")}}),
        tok("\\$\\{[^}\\n]*\\}", "variable"),
        tok("\\$[A-Za-z_]\\w*(?:->[A-Za-z_]\\w*|\\[[^\\]\\n]*\\])?", "variable"),
    };
    // The end pattern closes with \b rather than $, because the closing word may be followed by
    // more code, as in EOT; or EOT). The start, in contrast, must be the last thing on its line. A
    // word in single quotes gives a body without escapes or variables.
    repo["heredocs"] = {
        reg("(<<<)[ \\t]*'([A-Za-z_]\\w*)'$", "^[ \\t]*\\2\\b",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {2, "meta"}},
             .rules = {tok("[^\\n]+", "string")},
             .endUsesBegin = true}),
        reg("(<<<)[ \\t]*\"?([A-Za-z_]\\w*)\"?$", "^[ \\t]*\\2\\b",
            {.endScope = "meta",
             .beginCaptures = {{1, "operator"}, {2, "meta"}},
             .rules = {tok("\\\\[\\s\\S]", "string.escape"), inc("interpolated"),
                       tok("[^\\n\\\\${]+|[${]", "string")},
             .endUsesBegin = true}),
    };
    // Accepts <?php, <?= and a bare <?. It is shared so that the place where html ends and the
    // place where an open tag is recognised in code cannot drift apart.
    const std::string openTag = "<\\?(?:php\\b|=)?";
    // Traced for "<p>Hi <?= $x ?></p>": the first html rule begins with a pure lookahead, so it
    // consumes nothing and <p> is still read as html. It ends at <?=, then " $x " is read by the
    // code group, and ?> opens a second html region that runs to the end of the text. A text
    // without leading markup goes straight to the code group, so a snippet needs no open tag.
    return grammar("php",
                   {
                       tok("(?<![\\s\\S])#!.*$", "meta"),
                       // A text that starts with markup is html up to the first open tag.
                       reg("(?<![\\s\\S])(?=\\s*<(?!\\?))", "(" + openTag + ")|(?![\\s\\S])",
                           {.endScope = "meta", .grammar = htmlGrammar()}),
                       reg("\\?>", "(" + openTag + ")|(?![\\s\\S])",
                           {.beginScope = "meta", .endScope = "meta", .grammar = htmlGrammar()}),
                       tok(openTag, "meta"),
                       inc("code"),
                   },
                   repo);
  }();
  return g;
}

// Long brackets carry a level, the number of = signs, which the end pattern repeats: [==[ closes
// only at ]==], and a ]] inside is content. The long comment precedes the line comment because
// both match at --.
const GrammarPtr& luaGrammar() {
  // The escape alternatives go from long to short. The last takes any one character, so were it
  // first, \065 would split into \0 and the text 65. Calls are recognised before (, { and quotes,
  // since Lua allows f{...} and f"..." without parentheses. The scopeless rule after a dot keeps a
  // field such as t.next from being coloured as the builtin next.
  static const GrammarPtr g = grammar(
      "lua",
      {
          tok("(?<![\\s\\S])#!.*$", "meta"),
          reg("--\\[(=*)\\[", "\\]\\1\\]", {.scope = "comment", .endUsesBegin = true}),
          lineComment("--"),
          reg("\\[(=*)\\[", "\\]\\1\\]", {.scope = "string", .endUsesBegin = true}),
          str("\"",
              {.rules = {tok("\\\\(?:z\\s*|x[0-9a-fA-F]{2}|u\\{[0-9a-fA-F]+\\}|\\d{1,3}|[\\s\\S])",
                             "string.escape")}}),
          str("'",
              {.rules = {tok("\\\\(?:z\\s*|x[0-9a-fA-F]{2}|u\\{[0-9a-fA-F]+\\}|\\d{1,3}|[\\s\\S])",
                             "string.escape")}}),
          numbers({.hex = true}),
          tok("<(?:const|close)>", "meta"),
          tok("(?<=[.:])[A-Za-z_]\\w*(?=\\s*[({\"'])", "function"),
          tok("(?<=\\.)[A-Za-z_]\\w*"),
          keywords({{"keyword",
                     "and break do else elseif end for function goto if in local not or repeat "
                     "return then until while"},
                    {"literal", "true false nil"},
                    {"variable.language", "self _G _ENV _VERSION"},
                    {"type.builtin", "string table math io os coroutine utf8 debug package"},
                    {"function",
                     "assert collectgarbage dofile error getmetatable ipairs load loadfile next "
                     "pairs pcall print rawequal rawget rawlen rawset require select setmetatable "
                     "tonumber tostring type xpcall unpack warn"}},
                   {kCallFallback, {"[A-Za-z_]\\w*(?=\\s*[{\"'])", "function"}}),
          tok("::[A-Za-z_]\\w*::", "meta"),
          tok("\\.\\.\\.?|::", "operator"),
          operators("+-*/%^#&~|<>="),
      });
  return g;
}

const GrammarPtr& rGrammar() {
  static const GrammarPtr g = [] {
    // R's raw strings come in two quote styles and three bracket pairs, and a closer depends on
    // its opener, so the loops generate one rule for each of the six combinations.
    RuleList raw;
    for (const char* q : {"\"", "'"}) {
      for (auto [open, close] :
           {std::pair{"\\(", "\\)"}, std::pair{"\\[", "\\]"}, std::pair{"\\{", "\\}"}}) {
        // Group 1 holds the dashes, and the end repeats them between bracket and quote. For
        // r"-(a)"b)-" the begin captures one dash, so the inner )" does not close the string and
        // )-" does. The std::string wrappers are needed because two const char pointers cannot be
        // joined with +.
        raw.push_back(reg(std::string("[rR]") + q + "(-*)" + open, std::string(close) + "\\1" + q,
                          {.scope = "string", .endUsesBegin = true}));
      }
    }
    // Lines starting with #' are tried before plain # so that they become documentation. Names in
    // backticks are consumed without a scope, which keeps `if` from being a keyword. The word
    // pattern includes dots, so data.frame is matched whole and the tail of is.function is not
    // taken for the keyword. A backslash before ( is the short form of function and is scoped as a
    // keyword.
    return grammar(
        "r",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            lineComment("#'", "comment.doc"),
            lineComment("#"),
            inc("raw"),
            str("\"", {.escape = "\\", .multiline = true}),
            str("'", {.escape = "\\", .multiline = true}),
            tok("`[^`\\n]+`"),
            numbers({.hex = true, .suffix = "[Li]?"}),
            tok("\\\\(?=\\s*\\()", "keyword"),
            tok("%[^%\\n]*%", "operator"),
            keywords({{"keyword", "if else repeat while function for in next break return switch"},
                      {"literal",
                       "TRUE FALSE NULL NA NA_integer_ NA_real_ NA_character_ NA_complex_ Inf NaN "
                       "T F"},
                      {"function",
                       "c list library require print cat paste paste0 length names data.frame "
                       "matrix vector sum mean  lapply sapply "}},
                     {{"[A-Za-z.][\\w.]*(?=\\s*\\()", "function"}}, "(?<![\\w.])[A-Za-z.][\\w.]*"),
            operators("+-*/^=<>!&|~$@:?\\"),
        },
        {{"raw", raw}});
  }();
  return g;
}

const GrammarPtr& juliaGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // The parens group gives each inner ( its own closer, so in "$(f(x))" the first ) ends the
    // call and the second the interpolation.
    repo["interpolated"] = {interp("$(", ")", {inc("parens"), inc("$self")}),
                            tok("\\$[A-Za-z_]\\w*", "interpolation")};
    repo["parens"] = {nest("\\(", "\\)", {inc("$self")})};
    return grammar(
        "julia",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            blockComment("#=", "=#", {.nested = true}),
            lineComment("#"),
            str("\"\"\"", {.escape = "\\", .multiline = true, .rules = {inc("interpolated")}}),
            str("\"", {.prefix = "(?<![\\w.])(?:raw|b)",
                       .multiline = true,
                       .rules = {tok("\\\\[\"\\\\]", "string.escape")}}),
            str("\"", {.prefix = "(?<![\\w.])r",
                       .multiline = true,
                       .rules = {tok("\\\\[\"\\\\]", "string.escape")},
                       .scope = "regexp"}),
            str("\"", {.escape = "\\", .multiline = true, .rules = {inc("interpolated")}}),
            str("`", {.escape = "\\", .multiline = true, .rules = {inc("interpolated")}}),
            tok("'(?:[^'\\\\\\n]|\\\\(?:u[0-9a-fA-F]{1,4}|x[0-9a-fA-F]{2}|.))'", "string"),
            annotation(),
            tok("(?<=[\\s(\\[{,]|^):[A-Za-z_]\\w*", "literal.symbol"),
            numbers({.hex = true, .bin = true, .oct = true, .separator = "_", .suffix = "(?:im)?"}),
            tok("(?<=(?:::|<:|>:)\\s*)[A-Za-z_][\\w.]*", "type"),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords(
                {{"keyword",
                  "baremodule begin break catch const continue do else elseif end export finally "
                  "for function global if import let local macro module quote return struct try "
                  "using while where mutable abstract primitive type in isa outer public"},
                 {"literal", "true false nothing missing NaN Inf pi im undef Inf32"},
                 {"type.builtin",
                  "Any Union Nothing Missing Bool Int Int8 Int16 Int32 Int64 Int128 UInt UInt8 "
                  "UInt16 UInt32 UInt64 UInt128 Float16 Float32 Float64 BigInt BigFloat "
                  "Rational Complex Number Real Integer AbstractFloat Signed Unsigned Char "
                  "String AbstractString Symbol Array Vector Matrix AbstractArray "
                  "AbstractVector AbstractMatrix Dict Set Tuple NamedTuple Function Type "
                  "DataType Module Expr IO   "}},
                {kTypeFallback, {"[A-Za-z_]\\w*!?(?=\\s*\\()", "function"}},
                "(?<![\\w$])[A-Za-z_]\\w*!?"),
            operators("+-*/\\^%=<>!&|~?:$÷"),
        },
        repo);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
