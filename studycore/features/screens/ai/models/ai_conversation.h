/*
 * Holds one conversation with its messages by value and makes changed copies of it.
 */
#pragma once
// One stored AI tutor conversation.

#include <string>
#include <vector>

#include "core/utils/date_time.h"
#include "features/screens/ai/models/chat_message.h"

namespace pexaro {

struct AiConversation {
  std::string id;
  std::string userId;
  std::string title;
  DateTime createdAt;
  DateTime updatedAt;
  bool hasSimulationDraft = false;
  std::vector<ChatMessage> messages;

  // An empty string still replaces the old value; only nullopt keeps it. updatedAt is copied as it
  // was, so the caller sets a new time.
  AiConversation copyWith(std::optional<std::string> newTitle,
                          std::optional<std::string> newUserId = std::nullopt) const {
    AiConversation c = *this;
    if (newTitle) c.title = std::move(*newTitle);
    if (newUserId) c.userId = std::move(*newUserId);
    return c;
  }

  bool operator==(const AiConversation&) const = default;
};

}  // namespace pexaro
