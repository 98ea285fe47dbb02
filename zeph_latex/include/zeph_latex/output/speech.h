#pragma once

// Spoken English for a parsed formula, the accessibility label of the formula view.

#include <string>

namespace zeph::latex {

class ParseResult;

// One line of English words for the formula's tree; the empty text for an empty formula.
// Reads only the tree: the tag, tag form and diagnostics of the result are not spoken.
std::u16string toSpeech(const ParseResult& result);

}  // namespace zeph::latex
