/*
 * Prepares raw text for parsing: it splits and strips lines, recognises code fences, and rewrites
 * dollar math into backslash delimiters while copying fenced code and code spans unchanged. Whole
 * documents are normalised and rewritten in one pass. A stream decodes its bytes into a normalised
 * buffer and reruns the same rewrite from a checkpoint at a line start, so settled output is not
 * produced again. The checkpoint and the output buffer belong together, since one holds an offset
 * into the other.
 */
#include "markdown/source.h"

#include <algorithm>

#include "textconv/utf.h"

#include "markdown/inline_parser.h"

namespace markdown {

// The run must start at the line's first unit, so callers strip indentation and quote marks first.
// An info string after backticks may not hold a backtick, which keeps "```a```" inline code;
// tildes have no such limit.
std::optional<FenceInfo> fenceOpen(U16View line) {
  if (line.size() < 3 || (line[0] != u'`' && line[0] != u'~')) return std::nullopt;
  char16_t c = line[0];
  size_t n = 0;
  while (n < line.size() && line[n] == c) ++n;
  if (n < 3) return std::nullopt;
  U16 info = trim(line.substr(n));
  if (c == u'`' && info.find(u'`') != U16::npos) return std::nullopt;
  return FenceInfo{c, info, static_cast<int>(n)};
}

// Gives the same yes or no as fenceOpen without building the info string; the two must change
// together.
bool opensFence(U16View line) {
  if (line.size() < 3 || (line[0] != u'`' && line[0] != u'~')) return false;
  char16_t c = line[0];
  size_t n = 0;
  while (n < line.size() && line[n] == c) ++n;
  return n >= 3 && (c != u'`' || findUnit(line, u'`', n) == U16View::npos);
}

// The views point into `text`, or into `storage` when a carriage return or NUL forces a copy, so
// whichever was used must outlive them unchanged.
void documentLineViewsInto(U16View text, U16& storage, std::vector<U16View>& lines) {
  U16View t = text;
  if (holdsEither(text, u'\r', 0)) {
    storage = normalizeLineEnds(text);
    for (auto& c : storage)
      if (c == 0) c = 0xFFFD;
    t = storage;
  }
  lines.clear();
  lines.reserve(t.size() / 32 + 1);
  size_t s = 0;
  while (true) {
    size_t e = findUnit(t, u'\n', s);
    if (e == U16View::npos) {
      lines.push_back(t.substr(s));
      break;
    }
    lines.push_back(t.substr(s, e - s));
    s = e + 1;
  }
  // A final line end does not start another line: "a\n" gives one line. Empty text still gives one
  // empty line.
  if (lines.size() >= 2 && lines.back().empty()) lines.pop_back();
}

std::vector<U16View> documentLineViews(U16View text, U16& storage) {
  std::vector<U16View> lines;
  documentLineViewsInto(text, storage, lines);
  return lines;
}

// Owned copies are needed here because the views may point into the local storage.
std::vector<U16> documentLines(U16View text) {
  U16 storage;
  auto views = documentLineViews(text, storage);
  return std::vector<U16>(views.begin(), views.end());
}

// Removes at most `columns` columns of indentation, a tab counting as four; less indentation is
// accepted. It gives nullopt when a tab crosses the limit, because a view cannot show the columns
// left over.
std::optional<U16View> stripIndentView(U16View line, int columns) {
  int col = 0;
  size_t i = 0;
  while (i < line.size() && col < columns) {
    if (line[i] == u' ') {
      ++col;
      ++i;
    } else if (line[i] == u'\t') {
      if (col + 4 > columns) return std::nullopt;
      col += 4;
      ++i;
    } else {
      break;
    }
  }
  return line.substr(i);
}

U16 stripIndent(U16View line, int columns) {
  if (auto v = stripIndentView(line, columns)) return U16(*v);
  // A tab crosses the limit: the columns it has left become spaces.
  int col = 0;
  size_t i = 0;
  // This needs no bounds check: the nullopt above proves that a crossing tab exists with only
  // blanks before it. For columns = 2 and a leading tab, col stays 0 and two spaces remain.
  while (line[i] != u'\t' || col + 4 <= columns) {
    col += line[i] == u'\t' ? 4 : 1;
    ++i;
  }
  U16 out(static_cast<size_t>(col + 4 - columns), u' ');
  out.append(line.substr(i + 1));
  return out;
}

U16 unquoted(U16View line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t' || line[i] == u'>')) ++i;
  return U16(line.substr(i));
}

int quoteDepth(U16View line) {
  int d = 0;
  for (char16_t c : line) {
    if (c == u'>')
      ++d;
    else if (c != u' ' && c != u'\t')
      break;
  }
  return d;
}

// Returns the index of the newline before the first blank line, or the text's size. A line holding
// only blanks counts as blank: for "a\n \nb" from 0 the result is 1.
size_t paragraphEnd(U16View text, size_t from) {
  size_t nl = text.find(u'\n', from);
  while (nl != U16View::npos) {
    size_t j = nl + 1;
    while (j < text.size() && isBlankChar(text[j])) ++j;
    if (j >= text.size() || text[j] == u'\n') return nl;
    nl = text.find(u'\n', j);
  }
  return text.size();
}

// The first pass only looks for an unpaired surrogate, so well-formed text is copied as it is.
// Otherwise each lone surrogate becomes U+FFFD, except a high one at the very end, which is
// dropped.
U16 wellFormed(U16View t) {
  bool ok = true;
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
        t[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      ok = false;
      break;
    }
  }
  if (ok) return U16(t);
  U16 out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    char16_t c = t[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
        t[i + 1] <= 0xDFFF) {
      out += c;
      out += t[++i];
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 == t.size()) {
      // The next chunk of a stream may bring the partner.
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out += char16_t(0xFFFD);
    } else {
      out += c;
    }
  }
  return out;
}

// The first line is skipped because the body starts in mid-line, right after the opening "$$",
// where no fence can begin.
bool crossesFence(U16View body) {
  size_t nl = body.find(u'\n');
  while (nl != U16View::npos) {
    size_t e = body.find(u'\n', nl + 1);
    U16View line = body.substr(nl + 1, e == U16View::npos ? U16View::npos : e - nl - 1);
    if (fenceOpen(unquoted(line))) return true;
    nl = e;
  }
  return false;
}

namespace {

// Where the paragraph ending at `paraEnd` is settled: the end of its blank line, or the text's
// end when more text could still extend it.
size_t settledParagraphEnd(U16View text, size_t paraEnd) {
  size_t n = text.size();
  if (paraEnd >= n) return n;
  size_t j = paraEnd + 1;
  while (j < n && isBlankChar(text[j])) ++j;
  // The result includes the blank line's own newline, since that unit proves the line is blank:
  // "a\n \nb" with paraEnd 1 gives 4.
  return j < n ? j + 1 : n;
}

}  // namespace

U16 rewriteDollarMath(U16View text) {
  if (text.find(u'$') == U16View::npos) return U16(text);
  U16 out;
  out.reserve(text.size() + 16);
  DollarRewriteResume resume;
  rewriteDollarMathFrom(text, out, resume);
  return out;
}

// On entry `out` must hold exactly the output for the text before resume.at. On return `resume`
// names the last line start whose earlier output cannot change when text is appended; `out` itself
// runs on to the end of the text.
void rewriteDollarMathFrom(U16View text, U16& out, DollarRewriteResume& resume) {
  DollarMathCloser closer(text);
  std::optional<FenceInfo> fence = resume.fence;
  int fenceDepth = resume.fenceDepth;
  size_t paraEnd = 0;
  bool haveParaEnd = false;
  bool lineStart = true;
  // Past the furthest unit a decision so far looked at beyond its own line.
  size_t horizon = 0;
  size_t i = resume.at, n = text.size();
  while (i < n) {
    if (lineStart) {
      lineStart = false;
      // The checkpoint moves only when no earlier decision read past this line start; otherwise
      // appended text could still reverse that decision.
      if (horizon <= i) resume = DollarRewriteResume{i, out.size(), fence, fenceDepth};
      size_t e = text.find(u'\n', i);
      size_t lineEnd = e == U16View::npos ? n : e;
      U16View line = text.substr(i, lineEnd - i);
      // A line with fewer quote marks leaves the quote the fence was opened in, which ends the
      // fence. The same line may then open a new one.
      if (fence && quoteDepth(line) < fenceDepth) fence.reset();
      std::optional<FenceInfo> opener;
      if (!fence) opener = fenceOpen(unquoted(line));
      if (fence || opener) {
        if (fence) {
          U16 t = trim(unquoted(line));
          // A closing line holds nothing but the fence character and is at least as long as the
          // opening run, so "```" does not close "````".
          bool closes = static_cast<int>(t.size()) >= fence->runLength;
          for (char16_t c : t)
            if (c != fence->fenceCharacter) closes = false;
          if (closes) fence.reset();
        } else {
          fence = opener;
          fenceDepth = quoteDepth(line);
        }
        size_t next = e == U16View::npos ? n : e + 1;
        out.append(text.substr(i, next - i));
        i = next;
        lineStart = true;
        continue;
      }
    }
    char16_t c = text[i];
    if (c == u'\n') {
      out += c;
      ++i;
      lineStart = true;
    } else if (c == u'`') {
      // The paragraph end is kept while the scan stays inside that paragraph, so many backticks do
      // not each search for it again.
      if (!haveParaEnd || i > paraEnd) {
        paraEnd = paragraphEnd(text, i);
        haveParaEnd = true;
      }
      if (auto cs = codeSpanAt(text, i, paraEnd)) {
        size_t end = cs->closeStart + cs->length;
        // One unit past the closing run is included, because only that unit shows that the run
        // cannot grow longer.
        horizon = std::max(horizon, end + 1);
        out.append(text.substr(i, end - i));
        i = end;
      } else {
        // A closing run may still arrive until the paragraph is over, so this refusal is final
        // only beyond the blank line.
        horizon = std::max(horizon, settledParagraphEnd(text, paraEnd));
        size_t k = i;
        while (k < n && text[k] == u'`') ++k;
        out.append(text.substr(i, k - i));
        i = k;
      }
    } else if (c == u'\\') {
      // The escaped unit is copied along with the backslash, so "\$" cannot open math. An escaped
      // newline still begins a line, or a fence after it would be missed.
      if (i + 1 < n) {
        out += c;
        out += text[i + 1];
        if (text[i + 1] == u'\n') lineStart = true;
        i += 2;
      } else {
        out += c;
        ++i;
      }
    } else if (c == u'$' && i + 1 < n && text[i + 1] == u'$') {
      // The closer is the next unescaped "$$" outside code spans: a "$$" quoted in a later
      // code span does not close the formula.
      size_t found = U16View::npos;
      size_t spanEnd = 0;
      bool haveSpanEnd = false;
      for (size_t k = i + 2; k + 1 < n;) {
        char16_t d = text[k];
        if (d == u'\\') {
          k += 2;
        } else if (d == u'`') {
          if (!haveSpanEnd || k > spanEnd) {
            spanEnd = paragraphEnd(text, k);
            haveSpanEnd = true;
          }
          if (auto span = codeSpanAt(text, k, spanEnd)) {
            k = span->closeStart + span->length;
          } else {
            horizon = std::max(horizon, settledParagraphEnd(text, spanEnd));
            while (k < n && text[k] == u'`') ++k;
          }
        } else if (d == u'$' && text[k + 1] == u'$') {
          found = k;
          horizon = std::max(horizon, k + 2);
          break;
        } else {
          ++k;
        }
      }
      // A closer may come with any later text, so no checkpoint can be set after this opener
      // during this call.
      if (found == U16View::npos) horizon = n;
      U16View body = found == U16View::npos ? U16View() : text.substr(i + 2, found - i - 2);
      // If the body would swallow a fence, the "$$" stays literal and the scan goes on right after
      // it, so the fence is met at its own line start. Otherwise "$$x$$" becomes "\[x\]".
      if (found != U16View::npos && !crossesFence(body)) {
        out += u"\\[";
        out.append(body);
        out += u"\\]";
        i = found + 2;
      } else {
        out += u"$$";
        i += 2;
      }
    } else if (c == u'$') {
      long close = closer.find(i);
      if (close >= 0) {
        out += u"\\(";
        out.append(text.substr(i + 1, static_cast<size_t>(close) - i - 1));
        out += u"\\)";
        i = static_cast<size_t>(close) + 1;
      } else {
        out += c;
        ++i;
      }
    } else {
      out += c;
      ++i;
    }
  }
}

// The math rewrite comes last because its line and fence checks look for '\n' alone.
PreparedSource normalizeMarkdownSource(U16View text) {
  U16 t = normalizeLineEnds(text);
  t = trim(t);
  t = wellFormed(t);
  return PreparedSource{true, rewriteDollarMath(t)};
}

// CR and CRLF both become one '\n'. afterCR_ outlives a chunk, so a CR ending one chunk and an LF
// starting the next still merge. White space is dropped until the first other unit, as the trim of
// a whole document does.
void StreamedSource::push(char16_t c) {
  if (afterCR_ && c == u'\n') {
    afterCR_ = false;
    return;
  }
  afterCR_ = c == u'\r';
  if (afterCR_) c = u'\n';
  if (normalized_.empty() && isWhite(c)) return;
  normalized_.push_back(c);
}

void StreamedSource::reset(std::string_view utf8) {
  pending_.clear();
  normalized_.clear();
  afterCR_ = false;
  out_.clear();
  resume_ = {};
  append(utf8);
}

// Returns true when the previous output is a prefix of the new one, so a caller may treat the
// change as pure growth. It returns false when earlier output changed, as when "$x" becomes
// "\(x\)" once the second dollar arrives.
bool StreamedSource::append(std::string_view utf8) {
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(utf8);
    utf8 = joined;
    pending_.clear();
  }
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      push(b);
      ++i;
      continue;
    }
    textconv::Utf8Char c = textconv::decodeUtf8(utf8, i);
    // A sequence broken off by the chunk's end is kept as bytes and joined to the next chunk: E2
    // 82 waits for AC to make U+20AC. Bytes that cannot lead a sequence are not held back.
    if (!c.valid && i + c.length == utf8.size() && b >= 0xC2 && b <= 0xF4) {
      // Cut by the chunk's end: shown as one U+FFFD until the rest arrives.
      pending_ = std::string(utf8.substr(i));
      break;
    }
    if (c.codePoint >= 0x10000) {
      // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which gives D83D
      // and DE00.
      char32_t v = c.codePoint - 0x10000;
      push(static_cast<char16_t>(0xD800 + (v >> 10)));
      push(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      push(static_cast<char16_t>(c.codePoint));
    }
    i += c.length;
  }
  bool cut = !pending_.empty();
  // The placeholder bypasses push, leaving afterCR_ alone, and is popped again below once the
  // rewrite has read it.
  if (cut) normalized_.push_back(0xFFFD);
  U16View t = cut ? U16View(normalized_) : trimRightView(normalized_);
  // Trailing white space can take back text the settled part was read from.
  if (resume_.at > t.size()) resume_ = {};
  // `from` is copied because the rewrite moves resume_ on, while the comparison needs the old
  // offset. Only the output after it is saved, cut off and made again.
  size_t from = resume_.outAt;
  oldTail_.assign(out_, from);
  out_.resize(from);
  rewriteDollarMathFrom(t, out_, resume_);
  bool grew = out_.size() >= from + oldTail_.size() &&
              U16View(out_).substr(from, oldTail_.size()) == U16View(oldTail_);
  if (cut) normalized_.pop_back();
  return grew;
}

namespace {
// One sanitizer serves the whole process; the local static is built on first use, whatever the
// order of static initialisation.
LatexSanitizer& sanitizerSlot() {
  static LatexSanitizer s;
  return s;
}
}  // namespace

void setLatexSanitizer(LatexSanitizer sanitizer) {
  sanitizerSlot() = std::move(sanitizer);
}

// With no sanitizer set, the source is returned as an unchanged copy.
U16 sanitizeLatexSource(U16View latex) {
  auto& s = sanitizerSlot();
  return s ? s(latex) : U16(latex);
}

}  // namespace markdown
