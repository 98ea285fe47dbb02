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
  item.color = Color(static_cast<uint32_t>(argb & 0xFFFFFFFF));
  if (const BoxValue* b = field(f, 4)) {
    if (!b->isBool()) throw BoxDecodeException("field 4 is not a boolean");
    item.isBuiltin = b->asBool();
  }
  return item;
}

void ActivityItemHiveAdapter::writeRecord(FrameWriter& w, const ActivityItem& item) const {
  w.writeByte(5);
  w.writeByte(0);
  w.write(BoxValue(item.key));
  w.writeByte(1);
  w.write(BoxValue(item.label));
  w.writeByte(2);
  w.write(BoxValue(item.iconName));
  w.writeByte(3);
  w.write(BoxValue(static_cast<int64_t>(item.color.argb())));
  w.writeByte(4);
  w.write(BoxValue(item.isBuiltin));
}

}  // namespace pexaro
