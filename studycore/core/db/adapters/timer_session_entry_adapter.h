/*
 * Binds the session entry converter to type id 0, the byte that leads the codec to it when a
 * stored record is decoded.
 */
#pragma once

#include "core/db/type_adapter.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {

class TimerSessionEntryAdapter : public TypedAdapter<TimerSessionEntry> {
 public:
  static constexpr int kTypeId = 0;
  int typeId() const override { return kTypeId; }
  TimerSessionEntry readRecord(FrameReader& reader) const override;
  void writeRecord(FrameWriter& writer, const TimerSessionEntry& e) const override;
};

}  // namespace pexaro
