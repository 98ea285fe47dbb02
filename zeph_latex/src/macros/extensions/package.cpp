/*
 * Builds macros from a short argument signature and a builder function, and holds the readers and
 * lexing helpers that builders share. A signature is parsed into specs once; a call then reads its
 * arguments from the expander's raw stream, hands them to the builder and turns the returned
 * pieces into tokens through out(). Along the way `end` tracks the furthest source position
 * consumed, so generated text carries a span over the whole invocation. An argument cut short by
 * the end of input is marked incomplete, which stops both further reading and the writing of later
 * pieces.
 */
#include "macros/extensions/package.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "macros/macro_helpers.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

// An index past the end, an absent value and a value of another type all read as false, so a
// builder may ask without checking first.
bool Args::flag(std::size_t i) const {
  if (i >= values.size()) return false;
  const bool* b = std::get_if<bool>(&values[i]);
  return b && *b;
}

const MacroArgument* Args::opt(std::size_t i) const {
  if (i >= values.size()) return nullptr;
  return std::get_if<MacroArgument>(&values[i]);
}

// Gives a shared empty argument where none was read, so a builder can splice a[i] without a test.
// Use opt() where absent and empty must be told apart.
const MacroArgument& Args::operator[](std::size_t i) const {
  static const MacroArgument empty;
  const MacroArgument* a = opt(i);
  return a ? *a : empty;
}

namespace {

struct Spec {
  char16_t kind = 0;
  std::u16string word;           // t: the control word
  char16_t open = 0, close = 0;  // d
  std::u16string fallback;       // O: the default text
};

// Turns `s d() O{x} m` into four specs: a star, a pair with open `(` and close `)`, an optional
// argument with fallback `x`, and a mandatory one. Blanks only separate. A letter without a
// meaning still becomes a spec here; read() passes over it.
std::vector<Spec> signature(std::u16string_view s) {
  std::vector<Spec> specs;
  for (std::size_t i = 0; i < s.size();) {
    char16_t c = s[i++];
    if (c == u' ') continue;
    Spec sp;
    sp.kind = c;
    // The word keeps its backslash, because read() compares it with the full text of a control
    // token.
    if (c == u't' && i < s.size() && s[i] == u'\\') {
      std::size_t j = i + 1;
      while (j < s.size() && isAsciiLetter(s[j])) ++j;
      sp.word = std::u16string(s.substr(i, j - i));
      i = j;
    } else if (c == u'd' && i + 1 < s.size()) {
      sp.open = s[i];
      sp.close = s[i + 1];
      i += 2;
    } else if (c == u'O') {
      // The fallback ends at the first closing brace, so it cannot hold a group of its own.
      // Without a closing brace it takes the rest of the signature.
      std::size_t close = s.find(u'}', i);
      if (close == std::u16string_view::npos) close = s.size();
      if (i < s.size() && s[i] == u'{')
        sp.fallback = std::u16string(s.substr(i + 1, close - i - 1));
      i = close < s.size() ? close + 1 : close;
    }
    specs.push_back(std::move(sp));
  }
  return specs;
}

bool knownKind(char16_t k) {
  return k == u's' || k == u't' || k == u'm' || k == u'g' || k == u'o' || k == u'O' || k == u'd';
}

// Stores one value for each known specifier, also when an optional one is missing, which keeps the
// builder's indexes in step with the signature. A star or `t` gives a bool, an argument that was
// found a MacroArgument, and a missing one an empty slot. An unknown kind takes no index. `end`
// only moves forward.
Args read(MacroExpander& ex, const std::vector<Spec>& specs, int& end) {
  Args args;
  args.values.reserve(specs.size());  // at most one value for each argument: no regrowing
  bool ended = false;
  for (const Spec& sp : specs) {
    if (!knownKind(sp.kind)) continue;
    // After a cut-short argument nothing more is taken from the stream. Mandatory arguments become
    // empty incomplete ones, so out() stops at the first of them it writes; the others count as
    // absent, and an `O` does not get its fallback.
    if (ended) {
      if (sp.kind == u'm') {
        MacroArgument a;
        a.end = end;
        a.incomplete = true;
        args.values.emplace_back(std::move(a));
      } else {
        args.values.emplace_back(std::monostate{});
      }
      continue;
    }
    std::optional<MacroArgument> got;
    switch (sp.kind) {
      case u's':
        ex.skipRawSpaces();
        if (isChar(ex.peekRaw(), u'*')) {
          end = std::max(end, ex.popRaw().span.end);
          args.values.emplace_back(true);
        } else {
          args.values.emplace_back(false);
        }
        continue;
      case u't': {
        ex.skipRawSpaces();
        const Token& t = ex.peekRaw();
        if (t.isControl() && t.text == sp.word) {
          // The end is taken before dropRaw(), since `t` refers to the token being dropped.
          end = std::max(end, t.span.end);
          ex.dropRaw();
          args.values.emplace_back(true);
        } else {
          args.values.emplace_back(false);
        }
        continue;
      }
      case u'm':
        got = ex.readArgument();
        break;
      case u'g':
        // Without the brace test readArgument() would take whatever single token comes next as the
        // argument.
        if (nextIs(ex, u'{')) got = ex.readArgument();
        break;
      case u'o':
        got = ex.readOptionalArgument();
        break;
      case u'O':
        got = ex.readOptionalArgument();
        if (!got) {
          MacroArgument a;
          a.tokens = lexed(sp.fallback);
          // The default has no source text, so its tokens get an empty span at `end`. They are a
          // copy: the cached list keeps its own spans.
          for (auto& t : a.tokens) t.span = SourceSpan(end, end);
          a.end = end;
          args.values.emplace_back(std::move(a));
          continue;
        }
        break;
      case u'd':
        if (nextIs(ex, sp.open)) {
          // The opening delimiter is dropped here because until() expects to start just inside it.
          ex.popRaw();
          got = until(ex, sp.open, sp.close);
        }
        break;
    }
    if (got) {
      end = std::max(end, got->end);
      if (got->incomplete) ended = true;
      args.values.emplace_back(std::move(*got));
    } else {
      args.values.emplace_back(std::monostate{});
    }
  }
  return args;
}

}  // namespace

Args readArgs(MacroExpander& ex, std::u16string_view sig, int& end) {
  return read(ex, signature(sig), end);
}

MacroPtr xparse(std::u16string_view sig, Builder builder) {
  return xparse(sig, ExpanderBuilder([b = std::move(builder)](MacroExpander&, const Token&,
                                                              const Args& a) { return b(a); }));
}

MacroPtr xparse(std::u16string_view sig, ExpanderBuilder builder) {
  // Parsed when the macro is defined and kept in the closure, so a call does not parse the
  // signature again.
  auto specs = signature(sig);
  return std::make_shared<FunctionMacro>(
      [specs = std::move(specs), b = std::move(builder)](MacroExpander& ex, const Token& cmd) {
        int end = cmd.span.end;
        Args args = read(ex, specs, end);
        return out(cmd, end, b(ex, cmd, args), &ex);
      });
}

namespace {

// Symbols the unit and number routines write: each is a character of its own, never joined with
// a neighbour into one grapheme.
bool plainSymbol(char16_t c) {
  switch (c) {
    case u'\u00B0':
    case u'\u00B1':
    case u'\u00B5':
    case u'\u00B7':
    case u'\u00C5':
    case u'\u00D7':
    case u'\u03A9':
    case u'\u2032':
    case u'\u2033':
    case u'\u2212':
    case u'\u2213':
    case u'\u2248':
    case u'\u2264':
    case u'\u2265':
      return true;
    default:
      return false;
  }
}

}  // namespace

// Appends in one pass and cuts `to` back to its first length on refusal, so appendText() can start
// over with the full lexer. `\quad  x  y` gives four tokens, the word, `x`, one space and `y`:
// blanks after a control word vanish, other runs shrink to one.
bool lexPlain(std::u16string_view s, SourceSpan span, TokenList& to) {
  auto refused = [](char16_t c) {
    // A non-ASCII unit outside the symbol list may be half of a surrogate pair or combine with its
    // neighbour, which a loop over single units cannot tell.
    return c >= 0x80 ? !plainSymbol(c) : c == u'%' || c == u'\t' || c == u'\n' || c == u'\r';
  };
  auto letter = [](char16_t c) { return isAsciiLetter(c) || c == u'@'; };
  const std::size_t first = to.size();
  // Growth at least doubles the capacity. Reserving just the exact size would reallocate and move
  // the whole list on each of many small appends.
  if (to.capacity() < first + s.size()) to.reserve(std::max(2 * to.capacity(), first + s.size()));
  // Filled in place: no text is moved over from a temporary.
  auto push = [&](TokenKind kind, std::u16string_view text) {
    if (text.size() == 1)
      to.emplace_back(kind, text[0], span);
    else
      to.emplace_back(kind, text, span);
  };
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const char16_t c = s[i];
    // Most units are printable ASCII that stand for themselves: built in place in one step.
    if (c > u' ' && c < 0x80 && c != u'\\' && c != u'%') {
      to.emplace_back(TokenKind::character, c, span);
      ++i;
      continue;
    }
    if (c == u' ') {
      while (i < n && s[i] == u' ') ++i;
      push(TokenKind::space, s.substr(i - 1, 1));
      continue;
    }
    if (refused(c)) {
      to.resize(first);
      return false;
    }
    if (c != u'\\') {
      push(TokenKind::character, s.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    // A backslash that ends the text becomes a control word without a name.
    if (j == n) {
      push(TokenKind::controlWord, s.substr(i, 1));
      break;
    }
    if (letter(s[j])) {
      while (j < n && letter(s[j])) ++j;
      // What follows \verb is not read by the usual rules. The whole word is compared, so a longer
      // name such as `\verbatim` is still accepted.
      if (s.substr(i + 1, j - i - 1) == u"verb") {
        to.resize(first);
        return false;
      }
      push(TokenKind::controlWord, s.substr(i, j - i));
      while (j < n && s[j] == u' ') ++j;
    } else if (refused(s[j])) {
      to.resize(first);
      return false;
    } else {
      // "\\ " stands for any run of blanks after the backslash.
      push(TokenKind::controlSymbol, s.substr(i, 2));
      j += 1;
      if (s[i + 1] == u' ')
        while (j < n && s[j] == u' ') ++j;
    }
    i = j;
  }
  return true;
}

namespace {

// Appends the tokens of a generated text, each with `span`.
void appendText(TokenList& result, const std::u16string& s, SourceSpan span,
                const MacroExpander* ex) {
  // A generated text past the token budget is refused before lexing it.
  if (ex && static_cast<long long>(s.size()) > ex->maxTokens - ex->produced())
    throw LimitExceeded("maxTokens",
                        u"A package command produced more tokens than the limit allows", span);
  if (lexPlain(s, span, result)) return;
  auto append = [&](const TokenList& ts) {
    const std::size_t first = result.size();
    result.insert(result.end(), ts.begin(), ts.end());
    for (std::size_t i = first; i < result.size(); ++i) result[i].span = span;
  };
  if (s.size() > kLexCacheText)
    append(lexText(s));
  else
    append(lexed(s));
}

}  // namespace

TokenList outText(const Token& command, int end, const std::u16string& text,
                  const MacroExpander* ex) {
  SourceSpan span(command.span.start, std::max(end, command.span.end));
  TokenList result;
  // Capped because the budget is checked later, in appendText(): a huge text must not reserve
  // memory for tokens that are then refused.
  result.reserve(std::min<std::size_t>(text.size(), 4096));
  appendText(result, text, span, ex);
  return result;
}

TokenList outGrouped(const Token& command, int end, const std::u16string& text, bool close,
                     const MacroExpander* ex) {
  std::u16string grouped;
  grouped.reserve(text.size() + 2);
  grouped += u'{';
  grouped += text;
  if (close) grouped += u'}';
  return outText(command, end, grouped, ex);
}

// Text pieces get the span of the whole invocation; arguments and ready tokens keep their own. An
// incomplete argument is written and then ends the output: with the pieces `{`, argument, `}` the
// closing brace is dropped, so the result stays as open as the input was.
TokenList out(const Token& command, int end, const Pieces& pieces, const MacroExpander* ex) {
  SourceSpan span(command.span.start, std::max(end, command.span.end));
  TokenList result;
  // Each text gives at most one token per unit: one allocation for the common sizes.
  std::size_t expected = 0;
  for (const Piece& p : pieces) {
    if (const auto* s = std::get_if<std::u16string>(&p)) {
      expected += s->size();
    } else if (const auto* a = std::get_if<MacroArgument>(&p)) {
      expected += a->tokens.size();
      // Stops where the writing loop below stops, so pieces that will not be written are not
      // counted.
      if (a->incomplete) break;
    } else {
      expected += std::get<TokenList>(p).size();
    }
  }
  result.reserve(std::min<std::size_t>(expected, 4096));
  for (const Piece& p : pieces) {
    if (const auto* s = std::get_if<std::u16string>(&p)) {
      // A lone brace or sign, the most common piece, is its own token.
      const char16_t c = s->size() == 1 ? (*s)[0] : 0;
      // With no budget left the piece goes on to appendText(), which raises the limit error.
      if (c > u' ' && c < 0x80 && c != u'\\' && c != u'%' &&
          (!ex || ex->maxTokens - ex->produced() >= 1)) {
        result.emplace_back(TokenKind::character, c, span);
        continue;
      }
      appendText(result, *s, span, ex);
    } else if (const auto* a = std::get_if<MacroArgument>(&p)) {
      result.insert(result.end(), a->tokens.begin(), a->tokens.end());
      if (a->incomplete) break;
    } else {
      const auto& ts = std::get<TokenList>(p);
      result.insert(result.end(), ts.begin(), ts.end());
    }
  }
  return result;
}

const TokenList& lexed(std::u16string_view text) {
  // One per thread: parses may run on several threads at once.
  thread_local std::unordered_map<std::u16string, TokenList, TextHash, std::equal_to<>> cache;
  auto it = cache.find(text);
  if (it != cache.end()) return it->second;
  // Emptied whole so that generated texts cannot grow it without bound.
  if (cache.size() >= 2048) cache.clear();
  std::u16string key(text);
  TokenList tokens = lexText(key);
  return cache.emplace(std::move(key), std::move(tokens)).first->second;
}

// Collects tokens up to the closing delimiter, which is consumed but not kept. Braces hide
// delimiters, and inner pairs nest: once the first `(` is gone, `a(b)c)` gives `a(b)c`, because
// the inner `(` raises `nest` to 1 and the next `)` only lowers it. If the input runs out, what
// was read comes back as incomplete.
MacroArgument until(MacroExpander& ex, char16_t open, char16_t close) {
  MacroArgument a;
  int depth = 0, nest = 0;
  for (;;) {
    Token t = ex.popRaw();
    if (t.kind == TokenKind::eof) {
      a.incomplete = true;
      a.end = t.span.end;
      return a;
    }
    if (t.kind == TokenKind::character && t.text.size() == 1) {
      char16_t c = t.text[0];
      if (c == u'{') {
        ++depth;
      } else if (c == u'}') {
        --depth;
      } else if (depth == 0) {
        if (c == close && nest == 0) {
          a.end = t.span.end;
          return a;
        }
        // Equal delimiters such as `|` cannot nest, so the next one outside braces closes.
        if (open != close) {
          if (c == open) ++nest;
          if (c == close) --nest;
        }
      }
    }
    a.end = t.span.end;
    // A few tokens long: room for eight at once instead of growing one allocation at a time.
    if (a.tokens.capacity() == 0) a.tokens.reserve(8);
    a.tokens.push_back(std::move(t));
  }
}

// The blanks stay consumed even when the answer is false.
bool nextIs(MacroExpander& ex, char16_t c) {
  ex.skipRawSpaces();
  return isChar(ex.peekRaw(), c);
}

// Looks at the very next token, so a blank before the star gives false, unlike the `s` specifier.
bool star(MacroExpander& ex) {
  if (!isChar(ex.peekRaw(), u'*')) return false;
  ex.popRaw();
  return true;
}

std::u16string text(const TokenList& tokens) {
  std::u16string s;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::space)
      s += u' ';
    else
      s += t.text;
    // Keeps a control word apart from a letter after it: `\alpha` and `x` give `\alpha x`, not
    // `\alphax`. Before a digit no blank is needed.
    if (t.kind == TokenKind::controlWord && i + 1 < tokens.size() &&
        tokens[i + 1].kind == TokenKind::character && !tokens[i + 1].text.empty() &&
        isAsciiLetter(tokens[i + 1].text[0]))
      s += u' ';
  }
  return s;
}

// Switches between two sources: runs of plain units straight from the lexer while the expander is
// idle, and single tokens otherwise. `depth` and `afterWord` carry over from one to the other, so
// a group or a control word may begin in one and be finished in the other.
ArgumentText readArgumentText(MacroExpander& ex) {
  ex.skipRawSpaces();
  const Token& open = ex.peekRaw();
  if (!isChar(open, u'{') || open.noexpand) {
    // A single token, a closing brace or the end: the general reader, as short as this.
    MacroArgument a = ex.readArgument();
    return ArgumentText{text(a), a.end, a.incomplete};
  }
  // The braced case of readArgument, each token written as text() writes it and dropped.
  ArgumentText r;
  r.end = open.span.end;
  ex.dropRaw();
  int depth = 1;
  bool afterWord = false;
  for (;;) {
    if (ex.idle()) {
      // Units that lex to one token each are taken straight from the source: each writes
      // itself, so a run of them is one append.
      Lexer& lx = ex.lexer();
      const std::size_t from = static_cast<std::size_t>(lx.pos());
      for (char16_t c; (c = lx.quickUnit()) != 0;) {
        if (c == u'}' && --depth == 0) {
          // The closing brace has not been passed yet, so the run up to the current position
          // leaves it out.
          r.text.append(lx.text().substr(from, static_cast<std::size_t>(lx.pos()) - from));
          r.end = lx.passQuick().end;
          return r;
        }
        if (c == u'{') ++depth;
        // True at most for the first unit of a run. The run's text is appended later, so the blank
        // lands in front of it.
        if (afterWord) {
          if (isAsciiLetter(c)) r.text += u' ';
          afterWord = false;
        }
        r.end = lx.passQuick().end;
      }
      r.text.append(lx.text().substr(from, static_cast<std::size_t>(lx.pos()) - from));
    }
    const Token& t = ex.peekRaw();
    if (t.kind == TokenKind::eof) {
      ex.atEnd = true;
      r.incomplete = true;
      return r;
    }
    // A brace marked noexpand is plain text: it is written out and leaves the depth alone.
    if (!t.noexpand && isChar(t, u'{')) {
      ++depth;
    } else if (!t.noexpand && isChar(t, u'}') && --depth == 0) {
      r.end = t.span.end;
      ex.dropRaw();
      return r;
    }
    r.end = t.span.end;
    if (t.kind == TokenKind::space) {
      r.text += u' ';
    } else {
      if (afterWord && t.kind == TokenKind::character && !t.text.empty() &&
          isAsciiLetter(t.text[0]))
        r.text += u' ';
      r.text += t.text;
    }
    afterWord = t.kind == TokenKind::controlWord;
    ex.dropRaw();
  }
}

// An absent argument gives no pieces, so its delimiters vanish with it.
Pieces grp(const MacroArgument* a, std::u16string_view open, std::u16string_view close) {
  if (!a) return {};
  return {std::u16string(open), *a, std::u16string(close)};
}

// Commas inside braces do not split: `a, {b,c}` gives `a` and `{b,c}`. There is one item more than
// there are splitting commas, so an empty text gives one empty item and a trailing comma adds one.
std::vector<std::u16string> splitCommas(std::u16string_view s) {
  std::vector<std::u16string> items;
  int depth = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'{') ++depth;
    if (s[i] == u'}') --depth;
    if (s[i] == u',' && depth == 0) {
      items.push_back(trim(s.substr(from, i - from)));
      from = i + 1;
    }
  }
  items.push_back(trim(s.substr(from)));
  return items;
}

MacroPtr fixedBody(std::u16string_view body, int numArgs) {
  return TokenMacro::parse(std::u16string(body), numArgs);
}

}  // namespace zeph::latex::pkg
