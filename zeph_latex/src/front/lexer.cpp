/*
 * Turns LaTeX source into tokens by moving pos_ forward through text_. nextSlow() looks at the
 * unit at pos_ and picks a case: end of input, plain ASCII, white space, a backslash command or a
 * grapheme cluster. The skip helpers and graphemeEnd() do the scanning, then fill() or fillNamed()
 * writes the token with its source span. tokenize() repeats this until eof. The TokenText members
 * are the heap paths of a string that keeps short text inline.
 */
#include "zeph_latex/front/lexer.h"

#include <algorithm>
#include <cstring>

#include "grapheme.h"

namespace zeph::latex {
namespace {

bool isSpecial(char16_t c) {
  switch (c) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u' ':
    case u'#':
    case u'$':
    case u'%':
    case u'&':
    case u'\\':
    case u'^':
    case u'_':
    case u'{':
    case u'}':
    case u'~':
      return true;
    default:
      return false;
  }
}

// '@' counts as a letter, so \a@b is read as one control word.
bool isLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'@';
}
bool isLexWhite(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Bounds the slice handed to firstGraphemeLength(); a cluster longer than this is split over
// several tokens.
constexpr std::size_t kGraphemeWindow = 64;

}  // namespace

std::string_view toString(TokenKind kind) {
  switch (kind) {
    case TokenKind::controlWord:
      return "TokenKind.controlWord";
    case TokenKind::controlSymbol:
      return "TokenKind.controlSymbol";
    case TokenKind::character:
      return "TokenKind.character";
    case TokenKind::space:
      return "TokenKind.space";
    case TokenKind::verb:
      return "TokenKind.verb";
    case TokenKind::eof:
      return "TokenKind.eof";
  }
  return "TokenKind.?";
}

// Neither frees an earlier buffer nor sets size_; both are left to the caller.
void TokenText::copyLong(const char16_t* s, std::size_t n) {
  auto* p = new char16_t[n];
  std::memcpy(p, s, n * sizeof(char16_t));
  u_.heap = p;
  cap_ = static_cast<std::uint32_t>(n);
}

TokenText& TokenText::assignLong(const TokenText& o) {
  return this == &o ? *this : assign(o.view());
}

// Grows to at least double the capacity, so repeated appends stay cheap: with cap_ 20, size_ 18
// and n 5 the total is 23 and the new capacity 40. A cap_ of 0 stands for the inline buffer. Both
// copies come before release(), so `s` may point into this same text.
TokenText& TokenText::appendLong(const char16_t* s, std::size_t n) {
  const std::size_t total = size_ + n;
  const std::size_t cap = std::max<std::size_t>(total, std::size_t(cap_ ? cap_ : kInline) * 2);
  auto* p = new char16_t[cap];
  std::memcpy(p, data(), size_ * sizeof(char16_t));
  std::memcpy(p + size_, s, n * sizeof(char16_t));
  release();
  u_.heap = p;
  cap_ = static_cast<std::uint32_t>(cap);
  size_ = static_cast<std::uint32_t>(total);
  return *this;
}

// `n` must be at least size_, because size_ units are copied into the new block.
void TokenText::reserveLong(std::size_t n) {
  auto* p = new char16_t[n];
  std::memcpy(p, data(), size_ * sizeof(char16_t));
  release();
  u_.heap = p;
  cap_ = static_cast<std::uint32_t>(n);
}

Lexer::Lexer(std::u16string text, bool paragraphs, bool halveBackslashes)
    : owned_(std::move(text)),
      text_(owned_),
      paragraphs_(paragraphs),
      halveBackslashes_(halveBackslashes) {}

// A copy of an owning lexer reads its own copy of the text.
Lexer::Lexer(const Lexer& other)
    : owned_(other.owned_),
      text_(other.owns() ? std::u16string_view(owned_) : other.text_),
      paragraphs_(other.paragraphs_),
      halveBackslashes_(other.halveBackslashes_),
      pos_(other.pos_) {}

Lexer& Lexer::operator=(const Lexer& other) {
  if (this != &other) {
    owned_ = other.owned_;
    // Set after owned_, since assigning the string can change its buffer and leave an earlier view
    // dangling.
    text_ = other.owns() ? std::u16string_view(owned_) : other.text_;
    paragraphs_ = other.paragraphs_;
    halveBackslashes_ = other.halveBackslashes_;
    pos_ = other.pos_;
  }
  return *this;
}

// Tokens are written where they will stay: no text is moved over from a temporary.
void Lexer::fill(Token& out, TokenKind kind, std::u16string_view text, std::size_t start) const {
  out.kind = kind;
  out.text.clear();
  if (text.size() == 1) {
    out.text.push_back(text[0]);  // most tokens are one unit
  } else {
    out.text.append(text.data(), text.size());
  }
  // The span ends at pos_, so callers advance pos_ first. The text may differ from the source it
  // covers: a run of blanks becomes one space with the span of the whole run.
  out.span = SourceSpan(static_cast<int>(start), static_cast<int>(pos_));
  out.noexpand = false;
  out.unterminated = false;
}

// Takes the span as an argument because after a control word pos_ has already passed the blanks
// that follow, which don't belong to the name.
void Lexer::fillNamed(Token& out, TokenKind kind, std::size_t nameStart, std::size_t nameEnd,
                      SourceSpan span) const {
  out.kind = kind;
  // The unit before a name is always the backslash that opened it (the second one of a halved
  // pair included), so the whole text is one copy.
  out.text.clear();
  out.text.append(text_.data() + nameStart - 1, nameEnd - nameStart + 1);
  out.span = span;
  out.noexpand = false;
  out.unterminated = false;
}

// Drops each comment with its line feed and the indentation of the next line, so "a%x\n  b" yields
// a and b with no space between. A comment without a line feed runs to the end of the text.
void Lexer::skipComments() {
  while (pos_ < text_.size() && text_[pos_] == u'%') {
    const std::size_t lf = text_.find(u'\n', pos_);
    if (lf == std::u16string::npos) {
      pos_ = text_.size();
      return;
    }
    pos_ = lf + 1;
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
  }
}

// Stops at a line feed, which lets the control space case take at most one.
void Lexer::skipBlanks() {
  while (pos_ < text_.size() &&
         (text_[pos_] == u' ' || text_[pos_] == u'\t' || text_[pos_] == u'\r'))
    ++pos_;
}

// Line feeds are skipped without counting, so a blank line right after a control word gives no
// \par.
void Lexer::skipSpacesAfterControlWord() {
  for (;;) {
    while (pos_ < text_.size() && isLexWhite(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == u'%') {
      skipComments();
      continue;
    }
    return;
  }
}

// Needs s < text_.size() and returns more than s, so a caller that moves pos_ here makes progress.
std::size_t Lexer::graphemeEnd(std::size_t s) const {
  const char16_t c = text_[s];
  if (isSpecial(c) || (c < 0x80 && (s + 1 >= text_.size() || text_[s + 1] < 0x300))) return s + 1;
  const std::size_t limit = std::min(text_.size(), s + kGraphemeWindow);
  const std::size_t e =
      s + std::max<std::size_t>(
              1, firstGraphemeLength(std::u16string_view(text_.data() + s, limit - s)));
  // A cluster is cut before a special unit, which then starts a token of its own.
  for (std::size_t i = s + 1; i < e; ++i)
    if (isSpecial(text_[i])) return i;
  return e;
}

Token Lexer::next() {
  Token t;
  next(t);
  return t;
}

void Lexer::nextSlow(Token& out) {
  if (pos_ < text_.size() && text_[pos_] == u'%') skipComments();
  if (pos_ >= text_.size()) return fill(out, TokenKind::eof, u"", pos_);
  const std::size_t s = pos_;
  const char16_t c = text_[s];
  if (c < 0x80 && c != u'\\' && !isLexWhite(c) &&
      (isSpecial(c) || s + 1 >= text_.size() || text_[s + 1] < 0x300)) {
    // An ASCII character other than a backslash or white space, most of every formula: no
    // grapheme to look at (braces, scripts and the other specials never take marks).
    pos_ = s + 1;
    out.kind = TokenKind::character;
    out.text.clear();
    out.text.push_back(c);
    out.span = SourceSpan(static_cast<int>(s), static_cast<int>(pos_));
    out.noexpand = false;
    out.unterminated = false;
    return;
  }
  if (isLexWhite(c)) {
    int lineFeeds = 0;
    while (pos_ < text_.size()) {
      const char16_t u = text_[pos_];
      if (u == u'%') {
        skipComments();
        // Only line feeds after the last comment of the run count towards a paragraph: "a\n%x\nb"
        // gives a space, "a\n\nb" gives \par.
        lineFeeds = 0;
      } else if (isLexWhite(u)) {
        if (u == u'\n') ++lineFeeds;
        ++pos_;
      } else {
        break;
      }
    }
    if (paragraphs_ && lineFeeds >= 2) return fill(out, TokenKind::controlWord, u"\\par", s);
    return fill(out, TokenKind::space, u" ", s);
  }
  if (c == u'\\') {
    pos_ = s + 1;
    // `s` stays on the first backslash, so the span covers the pair.
    if (halveBackslashes_ && pos_ < text_.size() && text_[pos_] == u'\\') ++pos_;
    if (pos_ >= text_.size()) return fill(out, TokenKind::controlWord, u"\\", s);
    const char16_t n = text_[pos_];
    if (isLetter(n)) {
      const std::size_t nameStart = pos_;
      while (pos_ < text_.size() && isLetter(text_[pos_])) ++pos_;
      const std::size_t nameEnd = pos_;
      // Tested before blanks are skipped, since the unit right after \verb (or its star) is the
      // delimiter. The length check keeps longer names such as \verbatim out.
      if (nameEnd - nameStart == 4 && text_[nameStart] == u'v' && text_[nameStart + 1] == u'e' &&
          text_[nameStart + 2] == u'r' && text_[nameStart + 3] == u'b')
        return verb(s, out);
      if (pos_ < text_.size() && (isLexWhite(text_[pos_]) || text_[pos_] == u'%'))
        skipSpacesAfterControlWord();
      return fillNamed(out, TokenKind::controlWord, nameStart, nameEnd,
                       SourceSpan(static_cast<int>(s), static_cast<int>(nameEnd)));
    }
    // With halving, four backslashes stand for the symbol \\: one pair is already behind pos_, the
    // second is taken here.
    if (halveBackslashes_ && n == u'\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\\') {
      pos_ += 2;
      return fill(out, TokenKind::controlSymbol, u"\\\\", s);
    }
    // Takes blanks, one line feed at most, then more blanks, and reports them all as a control
    // space.
    if (isLexWhite(n)) {
      skipBlanks();
      if (pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
      skipBlanks();
      return fill(out, TokenKind::controlSymbol, u"\\ ", s);
    }
    const std::size_t start = pos_;
    pos_ = graphemeEnd(start);
    return fillNamed(out, TokenKind::controlSymbol, start, pos_,
                     SourceSpan(static_cast<int>(s), static_cast<int>(pos_)));
  }
  pos_ = graphemeEnd(s);
  return fill(out, TokenKind::character, std::u16string_view(text_).substr(s, pos_ - s), s);
}

// Expects pos_ just after the name. In \verb|a b| the delimiter is at 5 and its match at 9, so
// pos_ becomes 10 and the token holds the raw source from 0 to 10. Without a match the token takes
// the rest of the text.
void Lexer::verb(std::size_t s, Token& out) {
  if (pos_ < text_.size() && text_[pos_] == u'*') ++pos_;
  if (pos_ < text_.size()) {
    const std::size_t d = pos_;
    const std::size_t dEnd = graphemeEnd(d);
    const std::u16string_view delim = std::u16string_view(text_).substr(d, dEnd - d);
    const std::size_t close = std::u16string_view(text_).find(delim, dEnd);
    if (close != std::u16string_view::npos) {
      pos_ = close + delim.size();
      return fill(out, TokenKind::verb, std::u16string_view(text_).substr(s, pos_ - s), s);
    }
    pos_ = text_.size();
  }
  fill(out, TokenKind::verb, std::u16string_view(text_).substr(s), s);
  // Set after fill(), which clears the flag.
  out.unterminated = true;
}

std::vector<Token> Lexer::tokenize() {
  std::vector<Token> out;
  for (;;) {
    Token& t = out.emplace_back();  // lexed in place, not moved over
    next(t);
    // The eof token is dropped, so an empty text gives an empty vector.
    if (t.kind == TokenKind::eof) {
      out.pop_back();
      return out;
    }
  }
}

}  // namespace zeph::latex
