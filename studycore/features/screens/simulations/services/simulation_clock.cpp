#include "features/screens/simulations/services/simulation_clock.h"

#include "core/time/clock.h"

namespace pexaro {

namespace {
int64_t& simClockSkew() {
  static int64_t skew = 0;
  return skew;
}
}  // namespace

int64_t SimulationClock::skewMs() {
  return simClockSkew();
}
void SimulationClock::setSkewMs(int64_t skew) {
  simClockSkew() = skew;
}
int64_t SimulationClock::nowMs() {
  return Clock::instance().nowMs() + simClockSkew();
}

void SimulationClock::observe(std::optional<int64_t> serverNowMs, std::optional<int64_t> sentAtMs) {
  if (!serverNowMs) return;
  const int64_t received = Clock::instance().nowMs();
  int64_t middle = received;
  if (sentAtMs && *sentAtMs <= received) middle = *sentAtMs + (received - *sentAtMs) / 2;
  simClockSkew() = *serverNowMs - middle;
}

}  // namespace pexaro
