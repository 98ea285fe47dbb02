#pragma once

#include <string>

#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

enum class Severity { warning, error };

// The parser's current mode.
enum class Mode { math, text };

// One finding of a parse: a lowerCamelCase code, an English message and where it applies.
struct Diagnostic {
  std::string code;
  std::u16string message;
  SourceSpan span;
  Severity severity = Severity::error;

  bool operator==(const Diagnostic&) const = default;
  // "warning doubledBackslashes at [0, 6): ..."
  std::u16string toString() const;
};

}  // namespace zeph::latex
