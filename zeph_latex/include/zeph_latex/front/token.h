#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

enum class TokenKind { controlWord, controlSymbol, character, space, verb, eof };

// "TokenKind.controlWord"
std::string_view toString(TokenKind kind);

// A token's text. Nearly every token is one character or a short control word: those are held
// inline, so tokens move between the lexer, the expander and the parser by a plain copy of a
// few words instead of the string library's out-of-line move. Reads like a std::u16string.
class TokenText {
 public:
  static constexpr std::size_t npos = std::u16string_view::npos;
  static constexpr std::uint32_t kInline = 16;

  TokenText() noexcept : size_(0), cap_(0) { u_.heap = nullptr; }
  explicit TokenText(std::u16string_view s) : size_(0), cap_(0) { assign(s); }
  explicit TokenText(const std::u16string& s) : TokenText(std::u16string_view(s)) {}
  explicit TokenText(const char16_t* s) : TokenText(std::u16string_view(s)) {}
  // One unit, the common token; the rest of the inline buffer is left unwritten.
  explicit TokenText(char16_t c) noexcept : size_(1), cap_(0) { u_.buf[0] = c; }
  TokenText(const TokenText& o) : size_(o.size_), cap_(0) {
    if (o.size_ <= kInline) {
      std::memcpy(u_.buf, o.u_.buf, sizeof u_.buf);
    } else {
      copyLong(o.data(), o.size_);
    }
  }
  TokenText(TokenText&& o) noexcept : size_(o.size_), cap_(o.cap_), u_(o.u_) {
    o.size_ = 0;
    o.cap_ = 0;
  }
  TokenText& operator=(const TokenText& o) {
    if (!cap_ && o.size_ <= kInline && this != &o) {
      // A heap buffer always holds more than kInline units, so the whole inline width can be
      // read from either kind of source.
      std::memcpy(u_.buf, o.data(), sizeof u_.buf);
      size_ = o.size_;
      return *this;
    }
    return assignLong(o);
  }
  TokenText& operator=(TokenText&& o) noexcept {
    if (this != &o) {
      release();
      size_ = o.size_;
      cap_ = o.cap_;
      u_ = o.u_;
      o.size_ = 0;
      o.cap_ = 0;
    }
    return *this;
  }
  TokenText& operator=(std::u16string_view s) { return assign(s); }
  TokenText& operator=(const std::u16string& s) { return assign(s); }
  TokenText& operator=(const char16_t* s) { return assign(std::u16string_view(s)); }
  ~TokenText() { release(); }

  const char16_t* data() const { return cap_ ? u_.heap : u_.buf; }
  char16_t* data() { return cap_ ? u_.heap : u_.buf; }
  std::size_t size() const { return size_; }
  std::size_t length() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char16_t& operator[](std::size_t i) const { return data()[i]; }
  char16_t& operator[](std::size_t i) { return data()[i]; }
  const char16_t& front() const { return data()[0]; }
  const char16_t& back() const { return data()[size_ - 1]; }
  const char16_t* begin() const { return data(); }
  const char16_t* end() const { return data() + size_; }

  std::u16string_view view() const { return {data(), size_}; }
  operator std::u16string_view() const { return view(); }
  std::u16string str() const { return std::u16string(view()); }
  operator std::u16string() const { return str(); }

  void clear() { size_ = 0; }
  void push_back(char16_t c) {
    if (size_ < (cap_ ? cap_ : kInline)) {
      data()[size_++] = c;
    } else {
      append(&c, 1);
    }
  }
  TokenText& append(const char16_t* s, std::size_t n) {
    const std::size_t total = size_ + n;
    if (total > (cap_ ? cap_ : kInline)) return appendLong(s, n);
    std::memmove(data() + size_, s, n * sizeof(char16_t));
    size_ = static_cast<std::uint32_t>(total);
    return *this;
  }
  TokenText& append(std::u16string_view s) { return append(s.data(), s.size()); }
  TokenText& operator+=(std::u16string_view s) { return append(s); }
  TokenText& operator+=(char16_t c) {
    push_back(c);
    return *this;
  }
  TokenText& assign(std::u16string_view s) {
    clear();
    return append(s.data(), s.size());
  }
  void reserve(std::size_t n) {
    if (n > (cap_ ? cap_ : kInline)) reserveLong(n);
  }

  std::u16string substr(std::size_t pos = 0, std::size_t n = npos) const {
    return std::u16string(view().substr(pos, n));
  }
  std::size_t find(char16_t c, std::size_t pos = 0) const { return view().find(c, pos); }
  std::size_t find(std::u16string_view s, std::size_t pos = 0) const { return view().find(s, pos); }
  bool starts_with(std::u16string_view s) const { return view().starts_with(s); }
  bool starts_with(char16_t c) const { return view().starts_with(c); }
  bool ends_with(std::u16string_view s) const { return view().ends_with(s); }
  bool ends_with(char16_t c) const { return view().ends_with(c); }
  int compare(std::u16string_view s) const { return view().compare(s); }
  int compare(std::size_t pos, std::size_t n, std::u16string_view s) const {
    return view().substr(pos, n).compare(s);
  }

  friend bool operator==(const TokenText& a, const TokenText& b) {
    return a.size_ == b.size_ && std::memcmp(a.data(), b.data(), a.size_ * sizeof(char16_t)) == 0;
  }
  friend bool operator==(const TokenText& a, std::u16string_view b) {
    return a.size_ == b.size() && std::memcmp(a.data(), b.data(), b.size() * sizeof(char16_t)) == 0;
  }
  friend bool operator==(const TokenText& a, const std::u16string& b) {
    return a == std::u16string_view(b);
  }
  friend bool operator==(const TokenText& a, const char16_t* b) {
    return a == std::u16string_view(b);
  }
  friend auto operator<=>(const TokenText& a, std::u16string_view b) { return a.view() <=> b; }
  friend auto operator<=>(const TokenText& a, const TokenText& b) { return a.view() <=> b.view(); }

 private:
  void release() {
    if (cap_) delete[] u_.heap;
  }
  void copyLong(const char16_t* s, std::size_t n);
  TokenText& assignLong(const TokenText& o);
  // Moves to a larger heap buffer; `s` may lie in the old one.
  TokenText& appendLong(const char16_t* s, std::size_t n);
  void reserveLong(std::size_t n);

  std::uint32_t size_;
  std::uint32_t cap_;  // 0 while the text is held inline
  union Storage {
    char16_t buf[kInline];
    char16_t* heap;
  } u_;
};

inline std::u16string operator+(const std::u16string& a, const TokenText& b) {
  std::u16string r;
  r.reserve(a.size() + b.size());
  r.append(a).append(b.view());
  return r;
}
inline std::u16string operator+(std::u16string&& a, const TokenText& b) {
  a.append(b.view());
  return std::move(a);
}
inline std::u16string operator+(const char16_t* a, const TokenText& b) {
  return std::u16string(a) + b;
}
inline std::u16string operator+(char16_t a, const TokenText& b) {
  return std::u16string(1, a) + b;
}
inline std::u16string operator+(const TokenText& a, std::u16string_view b) {
  std::u16string r;
  r.reserve(a.size() + b.size());
  r.append(a.view()).append(b);
  return r;
}
inline std::u16string operator+(const TokenText& a, const std::u16string& b) {
  return a + std::u16string_view(b);
}
inline std::u16string operator+(const TokenText& a, const char16_t* b) {
  return a + std::u16string_view(b);
}
inline std::u16string operator+(const TokenText& a, char16_t b) {
  return a + std::u16string_view(&b, 1);
}
inline std::u16string operator+(const TokenText& a, const TokenText& b) {
  return a + b.view();
}

struct Token {
  TokenKind kind = TokenKind::eof;
  TokenText text;  // "\frac", "\{", "\ ", a character, " ", a whole \verb construct, "" at the end
  SourceSpan span;
  bool noexpand = false;      // not to be expanded as a macro
  bool unterminated = false;  // a \verb without its closing delimiter

  Token() = default;
  Token(TokenKind k, std::u16string_view t, SourceSpan s) : kind(k), text(t), span(s) {}
  Token(TokenKind k, const std::u16string& t, SourceSpan s) : kind(k), text(t), span(s) {}
  Token(TokenKind k, const char16_t* t, SourceSpan s) : kind(k), text(t), span(s) {}
  Token(TokenKind k, const TokenText& t, SourceSpan s) : kind(k), text(t), span(s) {}
  Token(TokenKind k, char16_t c, SourceSpan s) noexcept : kind(k), text(c), span(s) {}

  Token withSpan(SourceSpan s) const {
    Token t = *this;
    t.span = s;
    return t;
  }
  Token asNoexpand() const {
    Token t = *this;
    t.noexpand = true;
    return t;
  }
  // Text equality that compares lengths first; the loop unrolls against a literal.
  [[gnu::always_inline]] bool is(std::u16string_view s) const {
    if (text.size() != s.size()) return false;
    const char16_t* a = text.data();
    for (std::size_t i = 0; i < s.size(); ++i)
      if (a[i] != s[i]) return false;
    return true;
  }
  bool isControl() const {
    return kind == TokenKind::controlWord || kind == TokenKind::controlSymbol;
  }

  // Kind and text only: spans and flags do not take part.
  bool operator==(const Token& o) const { return kind == o.kind && text == o.text; }

  // "<EOF>" for the end of input, else the text.
  std::u16string toString() const {
    return kind == TokenKind::eof ? std::u16string(u"<EOF>") : text.str();
  }
};

}  // namespace zeph::latex

template <>
struct std::hash<zeph::latex::Token> {
  std::size_t operator()(const zeph::latex::Token& t) const noexcept {
    return std::hash<std::u16string_view>()(t.text.view()) * 31 + static_cast<std::size_t>(t.kind);
  }
};
