#pragma once
// Random tokens, digests, password hashing and HS256 tokens for the dev backend.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace devbackend::crypto {

std::string randomBytes(size_t n);
// URL-safe base64 without padding.
std::string base64Url(std::string_view data);
std::optional<std::string> base64UrlDecode(std::string_view text);
std::string randomToken(size_t bytes = 32);
std::string uuid4();
std::string sha256Raw(std::string_view data);
std::string sha256Hex(std::string_view data);
std::string hmacSha256Raw(std::string_view key, std::string_view data);

// "pbkdf2-sha256$<iterations>$<salt b64url>$<hash b64url>"
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view password, std::string_view stored);

std::string signJwt(const nlohmann::json& claims, std::string_view secret);
// Claims when the signature matches; expiry is the caller's check.
std::optional<nlohmann::json> verifyJwt(std::string_view token, std::string_view secret);

// Compares without leaking the position of the first difference.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace devbackend::crypto
