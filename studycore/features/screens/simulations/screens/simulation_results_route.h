#pragma once
// The result screen's location, and the mark the waiting-for-results screen puts on it when it
// gives up waiting (its all-done hand-off): a result screen reached that way never sends the
// student back to wait, it keeps asking for the results itself.

#include <string>

namespace pexaro {

// The router's extra value of that hand-off: router.go(simulationResultsLocation(id),
// SimulationResultsHandOff{}).
struct SimulationResultsHandOff {};

inline std::string simulationResultsLocation(const std::string& roomId) {
  return "/simulations/results/" + roomId;
}

}  // namespace pexaro
