#pragma once
// Deterministic avatar drawings for the avatar service stand-in: the same style, seed and options
// always give the same SVG text.

#include <map>
#include <optional>
#include <string>

namespace devbackend {

// `style` is the address path segment ("micah", "open-peeps", "lorelei"); `params` the decoded
// query. None for an unknown style.
std::optional<std::string> drawAvatar(const std::string& style,
                                      const std::map<std::string, std::string>& params);

}  // namespace devbackend
