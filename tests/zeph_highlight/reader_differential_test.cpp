// The syntax-tree readers of the fast patterns and first characters against the text readers
// they replace, over every pattern of the built-in grammars and of the regex corpus.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/compiler.h"
#include "highlight_test_util.h"
#include "zeph_highlight/regexp.h"

namespace zeph::highlight {
namespace {

using namespace zeph::highlight::testing;

// Runs each pattern through two builders of the fast matcher and two readers of its first
// characters, and compares the results. The samples come from walking the compiled states of every
// registered grammar, with that grammar's golden text as input, and from the JSON corpus with its
// own inputs. Matchers are compared at every position of each text, while first-character sets may
// differ in two narrow ways that the test spells out.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// With no texts, a sample still has its acceptance and first characters compared, just no match
// positions.
struct Sample {
  std::u16string pattern;
  bool ci = false;
  bool captures = false;
  std::vector<std::u16string> texts;
};

std::vector<Sample> samples() {
  std::vector<Sample> out;
  static const LanguageRegistry registry;
  for (const auto& g : registry.grammars()) {
    std::string golden = readText(std::string(ZEPH_GOLDEN_DIR) + "/" + g->name + ".txt");
    // The source text is what stands before the "====" line. Without that line find() returns npos
    // and the whole file is used.
    std::u16string text = toU16(golden.substr(0, golden.find("\n====\n")));
    std::deque<CompiledState*> todo{&CompiledGrammar::of(*g).root()};
    // Regions can lead back to a state already visited, so without this set the walk might not
    // end.
    std::set<CompiledState*> seen;
    std::set<std::tuple<std::u16string, bool, bool>> done;
    auto add = [&](const std::u16string& p, bool ci, bool captures) {
      // A pattern is added once per combination of flags within a grammar. The set starts anew for
      // each grammar because the text to match against changes.
      if (done.emplace(p, ci, captures).second) out.push_back({p, ci, captures, {text}});
    };
    while (!todo.empty()) {
      CompiledState* s = todo.front();
      todo.pop_front();
      if (!seen.insert(s).second) continue;
      for (auto& a : s->alternatives) {
        // The flag is read from the grammar the alternative belongs to, not from g.
        bool ci = a->grammar->grammar().caseInsensitive;
        add(a->pattern, ci, a->needsCaptures());
        // An alternative with a keyword table also has fallback rules, whose patterns would be
        // missed by taking a->pattern alone.
        if (a->keywords) {
          for (auto& f : a->keywords->fallback()) add(toU16(f.rule->pattern), ci, true);
        }
        if (a->kind == AlternativeKind::region) todo.push_back(&a->grammar->inner(*a));
      }
    }
  }
  auto corpus = nlohmann::json::parse(
      readText(std::string(PEXARO_SOURCE_DIR) + "/tests/zeph_highlight/regex_corpus.json"));
  for (const auto& c : corpus["cases"]) {
    if (c.value("error", false)) continue;  // the grammar compiler refuses these first
    Sample s;
    s.pattern = toU16(c["p"].get<std::string>());
    s.ci = c["f"].get<std::string>().find('i') != std::string::npos;
    if (c.contains("inputs")) {
      for (const auto& in : c["inputs"]) s.texts.push_back(toU16(in["t"].get<std::string>()));
    }
    // Each corpus pattern goes in twice, with and without group positions; the second push can
    // move s because nothing reads it afterwards.
    s.captures = true;
    out.push_back(s);
    s.captures = false;
    out.push_back(std::move(s));
  }
  return out;
}

// No match gives an empty list, which cannot equal a match, since group 0 alone adds two values.
// The group count comes from the match itself, so a differing count shows up as a difference too.
std::vector<int> slots(const std::optional<RegExpMatch>& m) {
  std::vector<int> v;
  if (!m) return v;
  for (int g = 0; g <= m->groupCount(); ++g) {
    v.push_back(m->groupStart(g));
    v.push_back(m->groupEnd(g));
  }
  return v;
}

bool same(const FirstChars& a, const FirstChars& b) {
  return std::equal(a.bits, a.bits + 4, b.bits) && a.nonAscii == b.nonAscii && a.atEnd == b.atEnd &&
         a.lineStartOnly == b.lineStartOnly;
}

TEST(ReaderDifferential, TreeReadersAgreeWithTextReaders) {
  int patterns = 0, accepted = 0, positions = 0, firstsNarrower = 0;
  for (const auto& s : samples()) {
    ++patterns;
    std::string label = toU8(s.pattern) + (s.ci ? " /i" : "") + (s.captures ? " groups" : "");
    auto byText = compileFastPatternByText(s.pattern, s.ci, s.captures);
    auto byTree = compileFastPattern(s.pattern, s.ci, s.captures);
    // Both builders refusing a pattern counts as agreement; only one of them refusing it is a
    // failure.
    EXPECT_EQ(byText != nullptr, byTree != nullptr) << label;
    if (byText && byTree) {
      ++accepted;
      for (const auto& t : s.texts) {
        // The end of the text is included, since a pattern may match empty there.
        for (int i = 0; i <= static_cast<int>(t.size()); ++i) {
          // A difference here ends the whole test, while the EXPECT checks around it let the loop
          // go on to the next pattern.
          ASSERT_EQ(slots(byText->matchAt(t, i)), slots(byTree->matchAt(t, i)))
              << label << " at " << i << " on " << toU8(t);
          ++positions;
        }
      }
    }
    FirstChars oldF = firstCharsOfByText(s.pattern, s.ci);
    FirstChars newF = firstCharsOf(s.pattern, s.ci);
    if (same(oldF, newF)) continue;
    // The tree reader may be narrower in two ways only: it drops the "beyond ASCII" flag where
    // a class ignoring case has no letters, which no such character can match, and it reads
    // through named back-references, where the text reader answered "anything".
    FirstChars widened = newF;
    // If setting this one flag makes the new set equal to the old, the flag was their only
    // difference.
    widened.nonAscii = true;
    bool namedRef = s.pattern.find(u"\\k<") != std::u16string::npos;
    // The first exception holds only for patterns that ignore case. The second needs the old
    // answer to be exactly "anything", so another difference in a pattern with a named reference
    // still fails.
    EXPECT_TRUE((s.ci && same(oldF, widened)) || (namedRef && same(oldF, FirstChars::any())))
        << label;
    ++firstsNarrower;
  }
  std::cout << patterns << " patterns, " << accepted << " fast by both, " << positions
            << " positions compared, " << firstsNarrower << " narrower first sets\n";
}

}  // namespace
}  // namespace zeph::highlight
