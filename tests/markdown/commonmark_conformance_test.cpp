// Runs the CommonMark 0.31.2 examples through the parser and a small HTML writer. Examples where
// this dialect deviates on purpose are listed, with one reason each, in commonmark_deviations.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "markdown/block_parser.h"
#include "markdown_conformance_paths.h"
#include "stream_check.h"
#include "test_html_writer.h"

namespace {

struct Example {
  int number;
  std::string section, markdown, html;
};

std::vector<Example> readExamples(const std::string& path) {
  std::ifstream f(path);
  std::vector<Example> out;
  std::string line, section;
  const std::string fence(32, '`');
  int number = 0;
  while (std::getline(f, line)) {
    if (line.rfind("<!-- END TESTS -->", 0) == 0) break;
    if (line.rfind("#", 0) == 0 && line.find_first_not_of('#') != std::string::npos) {
      size_t k = line.find_first_not_of('#');
      if (k <= 6 && line[k] == ' ') section = line.substr(k + 1);
    }
    if (line == fence + " example") {
      Example e{++number, section, "", ""};
      std::string* target = &e.markdown;
      while (std::getline(f, line) && line != fence) {
        if (line == ".") {
          target = &e.html;
          continue;
        }
        *target += line + "\n";
      }
      for (auto* s : {&e.markdown, &e.html}) {
        size_t p = 0;
        while ((p = s->find("\xE2\x86\x92", p)) != std::string::npos) s->replace(p, 3, "\t");
      }
      out.push_back(std::move(e));
    }
  }
  return out;
}

std::map<int, std::string> readDeviations(const std::string& path) {
  std::map<int, std::string> out;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    int n;
    std::string reason;
    ls >> n;
    std::getline(ls, reason);
    out[n] = reason;
  }
  return out;
}

// The examples file of the commonmark-spec package (an environment variable may point elsewhere).
const char* examplesFile() {
  const char* env = std::getenv("COMMONMARK_SPEC");
  return env ? env : COMMONMARK_SPEC_FILE;
}

TEST(CommonMarkConformance, AllExamplesPassOrAreListedDeviations) {
  const char* file = examplesFile();
  const char* dev = COMMONMARK_DEVIATIONS_FILE;
  // Without the examples nothing is checked: that must show as a failure, never as a pass.
  ASSERT_TRUE(std::ifstream(file)) << "CommonMark examples missing at " << file
                                   << " (npm pack commonmark-spec@0.31.2 at configure time)";
  auto examples = readExamples(file);
  ASSERT_EQ(examples.size(), 652u);
  auto deviations = readDeviations(dev);
  ASSERT_FALSE(deviations.empty()) << "no deviations read from " << dev;
  int passed = 0;
  std::ostringstream unexpected, stale;
  for (auto& e : examples) {
    // Definitions are collected over the whole text first, as the view does.
    auto text = markdown::toU16(e.markdown);
    auto defs = markdown::MarkdownDefinitions::collect(text, markdown::MarkdownHtml::defaults());
    auto doc = markdown::parseDocument(text, defs);
    std::string got = mdtest::normalizeHtml(mdtest::toHtml(doc));
    std::string want = mdtest::normalizeHtml(e.html);
    bool ok = got == want;
    if (ok) ++passed;
    bool listed = deviations.count(e.number) != 0;
    // A listed example that passes now is a stale entry: the list must shrink with the fixes.
    if (ok && listed) stale << "example " << e.number << " passes now; drop it from the list\n";
    if (!ok && !listed)
      unexpected << "example " << e.number << " (" << e.section << ")\n  md:   " << e.markdown
                 << "  want: " << want << "\n  got:  " << got << "\n";
    if (std::getenv("COMMONMARK_LIST") && !ok) std::cout << e.number << "\t" << e.section << "\n";
  }
  for (const auto& [number, reason] : deviations) {
    if (number < 1 || number > static_cast<int>(examples.size()))
      stale << "listed example " << number << " does not exist\n";
  }
  EXPECT_EQ(unexpected.str(), "");
  EXPECT_EQ(stale.str(), "");
  std::cout << "CommonMark: " << passed << " of " << examples.size() << " pass; "
            << deviations.size() << " listed deviations\n";
}

// Every example streamed in small random chunks builds, step by step, the trees that parsing the
// same text gives.
TEST(CommonMarkConformance, StreamedExamplesMatchParsing) {
  const char* file = examplesFile();
  ASSERT_TRUE(std::ifstream(file)) << "CommonMark examples missing at " << file;
  std::mt19937 rng(2029);
  std::ostringstream differences;
  for (auto& e : readExamples(file)) {
    auto text = markdown::toU16(e.markdown);
    for (size_t maxChunk : {1, 4, 40}) {
      std::string d = mdtest::streamDifference(text, rng, maxChunk);
      if (!d.empty()) {
        differences << "example " << e.number << " in chunks up to " << maxChunk << ": " << d
                    << "\n";
        break;
      }
    }
  }
  EXPECT_EQ(differences.str(), "");
}

// What a streamed example shows while it arrives (the tail with open math completed for the
// moment, and its tree) is what the same prefix given at once shows.
TEST(CommonMarkConformance, StreamedExamplesShowWhatThePrefixShows) {
  const char* file = examplesFile();
  ASSERT_TRUE(std::ifstream(file)) << "CommonMark examples missing at " << file;
  std::ostringstream differences;
  for (auto& e : readExamples(file)) {
    auto text = markdown::toU16(e.markdown);
    for (size_t chunk : {1, 7, 40}) {
      std::string d = mdtest::provisionalDifference(text, chunk);
      if (!d.empty()) {
        differences << "example " << e.number << " in chunks of " << chunk << ": " << d << "\n";
        break;
      }
    }
  }
  EXPECT_EQ(differences.str(), "");
}

}  // namespace
