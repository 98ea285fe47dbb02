// Column specifications of arrays and tables, the position option and flexible columns.

#include <limits>

#include "parser/environments.h"

namespace zeph::latex {

namespace {

// Expansions, user column types and repeats applied while one specification is read.
constexpr int kSpecExpansions = 100;
// A larger count is clamped, not refused: *{500}{c} gives 100 columns.
constexpr int kMaxRepeat = 100;
// Columns of one specification, and tokens the repeats and column types of a formula's
// specifications may put back.
constexpr int kMaxColumns = 1000;
constexpr std::size_t kMaxPushed = 100000;
// Errors one specification reports about its items: a repeat of a bad item would otherwise
// report it up to kMaxPushed times.
constexpr int kMaxItemErrors = 20;

// ASCII letters only. tokenText uses this to tell when a following character would run into a
// control word's name.
bool isColumnLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Code that ends a cell or a row by itself would start a new one forever.
bool endsCell(const TokenList& tokens) {
  int depth = 0;
  for (const Token& t : tokens) {
    if (isCharToken(t, u'{')) ++depth;
    if (isCharToken(t, u'}')) --depth;
    // Inside braces these tokens belong to the nested group and do no harm: "{&}" passes, a bare
    // "&" does not.
    if (depth > 0) continue;
    if (isCharToken(t, u'&')) return true;
    if (t.isControl() && (t.text == u"\\\\" || t.text == u"\\cr" || t.text == u"\\tabularnewline" ||
                          t.text == u"\\end"))
      return true;
  }
  return false;
}

}  // namespace

// Empty text, a lone sign or any other character gives no value. Digits beyond the int range stop
// at its maximum: "99999999999" gives 2147483647 and not a failure, which lets the repeat count be
// clamped afterwards.
std::optional<long long> saturatingInt(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  bool neg = false;
  if (text[0] == u'-' || text[0] == u'+') {
    neg = text[0] == u'-';
    i = 1;
  }
  if (i >= text.size()) return std::nullopt;
  constexpr long long cap = std::numeric_limits<int>::max();
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    // Capping at every digit keeps v * 10 far within long long. The loop still runs to the end, so
    // a letter after many digits is rejected.
    v = std::min(cap, v * 10 + (text[i] - u'0'));
  }
  return neg ? -v : v;
}

std::u16string tokenText(const TokenList& tokens) {
  // The explicit span picks the other overload; passing the list itself would call this function
  // again.
  return tokenText(std::span<const Token>(tokens));
}

std::u16string tokenText(std::span<const Token> tokens) {
  std::u16string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::space) {
      out += u' ';
      continue;
    }
    out += t.text;
    // A control word needs a space before a letter, or the text would read back as another
    // command: \bf followed by x must give "\bf x" and not "\bfx". A space token adds its own.
    if (t.kind == TokenKind::controlWord && i + 1 < tokens.size()) {
      const Token& next = tokens[i + 1];
      if (next.kind != TokenKind::space && !next.text.empty() && isColumnLetter(next.text[0]))
        out += u' ';
    }
  }
  return out;
}

// Separators and spacers are entries of the list but not columns, so they don't count.
int alignColumnCount(const std::vector<ColumnPtr>& columns) {
  int n = 0;
  for (const auto& c : columns)
    if (dynamic_cast<const AlignColumn*>(c.get())) ++n;
  return n;
}

// Reads one argument without expanding it. The outer braces are dropped and inner ones kept:
// "{a{b}c}" gives a{b}c. Without a brace it is a single token, and at the end of input it is
// empty.
TokenList rawTokenGroup(LatexParser& p) {
  MacroExpander& x = *p.x_;
  x.skipRawSpaces();
  Token t = x.peekRaw();
  if (t.kind == TokenKind::eof) return {};
  if (!isCharToken(t, u'{')) return {x.popRaw()};
  x.dropRaw();
  TokenList out;
  int depth = 0;
  for (;;) {
    Token r = x.popRaw();
    // A group that is never closed returns what has been read so far.
    if (r.kind == TokenKind::eof) return out;
    if (isCharToken(r, u'{')) ++depth;
    if (isCharToken(r, u'}')) {
      if (depth == 0) return out;
      --depth;
    }
    out.push_back(std::move(r));
  }
}

// Reads raw tokens and turns each item into an entry. Macros, user column types and repeats are
// not handled by recursion: their result goes back onto the input and the same loop reads it,
// which is why the counters below are needed to make it end. If a limit is exceeded, the entries
// read up to then are returned.
std::vector<ColumnPtr> readColumnSpec(LatexParser& p) {
  MacroExpander& x = *p.x_;
  std::vector<ColumnPtr> entries;
  try {
    x.skipRawSpaces();
    Token first = x.popRaw();
    if (!isCharToken(first, u'{')) {
      if (first.kind == TokenKind::eof) {
        p.incomplete(u"a column specification", first.span);
        return {};
      }
      // Without a brace, one of these letters is the whole specification. Anything else is
      // reported and gives no columns.
      if (first.text == u"l" || first.text == u"c" || first.text == u"r")
        return {newNode<AlignColumn>(first.text)};
      p.error("invalidColumnSpec", u"Invalid column specification '" + first.text + u"'",
              first.span);
      return {};
    }
    // Code from ">" waits here for the next column. A second ">" before that column replaces the
    // first, and code with no column after it is dropped.
    std::optional<std::u16string> pending;
    int expansions = 0;
    // One budget for every specification of the formula: a few bytes of repeats in each of
    // many arrays would otherwise put back kMaxPushed tokens each.
    std::size_t& pushed = p.columnTokens_;
    bool capped = false, budgetReported = false;
    auto addColumn = [&](std::shared_ptr<AlignColumn> c) {
      if (pending) c->before = std::move(pending);
      // Moving from an optional leaves it engaged, so without the reset the next column would get
      // a leftover string as its code.
      pending.reset();
      entries.push_back(std::move(c));
    };
    auto push = [&](const TokenList& tokens) {
      pushed += tokens.size();
      x.pushAll(tokens);
    };
    int itemErrors = 0;
    // True for the first kMaxItemErrors calls, so test it only when there is an error to report.
    auto reportItem = [&] { return itemErrors++ < kMaxItemErrors; };
    auto overBudget = [&](const Token& t) {
      if (!budgetReported) {
        budgetReported = true;
        p.error("invalidColumnSpec",
                u"Column specification expands too often (the limit is " +
                    numberText(kSpecExpansions) + u")",
                t.span);
      }
    };
    for (;;) {
      // Once capped, the loop adds nothing more but reads on to the closing brace, so the rest of
      // the specification isn't taken for cell content.
      if (!capped && static_cast<int>(entries.size()) >= kMaxColumns) {
        capped = true;
        p.error("invalidColumnSpec",
                u"Too many columns (the limit is " + numberText(kMaxColumns) + u")", first.span);
      }
      Token t = x.popRaw();
      if (t.kind == TokenKind::eof) {
        p.incomplete(u"}", t.span);
        break;
      }
      if (isCharToken(t, u'}')) break;
      if (capped) {
        // Drop the rest of the specification, braced groups whole.
        if (isCharToken(t, u'{')) {
          // The brace goes back so that rawTokenGroup sees it and consumes the group whole;
          // otherwise its closing brace would end the specification early.
          x.push(t);
          rawTokenGroup(p);
        }
        continue;
      }
      if (t.kind == TokenKind::space) continue;
      const auto& s = t.text;
      const bool ch = t.kind == TokenKind::character && !t.noexpand;
      if (ch && (s == u"l" || s == u"c" || s == u"r")) {
        addColumn(newNode<AlignColumn>(s));
        continue;
      }
      // One step at a time, with the result read again by the loop. After kSpecExpansions steps a
      // macro is no longer expanded and falls through to the tests below.
      if (t.isControl() && x.expandable(t) && expansions < kSpecExpansions) {
        ++expansions;
        x.push(t);
        const std::size_t before = x.pendingSize();
        x.expandOneStep();
        // The sizes are unsigned, so an expansion that leaves fewer tokens must not be subtracted.
        if (x.pendingSize() > before) pushed += x.pendingSize() - before;
        if (pushed > kMaxPushed) {
          overBudget(t);
          capped = true;
        }
        continue;
      }
      // User types are looked up after l, c and r but before the other letters, so they can
      // replace X or p but not those three.
      if (const std::any* def = p.table_.state(stateKey("coltype:", s))) {
        auto* m = std::any_cast<std::shared_ptr<const TokenMacro>>(def);
        if (m && *m && expansions < kSpecExpansions) {
          ++expansions;
          std::vector<TokenList> args;
          for (int i = 0; i < (*m)->numArgs(); ++i) args.push_back(x.readArgument().tokens);
          TokenList body = MacroExpander::substitute((*m)->body(), args, t.span);
          // Checked before the tokens go back. The type's arguments are already read, so skipping
          // it leaves the input at the next item.
          if (pushed + body.size() > kMaxPushed) {
            overBudget(t);
            continue;
          }
          push(body);
          continue;
        }
      }
      if (ch && s == u"X") {
        addColumn(newNode<AlignColumn>(u"X"));
        continue;
      }
      if (ch && (s == u">" || s == u"<")) {
        TokenList group = rawTokenGroup(p);
        if (endsCell(group)) {
          if (reportItem())
            p.error("invalidColumnSpec",
                    u"Column code '" + tokenText(group) + u"' would end the cell; left out",
                    t.span);
          continue;
        }
        if (s == u">") {
          pending = tokenText(group);
          continue;
        }
        std::u16string code = tokenText(group);
        // "<" belongs to the nearest column before it, past any separator: in "c|<{x}" the code
        // goes to c. The entry is rebuilt with its other values copied, and with no column yet the
        // code is dropped.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
          if (auto* a = dynamic_cast<const AlignColumn*>(it->get())) {
            *it = newNode<AlignColumn>(a->align, a->width, a->before, code);
            break;
          }
        }
        continue;
      }
      if (ch && (s == u"|" || s == u":")) {
        entries.push_back(
            newNode<SeparatorColumn>(s == u"|" ? LineStyle::solid : LineStyle::dashed));
        continue;
      }
      if (ch && (s == u"@" || s == u"!")) {
        NodePtr arg = p.argumentIn(Mode::math, t);
        entries.push_back(newNode<SpacerColumn>(LatexParser::asRow(arg)));
        continue;
      }
      if (ch && (s == u"p" || s == u"m" || s == u"b")) {
        std::u16string raw = p.rawStringArg();
        const bool cut = p.rawArgCut_;
        std::optional<Dimension> w = p.dimensionOf(trim(raw), t);
        if (w) {
          addColumn(newNode<AlignColumn>(s, w));
        } else {
          // A bad width still adds a column, so the cells after it keep their places.
          addColumn(newNode<AlignColumn>(u"l"));
          if (!cut && reportItem())
            p.error("invalidColumnSpec", u"Invalid width '" + raw + u"' for a " + s + u" column",
                    t.span);
        }
        continue;
      }
      if (ch && s == u"*") {
        std::u16string countText = trim(p.rawStringArg());
        long long n = saturatingInt(countText).value_or(0);
        n = std::clamp<long long>(n, 0, kMaxRepeat);
        // The group is read before the limit test, so a refused repeat doesn't leave its braces to
        // be read as items.
        TokenList group = rawTokenGroup(p);
        if (expansions >= kSpecExpansions) {
          overBudget(t);
          continue;
        }
        ++expansions;
        // An empty group would otherwise divide by zero below.
        if (!group.empty()) {
          const std::size_t room = kMaxPushed > pushed ? kMaxPushed - pushed : 0;
          // Only as many whole copies as fit are kept: with room for 50 tokens, 20 copies of a
          // 3-token group shrink to 16, which is 48 tokens.
          if (static_cast<std::size_t>(n) * group.size() > room) {
            overBudget(t);
            n = static_cast<long long>(room / group.size());
          }
        }
        TokenList out;
        out.reserve(static_cast<std::size_t>(n) * group.size());
        for (long long i = 0; i < n; ++i) out.insert(out.end(), group.begin(), group.end());
        // Nested repeats unfold on later passes: *{2}{*{3}{c}} first puts back two inner repeats,
        // which then give 6 columns.
        push(out);
        continue;
      }
      if (reportItem()) p.error("invalidColumnSpec", u"Unknown column type '" + s + u"'", t.span);
    }
  } catch (const LimitExceeded& limit) {
    p.abort(limit);
  }
  return entries;
}

std::vector<ColumnPtr> resolveFlexibleColumns(const std::vector<ColumnPtr>& columns,
                                              std::optional<Dimension> tableWidth) {
  bool any = false;
  for (const auto& c : columns) {
    if (auto* a = dynamic_cast<const AlignColumn*>(c.get()); a && a->align == u"X") any = true;
  }
  if (!any) return columns;
  // All columns share in the division, not just the flexible ones: a 12cm table with "lXX" has
  // three, so each X becomes a 4cm "p" column. With no table width, each X is 10em.
  const int n = std::max(1, alignColumnCount(columns));
  Dimension width = tableWidth ? Dimension(tableWidth->value / n, tableWidth->unit)
                               : Dimension(10, LengthUnit::em);
  std::vector<ColumnPtr> out;
  for (const auto& c : columns) {
    auto* a = dynamic_cast<const AlignColumn*>(c.get());
    if (a && a->align == u"X") {
      out.push_back(newNode<AlignColumn>(u"p", width));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Accepts exactly one of t, b or c in brackets, with spaces allowed. Anything else that opens with
// a bracket is content and is put back.
std::optional<std::u16string> readPositionOption(LatexParser& p) {
  MacroExpander& x = *p.x_;
  try {
    x.skipRawSpaces();
    if (!isCharToken(x.peekRaw(), u'[')) return std::nullopt;
    TokenList popped{x.popRaw()};
    std::optional<std::u16string> letter;
    for (;;) {
      Token t = x.popRaw();
      if (t.kind == TokenKind::eof) return std::nullopt;
      // Spaces are recorded too, so that what goes back is exactly what was read.
      popped.push_back(t);
      if (t.kind == TokenKind::space) continue;
      if (!letter) {
        if (t.kind == TokenKind::character && !t.noexpand &&
            (t.text == u"t" || t.text == u"b" || t.text == u"c")) {
          letter = t.text;
          continue;
        }
        break;
      }
      // "c" is consumed but reported as no value, the same as a missing option.
      if (isCharToken(t, u']')) return *letter == u"c" ? std::nullopt : letter;
      break;
    }
    // Reached when the bracket held something else: for "[tb]" the tokens "[", "t" and "b" return
    // to the input.
    x.pushAll(popped);
  } catch (const LimitExceeded& limit) {
    p.abort(limit);
  }
  return std::nullopt;
}

}  // namespace zeph::latex
