#include "core/db/adapters/ai_conversation_adapter.h"

#include "core/db/adapters/frame_fields.h"
#include "core/db/box_json.h"

namespace pexaro {

using namespace frame;

AiConversation AiConversationAdapter::readRecord(FrameReader& reader) const {
  Fields f = readFields(reader);
  AiConversation c;
  c.id = requiredText(f, 0);
  c.title = requiredText(f, 1);
  c.createdAt = requiredInstant(f, 2);
  c.updatedAt = requiredInstant(f, 3);
  if (const BoxValue* b = field(f, 4)) {
    if (!b->isBool()) throw BoxDecodeException("field 4 is not a boolean");
    c.hasSimulationDraft = b->asBool();
  }
  if (const BoxValue* list = field(f, 5)) {
    if (!list->isList()) throw BoxDecodeException("field 5 is not a list");
    for (const auto& m : list->asList()) {
      if (m.isMap()) c.messages.push_back(ChatMessage::fromHistoryJson(jsonFromBox(m)));
    }
  }
  if (const BoxValue* u = field(f, 6)) {
    if (!u->isString()) throw BoxDecodeException("field 6 is not a text");
    c.userId = u->asString();
  }
  return c;
}

void AiConversationAdapter::writeRecord(FrameWriter& w, const AiConversation& c) const {
  w.writeByte(7);
  w.writeByte(0);
  w.write(BoxValue(c.id));
  w.writeByte(1);
  w.write(BoxValue(c.title));
  writeInstant(w, 2, c.createdAt);
  writeInstant(w, 3, c.updatedAt);
  w.writeByte(4);
  w.write(BoxValue(c.hasSimulationDraft));
  BoxValue::List messages;
  for (const auto& m : c.messages) messages.push_back(boxFromJson(m.toStorageJson()));
  w.writeByte(5);
  w.write(BoxValue(std::move(messages)));
  w.writeByte(6);
  w.write(BoxValue(c.userId));
}

}  // namespace pexaro
