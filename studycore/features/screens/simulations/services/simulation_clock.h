#pragma once
// The server-corrected clock of every mock-exam countdown: device time plus the last measured
// lead of the server.

#include <cstdint>
#include <optional>

namespace pexaro {

class SimulationClock {
 public:
  // Milliseconds the server is ahead of the device (negative: behind).
  static int64_t skewMs();
  static void setSkewMs(int64_t skew);
  // Device time plus the skew, epoch ms.
  static int64_t nowMs();

  // A reply's server time. The server stamped it somewhere between sending and receiving, so the
  // skew is measured against the middle of the request: a slow reply does not shift every
  // countdown by its whole round trip. Without `sentAtMs` the device time of now is used.
  static void observe(std::optional<int64_t> serverNowMs,
                      std::optional<int64_t> sentAtMs = std::nullopt);
};

}  // namespace pexaro
