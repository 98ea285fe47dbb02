/*
 * Works out which characters a match can begin with and sorts alternatives into lists by that
 * character. TreeReader computes an Info for each syntax node and combines them upwards,
 * firstCharsOf merges the two halves at the root, and Dispatch::build fills the lists. A set may
 * be too large but must not be too small: an extra character costs a useless attempt, a missing
 * one hides a match. Forms that cannot be judged therefore become FirstChars::any().
 */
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

// Ignores lineStartOnly, so a flagged set without members still counts as empty; addAll relies on
// that.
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

// A union is bound to line starts only if both sides are: ^a|b loses the flag because b can match
// anywhere. An empty side has no say. The flag must be settled before the bits are merged, since
// empty() reads them.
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

// Both conditions apply to the same position, so one side bound to line starts binds the result.
FirstChars FirstChars::intersect(const FirstChars& o) const {
  FirstChars r;
  for (int i = 0; i < 4; ++i) r.bits[i] = bits[i] & o.bits[i];
  r.nonAscii = nonAscii && o.nonAscii;
  r.atEnd = atEnd && o.atEnd;
  r.lineStartOnly = lineStartOnly || o.lineStartOnly;
  return r;
}

// A single flag covers everything above ASCII, so the complement has to assume that some of it
// remains.
FirstChars FirstChars::complementAscii() const {
  FirstChars r;
  for (int i = 0; i < 4; ++i) r.bits[i] = ~bits[i];
  r.nonAscii = true;
  return r;
}

namespace {

// `first` covers matches that consume something. `whenEmpty` is what may come next if the node
// consumes nothing, and is absent if it must consume. For a* they are {a} and anything.
struct Info {
  FirstChars first;
  std::optional<FirstChars> whenEmpty;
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
        // Stands for the line terminators 0x2028 and 0x2029, which the bitmap cannot hold.
        f.nonAscii = true;
        f.atEnd = true;
        return Info{FirstChars::none(), f};
      }
      case K::WordBoundary:
        return Info{FirstChars::none(), FirstChars::any()};
      case K::Look: {
        Info body = of(*a.children[0]);
        if (a.behind || a.negated) return Info{FirstChars::none(), FirstChars::any()};
        // A positive lookahead consumes nothing but restricts the next character: in (?=a)\w,
        // sequence() intersects {a} with \w and gets {a}.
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

  // `pass` is what the next character must satisfy if all children so far matched empty, and it is
  // gone after the first child that must consume. In ^\s*a the line start flags `pass`, so both
  // the whitespace and a come out bound to line starts.
  Info sequence(const std::vector<std::unique_ptr<rx::Ast>>& children) {
    FirstChars first;
    std::optional<FirstChars> pass = FirstChars::any();
    for (const auto& child : children) {
      // Read even when `pass` is gone, so that a web-compatibility form further on still throws
      // GiveUp.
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

std::unique_ptr<Dispatch> Dispatch::build(const std::vector<Alternative*>& alternatives,
                                          bool caseInsensitive) {
  if (alternatives.empty()) return nullptr;
  std::vector<FirstChars> firsts;
  firsts.reserve(alternatives.size());
  for (Alternative* a : alternatives) {
    const rx::ParsedPattern* t = a->tree();
    firsts.push_back(t ? firstCharsOf(*t, caseInsensitive) : FirstChars::any());
  }
  for (size_t i = 0; i < alternatives.size(); ++i) {
    // One alternative that could start almost anywhere and has no fast matcher rules out the whole
    // table. any() counts 128, so an alternative without a tree is such a case.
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
      // The line-start lists hold every candidate and the plain ones leave out those bound to line
      // starts, so a lookup needs one list only. Filling in the order of `alternatives` keeps that
      // order within each list.
      if (!f.lineStartOnly) d->byChar[c].push_back(a);
      d->byCharAtLineStart[c].push_back(a);
    }
    if (f.nonAscii) {
      if (!f.lineStartOnly) d->nonAscii.push_back(a);
      d->nonAsciiAtLineStart.push_back(a);
    }
    // There is no separate line-start list for the end of input, so alternatives bound to line
    // starts are included here.
    if (f.atEnd) d->atEnd.push_back(a);
  }
  return d;
}

}  // namespace zeph::highlight
