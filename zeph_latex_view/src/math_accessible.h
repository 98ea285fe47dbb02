#pragma once

// The accessible object of a MathView: the formula's spoken label, with its parts as children.

#include <atk/atk.h>

namespace zeph::latex {

// The accessible type installed on the MathView widget class.
GType mathAccessibleType();

// The part tree changed (new source, layout or parts); it is rebuilt on the next query.
void invalidateMathAccessible(AtkObject* accessible);

}  // namespace zeph::latex
