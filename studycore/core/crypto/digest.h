#pragma once

// Digests and base64 over GLib. Byte strings are std::string (any bytes, not text).

#include <cstddef>
#include <string>
#include <string_view>

namespace pexaro {

std::string base64Encode(std::string_view bytes);
// Standard alphabet; padding may be left out. Anything else (whitespace, other characters,
// misplaced '=') throws std::invalid_argument.
std::string base64Decode(std::string_view text);
// URL-safe alphabet ("-", "_"), without padding on encode; decode accepts both padded and not.
std::string base64UrlEncode(std::string_view bytes);
std::string base64UrlDecode(std::string_view text);
// `count` bytes from the kernel's random source, URL-safe base64 (PKCE verifiers, OAuth state).
// Throws std::runtime_error when no random source answers.
std::string randomBase64Url(std::size_t count);

std::string sha1Raw(std::string_view data);
std::string sha1Hex(std::string_view data);
std::string sha256Raw(std::string_view data);
std::string sha256Hex(std::string_view data);

std::string hmacSha256(std::string_view key, std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);

// Lower-case hex of any bytes.
std::string toHex(std::string_view bytes);

}  // namespace pexaro
