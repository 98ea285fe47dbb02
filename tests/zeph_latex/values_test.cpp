/*
 * Checks the value types for lengths and colours, mostly through tables of input and expected
 * result: parsing a length, printing it, comparing and hashing it, and printing a colour. Parsing
 * reports failure as nullopt, so rejected texts share a table with valid ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "test_text.h"
#include "zeph_latex/front/dimension.h"
#include "zeph_latex/front/latex_color.h"

using namespace zeph::latex;

TEST(Dimension, ParsesLengthsAsWritten) {
  struct Case {
    std::u16string text;
    std::optional<Dimension> expected;
  };
  // Each minus flips the sign and each plus leaves it, so +-+-2pt is 2pt and -+2pt is -2pt. Comma
  // and point both serve as decimal separator, and either side of it may be empty but not both:
  // .pt is rejected. Unit names are case-sensitive and cannot be split by a space.
  const Case cases[] = {
      {u"2.5em", Dimension(2.5, LengthUnit::em)},
      {u"  -3,5  mm ", Dimension(-3.5, LengthUnit::mm)},
      {u"--2pt", Dimension(2, LengthUnit::pt)},
      {u"+-+-2pt", Dimension(2, LengthUnit::pt)},
      {u"-+-2pt", Dimension(2, LengthUnit::pt)},
      {u"-+2pt", Dimension(-2, LengthUnit::pt)},
      {u"2 in", Dimension(2, LengthUnit::inch)},
      {u".5ex", Dimension(0.5, LengthUnit::ex)},
      {u",25cm", Dimension(0.25, LengthUnit::cm)},
      {u"5.cm", Dimension(5, LengthUnit::cm)},
      {u"1sp", Dimension(1, LengthUnit::sp)},
      {u"2 inch", std::nullopt},
      {u"2PT", std::nullopt},
      {u"2p t", std::nullopt},
      {u"2", std::nullopt},
      {u"pt", std::nullopt},
      {u"2xx", std::nullopt},
      {u".pt", std::nullopt},
      {u"1.2.3pt", std::nullopt},
      {u"\u0662pt", std::nullopt},  // only ASCII digits
      {u"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDimension(c.text), c.expected) << utf8(c.text);
}

TEST(Dimension, PrintsTheShortestText) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Dimension d;
    std::string expected;
  };
  // The text stays in plain decimal notation, even for 1e22. A result that rounds to zero loses
  // its sign, so -0.000001 prints 0pt. Infinity and NaN print as a fixed finite length in pt,
  // whatever their unit, and NaN takes the positive one.
  const Case cases[] = {
      {Dimension(1.0 / 3, LengthUnit::em), "0.3333333333333333em"},
      {Dimension(100, LengthUnit::pt), "100pt"},
      {Dimension(-0.0, LengthUnit::mm), "0mm"},
      {Dimension(2.5, LengthUnit::em), "2.5em"},
      {Dimension(-1, LengthUnit::inch), "-1in"},
      {Dimension(0.00004, LengthUnit::pt), "0.00004pt"},
      {Dimension(0.00005, LengthUnit::pt), "0.00005pt"},
      {Dimension(0.000001, LengthUnit::pt), "0pt"},
      {Dimension(-0.000001, LengthUnit::pt), "0pt"},
      {Dimension(0.0001, LengthUnit::pt), "0.0001pt"},
      {Dimension(1e22, LengthUnit::pt), "10000000000000000000000pt"},
      {Dimension(123456.789, LengthUnit::bp), "123456.789bp"},
      {Dimension(inf, LengthUnit::em), "16383.99999pt"},
      {Dimension(-inf, LengthUnit::mu), "-16383.99999pt"},
      {Dimension(std::nan(""), LengthUnit::cm), "16383.99999pt"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.d.toString(), c.expected);
}

TEST(Dimension, UnitsAndEquality) {
  EXPECT_EQ(parseLengthUnit(u"in"), LengthUnit::inch);
  EXPECT_EQ(parseLengthUnit(u"inch"), std::nullopt);
  EXPECT_EQ(parseLengthUnit(u"PT"), std::nullopt);
  EXPECT_EQ(toString(LengthUnit::inch), "LengthUnit.inch");
  EXPECT_DOUBLE_EQ(points(LengthUnit::cm), 28.45275590551181);
  EXPECT_DOUBLE_EQ(points(LengthUnit::cc), 12.84010371650821);
  EXPECT_DOUBLE_EQ(points(LengthUnit::nc), 12.80373831775701);
  EXPECT_EQ(points(LengthUnit::px), points(LengthUnit::bp));
  // mu has no fixed size in points. isnan is needed because NaN compares unequal to itself.
  EXPECT_TRUE(std::isnan(points(LengthUnit::mu)));

  EXPECT_EQ(Dimension(1, LengthUnit::pt), Dimension(1.0, LengthUnit::pt));
  EXPECT_NE(Dimension(1, LengthUnit::pt), Dimension(1, LengthUnit::bp));
  EXPECT_EQ(Dimension(0.0, LengthUnit::pt), Dimension(-0.0, LengthUnit::pt));
  EXPECT_NE(Dimension(std::nan(""), LengthUnit::pt), Dimension(std::nan(""), LengthUnit::pt));
  EXPECT_EQ(-Dimension(2, LengthUnit::ex), Dimension(-2, LengthUnit::ex));
  // Equal values must hash alike: 0.0 and -0.0 compare equal but differ in their bits, so hashing
  // the raw bits could leave two entries.
  std::unordered_set<Dimension> set{Dimension(0.0, LengthUnit::pt),
                                    Dimension(-0.0, LengthUnit::pt)};
  EXPECT_EQ(set.size(), 1u);
}

TEST(LatexColor, PrintsHexWithAlphaWhenNotOpaque) {
  EXPECT_EQ(LatexColor(0xFFCC0000).toString(), "#cc0000");
  // Alpha is the top byte of the input but the last pair in the text.
  EXPECT_EQ(LatexColor(0x80FF0000).toString(), "#ff000080");
  EXPECT_EQ(LatexColor(0x00000000).toString(), "#00000000");
  EXPECT_EQ(LatexColor(0x12345678), LatexColor(0x12345678));
}
