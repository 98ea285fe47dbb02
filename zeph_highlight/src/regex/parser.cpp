// Parser of ECMAScript patterns in non-Unicode mode, with the web-compatibility forms browsers
// accept (literal braces and brackets, octal escapes, \c without a letter, quantified lookahead).
#include <climits>
#include <cstddef>

#include "regex/ast.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight::rx {

namespace {

// Bounds the recursion from disjunction() through alternative(), term() and group() back to
// disjunction(), so a deeply nested pattern throws instead of exhausting the stack. The outermost
// level counts too: 399 nested groups parse, 400 do not.
constexpr int kMaxNesting = 400;

bool isDigit(int c) {
  return c >= '0' && c <= '9';
}
bool isOctal(int c) {
  return c >= '0' && c <= '7';
}
// Also gives -1 for the -1 that peek() returns at the end, so callers need no separate end check.
int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
#include "regex/id_chars.inc"

// ranges holds inclusive pairs in ascending order.
template <std::size_t N>
bool inRanges(const int (&ranges)[N], int c) {
  const int* end = ranges + N;
  // The first range end not below c; c is inside when that range also starts at or below it.
  size_t lo = 0, hi = N / 2;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (ranges[2 * mid + 1] < c)
      lo = mid + 1;
    else
      hi = mid;
  }
  // When c lies above the last range, lo equals N / 2 and there is no pair to read, so the bounds
  // test has to come first.
  return ranges + 2 * lo < end && ranges[2 * lo] <= c;
}
bool isIdStart(int c) {
  return inRanges(kIdStartRanges, c);
}
bool isIdPart(int c) {
  return inRanges(kIdPartRanges, c);
}

std::unique_ptr<Ast> make(Ast::Kind k) {
  auto a = std::make_unique<Ast>();
  a->kind = k;
  return a;
}

// Recursive descent over the pattern, with pos_ as the shared cursor. An object serves for one
// pattern: run() moves names_ out and nothing resets the counters.
class Parser {
 public:
  explicit Parser(std::u16string_view s) : s_(s) {}

  ParsedPattern run() {
    prescan();
    ParsedPattern out;
    out.root = disjunction();
    // disjunction() returns only at the end of the text or at a closing parenthesis, so anything
    // left over starts with an unmatched one.
    if (pos_ < s_.size()) fail("Unmatched ')'");
    out.groupCount = captureCount_;
    out.names = std::move(names_);
    // Named references are resolved after the whole parse because \k<n> may stand before the group
    // it names. The stored node pointers are still good: moving a unique_ptr into a parent does
    // not move the node it owns.
    for (auto& ref : namedRefs_) {
      bool found = false;
      for (const auto& [name, num] : out.names) {
        if (name == ref.first) {
          ref.second->capture = num;
          found = true;
        }
      }
      if (!found) fail("Invalid named capture referenced");
    }
    return out;
  }

 private:
  [[noreturn]] void fail(const char* why) { throw RegExpSyntaxError(why); }
  bool more() const { return pos_ < s_.size(); }
  // Code units are 0 to 0xFFFF, so -1 past the end cannot be mistaken for a character and fails
  // comparisons with one.
  int peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : -1; }

  // Counts capturing groups and notes named ones first: a back-reference may point forwards and
  // \k means something else once the pattern has named groups.
  void prescan() {
    // Must agree with group() on what captures. Escaped characters and class contents are skipped,
    // so \( and [(] count for nothing. For (a)(?:b)(?<n>c) the total is 2 and hasNamed_ is set;
    // the lookbehind openers (?<= and (?<! are told apart from a name by their fourth character.
    bool inClass = false;
    for (size_t i = 0; i < s_.size(); ++i) {
      char16_t c = s_[i];
      if (c == '\\') {
        ++i;
      } else if (inClass) {
        if (c == ']') inClass = false;
      } else if (c == '[') {
        inClass = true;
      } else if (c == '(') {
        if (i + 1 < s_.size() && s_[i + 1] == '?') {
          if (i + 2 < s_.size() && s_[i + 2] == '<' && i + 3 < s_.size() && s_[i + 3] != '=' &&
              s_[i + 3] != '!') {
            ++totalGroups_;
            hasNamed_ = true;
          }
        } else {
          ++totalGroups_;
        }
      }
    }
  }

  std::unique_ptr<Ast> disjunction() {
    if (++depth_ > kMaxNesting) fail("Regular expression too large");
    std::vector<std::unique_ptr<Ast>> alts;
    // The number the next capturing group will get. With capTo it forms a half-open range, so
    // (a)|(b) at the start of a pattern yields 1 to 3.
    int from = captureCount_ + 1;
    alts.push_back(alternative());
    while (peek() == '|') {
      ++pos_;
      alts.push_back(alternative());
    }
    --depth_;
    // A lone alternative is returned without a wrapper, so an Alt node has at least two children.
    if (alts.size() == 1) return std::move(alts[0]);
    auto a = make(Ast::Kind::Alt);
    a->children = std::move(alts);
    a->capFrom = from;
    a->capTo = captureCount_ + 1;
    return a;
  }

  // Stops before a bar, a closing parenthesis or the end and leaves that for the caller. A single
  // term is returned bare, and no term at all, as after the bar in "a|", gives an Empty node
  // instead of a null pointer.
  std::unique_ptr<Ast> alternative() {
    auto seq = make(Ast::Kind::Seq);
    while (more() && peek() != '|' && peek() != ')') {
      auto t = term();
      if (t) seq->children.push_back(std::move(t));
    }
    if (seq->children.size() == 1) return std::move(seq->children[0]);
    if (seq->children.empty()) return make(Ast::Kind::Empty);
    return seq;
  }

  // Reads {n}, {n,} or {n,m} at the position; leaves the position alone when there is none.
  bool braceQuantifier(int& min, int& max) {
    // Works on a copy of the position and commits it only after the closing brace, so {2,x} fails
    // with pos_ untouched and the brace can be read as a literal.
    size_t p = pos_;
    if (p >= s_.size() || s_[p] != '{') return false;
    ++p;
    auto number = [&](int& out) {
      if (p >= s_.size() || !isDigit(s_[p])) return false;
      long long v = 0;
      while (p < s_.size() && isDigit(s_[p])) {
        v = v * 10 + (s_[p] - '0');
        // Clamping after each digit keeps v small enough that the next multiplication by ten
        // cannot overflow, however long the number is.
        if (v > INT_MAX) v = INT_MAX;
        ++p;
      }
      out = static_cast<int>(v);
      return true;
    };
    int lo = 0;
    int hi = 0;
    if (!number(lo)) return false;
    if (p < s_.size() && s_[p] == ',') {
      ++p;
      if (!number(hi)) hi = kInfinite;
    } else {
      hi = lo;
    }
    if (p >= s_.size() || s_[p] != '}') return false;
    pos_ = p + 1;
    min = lo;
    max = hi;
    return true;
  }

  bool quantifier(int& min, int& max, bool& greedy) {
    int c = peek();
    if (c == '*') {
      min = 0, max = kInfinite;
      ++pos_;
    } else if (c == '+') {
      min = 1, max = kInfinite;
      ++pos_;
    } else if (c == '?') {
      min = 0, max = 1;
      ++pos_;
    } else if (c == '{') {
      if (!braceQuantifier(min, max)) return false;
      // kInfinite is -1 and has to be excluded, or {2,} would look out of order.
      if (max != kInfinite && max < min) fail("numbers out of order in {} quantifier");
    } else {
      return false;
    }
    greedy = true;
    if (peek() == '?') {
      greedy = false;
      ++pos_;
    }
    return true;
  }

  // Parses one atom and the quantifier that may follow it. A brace that forms no quantifier, as in
  // a{x, makes quantifier() answer false without moving; the atom is returned alone and the next
  // call reads the brace as a character.
  std::unique_ptr<Ast> term() {
    int c = peek();
    // Taken before the atom is parsed, so that the Repeat node covers the groups inside it: (a)+
    // at the start of a pattern gets capFrom 1 and capTo 2.
    int capBefore = captureCount_ + 1;
    std::unique_ptr<Ast> atom;
    bool quantifiable = true;
    switch (c) {
      case '^':
        ++pos_;
        atom = make(Ast::Kind::LineStart);
        quantifiable = false;
        break;
      case '$':
        ++pos_;
        atom = make(Ast::Kind::LineEnd);
        quantifiable = false;
        break;
      case '(':
        atom = group(quantifiable);
        break;
      case '.': {
        ++pos_;
        atom = make(Ast::Kind::Class);
        atom->set = CharSet::dot();
        break;
      }
      case '[':
        atom = characterClass();
        break;
      case '*':
      case '+':
      case '?':
        fail("Nothing to repeat");
      case '{': {
        int mn, mx;
        size_t save = pos_;
        // A complete quantifier here has no atom before it and is an error, while an incomplete
        // one is just a literal brace.
        if (braceQuantifier(mn, mx)) fail("Nothing to repeat");
        pos_ = save + 1;
        atom = make(Ast::Kind::Char);
        atom->code = '{';
        break;
      }
      case '\\':
        atom = atomEscape(quantifiable);
        break;
      default:
        ++pos_;
        atom = make(Ast::Kind::Char);
        atom->code = c;
        break;
    }
    int min, max;
    bool greedy;
    if (!quantifier(min, max, greedy)) return atom;
    // Anchors, word boundaries and lookbehinds clear the flag. Lookaheads leave it set, since
    // web-compatible syntax lets them be repeated.
    if (!quantifiable)
      fail(atom->kind == Ast::Kind::Look ? "Invalid quantifier" : "Nothing to repeat");
    auto r = make(Ast::Kind::Repeat);
    r->min = min;
    r->max = max;
    r->greedy = greedy;
    r->capFrom = capBefore;
    r->capTo = captureCount_ + 1;
    r->children.push_back(std::move(atom));
    return r;
  }

  std::unique_ptr<Ast> group(bool& quantifiable) {
    ++pos_;  // (
    std::unique_ptr<Ast> node;
    if (peek() == '?') {
      int k = peek(1);
      if (k == ':') {
        pos_ += 2;
        node = make(Ast::Kind::Group);
        node->children.push_back(disjunction());
      } else if (k == '=' || k == '!') {
        pos_ += 2;
        node = make(Ast::Kind::Look);
        node->negated = k == '!';
        node->capFrom = captureCount_ + 1;
        node->children.push_back(disjunction());
        node->capTo = captureCount_ + 1;
      } else if (k == '<' && (peek(2) == '=' || peek(2) == '!')) {
        node = make(Ast::Kind::Look);
        node->behind = true;
        node->negated = peek(2) == '!';
        pos_ += 3;
        node->capFrom = captureCount_ + 1;
        node->children.push_back(disjunction());
        node->capTo = captureCount_ + 1;
        quantifiable = false;
      } else if (k == '<') {
        pos_ += 2;
        std::u16string name = groupName();
        // Checked against every earlier name, even one in another alternative, so (?<a>x)|(?<a>y)
        // is rejected.
        for (const auto& n : names_) {
          if (n.first == name) fail("Duplicate capture group name");
        }
        node = make(Ast::Kind::Group);
        // The number is taken before the body is parsed, so groups are numbered by their opening
        // parenthesis: in ((a)b) the outer one is 1 and the inner one 2.
        node->capture = ++captureCount_;
        names_.emplace_back(std::move(name), node->capture);
        node->children.push_back(disjunction());
      } else {
        fail("Invalid group");
      }
    } else {
      node = make(Ast::Kind::Group);
      node->capture = ++captureCount_;
      node->children.push_back(disjunction());
    }
    if (peek() != ')') fail("Unterminated group");
    ++pos_;
    if (node->kind == Ast::Kind::Group) {
      node->capFrom = node->capture ? node->capture : node->children[0]->capFrom;
      node->capTo = captureCount_ + 1;
    }
    return node;
  }

  // After "\u" in a group name: four hex digits or a braced code point.
  int nameEscape() {
    int v = 0;
    if (peek() == '{') {
      ++pos_;
      int digits = 0;
      while (hexValue(peek()) >= 0) {
        v = v * 16 + hexValue(peek());
        ++pos_;
        // Testing after each digit also keeps v from overflowing on a long run of digits.
        if (v > 0x10FFFF) fail("Invalid capture group name");
        ++digits;
      }
      if (digits == 0 || peek() != '}') fail("Invalid capture group name");
      ++pos_;
      return v;
    }
    for (int i = 0; i < 4; ++i) {
      int h = hexValue(peek(i));
      if (h < 0) fail("Invalid capture group name");
      v = v * 16 + h;
    }
    pos_ += 4;
    return v;
  }

  // A group name up to ">"; \uXXXX and \u{X} escapes are allowed in names.
  std::u16string groupName() {
    std::u16string name;
    for (;;) {
      int c = peek();
      if (c == '>') {
        ++pos_;
        break;
      }
      if (c == '\\' && peek(1) == 'u') {
        pos_ += 2;
        c = nameEscape();
        // An escaped surrogate pair stands for one code point.
        if (c >= 0xD800 && c <= 0xDBFF && peek() == '\\' && peek(1) == 'u') {
          // If the second escape is not a low surrogate, the position goes back so that the next
          // turn of the loop reads it as a character of its own.
          size_t back = pos_;
          pos_ += 2;
          int low = nameEscape();
          if (low >= 0xDC00 && low <= 0xDFFF) {
            // Joins the halves so that the identifier tests see the whole code point: 0xD835 and
            // 0xDC00 give 0x1D400.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          } else {
            pos_ = back;
          }
        }
      } else if (c < 0) {
        fail("Invalid capture group name");
      } else {
        ++pos_;
        int low = peek();
        if (c >= 0xD800 && c <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
          ++pos_;
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
      }
      if (name.empty() ? !isIdStart(c) : !isIdPart(c)) fail("Invalid capture group name");
      if (c >= 0x10000) {
        // The name is kept as UTF-16, so a code point above 0xFFFF is split again: 0x1D400 becomes
        // 0xD835, 0xDC00.
        name.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        name.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        name.push_back(static_cast<char16_t>(c));
      }
    }
    if (name.empty()) fail("Invalid capture group name");
    return name;
  }

  // Escapes shared by atoms and classes; answers the code, or -1 when the escape is not one of
  // these. The backslash has been read; pos_ is at the letter.
  int characterEscape(bool inClass) {
    int c = peek();
    switch (c) {
      case 'f':
        ++pos_;
        return 12;
      case 'n':
        ++pos_;
        return 10;
      case 'r':
        ++pos_;
        return 13;
      case 't':
        ++pos_;
        return 9;
      case 'v':
        ++pos_;
        return 11;
      case 'c': {
        int l = peek(1);
        if ((l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z') ||
            (inClass && (isDigit(l) || l == '_'))) {
          pos_ += 2;
          // The low five bits of the letter, the same for both cases: \cJ and \cj are 74 % 32 and
          // 106 % 32, both 10. In a class, \c1 gives 17.
          return l % 32;
        }
        // A lone \c is a backslash; the c is read again as itself.
        compat_ = true;
        return '\\';
      }
      case 'x': {
        int a = hexValue(peek(1));
        int b = hexValue(peek(2));
        if (a >= 0 && b >= 0) {
          pos_ += 3;
          return a * 16 + b;
        }
        // Without two hex digits only the x is consumed, so \x4 reads as the letter x followed by
        // the character 4.
        ++pos_;
        compat_ = true;
        return 'x';
      }
      case 'u': {
        int v = 0;
        for (int i = 0; i < 4; ++i) {
          int h = hexValue(peek(1 + i));
          if (h < 0) {
            ++pos_;
            compat_ = true;
            return 'u';
          }
          v = v * 16 + h;
        }
        pos_ += 5;
        return v;
      }
      default:
        break;
    }
    if (isOctal(c)) {
      // Legacy octal: up to three digits with a value of at most 0377.
      int v = c - '0';
      ++pos_;
      // Only \0 with no digit after it is standard; \01 and \1 read as octal are compatibility
      // forms.
      if (c != '0' || isDigit(peek())) compat_ = true;
      if (isOctal(peek())) {
        v = v * 8 + (peek() - '0');
        ++pos_;
        // A third digit is taken only after a first digit of 0 to 3: \377 is 255, but \400 is \40
        // (32) followed by a literal 0.
        if (c <= '3' && isOctal(peek())) {
          v = v * 8 + (peek() - '0');
          ++pos_;
        }
      }
      return v;
    }
    if (c == 'k' && hasNamed_) fail(inClass ? "Invalid escape" : "Invalid named reference");
    if (c == 'k' || c == 'p' || c == 'P') compat_ = true;
    // Any other character stands for itself, as in \. or \/.
    ++pos_;
    return c;
  }

  std::unique_ptr<Ast> classEscapeSet(int c) {
    auto a = make(Ast::Kind::Class);
    switch (c) {
      case 'd':
      case 'D':
        a->set = CharSet::digits();
        break;
      case 's':
      case 'S':
        a->set = CharSet::space();
        break;
      default:
        a->set = CharSet::word();
        break;
    }
    // The complement is worked out in the set itself and not left to the negated flag, because
    // characterClass() merges only the set into its own.
    if (c == 'D' || c == 'S' || c == 'W') a->set.invert();
    return a;
  }

  static bool isClassEscapeLetter(int c) {
    return c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W';
  }

  std::unique_ptr<Ast> atomEscape(bool& quantifiable) {
    ++pos_;  // backslash
    if (!more()) fail("\\ at end of pattern");
    int c = peek();
    if (c == 'b' || c == 'B') {
      ++pos_;
      auto a = make(Ast::Kind::WordBoundary);
      a->negated = c == 'B';
      quantifiable = false;
      return a;
    }
    if (isClassEscapeLetter(c)) {
      ++pos_;
      return classEscapeSet(c);
    }
    if (c >= '1' && c <= '9') {
      size_t save = pos_;
      long long v = 0;
      while (isDigit(peek())) {
        v = v * 10 + (peek() - '0');
        if (v > INT_MAX) v = INT_MAX;
        ++pos_;
      }
      // The total from prescan() is used, not the groups opened so far, so \1(a) is a reference.
      // With fewer than twelve groups, \12 is rewound and read as octal, giving code 10.
      if (v <= totalGroups_) {
        auto a = make(Ast::Kind::Backref);
        a->capture = static_cast<int>(v);
        return a;
      }
      pos_ = save;
      if (c >= '8') {
        ++pos_;
        auto a = make(Ast::Kind::Char);
        a->code = c;
        a->webCompat = true;
        a->digitEscape = true;
        return a;
      }
    }
    if (c == 'k' && hasNamed_) {
      ++pos_;
      if (peek() != '<') fail("Invalid named reference");
      ++pos_;
      std::u16string name;
      while (more() && peek() != '>') name.push_back(s_[pos_++]);
      if (!more() || name.empty()) fail("Invalid named reference");
      ++pos_;
      auto a = make(Ast::Kind::Backref);
      // The capture number stays 0 until run() fills it in through this pointer, which does not
      // own the node.
      namedRefs_.emplace_back(std::move(name), a.get());
      return a;
    }
    auto a = make(Ast::Kind::Char);
    // The flag is shared by the whole parser, so a value left by an earlier escape has to be
    // cleared before this one is read.
    compat_ = false;
    a->code = characterEscape(false);
    a->webCompat = compat_;
    a->digitEscape = c >= '1' && c <= '9';
    return a;
  }

  // One class atom: a code (>= 0) or, through set, a class escape.
  int classAtom(std::unique_ptr<Ast>& set) {
    // Returns a plain character as its code. For an escape such as \d it returns -1 and fills set
    // instead, so callers test set before using the code.
    int c = peek();
    if (c != '\\') {
      ++pos_;
      return c;
    }
    ++pos_;
    if (!more()) fail("\\ at end of pattern");
    c = peek();
    if (isClassEscapeLetter(c)) {
      ++pos_;
      set = classEscapeSet(c);
      return -1;
    }
    // Inside a class \b is the backspace character, not a word boundary.
    if (c == 'b') {
      ++pos_;
      return 8;
    }
    if (c == '-') {
      ++pos_;
      return '-';
    }
    // characterEscape() would return the same digit but would not set compat_.
    if (c == '8' || c == '9') {
      ++pos_;
      compat_ = true;
      return c;
    }
    return characterEscape(true);
  }

  std::unique_ptr<Ast> characterClass() {
    ++pos_;  // [
    auto a = make(Ast::Kind::Class);
    // Cleared once per class and not per member, so one compatibility escape anywhere inside marks
    // the whole node.
    compat_ = false;
    if (peek() == '^') {
      a->negated = true;
      ++pos_;
    }
    for (;;) {
      if (!more()) fail("Unterminated character class");
      // Tested before a member is read, so a bracket right after the opening closes the class:
      // []a] is an empty class followed by the characters a and ].
      if (peek() == ']') {
        ++pos_;
        break;
      }
      std::unique_ptr<Ast> set1;
      int first = classAtom(set1);
      // A hyphen just before the closing bracket is an ordinary member, so [a-] holds a and the
      // hyphen. The test for -1 leaves an unfinished [a- to the "Unterminated" error.
      if (peek() == '-' && peek(1) != ']' && peek(1) >= 0) {
        ++pos_;
        std::unique_ptr<Ast> set2;
        int second = classAtom(set2);
        if (set1 || set2) {
          // A range with a class escape at either end means both ends and the hyphen.
          if (set1)
            a->set.addSet(set1->set);
          else
            a->set.add(first);
          a->set.add('-');
          if (set2)
            a->set.addSet(set2->set);
          else
            a->set.add(second);
        } else {
          // addRange() silently ignores a reversed range, so [z-a] has to be refused here. Equal
          // ends are fine.
          if (second < first) fail("Range out of order in character class");
          a->set.addRange(first, second);
        }
      } else if (set1) {
        a->set.addSet(set1->set);
      } else {
        a->set.add(first);
      }
    }
    a->webCompat = compat_;
    return a;
  }

  // A view, not a copy: the caller's text must outlive the parser. The result does not refer to
  // it, since names are copied into their own strings.
  std::u16string_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
  // Groups opened so far, whereas totalGroups_ is the count for the whole pattern, known before
  // parsing starts.
  int captureCount_ = 0;
  int totalGroups_ = 0;
  bool hasNamed_ = false;
  bool compat_ = false;  // the escape or class being read used a web-compatibility form
  std::vector<std::pair<std::u16string, int>> names_;
  std::vector<std::pair<std::u16string, Ast*>> namedRefs_;
};

}  // namespace

// Uses a new Parser for each pattern, and syntax errors thrown by fail() pass straight through to
// the caller.
ParsedPattern parsePattern(std::u16string_view source) {
  return Parser(source).run();
}

}  // namespace zeph::highlight::rx
