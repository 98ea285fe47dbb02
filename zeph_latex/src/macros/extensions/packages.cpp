// The package macro table: mathtools, amsmath companions, empheq, tensor, units and others,
// with the rows that other files build.
#include <charconv>

#include "macros/extensions/package.h"
#include "zeph_latex/front/dimension.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;

// to_chars() ignores the locale, so the decimal sign is always a point, as TeX lengths need here;
// 1.6 gives `1.60`. It writes no terminator, hence the end pointer, and its ASCII output widens
// one char to one unit.
S twoDecimals(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return S(buf, r.ptr);
}

// Sets each index after the one before instead of stacking them, by giving every `^` or `_` an
// empty base of its own: `^a_b` becomes `{}^{a}{}_{b}`. Without the `{}` both would attach to one
// base and stand above each other.
Pieces staggered(const TokenList& ts) {
  Pieces r;
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const Token& t = ts[i];
    if (!isChar(t, u'^') && !isChar(t, u'_')) {
      // Tokens that are not index signs pass through one by one; blanks between indices are
      // dropped.
      if (t.kind != TokenKind::space) r.push_back(TokenList{t});
      continue;
    }
    TokenList content;
    if (i + 1 < ts.size() && isChar(ts[i + 1], u'{')) {
      int depth = 0;
      // Copies the group with its outer braces, counting depth so that inner groups do not end it.
      // `i` stops on the closing brace, and the outer loop then steps past it.
      for (++i; i < ts.size(); ++i) {
        content.push_back(ts[i]);
        if (isChar(ts[i], u'{')) ++depth;
        if (isChar(ts[i], u'}') && --depth == 0) break;
      }
    } else if (i + 1 < ts.size()) {
      content.push_back(ts[++i]);
    }
    // The added braces hold a group that already has its own, so `^{ab}` becomes `{}^{{ab}}`; the
    // extra pair changes nothing in print. A sign at the very end of the list gets an empty index.
    r.push_back(u"{}" + t.text + u"{");
    r.push_back(content);
    r.push_back(S(u"}"));
  }
  return r;
}

// Wraps \cramped in a command that hides the width: for \mathclap, `[\scriptstyle]{x}` gives
// `\mathclap{\cramped[\scriptstyle]{x}}`. The lambda copies `command`, because the macro outlives
// this call.
MacroPtr cramped(S command) {
  return xparse(u"o m", [=](const Args& a) {
    Pieces r{command + u"{\\cramped"};
    // The brackets are written only with an option, so \cramped sees the same form the user typed.
    if (const MacroArgument* o = a.opt(0)) add(r, {S(u"["), *o, S(u"]")});
    add(r, {S(u"{"), a[1], S(u"}}")});
    return r;
  });
}

// The rows this file builds itself, by name.
PackageTable ownRows() {
  // A name added here reaches users only if packageMacroNames() lists it too, since
  // packageMacros() copies rows by that list. A new row therefore needs an entry in both places.
  PackageTable t;
  // `b` is the replacement text and `n` its number of arguments. Rows that need a condition, an
  // optional argument or a computed length use xparse() instead.
  auto body = [&](const S& name, const S& b, std::optional<int> n = {}) {
    t.add(name, TokenMacro::parse(b, n));
  };
  body(u"\\relbar", u"\\mathrel{\\smash-}");
  body(u"\\Relbar", u"\\mathrel{=}");
  body(u"\\joinrel", u"\\mathrel{\\mkern-3mu}");
  body(u"\\sqrtsign", u"\\sqrt");
  // Only the first entry spells out std::pair: it fixes the element type of the list, and the bare
  // braces after it follow. `\Hat{x}` becomes `\hat{x}`.
  for (auto [cmd, acc] : {std::pair{u"Acute", u"acute"},
                          {u"Bar", u"bar"},
                          {u"Breve", u"breve"},
                          {u"Check", u"check"},
                          {u"Ddot", u"ddot"},
                          {u"Dot", u"dot"},
                          {u"Grave", u"grave"},
                          {u"Hat", u"hat"},
                          {u"Tilde", u"tilde"},
                          {u"Vec", u"vec"}})
    body(u"\\" + S(cmd), u"\\" + S(acc) + u"{#1}", 1);
  // \raisebox sets its content as text, so the `$` pair is needed to get back to math for the
  // lowered letter.
  body(u"\\AmS",
       u"{\\mathcal{A}\\mkern-3mu\\raisebox{-.5ex}{$\\mathcal{M}$}\\mkern-2.25mu\\mathcal{S}}");
  // An invisible rule of zero width that only adds height and depth. Without an option both sides
  // get the extra 0.2: height 1.04, depth 0.56, so `\rule[-0.56em]{0pt}{1.60em}`. With `t` only
  // the height grows, giving depth 0.36 and a total of 1.40; with `b` only the depth, giving 0.56
  // and also 1.40.
  t.add(u"\\bigstrut", xparse(u"o", [](const Args& a) {
          S pos = a.opt(0) ? trim(text(a[0])) : S();
          double h = 0.84 + (pos == u"b" ? 0 : 0.2), d = 0.36 + (pos == u"t" ? 0 : 0.2);
          return Pieces{u"\\rule[-" + twoDecimals(d) + u"em]{0pt}{" + twoDecimals(h + d) + u"em}"};
        }));
  body(u"\\idotsint", u"\\int\\mkern-6mu\\cdots\\mkern-6mu\\int");
  body(u"\\mspace", u"\\mskip#1", 1);
  // The lower label is attached to the base first, and the upper one is then set over the result.
  body(u"\\overunderset", u"\\overset{#1}{\\underset{#2}{#3}}", 3);
  body(u"\\thetag", u"(\\text{#1})", 1);
  // These commands print nothing, but their arguments still have to be read, or they would be
  // typeset as ordinary content.
  t.add(u"\\raisetag", ignoreArguments(u"m"));
  t.add(u"\\displaybreak", ignoreArguments(u"o"));
  t.add(u"\\allowdisplaybreaks", ignoreArguments(u"o"));
  // The empty body removes just the command and leaves the dash after it in place.
  body(u"\\nobreakdash", u"");
  body(u"\\shoveleft", u"#1", 1);
  body(u"\\shoveright", u"#1", 1);
  // These rows supply only a superscript, so it attaches to whatever stands before the command:
  // `A\sphat` becomes `A^{\hat{}}`.
  body(u"\\sphat", u"^{\\hat{}}");
  body(u"\\spcheck", u"^{\\vee}");
  body(u"\\sptilde", u"^{\\sim}");
  body(u"\\spdot", u"^{\\text{.}}");
  body(u"\\spddot", u"^{\\text{..}}");
  body(u"\\spdddot", u"^{\\text{...}}");
  body(u"\\spbreve", u"^{\\breve{}}");
  body(u"\\ordinarycolon", u"\\mathord{:}");
  // The negative kern is wrapped in \mathrel so that the whole chain consists of relations,
  // between which TeX adds no space of its own; only the 1.2mu overlap remains.
  body(u"\\colondash", u"\\vcentcolon\\mathrel{\\mkern-1.2mu}\\mathrel{-}");
  body(u"\\Colondash", u"\\dblcolon\\mathrel{\\mkern-1.2mu}\\mathrel{-}");
  body(u"\\dashcolon", u"\\mathrel{-}\\mathrel{\\mkern-1.2mu}\\vcentcolon");
  body(u"\\Dashcolon", u"\\mathrel{-}\\mathrel{\\mkern-1.2mu}\\dblcolon");
  body(u"\\Approxcolon", u"\\approx\\mathrel{\\mkern-1.2mu}\\dblcolon");
  body(u"\\Simcolon", u"\\sim\\mathrel{\\mkern-1.2mu}\\dblcolon");
  // The star takes index 0 whether or not it was typed, so the bracket argument is always index 1.
  // It replaces the default arrow.
  t.add(u"\\ArrowBetweenLines", xparse(u"s o", [](const Args& a) {
          if (const MacroArgument* o = a.opt(1)) return Pieces{*o};
          return Pieces{S(u"\\Updownarrow")};
        }));
  // Boxes a formula that contains an alignment mark. Only the first `&` outside braces counts, so
  // one inside a nested matrix group is passed over; without one this is a plain \boxed.
  t.add(u"\\Aboxed", xparse(u"m", [](const Args& a) {
          const TokenList& ts = a[0].tokens;
          int depth = 0;
          std::size_t amp = ts.size();
          for (std::size_t i = 0; i < ts.size(); ++i) {
            if (isChar(ts[i], u'{')) ++depth;
            if (isChar(ts[i], u'}')) --depth;
            if (depth == 0 && isChar(ts[i], u'&')) {
              amp = i;
              break;
            }
          }
          if (amp == ts.size()) return Pieces{S(u"\\boxed{"), a[0], S(u"}")};
          // The mark belongs to neither half. It is written again outside the box, because an `&`
          // within the braces of \boxed could not align the outer rows.
          TokenList L(ts.begin(), ts.begin() + static_cast<std::ptrdiff_t>(amp));
          TokenList R(ts.begin() + static_cast<std::ptrdiff_t>(amp + 1), ts.end());
          // The full box is drawn with no width, and phantoms then reserve its space on both sides
          // of the mark: `a&=b` gives
          // `\mathrlap{\boxed{a=b}}\hphantom{\boxed{a}}\mkern-6.12mu&\hphantom{{}=b}\mkern6.12mu`.
          // The two kerns cancel out, so they shift the mark and not the total width. The `{}`
          // gives the `=` a left neighbour, so the phantom includes its relation spacing.
          return Pieces{S(u"\\mathrlap{\\boxed{"),
                        L,
                        R,
                        S(u"}}\\hphantom{\\boxed{"),
                        L,
                        S(u"}}\\mkern-6.12mu&\\hphantom{{}"),
                        R,
                        S(u"}\\mkern6.12mu")};
        }));
  body(u"\\adjustlimits", u"");
  t.add(u"\\crampedclap", cramped(u"\\mathclap"));
  t.add(u"\\crampedllap", cramped(u"\\mathllap"));
  t.add(u"\\crampedrlap", cramped(u"\\mathrlap"));
  body(u"\\crampedsubstack", u"\\substack{#1}", 1);
  body(u"\\mathmbox", u"#1", 1);
  // A \genfrac with a 0pt rule stacks two lines without a bar. The \quad after the first line and
  // before the second push them to the left and right. Style 1 is text style and style 0, in the
  // row below, display style.
  body(u"\\splitfrac", u"\\genfrac{}{}{0pt}{1}{\\textstyle #1\\quad}{\\textstyle\\quad #2}", 2);
  body(u"\\splitdfrac", u"\\genfrac{}{}{0pt}{0}{#1\\quad}{\\quad #2}", 2);
  // These aliases take no arguments themselves: the command they expand to reads the labels that
  // follow.
  body(u"\\xLongleftarrow", u"\\xLeftarrow");
  body(u"\\xLongrightarrow", u"\\xRightarrow");
  body(u"\\xlongleftarrow", u"\\xleftarrow");
  body(u"\\xlongrightarrow", u"\\xrightarrow");
  body(u"\\xLongleftrightarrow", u"\\xLeftrightarrow");
  body(u"\\xlongleftrightarrow", u"\\xleftrightarrow");
  // The argument is counted so that it is consumed, but the dots are not fitted to its width.
  body(u"\\vdotswithin", u"\\vdots", 1);
  body(u"\\shortvdotswithin", u"\\vdots", 1);
  // Both arguments are read and dropped, so the result is a plain \mathstrut whatever sizes were
  // given.
  t.add(u"\\xmathstrut", xparse(u"o m", [](const Args&) { return Pieces{S(u"\\mathstrut")}; }));
  body(u"\\refeq", u"\\ref{#1}", 1);
  t.add(u"\\noeqref", ignoreArguments(u"m"));
  t.add(u"\\mathtoolsset", ignoreArguments(u"m"));
  body(u"\\SwapAboveDisplaySkip", u"");
  // Moves right by n em, sets the alignment mark and moves back, so the line starts n em to the
  // left of the mark. Without an option this is `\kern2em&\kern-2em`. The option is used as a bare
  // number, as the unit is added here.
  t.add(u"\\MoveEqLeft", xparse(u"o", [](const Args& a) {
          S n = a.opt(0) ? trim(text(a[0])) : S(u"2");
          return Pieces{u"\\kern" + n + u"em&\\kern-" + n + u"em"};
        }));
  // Builds a box of fixed width from overlaps: the content takes no width and \hspace supplies all
  // of it. The brackets are width first, then position.
  t.add(u"\\mathmakebox", xparse(u"o o m", [](const Args& a) {
          std::optional<Dimension> w;
          if (const MacroArgument* o = a.opt(0)) w = parseDimension(trim(text(*o)));
          // A missing width, or one that parseDimension() cannot read, leaves the content as it
          // is, without a box.
          if (!w) return Pieces{a[2]};
          S pos = a.opt(1) ? trim(text(a[1])) : S(u"c");
          auto wide = [](const Dimension& d) {
            std::string s = d.toString();
            return S(s.begin(), s.end());
          };
          S W = wide(*w);
          // Centred content sits between two spaces of half the width each, so they add up to the
          // full width.
          S H = wide(Dimension(w->value / 2, w->unit));
          // The space goes on the side towards which the content sticks out: after it for `l`,
          // before it for `r`. Any other position, also an unknown one, is treated as centred.
          if (pos == u"l") return Pieces{S(u"\\mathrlap{"), a[2], u"}\\hspace{" + W + u"}"};
          if (pos == u"r") return Pieces{u"\\hspace{" + W + u"}\\mathllap{", a[2], S(u"}")};
          return Pieces{u"\\hspace{" + H + u"}\\mathclap{", a[2], u"}\\hspace{" + H + u"}"};
        }));
  body(u"\\dotsint", u"\\int\\mkern-6mu\\cdots\\mkern-6mu\\int");
  // The star keeps the indices as typed, so upper and lower ones may stack; without it staggered()
  // spreads them out.
  t.add(u"\\indices", xparse(u"s m", [](const Args& a) {
          if (a.flag(0)) return Pieces{a[1]};
          return staggered(a[1].tokens);
        }));
  // The optional argument holds indices in front of the symbol: `\tensor[^a]{T}{^b_c}` gives
  // `{}^{a}{T}{}^{b}{}_{c}`. The starred form writes the same parts without staggering.
  t.add(u"\\tensor", xparse(u"s o m m", [](const Args& a) {
          Pieces r;
          if (a.flag(0)) {
            // The `{}` gives the leading indices a base; otherwise they would attach to whatever
            // precedes the command.
            if (const MacroArgument* p = a.opt(1)) add(r, {S(u"{}"), *p});
            add(r, {a[2], a[3]});
            return r;
          }
          if (const MacroArgument* p = a.opt(1)) add(r, staggered(p->tokens));
          add(r, {S(u"{"), a[2], S(u"}")});
          add(r, staggered(a[3].tokens));
          return r;
        }));
  // The first bracket is the upper left index and the second the lower left one:
  // `\nuclide[14][6]{C}` gives `\prescript{14}{6}{\mathrm{C}}`. A missing bracket leaves its slot
  // empty, but the braces are always written because \prescript needs three arguments.
  t.add(u"\\nuclide", xparse(u"o o m", [](const Args& a) {
          Pieces r{S(u"\\prescript{")};
          if (const MacroArgument* m = a.opt(0)) r.push_back(*m);
          r.push_back(S(u"}{"));
          if (const MacroArgument* z = a.opt(1)) r.push_back(*z);
          add(r, {S(u"}{\\mathrm{"), a[2], S(u"}}")});
          return r;
        }));
  body(u"\\RaggedRight", u"");
  body(u"\\RaggedLeft", u"");
  body(u"\\Centering", u"");
  body(u"\\hm", u"\\bm{#1}", 1);
  body(u"\\accentset", u"\\overset{#1}{#2}", 2);
  body(u"\\underaccent", u"\\underset{#1{}}{#2}", 2);
  body(u"\\undertilde", u"\\utilde{#1}", 1);
  body(u"\\ring", u"\\mathring{#1}", 1);
  body(u"\\widering",
       u"\\overset{\\displaystyle\\smash{\\raisebox{-1.6ex}{$\\mathring{}$}}}{\\wideparen{#1}}", 1);
  // Shrinks with \footnotesize, then asks for \displaystyle so that fractions and limits keep
  // their display layout at the smaller size. The rows for \medop, \medint, \mfrac and \mbinom
  // expand to this command and change with it.
  body(u"\\medmath", u"\\mathord{\\raise{0.05em}{\\footnotesize\\displaystyle #1}}", 1);
  // \mathop makes the shrunken content an operator again, which \displaylimits requires.
  body(u"\\medop", u"\\mathop{\\medmath{#1}}\\displaylimits", 1);
  body(u"\\medint", u"\\mathop{\\medmath{\\int}}\\nolimits");
  body(u"\\mfrac", u"\\medmath{\\frac{#1}{#2}}", 2);
  body(u"\\mbinom", u"\\Bigl(\\medmath{\\genfrac{}{}{0pt}{}{#1}{#2}}\\Bigr)", 2);
  body(u"\\underrel", u"\\mathrel{\\underset{#2}{#1}}", 2);
  body(u"\\eqalign", u"\\begin{aligned}#1\\end{aligned}", 1);
  body(u"\\useshortskip", u"");
  // `\thmref{a}` becomes `\text{Theorem~}\ref{a}`. The tie sits at the end of each label, inside
  // \text, except for the section sign, which stands directly against the number.
  for (auto [cmd, label] : {std::pair{u"thmref", u"Theorem~"},
                            {u"exref", u"Example~"},
                            {u"defnref", u"Definition~"},
                            {u"secref", u"\\S"},
                            {u"lemref", u"Lemma~"},
                            {u"propref", u"Proposition~"},
                            {u"remref", u"Remark~"},
                            {u"figref", u"Figure~"},
                            {u"colref", u"Corollary~"},
                            {u"appref", u"Appendix~"},
                            {u"assref", u"Assumption~"}})
    body(u"\\" + S(cmd), u"\\text{" + S(label) + u"}\\ref{#1}", 1);
  // The arguments are name, domain, codomain, element and image. The `&` before each arrow lines
  // the two rows up at the arrows.
  body(u"\\fullfunction", u"\\begin{aligned}#1\\colon #2&\\to #3\\\\#4&\\mapsto #5\\end{aligned}",
       5);
  t.add(u"\\unitfrac", xparse(u"o m m", [](const Args& a) {
          Pieces r;
          if (const MacroArgument* v = a.opt(0)) add(r, {*v, S(u"\\,")});
          add(r, {S(u"\\nicefrac{\\mathrm{"), a[1], S(u"}}{\\mathrm{"), a[2], S(u"}}")});
          return r;
        }));
  // The two trailing brackets are read but not written; left in the stream they would appear as
  // text in the cell.
  t.add(u"\\columncolor", xparse(u"o m o o", [](const Args& a) {
          Pieces r{S(u"\\cellcolor")};
          if (const MacroArgument* m = a.opt(0)) add(r, {S(u"["), *m, S(u"]")});
          add(r, {S(u"{"), a[1], S(u"}")});
          return r;
        }));
  t.add(u"\\require", ignoreArguments(u"m"));
  t.add(u"\\setOptions", ignoreArguments(u"o m"));
  body(u"\\Ketbra", u"\\left\\vert{#1}\\middle\\rangle\\!\\middle\\langle{#2}\\right\\vert", 2);
  body(u"\\upomicron", u"\\mathrm{\u03BF}");
  // \limits is allowed only after an operator, hence the inner \mathop; the outer \mathbin then
  // restores the spacing of a binary sign.
  body(u"\\stackbin", u"\\mathbin{\\mathop{#2}\\limits^{#1}}", 2);
  // Arguments are width, height and depth. One invisible rule reaches up by #2, a second is
  // lowered by #3 to reach below the baseline, and \hspace gives the width.
  body(u"\\Space", u"\\rule{0pt}{#2}\\rule[-#3]{0pt}{#3}\\hspace{#1}", 3);
  // Two arguments are read and only the first is shown; the tip text is dropped.
  body(u"\\mathtip", u"{#1}", 2);
  body(u"\\texttip", u"{#1}", 2);
  body(u"\\arrownot", u"\\not");
  body(u"\\Arrownot", u"\\not");
  // The bar takes no width, so an arrow written next starts at the same place and the two join.
  // The \mathrlap rows let it stick out to the right for an arrow that follows, the \mathllap rows
  // to the left for one that precedes.
  body(u"\\mapstochar", u"\\mathrel{\\mathrlap{\\mkern1mu\\rule[0.07em]{0.04em}{0.36em}}}");
  body(u"\\Mapstochar", u"\\mathrel{\\mathrlap{\\mkern1mu\\rule[0em]{0.04em}{0.5em}}}");
  body(u"\\mapsfromchar", u"\\mathrel{\\mathllap{\\rule[0.07em]{0.04em}{0.36em}\\mkern1mu}}");
  body(u"\\Mapsfromchar", u"\\mathrel{\\mathllap{\\rule[0em]{0.04em}{0.5em}\\mkern1mu}}");
  // Two copies of the sign are printed over each other, one lowered and one raised by 0.09em.
  // \rlap gives the first no width, so the second starts at the same point.
  body(u"\\HF", u"\\mbox{\\rlap{\\raisebox{-0.09em}{$\\AC$}}\\raisebox{0.09em}{$\\AC$}}");
  body(u"\\APLminus", u"\\raisebox{0.3em}{$-$}");
  body(u"\\texttwelveudash", u"\\rule[0.25em]{0.667em}{0.04em}");
  body(u"\\textthreequartersemdash", u"\\rule[0.25em]{0.75em}{0.04em}");
  body(u"\\textquotestraightbase", u"\\raisebox{-0.36em}{\\textquotesingle}");
  body(u"\\textquotestraightdblbase", u"\\raisebox{-0.36em}{\\textquotedbl}");
  // The bracket option is read so that it is not typeset, but it does not change the slanted
  // fraction: `{a}{b}` gives `{}^{a}/{}_{b}`.
  t.add(u"\\difsfrac", xparse(u"o m m", [](const Args& a) {
          return Pieces{S(u"{}^{"), a[1], S(u"}/{}_{"), a[2], S(u"}")};
        }));
  body(u"\\qedhere", u"");
  body(u"\\openbox", u"\\square");
  body(u"\\textsquare", u"\\square");
  body(u"\\mathqed", u"\\quad\\square");
  body(u"\\proofname", u"\\text{Proof}");
  // The dots are placed over the wide arc, so the arc is the inner group and the accent the outer
  // one.
  for (auto [cmd, acc] : {std::pair{u"widedot", u"dot"},
                          {u"wideddot", u"ddot"},
                          {u"widedddot", u"dddot"},
                          {u"wideddddot", u"ddddot"}})
    body(u"\\" + S(cmd), u"\\" + S(acc) + u"{\\wideparen{#1}}", 1);
  body(u"\\LaTeXunderbrace", u"\\underbrace");
  body(u"\\LaTeXoverbrace", u"\\overbrace");
  body(u"\\nuparrow", u"\\mathrel{\\centernot\\uparrow}");
  body(u"\\ndownarrow", u"\\mathrel{\\centernot\\downarrow}");
  body(u"\\MTFlushSpaceAbove", u"\\\\");
  body(u"\\MTFlushSpaceBelow", u"\\\\");
  t.add(u"\\reDeclarePairedDelimiterInnerWrapper", ignoreArguments(u"m m m"));
  body(u"\\textllap", u"\\llap{#1}", 1);
  body(u"\\textrlap", u"\\rlap{#1}", 1);
  body(u"\\textclap", u"\\clap{#1}", 1);
  // These pairs are repeated in packageMacroNames(), and both lists must hold the same names for a
  // row to reach the table.
  for (auto [l, r] : {std::pair{u"lbrace", u"rbrace"},
                      {u"lbrack", u"rbrack"},
                      {u"langle", u"rangle"},
                      {u"lvert", u"rvert"},
                      {u"lVert", u"rVert"},
                      {u"lfloor", u"rfloor"},
                      {u"lceil", u"rceil"},
                      {u"lparen", u"rparen"}}) {
    for (const char16_t* prefix : {u"", u"big"}) {
      // A delimiter that is complete in itself: \left and \right must pair up, so the other side
      // is the empty delimiter `.`. The negative kerns take back the space this adds. The
      // right-hand row mirrors the left one, with the kerns in reverse order. Both prefixes get
      // the same body, since \left and \right stretch the sign anyway.
      body(u"\\empheq" + S(prefix) + l, u"\\left\\" + S(l) + u"\\mkern-3mu\\right.\\kern-1.2pt");
      body(u"\\empheq" + S(prefix) + r, u"\\kern-1.2pt\\left.\\mkern-3mu\\right\\" + S(r));
    }
  }
  t.add(u"\\empheqset", ignoreArguments(u"m"));
  return t;
}

}  // namespace

// This list decides both what packageMacros() offers and in which order. It also holds names
// without a row in ownRows(), such as `\dif` or `\interval`; those depend on the other add
// functions. Built once, on first use, so the returned reference stays valid.
const std::vector<S>& packageMacroNames() {
  static const std::vector<S> names = [] {
    std::vector<S> v;
    // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
    // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // These names have no backslash; the loop body adds it. The short list further down is written
    // with it.
    for (auto n : {u"relbar",
                   u"Relbar",
                   u"joinrel",
                   u"sqrtsign",
                   u"Acute",
                   u"Bar",
                   u"Breve",
                   u"Check",
                   u"Ddot",
                   u"Dot",
                   u"Grave",
                   u"Hat",
                   u"Tilde",
                   u"Vec",
                   u"AmS",
                   u"bigstrut",
                   u"idotsint",
                   u"mspace",
                   u"overunderset",
                   u"thetag",
                   u"raisetag",
                   u"displaybreak",
                   u"allowdisplaybreaks",
                   u"nobreakdash",
                   u"shoveleft",
                   u"shoveright",
                   u"eqno",
                   u"leqno",
                   u"sphat",
                   u"spcheck",
                   u"sptilde",
                   u"spdot",
                   u"spddot",
                   u"spdddot",
                   u"spbreve",
                   u"ordinarycolon",
                   u"colondash",
                   u"Colondash",
                   u"dashcolon",
                   u"Dashcolon",
                   u"Approxcolon",
                   u"Simcolon",
                   u"ArrowBetweenLines",
                   u"Aboxed",
                   u"adjustlimits",
                   u"crampedclap",
                   u"crampedllap",
                   u"crampedrlap",
                   u"crampedsubstack",
                   u"mathmbox",
                   u"splitfrac",
                   u"splitdfrac",
                   u"xLongleftarrow",
                   u"xLongrightarrow",
                   u"xlongleftarrow",
                   u"xlongrightarrow",
                   u"xLongleftrightarrow",
                   u"xlongleftrightarrow",
                   u"vdotswithin",
                   u"shortvdotswithin",
                   u"xmathstrut",
                   u"refeq",
                   u"noeqref",
                   u"mathtoolsset",
                   u"SwapAboveDisplaySkip",
                   u"MoveEqLeft",
                   u"mathmakebox",
                   u"dotsint",
                   u"indices",
                   u"tensor",
                   u"nuclide",
                   u"RaggedRight",
                   u"RaggedLeft",
                   u"Centering",
                   u"hm",
                   u"accentset",
                   u"underaccent",
                   u"undertilde",
                   u"ring",
                   u"widering",
                   u"medmath",
                   u"medop",
                   u"medint",
                   u"mfrac",
                   u"mbinom",
                   u"underrel",
                   u"eqalign",
                   u"useshortskip",
                   u"dif",
                   u"Dif",
                   u"od",
                   u"pd",
                   u"dod",
                   u"dpd",
                   u"tod",
                   u"tpd",
                   u"del",
                   u"sbr",
                   u"cbr",
                   u"envert",
                   u"enVert",
                   u"intoo",
                   u"intcc",
                   u"intco",
                   u"intoc",
                   u"sVert",
                   u"md",
                   u"tmd",
                   u"dmd",
                   u"thmref",
                   u"exref",
                   u"defnref",
                   u"secref",
                   u"lemref",
                   u"propref",
                   u"remref",
                   u"figref",
                   u"colref",
                   u"appref",
                   u"assref",
                   u"fullfunction",
                   u"unitfrac",
                   u"mleft",
                   u"definecolor",
                   u"providecolor",
                   u"colorlet",
                   u"columncolor",
                   u"unicode",
                   u"require",
                   u"setOptions",
                   u"Ketbra",
                   u"upomicron",
                   u"stackbin",
                   u"Space",
                   u"toggle",
                   u"mathtip",
                   u"texttip",
                   u"arrownot",
                   u"Arrownot",
                   u"mapstochar",
                   u"Mapstochar",
                   u"mapsfromchar",
                   u"Mapsfromchar",
                   u"HF",
                   u"APLminus",
                   u"texttwelveudash",
                   u"textthreequartersemdash",
                   u"textquotestraightbase",
                   u"textquotestraightdblbase",
                   u"diff",
                   u"diffp",
                   u"difs",
                   u"difsp",
                   u"difc",
                   u"difcp",
                   u"diffr",
                   u"dl",
                   u"difl",
                   u"jacob",
                   u"difj",
                   u"difdef",
                   u"difsfrac",
                   u"qedhere",
                   u"openbox",
                   u"textsquare",
                   u"mathqed",
                   u"proofname",
                   u"widedot",
                   u"wideddot",
                   u"widedddot",
                   u"wideddddot",
                   u"LaTeXunderbrace",
                   u"LaTeXoverbrace",
                   u"nuparrow",
                   u"ndownarrow",
                   u"MTFlushSpaceAbove",
                   u"MTFlushSpaceBelow",
                   u"reDeclarePairedDelimiterInnerWrapper",
                   u"newgathered",
                   u"renewgathered",
                   u"newcases",
                   u"renewcases",
                   u"textllap",
                   u"textrlap",
                   u"textclap",
                   u"newextarrow",
                   u"Newextarrow",
                   u"interval",
                   u"ointerval",
                   u"linterval",
                   u"rinterval",
                   u"intervalconfig"})
      v.push_back(u"\\" + S(n));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // Gives 32 names, four for each pair, left before right and the plain form before `big`:
    // `\empheqlbrace`, `\empheqrbrace`, `\empheqbiglbrace`, `\empheqbigrbrace`.
    for (auto [l, r] : {std::pair{u"lbrace", u"rbrace"},
                        {u"lbrack", u"rbrack"},
                        {u"langle", u"rangle"},
                        {u"lvert", u"rvert"},
                        {u"lVert", u"rVert"},
                        {u"lfloor", u"rfloor"},
                        {u"lceil", u"rceil"},
                        {u"lparen", u"rparen"}})
      for (const char16_t* prefix : {u"", u"big"}) {
        v.push_back(u"\\empheq" + S(prefix) + l);
        v.push_back(u"\\empheq" + S(prefix) + r);
      }
    for (auto n : {u"\\empheqset", u"\\mleftright", u"\\mleftrightrestoredefault"}) v.push_back(n);
    return v;
  }();
  return names;
}

// Gathers all rows first and then copies them in the order of packageMacroNames(), so the order in
// which the add functions run does not show in the table. Built on first use; C++ makes that
// initialization happen once even with several threads.
const PackageTable& packageMacros() {
  static const PackageTable table = [] {
    PackageTable rows = ownRows();
    // PackageTable::add() replaces an existing definition, so if two of these calls define one
    // name, the later call wins. Keep that in mind when changing their order.
    addCommath(rows);
    addInterval(rows);
    addDelimitersAndCodes(rows);
    addPackageEnvironments(rows);
    addColors(rows);
    addDiffcoeff(rows);
    PackageTable t;
    // A listed name without a definition is skipped, and a row whose name is not listed is
    // dropped, both without an error.
    for (const S& n : packageMacroNames())
      if (MacroPtr d = rows.get(n)) t.add(n, d);
    return t;
  }();
  return table;
}

}  // namespace zeph::latex::pkg
