#include "zeph_latex/macros/expander.h"

#include <algorithm>

#include "macros/macro_helpers.h"

namespace zeph::latex {

namespace {

// Restores the expander's floor and end flag on every way out.
struct FloorGuard {
  std::optional<std::size_t>& floor;
  bool& atEnd;
  std::optional<std::size_t> savedFloor;
  bool savedAtEnd;
  ~FloorGuard() {
    floor = savedFloor;
    atEnd = savedAtEnd;
  }
};

}  // namespace

namespace {
// Larger buffers go back to the allocator: one long formula should not pin its memory.
constexpr std::size_t kSpareCapacity = 256;
thread_local TokenList spare;
}  // namespace

MacroExpander::MacroExpander(Lexer& lexer, MacroTable& table, IsDefined isDefined, Report report,
                             int maxExpandLimit, int maxTokensLimit)
    : maxExpand(maxExpandLimit),
      maxTokens(maxTokensLimit),
      lexer_(lexer),
      table_(table),
      isDefined_(std::move(isDefined)),
      report_(std::move(report)) {
  // One parse after another on a thread reuse the same pending buffer instead of allocating
  // and freeing it each time.
  if (spare.capacity() != 0) {
    pending_.swap(spare);
  } else {
    pending_.reserve(8);  // one allocation instead of several small ones as it first grows
  }
}

MacroExpander::~MacroExpander() {
  if (spare.capacity() == 0 && pending_.capacity() <= kSpareCapacity) {
    pending_.clear();
    spare.swap(pending_);
  }
}

Token MacroExpander::endToken() const {
  return Token(TokenKind::eof, u"", SourceSpan(lexer_.pos(), lexer_.pos()));
}

const Token& MacroExpander::endRef() {
  end_.span = SourceSpan(lexer_.pos(), lexer_.pos());
  return end_;
}

const Token& MacroExpander::peekRaw() {
  // The waiting token, or a lone character or space lexed into room already there: no call.
  if (!floor_) {
    if (!pending_.empty()) return pending_.back();
    if (pending_.size() != pending_.capacity()) {
      if (const char16_t c = lexer_.quickUnit()) {
        return pending_.emplace_back(Lexer::quickKind(c), c, lexer_.passQuick());
      }
    }
  }
  return peekRawLong();
}

const Token& MacroExpander::peekRawLong() {
  if (floor_) {
    if (pending_.size() > *floor_) return pending_.back();
    return endRef();
  }
  if (!pending_.empty()) return pending_.back();
  // Lexed straight into its place.
  Token& t = pending_.emplace_back();
  lexer_.next(t);
  if (t.kind != TokenKind::eof) return t;
  pending_.pop_back();
  return endRef();
}

Token MacroExpander::popRaw() {
  return take(peekRaw());
}

void MacroExpander::dropRaw() {
  discard(peekRaw());
}

Token MacroExpander::take(const Token& front) {
  if (front.kind == TokenKind::eof) {
    atEnd = true;
    return front;
  }
  return takeBack();
}

void MacroExpander::discard(const Token& front) {
  if (front.kind == TokenKind::eof) {
    atEnd = true;
    return;
  }
  frontPlain_ = false;
  pending_.pop_back();
}

void MacroExpander::skipRawSpaces() {
  for (;;) {
    if (peekRaw().kind != TokenKind::space) return;
    frontPlain_ = false;
    pending_.pop_back();
  }
}

Token* MacroExpander::rawInto(TokenList& out) {
  frontPlain_ = false;
  if (floor_) {
    if (pending_.size() <= *floor_) {
      atEnd = true;
      return nullptr;
    }
  } else if (pending_.empty()) {
    Token& t = out.emplace_back();
    lexer_.next(t);
    if (t.kind != TokenKind::eof) return &t;
    out.pop_back();
    atEnd = true;
    return nullptr;
  }
  // An end token put back stays where it is, as popRaw leaves it.
  if (pending_.back().kind == TokenKind::eof) {
    atEnd = true;
    return nullptr;
  }
  Token& t = out.emplace_back(std::move(pending_.back()));
  pending_.pop_back();
  return &t;
}

void MacroExpander::pushAll(const TokenList& tokens) {
  frontPlain_ = false;
  pending_.insert(pending_.end(), tokens.rbegin(), tokens.rend());
}

void MacroExpander::pushAll(TokenList&& tokens) {
  frontPlain_ = false;
  pending_.insert(pending_.end(), std::make_move_iterator(tokens.rbegin()),
                  std::make_move_iterator(tokens.rend()));
}

bool MacroExpander::expandable(const Token& t) const {
  if (t.noexpand || !isNameToken(t)) return false;
  return table_.find(t.text) != nullptr;
}

const Token* MacroExpander::lexPlainSlow() {
  // A lone character or space with room for it is the common case; kept free of calls so that
  // it needs no saved registers. The tilde is active and may be a macro.
  // Tested as equality, which the compiler matches with emplace_back's own test and so drops
  // the growing path from this frame.
  if (pending_.size() == pending_.capacity()) return lexPlainLong();
  const char16_t c = lexer_.quickUnit();
  if (!c || c == u'~') return lexPlainLong();
  Token& t = pending_.emplace_back(Lexer::quickKind(c), c, lexer_.passQuick());
  frontPlain_ = true;
  plainVersion_ = table_.version();
  return &t;
}

const Token* MacroExpander::lexPlainLong() {
  if (lexer_.atEnd()) return nullptr;  // the end is no plain token
  Token& t = pending_.emplace_back();
  lexer_.nextLong(t);  // also right for the quick units, when only room was lacking
  if (t.kind == TokenKind::eof) {
    pending_.pop_back();
    return nullptr;
  }
  if (isNameToken(t) && table_.find(t.text)) return nullptr;
  frontPlain_ = true;
  plainVersion_ = table_.version();
  return &t;
}

const Token& MacroExpander::peekExpanding() {
  for (;;) {
    // The front token is usually already waiting, or the lexer's next character, read here
    // without a call through peekRaw.
    const Token* front;
    if (floor_) {
      front = &peekRaw();
    } else if (!pending_.empty()) {
      front = &pending_.back();
    } else if (lexer_.atEnd()) {
      return endRef();  // asked again and again at the end: nothing to lex
    } else {
      Token& lexed = pending_.emplace_back();
      lexer_.next(lexed);
      if (lexed.kind != TokenKind::eof) {
        front = &lexed;
      } else {
        pending_.pop_back();
        front = &endRef();
      }
    }
    const Token& t = *front;
    if (t.noexpand || !isNameToken(t) || !table_.find(t.text)) {
      if (!floor_ && t.kind != TokenKind::eof) {
        frontPlain_ = true;
        plainVersion_ = table_.version();
      }
      return t;
    }
    expandOneStep();
  }
}

Token MacroExpander::popSlow() {
  return take(peek());
}

void MacroExpander::dropSlow() {
  discard(peek());
}

void MacroExpander::skipSpaces() {
  while (peek().kind == TokenKind::space) drop();
}

bool MacroExpander::expandOnce() {
  if (!expandable(peekRaw())) return false;
  expandOneStep();
  return true;
}

void MacroExpander::produce(long long count, const Token& t) {
  produced_ += count;
  if (produced_ > maxTokens) {
    throw LimitExceeded("maxTokens",
                        u"Macro expansion produced more than " + ascii(std::to_string(maxTokens)) +
                            u" tokens; the input may contain a runaway definition",
                        t.span);
  }
}

void MacroExpander::expandOneStep() {
  Token t = popRaw();
  MacroPtr def = table_[t.text];
  if (!def) return;
  ++expansions_;
  if (expansions_ > maxExpand) {
    throw LimitExceeded("maxExpand",
                        u"Too many macro expansions (limit " + ascii(std::to_string(maxExpand)) +
                            u"); the input may contain an infinite loop",
                        t.span);
  }
  if (def->kind == MacroDefinition::Kind::let) {
    auto* let = static_cast<const LetMacro*>(def.get());
    produce(1, t);
    push(let->token.withSpan(t.span).asNoexpand());
  } else if (def->kind == MacroDefinition::Kind::function) {
    auto* fm = static_cast<const FunctionMacro*>(def.get());
    // Routines that read through the expander nest on the machine stack: \edef inside
    // \edef, \ifnum reading a number that starts another \ifnum, and so on.
    if (nesting >= kMaxNesting) {
      throw LimitExceeded(
          "maxNesting",
          u"Macro routines nested deeper than " + ascii(std::to_string(kMaxNesting)) + u" levels",
          t.span);
    }
    struct Nest {
      int& n;
      explicit Nest(int& x) : n(++x) {}
      ~Nest() { --n; }
    } nest(nesting);
    TokenList out = fm->callback(*this, t);
    produce(static_cast<long long>(out.size()), t);
    pushAll(std::move(out));
  } else if (def->kind == MacroDefinition::Kind::token) {
    auto* tm = static_cast<const TokenMacro*>(def.get());
    TokenList out = expandTokenMacro(*tm, t);
    pushAll(std::move(out));
  }
}

TokenList MacroExpander::expandTokenMacro(const TokenMacro& m, const Token& t) {
  std::vector<TokenList> args;
  int end = t.span.end;
  std::optional<int> cutOff;
  auto add = [&](MacroArgument&& a) {
    if (a.incomplete && !cutOff) cutOff = static_cast<int>(args.size());
    end = std::max(end, a.end);
    args.push_back(std::move(a.tokens));
  };
  if (!m.delimiters()) {
    int first = 0;
    if (m.optionalDefault() && m.numArgs() > 0) {
      if (auto opt = readOptionalArgument()) {
        add(std::move(*opt));
      } else {
        args.push_back(*m.optionalDefault());
      }
      first = 1;
    }
    for (int i = first; i < m.numArgs(); ++i) add(readArgument());
  } else {
    const auto& dels = *m.delimiters();
    if (!dels.empty() && !matchDelimiter(dels[0])) {
      report("macroDelimiterMismatch", u"Use of " + t.text + u" doesn't match its definition",
             t.span);
      return {};
    }
    for (int i = 1; i <= m.numArgs(); ++i) {
      if (static_cast<std::size_t>(i) < dels.size() && !dels[i].empty()) {
        add(readDelimitedArgument(dels[i]));
      } else {
        add(readArgument());
      }
    }
  }
  const TokenList& body = m.body();
  // Size of the substitution, computed before anything is copied.
  long long length = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (isChar(body[i], u'#') && i + 1 < body.size() && body[i + 1].kind == TokenKind::character &&
        body[i + 1].text.size() == 1 && body[i + 1].text[0] >= u'1' &&
        body[i + 1].text[0] <= u'9') {
      std::size_t n = body[i + 1].text[0] - u'0';
      if (n <= args.size()) {
        length += static_cast<long long>(args[n - 1].size());
        ++i;
        continue;
      }
    }
    ++length;
  }
  produce(length, t);
  return substitute(body, args, SourceSpan(t.span.start, end), cutOff);
}

TokenList MacroExpander::substitute(const TokenList& body, const std::vector<TokenList>& arguments,
                                    SourceSpan span, std::optional<int> cutOffArg) {
  TokenList out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    const Token& tok = body[i];
    if (isChar(tok, u'#') && i + 1 < body.size() && body[i + 1].kind == TokenKind::character) {
      const Token& next = body[i + 1];
      if (isChar(next, u'#')) {
        out.push_back(tok);
        out.back().span = span;
        ++i;
        continue;
      }
      if (next.text.size() == 1 && next.text[0] >= u'1' && next.text[0] <= u'9') {
        int n = next.text[0] - u'0';
        if (static_cast<std::size_t>(n) <= arguments.size()) {
          const TokenList& a = arguments[n - 1];
          out.insert(out.end(), a.begin(), a.end());
        }
        // The argument the input ended in still shows, so text being typed does not vanish.
        if (cutOffArg && n == *cutOffArg + 1) break;
        ++i;
        continue;
      }
    }
    out.push_back(tok);
    out.back().span = span;
  }
  return out;
}

MacroArgument MacroExpander::readArgument() {
  skipRawSpaces();
  const Token& t = peekRaw();
  MacroArgument a;
  if (t.kind == TokenKind::eof) {
    atEnd = true;
    a.incomplete = true;
    a.end = t.span.end;
    return a;
  }
  if (isChar(t, u'{') && !t.noexpand) {
    a.end = t.span.end;
    discard(t);
    // Room for a short argument at once: growing one token at a time allocates up to four
    // times for it.
    a.tokens.reserve(8);
    int depth = 1;
    for (;;) {
      Token* u = rawInto(a.tokens);
      if (!u) {
        a.incomplete = true;
        return a;
      }
      if (isChar(*u, u'{') && !u->noexpand) {
        ++depth;
      } else if (isChar(*u, u'}') && !u->noexpand) {
        if (--depth == 0) {
          a.end = u->span.end;
          a.tokens.pop_back();
          return a;
        }
      }
      a.end = u->span.end;
    }
  }
  if (isChar(t, u'}') && !t.noexpand) {
    // Left in place for the reader that closes the group.
    frontPlain_ = false;
    a.end = t.span.start;
    return a;
  }
  a.end = t.span.end;
  rawInto(a.tokens);
  return a;
}

std::optional<MacroArgument> MacroExpander::readOptionalArgument() {
  skipRawSpaces();
  const Token& open = peekRaw();
  if (!isChar(open, u'[')) return std::nullopt;
  MacroArgument a;
  a.end = open.span.end;
  discard(open);
  a.tokens.reserve(8);  // as for a braced argument
  int depth = 0;
  for (;;) {
    Token* u = rawInto(a.tokens);
    if (!u) {
      a.incomplete = true;
      return a;
    }
    if (isChar(*u, u'{') && !u->noexpand) {
      ++depth;
    } else if (isChar(*u, u'}') && !u->noexpand) {
      --depth;
    } else if (depth <= 0 && isChar(*u, u']')) {
      a.end = u->span.end;
      a.tokens.pop_back();
      return a;
    }
    a.end = u->span.end;
  }
}

std::optional<Token> MacroExpander::readMacroName() {
  skipRawSpaces();
  Token t = peekRaw();
  if (isNameToken(t)) return popRaw();
  if (!isChar(t, u'{')) return std::nullopt;
  popRaw();
  skipRawSpaces();
  Token inner = popRaw();
  skipRawSpaces();
  if (isChar(peekRaw(), u'}')) popRaw();
  if (inner.isControl()) return inner;
  return std::nullopt;
}

bool MacroExpander::matchDelimiter(const TokenList& delimiter) {
  TokenList matched;
  for (const Token& d : delimiter) {
    const Token& t = peekRaw();
    if (t.kind != TokenKind::eof && t.kind == d.kind && t.text == d.text) {
      matched.push_back(popRaw());
    } else {
      pushAll(std::move(matched));
      return false;
    }
  }
  return true;
}

MacroArgument MacroExpander::readDelimitedArgument(const TokenList& delimiter) {
  MacroArgument a;
  int depth = 0;
  for (;;) {
    if (depth == 0 && matchDelimiter(delimiter)) {
      TokenList& ts = a.tokens;
      if (ts.size() >= 2 && isChar(ts.front(), u'{') && isChar(ts.back(), u'}')) {
        int d = 0;
        bool one = true;
        for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
          if (isChar(ts[i], u'{'))
            ++d;
          else if (isChar(ts[i], u'}') && --d == 0) {
            one = false;
            break;
          }
        }
        if (one) {
          ts.pop_back();
          ts.erase(ts.begin());
        }
      }
      if (a.tokens.empty()) a.end = lexer_.pos();
      return a;
    }
    const Token& next = peekRaw();
    if (next.kind == TokenKind::eof) {
      atEnd = true;
      a.incomplete = true;
      if (a.tokens.empty()) a.end = next.span.end;
      return a;
    }
    const Token& u = *rawInto(a.tokens);
    if (isChar(u, u'{') && !u.noexpand)
      ++depth;
    else if (isChar(u, u'}') && !u.noexpand)
      --depth;
    a.end = u.span.end;
  }
}

TokenList MacroExpander::expandTokens(const TokenList& tokens) {
  FloorGuard guard{floor_, atEnd, floor_, atEnd};
  frontPlain_ = false;
  floor_ = pending_.size();
  pushAll(tokens);
  TokenList result;
  while (pending_.size() > *floor_) {
    if (expandable(pending_.back())) {
      expandOneStep();
    } else {
      result.push_back(std::move(pending_.back()));
      pending_.pop_back();
      frontPlain_ = false;
    }
  }
  return result;
}

}  // namespace zeph::latex
