/*
 * Adds up time over pairs of start and stop: stop banks the running stretch, a restart continues
 * from that total, and repeating either call changes nothing.
 */
#include "features/screens/questions/controllers/answer_stopwatch.h"

#include "core/time/clock.h"

namespace pexaro {

void AnswerStopwatch::start() {
  if (running_) return;
  running_ = true;
  startedMs_ = Clock::instance().steadyMs();
}

void AnswerStopwatch::stop() {
  if (!running_) return;
  accumulatedMs_ += Clock::instance().steadyMs() - startedMs_;
  running_ = false;
}

int64_t AnswerStopwatch::elapsedMicroseconds() const {
  int64_t ms = accumulatedMs_;
  if (running_) ms += Clock::instance().steadyMs() - startedMs_;
  return ms * 1000;
}

}  // namespace pexaro
