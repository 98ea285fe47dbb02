/*
 * Stores an AI conversation as seven numbered fields, with its messages as a list of maps
 * converted through JSON. Reading throws if the id, title or either time is missing, while the
 * other fields keep the model's defaults.
 */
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
  if (auto draft = optionalBool(f, 4)) c.hasSimulationDraft = *draft;
  if (const BoxValue::List* list = optionalList(f, 5)) {
    for (const auto& m : *list) {
      // List entries that are not maps are dropped; the remaining messages keep their order.
      if (m.isMap()) c.messages.push_back(ChatMessage::fromHistoryJson(jsonFromBox(m)));
    }
  }
  if (auto user = optionalText(f, 6)) c.userId = *user;
  return c;
}

void AiConversationAdapter::writeRecord(FrameWriter& w, const AiConversation& c) const {
  // Counts the five writeField and two writeInstant calls; readFields depends on it.
  w.writeByte(7);
  writeField(w, 0, BoxValue(c.id));
  writeField(w, 1, BoxValue(c.title));
  writeInstant(w, 2, c.createdAt);
  writeInstant(w, 3, c.updatedAt);
  writeField(w, 4, BoxValue(c.hasSimulationDraft));
  BoxValue::List messages;
  for (const auto& m : c.messages) messages.push_back(boxFromJson(m.toStorageJson()));
  writeField(w, 5, BoxValue(std::move(messages)));
  writeField(w, 6, BoxValue(c.userId));
}

}  // namespace pexaro
