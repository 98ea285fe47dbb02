#pragma once
// Percent-encoding and query strings. Every value that goes into a URL passes through here.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pexaro {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// Encodes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~).
std::string percentEncode(std::string_view text);
// Decodes %XX; with `plusIsSpace` a '+' becomes a blank (form encoding). Bad escapes stay as-is.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);

// "k=v&k2=v2" with keys and values encoded; empty for no parameters.
std::string buildQuery(const QueryParams& params);
// Splits and decodes a query (without the leading '?'); a key without '=' has an empty value.
QueryParams parseQuery(std::string_view query);
// First value of `key`, or nullptr.
const std::string* findParam(const QueryParams& params, std::string_view key);

// base + "?" + query (or "&" when base already has a query); base alone for no parameters.
std::string appendQuery(std::string base, const QueryParams& params);

}  // namespace pexaro
