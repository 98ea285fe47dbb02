#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "pexaro_tree_paths.h"
#include "test_text.h"
#include "zeph_latex/front/nfc.h"

using namespace zeph::latex;

namespace {

std::u16string fromHexList(const std::string& field) {
  std::u32string cps;
  std::istringstream in(field);
  std::string hex;
  while (in >> hex) cps += static_cast<char32_t>(std::stoul(hex, nullptr, 16));
  return fromCodePoints(cps);
}

std::u16string nfc(std::u16string_view s) {
  return toNfc(s).text;
}

}  // namespace

// Unicode's conformance file: c2 == NFC(c1) == NFC(c2) == NFC(c3) and c4 == NFC(c4) == NFC(c5);
// every code point that the file's @Part1 section does not list is unchanged.
TEST(Nfc, PassesUnicodeNormalizationTest) {
  std::ifstream in(std::string(PEXARO_SOURCE_DIR) + "/tests/zeph_latex/data/nfc_test.txt");
  ASSERT_TRUE(in) << "missing normalisation test data";
  std::string line, part;
  std::set<char32_t> partOne;
  int rows = 0, failures = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      part = line;
      continue;
    }
    std::vector<std::u16string> c;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ';')) c.push_back(fromHexList(field));
    ASSERT_EQ(c.size(), 5u) << line;
    ++rows;
    if (part == "@Part1") partOne.insert(static_cast<char32_t>(std::stoul(line, nullptr, 16)));
    const bool ok = nfc(c[0]) == c[1] && nfc(c[1]) == c[1] && nfc(c[2]) == c[1] &&
                    nfc(c[3]) == c[3] && nfc(c[4]) == c[3];
    if (!ok && ++failures <= 10) ADD_FAILURE() << "row: " << line << " got " << utf8(nfc(c[0]));
  }
  EXPECT_GT(rows, 19000);
  EXPECT_EQ(failures, 0);
  for (char32_t c = 0; c < 0x110000; ++c) {
    if ((c >= 0xD800 && c < 0xE000) || partOne.count(c)) continue;
    const std::u16string s = fromCodePoints(std::u32string(1, c));
    if (nfc(s) != s) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " changed";
      break;
    }
  }
}

TEST(Nfc, MapsOffsetsBackToTheInput) {
  struct Case {
    std::u16string input;
    std::u16string expected;
    OffsetPairs map;
  };
  const Case cases[] = {
      {u"e\u0301", u"\u00E9", {{1, 2}}},
      // The above mark typed before the below mark is reordered, the below one composes.
      {u"a\u0301\u0323", u"\u1EA1\u0301", {{2, 3}}},
      // U+0305 does not compose and has the acute's class, so it blocks it.
      {u"a\u0305\u0301", u"a\u0305\u0301", {}},
      {u"a\u0301\u0301", u"\u00E1\u0301", {{1, 2}}},
      // A composition exclusion grows by one unit; both units map to its start.
      {u"\u0958", u"\u0915\u093C", {{1, 0}}},
      {u"\uAC01", u"\uAC01", {}},
      {u"\u1100\u1161", u"\uAC00", {{1, 2}}},
      {u"plain ascii \u00E9\u02FF", u"plain ascii \u00E9\u02FF", {}},
      // A lone surrogate passes through; a pair is one code point.
      {u"\xD800x\U0001D400\u0301", u"\xD800x\U0001D400\u0301", {}},
  };
  for (const Case& c : cases) {
    const NfcResult r = toNfc(c.input);
    EXPECT_EQ(r.text, c.expected) << utf8(c.input);
    EXPECT_EQ(r.map, c.map) << utf8(c.input);
  }
}

TEST(Nfc, CanonicalDecomposition) {
  EXPECT_EQ(canonicalDecomposition(0x1EA5), (std::vector<char32_t>{0x61, 0x302, 0x301}));
  EXPECT_EQ(canonicalDecomposition(0xAC01), (std::vector<char32_t>{0x1100, 0x1161, 0x11A8}));
  EXPECT_EQ(canonicalDecomposition(0x212B),
            (std::vector<char32_t>{0x41, 0x30A}));  // singleton, then pair
  EXPECT_EQ(canonicalDecomposition(u'x'), (std::vector<char32_t>{u'x'}));
  EXPECT_EQ(canonicalCombiningClass(0x301), 230);
  EXPECT_EQ(canonicalCombiningClass(0x323), 220);
  EXPECT_EQ(canonicalCombiningClass(u'a'), 0);
}
