/*
 * Finds link and footnote definitions in Markdown text and answers lookups by label. Definitions
 * are gathered into a DefinitionSink, which fromSink turns into an immutable shared table with
 * footnotes numbered in reference order. Lookups go through normalizeLabel, so a label matches
 * whatever its case or spacing. A recording copy notes the keys it was asked for in the same form
 * that changedKeys reports, so the two sets can be compared to see what a change of definitions
 * touches. Footnote references are scanned either in one pass or resumably, over text that grows
 * at its end.
 */
#include "markdown/markdown_definitions.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <locale>

#include "markdown/block_parser.h"
#include "markdown/inline_parser.h"
#include "markdown/markdown_html.h"
#include "markdown/source.h"

namespace markdown {

namespace {
struct EntityEntry {
  const char* name;
  const char* value;
};
#include "entities.inc"

// The locale is static because the facet belongs to it and the returned pointer must stay valid.
// Where "C.UTF-8" is not installed the classic locale is used instead of failing.
const std::ctype<wchar_t>* unicodeCtype() {
  static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
    static std::locale loc = [] {
      try {
        return std::locale("C.UTF-8");
      } catch (...) {
        return std::locale::classic();
      }
    }();
    return &std::use_facet<std::ctype<wchar_t>>(loc);
  }();
  return facet;
}
}  // namespace

int namedEntityCount() {
  return kEntityCount;
}

// Builds the key under which labels are stored and looked up, so both sides must use it. "Foo \n
// BAR" becomes "foo bar". The common cases, single spaces and pure ASCII, return early without
// building a second string.
U16 normalizeLabel(U16View label) {
  U16 s = trim(label);
  bool collapse = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // A lone space is already in its final form; any other white character, or a run of them,
    // needs the rewriting pass.
    if (isWhite(s[i]) && (s[i] != u' ' || (i + 1 < s.size() && isWhite(s[i + 1])))) {
      collapse = true;
      break;
    }
  }
  if (collapse) {
    U16 out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (isWhite(s[i])) {
        while (i + 1 < s.size() && isWhite(s[i + 1])) ++i;
        out += u' ';
      } else {
        out += s[i];
      }
    }
    s = std::move(out);
  }
  bool nonAscii = false;
  for (auto& c : s) {
    if (c >= u'A' && c <= u'Z') c += 32;
    if (c > 127) nonAscii = true;
  }
  if (!nonAscii) return s;
  auto* ct = unicodeCtype();
  U16 out;
  for (size_t i = 0; i < s.size();) {
    int cp = codePointAt(s, i);
    // A code point from 0x10000 up occupies two UTF-16 units.
    i += cp >= 0x10000 ? 2 : 1;
    wchar_t w = static_cast<wchar_t>(cp);
    // Going up and then down merges letters that share a capital: final and ordinary Greek sigma
    // both end as the ordinary one. Sharp s becomes "ss", so "Straße" meets "STRASSE".
    w = ct->tolower(ct->toupper(w));
    if (w == 0xDF)
      out += u"ss";
    else
      appendCodePoint(out, static_cast<int>(w));
  }
  return out;
}

// Reads one entity starting at the '&' at i. The result's end lies just past the ';'; nullopt
// means the '&' is ordinary text.
std::optional<EntityMatch> entityAt(U16View t, size_t i) {
  if (i >= t.size() || t[i] != u'&') return std::nullopt;
  size_t j = i + 1;
  if (j < t.size() && t[j] == u'#') {
    ++j;
    bool hex = j < t.size() && (t[j] == u'x' || t[j] == u'X');
    if (hex) ++j;
    size_t ds = j;
    long v = 0;
    // Up to 8 digits are read, one more than the longest accepted run, so the length test below
    // sees an overlong number and rejects it.
    while (j < t.size() && j - ds < 8) {
      char16_t c = t[j];
      int d = -1;
      if (isAsciiDigit(c))
        d = c - '0';
      else if (hex && c >= u'a' && c <= u'f')
        d = c - 'a' + 10;
      else if (hex && c >= u'A' && c <= u'F')
        d = c - 'A' + 10;
      if (d < 0) break;
      v = v * (hex ? 16 : 10) + d;
      ++j;
    }
    size_t n = j - ds;
    if (n == 0 || n > (hex ? 6u : 7u) || j >= t.size() || t[j] != u';') return std::nullopt;
    // Zero, surrogates and values beyond Unicode become U+FFFD, so "&#0;" still counts as an
    // entity and does not stay as text.
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
    U16 r;
    appendCodePoint(r, static_cast<int>(v));
    return EntityMatch{j + 1, r};
  }
  size_t ns = j;
  while (j < t.size() && j - ns <= 32 && isAsciiAlnum(t[j])) ++j;
  size_t n = j - ns;
  // The loop above can take 33 characters, which marks a name as too long. At most 32 get past
  // this test, so they fit in name with the terminator.
  if (n == 0 || n > 32 || j >= t.size() || t[j] != u';') return std::nullopt;
  char name[40];
  for (size_t k = 0; k < n; ++k) name[k] = static_cast<char>(t[ns + k]);
  name[n] = 0;
  auto* end = kEntities + kEntityCount;
  // The binary search needs kEntities sorted in strcmp order; an entry out of place may not be
  // found. Names are case-sensitive.
  auto* it = std::lower_bound(kEntities, end, name, [](const EntityEntry& e, const char* k) {
    return std::strcmp(e.name, k) < 0;
  });
  if (it == end || std::strcmp(it->name, name) != 0) return std::nullopt;
  return EntityMatch{j + 1, toU16(it->value)};
}

// Replacements are not scanned again: "&amp;lt;" gives "&lt;", not "<".
U16 decodeEntities(U16View t) {
  if (t.find(u'&') == U16View::npos) return U16(t);
  U16 out;
  for (size_t i = 0; i < t.size();) {
    if (t[i] == u'&') {
      if (auto m = entityAt(t, i)) {
        out += m->replacement;
        i = m->end;
        continue;
      }
    }
    out += t[i++];
  }
  return out;
}

U16 decodeInlineValue(U16View t) {
  return decodeEntities(unescapeBackslashes(t));
}

// ---------------------------------------------------------------- MarkdownDefinitions

MarkdownDefinitions::MarkdownDefinitions() {
  // Default-constructed objects share one empty Data, so data_ is never null and the lookups need
  // no check for it.
  static const auto emptyData = std::make_shared<const Data>();
  data_ = emptyData;
}

MarkdownDefinitions::MarkdownDefinitions(std::map<U16, MdLinkDefinition> links,
                                         std::map<U16, int> numbers, std::set<U16> labels)
    : data_(std::make_shared<const Data>(
          Data{std::move(links), std::move(numbers), std::move(labels)})) {}

const MarkdownDefinitions& MarkdownDefinitions::empty() {
  static const MarkdownDefinitions e;
  return e;
}

// The copy shares the same data and adds lookups to keys, which is held as a plain pointer and
// must outlive the copy's use.
MarkdownDefinitions MarkdownDefinitions::recording(KeySet* keys) const {
  MarkdownDefinitions d = *this;
  d.recorder_ = keys;
  return d;
}

// The returned pointer points into the shared data and is valid while some MarkdownDefinitions
// still holds that data.
const MdLinkDefinition* MarkdownDefinitions::link(U16View label) const {
  // With a recorder the shortcut is skipped even for an empty table: a miss must be recorded too,
  // because a definition added later would change the answer.
  if (!recorder_ && data_->links.empty()) return nullptr;
  U16 key = normalizeLabel(label);
  if (recorder_) recorder_->insert(u"l:" + key);
  auto it = data_->links.find(key);
  return it == data_->links.end() ? nullptr : &it->second;
}

// Gives a number only to a footnote that is both defined and referenced. For one that is defined
// but not in numbers this returns nullopt, while definesFootnote returns true.
std::optional<int> MarkdownDefinitions::footnote(U16View label) const {
  if (!recorder_ && data_->labels.empty()) return std::nullopt;
  U16 key = normalizeLabel(label);
  if (recorder_) recorder_->insert(u"f:" + key);
  auto it = data_->numbers.find(key);
  if (it == data_->numbers.end()) return std::nullopt;
  return it->second;
}

bool MarkdownDefinitions::definesFootnote(U16View label) const {
  if (!recorder_ && data_->labels.empty()) return false;
  U16 key = normalizeLabel(label);
  // Uses the same "f:" key as footnote(), since changedKeys reports a change of existence and a
  // change of number under one key.
  if (recorder_) recorder_->insert(u"f:" + key);
  return data_->labels.count(key) != 0;
}

// Lists the keys whose answer differs between the two tables; swapping them gives the same set.
// Renumbering counts, so a new reference early in the text can report the footnotes after it as
// well.
KeySet MarkdownDefinitions::changedKeys(const MarkdownDefinitions& old) const {
  KeySet keys;
  auto diffLinks = [&](const auto& a, const auto& b) {
    for (auto& [label, def] : a) {
      auto it = b.find(label);
      if (it == b.end() || !(it->second == def)) keys.insert(u"l:" + label);
    }
  };
  // The first pass catches added and altered links, the second the removed ones. An altered link
  // is found twice, but the set keeps it once.
  diffLinks(links(), old.links());
  diffLinks(old.links(), links());
  auto number = [](const MarkdownDefinitions& d, const U16& l) -> int {
    auto it = d.footnoteNumbers().find(l);
    // 0 can stand for "no number" because fromSink counts from 1.
    return it == d.footnoteNumbers().end() ? 0 : it->second;
  };
  std::set<U16> all = footnoteLabels();
  all.insert(old.footnoteLabels().begin(), old.footnoteLabels().end());
  for (auto& l : all) {
    bool a = footnoteLabels().count(l) != 0, b = old.footnoteLabels().count(l) != 0;
    if (a != b || number(*this, l) != number(old, l)) keys.insert(u"f:" + l);
  }
  return keys;
}

namespace {
// A cheap test for "]:", without which no definition can exist. It may say yes for ordinary text,
// which costs just a full scan.
bool hasLabelColon(U16View t) {
  for (size_t i = t.find(u']'); i != U16View::npos; i = t.find(u']', i + 1))
    if (i + 1 < t.size() && t[i + 1] == u':') return true;
  return false;
}
}  // namespace

MarkdownDefinitions MarkdownDefinitions::collect(U16View text, const MarkdownHtml& html) {
  if (!hasLabelColon(text)) return empty();
  // The same lines the parser reads, NUL and line ends normalised alike.
  U16 storage;
  DefinitionSink sink;
  // storage stays in scope until the scan is done, as the line views may point into it.
  collectIntoSink(documentLineViews(text, storage), html, sink);
  return fromSink(std::move(sink));
}

// Numbers follow the order of references, skipping labels without a definition: references b, x, a
// with a and b defined give b = 1 and a = 2.
MarkdownDefinitions MarkdownDefinitions::fromSink(DefinitionSink sink) {
  if (sink.links.empty() && sink.definedFootnotes.empty()) return empty();
  std::map<U16, int> numbers;
  int next = 1;
  for (auto& l : sink.referencedFootnotes.items())
    if (sink.definedFootnotes.count(l)) numbers[l] = next++;
  return MarkdownDefinitions(std::move(sink.links), std::move(numbers),
                             std::move(sink.definedFootnotes));
}

DefinitionSink collectDefinitions(const std::vector<U16>& lines, const MarkdownHtml& html) {
  DefinitionSink sink;
  collectIntoSink(lines, html, sink);
  return sink;
}

// ---------------------------------------------------------------- definition scanners

bool startsAfterIndent(U16View line) {
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  return i <= 3 && i < line.size() && line[i] == u'[';
}

std::optional<LinkDefinitionResult> linkDefinitionIn(const std::vector<U16>& lines, size_t index) {
  return linkDefinitionIn(std::vector<U16View>(lines.begin(), lines.end()), index);
}

// Reads a definition that may run over several lines. The result carries the label as written, not
// normalised, and the index of the first line after the definition.
std::optional<LinkDefinitionResult> linkDefinitionIn(const std::vector<U16View>& lines,
                                                     size_t index) {
  if (index >= lines.size() || !startsAfterIndent(lines[index])) return std::nullopt;
  U16 t(lines[index]);
  // Joins at most ten lines, stopping at a blank one. Keeping '\n' between them lets the scanner
  // work on a single string and later count how many lines it used.
  for (size_t k = index + 1; k < lines.size() && k < index + 10 && !isBlank(lines[k]); ++k) {
    t += u'\n';
    t += lines[k];
  }
  size_t i = t.find(u'[') + 1;
  size_t ls = i;
  while (i < t.size() && t[i] != u']') {
    // An escaped bracket neither ends the label nor spoils it.
    if (t[i] == u'\\' && i + 1 < t.size()) {
      i += 2;
      continue;
    }
    if (t[i] == u'[') return std::nullopt;
    ++i;
  }
  if (i >= t.size() || i + 1 >= t.size() || t[i + 1] != u':') return std::nullopt;
  U16 label = t.substr(ls, i - ls);
  // A label starting with '^' belongs to a footnote and is left to footnoteDefinitionAt.
  if (isBlank(label) || label[0] == u'^' || label.size() > 999) return std::nullopt;
  i += 2;
  auto skipSpaces = [&](size_t& p) {
    while (p < t.size() && isBlankChar(t[p])) ++p;
  };
  skipSpaces(i);
  // The destination may start on the line after the colon, but no further down.
  if (i < t.size() && t[i] == u'\n') {
    ++i;
    skipSpaces(i);
  }
  U16 dest;
  // In angle brackets the destination may hold spaces or be empty, but may not cross a line end.
  if (i < t.size() && t[i] == u'<') {
    size_t j = i + 1;
    while (j < t.size() && t[j] != u'>') {
      if (t[j] == u'\n' || t[j] == u'<') return std::nullopt;
      if (t[j] == u'\\' && j + 1 < t.size() && t[j + 1] != u'\n') {
        j += 2;
        continue;
      }
      ++j;
    }
    if (j >= t.size()) return std::nullopt;
    dest = t.substr(i + 1, j - i - 1);
    i = j + 1;
  } else {
    size_t j = i;
    int open = 0;
    // A bare destination ends at a space or control character, and its parentheses must balance.
    // "/a(b)" is taken whole; "/a)b" stops at the ')', and what follows then makes the definition
    // fail.
    while (j < t.size() && t[j] > 0x20) {
      if (t[j] == u'\\' && j + 1 < t.size() && t[j + 1] != u'\n') {
        j += 2;
        continue;
      }
      if (t[j] == u'(') {
        if (++open > 32) return std::nullopt;
      } else if (t[j] == u')') {
        if (open == 0) break;
        --open;
      }
      ++j;
    }
    if (j == i || open != 0) return std::nullopt;
    dest = t.substr(i, j - i);
    i = j;
  }
  auto lineFeedsBefore = [&](size_t p) {
    return static_cast<size_t>(std::count(t.begin(), t.begin() + static_cast<long>(p), u'\n'));
  };
  size_t afterDest = i;
  size_t p = i;
  skipSpaces(p);
  // Kept for the case where the title turns out malformed: the definition still holds without it
  // if the destination was the last thing on its line.
  bool destEndsLine = p >= t.size() || t[p] == u'\n';
  // Title.
  size_t q = afterDest;
  skipSpaces(q);
  if (q < t.size() && t[q] == u'\n') {
    ++q;
    skipSpaces(q);
  }
  std::optional<U16> title;
  size_t titleEnd = 0;
  // q > afterDest demands a space or line end before the title, so a quote directly after "<url>"
  // does not open one.
  if (q > afterDest && q < t.size() && (t[q] == u'"' || t[q] == u'\'' || t[q] == u'(')) {
    char16_t open = t[q], close = open == u'(' ? u')' : open;
    size_t j = q + 1;
    bool ok = false;
    while (j < t.size()) {
      if (t[j] == u'\\' && j + 1 < t.size()) {
        j += 2;
        continue;
      }
      if (t[j] == close) {
        ok = true;
        break;
      }
      if (open == u'(' && t[j] == u'(') break;
      ++j;
    }
    if (ok) {
      size_t k = j + 1;
      skipSpaces(k);
      // Anything but blanks after the closing quote means this was not a title.
      if (k >= t.size() || t[k] == u'\n') {
        title = t.substr(q + 1, j - q - 1);
        titleEnd = k;
      }
    }
  }
  MdLinkDefinition def{decodeInlineValue(dest), std::nullopt};
  if (title) {
    def.title = decodeInlineValue(*title);
    return LinkDefinitionResult{def, label, index + lineFeedsBefore(titleEnd) + 1};
  }
  if (destEndsLine) return LinkDefinitionResult{def, label, index + lineFeedsBefore(p) + 1};
  return std::nullopt;
}

// Judges a single line by its "[label]:" opening, without checking what follows. Footnote
// definitions match too, which footnoteDefinitionAt relies on to stop at the next one.
bool startsDefinition(U16View line) {
  if (!startsAfterIndent(line)) return false;
  size_t i = line.find(u'[') + 1;
  while (i < line.size()) {
    if (line[i] == u'\\') {
      i += 2;
      continue;
    }
    if (line[i] == u'[') return false;
    if (line[i] == u']') return i + 1 < line.size() && line[i + 1] == u':';
    ++i;
  }
  return false;
}

bool interruptsParagraphForFootnote(U16View line) {
  U16 t = trimLeft(line);
  if (fenceOpen(t) || startsWith(t, u"\\[") || isHeading(t) || isHr(line) || startsWith(t, u">"))
    return true;
  auto m = listMarkerAt(line);
  // A list marker interrupts only if it has content and, when ordered, starts at 1, so a wrapped
  // line beginning "1984. " stays in the paragraph.
  return m && !m->empty && (!m->ordered || m->start == 1);
}

std::optional<FootnoteDefinitionResult> footnoteDefinitionAt(const std::vector<U16>& lines,
                                                             size_t index) {
  return footnoteDefinitionAt(std::vector<U16View>(lines.begin(), lines.end()), index);
}

// Collects a footnote with its continuation lines, their indent removed, ready to be parsed as a
// text of their own.
std::optional<FootnoteDefinitionResult> footnoteDefinitionAt(const std::vector<U16View>& lines,
                                                             size_t index) {
  if (index >= lines.size() || !startsAfterIndent(lines[index])) return std::nullopt;
  U16 t = trimLeft(lines[index]);
  if (!startsWith(t, u"[^")) return std::nullopt;
  size_t close = t.find(u']');
  // close < 3 rejects the empty label "[^]", whose bracket is at 2.
  if (close == U16::npos || close < 3 || close + 1 >= t.size() || t[close + 1] != u':')
    return std::nullopt;
  U16 label = t.substr(2, close - 2);
  for (char16_t c : label)
    if (isWhite(c) || c == u'[') return std::nullopt;
  FootnoteDefinitionResult r{label, {}, index + 1};
  U16 first = t.substr(close + 2);
  if (!first.empty() && isBlankChar(first[0])) first.erase(0, 1);
  r.lines.push_back(first);
  size_t i = index + 1;
  while (i < lines.size()) {
    U16View l = lines[i];
    if (isBlank(l)) {
      size_t k = i;
      while (k < lines.size() && isBlank(lines[k])) ++k;
      // Blank lines belong to the footnote only if the next text is indented by four columns or
      // more. Otherwise i stays at the first blank line, and that is where the footnote ends.
      if (k < lines.size() && indentColumns(lines[k]) >= 4) {
        for (; i < k; ++i) r.lines.push_back(U16());
        continue;
      }
      break;
    }
    // A less indented line still continues the footnote, unless it opens a definition or a block
    // of its own.
    if (indentColumns(l) < 4 && (startsDefinition(l) || interruptsParagraphForFootnote(l))) break;
    r.lines.push_back(stripIndent(l, 4));
    ++i;
  }
  while (!r.lines.empty() && r.lines.back().empty()) r.lines.pop_back();
  r.next = i;
  return r;
}

// Adds normalised labels in text order, passing over escapes and code spans. Definitions are not
// consulted here; fromSink drops the undefined labels.
void scanFootnoteReferences(U16View t, OrderedLabels& labels) {
  if (t.find(u"[^") == U16View::npos) return;
  size_t i = 0;
  while (i < t.size()) {
    char16_t c = t[i];
    if (c == u'\\') {
      i += 2;
      continue;
    }
    if (c == u'`') {
      size_t n = 0;
      while (i + n < t.size() && t[i + n] == u'`') ++n;
      if (auto cs = codeSpanAt(t, i))
        i = cs->closeStart + cs->length;
      else
        i += n;
      continue;
    }
    if (c == u'[' && i + 1 < t.size() && t[i + 1] == u'^') {
      size_t close = t.find(u']', i + 2);
      if (close != U16View::npos && close > i + 2) {
        // "[^a](" is the start of a link. Moving on by one character keeps the rest of it open to
        // scanning.
        if (close + 1 < t.size() && t[close + 1] == u'(') {
          ++i;
          continue;
        }
        U16View label = t.substr(i + 2, close - i - 2);
        bool ok = true;
        // A bad label also moves on by one character: in "[^a [^b]" the first try yields "a [^b"
        // and fails, and the later "[^b]" is still found.
        for (char16_t d : label)
          if (isWhite(d) || d == u'[') ok = false;
        if (ok) {
          labels.add(normalizeLabel(label));
          i = close + 1;
          continue;
        }
      }
    }
    ++i;
  }
}

// Resumable form of scanFootnoteReferences for text that grows at its end. What lies before
// scan.from is not read again, so it must not change between calls. scan.settled builds up over
// the calls, while pending is rebuilt each time.
void scanFootnoteReferencesFrom(U16View t, FootnoteReferenceScan& scan, std::vector<U16>& pending) {
  pending.clear();
  // Until the first undecided construct, what is found is settled and the start moves on.
  bool settled = true;
  auto add = [&](U16 label) {
    // After an undecided construct a label is provisional: in "`x [^a]" a later backtick would
    // turn the reference into code.
    if (settled)
      scan.settled.add(label);
    else if (!scan.settled.has(label) &&
             std::find(pending.begin(), pending.end(), label) == pending.end())
      pending.push_back(std::move(label));
  };
  auto undecided = [&] { settled = false; };
  size_t i = scan.from;
  while (i < t.size()) {
    // Set before the construct at i is examined, so if that one proves undecided the next call
    // starts again at its first character.
    if (settled) scan.from = i;
    char16_t c = t[i];
    if (c == u'\\') {
      i += 2;
      continue;
    }
    if (c == u'`') {
      size_t n = 0;
      while (i + n < t.size() && t[i + n] == u'`') ++n;
      auto cs = codeSpanAt(t, i);
      // The run may still grow, its closer come later or grow itself.
      if (!cs || cs->closeStart + cs->length >= t.size()) undecided();
      i = cs ? cs->closeStart + cs->length : i + n;
      continue;
    }
    if (c == u'[' && i + 1 >= t.size()) {
      undecided();  // "^" may follow
      break;
    }
    if (c == u'[' && t[i + 1] == u'^') {
      size_t close = findUnit(t, u']', i + 2);
      if (close == U16View::npos) {
        // A blank or "[" already met ends any label a later "]" would close.
        bool spoilt = false;
        for (size_t k = i + 2; k < t.size() && !spoilt; ++k) spoilt = isWhite(t[k]) || t[k] == u'[';
        if (!spoilt) undecided();
      } else if (close > i + 2) {
        // This has to come before add(), so that a label at the very end goes to pending and not
        // to the settled ones.
        if (close + 1 >= t.size()) undecided();  // "(" may follow
        if (close + 1 >= t.size() || t[close + 1] != u'(') {
          U16View label = t.substr(i + 2, close - i - 2);
          bool ok = true;
          for (char16_t d : label)
            if (isWhite(d) || d == u'[') ok = false;
          if (ok) {
            add(normalizeLabel(label));
            i = close + 1;
            continue;
          }
        }
      }
    }
    ++i;
  }
  // A text ending in a lone backslash leaves i one past the end. Keeping that value makes the next
  // call skip the character that arrives, as escaped.
  if (settled) scan.from = std::max(scan.from, i);
}

}  // namespace markdown
