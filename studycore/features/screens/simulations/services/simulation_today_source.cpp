#include "features/screens/simulations/services/simulation_today_source.h"

#include <utility>

#include "features/pages/today/services/today_sources.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

class SimTodaySource : public SimulationSource {
 public:
  // Without a service, the app's single one, reached at the first call: the backend client
  // exists only once start-up has run.
  explicit SimTodaySource(SimulationService* service) : service_(service) {}

  Task<std::vector<OngoingSimulation>> getUserSimulations(std::string group, int limit,
                                                          int offset) override {
    SimulationService* service = service_ ? service_ : &SimulationService::instance();
    // A failed call raises, as the Today page expects.
    auto page = co_await service->getUserSimulations(std::move(group), limit, offset);
    std::vector<OngoingSimulation> out;
    out.reserve(page.items.size());
    for (const auto& item : page.items) {
      OngoingSimulation s;
      s.isOngoing = item.isOngoing();
      s.navigableRoomId = item.navigableRoomId();
      s.isWaitingResults = item.isWaitingResults();
      s.displayTitle = item.displayTitle();
      s.statusLabel = item.statusLabel();
      s.targetRoute = item.targetRoute();
      out.push_back(std::move(s));
    }
    co_return out;
  }

 private:
  SimulationService* service_;
};

}  // namespace

std::unique_ptr<SimulationSource> makeSimulationTodaySource(SimulationService& service) {
  return std::make_unique<SimTodaySource>(&service);
}

void installSimulationTodaySource() {
  TodaySources::install(std::make_unique<SimTodaySource>(nullptr));
}

}  // namespace pexaro
