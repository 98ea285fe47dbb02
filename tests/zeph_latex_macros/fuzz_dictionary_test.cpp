/*
 * Reads the quoted entries of a fuzzing dictionary into one set, gathers the extension and
 * fallback command names into another, and fails with the names the dictionary lacks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "package_harness.h"
#include "zeph_latex_packages_test_paths.h"

namespace zeph::latex {
namespace {

// The expansion fuzzer's dictionary names every package command, so new ones get fuzzed.
TEST(FuzzDictionary, ListsEveryPackageCommand) {
  std::ifstream in(PEXARO_MACRO_FUZZ_DICT);
  ASSERT_TRUE(in) << PEXARO_MACRO_FUZZ_DICT;
  std::set<std::string> entries;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::string value;
    // When the line has no quote, find gives npos and npos + 1 wraps to 0, so the scan starts at
    // the beginning of the line.
    for (std::size_t i = line.find('"') + 1; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
    entries.insert(value);
  }
  std::set<std::u16string> names(allExtensionCommands().begin(), allExtensionCommands().end());
  for (const auto& [n, d] : fallbackMacros()) names.insert(n);
  std::ostringstream missing;
  for (const auto& n : names) {
    std::string s = testing::u8(n);
    if (entries.count(s)) continue;
    std::string escaped;
    // This undoes the unescaping above: a backslash or quote gets a backslash in front, so a
    // printed line reads back as the same name.
    for (char c : s) escaped += c == '\\' || c == '"' ? std::string("\\") + c : std::string(1, c);
    missing << "\"" << escaped << "\"\n";
  }
  // Printed as dictionary lines, ready to append.
  EXPECT_TRUE(missing.str().empty()) << "missing from the dictionary:\n" << missing.str();
}

}  // namespace
}  // namespace zeph::latex
