#pragma once

#include <string>
#include <string_view>

namespace pexaro {

// Removes Unicode white space (and the byte-order mark) at both ends of UTF-8 text.
std::string trimUnicode(std::string_view text);

// Removes ASCII white space (space, tab, line breaks, form feed, vertical tab) at both ends.
std::string trimAscii(std::string_view text);

}  // namespace pexaro
