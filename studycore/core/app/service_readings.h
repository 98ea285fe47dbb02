#pragma once

namespace pexaro {

// Puts the maintenance and account-status services behind the shell's readings; called once,
// before the router is made.
void installServiceReadings();

}  // namespace pexaro
