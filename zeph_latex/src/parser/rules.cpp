// Rules and vertical space between array rows: \hline, \cline, booktabs and \noalign.

#include "parser/environments.h"

namespace zeph::latex {

namespace {

// The columns from and to keep the defaults of HLine here; readHLines fills them in afterwards for
// \cline and \cmidrule.
HLine makeRule(double weight, double above, double below, std::optional<std::u16string> command,
               LineStyle style = LineStyle::solid) {
  HLine h;
  h.style = style;
  h.weight = weight;
  h.above = above;
  h.below = below;
  h.command = std::move(command);
  return h;
}

// Pure space is a rule of weight 0 whose amount sits in above, so rules and gaps share one list
// and keep their source order.
HLine spaceRule(double em) {
  return makeRule(0, em, 0, std::nullopt);
}

bool isRuleDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// "a-b": two numbers of at most nine digits, blanks allowed around the hyphen.
std::optional<std::pair<int, int>> columnRange(std::u16string_view s) {
  // The nine-digit cap keeps v at or below 999999999, which fits a 32-bit int, so the
  // multiplication cannot overflow. The index is advanced in place for the next step.
  auto number = [&](std::size_t& i) -> std::optional<int> {
    std::size_t start = i;
    int v = 0;
    while (i < s.size() && isRuleDigit(s[i]) && i - start < 9) v = v * 10 + (s[i++] - u'0');
    // Fails on no digit at all, and also when a tenth digit is still waiting, instead of cutting a
    // long number short.
    if (i == start || (i < s.size() && isRuleDigit(s[i]))) return std::nullopt;
    return v;
  };
  auto blanks = [&](std::size_t& i) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r')) ++i;
  };
  std::size_t i = 0;
  auto a = number(i);
  if (!a) return std::nullopt;
  blanks(i);
  if (i >= s.size() || s[i] != u'-') return std::nullopt;
  ++i;
  blanks(i);
  auto b = number(i);
  // Text left after the second number refuses the whole argument: "2-3" gives (2, 3), "2-3x" gives
  // nothing. Outer blanks are refused too, so the caller trims first.
  if (!b || i != s.size()) return std::nullopt;
  return std::make_pair(*a, *b);
}

// Discards the "(lr)" style trim of \cmidrule. Without an opening parenthesis nothing but spaces
// is taken, and the end of input also ends the loop.
void skipTrim(LatexParser& p) {
  MacroExpander& x = *p.x_;
  x.skipRawSpaces();
  if (!isCharToken(x.peekRaw(), u'(')) return;
  for (;;) {
    Token t = x.popRaw();
    if (t.kind == TokenKind::eof || isCharToken(t, u')')) return;
  }
}

// The group after \noalign as rules, or handed back to the input as \intertext.
bool noalign(LatexParser& p, const Token& token, std::vector<HLine>& out) {
  TokenList group = p.rawGroupTokens();
  // With the cut flag set, the tokens read are dropped and nothing is handed back; true lets
  // readHLines carry on.
  if (p.rawArgCut_) return true;
  // Collected apart from out, so a group that turns out unrecognised halfway leaves the caller's
  // list untouched.
  std::vector<HLine> collected;
  bool recognised = true;
  std::size_t i = 0;
  auto untilCommand = [&]() {
    TokenList run;
    while (i < group.size() && !group[i].isControl()) run.push_back(group[i++]);
    return run;
  };
  while (i < group.size() && recognised) {
    const Token& t = group[i];
    if (t.kind == TokenKind::space) {
      ++i;
      continue;
    }
    const auto& n = t.text;
    if (!t.isControl()) {
      recognised = false;
    } else if (n == u"\\hrule") {
      ++i;
      collected.push_back(makeRule(1, 0, 0, std::nullopt));
      // Whatever follows \hrule up to the next command, such as "height 2pt", is discarded, so the
      // weight stays 1.
      untilCommand();
    } else if (n == u"\\smallskip" || n == u"\\medskip" || n == u"\\bigskip") {
      ++i;
      collected.push_back(spaceRule(n == u"\\smallskip" ? 0.3 : n == u"\\medskip" ? 0.6 : 1.2));
    } else if (n == u"\\vskip" || n == u"\\kern" || n == u"\\vspace") {
      ++i;
      TokenList length = untilCommand();
      while (!length.empty() && length.back().kind == TokenKind::space) length.pop_back();
      while (!length.empty() && length.front().kind == TokenKind::space)
        length.erase(length.begin());
      // Turns {4pt} into 4pt. Blanks are trimmed first so that the braces are at the ends, and the
      // size check makes front and back two different tokens.
      if (length.size() >= 2 && isCharToken(length.front(), u'{') &&
          isCharToken(length.back(), u'}')) {
        length = TokenList(length.begin() + 1, length.end() - 1);
      }
      double em = 0;
      // A length that cannot be read leaves em at 0, and a zero space is still collected. Stretch
      // and shrink are ignored.
      if (auto g = p.scanLength(t, length, false)) {
        const TexLength& l = g->natural;
        // Everything is summed in em, with 10pt or 18mu to one em: 5pt plus 9mu gives 0.5 + 0.5 =
        // 1.
        em = l.pt / 10 + l.em + l.ex * 0.430554 + l.mu / 18;
      }
      collected.push_back(spaceRule(em));
    } else {
      recognised = false;
    }
  }
  if (recognised) {
    out.insert(out.end(), collected.begin(), collected.end());
    return true;
  }
  // The whole group goes back, including commands already recognised: \noalign{\smallskip text}
  // becomes \intertext{\smallskip text}.
  TokenList back;
  back.emplace_back(TokenKind::controlWord, u"\\intertext", token.span);
  const SourceSpan at(token.span.end, token.span.end);
  back.emplace_back(TokenKind::character, u"{", at);
  back.insert(back.end(), group.begin(), group.end());
  back.emplace_back(TokenKind::character, u"}", at);
  p.x_->pushAll(back);
  return false;
}

// Whether `name` is one of the rule commands read before a row. Most rows start with anything
// else: the second unit settles most names before a whole one is compared.
bool isRowRule(std::u16string_view name) {
  // The shortest names, \hline and \cline, have six units. The test also guarantees that name[1]
  // exists.
  if (name.size() < 6) return false;
  switch (name[1]) {
    case u'h':
      return name == u"\\hline"sv || name == u"\\hdashline"sv;
    case u't':
      return name == u"\\toprule"sv;
    case u'b':
      return name == u"\\bottomrule"sv;
    case u'm':
      return name == u"\\midrule"sv;
    case u'a':
      return name == u"\\addlinespace"sv;
    case u'c':
      return name == u"\\cmidrule"sv || name == u"\\cline"sv;
    case u'n':
      return name == u"\\noalign"sv;
    default:
      return false;
  }
}

}  // namespace

// Reads rules until the first token that is not one and leaves that token in the input. Two \hline
// in a row give two entries.
std::vector<HLine> readHLines(LatexParser& p) {
  std::vector<HLine> out;
  for (;;) {
    p.skipSpaces();
    if (const Token& front = p.peek(); !front.isControl() || !isRowRule(front.text)) return out;
    const Token t = p.peek();  // read after it is taken off
    const auto& n = t.text;
    if (n == u"\\hline" || n == u"\\hdashline") {
      p.drop();
      out.push_back(
          makeRule(1, 0, 0, std::nullopt, n == u"\\hline" ? LineStyle::solid : LineStyle::dashed));
    } else if (n == u"\\toprule" || n == u"\\bottomrule" || n == u"\\midrule" ||
               n == u"\\addlinespace") {
      p.drop();
      // The optional argument has to be consumed even though its value is not used, or its text
      // would end up in the first cell.
      p.rawStringArg(true);
      if (n == u"\\toprule") out.push_back(makeRule(2, 0, 0.15, n));
      if (n == u"\\bottomrule") out.push_back(makeRule(2, 0.15, 0, n));
      if (n == u"\\midrule") out.push_back(makeRule(1.25, 0.15, 0.15, n));
      if (n == u"\\addlinespace") out.push_back(makeRule(0, 0.25, 0, n));
    } else if (n == u"\\cmidrule" || n == u"\\cline") {
      p.drop();
      const bool mid = n == u"\\cmidrule";
      if (mid) {
        skipTrim(p);
        p.rawStringArg(true);
      }
      std::u16string arg = trim(p.rawStringArg());
      const bool cut = p.rawArgCut_;
      if (auto range = columnRange(arg)) {
        // \cmidrule(lr){2-3} gives weight 0.75 with 0.1 em on both sides, from 2 to 3; \cline{2-3}
        // gives weight 1 and no space.
        HLine h = mid ? makeRule(0.75, 0.1, 0.1, n) : makeRule(1, 0, 0, std::nullopt);
        h.from = range->first;
        h.to = range->second;
        out.push_back(h);
      } else if (cut) {
        // A cut argument raises no invalidCline error. \cline ends the reading here, while
        // \cmidrule goes round the loop again.
        if (!mid) return out;
      } else {
        p.error("invalidCline", n + u" needs a column range like 2-3", t.span);
      }
    } else if (n == u"\\noalign") {
      p.drop();
      // False means that \intertext now stands at the front of the input, so reading stops and the
      // caller meets it next.
      if (!noalign(p, t, out)) return out;
    } else {
      return out;
    }
  }
}

}  // namespace zeph::latex
