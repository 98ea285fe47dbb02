// Small helpers that the macro engine's sources share.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "zeph_latex/macros/expander.h"
#include "zeph_latex/macros/macro.h"

namespace zeph::latex {

inline MacroPtr fm(FunctionMacro::Callback f) {
  return std::make_shared<FunctionMacro>(std::move(f));
}

// ASCII text (numbers, fixed words) as a UTF-16 string.
inline std::u16string ascii(std::string_view s) {
  return std::u16string(s.begin(), s.end());
}

// A token that can be defined as a macro: a control sequence or the active tilde.
inline bool isNameToken(const Token& t) {
  return t.isControl() || isChar(t, u'~');
}

inline bool isAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

}  // namespace zeph::latex
