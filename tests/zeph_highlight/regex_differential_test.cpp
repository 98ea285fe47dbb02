// Our engines against node's RegExp on a committed corpus (regenerated here when node is present).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/fast_match.h"
#include "pexaro_tree_paths.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight {
namespace {

// Compares both regex engines with results recorded from node. The corpus lists patterns with
// flags, inputs and start positions, and for each position the expected group bounds of an
// anchored match and of a search. When the installed node has the version named in the committed
// file, the results are generated afresh and also checked against the committed ones; otherwise
// the committed ones are used. The full engine is tested on both kinds of match, the fast engine
// on anchored matches alone.
const std::string kDir = std::string(PEXARO_SOURCE_DIR) + "/tests/zeph_highlight/";

std::string readCorpusFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives an empty string when the command cannot be started or prints nothing. The line end is
// stripped because haveSameNode() compares the whole string.
std::string nodeVersion() {
  std::string out;
  FILE* p = popen("node --version 2>/dev/null", "r");
  if (!p) return out;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Collects the script's standard output until it ends. corpus() parses this as JSON, so empty or
// cut-off output makes that parse throw.
std::string runNode() {
  std::string out;
  FILE* p = popen(("node " + kDir + "regex_corpus.mjs").c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

const nlohmann::json& committed() {
  static const nlohmann::json j = nlohmann::json::parse(readCorpusFile(kDir + "regex_corpus.json"));
  return j;
}

// The node the committed results came from, when it is the one installed here; another version
// may carry other Unicode tables than the engine's case classes were taken from.
bool haveSameNode() {
  return nodeVersion() == committed()["node"].get<std::string>();
}

const nlohmann::json& corpus() {
  // A static local is set up once, so the script runs at most once per process and the tests share
  // one set of results.
  static const nlohmann::json j = haveSameNode() ? nlohmann::json::parse(runNode()) : committed();
  return j;
}

// Returns start and end for group 0 up to the given count, so a match with two groups gives six
// values, and no match gives none.
std::vector<int> slotsOf(const std::optional<RegExpMatch>& m, int groups) {
  std::vector<int> out;
  if (!m) return out;
  for (int g = 0; g <= groups; ++g) {
    out.push_back(m->groupStart(g));
    out.push_back(m->groupEnd(g));
  }
  return out;
}

// The corpus writes null for no match; turning it into an empty list makes it equal to what
// slotsOf returns in that case.
std::vector<int> expected(const nlohmann::json& v) {
  if (v.is_null()) return {};
  return v.get<std::vector<int>>();
}

TEST(RegexCorpus, CommittedResultsAreNodes) {
  // Without the same node, corpus() is the committed file itself, and the comparison below would
  // prove nothing.
  if (!haveSameNode()) GTEST_SKIP() << "node " << committed()["node"] << " is not installed";
  EXPECT_TRUE(corpus()["cases"] == committed()["cases"])
      << "regenerate tests/zeph_highlight/regex_corpus.json with node";
}

TEST(RegexCorpus, EngineAgreesWithNode) {
  int checked = 0;
  for (const auto& c : corpus()["cases"]) {
    std::u16string pattern = toU16(c["p"].get<std::string>());
    bool ci = c["f"].get<std::string>().find('i') != std::string::npos;
    std::string label = "/" + c["p"].get<std::string>() + "/" + c["f"].get<std::string>();
    // For a pattern marked as an error, being refused is the expected result, and there are no
    // matches to compare.
    if (c.value("error", false)) {
      EXPECT_THROW(RegExp(pattern, true, ci), RegExpSyntaxError) << label;
      continue;
    }
    // The optional lets the expression be built inside the try block and used after it.
    std::optional<RegExp> re;
    try {
      re.emplace(pattern, true, ci);
    } catch (const RegExpSyntaxError& e) {
      ADD_FAILURE() << label << " rejected: " << e.what();
      continue;
    }
    for (const auto& in : c["inputs"]) {
      std::u16string text = toU16(in["t"].get<std::string>());
      const auto& at = in["at"];
      for (size_t i = 0; i < at.size(); ++i) {
        int pos = at[i].get<int>();
        // "at", "sticky" and "search" run in parallel, one entry per start position. For the
        // pattern "b" on "ab" from 0, the anchored match is none while the search finds 1 to 2.
        EXPECT_EQ(slotsOf(re->matchAt(text, pos), re->groupCount()), expected(in["sticky"][i]))
            << label << " sticky at " << pos << " on \"" << in["t"].get<std::string>() << "\"";
        EXPECT_EQ(slotsOf(re->search(text, pos), re->groupCount()), expected(in["search"][i]))
            << label << " search from " << pos << " on \"" << in["t"].get<std::string>() << "\"";
        ++checked;
      }
    }
  }
  // Keeps an empty or nearly empty corpus from passing without real comparisons.
  EXPECT_GT(checked, 1000) << "corpus did not load";
}

}  // namespace
}  // namespace zeph::highlight

namespace zeph::highlight {
namespace {

// Wherever the fast engine accepts a pattern, its anchored matches equal node's, with and
// without recorded group positions.
TEST(RegexCorpus, FastPatternsAgreeWithNode) {
  int accepted = 0;
  for (const auto& c : corpus()["cases"]) {
    if (c.value("error", false)) continue;
    std::u16string pattern = toU16(c["p"].get<std::string>());
    bool ci = c["f"].get<std::string>().find('i') != std::string::npos;
    std::string label = "/" + c["p"].get<std::string>() + "/" + c["f"].get<std::string>();
    for (bool captures : {false, true}) {
      auto fast = compileFastPattern(pattern, ci, captures);
      // The fast engine may decline a pattern, so a null result is skipped and not counted as a
      // failure.
      if (!fast) continue;
      ++accepted;
      for (const auto& in : c["inputs"]) {
        std::u16string text = toU16(in["t"].get<std::string>());
        const auto& at = in["at"];
        for (size_t i = 0; i < at.size(); ++i) {
          int pos = at[i].get<int>();
          auto want = expected(in["sticky"][i]);
          auto m = fast->matchAt(text, pos);
          std::vector<int> got;
          if (m) {
            got = slotsOf(m, m->groupCount());
            // Without group positions only the whole match can be compared, so an expected 0, 3,
            // 1, 2 is cut to 0, 3. An expected no match stays empty, and a match found there still
            // fails.
            if (!captures) want.resize(std::min<size_t>(want.size(), 2));
          }
          EXPECT_EQ(got, want) << label << (captures ? " with groups" : "") << " at " << pos
                               << " on \"" << in["t"].get<std::string>() << "\"";
        }
      }
    }
  }
  // Since declined patterns are skipped, this lower limit is what fails the test if the fast
  // engine starts refusing nearly all of them.
  EXPECT_GT(accepted, 100) << "the fast engine accepted almost nothing";
}

}  // namespace
}  // namespace zeph::highlight
