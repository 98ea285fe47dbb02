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
U16 withoutPartialTail(U16 body) {
  for (const char16_t* env : {u"\\begin{", u"\\end{"}) {
    size_t k = body.rfind(env);
    if (k != U16::npos && body.find(u'}', k) == U16::npos) {
      body.resize(k);
      break;
    }
  }
  size_t e = body.size();
  while (e > 0 && isAsciiLetter(body[e - 1])) --e;
  if (e > 0 && body[e - 1] == u'\\') body.resize(e - 1);
  return body;
}

std::optional<MathCompletion> open(U16View text, size_t start, size_t bodyStart,
                                   const char16_t* opener, const char16_t* closer,
                                   bool dollarBlock) {
  U16 body = withoutPartialTail(U16(text.substr(bodyStart)));
  if (dollarBlock && !body.empty() && body.back() == u'$' &&
      (body.size() < 2 || body[body.size() - 2] != u'\\'))
    body.pop_back();
  if (isBlank(body)) return std::nullopt;
  return MathCompletion{U16(opener) + body + u" " + closer, start};
}

}  // namespace

namespace {
// With `resume`, the scan starts there and leaves it at the furthest point that stays valid when
// text is appended: every closer found so far lies before it, and no dollar before it could pair
// otherwise with more text (a lone dollar, or a closer at the end or before a digit).
std::optional<MathCompletion> scanOpenMath(U16View t, bool dollarMath, size_t* resume) {
  DollarMathCloser closer(t);
  size_t i = resume ? *resume : 0;
  bool settled = resume != nullptr;
  auto step = [&](size_t next, bool stable) {
    i = next;
    if (settled && stable) *resume = i;
    settled = settled && stable;
  };
  const char16_t dollar = dollarMath ? u'$' : u'`';
  while (i < t.size()) {
    char16_t c = t[i];
    if (c != u'`' && c != u'\\' && c != dollar) {
      // A run of characters that open nothing is stepped over at once.
      size_t j = findAnyOf(t, i + 1, u'`', u'\\', dollar);
      step(j == U16View::npos ? t.size() : j, true);
      continue;
    }
    if (c == u'`') {
      auto cs = codeSpanAt(t, i);
      if (!cs) return std::nullopt;
      size_t end = cs->closeStart + cs->length;
      // A closing run at the very end may still grow into a longer one.
      step(end, end < t.size());
      continue;
    }
    if (c == u'\\' && i + 1 < t.size() && (t[i + 1] == u'(' || t[i + 1] == u'[')) {
      bool paren = t[i + 1] == u'(';
      const char16_t* cl = paren ? u"\\)" : u"\\]";
      size_t e = t.find(cl, i + 2);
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

void maskLineMarkers(U16& m) {
  if (m.find(u'*') == U16::npos) return;
  size_t start = 0;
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

long lastUnpaired(U16View m, U16View d) {
  long count = 0, last = -1;
  for (size_t k = m.find(d); k != U16View::npos; k = m.find(d, k + d.size())) {
    ++count;
    last = static_cast<long>(k);
  }
  return count % 2 ? last : -1;
}

long lastUnpairedStar(U16View m) {
  long count = 0, last = -1;
  for (size_t i = 0; i < m.size(); ++i) {
    if (m[i] != u'*') continue;
    if (i + 1 < m.size() && m[i + 1] == u'*') {
      ++i;
      continue;
    }
    ++count;
    last = static_cast<long>(i);
  }
  return count % 2 ? last : -1;
}

long lastOpenUnderscore(U16View m) {
  long openRun = -1;
  size_t i = 0;
  while (i < m.size()) {
    if (m[i] != u'_' || (i > 0 && m[i - 1] == u'\\')) {
      ++i;
      continue;
    }
    size_t s = i;
    while (i < m.size() && m[i] == u'_') ++i;
    int before = codePointBefore(m, s), after = codePointAt(m, i);
    if (openRun < 0) {
      if (after >= 0 && !isWhite(static_cast<char16_t>(after)) &&
          (before < 0 || isWhite(static_cast<char16_t>(before)) || isUnicodePunctuation(before)))
        openRun = static_cast<long>(s);
    } else if (before >= 0 && !isWhite(static_cast<char16_t>(before)) &&
               (after < 0 || isWhite(static_cast<char16_t>(after)) ||
                isUnicodePunctuation(after))) {
      openRun = -1;
    }
  }
  return openRun;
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

long lastUnclosedHtmlTag(U16View m, const MarkdownHtml& html) {
  std::map<U16, std::vector<size_t>> open;
  size_t k = 0;
  while ((k = m.find(u'<', k)) != U16View::npos) {
    auto tag = htmlTagAt(m, k);
    if (!tag) {
      ++k;
      continue;
    }
    auto* syn = html.find(tag->name);
    if (syn && !tag->selfClosing && !isVoidTagName(tag->name) && heldUntilClosed(syn->kind)) {
      if (!tag->closing && htmlContentIsRaw(*syn)) {
        auto close = matchingCloseTag(m, tag->name, tag->end, false);
        if (!close) {
          open[tag->name].push_back(k);
          break;
        }
        k = close->first;
        continue;
      }
      auto& st = open[tag->name];
      if (tag->closing) {
        if (!st.empty()) st.pop_back();
      } else {
        st.push_back(k);
      }
    }
    k = tag->end;
  }
  long best = -1;
  for (auto& [name, st] : open)
    if (!st.empty() && (best < 0 || static_cast<long>(st.back()) < best))
      best = static_cast<long>(st.back());
  return best;
}

long lastUnpairedDollar(U16View m) {
  DollarMathCloser closer(m);
  size_t i = 0;
  while (i < m.size()) {
    if (m[i] != u'$' || (i > 0 && m[i - 1] == u'\\')) {
      ++i;
      continue;
    }
    if (i + 1 < m.size() && m[i + 1] == u'$') {
      i += 2;
      continue;
    }
    long c = closer.find(i);
    if (c >= 0) {
      i = static_cast<size_t>(c) + 1;
      continue;
    }
    size_t later = m.find(u'$', i + 1);
    if (later != U16View::npos) {
      i = later;
      continue;
    }
    if (m.find(u'\n', i + 1) == U16View::npos && !leadsPrice(m, i) && !followsPrice(m, i))
      return static_cast<long>(i);
    return -1;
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

size_t inlineSafeLength(U16View t, bool dollarMath, const MarkdownHtml& html) {
  size_t n = t.size();
  Hold h{n, n};
  // 1. Mask closed code spans and closed backslash math.
  U16 m;
  m.reserve(n);
  size_t i = 0;
  while (i < n) {
    char16_t c = t[i];
    if (c == u'`') {
      if (auto cs = codeSpanAt(t, i)) {
        size_t e = cs->closeStart + cs->length;
        m.append(e - i, u' ');
        i = e;
        continue;
      }
      if (n - i <= 48) h.safe = i;
      break;
    }
    if (c == u'\\' && i + 1 < n && (t[i + 1] == u'(' || t[i + 1] == u'[')) {
      size_t e = t.find(t[i + 1] == u'(' ? u"\\)" : u"\\]", i + 2);
      if (e != U16View::npos) {
        m.append(e + 2 - i, u' ');
        i = e + 2;
        continue;
      }
    }
    if (c == u'\\' && i + 1 < n) {
      m += c;
      m += t[i + 1];
      i += 2;
      continue;
    }
    m += c;
    ++i;
  }
  maskLineMarkers(m);
  for (U16View d : {U16View(u"**"), U16View(u"~~"), U16View(u"$$")}) h.at(lastUnpaired(m, d), 48);
  h.at(lastUnpairedStar(m), 48);
  h.at(lastOpenUnderscore(m), 48);
  for (auto [o, c] :
       {std::pair<U16View, U16View>{u"\\(", u"\\)"}, {u"\\[", u"\\]"}, {u"<!--", u"-->"}}) {
    size_t k = m.rfind(o);
    if (k != U16::npos && m.find(c, k + o.size()) == U16::npos) h.at(static_cast<long>(k), 160);
  }
  if (!html.isEmpty()) h.at(lastUnclosedHtmlTag(m, html), 160);
  size_t lb = m.rfind(u'[');
  if (lb != U16::npos) {
    size_t rb = m.find(u']', lb);
    if (rb == U16::npos)
      h.at(static_cast<long>(lb), 160);
    else if (rb + 1 < m.size() && m[rb + 1] == u'(' && m.find(u')', rb) == U16::npos)
      h.at(static_cast<long>(lb), 160);
  }
  // Tables, on the unmasked text.
  size_t lastNl = t.rfind(u'\n');
  size_t lastStart = lastNl == U16View::npos ? 0 : lastNl + 1;
  U16View last = t.substr(lastStart);
  auto lineStartBefore = [&](size_t lineStart) -> size_t {
    if (lineStart == 0) return U16View::npos;
    if (lineStart < 2) return 0;
    size_t p = t.rfind(u'\n', lineStart - 2);
    return p == U16View::npos ? 0 : p + 1;
  };
  U16 lastTrimmed = trimLeft(last);
  if (!lastTrimmed.empty() && lastTrimmed[0] == u'|') {
    size_t at = lastStart;
    size_t ps = lineStartBefore(lastStart);
    if (ps != U16View::npos) {
      U16View prev = t.substr(ps, lastStart - 1 - ps);
      U16 prevT = trimLeft(prev);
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
    U16 row = trimLeft(t.substr(rs, rowEnd - rs));
    bool prevIsRow = false;
    if (rs > 0) {
      size_t ps = lineStartBefore(rs);
      U16 prev = trimLeft(t.substr(ps, rs - 1 - ps));
      prevIsRow = !prev.empty() && prev[0] == u'|';
    }
    if (!row.empty() && row[0] == u'|' && !prevIsRow) h.at(static_cast<long>(rs), 160);
  }
  if (dollarMath) h.at(lastUnpairedDollar(m), 160);
  if (lastNl != U16View::npos && setextUnderlineLevel(last)) h.at(static_cast<long>(lastStart), 48);
  if (matchesDefinitionStart(last)) h.at(static_cast<long>(lastStart), 160);
  if (lastNl != U16View::npos) {
    size_t ps = lineStartBefore(lastStart);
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
  h.at(partialTag(t, html), 160);
  size_t safe = h.safe;
  if (safe == 0 || safe == n) return safe;
  size_t ls = safe == 0 ? 0 : t.rfind(u'\n', safe - 1);
  ls = ls == U16View::npos ? 0 : ls + 1;
  if (matchesBareListMarker(t.substr(ls, safe - ls))) return ls;
  return safe;
}

}  // namespace markdown
