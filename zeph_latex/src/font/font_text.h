#pragma once
// Number text of the font reader's text forms: integers without a fraction, others shortest.

#include <string>

namespace zeph::latex {
std::string fontNum(double v);
}
