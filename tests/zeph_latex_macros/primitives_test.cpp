/*
 * Tests the TeX primitives and the LaTeX counter and length commands on the built-in macros alone,
 * with no package layer. Most cases are pairs of source and rendered output, run on a fresh table
 * each time and expected to give no diagnostics. Faulty input is tested apart, by the exact codes
 * or messages and by what is left in the stream. A few tests also look into the table after
 * expansion, for register values, names and state.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace zeph::latex {
namespace {

using testing::Expansion;
using testing::u8;

// The output is compared as plain text and is not lexed first, so it has to carry the blank that
// follows a printed control word, as in "\\relax ".
struct Case {
  const char* input;
  const char* output;
};

void expectOutputs(std::initializer_list<Case> cases, Mode mode = Mode::math) {
  for (const auto& c : cases) {
    Expansion r(c.input, mode);
    EXPECT_EQ(r.text(), c.output) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

TEST(Conditionals, BranchTable) {
  // \ifcase with a negative or too large number takes the \else branch, and prints nothing if
  // there is none. While skipping, \fi is known by its meaning, so \myfi closes the branch. \ifx
  // calls two undefined names equal, but tells macros apart when their parameters differ, even
  // with the same body. The \loop row counts 3 down to 2, 1 and 0 and prints x before each test,
  // hence three of them.
  expectOutputs({
      {"\\ifnum 1<2 A\\else B\\fi", "A"},
      {"\\ifnum 2<1 A\\else B\\fi", "B"},
      {"\\iffalse \\iftrue X\\else Y\\fi Z\\else W\\fi", "W"},
      {"\\ifcase 2 a\\or b\\or c\\else d\\fi", "c"},
      {"\\ifcase -5 a\\or b\\else d\\fi", "d"},
      {"\\ifcase 7 a\\or b\\else d\\fi", "d"},
      {"\\ifcase 1 a\\fi", ""},
      {"\\ifcase 0 a\\or b\\fi", "a"},
      {"\\let\\myfi\\fi \\iffalse A\\myfi B", "B"},
      {"\\ifdim 1pt=1.00001pt T\\fi", "T"},
      {"\\ifdim 1em>9.99pt T\\fi", "T"},
      {"\\ifx\\undefineda\\undefinedb T\\fi", "T"},
      {"\\ifx aaT\\fi\\ifx abF\\fi", "T"},
      {"\\let\\x=a\\ifx\\x aT\\fi", "T"},
      {"\\ifx\\bgroup{T\\fi", "T"},
      {"\\def\\p{x}\\def\\q{x}\\ifx\\p\\q T\\fi", "T"},
      {"\\def\\p{x}\\newcommand\\q[1][]{x}\\ifx\\p\\q T\\else F\\fi", "F"},
      {"\\ifcat abT\\fi\\ifcat a1F\\fi\\ifcat a bF\\fi", "T"},
      {"\\if\\relax\\alpha T\\fi", "T"},
      {"\\unless\\ifx abT\\fi", "T"},
      {"\\newif\\iffoo \\footrue\\iffoo T\\else F\\fi", "T"},
      {"\\newif\\iffoo \\iffoo T\\else F\\fi", "F"},
      {"\\ifodd -3 T\\fi", "T"},
      {"\\ifdefined\\frac T\\fi\\ifdefined\\nosuch F\\fi", "T"},
      {"\\ifcsname frac\\endcsname T\\fi\\ifcsname nosuch\\endcsname F\\fi", "T"},
      {"\\iffalse abc", ""},
      {"\\count1=3 \\loop \\advance\\count1 by -1 x\\ifnum\\count1>0 \\repeat", "xxx\\relax "},
  });
}

TEST(Conditionals, LeaveNothingOpenAndReportStrayEnds) {
  // A flagged \fi, as \noexpand leaves it, does not close a skipped branch.
  Expansion flagged("\\iffalse A");
  // Looking at the first token before pushing loads it, so the test also covers a stream that
  // already holds a token read ahead.
  flagged.expander.peekRaw();
  TokenList rest = lexText(u"B\\fi C");
  rest.insert(rest.begin(), Token(TokenKind::controlWord, u"\\fi", SourceSpan()).asNoexpand());
  flagged.expander.pushAll(rest);
  // The later push is read first, so the order is \iffalse A, the flagged \fi, B, the real \fi, C,
  // and last the source's own \iffalse A. Had the flagged \fi closed the branch, B would be
  // printed as well.
  flagged.expander.pushAll(lexText(u"\\iffalse A"));
  EXPECT_EQ(flagged.text(), "C");
  Expansion r("\\ifnum 1=1 A\\fi");
  EXPECT_EQ(r.text(), "A");
  // \else and \fi are matched against this list, so an entry left over would hide a stray \fi
  // later on.
  EXPECT_TRUE(r.expander.openConditionals.empty());
  const std::pair<const char*, const char*> strays[] = {
      {"\\fi", "Extra \\fi"},
      {"\\or", "Extra \\or"},
      {"\\else", "Extra \\else"},
      {"\\unless x", "\\unless must be followed by a conditional"},
      {"\\ifnum 1 2 T\\else F\\fi", "Missing = inserted for \\ifnum"},
      {"\\newif\\foo", "\\newif needs a name starting with \\if"}};
  for (auto& [in, msg] : strays) {
    Expansion s(in);
    s.drain();
    // The whole message text is compared, so a second diagnostic for the same fault fails too.
    EXPECT_EQ(s.messages(), std::string(msg) + "\n") << in;
  }
  Expansion u("\\unless x");
  EXPECT_EQ(u.text(), "x");
  Expansion n("\\ifnum 1 2 T\\else F\\fi");
  // The missing relation is taken as =, and since 1=2 is false the \else branch is printed.
  EXPECT_EQ(n.text(), "F");
}

TEST(Registers, TheTable) {
  // Division cuts towards zero, so -7 by 2 gives -3. A \dimen takes no stretch, so "plus 2pt"
  // stays behind as text and is printed before the value; a \skip reads it. Assignments end with
  // their group unless \global is given, but a name made by \newcount inside a group lasts.
  // \afterassignment fires once, after the first assignment, so a single X appears. In "202B the
  // last two hex digits name the character, and 2B is the plus sign.
  expectOutputs({
      {"\\the\\textwidth", "345.0pt"},
      {"\\the\\medmuskip", "4.0mu plus 2.0mu minus 4.0mu"},
      {"\\count1=-5 \\the\\count1", "-5"},
      {"\\the\\numexpr 2*3\\relax", "6"},
      {"\\the\\toks0", ""},
      {"\\toks0={ab}\\the\\toks0", "ab"},
      {"\\the\\fill", "0.0pt plus 1.0fill"},
      {"\\count1=5 \\advance\\count1 by 3 \\the\\count1", "8"},
      {"\\count1=5 \\advance\\count1 3 \\the\\count1", "8"},
      {"\\dimen0=2.5pt \\multiply\\dimen0 by 3 \\the\\dimen0", "7.5pt"},
      {"\\count1=-7 \\divide\\count1 by 2 \\the\\count1", "-3"},
      {"\\dimen0=1pt \\divide\\dimen0 by 3 \\the\\dimen0", "0.33333pt"},
      {"\\advance\\skip0 by 1pt plus 1fil\\relax\\the\\skip0", "\\relax 1.0pt plus 1.0fil"},
      {"\\advance\\dimen0 by 1pt plus 2pt\\the\\dimen0", "plus 2pt1.0pt"},
      {"\\dimen0=20000pt \\the\\dimen0", "20000.0pt"},
      {"{\\count1=5}\\the\\count1", "{}0"},
      {"{\\global\\count1=5}\\the\\count1", "{}5"},
      {"{\\count1=1 \\global\\advance\\count1 by 1}\\the\\count1", "{}2"},
      {"\\countdef\\mycount=5 \\mycount=7 \\the\\count5", "7"},
      {"\\chardef\\letterA=65 \\letterA", "A"},
      {"\\newdimen\\textwidth \\the\\textwidth", "0.0pt"},
      {"{\\newcount\\c}\\c=4 \\the\\c", "{}4"},
      {"\\let\\w\\textwidth \\the\\w", "345.0pt"},
      {"\\def\\x{X}\\afterassignment\\x \\count1=5 \\count1=6 ", "X"},
      {"\\mathchardef\\plus=\"202B \\plus", "+"},
  });
}

TEST(Registers, ArithmeticErrorsKeepTheOldValue) {
  // Each row steps just over a border: a count may reach 2147483647, 16000pt plus 384pt is
  // 16384pt, where TeX's dimensions stop, and 65536 squared is 4294967296.
  const std::pair<const char*, const char*> cases[] = {
      {"\\count1=4 \\divide\\count1 by 0 \\the\\count1", "4"},
      {"\\count1=2147483647 \\advance\\count1 by 1 \\the\\count1", "2147483647"},
      {"\\dimen0=16000pt \\advance\\dimen0 by 384pt \\the\\dimen0", "16000.0pt"},
      {"\\count1=65536 \\multiply\\count1 by 65536 \\the\\count1", "65536"}};
  for (auto& [in, out] : cases) {
    Expansion r(in);
    EXPECT_EQ(r.text(), out) << in;
    EXPECT_EQ(r.codes(), std::vector<std::string>{"arithmeticOverflow"}) << in;
  }
  Expansion bad("\\advance\\foo x");
  // The command that cannot be advanced is not consumed, so it is still there to be printed.
  EXPECT_EQ(bad.text(), "\\foo x");
  EXPECT_EQ(bad.messages(), "You can't use \\foo after \\advance\n");
  Expansion the("\\the\\relax x");
  the.drain();
  EXPECT_EQ(the.codes(), std::vector<std::string>{"invalidThe"});
  // These are commands that are not typed to the end. Input that stops there gives no report,
  // while the same commands followed by a wrong token do, as above.
  for (const char* typing : {"\\advance", "\\advance\\cou", "\\the", "\\advance\\count"}) {
    Expansion t(typing);
    t.drain();
    EXPECT_TRUE(t.diagnostics.empty()) << typing << ": " << t.messages();
  }
}

TEST(Registers, HugeIntermediateValuesStayDefined) {
  // Values beyond 32 bits reach registers through expressions; later arithmetic on them
  // must saturate or report, never wrap.
  Expansion r(
      "\\count1=\\numexpr 2147483647*2147483647\\relax \\divide\\count1 by -1 "
      "\\count2=-\\count1 \\addtocounter{page}{\\count2}\\addtocounter{page}{\\count2}"
      "\\the\\count1");
  // The product is formed in floating point; \divide reports instead of storing the result.
  EXPECT_EQ(r.text(), "4611686014132420608");
  // A single code means that the two \addtocounter calls with a huge negative amount add none of
  // their own.
  EXPECT_EQ(r.codes(), std::vector<std::string>{"arithmeticOverflow"});
}

TEST(Registers, ConstantsCannotBeChanged) {
  // A \chardef name is a constant that looks like a register. Neither \advance nor \setlength may
  // store into it, or \k would print another character than the A of code 65.
  Expansion r("\\chardef\\k=65 \\advance\\k by 1 \\setlength{\\k}{3}\\k");
  EXPECT_EQ(r.text(), "A");
  auto ref = registerOf(r.table, u"\\k");
  ASSERT_TRUE(ref);
  EXPECT_EQ(asInt(registerValue(r.table, *ref)), 65);
}

TEST(Registers, ScopingAndBindings) {
  Expansion r("{\\count1=5}");
  r.drain();
  EXPECT_EQ(asInt(r.numbered("\\count", 1)), 0);
  // Leaving the group must make the register look untouched, which is more than reading 0 again.
  EXPECT_FALSE(registerChanged(r.table, numberedRegister(u"\\count", 1)));
  // If the sign were lost in the name, register -3 would share its value with register 3.
  EXPECT_NE(numberedRegister(u"\\count", -3).name, numberedRegister(u"\\count", 3).name);
  Expansion eq("\\stepcounter{equation}");
  eq.drain();
  // Stepping the equation counter leaves this mark in the table's state, where other code can see
  // that the source used the counter.
  ASSERT_NE(eq.table.state("eqUser"), nullptr);
}

TEST(Counters, StepsResetsAndFormats) {
  // Stepping a counter clears those numbered within it, also through several levels: a section
  // step sets subsubsection to 0, but a chapter step leaves section at 2. The page counter starts
  // at 1, so adding 2 gives 3. \alph has no letter for 27 and prints nothing. When a and b are
  // numbered within each other, stepping a must still come to an end, with both at 0.
  expectOutputs({
      {"\\setcounter{subsubsection}{4}\\stepcounter{section}\\arabic{subsubsection}", "0"},
      {"\\setcounter{section}{2}\\stepcounter{chapter}\\arabic{section}", "2"},
      {"\\addtocounter{page}{2}\\arabic{page}", "3"},
      {"\\setcounter{part}{14}\\thepart", "XIV"},
      {"\\newcounter{x}\\setcounter{x}{3}\\Alph{x}\\roman{x}\\thex", "Ciii3"},
      {"\\newcounter{x}\\setcounter{x}{27}\\alph{x}", ""},
      {"\\newcounter{x}\\setcounter{x}{2}\\fnsymbol{x}", "\\dagger "},
      {"\\numberwithin{equation}{section}\\setcounter{section}{2}\\stepcounter{equation}"
       "\\theequation",
       "2.1"},
      {"\\numberwithin[\\roman]{equation}{section}\\setcounter{equation}{4}\\theequation", "0.iv"},
      {"\\newcounter{x}[section]\\setcounter{x}{5}\\stepcounter{section}\\arabic{x}", "0"},
      {"\\newcounter{a}\\newcounter{b}\\numberwithin{a}{b}\\numberwithin{b}{a}"
       "\\setcounter{b}{3}\\stepcounter{a}\\arabic{a}\\arabic{b}",
       "00"},
      {"\\newcounter{y}\\setcounter{y}{2}\\newcounter{z}\\setcounter{z}{\\value{y}}\\arabic{z}",
       "2"},
  });
  Expansion text("\\setcounter{footnote}{2}\\fnsymbol{footnote}", Mode::text);
  // In text mode the symbol is the character itself, while math mode gives the command \dagger.
  EXPECT_EQ(text.text(), "†");
  Expansion missing("\\arabic{nosuch}\\value{nosuch}");
  EXPECT_EQ(missing.text(), "0");
  EXPECT_EQ(missing.messages(), "No counter 'nosuch' defined\nNo counter 'nosuch' defined\n");
  Expansion twice("\\newcounter{x}\\setcounter{x}{3}\\newcounter{x}\\arabic{x}");
  // A second \newcounter is reported and ignored, so the value 3 is kept.
  EXPECT_EQ(twice.text(), "3");
  EXPECT_EQ(twice.codes(), std::vector<std::string>{"redefinition"});
  Expansion leftover(
      "\\newcounter{y}\\setcounter{y}{3}\\newcounter{x}\\setcounter{x}{\\value{y}+1}"
      "\\arabic{x}");
  // \setcounter reads one number and does no sums: it stores the 3 from \value{y} and reports the
  // argument because "+1" is left over.
  EXPECT_EQ(leftover.text(), "3");
  EXPECT_EQ(leftover.messages(), "Invalid value '\\value {y}+1'\n");
}

TEST(Lengths, SetAddAndEstimates) {
  // Sizes are estimates and not font measures. A width counts 5pt a character, so "abc" is 15pt,
  // and the caret in "a^2" adds nothing, which leaves 10pt. The height is 7pt whatever the text.
  // \openup adds to \jot, whose value after 2pt more is 5pt, and the \relax that ends the length
  // is printed.
  expectOutputs({
      {"\\newlength\\gap \\setlength{\\gap}{3pt plus 1fil}\\the\\gap", "3.0pt plus 1.0fil"},
      {"\\newlength\\gap \\setlength{\\gap}{3pt}\\addtolength{\\gap}{2pt}\\the\\gap", "5.0pt"},
      {"\\newlength\\gap \\settowidth{\\gap}{abc}\\the\\gap", "15.0pt"},
      {"\\newlength\\gap \\settowidth{\\gap}{a^2}\\the\\gap", "10.0pt"},
      {"\\newlength\\gap \\settoheight{\\gap}{anything}\\the\\gap", "7.0pt"},
      {"\\newlength\\gap {\\setlength{\\gap}{3pt}}\\the\\gap", "{}0.0pt"},
      {"\\stretch{2}", "0pt plus 2fill"},
      {"\\openup 2pt\\relax\\the\\jot", "\\relax 5.0pt"},
  });
  Expansion undefined("\\setlength{\\nosuch}{1pt}");
  undefined.drain();
  EXPECT_EQ(undefined.messages(), "\\nosuch is not a length; define it with \\newlength\n");
  Expansion leftover("\\newlength\\gap \\setlength{\\gap}{3pt x}\\the\\gap");
  // The readable part of the length is still stored, although the argument as a whole is reported.
  EXPECT_EQ(leftover.text(), "3.0pt");
  EXPECT_EQ(leftover.messages(), "Invalid value '3pt x'\n");
}

TEST(Names, CsnameStringAndCase) {
  expectOutputs({
      {"\\csname alpha\\endcsname", "\\alpha "},
      {"\\def\\x{lpha}\\csname a\\x\\endcsname", "\\alpha "},
      {"\\csname abc", ""},
      {"\\ifcsname foo\\endcsname T\\fi\\ifx\\foo\\relax F\\fi", ""},
      {"\\string\\alpha", "\\alpha"},
      {"\\detokenize{\\alpha x}", "\\alpha x"},
      {"\\detokenize{a b}", "a b"},
      {"\\romannumeral 1984", "mcmlxxxiv"},
      {"\\romannumeral 0", ""},
      {"\\number -0012", "-12"},
      {"\\uppercase{a\\alpha b}", "A\\alpha B"},
      // Unicode's simple mappings, beyond Latin-1, Greek and Cyrillic, astral included.
      {"\\uppercase{\u00e7\u00e3o \u0101\u01c6\u03c2\u0561\u00ff}",
       "\u00c7\u00c3O \u0100\u01c4\u03a3\u0531\u0178"},
      {"\\lowercase{\u00c9\u0130\u1e9e\u2160}", "\u00e9i\u00df\u2170"},
      {"\\uppercase{\U00010428}\\lowercase{\U00010400}", "\U00010400\U00010428"},
      {"\\MakeUppercase{\u00df}", "\u00df"},  // no single-character upper case
      {"\\def\\x{X}\\unexpanded{\\x}", "X"},
      {"\\def\\x{X}\\edef\\y{\\unexpanded{\\x}}\\def\\x{Z}\\y", "Z"},
      {"\\def\\x{X}\\edef\\y{\\noexpand\\x}\\def\\x{Z}\\y", "Z"},
      {"\\def\\x{X}\\edef\\y{\\x}\\def\\x{Z}\\y", "X"},
  });
  Expansion made("\\csname foo\\endcsname");
  EXPECT_EQ(made.text(), "\\relax ");
  // Unlike \ifcsname, \csname gives an unknown name the meaning of \relax and enters it in the
  // table.
  ASSERT_NE(made.table[u"\\foo"], nullptr);
  Expansion relax("\\csname a\\relax b\\endcsname");
  // \relax cannot be part of a name, so the name ends at "a" and prints as \relax. The real \relax
  // and the b stay in the input, and the \endcsname after them is then reported as extra.
  EXPECT_EQ(relax.text(), "\\relax \\relax b");
  EXPECT_EQ(relax.codes(), (std::vector<std::string>{"missingEndcsname", "extraEndcsname"}));
  Expansion str("\\string~");
  TokenList t = str.drain();
  ASSERT_EQ(t.size(), 1u);
  // The flag keeps ~ a plain character; without it the expander would treat it as the active one.
  EXPECT_TRUE(t[0].noexpand);
  Expansion big("\\romannumeral 200000");
  // 200000 would need 200 times m, and the output is cut at 100 characters.
  EXPECT_EQ(big.text(), std::string(100, 'm'));
}

}  // namespace
}  // namespace zeph::latex
