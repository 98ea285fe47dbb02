#pragma once

#include "zeph_latex/macros/macro.h"

namespace zeph::latex {

// Every definition a formula can use without a package: primitives, document commands,
// math character commands and the built-in LaTeX macros. Shared and read-only.
const MacroMapPtr& builtinMacros();
// The names this layer adds on top of the primitives, in their order.
const std::vector<std::u16string>& builtinLatexMacroNames();

const MacroMap& xparseMacros();
const MacroMap& mathCharMacros();
// The tokens for one math character code; empty when it has no glyph.
TokenList mathCharTokens(long long code, SourceSpan span);

}  // namespace zeph::latex
