/*
 * Splits text into link and plain segments. autolinkSegments scans left to right; at a possible
 * start a matcher finds only where a candidate ends, then parseAngle or parseBare decides whether
 * it is a link and builds label and target. A refused candidate is skipped whole and stays in the
 * surrounding text. The matchers are looser than the parsers: matchBare takes any scheme before
 * "://", parseBare accepts only four.
 */
#include "markdown/autolink.h"

#include <algorithm>

namespace markdown {

namespace {
bool schemeChar(char16_t c) {
  return isAsciiAlnum(c) || c == u'+' || c == u'.' || c == u'-';
}
bool wordClass(char16_t c) {
  return isAsciiAlnum(c) || c == u'+' || c == u'-' || c == u'.' || c == u'_';
}
// The same set as isWhite without U+0085, so that character does not end a URL.
bool urlWhite(char16_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}
size_t urlRunEnd(U16View t, size_t from) {
  size_t i = from;
  while (i < t.size() && t[i] != u'<' && !urlWhite(t[i])) ++i;
  return i;
}
}  // namespace

namespace autolink_md {

// Looks only at the part before the first '/', '?' or '#'. It needs two or more labels, none
// empty, and the last two may hold no underscore: "a_b.example.com" passes, "a.b_c.com" does not.
bool isValidDomain(U16View text) {
  size_t e = text.find_first_of(u"/?#");
  U16View host = text.substr(0, e);
  std::vector<U16View> labels;
  size_t s = 0;
  while (true) {
    size_t d = host.find(u'.', s);
    labels.push_back(host.substr(s, d == U16View::npos ? U16View::npos : d - s));
    if (d == U16View::npos) break;
    s = d + 1;
  }
  if (labels.size() < 2) return false;
  for (auto l : labels) {
    if (l.empty()) return false;
    for (char16_t c : l)
      if (!isAsciiAlnum(c) && c != u'_' && c != u'-') return false;
  }
  for (size_t k = labels.size() - 2; k < labels.size(); ++k)
    if (labels[k].find(u'_') != U16View::npos) return false;
  return true;
}

// Expects the candidate with its angle brackets. Whatever lacks a scheme of 2 to 32 characters and
// a colon is taken as an e-mail address without a check, so the caller must have matched one of
// the two forms first.
std::optional<Autolink> parseAngle(U16View c) {
  if (c.size() < 3 || c.back() != u'>') return std::nullopt;
  U16 label(c.substr(1, c.size() - 2));
  size_t i = 0;
  bool scheme = false;
  if (!label.empty() && isAsciiLetter(label[0])) {
    i = 1;
    while (i < label.size() && i < 33 && schemeChar(label[i])) ++i;
    scheme = i >= 2 && i <= 32 && i < label.size() && label[i] == u':';
  }
  return Autolink{scheme ? label : u"mailto:" + label, label, U16()};
}

// Trims the end before validating; what is cut off goes into `trailing`, in source order, so the
// caller can put it back as text.
std::optional<Autolink> parseBare(U16View candidate) {
  U16 t(candidate);
  U16 trailing;
  while (!t.empty()) {
    char16_t c = t.back();
    if (U16View(u"?!.,:*_~").find(c) != U16View::npos) {
      trailing.insert(trailing.begin(), c);
      t.pop_back();
      continue;
    }
    if (c == u')' && std::count(t.begin(), t.end(), u')') > std::count(t.begin(), t.end(), u'(')) {
      trailing.insert(trailing.begin(), c);
      t.pop_back();
      continue;
    }
    if (c == u';') {
      size_t k = t.size() - 1;
      while (k > 0 && isAsciiAlnum(t[k - 1])) --k;
      if (k < t.size() - 1 && k > 0 && t[k - 1] == u'&') {
        trailing.insert(0, t.substr(k - 1));
        t.resize(k - 1);
        continue;
      }
    }
    break;
  }
  if (t.empty()) return std::nullopt;
  size_t i = 0;
  if (isAsciiLetter(t[0])) {
    i = 1;
    while (i < t.size() && schemeChar(t[i])) ++i;
  }
  if (i > 0 && i < t.size() && t[i] == u':') {
    U16 scheme = toLowerAscii(U16View(t).substr(0, i));
    if (scheme != u"http" && scheme != u"https" && scheme != u"mailto" && scheme != u"xmpp")
      return std::nullopt;
    U16 rest = t.substr(i + 1);
    size_t dd = rest.find(u"//");
    if (dd != U16::npos) rest.erase(dd, 2);
    if (rest.empty()) return std::nullopt;
    size_t at = rest.rfind(u'@');
    if (at != U16::npos) {
      if (!isValidDomain(U16View(rest).substr(at + 1))) return std::nullopt;
    } else if ((scheme == u"http" || scheme == u"https") && !isValidDomain(rest)) {
      return std::nullopt;
    }
    return Autolink{t, t, trailing};
  }
  size_t at = t.rfind(u'@');
  if (at != U16::npos) {
    if (!isValidDomain(U16View(t).substr(at + 1))) return std::nullopt;
    return Autolink{u"mailto:" + t, t, trailing};
  }
  if (!isValidDomain(t)) return std::nullopt;
  return Autolink{u"http://" + t, t, trailing};
}

}  // namespace autolink_md

bool mayHoldLink(U16View t) {
  if (t.find_first_of(u":<@") != U16View::npos) return true;
  for (size_t i = 0; i + 4 <= t.size(); ++i)
    if (matchesIgnoringCase(t, i, u"www.")) return true;
  return false;
}

namespace {

// Expects '<' at p and returns the offset after the closing '>'. A space, a control character,
// another '<' or the end of the text before it means no match.
std::optional<size_t> matchAngleScheme(U16View t, size_t p) {
  size_t i = p + 1;
  if (i >= t.size() || !isAsciiLetter(t[i])) return std::nullopt;
  size_t s = i++;
  while (i < t.size() && schemeChar(t[i])) ++i;
  size_t len = i - s;
  if (len < 2 || len > 32 || i >= t.size() || t[i] != u':') return std::nullopt;
  for (++i; i < t.size(); ++i) {
    char16_t c = t[i];
    if (c == u'>') return i + 1;
    if (c < 32 || c == 127 || c == u' ' || c == u'<') return std::nullopt;
  }
  return std::nullopt;
}

// Accepts a single label, unlike isValidDomain, so "<a@localhost>" is a link. Characters inside a
// label are not checked here; matchAngleEmail has already limited them.
bool isAngleDomain(U16View d) {
  size_t s = 0;
  while (true) {
    size_t e = d.find(u'.', s);
    U16View l = d.substr(s, e == U16View::npos ? U16View::npos : e - s);
    if (l.empty() || l.size() > 63 || !isAsciiAlnum(l.front()) || !isAsciiAlnum(l.back()))
      return false;
    if (e == U16View::npos) return true;
    s = e + 1;
  }
}

std::optional<size_t> matchAngleEmail(U16View t, size_t p) {
  size_t i = p + 1;
  auto local = [](char16_t c) {
    return isAsciiAlnum(c) || U16View(u"!#$%&'*+-./=?^_{|}~`").find(c) != U16View::npos;
  };
  size_t s = i;
  while (i < t.size() && local(t[i])) ++i;
  if (i == s || i >= t.size() || t[i] != u'@') return std::nullopt;
  size_t ds = ++i;
  while (i < t.size() && (isAsciiAlnum(t[i]) || t[i] == u'-' || t[i] == u'.')) ++i;
  if (i >= t.size() || t[i] != u'>' || !isAngleDomain(t.substr(ds, i - ds))) return std::nullopt;
  return i + 1;
}

std::optional<size_t> matchBareEmail(U16View t, size_t p) {
  size_t i = p;
  while (i < t.size() && wordClass(t[i])) ++i;
  if (i == p || i >= t.size() || t[i] != u'@') return std::nullopt;
  size_t ds = ++i;
  if (i >= t.size() || !isAsciiAlnum(t[i])) return std::nullopt;
  ++i;
  while (i < t.size() && (isAsciiAlnum(t[i]) || t[i] == u'-' || t[i] == u'.' || t[i] == u'_')) ++i;
  // Starting two units before the end of the run keeps t[k + 1] inside it.
  size_t runEnd = i;
  // The last '.' followed by an alnum or '-' starts the last label.
  for (size_t k = runEnd >= 2 ? runEnd - 2 : ds; k > ds; --k) {
    if (t[k] == u'.' && (isAsciiAlnum(t[k + 1]) || t[k + 1] == u'-')) {
      size_t e = k + 1;
      while (e < t.size() && (isAsciiAlnum(t[e]) || t[e] == u'-')) ++e;
      return e;
    }
  }
  return std::nullopt;
}

std::optional<size_t> matchBare(U16View t, size_t p) {
  if (isAsciiLetter(t[p])) {
    size_t i = p + 1;
    while (i < t.size() && schemeChar(t[i])) ++i;
    if (t.substr(i, 3) == u"://") {
      size_t e = urlRunEnd(t, i + 3);
      if (e > i + 3) return e;
    }
  }
  for (U16View pre : {U16View(u"mailto:"), U16View(u"xmpp:")}) {
    if (matchesIgnoringCase(t, p, pre)) {
      size_t e = urlRunEnd(t, p + pre.size());
      if (e > p + pre.size()) return e;
    }
  }
  if (matchesIgnoringCase(t, p, u"www.")) {
    size_t e = urlRunEnd(t, p + 4);
    if (e > p + 4) return e;
  }
  return matchBareEmail(t, p);
}

}  // namespace

std::vector<AutolinkSegment> autolinkSegments(U16View t, MarkdownScope scope) {
  std::vector<AutolinkSegment> out;
  if (t.empty()) return out;
  bool searching = scope == MarkdownScope::content || scope == MarkdownScope::tableCell ||
                   scope == MarkdownScope::heading;
  if (!searching || !mayHoldLink(t)) return {AutolinkSegment{U16(t), std::nullopt}};
  // p is the scan position, b the start of the text not yet put out; b never passes p.
  size_t p = 0, b = 0;
  bool found = false;
  auto emit = [&](size_t d, const Autolink& link) {
    if (p > b) out.push_back({U16(t.substr(b, p - b)), std::nullopt});
    out.push_back({link.label, link.target});
    found = true;
    p = d;
    b = d - link.trailing.size();
  };
  while (p < t.size()) {
    char16_t c = t[p];
    if (c == u'<') {
      auto d = matchAngleScheme(t, p);
      if (!d) d = matchAngleEmail(t, p);
      if (!d) {
        ++p;
        continue;
      }
      if (auto v = autolink_md::parseAngle(t.substr(p, *d - p)))
        emit(*d, *v);
      else
        p = *d;
      continue;
    }
    if (!wordClass(c)) {
      ++p;
      continue;
    }
    // A link may not start inside a word or path. The underscore is left out of this list, which
    // together with the skip below lets "_www.a.com" give a link after the underscore.
    bool insideWord = false;
    if (p > 0) {
      char16_t q = t[p - 1];
      insideWord = isAsciiAlnum(q) || q == u'+' || q == u'-' || q == u'.' || q == u'/' || q == u'@';
    }
    if (!insideWord) {
      if (auto d = matchBare(t, p)) {
        if (auto v = autolink_md::parseBare(t.substr(p, *d - p)))
          emit(*d, *v);
        else
          p = *d;
        continue;
      }
    }
    // Skip the word; the character after an underscore may start a link.
    size_t s = p;
    while (p < t.size() && wordClass(t[p])) {
      if (t[p++] == u'_') break;
    }
    if (p == s) ++p;
  }
  if (!found) return {AutolinkSegment{U16(t), std::nullopt}};
  if (b < t.size()) out.push_back({U16(t.substr(b)), std::nullopt});
  return out;
}

}  // namespace markdown
