#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeph::latex {

// The delimiter character to draw for the text of a delimiter token (a character or a
// command name), or none when the text is no delimiter.
std::optional<std::u16string> delimiterText(std::u16string_view text);

}  // namespace zeph::latex
