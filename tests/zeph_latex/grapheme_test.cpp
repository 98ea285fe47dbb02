/*
 * Runs the cluster splitter over a data file of marked-up texts and compares the cluster ends it
 * finds with those the file marks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "front/grapheme.h"
#include "pexaro_tree_paths.h"
#include "test_text.h"

using namespace zeph::latex;

// Unicode's conformance file, segmenting each text by repeated first-cluster lengths.
TEST(Grapheme, PassesUnicodeGraphemeBreakTest) {
  std::ifstream in(std::string(PEXARO_SOURCE_DIR) + "/tests/zeph_latex/data/grapheme_test.txt");
  ASSERT_TRUE(in) << "missing grapheme test data";
  std::string line;
  int rows = 0, failures = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string w;
    std::u16string text;
    std::vector<std::size_t> expected;  // cluster ends in code units
    while (words >> w) {
      // A slash marks a cluster end; one that opens a row comes before any text and adds nothing.
      // The row / 0061 + 0301 / 0062 / gives the ends 2 and 3.
      if (w == "/") {
        if (!text.empty()) expected.push_back(text.size());
      } else if (w != "+") {
        text +=
            fromCodePoints(std::u32string(1, static_cast<char32_t>(std::stoul(w, nullptr, 16))));
      }
    }
    std::vector<std::size_t> got;
    // Each length must be at least 1 here, or the loop would never end.
    for (std::size_t at = 0; at < text.size();) {
      at += firstGraphemeLength(std::u16string_view(text).substr(at));
      got.push_back(at);
    }
    ++rows;
    if (got != expected && ++failures <= 10) ADD_FAILURE() << line;
  }
  EXPECT_GT(rows, 1000);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(firstGraphemeLength(u""), 0u);
}
