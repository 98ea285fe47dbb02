/*
 * Turns a parsed pattern into nodes linked by `next` pointers and runs them as a backtracking
 * matcher. TreeCompiler builds Pieces whose open exits are patched to whatever follows, and throws
 * Unsupported for a form it does not take, which compileFastPattern turns into null. Matching
 * starts in Compiled::matchAt: a node tests the input at a position and then calls the node after
 * it, so an end that comes back covers the rest of the chain too, while -1 sends the caller to its
 * next option.
 */
#include "engine/fast_match.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "regex/ast.h"

namespace zeph::highlight {

bool fastMatchersEnabled = true;

namespace {

// Thrown for everything outside the subset.
struct Unsupported {};
// Unwinds a whole match from Node::tick to matchAt. Nodes undo nothing on the way out, which does
// no harm: matchAt refills the slots, and bodyStart and target are written before they are read.
struct OutOfBudget {};

constexpr int kMaxNesting = 200;

// Ranges are stored flat, so {0x400, 0x4FF, 0x2028, 0x2028} is two ranges. An empty list holds
// nothing, or everything when negated.
struct Part {
  std::vector<int> ranges;  // inclusive pairs
  bool negated = false;
  bool has(int c) const {
    for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
      if (c >= ranges[i] && c <= ranges[i + 1]) return !negated;
    }
    return negated;
  }
};

// Membership test for one code unit: a bitmap for 0 to 127 and range lists above. `complement`
// applies to the lists only, because invert() flips the bitmap itself.
struct Set {
  uint32_t ascii[4] = {0, 0, 0, 0};
  std::vector<Part> parts;
  bool complement = false;
  bool namesNonAscii = false;

  void addRange(int lo, int hi) {
    for (int c = lo; c <= std::min(hi, 127); ++c) ascii[c >> 5] |= 1u << (c & 31);
    if (hi > 127) {
      parts.push_back(Part{{std::max(lo, 128), hi}, false});
      namesNonAscii = true;
    }
  }
  void add(int c) { addRange(c, c); }
  // Must run before invert(). For [^a], folding first gives {a, A} and the inversion drops both;
  // folding the inverted set would let A bring a back in.
  void foldCase() {
    for (int c = 'A'; c <= 'Z'; ++c) {
      if (bit(c) || bit(c + 32)) {
        setBit(c);
        setBit(c + 32);
      }
    }
  }
  void invert() {
    for (auto& w : ascii) w = ~w;
    complement = !complement;
  }
  bool has(int c) const {
    if (c <= 127) return bit(c);
    bool p = false;
    for (const auto& part : parts) {
      if (part.has(c)) {
        p = true;
        break;
      }
    }
    return complement ? !p : p;
  }
  // Valid for 0 to 127 only. 'A' is 65, so its word is 65 >> 5 = 2 and its bit 65 & 31 = 1.
  bool bit(int c) const { return (ascii[c >> 5] >> (c & 31)) & 1u; }
  void setBit(int c) { ascii[c >> 5] |= 1u << (c & 31); }
};

bool lineTerminator(int c) {
  return c == 10 || c == 13 || c == 0x2028 || c == 0x2029;
}
bool wordChar(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

struct Run {
  const char16_t* s;
  int n;
  int64_t steps = 0;
  int64_t budget = 0;
};

struct Node {
  virtual ~Node() = default;
  // Returns the end of the match of this node and everything linked after it, or -1 if no choice
  // leads to one. The end may equal `a`, so success is e >= 0. A null `next` accepts at once; it
  // ends the pattern or a body that is run on its own.
  virtual int m(Run& r, int a) = 0;
  int cont(Run& r, int a) { return next ? next->m(r, a) : a; }
  // Counts node entries, not characters: a Repeat that scans a thousand units pays one step for
  // the scan.
  static void tick(Run& r) {
    if (++r.steps > r.budget) throw OutOfBudget{};
  }
  Node* next = nullptr;
};

struct Literal final : Node {
  std::u16string text;
  bool caseInsensitive = false;
  int m(Run& r, int a) override {
    tick(r);
    int len = static_cast<int>(text.size());
    if (r.n - a < len) return -1;
    for (int i = 0; i < len; ++i) {
      int x = r.s[a + i];
      int y = text[i];
      if (caseInsensitive) {
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
      }
      if (x != y) return -1;
    }
    return cont(r, a + len);
  }
};

struct One final : Node {
  Set set;
  int m(Run& r, int a) override {
    tick(r);
    if (a >= r.n || !set.has(r.s[a])) return -1;
    return cont(r, a + 1);
  }
};

// A quantified character or set. Each iteration takes exactly one unit, so iteration k ends at a +
// k and no positions need storing. A negative `max` means no upper bound.
struct Repeat final : Node {
  Set set;
  int min = 0;
  int max = -1;
  bool lazy = false;
  int m(Run& r, int a) override {
    tick(r);
    if (!lazy) {
      // Takes the longest run, then gives units back down to `min`. For a{2,4} followed by ab on
      // "aaab", n is 3: k = 3 leaves too little text, k = 2 finds ab, and the end is 4.
      int n = 0;
      while ((max < 0 || n < max) && a + n < r.n && set.has(r.s[a + n])) ++n;
      if (n < min) return -1;
      if (!next) return a + n;
      for (int k = n; k >= min; --k) {
        int e = next->m(r, a + k);
        if (e >= 0) return e;
      }
      return -1;
    }
    // Offers the shortest run first and takes one more unit only after the rest has failed.
    for (int k = 0;; ++k) {
      if (k >= min) {
        int e = cont(r, a + k);
        if (e >= 0) return e;
      }
      if ((max >= 0 && k >= max) || a + k >= r.n || !set.has(r.s[a + k])) return -1;
    }
  }
};

// A quantified group whose body passed deterministic(), so from a given position the body has at
// most one end. Backtracking therefore drops whole iterations and need not look for another way
// through an earlier one. The body's exits have a null `next`, so body->m returns the end of a
// single iteration.
struct GroupRepeat final : Node {
  Node* body = nullptr;
  int min = 0;
  int max = -1;
  bool lazy = false;
  int m(Run& r, int a) override {
    tick(r);
    if (!lazy) {
      std::vector<int> pos{a};
      while (max < 0 || static_cast<int>(pos.size()) - 1 < max) {
        int p = pos.back();
        int e = body->m(r, p);
        // Stops on a failed body and also on one that made no progress, which would otherwise loop
        // forever.
        if (e <= p) break;
        pos.push_back(e);
      }
      int n = static_cast<int>(pos.size()) - 1;
      if (n < min) return -1;
      if (!next) return pos.back();
      // pos[k] is where iteration k ended and pos[0] the start: (?:ab)* on "abab" gives {0, 2, 4},
      // tried as 4, 2, 0.
      for (int k = n; k >= min; --k) {
        int e = next->m(r, pos[k]);
        if (e >= 0) return e;
      }
      return -1;
    }
    int k = 0;
    int p = a;
    for (;;) {
      if (k >= min) {
        int e = cont(r, p);
        if (e >= 0) return e;
      }
      if (max >= 0 && k >= max) return -1;
      int e = body->m(r, p);
      ++k;
      if (e <= p) return -1;
      p = e;
    }
  }
};

struct Optional;

// Where the body of an optional that can match empty comes out: an iteration that consumed
// nothing does not count, so the optional then matches by skipping its body instead.
struct OptionalExit final : Node {
  Optional* owner = nullptr;
  int m(Run& r, int a) override;
};

// A group quantified {0,1}. Unlike GroupRepeat it runs the body with the continuation attached, so
// the body may have any supported shape and is backtracked into when what follows fails.
struct Optional final : Node {
  Node* body = nullptr;
  bool lazy = false;
  OptionalExit* exit = nullptr;  // set when the body can match empty
  int bodyStart = -1;
  int tryBody(Run& r, int a) {
    int saved = bodyStart;
    bodyStart = a;
    int e = body->m(r, a);
    bodyStart = saved;
    return e;
  }
  int m(Run& r, int a) override {
    tick(r);
    if (!lazy) {
      int e = tryBody(r, a);
      return e >= 0 ? e : cont(r, a);
    }
    int e = cont(r, a);
    return e >= 0 ? e : tryBody(r, a);
  }
};

int OptionalExit::m(Run& r, int a) {
  tick(r);
  if (a == owner->bodyStart) return -1;
  // Goes on through the owner, whose `next` is patched once the following piece is known; the
  // exit's own `next` stays null.
  return owner->cont(r, a);
}

// Tries the choices in order, and the first that lets the rest match wins. A null entry is an
// empty choice and continues through this node's own `next`.
struct Alternation final : Node {
  std::vector<Node*> choices;
  int m(Run& r, int a) override {
    tick(r);
    for (Node* c : choices) {
      int e = c ? c->m(r, a) : cont(r, a);
      if (e >= 0) return e;
    }
    return -1;
  }
};

struct Empty final : Node {
  int m(Run& r, int a) override { return cont(r, a); }
};

// Holds after any line terminator, not just at the start of the input. Between CR and LF both this
// and LineEnd hold.
struct LineStart final : Node {
  int m(Run& r, int a) override {
    tick(r);
    if (a > 0 && !lineTerminator(r.s[a - 1])) return -1;
    return cont(r, a);
  }
};

struct LineEnd final : Node {
  int m(Run& r, int a) override {
    tick(r);
    if (a < r.n && !lineTerminator(r.s[a])) return -1;
    return cont(r, a);
  }
};

struct WordBoundary final : Node {
  bool negated = false;
  int m(Run& r, int a) override {
    tick(r);
    bool before = a >= 1 && wordChar(r.s[a - 1]);
    bool after = a < r.n && wordChar(r.s[a]);
    // \b needs the two sides to differ and \B needs them equal. Beyond either end of the input
    // counts as a non-word character.
    if ((before != after) == negated) return -1;
    return cont(r, a);
  }
};

// The body is a separate chain ending in null, and matching resumes at `a`, so the body consumes
// nothing and is not retried when the rest fails.
struct Lookahead final : Node {
  Node* body = nullptr;
  bool negated = false;
  int m(Run& r, int a) override {
    tick(r);
    bool ok = body->m(r, a) >= 0;
    if (ok == negated) return -1;
    return cont(r, a);
  }
};

// Closes a lookbehind body. Refusing every end but `target` makes the body backtrack into its
// other lengths.
struct EndAt final : Node {
  int target = 0;
  int m(Run&, int a) override { return a == target ? a : -1; }
};

struct Lookbehind final : Node {
  Node* body = nullptr;
  EndAt* endAt = nullptr;
  int minLength = 0;
  int maxLength = 0;
  bool negated = false;
  int m(Run& r, int a) override {
    tick(r);
    int kept = endAt->target;
    endAt->target = a;
    bool holds = false;
    // Runs the body forwards from each possible start. For (?<=ab|c) at position 5 the lengths are
    // 1 to 2, so starts 4 and 3 are tried, and the body must end at 5. The break keeps starts
    // inside the input however large maxLength is.
    for (int k = minLength; k <= maxLength; ++k) {
      if (a - k < 0) break;
      if (body->m(r, a - k) >= 0) {
        holds = true;
        break;
      }
    }
    endAt->target = kept;
    if (holds == negated) return -1;
    return cont(r, a);
  }
};

struct Captures {
  int count = 0;
  std::vector<int32_t> slots;
};

// Writes the position before running the rest and puts the old value back on failure, so an
// abandoned path leaves no trace. Group 1 uses slots 0 and 1, group 2 uses slots 2 and 3;
// CaptureEnd fills the odd ones the same way.
struct CaptureStart final : Node {
  Captures* captures = nullptr;
  int group = 0;
  int m(Run& r, int a) override {
    tick(r);
    int32_t& slot = captures->slots[2 * group - 2];
    int32_t old = slot;
    slot = a;
    int e = cont(r, a);
    if (e < 0) captures->slots[2 * group - 2] = old;
    return e;
  }
};

struct CaptureEnd final : Node {
  Captures* captures = nullptr;
  int group = 0;
  int m(Run& r, int a) override {
    tick(r);
    int32_t& slot = captures->slots[2 * group - 1];
    int32_t old = slot;
    slot = a;
    int e = cont(r, a);
    if (e < 0) captures->slots[2 * group - 1] = old;
    return e;
  }
};

// A partly linked fragment: `node` is its entry and `exits` are the nodes whose `next` must still
// be set to what follows. A null `node` means an empty fragment. Lengths count code units, and a
// maxLength of -1 means no limit.
struct Piece {
  Node* node = nullptr;
  std::vector<Node*> exits;
  int minLength = 0;
  int maxLength = 0;
  static Piece single(Node* n, int min, int max) { return Piece{n, {n}, min, max}; }
};

// A parsed term: a plain character code, a set or a fragment.
struct Atom {
  enum class Kind { Code, SetAtom, Fragment } kind = Kind::Code;
  int code = 0;
  Set set;
  Piece piece;
};

// -1 means unbounded and wins over any number; other sums stop at INT_MAX instead of overflowing.
int addLengths(int a, int b) {
  if (a < 0 || b < 0) return -1;
  long long s = static_cast<long long>(a) + b;
  return s > INT_MAX ? INT_MAX : static_cast<int>(s);
}
int mulLengths(int a, int b) {
  if (a < 0 || b < 0) return -1;
  long long s = static_cast<long long>(a) * b;
  return s > INT_MAX ? INT_MAX : static_cast<int>(s);
}

// `nodes` owns the tree. Links between nodes are plain pointers, and they stay valid while the
// vector grows because each node has its own allocation.
class Compiled final : public FastPattern {
 public:
  std::vector<std::unique_ptr<Node>> nodes;
  std::unique_ptr<Captures> captures = std::make_unique<Captures>();
  Node* node = nullptr;

  std::optional<RegExpMatch> matchAt(std::u16string_view input, int start) override {
    if (start < 0 || start > static_cast<int>(input.size())) return std::nullopt;
    std::fill(captures->slots.begin(), captures->slots.end(), -1);
    // The same budget as the full engine's, so that no pattern can hang a scan either way.
    RegExpLimits limits = RegExp::limits();
    // The allowance grows with the text from `start` on, plus one unit, so an attempt at the very
    // end of the input gets a share too.
    Run r{
        input.data(), static_cast<int>(input.size()), 0,
        limits.baseSteps + limits.stepsPerUnit * (static_cast<int64_t>(input.size()) - start + 1)};
    int e;
    try {
      e = node->m(r, start);
    } catch (const OutOfBudget&) {
      logDebug("fast pattern ran out of budget");
      return std::nullopt;
    }
    if (e < 0) return std::nullopt;
    int count = captures->count;
    // Slots 0 and 1 hold the whole match and group g sits at 2g and 2g + 1. Groups that took no
    // part stay -1.
    std::vector<int32_t> slots(2 * (count + 1), -1);
    slots[0] = start;
    slots[1] = e;
    if (count > 0) std::copy(captures->slots.begin(), captures->slots.end(), slots.begin() + 2);
    return RegExpMatch(input, std::move(slots), count);
  }
};

// Non-ASCII code units that have other case forms. Under ignored case a set may keep its plain
// membership test only if it holds all of a class or none of it.
const std::vector<int>& casedNonAscii() {
  // Building the list scans 65,408 code units, so it is done once, on first use.
  static const std::vector<int> list = [] {
    std::vector<int> v;
    for (int c = 128; c <= 0xFFFF; ++c) {
      if (rx::caseNext(c) >= 0) v.push_back(c);
    }
    return v;
  }();
  return list;
}

bool caseClosed(const rx::CharSet& set) {
  for (int c : casedNonAscii()) {
    if (set.has(c) != set.has(rx::caseNext(c))) return false;
  }
  return true;
}

// Builds the matcher from the shared syntax tree.
class TreeCompiler {
 public:
  TreeCompiler(bool ci, bool needsCaptures, Compiled& out)
      : caseInsensitive_(ci), needsCaptures_(needsCaptures), out_(out) {}

  Piece piece(const rx::Ast& a) {
    switch (a.kind) {
      case rx::Ast::Kind::Empty:
        return Piece{};
      case rx::Ast::Kind::Seq:
        return sequence(a.children);
      case rx::Ast::Kind::Alt:
        return alternation(a.children);
      default: {
        Atom t = term(a);
        if (t.kind == Atom::Kind::Code) {
          auto* lit = make<Literal>();
          lit->text = std::u16string(1, static_cast<char16_t>(t.code));
          lit->caseInsensitive = caseInsensitive_;
          return Piece::single(lit, 1, 1);
        }
        return std::move(t.piece);
      }
    }
  }

 private:
  // Compiled owns the node from here on, so the returned pointer is for linking only and must not
  // be deleted.
  template <class T>
  T* make() {
    auto n = std::make_unique<T>();
    T* raw = n.get();
    out_.nodes.push_back(std::move(n));
    return raw;
  }

  Piece alternation(const std::vector<std::unique_ptr<rx::Ast>>& children) {
    auto* alt = make<Alternation>();
    Piece p;
    p.node = alt;
    p.minLength = INT_MAX;
    p.maxLength = 0;
    bool anyEmpty = false;
    for (const auto& child : children) {
      Piece a = piece(*child);
      alt->choices.push_back(a.node);
      if (!a.node) anyEmpty = true;
      p.minLength = std::min(p.minLength, a.minLength);
      p.maxLength = (p.maxLength < 0 || a.maxLength < 0) ? -1 : std::max(p.maxLength, a.maxLength);
      p.exits.insert(p.exits.end(), a.exits.begin(), a.exits.end());
    }
    // An empty choice leaves through the alternation itself, which must then be patched like the
    // other exits. For a|b| the exits are both literals and the alternation.
    if (anyEmpty) p.exits.push_back(alt);
    return p;
  }

  // Merges neighbouring plain characters into one Literal, so abc\d becomes a Literal and a One. A
  // quantified character arrives as a fragment and ends the run: in abc* only ab is merged.
  Piece sequence(const std::vector<std::unique_ptr<rx::Ast>>& children) {
    std::vector<Piece> pieces;
    std::u16string run;
    auto flush = [&] {
      if (run.empty()) return;
      auto* lit = make<Literal>();
      lit->text = run;
      lit->caseInsensitive = caseInsensitive_;
      int len = static_cast<int>(run.size());
      pieces.push_back(Piece::single(lit, len, len));
      run.clear();
    };
    for (const auto& child : children) {
      Atom t = term(*child);
      if (t.kind == Atom::Kind::Code) {
        run.push_back(static_cast<char16_t>(t.code));
      } else {
        flush();
        pieces.push_back(std::move(t.piece));
      }
    }
    flush();
    std::vector<Piece> kept;
    for (auto& p : pieces) {
      if (p.node) kept.push_back(std::move(p));
    }
    if (kept.empty()) return Piece{};
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
      // Each way out of a piece leads to the entry of the next one. The last piece's exits stay
      // open for the caller to patch.
      for (Node* e : kept[i].exits) e->next = kept[i + 1].node;
    }
    Piece out;
    out.node = kept.front().node;
    out.exits = kept.back().exits;
    for (const auto& p : kept) {
      out.minLength = addLengths(out.minLength, p.minLength);
      out.maxLength = addLengths(out.maxLength, p.maxLength);
    }
    return out;
  }

  // A code, a set, or a fragment with its quantifier applied.
  Atom term(const rx::Ast& a) {
    if (a.kind != rx::Ast::Kind::Repeat) {
      Atom t = atom(a);
      if (t.kind == Atom::Kind::SetAtom) {
        auto* one = make<One>();
        one->set = std::move(t.set);
        return fragment(Piece::single(one, 1, 1));
      }
      return t;
    }
    // A count too large for a plain int stays with the full engine.
    if (a.min == INT_MAX || a.max == INT_MAX) throw Unsupported{};
    const rx::Ast& child = *a.children[0];
    switch (child.kind) {
      case rx::Ast::Kind::Look:
      case rx::Ast::Kind::LineStart:
      case rx::Ast::Kind::LineEnd:
      case rx::Ast::Kind::WordBoundary:
        throw Unsupported{};
      default:
        break;
    }
    int min = a.min;
    int max = a.max;
    bool lazy = !a.greedy;
    Atom t = atom(child);
    if (t.kind != Atom::Kind::Fragment) {
      Set set;
      if (t.kind == Atom::Kind::Code) {
        set.add(t.code);
        if (caseInsensitive_) set.foldCase();
      } else {
        set = std::move(t.set);
      }
      auto* rep = make<Repeat>();
      rep->set = std::move(set);
      rep->min = min;
      rep->max = max;
      rep->lazy = lazy;
      return fragment(Piece::single(rep, min, max));
    }
    Piece& body = t.piece;
    if (!body.node) throw Unsupported{};
    if (min == 0 && max == 1) {
      auto* opt = make<Optional>();
      opt->body = body.node;
      opt->lazy = lazy;
      Piece p;
      p.node = opt;
      // A body that can be empty ends in an OptionalExit. For (?:a*)? on "b" the body ends where
      // it began, the exit refuses, and the Optional continues as if skipped. Any other body links
      // its exits straight to what follows.
      if (body.minLength == 0) {
        auto* exit = make<OptionalExit>();
        exit->owner = opt;
        opt->exit = exit;
        for (Node* e : body.exits) e->next = exit;
      } else {
        p.exits = body.exits;
      }
      p.exits.push_back(opt);
      p.minLength = 0;
      p.maxLength = body.maxLength;
      return fragment(std::move(p));
    }
    if (!deterministic(body)) throw Unsupported{};
    // GroupRepeat must get control back after each iteration, so the body has to end in null and
    // not lead on.
    for (Node* e : body.exits) e->next = nullptr;
    auto* rep = make<GroupRepeat>();
    rep->body = body.node;
    rep->min = min;
    rep->max = max;
    rep->lazy = lazy;
    return fragment(
        Piece::single(rep, mulLengths(min, body.minLength), mulLengths(max, body.maxLength)));
  }

  static Atom fragment(Piece p) {
    Atom a;
    a.kind = Atom::Kind::Fragment;
    a.piece = std::move(p);
    return a;
  }

  // Literal folds ASCII letters only, so a character above 127 is refused when case is ignored.
  Atom codeAtom(int c) {
    if (c > 127 && caseInsensitive_) throw Unsupported{};
    Atom a;
    a.code = c;
    return a;
  }

  Set setOf(const rx::Ast& a) {
    const rx::CharSet& cs = a.set;
    Set s;
    for (int i = 0; i < 4; ++i) s.ascii[i] = cs.ascii()[i];
    if (cs.anyNonAscii()) {
      // foldCase() does not touch the ranges above ASCII. A class with é but not É would need a
      // member added, so it is refused.
      if (caseInsensitive_ && !caseClosed(cs)) throw Unsupported{};
      Part wide;
      for (const auto& [lo, hi] : cs.ranges()) {
        wide.ranges.push_back(lo);
        wide.ranges.push_back(hi);
      }
      s.parts.push_back(std::move(wide));
      s.namesNonAscii = true;
    }
    if (caseInsensitive_) s.foldCase();
    if (a.negated) s.invert();
    return s;
  }

  Atom atom(const rx::Ast& a) {
    switch (a.kind) {
      case rx::Ast::Kind::Char:
        if (a.webCompat) throw Unsupported{};
        return codeAtom(a.code);
      case rx::Ast::Kind::Class: {
        if (a.webCompat) throw Unsupported{};
        Atom t;
        t.kind = Atom::Kind::SetAtom;
        t.set = setOf(a);
        return t;
      }
      case rx::Ast::Kind::Empty:
      case rx::Ast::Kind::Seq:
      case rx::Ast::Kind::Alt:
        return fragment(piece(a));
      case rx::Ast::Kind::Group:
        return group(a);
      case rx::Ast::Kind::Look:
        return look(a);
      case rx::Ast::Kind::LineStart:
        return fragment(Piece::single(make<LineStart>(), 0, 0));
      case rx::Ast::Kind::LineEnd:
        return fragment(Piece::single(make<LineEnd>(), 0, 0));
      case rx::Ast::Kind::WordBoundary: {
        auto* wb = make<WordBoundary>();
        wb->negated = a.negated;
        return fragment(Piece::single(wb, 0, 0));
      }
      case rx::Ast::Kind::Repeat:
        return term(a);
      case rx::Ast::Kind::Backref:
        break;
    }
    throw Unsupported{};
  }

  // Piece of a group or lookaround body, with the nesting kept in bounds.
  Piece body(const rx::Ast& a) {
    // A throw leaves depth_ and lookDepth_ raised, which does not matter because the TreeCompiler
    // is dropped with it.
    if (++depth_ > kMaxNesting) throw Unsupported{};
    Piece p = piece(*a.children[0]);
    --depth_;
    return p;
  }

  Atom look(const rx::Ast& a) {
    ++lookDepth_;
    Piece b = body(a);
    --lookDepth_;
    if (!a.behind) {
      Node* n = b.node ? b.node : make<Empty>();
      for (Node* e : b.exits) e->next = nullptr;
      auto* la = make<Lookahead>();
      la->body = n;
      la->negated = a.negated;
      return fragment(Piece::single(la, 0, 0));
    }
    // Lookbehind::m counts lengths up to maxLength, and with -1 it would try none at all.
    if (b.maxLength < 0) throw Unsupported{};
    auto* endAt = make<EndAt>();
    for (Node* e : b.exits) e->next = endAt;
    auto* lb = make<Lookbehind>();
    lb->body = b.node ? b.node : endAt;
    lb->endAt = endAt;
    lb->minLength = b.minLength;
    lb->maxLength = b.maxLength;
    lb->negated = a.negated;
    return fragment(Piece::single(lb, 0, 0));
  }

  // When captures are not wanted, a capturing group compiles like a plain one and may be repeated
  // or stand in a lookaround. When they are, lookarounds refuse it, and so does deterministic(),
  // which does not accept a CaptureStart.
  Atom group(const rx::Ast& a) {
    if (a.capture == 0) return fragment(body(a));
    out_.captures->count = std::max(out_.captures->count, a.capture);
    Piece b = body(a);
    if (!needsCaptures_) return fragment(std::move(b));
    if (lookDepth_ > 0) throw Unsupported{};
    auto* start = make<CaptureStart>();
    auto* end = make<CaptureEnd>();
    start->captures = end->captures = out_.captures.get();
    start->group = end->group = a.capture;
    start->next = b.node ? b.node : end;
    for (Node* e : b.exits) e->next = end;
    Piece p;
    p.node = start;
    p.exits = {end};
    p.minLength = b.minLength;
    p.maxLength = b.maxLength;
    return fragment(std::move(p));
  }

  // May report an overlap that is not there: two sets that both reach beyond ASCII count as
  // overlapping whatever their ranges. That only sends the pattern to the full engine.
  static bool overlap(const Set& a, const Set& b) {
    for (int i = 0; i < 4; ++i) {
      if (a.ascii[i] & b.ascii[i]) return true;
    }
    bool an = a.complement || !a.parts.empty();
    bool bn = b.complement || !b.parts.empty();
    return an && bn;
  }

  // Accepts a chain of One and Literal nodes, or an alternation of such chains with disjoint first
  // characters. Each choice then has a fixed length and at most one can match at a position:
  // (?:ab|cd) passes, while (?:a|ab) shares a and is refused.
  bool deterministic(const Piece& p) {
    std::vector<Node*> choices;
    if (auto* alt = dynamic_cast<Alternation*>(p.node)) {
      choices = alt->choices;
    } else {
      choices.push_back(p.node);
    }
    std::vector<Set> firsts;
    for (Node* c : choices) {
      if (!c) return false;
      Set first;
      bool fold = false;
      bool firstNode = true;
      for (Node* n = c; n; n = n->next) {
        if (auto* one = dynamic_cast<One*>(n)) {
          if (firstNode) first = one->set;
        } else if (auto* lit = dynamic_cast<Literal*>(n)) {
          if (firstNode) first.add(lit->text[0]);
          if (lit->caseInsensitive) fold = true;
        } else {
          return false;
        }
        firstNode = false;
        if (std::find(p.exits.begin(), p.exits.end(), n) != p.exits.end()) break;
      }
      if (fold) first.foldCase();
      firsts.push_back(std::move(first));
    }
    for (size_t i = 0; i < firsts.size(); ++i) {
      for (size_t j = i + 1; j < firsts.size(); ++j) {
        if (overlap(firsts[i], firsts[j])) return false;
      }
    }
    return true;
  }

  bool caseInsensitive_;
  bool needsCaptures_;
  Compiled& out_;
  int lookDepth_ = 0;
  int depth_ = 0;
};

}  // namespace

std::unique_ptr<FastPattern> compileFastPattern(const rx::ParsedPattern& parsed,
                                                bool caseInsensitive, bool needsCaptures) {
  auto compiled = std::make_unique<Compiled>();
  try {
    TreeCompiler compiler(caseInsensitive, needsCaptures, *compiled);
    Piece result = compiler.piece(*parsed.root);
    if (!result.node) return nullptr;
    for (Node* e : result.exits) e->next = nullptr;
    if (needsCaptures) {
      // Replaces the running maximum kept by group() with the parser's count. The slots must be
      // sized before the first match, because the capture nodes index them without a check.
      compiled->captures->count = parsed.groupCount;
      compiled->captures->slots.assign(2 * compiled->captures->count, -1);
    } else {
      compiled->captures->count = 0;
    }
    compiled->node = result.node;
  } catch (const Unsupported&) {
    return nullptr;
  }
  return compiled;
}

std::unique_ptr<FastPattern> compileFastPattern(std::u16string_view pattern, bool caseInsensitive,
                                                bool needsCaptures) {
  rx::ParsedPattern parsed;
  try {
    parsed = rx::parsePattern(pattern);
  } catch (const RegExpSyntaxError&) {
    return nullptr;
  }
  return compileFastPattern(parsed, caseInsensitive, needsCaptures);
}

}  // namespace zeph::highlight
