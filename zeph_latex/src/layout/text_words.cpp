// Text words, paragraphs and broken fractions: the pieces the line breaker works on.
#include <algorithm>
#include <cmath>

#include "breaking.h"
#include "zeph_latex/front/source_text.h"
#include "zeph_latex/layout/hyphenation.h"
#include "zeph_latex/layout/linebreak.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {

// The first character with a strong direction decides. Digits, spaces and punctuation fall in none
// of the ranges and are passed over, so "12" followed by a Hebrew letter is rtl; text with no
// strong character is ltr.
TextDirection firstStrongDirection(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    // Joins a surrogate pair so that the ranges above 0xFFFF can match: D83A DD00 becomes 0x1E900,
    // which is rtl. An unpaired half stays as it is and matches no range.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if ((c >= 0x590 && c <= 0x8FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
        (c >= 0x1E800 && c <= 0x1EFFF))
      return TextDirection::rtl;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F) ||
        (c >= 0x370 && c <= 0x58F) || (c >= 0x900 && c <= 0x1FFF) || (c >= 0x3040 && c <= 0x9FFF) ||
        (c >= 0xAC00 && c <= 0xD7AF))
      return TextDirection::ltr;
  }
  return TextDirection::ltr;
}

namespace {

bool isSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0xA0 ||
         c == 0x2028 || c == 0x2029 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F;
}
bool isAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
// ASCII only, so an accented letter is not a word character and alignText may treat it as further
// output of a command.
bool isWordChar(char16_t c) {
  return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace

// Where each position of a text node's text begins in its source; none when the two cannot be
// followed character by character.
std::optional<std::vector<int>> alignText(std::u16string_view text, std::u16string_view source) {
  const int n = static_cast<int>(text.size()), ns = static_cast<int>(source.size());
  // One entry more than the text has characters, so that a piece ending at n can look up its end
  // like any other.
  std::vector<int> map(n + 1, 0);
  if (text == source) {
    for (int i = 0; i <= n; ++i) map[i] = i;
    return map;
  }
  int t = 0, p = 0;
  while (t < n) {
    if (p >= ns) return std::nullopt;
    const char16_t c = source[p];
    if (c == text[t]) {
      map[t++] = p++;
      continue;
    }
    // Braces and spaces that the text does not show are passed over. A space that is in the text
    // was already matched above.
    if (c == u'{' || c == u'}' || c == u' ') {
      ++p;
      continue;
    }
    // The whole command maps to its backslash. A control word takes its letters and the spaces
    // after them, any other command one character.
    if (c == u'\\') {
      const int at = p++;
      if (p < ns && isAsciiLetter(source[p])) {
        while (p < ns && isAsciiLetter(source[p])) ++p;
        while (p < ns && source[p] == u' ') ++p;
      } else if (p < ns) {
        ++p;
      }
      if (p < ns && source[p] == u'{') {
        int close = -1;
        // Looks for a short braced argument, with its closing brace at most four places on. For
        // \'{e} the brace at 2 closes at 4, so the accented letter maps to 0 and reading goes on
        // at 5.
        for (int k = p + 1; k < ns && k <= p + 4; ++k)
          if (source[k] == u'}') {
            close = k;
            break;
          }
        if (close >= 0)
          p = close + 1;
        else if (source[p] != text[t] && isAsciiLetter(source[p]) && text[t] > 0x7F)
          ++p;
      } else if (p < ns && source[p] != text[t] && isAsciiLetter(source[p]) && text[t] > 0x7F) {
        // An accent command and its letter made one accented character; an escaped ASCII
        // character ("\&") is followed by ordinary text.
        ++p;
      }
      map[t++] = at;
    } else if (c == u'-' || c == u'`' || c == u'\'') {
      // A run of hyphens or quotes that became one character: "a--b" shown as a, en dash, b gives
      // the map 0, 1, 3, 4.
      const int at = p;
      while (p < ns && source[p] == c) ++p;
      map[t++] = at;
    } else if (c == u'~') {
      map[t++] = p++;
    } else {
      // Giving up is better than a wrong map: textWords then uses the span of the whole node for
      // each piece.
      return std::nullopt;
    }
    // One command producing several characters maps to its source as a whole.
    while (t < n && (p >= ns || text[t] != source[p]) && !isSpace(text[t]) &&
           !isWordChar(text[t])) {
      map[t] = map[t - 1];
      ++t;
    }
  }
  // The end maps to the end of the source, so closing braces belong to the last piece.
  map[n] = ns;
  return map;
}

// Shaper measures are for scale 1 and are multiplied here: a width of 2.5 at scale 0.7 gives a box
// 1.75 wide. rtl stays unset unless the options force a direction.
Box Engine::shapedRun(const std::u16string& text, const TextFont& font, const LayoutContext& ctx,
                      const InfoPtr& inf, const ShapedText& st) {
  const double s = ctx.scale();
  std::optional<bool> rtl;
  if (options_.textDirection == TextRunDirection::rtl) rtl = true;
  if (options_.textDirection == TextRunDirection::ltr) rtl = false;
  auto items = std::make_shared<std::vector<DisplayItem>>();
  items->emplace_back(ctx.color, inf, TextItem{false, rtl, text, font, 0, 0, s, st.width * s});
  return Box(st.width * s, st.ascent * s, st.descent * s, std::move(items));
}

void Engine::textWords(const TextGroupNode& node, const LayoutContext& ctx,
                       std::vector<Piece>& out) {
  if (!node.body) return;
  const LayoutContext tc = ctx.textModeHere();
  const TextFont font = tc.textFont;
  // Width of one space at scale 1; the glue below multiplies it by s.
  const double w = shaper_->shape(u" ", font).width, s = tc.scale();
  const std::u16string& source = result_->source().text();
  auto atom = [&](Box box) {
    Piece p;
    p.box = std::move(box);
    p.ctxScale = ctx.scale();
    p.ctxStyle = ctx.style;
    return p;
  };
  for (const NodePtr& child : node.body->items) {
    auto* tn = nodeAs<TextNode>(child.get());
    if (!tn) {
      out.push_back(atom(textNode(child, tc)));
      continue;
    }
    const std::u16string& text = tn->text;
    // All pieces and glue of one right-to-left node share a run number, which ties them together
    // after the split. Other text has none.
    std::optional<int> run;
    if (isRtlText(text)) run = ++rtlRuns_;
    // Neighbouring cuts bound one piece: the start, each break opportunity, then the end.
    std::vector<int> cuts{0};
    for (const auto& o : lineBreaks(text)) cuts.push_back(o.index);
    cuts.push_back(static_cast<int>(text.size()));
    const SourceSpan span = tn->span;
    std::u16string_view own;
    // A span that does not fit the source leaves own empty; alignText then fails for non-empty
    // text and the node's own info is used.
    if (span.start >= 0 && span.end <= static_cast<int>(source.size()) && span.start <= span.end)
      own = std::u16string_view(source).substr(span.start, span.end - span.start);
    const auto map = alignText(text, own);
    const InfoPtr base = info(*tn);
    auto partInfo = [&](int from, int to) {
      if (!map) return base;
      return base->withSpan(SourceSpan(span.start + (*map)[from], span.start + (*map)[to]));
    };
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const int a = cuts[k], b = cuts[k + 1];
      // e ends the visible part; the spaces from e to b become glue.
      int e = b;
      while (e > a && isSpace(text[e - 1])) --e;
      if (e > a) {
        std::vector<int> points;
        // Only justified, left-to-right text is hyphenated, and within a piece only its first run
        // of ASCII letters.
        if (justify_ && !run) {
          int r = a;
          while (r < e && !isAsciiLetter(text[r])) ++r;
          if (r < e) {
            int re = r;
            while (re < e && isAsciiLetter(text[re])) ++re;
            // Points count from the start of the letters and are moved to count from a: in
            // "(example" the letters start at 1, so point 2 is stored as 3.
            for (int h : hyphenationPoints(std::u16string_view(text).substr(r, re - r)))
              points.push_back(r - a + h);
          }
        }
        int from = a;
        // The end of the visible part closes the list, so the loop emits the last fragment, or the
        // whole word when there are no points.
        points.push_back(e - a);
        for (std::size_t q = 0; q < points.size(); ++q) {
          const int to = a + points[q];
          if (q > 0) {
            // The hyphen is kept in breakBox and belongs to neither fragment. A break here costs
            // 300, against 100 at a space.
            Piece br;
            br.kind = Piece::Kind::brk;
            br.penalty = 300;
            br.breakBox = shapeText(u"-", font, tc, partInfo(from, to));
            out.push_back(std::move(br));
          }
          const std::u16string part = text.substr(from, to - from);
          Piece p = atom(shapedRun(part, font, tc, partInfo(from, to), shaper_->shape(part, font))
                             .decorate(std::nullopt, ctx.color));
          p.run = run;
          out.push_back(std::move(p));
          from = to;
        }
      }
      if (e < b) {
        Piece g;
        g.kind = Piece::Kind::glue;
        // Each trailing space counts: two spaces of width 0.25 at scale 1 give 0.5.
        g.box = Box::space(w * s * (b - e));
        g.penalty = 100;
        g.hasPenalty = true;
        g.run = run;
        out.push_back(std::move(g));
      } else if (k + 2 < cuts.size()) {
        // A break opportunity without a space gets glue with no box. The last piece gets none,
        // because nothing of this node follows it.
        Piece g;
        g.kind = Piece::Kind::glue;
        g.penalty = 50;
        g.hasPenalty = true;
        g.run = run;
        out.push_back(std::move(g));
      }
    }
  }
}

// Breaks the content into lines of the given width and stacks them. "j" justifies the lines and
// turns on hyphenation in textWords through justify_.
Box Engine::paragraph(const NodePtr& content, const LayoutContext& ctx, std::u16string_view anchor,
                      std::u16string_view lineAlign, double width) {
  std::vector<NodePtr> kids;
  if (auto* r = nodeAs<RowNode>(content.get()))
    kids.assign(r->items.begin(), r->items.end());
  else if (content)
    kids.push_back(content);
  const bool justify = lineAlign == u"j";
  std::vector<Piece> ps;
  {
    // Puts the flags back when the block ends, even by an exception, so later layout does not
    // inherit the paragraph's settings.
    struct Restore {
      Engine& e;
      bool breaking, here, justify;
      ~Restore() {
        e.breaking_ = breaking;
        e.breakHere_ = here;
        e.justify_ = justify;
      }
    } restore{*this, breaking_, breakHere_, justify_};
    breaking_ = breakHere_ = true;
    justify_ = justify;
    rowPieces(kids, ctx, ps);
  }
  const std::vector<Chunk> cs = chunks(ps, LineBreaking::display);
  const std::vector<Box> lines = breakLines(cs, width, justify);
  std::vector<double> ys(lines.size(), 0);
  // Baselines are 1.2 apart at scale 1, or further when lines would touch: depth 0.5 over height
  // 0.9 gives 1.5.
  for (std::size_t i = 1; i < lines.size(); ++i)
    ys[i] = ys[i - 1] + std::max(1.2 * ctx.scale(), lines[i - 1].depth + lines[i].height + 0.1);
  // Zero keeps the first baseline as the reference. "b" moves the last baseline there, and "m"
  // puts the middle of the stack on the math axis.
  double shift = 0;
  if (anchor == u"b") {
    shift = -ys.back();
  } else if (anchor == u"m") {
    shift =
        -ctx.c(MathConst::axisHeight) - (ys.back() + lines.back().depth - lines.front().height) / 2;
  }
  std::vector<Box::Placed> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double lw = lines[i].width;
    const double x = lineAlign == u"c" ? (width - lw) / 2 : lineAlign == u"r" ? width - lw : 0;
    // The rows point into lines, which must stay alive and unchanged until vbox has run.
    rows.push_back({&lines[i], ys[i] + shift, x});
  }
  return Box::vbox(rows, width);
}

// Breaks numerator and denominator separately, each in its own context, and passes the finished
// boxes to frac. The width kept back scales with the fraction.
Box Engine::fracFit(const FracNode& node, const LayoutContext& outer, double width) {
  const FracContexts parts = fracContexts(node, outer);
  const LayoutContext &ctx = parts.ctx, &nc = parts.num, &dc = parts.den;
  const double avail = width - 0.24 * ctx.scale();
  const Box num = brokenCentred(node.num, nc, avail);
  const Box den = brokenCentred(node.den, dc, avail);
  return frac(node, outer, &num, &den);
}

// Returns the unbroken box when it fits, or when no break was found, in which case it may be wider
// than asked.
Box Engine::brokenCentred(const NodePtr& node, const LayoutContext& ctx, double width) {
  Box whole = nodeBox(node, ctx);
  if (whole.width <= width) return whole;
  std::vector<NodePtr> kids;
  if (auto* r = nodeAs<RowNode>(node.get()))
    kids.assign(r->items.begin(), r->items.end());
  else if (node)
    kids.push_back(node);
  std::vector<Piece> ps;
  {
    struct Restore {
      bool& flag;
      bool saved;
      ~Restore() { flag = saved; }
    } restore{breaking_, breaking_};
    breaking_ = true;
    Nested nested(breakHere_);
    rowPieces(kids, ctx, ps);
  }
  const std::vector<Chunk> cs = chunks(ps, LineBreaking::display);
  const std::vector<Box> lines = breakLines(cs, width);
  if (lines.size() <= 1) return whole;
  // The widest line sets the width, not the space on offer, so the result is no wider than it must
  // be.
  double W = 0;
  for (const Box& l : lines) W = std::max(W, l.width);
  const double s = ctx.scale();
  std::vector<double> ys(lines.size(), 0);
  for (std::size_t i = lines.size() - 1; i-- > 0;)
    ys[i] = ys[i + 1] - std::max(1.2 * s, lines[i + 1].height + lines[i].depth + 0.1);
  std::vector<Box::Placed> rows;
  for (std::size_t i = 0; i < lines.size(); ++i)
    rows.push_back({&lines[i], ys[i], (W - lines[i].width) / 2});
  return Box::vbox(rows, W);
}

}  // namespace zeph::latex
