/*
 * Expands short TeX inputs and compares the tokens that remain, printed as text, with tables of
 * expected output. expectOutputs serves inputs that must expand without a diagnostic; the error
 * tests create an Expansion themselves, run it to the end with drain or text, and only then read
 * its messages, codes, limit or macro table. Every case gets a new Expansion, so definitions made
 * by one input do not reach the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "../support/locale_guard.h"
#include "harness.h"

namespace zeph::latex {
namespace {

using testing::Expansion;
using testing::u8;

struct Case {
  const char* input;
  const char* output;
};

// Printing puts a space after a control word but not after a control symbol, which is why expected
// strings read "\cdots +" but "\{\,x". The text is taken first because it runs the expansion that
// fills the diagnostics.
void expectOutputs(std::initializer_list<Case> cases, Mode mode = Mode::math) {
  for (const auto& c : cases) {
    Expansion r(c.input, mode);
    EXPECT_EQ(r.text(), c.output) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

TEST(BuiltinMacros, MapIsCompleteAndLayered) {
  const auto& names = builtinLatexMacroNames();
  EXPECT_EQ(names.size(), 177u);
  // A name listed twice would make the set smaller than the list.
  EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(texMacros().size(), 105u);
  EXPECT_EQ(xparseMacros().size(), 26u);
  EXPECT_EQ(builtinRegisters().size(), 68u);
  const MacroMap& all = *builtinMacros();
  // The sum holds only while no name appears in two layers, since a shared name would take one
  // place in the merged map. Adding a macro means raising both its layer's count and this sum.
  EXPECT_EQ(all.size(), 105u + 26u + 4u + 177u);
  for (const auto& n : names) EXPECT_TRUE(all.count(n)) << u8(n);
}

TEST(BuiltinMacros, ExpansionTable) {
  // \set turns only the first bar outside braces into \mid, while \Braket turns every bar here
  // into a \middle one. \char reads a character, an octal or a hexadecimal code: '101 and "41 are
  // both 65, the letter A. Input that breaks off, as in \makebox{x or \parbox{3cm, must end
  // without a diagnostic.
  expectOutputs({
      {"\\@firstoftwo{a}{b}c", "ac"},
      {"\\@secondoftwo{a}{b}c", "bc"},
      {"\\TextOrMath{t}{m}", "m"},
      {"\\char`a\\char'101\\char\"41", "aAA"},
      {"\\dots+", "\\cdots +"},
      {"\\dots,", "\\ldots ,"},
      {"\\dots\\int", "\\cdots \\int "},
      {"\\xspace.", "."},
      {"\\fontsize{11}{13}", "\\normalsize "},
      {"\\fontsize{13}{15}", "\\large "},
      {"\\fontsize{3em}{1}", "\\Huge "},
      {"\\fontfamily{cmss}\\fontseries{bx}\\fontshape{it}", "\\sffamily \\bfseries \\itshape "},
      {"\\usefont{T1}{cmtt}{m}{n}", "\\ttfamily \\mdseries \\upshape "},
      {"\\set{x|y|z}", "\\{\\,x\\mid y|z\\,\\}"},
      {"\\set{{a|b}|c}", "\\{\\,{a|b}\\mid c\\,\\}"},
      {"\\Braket{a|b|c}",
       "\\left \\langle a\\,\\middle \\vert \\,b\\,\\middle \\vert \\,c\\right \\rangle "},
      {"\\makebox[2cm][l]{x}", "\\mbox {\\rlap {x}\\hspace {2cm}}"},
      {"\\makebox[\\width]{x}", "\\mbox {x}"},
      {"\\makebox{x", "\\mbox {x"},
      {"\\parbox{3cm", ""},
      {"\\parbox[t]{3cm}{x}", "\\begin {minipage}[t]{3cm}x\\end {minipage}"},
      {"\\providecolor{a}{rgb}{0,0,1}d", "d"},
      {"\\buildrel a\\over b", "\\mathrel {\\mathop {\\kern 0pt b}\\limits ^{a}}"},
      {"\\red{x}", "\\textcolor [HTML]{DF0030}{x}"},
      {"\\gray{x}", "\\textcolor {gray}{x}"},
      {"\\blue{x}", "\\textcolor [HTML]{6495ED}{x}"},
      {"\\grayI{x}", "\\textcolor [HTML]{21242C}{x}"},
      {"\\kaGreen{x}", "\\textcolor [HTML]{71B307}{x}"},
      {"\\pmod{n}",
       "\\allowbreak \\mathchoice {\\mkern 18mu}{\\mkern 8mu}{\\mkern 8mu}{\\mkern 8mu}(\\mathrm "
       "{mod}\\mkern 6mun)"},
      {"\\caption{c}", "\\\\\\text {c}\\\\"},
      {"\\expandafter\\string\\csname x\\endcsname", "\\x"},
      {"\\@ifstar{s}{n}*", "s"},
      {"\\@ifnextchar[{o}{n}[", "o["},
      {"\\mathversion{bold}", "\\boldmath "},
  });
  // The same macros take their other branch in text mode. \xspace puts a space before the letter
  // here, while the full stop in the math table above got none.
  expectOutputs({{"\\TextOrMath{t}{m}", "t"},
                 {"\\dots", "\\textellipsis "},
                 {"\\xspace a", " a"},
                 {"\\fnsymbol", ""}},
                Mode::text);
}

// GTK leaves the C locale on pt_BR (decimal comma) for Brazilian users.
TEST(BuiltinMacros, DecimalsIgnoreTheStudentsLocale) {
  // The guard has to be in place before the first expansion and stay until the last. A number
  // parser that obeyed a decimal comma would stop at the point and read 1.5 as 1.
  pexaro::test::ScopedStudentLocale locale;
  // Exponents far beyond the range of a double still choose a size: 1e99999 gives the largest and
  // 1e-99999 the smallest, as does a negative size.
  expectOutputs({
      {"\\dimen0=1.5pt \\the\\dimen0", "1.5pt"},
      {"\\dimen0=-0.25pt \\the\\dimen0", "-0.25pt"},
      {"\\fontsize{14.4}{17}", "\\Large "},
      {"\\fontsize{+11}{13}", "\\normalsize "},
      {"\\fontsize{1e1}{12}", "\\normalsize "},
      {"\\fontsize{2.4e1}{12}", "\\Huge "},
      {"\\fontsize{-3}{1}", "\\tiny "},
      {"\\fontsize{1e99999}{1}", "\\Huge "},
      {"\\fontsize{1e-99999}{1}", "\\tiny "},
  });
}

TEST(BuiltinMacros, CharRejectsCodesOutsideUnicodeScalars) {
  // 1114112 is 0x110000, one past the last Unicode code point, D800 is a surrogate, and the third
  // input has no number. In each case nothing is produced for \char, and the x after it survives.
  for (const char* in : {"\\char1114112 x", "\\char\"D800 x", "\\char x"}) {
    Expansion r(in);
    EXPECT_EQ(r.text(), "x") << in;
    EXPECT_EQ(r.messages(), "\\char needs a character code\n") << in;
  }
  // A character outside the basic plane takes two UTF-16 units but must arrive as one token.
  Expansion astral("\\char\"1F600");
  TokenList t = astral.drain();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, u"\U0001F600");
  // At the end of input a missing code is not reported, unlike the \char x case above.
  Expansion end("\\char");
  end.drain();
  EXPECT_TRUE(end.diagnostics.empty());
}

TEST(Definitions, DefinitionCommandTable) {
  // \let copies the meaning of the moment, so \a still gives \b after \b gets a definition, and
  // \edef likewise keeps aX after \x changes to Z. A plain \def ends with its group, leaving \a
  // unexpanded outside, whereas \gdef or a \global prefix carries it out. \providecommand leaves
  // the existing \frac alone.
  expectOutputs({
      {"\\let\\a=\\b\\def\\b{B}\\a", "\\b "},
      {"\\let\\a = b\\a", "b"},
      {"{\\gdef\\a{A}}\\a", "{}A"},
      {"{\\def\\a{A}}\\a", "{}\\a "},
      {"{\\global\\def\\a{A}}\\a", "{}A"},
      {"\\global\\newcommand\\a{A}\\a", "A"},
      {"\\global\\global\\long\\def\\a{A}\\a", "A"},
      {"\\global\\cou", ""},
      // The prefix reaches the assignment a macro expands to.
      {"\\def\\D{\\def}{\\global\\D\\a{A}}\\a", "{}A"},
      {"\\def\\D#1{\\def#1}{\\global\\D\\a{A}}\\a", "{}A"},
      {"\\def\\E{}{\\global\\E\\def\\a{A}}\\a", "{}A"},
      {"\\providecommand\\frac{X}\\frac", "\\frac "},
      {"\\newcommand\\a[2][d]{#1#2}\\a{x}", "dx"},
      {"\\newcommand\\a[0][d]{#1}\\a", ""},
      {"\\DeclareMathOperator\\tr{tr}\\tr", "\\operatorname {tr}"},
      {"\\DeclareMathOperator*\\tr{tr}\\tr", "\\operatorname *{tr}"},
      {"\\DeclarePairedDelimiter\\abs{|}{|}\\abs*{x}", "\\left |x\\right |"},
      {"\\DeclarePairedDelimiter\\abs{|}{|}\\abs[\\big]{x}", "\\bigl |{x}\\bigr |"},
      {"\\DeclarePairedDelimiter\\abs{|}{|}\\abs{x}", "\\mathopen {|}{x}\\mathclose {|}"},
      {"\\DeclarePairedDelimiterX\\p[1]{(}{)}{#1\\delimsize|}\\p*{x}",
       "\\left (x\\middle |\\right )"},
      {"\\def\\x{X}\\edef\\y{a\\x}\\def\\x{Z}\\y", "aX"},
      {"\\futurelet\\n\\show x\\ifx\\n xT\\fi", "T"},
      {"\\newcolumntype{C}{c}", ""},
      {"\\message{hello}x", "x"},
      {"{\\let\\w\\textwidth}\\the\\w", "{}345.0pt"},  // register bindings are global
      {"\\@ifnextchar({p}{n}x", "nx"},
  });
  // A column type prints nothing, so its effect is checked in the macro table, under its letter
  // with the prefix "coltype:".
  Expansion col("\\newcolumntype{L}[1]{p{#1}}");
  col.drain();
  ASSERT_NE(col.table.state("coltype:L"), nullptr);
  // The closing brace is missing, so nothing may be registered.
  Expansion cut("\\newcolumntype{L}{p");
  cut.drain();
  EXPECT_EQ(cut.table.state("coltype:L"), nullptr);
}

TEST(Definitions, DiagnosticsTable) {
  // \global expands a macro that follows it to look for an assignment: \X turns into x, which is
  // none, so it gives the same message as a plain \global x.
  const std::pair<const char*, const char*> cases[] = {
      {"\\def a", "Expected a control sequence after \\def"},
      {"\\def\\a#1#3{x}", "Parameters of \\a must be numbered 1, 2, …"},
      {"\\newcommand{x}{y}", "\\newcommand's first argument must be a macro name"},
      {"\\newcommand\\a[12]{y}", "Invalid number of arguments: 12"},
      {"\\newcommand\\frac{y}",
       "\\newcommand{\\frac} redefines an existing command; use \\renewcommand"},
      {"\\renewcommand\\zz{y}", "\\renewcommand{\\zz} defines a new command; use \\newcommand"},
      {"\\global x", "\\global must be followed by \\def, \\edef or \\let"},
      {"\\def\\X{x}\\global\\X y", "\\global must be followed by \\def, \\edef or \\let"}};
  for (auto& [in, msg] : cases) {
    Expansion r(in);
    // Each message ends in a line break, so the exact comparison below also proves that there was
    // a single diagnostic.
    r.drain();
    EXPECT_EQ(r.messages(), std::string(msg) + "\n") << in;
  }
  // The faulty definition is given up after its parameters, and the body stays in the input as an
  // ordinary group.
  Expansion bad("\\def\\a#1#3{x}");
  EXPECT_EQ(bad.text(), "{x}");
  // \L expands to itself, so the search for an assignment after \global would never finish; the
  // expansion limit has to stop it.
  Expansion loop("\\def\\L{\\L}\\global\\L y");
  loop.drain();
  EXPECT_EQ(loop.limit, "maxExpand");
  Expansion ch("\\global x");
  EXPECT_EQ(ch.text(), "x");
  // The register binding made outside is visible inside the group.
  Expansion let("\\let\\a\\textwidth{\\the\\a}");
  EXPECT_EQ(let.text(), "{345.0pt}");
}

TEST(MathChar, CodeTable) {
  // The hexadecimal digits are class, family and two for the slot: "0141 is class 0, family 1,
  // slot 41, the letter A. A wrapper such as \mathord appears when the wanted class differs from
  // the symbol's own, so the parenthesis is bare with class 4 and wrapped with class 0. A
  // \delimiter code holds a small and a large variant after the class, and the small one decides:
  // "426830A takes slot 68 of family 2.
  expectOutputs({
      {"\\mathchar\"0141", "A"},
      {"\\mathchar\"7141", "A"},
      {"\\mathchar\"0041", "\\mathrm {A}"},
      {"\\mathchar\"0241", "\\mathcal {A}"},
      {"\\mathchar\"0100", "\\mathit {Γ}"},
      {"\\mathchar\"4028", "("},
      {"\\mathchar\"0028", "\\mathord {(}"},
      {"\\mathchar\"202B", "+"},
      {"\\mathchar\"002B", "\\mathord {+}"},
      {"\\mathchar\"1350", "\\sum "},
      {"\\delimiter\"426830A", "⟨"},
      {"\\delimiter\"4262304", "⌊"},
      {"\\delimiter0", "."},
      {"\\mathaccent\"7016", "\\bar "},
      {"\\mathaccent\"017E", "\\vec "},
      {"\\radical\"270370", "\\sqrt "},
      // The ends of each family's table, so a shifted row shows.
      {"\\mathchar\"7000", "Γ"},
      {"\\mathchar\"007E", "˜"},
      {"\\mathchar\"017F", "\\mathord {⁀}"},
      {"\\mathchar\"027F", "♠"},
      {"\\mathchar\"026E", "\\"},
      {"\\mathchar\"130F", "\\mathop {\\}"},
      {"\\mathchar\"1346", "\\bigsqcup "},
      {"\\mathchar\"1361", "\\coprod "},
  });
  // This slot is a literal brace. The noexpand flag on it is what tells it from the grouping
  // braces around it, which have the same text.
  Expansion brace("\\mathchar\"0266");
  TokenList b = brace.drain();
  ASSERT_EQ(b.size(), 4u);  // \mathord, "{", the flagged brace, "}"
  EXPECT_EQ(u8(b[2].text), "{");
  EXPECT_TRUE(b[2].noexpand);
  EXPECT_FALSE(b[1].noexpand);
  // These codes have no usable symbol for their command. Comparing the whole list of codes also
  // shows that each reports just once.
  for (const char* in :
       {"\\mathchar\"0180", "\\mathchar\"0440", "\\delimiter\"4020000", "\\mathaccent\"0101",
        "\\mathchar\"012C", "\\mathchar\"017E", "\\mathchar\"0236", "\\mathchar\"0345",
        "\\mathchar\"0362", "\\mathchar\"0310"}) {
    Expansion r(in);
    r.drain();
    EXPECT_EQ(r.codes(), std::vector<std::string>{"unsupportedMathChar"}) << in;
  }
  // The number is printed in hexadecimal without leading zeros, so "0020 comes back as "20.
  Expansion msg("\\mathchar\"0020");
  msg.drain();
  EXPECT_EQ(msg.messages(), "\\mathchar\"20 is not a character this renderer knows\n");
}

TEST(DocumentCommands, ArgumentSpecificationTable) {
  // Embellishments fill parameters in the order of the specification, not of the input: with
  // e{^_}, \cmd_1^2 gives 2,1. A repeated one is left in the input, and an absent one reads
  // -NoValue-. An r() argument counts nested parentheses, and a verbatim argument between bars may
  // hold an unbalanced brace. A user environment expands to a \begingroup and \endgroup pair,
  // while matrix passes through unchanged.
  expectOutputs({
      {"\\NewDocumentCommand{\\cmd}{som}{[#1|#2|#3]}\\cmd*[x]{y}", "[|x|y]"},
      {"\\NewDocumentCommand{\\cmd}{som}{\\IfNoValueTF{#2}{A}{B}\\IfBooleanTF{#1}{S}{N}}\\cmd{y}",
       "AN"},
      {"\\NewDocumentCommand{\\cmd}{O{default}}{#1}\\cmd", "default"},
      {"\\NewDocumentCommand{\\cmd}{D<>{z}}{#1}\\cmd", "z"},
      {"\\NewDocumentCommand{\\cmd}{r()}{#1}\\cmd(a(b)c)", "a(b)c"},
      {"\\NewDocumentCommand{\\cmd}{e{^_}}{#1,#2}\\cmd_1^2", "2,1"},
      {"\\NewDocumentCommand{\\cmd}{e{^_}}{#1,#2}\\cmd^1^2", "1,-NoValue-^2"},
      {"\\NewDocumentCommand{\\cmd}{v}{#1}\\cmd|a{b|", "a{b"},
      {"\\NewDocumentCommand{\\cmd}{v}{#1}\\cmd{a{b}c}", "a{b}c"},
      {"\\NewDocumentCommand{\\cmd}{}{x}\\cmd", "x"},
      {"\\ProvideDocumentCommand{\\alpha}{m}{x}\\alpha", "\\alpha "},
      {"\\newenvironment{wrap}[1][red]{[#1}{]}\\begin{wrap}x\\end{wrap}",
       "\\begingroup [redx]\\endgroup "},
      {"\\newenvironment{wrap}[1][red]{[#1}{]}\\begin{wrap}[blue]x\\end{wrap}",
       "\\begingroup [bluex]\\endgroup "},
      {"\\NewDocumentEnvironment{pair}{m}{(#1}{#1)}\\begin{pair}{x}y\\end{pair}",
       "\\begingroup (xyx)\\endgroup "},
      {"\\newenvironment{wrap}{}{}\\begin{matrix}a\\end{matrix}",
       "\\begin {matrix}a\\end {matrix}"},
      {"\\newenvironment{wrap}{}{}\\end{wrap", ""},
  });
  // The end part is missing, so the environment is not stored at all.
  Expansion noEnd("\\newenvironment{x}{a}");
  noEnd.drain();
  EXPECT_EQ(noEnd.table.state("env:x"), nullptr);
  // Ten letters m exceed the nine parameters a TeX macro can have. Unlike \ProvideDocumentCommand
  // above, which skips an existing name quietly, \NewDocumentCommand reports it.
  const std::pair<const char*, const char*> errors[] = {
      {"\\NewDocumentCommand{\\cmd}{mmmmmmmmmm}{}", "More than 9 arguments"},
      {"\\NewDocumentCommand{\\cmd}{{mm}}{}", "Invalid argument specification"},
      {"\\NewDocumentCommand{\\cmd}{q}{}", "Unknown argument type 'q'"},
      {"\\NewDocumentCommand{\\cmd}{r()}{#1}\\cmd x",
       "Failed to find required argument starting with '(' for \\cmd"},
      {"\\NewDocumentCommand{\\alpha}{m}{x}",
       "\\NewDocumentCommand: command \\alpha already defined"},
      {"\\newenvironment{demo}[10]{}{}", "Invalid number of arguments"}};
  for (auto& [in, msg] : errors) {
    Expansion r(in);
    // Diagnostics appear only as the input is expanded, so it has to be drained before the
    // messages are read.
    r.drain();
    EXPECT_EQ(r.messages(), std::string(msg) + "\n") << in;
  }
}

}  // namespace
}  // namespace zeph::latex
