#pragma once
// What a hostile client puts in a procedure's parameters, and the names it puts them under:
// every "p_..." name the dev backend's sources read. The fuzz target of the procedures and the
// sweep that sends each procedure each value share them.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace pexaro::test {

// Numbers at and past every bound a reader may assume, wrong types, empty and huge texts, and
// containers where a scalar belongs. `text` is one more string (the fuzzer's own bytes).
inline std::vector<nlohmann::json> hostileValues(const std::string& text = "x") {
  using nlohmann::json;
  return {
      json(nullptr),
      json(std::numeric_limits<std::int64_t>::max()),
      json(std::numeric_limits<std::int64_t>::min()),
      json(std::numeric_limits<std::uint64_t>::max()),
      json(9007199254740992LL),
      json(-9007199254740992LL),
      json(2147483648LL),
      json(-2147483649LL),
      json(-1),
      json(0),
      json(1e308),
      json(-1e308),
      json(0.5),
      json(true),
      json(""),
      json(std::string(5000, 'x')),
      json(text),
      json("9223372036854775807"),
      json("2026-13-45T99:99:99Z"),
      json("00000000-0000-4000-8000-000000000000"),
      json::array(),
      json::object(),
      json::array({std::numeric_limits<std::int64_t>::max(), "x", nullptr, json::object()}),
      json{{"a", std::numeric_limits<std::int64_t>::max()}, {"b", json::array({-1})}},
  };
}

// Every distinct "p_..." name in the sources under `dir` (the procedures read their parameters
// by these names).
inline std::vector<std::string> procedureParamNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (size_t at = text.find("\"p_"); at != std::string::npos; at = text.find("\"p_", at + 1)) {
      size_t end = at + 1;
      while (end < text.size() &&
             (std::islower(static_cast<unsigned char>(text[end])) ||
              std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
      if (end < text.size() && text[end] == '"' && end > at + 3)
        names.insert(text.substr(at + 1, end - at - 1));
    }
  }
  return {names.begin(), names.end()};
}

// The order a sweep calls them in: the caller's own account goes last, and the test switches
// (which may suspend it) just before.
inline int procedureSweepRank(const std::string& name) {
  if (name.find("delete_own_account") != std::string::npos) return 2;
  return name.rfind("dev_", 0) == 0 ? 1 : 0;
}

}  // namespace pexaro::test
