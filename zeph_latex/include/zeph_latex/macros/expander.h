#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "zeph_latex/front/diagnostic.h"
#include "zeph_latex/front/lexer.h"
#include "zeph_latex/macros/macro.h"

namespace zeph::latex {

// Ends a parse: too many expansions or tokens (or the parser's own limits).
class LimitExceeded : public std::runtime_error {
 public:
  LimitExceeded(std::string code, std::u16string message, SourceSpan span)
      : std::runtime_error(code), code(std::move(code)), message(std::move(message)), span(span) {}
  std::string code;
  std::u16string message;
  SourceSpan span;
};

// Pulls tokens from the lexer and replaces every macro at the front by its expansion.
class MacroExpander {
 public:
  using IsDefined = std::function<bool(const std::u16string&)>;
  using Report = std::function<void(const Diagnostic&)>;

  MacroExpander(Lexer& lexer, MacroTable& table, IsDefined isDefined, Report report,
                int maxExpand = 1000, int maxTokens = 500000);
  ~MacroExpander();
  MacroExpander(const MacroExpander&) = default;

  Lexer& lexer() { return lexer_; }
  MacroTable& table() { return table_; }
  bool isDefined(const std::u16string& name) const { return isDefined_ && isDefined_(name); }
  void report(const Diagnostic& d) const {
    if (report_) report_(d);
  }
  void report(std::string code, std::u16string message, SourceSpan span,
              Severity severity = Severity::error) const {
    report(Diagnostic{std::move(code), std::move(message), span, severity});
  }

  Mode mode = Mode::math;
  bool atEnd = false;
  int maxExpand;
  int maxTokens;
  long long expansions() const { return expansions_; }
  long long produced() const { return produced_; }
  std::size_t pendingSize() const { return pending_.size(); }

  // Raw reading. A peeked token stays valid until the next pop, push or expansion.
  const Token& peekRaw();
  Token popRaw();
  void dropRaw();  // popRaw without handing the token out
  void skipRawSpaces();
  void pushAll(const TokenList& tokens);
  void pushAll(TokenList&& tokens);
  void push(const Token& token) {
    frontPlain_ = false;
    pending_.push_back(token);
  }

  // Expanded reading.
  const Token& peek() {
    if (const Token* t = plainFront()) return *t;
    return peekExpanding();
  }
  // The front token when it is already known not to be a macro, else null.
  const Token* plainFront() const {
    return frontPlain_ && !floor_ && plainVersion_ == table_.version() ? &pending_.back() : nullptr;
  }
  // Inline when the front token is already known not to be a macro: the parser takes most
  // tokens right after peeking them.
  Token pop() { return plainFront() ? takeBack() : popSlow(); }
  void drop() {  // pop without handing the token out
    if (plainFront()) {
      frontPlain_ = false;
      pending_.pop_back();
      return;
    }
    dropSlow();
  }
  // When nothing waits, lexes the next token into place and hands it back as the front token
  // if it is no macro, without the expanding peek's loop. Null otherwise (a macro waits there
  // to be expanded; the end is answered by the expanding peek).
  const Token* lexPlain() { return floor_ || !pending_.empty() ? nullptr : lexPlainSlow(); }
  // Nothing waits and no floor is set: the lexer's next token is the expander's next one.
  bool idle() const { return !floor_ && pending_.empty(); }
  void skipSpaces();
  bool expandOnce();
  TokenList expandTokens(const TokenList& tokens);

  // Argument readers (no expansion).
  MacroArgument readArgument();
  std::optional<MacroArgument> readOptionalArgument();
  std::optional<Token> readMacroName();

  static TokenList substitute(const TokenList& body, const std::vector<TokenList>& arguments,
                              SourceSpan span, std::optional<int> cutOffArg = {});

  bool expandable(const Token& t) const;
  void expandOneStep();  // the front token must be expandable

  // Routines and expressions that read through the expander while an outer one is still
  // reading; bounded so that crafted input cannot exhaust the machine stack.
  int nesting = 0;
  static constexpr int kMaxNesting = 128;

  // Per-expander state of the primitives.
  std::vector<bool> openConditionals;
  std::optional<TokenList> pendingAfterAssignment;

  Token endToken() const;

 private:
  // Hands out or drops the front token `front` (just peeked); at the end of input, sets atEnd.
  Token take(const Token& front);
  void discard(const Token& front);
  // Moves the next raw token onto the end of `out`, lexed straight there when nothing waits;
  // null at the end of input.
  Token* rawInto(TokenList& out);
  const Token& endRef();
  const Token& peekRawLong();
  const Token& peekExpanding();
  const Token* lexPlainSlow();
  const Token* lexPlainLong();
  Token popSlow();
  // The back pending token, moved out once: a single named return lets it be built in place.
  Token takeBack() {
    frontPlain_ = false;
    Token out = std::move(pending_.back());
    pending_.pop_back();
    return out;
  }
  void dropSlow();
  void produce(long long count, const Token& t);
  TokenList expandTokenMacro(const TokenMacro& m, const Token& t);
  bool matchDelimiter(const TokenList& delimiter);
  MacroArgument readDelimitedArgument(const TokenList& delimiter);

  Lexer& lexer_;
  MacroTable& table_;
  IsDefined isDefined_;
  Report report_;
  TokenList pending_;
  long long expansions_ = 0;
  long long produced_ = 0;
  std::optional<std::size_t> floor_;
  Token end_;  // what peekRaw answers at the end of input
  // The front pending token was found not expandable under this table version; the parser
  // peeks the same token several times and the lookup need not be repeated.
  bool frontPlain_ = false;
  std::uint64_t plainVersion_ = 0;
};

inline bool isChar(const Token& t, char16_t c) {
  return t.kind == TokenKind::character && t.text.size() == 1 && t.text[0] == c;
}

}  // namespace zeph::latex
