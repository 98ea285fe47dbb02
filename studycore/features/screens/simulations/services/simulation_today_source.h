#pragma once
// The mock exams as the Today page reads them: the user's ongoing list through the hub's list
// call, each row with its title, status and the route that resumes it.

#include <memory>

namespace pexaro {

class SimulationService;
class SimulationSource;

std::unique_ptr<SimulationSource> makeSimulationTodaySource(SimulationService& service);
// Installs it over the Today page's empty default.
void installSimulationTodaySource();

}  // namespace pexaro
