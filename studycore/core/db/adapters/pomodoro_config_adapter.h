/*
 * Binds the pomodoro settings converter to type id 1, the byte by which the codec finds it again
 * when decoding a stored record.
 */
#pragma once

#include "core/db/type_adapter.h"
#include "features/screens/timer/models/pomodoro_config.h"

namespace pexaro {

class PomodoroConfigAdapter : public TypedAdapter<PomodoroConfig> {
 public:
  static constexpr int kTypeId = 1;
  int typeId() const override { return kTypeId; }
  PomodoroConfig readRecord(FrameReader& reader) const override;
  void writeRecord(FrameWriter& writer, const PomodoroConfig& c) const override;
};

}  // namespace pexaro
