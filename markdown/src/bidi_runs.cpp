/*
 * Locates inline items in a span tree and works out the order of placeholders on a line of mixed
 * direction. The collectors share walk, so their offsets all refer to the same flattened text, in
 * which a placeholder or block takes one unit. Apart from the tree, splitDirectionRuns cuts text
 * where its strong direction changes, and visualOrderForLine orders placeholders from the
 * directions it is given.
 */
#include "markdown/bidi_runs.h"

#include <algorithm>

namespace markdown {

namespace {

int lengthOf(const Span& s);

int lengthOf(const SpanList& spans) {
  int n = 0;
  for (const auto& s : spans) n += lengthOf(*s);
  return n;
}

int lengthOf(const Span& s) {
  switch (s.kind) {
    case SpanKind::placeholder:
    case SpanKind::block:
      return 1;
    // Follows s.block without a check, so a revealable span must have one.
    case SpanKind::revealable:
      return lengthOf(s.block->content);
    default:
      return static_cast<int>(s.text.size()) + lengthOf(s.children);
  }
}

// Calls fn on a span after its children, with the range covering its own text and then theirs. A
// revealable advances the offset by its content's length, but neither it nor its content reaches
// fn.
template <class Fn>
void walk(const SpanList& spans, int& offset, const Fn& fn) {
  for (const auto& s : spans) {
    int start = offset;
    if (s->kind == SpanKind::placeholder || s->kind == SpanKind::block) {
      fn(*s, start, start + 1);
      offset += 1;
      continue;
    }
    if (s->kind == SpanKind::revealable) {
      offset += lengthOf(*s);
      continue;
    }
    offset += static_cast<int>(s->text.size());
    walk(s->children, offset, fn);
    fn(*s, start, offset);
  }
}

}  // namespace

std::vector<InlineCodeRun> collectInlineCodeRuns(const SpanList& spans) {
  std::vector<InlineCodeRun> out;
  int offset = 0;
  walk(spans, offset, [&](const Span& s, int a, int b) {
    if (s.kind == SpanKind::code && b > a) out.push_back({a, b});
  });
  return out;
}

std::vector<InlineTapRun> collectInlineTapRuns(const SpanList& spans) {
  std::vector<InlineTapRun> out;
  int offset = 0;
  walk(spans, offset, [&](const Span& s, int a, int b) {
    if (s.kind == SpanKind::link && b > a) out.push_back({a, b, s.href});
  });
  // Inner spans arrive before outer ones: a link at [2, 5) inside one at [0, 5) would come first
  // without the sort.
  std::sort(out.begin(), out.end(),
            [](const InlineTapRun& x, const InlineTapRun& y) { return x.start < y.start; });
  return out;
}

std::vector<int> placeholderOffsets(const SpanList& spans) {
  std::vector<int> out;
  int offset = 0;
  walk(spans, offset, [&](const Span& s, int a, int) {
    if (s.kind == SpanKind::placeholder || s.kind == SpanKind::block) out.push_back(a);
  });
  return out;
}

// Tests a single UTF-16 code unit; surrogate halves lie outside these ranges, so a character above
// U+FFFF is not counted as right-to-left.
bool isRtlChar(char16_t c) {
  return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x07BF) ||
         (c >= 0x0860 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

bool needsBidiPlaceholderFix(const SpanList& spans) {
  if (placeholderOffsets(spans).size() < 2) return false;
  bool rtl = false;
  int offset = 0;
  walk(spans, offset, [&](const Span& s, int, int) {
    if (!rtl) rtl = std::any_of(s.text.begin(), s.text.end(), isRtlChar);
  });
  return rtl;
}

// The runs cover the text without gaps. "ab " followed by two Hebrew letters gives [0, 3) ltr and
// [3, 5) rtl; text with no strong character is one ltr run.
std::vector<DirectionRun> splitDirectionRuns(U16View text) {
  std::vector<DirectionRun> runs;
  auto strong = [](char16_t c) -> std::optional<TextDir> {
    if (isRtlChar(c)) return TextDir::rtl;
    if (isAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F) || (c >= 0x370 && c <= 0x58F) ||
        (c >= 0x3040 && c <= 0x9FFF))
      return TextDir::ltr;
    return std::nullopt;
  };
  std::optional<TextDir> current;
  int start = 0;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    auto d = strong(text[i]);
    if (!d) continue;
    if (!current) {
      current = d;
      continue;
    }
    if (*d != *current) {
      // Neutral characters before the change stay with the earlier run.
      runs.push_back({start, i, *current});
      start = i;
      current = d;
    }
  }
  if (!text.empty())
    runs.push_back({start, static_cast<int>(text.size()), current.value_or(TextDir::ltr)});
  return runs;
}

// Returns placeholder indices from left to right. With base ltr and directions rtl, rtl, ltr the
// levels are 1, 1, 0 and the order is 1, 0, 2; an ltr separator between the first two breaks their
// run and gives 0, 1, 2.
std::vector<int> visualOrderForLine(const LineItems& line, TextDir base) {
  int n = static_cast<int>(line.placeholders.size());
  std::vector<int> identity(n);
  for (int i = 0; i < n; ++i) identity[i] = i;
  if (n < 2) return identity;
  auto level = [&](TextDir d) {
    if (base == TextDir::ltr) return d == TextDir::rtl ? 1 : 0;
    return d == TextDir::rtl ? 1 : 2;
  };
  struct Item {
    int index;  // -1 for a separator
    int level;
  };
  std::vector<Item> items;
  for (int i = 0; i < n; ++i) {
    // separators[i - 1] lies between placeholders i - 1 and i; a missing or empty one adds no
    // item.
    if (i > 0 && i - 1 < static_cast<int>(line.separators.size()) && line.separators[i - 1])
      items.push_back({-1, level(*line.separators[i - 1])});
    items.push_back({i, level(line.placeholders[i])});
  }
  int highest = base == TextDir::rtl ? 1 : 0;
  // With base ltr and no rtl item this stays above `highest`, so nothing is reversed.
  int lowestOdd = base == TextDir::rtl ? 1 : 1073741824;
  for (auto& it : items) {
    highest = std::max(highest, it.level);
    if (it.level % 2 == 1) lowestOdd = std::min(lowestOdd, it.level);
  }
  // These need not follow the reversals: no level exceeds 2, so a run reversed before the last
  // pass holds equal levels.
  std::vector<int> levels;
  for (auto& it : items) levels.push_back(it.level);
  for (int L = highest; L >= lowestOdd; --L) {
    size_t i = 0;
    while (i < items.size()) {
      if (levels[i] < L) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < items.size() && levels[j] >= L) ++j;
      std::reverse(items.begin() + static_cast<long>(i), items.begin() + static_cast<long>(j));
      i = j;
    }
  }
  std::vector<int> order;
  for (auto& it : items)
    if (it.index >= 0) order.push_back(it.index);
  return order;
}

}  // namespace markdown
