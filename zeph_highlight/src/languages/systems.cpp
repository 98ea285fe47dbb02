// Go, Rust, Swift and Zig.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {
// Swift and Zig pass this set to operators(). Go and Rust write out their own: Go's leaves out the
// question mark, Rust's adds the at sign.
const char* const kOperatorChars = "+-*/%=<>!&|^~?:";
}

// The grammar is a function-local static, built on the first call and kept until the program ends,
// so later calls return a reference to the same pointer. C++ runs that initialisation once even
// when threads race for it. The other grammar functions here rely on this too.
const GrammarPtr& goGrammar() {
  // The backquoted string gets no escape character, because a backslash is ordinary text in a Go
  // raw string, and it may span lines. The rune pattern takes one character or one whole escape
  // between quotes, so '\x41' and '\377' each match as one token. A name before a bracket pair is
  // judged by what follows the pair: Map[int]( is a function, Pair[int]{ a type. That lookahead
  // admits no inner brackets, so Map[[]int]( does not match it.
  static const GrammarPtr g = grammar(
      "go",
      {
          blockComment("/*", "*/"),
          lineComment("//"),
          str("\"", {.escape = "\\"}),
          str("`", {.multiline = true}),
          tok("'(?:[^'\\\\\\n]|\\\\(?:x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[0-7]{3}|.))"
              "'",
              "string"),
          numbers({.hex = true, .bin = true, .oct = true, .separator = "_", .suffix = "i?"}),
          tok(kMemberCall, "function"),
          tok(kMember),
          keywords(
              {{"keyword",
                "break case chan const continue default defer else fallthrough for func go goto "
                "if import interface map package range return select struct switch type var"},
               {"literal", "true false nil iota"},
               {"type.builtin",
                "bool byte complex64 complex128 error float32 float64 int int8 int16 int32 int64 "
                "rune string uint uint8 uint16 uint32 uint64 uintptr any comparable"},
               {"function",
                "append cap clear close complex copy delete imag len make max min new panic print "
                "println real recover"}},
              {{"(?<=\\btype\\s+)[A-Za-z_]\\w*", "type"},
               {"[A-Za-z_]\\w*(?=\\[[^\\[\\]\\n]*\\]\\s*\\()", "function"},
               kCallFallback,
               {"[A-Za-z_]\\w*(?=\\[[^\\[\\]\\n]*\\]\\s*\\{)", "type"}}),
          operators("+-*/%=<>!&|^~:"),
      });
  return g;
}

const GrammarPtr& rustGrammar() {
  // The rule lists have to be filled before grammar() receives them, so a lambda that is called at
  // once does both steps inside the single static initialisation.
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // Rules for the inside of an attribute, pulled in below by inc("attribute"). They give strings
    // and inner bracket pairs rules of their own, so that the closing bracket in #[doc = "a]b"]
    // that belongs to the string does not end the attribute.
    repo["attribute"] = {str("\"", {.escape = "\\"}),
                         nest("\\[", "\\]", {str("\"", {.escape = "\\"})})};
    // Doc comment openers stand before the plain ones, whose patterns match the same text. A raw
    // string captures its hashes and repeats them in the end pattern, so r##"a"# b"## ends at the
    // last quote, not at the one with a single hash. The lookbehind before b, c and r keeps the
    // last letter of an identifier from being read as a string prefix. A lifetime such as 'a must
    // not be followed by a quote, which leaves 'a' to the character rule.
    return grammar(
        "rust",
        {
            lineComment("//!", "comment.doc"),
            lineComment("///", "comment.doc"),
            lineComment("//"),
            blockComment("/**", "*/", {.nested = true, .scope = "comment.doc"}),
            blockComment("/*", "*/", {.nested = true}),
            reg("#!?\\[", "\\]", {.scope = "meta", .rules = {inc("attribute")}}),
            reg("(?<![\\w$])[bc]?r(#*)\"", "\"\\1", {.scope = "string", .endUsesBegin = true}),
            str("\"", {.prefix = "(?<![\\w$])[bc]?",
                       .multiline = true,
                       .rules = {tok("\\\\(?:x[0-9a-fA-F]{2}|u\\{[0-9a-fA-F_]{1,6}\\}|[\\s\\S])",
                                     "string.escape")}}),
            tok("b?'(?:[^'\\\\\\n]|\\\\(?:x[0-9a-fA-F]{2}|u\\{[0-9a-fA-F_]{1,6}\\}|.))'", "string"),
            tok("'[A-Za-z_]\\w*(?!')", "variable"),
            numbers({.hex = true,
                     .bin = true,
                     .oct = true,
                     .separator = "_",
                     .suffix = "(?:_?(?:[iu](?:8|16|32|64|128|size)|f32|f64))?"}),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords(
                {{"keyword",
                  "as async await break const continue crate dyn else enum extern fn for if impl "
                  "in let loop match mod move mut pub ref return static struct super trait type "
                  "union unsafe use where while abstract become box do final macro override priv "
                  "try typeof unsized virtual yield gen macro_rules safe"},
                 {"literal", "true false None Some Ok Err"},
                 {"variable.language", "self Self"},
                 {"type.builtin",
                  "bool char str i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f32 f64 "
                  "String Vec Option Result Box Rc Arc HashMap HashSet BTreeMap"}},
                {{"[A-Za-z_]\\w*!(?=\\s*[(\\[{])", "function"},
                 {"[A-Za-z_]\\w*!", ""},
                 kTypeFallback,
                 kCallFallback}),
            operators("+-*/%=<>!&|^~?:@"),
        },
        repo);
  }();
  return g;
}

const GrammarPtr& swiftGrammar() {
  static const GrammarPtr g = [] {
    std::map<std::string, RuleList> repo;
    // The interpolation rule comes before the escape rule, since the latter's catch-all would also
    // take the backslash and parenthesis that open an interpolation. Inside, "parens" is included
    // so that in \(f(x)) the parenthesis after x closes the call and not the interpolation;
    // "$self" then covers the rest as ordinary Swift.
    repo["stringContent"] = {
        reg("\\\\#*\\(", "\\)", {.scope = "interpolation", .rules = {inc("parens"), inc("$self")}}),
        tok("\\\\(?:u\\{[0-9a-fA-F]{1,8}\\}|[\\s\\S])", "string.escape")};
    repo["parens"] = {nest("\\(", "\\)", {inc("$self")})};
    // The lookbehind on the #! rule rejects any preceding character, so it matches only at the
    // very start of the text. Triple-quoted forms stand before single-quoted ones because a lone
    // quote also matches the start of three. The single-line raw string may end at the line's end
    // as well, so an unclosed one does not run on into the following lines. A backquoted name is
    // taken whole, which keeps `class` from being read as the keyword.
    return grammar(
        "swift",
        {
            tok("(?<![\\s\\S])#!.*$", "meta"),
            blockComment(
                "/**", "*/",
                {.scope = "comment.doc",
                 .rules = {blockComment("/*", "*/", {.nested = true, .scope = "comment.doc"})}}),
            blockComment("/*", "*/", {.nested = true}),
            lineComment("///", "comment.doc"),
            lineComment("//"),
            reg("(#+)\"\"\"", "\"\"\"\\1", {.scope = "string", .endUsesBegin = true}),
            reg("(#+)\"", "\"\\1|$", {.scope = "string", .endUsesBegin = true}),
            str("\"\"\"", {.multiline = true, .rules = {inc("stringContent")}}),
            str("\"", {.rules = {inc("stringContent")}}),
            tok("#[A-Za-z_]\\w*", "meta"),
            annotation(),
            numbers({.hex = true, .bin = true, .oct = true, .separator = "_"}),
            tok("\\$\\w+", "variable"),
            tok("`[A-Za-z_]\\w*`"),
            tok(kMemberCall, "function"),
            tok(kMember),
            keywords(
                {{"keyword",
                  "associatedtype class deinit enum extension fileprivate func import init inout "
                  "internal let open operator private precedencegroup protocol public rethrows "
                  "static struct subscript typealias var break case catch continue default defer "
                  "do else fallthrough for guard if in repeat return throw switch where while as "
                  "is try throws async await actor nonisolated isolated some any convenience "
                  "dynamic didSet final get indirect lazy mutating nonmutating optional override "
                  "required set unowned weak willSet consume borrowing consuming macro package "
                  "each sending discard copy associativity"},
                 {"literal", "true false nil"},
                 {"variable.language", "self Self super"},
                 {"type.builtin",
                  "Int Int8 Int16 Int32 Int64 UInt UInt8 UInt16 UInt32 UInt64 Float Double Bool "
                  "String Character Array Dictionary Set Optional Void Any AnyObject Never Error "
                  "Result Data"}},
                {kTypeFallback, kCallFallback}),
            operators(kOperatorChars),
        },
        repo);
  }();
  return g;
}

const GrammarPtr& zigGrammar() {
  // A Zig multiline string is marked on each of its lines by two backslashes, so one rule that
  // runs to the end of the line is enough. The name @"..." is a quoted identifier; the builtin
  // rule cannot take it, as it wants a letter or underscore after the at sign. Integer types of
  // any width, such as u7, are matched by pattern, and the lookahead refuses u8x. All-capital
  // names such as MAX_LEN are listed ahead of kTypeFallback, while ArrayList fails that pattern
  // and goes on to it.
  static const GrammarPtr g = grammar(
      "zig",
      {
          lineComment("//!", "comment.doc"),
          lineComment("///", "comment.doc"),
          lineComment("//"),
          tok("\\\\\\\\.*$", "string"),
          str("\"", {.escape = "\\"}),
          tok("'(?:[^'\\\\\\n]|\\\\(?:x[0-9a-fA-F]{2}|u\\{[0-9a-fA-F]+\\}|.))'", "string"),
          tok("@[A-Za-z_]\\w*", "function"),
          str("\"", {.prefix = "@", .escape = "\\", .scope = "variable"}),
          numbers({.hex = true, .bin = true, .oct = true, .separator = "_"}),
          tok(kMemberCall, "function"),
          tok(kMember),
          keywords(
              {{"keyword",
                "addrspace align allowzero and anyframe anytype asm async await break callconv "
                "catch comptime const continue defer else enum errdefer error export extern fn "
                "for if inline linksection noalias noinline nosuspend opaque or orelse packed "
                "pub resume return struct suspend switch test threadlocal try union unreachable "
                "usingnamespace var volatile while"},
               {"literal", "true false null undefined"},
               {"type.builtin",
                "bool void noreturn type anyerror anyopaque comptime_int comptime_float f16 f32 "
                "f64 f80 f128 isize usize c_char c_short c_ushort c_int c_uint c_long c_ulong "
                "c_longlong c_ulonglong c_longdouble"}},
              {{"[iu]\\d+(?!\\w)", "type.builtin"},
               {"[A-Z][A-Z0-9_]*(?![\\w])", ""},
               kTypeFallback,
               kCallFallback}),
          operators(kOperatorChars),
      });
  return g;
}

}  // namespace zeph::highlight::lang
