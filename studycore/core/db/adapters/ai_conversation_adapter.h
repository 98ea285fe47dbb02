/*
 * Declares the adapter that converts an AiConversation to and from its stored record under type id
 * 4, keeping no state between calls.
 */
#pragma once

#include "core/db/type_adapter.h"
#include "features/screens/ai/models/ai_conversation.h"

namespace pexaro {

class AiConversationAdapter : public TypedAdapter<AiConversation> {
 public:
  static constexpr int kTypeId = 4;
  int typeId() const override { return kTypeId; }
  AiConversation readRecord(FrameReader& reader) const override;
  void writeRecord(FrameWriter& writer, const AiConversation& c) const override;
};

}  // namespace pexaro
