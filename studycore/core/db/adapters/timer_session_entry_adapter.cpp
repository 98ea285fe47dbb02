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
  if (const BoxValue* tags = field(f, 6)) {
    if (!tags->isList()) throw BoxDecodeException("field 6 is not a list");
    for (const auto& t : tags->asList()) {
      if (!t.isString()) throw BoxDecodeException("field 6 holds a non-text tag");
      e.tags.push_back(t.asString());
    }
  }
  if (const BoxValue* notes = field(f, 7)) {
    if (!notes->isString()) throw BoxDecodeException("field 7 is not a text");
    e.notes = notes->asString();
  }
  if (const BoxValue* n = field(f, 8)) {
    if (!n->isInt()) throw BoxDecodeException("field 8 is not an integer");
    e.pomodoroSessionNumber = n->asInt();
  }
  if (const BoxValue* topic = field(f, 9); topic && topic->isMap()) {
    e.studyTopic = StudyTopicRef::fromJson(jsonFromBox(*topic));
  }
  if (const BoxValue* s = field(f, 10)) {
    if (!s->isString()) throw BoxDecodeException("field 10 is not a text");
    e.source = s->asString();
  }
  return e;
}

void TimerSessionEntryAdapter::writeRecord(FrameWriter& w, const TimerSessionEntry& e) const {
  w.writeByte(11);
  w.writeByte(0);
  w.write(BoxValue(e.id));
  writeInstant(w, 1, e.startedAt);
  w.writeByte(2);
  w.write(BoxValue(e.durationSeconds));
  w.writeByte(3);
  w.write(BoxValue(std::string(timerModeName(e.mode))));
  w.writeByte(4);
  w.write(BoxValue(e.activityType));
  writeInstant(w, 5, e.savedAt);
  BoxValue::List tags;
  for (const auto& t : e.tags) tags.emplace_back(t);
  w.writeByte(6);
  w.write(BoxValue(std::move(tags)));
  w.writeByte(7);
  w.write(e.notes ? BoxValue(*e.notes) : BoxValue());
  w.writeByte(8);
  w.write(e.pomodoroSessionNumber ? BoxValue(*e.pomodoroSessionNumber) : BoxValue());
  w.writeByte(9);
  w.write(e.studyTopic ? boxFromJson(e.studyTopic->toJson()) : BoxValue());
  w.writeByte(10);
  w.write(e.source ? BoxValue(*e.source) : BoxValue());
}

}  // namespace pexaro
