/*
 * Checks links, labels, tags, groups, colours, fonts, boxes and nested display math, both in the
 * parsed tree and in the diagnostics. A table covers inputs whose outcome shows in the dumped tree
 * and codes. Tags and tag forms leave no node in that tree, so separate tests read them from the
 * parse result. The last test covers message wording and groups left open when the input is parsed
 * with complete().
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

TEST(Links, TreeTable) {
  const Case cases[] = {
      {R"~(\includegraphics[width=2cm]{a.png} x)~",
       R"~((error code="untrusted" raw="\\includegraphics[width=2cm]{a.png}") (sym text="x" atom="ord"))~",
       "~untrusted"},
      {R"~(\href{page.html}{click})~",
       R"~((row braced (sym text="c" atom="ord") (sym text="l" atom="ord") (sym text="i" atom="ord") (sym text="c" atom="ord") (sym text="k" atom="ord")))~",
       "~untrusted"},
      {R"~(\url{a\_b})~", R"~((textgroup (row (font font="texttt" (row (text text="a_b"))))))~",
       "~untrusted"},
      {R"~(\text{\url{a}})~",
       R"~((textgroup cmd="\\text" (row braced (font font="texttt" (row (text text="a"))))))~",
       "~untrusted"},
      // Inside braces an address is taken as written: "%" starts no comment there.
      {R"~(\url{%}end)~",
       R"~((textgroup (row (font font="texttt" (row (text text="%"))))) (sym text="e" atom="ord") (sym text="n" atom="ord") (sym text="d" atom="ord"))~",
       "~untrusted"},
      {R"~(\url {a%b\%c}%d)~",
       R"~((textgroup (row (font font="texttt" (row (text text="a%b%c"))))))~", "~untrusted"},
      // Not closed yet: read as before, "%" hiding the rest until the brace arrives.
      {R"~(\url{a%b)~", R"~((textgroup (row (font font="texttt" (row (text text="a"))))))~",
       "~untrusted"},
      {R"~(\href{%}{x})~", R"~((row braced (sym text="x" atom="ord")))~", "~untrusted"},
      {R"~(\def\u{\url}\u{a%b})~",
       R"~((textgroup (row (font font="texttt" (row (text text="a%b"))))))~", "~untrusted"},
      {R"~(\htmlClass{big}{x})~", R"~((row braced (sym text="x" atom="ord")))~", "~untrusted"},
      {R"~(\label{a}\label{b})~", R"~()~", "multipleLabel"},
      {R"~(\tag{1}\tag{2})~", R"~()~", "multipleTag"},
      {R"~(\ref{ a }\eqref{b})~", R"~((ref name="a") (ref name="b" eq))~", ""},
      {R"~(\begingroup x \endgroup)~", R"~((row (sym text="x" atom="ord")))~", ""},
      {R"~(\begingroup x)~", R"~((row incomplete (sym text="x" atom="ord")))~", ""},
      {R"~(\begingroup \def\a{b}\endgroup\a)~", R"~((row) (incomplete partial="\\a"))~", ""},
      {R"~(\mathchoice{a}{b}{c}{d})~",
       R"~((mathchoice d:(row braced (sym text="a" atom="ord")) t:(row braced (sym text="b" atom="ord")) s:(row braced (sym text="c" atom="ord")) ss:(row braced (sym text="d" atom="ord"))))~",
       ""},
      {R"~(\textcolor{red}{x})~",
       R"~((color color=#ff0000 (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\textcolor{nosuch}{x})~", R"~((row braced (sym text="x" atom="ord")))~", "invalidColor"},
      {R"~(\bm{x})~", R"~((font font="boldsymbol" (row (sym text="x" atom="ord"))))~", ""},
      {R"~(\bm x)~", R"~((font font="boldsymbol" (row (sym text="x" atom="ord"))))~", ""},
      {R"~(\mathbf x)~", R"~((font font="mathbf" (row braced (sym text="x" atom="ord"))))~", ""},
      {R"~(\Bbb{R})~", R"~((font font="mathbb" (row braced (sym text="R" atom="ord"))))~", ""},
      {R"~(\moveright 1em {x})~",
       R"~((row (space width=1em cmd="\\hspace") (row braced (sym text="x" atom="ord")) (space width=-1em cmd="\\hspace")))~",
       ""},
      {R"~(\moveleft 1em {x})~",
       R"~((row (space width=-1em cmd="\\hspace") (row braced (sym text="x" atom="ord")) (space width=1em cmd="\\hspace")))~",
       ""},
      {R"~(\vbox{a\par b})~",
       R"~((array env="\\vbox" kind="array" cols="@{(row)}l@{(row)}" pos="b" (tr (row (textgroup (row (text text="a"))))) (tr (row (textgroup (row (text text="b")))))))~",
       ""},
      {R"~(\vtop to 2cm{a})~",
       R"~((array env="\\vtop" kind="array" cols="@{(row)}l@{(row)}" pos="t" (tr (row (textgroup (row (text text="a")))))))~",
       ""},
      {R"~(\vbox x)~", R"~((error code="missingArgument" raw="\\vbox") (sym text="x" atom="ord"))~",
       "missingArgument"},
      {R"~(\vbox)~", R"~((incomplete))~", ""},
      {R"~(\vbox{a\hbox{b}c})~",
       R"~((array env="\\vbox" kind="array" cols="@{(row)}l@{(row)}" pos="b" (tr (row (textgroup (row (text text="a"))))) (tr (row (textgroup cmd="\\hbox" (row braced (text text="b"))))) (tr (row (textgroup (row (text text="c")))))))~",
       ""},
      {R"~(\[x\])~", R"~((style style="display" (row (sym text="x" atom="ord"))))~",
       "~displayMathInMath"},
      {R"~(\text{\[x\]})~",
       R"~((textgroup cmd="\\text" (row braced (row (style style="display" (row (sym text="x" atom="ord")))))))~",
       "~displayMathInMath"},
      {R"~(\[x)~", R"~((style style="display" (row (sym text="x" atom="ord"))))~",
       "~displayMathInMath"},
      {R"~(\usetagform{nosuch})~", R"~()~", "unknownTagForm"},
      {R"~(\usetagform{no)~", R"~()~", ""},
  };
  expectCases(cases);
}

// Covers which tag wins, how its flags are set, and which tag form is in force at the end of the
// input.
TEST(Links, TagsAndTagFormsReachTheResult) {
  // \eqno takes what follows it as the tag, parsed as math, so the parentheses are symbols of the
  // tag's own content. The tag counts as starred, and left stays false unless \leqno is used.
  auto r = parse(R"~(x \eqno (3))~");
  ASSERT_TRUE(r.tag());
  EXPECT_TRUE(r.tag()->starred);
  EXPECT_FALSE(r.tag()->left);
  // The dump contains a parenthesis followed by a quote, which would end a plain raw string early;
  // the ~ delimiter prevents that.
  EXPECT_EQ(
      utf8(r.tag()->dump()),
      R"~((tag starred (row braced (row (sym text="(" atom="open") (sym text="3" atom="ord") (sym text=")" atom="close")))))~");
  auto l = parse(R"~(x \leqno 1)~");
  ASSERT_TRUE(l.tag());
  EXPECT_TRUE(l.tag()->left);

  // The first tag is kept when a second one follows. Its content is text, unlike the math content
  // of \eqno.
  auto t = parse(R"~(x\tag{1}\tag{2})~");
  ASSERT_TRUE(t.tag());
  EXPECT_EQ(utf8(t.tag()->dump()), R"~((tag (row braced (text text="1"))))~");
  auto s = parse(R"~(x\tag*{A})~");
  ASSERT_TRUE(s.tag());
  EXPECT_TRUE(s.tag()->starred);

  auto f = parse(R"~(\newtagform{brackets}[\textbf]{[}{]}\usetagform{brackets})~");
  ASSERT_TRUE(f.tagForm());
  EXPECT_EQ(utf8(f.tagForm()->name), "brackets");
  EXPECT_EQ(f.tagForm()->format, u"\\textbf");
  // \large is not accepted as a format, yet the form itself is still defined and selected, just
  // with no format.
  auto dropped = parse(R"~(\newtagform{b}[\large]{[}{]}\usetagform{b})~");
  ASSERT_TRUE(dropped.tagForm());
  EXPECT_FALSE(dropped.tagForm()->format);
  // Selecting default clears the form in force and raises no unknownTagForm, although the input
  // never defines that name.
  auto back = parse(R"~(\newtagform{b}{[}{]}\usetagform{b}\usetagform{default})~");
  EXPECT_FALSE(back.tagForm());
  EXPECT_EQ(codes(back), "");
}

// The tag ends at the brace closing the row that holds \eqno. Here it takes 1, the braced row
// keeps a, and b stays in the root instead of being drawn into the tag.
TEST(Links, EqnoStopsAtTheRowEnd) {
  auto r = parse(R"~({a \eqno 1} b)~");
  ASSERT_TRUE(r.tag());
  EXPECT_EQ(dumpRoot(r), R"~((row braced (sym text="a" atom="ord")) (sym text="b" atom="ord"))~");
}

TEST(Links, UntrustedMessagesAndUnfinishedGroups) {
  // The message names the command as written, with its backslash.
  auto r = parse(R"~(\href{u}{x})~");
  EXPECT_EQ(utf8(r.diagnostics()[0].message),
            "\\href is not trusted; its content is shown without it");
  EXPECT_EQ(codes(parse(R"~(\begingroup x)~", complete())), "unexpectedEnd");
  EXPECT_EQ(codes(parse(R"~(\vbox{a)~", complete())), "unexpectedEnd");
  // Both codes are expected, with the nesting report first and the missing \] second. The table
  // parses the same input without complete() and expects just the first.
  EXPECT_EQ(codes(parse(R"~(\[x)~", complete())), "~displayMathInMath unexpectedEnd");
}

}  // namespace
}  // namespace zeph::latex::testing
