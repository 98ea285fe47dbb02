#pragma once

#include <chrono>

namespace pexaro::test {

// Lets the default main context run for `span` with no source of the caller's own (a wait that
// looks at its condition every few ms would wake it): what wakes it then is what the code under
// watch asked for. Gives up `grace` after `span` if the loop never gets back.
void idleFor(std::chrono::milliseconds span,
             std::chrono::milliseconds grace = std::chrono::seconds(5));

}  // namespace pexaro::test
