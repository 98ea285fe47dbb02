/*
 * Formats a diagnostic as "error CODE at SPAN: MESSAGE", widening code and span one char at a
 * time, which suits ASCII text.
 */
#include "zeph_latex/front/diagnostic.h"

namespace zeph::latex {

std::u16string Diagnostic::toString() const {
  std::u16string out = severity == Severity::warning ? u"warning " : u"error ";
  out.append(code.begin(), code.end());
  out += u" at ";
  std::string s = span.toString();
  out.append(s.begin(), s.end());
  out += u": ";
  out += message;
  return out;
}

}  // namespace zeph::latex
