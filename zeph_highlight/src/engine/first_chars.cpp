#include "engine/first_chars.h"

#include <bit>
#include <optional>

#include "engine/compiler.h"
#include "regex/ast.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight {

FirstChars FirstChars::any() {
  FirstChars f;
  for (auto& w : f.bits) w = 0xFFFFFFFFu;
  f.nonAscii = true;
  f.atEnd = true;
  return f;
}

int FirstChars::asciiCount() const {
  int n = 0;
  for (uint32_t w : bits) n += std::popcount(w);
  return n;
}

bool FirstChars::empty() const {
  return !nonAscii && !atEnd && !(bits[0] | bits[1] | bits[2] | bits[3]);
}

void FirstChars::add(int c) {
  if (c > 127) {
    nonAscii = true;
  } else {
    bits[c >> 5] |= 1u << (c & 31);
  }
}

void FirstChars::addRange(int lo, int hi) {
  for (int c = lo; c <= std::min(hi, 127); ++c) bits[c >> 5] |= 1u << (c & 31);
  if (hi > 127) nonAscii = true;
}

void FirstChars::addAll(const FirstChars& o) {
  if (empty()) {
    lineStartOnly = o.lineStartOnly;
  } else if (!o.empty()) {
    lineStartOnly = lineStartOnly && o.lineStartOnly;
  }
  for (int i = 0; i < 4; ++i) bits[i] |= o.bits[i];
  nonAscii = nonAscii || o.nonAscii;
  atEnd = atEnd || o.atEnd;
}

FirstChars FirstChars::intersect(const FirstChars& o) const {
  FirstChars r;
  for (int i = 0; i < 4; ++i) r.bits[i] = bits[i] & o.bits[i];
  r.nonAscii = nonAscii && o.nonAscii;
  r.atEnd = atEnd && o.atEnd;
  r.lineStartOnly = lineStartOnly || o.lineStartOnly;
  return r;
}

FirstChars FirstChars::complementAscii() const {
  FirstChars r;
  for (int i = 0; i < 4; ++i) r.bits[i] = ~bits[i];
  r.nonAscii = true;
  return r;
}

namespace {

// The parser's own format errors; they never leave firstCharsOf.
struct FormatError {
  const char* message;
};

struct Info {
  FirstChars first;
  std::optional<FirstChars> whenEmpty;
};

FirstChars chars(std::initializer_list<int> codes) {
  FirstChars f;
  for (int c : codes) f.add(c);
  return f;
}

class Parser {
 public:
  Parser(std::u16string_view s, bool ci) : s_(s), ci_(ci) {}

  Info alternation() {
    if (++depth_ > 200) throw FormatError{"too deep"};
    Info r = sequence();
    while (pos_ < s_.size() && s_[pos_] == '|') {
      ++pos_;
      Info o = sequence();
      FirstChars f;
      f.addAll(r.first);
      f.addAll(o.first);
      std::optional<FirstChars> e;
      if (r.whenEmpty && o.whenEmpty) {
        FirstChars u;
        u.addAll(*r.whenEmpty);
        u.addAll(*o.whenEmpty);
        e = u;
      } else if (r.whenEmpty) {
        e = r.whenEmpty;
      } else {
        e = o.whenEmpty;
      }
      r = Info{f, e};
    }
    --depth_;
    return r;
  }

  size_t pos() const { return pos_; }

 private:
  int take() {
    if (pos_ >= s_.size()) throw FormatError{"past the end"};
    return s_[pos_++];
  }
  int peek() const { return pos_ < s_.size() ? s_[pos_] : -1; }

  Info sequence() {
    FirstChars first;
    std::optional<FirstChars> pass = FirstChars::any();
    while (pos_ < s_.size() && s_[pos_] != '|' && s_[pos_] != ')') {
      Info t = term();
      if (!pass) continue;
      first.addAll(t.first.intersect(*pass));
      if (!t.whenEmpty) {
        pass.reset();
      } else {
        pass = pass->intersect(*t.whenEmpty);
      }
    }
    return Info{first, pass};
  }

  bool braceMin(int& min) {
    size_t p = pos_ + 1;
    if (p >= s_.size() || s_[p] < '0' || s_[p] > '9') return false;
    long long v = 0;
    while (p < s_.size() && s_[p] >= '0' && s_[p] <= '9') {
      v = std::min<long long>(v * 10 + (s_[p] - '0'), 1 << 30);
      ++p;
    }
    if (p < s_.size() && s_[p] == ',') {
      ++p;
      while (p < s_.size() && s_[p] >= '0' && s_[p] <= '9') ++p;
    }
    if (p >= s_.size() || s_[p] != '}') return false;
    pos_ = p + 1;
    min = static_cast<int>(v);
    return true;
  }

  Info term() {
    Info a = atom();
    int c = peek();
    int min;
    if (c == '*' || c == '?') {
      ++pos_;
      min = 0;
    } else if (c == '+') {
      ++pos_;
      min = 1;
    } else if (c == '{' && braceMin(min)) {
    } else {
      return a;
    }
    if (peek() == '?') ++pos_;
    if (min >= 1) return a;
    return Info{a.first, FirstChars::any()};
  }

  FirstChars literal(int c) {
    FirstChars f;
    f.add(c);
    if (ci_) {
      if (c >= 'A' && c <= 'Z') f.add(c + 32);
      if (c >= 'a' && c <= 'z') f.add(c - 32);
      f.nonAscii = true;
    }
    return f;
  }

  FirstChars word() {
    FirstChars f;
    f.addRange('0', '9');
    f.addRange('A', 'Z');
    f.addRange('a', 'z');
    f.add('_');
    f.nonAscii = ci_;
    return f;
  }

  static FirstChars digits() {
    FirstChars f;
    f.addRange('0', '9');
    return f;
  }

  static FirstChars space() {
    FirstChars f = chars({32, 9, 10, 11, 12, 13});
    f.nonAscii = true;
    return f;
  }

  static FirstChars dot() {
    FirstChars f;
    f.addRange(0, 127);
    f.bits[0] &= ~((1u << 10) | (1u << 13));
    f.nonAscii = true;
    return f;
  }

  static bool letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  static int hex(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw FormatError{"bad hexadecimal"};
  }

  // The code of an escape whose letter c has been read. Forms the full engine reads otherwise
  // than as one code (\u{, octal digits, \c without a control letter) are errors here, which
  // answer "anything" rather than a wrong first character.
  int escapedCode(int c, bool inClass) {
    switch (c) {
      case 'f':
        return 12;
      case 'n':
        return 10;
      case 'r':
        return 13;
      case 't':
        return 9;
      case 'v':
        return 11;
      case '0':
        if (peek() >= '0' && peek() <= '9') throw FormatError{"octal escape"};
        return 0;
      case 'c': {
        int l = peek();
        if (!(letter(l) || (inClass && ((l >= '0' && l <= '9') || l == '_')))) {
          throw FormatError{"bad control escape"};
        }
        return take() & 31;
      }
      case 'x': {
        int a = hex(take());
        int b = hex(take());
        return a * 16 + b;
      }
      case 'u': {
        if (peek() == '{') throw FormatError{"braced unicode escape"};
        int v = 0;
        for (int i = 0; i < 4; ++i) v = v * 16 + hex(take());
        return v;
      }
      default:
        if (inClass && c >= '1' && c <= '9') throw FormatError{"octal escape"};
        return c;
    }
  }

  Info atom() {
    int c = take();
    switch (c) {
      case '$':
        return Info{FirstChars::none(), lineEnd()};
      case '^': {
        FirstChars f = FirstChars::any();
        f.lineStartOnly = true;
        return Info{FirstChars::none(), f};
      }
      case '(':
        return group();
      case '.':
        return Info{dot(), std::nullopt};
      case '[':
        return Info{characterClass(), std::nullopt};
      case '\\':
        return escape();
      default:
        return Info{literal(c), std::nullopt};
    }
  }

  static FirstChars lineEnd() {
    FirstChars f = chars({10, 13});
    f.nonAscii = true;
    f.atEnd = true;
    return f;
  }

  Info escape() {
    int c = take();
    if (c >= '1' && c <= '9') {
      while (peek() >= '0' && peek() <= '9') ++pos_;
      return Info{FirstChars::any(), FirstChars::any()};
    }
    switch (c) {
      case 'b':
      case 'B':
        return Info{FirstChars::none(), FirstChars::any()};
      case 'd':
        return Info{digits(), std::nullopt};
      case 's':
        return Info{space(), std::nullopt};
      case 'w':
        return Info{word(), std::nullopt};
      case 'D':
        return Info{digits().complementAscii(), std::nullopt};
      case 'S':
        return Info{space().complementAscii(), std::nullopt};
      case 'W':
        return Info{word().complementAscii(), std::nullopt};
      case 'k':
      case 'p':
      case 'P':
        throw FormatError{"unsupported escape"};
      default:
        return Info{literal(escapedCode(c, false)), std::nullopt};
    }
  }

  // A class atom: a code (>= 0) or a set (answered through set, code -1).
  int classAtom(FirstChars& set) {
    int c = take();
    if (c != '\\') return c;
    c = take();
    switch (c) {
      case 'd':
        set = digits();
        return -1;
      case 's':
        set = space();
        return -1;
      case 'w':
        set = word();
        return -1;
      case 'D':
        set = digits().complementAscii();
        return -1;
      case 'S':
        set = space().complementAscii();
        return -1;
      case 'W':
        set = word().complementAscii();
        return -1;
      case 'b':
        return 8;
      case 'p':
      case 'P':
        throw FormatError{"unsupported escape"};
      default:
        return escapedCode(c, true);
    }
  }

  FirstChars characterClass() {
    bool negated = false;
    if (peek() == '^') {
      negated = true;
      ++pos_;
    }
    FirstChars set;
    for (;;) {
      if (pos_ >= s_.size()) throw FormatError{"no ]"};
      if (s_[pos_] == ']') break;
      FirstChars s1;
      int first = classAtom(s1);
      if (peek() == '-' && pos_ + 1 < s_.size() && s_[pos_ + 1] != ']') {
        ++pos_;
        FirstChars s2;
        int second = classAtom(s2);
        if (first < 0 || second < 0) {
          // A class escape at either end: both ends and the hyphen.
          set.addAll(first < 0 ? s1 : literal(first));
          set.add('-');
          set.addAll(second < 0 ? s2 : literal(second));
        } else if (second >= first) {
          set.addRange(first, second);
          if (ci_) {
            for (int i = first; i <= std::min(second, 127); ++i) set.addAll(literal(i));
          }
        }
      } else if (first < 0) {
        set.addAll(s1);
      } else {
        set.addAll(literal(first));
      }
    }
    ++pos_;
    if (ci_) set.nonAscii = true;
    return negated ? set.complementAscii() : set;
  }

  void close() {
    if (peek() != ')') throw FormatError{"no )"};
    ++pos_;
  }

  bool at(std::u16string_view t) const { return s_.substr(pos_, t.size()) == t; }

  Info group() {
    if (at(u"?:")) {
      pos_ += 2;
    } else if (at(u"?=")) {
      pos_ += 2;
      Info body = alternation();
      close();
      FirstChars f;
      f.addAll(body.first);
      if (body.whenEmpty) f.addAll(*body.whenEmpty);
      return Info{FirstChars::none(), f};
    } else if (at(u"?!") || at(u"?<=") || at(u"?<!")) {
      pos_ += at(u"?!") ? 2 : 3;
      alternation();
      close();
      return Info{FirstChars::none(), FirstChars::any()};
    } else if (at(u"?<")) {
      size_t gt = s_.find(u'>', pos_);
      if (gt == std::u16string_view::npos) throw FormatError{"bad group name"};
      pos_ = gt + 1;
    } else if (at(u"?")) {
      throw FormatError{"unsupported group"};
    }
    Info body = alternation();
    close();
    return body;
  }

  std::u16string_view s_;
  bool ci_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// Thrown for a web-compatibility form: the answer is then "anything".
struct GiveUp {};

class TreeReader {
 public:
  explicit TreeReader(bool ci) : ci_(ci) {}

  Info of(const rx::Ast& a) {
    using K = rx::Ast::Kind;
    switch (a.kind) {
      case K::Empty:
        return Info{FirstChars::none(), FirstChars::any()};
      case K::Char:
        // \1 to \9 naming no group: taken as "anything" rather than trusting the octal reading.
        if (a.digitEscape) return Info{FirstChars::any(), FirstChars::any()};
        if (a.webCompat) throw GiveUp{};
        return Info{literal(a.code), std::nullopt};
      case K::Class:
        if (a.webCompat) throw GiveUp{};
        return Info{classSet(a), std::nullopt};
      case K::Seq:
        return sequence(a.children);
      case K::Alt:
        return alternation(a.children);
      case K::Group:
        return of(*a.children[0]);
      case K::Repeat: {
        Info body = of(*a.children[0]);
        if (a.min >= 1) return body;
        return Info{body.first, FirstChars::any()};
      }
      case K::LineStart: {
        FirstChars f = FirstChars::any();
        f.lineStartOnly = true;
        return Info{FirstChars::none(), f};
      }
      case K::LineEnd: {
        FirstChars f;
        f.add(10);
        f.add(13);
        f.nonAscii = true;
        f.atEnd = true;
        return Info{FirstChars::none(), f};
      }
      case K::WordBoundary:
        return Info{FirstChars::none(), FirstChars::any()};
      case K::Look: {
        Info body = of(*a.children[0]);
        if (a.behind || a.negated) return Info{FirstChars::none(), FirstChars::any()};
        FirstChars f;
        f.addAll(body.first);
        if (body.whenEmpty) f.addAll(*body.whenEmpty);
        return Info{FirstChars::none(), f};
      }
      case K::Backref:
        break;
    }
    return Info{FirstChars::any(), FirstChars::any()};
  }

 private:
  FirstChars literal(int c) const {
    FirstChars f;
    f.add(c);
    if (ci_) {
      if (c >= 'A' && c <= 'Z') f.add(c + 32);
      if (c >= 'a' && c <= 'z') f.add(c - 32);
      f.nonAscii = true;
    }
    return f;
  }

  // Ignoring case, only letters gain members; a set with letters is also taken to reach beyond
  // ASCII, as a literal is.
  FirstChars classSet(const rx::Ast& a) const {
    FirstChars f;
    for (int i = 0; i < 4; ++i) f.bits[i] = a.set.ascii()[i];
    f.nonAscii = a.set.anyNonAscii();
    if (ci_) {
      bool letters = false;
      for (int c = 'A'; c <= 'Z'; ++c) {
        if (f.has(c) || f.has(c + 32)) {
          f.add(c);
          f.add(c + 32);
          letters = true;
        }
      }
      if (letters || a.negated) f.nonAscii = true;
    }
    return a.negated ? f.complementAscii() : f;
  }

  Info sequence(const std::vector<std::unique_ptr<rx::Ast>>& children) {
    FirstChars first;
    std::optional<FirstChars> pass = FirstChars::any();
    for (const auto& child : children) {
      Info t = of(*child);
      if (!pass) continue;
      first.addAll(t.first.intersect(*pass));
      if (!t.whenEmpty) {
        pass.reset();
      } else {
        pass = pass->intersect(*t.whenEmpty);
      }
    }
    return Info{first, pass};
  }

  Info alternation(const std::vector<std::unique_ptr<rx::Ast>>& children) {
    Info r = of(*children[0]);
    for (size_t i = 1; i < children.size(); ++i) {
      Info o = of(*children[i]);
      FirstChars f;
      f.addAll(r.first);
      f.addAll(o.first);
      std::optional<FirstChars> e;
      if (r.whenEmpty && o.whenEmpty) {
        FirstChars u;
        u.addAll(*r.whenEmpty);
        u.addAll(*o.whenEmpty);
        e = u;
      } else if (r.whenEmpty) {
        e = r.whenEmpty;
      } else {
        e = o.whenEmpty;
      }
      r = Info{f, e};
    }
    return r;
  }

  bool ci_;
};

}  // namespace

FirstChars firstCharsOf(const rx::ParsedPattern& parsed, bool caseInsensitive) {
  try {
    Info r = TreeReader(caseInsensitive).of(*parsed.root);
    FirstChars out;
    out.addAll(r.first);
    if (r.whenEmpty) out.addAll(*r.whenEmpty);
    return out;
  } catch (const GiveUp&) {
    return FirstChars::any();
  }
}

FirstChars firstCharsOf(std::u16string_view pattern, bool caseInsensitive) {
  try {
    return firstCharsOf(rx::parsePattern(pattern), caseInsensitive);
  } catch (const RegExpSyntaxError&) {
    return FirstChars::any();
  }
}

namespace {}  // namespace

FirstChars firstCharsOfByText(std::u16string_view pattern, bool caseInsensitive) {
  try {
    Parser p(pattern, caseInsensitive);
    Info r = p.alternation();
    if (p.pos() < pattern.size()) return FirstChars::any();
    FirstChars out;
    out.addAll(r.first);
    if (r.whenEmpty) out.addAll(*r.whenEmpty);
    return out;
  } catch (const FormatError&) {
    return FirstChars::any();
  }
}

std::unique_ptr<Dispatch> Dispatch::build(const std::vector<Alternative*>& alternatives,
                                          bool caseInsensitive) {
  if (alternatives.empty()) return nullptr;
  std::vector<FirstChars> firsts;
  firsts.reserve(alternatives.size());
  for (Alternative* a : alternatives) firsts.push_back(firstCharsOf(a->pattern, caseInsensitive));
  for (size_t i = 0; i < alternatives.size(); ++i) {
    if (!firsts[i].lineStartOnly && firsts[i].asciiCount() > 95 && !alternatives[i]->fast()) {
      return nullptr;
    }
  }
  auto d = std::make_unique<Dispatch>();
  for (size_t i = 0; i < alternatives.size(); ++i) {
    const FirstChars& f = firsts[i];
    Alternative* a = alternatives[i];
    for (int c = 0; c < 128; ++c) {
      if (!f.has(c)) continue;
      if (!f.lineStartOnly) d->byChar[c].push_back(a);
      d->byCharAtLineStart[c].push_back(a);
    }
    if (f.nonAscii) {
      if (!f.lineStartOnly) d->nonAscii.push_back(a);
      d->nonAsciiAtLineStart.push_back(a);
    }
    if (f.atEnd) d->atEnd.push_back(a);
  }
  return d;
}

}  // namespace zeph::highlight
