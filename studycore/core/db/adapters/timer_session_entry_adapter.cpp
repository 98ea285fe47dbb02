/*
 * Converts a timer session entry to and from a frame of eleven numbered fields. Reading is strict:
 * a missing required field, a wrong kind, a non-text tag or an unknown mode name throws, so
 * decoding gives no half-filled entry.
 */
#include "core/db/adapters/timer_session_entry_adapter.h"

#include "core/db/adapters/frame_fields.h"
#include "core/db/box_json.h"

namespace pexaro {

using namespace frame;

TimerSessionEntry TimerSessionEntryAdapter::readRecord(FrameReader& reader) const {
  Fields f = readFields(reader);
  TimerSessionEntry e;
  e.id = requiredText(f, 0);
  e.startedAt = requiredInstant(f, 1);
  e.durationSeconds = requiredInt(f, 2);
  auto mode = timerModeFromName(requiredText(f, 3));
  if (!mode) throw BoxDecodeException("unknown timer mode " + requiredText(f, 3));
  e.mode = *mode;
  e.activityType = requiredText(f, 4);
  e.savedAt = requiredInstant(f, 5);
  if (const BoxValue::List* tags = optionalList(f, 6)) {
    for (const auto& t : *tags) {
      if (!t.isString()) throw BoxDecodeException("field 6 holds a non-text tag");
      e.tags.push_back(t.asString());
    }
  }
  e.notes = optionalText(f, 7);
  e.pomodoroSessionNumber = optionalInt(f, 8);
  // Unlike the other optional fields, a topic that is not a map is skipped instead of throwing. It
  // is kept as a JSON-shaped map, so the model's own JSON conversion defines its layout.
  if (const BoxValue* topic = field(f, 9); topic && topic->isMap()) {
    e.studyTopic = StudyTopicRef::fromJson(jsonFromBox(*topic));
  }
  e.source = optionalText(f, 10);
  return e;
}

void TimerSessionEntryAdapter::writeRecord(FrameWriter& w, const TimerSessionEntry& e) const {
  // Has to match the pairs written below; an empty optional still writes its pair, with null, so
  // the count stays fixed.
  w.writeByte(11);
  writeField(w, 0, BoxValue(e.id));
  writeInstant(w, 1, e.startedAt);
  writeField(w, 2, BoxValue(e.durationSeconds));
  writeField(w, 3, BoxValue(std::string(timerModeName(e.mode))));
  writeField(w, 4, BoxValue(e.activityType));
  writeInstant(w, 5, e.savedAt);
  BoxValue::List tags;
  for (const auto& t : e.tags) tags.emplace_back(t);
  writeField(w, 6, BoxValue(std::move(tags)));
  writeField(w, 7, e.notes ? BoxValue(*e.notes) : BoxValue());
  writeField(w, 8, e.pomodoroSessionNumber ? BoxValue(*e.pomodoroSessionNumber) : BoxValue());
  writeField(w, 9, e.studyTopic ? boxFromJson(e.studyTopic->toJson()) : BoxValue());
  writeField(w, 10, e.source ? BoxValue(*e.source) : BoxValue());
}

}  // namespace pexaro
