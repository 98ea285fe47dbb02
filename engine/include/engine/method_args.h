// Strict readers of method-call arguments. Every failure throws BadArguments, which the channel
// turns into the error reply "bad_arguments".
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class BadArguments : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments as an object; null counts as an empty object, any other kind is refused.
const nlohmann::json& argsObject(const nlohmann::json& args);

// Missing and null give nullopt in the opt* readers; a present value of another kind throws.
std::string argString(const nlohmann::json& args, std::string_view key);
std::optional<std::string> optString(const nlohmann::json& args, std::string_view key);
// Integers only (no reals, no booleans).
int64_t argInt(const nlohmann::json& args, std::string_view key);
std::optional<int64_t> optInt(const nlohmann::json& args, std::string_view key);
// Any finite number (no booleans).
double argNumber(const nlohmann::json& args, std::string_view key);
bool optBool(const nlohmann::json& args, std::string_view key, bool fallback);
std::vector<std::string> optStringList(const nlohmann::json& args, std::string_view key);
// Standard base64 (whitespace allowed); anything else in the text is refused.
std::vector<uint8_t> argBase64(const nlohmann::json& args, std::string_view key);

std::string base64Encode(const void* data, size_t size);

}  // namespace engine
