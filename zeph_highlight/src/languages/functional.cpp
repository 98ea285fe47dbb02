// Elixir, Erlang, Haskell, OCaml, F# and Clojure.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

// The lookbehind of the first rule allows no character before it, so "#!" is special at the very
// start of the text and a comment elsewhere. A symbol may not follow a colon, which keeps the type
// in "x ::t" from being one, and a key such as "name:" needs white space after it. The name after
// def or defmacro is picked out before the keyword table. The word pattern takes a trailing ? or
// !, so valid? is one word.
const GrammarPtr& elixirGrammar() {
  static const GrammarPtr g = [] {
    // Builds the four quoted forms, which differ just in their quote. The triple ones are listed
    // first, or """ would be read as an empty string and a new opening quote. The code in #{} uses
    // the whole grammar again.
    auto interpolated = [](const char* q) {
      return str(q,
                 {.escape = "\\", .multiline = true, .rules = {interp("#{", "}", {inc("$self")})}});
    };
    return grammar(
        "elixir",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            lineComment("#"),
            interpolated("\"\"\""),
            interpolated("'''"),
            interpolated("\""),
            interpolated("'"),
            std::make_shared<ElixirSigils>(),
            tok("(?<!:):(?:[A-Za-z_]\\w*[?!]?|\"(?:[^\"\\\\\\n]|\\\\.)*\"|[+\\-*/<>=!&|^~.]+)",
                "literal.symbol"),
            tok("(?<![\\w:])[A-Za-z_]\\w*[?!]?:(?=\\s)", "literal.symbol"),
            tok("\"(?:[^\"\\\\\\n]|\\\\.)*\":(?=\\s)", "literal.symbol"),
            tok("(?<![\\w])\\?(?:\\\\.|[^\\s\\\\])", "string"),
            annotation(),
            numbers({.hex = true, .bin = true, .oct = true, .separator = "_"}),
            tok("(?<=\\b(?:def|defp|defmacro|defmacrop)\\s+)[A-Za-z_]\\w*[?!]?", "function"),
            tok("(?<=\\.)[A-Za-z_]\\w*[?!]?"),
            keywords(
                {{"keyword",
                  "def defp defmacro defmacrop defmodule defprotocol defimpl defstruct "
                  "defexception defdelegate defguard defguardp defoverridable do end fn case "
                  "cond with if unless else after catch rescue try receive raise reraise throw "
                  "quote unquote unquote_splicing import require alias use when and or not in "
                  "for"},
                 {"literal", "true false nil"},
                 {"variable.language", "__MODULE__ __DIR__ __ENV__ __CALLER__ __STACKTRACE__"}},
                {{"[a-z_]\\w*[?!]?(?=\\s*\\()", "function"},
                 {"[A-Z]\\w*(?:\\.[A-Z]\\w*)*", "type"},
                 {"[a-z_]\\w*[?!]?(?=\\s+[\"'\\[:\\w])", "function"}},
                "(?<![\\w@])[A-Za-z_]\\w*[?!]?"),
            tok("\\|>|<>|->|<-|=>|\\\\\\\\|\\.\\.|::", "operator"),
            operators("+-*/=<>!&|^~\\\\%"),
        });
  }();
  return g;
}

// A character such as $" is taken as a unit, so its quote does not open a string. Based numbers
// precede numbers(): if 16 were taken alone from 16#ff, the rest would look like the record name
// #ff. In strings the format rule takes a width and a precision, so ~2.10f is one escape made of
// ~, 2, .10 and f. Names outside the table are functions when lower-case and called, and variables
// when they start with a capital or an underscore.
const GrammarPtr& erlangGrammar() {
  static const GrammarPtr g = grammar(
      "erlang",
      {
          lineComment("%"),
          tok("^-[a-z_]\\w*", "meta"),
          tok("\\?\\??[A-Za-z_]\\w*", "meta"),
          tok("\\$(?:\\\\(?:x\\{[0-9a-fA-F]+\\}|\\^.|.)|[^\\\\\\s]|\\s)", "string"),
          str("\"\"\"", {.multiline = true}),
          str("\"", {.escape = "\\",
                     .multiline = true,
                     .rules = {tok("~(?:\\d+|\\*)?(?:\\.(?:\\d+|\\*))?[cfegswpWPBXx#bi+n~]",
                                   "string.escape")}}),
          str("'", {.escape = "\\", .scope = "literal"}),
          tok("#[a-z_]\\w*", "type"),
          tok("(?<![\\w.])\\d+#[0-9a-zA-Z]+", "number"),
          numbers({.separator = "_"}),
          keywords({{"keyword",
                     "after and andalso band begin bnot bor bsl bsr bxor case catch cond div end "
                     "fun if let not of or orelse receive rem try when xor maybe else"},
                    {"literal", "true false undefined ok error"}},
                   {{"[a-z]\\w*(?=\\s*\\()", "function"}, {"(?:_|[A-Z])\\w*", "variable"}},
                   "(?<![\\w@])[A-Za-z_]\\w*"),
          operators("+-*/=<>!|:?"),
      });
  return g;
}

const GrammarPtr& haskellGrammar() {
  static const GrammarPtr g = grammar(
      "haskell",
      {
          reg("\\{-#", "#-\\}", {.scope = "meta"}),
          blockComment("{-", "-}", {.nested = true}),
          tok("--+(?![!#$%&*+./<=>?@\\\\^|~:]).*$", "comment"),
          str("\"", {.escape = "\\"}),
          tok("'(?:[^'\\\\\\n]|\\\\(?:[0-9]+|x[0-9a-fA-F]+|[A-Z]{2,3}|\\^.|.))'", "string"),
          numbers({.hex = true, .bin = true, .oct = true, .separator = "_"}),
          keywords({{"keyword",
                     "case class data default deriving do else family forall foreign if import "
                     "in infix infixl infixr instance let  module newtype of  qualified "
                     " then type where as hiding pattern"},
                    {"literal", "True False Nothing Just Left Right LT GT"},
                    {"type.builtin",
                     "Int Integer Float Double Char String Bool Maybe Either IO Ordering Word "
                     "Rational"}},
                   {kTypeFallback, {"[a-z_][\\w']*(?=\\s*::)", "function"}},
                   "(?<![\\w'])[A-Za-z_][\\w']*"),
          operators("!#$%&*+./<=>?@\\^|~:-"),
      });
  return g;
}

// Doc comments stand before plain ones because (** also starts with (*. A quoted string captures
// its identifier, so {sql| is closed by |sql} and {| by |}. Characters precede type variables: the
// latter pattern accepts quote marks and would take the whole of 'a', where it is meant to see 'a
// alone. An attribute closes at its own bracket, since the nested region pairs inner ones: in [@x
// [1; 2]] the first ] ends the list.
const GrammarPtr& ocamlGrammar() {
  static const GrammarPtr g = grammar(
      "ocaml",
      {
          blockComment("(**", "*)", {.nested = true, .scope = "comment.doc"}),
          blockComment("(*", "*)", {.nested = true}),
          reg("\\{([a-z_]*)\\|", "\\|\\1\\}", {.scope = "string", .endUsesBegin = true}),
          str("\"", {.escape = "\\", .multiline = true}),
          tok("'(?:[^'\\\\\\n]|\\\\(?:[0-9]{3}|x[0-9a-fA-F]{2}|o[0-7]{3}|.))'", "string"),
          tok("'[a-z_][\\w']*", "type"),
          reg("\\[@{1,3}", "\\]",
              {.beginScope = "meta", .endScope = "meta", .rules = {inc("attributeBrackets")}}),
          numbers({.hex = true, .bin = true, .oct = true, .separator = "_", .suffix = "[lLn]?"}),
          tok("(?<=\\.)[a-z_][\\w']*"),
          keywords(
              {{"keyword",
                "and as assert asr begin class constraint do done downto else end exception "
                "external for fun function functor if in include inherit initializer land lazy "
                "let lor lsl lsr lxor match method mod module mutable new nonrec object of open "
                "or private rec sig struct then to try type val virtual when while with "
                "effect"},
               {"literal", "true false"},
               {"type.builtin",
                "int float char string bool unit list array option ref exn bytes int32 int64 "
                "nativeint format lazy_t result seq"}},
              {kTypeFallback}, "(?<![\\w'])[A-Za-z_][\\w']*"),
          operators("!$%&*+-./:<=>?@^|~"),
      },
      {{"attributeBrackets", {nest("\\[", "\\]")}}});
  return g;
}

// The word pattern allows a final "!", which lets the table hold let! and return! beside let and
// return. The type fallback comes before the call, so Foo(1) is a type here and f(1) a function.
// Characters precede type parameters, and a byte suffix is part of the character, as in 'a'B.
// Strings with three quotes are given no escape, so a backslash in them is plain.
const GrammarPtr& fsharpGrammar() {
  static const GrammarPtr g = [] {
    // Gives a fresh list to each of the three interpolated string forms. Doubled braces come first
    // so that {{ does not open code.
    auto interpolation = [] {
      return RuleList{tok("\\{\\{|\\}\\}", "string.escape"), interp("{", "}", {inc("$self")})};
    };
    return grammar(
        "fsharp",
        {
            tok("^[ \\t]*#(?:if|else|endif|elif|light|nowarn|r|load|I|time|help|quit|line)\\b.*$",
                "meta"),
            blockComment("(*", "*)", {.nested = true}),
            lineComment("///", "comment.doc"),
            lineComment("//"),
            reg("\\[<", ">\\]", {.scope = "meta"}),
            str("\"\"\"", {.prefix = "\\$", .multiline = true, .rules = interpolation()}),
            str("\"\"\"", {.multiline = true}),
            str("\"", {.prefix = "(?:\\$@|@\\$)",
                       .doubled = true,
                       .multiline = true,
                       .rules = interpolation()}),
            str("\"", {.prefix = "@", .doubled = true, .multiline = true}),
            str("\"",
                {.prefix = "\\$", .escape = "\\", .multiline = true, .rules = interpolation()}),
            str("\"", {.escape = "\\", .multiline = true}),
            tok("'(?:[^'\\\\\\n]|\\\\(?:u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[0-9]{3}|.))'B?", "string"),
            tok("'[A-Za-z_]\\w*(?!')", "type"),
            numbers({.hex = true,
                     .bin = true,
                     .oct = true,
                     .separator = "_",
                     .suffix = "(?:uy|UL|[uU][ylsLn]?|[ylsLn]|[fFmMIN])?"}),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords(
                {{"keyword",
                  "abstract and as assert begin class default delegate do done downcast "
                  "downto elif else end exception extern finally fixed for fun function global "
                  "if in inherit inline interface internal lazy let match member module mutable "
                  "namespace new not of open or override private public rec return select "
                  "static struct then to try type upcast use val void when while with yield "
                  "const let! use! do! yield! return! match! and! async task"},
                 {"literal", "true false null None Some"},
                 {"variable.language", "this base __SOURCE_DIRECTORY__"},
                 {"type.builtin",
                  "bool byte sbyte int16 uint16 int uint int32 uint32 int64 uint64 nativeint "
                  "unativeint char string decimal float float32 single double unit obj exn "
                  "bigint list array option voption seq Map Set Result Async ResizeArray"}},
                {kTypeFallback, kCallFallback}, "(?<![\\w'])[A-Za-z_][\\w']*!?"),
            operators("!%&*+-./<=>?@^|~:"),
        });
  }();
  return g;
}

// Symbols may hold signs such as - and >, so the word pattern accepts them and ->> can stand in
// the keyword table like any name; its lookbehind keeps a word from starting in the middle of a
// symbol. Named characters come before the single one, or \newline would be read as \n followed by
// "ewline". A ratio precedes numbers(), so 1/2 is one number. A symbol outside the table is a
// function when it directly follows "(", as foo-bar does in (foo-bar x). The regexp rule needs its
// "#" prefix and stands before the plain string.
const GrammarPtr& clojureGrammar() {
  static const GrammarPtr g = grammar(
      "clojure",
      {
          lineComment(";"),
          str("\"", {.prefix = "#", .escape = "\\", .multiline = true, .scope = "regexp"}),
          str("\"", {.escape = "\\", .multiline = true}),
          tok("\\\\(?:newline|space|tab|formfeed|backspace|return|u[0-9a-fA-F]{4}|o[0-7]{1,3}|.)",
              "string"),
          tok("::?[\\w.*+!?<>=/$%&|-]+", "literal"),
          tok("(?<![\\w.])[+-]?\\d+/\\d+(?![\\w.])", "number"),
          numbers({.hex = true, .suffix = "[NM]?"}),
          tok("(?<=\\()\\.[A-Za-z_][\\w-]*", "function"),
          tok("#[{(_'\"?=:]|#\\^|\\^|['`~@]|~@", "operator"),
          keywords({{"keyword",
                     "def defn defn- defmacro defmulti defmethod defprotocol defrecord deftype "
                     "defonce definterface defstruct ns fn let letfn loop recur if if-not if-let "
                     "if-some when when-not when-let when-some when-first cond condp case do doto "
                     "quote var throw try catch finally monitor-enter monitor-exit new set! import "
                     "require use refer in-ns binding locking for doseq dotimes while and or not "
                     "-> ->> as-> some-> some->> cond-> cond->> declare delay future lazy-seq "
                     "reify proxy extend-type extend-protocol assert"},
                    {"literal", "nil true false"}},
                   {{"(?<=\\()[\\w.*+!?<>=/$%&|-]+", "function"}, {"[A-Z][\\w.]*", "type"}},
                   "(?<![\\w.*+!?<>=/$%&|:#-])[A-Za-z*+!?<>=_-][\\w.*+!?<>=/$%&|-]*"),
      });
  return g;
}

// Labels are taken with their colon before the keyword table, so "loop:" is a label although loop
// is also an instruction. The number pattern tries the bases in turn and allows no word character
// after the match: 10h ends in h and is hexadecimal, 101b lacks the h and is taken as binary, 17q
// as octal, and 1e5 reaches the decimal form. Its hexadecimal digits are spelled in lower case.
// Backquoted strings are given an escape; the other two kinds are not. Numbered registers such as
// xmm0 and r8d come from a fallback pattern instead of the table.
const GrammarPtr& nasmGrammar() {
  static const GrammarPtr g = grammar(
      "nasm",
      {
          lineComment(";"),
          preprocessor("%"),
          str("\""),
          str("'"),
          str("`", {.escape = "\\"}),
          tok("^[ \\t]*\\.?[A-Za-z_$?@][\\w$?@.#~]*:", "function"),
          tok("(?<![\\w$.])(?:0[xh][0-9a-f_]+|\\$[0-9][0-9a-f_]*|[0-9][0-9a-f_]*h|0[by][01_]+|"
              "[01][01_]*[by]|0[oq][0-7_]+|[0-7][0-7_]*[oq]|(?:\\d[\\d_]*(?:\\.[\\d_]*)?|\\.\\d["
              "\\d_]*)"
              "(?:e[+-]?\\d+)?)(?![\\w$])",
              "number"),
          keywords(
              {{"keyword",
                "section segment global extern common bits use16 use32 use64 default cpu float "
                "org align alignb struc endstruc istruc iend at times equ db dw dd dq dt do dy "
                "dz resb resw resd resq rest reso resy resz incbin absolute    "},
               {"type.builtin",
                "byte word dword qword tword oword yword zword short near far strict nosplit "
                "to seg  "},
               {"variable",
                "rax rbx rcx rdx rsi rdi rbp rsp r8 r9 r10 r11 r12 r13 r14 r15 eax ebx ecx edx "
                "esi edi ebp esp ax bx cx dx si di bp sp al bl cl dl ah bh ch dh    "
                " cs ds es fs gs ss  eip"},
               {"function",
                "mov movzx movsx movsxd lea push pop xchg cmpxchg add adc sub sbb imul mul idiv "
                "div inc dec neg cmp test and or xor not shl shr sal sar rol ror rcl rcr jmp je "
                "jne jz jnz jg jge jl jle ja jae jb jbe jc jnc jo jno js jns jp jnp call ret "
                "iret int syscall sysenter sysret leave enter nop hlt cli sti cld std loop "
                "loope loopne rep repe repne movsb movsw movsd movsq stosb stosw stosd stosq "
                "lodsb lodsw lodsd scasb cmpsb cmove cmovne cmovg cmovl sete setne setg setl "
                "cbw cwd cdq cqo bswap bt bts btr bsf bsr popcnt lzcnt tzcnt cpuid rdtsc "
                "            "
                "  sqrtss       "}},
              {{"(?:[xyz]mm\\d{1,2}|k[0-7]|st\\d|[cd]r\\d+|r\\d{1,2}[dwb])(?![\\w])", "variable"},
               {"[A-Za-z_]\\w*(?=\\s*\\()", "function"}},
              "(?<![\\w$.@?])[A-Za-z_.?][\\w$?@.]*"),
          operators("+-*/%<>=&|^~!"),
      });
  return g;
}

}  // namespace zeph::highlight::lang
