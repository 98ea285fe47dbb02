#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace zeph::latex {

// Text-mode symbols ("\ss", "\textdegree") to the text they stand for (possibly empty).
const std::unordered_map<std::u16string_view, std::u16string_view>& textSymbols();

}  // namespace zeph::latex
