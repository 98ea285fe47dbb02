#pragma once
// Small kind checks shared by the record readers of the local stores. A value of the wrong JSON
// kind fails the read with RecordFormatError; missing and null are told apart by the callers.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pexaro {

using Json = nlohmann::ordered_json;

class RecordFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_kinds {

// The member, or null when the key is absent or holds null (or `map` is not an object).
const Json* present(const Json& map, std::string_view key);

std::string text(const Json& v, std::string_view key);
int64_t integer(const Json& v, std::string_view key);  // an integer JSON number only
bool boolean(const Json& v, std::string_view key);

std::optional<std::string> optText(const Json& map, std::string_view key);
std::optional<int64_t> optInteger(const Json& map, std::string_view key);
std::optional<bool> optBool(const Json& map, std::string_view key);

}  // namespace json_kinds
}  // namespace pexaro
