/*
 * Converts the four pomodoro settings to and from a record frame; fields 0 to 3 carry them in one
 * fixed order, which reading and writing have to share.
 */
#include "core/db/adapters/pomodoro_config_adapter.h"

#include <limits>

#include "core/db/adapters/frame_fields.h"

namespace pexaro {

using namespace frame;

namespace {
int requiredInt32(const Fields& f, int n) {
  int64_t v = requiredInt(f, n);
  // Stored integers are 64-bit: 2147483648 throws here, whereas the bare cast would quietly change
  // it.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    throw BoxDecodeException("field " + std::to_string(n) + " out of range");
  }
  return static_cast<int>(v);
}
}  // namespace

PomodoroConfig PomodoroConfigAdapter::readRecord(FrameReader& reader) const {
  Fields f = readFields(reader);
  return {requiredInt32(f, 0), requiredInt32(f, 1), requiredInt32(f, 2), requiredInt32(f, 3)};
}

void PomodoroConfigAdapter::writeRecord(FrameWriter& w, const PomodoroConfig& c) const {
  w.writeByte(4);
  int n = 0;
  for (int v : {c.workMinutes, c.breakMinutes, c.longBreakMinutes, c.sessionsUntilLongBreak})
    writeField(w, n++, BoxValue(v));
}

}  // namespace pexaro
