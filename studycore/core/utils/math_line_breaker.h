#pragma once

#include <string>
#include <vector>

namespace pexaro {

// Cuts a long display formula into two to six lines at its top-level relation signs or, when it
// has none, at its top-level binary operators. One element means the formula stays whole.
std::vector<std::string> splitDisplayMath(const std::string& source);

}  // namespace pexaro
