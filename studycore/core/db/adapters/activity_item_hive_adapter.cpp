/*
 * Stores an ActivityItem as numbered fields and rebuilds it. Fields 0 to 3 must be present with
 * the right kind or reading throws; field 4 may be absent.
 */
#include "core/db/adapters/activity_item_hive_adapter.h"

#include "core/db/adapters/frame_fields.h"

namespace pexaro {

using namespace frame;

ActivityItem ActivityItemHiveAdapter::readRecord(FrameReader& reader) const {
  Fields f = readFields(reader);
  ActivityItem item;
  item.key = requiredText(f, 0);
  item.label = requiredText(f, 1);
  item.iconName = requiredText(f, 2);
  int64_t argb = requiredInt(f, 3);
  // Keeps the low 32 bits, so a stored -1 reads as 0xFFFFFFFF.
  item.color = Color(static_cast<uint32_t>(argb & 0xFFFFFFFF));
  if (auto builtin = optionalBool(f, 4)) item.isBuiltin = *builtin;
  return item;
}

void ActivityItemHiveAdapter::writeRecord(FrameWriter& w, const ActivityItem& item) const {
  // Must equal the number of fields written below, as readFields consumes exactly that many.
  w.writeByte(5);
  writeField(w, 0, BoxValue(item.key));
  writeField(w, 1, BoxValue(item.label));
  writeField(w, 2, BoxValue(item.iconName));
  writeField(w, 3, BoxValue(static_cast<int64_t>(item.color.argb())));
  writeField(w, 4, BoxValue(item.isBuiltin));
}

}  // namespace pexaro
