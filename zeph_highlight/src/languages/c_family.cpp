// C, C++ and Objective-C.
#include "languages/dsl.h"
#include "languages/languages.h"

namespace zeph::highlight::lang {

namespace {

// An escape is consumed as a pair, so in '\'' the middle quote does not end the literal. Several
// characters are accepted between the quotes, but no bare line break, so a stray apostrophe cannot
// reach into the next line.
const char* const kCCharLiteral = "(?:u8|[uUL])?'(?:[^'\\\\\\n]|\\\\.)*'";
const char* const kCOperators = "+-*/%=<>!&|^~?:";

// Longer openers come before the shorter ones they begin with. With "//" ahead of "///", a
// documentation comment would be taken as a plain one.
RuleList cComments() {
  return {blockComment("/**", "*/", {.scope = "comment.doc"}), blockComment("/*", "*/"),
          lineComment("///", "comment.doc"), lineComment("//")};
}

NumOpts cNumbers() {
  // The suffix may be empty, as Numbers requires, so 42, 10ULL and 1'000'000 each match as one
  // number.
  return {.hex = true, .bin = true, .separator = "'", .suffix = "[uUlLfFzZ]{0,3}"};
}

// Words are separated by spaces and adjacent literals are joined without one, so each line but the
// last must end in a space; otherwise two keywords would merge into one.
const char* const kCKeywords =
    "auto break case const continue default do else enum extern for goto if inline register "
    "restrict return sizeof static struct switch typedef union volatile while _Alignas _Alignof "
    "_Atomic _Generic _Noreturn _Static_assert _Thread_local alignas alignof static_assert "
    "typeof thread_local constexpr";
const char* const kCTypes =
    "void char short int long float double signed unsigned _Bool _Complex _Imaginary bool "
    "size_t ssize_t ptrdiff_t intptr_t uintptr_t int8_t int16_t int32_t int64_t uint8_t "
    "uint16_t uint32_t uint64_t wchar_t";

}  // namespace

// The grammar is built on the first call and kept in a static, so the returned reference stays
// valid and later calls cost nothing more.
const GrammarPtr& cGrammar() {
  static const GrammarPtr g = [] {
    // A directive is matched as one token through the end of its line, so a quoted name after
    // #include takes the directive's scope and not that of a string.
    RuleList r = {preprocessor("#")};
    for (auto& c : cComments()) r.push_back(c);
    // Strings and character literals precede the keyword rule so that a prefix, as in L"x",
    // belongs to the literal and is not read as a word. The fallback of the keyword rule decides
    // about words found in none of its lists.
    RuleList rest = {
        str("\"", {.prefix = "(?:u8|[uUL])?", .escape = "\\"}),
        tok(kCCharLiteral, "string"),
        numbers(cNumbers()),
        tok(kMemberCall, "function"),
        tok(kMember),
        keywords({{"keyword", kCKeywords},
                  {"type.builtin", kCTypes},
                  {"literal", "NULL true false nullptr"}},
                 {kCallFallback}),
        operators(kCOperators),
    };
    r.insert(r.end(), rest.begin(), rest.end());
    return grammar("c", r);
  }();
  return g;
}

const GrammarPtr& cppGrammar() {
  static const GrammarPtr g = [] {
    // Raw strings come first, before the keyword rule could take the R as a word. Group 1 holds
    // the delimiter and endUsesBegin puts it into the end pattern: for R"x(a)" b)x" the end
    // becomes \)x", so the )" inside does not close the string. The delimiter may be empty and has
    // at most 16 characters.
    RuleList r = {
        reg("(?:u8|[uUL])?R\"([^()\\\\\\s]{0,16})\\(", "\\)\\1\"",
            {.scope = "string", .endUsesBegin = true}),
        preprocessor("#"),
    };
    for (auto& c : cComments()) r.push_back(c);
    // The attribute rule stands before the keyword rule, which keeps [[nodiscard]] one token. In
    // the type rule the introducing word is in a lookbehind, so class is still coloured as a
    // keyword and just the name after it as a type.
    RuleList rest = {
        str("\"", {.prefix = "(?:u8|[uUL])?", .escape = "\\"}),
        tok(kCCharLiteral, "string"),
        numbers(cNumbers()),
        // Attributes: [[nodiscard]], [[maybe_unused]].
        tok("\\[\\[[^\\[\\]\\n]*\\]\\]", "meta"),
        tok(kMemberCall, "function"),
        tok(kMember),
        // A name after a scope-qualified type or before a template argument list.
        tok("(?<=\\b(?:class|struct|enum|union|typename|concept)\\s+)[A-Za-z_]\\w*", "type"),
        keywords({{"keyword",
                   "alignas alignof and and_eq asm auto bitand bitor break case catch class compl "
                   "concept const consteval constexpr constinit const_cast continue co_await "
                   "co_return co_yield decltype default delete do dynamic_cast else enum explicit "
                   "export extern for friend goto if inline mutable namespace new noexcept not "
                   "not_eq operator or or_eq private protected public register reinterpret_cast "
                   "requires return sizeof static static_assert static_cast struct switch template "
                   "thread_local throw try typedef typeid typename union using virtual volatile "
                   "while xor xor_eq final override import module override_final atomic_cancel "
                   "atomic_commit atomic_noexcept reflexpr synchronized transaction_safe "
                   "transaction_safe_dynamic contract_assert"},
                  {"type.builtin",
                   "void bool char char8_t char16_t char32_t wchar_t short int long float double "
                   "signed unsigned size_t ssize_t ptrdiff_t nullptr_t int8_t int16_t int32_t "
                   "int64_t uint8_t uint16_t uint32_t uint64_t intptr_t uintptr_t string "
                   "string_view"},
                  {"literal", "true false nullptr NULL"},
                  {"variable.language", "this"}},
                 {kTypeFallback, kCallFallback}),
        operators(kCOperators),
    };
    r.insert(r.end(), rest.begin(), rest.end());
    return grammar("cpp", r);
  }();
  return g;
}

const GrammarPtr& objectivecGrammar() {
  static const GrammarPtr g = [] {
    // The sign is part of the begin pattern, so @"x" is a single string region, apart from the C
    // string rule further down.
    RuleList r = {str("\"", {.prefix = "@", .escape = "\\"}), preprocessor("#")};
    for (auto& c : cComments()) r.push_back(c);
    // A name after @ is coloured together with the sign. Before a bracket, digit or minus the
    // lookahead takes just the sign, so @42 gives a keyword token for @ and leaves 42 to the
    // number rule. The last keyword fallback colours a word before a colon, such as width in
    // width:, and leaves the colon out; it is tried after the type and call fallbacks.
    RuleList rest = {
        str("\"", {.prefix = "(?:u8|[uUL])?", .escape = "\\"}),
        tok(kCCharLiteral, "string"),
        numbers(cNumbers()),
        tok("@[A-Za-z_]\\w*", "keyword"),
        tok("@(?=[\\[{(0-9-])", "keyword"),
        tok(kMemberCall, "function"),
        tok(kMember),
        keywords(
            {{"keyword",
              "auto break case const continue default do else enum extern for goto if inline "
              "register restrict return sizeof static struct switch typedef union volatile "
              "while interface implementation end protocol optional required property "
              "synthesize dynamic class selector encode try catch finally throw autoreleasepool "
              "synchronized import public private protected package in out inout nonatomic atomic "
              "strong weak assign copy retain readonly readwrite "
              ""},
             {"type.builtin",
              "void char short int long float double signed unsigned bool BOOL id Class SEL IMP "
              "NSInteger NSUInteger CGFloat instancetype NSString NSArray NSDictionary NSNumber "
              "NSObject NSError NSData NSDate NSSet NSMutableArray NSMutableDictionary "
              "NSMutableString size_t int8_t int16_t int32_t int64_t"},
             {"literal", "YES NO nil Nil NULL true false TRUE"},
             {"variable.language", "self super _cmd"}},
            {kTypeFallback, kCallFallback, {"[A-Za-z_]\\w*(?=:)", "function"}}),
        operators(kCOperators),
    };
    r.insert(r.end(), rest.begin(), rest.end());
    return grammar("objectivec", r);
  }();
  return g;
}

}  // namespace zeph::highlight::lang
