// Hyphenation, Unicode break opportunities, chunks, the line breaker, text words and paragraphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "layout/breaking.h"
#include "layout_fixture.h"
#include "pexaro_tree_paths.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/hyphenation.h"
#include "zeph_latex/layout/linebreak.h"

using namespace zeph::latex;
using layouttest::FixedShaper;

namespace text_breaking_test {

// Follows text from single words up to whole paragraphs: hyphenation points and Unicode break
// opportunities come first, then pieces, which chunks() turns into chunks with penalties,
// breakLines() gathers into lines and paragraph() stacks into a box. The lower stages are fed
// pieces made by hand with atom, glue and brk; the upper ones run through ParagraphFixture, which
// holds a parse result and an engine. Small helpers flatten results into strings, so a failed
// comparison shows the entire result. Expected text widths rest on the 0.5 em per code unit of
// FixedShaper.
std::string joined(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return s;
}

// Widens byte by byte, which is right for ASCII only; a letter such as é in UTF-8 would become two
// units. Words with accents are therefore written as char16_t literals in the tests.
std::u16string u16(std::string_view s) {
  return std::u16string(s.begin(), s.end());
}

TEST(Hyphenation, KnownWordsExceptionsAndMinima) {
  // Each number is the count of letters before a possible hyphen, so "2,6" stands for
  // hy-phen-ation. Words such as present and table come from TeX's exception list, which overrides
  // the patterns. Case does not matter, and a digit or an apostrophe rules out the entire word.
  const std::map<std::string, std::string> cases{{"hyphenation", "2,6"},
                                                 {"mathematics", "4,5,8"},
                                                 {"algorithm", "2,4"},
                                                 {"computer", "3"},
                                                 {"equation", "4"},
                                                 {"table", "2"},
                                                 {"present", ""},
                                                 {"presents", ""},
                                                 {"associate", "2,4"},
                                                 {"Justified", "3,5"},
                                                 {"HYPHENATION", "2,6"},
                                                 {"word", ""},
                                                 {"abc12def", ""},
                                                 {"don't", ""},
                                                 {"", ""}};
  for (const auto& [word, want] : cases)
    EXPECT_EQ(joined(hyphenationPoints(u16(word))), want) << word;
  EXPECT_TRUE(hyphenationPoints(u"café-au-lait").empty());
  EXPECT_TRUE(hyphenationPoints(u"naïveté").empty());
}

TEST(Hyphenation, MatchesTexOnFiveHundredWords) {
  std::ifstream in(std::string(PEXARO_SOURCE_DIR) +
                   "/tests/zeph_latex_layout/data/hyphenation_reference.tsv");
  ASSERT_TRUE(in) << "reference file missing";
  std::string line;
  int words = 0;
  while (std::getline(in, line)) {
    // Blank lines and # comments are passed over before the tab is looked for, so they do not
    // count towards the 500 words.
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    const std::string word = line.substr(0, tab), want = line.substr(tab + 1);
    const auto got = hyphenationPoints(u16(word));
    EXPECT_EQ(joined(got), want) << word;
    // At least two letters stay before the hyphen and three go after it: a word of 11 letters
    // allows positions 2 to 8. The size is cast to int before 3 is taken off, so a very short word
    // gives a negative bound and not a huge unsigned one.
    for (int p : got) {
      EXPECT_GE(p, 2) << word;
      EXPECT_LE(p, static_cast<int>(word.size()) - 3) << word;
    }
    ++words;
  }
  // Without the exact count, a truncated or empty reference file would let the loop pass with
  // little or nothing compared.
  EXPECT_EQ(words, 500);
}

std::string breaks(std::u16string_view text) {
  std::string s;
  for (const auto& o : lineBreaks(text)) s += (s.empty() ? "" : " ") + o.toString();
  return s;
}

TEST(LineBreaks, OpportunitiesOfTheAnnex) {
  // An index is the UTF-16 offset at which the next line would start, after any spaces, and "!"
  // marks a mandatory break. So "ab   cd" gives 5, and \r\n counts as one break at 4. Characters
  // outside the BMP take two units: four regional indicators fill 8, and the break between the two
  // pairs is at 4. The end of the text is not reported.
  const std::vector<std::pair<std::u16string, std::string>> cases{
      {u"", ""},
      {u"a", ""},
      {u"ab cd", "3"},
      {u"ab   cd", "5"},
      {u"ab\ncd", "3!"},
      {u"ab\r\ncd", "4!"},
      {u"a\u0301 b", "3"},
      {u"ab-cd", "3"},
      {u"a -5", "2"},
      {u"x-5", ""},
      {u"(  word", ""},
      {u"\U0001F1E6\U0001F1E7\U0001F1E8\U0001F1E9", "4"},
      {u"\U0001D400 b", "3"},
      {u"a\u200Bb", "2"},
      {u"a\u00A0b", ""},
      {u"\u4E00\u4E8C", "1"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(breaks(text), want) << breaks(text);
}

TEST(LineBreaks, ClassTableIsUnicode13) {
  EXPECT_EQ(lineBreakClassName(0x0000), "CM");
  EXPECT_EQ(lineBreakClassName(0x08BE), "AL");
  EXPECT_EQ(lineBreakClassName(0x08C7), "AL");
  // These code points were still unassigned in Unicode 13, so a table built from newer data fails
  // here.
  for (std::uint32_t cp : {0x0870u, 0x089Fu, 0x08B5u, 0x08C8u, 0x08D2u})
    EXPECT_EQ(lineBreakClassName(cp), "XX") << cp;
  EXPECT_EQ(lineBreakClassName(0x10FFFF), "XX");
  // The class lookup keeps SA for Thai; treating it as AL is left to the breaker.
  EXPECT_EQ(lineBreakClassName(0x0E01), "SA");
  // Reserved code points take LineBreak-13.0.0's defaults: ID in the CJK blocks, planes 2 and 3
  // and the pictographic ranges around (not in) 1FB00..1FBFF, PR among the currency symbols.
  const std::pair<std::uint32_t, const char*> reserved[] = {
      {0x9FFD, "ID"},  {0xFA6E, "ID"},  {0x2A6DE, "ID"}, {0x2FFFD, "ID"}, {0x2FFFE, "XX"},
      {0x3134B, "ID"}, {0x3FFFD, "ID"}, {0x1F0AE, "ID"}, {0x1FAFF, "ID"}, {0x1FC00, "ID"},
      {0x1FFFD, "ID"}, {0x1FB93, "XX"}, {0x1FBCB, "XX"}, {0x20C0, "PR"},  {0x20CF, "PR"},
      {0xE0000, "XX"}, {0xE0002, "XX"}, {0xF0000, "XX"}, {0xD800, "SG"},  {0xE000, "XX"}};
  for (auto [cp, want] : reserved) EXPECT_EQ(lineBreakClassName(cp), want) << std::hex << cp;
}

TEST(LineBreaks, ScriptNumbers) {
  // Script 0 is not just Latin: the Arabic comma, the digits 0x661 and 0x966, U+FEFF and the
  // ideograph 0x4E00 get it too, though some lie inside another script's block. The Sinhala digit
  // 0xDE6 does keep its script's 25. Presentation forms share the number of their base letters, as
  // 0xFB1D does with 0x5D0 and 0xFE70 with 0x627.
  const std::vector<std::pair<std::uint32_t, int>> cases{
      {0x41, 0},    {0x5D0, 1},   {0xFB1D, 1},  {0x627, 2},  {0x661, 0},  {0x60C, 0},
      {0x710, 3},   {0x780, 4},   {0x7C0, 5},   {0x800, 6},  {0x905, 16}, {0x966, 0},
      {0xD85, 25},  {0xDE6, 25},  {0xE01, 32},  {0xE81, 33}, {0xF40, 34}, {0x1000, 35},
      {0x1780, 36}, {0x1820, 37}, {0xA800, 38}, {0xFEFF, 0}, {0xFE70, 2}, {0x4E00, 0}};
  for (auto [cp, want] : cases) EXPECT_EQ(scriptOf(cp), want) << std::hex << cp;
}

// Unicode 13.0's own test lines (data/linebreak_test.txt, "/" a break, "+" none), less the
// lines whose verdicts rest on what this breaker does differently: SA as AL, LB30 for wide
// brackets too, plain LB25 pairs that the test data's number pattern allows only beside a
// number, and marks
// after a regional indicator, which count as indicators here.
TEST(LineBreaks, UnicodeConformance) {
  std::ifstream tests(std::string(PEXARO_SOURCE_DIR) +
                      "/tests/zeph_latex_layout/data/linebreak_test.txt");
  ASSERT_TRUE(tests);
  // The LB25 pairs that the number pattern allows only beside a number.
  static const std::set<std::pair<std::string, std::string>> lb25{
      {"CL", "PO"}, {"CP", "PO"}, {"CL", "PR"}, {"CP", "PR"},
      {"PO", "OP"}, {"PR", "OP"}, {"IS", "NU"}, {"SY", "NU"}};
  std::set<std::string> wide;
  std::string line;
  int checked = 0, skipped = 0;
  while (std::getline(tests, line)) {
    // This header starts with # as well, so it must be handled before comments are skipped. Its
    // code points are kept as strings and later compared with the tokens as written, so both need
    // the same spelling, and the header has to come before the lines it affects.
    if (line.rfind("# wide:", 0) == 0) {
      std::istringstream names(line.substr(7));
      for (std::string cp; names >> cp;) wide.insert(cp);
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string tok;
    std::u16string text;
    std::vector<int> want;
    std::vector<std::string> bases;  // classes without the marks
    bool skip = false, afterRI = false;
    while (in >> tok) {
      if (tok == "/") {
        // A break mark before the first character says nothing about a position inside the text.
        // Elsewhere the UTF-16 length so far is the index that lineBreaks reports.
        if (!text.empty()) want.push_back(static_cast<int>(text.size()));
      } else if (tok != "+") {
        const std::uint32_t cp = std::stoul(tok, nullptr, 16);
        const std::string now(lineBreakClassName(cp));
        // Marks are left out of bases, so the pair test below compares a character with the last
        // real base even when marks stand between them.
        const bool mark = now == "CM" || now == "ZWJ";
        if (now == "SA" || wide.count(tok)) skip = true;
        if (!bases.empty() && lb25.count({bases.back(), now})) skip = true;
        // Has to run before afterRI is cleared below. The flag means that marks followed a
        // regional indicator, and the next indicator is what makes the line unsuitable.
        if (afterRI && now == "RI") skip = true;
        if (!mark) {
          afterRI = false;
          bases.push_back(now);
        } else if (!bases.empty() && bases.back() == "RI") {
          // Stays set through further marks until the next character that is not one.
          afterRI = true;
        }
        if (cp >= 0x10000) {
          // Splits the code point into a surrogate pair: 0x1F1E6 less 0x10000 is 0xF1E6, whose top
          // bits give 0xD83C and whose low ten bits give 0xDDE6.
          text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
          text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
          text += static_cast<char16_t>(cp);
        }
      }
    }
    // The decision waits until the line has been read to its end, since a later token can still
    // rule it out.
    if (skip) {
      ++skipped;
      continue;
    }
    // The test data marks a break at the end of the text, which lineBreaks leaves out, so it is
    // removed before comparing.
    if (!want.empty() && want.back() == static_cast<int>(text.size())) want.pop_back();
    std::vector<int> got;
    // Only positions are compared, because "/" does not tell a mandatory break from an optional
    // one.
    for (const auto& o : lineBreaks(text)) got.push_back(o.index);
    EXPECT_EQ(joined(got), joined(want)) << line;
    ++checked;
  }
  // Shows that the header of wide brackets was found; without it, lines meant to be skipped would
  // be compared.
  EXPECT_EQ(wide.size(), 4u);
  std::printf("LineBreakTest: %d lines checked, %d skipped\n", checked, skipped);
  // A lower bound on the lines really compared, so that wider skip conditions cannot quietly empty
  // the test.
  EXPECT_GT(checked, 6800) << skipped << " skipped";
}

// ---------------------------------------------------------------- chunks and lines

Piece atom(double w, AtomType t, std::optional<std::u16string> text = std::nullopt,
           int nesting = 0) {
  Piece p;
  p.box = Box(w, 0.5, 0.1);
  p.type = t;
  p.text = std::move(text);
  // The change in delimiter depth at this atom: the tests pass 1 for an opening delimiter, -1 for
  // a closing one and leave 0 for the rest.
  p.nesting = nesting;
  return p;
}

// Without a penalty, hasPenalty keeps its default instead of a 0 being stored, because 0 is a real
// penalty. The run ties the glue to the right-to-left words around it, so that it is reordered
// along with them.
Piece glue(double w, std::optional<int> penalty, std::optional<int> run = std::nullopt) {
  Piece p;
  p.kind = Piece::Kind::glue;
  p.box = Box::space(w);
  if (penalty) {
    p.penalty = *penalty;
    p.hasPenalty = true;
  }
  p.run = run;
  return p;
}

// Penalties follow TeX: 10000 forbids a break, -10000 forces one, and values between are costs.
Piece brk(int penalty) {
  Piece p;
  p.kind = Piece::Kind::brk;
  p.penalty = penalty;
  return p;
}

// Lists the penalty for ending a line after each chunk that has an atom type, with "-" where there
// is none. Spaces have no type and are passed over, so the string has one entry per atom.
std::string penalties(const std::vector<Chunk>& cs) {
  std::string s;
  for (const Chunk& c : cs) {
    if (!c.type) continue;
    s += (s.empty() ? "" : " ") + (c.penalty ? std::to_string(*c.penalty) : std::string("-"));
  }
  return s;
}

TEST(LineChunks, OperatorDelimiterAndPunctuationPenalties) {
  using A = AtomType;
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    LineBreaking mode;
    std::string want;
  };
  std::vector<Case> cases;
  // In display mode a line breaks before an operator, so the penalty sits on the chunk in front of
  // it: 300 on the a before +, and 0 on the b before =.
  cases.push_back({"a+b=c display",
                   {atom(1, A::ord), atom(1, A::bin, u"+"), atom(1, A::ord), atom(1, A::rel, u"="),
                    atom(1, A::ord)},
                   LineBreaking::display,
                   "300 - 0 - -"});
  // The same formula in tex mode breaks after the operators, so both values move one atom to the
  // right, onto + and = themselves.
  cases.push_back({"a+b=c tex",
                   {atom(1, A::ord), atom(1, A::bin, u"+"), atom(1, A::ord), atom(1, A::rel, u"="),
                    atom(1, A::ord)},
                   LineBreaking::tex,
                   "- 300 - 0 -"});
  // One level of delimiters adds 5000 to the 300 of the plus, which makes breaks outside the
  // parentheses far cheaper.
  cases.push_back({"(a+b) nested",
                   {atom(1, A::open, u"(", 1), atom(1, A::ord), atom(1, A::bin, u"+"),
                    atom(1, A::ord), atom(1, A::close, u")", -1)},
                   LineBreaking::display,
                   "- 5300 - - -"});
  cases.push_back({"times",
                   {atom(1, A::ord), atom(1, A::bin, u"×"), atom(1, A::ord)},
                   LineBreaking::display,
                   "600 - -"});
  // A comma before a letter allows a break at 500, but a comma before a closing delimiter allows
  // none. A closing delimiter directly followed by an opening one may break at 1500.
  cases.push_back(
      {"comma letter, comma close, close open",
       {atom(1, A::ord), atom(1, A::punct, u","), atom(1, A::ord), atom(1, A::punct, u","),
        atom(1, A::close, u")", -1), atom(1, A::open, u"(", 1), atom(1, A::ord)},
       LineBreaking::display,
       "- 500 - - 1500 - -"});
  // Glue with a penalty stands for a space between text words. Its presence raises the operator
  // break from 300 to 700, so that lines prefer to end between words.
  cases.push_back(
      {"text words add 400",
       {atom(1, A::ord), atom(1, A::bin, u"+"), atom(1, A::ord), glue(1, 100), atom(1, A::ord)},
       LineBreaking::display,
       "700 - - -"});
  // The explicit 10000 stands just where the display break before + would go, and wins over the
  // operator's 300.
  cases.push_back({"nobreak removes an operator break",
                   {atom(1, A::ord), brk(10000), atom(1, A::bin, u"+"), atom(1, A::ord)},
                   LineBreaking::display,
                   "- - -"});
  cases.push_back({"tex: nothing after a relation before a close",
                   {atom(1, A::open, u"(", 1), atom(1, A::ord), atom(1, A::rel, u"="),
                    atom(1, A::close, u")", -1)},
                   LineBreaking::tex,
                   "- - - -"});
  cases.push_back({"none computes nothing",
                   {atom(1, A::ord), atom(1, A::bin, u"+"), atom(1, A::ord)},
                   LineBreaking::none,
                   "- - -"});
  for (auto& c : cases) EXPECT_EQ(penalties(chunks(c.pieces, c.mode)), c.want) << c.name;
}

TEST(LineChunks, SpacesAndItalicCorrections) {
  std::vector<Piece> ps{atom(1, AtomType::ord), atom(1, AtomType::rel, u"="),
                        atom(1, AtomType::ord)};
  // The italic correction is added to the width only on request: 1 + 0.25 = 1.25.
  ps[0].withItalic = true;
  ps[0].box.italic = 0.25;
  auto cs = chunks(ps, LineBreaking::none);
  // Three atoms and the two spaces that the relation puts around itself.
  ASSERT_EQ(cs.size(), 5u);
  EXPECT_DOUBLE_EQ(cs[0].box.width, 1.25);
  // A relation's space of 5/18 em vanishes at a line break, but justification may not widen it,
  // unlike the glue between words.
  EXPECT_TRUE(cs[1].discardable);
  EXPECT_FALSE(cs[1].stretchable);
  EXPECT_DOUBLE_EQ(cs[1].box.width, 5.0 / 18);
  // A leading break is ignored; a bin at the start becomes ord (no space before it).
  std::vector<Piece> lead{brk(-10000), atom(1, AtomType::bin, u"+"), atom(1, AtomType::ord)};
  auto lc = chunks(lead, LineBreaking::display);
  EXPECT_EQ(lc.size(), 2u);
  EXPECT_EQ(*lc[0].type, AtomType::ord);
}

// Three words of width 4 separated by glue of width 1 and penalty 100.
std::vector<Chunk> threeWords() {
  std::vector<Piece> ps{atom(4, AtomType::ord), glue(1, 100), atom(4, AtomType::ord), glue(1, 100),
                        atom(4, AtomType::ord)};
  return chunks(ps, LineBreaking::display);
}

TEST(LineBreaker, JustifiedParagraphExample) {
  const auto cs = threeWords();
  auto lines = breakLines(cs, 10);
  ASSERT_EQ(lines.size(), 2u);
  // 4 + 1 + 4 = 9 fits in 10, and a third word would make 14. The glue at the break is dropped, so
  // the line measures 9 and not 10.
  EXPECT_DOUBLE_EQ(lines[0].width, 9);
  EXPECT_DOUBLE_EQ(lines[1].width, 4);
  auto justified = breakLines(cs, 10, true);
  ASSERT_EQ(justified.size(), 2u);
  EXPECT_DOUBLE_EQ(justified[0].width, 10);  // the one space grows from 1 to 2
  EXPECT_DOUBLE_EQ(justified[1].width, 4);   // the last line keeps its natural width
  // One line when everything fits.
  EXPECT_EQ(breakLines(cs, 14).size(), 1u);
}

TEST(LineBreaker, ForcedBreaksOverfullAndDegenerateWidths) {
  std::vector<Piece> ps{atom(2, AtomType::ord), glue(1, 100),
                        atom(2, AtomType::ord), brk(-10000),
                        glue(1, 100),           atom(2, AtomType::ord)};
  auto cs = chunks(ps, LineBreaking::display);
  // At a width of 100 everything would fit on one line, so the second line can come only from the
  // forced break.
  auto lines = breakLines(cs, 100, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].width, 5);  // a forced break does not stretch its line
  EXPECT_DOUBLE_EQ(lines[1].width, 2);  // the glue after the break is dropped
  // A single chunk wider than the line stands alone.
  std::vector<Piece> wide{atom(2, AtomType::ord), glue(1, 100), atom(30, AtomType::ord),
                          glue(1, 100), atom(2, AtomType::ord)};
  auto wc = chunks(wide, LineBreaking::display);
  auto wl = breakLines(wc, 10);
  ASSERT_EQ(wl.size(), 3u);
  EXPECT_DOUBLE_EQ(wl[1].width, 30);
  // Zero and negative widths: one line per step, finite sizes.
  for (double W : {0.0, -5.0}) {
    auto zl = breakLines(threeWords(), W, true);
    ASSERT_EQ(zl.size(), 3u) << W;
    for (const Box& b : zl) EXPECT_TRUE(std::isfinite(b.width)) << W;
  }
  // No chunks still give one line, so code that reads the first line of the result always finds
  // one.
  EXPECT_EQ(breakLines({}, 10).size(), 1u);
}

TEST(LineBreaker, ShortLastLineAndRefit) {
  // Five words of 2 in width 10: "2 2 2" then "2 2" beats a lone last word.
  std::vector<Piece> ps;
  // Four words and three spaces take 4 * 2 + 3 * 0.5 = 9.5 and would fit, so filling lines
  // greedily would leave a last line of width 2.
  for (int i = 0; i < 4; ++i) {
    ps.push_back(atom(2, AtomType::ord));
    ps.push_back(glue(0.5, 100));
  }
  ps.push_back(atom(2, AtomType::ord));
  auto lines = breakLines(chunks(ps, LineBreaking::display), 10);
  ASSERT_EQ(lines.size(), 2u);
  // Two words measure 2 + 0.5 + 2 = 4.5, so anything over 4 means that the last word is not alone.
  EXPECT_GT(lines[1].width, 4);
  // A refit chunk is narrowed when the rest of its line fits under 80 % of the width.
  std::vector<Piece> rf{atom(2, AtomType::ord), atom(12, AtomType::inner)};
  int asked = 0;
  // The natural line is 2 + 3/18 + 12, about 14.17, which is too wide. What stands beside the
  // inner atom is about 2.17, below the limit of 8, so the callback is offered the remaining 7.83
  // and answers with a box of 7.
  rf[1].refit = [&](double w) {
    ++asked;
    EXPECT_NEAR(w, 10 - 2 - 3.0 / 18, 1e-12);  // the thin space before the inner atom stays
    return Box(7, 1, 1);
  };
  auto rl = breakLines(chunks(rf, LineBreaking::display), 10);
  ASSERT_EQ(rl.size(), 1u);
  // Laying out a chunk again is real work, so one request must be enough.
  EXPECT_EQ(asked, 1);
  EXPECT_NEAR(rl[0].width, 9 + 3.0 / 18, 1e-12);
}

TEST(LineBreaker, RightToLeftRunsReadBackwards) {
  std::vector<Piece> ps{atom(1, AtomType::ord), glue(0.5, 100), atom(2, AtomType::ord),
                        glue(0.5, 100, 1), atom(3, AtomType::ord)};
  // Chunks 2 to 4 form one right-to-left run and are reversed among themselves: widths 2, 0.5, 3
  // read 3, 0.5, 2 from the left. The first two chunks have no run and keep their places.
  ps[2].run = 1;
  ps[4].run = 1;
  auto cs = chunks(ps, LineBreaking::display);
  auto order = visualOrder(cs, 0, static_cast<int>(cs.size()) - 1);
  ASSERT_EQ(order.size(), 5u);
  EXPECT_DOUBLE_EQ(order[0].width, 1);
  EXPECT_DOUBLE_EQ(order[2].width, 3);
  EXPECT_DOUBLE_EQ(order[3].width, 0.5);
  EXPECT_DOUBLE_EQ(order[4].width, 2);
}

// ---------------------------------------------------------------- words and paragraphs

struct ParagraphFixture {
  // Declared before the engine that is built with it, so it is also destroyed after the engine.
  // The order of these members matters.
  FixedShaper shaper;
  std::shared_ptr<ParseResult> result;
  std::unique_ptr<Engine> engine;
  // With a node given, the parser is skipped and the tree is a row holding just that node. The
  // source text is still passed along, so spans on the node can refer to positions in it.
  explicit ParagraphFixture(const std::u16string& src, NodePtr only = nullptr) {
    if (only)
      result = std::make_shared<ParseResult>(
          SourceText(src), std::make_shared<RowNode>(SourceSpan(0, 1), std::vector<NodePtr>{only}),
          std::vector<Diagnostic>{}, nullptr, std::nullopt);
    else
      result = std::make_shared<ParseResult>(parseLatex(src));
    engine = std::make_unique<Engine>(result, LayoutOptions{}, MathFont::latinModern(), shaper);
  }
  NodePtr root() const { return result->root(); }
  std::vector<Piece> words(bool justify) {
    // rowPieces is entered here without going through paragraph(), so the breaking flags have to
    // be switched on by hand. They are cleared afterwards, so that the fixture can be used again,
    // with or without justification.
    engine->breaking_ = engine->breakHere_ = true;
    engine->justify_ = justify;
    std::vector<Piece> ps;
    engine->rowPieces(result->root()->items, engine->rootContext(), ps);
    engine->breaking_ = engine->breakHere_ = engine->justify_ = false;
    return ps;
  }
};

// An atom shows its text, glue "_" and its penalty, a break "^" and its penalty. Math glyphs leave
// no trace, and code units are narrowed to char, so this suits ASCII text only.
std::string describe(const std::vector<Piece>& ps) {
  std::string s;
  for (const Piece& p : ps) {
    if (!s.empty()) s += " ";
    if (p.kind == Piece::Kind::atom) {
      for (const auto& it : *p.box.items)
        if (auto* t = it.as<TextItem>()) s += std::string(t->text.begin(), t->text.end());
    } else if (p.kind == Piece::Kind::glue) {
      s += "_" + std::to_string(p.penalty);
    } else {
      s += "^" + std::to_string(p.penalty);
    }
  }
  return s;
}

TEST(TextWords, SpacesHyphensAndHyphenation) {
  ParagraphFixture two(u"\\text{two words}");
  auto ps = two.words(false);
  EXPECT_EQ(describe(ps), "two _100 words");
  EXPECT_DOUBLE_EQ(ps[1].box.width, 0.5);
  // A node whose text keeps two spaces gets glue of two space widths.
  auto text = std::make_shared<TextNode>(SourceSpan(6, 16), u"two  words");
  auto group = std::make_shared<TextGroupNode>(SourceSpan(0, 17));
  group->body = std::make_shared<RowNode>(SourceSpan(6, 16), std::vector<NodePtr>{text});
  ParagraphFixture built(u"\\text{two  words}", group);
  auto bp = built.words(false);
  EXPECT_EQ(describe(bp), "two _100 words");
  EXPECT_DOUBLE_EQ(bp[1].box.width, 2 * 0.5);
  // The second word starts at offset 11 of the source: 6 units for \text{, 3 letters and 2 spaces.
  // Both spaces must be counted although they became one glue.
  EXPECT_EQ((*bp[2].box.items)[0].info->span->start, 11);
  ParagraphFixture dash(u"\\text{well-known}");
  // A hyphen in the text stays with the word before it, and breaking there costs 50, less than the
  // 100 of a space.
  EXPECT_EQ(describe(dash.words(false)), "well- _50 known");
  ParagraphFixture hy(u"\\text{hyphenation}");
  EXPECT_EQ(describe(hy.words(false)), "hyphenation");
  // Hyphenation is tried only for justified text, so the same fixture now gives breaks at letters
  // 2 and 6, each at the higher cost of 300.
  auto jp = hy.words(true);
  EXPECT_EQ(describe(jp), "hy ^300 phen ^300 ation");
  // No piece's text contains the hyphen, so the break itself has to carry the box for it.
  ASSERT_TRUE(jp[1].breakBox);
  // Each word carries the span of its own letters.
  const auto& item = (*jp[2].box.items)[0];
  ASSERT_TRUE(item.info->span);
  // Letters 2 to 6 of the word, moved by the 6 units of \text{, give 8 to 12.
  EXPECT_EQ(item.info->span->start, 8);
  EXPECT_EQ(item.info->span->end, 12);
}

TEST(TextWords, RightToLeftRunsAreNeverHyphenated) {
  ParagraphFixture f(u"\\text{שלום עולם}\\text{שני}");
  auto ps = f.words(true);
  std::set<int> runs;
  for (const Piece& p : ps) {
    // The glue between the Hebrew words needs a run as well; without one it would split the run
    // and the words would not change places.
    ASSERT_TRUE(p.run);
    runs.insert(*p.run);
    EXPECT_NE(p.kind, Piece::Kind::brk);
  }
  // Words of one \text share a run, and the next \text gets a new number, so neighbouring groups
  // are not reversed as one.
  EXPECT_EQ(runs, (std::set<int>{1, 2}));
}

TEST(TextWords, SourceAlignment) {
  // The map has one entry more than the text: where each character starts in the source, then
  // where the last one ends. For a\&b that is 0,1,3,4, since & starts at its backslash and b
  // follows at 3. In a{b} the b starts inside the brace at 2, while the end, 4, takes in the
  // closing brace.
  const std::vector<std::tuple<std::u16string, std::u16string, std::string>> cases{
      {u"a&b", u"a\\&b", "0,1,3,4"}, {u"a&", u"a\\&", "0,1,3"},    {u"é", u"\\'{e}", "0,5"},
      {u"é", u"\\'e", "0,3"},        {u"a–b", u"a--b", "0,1,3,4"}, {u"a b", u"a~b", "0,1,2,3"},
      {u"ab", u"a{b}", "0,2,4"},
  };
  for (const auto& [text, source, want] : cases) {
    const auto map = alignText(text, source);
    ASSERT_TRUE(map) << want;
    EXPECT_EQ(joined(*map), want);
  }
  EXPECT_FALSE(alignText(u"ab", u"xy"));
  // Text without a source cannot be aligned, but two empty strings match and give a map that is
  // present.
  EXPECT_FALSE(alignText(u"ab", u""));
  EXPECT_TRUE(alignText(u"", u""));
}

TEST(Paragraphs, BaselinesAnchorsAndAlignment) {
  ParagraphFixture f(u"\\text{aa bb cc dd}");
  const LayoutContext& ctx = f.engine->rootContext();
  // Each word is 1 em and each space 0.5 em: two words a line at width 2.6.
  Box top = f.engine->paragraph(f.root(), ctx, u"t", u"l", 2.6);
  // The box takes the requested width and not the 2.5 em that its lines measure.
  EXPECT_DOUBLE_EQ(top.width, 2.6);
  EXPECT_NEAR(top.height, 0.7, 1e-9);
  // With t the box sits on the first baseline, so its depth is the 1.2 to the second line plus
  // that line's 0.2. With b the 1.2 is added to the height instead.
  EXPECT_NEAR(top.depth, 1.2 + 0.2, 1e-9);
  Box bottom = f.engine->paragraph(f.root(), ctx, u"b", u"l", 2.6);
  EXPECT_NEAR(bottom.height, 1.2 + 0.7, 1e-9);
  Box mid = f.engine->paragraph(f.root(), ctx, u"m", u"l", 2.6);
  EXPECT_NEAR((mid.height - mid.depth) / 2, ctx.c(MathConst::axisHeight), 1e-9);
  Box right = f.engine->paragraph(f.root(), ctx, u"t", u"r", 2.6);
  double minX = 1e9;
  for (const auto& it : *right.items)
    if (auto* t = it.as<TextItem>()) minX = std::min(minX, t->x);
  // A line measures 1 + 0.5 + 1 = 2.5, so flush right it begins at 0.1.
  EXPECT_NEAR(minX, 2.6 - 2.5, 1e-9);
  Box just = f.engine->paragraph(f.root(), ctx, u"t", u"j", 2.6);
  double maxRight = 0;
  for (const auto& it : *just.items)
    if (auto* t = it.as<TextItem>()) maxRight = std::max(maxRight, t->x + t->width);
  // The first line reaches the full width because its single space grows by 0.1. The last line
  // keeps its natural 2.5 and so does not decide the maximum.
  EXPECT_NEAR(maxRight, 2.6, 1e-9);
  // The engine's breaking state is restored.
  EXPECT_FALSE(f.engine->breaking_ || f.engine->breakHere_ || f.engine->justify_);
}

TEST(Paragraphs, WideFractionIsRefittedIntoCentredLines) {
  ParagraphFixture f(u"x \\frac{a+b+c+d+e+f+g+h}{2}");
  const LayoutContext& ctx = f.engine->rootContext();
  Box whole = f.engine->nodeBox(f.root(), ctx);
  // Moving x to a line of its own would not be enough at 60 % of the natural width; the fraction
  // itself has to be laid out more narrowly.
  Box p = f.engine->paragraph(f.root(), ctx, u"t", u"l", whole.width * 0.6);
  EXPECT_LE(p.width, whole.width * 0.6 + 1e-9);
  EXPECT_GT(p.height, whole.height);  // the numerator now stands on two lines
}

// \parbox reaches the paragraph breaker through its minipage: lines of at most the width, no
// letter lost, and the position choosing which line's baseline the box sits on.
TEST(Paragraphs, ParboxBreaksAtItsWidth) {
  const std::u16string words =
      u"os lados de um triangulo retangulo obedecem ao teorema de Pitagoras";
  // TeX has 72.27 pt to the inch, so 3cm is about 85.36 pt, or 8.536 em at 10 pt to the em.
  const double width = 3 * 72.27 / 2.54 / 10;  // 3cm in em
  struct Line {
    double left = 1e9, right = -1e9;
    std::string text;
  };
  // Groups text items by baseline. The map is sorted and y grows downwards, so begin() is the top
  // line and rbegin() the bottom one.
  auto lines = [](const Box& b) {
    std::map<double, Line> byBaseline;
    for (const TextItem* t : layouttest::itemsOf<TextItem>(b)) {
      Line& l = byBaseline[t->y];
      l.left = std::min(l.left, t->x);
      // The right edge is worked out from the number of code units at 0.5 em each, independently
      // of the width stored in the item.
      l.right = std::max(l.right, t->x + 0.5 * static_cast<double>(t->text.size()));
      l.text += std::string(t->text.begin(), t->text.end());
    }
    return byBaseline;
  };
  // Breaking drops spaces and may add hyphens, so both are removed before the text of the lines is
  // compared with the source.
  auto letters = [](std::string_view s) {
    std::string out;
    for (char c : s)
      if (c != ' ' && c != '-') out += c;
    return out;
  };
  const Box plain = layouttest::layOut(u"\\parbox{3cm}{" + words + u"}");
  const auto ls = lines(plain);
  // The text is 67 code units, or 33.5 em, and cannot fit on two lines of 8.5 em.
  ASSERT_GE(ls.size(), 3u);
  std::string all;
  for (const auto& [y, l] : ls) {
    EXPECT_GE(l.left, -1e-9) << l.text;
    EXPECT_LE(l.right, width + 1e-9) << l.text;
    all += l.text;
  }
  EXPECT_EQ(letters(all), letters(std::string(words.begin(), words.end())));
  EXPECT_NEAR(plain.width, width, 1e-9);

  // Centred on the math axis by default; [t] hangs from the first line; [b] stands on the last
  // line (the height and inner position after it are read and dropped), where a p{} cell of
  // tabular[b] still hangs from its first.
  const double axis = FontConstants::of(MathFont::latinModern())[MathConst::axisHeight];
  EXPECT_NEAR((plain.height - plain.depth) / 2, axis, 1e-9);
  const Box top = layouttest::layOut(u"\\parbox[t]{3cm}{" + words + u"}");
  // The baseline of the box is y = 0, so a line with key 0 is the one the box sits on.
  EXPECT_NEAR(lines(top).begin()->first, 0, 1e-9);
  // The position only shifts the box against its baseline; height and depth together stay the
  // same.
  EXPECT_NEAR(top.height + top.depth, plain.height + plain.depth, 1e-9);
  const Box bottom = layouttest::layOut(u"\\parbox[b][2cm][t]{3cm}{" + words + u"}");
  EXPECT_NEAR(lines(bottom).rbegin()->first, 0, 1e-9);
  const auto rows = lines(layouttest::layOut(u"\\parbox[b]{3cm}{" + words + u" \\\\ fim}"));
  EXPECT_EQ(rows.rbegin()->second.text, "fim");
  EXPECT_NEAR(rows.rbegin()->first, 0, 1e-9);
  const auto cell =
      lines(layouttest::layOut(u"\\begin{tabular}[b]{p{3cm}}" + words + u"\\end{tabular}"));
  ASSERT_GE(cell.size(), 3u);
  EXPECT_NEAR(cell.begin()->first, 0, 1e-9);

  // A width cut off by the end of the input gives nothing; inside a formula the rest stays.
  EXPECT_NEAR(layouttest::layOut(u"\\parbox{3cm").width, 0, 1e-9);
  EXPECT_GT(layouttest::layOut(u"x\\parbox{3cm}{a}y").width, width);
}

}  // namespace text_breaking_test

namespace text_direction_test {

TEST(TextDirection, FirstStrongCharacter) {
  using zeph::latex::TextDirection;
  // The first strong character decides, and digits, spaces and punctuation are passed over; with
  // none found the answer is ltr. Two entries are decided before the letter that follows them: the
  // multiplication sign counts as ltr and U+FEFF as rtl. U+10800 is a surrogate pair, so it is
  // recognised only if both units are read together.
  const std::vector<std::pair<std::u16string, TextDirection>> cases{
      {u"12 שלום", TextDirection::rtl},       {u"abc שלום", TextDirection::ltr},
      {u"123", TextDirection::ltr},           {u"\u00D7\u05D0", TextDirection::ltr},
      {u"\uFEFFabc", TextDirection::rtl},     {u"", TextDirection::ltr},
      {u"\u2000\u3000!", TextDirection::ltr}, {u"\U00010800", TextDirection::rtl},
      {u"(\u0627)", TextDirection::rtl},
  };
  for (const auto& [text, want] : cases)
    EXPECT_EQ(zeph::latex::firstStrongDirection(text), want) << text.size();
}

}  // namespace text_direction_test

namespace bad_text_test {

using text_breaking_test::ParagraphFixture;

// Any text gives bounded boxes: mixed scripts, bidi controls, lone marks and surrogates.
TEST(Paragraphs, BadTextGivesBoundedBoxes) {
  // Beyond odd characters, the inputs strain the breaker at both ends: 300 hyphens form one long
  // row of punctuation, and 200 letters make a word of 100 em against widths of at most 5.
  const std::u16string nasty[] = {
      u"\\text{\u202Eabc\u202C \u0301\u0301 שלום مرحبا \u0915\u094D\u0937 \u0E01\u0E32}",
      std::u16string(u"\\text{a\xD800 b\xDC00 c\xDBFF}"),
      u"\\text{\uFEFF\u200B\u200B\u2028\u2029 \u00AD\u00AD}",
      u"\\text{" + std::u16string(300, u'-') + u"}",
      u"\\text{" + std::u16string(200, u'a') + u"}",
  };
  for (const std::u16string& src : nasty) {
    // One fixture serves the twelve combinations of width and alignment, so state left behind by
    // one paragraph would show up in the next.
    ParagraphFixture f(src);
    for (double width : {-1.0, 0.0, 0.5, 5.0})
      for (auto align : {u"j", u"l", u"c"}) {
        Box b = f.engine->paragraph(f.root(), f.engine->rootContext(), u"m", align, width);
        // No particular size is expected, only finite ones. A NaN or an infinity would spread into
        // every box that encloses this one.
        ASSERT_TRUE(std::isfinite(b.width) && std::isfinite(b.height) && std::isfinite(b.depth))
            << width;
        // A box can have finite sizes while an item inside it does not, so the positions of the
        // text are checked separately.
        for (const auto& it : *b.items) {
          if (auto* t = it.as<TextItem>()) {
            ASSERT_TRUE(std::isfinite(t->x) && std::isfinite(t->y));
          }
        }
      }
  }
}

}  // namespace bad_text_test
