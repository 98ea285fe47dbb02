/*
 * Declares the adapter that converts an ActivityItem to and from its stored record under type id
 * 2, keeping no state between calls.
 */
#pragma once

#include "core/db/type_adapter.h"
#include "features/screens/timer/models/activity_item.h"

namespace pexaro {

class ActivityItemHiveAdapter : public TypedAdapter<ActivityItem> {
 public:
  static constexpr int kTypeId = 2;
  int typeId() const override { return kTypeId; }
  ActivityItem readRecord(FrameReader& reader) const override;
  void writeRecord(FrameWriter& writer, const ActivityItem& item) const override;
};

}  // namespace pexaro
