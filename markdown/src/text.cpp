#include "markdown/text.h"

#include <algorithm>

namespace markdown {

namespace {
struct PunctRange {
  unsigned lo, hi;
};
#include "punct_ranges.inc"
}  // namespace

U16 toU16(std::string_view s) {
  U16 out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    // A run of ASCII goes over as it is.
    size_t a = i;
    while (a < n && static_cast<unsigned char>(s[a]) < 0x80) ++a;
    if (a > i) {
      size_t at = out.size();
      out.resize(at + (a - i));
      for (size_t k = i; k < a; ++k) out[at + k - i] = static_cast<char16_t>(s[k]);
      i = a;
      if (i >= n) break;
    }
    unsigned char c = s[i];
    int cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((c >> 4) == 14 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 &&
               (s[i + 2] & 0xC0) == 0x80) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((c >> 3) == 30 && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 &&
               (s[i + 2] & 0xC0) == 0x80 && (s[i + 3] & 0xC0) == 0x80) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
           (s[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    appendCodePoint(out, cp);
    i += len;
  }
  return out;
}

std::string toUtf8(U16View s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool isUnicodeWhitespace(int c) {
  return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isAsciiPunctuation(int c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

bool isUnicodePunctuation(int cp) {
  if (cp < 0) return false;
  if (cp < 128) return isAsciiPunctuation(cp);
  auto* end = kPunctRanges + sizeof(kPunctRanges) / sizeof(kPunctRanges[0]);
  auto* it = std::upper_bound(kPunctRanges, end, static_cast<unsigned>(cp),
                              [](unsigned v, const PunctRange& r) { return v < r.lo; });
  if (it == kPunctRanges) return false;
  --it;
  return static_cast<unsigned>(cp) <= it->hi;
}

int codePointAt(U16View t, size_t i) {
  if (i >= t.size()) return -1;
  char16_t c = t[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF)
    return 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
  return c;
}

int codePointBefore(U16View t, size_t i) {
  if (i == 0 || i > t.size()) return -1;
  char16_t c = t[i - 1];
  if (c >= 0xDC00 && c <= 0xDFFF && i >= 2 && t[i - 2] >= 0xD800 && t[i - 2] <= 0xDBFF)
    return 0x10000 + ((t[i - 2] - 0xD800) << 10) + (c - 0xDC00);
  return c;
}

void appendCodePoint(U16& out, int cp) {
  if (cp < 0 || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

U16 trim(U16View s) {
  return U16(trimView(s));
}
U16 trimLeft(U16View s) {
  return U16(trimLeftView(s));
}
U16 trimRight(U16View s) {
  return U16(trimRightView(s));
}
bool isBlank(U16View s) {
  for (char16_t c : s)
    if (!isWhite(c)) return false;
  return true;
}
int indentColumns(U16View s) {
  int col = 0;
  for (char16_t c : s) {
    if (c == u' ')
      col += 1;
    else if (c == u'\t')
      col += 4;
    else
      break;
  }
  return col;
}
bool matchesIgnoringCase(U16View text, size_t p, U16View word) {
  if (p > text.size() || word.size() > text.size() - p) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char16_t c = text[p + i], w = word[i];
    if (c != w && !(isAsciiLetter(w) && (c | 0x20) == w)) return false;
  }
  return true;
}
U16 toLowerAscii(U16View s) {
  U16 out(s);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = c + 32;
  return out;
}
bool startsWith(U16View s, U16View p) {
  return s.substr(0, p.size()) == p;
}
bool endsWith(U16View s, U16View p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
bool contains(U16View s, U16View p) {
  return s.find(p) != U16View::npos;
}
U16 replaceAll(U16View s, U16View from, U16View to) {
  U16 out;
  size_t i = 0;
  while (true) {
    size_t j = s.find(from, i);
    if (j == U16View::npos) break;
    out.append(s.substr(i, j - i));
    out.append(to);
    i = j + from.size();
  }
  out.append(s.substr(i));
  return out;
}
U16 normalizeLineEnds(U16View s) {
  if (s.find(u'\r') == U16View::npos) return U16(s);
  U16 out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r') {
      out += u'\n';
      if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace markdown
