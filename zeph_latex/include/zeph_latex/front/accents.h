#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace zeph::latex {

struct AccentInfo {
  std::u16string_view accent;  // the accent character, or a marker word for three commands
  bool stretchy = false;       // stretches over the whole argument
  bool under = false;          // goes below the base
  bool text = false;           // valid in text mode
  bool math = false;           // valid in math mode
};

// Every accent command of math and text mode.
const std::unordered_map<std::u16string_view, AccentInfo>& accents();

}  // namespace zeph::latex
