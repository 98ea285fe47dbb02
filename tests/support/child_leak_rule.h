#pragma once
// The test binaries' leak rule for a sanitized program a test starts (the app, the runner): the
// same suppressions (tests/support/lsan.supp, with lsan_programs.supp) and options
// (leak_rules.cpp.in), ahead of what the environment already asks, which still wins.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pexaro_tree_paths.h"

namespace pexaro::test {

// (name, value) pairs to set in the program's environment.
inline std::vector<std::pair<std::string, std::string>> childLeakRule() {
  auto ahead = [](const char* name, std::string rule) {
    const char* had = std::getenv(name);
    return had && *had ? rule + ":" + had : rule;
  };
  return {{"ASAN_OPTIONS", ahead("ASAN_OPTIONS", "intercept_tls_get_addr=0")},
          {"LSAN_OPTIONS", ahead("LSAN_OPTIONS", std::string("suppressions=") + PEXARO_BINARY_DIR +
                                                     "/tests/support/lsan_programs.supp")}};
}

}  // namespace pexaro::test
