#pragma once

#include <string>

namespace zeph::latex {

// Shortest decimal text that reads back to `v`, exponent form only below 1e-6 and from 1e21
// upward ("0.1", "1e-7", "1e+21"); whole numbers without a fraction part ("3").
std::string shortestDecimal(double v);

}  // namespace zeph::latex
