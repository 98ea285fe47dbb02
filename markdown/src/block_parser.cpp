#include "markdown/block_parser.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <deque>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "markdown/inline_parser.h"
#include "node_arena.h"

namespace markdown {

namespace {
std::atomic<long long> gParseCount{0};

// Lines are views: into the document text, or into strings the parser keeps for its lifetime.
using Lines = std::vector<U16View>;

U16 joinLines(const Lines& lines, size_t from = 0, size_t to = std::string::npos) {
  U16 out;
  to = std::min(to, lines.size());
  size_t total = 0;
  for (size_t i = from; i < to; ++i) total += lines[i].size() + 1;
  out.reserve(total);
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += u'\n';
    out += lines[i];
  }
  return out;
}

bool isBlockStartChar(char16_t c) {
  return c == u'*' || c == u'+' || c == u'-' || isAsciiDigit(c) || c == u'>' || c == u'`' ||
         c == u'~' || c == u'#' || c == u'(' || c == u'<' || c == u'=' || c == u'[' || c == u'\\' ||
         c == u'_' || c == u'|' || c == 0x2E3B;
}

}  // namespace

bool startsNoBlock(U16View line) {
  U16View t = trimLeftView(line);
  return !t.empty() && !isBlockStartChar(t[0]);
}

long long parseDocumentCount() {
  return gParseCount.load();
}

// ------------------------------------------------------------------ scanners

namespace {
// A list marker without a copy of its text, which starts at `textStart`: scanned on every line
// of a list and on every chunk of a streamed one, so it holds no string.
struct ListMarkerScan {
  int indent = 0;
  bool ordered = false;
  char16_t marker = 0;
  long long start = 0;
  int contentColumn = 0;
  bool empty = false;
  size_t textStart = 0;
  U16View textIn(U16View line) const { return empty ? U16View() : line.substr(textStart); }
};

std::optional<ListMarkerScan> scanListMarker(U16View line) {
  int indent = 0;
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) {
    indent += line[i] == u'\t' ? 4 : 1;
    ++i;
  }
  // The blanks skipped are white: only a white character where they end can make it blank.
  if (i >= line.size() || (isWhite(line[i]) && isBlank(line.substr(i)))) return std::nullopt;
  ListMarkerScan m;
  m.indent = indent;
  size_t markerStart = i;
  char16_t c = line[i];
  if (c == u'*' || c == u'+' || c == u'-') {
    m.marker = c;
    ++i;
  } else if (isAsciiDigit(c)) {
    size_t j = i;
    long long v = 0;
    while (j < line.size() && isAsciiDigit(line[j]) && j - i < 10) v = v * 10 + (line[j++] - u'0');
    if (j - i > 9 || j >= line.size() || (line[j] != u'.' && line[j] != u')')) return std::nullopt;
    m.ordered = true;
    m.start = v;
    m.marker = line[j];
    i = j + 1;
  } else {
    return std::nullopt;
  }
  int width = static_cast<int>(i - markerStart);
  if (i >= line.size()) {
    m.empty = true;
    m.contentColumn = indent + width + 1;
    return m;
  }
  if (!isBlankChar(line[i])) return std::nullopt;
  int col = indent + width;
  int start = col;
  size_t j = i;
  while (j < line.size() && isBlankChar(line[j])) {
    col = line[j] == u'\t' ? (col / 4 + 1) * 4 : col + 1;
    ++j;
  }
  if (j >= line.size() || (isWhite(line[j]) && isBlank(line.substr(j)))) {
    m.empty = true;
    m.contentColumn = indent + width + 1;
    return m;
  }
  int ws = col - start;
  if (ws <= 4) {
    m.textStart = j;
    m.contentColumn = indent + width + ws;
  } else {
    m.textStart = i + 1;
    m.contentColumn = indent + width + 1;
  }
  return m;
}
}  // namespace

std::optional<ListMarker> listMarkerAt(U16View line) {
  auto m = scanListMarker(line);
  if (!m) return std::nullopt;
  ListMarker out;
  out.indent = m->indent;
  out.ordered = m->ordered;
  out.marker = m->marker;
  out.start = m->start;
  out.contentColumn = m->contentColumn;
  out.empty = m->empty;
  out.text = U16(m->textIn(line));
  return out;
}

bool isHr(U16View line) {
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  if (i >= line.size()) return false;
  char16_t c = line[i];
  if (c != u'*' && c != u'-' && c != u'_' && c != 0x2E3B) return false;
  U16 t = trim(line);
  if (t == u"\u2E3B") return true;
  c = t[0];
  if (c != u'-' && c != u'*' && c != u'_') return false;
  int count = 0;
  for (char16_t d : t) {
    if (d == c)
      ++count;
    else if (d != u' ')
      return false;
  }
  return count >= 3;
}

U16 stripClosingHashes(U16View text) {
  if (text.empty() || text.back() != u'#') return U16(text);
  size_t k = text.size();
  while (k > 0 && text[k - 1] == u'#') --k;
  if (k == 0) return U16();
  if (isBlankChar(text[k - 1])) return trimRight(text.substr(0, k));
  return U16(text);
}

std::optional<HeadingMatch> isHeading(U16View t) {
  size_t n = 0;
  while (n < t.size() && t[n] == u'#') ++n;
  if (n == 0 || n > 6) return std::nullopt;
  if (n == t.size()) return HeadingMatch{static_cast<int>(n), U16()};
  if (!isBlankChar(t[n])) return std::nullopt;
  return HeadingMatch{static_cast<int>(n), stripClosingHashes(trim(t.substr(n + 1)))};
}

std::optional<int> setextUnderlineLevel(U16View line) {
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  if (i > 3 || i >= line.size() || (line[i] != u'=' && line[i] != u'-')) return std::nullopt;
  char16_t c = line[i];
  U16 t = trim(line);
  for (char16_t d : t)
    if (d != c) return std::nullopt;
  return c == u'=' ? 1 : 2;
}

namespace {
std::optional<MarkerMatch> markerOf(U16View t, char16_t open, char16_t close) {
  if (t.size() < 4 || t[0] != open || t[2] != close || t[3] != u' ') return std::nullopt;
  char16_t m = t[1];
  if (m != u'x' && m != u'X' && m != u' ') return std::nullopt;
  return MarkerMatch{m != u' ', U16(t.substr(4))};
}
}  // namespace

std::optional<MarkerMatch> checkboxMarker(U16View t) {
  return markerOf(t, u'[', u']');
}
std::optional<MarkerMatch> radioMarker(U16View t) {
  return markerOf(t, u'(', u')');
}

bool isFenceClose(U16View line, const FenceInfo& fence) {
  U16 t = trim(line);
  if (static_cast<int>(t.size()) < fence.runLength) return false;
  for (char16_t c : t)
    if (c != fence.fenceCharacter) return false;
  return true;
}

bool isMathBody(U16View t) {
  for (char16_t c : t)
    if (c != u'\t' && c != u'\n' && c != u' ' && !isAsciiPunctuation(c)) return true;
  return false;
}

namespace {
// The cells of a table line as views into it. Pipes inside code spans and \\( \\) math and
// after a backslash do not split.
void pipeCells(U16View line, std::vector<U16View>& cells) {
  cells.clear();
  U16View s = trimView(line);
  if (!s.empty() && s.front() == u'|') s.remove_prefix(1);
  if (!s.empty() && s.back() == u'|') s.remove_suffix(1);
  if (s.find(u'\\') == U16View::npos && s.find(u'`') == U16View::npos) {
    size_t st = 0;
    while (true) {
      size_t e = s.find(u'|', st);
      if (e == U16View::npos) {
        cells.push_back(s.substr(st));
        return;
      }
      cells.push_back(s.substr(st, e - st));
      st = e + 1;
    }
  }
  size_t start = 0, i = 0;
  while (i < s.size()) {
    char16_t c = s[i];
    if (c == u'`') {
      size_t n = 0;
      while (i + n < s.size() && s[i + n] == u'`') ++n;
      if (auto cs = codeSpanAt(s, i))
        i = cs->closeStart + cs->length;
      else
        i += n;
    } else if (c == u'\\' && i + 1 < s.size() && s[i + 1] == u'(') {
      size_t e = s.find(u"\\)", i + 2);
      i = e != U16View::npos ? e + 2 : i + 2;
    } else if (c == u'\\' && i + 1 < s.size()) {
      i += 2;
    } else if (c == u'|') {
      cells.push_back(s.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  cells.push_back(s.substr(start));
}

bool isSeparatorCells(U16View line, std::vector<U16View>& cells) {
  U16View t = trimView(line);
  if (t.find(u'-') == U16View::npos || t.find(u'|') == U16View::npos) return false;
  pipeCells(t, cells);
  for (U16View cell : cells) {
    U16View c = trimView(cell);
    if (c.empty() || c.find(u'-') == U16View::npos) return false;
    for (char16_t d : c)
      if (d != u'-' && d != u':') return false;
  }
  return true;
}

std::vector<MdAlign> alignsOf(const std::vector<U16View>& cells) {
  std::vector<MdAlign> out;
  out.reserve(cells.size());
  for (U16View cell : cells) {
    U16View c = trimView(cell);
    bool l = !c.empty() && c.front() == u':', r = !c.empty() && c.back() == u':';
    out.push_back(l && r ? MdAlign::center
                  : r    ? MdAlign::right
                  : l    ? MdAlign::left
                         : MdAlign::none);
  }
  return out;
}
}  // namespace

std::vector<U16> splitPipes(U16View line) {
  std::vector<U16View> cells;
  pipeCells(line, cells);
  return std::vector<U16>(cells.begin(), cells.end());
}

bool isTableSeparator(U16View line) {
  std::vector<U16View> cells;
  return isSeparatorCells(line, cells);
}

std::vector<MdAlign> parseAligns(U16View separator) {
  std::vector<U16View> cells;
  pipeCells(separator, cells);
  return alignsOf(cells);
}

// ------------------------------------------------------------------ the parser

namespace {

struct FenceTracker {
  std::optional<FenceInfo> fence;
  int depth = 0;
  void feed(U16View line) {
    if (isBlank(line)) return;
    size_t i = 0;
    while (i < line.size() && isBlankChar(line[i])) ++i;
    char16_t c = line[i];
    bool special = c == u'*' || c == u'+' || c == u'-' || isAsciiDigit(c) || c == u'>' ||
                   c == u'`' || c == u'~';
    if ((!fence || depth == 0) && !special) return;
    int ld = quoteDepth(line);
    if (fence && ld >= depth) {
      if (isFenceClose(unquoted(line), *fence)) fence.reset();
      return;
    }
    depth = ld;
    U16 text = unquoted(line);
    if (text.empty()) {
      fence.reset();
      return;
    }
    char16_t f = text[0];
    if (!(f == u'`' || f == u'~' || f == u'*' || f == u'+' || f == u'-' || isAsciiDigit(f))) {
      fence.reset();
      return;
    }
    if (auto m = scanListMarker(text); m && !m->empty) text = trimLeft(m->textIn(text));
    fence = fenceOpen(text);
  }
};

struct LatexResult {
  enum Kind { block, paragraph, noClose, consumed } kind;
  NodePtr node;
  size_t next = 0;
};

struct HtmlBlockResult {
  size_t next;
  NodePtr node;
  std::optional<U16> replacement;
};

struct ContentScan {
  bool closed = false;
  Lines lines;
  size_t next = 0;
  std::optional<U16> trailing;
};

void trimBlankEnds(Lines& lines) {
  size_t a = 0;
  while (a < lines.size() && isBlank(lines[a])) ++a;
  size_t b = lines.size();
  while (b > a && isBlank(lines[b - 1])) --b;
  lines.erase(lines.begin() + static_cast<long>(b), lines.end());
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(a));
}

class BlockParser {
  friend class ::markdown::TailParser;

 public:
  // With a sink and `deferred`, one pass both collects the definitions and builds the tree; the
  // inline content waits in jobs until finish() knows the definitions.
  BlockParser(const MarkdownDefinitions& defs, const MarkdownHtml& html, DefinitionSink* sink,
              bool deferred = false)
      : defs_(&defs), html_(&html), sink_(sink), deferred_(deferred) {}

  // Runs the waiting inline jobs, numbers the footnotes and drops groups left without any.
  void finish(const MarkdownDefinitions& defs, NodeList& root) {
    for (auto& job : jobs_) *job.target = parseInline(job.text, defs, *html_);
    // Footnotes and groups left out stay alive until the end: unwrap jobs may point into them.
    NodeList dropped;
    bool emptyGroup = false;
    for (auto& job : footnoteJobs_) {
      auto& notes = job.node->footnotes;
      size_t kept = 0;
      for (size_t k = 0; k < notes.size(); ++k) {
        auto num = defs.footnote(job.labels[k]);
        if (!num) {
          for (auto& n : notes[k].children) dropped.push_back(std::move(n));
          continue;
        }
        notes[k].number = *num;
        if (kept != k) notes[kept] = std::move(notes[k]);
        ++kept;
      }
      notes.resize(kept);
      emptyGroup |= kept == 0;
      std::stable_sort(notes.begin(), notes.end(), [](const MdFootnote& a, const MdFootnote& b) {
        return a.number < b.number;
      });
    }
    // Before unwrapping: a dropped group may uncover an item's first paragraph.
    if (emptyGroup) dropEmptyFootnotes(root, dropped);
    for (auto* children : unwraps_) *children = unwrapFirstParagraph(std::move(*children));
  }

  NodeList blocks(const Lines& input) {
    if (depth_ >= kMaxBlockDepth) return flat(input);
    ++depth_;
    NodeList out;
    Lines local;
    const Lines* L = &input;
    bool noLatexClose = false;
    size_t i = 0;
    while (i < L->size()) {
      U16View line = (*L)[i];
      if (isBlank(line)) {
        ++i;
        continue;
      }
      int indent = indentColumns(line);
      U16View t = trimLeftView(line);
      if (auto f = fenceOpen(t)) {
        i = fenced(*L, i, *f, indent, out);
        continue;
      }
      bool comment = startsWith(t, u"<!--");
      if (comment) {
        auto [next, after] = commentEnd(*L, i);
        if (isBlank(after)) {
          i = next;
          continue;
        }
      }
      if (!comment && t[0] == u'<') {
        if (auto r = htmlBlock(*L, i, t)) {
          if (r->node) out.push_back(r->node);
          if (r->replacement) {
            if (L != &local) {
              local = *L;
              L = &local;
            }
            local[r->next - 1] = keep(std::move(*r->replacement));
            i = r->next - 1;
          } else {
            i = r->next;
          }
          continue;
        }
      }
      if (indent <= 3 && t[0] == u'[') {
        if (auto d = linkDefinitionIn(*L, i)) {
          if (sink_) sink_->links.emplace(normalizeLabel(d->label), d->definition);
          i = d->next;
          continue;
        }
      }
      if (indent <= 3 && startsWith(t, u"[^")) {
        if (auto next = footnotes(*L, i, out)) {
          i = *next;
          continue;
        }
      }
      if (!noLatexClose && startsWith(t, u"\\[")) {
        auto r = blockLatex(*L, i, t);
        if (r.kind == LatexResult::block || r.kind == LatexResult::consumed) {
          if (r.node) out.push_back(r.node);
          i = r.next;
          continue;
        }
        if (r.kind == LatexResult::noClose) noLatexClose = true;
      }
      if (auto h = isHeading(t)) {
        out.push_back(withInlines<MdHeading>(std::move(h->text), h->level));
        ++i;
        continue;
      }
      if (isHr(line)) {
        out.push_back(MdHorizontalRule::instance());
        ++i;
        continue;
      }
      if (t[0] == u'>') {
        i = blockQuote(*L, i, out);
        continue;
      }
      if (auto next = tryTable(*L, i, out)) {
        i = *next;
        continue;
      }
      if (auto m = checkboxMarker(t)) {
        out.push_back(withInlines<MdCheckbox>(std::move(m->text), m->checked));
        ++i;
        continue;
      }
      if (auto m = radioMarker(t)) {
        out.push_back(withInlines<MdRadio>(std::move(m->text), m->checked));
        ++i;
        continue;
      }
      if (auto m = scanListMarker(line)) {
        i = list(*L, i, *m, out);
        continue;
      }
      i = paragraph(*L, i, t, out);
    }
    --depth_;
    return out;
  }

 private:
  const MarkdownDefinitions* defs_;
  const MarkdownHtml* html_;
  DefinitionSink* sink_;
  bool deferred_;
  int depth_ = 0;
  std::deque<U16> kept_;
  InlineMemo* memo_ = nullptr;  // the tail parser's: its texts grow at their end

  NodeList inlines(U16View text) {
    return memo_ ? memo_->parse(text, *defs_, *html_) : parseInline(text, *defs_, *html_);
  }

  struct InlineJob {
    NodeList* target;
    U16View text;
  };
  struct FootnoteJob {
    MdFootnoteDefinitions* node;
    std::vector<U16> labels;
  };
  std::vector<InlineJob> jobs_;
  std::vector<FootnoteJob> footnoteJobs_;
  std::vector<NodeList*> unwraps_;

  // Lines the parser makes up (lazy continuations, re-indented text) live as long as it does.
  U16View keep(U16 text) { return kept_.emplace_back(std::move(text)); }

  // stripIndent without a copy unless a tab has to be split.
  U16View strip(U16View line, int columns) {
    if (auto v = stripIndentView(line, columns)) return *v;
    return keep(stripIndent(line, columns));
  }

  // The inline content of `text` into `target`, a child list of a node this parser made. `text`
  // must live as long as the parser: a view into a line, or an owned string passed by value.
  void fill(NodeList& target, U16View text) {
    scan(text);
    place(target, text);
  }
  // Footnote references are counted in text order, so scanning happens where the text is met.
  void scan(U16View text) {
    if (sink_) scanFootnoteReferences(text, sink_->referencedFootnotes);
  }
  void place(NodeList& target, U16View text) {
    if (deferred_)
      jobs_.push_back(InlineJob{&target, text});
    else if (!sink_)
      target = inlines(text);
  }
  void fill(NodeList& target, U16&& text) {
    if (deferred_)
      fill(target, keep(std::move(text)));
    else
      fill(target, U16View(text));
  }

  // A node of type T (built from `args` and its child list) whose children are the inline
  // content of `text`.
  template <class T, class Text, class... Args>
  NodePtr withInlines(Text&& text, Args... args) {
    auto node = newNode<T>(args..., NodeList{});
    fill(node->children, std::forward<Text>(text));
    return node;
  }

  static bool isEmptyFootnoteGroup(const NodePtr& n) {
    return n->kind == MdKind::footnoteDefinitions &&
           static_cast<const MdFootnoteDefinitions&>(*n).footnotes.empty();
  }
  // Only called on the tree this parser just built, before anyone else holds it.
  static void dropEmptyFootnotes(NodeList& list, NodeList& dropped) {
    auto gone = std::stable_partition(list.begin(), list.end(),
                                      [](const NodePtr& n) { return !isEmptyFootnoteGroup(n); });
    dropped.insert(dropped.end(), gone, list.end());
    list.erase(gone, list.end());
    for (auto& n : list) {
      auto& node = const_cast<MdNode&>(*n);
      switch (node.kind) {
        case MdKind::blockQuote: {
          auto& q = static_cast<MdBlockQuote&>(node);
          dropEmptyFootnotes(q.children, dropped);
          // The alert body holds the same nodes as the quote's children.
          if (q.alert) std::erase_if(q.alert->children, isEmptyFootnoteGroup);
          break;
        }
        case MdKind::unorderedList:
          for (auto& item : static_cast<MdUnorderedList&>(node).items)
            dropEmptyFootnotes(item.children, dropped);
          break;
        case MdKind::orderedList:
          for (auto& item : static_cast<MdOrderedList&>(node).items)
            dropEmptyFootnotes(item.children, dropped);
          break;
        case MdKind::footnoteDefinitions:
          for (auto& note : static_cast<MdFootnoteDefinitions&>(node).footnotes)
            dropEmptyFootnotes(note.children, dropped);
          break;
        case MdKind::customBlock:
          dropEmptyFootnotes(static_cast<MdCustomBlock&>(node).data.children, dropped);
          break;
        default:
          break;
      }
    }
  }

  // A list item's first paragraph is shown as the item's own text.
  void unwrapItem(MdListItem& item) {
    if (deferred_)
      unwraps_.push_back(&item.children);
    else
      item.children = unwrapFirstParagraph(std::move(item.children));
  }
  void unwrapItems(std::vector<MdListItem>& items) {
    for (auto& item : items) unwrapItem(item);
  }

  // Line buffers reused by the constructs of one nesting level.
  std::deque<Lines> listScratch_, quoteScratch_;
  std::vector<U16View> cells_;  // table cells of the line at hand
  Lines topItemLines_;          // the tail parser's item at hand
  Lines& scratchLines(std::deque<Lines>& pool) {
    while (pool.size() <= static_cast<size_t>(depth_)) pool.emplace_back();
    Lines& l = pool[static_cast<size_t>(depth_)];
    l.clear();
    return l;
  }

  // Content nested deeper than the limit stays one plain paragraph.
  NodeList flat(const Lines& lines) {
    U16 text;
    for (auto& l : lines) {
      if (isBlank(l)) continue;
      if (!text.empty()) text += u'\n';
      text += trim(l);
    }
    if (text.empty()) return {};
    if (sink_ && !deferred_) return {newNode<MdParagraph>(NodeList{})};
    return {newNode<MdParagraph>(NodeList{newNode<MdText>(std::move(text))})};
  }

  std::pair<size_t, U16View> commentEnd(const Lines& L, size_t start) {
    U16View first = L[start];
    size_t open = first.find(u"<!--");
    size_t e = first.find(u"-->", open + 4);
    if (e != U16View::npos) return {start + 1, first.substr(e + 3)};
    for (size_t k = start + 1; k < L.size(); ++k) {
      size_t f = L[k].find(u"-->");
      if (f != U16View::npos) return {k + 1, L[k].substr(f + 3)};
    }
    return {L.size(), U16View()};
  }

  size_t fenced(const Lines& L, size_t i, const FenceInfo& f, int indent, NodeList& out) {
    Lines code;
    bool closed = false;
    size_t j = i + 1;
    int limit = std::max(indent, 3);
    for (; j < L.size(); ++j) {
      if (indentColumns(L[j]) <= limit && isFenceClose(L[j], f)) {
        closed = true;
        ++j;
        break;
      }
      code.push_back(strip(L[j], indent));
    }
    out.push_back(newNode<MdCodeBlock>(decodeInlineValue(f.info), joinLines(code), closed));
    return j;
  }

  LatexResult blockLatex(const Lines& L, size_t i, U16View text) {
    U16View rest = text;
    while (startsWith(rest, u"\\[")) rest.remove_prefix(2);
    size_t close = rest.find(u"\\]");
    if (close != U16View::npos) {
      U16 body = trim(rest.substr(0, close));
      if (isBlank(rest.substr(close + 2)) && isMathBody(body))
        return {LatexResult::block, newNode<MdBlockLatex>(std::move(body)), i + 1};
      return {LatexResult::paragraph, nullptr, i};
    }
    Lines body;
    if (!isBlank(rest)) body.emplace_back(rest);
    for (size_t j = i + 1; j < L.size(); ++j) {
      size_t c = L[j].find(u"\\]");
      if (c != U16View::npos) {
        U16View before = L[j].substr(0, c);
        if (!isBlank(before)) body.emplace_back(before);
        U16 b = trim(joinLines(body));
        if (isMathBody(b)) return {LatexResult::block, newNode<MdBlockLatex>(std::move(b)), j + 1};
        return {LatexResult::consumed, nullptr, j + 1};
      }
      body.push_back(L[j]);
    }
    return {LatexResult::noClose, nullptr, i};
  }

  bool startsBlock(const Lines& L, size_t index, bool interrupts) {
    U16View line = L[index];
    if (isBlank(line) || indentColumns(line) >= 4) return false;
    size_t b0 = 0;
    while (b0 < line.size() && isBlankChar(line[b0])) ++b0;
    U16View t = line.substr(b0);
    char16_t c = t.empty() ? 0 : t[0];
    if (!isBlockStartChar(c)) return false;
    bool result = false;
    switch (c) {
      case u'#':
        result = isHeading(t).has_value();
        break;
      case u'(':
      case u'[':
        result = checkboxMarker(t) || radioMarker(t);
        break;
      case u'<':
        if (auto tag = htmlTagAt(t, 0)) {
          if (auto* syn = html_->find(tag->name)) {
            if (syn->kind == HtmlTagKind::checkbox) {
              auto* type = findAttribute(tag->attributes, u"type");
              result = !tag->closing && type && toLowerAscii(*type) == u"checkbox";
            } else if (syn->kind == HtmlTagKind::blockContent) {
              result = true;
            } else if (tag->closing) {
              result = false;
            } else if (syn->kind == HtmlTagKind::rule || syn->kind == HtmlTagKind::hidden) {
              result = true;
            } else {
              result = syn->spansLines();
            }
          }
        }
        break;
      case u'>':
        result = true;
        break;
      case u'\\':
        result = startsWith(t, u"\\[") && blockLatex(L, index, t).kind == LatexResult::block;
        break;
      case u'`':
      case u'~':
        result = fenceOpen(t).has_value();
        break;
      default:
        break;
    }
    if (result || isHr(line)) return true;
    auto m = scanListMarker(line);
    return m && (!interrupts || (!m->empty && (!m->ordered || m->start == 1)));
  }

  static bool endsInParagraph(const Lines& lines) {
    if (lines.empty()) return false;
    U16View t = trimLeftView(lines.back());
    while (true) {
      if (!t.empty() && t[0] == u'>') {
        t = trimLeftView(t.substr(1));
        continue;
      }
      if (auto m = scanListMarker(t); m && !m->empty) {
        t = trimLeftView(m->textIn(t));
        continue;
      }
      break;
    }
    if (t.empty() || fenceOpen(t) || isHeading(t) || isHr(t) || setextUnderlineLevel(t))
      return false;
    if (t.front() == u'|' && t.back() == u'|') return false;
    return true;
  }

  size_t blockQuote(const Lines& L, size_t i, NodeList& out) {
    Lines& q = scratchLines(quoteScratch_);
    FenceTracker ft;
    bool prevLazy = false;
    size_t j = i;
    for (; j < L.size(); ++j) {
      U16View line = L[j];
      if (isBlank(line)) break;
      U16View t = trimLeftView(line);
      if (t[0] == u'>') {
        U16View rest = t.substr(1);
        if (!rest.empty() && isBlankChar(rest[0])) rest.remove_prefix(1);
        q.emplace_back(rest);
        ft.feed(q.back());
        prevLazy = false;
        continue;
      }
      if (ft.fence || (!prevLazy && !endsInParagraph(q)) ||
          (indentColumns(line) < 4 && startsBlock(L, j, false)))
        break;
      q.push_back(keep(u"    " + U16(t)));
      ft.feed(q.back());
      prevLazy = true;
    }
    std::optional<MarkdownAlertType> type;
    if (!q.empty()) type = alertTypeFromMarker(q[0]);
    if (type) {
      // The marker line stands as its own paragraph, so the plain quote shows it apart.
      Lines rest(q.begin() + 1, q.end());
      NodeList body = blocks(rest);
      NodeList children{withInlines<MdParagraph>(trimView(q[0]))};
      children.insert(children.end(), body.begin(), body.end());
      out.push_back(newNode<MdBlockQuote>(std::move(children), MdAlert{*type, body}));
    } else {
      NodeList children = blocks(q);
      out.push_back(newNode<MdBlockQuote>(std::move(children)));
    }
    return j;
  }

  std::optional<size_t> tryTable(const Lines& L, size_t i, NodeList& out) {
    if (L[i].find(u'|') == U16View::npos || i + 1 >= L.size() ||
        !isSeparatorCells(L[i + 1], cells_))
      return std::nullopt;
    std::vector<MdAlign> aligns = alignsOf(cells_);
    // Cells get their content once the table node holds them at their final addresses.
    std::vector<U16View> texts;
    auto rowOf = [&](U16View line) {
      pipeCells(line, cells_);
      MdTableRow row;
      row.cells.resize(cells_.size());
      for (U16View cell : cells_) texts.push_back(trimView(cell));
      return row;
    };
    MdTableRow header = rowOf(L[i]);
    std::vector<MdTableRow> rows;
    size_t j = i + 2;
    for (; j < L.size() && !isBlank(L[j]) && L[j].find(u'|') != U16View::npos; ++j)
      rows.push_back(rowOf(L[j]));
    auto table = newNode<MdTable>(std::move(aligns), std::move(header), std::move(rows));
    size_t k = 0;
    for (auto& cell : table->header.cells) fill(cell.children, texts[k++]);
    for (auto& row : table->rows)
      for (auto& cell : row.cells) fill(cell.children, texts[k++]);
    out.push_back(std::move(table));
    return j;
  }

  static bool simpleItemLine(U16View l) {
    return simpleItemStart(l) && findUnit(l, u'|') == U16View::npos;
  }
  // The same for a line known to hold no cell bar.
  static bool simpleItemStart(U16View l) {
    size_t i = 0;
    while (i < l.size() && i < 3 && isBlankChar(l[i])) ++i;
    return i < l.size() && !isBlockStartChar(l[i]) && !isBlankChar(l[i]);
  }

  static NodeList unwrapFirstParagraph(NodeList children) {
    if (!children.empty() && children[0]->kind == MdKind::paragraph) {
      NodeList out = static_cast<const MdParagraph&>(*children[0]).children;
      out.insert(out.end(), children.begin() + 1, children.end());
      return out;
    }
    return children;
  }

  // The lines of the list item whose marker `m` stands on line i go into `itemLines`; returns
  // the line at which the item ends (blank lines before it belong to no item).
  size_t itemLinesOf(const Lines& L, size_t i, const ListMarkerScan& m, int b, bool ordered,
                     Lines& itemLines) {
    itemLines.clear();
    FenceTracker ft;
    int cc = m.contentColumn;
    auto add = [&](U16View l) {
      ft.feed(l);
      itemLines.push_back(l);
    };
    U16View text = m.textIn(L[i]);
    if (!m.empty) add(text);
    size_t j = i + 1;
    if (startsWith(text, u"\\[") && !contains(text, u"\\]")) {
      auto r = blockLatex(L, i, text);
      if (r.kind == LatexResult::block) {
        for (; j < r.next; ++j) add(strip(L[j], cc));
      }
    }
    int lowered = -1;
    bool prevLazy = false;
    for (; j < L.size(); ++j) {
      U16View l = L[j];
      if (isBlank(l)) {
        if (itemLines.empty()) break;
        add(U16View());
        prevLazy = false;
        continue;
      }
      int ind = indentColumns(l);
      if (ordered && lowered < 0 && ind < cc && ind >= m.indent + 2) {
        auto mk = scanListMarker(l);
        if (mk && !mk->empty && (!mk->ordered || mk->start == 1)) lowered = ind;
      }
      if (ind >= cc || (lowered >= 0 && ind >= lowered)) {
        add(strip(l, cc));
        prevLazy = false;
        continue;
      }
      if (ind <= b && scanListMarker(l)) break;
      if (itemLines.empty() || itemLines.back().empty() || ft.fence ||
          (!prevLazy && !endsInParagraph(itemLines)) || startsBlock(L, j, false))
        break;
      add(keep(u"    " + trimLeft(l)));
      prevLazy = true;
    }
    while (!itemLines.empty() && itemLines.back().empty()) itemLines.pop_back();
    return j;
  }

  // The marker of the item that follows a list item ending at line j, when it continues the list.
  static std::optional<ListMarkerScan> nextItem(const Lines& L, size_t& j,
                                                const ListMarkerScan& first, int b) {
    while (j < L.size() && isBlank(L[j])) ++j;
    if (j >= L.size() || isHr(L[j])) return std::nullopt;
    auto mk = scanListMarker(L[j]);
    if (mk && mk->ordered == first.ordered && mk->marker == first.marker && mk->indent <= b)
      return mk;
    return std::nullopt;
  }

  size_t list(const Lines& L, size_t index, const ListMarkerScan& first, NodeList& out) {
    int b = std::max(first.indent, 3);
    bool ordered = first.ordered;
    std::vector<MdListItem> items;
    // A one-line item holds its inline content directly; filled once the list node exists.
    std::vector<std::optional<U16View>> simpleText;
    ListMarkerScan m = first;
    size_t i = index;
    size_t listEnd = index + 1;
    Lines& itemLines = scratchLines(listScratch_);
    while (true) {
      size_t j = itemLinesOf(L, i, m, b, ordered, itemLines);
      size_t k = j;
      while (k > i + 1 && isBlank(L[k - 1])) --k;
      listEnd = k;
      MdListItem item{{}, ordered ? std::optional<long long>(m.start) : std::nullopt};
      if (itemLines.size() == 1 && simpleItemLine(itemLines[0])) {
        U16View t = trimLeftView(itemLines[0]);
        scan(t);
        simpleText.push_back(t);
      } else {
        item.children = blocks(itemLines);
        simpleText.emplace_back();
      }
      items.push_back(std::move(item));
      auto mk = nextItem(L, j, first, b);
      if (!mk) break;
      m = *mk;
      i = j;
    }
    auto finish = [&](auto node) {
      for (size_t n = 0; n < node->items.size(); ++n) {
        if (simpleText[n])
          place(node->items[n].children, *simpleText[n]);
        else
          unwrapItem(node->items[n]);
      }
      out.push_back(std::move(node));
    };
    if (ordered)
      finish(newNode<MdOrderedList>(first.start, std::move(items)));
    else
      finish(newNode<MdUnorderedList>(std::move(items)));
    return listEnd;
  }

 public:
  // Entry points of the tail parser, which parses as blocks() does at the top level of a text.
  void setDepth(int depth) { depth_ = depth; }
  // The parser is kept between calls (its buffers stay); each call brings its definitions.
  void rebind(const MarkdownDefinitions& defs, const MarkdownHtml& html, InlineMemo* memo) {
    memo_ = memo;
    defs_ = &defs;
    html_ = &html;
    depth_ = 0;
    kept_.clear();
  }
  // One item of a top-level list, built at once (the parser neither collects nor defers).
  // `simple`: the item's inline text when the item is one line of inline text only.
  MdListItem topLevelItem(const Lines& L, size_t i, const ListMarkerScan& m, int b, bool ordered,
                          size_t& next, U16View& simple) {
    Lines& itemLines = topItemLines_;
    next = itemLinesOf(L, i, m, b, ordered, itemLines);
    MdListItem item{{}, ordered ? std::optional<long long>(m.start) : std::nullopt};
    simple = U16View();
    if (itemLines.size() == 1 && simpleItemLine(itemLines[0])) {
      simple = trimLeftView(itemLines[0]);
      item.children = inlines(simple);
    } else {
      item.children = unwrapFirstParagraph(blocks(itemLines));
    }
    return item;
  }

 private:
  std::optional<size_t> footnotes(const Lines& L, size_t i, NodeList& out) {
    std::vector<MdFootnote> notes;
    std::vector<U16> labels;
    bool any = false;
    size_t end = i;
    size_t j = i;
    while (j < L.size()) {
      auto d = footnoteDefinitionAt(L, j);
      if (!d) break;
      Lines body;
      body.reserve(d->lines.size());
      for (auto& l : d->lines) body.push_back(keep(std::move(l)));
      if (sink_) sink_->definedFootnotes.insert(normalizeLabel(d->label));
      if (deferred_) {
        // Numbers follow the references, which may come later in the text.
        notes.push_back(MdFootnote{0, blocks(body)});
        labels.push_back(d->label);
      } else if (sink_) {
        blocks(body);
      } else {
        if (!defs_->definesFootnote(d->label)) break;
        if (auto num = defs_->footnote(d->label)) notes.push_back(MdFootnote{*num, blocks(body)});
      }
      any = true;
      end = d->next;
      j = d->next;
      while (j < L.size() && isBlank(L[j])) ++j;
    }
    if (!any) return std::nullopt;
    if (deferred_) {
      auto node = newNode<MdFootnoteDefinitions>(std::move(notes));
      footnoteJobs_.push_back(FootnoteJob{node.get(), std::move(labels)});
      out.push_back(std::move(node));
      return end;
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const MdFootnote& a, const MdFootnote& b) { return a.number < b.number; });
    if (!notes.empty()) out.push_back(newNode<MdFootnoteDefinitions>(std::move(notes)));
    return end;
  }

  size_t paragraph(const Lines& L, size_t i, U16View first, NodeList& out) {
    U16 text(first);
    size_t j = i + 1;
    int level = 0;
    for (; j < L.size(); ++j) {
      U16View l = L[j];
      if (isBlank(l)) break;
      int ind = indentColumns(l);
      if (ind < 4) {
        if (auto lv = setextUnderlineLevel(l)) {
          level = *lv;
          ++j;
          break;
        }
        if (startsBlock(L, j, true)) break;
      }
      text += u'\n';
      text.append(trimLeftView(l));
    }
    if (level) {
      text.resize(trimRightView(text).size());
      out.push_back(withInlines<MdHeading>(std::move(text), level));
    } else {
      // Spaces ending the paragraph are never a hard break and never shown.
      while (!text.empty() && isBlankChar(text.back())) text.pop_back();
      out.push_back(withInlines<MdParagraph>(std::move(text)));
    }
    return j;
  }

  // ---------------------------------------------------------------- HTML blocks

  ContentScan htmlContent(const Lines& L, size_t start, U16View line, const ParsedHtmlTag& tag,
                          bool nested) {
    ContentScan r;
    int depth = 1;
    for (size_t li = start; li < L.size(); ++li) {
      U16View text = li == start ? line : L[li];
      size_t from = li == start ? tag.end : 0;
      size_t k = from;
      while ((k = text.find(u'<', k)) != U16View::npos) {
        auto t = htmlTagAt(text, k);
        if (t && t->name == tag.name && !t->selfClosing) {
          if (t->closing) {
            if (--depth == 0) {
              U16View before = text.substr(from, k - from);
              if (li != start || !isBlank(before)) r.lines.emplace_back(before);
              r.closed = true;
              r.next = li + 1;
              U16 after = trim(text.substr(t->end));
              if (!after.empty()) r.trailing = after;
              trimBlankEnds(r.lines);
              return r;
            }
          } else if (nested) {
            ++depth;
          }
          k = t->end;
        } else {
          ++k;
        }
      }
      U16View rest = text.substr(from);
      if (li != start || !isBlank(rest)) r.lines.emplace_back(rest);
    }
    r.next = L.size();
    trimBlankEnds(r.lines);
    return r;
  }

  std::optional<HtmlBlockResult> htmlBlock(const Lines& L, size_t index, U16View line) {
    auto tag = htmlTagAt(line, 0);
    if (!tag) return std::nullopt;
    auto* syn = html_->find(tag->name);
    if (!syn) return std::nullopt;
    bool alone = trimRight(line).size() == tag->end;
    using K = HtmlTagKind;
    if (syn->kind == K::blockContent) {
      auto s = stripBlockTags(line, *html_);
      HtmlBlockResult r{index + 1, nullptr, std::nullopt};
      if (s && !s->empty()) r.replacement = *s;
      return r;
    }
    if (tag->closing) return std::nullopt;
    switch (syn->kind) {
      case K::rule:
        if (alone) return HtmlBlockResult{index + 1, MdHorizontalRule::instance(), std::nullopt};
        return std::nullopt;
      case K::lineBreak:
        if (alone) return HtmlBlockResult{index + 1, nullptr, std::nullopt};
        return std::nullopt;
      case K::checkbox: {
        auto* type = findAttribute(tag->attributes, u"type");
        if (!type || toLowerAscii(*type) != u"checkbox") return std::nullopt;
        bool checked = findAttribute(tag->attributes, u"checked") != nullptr;
        return HtmlBlockResult{index + 1,
                               withInlines<MdCheckbox>(trimView(line.substr(tag->end)), checked),
                               std::nullopt};
      }
      case K::hidden: {
        if (tag->isVoid()) {
          if (alone) return HtmlBlockResult{index + 1, nullptr, std::nullopt};
          return std::nullopt;
        }
        auto scan = htmlContent(L, index, line, *tag, false);
        if (!scan.closed) return std::nullopt;
        return HtmlBlockResult{scan.next, nullptr, scan.trailing};
      }
      case K::heading:
      case K::quote:
      case K::codeBlock:
      case K::table:
      case K::unorderedList:
      case K::orderedList:
      case K::svg:
      case K::blockElement: {
        if (tag->isVoid()) {
          if (syn->kind != K::blockElement) return std::nullopt;
          U16 rest = trim(U16View(line).substr(tag->end));
          HtmlBlockResult r{index + 1, element(*tag, *syn, {}, true), std::nullopt};
          if (!rest.empty()) r.replacement = rest;
          return r;
        }
        bool nested = !(syn->kind == K::codeBlock || syn->raw);
        auto scan = htmlContent(L, index, line, *tag, nested);
        return HtmlBlockResult{scan.next, htmlBlockNode(*tag, *syn, scan.lines, scan.closed),
                               scan.trailing};
      }
      default:
        return std::nullopt;
    }
  }

  NodePtr htmlBlockNode(const ParsedHtmlTag& tag, const HtmlTagSyntax& syn, const Lines& lines,
                        bool closed) {
    using K = HtmlTagKind;
    switch (syn.kind) {
      case K::heading: {
        int level = 1;
        if (tag.name.size() == 2 && tag.name[1] >= u'1' && tag.name[1] <= u'6')
          level = tag.name[1] - u'0';
        return withInlines<MdHeading>(trim(joinLines(lines)), level);
      }
      case K::quote:
        return newNode<MdBlockQuote>(nestedBlocks(lines));
      case K::codeBlock:
        return htmlCodeBlock(joinLines(lines), closed);
      case K::table:
        return htmlTable(tag, joinLines(lines), closed);
      case K::unorderedList: {
        auto node = newNode<MdUnorderedList>(htmlListItems(joinLines(lines), std::nullopt));
        unwrapItems(node->items);
        return node;
      }
      case K::orderedList: {
        long long start = 1;
        if (auto* s = findAttribute(tag.attributes, u"start")) {
          std::string v = toUtf8(trim(*s));
          char* e = nullptr;
          long long n = std::strtoll(v.c_str(), &e, 10);
          if (!v.empty() && e && *e == 0) start = n;
        }
        auto node = newNode<MdOrderedList>(start, htmlListItems(joinLines(lines), start));
        unwrapItems(node->items);
        return node;
      }
      default:
        return element(tag, syn, lines, closed);
    }
  }

  NodeList nestedBlocks(const Lines& lines) { return blocks(lines); }

  static HtmlAttributes decoded(const HtmlAttributes& attrs) {
    HtmlAttributes out;
    for (auto& [k, v] : attrs) out.emplace_back(k, decodeEntities(v));
    return out;
  }

  NodePtr element(const ParsedHtmlTag& tag, const HtmlTagSyntax& syn, const Lines& lines,
                  bool closed) {
    U16 joined = joinLines(lines);
    HtmlElementData data;
    data.tag = tag.name;
    data.attributes = decoded(tag.attributes);
    if (!syn.raw) data.children = blocks(lines);
    data.text = joined;
    data.block = true;
    return newNode<MdCustomBlock>(u"torvane.html", joined, std::move(data), closed);
  }

  std::vector<MdListItem> htmlListItems(const U16& content, std::optional<long long> start) {
    std::vector<MdListItem> items;
    std::vector<U16> texts;
    int depth = 0;
    size_t itemStart = U16::npos;
    size_t k = 0;
    while ((k = content.find(u'<', k)) != U16::npos) {
      auto t = htmlTagAt(content, k);
      if (!t) {
        ++k;
        continue;
      }
      if (t->name == u"ul" || t->name == u"ol") {
        depth += t->closing ? -1 : (t->selfClosing ? 0 : 1);
        if (depth < 0) depth = 0;
      } else if (depth == 0 && t->name == u"li") {
        if (itemStart != U16::npos) texts.push_back(content.substr(itemStart, k - itemStart));
        itemStart = t->closing ? U16::npos : t->end;
      }
      k = t->end;
    }
    if (itemStart != U16::npos) texts.push_back(content.substr(itemStart));
    long long number = start.value_or(0);
    for (auto& text : texts) {
      // Nested lists go on lines of their own.
      U16 lined;
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'<') {
          auto t = htmlTagAt(text, i);
          if (t && (t->name == u"ul" || t->name == u"ol")) {
            if (!t->closing) {
              lined += u'\n';
              lined.append(text, i, t->end - i);
            } else {
              lined.append(text, i, t->end - i);
              lined += u'\n';
            }
            i = t->end - 1;
            continue;
          }
        }
        lined += text[i];
      }
      Lines lines;
      U16View all = keep(std::move(lined));
      size_t s = 0;
      while (s <= all.size()) {
        size_t e = all.find(u'\n', s);
        U16View l = all.substr(s, e == U16View::npos ? U16View::npos : e - s);
        if (!isBlank(l)) lines.push_back(trimLeftView(l));
        if (e == U16View::npos) break;
        s = e + 1;
      }
      MdListItem item{blocks(lines), std::nullopt};
      if (start) item.number = number++;
      items.push_back(std::move(item));
    }
    return items;
  }

  NodePtr htmlCodeBlock(const U16& content, bool closed) {
    U16 lang, code;
    size_t i = 0;
    while (i < content.size() && isBlankChar(content[i])) ++i;
    auto tag = htmlTagAt(content, i);
    if (tag && !tag->closing && tag->name == u"code") {
      if (auto* cls = findAttribute(tag->attributes, u"class")) {
        size_t s = 0;
        while (s <= cls->size()) {
          size_t e = cls->find(u' ', s);
          U16 c = cls->substr(s, e == U16::npos ? U16::npos : e - s);
          if (startsWith(c, u"language-"))
            lang = c.substr(9);
          else if (startsWith(c, u"lang-"))
            lang = c.substr(5);
          if (e == U16::npos) break;
          s = e + 1;
        }
      }
      size_t close = content.rfind(u"</code>");
      if (close != U16::npos && close >= tag->end)
        code = content.substr(tag->end, close - tag->end);
      else
        code = content.substr(tag->end);
    } else {
      code = content;
    }
    if (!code.empty() && code.front() == u'\n') code.erase(0, 1);
    if (!code.empty() && code.back() == u'\n') code.pop_back();
    return newNode<MdCodeBlock>(decodeEntities(lang), decodeEntities(code), closed);
  }

  NodePtr htmlTable(const ParsedHtmlTag& tableTag, const U16& content, bool closed) {
    struct Slot {
      bool open = false;
      size_t start = 0;
      ParsedHtmlTag tag;
      NodeList children;
      bool caption = false;
    };
    Slot section, row, cell;
    NodeList tableChildren;
    auto mk = [&](const ParsedHtmlTag& t, U16 name, U16 text, NodeList children, bool block) {
      HtmlElementData d;
      d.tag = std::move(name);
      d.attributes = decoded(t.attributes);
      d.children = std::move(children);
      d.text = text;
      d.block = block;
      return newNode<MdCustomBlock>(u"torvane.html", text, std::move(d), true);
    };
    auto cellChildren = [&](U16View text) {
      U16 out;
      for (size_t i = 0; i < text.size();) {
        if (isWhite(text[i])) {
          size_t j = i;
          bool lf = false;
          while (j < text.size() && isWhite(text[j])) lf |= text[j++] == u'\n';
          if (lf)
            out += u' ';
          else
            out.append(text.substr(i, j - i));
          i = j;
        } else {
          out += text[i++];
        }
      }
      return trim(out);
    };
    auto closeCell = [&](size_t at) {
      if (!cell.open) return;
      cell.open = false;
      U16 text = content.substr(cell.start, at - cell.start);
      auto node = mk(cell.tag, cell.tag.name, text, NodeList{}, false);
      fill(node->data.children, cellChildren(text));
      if (cell.caption) {
        tableChildren.push_back(node);
        return;
      }
      if (!row.open) {
        row = Slot{};
        row.open = true;
        row.start = cell.start;
        row.tag.name = u"tr";
      }
      row.children.push_back(node);
    };
    auto closeRow = [&](size_t at) {
      closeCell(at);
      if (!row.open) return;
      row.open = false;
      if (row.children.empty()) return;
      auto node = mk(row.tag, u"tr", content.substr(row.start, at - row.start),
                     std::move(row.children), true);
      if (section.open)
        section.children.push_back(node);
      else
        tableChildren.push_back(node);
    };
    auto closeSection = [&](size_t at) {
      closeRow(at);
      if (!section.open) return;
      section.open = false;
      if (section.children.empty()) return;
      tableChildren.push_back(mk(section.tag, section.tag.name,
                                 content.substr(section.start, at - section.start),
                                 std::move(section.children), true));
    };
    size_t k = 0;
    while ((k = content.find(u'<', k)) != U16::npos) {
      auto t = htmlTagAt(content, k);
      if (!t) {
        ++k;
        continue;
      }
      const U16& n = t->name;
      if (n == u"thead" || n == u"tbody" || n == u"tfoot") {
        closeSection(k);
        if (!t->closing) section = Slot{true, t->end, *t, {}, false};
      } else if (n == u"tr") {
        closeRow(k);
        if (!t->closing) row = Slot{true, t->end, *t, {}, false};
      } else if (n == u"th" || n == u"td" || (n == u"caption" && !section.open && !row.open)) {
        closeCell(k);
        if (!t->closing) cell = Slot{true, t->end, *t, {}, n == u"caption"};
      }
      k = t->end;
    }
    closeSection(content.size());
    HtmlElementData d;
    d.tag = tableTag.name;
    d.attributes = decoded(tableTag.attributes);
    d.children = std::move(tableChildren);
    d.text = content;
    d.block = true;
    return newNode<MdCustomBlock>(u"torvane.html", content, std::move(d), closed);
  }
};

}  // namespace

MdDocument parseDocument(U16View text, const MarkdownDefinitions& definitions,
                         const MarkdownHtml& html) {
  gParseCount.fetch_add(1, std::memory_order_relaxed);
  TreeArenaScope arena;  // the tree sits together and frees in one go
  U16 storage;
  Lines lines = documentLineViews(text, storage);
  BlockParser p(definitions, html, nullptr);
  return MdDocument{p.blocks(lines)};
}

MdDocument parseWholeDocument(U16View text, const MarkdownHtml& html) {
  gParseCount.fetch_add(1, std::memory_order_relaxed);
  TreeArenaScope arena;  // the tree sits together and frees in one go
  U16 storage;
  Lines lines = documentLineViews(text, storage);
  DefinitionSink sink;
  BlockParser p(MarkdownDefinitions::empty(), html, &sink, true);
  NodeList blocks = p.blocks(lines);
  p.finish(MarkdownDefinitions::fromSink(std::move(sink)), blocks);
  return MdDocument{std::move(blocks)};
}

// ------------------------------------------------------------------ the tail parser

struct TailParser::State {
  // The segment's nodes, chunk after chunk: slots of the trees the next chunk replaced are
  // reused, and the finished tree sits together.
  OwnedArena arena;
  std::optional<BlockParser> parser;
  InlineMemo memo;
  enum class Mode { undecided, list, fence, table, paragraph, whole } mode = Mode::undecided;
  std::shared_ptr<MdDocument> doc;
  // A text that opens with a list: items before `settledEnd` are kept in the list node.
  ListMarkerScan first;
  int b = 3;
  size_t settledEnd = 0, settledItems = 0;
  size_t guard = 0;  // the settled part and the marker line after it end here
  // A text that opens with a code fence: the code of the lines before `scanned`.
  FenceInfo fence;
  int indent = 0;
  U16 language, code;
  size_t codeLines = 0, scanned = 0;
  bool closed = false;
  size_t restStart = 0;  // after the closing line
  // A text that opens with a table: its header, and the rows before `scanned` in the node.
  std::vector<MdAlign> aligns;
  MdTableRow header;
  size_t settledRows = 0;
  // The text's last line is one line of inline text, all items but the last settled: the last
  // item's own line (`growDepth` 0), or the line of the last item of a list nested `growDepth`
  // levels deep in it. While that line only grows, only its inline text is parsed again.
  // `growFrom` is where that text starts (npos: not so), `growEnd` the length of the text then;
  // `growClosed`: that line has ended, its line feed at `growLineEnd`.
  size_t growFrom = U16View::npos, growEnd = 0, growLineEnd = 0;
  int growDepth = 0;
  bool growClosed = false;
  ListMarkerScan growMarker;  // the last item's marker
  // The list tree handed out before `doc`, and how many of its items were settled then.
  std::shared_ptr<MdDocument> spare;
  size_t spareSettled = 0;
  // For an open code fence: how much of `code` the code of `doc` and of `spare` holds.
  size_t docCode = 0, spareCode = 0;
  Lines lines;  // the list's lines after the settled items, kept for its buffer
  // Blocks that can no longer change, ahead of the text being parsed: it starts at `base`, and
  // a change before `prefixGuard` takes them back. A block that settles in a call is moved here
  // with `advance` (where the rest starts) and `advanceGuard` (where its last deciding line ends).
  NodeList prefix;
  size_t base = 0, prefixGuard = 0;
  size_t advance = 0, advanceGuard = 0;
  // The first line end of the last text parsed from `lineBase` (npos: none in its `lineScanned`
  // code units), so that a long first line is not scanned again with every chunk.
  size_t lineBase = U16View::npos, lineEnd = U16View::npos, lineScanned = 0;
  // The first `plainScanned` code units of that text hold no carriage return or NUL.
  size_t plainScanned = 0;
  // A text of several lines that is one paragraph: its inline text so far (trailing blanks
  // included), made of the text's first `paraSource` code units; `paraLineOpen`: a line has
  // begun whose first character is still to come.
  U16 para;
  size_t paraSource = 0;
  bool paraLineOpen = false;

  // The memo's nodes for the growing line, kept by the last item of `doc` in place of a copy
  // (`lentTo` its children, null: none): they go back before the memo parses again.
  const NodeList* lentFrom = nullptr;
  NodeList* lentTo = nullptr;
  NodeList scratch;
  // Answers the children that took the memo's list back, in a tree nobody else holds (null: the
  // memo took a copy).
  NodeList* giveBack();
  // The settled blocks and those of `rest` put together, for each call: the rest's own tree
  // stays the parser's, to be updated in place once nobody holds this one.
  [[gnu::noinline]] std::shared_ptr<const MdDocument> withPrefix(const MdDocument& rest) const {
    NodeList blocks;
    blocks.reserve(prefix.size() + rest.blocks.size());
    blocks.insert(blocks.end(), prefix.begin(), prefix.end());
    blocks.insert(blocks.end(), rest.blocks.begin(), rest.blocks.end());
    return newNode<const MdDocument>(MdDocument{std::move(blocks)});
  }
  // Whether nobody held `doc` when this call took it up: a view that keeps the trees it is
  // handed holds the next one too, and a list lent to it would only come back as a copy.
  bool docFree = false;
  // The item takes `inlines`, the memo's last answer, when nothing else is parsed in the call.
  [[gnu::always_inline]] void keep(const NodeList& inlines, NodeList& children) {
    if (docFree && memo.exchange(inlines, children)) {
      lentFrom = &inlines;
      lentTo = &children;
    } else {
      children = inlines;
    }
  }
  // Where the growing line's text from `stopFrom` first holds what may end a line or a cell,
  // found by this call for the text from `stopBase` (npos: not looked at).
  size_t stopBase = U16View::npos, stopFrom = 0, stopAt = 0;

  static bool owned(const std::shared_ptr<MdDocument>& d) {
    return d && d.use_count() == 1 && !d->blocks.empty() && d->blocks[0].use_count() == 1;
  }
  std::vector<MdListItem>& itemsOf(const MdDocument& d) const {
    auto& node = const_cast<MdNode&>(*d.blocks[0]);
    return first.ordered ? static_cast<MdOrderedList&>(node).items
                         : static_cast<MdUnorderedList&>(node).items;
  }
  std::vector<MdListItem>* listItems(size_t keep);
  [[gnu::cold, gnu::noinline]] std::vector<MdListItem>* newList(size_t keep);
  // `last`: nothing else is parsed in the call.
  std::vector<MdListItem>* setLast(const NodeList& inlines, bool last = false);
};

TailParser::TailParser() : s_(std::make_unique<State>()) {}
TailParser::~TailParser() = default;

void TailParser::restart() {
  if (s_->lentFrom) s_->giveBack();
  // The parser, its buffers, the inline parses and their arena stay.
  OwnedArena arena = std::move(s_->arena);
  std::optional<BlockParser> parser = std::move(s_->parser);
  InlineMemo memo = std::move(s_->memo);
  NodeList prefix = std::move(s_->prefix);
  size_t base = s_->base, prefixGuard = s_->prefixGuard;
  size_t lineBase = s_->lineBase, lineEnd = s_->lineEnd, lineScanned = s_->lineScanned;
  *s_ = State{};
  s_->lineBase = lineBase;
  s_->lineEnd = lineEnd;
  s_->lineScanned = lineScanned;
  s_->arena = std::move(arena);
  s_->parser = std::move(parser);
  s_->memo = std::move(memo);
  s_->prefix = std::move(prefix);
  s_->base = base;
  s_->prefixGuard = prefixGuard;
}

TailParser::Settled TailParser::settled() const {
  const State& s = *s_;
  if (s.mode != State::Mode::list) return {s.base, s.prefixGuard};
  return {s.base + s.settledEnd, std::max(s.prefixGuard, s.base + s.guard)};
}

void TailParser::reset() {
  restart();
  // Its storage is the old arena's, which would otherwise live on with it.
  s_->prefix = NodeList();
  s_->base = s_->prefixGuard = 0;
  s_->lineBase = U16View::npos;
  // The caller may bring other definitions, or a new set recording their keys.
  s_->memo.clear();
  s_->arena.reset();
}

namespace {
NodeList restBlocks(BlockParser& p, const Lines& L, size_t from) {
  if (from >= L.size()) return {};
  p.setDepth(0);
  return p.blocks(Lines(L.begin() + static_cast<long>(from), L.end()));
}

// Where `line`, a view into `text`, starts when a line feed follows it (npos otherwise, or when
// the line is a copy).
size_t completeLineAt(U16View text, U16View line) {
  auto at = [](const char16_t* p) { return reinterpret_cast<std::uintptr_t>(p); };
  if (at(line.data()) < at(text.data()) ||
      at(line.data() + line.size()) >= at(text.data() + text.size()))
    return U16View::npos;
  return static_cast<size_t>(line.data() - text.data());
}

// Where `s` first holds what may end a line or a cell: a line feed, a carriage return, a NUL
// or a cell bar (npos: nowhere). Other control characters count too: the caller then takes
// its general path, which is always right.
size_t lineOrCellStop(U16View s) {
  const char16_t* p = s.data();
  size_t n = s.size(), i = 0;
#if defined(__SSE2__)
  const __m128i control = _mm_set1_epi16(0x0D), bar = _mm_set1_epi16(u'|');
  auto stops = [&](size_t at) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(v, control), _mm_setzero_si128());
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi16(v, bar))));
  };
  for (; i + 8 <= n; i += 8)
    if (unsigned mask = stops(i)) return i + static_cast<size_t>(std::countr_zero(mask)) / 2;
  // The last few units: the eight that end the text, those before them already looked at.
  if (i < n && n >= 8) {
    unsigned mask = stops(n - 8) >> (2 * (i - (n - 8)));
    return mask ? i + static_cast<size_t>(std::countr_zero(mask)) / 2 : U16View::npos;
  }
#endif
  for (; i < n; ++i)
    if (p[i] <= 0x0D || p[i] == u'|') return i;
  return U16View::npos;
}

bool mayEndLineOrCell(U16View s) {
  return lineOrCellStop(s) != U16View::npos;
}

// Whether `a` is followed by `b` somewhere in `s`.
bool holdsPair(U16View s, char16_t a, char16_t b) {
  for (size_t i = findUnit(s, a); i != U16View::npos && i + 1 < s.size(); i = findUnit(s, a, i + 1))
    if (s[i + 1] == b) return true;
  return false;
}

// `to` takes the nodes of `from`, leaving those it already holds in place alone: a line that
// grew, or the same item in the tree before, keeps most of its inline nodes, and each share
// taken or given back is an atomic operation.
void assignNodes(NodeList& to, const NodeList& from) {
  if (to.size() > from.size()) to.resize(from.size());
  size_t n = to.size();
  for (size_t k = 0; k < n; ++k)
    if (to[k] != from[k]) to[k] = from[k];
  to.insert(to.end(), from.begin() + static_cast<long>(n), from.end());
}

const std::vector<MdListItem>* listItemsOf(const MdNode& node) {
  if (node.kind == MdKind::unorderedList) return &static_cast<const MdUnorderedList&>(node).items;
  if (node.kind == MdKind::orderedList) return &static_cast<const MdOrderedList&>(node).items;
  return nullptr;
}

// How many lists deep, going down the last child of each last item, an item's children are
// `inlines` (0: not within 8 levels).
int depthOfLastItem(const NodeList& children, const NodeList& inlines) {
  const NodeList* c = &children;
  for (int depth = 1; depth <= 8 && !c->empty(); ++depth) {
    auto* items = listItemsOf(*c->back());
    if (!items || items->empty()) return 0;
    c = &items->back().children;
    if (*c == inlines) return depth;
  }
  return 0;
}

// `children` with the item found so replaced by one holding `inlines`; the lists on the way are
// new nodes, as the old ones may be held.
NodeList withLastItem(const NodeList& children, int depth, const NodeList& inlines) {
  NodeList out = children;
  const MdNode& list = *out.back();
  std::vector<MdListItem> items = *listItemsOf(list);
  if (depth == 1)
    assignNodes(items.back().children, inlines);
  else
    items.back().children = withLastItem(items.back().children, depth - 1, inlines);
  if (list.kind == MdKind::unorderedList)
    out.back() = newNode<MdUnorderedList>(std::move(items));
  else
    out.back() =
        newNode<MdOrderedList>(static_cast<const MdOrderedList&>(list).start, std::move(items));
  return out;
}

void appendLine(U16& code, U16View line) {
  size_t at = code.size();
  code.append(line);
  // The document's lines have NUL replaced.
  for (size_t k = at; k < code.size(); ++k)
    if (code[k] == 0) code[k] = 0xFFFD;
}
}  // namespace

std::shared_ptr<const MdDocument> TailParser::parse(U16View text, size_t unchanged,
                                                    const MarkdownDefinitions& defs,
                                                    const MarkdownHtml& html) {
  State& s = *s_;
  ArenaUse arena(s.arena.get());
  // The last item of the list that was the last call's tree, nobody else holding it.
  NodeList* lastItem = s.lentFrom ? s.giveBack() : nullptr;
  s.stopBase = U16View::npos;
  // Most chunks of a list only lengthen the last item's line by text that starts no line, cell
  // or block: its inline text is parsed again and nothing else is looked at. The conditions are
  // those under which parseRest would take the same path.
  if (s.mode == State::Mode::list && s.growFrom != U16View::npos && !s.growClosed && s.doc &&
      unchanged >= s.prefixGuard && unchanged > s.base && s.lineBase == s.base &&
      text.size() > s.base) {
    // Views cut without the range checks of substr, which the conditions make.
    U16View rest(text.data() + s.base, text.size() - s.base);
    size_t u = unchanged - s.base, from = std::min(u, s.growEnd);
    size_t stop = 0;
    if (s.lineEnd != U16View::npos && s.lineEnd < u && u >= s.guard && rest.size() > s.growFrom &&
        from > s.growFrom && from <= rest.size() &&
        (stop = lineOrCellStop(U16View(rest.data() + from, rest.size() - from))) == U16View::npos) {
      s.plainScanned = std::min(s.plainScanned, u);
      s.lineScanned = rest.size();
      gParseCount.fetch_add(1, std::memory_order_relaxed);
      const NodeList& inlines =
          s.memo.parse(U16View(rest.data() + s.growFrom, rest.size() - s.growFrom), defs, html);
      // The item lent the memo's list is the one growing, its list and tree as they were.
      if (lastItem && s.growDepth == 0) {
        assert(s.doc->blocks.size() == 1 && s.itemsOf(*s.doc).size() == s.settledItems + 1 &&
               lastItem == &s.itemsOf(*s.doc).back().children);
        s.keep(inlines, *lastItem);
      } else {
        s.setLast(inlines, true);
      }
      s.growEnd = rest.size();
      if (s.prefix.empty()) return s.doc;
      return s.withPrefix(*s.doc);
    }
    // parseRest looks at the same text from the same place.
    if (stop != 0) {
      s.stopBase = s.base;
      s.stopFrom = from;
      s.stopAt = stop;
    }
  }
  if (unchanged < s.prefixGuard) {
    restart();
    s.prefix.clear();
    s.base = s.prefixGuard = 0;
  }
  while (true) {
    auto d =
        parseRest(text.substr(s.base), unchanged > s.base ? unchanged - s.base : 0, defs, html);
    if (d) {
      if (s.prefix.empty()) return d;
      return s.withPrefix(*d);
    }
    // A block settled: the rest is parsed on its own from where it starts.
    s.prefixGuard = s.base + s.advanceGuard;
    s.base += s.advance;
    restart();
    unchanged = s.base;
  }
}

NodeList* TailParser::State::giveBack() {
  NodeList* to = std::exchange(lentTo, nullptr);
  const NodeList* from = std::exchange(lentFrom, nullptr);
  docFree = owned(doc);
  if (docFree) {
    // Nobody else sees the tree: the list goes back as it came.
    memo.exchange(*from, *to);
    return to;
  }
  // The tree is held and stays as it is: the memo takes an equal list.
  memo.exchange(*from, scratch);
  assignNodes(scratch, *to);
  memo.exchange(*from, scratch);
  return nullptr;
}

// The list node keeps the settled items; it is changed in place while nobody else holds it.
// A view holds the tree it shows until the next one replaces it: the tree handed out before
// that one is free again by then, and catches up by the items settled since.
std::vector<MdListItem>* TailParser::State::listItems(size_t keep) {
  docFree = owned(doc);
  if (docFree) {
    auto* items = &itemsOf(*doc);
    items->resize(keep);
    // Most chunks leave the list alone after it.
    if (doc->blocks.size() != 1) doc->blocks.resize(1);
    return items;
  }
  if (doc && owned(spare)) {
    auto& items = itemsOf(*spare);
    const auto& current = itemsOf(*doc);
    size_t valid = std::min({spareSettled, keep, items.size()});
    size_t settled = std::max(valid, std::min(keep, settledItems));
    // Items settled since are taken over in place; the one being written (only asked for by
    // the caller that then sets its content) keeps its buffers.
    items.resize(keep);
    for (size_t k = valid; k < settled; ++k) {
      assignNodes(items[k].children, current[k].children);
      items[k].number = current[k].number;
    }
    for (size_t k = settled; k < keep; ++k) items[k].number = current[k].number;
    if (spare->blocks.size() != 1) spare->blocks.resize(1);
    std::swap(doc, spare);
    spareSettled = settledItems;
    return &items;
  }
  return newList(keep);
}

std::vector<MdListItem>* TailParser::State::newList(size_t keep) {
  std::vector<MdListItem> kept;
  // The list grows item by item from here: room for a few is made at once.
  kept.reserve(std::max<size_t>(keep, 8));
  if (doc && !doc->blocks.empty()) {
    const auto& old = itemsOf(*doc);
    kept.assign(old.begin(), old.begin() + static_cast<long>(keep));
  }
  std::vector<MdListItem>* items = nullptr;
  NodePtr node;
  if (first.ordered) {
    auto list = newNode<MdOrderedList>(first.start, std::move(kept));
    items = &list->items;
    node = std::move(list);
  } else {
    auto list = newNode<MdUnorderedList>(std::move(kept));
    items = &list->items;
    node = std::move(list);
  }
  if (doc) {
    spare = std::move(doc);
    spareSettled = settledItems;
  }
  doc = newNode<MdDocument>(MdDocument{NodeList{std::move(node)}});
  return items;
}

// The last item takes `inlines` for the line being written, through the nested lists on the
// way to it; its own list storage is reused where it can be.
std::vector<MdListItem>* TailParser::State::setLast(const NodeList& inlines, bool last) {
  if (growDepth == 0) {
    std::vector<MdListItem>* items = listItems(settledItems + 1);
    if (last)
      keep(inlines, items->back().children);
    else
      items->back().children = inlines;
    return items;
  }
  // The growing item, with an empty one after it while the next marker has no text yet.
  NodeList children = withLastItem(itemsOf(*doc)[settledItems].children, growDepth, inlines);
  std::vector<MdListItem>* items = listItems(settledItems + 1);
  items->back().children = std::move(children);
  return items;
}

std::shared_ptr<const MdDocument> TailParser::parseRest(U16View text, size_t unchanged,
                                                        const MarkdownDefinitions& defs,
                                                        const MarkdownHtml& html) {
  State& s = *s_;
  using Mode = State::Mode;
  auto parser = [&]() -> BlockParser& {
    if (!s.parser) s.parser.emplace(defs, html, nullptr);
    s.parser->rebind(defs, html, &s.memo);
    return *s.parser;
  };
  // `node` has ended for good: it joins the settled blocks, and the caller goes on with the text
  // from `at`. The lines that decided so end at `guard`.
  auto settle = [&](NodePtr node, size_t at, size_t guard) -> std::shared_ptr<const MdDocument> {
    s.prefix.push_back(std::move(node));
    s.advance = at;
    s.advanceGuard = guard;
    gParseCount.fetch_sub(1, std::memory_order_relaxed);
    return nullptr;
  };
  // The whole text as parseDocument parses it, with the inline parses of earlier calls at hand.
  auto whole = [&] {
    gParseCount.fetch_add(1, std::memory_order_relaxed);
    BlockParser& p = parser();
    U16 storage;
    Lines lines = documentLineViews(text, storage);
    return newNode<const MdDocument>(MdDocument{p.blocks(lines)});
  };
  size_t firstEnd;
  size_t plainFrom = s.lineBase == s.base ? std::min(s.plainScanned, unchanged) : 0;
  s.plainScanned = plainFrom;
  if (s.lineBase == s.base && s.lineEnd != U16View::npos && s.lineEnd < unchanged)
    firstEnd = s.lineEnd;
  else if (s.lineBase == s.base && s.lineEnd == U16View::npos && s.lineScanned <= unchanged)
    firstEnd = findUnit(text, u'\n', s.lineScanned);
  else
    firstEnd = findUnit(text, u'\n');
  s.lineBase = s.base;
  s.lineEnd = firstEnd;
  s.lineScanned = text.size();
  // One line only: nothing is kept, since its end can still change what it opens.
  if (firstEnd == U16View::npos) {
    if (s.mode != Mode::undecided) restart();
    // A line that starts no block, cell or definition is a paragraph of its inline text.
    U16View t = trimLeftView(text);
    bool plain = !holdsEither(text.substr(plainFrom), u'\r', 0);
    s.plainScanned = plain ? text.size() : 0;
    if (startsNoBlock(t) && plain) {
      gParseCount.fetch_add(1, std::memory_order_relaxed);
      while (!t.empty() && isBlankChar(t.back())) t.remove_suffix(1);
      NodeList blocks{newNode<MdParagraph>(s.memo.parse(t, defs, html))};
      return newNode<const MdDocument>(MdDocument{std::move(blocks)});
    }
    return whole();
  }
  if (unchanged <= firstEnd || (s.mode == Mode::list && unchanged < s.guard) ||
      ((s.mode == Mode::fence || s.mode == Mode::table) && unchanged < s.scanned))
    restart();
  U16View line0 = text.substr(0, firstEnd);
  auto rowOf = [&](U16View line) {
    std::vector<U16View> cells;
    pipeCells(line, cells);
    MdTableRow row;
    row.cells.resize(cells.size());
    for (size_t k = 0; k < cells.size(); ++k)
      row.cells[k].children = s.memo.parse(trimView(cells[k]), defs, html);
    return row;
  };
  if (s.mode == Mode::undecided) {
    // Once per text.
    auto decide = [&]() __attribute__((noinline, cold))
                      ->std::optional<std::shared_ptr<const MdDocument>> {
      auto m = scanListMarker(line0);
      U16View lead = trimLeftView(line0);
      if (!lead.empty() && lead[0] == u'|') {
        // A table needs its separator line complete.
        size_t secondEnd = text.find(u'\n', firstEnd + 1);
        if (secondEnd == U16View::npos) return whole();
        std::vector<U16View> cells;
        U16 storage;
        Lines two = documentLineViews(text.substr(0, secondEnd), storage);
        if (two.size() == 2 && isSeparatorCells(two[1], cells)) {
          s.mode = Mode::table;
          s.aligns = alignsOf(cells);
          s.header = rowOf(two[0]);
          s.scanned = secondEnd + 1;
        } else {
          s.mode = Mode::whole;
        }
      } else if (m && !isHr(line0) && line0.find(u'|') == U16View::npos) {
        s.mode = Mode::list;
        s.first = *m;
        s.b = std::max(m->indent, 3);
      } else if (startsNoBlock(line0) && findUnit(line0, u'|') == U16View::npos &&
                 !holdsEither(line0, u'\r', 0)) {
        // Only a pipe in the first line lets a table start there.
        s.mode = Mode::paragraph;
      } else if (auto f = fenceOpen(trimLeftView(line0))) {
        s.mode = Mode::fence;
        s.fence = *f;
        s.indent = indentColumns(line0);
        U16 info;
        appendLine(info, f->info);
        s.language = decodeInlineValue(info);
        s.scanned = firstEnd + 1;
      } else {
        s.mode = Mode::whole;
        // A complete heading or rule line is that block whatever follows.
        if ((isHr(line0) || (!lead.empty() && lead[0] == u'#' && isHeading(lead))) &&
            !holdsEither(line0, u'\r', 0)) {
          BlockParser& p = parser();
          p.setDepth(0);
          Lines one{line0};
          NodeList n = p.blocks(one);
          if (n.size() == 1) return settle(std::move(n[0]), firstEnd + 1, firstEnd + 1);
        }
      }
      return std::nullopt;
    };
    if (auto d = decide()) return *d;
  }
  // A paragraph's lines are joined once each: only the text added since is taken in.
  if (s.mode == Mode::paragraph) {
    auto paragraph = [&]() __attribute__((noinline))
                         ->std::optional<std::shared_ptr<const MdDocument>> {
      if (unchanged < s.paraSource) {
        s.para.clear();
        s.paraSource = 0;
        s.paraLineOpen = false;
      }
      size_t p = s.paraSource;
      if (p == 0) p = static_cast<size_t>(trimLeftView(line0).data() - text.data());
      bool one = true;
      while (one && p < text.size()) {
        if (s.paraLineOpen) {
          while (p < text.size() && isBlankChar(text[p])) ++p;
          if (p == text.size()) break;
          // A blank line, or a line that may start a block or a setext underline, ends it.
          char16_t c = text[p];
          one = !isWhite(c) && c != 0 && startsNoBlock(text.substr(p, 1));
          if (!one) break;
          s.para += u'\n';
          s.paraLineOpen = false;
        }
        size_t e = findEither(text, p, u'\n', 0);
        U16View piece = text.substr(p, e == U16View::npos ? U16View::npos : e - p);
        if ((e != U16View::npos && text[e] == 0) || findUnit(piece, u'\r') != U16View::npos) {
          one = false;
          break;
        }
        s.para.append(piece);
        p = e == U16View::npos ? text.size() : e + 1;
        s.paraLineOpen = e != U16View::npos;
      }
      if (one) {
        s.paraSource = p;
        gParseCount.fetch_add(1, std::memory_order_relaxed);
        U16View t(s.para);
        while (!t.empty() && isBlankChar(t.back())) t.remove_suffix(1);
        NodeList blocks{newNode<MdParagraph>(s.memo.parse(t, defs, html))};
        return newNode<const MdDocument>(MdDocument{std::move(blocks)});
      }
      s.mode = Mode::whole;
      s.para = U16();
      return std::nullopt;
    };
    if (auto d = paragraph()) return *d;
  }
  if (s.mode == Mode::whole) return whole();
  gParseCount.fetch_add(1, std::memory_order_relaxed);

  if (s.mode == Mode::table) {
    return [&]() __attribute__((noinline))->std::shared_ptr<const MdDocument> {
      // Complete row lines are parsed once; the row being written and what follows the table
      // are parsed again.
      U16 storage;
      Lines L = documentLineViews(text.substr(s.scanned), storage);
      // As for a list: the settled rows stay in a tree nobody else holds, and the one handed out
      // before a view's is brought up to date by the rows settled since.
      auto owned = [](const std::shared_ptr<MdDocument>& d) {
        return d && d.use_count() == 1 && !d->blocks.empty() && d->blocks[0].use_count() == 1;
      };
      auto rowsOf = [](const MdDocument& d) -> std::vector<MdTableRow>& {
        return static_cast<MdTable&>(const_cast<MdNode&>(*d.blocks[0])).rows;
      };
      std::vector<MdTableRow>* rows = nullptr;
      if (owned(s.doc)) {
        rows = &rowsOf(*s.doc);
        rows->resize(s.settledRows);
        s.doc->blocks.resize(1);
      } else if (s.doc && owned(s.spare)) {
        rows = &rowsOf(*s.spare);
        const auto& current = rowsOf(*s.doc);
        size_t valid = std::min({s.spareSettled, s.settledRows, rows->size()});
        rows->resize(valid);
        rows->insert(rows->end(), current.begin() + static_cast<long>(valid),
                     current.begin() + static_cast<long>(s.settledRows));
        s.spare->blocks.resize(1);
        std::swap(s.doc, s.spare);
        s.spareSettled = s.settledRows;
      } else {
        std::vector<MdTableRow> kept;
        if (s.doc && !s.doc->blocks.empty()) {
          auto& old = rowsOf(*s.doc);
          kept.assign(old.begin(), old.begin() + static_cast<long>(s.settledRows));
        }
        auto table = newNode<MdTable>(s.aligns, s.header, std::move(kept));
        rows = &table->rows;
        if (s.doc) {
          s.spare = std::move(s.doc);
          s.spareSettled = s.settledRows;
        }
        s.doc = newNode<MdDocument>(MdDocument{NodeList{std::move(table)}});
      }
      bool settling = true;
      size_t k = 0, advance = 0;
      for (; k < L.size() && !isBlank(L[k]) && L[k].find(u'|') != U16View::npos; ++k) {
        rows->push_back(rowOf(L[k]));
        if (settling && k + 1 < L.size()) {
          ++s.settledRows;
          advance += L[k].size() + 1;
        } else {
          settling = false;
        }
      }
      // A complete line that holds no cell ends the table for good.
      if (k < L.size()) {
        size_t at = completeLineAt(text.substr(s.scanned), L[k]);
        if (at != U16View::npos)
          return settle(s.doc->blocks[0], s.scanned + at, s.scanned + at + L[k].size() + 1);
      }
      for (auto& n : restBlocks(parser(), L, k)) s.doc->blocks.push_back(std::move(n));
      s.scanned += advance;
      return s.doc;
    }
    ();
  }

  if (s.mode == Mode::fence) {
    return [&]() __attribute__((noinline))->std::shared_ptr<const MdDocument> {
      int limit = std::max(s.indent, 3);
      auto closes = [&](U16View l) {
        return indentColumns(l) <= limit && isFenceClose(l, s.fence);
      };
      auto addCode = [&](U16& code, size_t& count, U16View l) {
        if (count++ > 0) code += u'\n';
        if (auto v = stripIndentView(l, s.indent))
          appendLine(code, *v);
        else
          appendLine(code, stripIndent(l, s.indent));
      };
      for (size_t e; !s.closed && (e = findUnit(text, u'\n', s.scanned)) != U16View::npos;
           s.scanned = e + 1) {
        U16View l = text.substr(s.scanned, e - s.scanned);
        if (closes(l)) {
          s.closed = true;
          s.restStart = e + 1;
        } else {
          addCode(s.code, s.codeLines, l);
        }
      }
      NodeList blocks;
      if (s.closed) {
        // The closing line is complete: the block is final.
        auto node = newNode<MdCodeBlock>(s.language, std::move(s.code), true);
        return settle(std::move(node), s.restStart, s.restStart);
      } else {
        // The line being written; an empty one after the last line feed is no line.
        U16View last = text.substr(s.scanned);
        if (!last.empty() && closes(last)) {
          blocks.push_back(newNode<MdCodeBlock>(s.language, s.code, true));
        } else {
          size_t count = s.codeLines;
          // An open block's code only grows: a tree nobody else holds (the last one, or the one
          // before it once a view has let go of it) takes the code added since it was built.
          auto openCode = [](const std::shared_ptr<MdDocument>& d) {
            return d && d.use_count() == 1 && d->blocks.size() == 1 &&
                   d->blocks[0].use_count() == 1 && d->blocks[0]->kind == MdKind::codeBlock &&
                   !static_cast<const MdCodeBlock&>(*d->blocks[0]).closed;
          };
          bool spare = !openCode(s.doc) && openCode(s.spare);
          if (openCode(s.doc) || spare) {
            if (spare) {
              std::swap(s.doc, s.spare);
              std::swap(s.docCode, s.spareCode);
            }
            U16& code =
                const_cast<MdCodeBlock&>(static_cast<const MdCodeBlock&>(*s.doc->blocks[0])).code;
            code.resize(s.docCode);
            code.append(s.code, s.docCode);
            if (!last.empty()) addCode(code, count, last);
            s.docCode = s.code.size();
            return s.doc;
          }
          U16 code = s.code;
          if (!last.empty()) addCode(code, count, last);
          blocks.push_back(newNode<MdCodeBlock>(s.language, std::move(code), false));
        }
      }
      if (s.doc) {
        s.spare = std::move(s.doc);
        s.spareCode = s.docCode;
      }
      s.doc = newNode<MdDocument>(MdDocument{std::move(blocks)});
      s.docCode = s.code.size();
      return s.doc;
    }
    ();
  }

  bool ordered = s.first.ordered;
  auto listItems = [&](size_t keep) { return s.listItems(keep); };
  auto setLast = [&](const NodeList& inlines, bool last = false) {
    return s.setLast(inlines, last);
  };
  // What changed may start before the end of the last text (a provisional ending shown for the
  // moment): past the line's first character (or, once it has ended, past its line feed) it does
  // not matter.
  size_t from = std::min(unchanged, s.growEnd);
  if (s.growFrom != U16View::npos && s.doc && text.size() > s.growFrom &&
      (s.growClosed ? from > s.growLineEnd : from > s.growFrom)) {
    U16View more = text.substr(from);
    // The quick path in parse may have looked already.
    assert(s.stopBase != s.base || s.stopFrom == from);
    size_t stop = s.growClosed ? 0 : s.stopBase == s.base ? s.stopAt : lineOrCellStop(more);
    // The line grew by text that starts no line, cell or block: its marker and first character
    // stay, so only its inline text changes.
    if (stop == U16View::npos) {
      setLast(s.memo.parse(text.substr(s.growFrom), defs, html));
      s.growEnd = text.size();
      return s.doc;
    }
    // A one-line item followed by a line that starts a list in it with one line of inline text:
    // the item is that text's paragraph, unwrapped, and the list.
    auto nestedItem = [&](size_t lineEnd, U16View line) -> bool {
      size_t lead = static_cast<size_t>(s.growMarker.contentColumn);
      if (line.find_first_not_of(u' ') != lead) return false;
      auto mk = scanListMarker(line.substr(lead));
      if (!mk || mk->empty || (mk->ordered && mk->start != 1)) return false;
      U16View inner = line.substr(lead);
      size_t k = mk->ordered ? mk->textStart : inner.find_first_not_of(u" \t-*_", mk->textStart);
      U16View itemText = mk->textIn(inner);
      if (k == U16View::npos || !BlockParser::simpleItemLine(itemText)) return false;
      U16View simple = trimLeftView(itemText);
      U16View para = text.substr(s.growFrom, lineEnd - s.growFrom);
      while (!para.empty() && isBlankChar(para.back())) para.remove_suffix(1);
      if (simple.empty() || para.empty()) return false;
      NodeList children = s.memo.parse(para, defs, html);
      std::vector<MdListItem> nested{
          {s.memo.parse(simple, defs, html),
           mk->ordered ? std::optional<long long>(mk->start) : std::nullopt}};
      if (mk->ordered)
        children.push_back(newNode<MdOrderedList>(mk->start, std::move(nested)));
      else
        children.push_back(newNode<MdUnorderedList>(std::move(nested)));
      listItems(s.settledItems + 1)->back().children = std::move(children);
      s.growFrom = static_cast<size_t>(simple.data() - text.data());
      s.growEnd = text.size();
      s.growDepth = 1;
      s.growClosed = false;
      return true;
    };
    // The line has ended. Nothing follows yet, or a marker line of the same list with text after
    // the marker: as the item walk would, the item is settled by it and the new item is one line
    // of inline text. Anything else takes the walk.
    auto nextSimpleItem = [&]() -> bool {
      size_t lineEnd = s.growLineEnd;
      if (!s.growClosed) {
        if (more[stop] != u'\n') return false;
        lineEnd = from + stop;
      }
      size_t lineStart = lineEnd + 1;
      U16View line = text.substr(lineStart);
      if (mayEndLineOrCell(line)) return false;
      auto ended = [&] {
        return setLast(s.memo.parse(text.substr(s.growFrom, lineEnd - s.growFrom), defs, html));
      };
      if (line.empty()) {
        setLast(s.memo.parse(text.substr(s.growFrom, lineEnd - s.growFrom), defs, html), true);
        s.growClosed = true;
        s.growLineEnd = lineEnd;
        s.growEnd = text.size();
        return true;
      }
      const ListMarkerScan& last = s.growMarker;
      int ind = indentColumns(line);
      if (ind == last.contentColumn && s.growDepth == 0) return nestedItem(lineEnd, line);
      if (ind >= last.contentColumn || ind > s.b || (ordered && ind >= last.indent + 2))
        return false;
      // A marker still being written settles nothing, and the next chunk looks at its line
      // again: digits alone continue the item's paragraph, a marker of this list with no text
      // yet is an empty item after it.
      auto markerSoFar = [&] {
        s.growClosed = true;
        s.growLineEnd = lineEnd;
        s.growEnd = text.size();
        return true;
      };
      if (line.size() <= 9 && std::all_of(line.begin(), line.end(), isAsciiDigit)) {
        setLast(s.memo.parse(text.substr(s.growFrom), defs, html));
        return markerSoFar();
      }
      auto mk = scanListMarker(line);
      if (!mk || mk->ordered != ordered || mk->marker != s.first.marker || mk->indent > s.b)
        return false;
      if (mk->empty) {
        ended()->push_back(
            MdListItem{{}, ordered ? std::optional<long long>(mk->start) : std::nullopt});
        return markerSoFar();
      }
      // No rule line either: one holds only the characters skipped here.
      size_t k = mk->textStart;
      if (!ordered) {
        while (k < line.size() && (line[k] == u' ' || line[k] == u'\t' || line[k] == u'-' ||
                                   line[k] == u'*' || line[k] == u'_'))
          ++k;
        if (k == line.size()) return false;
      }
      // The line holds no cell bar (see above).
      U16View itemText = mk->textIn(line);
      if (!BlockParser::simpleItemStart(itemText)) return false;
      U16View simple = trimLeftView(itemText);
      // An item with a line opening display math is never settled.
      if (simple.empty() ||
          (s.growDepth > 0 &&
           holdsPair(text.substr(s.settledEnd, lineEnd - s.settledEnd), u'\\', u'[')))
        return false;

      std::vector<MdListItem>* items = ended();
      ++s.settledItems;
      s.guard = lineStart + k + 1;
      s.settledEnd = lineStart;
      const NodeList& inlines = s.memo.parse(simple, defs, html);
      items->push_back(
          MdListItem{{}, ordered ? std::optional<long long>(mk->start) : std::nullopt});
      s.keep(inlines, items->back().children);
      s.growFrom = static_cast<size_t>(simple.data() - text.data());
      s.growEnd = text.size();
      s.growDepth = 0;
      s.growClosed = false;
      s.growMarker = *mk;
      return true;
    };
    if (nextSimpleItem()) return s.doc;
  }
  s.growFrom = U16View::npos;

  // Whether the text's last line is a nested item of one line of inline text, the last item of
  // the lists at the end of `children`.
  auto findNestedLine = [&](const NodeList& children, const ListMarkerScan& marker) {
    size_t nl = text.rfind(u'\n');
    if (nl == U16View::npos || children.empty() || !listItemsOf(*children.back())) return;
    U16View line = text.substr(nl + 1);
    size_t lead = 0;
    while (lead < line.size() && line[lead] == u' ') ++lead;
    auto mk = scanListMarker(line.substr(lead));
    if (!mk || mk->empty || mk->indent != 0) return;
    U16View itemText = mk->textIn(line.substr(lead));
    if (!BlockParser::simpleItemLine(itemText) || mayEndLineOrCell(itemText)) return;
    U16View inlineText = trimLeftView(itemText);
    int depth = depthOfLastItem(children, s.memo.parse(inlineText, defs, html));
    if (depth == 0) return;
    s.growFrom = static_cast<size_t>(inlineText.data() - text.data());
    s.growEnd = text.size();
    s.growDepth = depth;
    s.growClosed = false;
    s.growMarker = marker;
  };

  // A list, item by item: only the items after the settled ones are parsed again.
  // Only when the quick paths above do not apply: kept out of their way.
  auto walk = [&]() __attribute__((noinline, cold))->std::shared_ptr<const MdDocument> {
    U16View rest = text.substr(s.settledEnd);
    U16 storage;
    Lines& L = s.lines;
    documentLineViewsInto(rest, storage, L);
    ListMarkerScan m = s.first;
    if (s.settledItems > 0) {
      auto mk = scanListMarker(L[0]);
      if (!mk) {
        restart();
        gParseCount.fetch_sub(1, std::memory_order_relaxed);
        return parseRest(text, 0, defs, html);
      }
      m = *mk;
    }
    // The quick paths above need no block parser.
    BlockParser& p = parser();
    p.setDepth(1);
    std::vector<MdListItem>* items = listItems(s.settledItems);
    bool settling = true;
    size_t i = 0, offset = 0, guard = s.guard, lineOffset = 0, counted = 0;
    auto offsetOf = [&](size_t line) {
      for (; counted < line; ++counted) lineOffset += L[counted].size() + 1;
      return lineOffset;
    };
    while (true) {
      size_t j = 0;
      U16View firstText = m.textIn(L[i]);
      // Display math opened on the marker line looks ahead for its end: never settled.
      bool openMath = startsWith(firstText, u"\\[") && !contains(firstText, u"\\]");
      U16View simple;
      items->push_back(p.topLevelItem(L, i, m, s.b, ordered, j, simple));
      size_t end = j;
      // So does a later line of the item that opens display math: once its end arrives, that line
      // ends the item instead.
      for (size_t k = i + 1; k < end && !openMath; ++k)
        openMath = startsWith(trimLeftView(L[k]), u"\\[");
      auto mk = BlockParser::nextItem(L, j, s.first, s.b);
      // The item is settled once the next item's marker line can no longer turn into something
      // else: it is complete, or it holds text after the marker that no rule line can hold. That
      // much of the line must then stay as it is.
      size_t decided = U16View::npos;
      if (mk && j + 1 < L.size()) {
        decided = L[j].size() + 1;
      } else if (mk && !mk->empty) {
        size_t k = mk->ordered ? mk->textStart : L[j].find_first_not_of(u" \t-*_", mk->textStart);
        if (k != U16View::npos) decided = k + 1;
      }
      if (settling && decided != U16View::npos && !openMath) {
        ++s.settledItems;
        offset = offsetOf(j);
        guard = s.settledEnd + offset + decided;
      } else {
        settling = false;
      }
      if (!mk) {
        // The list ends before line `end`, and line `j` (the first non-blank one from there) is
        // what no item continues into. Once that line is complete, and neither the last item nor
        // that line opens display math (which looks ahead for its end), the list is final and
        // what follows is parsed on its own.
        if (s.settledItems + 1 == items->size() && j < L.size() && !openMath) {
          size_t at = completeLineAt(rest, L[end]), decider = completeLineAt(rest, L[j]);
          bool final = at != U16View::npos && decider != U16View::npos;
          for (size_t k = end; final && k <= j; ++k)
            final = !startsWith(trimLeftView(L[k]), u"\\[");
          if (final)
            return settle(s.doc->blocks[0], s.settledEnd + at,
                          s.settledEnd + decider + L[j].size() + 1);
        }
        for (auto& n : restBlocks(p, L, end)) s.doc->blocks.push_back(std::move(n));
        // The last item, one line to the end of the text (a view into it), the others settled.
        auto at = [](const char16_t* p) { return reinterpret_cast<std::uintptr_t>(p); };
        if (!simple.empty() && s.settledItems + 1 == items->size() && s.doc->blocks.size() == 1 &&
            at(simple.data()) >= at(text.data()) &&
            at(simple.data() + simple.size()) == at(text.data() + text.size())) {
          s.growFrom = static_cast<size_t>(simple.data() - text.data());
          s.growEnd = text.size();
          s.growDepth = 0;
          s.growClosed = false;
          s.growMarker = m;
        } else if (simple.empty() && s.settledItems + 1 == items->size() &&
                   s.doc->blocks.size() == 1) {
          findNestedLine(items->back().children, m);
        }
        break;
      }
      m = *mk;
      i = j;
    }
    s.settledEnd += offset;
    s.guard = guard;
    // The first unsettled item is one complete line of inline text and a line is being written
    // after it (a marker not yet followed by text, say): the next chunk may settle it quickly.
    if (s.growFrom == U16View::npos && s.doc->blocks.size() == 1) {
      U16View unsettled = text.substr(s.settledEnd);
      size_t nl = findUnit(unsettled, u'\n');
      if (nl == U16View::npos || findUnit(unsettled, u'\n', nl + 1) != U16View::npos) return s.doc;
      U16View line = unsettled.substr(0, nl);
      auto mk = scanListMarker(line);
      if (mayEndLineOrCell(line) || !mk || mk->empty || mk->ordered != ordered ||
          mk->marker != s.first.marker || !BlockParser::simpleItemLine(mk->textIn(line)))
        return s.doc;
      s.growFrom = static_cast<size_t>(trimLeftView(mk->textIn(line)).data() - text.data());
      s.growEnd = text.size();
      s.growDepth = 0;
      s.growClosed = true;
      s.growLineEnd = s.settledEnd + nl;
      s.growMarker = *mk;
    }
    return s.doc;
  };
  return walk();
}

void collectIntoSink(const std::vector<U16View>& lines, const MarkdownHtml& html,
                     DefinitionSink& sink) {
  BlockParser p(MarkdownDefinitions::empty(), html, &sink);
  p.blocks(lines);
}

void collectIntoSink(const std::vector<U16>& lines, const MarkdownHtml& html,
                     DefinitionSink& sink) {
  collectIntoSink(Lines(lines.begin(), lines.end()), html, sink);
}

}  // namespace markdown
