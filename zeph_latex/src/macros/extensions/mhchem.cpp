// The mhchem package: chemical formulas and equations (\ce) and physical units (\pu).
#include <array>
#include <span>

#include "macros/extensions/package.h"
#include "macros/macro_helpers.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;
using SV = std::u16string_view;

// Nested braces, fractions and labels past this depth pass through unconverted.
constexpr int kMaxCeDepth = 64;

bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool isLower(char16_t c) {
  return c >= u'a' && c <= u'z';
}
bool isUpper(char16_t c) {
  return c >= u'A' && c <= u'Z';
}
bool isHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

// The comparison is exact and case-sensitive. It is what tells a state of matter such as (aq) from
// an ordinary parenthesised group or an amount.
bool isState(SV s) {
  for (SV st :
       {SV(u"s"), SV(u"l"), SV(u"g"), SV(u"aq"), SV(u"sln"), SV(u"cr"), SV(u"am"), SV(u"lc")})
    if (s == st) return true;
  return false;
}

// For math and brace the chunk's text leaves out the delimiters. A command's text keeps its
// backslash and the brace groups directly after it. A space stands for a whole run of blanks.
enum class Kind { ch, space, math, brace, command };

// Texts are views into the converted text, which outlives every chunk of it.
struct Chunk {
  Kind kind;
  SV text;
  bool isChar(SV s) const { return kind == Kind::ch && text == s; }
  bool isChar(char16_t c) const { return kind == Kind::ch && text.size() == 1 && text[0] == c; }
  bool isDigitChar() const { return kind == Kind::ch && text.size() == 1 && isDigit(text[0]); }
  char16_t first() const { return text.empty() ? 0 : text[0]; }
};
using Chunks = std::vector<Chunk>;
// A run of chunks inside a Chunks that outlives it.
using ChunkSpan = std::span<const Chunk>;

// From a "{" at i: the position after its matching "}", or the end (closed tells which).
std::size_t balanced(SV s, std::size_t i, bool* closed = nullptr) {
  if (closed) *closed = false;
  int depth = 0;
  for (std::size_t k = i; k < s.size();) {
    char16_t c = s[k];
    // A backslash takes the next unit with it, so \{ and \} don't count as braces.
    if (c == u'\\' && k + 1 < s.size()) {
      k += 2;
      continue;
    }
    if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (depth == 1) {
        if (closed) *closed = true;
        return k + 1;
      }
      --depth;
    }
    ++k;
  }
  return s.size();
}

// Cuts the text into chunks without copying it. \frac{1}{2}x gives one command chunk \frac{1}{2}
// and one character x. Input that ends early still yields chunks: an unclosed $ or { takes the
// rest of the text as its content.
Chunks chunks(SV s) {
  Chunks out;
  out.reserve(s.size());
  std::size_t i = 0, n = s.size();
  while (i < n) {
    char16_t c = s[i];
    if (c == u'$') {
      std::size_t close = s.find(u'$', i + 1);
      if (close == SV::npos) {
        out.push_back({Kind::math, s.substr(i + 1)});
        i = n;
      } else {
        out.push_back({Kind::math, s.substr(i + 1, close - i - 1)});
        i = close + 1;
      }
    } else if (c == u'{') {
      bool closed = false;
      std::size_t after = balanced(s, i, &closed);
      // When the group is closed, after lies one past the closing brace, which must not become
      // part of the content; an unclosed group has no such brace to drop.
      std::size_t innerEnd = closed ? after - 1 : n;
      out.push_back({Kind::brace, s.substr(i + 1, innerEnd - i - 1)});
      i = after;
    } else if (c == u'\\') {
      std::size_t j = i + 1;
      while (j < n && isAsciiLetter(s[j])) ++j;
      // With no letter after the backslash this is a control symbol, which takes exactly one
      // character: two units if that character is a surrogate pair. A lone backslash at the end
      // stays a one-unit command.
      if (j == i + 1 && j < n) j += isHigh(s[j]) && j + 1 < n ? 2 : 1;
      while (j < n && s[j] == u'{') j = balanced(s, j);
      out.push_back({Kind::command, s.substr(i, j - i)});
      i = j;
    } else if (c == u' ' || c == u'\t' || c == u'\n') {
      while (i < n && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n')) ++i;
      out.push_back({Kind::space, SV(u" ")});
    } else {
      // A surrogate pair stays in one chunk, so later code never splits a character.
      std::size_t len = isHigh(c) && i + 1 < n ? 2 : 1;
      out.push_back({Kind::ch, s.substr(i, len)});
      i += len;
    }
  }
  return out;
}

// Blanks outside brackets separate words; a word runs from its first chunk to the next such
// blank, blanks inside brackets included, so each is a run of `cs`.
std::vector<ChunkSpan> words(const Chunks& cs) {
  std::vector<ChunkSpan> ws;
  int depth = 0;
  std::size_t start = 0;
  bool open = false;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const Chunk& c = cs[i];
    if (c.isChar(u'[')) ++depth;
    if (c.isChar(u']') && depth > 0) --depth;
    if (c.kind == Kind::space && depth == 0) {
      if (open) ws.emplace_back(cs.data() + start, i - start);
      open = false;
      continue;
    }
    if (c.kind == Kind::space && !open) continue;
    if (!open) start = i;
    open = true;
  }
  if (open) ws.emplace_back(cs.data() + start, cs.size() - start);
  return ws;
}

// Declared early because the conversion is mutually recursive: Formula calls this for nested text,
// and this reaches Formula again through word().
S ceToTexAt(SV text, int depth);

const std::vector<std::pair<S, S>>& bonds() {
  static const S dash =
      u"{\\vphantom{-}\\raisebox{0.13em}{$\\mkern2mu\\tiny\\text{-}\\mkern1mu\\text{-}"
      u"\\mkern1mu\\text{-}\\mkern2mu$}}";
  // Built from dash, so it has to be initialised after it.
  static const S tilde2 =
      u"{\\mathrlap{\\raisebox{.4ex}{$" + dash + u"$}}\\mathrlap{-}\\raisebox{-.4ex}{$-$}}";
  static const std::vector<std::pair<S, S>> table = {
      {u"-", u"{-}"},
      {u"1", u"{-}"},
      {u"=", u"{=}"},
      {u"2", u"{=}"},
      {u"#", u"{\\equiv}"},
      {u"3", u"{\\equiv}"},
      {u"~", dash},
      {u"~-", u"{\\mathrlap{\\raisebox{.2ex}{$" + dash + u"$}}\\raisebox{-.2ex}{$-$}}"},
      {u"~--", tilde2},
      {u"~=", tilde2},
      {u"-~-",
       u"{\\mathrlap{\\raisebox{.4ex}{$-$}}\\mathrlap{" + dash + u"}\\raisebox{-.4ex}{$-$}}"},
      {u"...", u"{{\\cdot}{\\cdot}{\\cdot}}"},
      {u"....", u"{{\\cdot}{\\cdot}{\\cdot}{\\cdot}}"},
      {u"->", u"{\\rightarrow}"},
      {u"<-", u"{\\leftarrow}"},
  };
  return table;
}

// Needs an exact match with a key; an unknown name falls back to the single bond.
S bondTex(SV name) {
  for (const auto& [k, v] : bonds())
    if (k == name) return v;
  return u"{-}";
}

struct ArrowKey {
  SV key, command;
};
// The first match wins, so a longer arrow must come before the shorter ones it starts with: with
// <=> ahead of <=>>, the last > would be left over as text. The same holds for <--> and <-> before
// <-.
constexpr std::array<ArrowKey, 7> kArrows = {{{u"<=>>", u"\\xrightequilibrium"},
                                              {u"<<=>", u"\\xleftequilibrium"},
                                              {u"<-->", u"\\xrightleftarrows"},
                                              {u"<=>", u"\\xrightleftharpoons"},
                                              {u"<->", u"\\xleftrightarrow"},
                                              {u"->", u"\\xrightarrow"},
                                              {u"<-", u"\\xleftarrow"}}};

const ArrowKey* arrowAt(ChunkSpan cs, std::size_t at) {
  // Every arrow starts with one of these two.
  if (at >= cs.size() || !(cs[at].isChar(u'<') || cs[at].isChar(u'-'))) return nullptr;
  for (const ArrowKey& a : kArrows) {
    // Keys are plain ASCII, with one chunk per character, so the key length can be compared with
    // the number of chunks left. The check keeps cs[at + k] in range.
    if (at + a.key.size() > cs.size()) continue;
    bool ok = true;
    for (std::size_t k = 0; k < a.key.size() && ok; ++k) ok = cs[at + k].isChar(a.key[k]);
    if (ok) return &a;
  }
  return nullptr;
}

// Turns the chunks from..to back into source text. chunks() removed the dollars and braces, so
// they are put back here; without them the text couldn't be chunked again with the same meaning.
S label(ChunkSpan cs, std::size_t from, std::size_t to) {
  S s;
  for (std::size_t i = from; i < to; ++i) {
    const Chunk& c = cs[i];
    if (c.kind == Kind::math) {
      s += u'$';
      s += c.text;
      s += u'$';
    } else if (c.kind == Kind::brace) {
      s += u'{';
      s += c.text;
      s += u'}';
    } else {
      s += c.text;
    }
  }
  return s;
}

// Top-level brace groups of a command's text.
std::vector<S> topGroups(SV s) {
  std::vector<S> groups;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    char16_t c = s[k];
    if (c == u'\\') {
      ++k;
      continue;
    }
    if (c == u'{') {
      if (depth == 0) start = k + 1;
      ++depth;
    } else if (c == u'}' && depth > 0) {
      if (depth == 1) groups.emplace_back(s.substr(start, k - start));
      --depth;
    }
  }
  return groups;
}

// Converts one word from left to right. Letters gather in pending_ so that neighbours share one
// \mathrm; hasBase_ says whether a following digit or sign attaches to what was written, and
// afterSup_ whether a superscript came last. H2O becomes \mathrm{H}_{2}\mathrm{O}. The chunks are
// only viewed and must outlive the object.
class Formula {
 public:
  Formula(ChunkSpan cs, int depth) : c_(cs), depth_(depth) {}

  // Meant to be called once, since the result is moved out. The final flush writes letters still
  // waiting in pending_; without it a word ending in letters would lose them.
  S convert() {
    coefficient();
    while (pos_ < c_.size()) step();
    flush();
    return std::move(out_);
  }

 private:
  void flush() {
    if (pending_.empty()) return;
    out_ += u"\\mathrm{";
    out_ += pending_;
    out_ += u'}';
    pending_.clear();
    // Reset only when letters were really written, since they then stand between the superscript
    // and whatever follows. With nothing pending the flag survives, and the digit branch in
    // character() depends on that.
    afterSup_ = false;
  }
  // Pending letters go out first, or they would end up behind t. Pass base = false for things that
  // can't carry a script, such as bonds and arrows: a digit after them then prints at full size.
  void emit(SV t, bool base = true) {
    flush();
    out_ += t;
    hasBase_ = base;
    afterSup_ = false;
  }
  // A sign after a base is a superscript, so Na+ gives \mathrm{Na}^{+}. Without a base it is
  // written as a plain sign.
  void charge(SV sign) {
    if (hasBase_) {
      flush();
      out_ += u"^{";
      out_ += sign;
      out_ += u'}';
      afterSup_ = true;
    } else {
      emit(sign, false);
    }
  }
  const Chunk* at(std::size_t i) const { return i < c_.size() ? &c_[i] : nullptr; }

  S plainPrefix() const {
    S s;
    for (const Chunk& c : c_) {
      if (c.kind != Kind::ch) break;
      s += c.text;
    }
    return s;
  }

  // Accepts a leading amount such as (2n+1), written as (2\mathrm{n}+1). It needs at least one
  // digit, so (aq) or (n) is left for group(). Nothing changes when it returns false, which lets
  // coefficient() try the next form.
  bool parenthesisedAmount(const S& p) {
    if (p.empty() || p[0] != u'(') return false;
    std::size_t k = 1;
    auto allowed = [](char16_t c) {
      return isDigit(c) || isLower(c) || c == u'+' || c == u'-' || c == u'.' || c == u',' ||
             c == u'/';
    };
    while (k < p.size() && allowed(p[k])) ++k;
    if (k == 1 || k >= p.size() || p[k] != u')') return false;
    S inner = p.substr(1, k - 1);
    if (isState(inner)) return false;
    bool digit = false;
    for (char16_t c : inner) digit = digit || isDigit(c);
    if (!digit) return false;
    S o = u"(";
    for (char16_t c : inner) {
      if (c == u'-') {
        o += u"\\text{-}";
      } else if (isLower(c)) {
        o += u"\\mathrm{" + S(1, c) + u"}";
      } else {
        o += c;
      }
    }
    emit(o + u")", false);
    // An index into p serves as a chunk index here because each character accepted so far is a
    // single unit in its own chunk.
    pos_ = k + 1;
    return true;
  }

  // Handles fractions with a letter on at least one side: n/2 gives \frac{\mathrm{n}}{2}. Each
  // side is a digit run or one lower-case letter. Purely numeric fractions return false and go on
  // to number().
  bool letterFraction(const S& p) {
    auto side = [&](std::size_t& k, S& out) {
      std::size_t s = k;
      while (k < p.size() && isDigit(p[k])) ++k;
      if (k == s && k < p.size() && isLower(p[k])) ++k;
      out = p.substr(s, k - s);
      return k > s;
    };
    std::size_t k = 0;
    S num, den;
    if (!side(k, num) || k >= p.size() || p[k] != u'/') return false;
    ++k;
    if (!side(k, den)) return false;
    // A letter or digit right after the denominator means it was only the start of something
    // longer: in n/mol the m is followed by o, so this is no fraction.
    if (k < p.size() && (isLower(p[k]) || isDigit(p[k]))) return false;
    bool letter = isLower(num[0]) || isLower(den[0]);
    if (!letter) return false;
    auto wrap = [](const S& x) { return isLower(x[0]) ? u"\\mathrm{" + x + u"}" : x; };
    emit(u"\\frac{" + wrap(num) + u"}{" + wrap(den) + u"}", false);
    pos_ = k;
    return true;
  }

  // Reads digits, a point that is followed by a digit, and a slash with a number before it and a
  // digit after it. 0.5 stays as it is, and 1/2 becomes \frac{1}{2}.
  bool number() {
    S got;
    std::size_t k = 0;
    while (k < c_.size() && c_[k].kind == Kind::ch) {
      const Chunk& c = c_[k];
      bool nextDigit = k + 1 < c_.size() && c_[k + 1].isDigitChar();
      if (c.isDigitChar() || (c.isChar(u'.') && nextDigit) ||
          (c.isChar(u'/') && nextDigit && !got.empty())) {
        got += c.text;
        ++k;
      } else {
        break;
      }
    }
    if (got.empty()) return false;
    std::size_t slash = got.find(u'/');
    if (slash != S::npos)
      got = u"\\frac{" + got.substr(0, slash) + u"}{" + got.substr(slash + 1) + u"}";
    emit(got, false);
    pos_ = k;
    return true;
  }

  // The attempts run in order and at most one moves pos_. The thin space is added only if
  // something follows: 2H2O starts with 2\, while a lone 2 gets no trailing space.
  void coefficient() {
    S p = plainPrefix();
    if ((parenthesisedAmount(p) || letterFraction(p) || number()) && pos_ < c_.size())
      out_ += u"\\,";
  }

  void step() {
    const Chunk& c = c_[pos_];
    switch (c.kind) {
      // words() already split at the other blanks, so those that arrive here stood inside square
      // brackets. They are dropped.
      case Kind::space:
        ++pos_;
        return;
      case Kind::math:
        ++pos_;
        // Written without its dollars, since the output is already math.
        emit(c.text);
        return;
      case Kind::brace:
        ++pos_;
        // An empty group is kept as {} and counts as a base. One with a blank is taken as prose
        // and set as \text; anything else is converted as a nested formula, one level deeper.
        if (c.text.empty()) {
          emit(u"{}");
        } else if (c.text.find(u' ') != S::npos) {
          emit(S(u"\\text{").append(c.text).append(u"}"));
        } else {
          emit(u"{" + ceToTexAt(c.text, depth_ + 1) + u"}");
        }
        return;
      case Kind::command:
        ++pos_;
        command(c.text);
        return;
      case Kind::ch:
        character(c);
        return;
    }
  }

  void command(SV t) {
    if (t == u"\\bond") {
      emit(bondTex(u"-"), false);
      return;
    }
    if (t.starts_with(u"\\bond{") && t.back() == u'}') {
      // The prefix \bond{ is six units and the closing brace one, hence the offset 6 and the
      // length minus 7. For \bond{#} that leaves "#", which gives {\equiv}.
      emit(bondTex(trim(t.substr(6, t.size() - 7))), false);
      return;
    }
    if (t.starts_with(u"\\frac{")) {
      // Cutting five units removes \frac but keeps the first brace, which topGroups() needs.
      // Without exactly two groups the command is passed on unchanged below.
      auto g = topGroups(t.substr(5));
      if (g.size() == 2) {
        emit(u"\\frac{" + ceToTexAt(g[0], depth_ + 1) + u"}{" + ceToTexAt(g[1], depth_ + 1) + u"}");
        return;
      }
    }
    emit(t);
  }

  void character(const Chunk& c) {
    // Arrows must be tried before the single characters, or the - of -> would be read as a bond or
    // a charge.
    if (const ArrowKey* a = arrowAt(c_, pos_)) {
      arrow(*a);
      return;
    }
    // A surrogate pair gives 0, which matches none of the special cases, so it is written as it
    // stands by the last branch.
    char16_t ch = c.text.size() == 1 ? c.text[0] : 0;
    if (isUpper(ch)) {
      pending_ += ch;
      ++pos_;
      // Lower-case letters after a capital belong to the same symbol, as in Cl. They stay in
      // pending_, so NaCl ends up in a single \mathrm.
      while (pos_ < c_.size() && c_[pos_].kind == Kind::ch && c_[pos_].text.size() == 1 &&
             isLower(c_[pos_].text[0]))
        pending_ += c_[pos_++].text;
      hasBase_ = true;
    } else if (isLower(ch)) {
      pending_ += ch;
      ++pos_;
      hasBase_ = true;
    } else if (isDigit(ch)) {
      S digits;
      while (pos_ < c_.size() && c_[pos_].isDigitChar()) digits += c_[pos_++].text;
      // Digits after a base are a subscript, otherwise a plain number: in CuSO4*5H2O the 4 is
      // lowered, but the 5 follows \cdot, which is no base, and stays at full size.
      if (hasBase_) {
        flush();
        // After a superscript the subscript gets an empty base of its own, which places it to the
        // right instead of under the superscript: Na+2 gives \mathrm{Na}^{+}{}_{2}.
        out_ += afterSup_ ? u"{}_{" : u"_{";
        out_ += digits;
        out_ += u'}';
        afterSup_ = false;
      } else {
        emit(digits, false);
      }
    } else if (ch == u'(' || ch == u'[') {
      group(ch, ch == u'(' ? u')' : u']');
    } else if (ch == u'^' || ch == u'_') {
      script(ch);
    } else if (ch == u'+') {
      ++pos_;
      charge(u"+");
    } else if (ch == u'-') {
      minus();
    } else if (ch == u'=') {
      ++pos_;
      emit(u"{=}", false);
    } else if (ch == u'#') {
      ++pos_;
      emit(u"{\\equiv}", false);
    } else if (ch == u'~') {
      ++pos_;
      emit(u"{\\sim}", false);
    } else if (ch == u'*' || ch == u'\u00B7' || ch == u'.') {
      ++pos_;
      emit(u"\\cdot ", false);
    } else if (ch == u'\'' && hasBase_) {
      std::size_t n = 0;
      while (pos_ < c_.size() && c_[pos_].isChar(u'\'')) ++pos_, ++n;
      flush();
      S primes;
      // All primes go into one superscript, because TeX rejects two superscripts in a row on the
      // same base.
      for (std::size_t k = 0; k < n; ++k) primes += k ? u" \\prime" : u"\\prime";
      out_ += u"^{" + primes + u"}";
      afterSup_ = true;
    } else if (ch == u'%') {
      ++pos_;
      emit(u"\\%", false);
    } else {
      ++pos_;
      emit(c.text, false);
    }
  }

  // Reads what follows ^ or _ and writes it as a script. A group, math or command is taken whole.
  // Loose characters are read in a fixed order: dots, digits, Roman numerals, then signs, so ^2-
  // gives ^{2-}. If none of these fits, a single chunk is taken.
  void script(char16_t p) {
    ++pos_;
    const Chunk* n = at(pos_);
    S s;
    if (n && (n->kind == Kind::brace || n->kind == Kind::math || n->kind == Kind::command)) {
      s = n->text;
      ++pos_;
    } else if (n) {
      const Chunk* after = at(pos_ + 1);
      // A minus after _ belongs to the script only if a digit follows, as in _-1. Both minus
      // characters end up as "-".
      if (p == u'_' && (n->isChar(u'-') || n->isChar(u'\u2212')) && after && after->isDigitChar()) {
        s = u"-";
        ++pos_;
      }
      if (p == u'^')
        while (at(pos_) && at(pos_)->isChar(u'.')) s += u'.', ++pos_;
      // After leading dots digits are not read into the script, so they are left for step().
      while (at(pos_) && at(pos_)->isDigitChar() && (s.empty() || s[0] != u'.'))
        s += at(pos_++)->text;
      // Roman numerals are tried only while nothing has been read. Fe^III becomes
      // \mathrm{Fe}^{\mathrm{III}}.
      if (s.empty())
        while (at(pos_) &&
               (at(pos_)->isChar(u'I') || at(pos_)->isChar(u'V') || at(pos_)->isChar(u'X')))
          s += at(pos_++)->text;
      if (p == u'^')
        while (at(pos_) && (at(pos_)->isChar(u'+') || at(pos_)->isChar(u'-')))
          s += at(pos_++)->text;
      if (s.empty() && at(pos_)) s = at(pos_++)->text;
    }
    bool roman = !s.empty() && s.find_first_not_of(u"IVX") == S::npos;
    if (roman) s = u"\\mathrm{" + s + u"}";
    if (p == u'^') {
      if (s == u"x") {
        // A superscript made of dots alone marks unpaired electrons: ^.. becomes \bullet \bullet.
        s = u"\\times";
      } else if (!s.empty() && s.find_first_not_of(u'.') == S::npos) {
        S b;
        for (std::size_t k = 0; k < s.size(); ++k) b += k ? u" \\bullet" : u"\\bullet";
        s = b;
      }
    }
    // Text with a dollar sign may hold real math, so its apostrophes are left untouched.
    if (s.find(u'$') == S::npos) {
      S r;
      for (char16_t ch : s) r += ch == u'\'' ? S(u"\\prime ") : S(1, ch);
      s = r;
    }
    s = stripDollarPairs(s);
    flush();
    // A script with nothing before it needs an empty base. hasBase_ is then set below, so the
    // second script shares that base: ^227_90Th gives {}^{227}_{90}\mathrm{Th}.
    if (!hasBase_) out_ += u"{}";
    out_ += p;
    out_ += u'{';
    out_ += s;
    out_ += u'}';
    hasBase_ = true;
    afterSup_ = p == u'^';
  }

  // Removes the dollars of each complete pair and keeps what is between them: a$b$c gives abc. A
  // dollar without a partner stays in the text.
  static S stripDollarPairs(const S& s) {
    S r;
    std::size_t i = 0;
    while (i < s.size()) {
      std::size_t open = s.find(u'$', i);
      if (open == S::npos) break;
      std::size_t close = s.find(u'$', open + 1);
      if (close == S::npos) break;
      r += s.substr(i, open - i);
      r += s.substr(open + 1, close - open - 1);
      i = close + 1;
    }
    r += s.substr(std::min(i, s.size()));
    return r;
  }

  // Looks past the parenthesis at open without moving pos_. Anything but plain characters, or a
  // missing ")", means it is no state.
  bool stateAhead(std::size_t open) const {
    S s;
    for (std::size_t k = open + 1; k < c_.size(); ++k) {
      if (c_[k].kind != Kind::ch) return false;
      if (c_[k].isChar(u')')) return isState(s);
      s += c_[k].text;
    }
    return false;
  }

  // Decides between a bond and a charge by what comes next. C-C is a bond; in Cl-(aq) the
  // parenthesis holds a state, so the minus is a charge; at the end of a word it is a charge too.
  // Without a base it is never a bond.
  void minus() {
    ++pos_;
    const Chunk* n = at(pos_);
    bool bond = false;
    if (n) {
      bool upper = n->kind == Kind::ch && n->text.size() == 1 && isUpper(n->text[0]);
      if (upper || n->kind == Kind::command || n->kind == Kind::math || n->isChar(u'['))
        bond = true;
      else if (n->isChar(u'('))
        bond = !stateAhead(pos_);
    }
    if (bond && hasBase_) {
      emit(u"{-}", false);
    } else {
      charge(u"-");
    }
  }

  // From the opening chunk at pos_: the index of its match, or none.
  std::optional<std::size_t> matching(char16_t open, char16_t close) const {
    int depth = 0;
    for (std::size_t k = pos_; k < c_.size(); ++k) {
      if (c_[k].isChar(open)) {
        ++depth;
      } else if (c_[k].isChar(close)) {
        if (depth == 1) return k;
        --depth;
      }
    }
    return std::nullopt;
  }

  void group(char16_t open, char16_t close) {
    auto m = matching(open, close);
    std::size_t end = m ? *m : c_.size();
    // Taken before pos_ moves on, because it is measured from the opening bracket. Without a match
    // the group runs to the end, and no closing bracket is written below.
    ChunkSpan inner = c_.subspan(pos_ + 1, end - (pos_ + 1));
    pos_ = m ? *m + 1 : c_.size();
    if (open == u'(') {
      bool plain = !inner.empty();
      S joined;
      for (const Chunk& c : inner) {
        plain = plain && c.kind == Kind::ch;
        joined += c.text;
      }
      if (plain && isState(joined)) {
        // A state is no base, so a digit after it isn't lowered. An ordinary group is one: (OH)2
        // gives (\mathrm{OH})_{2}.
        emit(u"(\\mathrm{" + joined + u"})", false);
        return;
      }
    }
    // Each level of brackets is a recursive call. Past the limit the group's source text is used
    // unconverted, which bounds the stack depth.
    S converted = depth_ + 1 > kMaxCeDepth ? label(inner, 0, inner.size())
                                           : Formula(inner, depth_ + 1).convert();
    // Square brackets are written as commands, so a bracketed group inside an arrow's [..] option
    // can't end that option early.
    S o = open == u'(' ? u"(" : u"\\lbrack ";
    S cl = !m ? u"" : open == u'(' ? u")" : u"\\rbrack ";
    emit(o + converted + cl);
  }

  // Returns nothing if no bracket follows, which is different from an empty label. The label is
  // rebuilt as text and converted from scratch, so it may hold several words.
  std::optional<S> readLabel() {
    if (!at(pos_) || !at(pos_)->isChar(u'[')) return std::nullopt;
    auto m = matching(u'[', u']');
    std::size_t end = m ? *m : c_.size();
    S text = label(c_, pos_ + 1, end);
    pos_ = m ? *m + 1 : c_.size();
    return ceToTexAt(text, depth_ + 1);
  }

  // The first label goes above the arrow and the second below, but the command takes the lower one
  // first: ->[H2O][heat] gives \xrightarrow[\mathrm{heat}]{\mathrm{H}_{2}\mathrm{O}}. Without
  // labels the braces are still written, empty.
  void arrow(const ArrowKey& a) {
    pos_ += a.key.size();
    std::optional<S> above = readLabel();
    std::optional<S> below;
    if (above) below = readLabel();
    S t(a.command);
    if (below) t += u"[" + *below + u"]";
    t += u"{" + above.value_or(S()) + u"}";
    emit(t, false);
  }

  ChunkSpan c_;
  int depth_;
  std::size_t pos_ = 0;
  S out_, pending_;
  bool hasBase_ = false, afterSup_ = false;
};

// Some texts mean something else when they stand alone: the word v is a down arrow, while a v
// inside a longer word is a letter. Only a word made entirely of plain characters is looked up;
// the others go to Formula.
S word(ChunkSpan w, int depth) {
  bool allChars = true;
  std::size_t units = 0;
  for (const Chunk& c : w) {
    allChars = allChars && c.kind == Kind::ch;
    units += c.text.size();
  }
  // The table's words are three units at most: longer ones need not be joined to be looked up.
  if (allChars && units <= 3) {
    S joined;
    for (const Chunk& c : w) joined += c.text;
    static const std::pair<SV, SV> table[] = {{u"+", u"+"},
                                              {u"-", u"-"},
                                              {u"=", u"="},
                                              {u"v", u"\\downarrow"},
                                              {u"(v)", u"\\downarrow"},
                                              {u"^", u"\\uparrow"},
                                              {u"(^)", u"\\uparrow"},
                                              {u"...", u"\\ldots"},
                                              {u"&", u"&"}};
    for (auto [k, v] : table)
      if (joined == k) return S(v);
  }
  return Formula(w, depth).convert();
}

// Converts each word on its own and joins the results with one space: "H2 + O2" gives
// \mathrm{H}_{2} + \mathrm{O}_{2}. Past the depth limit the text is returned as it is.
S ceToTexAt(SV text, int depth) {
  if (depth > kMaxCeDepth) return S(text);
  S out;
  // Must be a named variable: the words are spans into it, so a temporary inside the loop header
  // would be gone while they are still in use.
  const Chunks cs = chunks(text);
  for (ChunkSpan w : words(cs)) {
    S t = word(w, depth);
    if (t.empty()) continue;
    if (out.empty()) {
      out = std::move(t);
      continue;
    }
    out += u' ';
    out += t;
  }
  return out;
}

// ---- \pu

bool isUnitLetter(char16_t c) {
  return isAsciiLetter(c) || c == u'\u00B5' || c == u'\u03A9' || c == u'\u00C5' || c == u'\u00B0' ||
         c == u'%';
}
// A plus sign counts as well, since this is used for the sign of an exponent.
bool isMinusLike(char16_t c) {
  return c == u'-' || c == u'+' || c == u'\u2212';
}

// A signed digit run at i; its end, or i when none.
std::size_t signedDigits(SV s, std::size_t i) {
  std::size_t k = i;
  if (k < s.size() && isMinusLike(s[k])) ++k;
  std::size_t d = k;
  while (k < s.size() && isDigit(s[k])) ++k;
  return k > d ? k : i;
}

// Unit letters gather in run and go out as one \mathrm as soon as something else comes. A number
// right after a letter is an exponent: "kg m-3" gives \mathrm{kg}\,\mathrm{m}^{-3}.
S units(SV s) {
  S out, run;
  auto write = [&] {
    if (run.empty()) return;
    out += u"\\mathrm{";
    out += run;
    out += u'}';
    run.clear();
  };
  for (std::size_t i = 0; i < s.size();) {
    char16_t c = s[i];
    if (isUnitLetter(c)) {
      run += c == u'%' ? S(u"\\%") : S(1, c);
      ++i;
      // A percent sign takes no exponent; digits after it are written as they stand.
      if (c != u'%') {
        std::size_t e = signedDigits(s, i);
        if (e > i && !(e < s.size() && (isDigit(s[e]) || s[e] == u'.' || s[e] == u','))) {
          write();
          out += u"^{" + S(s.substr(i, e - i)) + u"}";
          i = e;
        }
      }
    } else if (c == u'^') {
      write();
      std::size_t k = i + 1;
      while (k < s.size() && isBlank(s[k])) ++k;
      std::size_t e = signedDigits(s, k);
      if (e > k) {
        out += u"^{" + S(s.substr(k, e - k)) + u"}";
        i = e;
      } else {
        // Without digits the caret is copied and the rest follows through the other branches, so
        // m^{2} still comes out as \mathrm{m}^{2}.
        out += u'^';
        ++i;
      }
    } else if (c == u'*' || c == u'.' || c == u'\u00B7') {
      write();
      out += u"\\cdot ";
      ++i;
    } else if (c == u' ') {
      // The run has to be written before out is tested, or the space after the very first unit
      // would be lost. Leading blanks add nothing.
      write();
      if (!out.empty()) out += u"\\,";
      ++i;
    } else if (c == u'\\') {
      write();
      std::size_t k = i + 1;
      while (k < s.size() && isAsciiLetter(s[k])) ++k;
      if (k > i + 1) {
        out += u"\\mathrm{" + S(s.substr(i, k - i)) + u"}";
        i = k;
      } else {
        // A control symbol passes through whole, so the output stays balanced.
        std::size_t len = i + 1 < s.size() ? 2 : 1;
        out += s.substr(i, len);
        i += len;
      }
    } else {
      write();
      out += c;
      ++i;
    }
  }
  write();
  return out;
}

// Splits at the first "//" only: J//mol gives \frac{\mathrm{J}}{\mathrm{mol}}. A single slash is
// left in the text by units().
S unitsOrFraction(SV s) {
  std::size_t k = s.find(u"//");
  if (k == SV::npos) return units(s);
  return u"\\frac{" + units(trim(s.substr(0, k))) + u"}{" + units(trim(s.substr(k + 2))) + u"}";
}

}  // namespace

S ceToTex(std::u16string_view text) {
  return ceToTexAt(text, 0);
}

// Reads a number, an uncertainty in parentheses, a power of ten and then the unit, of which only
// the number decides the path: text that doesn't start with one is treated as a unit as a whole.
// "1.2e3 kJ" gives 1.2\cdot 10^{3}\,\mathrm{kJ}.
S puToTex(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  std::size_t start = i;
  if (i < s.size() && isMinusLike(s[i])) ++i;
  std::size_t d = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == d) return unitsOrFraction(trim(s));
  // A point or comma belongs to the number only if a digit follows it.
  if (i + 1 < s.size() && (s[i] == u'.' || s[i] == u',') && isDigit(s[i + 1])) {
    i += 1;
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  if (i + 2 < s.size() && s[i] == u'(' && isDigit(s[i + 1])) {
    std::size_t k = i + 1;
    while (k < s.size() && isDigit(s[k])) ++k;
    // i moves only when the parenthesis closes right after the digits, as in 1.234(5); otherwise
    // the text is left for the unit.
    if (k < s.size() && s[k] == u')') i = k + 1;
  }
  S num;
  // The braces stop TeX from adding the space it puts after a comma in math.
  for (char16_t c : s.substr(start, i - start)) num += c == u',' ? S(u"{,}") : S(1, c);
  S out = num;
  // The exponent is optional; a failed attempt leaves the position alone.
  std::size_t k = i;
  while (k < s.size() && isBlank(s[k])) ++k;
  bool dotMarker = false;
  bool marker = false;
  // Returns the position just after "10^", blanks before it allowed, or npos.
  auto tenPower = [&](std::size_t from) -> std::size_t {
    std::size_t m = from;
    while (m < s.size() && isBlank(s[m])) ++m;
    if (s.substr(m, 3) == u"10^") return m + 3;
    return SV::npos;
  };
  if (k < s.size()) {
    // This e may just as well begin a unit. In "1 eV" no digits follow it, so i stays put below
    // and the result is 1\,\mathrm{eV}.
    if (s[k] == u'e' || s[k] == u'E') {
      marker = true;
      dotMarker = s[k] == u'e';
      ++k;
    } else if (s[k] == u'*' || s[k] == u'x' || s[k] == u'\u00D7') {
      std::size_t m = tenPower(k + 1);
      if (m != SV::npos) {
        marker = true;
        // Has to be read before k moves past the operator.
        dotMarker = s[k] == u'*';
        k = m;
      }
    }
  }
  if (marker) {
    while (k < s.size() && isBlank(s[k])) ++k;
    std::size_t e = signedDigits(s, k);
    if (e > k) {
      out += dotMarker ? u"\\cdot" : u"\\times";
      out += u" 10^{" + S(s.substr(k, e - k)) + u"}";
      i = e;
    }
  }
  S rest = trim(s.substr(i));
  if (!rest.empty()) out += u"\\," + unitsOrFraction(rest);
  return out;
}

namespace {

// Splits at top-level "&" and "\\" (with its bracket option) and converts each segment.
S cee(SV t) {
  S out;
  int depth = 0;
  bool math = false;
  std::size_t seg = 0;
  auto segment = [&](std::size_t to) { out += u"{" + ceToTex(t.substr(seg, to - seg)) + u"}"; };
  for (std::size_t i = 0; i < t.size();) {
    char16_t c = t[i];
    // Skips an escaped character such as \& or \$ as a pair, so it neither separates segments nor
    // switches math on. A double backslash is let through to the test further down.
    if (c == u'\\' && i + 1 < t.size() && t[i + 1] != u'\\') {
      i += 2;
      continue;
    }
    if (c == u'$') math = !math;
    if (c == u'{') ++depth;
    if (c == u'}' && depth > 0) --depth;
    if (depth > 0 || math) {
      ++i;
      continue;
    }
    std::size_t sepEnd = 0;
    if (c == u'&') {
      sepEnd = i + 1;
    } else if (c == u'\\' && i + 1 < t.size()) {
      sepEnd = i + 2;
      if (sepEnd < t.size() && t[sepEnd] == u'[') {
        std::size_t close = t.find(u']', sepEnd);
        // The bracket is taken as the option of the line break only if it is closed.
        if (close != SV::npos) sepEnd = close + 1;
      }
    }
    if (!sepEnd) {
      ++i;
      continue;
    }
    segment(i);
    out += t.substr(i, sepEnd - i);
    seg = i = sepEnd;
  }
  segment(t.size());
  return out;
}

// The first argument lists keys and replacements in turn, {key}{replacement}; a key left without a
// partner is ignored. Text between hits is converted as a formula, while replacements are inserted
// as they are.
S cesplit(SV pairsText, SV formula) {
  std::vector<S> groups = topGroups(pairsText);
  std::vector<std::pair<S, S>> pairs;
  for (std::size_t k = 0; k + 1 < groups.size(); k += 2) {
    S key = trim(groups[k]), clean;
    for (std::size_t i = 0; i < key.size(); ++i) {
      // Drops the backslash of an escaped symbol, so the key \& matches a plain & in the formula.
      // Commands made of letters keep theirs.
      if (key[i] == u'\\' && i + 1 < key.size() && !isAsciiLetter(key[i + 1])) continue;
      clean += key[i];
    }
    pairs.emplace_back(clean, groups[k + 1]);
  }
  S out, pending;
  for (std::size_t i = 0; i < formula.size();) {
    const std::pair<S, S>* hit = nullptr;
    // The first fitting pair wins, so of two keys with the same beginning the longer one must be
    // listed first. Empty keys are passed over, since they would match everywhere without
    // advancing i.
    for (const auto& p : pairs)
      if (!p.first.empty() && formula.substr(i, p.first.size()) == p.first) {
        hit = &p;
        break;
      }
    if (!hit) {
      pending += formula[i++];
      continue;
    }
    out += u"{" + ceToTex(pending) + u"}" + hit->second;
    pending.clear();
    i += hit->first.size();
  }
  return out + u"{" + ceToTex(pending) + u"}";
}

using Convert = S (*)(const std::optional<S>&, const std::vector<S>&);

// Wraps a text conversion as a macro: it reads count arguments as source text, converts them and
// puts the result out. Reading stops at the first argument that is cut off. convert is a plain
// function pointer, so only lambdas without captures fit.
MacroPtr converter(int count, Convert convert, bool group, bool options) {
  return std::make_shared<FunctionMacro>([=](MacroExpander& ex, const Token& cmd) {
    std::optional<MacroArgument> opt;
    if (options) opt = ex.readOptionalArgument();
    int end = opt ? opt->end : cmd.span.end;
    std::vector<S> texts;
    texts.reserve(static_cast<std::size_t>(count));
    bool cut = false;
    for (int k = 0; k < count && !cut; ++k) {
      ArgumentText a = readArgumentText(ex);
      S t = std::move(a.text);
      if (a.incomplete) {
        // An argument that breaks off may end in a half-written command. It is removed with its
        // backslash: H2\fr becomes H2.
        std::size_t b = t.size();
        while (b > 0 && isAsciiLetter(t[b - 1])) --b;
        if (b > 0 && t[b - 1] == u'\\') t.resize(b - 1);
        cut = true;
      }
      end = std::max(end, a.end);
      texts.push_back(std::move(t));
    }
    while (static_cast<int>(texts.size()) < count) texts.emplace_back();
    // If the option itself is cut off nothing is converted, and only an opening brace is put out.
    if (opt && opt->incomplete) return out(cmd, end, {S(u"{")}, &ex);
    std::optional<S> optText;
    if (opt) optText = text(*opt);
    S result = convert(optText, texts);
    if (!group && !result.empty() && result.back() == u'}') {
      // The argument was left open, so the output is left open too by taking off its last brace.
      if (cut) result.pop_back();
      return outText(cmd, end, result, &ex);
    }
    return outGrouped(cmd, end, result, !cut, &ex);
  });
}

}  // namespace

// Reads the arguments the signature describes and produces nothing, for commands that are accepted
// but have no effect.
MacroPtr ignoreArguments(std::u16string_view signature) {
  return xparse(signature, [](const Args&) { return Pieces{}; });
}

// Built once, on first use, and shared afterwards. \ce, \cee and \cf run the same conversion; \cf
// also reads an optional argument, which that conversion doesn't use.
const PackageTable& mhchemTable() {
  static const PackageTable table = [] {
    PackageTable t;
    Convert ce = [](const std::optional<S>&, const std::vector<S>& a) { return cee(a[0]); };
    t.add(u"\\ce", converter(1, ce, false, false));
    t.add(u"\\pu",
          converter(
              1, [](const std::optional<S>&, const std::vector<S>& a) { return puToTex(a[0]); },
              true, false));
    t.add(u"\\cee", converter(1, ce, false, false));
    t.add(u"\\cf", converter(1, ce, false, true));
    t.add(
        u"\\cesplit",
        converter(
            2, [](const std::optional<S>&, const std::vector<S>& a) { return cesplit(a[0], a[1]); },
            false, false));
    t.add(u"\\mhchemoptions", ignoreArguments(u"m"));
    t.add(u"\\longrightleftharpoons", fixedBody(u"\\mathrel{\\xrightleftharpoons{}}"));
    t.add(u"\\longRightleftharpoons", fixedBody(u"\\mathrel{\\xrightequilibrium{}}"));
    t.add(u"\\longLeftrightharpoons", fixedBody(u"\\mathrel{\\xleftequilibrium{}}"));
    t.add(u"\\longleftrightarrows", fixedBody(u"\\mathrel{\\xrightleftarrows{}}"));
    // These aliases expand to the bare command, so labels after them are read by that command. The
    // \long forms above pass an empty label themselves.
    t.add(u"\\xRightleftharpoons", fixedBody(u"\\xrightequilibrium"));
    t.add(u"\\xLeftrightharpoons", fixedBody(u"\\xleftequilibrium"));
    // Converted while the table is being built, so using the macro costs no chemical parsing.
    t.add(u"\\tripledash", fixedBody(ceToTex(u"\\bond{~}")));
    return t;
  }();
  return table;
}

}  // namespace zeph::latex::pkg
