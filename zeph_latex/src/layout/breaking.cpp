// Text chunks and optimal-fit line breaking.
#include "breaking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zeph::latex {

namespace {

// An atom without text matches nothing.
bool oneOf(const std::optional<std::u16string>& t, std::initializer_list<std::u16string_view> s) {
  if (!t) return false;
  return std::find(s.begin(), s.end(), std::u16string_view(*t)) != s.end();
}

// Keeps the cheaper of two penalties; a chunk that had none becomes breakable at v.
void lower(std::optional<int>& p, int v) {
  p = p ? std::min(*p, v) : v;
}

}  // namespace

std::vector<Chunk> chunks(std::vector<Piece>& pieces, LineBreaking breaking) {
  std::vector<Piece*> atoms;
  for (Piece& p : pieces)
    if (p.kind == Piece::Kind::atom) atoms.push_back(&p);
  // Has to come before the loop below, which reads the atom types to choose the spacing.
  Engine::binToOrd(atoms);

  std::vector<Chunk> out;
  out.reserve(pieces.size() * 2);
  const Piece* last = nullptr;
  bool textWords = false;
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Kind::brk:
        // A break before any content has no chunk to attach to and is dropped.
        if (out.empty()) break;
        if (p.breakBox) out.back().breakBox = p.breakBox;
        // 10000 or more forbids the break. The flag is applied at the very end, so it wins over
        // any penalty set in between.
        if (p.penalty < 10000)
          lower(out.back().penalty, p.penalty);
        else
          out.back().noBreak = true;
        break;
      case Piece::Kind::glue: {
        Chunk c;
        c.box = p.box;
        if (p.hasPenalty) {
          c.penalty = p.penalty;
          textWords = true;
        }
        // Glue with a penalty is a word space: it can end a line, vanish at its edges and stretch.
        // Other glue is fixed.
        c.discardable = c.stretchable = p.hasPenalty;
        c.run = p.run;
        out.push_back(std::move(c));
        break;
      }
      case Piece::Kind::atom: {
        if (last) {
          const double w = atomSpace(last->type, p.type, p.ctxStyle, p.ctxScale);
          if (w != 0) {
            // Math spacing vanishes at a line edge, but is neither stretched nor a place to break
            // by itself.
            Chunk s;
            s.box = Box::space(w);
            s.discardable = true;
            out.push_back(std::move(s));
          }
        }
        Chunk c;
        c.box =
            p.withItalic && p.box.italic > 0 ? Box::hbox({p.box, Box::space(p.box.italic)}) : p.box;
        c.type = p.type;
        c.text = p.text;
        c.nesting = p.nesting;
        c.refit = p.refit;
        c.run = p.run;
        out.push_back(std::move(c));
        last = &p;
        break;
      }
    }
  }
  if (breaking == LineBreaking::none) return out;

  std::vector<std::size_t> idx;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i].type) idx.push_back(i);
  // Bracket depth of each atom. The closer lowers the counter before it is read and the opener
  // raises it afterwards, so both carry the outer depth: ( a ) gives 0, 1, 0.
  std::vector<int> depth(idx.size());
  int counter = 0;
  for (std::size_t k = 0; k < idx.size(); ++k) {
    const Chunk& c = out[idx[k]];
    if (c.nesting < 0) counter = std::max(0, counter - 1);
    depth[k] = counter;
    if (c.nesting > 0) ++counter;
  }
  using A = AtomType;
  for (std::size_t k = 0; k < idx.size(); ++k) {
    Chunk& c = out[idx[k]];
    Chunk* prev = k > 0 ? &out[idx[k - 1]] : nullptr;
    Chunk* next = k + 1 < idx.size() ? &out[idx[k + 1]] : nullptr;
    // Each bracket level costs 5000, so at depth 2 the penalty reaches 10000 and breakLines no
    // longer accepts the place. Word spaces in the text make formula breaks 400 dearer.
    int pen = (textWords ? 400 : 0) + 5000 * depth[k];
    const A t = *c.type;
    if (t == A::bin || t == A::rel) {
      if (t == A::bin) {
        if (oneOf(c.text, {u"+", u"-", u"−", u"±", u"∓", u"∔"}))
          pen += 300;
        else if (oneOf(c.text, {u"×", u"·", u"⋅", u"∗", u"*", u"∘", u"÷", u"⊗", u"⊙", u"⊘", u"⋆",
                                u"∙", u"⨯", u"/"}))
          pen += 600;
        else
          pen += 400;
      }
      // In tex mode the line breaks after the operator, so the penalty goes on its own chunk;
      // otherwise it goes on the atom before, and the operator opens the next line.
      if (breaking == LineBreaking::tex) {
        if (next && *next->type != A::rel && *next->type != A::close && *next->type != A::punct)
          lower(c.penalty, pen);
      } else if (prev && *prev->type != A::bin && *prev->type != A::rel && *prev->type != A::open &&
                 *prev->type != A::punct) {
        lower(prev->penalty, pen);
      }
      continue;
    }
    if (!next) continue;
    if (t == A::punct && *next->type != A::close && *next->type != A::punct) {
      lower(c.penalty, pen + 500);
    } else if (c.nesting < 0 && next->nesting > 0) {
      lower(c.penalty, pen + 1500);
    }
  }
  // Last, so that a forbidden break also removes penalties given by the operator rules.
  for (Chunk& c : out)
    if (c.noBreak) c.penalty.reset();
  return out;
}

// Chunks of the same run are emitted in reverse: A, r1, r2, r3, B becomes A, r3, r2, r1, B. Both
// ends are inclusive.
std::vector<Box> visualOrder(const std::vector<Chunk>& cs, int from, int to) {
  std::vector<Box> out;
  for (int i = from; i <= to;) {
    if (!cs[i].run) {
      out.push_back(cs[i].box);
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 <= to && cs[j + 1].run == cs[i].run) ++j;
    for (int k = j; k >= i; --k) out.push_back(cs[k].box);
    i = j + 1;
  }
  return out;
}

// Chooses the breaks with the lowest total cost by dynamic programming, then builds one box per
// line. Empty input still gives one empty line.
std::vector<Box> breakLines(const std::vector<Chunk>& cs, double W, bool justify) {
  if (cs.empty()) return {Box()};
  const int n = static_cast<int>(cs.size());
  std::vector<double> prefix(n + 1, 0);
  for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + cs[i].box.width;
  auto first = [&](int a, int b) {
    while (a <= b && cs[a].discardable) ++a;
    return a;
  };
  auto last = [&](int a, int b) {
    while (b >= a && cs[b].discardable) --b;
    return b;
  };
  auto width = [&](int a, int b) {
    const int f = first(a, b), l = last(a, b);
    return f > l ? 0.0 : prefix[l + 1] - prefix[f];
  };

  // Each candidate is the index of the last chunk of a line, with -1 for the start, so a line from
  // i to j holds the chunks cand[i] + 1 to cand[j].
  std::vector<int> cand{-1};
  for (int i = 0; i + 1 < n; ++i)
    if (cs[i].penalty && *cs[i].penalty < 10000) cand.push_back(i);
  cand.push_back(n - 1);
  const int m = static_cast<int>(cand.size()) - 1;

  auto natural = [&](int i, int j) {
    double L = width(cand[i] + 1, cand[j]);
    // The box shown at a break, where there is one, takes up room on the line too; the final line
    // has none.
    if (j < m && cs[cand[j]].breakBox) L += cs[cand[j]].breakBox->width;
    return L;
  };
  const double A = W;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> cost(m + 1, kInf);
  std::vector<int> from(m + 1, -1);
  cost[0] = 0;
  for (int j = 1; j <= m; ++j) {
    const double pen = j == m ? 0 : *cs[cand[j]].penalty;
    for (int i = j - 1; i >= 0; --i) {
      if (i < j - 1 && cs[cand[i] + 1].penalty && *cs[cand[i] + 1].penalty <= -10000) break;
      if (cost[i] == kInf) continue;
      const double L = natural(i, j);
      double bad;
      if (L > A) {
        // An overfull line is accepted when one chunk can be refitted and the rest leaves it over
        // a fifth of the width: 14 wide on 10 with a chunk of 7 leaves 7, below 8.
        bool fits = false;
        for (int k = cand[i] + 1; k <= cand[j] && !fits; ++k)
          fits = cs[k].refit && L - cs[k].box.width < 0.8 * A;
        if (fits) {
          bad = 0;
        } else if (j - i > 1) {
          if (L > 1.5 * W) break;
          continue;
        } else {
          // A single step that is too wide has no better split, so it is kept at a high cost that
          // grows with the excess.
          bad = 1e6 + 1e4 * (L - A);
        }
      } else if (j == m) {
        // The last line is free when it is the only one or at least 40% full; at 20% it costs 1000
        // * 0.5² = 250.
        bad = i == 0 || L / A >= 0.4 ? 0 : 1000 * std::pow((0.4 - L / A) / 0.4, 2);
      } else {
        bad = 1000 * std::pow((A - L) / A, 2);
      }
      // A width of zero or below gives no ratio; such lines hold one step each.
      if (!std::isfinite(bad)) bad = 1e6;
      // The flat 1000 per line favours fewer lines.
      const double c = cost[i] + bad + pen + 1000;
      if (c < cost[j]) {
        cost[j] = c;
        from[j] = i;
      }
    }
  }
  std::vector<std::pair<int, int>> lines;
  if (cost[m] == kInf) {
    lines.push_back({0, m});
  } else {
    for (int j = m; j > 0; j = from[j]) lines.push_back({from[j], j});
    std::reverse(lines.begin(), lines.end());
  }

  std::vector<Box> out;
  for (auto [i, j] : lines) {
    const int a = cand[i] + 1, b = cand[j];
    const int f = first(a, b), l = last(a, b);
    std::vector<Box> boxes = f <= l ? visualOrder(cs, f, l) : std::vector<Box>{};
    const double w = width(a, b);
    if (w > A && f <= l) {
      // Refit in logical order; the boxes list is in display order, so find each by position.
      std::vector<int> order;
      // Repeats the run reversal of visualOrder, so order[p] is the chunk shown in boxes[p].
      for (int k = f; k <= l;) {
        if (!cs[k].run) {
          order.push_back(k++);
          continue;
        }
        int e = k;
        while (e + 1 <= l && cs[e + 1].run == cs[k].run) ++e;
        for (int q = e; q >= k; --q) order.push_back(q);
        k = e + 1;
      }
      for (std::size_t p = 0; p < order.size(); ++p) {
        const Chunk& c = cs[order[p]];
        if (!c.refit) continue;
        // The width left for this chunk when the others keep theirs.
        const double share = A - (w - c.box.width);
        if (share <= 0) continue;
        Box fitted = c.refit(share);
        if (fitted.width < boxes[p].width) boxes[p] = std::move(fitted);
      }
    }
    const Box* brk = j < m && cs[b].breakBox ? &*cs[b].breakBox : nullptr;
    // The last line and lines ended by a forced break keep their natural spacing.
    if (justify && j < m && !(cs[b].penalty && *cs[b].penalty <= -10000) && f <= l) {
      const double rest = W - w - (brk ? brk->width : 0);
      // Display positions of the stretchable chunks strictly inside the line.
      std::vector<std::size_t> at;
      std::size_t p = 0;
      for (int k = f; k <= l;) {
        int e = k;
        if (cs[k].run)
          while (e + 1 <= l && cs[e + 1].run == cs[k].run) ++e;
        // Steps through the chunks in display order, backwards inside a run, so p stays in step
        // with boxes.
        for (int q = cs[k].run ? e : k; cs[k].run ? q >= k : q <= e; cs[k].run ? --q : ++q) {
          if (q > f && q < l && cs[q].stretchable) at.push_back(p);
          ++p;
        }
        k = e + 1;
      }
      if (!at.empty() && rest > 0) {
        // Every inner space grows by the same amount: 3 left over for two spaces adds 1.5 to each.
        const double share = rest / static_cast<double>(at.size());
        for (std::size_t q : at) boxes[q] = Box::space(boxes[q].width + share);
      }
    }
    if (brk) boxes.push_back(*brk);
    out.push_back(boxes.empty() ? Box() : Box::hbox(boxes));
  }
  return out;
}

}  // namespace zeph::latex
