#pragma once

#include <string>

namespace pexaro {

// Rewrites a formula into what the single-formula renderer accepts: document environments
// removed or mapped to their inline forms, Portuguese function names, blackboard letters, and
// labels and numbering commands dropped.
std::string sanitizeLatex(const std::string& source);

}  // namespace pexaro
