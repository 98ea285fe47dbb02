/*
 * Checks the nodes made for spaces, rules and line-break penalties, mainly through tables run by
 * expectCases(). Lengths come out in the unit they were written in, and stretch is reduced to a
 * fixed width or to a row of fill spaces. The remaining tests turn partial input or strict reports
 * off, and follow muskip assignments through groups.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

// Stretch counts only when the natural width is zero: 0pt plus 2fil gives two \hfil spaces, while
// 1cm plus 1fill stays 1cm. The number of copies is capped, so 25fill gives ten, and a negative
// stretch leaves a plain 0pt space.
TEST(Spacing, TreeTable) {
  // A rule's height in the dump includes its depth, and shift is the depth negated. With height
  // given twice the later one wins: 2em plus the default depth of 0.25em makes 2.25em.
  const Case cases[] = {
      {R"~(\,)~", R"~((space width=3mu cmd="\\,"))~", ""},
      {R"~(\thinmuskip=5mu \,\!)~",
       R"~((space width=5mu cmd="\\mskip") (space width=-5mu cmd="\\mskip"))~", ""},
      {R"~(\thickmuskip=7mu \;)~", R"~((space width=7mu cmd="\\mskip"))~", ""},
      {R"~(\quad)~", R"~((space width=1em cmd="\\quad"))~", ""},
      {R"~(\ \space)~",
       R"~((space kind="interword" cmd="\\ ") (space kind="interword" cmd="\\space"))~", ""},
      {R"~(\nobreakspace)~", R"~((space kind="nonBreaking" cmd="\\nobreakspace"))~", ""},
      {R"~(\hspace{1cm})~", R"~((space width=1cm cmd="\\hspace"))~", ""},
      {R"~(\hspace*{1cm})~", R"~((space width=1cm cmd="\\hspace"))~", ""},
      {R"~(\hspace{\fill})~", R"~((space width=1em cmd="\\hfill"))~", ""},
      {R"~(\hspace{0pt plus 2fil})~",
       R"~((row (space width=1em cmd="\\hfil") (space width=1em cmd="\\hfil")))~", ""},
      {R"~(\hspace{1cm plus 1fill})~", R"~((space width=1cm cmd="\\hspace"))~", ""},
      {R"~(\hskip 0pt plus 25fill)~",
       R"~((row (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill") (space width=1em cmd="\\hfill")))~",
       ""},
      {R"~(\hskip 0pt plus -1fil)~", R"~((space width=0pt cmd="\\hskip"))~", ""},
      {R"~(\hskip 1em plus 2pt)~", R"~((space width=1em cmd="\\hskip"))~", ""},
      {R"~(\mkern 3mu)~", R"~((space width=3mu cmd="\\mkern"))~", ""},
      {R"~(\mkern 3pt)~", R"~((space width=3pt cmd="\\mkern"))~", "~muUnit"},
      {R"~(\kern 2mu)~", R"~((space width=2mu cmd="\\kern"))~", "~muUnit"},
      {R"~(\kern{2pt})~", R"~((space width=2pt cmd="\\kern"))~", ""},
      {R"~(\vskip 1em)~", R"~((space width=1em cmd="\\vspace"))~", ""},
      {R"~(\vspace{})~", R"~((space width=0pt cmd="\\vspace"))~", "invalidSize"},
      {R"~(\vrule)~", R"~((rule width=0.4pt height=1em shift=-0.25em))~", ""},
      {R"~(\vrule width 2pt height 1em depth 0pt)~", R"~((rule width=2pt height=1em shift=0pt))~",
       ""},
      {R"~(\hrule height 1pt)~", R"~((rule width=1em height=1pt shift=0pt))~", ""},
      {R"~(\vrule height 1em width 1pt height 2em)~",
       R"~((rule width=1pt height=2.25em shift=-0.25em))~", ""},
      {R"~(\vline)~", R"~((rule width=0.4pt height=1.2em shift=-0.36em))~", ""},
      {R"~(\linebreak)~", R"~((break penalty=-10000 cmd="\\linebreak"))~", ""},
      {R"~(\linebreak[7])~", R"~((break penalty=-10000 cmd="\\linebreak"))~", ""},
      {R"~(\linebreak[-3])~", R"~((break penalty=0 cmd="\\linebreak"))~", ""},
      {R"~(\linebreak[2])~", R"~((break penalty=-151 cmd="\\linebreak"))~", ""},
      {R"~(\nolinebreak[1])~", R"~((break penalty=51 cmd="\\nolinebreak"))~", ""},
      {R"~(\nolinebreak[x])~", R"~((break penalty=10000 cmd="\\nolinebreak"))~", ""},
      {R"~(\penalty-100)~", R"~((break penalty=-100 cmd="\\penalty"))~", ""},
      {R"~(\penalty+5)~", R"~((break penalty=5 cmd="\\penalty"))~", ""},
      {R"~(\penalty 10001)~", R"~((break penalty=10001 cmd="\\penalty"))~", ""},
      {R"~(\penalty x)~",
       R"~((error code="invalidPenalty" raw="\\penalty") (sym text="x" atom="ord"))~",
       "invalidPenalty"},
      {R"~(\penalty)~", R"~((incomplete))~", ""},
      {R"~(\penalty 99999999999999999999 x)~",
       R"~((error code="invalidPenalty" raw="\\penalty") (sym text="x" atom="ord"))~",
       "invalidPenalty"},
      {R"~(\penalty 2147483648 x)~",
       R"~((error code="invalidPenalty" raw="\\penalty") (sym text="x" atom="ord"))~",
       "invalidPenalty"},
      {R"~(\penalty -2147483648)~", R"~((break penalty=-2147483648 cmd="\\penalty"))~", ""},
  };
  // The \linebreak argument is clamped: 7 gives the full -10000, -3 gives 0, and 2 gives -151.
  // \nolinebreak has positive values, and x, not being a number, gives 10000. \penalty takes a
  // signed 32-bit value, so -2147483648 passes and 2147483648 does not. A number out of range is
  // consumed with the command, so the x after it still parses.
  expectCases(cases);
}

// By default a bare \penalty is just incomplete, as the table shows; with partial off the message
// says what was expected.
TEST(Spacing, PenaltyAtTheEndReportsOnlyWhenComplete) {
  auto r = parse(R"~(\penalty)~", complete());
  EXPECT_EQ(codes(r), "unexpectedEnd");
  EXPECT_EQ(utf8(r.diagnostics()[0].message),
            "Unexpected end of input: expected a number after \\penalty");
  // The unit mismatch is a strict-mode report, so ignoring those silences it.
  auto mu = parse(R"~(\mkern 3pt)~", strictOff());
  EXPECT_EQ(codes(mu), "");
}

// Fixed spaces read their muskip only while an assignment to it is in force: a group's end
// restores the default, and assigning another register changes nothing.
TEST(Spacing, FixedSpacesFollowAssignedMuskips) {
  // An assigned register shows as cmd \mskip, an untouched one keeps the command's own name. The
  // defaults are 3mu, 4mu and 5mu for thin, medium and thick: \addtolength makes 5mu + 1mu = 6mu,
  // and copying \medmuskip into \thinmuskip turns \! into -4mu.
  const Case cases[] = {
      {R"~({\thinmuskip=7mu \,}\,)~",
       R"~((row braced (space width=7mu cmd="\\mskip")) (space width=3mu cmd="\\,"))~", ""},
      {R"~(\setlength{\medmuskip}{2mu}\:\>)~",
       R"~((space width=2mu cmd="\\mskip") (space width=2mu cmd="\\mskip"))~", ""},
      {R"~(\addtolength{\thickmuskip}{1mu}\;)~", R"~((space width=6mu cmd="\\mskip"))~", ""},
      {R"~(\medmuskip=1mu \,\;)~", R"~((space width=3mu cmd="\\,") (space width=5mu cmd="\\;"))~",
       ""},
      {R"~(\thinmuskip=\medmuskip \!)~", R"~((space width=-4mu cmd="\\mskip"))~", ""},
  };
  expectCases(cases);
}

}  // namespace
}  // namespace zeph::latex::testing
