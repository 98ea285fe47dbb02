// Backtracking matcher in continuation-passing form: every node matches its own piece and then
// calls the node after it, so a node with choices can try the next one when the rest fails.
// Look-behind bodies are compiled right to left and match backwards, as ECMAScript specifies.
#include "zeph_highlight/regexp.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>

#include <pthread.h>

#include "regex/ast.h"
#include "textconv/utf.h"

namespace zeph::highlight {

namespace rx {

// Thrown by tick from any depth and caught in run, which then reports no match. The unwinding
// skips the code that puts captures and counters back, so the arrays are stale afterwards; run
// refills them before the next match.
struct OutOfBudget {};

// State of one call to run, shared by the nodes it reaches. The four arrays are slices of one
// per-thread buffer. caps and pending are indexed by group number, repCount and repStart by
// Repeat::id, and -1 in a capture slot means unset.
struct Ctx {
  const char16_t* s = nullptr;
  int n = 0;
  int32_t* caps = nullptr;     // 2 per group, group 0 included
  int32_t* pending = nullptr;  // where an open group began (its far end when matching backwards)
  int32_t* repCount = nullptr;
  int32_t* repStart = nullptr;
  int64_t steps = 0;
  int64_t budget = 0;
  // Address of a local variable in run. The distance from it to a local in the current call tells
  // how much stack the recursion has used.
  const char* stackBase = nullptr;
  std::size_t stackLimit = 0;
};

// Bounds both time and recursion depth. With a budget of 10 the eleventh call throws. The depth
// test subtracts the current address from the base, so it relies on a stack that grows towards
// lower addresses.
inline void tick(Ctx& c) {
  if (++c.steps > c.budget) throw OutOfBudget{};
  char probe;
  if (reinterpret_cast<std::uintptr_t>(c.stackBase) - reinterpret_cast<std::uintptr_t>(&probe) >
      c.stackLimit) {
    throw OutOfBudget{};
  }
}

struct Node {
  virtual ~Node() = default;
  // Matches from pos through to the end of the pattern, not just this node's own piece, and
  // returns the end position or -1. pos is a boundary from 0 to n: forward nodes read s[pos],
  // backward ones s[pos - 1]. On failure a node must leave captures, pending and loop counters as
  // it found them, because its caller goes on to another choice with the same arrays. On success
  // the captures stay set for run to copy.
  virtual int m(Ctx& c, int pos) const = 0;
  // Not owned; the program's node list holds the nodes. It is null where control leaves another
  // way: Accept returns, and RepeatTail goes back through its owner.
  const Node* next = nullptr;
};

// Ends a chain, and so turns the recursion into a result. The same node closes the whole pattern
// and each look-around body; Look only checks that the value is not negative.
struct Accept final : Node {
  int m(Ctx&, int pos) const override { return pos; }
};

// Matches a single code unit at pos (forward) or before it (backward).
struct CharTest {
  enum class Kind { Char, Set } kind = Kind::Char;
  int code = 0;
  CharSet set;
  // Applies to sets only; a Char test ignores it.
  bool negated = false;
  bool ci = false;
  bool test(int ch) const {
    if (kind == Kind::Char) return ci ? sameIgnoringCase(ch, code) : ch == code;
    bool r = ci ? set.hasIgnoringCase(ch) : set.has(ch);
    // Comparing with != flips the answer when negated is set.
    return r != negated;
  }
};

struct Literal final : Node {
  // Kept in reading order in both directions. A backward literal moves its start left by the
  // length and then compares left to right.
  std::u16string text;
  bool ci = false;
  bool backward = false;
  int m(Ctx& c, int pos) const override {
    tick(c);
    int len = static_cast<int>(text.size());
    int from = backward ? pos - len : pos;
    // Must come before the pointer is formed and read. It covers both ends: a backward literal can
    // start before 0, a forward one can run past n.
    if (from < 0 || from + len > c.n) return -1;
    const char16_t* p = c.s + from;
    if (ci) {
      for (int i = 0; i < len; ++i) {
        if (!sameIgnoringCase(p[i], text[i])) return -1;
      }
    } else if (std::memcmp(p, text.data(), len * sizeof(char16_t)) != 0) {
      return -1;
    }
    return next->m(c, backward ? from : pos + len);
  }
};

struct One final : Node {
  CharTest t;
  bool backward = false;
  int m(Ctx& c, int pos) const override {
    tick(c);
    if (backward) {
      if (pos <= 0 || !t.test(c.s[pos - 1])) return -1;
      return next->m(c, pos - 1);
    }
    if (pos >= c.n || !t.test(c.s[pos])) return -1;
    return next->m(c, pos + 1);
  }
};

// A single code unit test repeated: loops instead of recursing per iteration.
struct Star final : Node {
  CharTest t;
  int min = 0;
  // kInfinite marks "no limit" and is tested by equality before max is used as a count.
  int max = kInfinite;
  bool greedy = true;
  bool backward = false;
  int m(Ctx& c, int pos) const override {
    tick(c);
    int step = backward ? -1 : 1;
    if (greedy) {
      int k = 0;
      int p = pos;
      while ((max == kInfinite || k < max) && (backward ? p > 0 : p < c.n) &&
             t.test(c.s[backward ? p - 1 : p])) {
        ++k;
        p += step;
      }
      // Gives back one unit at a time until the rest matches. For a*ab on "aab" the loop takes two
      // units and the rest fails at 2; with one unit it matches from 1 and ends at 3. If fewer
      // than min units were taken, the loop body never runs and the node fails.
      for (; k >= min; --k, p -= step) {
        int r = next->m(c, p);
        if (r >= 0) return r;
      }
      return -1;
    }
    int p = pos;
    // The lazy form tries the rest first and takes another unit only when that fails, so the
    // shortest count from min upwards wins.
    for (int k = 0;; ++k) {
      if (k >= min) {
        int r = next->m(c, p);
        if (r >= 0) return r;
      }
      if (max != kInfinite && k >= max) return -1;
      if (backward ? p <= 0 : p >= c.n) return -1;
      if (!t.test(c.s[backward ? p - 1 : p])) return -1;
      p += step;
    }
  }
};

struct Alternation final : Node {
  std::vector<const Node*> choices;
  int m(Ctx& c, int pos) const override {
    tick(c);
    // Every choice was compiled with the same following node, so a choice's result already
    // includes the rest of the pattern. If the rest fails after one choice, the next choice is
    // tried; order decides, not length.
    for (const Node* ch : choices) {
      int r = ch->m(c, pos);
      if (r >= 0) return r;
    }
    return -1;
  }
};

struct LineStart final : Node {
  bool multiline = true;
  int m(Ctx& c, int pos) const override {
    tick(c);
    // Position 0 passes whatever the flag; later positions need multiline and a line terminator
    // just before them.
    if (pos > 0 && !(multiline && isLineTerminator(c.s[pos - 1]))) return -1;
    return next->m(c, pos);
  }
};

struct LineEnd final : Node {
  bool multiline = true;
  int m(Ctx& c, int pos) const override {
    tick(c);
    if (pos < c.n && !(multiline && isLineTerminator(c.s[pos]))) return -1;
    return next->m(c, pos);
  }
};

struct WordBoundary final : Node {
  bool negated = false;
  int m(Ctx& c, int pos) const override {
    tick(c);
    // Positions outside the input count as non-word. At position 0 of "ab", before is false and
    // after is true, so that is a boundary.
    bool before = pos > 0 && isWordChar(c.s[pos - 1]);
    bool after = pos < c.n && isWordChar(c.s[pos]);
    if ((before != after) == negated) return -1;
    return next->m(c, pos);
  }
};

// Saves and restores the capture slots of groups [from, to) around a try.
class CapSave {
 public:
  // Groups [1, 3) give count_ 4 and cover slots 2 to 5. An empty range does nothing here, in clear
  // or in restore. Nothing is put back on destruction: the caller must call restore when its try
  // fails.
  CapSave(Ctx& c, int from, int to) : c_(c), from_(from), count_(2 * (to - from)) {
    if (count_ <= 0) return;
    data_ = count_ <= kInline ? inline_ : (heap_ = std::make_unique<int32_t[]>(count_)).get();
    std::memcpy(data_, c_.caps + 2 * from_, count_ * sizeof(int32_t));
  }
  void clear() {
    for (int i = 0; i < count_; ++i) c_.caps[2 * from_ + i] = -1;
  }
  void restore() {
    if (count_ > 0) std::memcpy(c_.caps + 2 * from_, data_, count_ * sizeof(int32_t));
  }

 private:
  // Sixteen slots hold eight groups without an allocation; more go to the heap. data_ may point
  // into this very object, so an instance has to stay where it was built.
  static constexpr int kInline = 16;
  Ctx& c_;
  int from_;
  int count_;
  int32_t inline_[kInline];
  int32_t* data_ = nullptr;
  std::unique_ptr<int32_t[]> heap_;
};

struct Open final : Node {
  int group = 0;
  int m(Ctx& c, int pos) const override {
    tick(c);
    // The old value is needed when a loop enters the group again. If the later iteration fails,
    // matching resumes inside the earlier one, whose Close may run again and must find its own
    // starting point.
    int32_t old = c.pending[group];
    c.pending[group] = pos;
    int r = next->m(c, pos);
    if (r < 0) c.pending[group] = old;
    return r;
  }
};

struct Close final : Node {
  int group = 0;
  bool backward = false;
  int m(Ctx& c, int pos) const override {
    tick(c);
    int32_t a = c.caps[2 * group];
    int32_t b = c.caps[2 * group + 1];
    // Backwards, the group was entered at its right end and is left at its left end, so the two
    // values swap places. Slots thus hold start before end in either direction.
    if (backward) {
      c.caps[2 * group] = pos;
      c.caps[2 * group + 1] = c.pending[group];
    } else {
      c.caps[2 * group] = c.pending[group];
      c.caps[2 * group + 1] = pos;
    }
    int r = next->m(c, pos);
    if (r < 0) {
      c.caps[2 * group] = a;
      c.caps[2 * group + 1] = b;
    }
    return r;
  }
};

struct Backref final : Node {
  int group = 0;
  bool ci = false;
  bool backward = false;
  int m(Ctx& c, int pos) const override {
    tick(c);
    int st = c.caps[2 * group];
    int en = c.caps[2 * group + 1];
    // A group that has not taken part matches the empty string, as ECMAScript specifies, so the
    // rest goes on from the same position.
    if (st < 0 || en < 0) return next->m(c, pos);
    int len = en - st;
    int from = backward ? pos - len : pos;
    if (from < 0 || from + len > c.n) return -1;
    for (int i = 0; i < len; ++i) {
      char16_t a = c.s[st + i];
      char16_t b = c.s[from + i];
      if (a != b && !(ci && sameIgnoringCase(a, b))) return -1;
    }
    return next->m(c, backward ? from : pos + len);
  }
};

struct Look final : Node {
  const Node* body = nullptr;
  bool negated = false;
  int capFrom = 0;
  int capTo = 0;
  int m(Ctx& c, int pos) const override {
    tick(c);
    CapSave save(c, capFrom, capTo);
    // The body ends in Accept, so this call returns before the rest is tried. Its first success is
    // final: if the rest fails later, no other way through the body is attempted.
    bool ok = body->m(c, pos) >= 0;
    if (negated) {
      // The body matched and left its captures set, so they have to be undone before failing. When
      // the body fails it has already put them back, and the rest goes on from pos.
      if (ok) {
        save.restore();
        return -1;
      }
      return next->m(c, pos);
    }
    if (!ok) return -1;
    int r = next->m(c, pos);
    // Captures made inside a positive look-around stay visible to the rest, for instance to a
    // back-reference, and are undone only when the rest fails.
    if (r < 0) save.restore();
    return r;
  }
};

// A repeated group whose choices are fixed chains of single code unit tests that cannot begin
// with the same code unit: each iteration matches in at most one way, so iterations loop here
// instead of recursing, and only the count is backtracked.
struct ChainRepeat final : Node {
  std::vector<std::vector<CharTest>> choices;
  int min = 0;
  int max = kInfinite;
  bool greedy = true;
  bool backward = false;
  int capture = 0;  // a group around the body, holding the last iteration; 0 for none

  // Tries the rest after `count` iterations whose ends are from..to; sets the group first.
  int rest(Ctx& c, int count, int from, int to) const {
    // Zero iterations leave the group's slots as they are; setting them would report an empty
    // capture instead of an unset one.
    if (!capture || count == 0) return next->m(c, to);
    int32_t a = c.caps[2 * capture];
    int32_t b = c.caps[2 * capture + 1];
    c.caps[2 * capture] = backward ? to : from;
    c.caps[2 * capture + 1] = backward ? from : to;
    int r = next->m(c, to);
    if (r < 0) {
      c.caps[2 * capture] = a;
      c.caps[2 * capture + 1] = b;
    }
    return r;
  }

  // Where one iteration from p ends, or -1.
  int iteration(const Ctx& c, int p) const {
    for (const auto& chain : choices) {
      int len = static_cast<int>(chain.size());
      if (backward ? p - len < 0 : p + len > c.n) continue;
      bool ok = true;
      for (int i = 0; i < len && ok; ++i) {
        // Chains are stored in reading order, so a backward iteration of length 2 from p tests p -
        // 2 and then p - 1.
        int at = backward ? p - len + i : p + i;
        ok = chain[i].test(c.s[at]);
      }
      if (ok) return backward ? p - len : p + len;
    }
    return -1;
  }

  int m(Ctx& c, int pos) const override {
    tick(c);
    if (greedy) {
      // ends[k] is where iteration k stopped, with ends[0] the starting point. The list is needed
      // because choices may differ in length, so a position cannot be stepped back by a fixed
      // amount as Star does.
      std::vector<int> ends{pos};
      while (max == kInfinite || static_cast<int>(ends.size()) - 1 < max) {
        int e = iteration(c, ends.back());
        if (e < 0) break;
        ends.push_back(e);
        // Long runs stay inside this loop without calling a node, so the budget is charged once
        // whenever the list's size reaches a multiple of 1024.
        if ((ends.size() & 1023) == 0) tick(c);
      }
      for (int k = static_cast<int>(ends.size()) - 1; k >= min; --k) {
        int r = rest(c, k, k > 0 ? ends[k - 1] : pos, ends[k]);
        if (r >= 0) return r;
      }
      return -1;
    }
    int p = pos;
    int before = pos;
    for (int k = 0;; ++k) {
      if (k >= min) {
        int r = rest(c, k, before, p);
        if (r >= 0) return r;
      }
      if (max != kInfinite && k >= max) return -1;
      before = p;
      p = iteration(c, p);
      if (p < 0) return -1;
    }
  }
};

struct Repeat;

struct RepeatTail final : Node {
  const Repeat* owner = nullptr;
  int m(Ctx& c, int pos) const override;
};

// A general quantified group with ECMAScript's rules: the groups inside are cleared at each
// iteration, and an iteration past the minimum that consumes nothing fails.
struct Repeat final : Node {
  const Node* body = nullptr;
  int id = 0;
  int min = 0;
  int max = kInfinite;
  bool greedy = true;
  int capFrom = 0;
  int capTo = 0;

  // Enters the loop afresh with a count of zero. The same Repeat can be entered again while an
  // earlier entry is still on the stack, when an outer loop starts its next iteration, so the old
  // count and start are kept and put back.
  int m(Ctx& c, int pos) const override {
    tick(c);
    int32_t oc = c.repCount[id];
    int32_t os = c.repStart[id];
    c.repCount[id] = 0;
    int r = iterate(c, pos);
    c.repCount[id] = oc;
    c.repStart[id] = os;
    return r;
  }

  // Decides between another iteration and leaving the loop, given the iterations completed so far.
  // Below min there is no choice; from min on, greedy tries the body first and lazy tries the rest
  // first.
  int iterate(Ctx& c, int pos) const {
    int cnt = c.repCount[id];
    if (max != kInfinite && cnt >= max) return next->m(c, pos);
    if (cnt < min) return tryBody(c, pos);
    if (greedy) {
      int r = tryBody(c, pos);
      return r >= 0 ? r : next->m(c, pos);
    }
    int r = next->m(c, pos);
    return r >= 0 ? r : tryBody(c, pos);
  }

  int tryBody(Ctx& c, int pos) const {
    CapSave save(c, capFrom, capTo);
    save.clear();
    int32_t os = c.repStart[id];
    c.repStart[id] = pos;
    // The body's chain ends in RepeatTail, which calls iterate again, so this one call covers the
    // iteration, all later ones and the rest of the pattern. Recursion therefore deepens with each
    // iteration.
    int r = body->m(c, pos);
    c.repStart[id] = os;
    if (r < 0) save.restore();
    return r;
  }
};

int RepeatTail::m(Ctx& c, int pos) const {
  tick(c);
  const Repeat& r = *owner;
  int cnt = c.repCount[r.id];
  // cnt does not yet include the iteration just finished. In (?:a?b?)* at a unit that is neither a
  // nor b, the body consumes nothing with cnt 0 and min 0; failing here sends iterate on to the
  // rest instead of round forever.
  if (cnt >= r.min && pos == c.repStart[r.id]) return -1;
  c.repCount[r.id] = cnt + 1;
  int res = r.iterate(c, pos);
  // The body may still backtrack and reach this tail again at another position, and must not find
  // the iteration counted twice.
  c.repCount[r.id] = cnt;
  return res;
}

// First code units a match can begin with, for skipping positions in a search.
struct FirstSet {
  uint32_t bits[4] = {0, 0, 0, 0};
  bool nonAscii = false;
  bool any = false;
  void add(int c) {
    if (c < 128) {
      bits[c >> 5] |= 1u << (c & 31);
    } else {
      nonAscii = true;
    }
  }
  void merge(const FirstSet& o) {
    for (int i = 0; i < 4; ++i) bits[i] |= o.bits[i];
    nonAscii |= o.nonAscii;
    any |= o.any;
  }
  bool may(int c) const {
    if (any) return true;
    return c < 128 ? ((bits[c >> 5] >> (c & 31)) & 1u) : nonAscii;
  }
};

class Compiler {
 public:
  Compiler(std::vector<std::unique_ptr<Node>>& nodes, bool multiline, bool ci)
      : nodes_(nodes), multiline_(multiline), ci_(ci) {}

  int repeats() const { return repeats_; }

  // Builds the nodes for a so that they continue at next, and returns the entry node. Followers
  // must exist first, so chains are built from the end. back is the matching direction and is
  // handed down to the children.
  const Node* compile(const Ast& a, const Node* next, bool back) {
    using K = Ast::Kind;
    switch (a.kind) {
      case K::Empty:
        return next;
      case K::Char: {
        auto* n = add<Literal>(next);
        n->text.push_back(static_cast<char16_t>(a.code));
        n->ci = ci_;
        n->backward = back;
        return n;
      }
      case K::Class: {
        auto* n = add<One>(next);
        n->t = test(a);
        n->backward = back;
        return n;
      }
      case K::Seq: {
        // Runs of plain characters become one literal.
        std::vector<const Ast*> items;
        for (const auto& ch : a.children) items.push_back(ch.get());
        if (back) std::reverse(items.begin(), items.end());
        const Node* cur = next;
        // Goes from the last piece to be matched to the first; backwards the list was reversed, so
        // the leftmost piece is built first. For ab[c] it makes the class node, then one literal
        // "ab" that leads to it.
        for (size_t i = items.size(); i-- > 0;) {
          if (items[i]->kind == K::Char) {
            size_t j = i;
            while (j > 0 && items[j - 1]->kind == K::Char) --j;
            auto* n = add<Literal>(cur);
            n->ci = ci_;
            n->backward = back;
            // The list is reversed here, so reading it from the end restores the text's reading
            // order, which Literal expects.
            if (back) {
              for (size_t k = i + 1; k-- > j;)
                n->text.push_back(static_cast<char16_t>(items[k]->code));
            } else {
              for (size_t k = j; k <= i; ++k)
                n->text.push_back(static_cast<char16_t>(items[k]->code));
            }
            cur = n;
            // The loop header then steps to the item before the run.
            i = j;
            continue;
          }
          cur = compile(*items[i], cur, back);
        }
        return cur;
      }
      case K::Alt: {
        auto* n = add<Alternation>(nullptr);
        for (const auto& ch : a.children) n->choices.push_back(compile(*ch, next, back));
        n->next = next;
        return n;
      }
      case K::Group: {
        if (!a.capture) return compile(*a.children[0], next, back);
        // Close is made before the body because the body must lead to it. Open comes first in
        // matching order in both directions.
        auto* close = add<Close>(next);
        close->group = a.capture;
        close->backward = back;
        auto* open = add<Open>(nullptr);
        open->group = a.capture;
        open->next = compile(*a.children[0], close, back);
        return open;
      }
      case K::Repeat: {
        const Ast& body = *a.children[0];
        if (a.max == 0) return next;
        if (body.kind == K::Char || body.kind == K::Class) {
          auto* n = add<Star>(next);
          n->t = test(body);
          n->min = a.min;
          n->max = a.max;
          n->greedy = a.greedy;
          n->backward = back;
          return n;
        }
        // A capturing group with no groups inside loops the same way, keeping its last iteration.
        const Ast* inner = &body;
        int capture = 0;
        // The range has one group only when the repeated group holds no others. Inner groups would
        // need clearing at each iteration, which ChainRepeat does not do.
        if (body.kind == K::Group && body.capture && a.capTo - a.capFrom == 1) {
          capture = body.capture;
          inner = body.children[0].get();
        }
        if (auto chains = chainsOf(*inner, back)) {
          auto* n = add<ChainRepeat>(next);
          n->capture = capture;
          n->choices = std::move(*chains);
          n->min = a.min;
          n->max = a.max;
          n->greedy = a.greedy;
          n->backward = back;
          return n;
        }
        auto* r = add<Repeat>(next);
        // Numbers index the repCount and repStart arrays, and run sizes those from the final
        // count. Star and ChainRepeat keep their counts in locals and take no number.
        r->id = repeats_++;
        r->min = a.min;
        r->max = a.max;
        r->greedy = a.greedy;
        r->capFrom = a.capFrom;
        r->capTo = a.capTo;
        auto* tail = add<RepeatTail>(nullptr);
        tail->owner = r;
        r->body = compile(body, tail, back);
        return r;
      }
      case K::LineStart: {
        auto* n = add<LineStart>(next);
        n->multiline = multiline_;
        return n;
      }
      case K::LineEnd: {
        auto* n = add<LineEnd>(next);
        n->multiline = multiline_;
        return n;
      }
      case K::WordBoundary: {
        auto* n = add<WordBoundary>(next);
        n->negated = a.negated;
        return n;
      }
      case K::Look: {
        auto* n = add<Look>(next);
        n->negated = a.negated;
        n->capFrom = a.capFrom;
        n->capTo = a.capTo;
        // The body takes its direction from its own kind, not from its surroundings: a look-ahead
        // inside a look-behind still matches forwards. What follows keeps the outer direction.
        n->body = compile(*a.children[0], accept(), a.behind);
        return n;
      }
      case K::Backref: {
        auto* n = add<Backref>(next);
        n->group = a.capture;
        n->ci = ci_;
        n->backward = back;
        return n;
      }
    }
    return next;
  }

  const Node* accept() {
    if (!accept_) accept_ = add<Accept>(nullptr);
    return accept_;
  }

 private:
  // The choices of a repeated body as chains of code unit tests, when the body is only that and
  // no two choices can begin with the same code unit.
  std::optional<std::vector<std::vector<CharTest>>> chainsOf(const Ast& body, bool back) const {
    using K = Ast::Kind;
    const Ast* b = &body;
    while (b->kind == K::Group && !b->capture) b = b->children[0].get();
    std::vector<const Ast*> alts;
    if (b->kind == K::Alt) {
      for (const auto& ch : b->children) alts.push_back(ch.get());
    } else {
      alts.push_back(b);
    }
    std::vector<std::vector<CharTest>> out;
    for (const Ast* alt : alts) {
      while (alt->kind == K::Group && !alt->capture) alt = alt->children[0].get();
      std::vector<CharTest> chain;
      auto single = [&](const Ast* x) {
        if (x->kind != K::Char && x->kind != K::Class) return false;
        chain.push_back(test(*x));
        return true;
      };
      if (alt->kind == K::Seq) {
        for (const auto& x : alt->children) {
          if (!single(x.get())) return std::nullopt;
        }
      } else if (!single(alt)) {
        return std::nullopt;
      }
      // A chain of length zero would succeed without moving, and an unbounded ChainRepeat would
      // never stop.
      if (chain.empty()) return std::nullopt;
      out.push_back(std::move(chain));
    }
    // ChainRepeat keeps the first chain that fits and never tries another. With (?:a|ab)*c on
    // "abc" it would settle for a and miss the match, so such a body is left to Repeat.
    for (size_t i = 0; i < out.size(); ++i) {
      for (size_t j = i + 1; j < out.size(); ++j) {
        // Matching backwards, a chain begins with its last test.
        if (back ? mayOverlap(out[i].back(), out[j].back())
                 : mayOverlap(out[i].front(), out[j].front())) {
          return std::nullopt;
        }
      }
    }
    return out;
  }

  static bool mayBeNonAscii(const CharTest& t) {
    if (t.kind == CharTest::Kind::Char) {
      if (t.code > 127) return true;
      // caseNext is followed from one case variant to the next until it returns to the start or
      // goes negative.
      for (int x = caseNext(t.code); t.ci && x >= 0 && x != t.code; x = caseNext(x)) {
        if (x > 127) return true;
      }
      return false;
    }
    return t.negated || t.ci || t.set.anyNonAscii();
  }

  // Errs towards true. ASCII is compared unit by unit, but two tests that can both accept
  // something above 127 count as overlapping even if they share nothing; the cost is only the
  // slower general loop.
  static bool mayOverlap(const CharTest& a, const CharTest& b) {
    for (int c = 0; c < 128; ++c) {
      if (a.test(c) && b.test(c)) return true;
    }
    return mayBeNonAscii(a) && mayBeNonAscii(b);
  }

  CharTest test(const Ast& a) const {
    CharTest t;
    t.ci = ci_;
    if (a.kind == Ast::Kind::Char) {
      t.kind = CharTest::Kind::Char;
      t.code = a.code;
    } else {
      t.kind = CharTest::Kind::Set;
      t.set = a.set;
      t.negated = a.negated;
    }
    return t;
  }

  template <class T>
  T* add(const Node* next) {
    auto n = std::make_unique<T>();
    n->next = next;
    T* raw = n.get();
    // The list owns each node by pointer, so the raw pointers nodes hold to each other stay valid
    // when the vector grows or the program is moved.
    nodes_.push_back(std::move(n));
    return raw;
  }

  std::vector<std::unique_ptr<Node>>& nodes_;
  bool multiline_;
  bool ci_;
  int repeats_ = 0;
  const Node* accept_ = nullptr;
};

// first: code units that can begin a non-empty match; returns whether the node can match empty
// (or is not understood, which answers "anything").
bool firstOf(const Ast& a, bool ci, FirstSet& first) {
  using K = Ast::Kind;
  auto addChar = [&](int c) {
    first.add(c);
    if (ci) {
      for (int x = caseNext(c); x >= 0 && x != c; x = caseNext(x)) first.add(x);
    }
  };
  switch (a.kind) {
    case K::Empty:
    case K::LineStart:
    case K::LineEnd:
    case K::WordBoundary:
    case K::Look:
      // These consume nothing, so the units that follow them in a sequence decide what a match can
      // begin with.
      return true;
    case K::Char:
      addChar(a.code);
      return false;
    case K::Class: {
      if (a.negated || ci) {
        first.any = true;
        return false;
      }
      for (int c = 0; c < 128; ++c) {
        if (a.set.has(c)) first.add(c);
      }
      if (a.set.anyNonAscii()) first.nonAscii = true;
      return false;
    }
    case K::Seq:
      for (const auto& ch : a.children) {
        // Stops at the first part that must consume something. For a?b the set becomes a and b,
        // and the answer is false.
        if (!firstOf(*ch, ci, first)) return false;
      }
      return true;
    case K::Alt: {
      bool empty = false;
      // |= on bool does not short-circuit, so every alternative still adds its units after one of
      // them can be empty.
      for (const auto& ch : a.children) empty |= firstOf(*ch, ci, first);
      return empty;
    }
    case K::Group:
      return firstOf(*a.children[0], ci, first);
    case K::Repeat: {
      bool empty = firstOf(*a.children[0], ci, first);
      return empty || a.min == 0;
    }
    case K::Backref:
      first.any = true;
      return true;
  }
  first.any = true;
  return true;
}

}  // namespace rx

class RegExpProgram {
 public:
  std::u16string source;
  int groups = 0;
  std::vector<std::pair<std::u16string, int>> names;
  std::vector<std::unique_ptr<rx::Node>> nodes;
  // Points into nodes, or at the shared Accept for an empty pattern.
  const rx::Node* start = nullptr;
  int repeats = 0;
  rx::FirstSet first;
  // Set when the pattern begins with a greedy unbounded loop of one character class: a search
  // that failed at a position also fails at every later position the loop could have covered.
  const rx::Ast* leadLoop = nullptr;
  std::unique_ptr<rx::Ast> leadClass;
  // Filled in only together with leadLoop; for other patterns it stays false even when they ignore
  // case.
  bool ignoreCase = false;
};

namespace {

// The character class of a leading greedy unbounded loop, or null.
const rx::Ast* leadingLoopClass(const rx::Ast& root) {
  // Only sequences are followed down, not groups or alternations, so the loop found is the first
  // thing the pattern matches and sets no capture.
  const rx::Ast* a = &root;
  while (a->kind == rx::Ast::Kind::Seq && !a->children.empty()) a = a->children[0].get();
  if (a->kind != rx::Ast::Kind::Repeat || !a->greedy || a->max != rx::kInfinite) return nullptr;
  const rx::Ast* body = a->children[0].get();
  return body->kind == rx::Ast::Kind::Class ? body : nullptr;
}

}  // namespace

namespace {

std::atomic<int64_t> gBaseSteps{RegExpLimits{}.baseSteps};
std::atomic<int64_t> gStepsPerUnit{RegExpLimits{}.stepsPerUnit};
std::atomic<std::size_t> gStackBytes{RegExpLimits{}.stackBytes};

void defaultSink(std::string_view message) {
  // The environment is read once, at the first message; later changes to the variable have no
  // effect.
  static const bool enabled = [] {
    const char* v = std::getenv("G_MESSAGES_DEBUG");
    if (!v) return false;
    std::string_view s(v);
    return s.find("all") != std::string_view::npos ||
           s.find("zeph_highlight") != std::string_view::npos;
  }();
  if (enabled) std::cerr << "zeph_highlight-DEBUG: " << message << '\n';
}

// Never null, since setDebugLogSink replaces null with the default; logDebug relies on that and
// calls without a test.
std::atomic<DebugLogSink> gSink{&defaultSink};

struct Scratch {
  std::vector<int32_t> data;
};

// Kept between matches so that most need no allocation. It grows to the largest program run on
// this thread and does not shrink.
thread_local Scratch tScratch;

constexpr std::size_t kStackMargin = 256 * 1024;
constexpr std::size_t kMinStack = 64 * 1024;

// The stack this thread has left below here, less a margin for whatever runs after a match.
std::size_t stackLeft(const char* here) {
  // The thread's lowest stack address is looked up once and cached. Zero means the lookup failed,
  // and the function then answers with the minimum.
  thread_local uintptr_t low = [] {
    pthread_attr_t attr;
    uintptr_t lowest = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      std::size_t size = 0;
      if (pthread_attr_getstack(&attr, &addr, &size) == 0)
        lowest = reinterpret_cast<uintptr_t>(addr);
      pthread_attr_destroy(&attr);
    }
    return lowest;
  }();
  uintptr_t at = reinterpret_cast<uintptr_t>(here);
  if (low == 0 || at <= low) return kMinStack;
  std::size_t left = at - low;
  // With 1 MiB left the limit becomes 768 KiB. The margin is taken off only when more than 320 KiB
  // is left, so the result never drops below kMinStack.
  return left > kStackMargin + kMinStack ? left - kStackMargin : kMinStack;
}

}  // namespace

void setDebugLogSink(DebugLogSink sink) {
  gSink.store(sink ? sink : &defaultSink);
}
void logDebug(std::string_view message) {
  gSink.load()(message);
}

std::optional<std::u16string_view> RegExpMatch::group(int g) const {
  checked(g);
  int a = slots_[2 * g];
  int b = slots_[2 * g + 1];
  // An unset group gives no value, which differs from a group that matched the empty string, where
  // both ends are equal.
  if (a < 0 || b < 0) return std::nullopt;
  return input_.substr(a, b - a);
}

int RegExpMatch::checked(int g) const {
  // groupCount_ leaves out group 0, the whole match, so the valid numbers run from 0 to
  // groupCount_ inclusive.
  if (g < 0 || g > groupCount_) {
    throw std::out_of_range("RangeError (group): Value not in range: " + std::to_string(g));
  }
  return g;
}

void RegExpMatch::reset(std::u16string_view input, int groupCount) {
  input_ = input;
  groupCount_ = groupCount;
  slots_.assign(2 * (groupCount + 1), -1);
}

RegExp::RegExp(std::u16string_view source, bool multiline, bool ignoreCase)
    : program_(std::make_unique<RegExpProgram>()) {
  auto parsed = rx::parsePattern(source);
  program_->source = std::u16string(source);
  program_->groups = parsed.groupCount;
  program_->names = std::move(parsed.names);
  rx::Compiler compiler(program_->nodes, multiline, ignoreCase);
  program_->start = compiler.compile(*parsed.root, compiler.accept(), false);
  // Only final once compile has numbered the loops.
  program_->repeats = compiler.repeats();
  // A pattern that can match empty can match at any position, the end of the input included, so no
  // position may be skipped.
  if (rx::firstOf(*parsed.root, ignoreCase, program_->first)) program_->first.any = true;
  if (const rx::Ast* lead = leadingLoopClass(*parsed.root)) {
    // The syntax tree dies with this constructor, so the class is copied. Only set and negated are
    // filled in, and run reads nothing else from it.
    program_->leadClass = std::make_unique<rx::Ast>();
    program_->leadClass->set = lead->set;
    program_->leadClass->negated = lead->negated;
    program_->leadLoop = program_->leadClass.get();
    program_->ignoreCase = ignoreCase;
  }
}

// Defaulted here, where RegExpProgram is complete. A moved-from RegExp has no program and can only
// be destroyed or assigned to.
RegExp::~RegExp() = default;
RegExp::RegExp(RegExp&&) noexcept = default;
RegExp& RegExp::operator=(RegExp&&) noexcept = default;

const std::u16string& RegExp::source() const {
  return program_->source;
}
int RegExp::groupCount() const {
  return program_->groups;
}
const std::vector<std::pair<std::u16string, int>>& RegExp::groupNames() const {
  return program_->names;
}

namespace {

std::optional<RegExpMatch> run(const RegExpProgram& p, std::u16string_view input, int pos,
                               bool sticky) {
  int n = static_cast<int>(input.size());
  if (pos < 0 || pos > n) return std::nullopt;
  int groups = p.groups;
  auto& buf = tScratch.data;
  // Two slots per group, one pending entry per group and two counters per loop. With 2 groups and
  // 1 loop that is 6 + 3 + 2 = 11: captures at 0 to 5, pending at 6 to 8, the count at 9 and the
  // start at 10.
  std::size_t need = 2 * (groups + 1) + (groups + 1) + 2 * p.repeats;
  if (buf.size() < need) buf.resize(need);
  rx::Ctx c;
  c.s = input.data();
  c.n = n;
  c.caps = buf.data();
  c.pending = c.caps + 2 * (groups + 1);
  c.repCount = c.pending + (groups + 1);
  c.repStart = c.repCount + p.repeats;
  // One budget for the whole call: a search shares it among all its starting positions, and it
  // grows with the input left after pos.
  c.budget = gBaseSteps.load(std::memory_order_relaxed) +
             gStepsPerUnit.load(std::memory_order_relaxed) * (n - pos + 1);
  char base;
  c.stackBase = &base;
  c.stackLimit = gStackBytes.load(std::memory_order_relaxed);
  if (c.stackLimit == 0) c.stackLimit = stackLeft(&base);
  // Done once rather than per starting position, which works because a failed attempt puts every
  // capture it changed back.
  std::fill(buf.begin(), buf.begin() + need, -1);
  try {
    for (int at = pos; at <= n; ++at) {
      if (!sticky && at < n && !p.first.may(input[at])) continue;
      // At the end only an empty match is possible, and patterns that allow one have first.any
      // set.
      if (!sticky && at == n && !p.first.any) break;
      int r = p.start->m(c, at);
      if (r >= 0) {
        std::vector<int32_t> slots(c.caps, c.caps + 2 * (groups + 1));
        // No node records group 0, so the whole match is filled in here.
        slots[0] = at;
        slots[1] = r;
        return RegExpMatch(input, std::move(slots), groups);
      }
      if (sticky) break;
      if (p.leadLoop) {
        const rx::Ast& lead = *p.leadLoop;
        auto inLoop = [&](int ch) {
          bool has = p.ignoreCase ? lead.set.hasIgnoringCase(ch) : lead.set.has(ch);
          return has != lead.negated;
        };
        // For [a-z]+\d on "abc-", position 0 fails after the loop has tried ending at 3, 2 and 1.
        // Starts at 1 and 2 could only reach those same ends. q stops at 3 and the for loop moves
        // on to 4. Skipping 3 loses nothing: a loop that needs a unit cannot start there, and one
        // that may be empty has already tried the rest at 3.
        int q = at;
        while (q < n && inLoop(input[q])) ++q;
        if (q > at) at = q;
      }
    }
  } catch (const rx::OutOfBudget&) {
    // Running out looks the same to the caller as finding no match; only this message tells them
    // apart.
    logDebug("regular expression ran out of budget: /" + toU8(p.source) + "/");
  }
  return std::nullopt;
}

}  // namespace

std::optional<RegExpMatch> RegExp::matchAt(std::u16string_view input, int pos) const {
  return run(*program_, input, pos, true);
}

std::optional<RegExpMatch> RegExp::search(std::u16string_view input, int pos) const {
  return run(*program_, input, pos, false);
}

// Applies to every RegExp in the process. A match reads the limits as it starts, so one already
// running keeps its own. A stackBytes of 0 makes run measure the thread's stack instead.
void RegExp::setLimits(const RegExpLimits& limits) {
  gBaseSteps = limits.baseSteps;
  gStepsPerUnit = limits.stepsPerUnit;
  gStackBytes = limits.stackBytes;
}

RegExpLimits RegExp::limits() {
  return RegExpLimits{gBaseSteps.load(), gStepsPerUnit.load(), gStackBytes.load()};
}

std::u16string toU16(std::string_view s) {
  return textconv::utf8ToUtf16(s);
}

std::string toU8(std::u16string_view s) {
  return textconv::utf16ToUtf8(s);
}

}  // namespace zeph::highlight
