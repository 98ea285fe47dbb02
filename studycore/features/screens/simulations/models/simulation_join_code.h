#pragma once
// Join codes: six letters or digits. What a student types or pastes is filtered to that form;
// a code from a link is taken only when it already is one, so nothing else reaches a query,
// a route or a stored deep link.

#include <optional>
#include <string>
#include <string_view>

namespace pexaro {

inline constexpr std::size_t kJoinCodeLength = 6;

// Keeps A-Z, a-z and 0-9 (capitalised), cut at six characters.
std::string filterJoinCodeInput(std::string_view text);
// The code as given when it is exactly six ASCII letters or digits (the backend ignores case);
// none otherwise.
std::optional<std::string> normalizeJoinCode(std::string_view code);

}  // namespace pexaro
