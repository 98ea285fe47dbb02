#include "markdown/stream_hold.h"

#include <algorithm>
#include <map>
#include <vector>

#include "markdown/block_parser.h"
#include "markdown/inline_parser.h"

namespace markdown {

namespace {

bool mathWhite(char16_t c) {
  return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 160 || c == 5760 ||
         (c >= 8192 && c <= 8202) || c == 8239 || c == 8287 || c == 12288;
}

// "\\(?:begin|end)\{[^}]*$" then "\\[a-zA-Z]*$".
U16View withoutPartialTail(U16View body) {
  for (U16View env : {U16View(u"\\begin{"), U16View(u"\\end{")}) {
    size_t k = body.rfind(env);
    if (k != U16View::npos && body.find(u'}', k) == U16View::npos) {
      body = body.substr(0, k);
      break;
    }
  }
  size_t e = body.size();
  while (e > 0 && isAsciiLetter(body[e - 1])) --e;
  if (e > 0 && body[e - 1] == u'\\') body = body.substr(0, e - 1);
  return body;
}

// A formula left open at the end of a growing tail is completed on every chunk: its text is
// made in one piece.
std::optional<MathCompletion> open(U16View text, size_t start, size_t bodyStart,
                                   const char16_t* opener, const char16_t* closer,
                                   bool dollarBlock) {
  U16View body = withoutPartialTail(text.substr(bodyStart));
  if (dollarBlock && !body.empty() && body.back() == u'$' &&
      (body.size() < 2 || body[body.size() - 2] != u'\\'))
    body.remove_suffix(1);
  if (isBlank(body)) return std::nullopt;
  U16View o(opener), c(closer);
  U16 completed;
  completed.reserve(o.size() + body.size() + 1 + c.size());
  completed.append(o).append(body).append(1, u' ').append(c);
  return MathCompletion{std::move(completed), start};
}

}  // namespace

namespace {

// How far leadsPrice(t, j) reads, or npos when it reads to the end and more text may change it.
size_t priceReadEnd(U16View t, size_t j) {
  size_t n = t.size(), k = j + 1;
  if (k >= n) return U16View::npos;
  if (!isAsciiDigit(t[k])) return k + 1;
  size_t far = k + 1;
  while (k < n) {
    if (isAsciiDigit(t[k])) {
      ++k;
    } else if (t[k] == u',' || t[k] == u'.') {
      if (k + 1 >= n) return U16View::npos;
      if (!isAsciiDigit(t[k + 1])) break;
      ++k;
    } else {
      break;
    }
  }
  if (k >= n) return U16View::npos;
  far = std::max(far, k + 2);
  if (t[k] == u'b') {
    if (k + 1 >= n) return U16View::npos;
    if (t[k + 1] == u'n') k += 2;
  } else if (t[k] == u'B' || t[k] == u'K' || t[k] == u'M' || t[k] == u'k' || t[k] == u'm') {
    ++k;
  }
  if (k >= n) return U16View::npos;
  return std::max(far, k + 1);
}

// How far DollarMathCloser::find(i) read to refuse the dollar at i (npos: more text may change
// that); `rejected` is the closer it refused as a price, which it then refuses as an opener.
size_t refusalExtent(U16View t, size_t i, size_t& rejected) {
  rejected = U16View::npos;
  size_t n = t.size();
  if (i > 0 && t[i - 1] == u'$') return i + 2;
  if (i + 1 >= n) return U16View::npos;
  if (t[i + 1] == u'$') return i + 2;
  size_t j = i + 1;
  for (; j < n; ++j) {
    if (t[j] == u'\n') return j + 1;
    if (t[j] == u'$' && t[j - 1] != u'\\') break;
  }
  if (j + 1 >= n) return U16View::npos;
  bool allWhite = true;
  for (size_t k = i + 1; k < j && allWhite; ++k) allWhite = isUnicodeWhitespace(t[k]);
  if (allWhite) return j + 1;
  if (t[j + 1] == u'$') return j + 2;
  rejected = j;
  size_t e = priceReadEnd(t, j);
  return e == U16View::npos ? e : std::max(e, j + 2);
}

// Where the code span opened by the backtick run at `i` closes (its end), or npos: what
// codeSpanAt tells, searching for backticks many units at a time.
size_t codeSpanEnd(U16View t, size_t i) {
  size_t n = 0;
  while (i + n < t.size() && t[i + n] == u'`') ++n;
  for (size_t j = findUnit(t, u'`', i + n); j != U16View::npos; j = findUnit(t, u'`', j)) {
    size_t k = j;
    while (k < t.size() && t[k] == u'`') ++k;
    if (k - j == n) return k;
    j = k;
  }
  return U16View::npos;
}

// The first backslash at or after `from` that `c` follows, or npos.
size_t findBackslashPair(U16View t, size_t from, char16_t c) {
  for (size_t k = findUnit(t, u'\\', from); k != U16View::npos; k = findUnit(t, u'\\', k + 1))
    if (k + 1 < t.size() && t[k + 1] == c) return k;
  return U16View::npos;
}

// With `resume`, the scan starts there and leaves it at the furthest point that stays valid when
// text is appended: every closer found so far lies before it, and no dollar before it could pair
// otherwise with more text (a lone dollar, or a closer at the end or before a digit).
std::optional<MathCompletion> scanOpenMath(U16View t, bool dollarMath, size_t* resume) {
  DollarMathCloser closer(t);
  size_t i = resume ? *resume : 0;
  bool settled = resume != nullptr;
  // A closer refused as a price and not reached yet: a fresh closer started between would
  // not know it.
  size_t pending = U16View::npos;
  auto step = [&](size_t next, bool stable) __attribute__((always_inline)) {
    i = next;
    settled = settled && stable;
    if (pending != U16View::npos && i > pending) pending = U16View::npos;
    if (settled && pending == U16View::npos) *resume = i;
  };
  const char16_t dollar = dollarMath ? u'$' : u'`';
  while (i < t.size()) {
    char16_t c = t[i];
    if (c != u'`' && c != u'\\' && c != dollar) {
      // A run of characters that open nothing is stepped over at once, to the mark after it.
      size_t j = findAnyOf(t, i + 1, u'`', u'\\', dollar);
      if (j == U16View::npos) {
        step(t.size(), true);
        break;
      }
      step(j, true);
      c = t[i];
    }
    if (c == u'`') {
      size_t end = codeSpanEnd(t, i);
      if (end == U16View::npos) return std::nullopt;
      // A closing run at the very end may still grow into a longer one.
      step(end, end < t.size());
      continue;
    }
    if (c == u'\\' && i + 1 < t.size() && (t[i + 1] == u'(' || t[i + 1] == u'[')) {
      bool paren = t[i + 1] == u'(';
      const char16_t* cl = paren ? u"\\)" : u"\\]";
      size_t e = findBackslashPair(t, i + 2, paren ? u')' : u']');
      if (e == U16View::npos) return open(t, i, i + 2, paren ? u"\\(" : u"\\[", cl, false);
      step(e + 2, true);
      continue;
    }
    if (c == u'\\') {
      step(i + 2, i + 1 < t.size());
      continue;
    }
    if (dollarMath && c == u'$') {
      bool before = settled;
      settled = false;
      if (i + 1 < t.size() && t[i + 1] == u'$') {
        size_t e = t.find(u"$$", i + 2);
        if (e == U16View::npos) return open(t, i, i + 2, u"\\[", u"\\]", true);
        // The first "$$" after the opener closes it whatever follows.
        settled = before;
        step(e + 2, true);
        continue;
      }
      long cl = closer.find(i);
      if (cl >= 0) {
        // The pair stays once the closer is followed by something other than a digit: whether
        // it pairs looks no further than that (a price, or a "$$").
        size_t after = static_cast<size_t>(cl) + 1;
        settled = before;
        step(after, after < t.size() && !isAsciiDigit(t[after]));
        continue;
      }
      bool opens = t.find(u'\n', i + 1) == U16View::npos && i + 1 < t.size() &&
                   !mathWhite(t[i + 1]) && t.find(u'$', i + 1) == U16View::npos &&
                   !leadsPrice(t, i) && !followsPrice(t, i);
      if (opens) return open(t, i, i + 1, u"\\(", u"\\)", false);
      // Refused for good once what the refusal read is all there and a line end or a later
      // dollar keeps it from opening ("R$ 50", "$5 e $6").
      size_t rejected = U16View::npos;
      // A closer refused as a price leads or follows a price: it never opens.
      bool never = i == pending;
      if (!never && refusalExtent(t, i, rejected) <= t.size())
        never = findAnyOf(t, i + 1, u'$', u'\n', u'$') != U16View::npos;
      if (before && never) {
        settled = true;
        if (rejected != U16View::npos) pending = rejected;
      }
    }
    step(i + 1, true);
  }
  return std::nullopt;
}
}  // namespace

std::optional<MathCompletion> completeOpenMath(U16View t, bool dollarMath) {
  return scanOpenMath(t, dollarMath, nullptr);
}

std::optional<MathCompletion> completeOpenMathFrom(U16View t, bool dollarMath, size_t& resume) {
  return scanOpenMath(t, dollarMath, &resume);
}

namespace {

struct Hold {
  size_t n;
  size_t safe;
  void at(long x, size_t limit) {
    if (x >= 0 && static_cast<size_t>(x) < safe && n - static_cast<size_t>(x) <= limit)
      safe = static_cast<size_t>(x);
  }
};

// Each scan below keeps a checkpoint: its state at a point that more text can no longer move,
// so that the next call starts there. A step is kept only while everything it read lies before
// `limit`; after the first step that is not, the checkpoint stays where it was.

// Masks the list and break markers at line starts that the emphasis counts must not see.
// Returns whether the line's answer is known from m[ls, limit).
bool lineSettled(U16View r, size_t ls, size_t limit) {
  size_t i = ls;
  while (i < limit && r[i] != u'\n' && isBlankChar(r[i])) ++i;
  if (i >= limit) return false;
  if (r[i] != u'*') return true;
  if (i + 1 >= limit) return false;
  if (r[i + 1] == u'\n' || isBlankChar(r[i + 1])) return true;
  for (size_t k = i; k < limit; ++k) {
    char16_t c = r[k];
    if (c == u'\n') return true;
    if (c != u'*' && c != u'-' && c != u'_' && !isBlankChar(c)) return true;
  }
  return false;
}

void maskLineMarkersFrom(U16& m, size_t start) {
  while (start <= m.size()) {
    size_t e = m.find(u'\n', start);
    size_t end = e == U16::npos ? m.size() : e;
    size_t i = start;
    while (i < end && isBlankChar(m[i])) ++i;
    if (i < end && m[i] == u'*') {
      if (i + 1 < end && isBlankChar(m[i + 1])) {
        m[i] = u' ';
      } else {
        int markers = 0;
        bool only = true;
        for (size_t k = i; k < end; ++k) {
          char16_t c = m[k];
          if (c == u'*' || c == u'-' || c == u'_')
            ++markers;
          else if (!isBlankChar(c))
            only = false;
        }
        if (only && markers > 2)
          for (size_t k = i; k < end; ++k) m[k] = u' ';
      }
    }
    if (e == U16::npos) break;
    start = e + 1;
  }
}

struct PairState {
  size_t pos = 0;
  long count = 0, last = -1;
};

// The last of an odd number of non-overlapping `d` (two units).
long lastUnpaired(U16View m, U16View d, size_t limit, PairState& ck) {
  PairState w = ck;
  bool settled = true;
  for (size_t k = m.find(d, w.pos); k != U16View::npos; k = m.find(d, w.pos)) {
    ++w.count;
    w.last = static_cast<long>(k);
    w.pos = k + 2;
    if (settled && k + 2 <= limit)
      ck = w;
    else
      settled = false;
  }
  // Every pair not kept starts at limit - 1 or later.
  if (limit > 0 && ck.pos + 1 < limit) ck.pos = limit - 1;
  return w.count % 2 ? w.last : -1;
}

long lastUnpairedStar(U16View m, size_t limit, PairState& ck) {
  PairState w = ck;
  bool settled = true;
  for (size_t i = m.find(u'*', w.pos); i != U16View::npos; i = m.find(u'*', w.pos)) {
    if (i + 1 < m.size() && m[i + 1] == u'*') {
      w.pos = i + 2;
    } else {
      ++w.count;
      w.last = static_cast<long>(i);
      w.pos = i + 1;
    }
    if (settled && i + 2 <= limit)
      ck = w;
    else
      settled = false;
  }
  if (limit > 0 && ck.pos + 1 < limit) ck.pos = limit - 1;
  return w.count % 2 ? w.last : -1;
}

struct UnderscoreState {
  size_t pos = 0;
  long openRun = -1;
};

long lastOpenUnderscore(U16View m, size_t limit, UnderscoreState& ck) {
  UnderscoreState w = ck;
  bool settled = true;
  size_t i = w.pos;
  // Nothing changes between i and `to`: any point up to `limit` there can be kept.
  auto plain = [&](size_t to) {
    i = to;
    if (!settled) return;
    ck = w;
    ck.pos = std::min(to, limit);
    if (to > limit) settled = false;
  };
  while (i < m.size()) {
    if (m[i] != u'_') {
      size_t j = m.find(u'_', i);
      plain(j == U16View::npos ? m.size() : j);
      continue;
    }
    if (i > 0 && m[i - 1] == u'\\') {
      plain(i + 1);
      continue;
    }
    size_t s = i;
    while (i < m.size() && m[i] == u'_') ++i;
    int before = codePointBefore(m, s), after = codePointAt(m, i);
    if (w.openRun < 0) {
      if (after >= 0 && !isWhite(static_cast<char16_t>(after)) &&
          (before < 0 || isWhite(static_cast<char16_t>(before)) || isUnicodePunctuation(before)))
        w.openRun = static_cast<long>(s);
    } else if (before >= 0 && !isWhite(static_cast<char16_t>(before)) &&
               (after < 0 || isWhite(static_cast<char16_t>(after)) ||
                isUnicodePunctuation(after))) {
      w.openRun = -1;
    }
    w.pos = i;
    // The code point after the run may take two units.
    if (settled && i + 2 <= limit)
      ck = w;
    else
      settled = false;
  }
  return w.openRun;
}

bool heldUntilClosed(HtmlTagKind k) {
  using K = HtmlTagKind;
  switch (k) {
    case K::bold:
    case K::italic:
    case K::strike:
    case K::underline:
    case K::code:
    case K::superscript:
    case K::subscript:
    case K::highlight:
    case K::link:
    case K::hidden:
    case K::inlineContent:
    case K::svg:
    case K::inlineElement:
      return true;
    default:
      return false;
  }
}

struct HtmlState {
  size_t pos = 0;
  std::map<U16, std::vector<size_t>> open;
};

// How far htmlTagAt read to find no tag at `k`.
size_t nonTagExtent(U16View m, size_t k) {
  if (k + 1 < m.size() && m[k + 1] != u'/' && !isAsciiLetter(m[k + 1])) return k + 2;
  if (k + 2 < m.size() && m[k + 1] == u'/' && !isAsciiLetter(m[k + 2])) return k + 3;
  return k + 2000;
}

long lastUnclosedHtmlTag(U16View m, const MarkdownHtml& html, size_t limit, HtmlState& ck) {
  // The checkpoint is worked on in place until a step reads past `limit`; it is copied once then.
  HtmlState w;
  HtmlState* s = &ck;
  auto step = [&](size_t extent) {
    if (s == &ck && extent > limit) {
      w = ck;
      s = &w;
    }
  };
  size_t k = s->pos;
  while ((k = m.find(u'<', k)) != U16View::npos) {
    auto tag = htmlTagAt(m, k);
    if (!tag) {
      step(nonTagExtent(m, k));
      s->pos = ++k;
      continue;
    }
    auto* syn = html.find(tag->name);
    if (syn && !tag->selfClosing && !isVoidTagName(tag->name) && heldUntilClosed(syn->kind)) {
      if (!tag->closing && htmlContentIsRaw(*syn)) {
        auto close = matchingCloseTag(m, tag->name, tag->end, false);
        if (!close) {
          step(U16View::npos);
          s->open[tag->name].push_back(k);
          break;
        }
        step(close->first);
        s->pos = k = close->first;
        continue;
      }
      step(tag->end);
      auto& st = s->open[tag->name];
      if (tag->closing) {
        if (!st.empty()) st.pop_back();
      } else {
        st.push_back(k);
      }
    } else {
      step(tag->end);
    }
    s->pos = k = tag->end;
  }
  if (s == &ck && ck.pos < limit) ck.pos = limit;
  long best = -1;
  for (auto& [name, st] : s->open)
    if (!st.empty() && (best < 0 || static_cast<long>(st.back()) < best))
      best = static_cast<long>(st.back());
  return best;
}

long lastUnpairedDollar(U16View m, size_t limit, size_t& ck) {
  // A fresh closer: the checkpoint never lies between a closer refused as a price and that
  // closer, so the closer has nothing to remember there.
  DollarMathCloser closer(m);
  bool settled = true;
  size_t pending = U16View::npos;  // a closer refused as a price, not reached yet
  size_t i = ck;
  auto step = [&](size_t next, size_t extent) {
    i = next;
    if (!settled || extent > limit) {
      settled = false;
      return;
    }
    if (pending != U16View::npos && next <= pending) return;
    pending = U16View::npos;
    ck = next;
  };
  auto plain = [&](size_t to) {
    i = to;
    if (!settled || pending != U16View::npos) return;
    ck = std::min(to, limit);
    if (to > limit) settled = false;
  };
  while (i < m.size()) {
    if (m[i] != u'$') {
      size_t j = m.find(u'$', i);
      plain(j == U16View::npos ? m.size() : j);
      continue;
    }
    if (i > 0 && m[i - 1] == u'\\') {
      plain(i + 1);
      continue;
    }
    if (i + 1 < m.size() && m[i + 1] == u'$') {
      step(i + 2, i + 2);
      continue;
    }
    long c = closer.find(i);
    if (c >= 0) {
      // Whether it pairs looks one past the closer, further only before a digit.
      size_t after = static_cast<size_t>(c) + 1;
      step(after, after < m.size() && !isAsciiDigit(m[after]) ? after + 1 : U16View::npos);
      continue;
    }
    size_t later = m.find(u'$', i + 1);
    if (later == U16View::npos) {
      if (m.find(u'\n', i + 1) == U16View::npos && !leadsPrice(m, i) && !followsPrice(m, i))
        return static_cast<long>(i);
      return -1;
    }
    // The refusal stays once all it read lies before `limit`; a closer refused as a price is
    // refused as an opener too, as final as that refusal.
    size_t rejected = U16View::npos;
    size_t extent = i == pending ? i + 1 : refusalExtent(m, i, rejected);
    // Cut before the later dollar, the text would leave this one open.
    if (extent != U16View::npos) extent = std::max(extent, later + 1);
    if (settled && extent <= limit && rejected != U16View::npos) pending = rejected;
    step(i + 1, extent);
    plain(later);
  }
  return -1;
}

bool matchesPartialTableSeparator(U16View s) {
  if (s.empty() || s[0] != u'|') return false;
  for (char16_t c : s.substr(1))
    if (!(isWhite(c) || c == u'|' || c == u':' || c == u'-')) return false;
  return true;
}

// "^ {0,3}\[[^\]]+\]" and what may follow it.
size_t definitionLabelEnd(U16View l) {
  size_t i = 0;
  while (i < l.size() && i < 3 && l[i] == u' ') ++i;
  if (i >= l.size() || l[i] != u'[') return U16View::npos;
  size_t close = l.find(u']', i + 1);
  if (close == U16View::npos || close == i + 1) return U16View::npos;
  return close + 1;
}

bool matchesDefinitionStart(U16View l) {
  size_t e = definitionLabelEnd(l);
  return e != U16View::npos && (e == l.size() || l[e] == u':');
}

bool matchesBareDefinitionLabel(U16View l) {
  size_t e = definitionLabelEnd(l);
  return e != U16View::npos && e < l.size() && l[e] == u':' && isBlank(l.substr(e + 1));
}

bool matchesPartialListMarker(U16View l) {
  size_t i = 0;
  while (i < l.size() && isWhite(l[i])) ++i;
  if (i >= l.size()) return false;
  if ((l[i] == u'*' || l[i] == u'+') && i + 1 == l.size()) return true;
  size_t d = i;
  while (i < l.size() && isAsciiDigit(l[i])) ++i;
  if (i == d || i - d > 9) return false;
  if (i < l.size() && (l[i] == u'.' || l[i] == u')')) ++i;
  return i == l.size();
}

bool matchesBareListMarker(U16View l) {
  size_t i = 0;
  while (i < l.size() && isWhite(l[i])) ++i;
  if (i >= l.size()) return false;
  if (l[i] == u'-' || l[i] == u'*' || l[i] == u'+') {
    ++i;
  } else {
    size_t d = i;
    while (i < l.size() && isAsciiDigit(l[i])) ++i;
    if (i == d || i - d > 9 || i >= l.size() || (l[i] != u'.' && l[i] != u')')) return false;
    ++i;
  }
  size_t j = i;
  while (j < l.size() && isWhite(l[j])) ++j;
  if (j > i && j < l.size() && l[j] == u'[') {
    ++j;
    if (j < l.size() && (l[j] == u' ' || l[j] == u'x' || l[j] == u'X')) ++j;
    if (j < l.size() && l[j] == u']') ++j;
    i = j;
  }
  while (i < l.size() && isWhite(l[i])) ++i;
  return i == l.size();
}

long partialTag(U16View t, const MarkdownHtml& html) {
  size_t lt = t.rfind(u'<');
  if (lt == U16View::npos) return -1;
  if (t.find_first_of(u">\n", lt) != U16View::npos) return -1;
  size_t i = lt + 1;
  if (i < t.size() && t[i] == u'/') ++i;
  size_t ns = i;
  while (i < t.size() && (isAsciiAlnum(t[i]) || t[i] == u'+' || t[i] == u'-' || t[i] == u'.')) ++i;
  if (i == ns) return -1;
  U16 name = toLowerAscii(t.substr(ns, i - ns));
  if (i == t.size()) {
    for (auto& n : html.names())
      if (startsWith(n, name)) return static_cast<long>(lt);
    return -1;
  }
  char16_t c = t[i];
  if (c == u' ' || c == u'\t' || c == u'/') return html.find(name) ? static_cast<long>(lt) : -1;
  if (c == u':' || c == u'@') return t.find(u' ', i) == U16View::npos ? static_cast<long>(lt) : -1;
  return -1;
}

}  // namespace

struct InlineSafeScan::State {
  const MarkdownHtml* html = nullptr;
  bool dollarMath = false;
  size_t keep = 0;  // what the kept state read: t[0, keep) must not change
  U16 check;        // the last units before `keep`, to notice a text that did
  U16 raw;          // code spans and closed backslash math masked; final before rawDone
  size_t rawDone = 0;
  // An unclosed code span opener: no closer starts before tickFrom.
  size_t tickAt = U16View::npos, tickFrom = 0;
  // The first "\(" and "\[" kept unclosed, masked as text; no closer starts before *From.
  size_t openAt[2] = {U16View::npos, U16View::npos}, openFrom[2] = {0, 0};
  U16 m;  // raw with line markers masked; final before mDone
  size_t mDone = 0, mLineStart = 0;
  PairState pairs[3], star;
  UnderscoreState underscore;
  HtmlState htmlTags;
  size_t dollar = 0;
  size_t nlTo = 0, lastNl = U16View::npos, prevNl = U16View::npos;  // newlines before nlTo
};

InlineSafeScan::InlineSafeScan() : state_(std::make_unique<State>()) {}
InlineSafeScan::~InlineSafeScan() = default;
InlineSafeScan::InlineSafeScan(const InlineSafeScan& o)
    : state_(std::make_unique<State>(*o.state_)) {}
InlineSafeScan& InlineSafeScan::operator=(const InlineSafeScan& o) {
  if (this != &o) *state_ = *o.state_;
  return *this;
}
InlineSafeScan::InlineSafeScan(InlineSafeScan&& o) noexcept : state_(std::move(o.state_)) {}
InlineSafeScan& InlineSafeScan::operator=(InlineSafeScan&& o) noexcept {
  state_ = std::move(o.state_);
  return *this;
}
void InlineSafeScan::reset() {
  if (state_)
    *state_ = State{};
  else
    state_ = std::make_unique<State>();
}

namespace {

// The end of the code span opened by the run of `len` backticks at `at`, searched from `from`
// (no closer starts before it); moves `from` on as far as t[0, keep) shows no closer.
std::optional<size_t> codeSpanEnd(U16View t, size_t at, size_t len, size_t& from, size_t keep) {
  size_t i = std::max(from, at + len);
  bool settled = true;
  while (true) {
    size_t j = t.find(u'`', i);
    if (j == U16View::npos) {
      if (settled) from = std::max(from, std::min(t.size(), keep));
      return std::nullopt;
    }
    size_t k = j;
    while (k < t.size() && t[k] == u'`') ++k;
    if (k - j == len) return k;
    // A run that reaches the end may still grow.
    if (k >= t.size()) return std::nullopt;
    if (settled && k + 1 <= keep)
      from = k;
    else
      settled = false;
    i = k;
  }
}

// Masks t from rawDone on; returns where masking stopped (an unclosed code span) or npos.
size_t maskRaw(U16View t, InlineSafeScan::State& s, size_t keep) {
  size_t n = t.size();
  s.raw.resize(s.rawDone);
  size_t i = s.rawDone;
  bool settled = true;
  auto keepTo = [&](size_t next, size_t extent) {
    if (settled && extent <= keep)
      s.rawDone = next;
    else
      settled = false;
  };
  while (i < n) {
    char16_t c = t[i];
    if (c == u'`') {
      size_t len = 0;
      while (i + len < n && t[i + len] == u'`') ++len;
      // Where the search for this opener's closer stopped last time, if the opener is final.
      bool known = settled && i + len + 1 <= keep;
      size_t from = known && i == s.tickAt ? s.tickFrom : 0;
      auto e = codeSpanEnd(t, i, len, from, known ? keep : 0);
      if (e) {
        s.raw.append(*e - i, u' ');
        // The unit after the closing run tells that it is complete.
        keepTo(*e, *e + 1);
        i = *e;
        continue;
      }
      if (known) {
        s.tickAt = i;
        s.tickFrom = from;
      }
      return i;
    }
    if (c == u'\\' && i + 1 < n && (t[i + 1] == u'(' || t[i + 1] == u'[')) {
      size_t e = t.find(t[i + 1] == u'(' ? u"\\)" : u"\\]", i + 2);
      if (e != U16View::npos) {
        s.raw.append(e + 2 - i, u' ');
        keepTo(e + 2, e + 2);
        i = e + 2;
        continue;
      }
      // Unclosed so far: kept as text, and the scan starts over once its closer comes.
      int k = t[i + 1] == u'(' ? 0 : 1;
      if (settled && i + 2 <= keep && s.openAt[k] == U16View::npos) {
        s.openAt[k] = i;
        s.openFrom[k] = i + 2;
      } else if (s.openAt[k] == U16View::npos) {
        settled = false;
      }
    }
    if (c == u'\\' && i + 1 < n) {
      s.raw += c;
      s.raw += t[i + 1];
      keepTo(i + 2, i + 2);
      i += 2;
      continue;
    }
    s.raw += c;
    // A backslash at the end may open math with the next unit.
    keepTo(i + 1, c == u'\\' ? U16View::npos : i + 1);
    ++i;
  }
  return U16View::npos;
}

// The last two newlines of t; those before `keep` are kept.
void newlines(U16View t, InlineSafeScan::State& s, size_t keep, size_t& last, size_t& prev) {
  last = s.lastNl;
  prev = s.prevNl;
  size_t n = t.size();
  for (size_t k = t.find(u'\n', s.nlTo); k != U16View::npos; k = t.find(u'\n', k + 1)) {
    prev = last;
    last = k;
    if (k < keep) {
      s.prevNl = prev;
      s.lastNl = last;
    }
  }
  s.nlTo = std::max(s.nlTo, std::min(n, keep));
}

}  // namespace

size_t inlineSafeLength(U16View t, bool dollarMath, const MarkdownHtml& html) {
  InlineSafeScan scan;
  return inlineSafeLengthFrom(t, dollarMath, html, scan, 0);
}

size_t inlineSafeLengthFrom(U16View t, bool dollarMath, const MarkdownHtml& html,
                            InlineSafeScan& scan, size_t keep) {
  if (!scan.state_) scan.reset();
  InlineSafeScan::State* st = scan.state_.get();
  size_t n = t.size();
  {
    size_t c = st->check.size();
    bool same = st->keep > 0 && st->html == &html && st->dollarMath == dollarMath &&
                n >= st->keep && t.substr(st->keep - c, c) == U16View(st->check);
    for (int k = 0; k < 2 && same; ++k) {
      if (st->openAt[k] == U16View::npos) continue;
      size_t e = t.find(k == 0 ? u"\\)" : u"\\]", st->openFrom[k]);
      if (e != U16View::npos) same = false;
      // A closer may start at the last kept unit.
      size_t to = std::min(n, st->keep);
      if (to > 0) st->openFrom[k] = std::max(st->openFrom[k], to - 1);
    }
    if (!same) {
      scan.reset();
      st = scan.state_.get();
      st->html = &html;
      st->dollarMath = dollarMath;
    }
  }
  InlineSafeScan::State& s = *st;
  keep = std::min(keep, n);
  Hold h{n, n};
  // 1. Mask closed code spans and closed backslash math.
  size_t tick = maskRaw(t, s, keep);
  if (tick != U16View::npos && n - tick <= 48) h.safe = tick;
  U16View raw(s.raw);
  size_t rawSize = raw.size();
  // 2. Line markers, on the lines from the first one not known to be final.
  size_t from = s.mDone;
  s.m.resize(from);
  s.m.append(raw.substr(from));
  size_t lineFrom = from;
  if (from > s.mLineStart) {
    // That line's answer was known and is in place.
    size_t e = s.m.find(u'\n', from);
    lineFrom = e == U16::npos ? rawSize + 1 : e + 1;
  }
  if (lineFrom <= rawSize && s.m.find(u'*', lineFrom) != U16::npos)
    maskLineMarkersFrom(s.m, lineFrom);
  {
    // No newline lies between mLineStart and mDone.
    size_t done = std::min(s.rawDone, rawSize);
    size_t ls = done;
    while (ls > from && raw[ls - 1] != u'\n') --ls;
    if (ls == from && (ls == 0 || raw[ls - 1] != u'\n')) ls = s.mLineStart;
    s.mLineStart = ls;
    s.mDone = lineSettled(raw, ls, done) ? done : ls;
  }
  U16View m(s.m);
  size_t limit = s.mDone;
  // Holds only count within the last 160 units.
  size_t w0 = n > 160 ? n - 160 : 0;
  // Masking stopped that far back: nothing the masked text holds counts.
  if (rawSize > w0) {
    U16View ds[] = {u"**", u"~~", u"$$"};
    for (int k = 0; k < 3; ++k) h.at(lastUnpaired(m, ds[k], limit, s.pairs[k]), 48);
    h.at(lastUnpairedStar(m, limit, s.star), 48);
    h.at(lastOpenUnderscore(m, limit, s.underscore), 48);
    if (!html.isEmpty()) h.at(lastUnclosedHtmlTag(m, html, limit, s.htmlTags), 160);
    if (dollarMath) h.at(lastUnpairedDollar(m, limit, s.dollar), 160);
  }
  U16View mw = m.substr(std::min(w0, m.size()));
  for (auto [o, c] :
       {std::pair<U16View, U16View>{u"\\(", u"\\)"}, {u"\\[", u"\\]"}, {u"<!--", u"-->"}}) {
    size_t k = mw.rfind(o);
    if (k != U16::npos && mw.find(c, k + o.size()) == U16::npos)
      h.at(static_cast<long>(w0 + k), 160);
  }
  size_t lb = mw.rfind(u'[');
  if (lb != U16::npos) {
    size_t rb = mw.find(u']', lb);
    if (rb == U16::npos)
      h.at(static_cast<long>(w0 + lb), 160);
    else if (rb + 1 < mw.size() && mw[rb + 1] == u'(' && mw.find(u')', rb) == U16::npos)
      h.at(static_cast<long>(w0 + lb), 160);
  }
  // Tables, on the unmasked text.
  size_t lastNl, prevNl;
  newlines(t, s, keep, lastNl, prevNl);
  size_t lastStart = lastNl == U16View::npos ? 0 : lastNl + 1;
  U16View last = t.substr(lastStart);
  auto lineStartBefore = [&](size_t lineStart) -> size_t {
    if (lineStart == 0) return U16View::npos;
    if (lineStart < 2) return 0;
    size_t p = t.rfind(u'\n', lineStart - 2);
    return p == U16View::npos ? 0 : p + 1;
  };
  // The line before the last one.
  size_t prevStart = lastNl == U16View::npos   ? U16View::npos
                     : prevNl == U16View::npos ? 0
                                               : prevNl + 1;
  U16View lastTrimmed = trimLeftView(last);
  if (!lastTrimmed.empty() && lastTrimmed[0] == u'|') {
    size_t at = lastStart;
    size_t ps = prevStart;
    if (ps != U16View::npos) {
      U16View prev = t.substr(ps, lastStart - 1 - ps);
      U16View prevT = trimLeftView(prev);
      bool prevSep = contains(prev, u"-") && matchesPartialTableSeparator(trim(prev));
      if (matchesPartialTableSeparator(trim(last)) && !prevT.empty() && prevT[0] == u'|' &&
          !prevSep)
        at = ps;
    }
    h.at(static_cast<long>(at), 160);
  } else if (n > 0 && t[n - 1] == u'\n') {
    size_t rowEnd = n - 1;
    size_t rs = rowEnd == 0 ? 0 : t.rfind(u'\n', rowEnd - 1);
    rs = (rowEnd == 0 || rs == U16View::npos) ? 0 : rs + 1;
    U16View row = trimLeftView(t.substr(rs, rowEnd - rs));
    bool prevIsRow = false;
    if (rs > 0) {
      size_t ps = lineStartBefore(rs);
      U16View prev = trimLeftView(t.substr(ps, rs - 1 - ps));
      prevIsRow = !prev.empty() && prev[0] == u'|';
    }
    if (!row.empty() && row[0] == u'|' && !prevIsRow) h.at(static_cast<long>(rs), 160);
  }
  if (lastNl != U16View::npos && setextUnderlineLevel(last)) h.at(static_cast<long>(lastStart), 48);
  if (matchesDefinitionStart(last)) h.at(static_cast<long>(lastStart), 160);
  if (lastNl != U16View::npos) {
    size_t ps = prevStart;
    if (matchesBareDefinitionLabel(t.substr(ps, lastStart - 1 - ps)))
      h.at(static_cast<long>(ps), 160);
  }
  if (matchesPartialListMarker(last)) h.at(static_cast<long>(lastStart), 48);
  // "(\\|</?|<!-?)$"
  for (U16View tail :
       {U16View(u"<!-"), U16View(u"<!"), U16View(u"</"), U16View(u"<"), U16View(u"\\")}) {
    if (endsWith(t, tail)) {
      h.at(static_cast<long>(n - tail.size()), 48);
      break;
    }
  }
  {
    long p = partialTag(t.substr(w0), html);
    h.at(p < 0 ? -1 : static_cast<long>(w0) + p, 160);
  }
  // What the next call relies on.
  s.keep = keep;
  s.check = U16(t.substr(s.keep - std::min<size_t>(s.keep, 8), std::min<size_t>(s.keep, 8)));
  size_t safe = h.safe;
  if (safe == 0 || safe == n) return safe;
  // A bare list marker before the cut holds its whole line: look back only over what such a
  // line may hold.
  size_t ls = safe;
  while (ls > 0 && t[ls - 1] != u'\n') {
    char16_t c = t[ls - 1];
    if (!(isWhite(c) || isAsciiDigit(c) || c == u'.' || c == u')' || c == u'-' || c == u'*' ||
          c == u'+' || c == u'[' || c == u']' || c == u'x' || c == u'X'))
      return safe;
    --ls;
  }
  if (matchesBareListMarker(t.substr(ls, safe - ls))) return ls;
  return safe;
}

}  // namespace markdown
