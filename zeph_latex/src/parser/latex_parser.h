#pragma once

// The parser's state and the operations its command handlers share. Internal to the library.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "parser/node_arena.h"
#include "zeph_latex/front/lexer.h"
#include "zeph_latex/front/math_symbols.h"
#include "zeph_latex/macros/expander.h"
#include "zeph_latex/macros/tex.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {

// Token tests against literals take them as views of known length: a plain literal has its
// length counted at run time on every test.
using namespace std::string_view_literals;

// Which tokens end the row being parsed.
struct Stops {
  bool untilBrace = false;
  bool untilCell = false;
  bool untilRight = false;
  bool untilBracket = false;
  bool untilEndgroup = false;
  std::u16string_view closer;    // empty: none; "$", "\)" or "\]"
  std::u16string_view stopChar;  // empty: none
  bool untilItem = false;

  bool anyBoolean() const {
    return untilBrace || untilCell || untilRight || untilBracket || untilEndgroup || untilItem;
  }
  bool none() const { return !anyBoolean() && closer.empty() && stopChar.empty(); }
  Stops withRight() const {
    Stops s = *this;
    s.untilRight = true;
    return s;
  }
};

inline constexpr Stops kNoStops{};

class LatexParser;
struct ArrayRequest;
using Handler = NodePtr (*)(LatexParser&, const Token&);

struct CommandEntry {
  Handler handler = nullptr;
  bool math = true;
  bool text = false;
};

// An infix fraction command met in a row.
struct Infix {
  Token token;
  std::size_t index = 0;
  std::optional<Dimension> size;
  std::optional<std::u16string> left, right;
};
using InfixBuilder = NodePtr (*)(const Infix&, RowPtr num, RowPtr den, SourceSpan span);

// The command table, in insertion order, and its lookups.
struct CommandTable {
  std::vector<std::pair<std::u16string, CommandEntry>> entries;
  std::unordered_map<std::u16string_view, CommandEntry> index;
  const CommandEntry* find(std::u16string_view name) const {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
  }
};
const CommandTable& commandTable();
const std::vector<std::pair<std::u16string, InfixBuilder>>& infixCommands();
InfixBuilder infixBuilder(std::u16string_view name);

// Text collected for one row of text or one text argument.
struct TextBuffer {
  std::u16string text;
  std::optional<SourceSpan> span;
  void add(std::u16string_view t, SourceSpan s) {
    text += t;
    span = span ? span->cover(s) : s;
  }
  NodePtr take();
};

class LatexParser {
 public:
  LatexParser(std::u16string source, const ParseOptions& options, bool asAligned = false);
  ParseResult parse();

  static std::optional<std::u16string> suggestCommand(
      std::u16string_view name, const std::vector<const std::vector<std::u16string>*>& lists);
  static int distance(std::u16string_view a, std::u16string_view b, int limit);
  std::optional<SourceSpan> looksDoubled(std::u16string_view text) const;

  // ---- state
  const ParseOptions& options_;  // outlives the parser: the caller holds it
  SourceText source_;
  MacroTable table_;
  std::optional<SourceSpan> doubled_;
  // In place rather than on the heap: two allocations fewer for every parse.
  std::optional<Lexer> lexer_;
  std::optional<MacroExpander> x_;
  Mode mode_ = Mode::math;
  // The stops of the innermost row being read; it outlives that read.
  const Stops* stops_ = &kNoStops;
  int depth_ = 0;
  int atomCount_ = 0;
  // Tokens the column specifications of this parse put back (their repeats, their types).
  std::size_t columnTokens_ = 0;
  bool aborted_ = false;
  std::optional<LimitExceeded> limitHit_;
  bool retryAligned_ = false;
  bool asAligned_ = false;
  int vboxDepth_ = 0;
  bool ligatures_ = true;
  bool rawArgCut_ = false;
  int lastDelimiterEnd_ = 0;
  std::vector<Diagnostic> diagnostics_;
  std::shared_ptr<const TagNode> pendingTag_;
  std::optional<std::u16string> pendingLabel_;
  bool noNumber_ = false;
  std::map<std::u16string, TagForm> tagForms_;
  std::optional<TagForm> tagForm_;

  int sourceEnd() const { return static_cast<int>(source_.text().size()); }
  Token end_;  // what peek answers once the parse has stopped

  // ---- tokens
  // A peeked token stays valid until the next pop or peek.
  const Token& peek() {
    if (!aborted_) {
      if (const Token* t = x_->plainFront()) return *t;
      if (const Token* t = x_->lexPlain()) return *t;
    }
    return peekSlow();
  }
  const Token& peekSlow();
  // Inline when the front token is known not to be a macro: taking it cannot throw then.
  Token pop() {
    if (!aborted_ && x_->plainFront()) return x_->pop();
    return popSlow();
  }
  void drop() {  // pop without handing the token out
    if (!aborted_ && x_->plainFront()) return x_->drop();
    dropSlow();
  }
  Token popSlow();
  void dropSlow();
  void skipSpaces();
  // skipSpaces, then the front token, found by the same peek that ends the skip.
  const Token& peekPastSpaces() {
    for (;;) {
      const Token& t = peek();
      if (t.kind != TokenKind::space) return t;
      drop();
    }
  }
  Token endToken() const {
    return Token(TokenKind::eof, u"", SourceSpan(sourceEnd(), sourceEnd()));
  }

  // ---- rows and atoms
  // The row and a copy of the token that ended it.
  std::pair<RowPtr, Token> parseRow(const Stops& stops, bool braced = false);
  // The row alone: the token that ended it stays in place, where peek() finds it.
  RowPtr readRow(const Stops& stops, bool braced = false);
  // That token as the last readRow saw it: what peek() would answer, until the next peek or
  // pop.
  const Token* rowEnding_ = nullptr;
  NodePtr switchRow(const Stops& stops);
  Infix readInfix(std::size_t index);
  // The rare infix cases, kept out of the row loop so that its common paths stay inline.
  [[gnu::noinline]] void takeInfix(std::unique_ptr<Infix>& infix, std::size_t index);
  [[gnu::noinline]] RowPtr infixRow(NodeList& children, const Infix& infix, SourceSpan span,
                                    bool braced);
  NodePtr parseAtom() { return parseAtom(peek()); }
  // The same for the front token, already peeked; it must still be in place.
  NodePtr parseAtom(const Token& front) {
    NodePtr base = parseBase(front);
    // Two returns: a conditional expression would copy `base`, a share taken and given back.
    if (scriptsFollow(base != nullptr)) return scriptsAfter(std::move(base));
    return base;
  }
  // Whether scripts, primes or limits follow the base just read (the spaces before them taken
  // off when there is a base).
  bool scriptsFollow(bool haveBase);
  NodePtr scriptsAfter(NodePtr base);  // the scripts, primes and limits after a base
  NodePtr parseBase() { return parseBase(peek()); }
  NodePtr parseBase(const Token& front);  // `front` still in place, as for parseAtom
  NodePtr group(const Token& front);      // `front`: the opening brace, still in place
  NodePtr scriptArg(const Token& token);
  bool stopsRow(const Token& token, const Stops& stops) const;
  static bool stopsArgument(const Token& token);
  void enter(SourceSpan at);
  void leave() { --depth_; }
  template <typename F>
  NodePtr nestedOrNull(const Token& token, F&& body) {
    return nestedOrNull(token.span, std::forward<F>(body));
  }
  // The same for a construct known by its span alone.
  template <typename F>
  NodePtr nestedOrNull(SourceSpan at, F&& body);
  void countAtom(const Token& token) {
    if (++atomCount_ > options_.maxNodes) tooManyNodes(token);
  }
  [[noreturn]] void tooManyNodes(const Token& token);
  NodePtr misplaced(const Token& token, const Stops& stops);
  NodePtr dollarInMath(const Token& token);
  RowPtr alignedRoot();
  std::u16string delimiter(const Token& token);
  NodeList mergeText(NodeList nodes) const;
  static SourceSpan cover(const NodeList& nodes, int fallback);
  static RowPtr joinRows(const NodePtr& a, const NodePtr& b);
  bool isRowCommand(const Token& t) const {
    if (!t.isControl()) return false;
    // Most names cannot be row commands: which lengths occur after each first letter rules
    // them out here, before the name is hashed.
    const std::u16string_view n = t.text;
    if (n.size() >= 2 && !((rowLengths_[n[1] & 127] >> std::min<std::size_t>(n.size(), 63)) & 1))
      return false;
    return isRowCommandName(n);
  }
  static bool isRowCommandName(std::u16string_view name);

  // ---- dispatch and arguments
  // `token` is already taken off the input.
  NodePtr command(const Token& token);
  bool isDefined(const std::u16string& name) const;
  NodePtr registerCommand(const Token& token, const RegisterRef& ref);
  NodePtr symbolNode(const Token& token, const SymbolInfo& info);
  NodePtr namedOperator(const Token& token, std::u16string_view name, bool limits);
  NodePtr mathArgument(const Token& token);
  // A parameterless macro of the formula's own that stands as an argument is braced, so that
  // the whole of its expansion is the argument.
  void bracePlainMacroArgument();
  NodePtr textArgument(const Token& token) { return argumentIn(Mode::text, token); }
  NodePtr argumentIn(Mode mode, const Token& token);
  void setMode(Mode mode) {
    mode_ = mode;
    x_->mode = mode;
  }
  RowPtr optionalArgument();
  std::u16string rawStringArg(bool optional = false);
  TokenList rawGroupTokens(bool optional = false);
  std::optional<LatexColor> colorArg(const Token& token, std::u16string_view model = {});
  std::optional<TexGlue> lengthArg(const Token& token, bool box = false, bool glue = false,
                                   bool optional = false);
  std::optional<TexGlue> scanLength(const Token& token, const TokenList& tokens, bool box);
  std::optional<Dimension> sizeArg(const Token& token, bool optional = false);
  std::optional<Dimension> optionalGap();
  std::optional<Dimension> dimensionOf(std::u16string_view text, const Token& token);
  Dimension clampSize(Dimension d, const Token* token);
  std::optional<double> factor(std::u16string_view text, const Token& token);
  static RowPtr asRow(const NodePtr& node);
  std::optional<Dimension> lengthSet(std::u16string_view name);
  bool countsEquations() const;
  NodePtr textBody(const Token& token, std::optional<std::u16string> cmd = std::nullopt);

  // ---- recovery
  void error(std::string code, std::u16string message, SourceSpan span);
  NodePtr errorNode(std::string code, std::u16string message, const Token& token);
  void nonstrict(std::string code, std::u16string message, SourceSpan span);
  void incomplete(std::u16string_view expected, SourceSpan span);
  void abort(const LimitExceeded& limit);
  bool typedAtEnd(const Token& token) const;
  bool isPartialAtEnd(const Token& token) const;

  // ---- text mode
  NodePtr character(const Token& token);
  // The symbol of the front token, a one-unit ASCII character, taken off when read this short
  // way; null, and nothing taken, when it needs the long way.
  NodePtr asciiSymbol(const Token& front);
  // The same read straight from the source when nothing waits in the expander, so that no
  // token is made; null, and nothing read, when the next unit is not such a character.
  NodePtr sourceSymbol();
  NodePtr symbolOrOperator(SourceSpan span, std::u16string_view text, AtomType atom);
  NodePtr combiningAccent(const Token& token);
  NodePtr composeTextAccent(const Token& token, const NodePtr& argument);
  bool textModeStep(const Token& token, TextBuffer& buffer);
  // The text step for a space or a plain character, read in place; false for anything else.
  bool plainTextStep(const Token& token, TextBuffer& buffer);
  std::u16string applyLigatures(std::u16string text) const;
  static std::u16string protect(std::u16string_view text);
  NodePtr mathIsland(const Token& token);
  NodePtr verb(const Token& token);
  NodePtr finishText(const NodePtr& node) const;

  // ---- numbering
  void setLabel(std::u16string name, SourceSpan span);
  void setTag(std::shared_ptr<const TagNode> tag);

  // ---- arrays (the reader shared by the aligned body and environments)
  NodePtr arrayNode(const Token& token, std::u16string env, ArrayKind kind,
                    const ArrayRequest& request);
  NodePtr arrayNode(const Token& token, std::u16string env, ArrayKind kind);
  struct Numbering {
    std::shared_ptr<const TagNode> tag;
    std::optional<std::u16string> label;
    bool noNumber = false;
  };
  // Takes the pending tag, label and no-number flag, leaving none pending.
  Numbering takeNumbering();
  void putNumbering(Numbering n);
  std::shared_ptr<const TagNode> nextEquationTag(int position);
  std::optional<double> arrayStretch(const Token& token);
  int listDepth_ = 0;
  // For each ASCII unit, its atom type when asciiSymbol may read it, else kLongWay.
  const std::uint8_t* shortAtoms_;
  const std::uint8_t* sourceAtoms_;  // the same for sourceSymbol
  // For each unit after a backslash, bit n set when a row command of n units starts so.
  const std::uint64_t* rowLengths_;
};

inline constexpr std::uint8_t kLongWay = 0xFF;
const std::array<std::uint8_t, 128>& shortAtomTable();
const std::array<std::uint8_t, 128>& sourceAtomTable();
const std::array<std::uint64_t, 128>& rowCommandLengths();

inline bool isCharToken(const Token& t, char16_t c) {
  return !t.noexpand && isChar(t, c);
}

// `node` when it is exactly a T, else null: a type test without the cost of a dynamic cast, for
// node types nothing derives from.
template <typename T, typename Base>
const T* exactly(const Base* node) {
  return node && typeid(*node) == typeid(T) ? static_cast<const T*>(node) : nullptr;
}

// The span from a command token to the end of a node.
inline SourceSpan through(const Token& token, const NodePtr& node) {
  return node ? token.span.cover(node->span) : token.span;
}

std::u16string asciiText(std::string_view s);
std::u16string numberText(long long n);
// Writes a short text into an empty string without the library's general replace path.
inline void setShortText(std::u16string& out, std::u16string_view text) {
  if (text.size() <= 2) {
    for (char16_t c : text) out.push_back(c);
  } else {
    out.assign(text);
  }
}
std::u16string realText(double v);
// The known command names, in suggestion order.
const std::vector<std::u16string>& allCommandNames();
// Shared node makers.
NodePtr makeErrorNode(SourceSpan span, std::u16string code, std::u16string raw);
// Taken by reference: a list passed by value would leave one more moved-from list to destroy
// for every row.
RowPtr makeRow(SourceSpan span, NodeList&& items, bool braced = false, bool incomplete = false);
RowPtr makeRow(SourceSpan span, const NodeList& items, bool braced = false,
               bool incomplete = false);
NodePtr makeIncomplete(SourceSpan span, std::u16string partial = {});
// `row` with another span and flags, changed in place when nothing else holds it.
RowPtr reshapeRow(RowPtr row, SourceSpan span, bool braced = false, bool incomplete = false);

// Runs `body` one nesting level deeper; a limit inside becomes an error node in place.
template <typename F>
NodePtr LatexParser::nestedOrNull(SourceSpan at, F&& body) {
  try {
    struct Leave {
      LatexParser& p;
      ~Leave() { p.leave(); }
    } guard{*this};
    enter(at);  // counts the level even when it throws
    return body();
  } catch (const LimitExceeded& limit) {
    if (!aborted_) abort(limit);
    limitHit_.reset();
    return makeErrorNode(limit.span, asciiText(limit.code), u"");
  }
}

// Whether one of the parser's own tables (not the macro table) holds the name.
bool parserOwnsName(const std::u16string& name);
bool isSwitchOrInfix(std::u16string_view name);
void appendSwitchNames(std::vector<std::u16string>& out);
// Every script character is one unit at or above U+00B2; most characters are below.
inline bool mayBeUnicodeScript(const Token& t) {
  return t.kind == TokenKind::character && !t.noexpand && t.text.size() == 1 && t.text[0] >= 0xB2;
}
bool isUnicodeScriptChar(const Token& t);
inline bool isUnicodeScript(const Token& t) {
  return mayBeUnicodeScript(t) && isUnicodeScriptChar(t);
}

// The environment reader behind \begin.
NodePtr beginEnvironment(LatexParser& p, const Token& token);
bool isEnvironmentName(std::u16string_view name);

}  // namespace zeph::latex
